#include "swf/clsSWFTShapeCurveEdge.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

bool fits17(int64_t v)
{
    return v >= -65536 && v <= 65535;
}

// A curved edge record: its four deltas at the width the widest needs.
void writeCurveBits(mdlSWFTag &out, const int64_t (&d)[4])
{
    int n = 3;
    for (int64_t v : d)
        n = mdlSWFTag::MaxLong(n, mdlSWFTag::GetBitCount(int32_t(v), false));
    out.SetBits(1, 1);
    out.SetBits(1, 0);
    out.SetBits(4, n - 2);
    for (int64_t v : d)
        out.SetBits(n, int32_t(v));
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
    writeCurveBits(out, d);
}

// Below the 17-bit limit by more than the rounding of the split points.
constexpr int64_t kPieceSpan = 65000;

} // namespace

int64_t clsSWFTShapeCurveEdge::PieceCount(int32_t penX, int32_t penY) const
{
    // A piece over [t0, t1] has control deltas (t1 - t0) times a mix of the
    // whole curve's two control deltas, so the larger of those decides.
    const int64_t d[4] = {int64_t(ControlX) - penX, int64_t(ControlY) - penY, int64_t(AnchorX) - ControlX,
                          int64_t(AnchorY) - ControlY};
    int64_t longest = 0;
    for (int64_t v : d)
        longest = std::max(longest, v < 0 ? -v : v);
    return longest <= 65535 ? 1 : (longest + kPieceSpan - 1) / kPieceSpan;
}

void clsSWFTShapeCurveEdge::SaveInPieces(mdlSWFTag &out, int32_t &penX, int32_t &penY, int64_t pieces) const
{
    pieces = std::max(pieces, PieceCount(penX, penY));
    const double px = penX, py = penY, cx = ControlX, cy = ControlY, ax = AnchorX, ay = AnchorY;
    auto at = [&](double t, double p, double c, double a) { return (1 - t) * (1 - t) * p + 2 * t * (1 - t) * c + t * t * a; };
    auto slope = [&](double t, double p, double c, double a) { return 2 * ((1 - t) * (c - p) + t * (a - c)); };
    int64_t x0 = penX, y0 = penY;
    for (int64_t k = 1; k <= pieces; ++k) {
        const double t0 = double(k - 1) / double(pieces), t1 = double(k) / double(pieces), h = (t1 - t0) / 2;
        const int64_t x1 = k == pieces ? AnchorX : std::llround(at(t1, px, cx, ax));
        const int64_t y1 = k == pieces ? AnchorY : std::llround(at(t1, py, cy, ay));
        const int64_t qx = std::llround(at(t0, px, cx, ax) + h * slope(t0, px, cx, ax));
        const int64_t qy = std::llround(at(t0, py, cy, ay) + h * slope(t0, py, cy, ay));
        const int64_t d[4] = {qx - x0, qy - y0, x1 - qx, y1 - qy};
        writeCurveBits(out, d);
        x0 = x1;
        y0 = y1;
    }
    penX = AnchorX;
    penY = AnchorY;
}

void clsSWFTShapeCurveEdge::Save(mdlSWFTag &out, int &, int &, int32_t &penX, int32_t &penY, int) const
{
    writeCurve(out, penX, penY, ControlX, ControlY, AnchorX, AnchorY, 0);
    penX = AnchorX;
    penY = AnchorY;
}

} // namespace vantor
