#include "player/SwfAvm1Builtins.h"

#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vantor {

namespace {

using V = SwfAvm1Value;
using Args = QVector<SwfAvm1Value>;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

V arg(const Args &a, int i)
{
    return i < a.size() ? a[i] : V();
}

SwfAvm1Object *selfObject(const V &self)
{
    return self.isObject() ? self.o : nullptr;
}

SwfTimelineInstance *selfClip(const V &self)
{
    return self.isObject() && self.o->kind == SwfAvm1Object::Clip ? self.o->clip : nullptr;
}

// The primitive a wrapper holds, or the value itself.
V unboxed(const V &self)
{
    return self.isObject() && self.o->kind == SwfAvm1Object::Boxed ? self.o->primitive : self;
}

SwfAvm1Object *ctor(SwfAvm1 &vm, SwfAvm1Object *global, const char *name, SwfAvm1Native f, SwfAvm1Object *proto,
                    SwfAvm1Object::Kind makes = SwfAvm1Object::Plain)
{
    SwfAvm1Object *c = vm.newNative(f);
    c->instanceKind = makes;
    c->set(QStringLiteral("prototype"), V::object(proto), SwfAvm1Object::DontEnum | SwfAvm1Object::DontDelete);
    proto->set(QStringLiteral("constructor"), V::object(c), SwfAvm1Object::DontEnum);
    global->set(QString::fromLatin1(name), V::object(c), SwfAvm1Object::DontEnum);
    return c;
}

// --- Array helpers ---

QString join(SwfAvm1 &vm, SwfAvm1Object *a, const QString &sep, int nesting = 0)
{
    QStringList parts;
    qsizetype total = 0;
    for (const V &e : a->elements) {
        total += (parts.isEmpty() ? 0 : sep.size()) + (parts.isEmpty() ? 0 : parts.last().size());
        if (total > SwfAvm1::MaxStringLength || vm.aborted()) {
            vm.fail(QStringLiteral("A string grew longer than %1 characters.").arg(SwfAvm1::MaxStringLength));
            return QString();
        }
        if (e.isObject() && e.o->kind == SwfAvm1Object::Array && nesting < 16)
            parts << join(vm, e.o, QStringLiteral(","), nesting + 1);
        else
            parts << (e.type == V::Undefined ? (vm.version() >= 7 ? QStringLiteral("undefined") : QString())
                                             : vm.toString(e));
    }
    return parts.join(sep);
}

qsizetype relIndex(SwfAvm1 &vm, const V &v, qsizetype size, qsizetype dflt)
{
    if (v.type == V::Undefined)
        return dflt;
    // Indexes are 32-bit integers: 2^32 + 1 is 1.
    const double n = vm.toInt32(v);
    const double i = n < 0 ? std::max(0.0, double(size) + n) : std::min(double(size), n);
    return qsizetype(i);
}

bool sortLess(SwfAvm1 &vm, const V &a, const V &b, int flags, const V &compare)
{
    if (compare.isObject()) {
        const double r = vm.toNumber(vm.call(compare, V(), {a, b}));
        return (flags & 2) ? r > 0 : r < 0;
    }
    bool less;
    if (flags & 16) {
        less = vm.toNumber(a) < vm.toNumber(b);
        if (flags & 2)
            less = vm.toNumber(b) < vm.toNumber(a);
        return less;
    }
    QString x = vm.toString(a), y = vm.toString(b);
    if (flags & 1) {
        x = x.toLower();
        y = y.toLower();
    }
    return (flags & 2) ? y < x : x < y;
}

V arraySort(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *o = selfObject(self);
    if (!o || o->kind != SwfAvm1Object::Array)
        return self;
    V compare;
    int flags = 0;
    if (arg(a, 0).isObject() && arg(a, 0).o->isCallable()) {
        compare = a[0];
        flags = vm.toInt32(arg(a, 1)) & 0x1F;
        if (arg(a, 1).type == V::Undefined)
            flags = 0;
    } else if (a.size() > 0) {
        flags = vm.toInt32(a[0]) & 0x1F;
    }
    QVector<int> order(o->elements.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    const QVector<V> elems = o->elements;
    int calls = 0;
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        if (vm.aborted() || ++calls > 1000000)
            return false;
        return sortLess(vm, elems[x], elems[y], flags, compare);
    });
    if (flags & 4) // UNIQUESORT
        for (int i = 1; i < order.size(); ++i)
            if (!sortLess(vm, elems[order[i - 1]], elems[order[i]], flags & ~2, compare)
                && !sortLess(vm, elems[order[i]], elems[order[i - 1]], flags & ~2, compare))
                return V::number(0);
    if (flags & 8) { // RETURNINDEXEDARRAY
        Args idx;
        for (int i : order)
            idx << V::number(i);
        return V::object(vm.newArray(idx));
    }
    QVector<V> sorted;
    for (int i : order)
        sorted << elems[i];
    o->elements = sorted;
    return self;
}

// --- Date helpers (local time) ---

QDateTime dateOf(const V &self)
{
    const double t = self.isObject() ? self.o->primitive.n : NaN;
    if (std::isnan(t))
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(qint64(t));
}

V dateField(const V &self, int which)
{
    const QDateTime d = dateOf(self);
    if (!d.isValid())
        return V::number(NaN);
    switch (which) {
    case 0: return V::number(d.date().year());
    case 1: return V::number(d.date().month() - 1);
    case 2: return V::number(d.date().day());
    case 3: return V::number(d.date().dayOfWeek() % 7);
    case 4: return V::number(d.time().hour());
    case 5: return V::number(d.time().minute());
    case 6: return V::number(d.time().second());
    case 7: return V::number(d.time().msec());
    case 8: return V::number(d.date().year() - 1900);
    default: return V::number(-d.offsetFromUtc() / 60);
    }
}

double makeTime(SwfAvm1 &vm, const Args &a)
{
    auto num = [&](int i, double dflt) { return i < a.size() ? vm.toNumber(a[i]) : dflt; };
    double y = num(0, 1970);
    if (y >= 0 && y < 100)
        y += 1900;
    const double mo = num(1, 0), d = num(2, 1), h = num(3, 0), mi = num(4, 0), s = num(5, 0), ms = num(6, 0);
    for (double x : {y, mo, d, h, mi, s, ms})
        if (std::isnan(x) || std::isinf(x))
            return NaN;
    QDate date(int(y), 1, 1);
    date = date.addMonths(int(mo)).addDays(qint64(d) - 1);
    QDateTime dt(date, QTime(0, 0));
    return double(dt.toMSecsSinceEpoch()) + ((h * 60 + mi) * 60 + s) * 1000 + ms;
}

// --- clip helpers ---

SwfTimelineInstance *clipArg(SwfAvm1 &vm, const V &self, const V &v)
{
    if (v.isObject() && v.o->kind == SwfAvm1Object::Clip)
        return v.o->clip;
    SwfAvm1Object *o = vm.resolveTarget(vm.toString(v), selfObject(self));
    return o ? o->clip : nullptr;
}

V gotoFrameMethod(SwfAvm1 &vm, const V &self, const Args &a, bool play)
{
    SwfTimelineInstance *c = selfClip(self);
    const int frame = c ? vm.frameOf(c, arg(a, 0)) : -1;
    if (frame >= 0)
        vm.gotoFrame(c, frame, play);
    return {};
}

// Key.addListener and the like.
template <bool Key, bool Add> V listenerMethod(SwfAvm1 &vm, const V &, const Args &a)
{
    if (Add)
        vm.addListener(Key, selfObject(arg(a, 0)));
    else
        vm.removeListener(Key, selfObject(arg(a, 0)));
    return V::boolean(true);
}

// Every Math function converts its first two arguments and no more, then
// reads the ones it needs; a missing one reads as NaN. A throwing valueOf
// stops the conversions there.
struct MathArgs {
    double x = NaN;
    double y = NaN;
    qsizetype count = 0;
};

MathArgs mathArgs(SwfAvm1 &vm, const Args &a)
{
    MathArgs m;
    m.count = a.size();
    if (!a.isEmpty())
        m.x = vm.toNumber(a[0]);
    if (a.size() > 1 && !vm.throwing())
        m.y = vm.toNumber(a[1]);
    return m;
}

// The digit a character stands for in bases up to 36, or 99.
int digitOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'Z')
        return u - 'A' + 10;
    return 99;
}

// parseInt as Flash Player reads it: a "0x" that opens the text makes it hex
// (a sign before it loses both the sign and the "0"), a text of nothing but
// octal digits after a leading "0" is octal, and otherwise blanks and one sign
// come before the digits. A base outside 2 … 36 gives NaN.
double parseInteger(const QString &s, bool hasRadix, int radix)
{
    constexpr int MinRadix = 2, MaxRadix = 36, Hex = 16, Octal = 8, Decimal = 10;
    if (hasRadix && (radix < MinRadix || radix > MaxRadix))
        return NaN;
    auto opensHex = [&s](qsizetype at) {
        return s.size() > at + 1 && s[at] == u'0' && (s[at + 1] == u'x' || s[at + 1] == u'X');
    };
    qsizetype i = 0;
    bool hex = false, signDropped = false;
    if (opensHex(0)) {
        i = 2;
        hex = true;
    } else if ((s.startsWith(u'-') || s.startsWith(u'+')) && opensHex(1)) {
        i = 2;
        signDropped = true;
    }
    if (!hasRadix) {
        radix = hex ? Hex : Decimal;
        if (!hex && !signDropped) {
            static const QRegularExpression octal(QStringLiteral("^[+-]?0[0-7]+$"));
            if (octal.match(s).hasMatch())
                radix = Octal;
        }
    }
    bool negative = false;
    if (!signDropped) {
        while (i < s.size() && s[i].isSpace())
            ++i;
        if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
            negative = s[i++] == u'-';
    }
    double r = 0;
    const qsizetype first = i;
    for (; i < s.size(); ++i) {
        const int d = digitOf(s[i]);
        if (d >= radix)
            break;
        r = r * radix + d;
    }
    if (i == first)
        return NaN;
    return negative ? -r : r;
}

QString escaped(const QString &s, int version)
{
    const QByteArray bytes = version >= 6 ? s.toUtf8() : s.toLatin1();
    QString out;
    for (char ch : bytes) {
        const uchar c = uchar(ch);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            out += QChar(c);
        else
            out += QStringLiteral("%%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

} // namespace

SwfTimelineInstance *SwfAvm1Builtins::duplicateClip(SwfAvm1 &vm, SwfTimelineInstance *clip, const QString &name,
                                                    int depth)
{
    if (!clip || !clip->owner || !clip->parent || depth < 0 || depth > 2130690045)
        return nullptr;
    // Copied first: a copy placed at the source's own depth replaces the source.
    const SwfDisplayItem &src = *clip->owner;
    const QByteArray events = src.clipActions;
    const bool visible = src.visible;
    const QTransform matrix = src.matrix;
    const SwfCxForm cx = src.cx;
    SwfDisplayItem *item = clip->parent->placeCharacter(src.charId, depth, name, matrix, cx);
    if (!item || !item->children)
        return nullptr;
    item->clipActions = events;
    item->visible = visible;
    vm.clipObject(item->children.get());
    return item->children.get();
}

void SwfAvm1Builtins::removeClip(SwfAvm1 &vm, SwfTimelineInstance *clip)
{
    Q_UNUSED(vm)
    if (!clip || !clip->owner || !clip->parent || clip->owner->depth < 16384)
        return;
    if (vm.dragged() == clip->script)
        vm.stopDrag();
    clip->parent->removeDepth(clip->owner->depth);
}

void SwfAvm1Builtins::install(SwfAvm1 &vm, SwfAvm1Object *&global)
{
    SwfAvm1Heap &heap = vm.heap();
    using K = SwfAvm1Object;
    vm.objectProto = heap.make(K::Plain, nullptr);
    vm.functionProto = heap.make(K::Plain, vm.objectProto);
    vm.arrayProto = heap.make(K::Plain, vm.objectProto);
    vm.stringProto = heap.make(K::Plain, vm.objectProto);
    vm.numberProto = heap.make(K::Plain, vm.objectProto);
    vm.booleanProto = heap.make(K::Plain, vm.objectProto);
    vm.dateProto = heap.make(K::Plain, vm.objectProto);
    vm.clipProto = heap.make(K::Plain, vm.objectProto);
    vm.errorProto = heap.make(K::Plain, vm.objectProto);
    global = heap.make(K::Plain, nullptr); // _global inherits nothing: no valueOf, no toString
    SwfAvm1Object *g = global;

    // Object
    ctor(vm, g, "Object", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        if (a.size() > 0 && !a[0].isNil())
            return V::object(vm.toObject(a[0]));
        return vm.constructing() ? self : V::object(vm.newObject());
    }, vm.objectProto);
    SwfAvm1Object *op = vm.objectProto;
    vm.method(op, "toString", [](SwfAvm1 &, const V &self, const Args &) -> V {
        return V::string(self.isObject() && self.o->isCallable() ? QStringLiteral("[type Function]")
                                                                  : QStringLiteral("[object Object]"));
    });
    vm.method(op, "valueOf", [](SwfAvm1 &, const V &self, const Args &) { return self; });
    vm.method(op, "hasOwnProperty", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        SwfAvm1Object *o = selfObject(self);
        if (!o || a.isEmpty())
            return V::boolean(false);
        const QString name = vm.toString(a[0]);
        if (name == QLatin1String("__proto__"))
            return V::boolean(o->proto != nullptr);
        return V::boolean(o->find(name));
    }, 1);
    vm.method(op, "isPrototypeOf", [](SwfAvm1 &, const V &self, const Args &a) -> V {
        SwfAvm1Object *o = selfObject(self);
        int n = 0;
        for (SwfAvm1Object *p = arg(a, 0).isObject() ? a[0].o->proto : nullptr; p && o && n < 256; p = p->proto, ++n)
            if (p == o)
                return V::boolean(true);
        return V::boolean(false);
    }, 1);
    vm.method(op, "addProperty", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        SwfAvm1Object *o = selfObject(self);
        const QString name = vm.toString(arg(a, 0));
        const V get = arg(a, 1), set = arg(a, 2);
        if (!o || name.isEmpty() || !get.isObject() || !get.o->isCallable())
            return V::boolean(false);
        K::Property &p = o->set(name, V());
        p.getter = get.o;
        p.setter = set.isObject() && set.o->isCallable() ? set.o : nullptr;
        return V::boolean(true);
    }, 3);

    {
        const SwfAvm1Value objectCtor = g->find(QStringLiteral("Object"))->value;
        vm.method(objectCtor.o, "registerClass", [](SwfAvm1 &vm, const V &, const Args &a) -> V {
            return V::boolean(vm.registerClass(vm.toString(arg(a, 0)), arg(a, 1).isObject() ? a[1].o : nullptr));
        }, 2);
    }

    // Function
    SwfAvm1Object *fp = vm.functionProto;
    ctor(vm, g, "Function", [](SwfAvm1 &, const V &self, const Args &) { return self; }, fp);
    vm.method(fp, "call", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        return vm.call(self, arg(a, 0), a.mid(1));
    }, 1);
    vm.method(fp, "apply", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        const V list = arg(a, 1);
        return vm.call(self, arg(a, 0), list.isObject() && list.o->kind == K::Array ? list.o->elements : Args());
    }, 2);

    // Array
    SwfAvm1Object *ap = vm.arrayProto;
    SwfAvm1Object *arrayCtor = ctor(vm, g, "Array", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        SwfAvm1Object *o = vm.constructing() && self.isObject() && self.o->kind == K::Array ? self.o : vm.newArray();
        if (a.size() == 1 && a[0].type == V::Number) {
            const double n = a[0].n;
            if (n >= 0 && n <= SwfAvm1::MaxArrayLength) {
                vm.grow(qint64(n) * qint64(sizeof(V)));
                if (!vm.aborted())
                    o->elements.resize(qsizetype(n));
            }
        } else {
            o->elements = a;
        }
        return V::object(o);
    }, ap, K::Array);
    const struct { const char *name; int value; } sortFlags[] = {
        {"CASEINSENSITIVE", 1}, {"DESCENDING", 2}, {"UNIQUESORT", 4}, {"RETURNINDEXEDARRAY", 8}, {"NUMERIC", 16}};
    for (const auto &sf : sortFlags)
        arrayCtor->set(QString::fromLatin1(sf.name), V::number(sf.value), K::DontEnum);
    auto arr = [](const V &self) -> SwfAvm1Object * {
        return self.isObject() && self.o->kind == K::Array ? self.o : nullptr;
    };
    Q_UNUSED(arr)
#define ARRAY_SELF                                                                                                     \
    SwfAvm1Object *o = self.isObject() && self.o->kind == SwfAvm1Object::Array ? self.o : nullptr;                    \
    if (!o)                                                                                                            \
        return V();
    vm.method(ap, "push", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        ARRAY_SELF
        vm.grow(a.size() * qint64(sizeof(V)));
        if (o->elements.size() + a.size() <= SwfAvm1::MaxArrayLength)
            o->elements += a;
        return V::number(double(o->elements.size()));
    }, 1);
    vm.method(ap, "pop", [](SwfAvm1 &, const V &self, const Args &) -> V {
        ARRAY_SELF
        return o->elements.isEmpty() ? V() : o->elements.takeLast();
    });
    vm.method(ap, "shift", [](SwfAvm1 &, const V &self, const Args &) -> V {
        ARRAY_SELF
        return o->elements.isEmpty() ? V() : o->elements.takeFirst();
    });
    vm.method(ap, "unshift", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        ARRAY_SELF
        vm.grow(a.size() * qint64(sizeof(V)));
        if (o->elements.size() + a.size() <= SwfAvm1::MaxArrayLength)
            o->elements = a + o->elements;
        return V::number(double(o->elements.size()));
    }, 1);
    vm.method(ap, "join", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        ARRAY_SELF
        return V::string(join(vm, o, a.isEmpty() || a[0].type == V::Undefined ? QStringLiteral(",") : vm.toString(a[0])));
    }, 1);
    vm.method(ap, "toString", [](SwfAvm1 &vm, const V &self, const Args &) -> V {
        ARRAY_SELF
        return V::string(join(vm, o, QStringLiteral(",")));
    });
    vm.method(ap, "reverse", [](SwfAvm1 &, const V &self, const Args &) -> V {
        ARRAY_SELF
        std::reverse(o->elements.begin(), o->elements.end());
        return self;
    });
    vm.method(ap, "concat", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        ARRAY_SELF
        QVector<V> out = o->elements;
        for (const V &x : a) {
            if (out.size() > SwfAvm1::MaxArrayLength)
                break;
            if (x.isObject() && x.o->kind == K::Array)
                out += x.o->elements;
            else
                out << x;
        }
        return V::object(vm.newArray(out));
    }, 1);
    vm.method(ap, "slice", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        ARRAY_SELF
        const qsizetype n = o->elements.size();
        const qsizetype from = relIndex(vm, arg(a, 0), n, 0), to = relIndex(vm, arg(a, 1), n, n);
        return V::object(vm.newArray(to > from ? o->elements.mid(from, to - from) : QVector<V>()));
    }, 2);
    vm.method(ap, "splice", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        ARRAY_SELF
        if (a.isEmpty())
            return V();
        const qsizetype n = o->elements.size();
        const qsizetype from = relIndex(vm, a[0], n, 0);
        qsizetype count = n - from;
        if (a.size() > 1) {
            const double c = vm.toNumber(a[1]);
            count = std::isnan(c) || c < 0 ? 0 : qsizetype(std::min(c, double(n - from)));
        }
        const QVector<V> removed = o->elements.mid(from, count);
        o->elements.remove(from, count);
        if (o->elements.size() + a.size() <= SwfAvm1::MaxArrayLength)
            for (int i = 2; i < a.size(); ++i)
                o->elements.insert(from + i - 2, a[i]);
        return V::object(vm.newArray(removed));
    }, 2);
    vm.method(ap, "sort", arraySort, 1);
    vm.method(ap, "sortOn", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        ARRAY_SELF
        const QString field = vm.toString(arg(a, 0));
        const int flags = vm.toInt32(arg(a, 1)) & 0x1F;
        QVector<V> elems = o->elements;
        std::stable_sort(elems.begin(), elems.end(), [&](const V &x, const V &y) {
            return sortLess(vm, vm.getMember(x, field), vm.getMember(y, field), flags, V());
        });
        o->elements = elems;
        return self;
    }, 2);
#undef ARRAY_SELF

    // String
    SwfAvm1Object *sp = vm.stringProto;
    SwfAvm1Object *stringCtor = ctor(vm, g, "String", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        const QString s = a.isEmpty() ? QString() : vm.toString(a[0]);
        if (vm.constructing() && self.isObject()) {
            self.o->primitive = V::string(s);
            // A String object's length is its own property, which scripts may overwrite.
            self.o->set(QStringLiteral("length"), V::number(double(s.size())), K::DontEnum | K::DontDelete);
            return self;
        }
        return V::string(s);
    }, sp, K::Boxed);
    vm.method(stringCtor, "fromCharCode", [](SwfAvm1 &vm, const V &, const Args &a) -> V {
        QString s;
        for (const V &c : a) {
            const char16_t code = char16_t(vm.toInt32(c) & 0xFFFF);
            if (code == 0) // a NUL ends the string
                break;
            s += QChar(code);
        }
        return V::string(s);
    }, 1);
#define STRING_SELF const QString s = vm.toString(unboxed(self));
    vm.method(sp, "toString", [](SwfAvm1 &vm, const V &self, const Args &) -> V { STRING_SELF return V::string(s); });
    vm.method(sp, "valueOf", [](SwfAvm1 &vm, const V &self, const Args &) -> V { STRING_SELF return V::string(s); });
    vm.method(sp, "charAt", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        STRING_SELF
        const qint32 i = vm.toInt32(arg(a, 0));
        return V::string(i >= 0 && i < s.size() ? QString(s[qsizetype(i)]) : QString());
    }, 1);
    vm.method(sp, "charCodeAt", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        STRING_SELF
        const qint32 i = vm.toInt32(arg(a, 0));
        if (vm.version() < 6 && i >= s.size()) // SWF 5 reads past the end as the closing NUL
            return V::number(0);
        return V::number(i >= 0 && i < s.size() ? s[qsizetype(i)].unicode() : NaN);
    }, 1);
    vm.method(sp, "indexOf", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        STRING_SELF
        if (a.isEmpty())
            return V();
        const qint32 from = a.size() > 1 ? std::max(0, vm.toInt32(a[1])) : 0;
        if (from > s.size())
            return V::number(-1);
        return V::number(double(s.indexOf(vm.toString(a[0]), from)));
    }, 1);
    vm.method(sp, "lastIndexOf", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        STRING_SELF
        if (a.isEmpty())
            return V();
        const qint32 from = a.size() > 1 && a[1].type != V::Undefined ? vm.toInt32(a[1]) : qint32(s.size());
        if (from < 0)
            return V::number(-1);
        return V::number(double(s.lastIndexOf(vm.toString(a[0]), std::min(qsizetype(from), s.size()))));
    }, 1);
    // substr, substring and slice called bare give undefined.
    vm.method(sp, "substr", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        STRING_SELF
        if (a.isEmpty())
            return V();
        const qsizetype from = relIndex(vm, arg(a, 0), s.size(), 0);
        qsizetype n = s.size() - from;
        if (a.size() > 1 && a[1].type != V::Undefined) {
            double c = vm.toInt32(a[1]);
            // A negative count counts back from the end, and gives nothing
            // when it would reach the last character.
            if (c < 0) {
                c += double(s.size());
                if (c < 0 || double(from) + c >= double(s.size()))
                    c = 0;
            }
            n = qsizetype(std::min(c, double(n)));
        }
        return V::string(s.mid(from, n));
    }, 2);
    vm.method(sp, "substring", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        STRING_SELF
        if (a.isEmpty())
            return V();
        auto clampIndex = [&](const V &x, qsizetype dflt) {
            if (x.type == V::Undefined)
                return dflt;
            return qsizetype(std::clamp(qint64(vm.toInt32(x)), qint64(0), qint64(s.size())));
        };
        qsizetype from = clampIndex(arg(a, 0), 0), to = clampIndex(arg(a, 1), s.size());
        if (from > to)
            std::swap(from, to);
        return V::string(s.mid(from, to - from));
    }, 2);
    vm.method(sp, "slice", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        STRING_SELF
        if (a.isEmpty())
            return V();
        const qsizetype from = relIndex(vm, arg(a, 0), s.size(), 0), to = relIndex(vm, arg(a, 1), s.size(), s.size());
        return V::string(to > from ? s.mid(from, to - from) : QString());
    }, 2);
    vm.method(sp, "split", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        STRING_SELF
        QVector<V> parts;
        // SWF 5 splits at commas when no separator is given, and not at all at an empty one.
        const bool swf5 = vm.version() < 6;
        if ((a.isEmpty() || a[0].type == V::Undefined) && !swf5) {
            parts << V::string(s);
        } else if (swf5 && !a.isEmpty() && a[0].type != V::Undefined && vm.toString(a[0]).isEmpty()) {
            parts << V::string(s);
        } else {
            const QString sep = a.isEmpty() || a[0].type == V::Undefined ? QStringLiteral(",") : vm.toString(a[0]);
            const QStringList list = sep.isEmpty() ? QStringList() : s.split(sep);
            if (sep.isEmpty())
                for (QChar c : s)
                    parts << V::string(QString(c));
            for (const QString &p : list)
                parts << V::string(p);
        }
        if (a.size() > 1 && a[1].type != V::Undefined) {
            const double limit = vm.toNumber(a[1]);
            if (!std::isnan(limit) && limit < parts.size())
                parts.resize(qsizetype(std::max(0.0, limit)));
        }
        return V::object(vm.newArray(parts));
    }, 2);
    vm.method(sp, "toUpperCase", [](SwfAvm1 &vm, const V &self, const Args &) -> V { STRING_SELF return V::string(s.toUpper()); });
    vm.method(sp, "toLowerCase", [](SwfAvm1 &vm, const V &self, const Args &) -> V { STRING_SELF return V::string(s.toLower()); });
    vm.method(sp, "concat", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        STRING_SELF
        QString r = s;
        for (const V &x : a)
            r += vm.toString(x);
        return V::string(r);
    }, 1);
#undef STRING_SELF

    // Number
    SwfAvm1Object *np = vm.numberProto;
    SwfAvm1Object *numberCtor = ctor(vm, g, "Number", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        const double n = a.isEmpty() ? 0 : vm.toNumber(a[0]);
        if (vm.constructing() && self.isObject()) {
            self.o->primitive = V::number(n);
            return self;
        }
        return V::number(n);
    }, np, K::Boxed);
    numberCtor->set(QStringLiteral("MAX_VALUE"), V::number(std::numeric_limits<double>::max()), K::DontEnum);
    numberCtor->set(QStringLiteral("MIN_VALUE"), V::number(std::numeric_limits<double>::denorm_min()), K::DontEnum);
    numberCtor->set(QStringLiteral("NaN"), V::number(NaN), K::DontEnum);
    numberCtor->set(QStringLiteral("POSITIVE_INFINITY"), V::number(INFINITY), K::DontEnum);
    numberCtor->set(QStringLiteral("NEGATIVE_INFINITY"), V::number(-INFINITY), K::DontEnum);
    vm.method(np, "toString", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        const double n = vm.toNumber(unboxed(self));
        const int radix = a.isEmpty() ? 10 : vm.toInt32(a[0]);
        if (radix == 10 || radix < 2 || radix > 36 || std::isnan(n) || std::isinf(n))
            return V::string(SwfAvm1Value::numberToString(n));
        return V::string(QString::number(qint64(std::trunc(n)), radix));
    }, 1);
    vm.method(np, "valueOf", [](SwfAvm1 &vm, const V &self, const Args &) -> V {
        return V::number(vm.toNumber(unboxed(self)));
    });

    // Boolean
    SwfAvm1Object *bp = vm.booleanProto;
    ctor(vm, g, "Boolean", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        const bool b = !a.isEmpty() && vm.toBool(a[0]);
        if (vm.constructing() && self.isObject()) {
            self.o->primitive = V::boolean(b);
            return self;
        }
        return a.isEmpty() ? V() : V::boolean(b); // Boolean() called bare gives undefined
    }, bp, K::Boxed);
    vm.method(bp, "toString", [](SwfAvm1 &vm, const V &self, const Args &) -> V {
        return V::string(vm.toBool(unboxed(self)) ? QStringLiteral("true") : QStringLiteral("false"));
    });
    vm.method(bp, "valueOf", [](SwfAvm1 &vm, const V &self, const Args &) -> V {
        return V::boolean(vm.toBool(unboxed(self)));
    });

    // Math
    SwfAvm1Object *math = vm.newObject();
    g->set(QStringLiteral("Math"), V::object(math), K::DontEnum);
    const struct { const char *name; double value; } constants[] = {
        {"PI", M_PI}, {"E", M_E}, {"LN2", M_LN2}, {"LN10", M_LN10}, {"LOG2E", M_LOG2E}, {"LOG10E", M_LOG10E},
        {"SQRT1_2", M_SQRT1_2}, {"SQRT2", M_SQRT2}};
    for (const auto &c : constants)
        math->set(QString::fromLatin1(c.name), V::number(c.value), K::DontEnum | K::ReadOnly);
#define MATH1(name, expr)                                                                                              \
    vm.method(math, name, [](SwfAvm1 &vm, const V &, const Args &a) -> V {                                            \
        const double x = mathArgs(vm, a).x;                                                                            \
        return V::number(expr);                                                                                        \
    }, 1);
    MATH1("abs", std::fabs(x))
    MATH1("acos", std::acos(x))
    MATH1("asin", std::asin(x))
    MATH1("atan", std::atan(x))
    MATH1("ceil", std::ceil(x))
    MATH1("cos", std::cos(x))
    MATH1("exp", std::exp(x))
    MATH1("floor", std::floor(x))
    MATH1("log", std::log(x))
    MATH1("round", std::floor(x + 0.5))
    MATH1("sin", std::sin(x))
    MATH1("sqrt", std::sqrt(x))
    MATH1("tan", std::tan(x))
#undef MATH1
    vm.method(math, "atan2", [](SwfAvm1 &vm, const V &, const Args &a) -> V {
        const MathArgs m = mathArgs(vm, a);
        return V::number(std::atan2(m.x, m.y));
    }, 2);
    vm.method(math, "pow", [](SwfAvm1 &vm, const V &, const Args &a) -> V {
        const MathArgs m = mathArgs(vm, a);
        return V::number(std::pow(m.x, m.y));
    }, 2);
    vm.method(math, "max", [](SwfAvm1 &vm, const V &, const Args &a) -> V {
        const MathArgs m = mathArgs(vm, a);
        if (m.count == 0)
            return V::number(-INFINITY);
        return V::number(m.count < 2 || std::isnan(m.x) || std::isnan(m.y) ? NaN : std::max(m.x, m.y));
    }, 2);
    vm.method(math, "min", [](SwfAvm1 &vm, const V &, const Args &a) -> V {
        const MathArgs m = mathArgs(vm, a);
        if (m.count == 0)
            return V::number(INFINITY);
        return V::number(m.count < 2 || std::isnan(m.x) || std::isnan(m.y) ? NaN : std::min(m.x, m.y));
    }, 2);
    vm.method(math, "random", [](SwfAvm1 &vm, const V &, const Args &a) -> V {
        mathArgs(vm, a);
        return V::number(QRandomGenerator::global()->generateDouble());
    });
    // ASnative(200, n): the Math functions by their native numbers; a number
    // past them still converts its arguments and gives NaN.
    vm.method(g, "ASnative", [](SwfAvm1 &vm, const V &, const Args &a) -> V {
        constexpr int MathNatives = 200;
        static const char *const names[] = {"abs", "min", "max", "sin", "cos", "atan2", "tan", "exp", "log",
                                            "sqrt", "round", "random", "floor", "ceil", "atan", "asin", "acos",
                                            "pow"};
        if (a.size() < 2 || vm.toInt32(arg(a, 0)) != MathNatives)
            return V();
        const int n = vm.toInt32(a[1]);
        if (n >= 0 && n < int(std::size(names)))
            return vm.getMember(vm.getVariable(QStringLiteral("Math")), QString::fromLatin1(names[n]));
        return V::object(vm.newNative([](SwfAvm1 &vm, const V &, const Args &a) -> V {
            mathArgs(vm, a);
            return V::number(NaN);
        }, 0));
    }, 2);

    // Date
    SwfAvm1Object *dp = vm.dateProto;
    SwfAvm1Object *dateCtor = ctor(vm, g, "Date", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        double t;
        if (a.isEmpty())
            t = double(QDateTime::currentMSecsSinceEpoch());
        else if (a.size() == 1)
            t = vm.toNumber(a[0]);
        else
            t = makeTime(vm, a);
        if (vm.constructing() && self.isObject()) {
            self.o->primitive = V::number(t);
            return self;
        }
        return V::string(QDateTime::currentDateTime().toString(QStringLiteral("ddd MMM d HH:mm:ss yyyy")));
    }, dp, K::Date);
    vm.method(dateCtor, "UTC", [](SwfAvm1 &vm, const V &, const Args &a) -> V {
        const double local = makeTime(vm, a);
        if (std::isnan(local))
            return V::number(NaN);
        const QDateTime d = QDateTime::fromMSecsSinceEpoch(qint64(local));
        return V::number(local + d.offsetFromUtc() * 1000.0);
    }, 7);
    const char *const fields[] = {"getFullYear", "getMonth",   "getDate",         "getDay",  "getHours",
                                  "getMinutes",  "getSeconds", "getMilliseconds", "getYear", "getTimezoneOffset"};
    static SwfAvm1Native getters[] = {
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 0); },
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 1); },
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 2); },
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 3); },
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 4); },
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 5); },
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 6); },
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 7); },
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 8); },
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 9); },
    };
    for (int i = 0; i < 10; ++i)
        vm.method(dp, fields[i], getters[i]);
    vm.method(dp, "getTime", [](SwfAvm1 &, const V &self, const Args &) -> V {
        return self.isObject() ? V::number(self.o->primitive.n) : V::number(NaN);
    });
    vm.method(dp, "valueOf", [](SwfAvm1 &, const V &self, const Args &) -> V {
        return self.isObject() ? V::number(self.o->primitive.n) : V::number(NaN);
    });
    vm.method(dp, "setTime", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        if (self.isObject())
            self.o->primitive = V::number(vm.toNumber(arg(a, 0)));
        return self.isObject() ? self.o->primitive : V();
    }, 1);
    vm.method(dp, "toString", [](SwfAvm1 &, const V &self, const Args &) -> V {
        const QDateTime d = dateOf(self);
        if (!d.isValid())
            return V::string(QStringLiteral("Invalid Date"));
        const int off = d.offsetFromUtc() / 60;
        return V::string(d.toString(QStringLiteral("ddd MMM d HH:mm:ss"))
                         + QStringLiteral(" GMT%1%2%3 ").arg(off < 0 ? u'-' : u'+').arg(std::abs(off) / 60, 2, 10, QLatin1Char('0')).arg(std::abs(off) % 60, 2, 10, QLatin1Char('0'))
                         + QString::number(d.date().year()));
    });

    // Error
    SwfAvm1Object *ep = vm.errorProto;
    ctor(vm, g, "Error", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        SwfAvm1Object *o = vm.constructing() && self.isObject() ? self.o : vm.newObject(vm.errorProto);
        if (!a.isEmpty() && a[0].type != V::Undefined)
            o->set(QStringLiteral("message"), V::string(vm.toString(a[0])));
        return V::object(o);
    }, ep);
    ep->set(QStringLiteral("name"), V::string(QStringLiteral("Error")), K::DontEnum);
    ep->set(QStringLiteral("message"), V::string(QStringLiteral("Error")), K::DontEnum);
    vm.method(ep, "toString", [](SwfAvm1 &vm, const V &self, const Args &) -> V {
        return V::string(vm.toString(vm.getMember(self, QStringLiteral("message"))));
    });

    // MovieClip
    SwfAvm1Object *cp = vm.clipProto;
    ctor(vm, g, "MovieClip", [](SwfAvm1 &, const V &self, const Args &) { return self; }, cp);
    vm.method(cp, "play", [](SwfAvm1 &vm, const V &self, const Args &) -> V {
        if (SwfTimelineInstance *c = selfClip(self))
            vm.host().setPlaying(*c, true);
        return {};
    });
    vm.method(cp, "stop", [](SwfAvm1 &vm, const V &self, const Args &) -> V {
        if (SwfTimelineInstance *c = selfClip(self))
            vm.host().setPlaying(*c, false);
        return {};
    });
    vm.method(cp, "gotoAndPlay", [](SwfAvm1 &vm, const V &self, const Args &a) { return gotoFrameMethod(vm, self, a, true); }, 1);
    vm.method(cp, "gotoAndStop", [](SwfAvm1 &vm, const V &self, const Args &a) { return gotoFrameMethod(vm, self, a, false); }, 1);
    vm.method(cp, "nextFrame", [](SwfAvm1 &vm, const V &self, const Args &) -> V {
        if (SwfTimelineInstance *c = selfClip(self))
            vm.gotoFrame(c, c->currentFrame() + 1, false);
        return {};
    });
    vm.method(cp, "prevFrame", [](SwfAvm1 &vm, const V &self, const Args &) -> V {
        if (SwfTimelineInstance *c = selfClip(self))
            vm.gotoFrame(c, c->currentFrame() - 1, false);
        return {};
    });
    vm.method(cp, "getDepth", [](SwfAvm1 &, const V &self, const Args &) -> V {
        SwfTimelineInstance *c = selfClip(self);
        return c && c->owner ? V::number(c->owner->depth - 16384) : V();
    });
    vm.method(cp, "duplicateMovieClip", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        SwfTimelineInstance *c = duplicateClip(vm, selfClip(self), vm.toString(arg(a, 0)),
                                               qint32(qint64(vm.toInt32(arg(a, 1))) + 16384));
        return c ? V::object(vm.clipObject(c)) : V();
    }, 2);
    vm.method(cp, "attachMovie", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        SwfTimelineInstance *c = selfClip(self);
        const auto it = vm.movie().exports.constFind(vm.toString(arg(a, 0)).toLower());
        const double depth = vm.toNumber(arg(a, 2));
        if (!c || it == vm.movie().exports.cend() || std::isnan(depth) || depth < -16384 || depth > 1048575)
            return {};
        const SwfCharacter *ch = vm.movie().character(it.value());
        if (!ch || ch->kind != SwfCharacter::Sprite)
            return {};
        SwfDisplayItem *item = c->placeCharacter(it.value(), int(depth) + 16384, vm.toString(arg(a, 1)), QTransform(),
                                                 SwfCxForm());
        if (!item || !item->children)
            return {};
        SwfAvm1Object *o = vm.clipObject(item->children.get());
        if (arg(a, 3).isObject())
            for (const auto &p : a[3].o->properties())
                o->set(p.name, p.value);
        return V::object(o);
    }, 3);
    vm.method(cp, "removeMovieClip", [](SwfAvm1 &vm, const V &self, const Args &) -> V {
        removeClip(vm, selfClip(self));
        return {};
    });
    vm.method(cp, "getBounds", [](SwfAvm1 &vm, const V &self, const Args &) -> V {
        SwfTimelineInstance *c = selfClip(self);
        if (!c)
            return {};
        const QRectF r = vm.worldMatrix(c).mapRect(vm.clipBounds(c));
        const QRectF b = (c->owner ? c->owner->matrix.inverted() : QTransform()).mapRect(vm.clipBounds(c));
        Q_UNUSED(r)
        SwfAvm1Object *o = vm.newObject();
        o->set(QStringLiteral("xMin"), V::number(b.left() / 20));
        o->set(QStringLiteral("xMax"), V::number(b.right() / 20));
        o->set(QStringLiteral("yMin"), V::number(b.top() / 20));
        o->set(QStringLiteral("yMax"), V::number(b.bottom() / 20));
        return V::object(o);
    });
    vm.method(cp, "hitTest", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        SwfTimelineInstance *c = selfClip(self);
        if (!c)
            return V::boolean(false);
        const QRectF mine = (c->parent ? vm.worldMatrix(c->parent) : QTransform()).mapRect(vm.clipBounds(c));
        if (a.size() >= 2) {
            const QPointF p(vm.toNumber(a[0]) * 20, vm.toNumber(a[1]) * 20);
            return V::boolean(mine.contains(p));
        }
        SwfTimelineInstance *other = clipArg(vm, self, arg(a, 0));
        if (!other)
            return V::boolean(false);
        const QRectF theirs = (other->parent ? vm.worldMatrix(other->parent) : QTransform()).mapRect(vm.clipBounds(other));
        return V::boolean(mine.intersects(theirs));
    }, 1);
    vm.method(cp, "localToGlobal", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        SwfTimelineInstance *c = selfClip(self);
        const V pt = arg(a, 0);
        if (c && pt.isObject()) {
            const QPointF p = vm.worldMatrix(c).map(QPointF(vm.toNumber(vm.getMember(pt, QStringLiteral("x"))) * 20,
                                                            vm.toNumber(vm.getMember(pt, QStringLiteral("y"))) * 20));
            vm.setMember(pt, QStringLiteral("x"), V::number(p.x() / 20));
            vm.setMember(pt, QStringLiteral("y"), V::number(p.y() / 20));
        }
        return {};
    }, 1);
    vm.method(cp, "globalToLocal", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        SwfTimelineInstance *c = selfClip(self);
        const V pt = arg(a, 0);
        if (c && pt.isObject()) {
            const QPointF p = vm.worldMatrix(c).inverted().map(
                QPointF(vm.toNumber(vm.getMember(pt, QStringLiteral("x"))) * 20,
                        vm.toNumber(vm.getMember(pt, QStringLiteral("y"))) * 20));
            vm.setMember(pt, QStringLiteral("x"), V::number(p.x() / 20));
            vm.setMember(pt, QStringLiteral("y"), V::number(p.y() / 20));
        }
        return {};
    }, 1);
    vm.method(cp, "startDrag", [](SwfAvm1 &vm, const V &self, const Args &a) -> V {
        QRectF limit;
        if (a.size() >= 5)
            limit = QRectF(QPointF(vm.toNumber(a[1]), vm.toNumber(a[2])) * 20,
                           QPointF(vm.toNumber(a[3]), vm.toNumber(a[4])) * 20).normalized();
        vm.startDrag(selfObject(self), !a.isEmpty() && vm.toBool(a[0]), limit);
        return {};
    });
    vm.method(cp, "stopDrag", [](SwfAvm1 &vm, const V &, const Args &) -> V {
        vm.stopDrag();
        return {};
    });
    vm.method(cp, "getBytesLoaded", [](SwfAvm1 &, const V &, const Args &) { return V::number(1); });
    vm.method(cp, "getBytesTotal", [](SwfAvm1 &, const V &, const Args &) { return V::number(1); });
    vm.method(cp, "getURL", [](SwfAvm1 &vm, const V &, const Args &a) -> V {
        const QString url = vm.toString(arg(a, 0)), where = vm.toString(arg(a, 1));
        if (url.startsWith(QLatin1String("FSCommand:"), Qt::CaseInsensitive))
            vm.host().raiseCommand(url.mid(10), where);
        else
            vm.host().openUrl(url, where);
        return {};
    }, 2);

    // Key and Mouse: what the preview hands the player.
    SwfAvm1Object *key = vm.newObject();
    g->set(QStringLiteral("Key"), V::object(key), K::DontEnum);
    const struct { const char *name; int code; } keys[] = {
        {"BACKSPACE", 8}, {"CAPSLOCK", 20}, {"CONTROL", 17}, {"DELETEKEY", 46}, {"DOWN", 40}, {"END", 35},
        {"ENTER", 13},    {"ESCAPE", 27},   {"HOME", 36},    {"INSERT", 45},    {"LEFT", 37}, {"PGDN", 34},
        {"PGUP", 33},     {"RIGHT", 39},    {"SHIFT", 16},   {"SPACE", 32},     {"TAB", 9},   {"UP", 38}};
    for (const auto &k : keys)
        key->set(QString::fromLatin1(k.name), V::number(k.code), K::DontEnum);
    vm.method(key, "isDown", [](SwfAvm1 &vm, const V &, const Args &a) {
        return V::boolean(vm.keyDown(int(vm.toNumber(arg(a, 0)))));
    }, 1);
    vm.method(key, "isToggled", [](SwfAvm1 &, const V &, const Args &) { return V::boolean(false); }, 1);
    vm.method(key, "getCode", [](SwfAvm1 &vm, const V &, const Args &) { return V::number(vm.lastKey()); });
    vm.method(key, "getAscii", [](SwfAvm1 &vm, const V &, const Args &) { return V::number(vm.lastAscii()); });
    vm.method(key, "addListener", listenerMethod<true, true>, 1);
    vm.method(key, "removeListener", listenerMethod<true, false>, 1);
    SwfAvm1Object *mouse = vm.newObject();
    g->set(QStringLiteral("Mouse"), V::object(mouse), K::DontEnum);
    vm.method(mouse, "show", [](SwfAvm1 &, const V &, const Args &) { return V::number(1); });
    vm.method(mouse, "hide", [](SwfAvm1 &, const V &, const Args &) { return V::number(1); });
    vm.method(mouse, "addListener", listenerMethod<false, true>, 1);
    vm.method(mouse, "removeListener", listenerMethod<false, false>, 1);

    // Global functions and values
    g->set(QStringLiteral("NaN"), V::number(NaN), K::DontEnum);
    g->set(QStringLiteral("Infinity"), V::number(INFINITY), K::DontEnum);
    // With no argument at all these judge NaN, whatever undefined converts to.
    vm.method(g, "isNaN", [](SwfAvm1 &vm, const V &, const Args &a) {
        return V::boolean(a.isEmpty() || std::isnan(vm.toNumber(a[0])));
    }, 1);
    vm.method(g, "isFinite", [](SwfAvm1 &vm, const V &, const Args &a) {
        return V::boolean(!a.isEmpty() && std::isfinite(vm.toNumber(a[0])));
    }, 1);
    vm.method(g, "parseFloat", [](SwfAvm1 &vm, const V &, const Args &a) -> V {
        const QString s = vm.toString(arg(a, 0)).trimmed();
        // The longest leading number.
        qsizetype n = 0;
        bool digits = false, dot = false, exp = false;
        if (n < s.size() && (s[n] == u'-' || s[n] == u'+'))
            ++n;
        qsizetype end = 0;
        for (; n < s.size(); ++n) {
            const QChar c = s[n];
            if (c.isDigit()) {
                digits = true;
                end = n + 1;
            } else if (c == u'.' && !dot && !exp) {
                dot = true;
            } else if ((c == u'e' || c == u'E') && digits && !exp) {
                exp = true;
                if (n + 1 < s.size() && (s[n + 1] == u'-' || s[n + 1] == u'+'))
                    ++n;
            } else {
                break;
            }
        }
        return V::number(digits ? s.left(end).toDouble() : NaN);
    }, 1);
    vm.method(g, "parseInt", [](SwfAvm1 &vm, const V &, const Args &a) -> V {
        if (a.isEmpty())
            return V();
        return V::number(parseInteger(vm.toString(a[0]), a.size() > 1, a.size() > 1 ? vm.toInt32(a[1]) : 0));
    }, 2);
    vm.method(g, "escape", [](SwfAvm1 &vm, const V &, const Args &a) { return V::string(escaped(vm.toString(arg(a, 0)), vm.version())); }, 1);
    vm.method(g, "unescape", [](SwfAvm1 &vm, const V &, const Args &a) -> V {
        const QByteArray b = QByteArray::fromPercentEncoding(vm.toString(arg(a, 0)).toLatin1());
        return V::string(vm.version() >= 6 ? QString::fromUtf8(b) : QString::fromLatin1(b));
    }, 1);
    vm.method(g, "ASSetPropFlags", [](SwfAvm1 &vm, const V &, const Args &a) -> V {
        SwfAvm1Object *o = selfObject(arg(a, 0));
        if (!o)
            return {};
        const int set = vm.toInt32(arg(a, 2)), clear = vm.toInt32(arg(a, 3));
        QStringList names;
        if (arg(a, 1).isObject() && a[1].o->kind == K::Array)
            for (const V &n : a[1].o->elements)
                names << vm.toString(n);
        else if (arg(a, 1).type != V::Null)
            names = vm.toString(arg(a, 1)).split(u',');
        for (auto &p : o->properties())
            if (arg(a, 1).type == V::Null || names.contains(p.name))
                p.flags = (p.flags & ~clear) | set;
        return {};
    }, 4);
    vm.method(g, "setInterval", [](SwfAvm1 &vm, const V &, const Args &a) -> V {
        if (arg(a, 0).isObject() && a[0].o->isCallable())
            return V::number(vm.addInterval(a[0], V(), QString(), vm.toNumber(arg(a, 1)), a.mid(2)));
        if (arg(a, 0).isObject() && a.size() >= 3)
            return V::number(vm.addInterval(V(), a[0], vm.toString(a[1]), vm.toNumber(a[2]), a.mid(3)));
        return {};
    }, 2);
    vm.method(g, "clearInterval", [](SwfAvm1 &vm, const V &, const Args &a) -> V {
        vm.clearInterval(vm.toInt32(arg(a, 0)));
        return {};
    }, 1);
    g->set(QStringLiteral("_global"), V::object(g), K::DontEnum);
}

} // namespace vantor
