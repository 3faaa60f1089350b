#pragma once
// A definition that owns a timeline of its own (sprites, classes): its layers
// and the undo history used while they are edited.
#include "model/timeline/ModelRevision.h"
#include "model/library/SymbolDefinition.h"
#include "model/timeline/TimelineSymbol.h"

#include <memory>

namespace vantor {

class clsUndoRedo;

class TimelineDefinition : public SymbolDefinition {
public:
    ~TimelineDefinition() override;

    bool hasColLayer() const override { return true; }
    // The layers, made when first asked for: a timeline read without layers
    // holds no collection.
    std::shared_ptr<LayerCollection> colLayer() const override;
    void setColLayer(std::shared_ptr<LayerCollection> layers) override { ModelRevision::Step(); m_layers = std::move(layers); }
    // The layers where made, none otherwise: for the walks over a whole
    // library, which must not make a collection for every timeline.
    const LayerCollection *layersIfMade() const { return m_layers.get(); }
    // None unless the project keeps an undo history for every sprite.
    const std::shared_ptr<clsUndoRedo> &cUndoRedo() const;
    void setCUndoRedo(const std::shared_ptr<clsUndoRedo> &v);

protected:
    // Starts with an empty timeline.
    TimelineDefinition();

    mutable std::shared_ptr<LayerCollection> m_layers;
    // Held apart, made when a history is set: most projects keep none per
    // sprite, and a library may hold a million sprites.
    std::unique_ptr<std::shared_ptr<clsUndoRedo>> m_undo;
};

} // namespace vantor
