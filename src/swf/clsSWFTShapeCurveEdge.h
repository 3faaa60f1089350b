#pragma once
// CURVEDEDGERECORD: a quadratic curve through an absolute control point to
// an absolute anchor.
#include "swf/SWFShapeRecord.h"

namespace vantor {

class clsSWFTShapeCurveEdge : public SWFShapeRecord {
public:
    int RecordType() const override { return 16; }
    int32_t ControlX = 0, ControlY = 0, AnchorX = 0, AnchorY = 0;

    // A curve whose deltas need more than 17 bits is halved until every
    // piece fits.
    void Save(mdlSWFTag &out, int &fillBits, int &lineBits, int32_t &penX, int32_t &penY,
              int version) const override;
    // The number of equal parameter steps into which a morph outline splits
    // the curve from the pen so that every piece fits 17 bits.
    int64_t PieceCount(int32_t penX, int32_t penY) const;
    // Written as the given number of pieces, split at equal parameter steps.
    void SaveInPieces(mdlSWFTag &out, int32_t &penX, int32_t &penY, int64_t pieces) const;
};

} // namespace vantor
