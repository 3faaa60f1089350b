/*
 * Turns a tween's position and movement points into a table of line and curve segments in twips,
 * and an easing polyline into quadratic pieces. BuildTweenPath carries one current position that
 * each segment builder moves on, so the segments join end to end, and sums their lengths as it
 * goes. SmoothToCurves shares only the mid-point rule with it and keeps the units it is given.
 */
#include "authoring/TweenPath.h"

#include "foundation/Geometry.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsTweenPointData.h"
#include "swf/format/SWFTwips.h"

#include <cmath>

namespace vantor {

namespace {

// The origin goes off before scaling: x 15 with origin 5 gives 10 * 20 = 200 twips.
PointF twipsOf(float x, float y, const POINT &origin)
{
    return PointF{(x - float(origin.x)) * SwfTwipsPerPixel, (y - float(origin.y)) * SwfTwipsPerPixel};
}

PointF midPoint(PointF a, PointF b)
{
    return PointF{(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};
}

// Grows the table up to index; the reference holds only until the next resize.
PathSegment &slot(PathTable &table, int index)
{
    if (int(table.size()) <= index)
        table.resize(std::size_t(index) + 1);
    return table[std::size_t(index)];
}

} // namespace

double GetLength(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

void AddPathLine(PathTable &table, int index, PointF &current, PointF endPoint)
{
    PathSegment &s = slot(table, index);
    s.kind = 0;
    s.points = {current, endPoint};
    s.length = float(GetLength(double(endPoint.x) - current.x, double(endPoint.y) - current.y));
    s.step = 0;
    current = endPoint;
}

void AddPathCurve(PathTable &table, int index, PointF &current, PointF control, PointF endPoint)
{
    PathSegment &s = slot(table, index);
    s.kind = 1;
    s.points = {current, control, endPoint};
    s.step = (GetLength(double(control.x) - endPoint.x, double(control.y) - endPoint.y) +
              GetLength(double(control.x) - current.x, double(control.y) - current.y)) /
             20.0;
    s.length = QuadraticArcLength(QuadCurve{current, control, endPoint}, s.step);
    // Moved last, because the step and the length are measured from the old position.
    current = endPoint;
}

void BuildTweenPath(PathTable &table, const clsLayerObjElement &element, PointF endPoint, const POINT &origin)
{
    // Every segment kept is written again, its points where they were: a
    // movie builds a path for every tween it has.
    table.resize(1);
    PointF current = twipsOf(element.X(), element.Y(), origin);
    int index = 0;
    float cumulative = 0;
    bool pending = false;
    PointF control;

    // Closes the segment at index and opens the next slot, which the segment after the loop fills;
    // without movement points that is the single line.
    const auto written = [&] {
        cumulative += table[std::size_t(index)].length;
        table[std::size_t(index)].cumulative = cumulative;
        ++index;
        table.resize(std::size_t(index) + 1);
    };

    for (qint32 i = 1; i <= element.tpCount(); ++i) {
        const auto &tp = element.TweenPoint(i);
        const PointF p = twipsOf(tp->X(), tp->Y(), origin);
        if (tp->PointType() == 1) {
            if (pending) {
                // Controls at x 100 and 300 join at 200, on the line between them, so both curves
                // share a tangent there.
                AddPathCurve(table, index, current, control, midPoint(control, p));
                written();
            }
            control = p;
            pending = true;
        } else if (pending) {
            AddPathCurve(table, index, current, control, p);
            written();
            pending = false;
        } else {
            AddPathLine(table, index, current, p);
            written();
        }
    }
    const PointF end = twipsOf(endPoint.x, endPoint.y, origin);
    if (pending)
        AddPathCurve(table, index, current, control, end);
    else
        AddPathLine(table, index, current, end);
    cumulative += table[std::size_t(index)].length;
    table[std::size_t(index)].cumulative = cumulative;
}

bool SmoothToCurves(EasingTable &table, const std::vector<PointF> &points)
{
    if (points.size() < 2)
        return false;
    const std::size_t n = points.size() - 1;
    table.assign(n + 1, EasingSegment{});
    PointF start{0, 0};
    for (std::size_t k = 0; k < n; ++k) {
        const PointF control = points[k];
        const PointF end = k == n - 1 ? points[n] : midPoint(points[k], points[k + 1]);
        EasingSegment &s = table[k];
        // x(t) = a*t*t + 2*b*t + c: start 0, control 10, end 40 give a 20, b 10, c 0, and x(1) =
        // 40. y stays as three control values.
        s.a = start.x - 2.0f * control.x + end.x;
        s.b = control.x - start.x;
        s.c = start.x;
        s.y0 = start.y;
        s.y1 = control.y;
        s.y2 = end.y;
        start = end;
    }
    table[n].c = points[n].x;
    return true;
}

} // namespace vantor
