// String: the constructor, String.fromCharCode and String.prototype.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

#include <algorithm>
#include <cmath>

namespace vantor::avm1builtins {

namespace {

#define STRING_SELF const QString s = vm.toString(unboxed(self));
V stringConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    const QString s = a.isEmpty() ? QString() : vm.toString(a[0]);
    if (constructsSelf(vm, self, K::Boxed)) {
        self.o->primitive = V::string(s);
        // A String object's length is its own property, which scripts may overwrite.
        self.o->set(QStringLiteral("length"), V::number(double(s.size())), K::DontEnum | K::DontDelete);
        return self;
    }
    return V::string(s);
}

V stringFromCharCode(SwfAvm1 &vm, const V &, const Args &a)
{
    QString s;
    for (const V &c : a) {
        const char16_t code = char16_t(vm.toInt32(c) & 0xFFFF);
        if (code == 0) // a NUL ends the string
            break;
        s += QChar(code);
    }
    return V::string(s);
}

V stringToString(SwfAvm1 &vm, const V &self, const Args &)
{
    if (!holdsPrimitiveOf(self, V::String))
        return V();
    STRING_SELF
    return V::string(s);
}

V stringValueOf(SwfAvm1 &vm, const V &self, const Args &)
{
    if (!holdsPrimitiveOf(self, V::String))
        return V();
    STRING_SELF
    return V::string(s);
}

V stringCharAt(SwfAvm1 &vm, const V &self, const Args &a)
{
    STRING_SELF
    const qint32 i = vm.toInt32(arg(a, 0));
    return V::string(i >= 0 && i < s.size() ? QString(s[qsizetype(i)]) : QString());
}

V stringCharCodeAt(SwfAvm1 &vm, const V &self, const Args &a)
{
    STRING_SELF
    const qint32 i = vm.toInt32(arg(a, 0));
    if (vm.version() < 6 && i >= s.size()) // SWF 5 reads past the end as the closing NUL
        return V::number(0);
    return V::number(i >= 0 && i < s.size() ? s[qsizetype(i)].unicode() : NaN);
}

V stringIndexOf(SwfAvm1 &vm, const V &self, const Args &a)
{
    STRING_SELF
    if (a.isEmpty())
        return V();
    // What is looked for is read before where the search starts.
    const QString sought = vm.toString(a[0]);
    const qint32 from = a.size() > 1 ? std::max(0, vm.toInt32(a[1])) : 0;
    if (from > s.size())
        return V::number(-1);
    return V::number(double(s.indexOf(sought, from)));
}

V stringLastIndexOf(SwfAvm1 &vm, const V &self, const Args &a)
{
    STRING_SELF
    if (a.isEmpty())
        return V();
    const QString sought = vm.toString(a[0]);
    const qint32 from = a.size() > 1 && a[1].type != V::Undefined ? vm.toInt32(a[1]) : qint32(s.size());
    if (from < 0)
        return V::number(-1);
    return V::number(double(s.lastIndexOf(sought, std::min(qsizetype(from), s.size()))));
}

V stringSubstr(SwfAvm1 &vm, const V &self, const Args &a)
{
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
}

V stringSubstring(SwfAvm1 &vm, const V &self, const Args &a)
{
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
}

V stringSlice(SwfAvm1 &vm, const V &self, const Args &a)
{
    STRING_SELF
    if (a.isEmpty())
        return V();
    const qsizetype from = relIndex(vm, arg(a, 0), s.size(), 0), to = relIndex(vm, arg(a, 1), s.size(), s.size());
    return V::string(to > from ? s.mid(from, to - from) : QString());
}

V stringSplit(SwfAvm1 &vm, const V &self, const Args &a)
{
    STRING_SELF
    // The limit is read first, then the separator, once. A limit converts
    // as a 32-bit integer: NaN and below 1 give no parts.
    const bool limited = a.size() > 1 && a[1].type != V::Undefined;
    const qint32 limit = limited ? std::max(0, vm.toInt32(a[1])) : 0;
    const bool noSeparator = a.isEmpty() || a[0].type == V::Undefined;
    const QString given = noSeparator ? QString() : vm.toString(a[0]);
    QVector<V> parts;
    // SWF 5 splits at commas when no separator is given, and not at all at an empty one.
    const bool swf5 = vm.version() < 6;
    if ((noSeparator && !swf5) || (swf5 && !noSeparator && given.isEmpty())) {
        parts << V::string(s);
    } else {
        const QString sep = noSeparator ? QStringLiteral(",") : given;
        if (sep.isEmpty())
            for (QChar c : s)
                parts << V::string(QString(c));
        else
            for (const QString &p : s.split(sep))
                parts << V::string(p);
    }
    if (limited && limit < parts.size())
        parts.resize(qsizetype(limit));
    return V::object(vm.newArray(parts));
}

// Each UTF-16 unit maps to one unit (a text keeps its length: "ß" stays,
// "İ" lowers to "i"), not by the special casings that grow a text.
template <bool Upper> QString mappedOneToOne(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s)
        out += Upper ? c.toUpper() : c.toLower();
    return out;
}

V stringToUpperCase(SwfAvm1 &vm, const V &self, const Args &)
{
    STRING_SELF
    return V::string(mappedOneToOne<true>(s));
}

V stringToLowerCase(SwfAvm1 &vm, const V &self, const Args &)
{
    STRING_SELF
    return V::string(mappedOneToOne<false>(s));
}

V stringConcat(SwfAvm1 &vm, const V &self, const Args &a)
{
    STRING_SELF
    QString r = s;
    for (const V &x : a)
        r += vm.toString(x);
    return V::string(r);
}

} // namespace

void installString(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *sp = vm.stringProto;
    SwfAvm1Object *stringCtor = ctor(vm, g, "String", stringConstructor, sp, K::Boxed);
    vm.method(stringCtor, "fromCharCode", stringFromCharCode, 1);
    installMethods(vm, sp, {
        {"toString", stringToString}, {"valueOf", stringValueOf}, {"charAt", stringCharAt, 1},
        {"charCodeAt", stringCharCodeAt, 1}, {"indexOf", stringIndexOf, 1}, {"lastIndexOf", stringLastIndexOf, 1},
        // substr, substring and slice called bare give undefined.
        {"substr", stringSubstr, 2}, {"substring", stringSubstring, 2}, {"slice", stringSlice, 2},
        {"split", stringSplit, 2}, {"toUpperCase", stringToUpperCase}, {"toLowerCase", stringToLowerCase},
        {"concat", stringConcat, 1},
    });
}

} // namespace vantor::avm1builtins
