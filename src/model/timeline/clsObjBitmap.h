#pragma once
// A placed bitmap image: the element and its type code.
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/clsLayerObjElement.h"

namespace vantor {

class clsObjBitmap : public clsLayerObjElement {
public:
    qint32 eType() const override { return SymbolTypeCode::Bitmap; }

protected:
    std::shared_ptr<clsLayerObjElement> newOfSameClass() const override { return std::make_shared<clsObjBitmap>(); }
};

} // namespace vantor
