/*
 * Writes a line from the pen to an absolute end point as one or more relative edge records. Save
 * asks SaveInPieces for one piece, PieceCount raises that if the delta is too long, and WriteEdge
 * encodes each step.
 */
#include "swf/clsSWFTShapeStraightEdge.h"

#include <algorithm>
#include <cstdlib>

namespace vantor {

namespace {
constexpr int64_t kEdgeMax = 65535, kEdgeMin = -65536; // a 17-bit signed delta
}

void clsSWFTShapeStraightEdge::WriteEdge(mdlSWFTag &out, int32_t dx, int32_t dy)
{
    out.SetBits(1, 1);
    out.SetBits(1, 1);
    int n;
    if (dx != 0 && dy != 0)
        n = mdlSWFTag::MaxLong(mdlSWFTag::GetBitCount(dx, false), mdlSWFTag::GetBitCount(dy, false));
    else
        n = mdlSWFTag::GetBitCount(dy != 0 ? dy : dx, false);
    if (n < 3)
        n = 3;
    // The 4-bit field holds the width less 2, so its largest value, 15, stands for 17 bits.
    out.SetBits(4, n - 2);
    if (dx != 0 && dy != 0) {
        out.SetBits(1, 1);
        out.SetBits(n, dx);
        out.SetBits(n, dy);
    } else if (dy != 0) {
        out.SetBits(1, 0);
        out.SetBits(1, 1);
        out.SetBits(n, dy);
    } else {
        out.SetBits(1, 0);
        out.SetBits(1, 0);
        out.SetBits(n, dx);
    }
}

int64_t clsSWFTShapeStraightEdge::PieceCount(int32_t penX, int32_t penY) const
{
    const int64_t dx = int64_t(DrawX) - penX, dy = int64_t(DrawY) - penY;
    const int64_t longest = std::max(std::llabs(dx), std::llabs(dy));
    // Rounds up: a longest delta of 150000 gives 3 pieces.
    return longest <= kEdgeMax ? 1 : (longest + kEdgeMax - 1) / kEdgeMax;
}

void clsSWFTShapeStraightEdge::SaveInPieces(mdlSWFTag &out, int32_t &penX, int32_t &penY, int64_t pieces) const
{
    pieces = std::max(pieces, PieceCount(penX, penY));
    const int64_t dx = int64_t(DrawX) - penX, dy = int64_t(DrawY) - penY;
    // Piece ends lie on the true line; each step stays within 17 bits.
    int64_t x = penX, y = penY;
    for (int64_t k = 1; k <= pieces; ++k) {
        // Each end is taken from the whole delta, so rounding does not add up and the last piece
        // lands exactly: a dx of 10 in 3 pieces ends at 3, 6 and 10.
        const int64_t nx = penX + dx * k / pieces, ny = penY + dy * k / pieces;
        WriteEdge(out, int32_t(nx - x), int32_t(ny - y));
        x = nx;
        y = ny;
    }
    penX = DrawX;
    penY = DrawY;
}

void clsSWFTShapeStraightEdge::Save(mdlSWFTag &out, int &, int &, int32_t &penX, int32_t &penY, int) const
{
    SaveInPieces(out, penX, penY, 1);
}

} // namespace vantor
