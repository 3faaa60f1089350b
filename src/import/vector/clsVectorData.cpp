#include "import/vector/clsVectorData.h"

namespace vantor {

std::shared_ptr<clsVectorData> clsVectorData::TransformVectorData(int32_t width, int32_t height,
                                                                  const std::array<POINT, 4> &corners) const
{
    auto out = std::make_shared<clsVectorData>();
    out->colBitmap = colBitmap;
    for (int i = 1; i <= colShapeData->Count(); ++i)
        out->colShapeData->Add(colShapeData->Item(i)->TransformShapeData(width, height, corners));
    return out;
}

} // namespace vantor
