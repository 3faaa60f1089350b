#pragma once
// An imported vector image: its shapes in depth order and the bitmap tags
// its bitmap fills use.
#include "foundation/Collection.h"
#include "import/vector/clsVectorBitmap.h"
#include "import/vector/clsVectorData2.h"

namespace vantor {

class clsVectorData {
public:
    Collection<std::shared_ptr<clsVectorData2>> colShapeData;
    Collection<std::shared_ptr<clsVectorBitmap>> colBitmap;

    // The shape at a 1-based position; outside raises the collection's error.
    const std::shared_ptr<clsVectorData2> &ShapeDataTbl(int index) const { return colShapeData.Item(index); }
};

} // namespace vantor
