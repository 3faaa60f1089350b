// The actions that compute: arithmetic, bits, comparisons and strings, each with the conversions of its movie version.
#include "player/SwfAvm1.h"

#include "player/SwfAvm1Frame.h"

#include "platform/codepage.h"

#include <cmath>

namespace vantor {

using namespace avm1detail;

namespace {

constexpr int FirstSignedUnsignedShift = 8, LastSignedUnsignedShift = 9;

// Equals2 and StrictEquals take NaN for equal to NaN.
bool sameNumber(double x, double y)
{
    return x == y || (std::isnan(x) && std::isnan(y));
}

// The order of two texts by their characters' code points (as their UTF-8
// bytes sort): a character beyond the 16-bit plane sorts after every one
// within it, where its surrogate units alone would sort before U+E000.
bool codePointLess(const QString &a, const QString &b)
{
    constexpr char16_t FirstSurrogate = 0xD800, FirstAfterSurrogates = 0xE000;
    constexpr char16_t SurrogatesUp = 0x2000, AfterSurrogatesDown = 0x800;
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        auto rank = [&](char16_t u) {
            return u < FirstSurrogate ? u : u >= FirstAfterSurrogates ? u - AfterSurrogatesDown : u + SurrogatesUp;
        };
        return rank(x) < rank(y);
    }
    return a.size() < b.size();
}

} // namespace

// The right operand converts first. When either side is then a string the
// other is written as text: one still an object after its first conversion
// is asked its toString.
SwfAvm1Value SwfAvm1::add2(const SwfAvm1Value &aRaw, const SwfAvm1Value &bRaw)
{
    using V = SwfAvm1Value;
    const V b = addPrimitive(bRaw), a = addPrimitive(aRaw);
    if (a.type == V::String || b.type == V::String)
        return V::string(toString(a) + toString(b));
    // As numbers the left side converts first; an object still one is asked
    // its valueOf again.
    const double x = toNumber(a), y = toNumber(b);
    return V::number(x + y);
}

// a < b converts a first: true, false, or undefined when either is NaN.
SwfAvm1Value SwfAvm1::less2(const SwfAvm1Value &lesser, const SwfAvm1Value &greater)
{
    using V = SwfAvm1Value;
    V a, b;
    if (!comparable(lesser, a) || !comparable(greater, b))
        return V::boolean(false);
    if (a.type == V::String && b.type == V::String)
        return V::boolean(codePointLess(a.s, b.s));
    const double x = a.toNumber(m_version), y = b.toNumber(m_version);
    return std::isnan(x) || std::isnan(y) ? V() : V::boolean(x < y);
}

// a == b in the movie's version.
bool SwfAvm1::equals2(SwfAvm1Value a, SwfAvm1Value b)
{
    using V = SwfAvm1Value;
    const int v = m_version;
    // SWF 5 asks both sides their valueOf first, the right one first:
    // two objects whose valueOf give equal numbers are equal there.
    constexpr int FirstVersionComparingObjectsAsThemselves = 6;
    if (v < FirstVersionComparingObjectsAsThemselves) {
        if (b.type == V::Object)
            b = valueOfPrimitive(b);
        if (a.type == V::Object)
            a = valueOfPrimitive(a);
    }
    bool eq;
    if (a.type == b.type) {
        eq = a.type == V::Number   ? sameNumber(a.n, b.n)
             : a.type == V::String ? a.s == b.s
             : a.type == V::Bool   ? a.b == b.b
             : a.type == V::Object ? a.o == b.o
                                   : true;
    } else {
        // An object meets the other side as its valueOf; one without
        // valueOf is undefined, equal to undefined and null, and one whose
        // valueOf gives an object equals no primitive.
        if (a.type == V::Object)
            a = valueOfPrimitive(a);
        if (b.type == V::Object)
            b = valueOfPrimitive(b);
        if (a.isObject() || b.isObject())
            eq = a.isObject() && b.isObject() && a.o == b.o;
        else if (a.isNil() || b.isNil())
            eq = a.isNil() && b.isNil();
        else if (a.type == V::String && b.type == V::String)
            eq = a.s == b.s;
        else if (a.type == V::Number && b.type == V::Number) // an object's valueOf gave a number
            eq = sameNumber(a.n, b.n);
        else
            eq = a.toNumber(v) == b.toNumber(v); // NaN made from a string or Boolean equals nothing
    }
    return eq;
}

// Numbers: the four operations, modulo, increments, bits, and conversions.
SwfAvm1::Flow SwfAvm1::arithmeticAction(Frame &f, int op, [[maybe_unused]] const char *d, [[maybe_unused]] int len,
                              [[maybe_unused]] int &pc)
{
    using V = SwfAvm1Value;
    [[maybe_unused]] const int v = m_version;
    [[maybe_unused]] SwfTimelineInstance *target = frameTarget(f) ? f.target->clip : nullptr;
    switch (op) {
    case Op::Add:
    case Op::Subtract:
    case Op::Multiply:
    case Op::Divide: {
        // Add and Multiply convert the left operand first, Subtract and Divide the right one.
        const V right = pop(), left = pop();
        double a = 0, b = 0;
        if (op == Op::Add || op == Op::Multiply) {
            a = toNumber(left);
            b = toNumber(right);
        } else {
            b = toNumber(right);
            a = toNumber(left);
        }
        if (op == Op::Divide && b == 0 && v < 5) {
            push(V::string(QStringLiteral("#ERROR#")));
            break;
        }
        push(V::number(op == Op::Add ? a + b : op == Op::Subtract ? a - b : op == Op::Multiply ? a * b : a / b));
        break;
    }
    case Op::ToInteger: // int(): a 32-bit integer, wrapping as ToInt32 does
        push(V::number(toInt32(pop())));
        break;
    case Op::Modulo: {
        const double b = toNumber(pop()), a = toNumber(pop()); // the right operand converts first
        push(V::number(std::fmod(a, b)));
        break;
    }
    case Op::Add2: {
        const V bRaw = pop(), aRaw = pop();
        push(add2(aRaw, bRaw));
        break;
    }
    case Op::ToNumber:
        push(V::number(toNumber(pop())));
        break;
    case Op::ToString:
        push(V::string(toString(pop())));
        break;
    case Op::Increment:
    case Op::Decrement:
        push(V::number(toNumber(pop()) + (op == Op::Increment ? 1 : -1)));
        break;
    case Op::BitAnd:
    case Op::BitOr:
    case Op::BitXor:
    case Op::BitLShift:
    case Op::BitRShift:
    case Op::BitURShift: {
        const double bn = toNumber(pop()), an = toNumber(pop()); // the right operand converts first
        const qint32 a = toInt32(an), b = toInt32(bn);
        double r = 0;
        switch (op) {
        case Op::BitAnd: r = a & b; break;
        case Op::BitOr: r = a | b; break;
        case Op::BitXor: r = a ^ b; break;
        case Op::BitLShift: r = qint32(quint32(a) << (b & 31)); break;
        case Op::BitRShift: r = a >> (b & 31); break;
        default:
            // SWF 8 (and 9) keep the unsigned shift's result as a signed integer.
            r = v >= FirstSignedUnsignedShift && v <= LastSignedUnsignedShift ? double(qint32(quint32(a) >> (b & 31)))
                                                                              : double(quint32(a) >> (b & 31));
            break;
        }
        push(V::number(r));
        break;
    }
    default:
        break;
    }
    return Flow::Normal;
}

// Equality, less-than and logic, each family with its own conversions.
SwfAvm1::Flow SwfAvm1::comparisonAction(Frame &f, int op, [[maybe_unused]] const char *d, [[maybe_unused]] int len,
                              [[maybe_unused]] int &pc)
{
    using V = SwfAvm1Value;
    [[maybe_unused]] const int v = m_version;
    [[maybe_unused]] SwfTimelineInstance *target = frameTarget(f) ? f.target->clip : nullptr;
    switch (op) {
    case Op::Equals: { // the right operand converts first
        const double b = toNumber(pop()), a = toNumber(pop());
        push(fromFlag(a == b));
        break;
    }
    case Op::Less: {
        const V right = pop(), left = pop();
        const double a = toNumber(left), b = toNumber(right);
        push(fromFlag(a < b));
        break;
    }
    case Op::And:
    case Op::Or: {
        const bool b = toBool(pop()), a = toBool(pop());
        push(fromFlag(op == Op::And ? a && b : a || b));
        break;
    }
    case Op::Not:
        push(fromFlag(!toBool(pop())));
        break;
    case Op::StringEquals:
    case Op::StringLess: {
        const QString b = toString(pop()), a = toString(pop()); // the right operand converts first
        push(fromFlag(op == Op::StringEquals ? a == b : a < b));
        break;
    }
    case Op::StringGreater: {
        const V right = pop(), left = pop();
        const QString a = toString(left), b = toString(right); // the left operand converts first
        push(fromFlag(a > b));
        break;
    }
    case Op::Less2:
    case Op::Greater: {
        // a > b is b < a.
        const V right = pop(), left = pop();
        push(op == Op::Less2 ? less2(left, right) : less2(right, left));
        break;
    }
    case Op::Equals2: {
        const V b = pop(), a = pop();
        push(V::boolean(equals2(a, b)));
        break;
    }
    case Op::StrictEquals: {
        const V b = pop(), a = pop();
        bool eq = a.type == b.type;
        if (eq)
            eq = a.type == V::Number   ? sameNumber(a.n, b.n) // NaN === NaN too
                 : a.type == V::String ? a.s == b.s
                 : a.type == V::Bool   ? a.b == b.b
                 : a.type == V::Object ? a.o == b.o
                                       : true;
        push(V::boolean(eq));
        break;
    }
    default:
        break;
    }
    return Flow::Normal;
}

namespace {

constexpr int ByteBits = 8;
constexpr int ByteMask = 0xFF;
constexpr int LastBmpCode = 0xFFFF;
constexpr int LastCode = 0x10FFFF;

// Up to SWF 5 text is in the system code page, whose double-byte
// characters mbord and mbchr give as their two bytes, the lead byte high.
int ansiCharCode(const QString &first)
{
    const QByteArray b = codepage::toAnsi(first);
    if (b.isEmpty())
        return 0;
    return b.size() > 1 ? (quint8(b[0]) << ByteBits) | quint8(b[1]) : quint8(b[0]);
}

QString ansiChar(int code)
{
    QByteArray b;
    if (code > ByteMask)
        b += char((code >> ByteBits) & ByteMask);
    b += char(code & ByteMask);
    const qsizetype nul = b.indexOf('\0'); // a NUL ends the text
    return codepage::fromAnsi(nul < 0 ? b : b.first(nul));
}

// From SWF 6 text is Unicode: the codes are code points, a NUL is no character.
QString unicodeChar(int code)
{
    if (code > LastBmpCode && code <= LastCode) {
        const char32_t c = char32_t(code);
        return QString::fromUcs4(&c, 1);
    }
    const char16_t unit = char16_t(code & LastBmpCode);
    return unit ? QString(QChar(unit)) : QString();
}

// substring's 1-based index and count over a text of n units, both taken
// as 32-bit integers (NaN is 0): an index below 1 is the first unit, a
// negative count or one past the end runs to the end.
std::pair<int, int> extractRange(qint32 index, qint32 count, int n)
{
    const qint64 start = index >= 1 ? qint64(index) - 1 : 0;
    const qint64 end = count >= 0 && start + count <= n ? start + count : n;
    const qint64 from = std::min(start, end);
    return {int(from), int(end - from)};
}

} // namespace

// The SWF 4 string actions and their multibyte forms: up to SWF 5 the plain
// forms count code-page bytes and the multibyte forms characters; from SWF 6
// both count characters.
SwfAvm1::Flow SwfAvm1::stringAction(Frame &f, int op, [[maybe_unused]] const char *d, [[maybe_unused]] int len,
                              [[maybe_unused]] int &pc)
{
    using V = SwfAvm1Value;
    [[maybe_unused]] const int v = m_version;
    [[maybe_unused]] SwfTimelineInstance *target = frameTarget(f) ? f.target->clip : nullptr;
    switch (op) {
    case Op::StringLength:
    case Op::MBStringLength: {
        const QString s = toString(pop());
        push(V::number(op == Op::StringLength && v < 6 ? codepage::toAnsi(s).size() : s.size()));
        break;
    }
    case Op::StringExtract:
    case Op::MBStringExtract: { // 1-based index
        const qint32 count = toInt32(pop()), index = toInt32(pop());
        const QString s = toString(pop());
        if (op == Op::StringExtract && v < 6) {
            const QByteArray bytes = codepage::toAnsi(s);
            const auto [from, n] = extractRange(index, count, int(bytes.size()));
            push(V::string(codepage::fromAnsi(bytes.mid(from, n))));
        } else {
            const auto [from, n] = extractRange(index, count, int(s.size()));
            push(V::string(s.mid(from, n)));
        }
        break;
    }
    case Op::StringAdd: {
        const QString b = toString(pop()), a = toString(pop()); // the right operand converts first
        push(V::string(a + b));
        break;
    }
    case Op::CharToAscii:
    case Op::MBCharToAscii: {
        const QString s = toString(pop());
        if (s.isEmpty())
            push(V::number(0));
        else if (op == Op::CharToAscii && v < 6)
            push(V::number(quint8(codepage::toAnsi(s.left(1)).append(char(0)).at(0))));
        else if (v < 6)
            push(V::number(ansiCharCode(s.left(1))));
        else if (op == Op::MBCharToAscii)
            push(V::number(double(s.left(2).toUcs4().value(0))));
        else
            push(V::number(s.at(0).unicode()));
        break;
    }
    case Op::AsciiToChar:
    case Op::MBAsciiToChar: {
        const int c = toInt32(pop());
        if (v < 6)
            push(V::string(ansiChar(op == Op::AsciiToChar ? c & ByteMask : c & LastBmpCode)));
        else
            push(V::string(unicodeChar(op == Op::MBAsciiToChar ? c : c & LastBmpCode)));
        break;
    }
    default:
        break;
    }
    return Flow::Normal;
}

} // namespace vantor
