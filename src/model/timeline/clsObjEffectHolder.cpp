#include "model/timeline/clsObjEffectHolder.h"

#include "model/timeline/ModelRevision.h"

namespace vantor {

void clsObjEffectHolder::copyOwnTo(clsLayerObjElement &dest) const
{
    // A destination of another kind takes the element part only.
    if (auto *holder = dynamic_cast<clsObjEffectHolder *>(&dest); holder && dest.eType() == eType())
        m_effect->CopyTo(*holder->m_effect);
}

bool clsObjEffectHolder::compareOwn(const clsLayerObjElement &other) const
{
    const auto *holder = dynamic_cast<const clsObjEffectHolder *>(&other);
    return holder && m_effect->Compare(*holder->m_effect);
}

void clsObjEffectHolder::saveOwn(clsCSV &csv) const
{
    m_effect->Save(csv);
}

void clsObjEffectHolder::loadOwn(clsCSV &csv)
{
    ModelRevision::Step();
    m_effect->Load(csv); // an empty cell here leaves the settings as created
}

} // namespace vantor
