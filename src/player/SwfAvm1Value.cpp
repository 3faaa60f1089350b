#include "player/SwfAvm1Value.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vantor {

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// value * 10^exponent by squaring, multiplying up and dividing down, as
// Flash Player does: its digits and its readings of texts carry the same
// small errors this way.
double decimalShift(double value, int exponent)
{
    double base = 10;
    if (exponent > 0) {
        for (unsigned e = unsigned(exponent); e; e >>= 1, base *= base)
            if (e & 1)
                value *= base;
    } else {
        for (unsigned e = 0u - unsigned(exponent); e; e >>= 1, base *= base)
            if (e & 1)
                value /= base;
    }
    return value;
}

// The player's digits: the number shifted into [1, 10), each digit taken by
// truncating and multiplying the rest by ten, 15 digits written and the
// sixteenth rounding the last (half away from zero, carrying left).
constexpr int WrittenDigits = 15;
constexpr int FirstExponentForm = 15;   // 1e15 and up
constexpr int LastPlainSmall = -5;      // 0.00001 is still plain
constexpr double Log10Of2 = 0.301029995663981; // the player's own, less precise value
constexpr int MantissaBits = 52;
constexpr int ExponentMask = 0x7ff;
constexpr int ExponentBias = 1023;
constexpr int SubnormalShift = 54;

int binaryExponent(double n)
{
    quint64 bits;
    std::memcpy(&bits, &n, sizeof bits);
    int e = int((bits >> MantissaBits) & ExponentMask) - ExponentBias;
    if (e == -ExponentBias) { // subnormal: scaled into the normal range first
        const double scaled = n * std::ldexp(1.0, SubnormalShift);
        std::memcpy(&bits, &scaled, sizeof bits);
        e = int((bits >> MantissaBits) & ExponentMask) - ExponentBias - SubnormalShift;
    }
    return e;
}
} // namespace

bool SwfAvm1Value::isPlayerBlank(QChar c)
{
    // The player's blanks are these four only (no form feed, no wide spaces).
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

double SwfAvm1Value::parseFloatText(const QString &text, bool strict)
{
    // Blanks may lead; then a sign, digits with at most one point, and an
    // exponent whose digits may be missing ("1e" is 1). A lone "." is 0.
    // The value is the sum of each digit shifted to its place, as the
    // player adds them.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isPlayerBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    const qsizetype afterSign = i;
    auto isDigit = [&text](qsizetype at) { return text[at] >= u'0' && text[at] <= u'9'; };
    while (i < n && isDigit(i))
        ++i;
    int exponent = int(i - afterSign) - 1;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(i))
            ++i;
    }
    if (i == afterSign)
        return NaN;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'-' || text[i] == u'+')) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        quint32 written = 0; // wraps as the player's 32-bit count does
        for (; i < n && isDigit(i); ++i)
            written = written * 10u + quint32(text[i].unicode() - u'0');
        exponent = int(quint32(exponent) + (negativeExponent ? 0u - written : written));
    }
    if (strict && i < n)
        return NaN;
    double result = 0;
    for (qsizetype at = afterSign; at < n; ++at) {
        if (isDigit(at)) {
            result += decimalShift(text[at].unicode() - u'0', exponent);
            --exponent;
        } else if (text[at] != u'.') {
            break;
        }
    }
    return negative ? -result : result;
}

double SwfAvm1Value::parseNumber(const QString &s, int version)
{
    // From SWF 6 "0x" opens a 32-bit hex number and a "0" followed by octal
    // digits only an octal one; a sign before "0x" makes the text no number.
    // Up to SWF 4 a text reads as the number it begins with, and one that
    // begins with none is 0.
    constexpr int FirstVersionOfRadixTexts = 6;
    constexpr int FirstStrictVersion = 5;
    if (version >= FirstVersionOfRadixTexts) {
        const qsizetype sign = s.startsWith(u'-') || s.startsWith(u'+') ? 1 : 0;
        if (s.mid(sign).startsWith(u'0')) {
            const QString afterZero = s.mid(sign + 1);
            if (afterZero.startsWith(u'x') || afterZero.startsWith(u'X'))
                return parseWrappedInteger(s.mid(2), 16);
            const bool octal = std::all_of(afterZero.begin(), afterZero.end(),
                                           [](QChar c) { return c >= u'0' && c <= u'7'; });
            if (octal)
                return parseWrappedInteger(s, 8);
        }
    }
    const bool strict = version >= FirstStrictVersion;
    const double v = parseFloatText(s, strict);
    return !strict && std::isnan(v) ? 0 : v;
}

double SwfAvm1Value::parseWrappedInteger(const QString &s, int radix)
{
    // An optional sign, then at least one digit of the radix; the value
    // wraps to 32 bits as it is read.
    qsizetype i = 0;
    bool negative = false;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s[0] == u'-';
        i = 1;
    }
    if (s.isEmpty())
        return NaN;
    quint32 v = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        const int d = c >= u'0' && c <= u'9'   ? c - u'0'
                      : c >= u'a' && c <= u'z' ? c - u'a' + 10
                      : c >= u'A' && c <= u'Z' ? c - u'A' + 10
                                               : -1;
        if (d < 0 || d >= radix)
            return NaN;
        v = negative ? v * quint32(radix) - quint32(d) : v * quint32(radix) + quint32(d);
    }
    return double(qint32(v));
}

double SwfAvm1Value::toNumber(int version) const
{
    switch (type) {
    case Undefined:
    case Null:
        return version >= 7 ? NaN : 0;
    case Bool:
        return b ? 1 : 0;
    case Number:
        return n;
    case String:
        return parseNumber(s, version);
    case Object:
        return NaN;
    }
    return NaN;
}

QString SwfAvm1Value::toString(int version) const
{
    switch (type) {
    case Undefined:
        return version >= 7 ? QStringLiteral("undefined") : QString();
    case Null:
        return QStringLiteral("null");
    case Bool:
        if (version < 5) // SWF 4 writes a Boolean as a number
            return b ? QStringLiteral("1") : QStringLiteral("0");
        return b ? QStringLiteral("true") : QStringLiteral("false");
    case Number:
        return numberToString(n);
    case String:
        return s;
    case Object:
        return QStringLiteral("[object Object]");
    }
    return QString();
}

bool SwfAvm1Value::toBool(int version) const
{
    switch (type) {
    case Undefined:
    case Null:
        return false;
    case Bool:
        return b;
    case Number:
        return n != 0 && !std::isnan(n);
    case String:
        if (version >= 7)
            return !s.isEmpty();
        {
            const double v = parseNumber(s, version);
            return v != 0 && !std::isnan(v);
        }
    case Object:
        return true;
    }
    return false;
}

QString SwfAvm1Value::numberToString(double n)
{
    if (std::isnan(n))
        return QStringLiteral("NaN");
    if (std::isinf(n))
        return n > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (n == 0)
        return QStringLiteral("0"); // -0 too
    constexpr double LowestInt = -2147483648.0, HighestInt = 2147483647.0;
    if (n >= LowestInt && n <= HighestInt && n == std::trunc(n))
        return QString::number(qint32(n));
    QByteArray buf;
    const bool negative = n < 0;
    if (negative) {
        n = -n;
        buf += '-';
    }
    int exponent = int(std::round(binaryExponent(n) * Log10Of2));
    double mantissa = decimalShift(n, -exponent);
    // The estimate of the exponent may be one off either way.
    if (int(mantissa) == 0) {
        --exponent;
        mantissa = decimalShift(n, -exponent);
    }
    if (mantissa >= 10) {
        ++exponent;
        mantissa = decimalShift(n, -exponent);
    }
    auto digit = [&mantissa]() {
        const int d = int(mantissa);
        mantissa = (mantissa - d) * 10;
        return char('0' + d);
    };
    if (exponent >= FirstExponentForm) {
        // No room is kept in front for a carry out of 9.99…: the player
        // writes -9999999999999999 as "-e+16".
        buf += digit();
        buf += '.';
        for (int i = 0; i < WrittenDigits - 1; ++i)
            buf += digit();
    } else if (exponent >= 0) {
        buf += '0';
        for (int i = 0; i <= exponent; ++i)
            buf += digit();
        buf += '.';
        for (int i = 0; i < WrittenDigits - exponent - 1; ++i)
            buf += digit();
        exponent = 0;
    } else if (exponent >= LastPlainSmall) {
        buf += "00.";
        buf += QByteArray(-exponent - 1, '0');
        for (int i = 0; i < WrittenDigits; ++i)
            buf += digit();
        exponent = 0;
    } else {
        buf += '0';
        const char first = digit();
        if (first != '0')
            buf += first;
        buf += '.';
        for (int i = 0; i < WrittenDigits - 1; ++i)
            buf += digit();
    }
    if (digit() >= '5') {
        for (qsizetype i = buf.size() - 1; i >= 0; --i) {
            if (buf[i] == '9') {
                buf[i] = '0';
            } else if (buf[i] >= '0') {
                ++buf[i];
                break;
            }
        }
    }
    while (buf.endsWith('0'))
        buf.chop(1);
    if (buf.endsWith('.'))
        buf.chop(1);
    if (exponent != 0) {
        qsizetype zeros = 0;
        while (zeros < buf.size() && buf[zeros] == '0')
            ++zeros;
        buf.remove(0, zeros);
        if (buf.isEmpty()) { // 9.99… carried into nothing
            buf += '1';
            ++exponent;
        } else {
            qsizetype last = buf.size() - 1; // "100" before an exponent is "1" and two more
            while (last > 0 && buf[last] == '0')
                --last;
            if (last == 0) {
                exponent += int(buf.size()) - 1;
                buf.truncate(1);
            }
        }
        buf += exponent < 0 ? "e-" : "e+";
        buf += QByteArray::number(std::abs(exponent));
    }
    // The leading zero kept for a carry goes, unless it stands before the point.
    qsizetype start = 0;
    const qsizetype i = negative ? 1 : 0;
    if (i < buf.size() && buf[i] == '0' && (i + 1 >= buf.size() || buf[i + 1] != '.')) {
        if (i > 0)
            buf[i] = buf[i - 1];
        start = 1;
    }
    return QString::fromLatin1(buf.mid(start));
}

} // namespace vantor
