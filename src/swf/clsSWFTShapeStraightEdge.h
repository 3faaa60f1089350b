#pragma once
// STRAIGHTEDGERECORD: a line to an absolute end point.
#include "swf/SWFShapeRecord.h"

namespace vantor {

class clsSWFTShapeStraightEdge : public SWFShapeRecord {
public:
    int RecordType() const override { return 17; }
    int32_t DrawX = 0, DrawY = 0;

    // An edge whose deltas need more than 17 bits is written as several
    // edges that fit, so the pen reaches the true end point.
    void Save(mdlSWFTag &out, int &fillBits, int &lineBits, int32_t &penX, int32_t &penY,
              int version) const override;

    // The number of edges Save writes from the pen.
    int64_t PieceCount(int32_t penX, int32_t penY) const;
    // Written as the given number of edges (at least the piece count), so
    // that the edges of a morph's two outlines pair one to one.
    void SaveInPieces(mdlSWFTag &out, int32_t &penX, int32_t &penY, int64_t pieces) const;
    // One edge record of a delta that fits 17 bits.
    static void WriteEdge(mdlSWFTag &out, int32_t dx, int32_t dy);
};

} // namespace vantor
