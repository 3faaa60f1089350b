#pragma once
// A placed frame-by-frame animation: the element and its type code.
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/clsLayerObjElement.h"

namespace vantor {

class clsObjKoma : public clsLayerObjElement {
public:
    qint32 eType() const override { return SymbolTypeCode::Koma; }

protected:
    std::shared_ptr<clsLayerObjElement> newOfSameClass() const override { return std::make_shared<clsObjKoma>(); }
};

} // namespace vantor
