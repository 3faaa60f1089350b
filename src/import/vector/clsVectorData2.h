#pragma once
// One shape of an imported vector image: its DefineShape version, its
// outline and style tables, and the two stroke hints. The shape tags take
// these objects over by reference.
#include "foundation/ValueTypes.h"
#include "swf/SWFFill.h"
#include "swf/clsSWFTShapeRecords.h"

#include <array>
#include <memory>

namespace vantor {

class clsVectorData2 {
public:
    int Ver = 3; // 4 when read from DefineShape4 or given SWF 8 line options
    std::shared_ptr<clsSWFTShapeRecords> inSWFTShapeRecords = std::make_shared<clsSWFTShapeRecords>();
    std::shared_ptr<SWFFillStyles> colFillStyles = std::make_shared<SWFFillStyles>();
    std::shared_ptr<SWFLineStyles> colLineStyles = std::make_shared<SWFLineStyles>();
    bool blUsesNonScalingStrokes = false;
    bool blUsesScalingStrokes = true;

    // A copy distorted so that the box (width × height twips) lands on the
    // corners (top-left, top-right, bottom-right, bottom-left). The copy
    // shares this shape's line styles; a box of size 0 raises an error.
    std::shared_ptr<clsVectorData2> TransformShapeData(int32_t width, int32_t height,
                                                       const std::array<POINT, 4> &corners);

private:
    POINT MapPointToCorners(int32_t x, int32_t y, float *angle) const;

    int32_t BoxWidth = 0, BoxHeight = 0;
    std::array<POINT, 4> Corners{};
};

} // namespace vantor
