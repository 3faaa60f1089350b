#pragma once
// A definition that owns a timeline of its own (sprites, classes): its layers
// and the undo history used while they are edited.
#include "model/library/SymbolDefinition.h"
#include "model/timeline/TimelineSymbol.h"

#include <memory>

namespace vantor {

class clsUndoRedo;

class TimelineDefinition : public SymbolDefinition {
public:
    ~TimelineDefinition() override;

    bool hasColLayer() const override { return true; }
    std::shared_ptr<LayerCollection> colLayer() const override { return m_layers; }
    void setColLayer(std::shared_ptr<LayerCollection> layers) override { m_layers = std::move(layers); }
    const std::shared_ptr<clsUndoRedo> &cUndoRedo() const { return m_undo; }
    void setCUndoRedo(const std::shared_ptr<clsUndoRedo> &v) { m_undo = v; }

protected:
    // Starts with an empty timeline.
    TimelineDefinition();

    std::shared_ptr<LayerCollection> m_layers;
    std::shared_ptr<clsUndoRedo> m_undo;
};

} // namespace vantor
