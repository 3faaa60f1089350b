#include "model/library/TimelineDefinition.h"

#include "foundation/TypedReference.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsUndoRedo.h"

namespace vantor {

TimelineDefinition::TimelineDefinition() : m_layers(std::make_shared<LayerCollection>()) {}

TimelineDefinition::~TimelineDefinition()
{
    m_undo.reset();
    ClearCollection(m_layers.get());
}

} // namespace vantor
