/*
 * Holds a template's two collections, neither of which is ever null: the constructor creates both,
 * and a setter given null puts a new empty one in place.
 */
#include "model/timeline/clsEffectData.h"

#include "model/timeline/ModelRevision.h"

namespace vantor {

clsEffectData::clsEffectData()
    : m_layers(std::make_shared<LayerCollection>()), m_params(std::make_shared<EffectParamCollection>())
{
}

clsEffectData::~clsEffectData()
{
    m_layers->Clear();
    m_params->Clear();
}

void clsEffectData::setColLayer(std::shared_ptr<LayerCollection> v)
{
    ModelRevision::Step();
    // Setting the collection already held must stop here, or Clear would empty the very collection
    // being kept.
    if (v == m_layers)
        return;
    m_layers->Clear();
    m_layers = v ? std::move(v) : std::make_shared<LayerCollection>();
}

void clsEffectData::setColPrm(std::shared_ptr<EffectParamCollection> v)
{
    ModelRevision::Step();
    if (v == m_params)
        return;
    m_params->Clear();
    m_params = v ? std::move(v) : std::make_shared<EffectParamCollection>();
}

void clsEffectData::PrmInit()
{
    ModelRevision::Step();
    for (const auto &p : *m_params)
        p->setValue(p->DefValue());
}

} // namespace vantor
