#include "ui/main/TimelineRuler.h"

#include "foundation/EntryRanges.h"
#include "foundation/GdiPainter.h"
#include "foundation/RoundHalfEven.h"
#include "platform/fonts.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace vantor {

namespace {
constexpr int FramePoints = 10;
constexpr int SmallFramePoints = 9;
constexpr qint32 SmallCellBelow = 4;
constexpr int TimePoints = 10;
constexpr int ShrinkUntilPoints = 4; // the font shrinks while it is at least this
constexpr int LeastPoints = 1;

// Rounds to the nearest integer, halves to even.
qint64 roundEven(double v) { return qint64(NearestHalfEven(v)); }

// x \ y for a positive y, truncating toward zero.
qint64 idiv(qint64 x, qint64 y) { return x / y; }

RulerItem text(qint64 x, int y, const QString &s)
{
    RulerItem item;
    item.kind = RulerItem::Text;
    item.x = int(std::clamp<qint64>(x, -(1 << 20), 1 << 20));
    item.y = y;
    item.text = s;
    return item;
}

RulerItem line(qint64 x, int top)
{
    RulerItem item;
    item.x = int(std::clamp<qint64>(x, -(1 << 20), 1 << 20));
    item.y = top;
    item.bottom = TimelineRuler::TickBottom;
    return item;
}

QString secondsLabel(qint64 s)
{
    return QString::number(s / 60) + QLatin1Char(':') + QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

TimelineRuler::Measures TimelineRuler::fontMeasures()
{
    Measures m;
    m.textWidth = [](const QString &s, const QFont &font) { return QFontMetrics(font).horizontalAdvance(s); };
    m.textHeight = [](const QFont &font) { return GdiPainter::textHeight(font); };
    return m;
}

QFont TimelineRuler::rulerFont(const View &view, const Measures &measures)
{
    QFont font(fonts::resolveFamily(QStringLiteral("ＭＳ ゴシック")));
    if (!view.timeMode) {
        font.setBold(false);
        font.setPointSize(view.cellWidth < SmallCellBelow ? SmallFramePoints : FramePoints);
        return font;
    }
    font.setBold(true);
    int points = TimePoints;
    font.setPointSize(points);
    const double second = double(std::clamp(view.frameRate, entryrange::MinFrameRate, entryrange::MaxFrameRate)) * view.cellWidth;
    while (points >= ShrinkUntilPoints && points > LeastPoints &&
           measures.textWidth(QStringLiteral("00:00"), font) >= second) {
        --points;
        font.setPointSize(points);
    }
    return font;
}

qint32 TimelineRuler::pageFrames(int innerWidth, qint32 cellWidth)
{
    return qint32(std::max<qint64>(1, idiv(innerWidth, std::max(1, cellWidth))));
}

std::vector<RulerItem> TimelineRuler::items(const View &view, const Measures &measures)
{
    const QFont font = rulerFont(view, measures);
    return view.timeMode ? timeItems(view, font, measures) : frameItems(view, font, measures);
}

std::vector<RulerItem> TimelineRuler::frameItems(const View &view, const QFont &font, const Measures &m)
{
    std::vector<RulerItem> out;
    const qint64 c = std::max(1, view.cellWidth);
    const qint64 f = std::max(1, view.firstFrame);
    // The ten at or before the frame left of the view: only its right part shows.
    const qint64 k = idiv(f - 1, 10) * 10;
    if (k != 0) {
        const QString s = QString::number(k);
        out.push_back(text(-(m.textWidth(s, font) / 2) - (f - k - 1) * c - 1, 0, s));
    } else {
        const QString s = QStringLiteral("1");
        out.push_back(text(-((f - 2) * c) - m.textWidth(s, font) / 2 - 1, 0, s));
    }
    const int h = m.textHeight(font);
    const qint64 last = idiv(view.innerWidth, c) + f;
    qint64 x = -1;
    for (qint64 j = f; j <= last; ++j) {
        x += c;
        if (j % 10 == 0) {
            const QString s = QString::number(j);
            out.push_back(text(x - m.textWidth(s, font) / 2, 0, s));
            out.push_back(line(x, h));
        } else if (j % 5 == 0) {
            out.push_back(line(x, BandHeight - (4 * h) / 5));
        } else {
            out.push_back(line(x, BandHeight - (2 * h) / 5));
        }
    }
    return out;
}

std::vector<RulerItem> TimelineRuler::timeItems(const View &view, const QFont &font, const Measures &m)
{
    std::vector<RulerItem> out;
    const double c = std::max(1, view.cellWidth);
    const double second = double(std::clamp(view.frameRate, entryrange::MinFrameRate, entryrange::MaxFrameRate)) * c;
    const double t0 = double(qint64(std::max(1, view.firstFrame)) - 1) * c;
    qint64 s = qint64(std::floor(t0 / second));
    double x0 = second * double(s) - t0;
    qint64 prev = roundEven(x0);
    const int top = int(idiv(roundEven(BandHeight - m.textHeight(font)), 2));
    qint64 x;
    do {
        x0 += second;
        x = roundEven(x0) - 1;
        out.push_back(text(prev + 1, top, secondsLabel(s)));
        out.push_back(line(x, 0));
        ++s;
        prev = x;
    } while (x <= view.innerWidth);
    return out;
}

} // namespace vantor
