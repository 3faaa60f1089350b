// The global functions and values: isNaN, parseInt, escape, ASSetPropFlags, setInterval and the like.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace vantor::avm1builtins {

namespace {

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
        while (i < s.size() && SwfAvm1Value::isPlayerBlank(s[i]))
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


// _global.trace: the trace action as a function. The player's log takes
// nothing from it (only the authoring tool's window shows what it is given),
// so it converts its argument and writes nowhere.
V globalTrace(SwfAvm1 &vm, const V &, const Args &a)
{
    vm.toString(arg(a, 0));
    return {};
}

V globalIsNaN(SwfAvm1 &vm, const V &, const Args &a)
{
    return V::boolean(a.isEmpty() || std::isnan(vm.toNumber(a[0])));
}

V globalIsFinite(SwfAvm1 &vm, const V &, const Args &a)
{
    return V::boolean(!a.isEmpty() && std::isfinite(vm.toNumber(a[0])));
}

// parseFloat(): the number the text begins with, the rest ignored; with no
// argument at all, undefined.
V globalParseFloat(SwfAvm1 &vm, const V &, const Args &a)
{
    if (a.isEmpty())
        return V();
    return V::number(SwfAvm1Value::parseFloatText(vm.toString(a[0]), false));
}

V globalParseInt(SwfAvm1 &vm, const V &, const Args &a)
{
    if (a.isEmpty())
        return V();
    return V::number(parseInteger(vm.toString(a[0]), a.size() > 1, a.size() > 1 ? vm.toInt32(a[1]) : 0));
}

V globalEscape(SwfAvm1 &vm, const V &, const Args &a)
{
    if (a.isEmpty())
        return V();
    return V::string(escaped(vm.toString(a[0]), vm.version()));
}

// unescape(): each run of %XX is bytes, of UTF-8 from SWF 6 and of Latin-1
// below; a "+" is a blank; a "%" not followed by two hex digits is dropped
// with the characters read after it up to and with the first foreign one.
V globalUnescape(SwfAvm1 &vm, const V &, const Args &a)
{
    if (a.isEmpty())
        return V();
    const QString s = vm.toString(a[0]);
    const bool utf8 = vm.version() >= 6;
    constexpr int Hex = 16, EscapeDigits = 2;
    QString out;
    QByteArray run;
    auto flush = [&] {
        out += utf8 ? QString::fromUtf8(run) : QString::fromLatin1(run);
        run.clear();
    };
    int awaited = 0, code = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'%') {
            awaited = EscapeDigits;
            code = 0;
            continue;
        }
        if (awaited > 0) {
            const int d = digitOf(s[i]);
            if (d < Hex) {
                code = code * Hex + d;
                if (--awaited == 0)
                    run += char(code);
            } else {
                awaited = 0;
            }
            continue;
        }
        flush();
        out += s[i] == u'+' ? QChar(u' ') : s[i];
    }
    flush();
    return V::string(out);
}

V globalASSetPropFlags(SwfAvm1 &vm, const V &, const Args &a)
{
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
    if (arg(a, 1).type == V::Null) {
        for (auto &p : o->properties())
            p.flags = (p.flags & ~clear) | set;
        return {};
    }
    // Each name is found by the case rule of the running code.
    for (const QString &name : names)
        if (K::Property *p = o->find(name))
            p->flags = (p->flags & ~clear) | set;
    return {};
}

// The period as a whole number of milliseconds; none (undefined) makes no timer.
std::optional<double> periodOf(SwfAvm1 &vm, const V &v)
{
    if (v.type == V::Undefined)
        return std::nullopt;
    return double(vm.toInt32(v));
}

// setInterval and setTimeout take a function, its period and its
// arguments, or an object, the name of its method, the period and the
// arguments; the timeout calls once. Anything else (a period undefined or
// left out too) makes no timer.
V addTimer(SwfAvm1 &vm, const Args &a, bool once)
{
    if (arg(a, 0).isObject() && a[0].o->isCallable()) {
        const std::optional<double> period = periodOf(vm, arg(a, 1));
        return period ? V::number(vm.addInterval(a[0], V(), QString(), *period, a.mid(2), once)) : V();
    }
    if (arg(a, 0).isObject()) {
        const QString method = vm.toString(arg(a, 1));
        const std::optional<double> period = periodOf(vm, arg(a, 2));
        return period ? V::number(vm.addInterval(V(), a[0], method, *period, a.mid(3), once)) : V();
    }
    return {};
}

V globalSetInterval(SwfAvm1 &vm, const V &, const Args &a)
{
    return addTimer(vm, a, false);
}

V globalSetTimeout(SwfAvm1 &vm, const V &, const Args &a)
{
    return addTimer(vm, a, true);
}

// updateAfterEvent(): the stage is drawn anew after the event anyway.
V globalUpdateAfterEvent(SwfAvm1 &, const V &, const Args &)
{
    return {};
}

// getVersion(): the player's version as $version tells it.
V globalGetVersion(SwfAvm1 &, const V &, const Args &)
{
    return V::string(QString::fromLatin1(SwfAvm1::PlayerVersion));
}

V globalClearInterval(SwfAvm1 &vm, const V &, const Args &a)
{
    vm.clearInterval(vm.toInt32(arg(a, 0)));
    return {};
}

} // namespace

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

void installGlobals(SwfAvm1 &vm, SwfAvm1Object *g)
{
    g->set(QStringLiteral("NaN"), V::number(NaN), K::DontEnum);
    g->set(QStringLiteral("Infinity"), V::number(INFINITY), K::DontEnum);
    // With no argument at all these judge NaN, whatever undefined converts to.
    installMethods(vm, g, {
        {"trace", globalTrace, 1}, {"isNaN", globalIsNaN, 1}, {"isFinite", globalIsFinite, 1},
        {"parseFloat", globalParseFloat, 1}, {"parseInt", globalParseInt, 2}, {"escape", globalEscape, 1},
        {"unescape", globalUnescape, 1}, {"ASSetPropFlags", globalASSetPropFlags, 4},
        {"setInterval", globalSetInterval, 2},
        // Timeouts came with SWF 8; clearTimeout is clearInterval under another name.
        {"setTimeout", globalSetTimeout, 2},
    });
    g->find(QStringLiteral("setTimeout"))->flags |= OnlyFromSwf8;
    vm.method(g, "clearTimeout", globalClearInterval, 1);
    g->find(QStringLiteral("clearTimeout"))->flags |= OnlyFromSwf8;
    installMethods(vm, g, {
        {"clearInterval", globalClearInterval, 1}, {"updateAfterEvent", globalUpdateAfterEvent},
        {"getVersion", globalGetVersion},
    });
    g->set(QStringLiteral("_global"), V::object(g), K::DontEnum);
    // Flash Player's own start-up script leaves its work variable behind,
    // null: every movie reads o as null until it sets one of its own.
    g->set(QStringLiteral("o"), V::null());
}

} // namespace vantor::avm1builtins
