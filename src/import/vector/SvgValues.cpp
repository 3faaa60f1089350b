#include "import/vector/SvgValues.h"

#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "import/vector/SvgScan.h"
#include "swf/format/SWFTwips.h"

#include <QColor>
#include <QRegularExpression>
#include <algorithm>
#include <cctype>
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

static bool isHex(const QString &t, int from)
{
    for (int i = from; i < t.size(); ++i)
        if (!isxdigit(t[i].toLatin1()) || t[i].unicode() > 0x7F)
            return false;
    return true;
}

// One component of rgb(): a number, or a percentage of 255; rounded and
// kept within 0 to 255 as colour components are; -1 for what is no number.
static qint32 rgbComponent(const QString &part)
{
    const QString p = part.trimmed();
    const bool percent = p.endsWith(QLatin1Char('%'));
    bool ok = false;
    double v = (percent ? p.chopped(1).trimmed() : p).toDouble(&ok);
    if (!ok)
        return -1;
    if (percent)
        v = v * 255.0 / 100.0;
    return qint32(std::lround(std::clamp(v, 0.0, 255.0)));
}

bool TryParseSvgColor(const QString &value, qint32 &rgb)
{
    rgb = 0;
    // Authors write blanks around values and keywords in any case.
    const QString text = value.trimmed();
    if (text.startsWith(QLatin1Char('#'))) {
        if (!isHex(text, 1))
            return false;
        const int d = text.size() == 4 ? 1 : 2;
        if (text.size() != 4 && text.size() != 7)
            return false;
        auto component = [&](int k) {
            const int v = text.mid(1 + k * d, d).toInt(nullptr, 16);
            return d == 1 ? v * 17 : v;
        };
        rgb = component(0) + 256 * component(1) + 65536 * component(2);
        return true;
    }
    const QString lower = text.toLower();
    if (lower.startsWith(QLatin1String("rgb"))) {
        const int open = int(text.indexOf(QLatin1Char('(')));
        const int close = open < 0 ? -1 : int(text.indexOf(QLatin1Char(')'), open));
        if (close < 0)
            return false;
        const QStringList parts = text.mid(open + 1, close - open - 1).split(QLatin1Char(','));
        if (parts.size() != 3)
            return false;
        const qint32 r = rgbComponent(parts[0]), g = rgbComponent(parts[1]), b = rgbComponent(parts[2]);
        if (r < 0 || g < 0 || b < 0)
            return false;
        rgb = r + 256 * g + 65536 * b;
        return true;
    }
    // The SVG 1.1 keywords.
    for (QChar c : lower)
        if (c < QLatin1Char('a') || c > QLatin1Char('z'))
            return false;
    if (lower.isEmpty() || lower == QLatin1String("transparent") || !QColor::isValidColorName(lower))
        return false;
    const QColor c = QColor::fromString(lower);
    rgb = c.red() + 256 * c.green() + 65536 * c.blue();
    return true;
}

qint32 ParseSvgColor(const QString &value)
{
    qint32 rgb = 0;
    TryParseSvgColor(value, rgb);
    return rgb;
}

// Pixels per unit at 96 pixels to the inch, the CSS reference that SVG
// documents are drawn at; em and ex take the initial font size of 12 pixels.
static double unitFactor(QStringView unit)
{
    if (unit == u"pt") return 96.0 / 72;
    if (unit == u"pc") return 16;
    if (unit == u"mm") return 96 / 25.4;
    if (unit == u"cm") return 96 / 2.54;
    if (unit == u"in") return 96;
    if (unit == u"em") return 12;
    if (unit == u"ex") return 6;
    return 1;
}

double SvgUnitFactor(const QString &unit) { return unitFactor(unit); }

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
                    m.sftX = SvgRound((double(cx) - (double(m.ScaleX) * cx + double(m.Skew1) * cy)) * SwfTwipsPerPixel);
                    m.sftY = SvgRound((double(cy) - (double(m.Skew0) * cx + double(m.ScaleY) * cy)) * SwfTwipsPerPixel);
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
                m.sftX = SvgRound(double(tokenAt(t, 4)) * SwfTwipsPerPixel);
                m.sftY = SvgRound(double(tokenAt(t, 5)) * SwfTwipsPerPixel);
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

QTransform ParseSvgTransformExact(const QString &text)
{
    static const QRegularExpression item(QStringLiteral("([A-Za-z]+)\\s*\\(([^)]*)\\)"));
    static const QRegularExpression number(QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
    QTransform total;
    std::vector<QTransform> items;
    for (auto it = item.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        std::vector<double> a;
        for (auto n = number.globalMatch(m.captured(2)); n.hasNext();)
            a.push_back(n.next().captured(0).toDouble());
        const QString name = m.captured(1);
        const double deg = 3.14159265358979323846 / 180;
        QTransform t;
        if (a.empty())
            return QTransform();
        if (name == QLatin1String("matrix") && a.size() >= 6)
            t = QTransform(a[0], a[1], a[2], a[3], a[4], a[5]);
        else if (name == QLatin1String("translate"))
            t = QTransform::fromTranslate(a[0], a.size() > 1 ? a[1] : 0);
        else if (name == QLatin1String("scale"))
            t = QTransform::fromScale(a[0], a.size() > 1 ? a[1] : a[0]);
        else if (name == QLatin1String("rotate")) {
            const double c = std::cos(a[0] * deg), sn = std::sin(a[0] * deg);
            const double cx = a.size() >= 3 ? a[1] : 0, cy = a.size() >= 3 ? a[2] : 0;
            t = QTransform::fromTranslate(-cx, -cy) * QTransform(c, sn, -sn, c, 0, 0) * QTransform::fromTranslate(cx, cy);
        } else if (name == QLatin1String("skewX"))
            t = QTransform(1, 0, std::tan(a[0] * deg), 1, 0, 0);
        else if (name == QLatin1String("skewY"))
            t = QTransform(1, std::tan(a[0] * deg), 0, 1, 0, 0);
        else
            return QTransform();
        items.push_back(t);
    }
    // The rightmost item applies first.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        total = total * *it;
    return total;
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
        const QStringView num = QStringView(text).mid(i, j - i);
        bool ok = false;
        const float f = num.toFloat(&ok);
        if (!ok)
            raiseTypeMismatch(QStringLiteral("ReadSvgNumbers"), num.toString());
        out.push_back(SvgRound(double(f) * SwfTwipsPerPixel));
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

double SvgFontSize(const QString &value, double parent)
{
    static const QStringList steps{QStringLiteral("xx-small"), QStringLiteral("x-small"), QStringLiteral("small"),
                                   QStringLiteral("medium"),   QStringLiteral("large"),   QStringLiteral("x-large"),
                                   QStringLiteral("xx-large")};
    constexpr double kMedium = 12, kStep = 1.2;
    const QString v = value.trimmed();
    if (const qsizetype step = steps.indexOf(v); step >= 0)
        return kMedium * std::pow(kStep, double(step - 3));
    if (v == QLatin1String("larger"))
        return parent * kStep;
    if (v == QLatin1String("smaller"))
        return parent / kStep;
    static const QRegularExpression length(QStringLiteral(
        "^([-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?)(px|pt|pc|mm|cm|in|em|ex|%)?$"));
    const auto m = length.match(v);
    if (!m.hasMatch())
        return parent;
    const double n = m.captured(1).toDouble();
    const QString unit = m.captured(2);
    if (n < 0 || !std::isfinite(n))
        return parent;
    if (unit == QLatin1String("%"))
        return parent * n / 100;
    if (unit == QLatin1String("em"))
        return parent * n;
    if (unit == QLatin1String("ex"))
        return parent * n / 2;
    return n * SvgUnitFactor(unit);
}

bool IsValidSvgTransformList(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
    const int n = int(text.size());
    int i = 0;
    auto blanks = [&] {
        while (i < n && IsSvgBlank(text[i]))
            ++i;
    };
    blanks();
    while (i < n) {
        const int nameStart = i;
        while (i < n && text[i].isLetter())
            ++i;
        const QStringView name = QStringView(text).mid(nameStart, i - nameStart);
        const int most = name == u"matrix" ? 6 : name == u"rotate" ? 3 : name == u"translate" || name == u"scale" ? 2
                         : name == u"skewX" || name == u"skewY" ? 1 : 0;
        if (most == 0)
            return false;
        blanks();
        if (i >= n || text[i] != QLatin1Char('('))
            return false;
        ++i;
        int count = 0;
        for (;;) {
            blanks();
            if (i < n && text[i] == QLatin1Char(')'))
                break;
            if (count > 0 && i < n && text[i] == QLatin1Char(',')) {
                ++i;
                blanks();
            }
            const auto m = number.match(text, i, QRegularExpression::NormalMatch,
                                        QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch() || m.capturedLength() == 0)
                return false;
            i += int(m.capturedLength());
            ++count;
        }
        ++i;
        const bool countFits = name == u"matrix" ? count == 6 : name == u"rotate" ? count == 1 || count == 3
                                                                                    : count >= 1 && count <= most;
        if (!countFits)
            return false;
        blanks();
        if (i < n && text[i] == QLatin1Char(',')) {
            ++i;
            blanks();
            if (i >= n)
                return false;
        }
    }
    return true;
}

// A preserveAspectRatio value: an optional "defer", one of the ten
// alignments, then meet or slice. Anything else is the initial
// "xMidYMid meet", as is a value that is not written exactly so.
void ParseSvgAspectRatio(const QString &value, QString &align, bool &slice)
{
    static const QStringList aligns{QStringLiteral("none"),     QStringLiteral("xMinYMin"), QStringLiteral("xMidYMin"),
                                    QStringLiteral("xMaxYMin"), QStringLiteral("xMinYMid"), QStringLiteral("xMidYMid"),
                                    QStringLiteral("xMaxYMid"), QStringLiteral("xMinYMax"), QStringLiteral("xMidYMax"),
                                    QStringLiteral("xMaxYMax")};
    align = QStringLiteral("xMidYMid");
    slice = false;
    QStringList words = value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (!words.isEmpty() && words.front() == QLatin1String("defer"))
        words.removeFirst();
    if (words.isEmpty() || words.size() > 2 || !aligns.contains(words[0]))
        return;
    if (words.size() == 2 && words[1] != QLatin1String("meet") && words[1] != QLatin1String("slice"))
        return;
    align = words[0];
    slice = words.size() == 2 && words[1] == QLatin1String("slice");
}

} // namespace vantor
