#pragma once
// One snapshot of an undo history: the layers of the edited timeline, the
// symbol whose timeline it is (none for the main timeline) and the selection.
#include "model/timeline/TimelineSource.h"
#include "model/timeline/TimelineSymbol.h"

#include <QtGlobal>
#include <memory>

namespace vantor {

// What a step changed beside the edited timeline (the library, timelines
// that are not being edited): put back when the step is undone, done again
// when it is redone. Both run before the history restores its snapshot, so
// the snapshot's layers find their symbols in the library.
class UndoSideChange {
public:
    virtual ~UndoSideChange() = default;
    virtual void undo() = 0;
    virtual void redo() = 0;
};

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
    // Where the layers can be made again (colEditLayer being those layers
    // as they are now): a history keeps it in place of a copy of them.
    const std::shared_ptr<const TimelineSource> &layerSource() const { return m_layerSource; }
    void setLayerSource(std::shared_ptr<const TimelineSource> source) { m_layerSource = std::move(source); }
    // Shared by the copies of the snapshot; none for an ordinary step.
    const std::shared_ptr<UndoSideChange> &sideChange() const { return m_side; }
    void setSideChange(std::shared_ptr<UndoSideChange> change) { m_side = std::move(change); }

private:
    qint32 m_selIndex = 1;
    qint32 m_objIndex = 0;
    std::shared_ptr<clsLayer> m_editLayer;
    std::shared_ptr<LayerCollection> m_layers = std::make_shared<LayerCollection>();
    std::shared_ptr<TimelineSymbol> m_sprite;
    std::shared_ptr<UndoSideChange> m_side;
    std::shared_ptr<const TimelineSource> m_layerSource;
};

} // namespace vantor
