#pragma once
// What the placed text and sprite objects share: an effect element of their
// own, compared, copied and stored after the element record.
#include "model/timeline/clsEffectElement.h"
#include "model/timeline/clsLayerObjElement.h"

namespace vantor {

class clsObjEffectHolder : public clsLayerObjElement {
public:
    // The same object every time; callers change its settings in place.
    clsEffectElement &inEfElement() const { return *m_effect; }

protected:
    clsObjEffectHolder() : m_effect(std::make_shared<clsEffectElement>()) {}
    void copyOwnTo(clsLayerObjElement &dest) const override;
    bool compareOwn(const clsLayerObjElement &other) const override;
    void saveOwn(clsCSV &csv) const override;
    void loadOwn(clsCSV &csv) override;

private:
    std::shared_ptr<clsEffectElement> m_effect;
};

} // namespace vantor
