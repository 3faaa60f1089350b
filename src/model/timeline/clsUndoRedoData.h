#pragma once
// One snapshot of an undo history: the layers of the edited timeline, the
// symbol whose timeline it is (none for the main timeline) and the selection.
#include "model/timeline/TimelineSymbol.h"

#include <QtGlobal>
#include <memory>

namespace vantor {

class clsUndoRedoData {
public:
    // 1-based number of the current layer in colEditLayer.
    qint32 SelIndex() const { return m_selIndex; }
    void setSelIndex(qint32 v) { m_selIndex = v; }
    // The current layer's selected span.
    qint32 ObjIndex() const { return m_objIndex; }
    void setObjIndex(qint32 v) { m_objIndex = v; }
    // The current layer itself; set by restoring.
    const std::shared_ptr<clsLayer> &EditLayer() const { return m_editLayer; }
    void setEditLayer(std::shared_ptr<clsLayer> layer) { m_editLayer = std::move(layer); }
    // References, not copies.
    const std::shared_ptr<LayerCollection> &colEditLayer() const { return m_layers; }
    void setColEditLayer(std::shared_ptr<LayerCollection> layers) { m_layers = std::move(layers); }
    const std::shared_ptr<TimelineSymbol> &inSprite() const { return m_sprite; }
    void setInSprite(std::shared_ptr<TimelineSymbol> sprite) { m_sprite = std::move(sprite); }

private:
    qint32 m_selIndex = 1;
    qint32 m_objIndex = 0;
    std::shared_ptr<clsLayer> m_editLayer;
    std::shared_ptr<LayerCollection> m_layers = std::make_shared<LayerCollection>();
    std::shared_ptr<TimelineSymbol> m_sprite;
};

} // namespace vantor
