#include "model/library/TimelineDefinition.h"

#include "foundation/TypedReference.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsUndoRedo.h"

namespace vantor {

TimelineDefinition::TimelineDefinition() = default;

std::shared_ptr<LayerCollection> TimelineDefinition::colLayer() const
{
    if (!m_layers)
        m_layers = std::make_shared<LayerCollection>();
    return m_layers;
}

TimelineDefinition::~TimelineDefinition()
{
    m_undo.reset();
    if (m_layers)
        m_layers->Clear();
}

} // namespace vantor
