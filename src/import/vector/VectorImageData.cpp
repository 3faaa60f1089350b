#include "import/vector/VectorImageData.h"

namespace vantor {

VectorImageData::VectorImageData()
    : m_shapes(std::make_shared<ShapeList>()), m_bitmaps(std::make_shared<BitmapList>())
{
}

std::shared_ptr<VectorImageData> VectorImageData::TransformVectorData(qint32 width, qint32 height,
                                                                  const std::array<POINT, 4> &corners) const
{
    auto out = std::make_shared<VectorImageData>();
    out->m_bitmaps = m_bitmaps;
    for (int i = 1; i <= m_shapes->Count(); ++i)
        out->m_shapes->Add(m_shapes->Item(i)->TransformShapeData(width, height, corners));
    return out;
}

} // namespace vantor
