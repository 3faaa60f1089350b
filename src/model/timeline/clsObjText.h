#pragma once
// A placed text. Its effect runs letter by letter from the start.
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/clsObjEffectHolder.h"

namespace vantor {

class clsObjText : public clsObjEffectHolder {
public:
    clsObjText()
    {
        inEfElement().setApplyOneEnable(true);
        inEfElement().setBlApplyOne(true);
    }
    qint32 eType() const override { return SymbolTypeCode::Text; }

protected:
    std::shared_ptr<clsLayerObjElement> newOfSameClass() const override { return std::make_shared<clsObjText>(); }
};

} // namespace vantor
