#include "swf/clsSWFTShapeCurveEdge.h"

#include <cmath>

namespace vantor {

namespace {

bool fits17(int64_t v)
{
    return v >= -65536 && v <= 65535;
}

void writeCurve(mdlSWFTag &out, int64_t px, int64_t py, int64_t cx, int64_t cy, int64_t ax, int64_t ay,
                int depth)
{
    const int64_t d[4] = {cx - px, cy - py, ax - cx, ay - cy};
    if (depth < 24 && !(fits17(d[0]) && fits17(d[1]) && fits17(d[2]) && fits17(d[3]))) {
        // de Casteljau at t = 1/2 on whole twips; the shared point is exact,
        // so the pen stays on it.
        auto mid = [](int64_t a, int64_t b) { return int64_t(std::floor((double(a) + double(b)) / 2.0)); };
        const int64_t c1x = mid(px, cx), c1y = mid(py, cy), c2x = mid(cx, ax), c2y = mid(cy, ay);
        const int64_t mx = mid(c1x, c2x), my = mid(c1y, c2y);
        writeCurve(out, px, py, c1x, c1y, mx, my, depth + 1);
        writeCurve(out, mx, my, c2x, c2y, ax, ay, depth + 1);
        return;
    }
    int n = 3;
    for (int64_t v : d)
        n = mdlSWFTag::MaxLong(n, mdlSWFTag::GetBitCount(int32_t(v), false));
    out.SetBits(1, 1);
    out.SetBits(1, 0);
    out.SetBits(4, n - 2);
    for (int64_t v : d)
        out.SetBits(n, int32_t(v));
}

} // namespace

void clsSWFTShapeCurveEdge::Save(mdlSWFTag &out, int &, int &, int32_t &penX, int32_t &penY, int) const
{
    writeCurve(out, penX, penY, ControlX, ControlY, AnchorX, AnchorY, 0);
    penX = AnchorX;
    penY = AnchorY;
}

} // namespace vantor
