#pragma once
// A placed movie (video), or an empty movie while blEmpty is set. The flag is
// not stored: the span's type code (MovieEmpty) brings it back, and Compare
// ignores it.
#include "model/timeline/ModelRevision.h"
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/clsLayerObjElement.h"

namespace vantor {

class clsObjMovie : public clsLayerObjElement {
public:
    qint32 eType() const override { return m_empty ? SymbolTypeCode::MovieEmpty : SymbolTypeCode::Movie; }
    void setBlEmpty(bool v) { ModelRevision::Step(); m_empty = v; }

protected:
    std::shared_ptr<clsLayerObjElement> newOfSameClass() const override { return std::make_shared<clsObjMovie>(); }
    void copyOwnTo(clsLayerObjElement &dest) const override
    {
        if (auto *movie = dynamic_cast<clsObjMovie *>(&dest))
            movie->m_empty = m_empty;
    }

private:
    bool m_empty = false;
};

} // namespace vantor
