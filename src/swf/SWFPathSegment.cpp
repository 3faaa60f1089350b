#include "swf/SWFPathSegment.h"

#include "foundation/Geometry.h"

#include <algorithm>

namespace vantor {

namespace {
// The point at distance d into the segment; the curve states follow the
// arc-length walk (a line only marks its state as started).
PointF pointInSegment(const SWFPathSegment &seg, float d, double &lengthState, double &paramState)
{
    if (seg.points.empty())
        return PointF{};
    const PointF p0 = seg.points[0];
    if (seg.length == 0 || seg.points.size() < 2)
        return p0;
    if (seg.kind == 1 && seg.points.size() >= 3) {
        const PointF p1 = seg.points[1], p2 = seg.points[2];
        const double s = QuadraticParamAtLength({p0, p1, p2}, d, lengthState, paramState, seg.step);
        const double a = (1 - s) * (1 - s), b = 2 * (1 - s) * s, c = s * s;
        return PointF{float(a * p0.x + b * p1.x + c * p2.x), float(a * p0.y + b * p1.y + c * p2.y)};
    }
    return SWFLinePoint(p0, seg.points[1], seg.length, d, lengthState);
}
} // namespace

PointF SWFPathPointAt(const SWFPath &path, int32_t p, int32_t lastRatio, PointF none, int &segment,
                      double &lengthState, double &paramState)
{
    const int last = int(path.size()) - 1;
    if (last < 0)
        return none;
    if (p == 0)
        return path[0].points.empty() ? none : path[0].points[0];
    float d = SWFPathDistanceAt(path[std::size_t(last)].cumulative, p);
    auto cum = [&](int i) { return path[std::size_t(i)].cumulative; };
    int i = std::clamp(segment, 0, last);
    if (lastRatio > p) {
        while (i >= 0 && cum(i) >= d)
            --i;
        ++i;
    } else {
        while (i <= last && cum(i) < d)
            ++i;
    }
    // A ratio beyond the curve's ends stays on the path.
    i = std::clamp(i, 0, last);
    if (i != 0)
        d -= cum(i - 1);
    if (i != segment) {
        segment = i;
        lengthState = paramState = 0;
    }
    return pointInSegment(path[std::size_t(i)], d, lengthState, paramState);
}

} // namespace vantor
