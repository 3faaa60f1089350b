// Array: the constructor, the sort flags and Array.prototype.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

#include <algorithm>
#include <cmath>

namespace vantor::avm1builtins {

namespace {

#define ARRAY_SELF                                                                                                     \
    SwfAvm1Object *o = self.isObject() && self.o->kind == SwfAvm1Object::Array ? self.o : nullptr;                    \
    if (!o)                                                                                                            \
        return V();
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

V arrayConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *o = constructsSelf(vm, self, K::Array) ? self.o : vm.newArray();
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
}

V arrayPush(SwfAvm1 &vm, const V &self, const Args &a)
{
    ARRAY_SELF
    vm.grow(a.size() * qint64(sizeof(V)));
    if (o->elements.size() + a.size() <= SwfAvm1::MaxArrayLength)
        o->elements += a;
    return V::number(double(o->elements.size()));
}

V arrayPop(SwfAvm1 &, const V &self, const Args &)
{
    ARRAY_SELF
    return o->elements.isEmpty() ? V() : o->elements.takeLast();
}

V arrayShift(SwfAvm1 &, const V &self, const Args &)
{
    ARRAY_SELF
    return o->elements.isEmpty() ? V() : o->elements.takeFirst();
}

V arrayUnshift(SwfAvm1 &vm, const V &self, const Args &a)
{
    ARRAY_SELF
    vm.grow(a.size() * qint64(sizeof(V)));
    if (o->elements.size() + a.size() <= SwfAvm1::MaxArrayLength)
        o->elements = a + o->elements;
    return V::number(double(o->elements.size()));
}

V arrayJoin(SwfAvm1 &vm, const V &self, const Args &a)
{
    ARRAY_SELF
    return V::string(join(vm, o, a.isEmpty() || a[0].type == V::Undefined ? QStringLiteral(",") : vm.toString(a[0])));
}

V arrayToString(SwfAvm1 &vm, const V &self, const Args &)
{
    ARRAY_SELF
    return V::string(join(vm, o, QStringLiteral(",")));
}

V arrayReverse(SwfAvm1 &, const V &self, const Args &)
{
    ARRAY_SELF
    std::reverse(o->elements.begin(), o->elements.end());
    return self;
}

V arrayConcat(SwfAvm1 &vm, const V &self, const Args &a)
{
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
}

V arraySlice(SwfAvm1 &vm, const V &self, const Args &a)
{
    ARRAY_SELF
    const qsizetype n = o->elements.size();
    const qsizetype from = relIndex(vm, arg(a, 0), n, 0), to = relIndex(vm, arg(a, 1), n, n);
    return V::object(vm.newArray(to > from ? o->elements.mid(from, to - from) : QVector<V>()));
}

V arraySplice(SwfAvm1 &vm, const V &self, const Args &a)
{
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
}

V arraySortOn(SwfAvm1 &vm, const V &self, const Args &a)
{
    ARRAY_SELF
    const QString field = vm.toString(arg(a, 0));
    const int flags = vm.toInt32(arg(a, 1)) & 0x1F;
    QVector<V> elems = o->elements;
    std::stable_sort(elems.begin(), elems.end(), [&](const V &x, const V &y) {
        return sortLess(vm, vm.getMember(x, field), vm.getMember(y, field), flags, V());
    });
    o->elements = elems;
    return self;
}

} // namespace

void installArray(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *ap = vm.arrayProto;
    SwfAvm1Object *arrayCtor = ctor(vm, g, "Array", arrayConstructor, ap, K::Array);
    const struct { const char *name; int value; } sortFlags[] = {
        {"CASEINSENSITIVE", 1}, {"DESCENDING", 2}, {"UNIQUESORT", 4}, {"RETURNINDEXEDARRAY", 8}, {"NUMERIC", 16}};
    for (const auto &sf : sortFlags)
        arrayCtor->set(QString::fromLatin1(sf.name), V::number(sf.value), K::DontEnum);
    vm.method(ap, "push", arrayPush, 1);
    vm.method(ap, "pop", arrayPop);
    vm.method(ap, "shift", arrayShift);
    vm.method(ap, "unshift", arrayUnshift, 1);
    vm.method(ap, "join", arrayJoin, 1);
    vm.method(ap, "toString", arrayToString);
    vm.method(ap, "reverse", arrayReverse);
    vm.method(ap, "concat", arrayConcat, 1);
    vm.method(ap, "slice", arraySlice, 2);
    vm.method(ap, "splice", arraySplice, 2);
    vm.method(ap, "sort", arraySort, 1);
    vm.method(ap, "sortOn", arraySortOn, 2);
}

} // namespace vantor::avm1builtins
