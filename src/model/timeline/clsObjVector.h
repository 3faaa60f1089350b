#pragma once
// A placed vector image, with a per-placement four-corner free
// transformation (corners in twips of the image's space: 0 top-left,
// 1 top-right, 2 bottom-right, 3 bottom-left) and the divide option.
#include "foundation/ValueTypes.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/clsLayerObjElement.h"

#include <array>

namespace vantor {

class clsObjVector : public clsLayerObjElement {
public:
    qint32 eType() const override { return SymbolTypeCode::Vector; }

    // The distortion applies: switched on and given corners (0 or 2 not at (0, 0)).
    bool blFreeTransEx() const;
    bool blFreeTrans() const { return m_freeTrans; }
    void setBlFreeTrans(bool v) { ModelRevision::Step(); m_freeTrans = v; }
    bool blDivide() const { return m_divide; }
    void setBlDivide(bool v) { ModelRevision::Step(); m_divide = v; }
    // Corner 0 to 3; another index reads (0, 0) and writes nothing.
    POINT FreeTransPoint(int index) const;
    void setFreeTransPoint(int index, POINT p);

protected:
    std::shared_ptr<clsLayerObjElement> newOfSameClass() const override { return std::make_shared<clsObjVector>(); }
    void copyOwnTo(clsLayerObjElement &dest) const override;
    bool compareOwn(const clsLayerObjElement &other) const override;
    void saveOwn(clsCSV &csv) const override;
    void loadOwn(clsCSV &csv) override;

private:
    bool m_freeTrans = false;
    std::array<POINT, 4> m_corners{};
    bool m_divide = false;
};

} // namespace vantor
