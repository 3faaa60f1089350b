#include "ui/main/CanvasGeometry.h"

#include "foundation/VBConvert.h"

#include <algorithm>

namespace vantor {

namespace {
// How far the view centre may move beyond half the stage, in stage pixels.
constexpr qint64 HorizontalScrollReach = 768;
constexpr qint64 VerticalScrollReach = 1024;

int round(double v)
{
    return int(vb::RoundHalfEven(v));
}

int origin(int scaleSize, int stageSize, int scroll, float zoom)
{
    // The product is a single-precision number whose fraction is dropped.
    const float moved = zoom * float(qint64(stageSize / 2) + scroll);
    return scaleSize / 2 - int(moved);
}

CanvasGeometry::Range range(qint32 size, qint64 reach)
{
    const qint64 lo = -reach - size / 2;
    const qint64 hi = size / 2 + reach;
    const auto clamp16 = [](qint64 v) {
        return int(std::clamp<qint64>(v, CanvasGeometry::ScrollLimitLow, CanvasGeometry::ScrollLimitHigh));
    };
    return {clamp16(lo), clamp16(hi)};
}
} // namespace

int CanvasGeometry::StageOriginX() const
{
    return origin(scaleWidth, canvasWidth, hScroll, ZoomFactor());
}

int CanvasGeometry::StageOriginY() const
{
    return origin(scaleHeight, canvasHeight, vScroll, ZoomFactor());
}

QPoint CanvasGeometry::BufferCorner() const
{
    const float k = ZoomFactor();
    return QPoint(round(double(float(StageOriginX()) - k * float(canvasBlank))),
                  round(double(float(StageOriginY()) - k * float(canvasBlank))));
}

int CanvasGeometry::StageWidth() const
{
    return round(double(ZoomFactor() * float(canvasWidth)));
}

int CanvasGeometry::StageHeight() const
{
    return round(double(ZoomFactor() * float(canvasHeight)));
}

CanvasGeometry::Range CanvasGeometry::HorizontalRange(qint32 width)
{
    return range(width, HorizontalScrollReach);
}

CanvasGeometry::Range CanvasGeometry::VerticalRange(qint32 height)
{
    return range(height, VerticalScrollReach);
}

int CanvasGeometry::WheelZoomIndex(int currentIndex, int notches)
{
    const int wanted = currentIndex - notches;
    return wanted >= 0 && wanted < int(ZoomValues.size()) ? wanted : -1;
}

} // namespace vantor
