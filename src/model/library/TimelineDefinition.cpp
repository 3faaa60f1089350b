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

const std::shared_ptr<clsUndoRedo> &TimelineDefinition::cUndoRedo() const
{
    static const std::shared_ptr<clsUndoRedo> none;
    return m_undo ? *m_undo : none;
}

void TimelineDefinition::setCUndoRedo(const std::shared_ptr<clsUndoRedo> &v)
{
    if (!v && !m_undo)
        return;
    if (!m_undo)
        m_undo = std::make_unique<std::shared_ptr<clsUndoRedo>>();
    *m_undo = v;
}

TimelineDefinition::~TimelineDefinition()
{
    m_undo.reset();
    if (m_layers)
        m_layers->Clear();
}

} // namespace vantor
