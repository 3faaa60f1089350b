#pragma once
// The definition of a sprite symbol: a movie clip with its own timeline of
// layers, its name, canvas size, base point and 9-slice rectangle, and the
// undo history used while its timeline is edited. The layers themselves are
// stored by the project writer after the symbol records.
#include "foundation/ValueTypes.h"
#include "model/timeline/ModelRevision.h"
#include "model/library/CompactName.h"
#include "model/library/Scale9Setting.h"
#include "model/library/TimelineDefinition.h"
#include "model/timeline/SymbolTypeCode.h"

#include <memory>

namespace vantor {

class clsFontAdmin;
struct LoopWalk;

class clsPropertySprite : public TimelineDefinition {
public:
    clsPropertySprite();

    qint32 eType() const override { return SymbolTypeCode::Sprite; }
    QString TypeText() const override;

    QString SpriteName() const { return m_name.text(); }
    void setSpriteName(const QString &v) { ModelRevision::Step(); m_name = v; }
    bool HasSize() const override { return true; }
    qint32 Width() const override { return m_width; }
    void setWidth(qint32 v) { ModelRevision::Step(); m_width = v; }
    qint32 height() const override { return m_height; }
    void setHeight(qint32 v) { ModelRevision::Step(); m_height = v; }
    qint32 baseX() const { return m_baseX; }
    void setBaseX(qint32 v) { ModelRevision::Step(); m_baseX = v; }
    qint32 baseY() const { return m_baseY; }
    void setBaseY(qint32 v) { ModelRevision::Step(); m_baseY = v; }
    POINT BasePoint() const { return POINT{m_baseX, m_baseY}; }
    void setBasePoint(POINT p)
    {
        ModelRevision::Step();
        m_baseX = p.x;
        m_baseY = p.y;
    }
    bool bl9Scale() const { return m_scale9.on(); }
    void setbl9Scale(bool v) { ModelRevision::Step(); m_scale9.setOn(v); }
    // Left, top, right, bottom in twips on the sprite's canvas.
    RECT Scale9Rect() const { return m_scale9.rect(); }
    void setScale9Rect(const RECT &r) { ModelRevision::Step(); m_scale9.setRect(r); }

    // True when the sprite reaches itself through the sprites and buttons
    // placed on its layers; path then lists the way, outermost first.
    // Callers give only path; the walk gives the rest.
    bool CkHasLoop(QString &path, qint32 depth = 0, const LayerCollection *rootLayers = nullptr,
                   LoopWalk *walk = nullptr) const;

    // Writes this process's preview movie (SymbolPreviewPath): frame 1
    // of all the layers at the sprite's size, 24 frames per second.
    void PreView(SymbolCollection &symbols, const std::shared_ptr<clsFontAdmin> &fontAdmin) const;
    // The same at another size (a size typed in the dialog and not yet
    // stored), leaving the definition as it is.
    void PreView(SymbolCollection &symbols, const std::shared_ptr<clsFontAdmin> &fontAdmin, qint32 width,
                 qint32 height) const;
    // Where PreView writes (host form).
    static QString PreviewPath();

    // Copies of the layers (folders linked again), no undo history.
    void CopyTo(std::shared_ptr<SymbolDefinition> &target) const override;
    void Load(clsCSV &csv) override;
    void Save(clsCSV &csv) const override;

private:
    bool FindLoopPath(QString &path, qint32 depth, const LayerCollection *rootLayers, LoopWalk &walk) const;

    CompactName m_name;
    qint32 m_width = 0;
    qint32 m_height = 0;
    qint32 m_baseX = 0;
    qint32 m_baseY = 0;
    Scale9Setting m_scale9;
};

} // namespace vantor
