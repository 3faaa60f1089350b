#pragma once
// One imported vector image: its shapes back to front and the bitmap tags
// their bitmap fills use.
#include "foundation/Collection.h"
#include "foundation/ValueTypes.h"
#include "import/vector/VectorKeptBitmap.h"
#include "import/vector/VectorShapeData.h"

#include <array>
#include <memory>

namespace vantor {

class VectorImageData {
public:
    using ShapeList = Collection<std::shared_ptr<VectorShapeData>>;
    using BitmapList = Collection<std::shared_ptr<VectorKeptBitmap>>;

    VectorImageData();

    const std::shared_ptr<ShapeList> &colShapeData() const { return m_shapes; }
    void setColShapeData(std::shared_ptr<ShapeList> v) { m_shapes = std::move(v); }
    const std::shared_ptr<BitmapList> &colBitmap() const { return m_bitmaps; }
    void setColBitmap(std::shared_ptr<BitmapList> v) { m_bitmaps = std::move(v); }
    // 1-based; outside the collection raises its subscript error.
    std::shared_ptr<VectorShapeData> ShapeDataTbl(int index) const { return m_shapes->Item(index); }

    // A copy distorted onto four corners; shares the bitmaps and line styles.
    std::shared_ptr<VectorImageData> TransformVectorData(qint32 width, qint32 height,
                                                       const std::array<POINT, 4> &corners) const;

private:
    std::shared_ptr<ShapeList> m_shapes;
    std::shared_ptr<BitmapList> m_bitmaps;
};

} // namespace vantor
