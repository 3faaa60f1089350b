#include "player/SwfAvm1Value.h"

#include <cmath>
#include <limits>

namespace vantor {

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
}

double SwfAvm1Value::parseNumber(const QString &s, int version)
{
    const QString t = s.trimmed();
    bool ok = false;
    double v = 0;
    if (version >= 6 && t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) && t.size() > 2) {
        const qlonglong h = t.mid(2).toLongLong(&ok, 16);
        v = double(qint32(quint32(h)));
    } else if (!t.isEmpty()) {
        v = t.toDouble(&ok);
        if (!ok && (t == QLatin1String("Infinity") || t == QLatin1String("-Infinity"))) {
            ok = true;
            v = t.startsWith(u'-') ? -INFINITY : INFINITY;
        }
    }
    if (ok)
        return v;
    return version < 5 ? 0 : NaN; // SWF 4 has no NaN: a word counts as 0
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
    if (std::fabs(n) < 1e15 && n == std::floor(n))
        return QString::number(qint64(n));
    QString t = QString::number(n, 'g', 15);
    const int e = int(t.indexOf(u'e'));
    if (e >= 0) { // "1e-07" is written "1e-7"
        int d = e + 2;
        while (d < t.size() - 1 && t[d] == u'0')
            t.remove(d, 1);
    }
    return t;
}

} // namespace vantor
