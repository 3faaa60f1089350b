#include "foundation/VBConvert.h"

#include "foundation/VantorError.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::vb {

namespace {

[[noreturn]] void raiseOverflow(const char *source)
{
    raiseError(ErrNo::Overflow, QString::fromLatin1(source), QStringLiteral("オーバーフローしました。"));
}

// The values that have no digits of their own print as fixed words: zero,
// NaN and the two infinities.
constexpr std::u16string_view kFixedWords[] = {u"0", u"-1.#IND", u"-1.#INF", u"1.#INF"};
constexpr int NotFixed = -1;

int fixedWordOf(double value)
{
    if (value == 0)
        return 0;
    if (std::isnan(value))
        return 1;
    if (std::isinf(value))
        return value < 0 ? 2 : 3;
    return NotFixed;
}

// printf's %.*G, without the locale: "1E+20", "1.5E-05", "0.1".
QLatin1StringView generalChars(double value, int precision, char *buf, std::size_t size)
{
    if (const int word = fixedWordOf(value); word != NotFixed) {
        const std::u16string_view text = kFixedWords[word];
        std::transform(text.begin(), text.end(), buf, [](char16_t c) { return char(c); });
        return QLatin1StringView(buf, qsizetype(text.size()));
    }
    // A whole number of fewer digits than the precision is its digits (the
    // common case, and many times quicker than the general conversion).
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (precision < int(std::size(kPowers)) && std::fabs(value) < kPowers[precision] && value == std::trunc(value)) {
        auto r = std::to_chars(buf, buf + size, qint64(value));
        return QLatin1StringView(buf, r.ptr - buf);
    }
    auto r = std::to_chars(buf, buf + size, value, std::chars_format::general, precision);
    for (char *p = buf; p != r.ptr; ++p)
        if (*p == 'e')
            *p = 'E';
    return QLatin1StringView(buf, r.ptr - buf);
}

QString generalText(double value, int precision)
{
    // The fixed words are the literals themselves, never a string of their own.
    if (const int word = fixedWordOf(value); word != NotFixed) {
        const std::u16string_view text = kFixedWords[word];
        return QString::fromRawData(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
    }
    char buf[64];
    return QString(generalChars(value, precision, buf, sizeof buf));
}

// A non-negative decimal: 0.digits × 10^exp10, digits without leading zeros
// (empty for zero).
struct Decimal {
    std::string digits;
    int exp10 = 0;
};

Decimal decimalOf(double magnitude, int significant)
{
    Decimal d;
    if (magnitude == 0 || !std::isfinite(magnitude))
        return d;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                           significant - 1);
    std::string s(buf, r.ptr);
    const auto e = s.find('e');
    int exp = 0;
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exp);
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            d.digits += s[i];
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    d.exp10 = exp + 1;
    return d;
}

struct Pattern {
    QString prefix, suffix;
    int minInt = 0;
    int fracDigits = 0;
    int minFrac = 0;
    bool hasPoint = false;
    bool grouping = false;
};

Pattern parsePattern(const QString &pattern)
{
    Pattern p;
    auto isPlace = [](QChar c) { return c == u'0' || c == u'#' || c == u'.' || c == u','; };
    qsizetype first = 0;
    while (first < pattern.size() && !isPlace(pattern[first]))
        ++first;
    qsizetype last = pattern.size();
    while (last > first && !isPlace(pattern[last - 1]))
        --last;
    p.prefix = pattern.left(first);
    p.suffix = pattern.mid(last);
    bool afterPoint = false;
    int fracZeroEnd = 0;
    for (qsizetype i = first; i < last; ++i) {
        const QChar c = pattern[i];
        if (c == u'.') {
            if (afterPoint)
                continue;
            afterPoint = p.hasPoint = true;
        } else if (c == u',') {
            if (!afterPoint)
                p.grouping = true;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++p.fracDigits;
                if (c == u'0')
                    fracZeroEnd = p.fracDigits;
            } else if (c == u'0') {
                ++p.minInt;
            }
        }
    }
    p.minFrac = fracZeroEnd;
    return p;
}

QString formatDecimal(bool negative, Decimal d, const QString &patternText)
{
    const Pattern p = parsePattern(patternText);
    // Digits kept: those of the integer part and p.fracDigits decimals.
    const int keep = d.exp10 + p.fracDigits;
    if (keep < 0 || d.digits.empty()) {
        d.digits.clear();
    } else if (std::size_t(keep) < d.digits.size()) {
        const bool up = d.digits[std::size_t(keep)] >= '5'; // halves away from zero
        d.digits.resize(std::size_t(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d.digits[std::size_t(i)] == '9')
                d.digits[std::size_t(i--)] = '0';
            if (i < 0) {
                d.digits.insert(d.digits.begin(), '1');
                ++d.exp10;
            } else {
                ++d.digits[std::size_t(i)];
            }
        }
        while (!d.digits.empty() && d.digits.back() == '0')
            d.digits.pop_back();
        if (d.digits.empty())
            d.exp10 = 0;
    }
    // Spread the digits over the integer and fraction parts.
    std::string intPart, fracPart;
    for (int pos = 0; pos < std::max(d.exp10, 0); ++pos)
        intPart += std::size_t(pos) < d.digits.size() ? d.digits[std::size_t(pos)] : '0';
    for (int f = 0; f < p.fracDigits; ++f) {
        const int pos = d.exp10 + f;
        fracPart += (pos >= 0 && std::size_t(pos) < d.digits.size()) ? d.digits[std::size_t(pos)] : '0';
    }
    const bool zero = d.digits.empty();
    while (int(intPart.size()) < p.minInt)
        intPart.insert(intPart.begin(), '0');
    if (p.grouping) {
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(std::size_t(i), 1, ',');
    }
    while (int(fracPart.size()) > p.minFrac && fracPart.back() == '0')
        fracPart.pop_back();
    QString out = p.prefix;
    if (negative && !zero)
        out += u'-';
    out += QString::fromLatin1(intPart.data(), qsizetype(intPart.size()));
    if (p.hasPoint)
        out += u'.' + QString::fromLatin1(fracPart.data(), qsizetype(fracPart.size()));
    return out + p.suffix;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

int digitValue(QChar c, int radix)
{
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= '0' && u <= '9')
        v = u - '0';
    else if (u >= 'a' && u <= 'f')
        v = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        v = u - 'A' + 10;
    return v < radix ? v : -1;
}

// Decimal text (sign, digits, '.', exponent already checked) to a double.
std::optional<double> toDouble(const std::string &mantissa, bool negative, long exp10)
{
    std::string s = mantissa;
    if (exp10 != 0)
        s += 'e' + std::to_string(exp10);
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow reads as 0; overflow is an error. The order of
        // magnitude of the mantissa decides which it was.
        const auto point = mantissa.find('.');
        const long intDigits = long(point == std::string::npos ? mantissa.size() : point);
        std::size_t i = 0;
        while (i < mantissa.size() && (mantissa[i] == '0' || mantissa[i] == '.'))
            ++i;
        const long firstDigit = long(i) < intDigits ? intDigits - long(i) - 1 : intDigits - long(i);
        if (firstDigit + exp10 < 0)
            return negative ? -0.0 : 0.0;
        return std::nullopt;
    }
    return negative ? -v : v;
}

// A decimal number read from position i on: sign, digits with at most one
// point, and an exponent ("E" or "D"); it stops at the first character that
// does not continue the number.
struct DecimalScan {
    bool negative = false;
    std::string mantissa; // digits and the point
    bool digits = false;
    long exp10 = 0;
    bool badExponent = false; // an "E" without digits
    qsizetype end = 0;
};

DecimalScan scanDecimal(const QString &s, qsizetype i, qsizetype n)
{
    DecimalScan d;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        d.negative = s[i] == u'-';
        ++i;
    }
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c >= '0' && c <= '9') {
            d.mantissa += char(c);
            d.digits = true;
        } else if (c == '.' && !point) {
            d.mantissa += '.';
            point = true;
        } else {
            break;
        }
    }
    d.end = i;
    if (!d.digits || i >= n)
        return d;
    const char16_t c = s[i].unicode();
    if (c != 'e' && c != 'E' && c != 'd' && c != 'D')
        return d;
    ++i;
    bool expNegative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        expNegative = s[i] == u'-';
        ++i;
    }
    bool expDigits = false;
    for (; i < n; ++i) {
        const int v = digitValue(s[i], 10);
        if (v < 0)
            break;
        expDigits = true;
        if (d.exp10 < 100000)
            d.exp10 = d.exp10 * 10 + v;
    }
    if (expNegative)
        d.exp10 = -d.exp10;
    d.badExponent = !expDigits;
    d.end = i;
    return d;
}

// Digits of the radix from i on, up to the first other character; false
// when the value passes 32 bits.
bool scanRadix(const QString &s, qsizetype &i, qsizetype n, int radix, quint64 &v)
{
    v = 0;
    for (; i < n; ++i) {
        const int d = digitValue(s[i], radix);
        if (d < 0)
            break;
        v = v * quint64(radix) + quint64(d);
        if (v > 0xFFFFFFFFull)
            return false;
    }
    return true;
}

// The radix of an "&H" / "&O" prefix at i, 0 when there is none.
int radixPrefix(const QString &s, qsizetype i, qsizetype n)
{
    if (i + 1 >= n || s[i] != u'&')
        return 0;
    const QChar k = s[i + 1].toUpper();
    return k == u'H' ? 16 : k == u'O' ? 8 : 0;
}

// The strict number form of the conversions. For "&H"/"&O" texts, hex holds
// the unsigned value.
struct Number {
    double value = 0;
    bool isRadix = false;
    quint64 radixValue = 0;
};

enum class Parse { Ok, NotANumber, Overflow };

Parse parseNumber(const QString &text, Number &out)
{
    qsizetype i = 0, n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    while (n > i && isBlank(text[n - 1]))
        --n;
    if (i >= n)
        return Parse::NotANumber;
    if (text[i] == u'&') {
        const int radix = radixPrefix(text, i, n);
        i += 2;
        quint64 v = 0;
        if (radix == 0 || i >= n)
            return Parse::NotANumber;
        if (!scanRadix(text, i, n, radix, v))
            return Parse::Overflow;
        if (i != n)
            return Parse::NotANumber;
        out.isRadix = true;
        out.radixValue = v;
        out.value = double(qint32(quint32(v)));
        return Parse::Ok;
    }
    const DecimalScan d = scanDecimal(text, i, n);
    if (!d.digits || d.badExponent || d.end != n)
        return Parse::NotANumber;
    const auto v = toDouble(d.mantissa, d.negative, d.exp10);
    if (!v)
        return Parse::Overflow;
    out.value = *v;
    return Parse::Ok;
}

std::optional<bool> booleanWord(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// The text as a number for the conversion named by source; hex and octal
// values keep their unsigned form for the width checks.
Number numberOf(const QString &text, const char *source)
{
    Number num;
    if (const auto b = booleanWord(text)) {
        num.value = *b ? -1 : 0;
        return num;
    }
    switch (parseNumber(text, num)) {
    case Parse::Ok:
        return num;
    case Parse::Overflow:
        raiseOverflow(source);
    case Parse::NotANumber:
        break;
    }
    raiseTypeMismatch(QString::fromLatin1(source), text);
}

qint32 toLong(double value, const char *source)
{
    const double r = RoundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        raiseOverflow(source);
    return qint32(r);
}

} // namespace

// ---- number to text -------------------------------------------------------

QString CStr(float value) { return generalText(double(value), 7); }
QLatin1StringView CStrChars(float value, NumberChars &buf)
{
    return generalChars(double(value), 7, buf.data, sizeof buf.data);
}
QString CStr(double value) { return generalText(value, 15); }
QString CStr(int value) { return QString::number(value); }
QString CStr(qint64 value) { return QString::number(value); }
QString CStr(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

QString Hex(qint32 value) { return QString::number(quint32(value), 16).toUpper(); }
QString Hex16(qint16 value) { return QString::number(quint16(value), 16).toUpper(); }

QString Format(double value, const QString &pattern)
{
    if (!std::isfinite(value))
        return CStr(value);
    return formatDecimal(value < 0, decimalOf(std::fabs(value), 15), pattern);
}

QString Format(float value, const QString &pattern)
{
    if (!std::isfinite(value))
        return CStr(value);
    return formatDecimal(value < 0, decimalOf(std::fabs(double(value)), 7), pattern);
}

QString Format(qint64 value, const QString &pattern)
{
    Decimal d;
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    if (magnitude != 0) {
        d.digits = std::to_string(magnitude);
        d.exp10 = int(d.digits.size());
        while (d.digits.back() == '0')
            d.digits.pop_back();
    }
    return formatDecimal(value < 0, d, pattern);
}

// ---- text to number -------------------------------------------------------

double Val(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n')
            s += c;
    const qsizetype n = s.size();
    if (const int radix = radixPrefix(s, 0, n)) {
        qsizetype i = 2;
        quint64 v = 0;
        if (!scanRadix(s, i, n, radix, v))
            raiseOverflow("Val");
        const bool longSuffix = i < n && s[i] == u'&';
        if (v <= 0xFFFF && !longSuffix)
            return double(qint16(quint16(v)));
        return double(qint32(quint32(v)));
    }
    const DecimalScan d = scanDecimal(s, 0, n);
    if (!d.digits)
        return 0;
    const auto v = toDouble(d.mantissa, d.negative, d.exp10);
    if (!v)
        raiseOverflow("Val");
    return *v;
}

bool IsNumeric(const QString &text)
{
    Number num;
    return parseNumber(text, num) == Parse::Ok;
}

double CDbl(const QString &text)
{
    return numberOf(text, "CDbl").value;
}

float CSng(const QString &text)
{
    return CSng(numberOf(text, "CSng").value);
}

qint32 CLng(const QString &text)
{
    const Number num = numberOf(text, "CLng");
    if (num.isRadix)
        return qint32(quint32(num.radixValue));
    return toLong(num.value, "CLng");
}

qint16 CInt(const QString &text)
{
    const Number num = numberOf(text, "CInt");
    if (num.isRadix) {
        if (num.radixValue > 0xFFFF)
            raiseOverflow("CInt");
        return qint16(quint16(num.radixValue));
    }
    return CInt(num.value);
}

quint8 CByte(const QString &text)
{
    if (const auto b = booleanWord(text))
        return *b ? 255 : 0; // the Boolean True is the byte 255
    const Number num = numberOf(text, "CByte");
    if (num.isRadix) {
        if (num.radixValue > 0xFF)
            raiseOverflow("CByte");
        return quint8(num.radixValue);
    }
    return CByte(num.value);
}

bool CBool(const QString &text)
{
    return numberOf(text, "CBool").value != 0;
}

qint32 CLng(double value) { return toLong(value, "CLng"); }

qint16 CInt(double value)
{
    const double r = RoundHalfEven(value);
    if (!(r >= -32768.0 && r <= 32767.0))
        raiseOverflow("CInt");
    return qint16(r);
}

quint8 CByte(double value)
{
    const double r = RoundHalfEven(value);
    if (!(r >= 0.0 && r <= 255.0))
        raiseOverflow("CByte");
    return quint8(r);
}

float CSng(double value)
{
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    const float f = float(value);
    if (std::isinf(f))
        raiseOverflow("CSng");
    return f;
}

// ---- rounding and integer arithmetic -------------------------------------

double RoundDecimals(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return RoundHalfEven(value * scale) / scale;
}

float RoundDecimals(float value, int decimals)
{
    const float scale = float(std::pow(10.0, decimals));
    return float(RoundHalfEven(double(value * scale)) / double(scale));
}

qint32 RoundSingleProduct(float value, float factor)
{
    return CLng(double(value * factor));
}

float RoundByFormat(float value, const QString &pattern)
{
    return CSng(Format(value, pattern));
}

namespace {
[[noreturn]] void raiseDivisionByZero()
{
    raiseError(ErrNo::DivisionByZero, QStringLiteral("IntDiv"), QStringLiteral("0 で除算しました。"));
}
} // namespace

qint32 IntDiv(double a, double b)
{
    const qint32 x = toLong(a, "IntDiv"), y = toLong(b, "IntDiv");
    if (y == 0)
        raiseDivisionByZero();
    if (x == std::numeric_limits<qint32>::min() && y == -1)
        raiseOverflow("IntDiv");
    return x / y;
}

qint32 Mod(double a, double b)
{
    const qint32 x = toLong(a, "Mod"), y = toLong(b, "Mod");
    if (y == 0)
        raiseDivisionByZero();
    if (y == -1)
        return 0;
    return x % y;
}

// ---- pattern match ---------------------------------------------------------

namespace {

struct Token {
    enum Kind { Star, Any, Digit, Char, Set };
    explicit Token(Kind k, char16_t c = 0) : kind(k), ch(c) {}

    Kind kind;
    char16_t ch;
    bool negate = false;
    std::vector<std::pair<char16_t, char16_t>> ranges;

    bool matches(char16_t c) const
    {
        switch (kind) {
        case Any:
            return true;
        case Digit:
            return c >= '0' && c <= '9';
        case Char:
            return c == ch;
        case Set: {
            bool in = false;
            for (const auto &[lo, hi] : ranges)
                in = in || (c >= lo && c <= hi);
            return in != negate;
        }
        case Star:
            break;
        }
        return false;
    }
};

[[noreturn]] void raiseBadPattern()
{
    raiseError(ErrNo::InvalidPattern, QStringLiteral("Like"), QStringLiteral("パターン文字列が不正です。"));
}

std::vector<Token> compilePattern(const QString &pattern)
{
    std::vector<Token> tokens;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = pattern[i].unicode();
        if (c == '*') {
            if (tokens.empty() || tokens.back().kind != Token::Star)
                tokens.emplace_back(Token::Star);
        } else if (c == '?') {
            tokens.emplace_back(Token::Any);
        } else if (c == '#') {
            tokens.emplace_back(Token::Digit);
        } else if (c == '[') {
            const qsizetype close = pattern.indexOf(u']', i + 1);
            if (close < 0)
                raiseBadPattern();
            Token t(Token::Set);
            qsizetype j = i + 1;
            if (j < close && pattern[j] == u'!') {
                t.negate = true;
                ++j;
            }
            for (; j < close; ++j) {
                const char16_t lo = pattern[j].unicode();
                if (j + 2 < close && pattern[j + 1] == u'-') {
                    const char16_t hi = pattern[j + 2].unicode();
                    if (hi < lo)
                        raiseBadPattern();
                    t.ranges.emplace_back(lo, hi);
                    j += 2;
                } else {
                    t.ranges.emplace_back(lo, lo);
                }
            }
            i = close;
            if (t.ranges.empty() && !t.negate)
                continue; // "[]" stands for nothing
            tokens.push_back(std::move(t));
        } else {
            tokens.emplace_back(Token::Char, c);
        }
    }
    return tokens;
}

} // namespace

bool Like(const QString &text, const QString &pattern)
{
    const std::vector<Token> tokens = compilePattern(pattern);
    // Greedy match with a return to the last star: linear in practice,
    // never worse than text × pattern.
    std::size_t t = 0, p = 0;
    std::size_t starP = std::string::npos, starT = 0;
    const std::size_t n = std::size_t(text.size());
    while (t < n) {
        if (p < tokens.size() && tokens[p].kind == Token::Star) {
            starP = p++;
            starT = t;
        } else if (p < tokens.size() && tokens[p].matches(text[qsizetype(t)].unicode())) {
            ++p;
            ++t;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < tokens.size() && tokens[p].kind == Token::Star)
        ++p;
    return p == tokens.size();
}

} // namespace vantor::vb
