#include "import/vector/SvgValues.h"

#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "import/vector/SvgScan.h"

#include <QColor>
#include <cmath>

namespace vantor {
using namespace vb;

qint32 SvgRound(double v) { return CLng(v); }

qint32 SvgLong(qint64 v)
{
    if (v < INT32_MIN || v > INT32_MAX)
        raiseError(ErrNo::Overflow, QStringLiteral("SvgLong"), QStringLiteral("オーバーフローしました。"));
    return qint32(v);
}

static double toNumber(const QString &text)
{
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok)
        raiseTypeMismatch(QStringLiteral("SvgNumber"), text);
    return d;
}

static int hexAt(const QString &t, int i, int n)
{
    bool ok = false;
    const int v = t.mid(i, n).toInt(&ok, 16);
    return ok ? v : 0;
}

qint32 ParseSvgColor(const QString &text)
{
    if (text.startsWith(QLatin1Char('#'))) {
        if (text.size() == 4)
            return hexAt(text, 1, 1) * 17 + 256 * (hexAt(text, 2, 1) * 17) + 65536 * (hexAt(text, 3, 1) * 17);
        return hexAt(text, 1, 2) + 256 * hexAt(text, 3, 2) + 65536 * hexAt(text, 5, 2);
    }
    if (text.startsWith(QLatin1String("rgb"))) {
        const int open = int(text.indexOf(QLatin1Char('(')));
        const int close = open < 0 ? -1 : int(text.indexOf(QLatin1Char(')'), open));
        if (close < 0)
            return 0;
        const QStringList parts = text.mid(open + 1, close - open - 1).split(QLatin1Char(','));
        if (parts.size() != 3)
            return 0;
        return CLng(parts[0].trimmed()) + 256 * CLng(parts[1].trimmed()) + 65536 * CLng(parts[2].trimmed());
    }
    // The SVG 1.1 keywords, all lower case (compared case-sensitively).
    for (QChar c : text)
        if (c < QLatin1Char('a') || c > QLatin1Char('z'))
            return 0;
    if (text.isEmpty() || text == QLatin1String("transparent") || !QColor::isValidColorName(text))
        return 0;
    const QColor c = QColor::fromString(text);
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

static double unitFactor(QStringView unit)
{
    if (unit == u"pt") return 1.25;
    if (unit == u"pc") return 15;
    if (unit == u"mm") return 3.543307;
    if (unit == u"cm") return 35.43307;
    if (unit == u"in") return 90;
    if (unit == u"em") return 15;
    if (unit == u"ex") return 10.5;
    return 1;
}

qint32 ParseSvgLength(const QString &text, int &consumed, bool toTwips)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i].isDigit() || text[i] == QLatin1Char('.') || text[i] == QLatin1Char('+') ||
                     text[i] == QLatin1Char('-')))
        ++i;
    consumed = i;
    if (i == 0)
        return 0;
    double f = unitFactor(QStringView(text).mid(i, 2));
    if (toTwips)
        f *= 20;
    return SvgRound(toNumber(text.left(i)) * f);
}

float ParseSvgNumber(const QString &text, int &consumed)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i].isDigit() || text[i] == QLatin1Char('.') || text[i] == QLatin1Char('+') ||
                     text[i] == QLatin1Char('-') || text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E')))
        ++i;
    consumed = i;
    const double v = toNumber(text.left(i));
    if (i < n && text[i] == QLatin1Char('%'))
        return float(v) / 100.0f;
    return float(v * float(unitFactor(QStringView(text).mid(i, 2))));
}

qint32 ParseLineCap(const QString &text)
{
    return text == QLatin1String("round") ? 0 : text == QLatin1String("square") ? 2 : 1;
}

qint32 ParseLineJoin(const QString &text)
{
    return text == QLatin1String("round") ? 0 : text == QLatin1String("bevel") ? 1 : 2;
}

static float tokenAt(const QStringList &t, int i)
{
    if (i >= t.size())
        raiseError(ErrNo::InvalidCall, QStringLiteral("ParseTransform"), QStringLiteral("引数がありません。"));
    return float(toNumber(t[i]));
}

void ParseTransform(const QString &text, SvgMatrixList &list)
{
    int start = 0;
    int open = int(text.indexOf(QLatin1Char('('), start));
    while (open >= 0) {
        const int s = SkipSvgBlanks(text, start);
        const QString name = text.mid(s, open - s).trimmed();
        int pos = open;
        bool made = false;
        clsSvgMatrixData m;
        if (name == QLatin1String("translate")) {
            const auto nums = ReadSvgNumbers(text, pos);
            m.sftX = nums[0];
            m.sftY = nums.size() >= 2 ? nums[1] : 0;
            made = true;
        } else if (name == QLatin1String("scale")) {
            const QStringList t = ReadSvgArgList(text, pos);
            const float sx = tokenAt(t, 0), sy = t.size() >= 2 ? tokenAt(t, 1) : sx;
            if (!(sx == 1 && sy == 1)) {
                m.ScaleX = sx;
                m.ScaleY = sy;
                made = true;
            }
        } else if (name == QLatin1String("rotate")) {
            const QStringList t = ReadSvgArgList(text, pos);
            const float a = float(double(tokenAt(t, 0)) * 3.14159265358979 / 180);
            const float sn = float(std::sin(a)), cs = float(std::cos(a));
            m.Skew0 = sn;
            m.Skew1 = -sn;
            m.ScaleX = cs;
            m.ScaleY = cs;
            if (t.size() >= 3) {
                const float cx = tokenAt(t, 1), cy = tokenAt(t, 2);
                if (cx != 0 || cy != 0) {
                    m.sftX = SvgRound((double(cx) - (double(m.ScaleX) * cx + double(m.Skew1) * cy)) * 20);
                    m.sftY = SvgRound((double(cy) - (double(m.Skew0) * cx + double(m.ScaleY) * cy)) * 20);
                }
            }
            made = true;
        } else if (name == QLatin1String("skewX") || name == QLatin1String("skewY")) {
            const QStringList t = ReadSvgArgList(text, pos);
            const float k = float(std::tan(double(tokenAt(t, 0)) * 3.14159265358979 / 180));
            (name == QLatin1String("skewX") ? m.Skew1 : m.Skew0) = k;
            made = true;
        } else if (name == QLatin1String("matrix")) {
            const QStringList t = ReadSvgArgList(text, pos);
            if (t.size() >= 6) {
                m.ScaleX = tokenAt(t, 0);
                m.Skew0 = tokenAt(t, 1);
                m.Skew1 = tokenAt(t, 2);
                m.ScaleY = tokenAt(t, 3);
                m.sftX = SvgRound(double(tokenAt(t, 4)) * 20);
                m.sftY = SvgRound(double(tokenAt(t, 5)) * 20);
                made = true;
            }
        }
        if (made)
            list.insert(list.begin(), m);
        const int close = int(text.indexOf(QLatin1Char(')'), pos));
        if (close < 0)
            return;
        start = close + 1;
        open = int(text.indexOf(QLatin1Char('('), start));
    }
}

std::vector<qint32> ReadSvgNumbers(const QString &text, int &pos)
{
    std::vector<qint32> out;
    const int n = int(text.size());
    int i = pos + 1;
    for (;;) {
        while (i < n && (IsSvgBlank(text[i]) || text[i] == QLatin1Char(',')))
            ++i;
        if (i >= n)
            break;
        const QChar c = text[i];
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+')))
            break;
        int j = i + 1;
        while (j < n) {
            const QChar d = text[j];
            if (d.isDigit() || d == QLatin1Char('.') || d == QLatin1Char('e') || d == QLatin1Char('E'))
                ++j;
            else if ((d == QLatin1Char('+') || d == QLatin1Char('-')) &&
                     (text[j - 1] == QLatin1Char('e') || text[j - 1] == QLatin1Char('E')))
                ++j;
            else
                break;
        }
        const QString num = text.mid(i, j - i);
        bool ok = false;
        const float f = num.toFloat(&ok);
        if (!ok)
            raiseTypeMismatch(QStringLiteral("ReadSvgNumbers"), num);
        out.push_back(SvgRound(double(f) * 20));
        pos = j - 1;
        i = j;
    }
    if (out.empty())
        raiseError(ErrNo::InvalidCall, QStringLiteral("ReadSvgNumbers"), QStringLiteral("数値がありません。"));
    return out;
}

static void mapBy(float &x, float &y, const SvgMatrixList &list)
{
    for (const auto &m : list) {
        const double nx = double(m.ScaleX) * x + double(m.Skew1) * y + m.sftX;
        const double ny = double(m.Skew0) * x + double(m.ScaleY) * y + m.sftY;
        x = float(nx);
        y = float(ny);
    }
}

void MapSvgPointF(float &x, float &y, const SvgMatrixList &first, const SvgMatrixList &second)
{
    mapBy(x, y, first);
    mapBy(x, y, second);
}

void MapSvgPoint(qint32 &x, qint32 &y, const SvgMatrixList &own, const SvgMatrixList &stack)
{
    float fx = float(x), fy = float(y);
    MapSvgPointF(fx, fy, own, stack);
    x = SvgRound(fx);
    y = SvgRound(fy);
}

PointF GetSvgMatrixScale(const SvgMatrixList &first, const SvgMatrixList &second)
{
    double a = 1, b = 0, c = 0, d = 1;
    for (const auto *list : {&first, &second})
        for (const auto &m : *list) {
            const double na = m.ScaleX * a + m.Skew1 * b, nb = m.Skew0 * a + m.ScaleY * b;
            const double nc = m.ScaleX * c + m.Skew1 * d, nd = m.Skew0 * c + m.ScaleY * d;
            a = na, b = nb, c = nc, d = nd;
        }
    return PointF{float(std::sqrt(a * a + b * b)), float(std::sqrt(c * c + d * d))};
}

} // namespace vantor
