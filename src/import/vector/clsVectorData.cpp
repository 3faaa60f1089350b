#include "import/vector/clsVectorData.h"

namespace vantor {

clsVectorData::clsVectorData()
    : m_shapes(std::make_shared<ShapeList>()), m_bitmaps(std::make_shared<BitmapList>())
{
}

std::shared_ptr<clsVectorData> clsVectorData::TransformVectorData(qint32 width, qint32 height,
                                                                  const std::array<POINT, 4> &corners) const
{
    auto out = std::make_shared<clsVectorData>();
    out->m_bitmaps = m_bitmaps;
    for (int i = 1; i <= m_shapes->Count(); ++i)
        out->m_shapes->Add(m_shapes->Item(i)->TransformShapeData(width, height, corners));
    return out;
}

} // namespace vantor
