#pragma once
// One shape of an imported vector image: its DefineShape version, its
// outline and style tables, and the two stroke hints. The shape tags take
// these objects over by reference.
#include "swf/SWFFill.h"
#include "swf/clsSWFTShapeRecords.h"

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
};

} // namespace vantor
