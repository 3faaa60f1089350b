#pragma once
// A placed sprite (a symbol with a timeline of its own).
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/clsObjEffectHolder.h"

namespace vantor {

class clsObjSprite : public clsObjEffectHolder {
public:
    qint32 eType() const override { return SymbolTypeCode::Sprite; }

protected:
    std::shared_ptr<clsLayerObjElement> newOfSameClass() const override { return std::make_shared<clsObjSprite>(); }
};

} // namespace vantor
