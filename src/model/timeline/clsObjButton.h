#pragma once
// A placed button: the element and its type code.
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/clsLayerObjElement.h"

namespace vantor {

class clsObjButton : public clsLayerObjElement {
public:
    qint32 eType() const override { return SymbolTypeCode::Button; }

protected:
    std::shared_ptr<clsLayerObjElement> newOfSameClass() const override { return std::make_shared<clsObjButton>(); }
};

} // namespace vantor
