#include "player/SwfAvm1Value.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace vantor {

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// A number is written with at most this many significant digits, and in the
// exponent form from 1e15 up and below 1e-5.
constexpr int SignificantDigits = 15;
constexpr int SmallestPlainExponent = -5;
} // namespace

double SwfAvm1Value::parseNumber(const QString &s, int version)
{
    // Blanks may lead but not trail; "Infinity" is no number. From SWF 6 on
    // "0x" opens a hex number and a leading "0" an octal one, both 32-bit.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    static const QRegularExpression octal(QStringLiteral("^[+-]?0[0-7]+$"));
    constexpr int Hex = 16, Octal = 8;
    const double invalid = version < 5 ? 0 : NaN; // SWF 4 has no NaN: a word counts as 0
    qsizetype lead = 0;
    while (lead < s.size() && s[lead].isSpace())
        ++lead;
    const QString t = s.mid(lead);
    bool ok = false;
    if (version < 5) { // SWF 4 reads the number a text begins with: "101ABC" is 101
        static const QRegularExpression prefix(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
        const QRegularExpressionMatch m = prefix.match(t);
        const double v = m.hasMatch() ? m.captured(0).toDouble(&ok) : 0;
        return ok || std::isinf(v) ? v : invalid;
    }
    if (version >= 6 && lead == 0 && t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) && t.size() > 2) {
        const qulonglong h = t.mid(2).toULongLong(&ok, Hex);
        return ok ? double(qint32(quint32(h))) : invalid;
    }
    if (version >= 6 && lead == 0 && octal.match(t).hasMatch()) {
        const bool negative = t.startsWith(u'-');
        const qulonglong o = t.mid(t.startsWith(u'-') || t.startsWith(u'+') ? 1 : 0).toULongLong(&ok, Octal);
        const double v = double(qint32(quint32(o)));
        return ok ? (negative ? -v : v) : invalid;
    }
    if (!decimal.match(t).hasMatch())
        return invalid;
    const double v = t.toDouble(&ok);
    return ok || std::isinf(v) ? v : invalid; // too large reads as Infinity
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
    // The value rounded to its first SignificantDigits digits, trailing zeros dropped.
    const QString e = QString::number(std::fabs(n), 'e', SignificantDigits - 1);
    const qsizetype at = e.indexOf(u'e');
    const int exponent = e.mid(at + 1).toInt();
    QString digits = e.left(at);
    digits.remove(u'.');
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    QString t;
    if (exponent >= SignificantDigits || exponent < SmallestPlainExponent) {
        t = digits.left(1);
        if (digits.size() > 1)
            t += u'.' + digits.mid(1);
        t += (exponent < 0 ? QStringLiteral("e-") : QStringLiteral("e+")) + QString::number(std::abs(exponent));
    } else if (exponent < 0) {
        t = QStringLiteral("0.") + QString(-exponent - 1, u'0') + digits;
    } else {
        if (digits.size() <= exponent + 1)
            t = digits + QString(exponent + 1 - digits.size(), u'0');
        else
            t = digits.left(exponent + 1) + u'.' + digits.mid(exponent + 1);
    }
    return n < 0 ? u'-' + t : t;
}

} // namespace vantor
