#pragma once
// An imported vector image: its shapes back to front and the bitmap tags
// their bitmap fills use. The collections are held by reference, so a
// transformed copy can share the bitmaps with its source.
#include "foundation/Collection.h"
#include "import/vector/clsVectorBitmap.h"
#include "import/vector/clsVectorData2.h"

namespace vantor {

class clsVectorData {
public:
    using ShapeCollection = Collection<std::shared_ptr<clsVectorData2>>;
    using BitmapCollection = Collection<std::shared_ptr<clsVectorBitmap>>;

    std::shared_ptr<ShapeCollection> colShapeData = std::make_shared<ShapeCollection>();
    std::shared_ptr<BitmapCollection> colBitmap = std::make_shared<BitmapCollection>();

    // The shape at a 1-based position; outside raises the collection's error.
    const std::shared_ptr<clsVectorData2> &ShapeDataTbl(int index) const { return colShapeData->Item(index); }

    // Every shape distorted onto the four corners; the bitmap collection is
    // the source's own.
    std::shared_ptr<clsVectorData> TransformVectorData(int32_t width, int32_t height,
                                                       const std::array<POINT, 4> &corners) const;
};

} // namespace vantor
