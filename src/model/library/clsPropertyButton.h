#pragma once
// The definition of a button symbol: a library symbol for each of the up,
// over and down states and the hit area (or a rectangle generated from the
// up symbol), the over and down state transforms, and a 9-slice rectangle.
// The state symbols are stored by the project writer's index rows.
#include "foundation/ValueTypes.h"
#include "model/timeline/ModelRevision.h"
#include "model/library/Scale9Setting.h"
#include "model/library/CompactName.h"
#include "model/library/SymbolDefinition.h"
#include "model/library/clsButtonMatrix.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/SymbolTypeCode.h"

#include <memory>

namespace vantor {

struct LoopWalk;

class clsPropertyButton : public SymbolDefinition {
public:
    qint32 eType() const override { return SymbolTypeCode::Button; }
    QString TypeText() const override;

    QString ButtonName() const { return m_name.text(); }
    void setButtonName(const QString &v) { ModelRevision::Step(); m_name = v; }
    // The up symbol's size, 0 without one.
    bool HasSize() const override { return true; }
    qint32 Width() const override;
    qint32 height() const override;
    qint32 UpIndex() const { return indexOf(links().up); }
    qint32 DownIndex() const { return indexOf(links().down); }
    qint32 OverIndex() const { return indexOf(links().over); }
    qint32 HitTestIndex() const { return indexOf(links().hit); }
    // The state symbols' character IDs in the movie being written.
    qint32 UpID() const { return m_states ? m_states->upId : 0; }
    void setUpID(qint32 v) { ModelRevision::Step(); states().upId = v; }
    qint32 DownID() const { return m_states ? m_states->downId : 0; }
    void setDownID(qint32 v) { ModelRevision::Step(); states().downId = v; }
    qint32 OverID() const { return m_states ? m_states->overId : 0; }
    void setOverID(qint32 v) { ModelRevision::Step(); states().overId = v; }
    qint32 HitTestID() const { return m_states ? m_states->hitId : 0; }
    void setHitTestID(qint32 v) { ModelRevision::Step(); states().hitId = v; }
    std::shared_ptr<TimelineSymbol> UpSymbol() const override { return links().up; }
    void setUpSymbol(const std::shared_ptr<TimelineSymbol> &v) { ModelRevision::Step(); putLink(&Links::up, v); }
    const std::shared_ptr<TimelineSymbol> &DownSymbol() const { return links().down; }
    void setDownSymbol(const std::shared_ptr<TimelineSymbol> &v) { ModelRevision::Step(); putLink(&Links::down, v); }
    const std::shared_ptr<TimelineSymbol> &OverSymbol() const { return links().over; }
    void setOverSymbol(const std::shared_ptr<TimelineSymbol> &v) { ModelRevision::Step(); putLink(&Links::over, v); }
    const std::shared_ptr<TimelineSymbol> &HitTestSymbol() const { return links().hit; }
    void setHitTestSymbol(const std::shared_ptr<TimelineSymbol> &v) { ModelRevision::Step(); putLink(&Links::hit, v); }
    const SymbolPtr &AutoHitTestSymbol() const { return links().autoHit; }
    void setAutoHitTestSymbol(const SymbolPtr &v) { ModelRevision::Step(); putLink(&Links::autoHit, v); }
    // Makes AutoHitTestSymbol a new vector symbol (outside the library) of
    // one filled rectangle the up symbol's size, in twips, measured from a
    // sprite's base point. Nothing without an up symbol.
    void SetNewHitRect();
    bool blAutoHitTest() const { return m_autoHitTest; }
    void setblAutoHitTest(bool v) { ModelRevision::Step(); m_autoHitTest = v; }
    bool bl9Scale() const { return m_scale9.on(); }
    void setbl9Scale(bool v) { ModelRevision::Step(); m_scale9.setOn(v); }
    // The state transforms, each made when first asked for: a button read
    // with untransformed states holds none.
    const std::shared_ptr<clsButtonMatrix> &matrixUP() const { return made(states().up); }
    void setMatrixUP(const std::shared_ptr<clsButtonMatrix> &v) { ModelRevision::Step(); states().up = v; }
    const std::shared_ptr<clsButtonMatrix> &matrixDown() const { return made(states().down); }
    void setMatrixDown(const std::shared_ptr<clsButtonMatrix> &v) { ModelRevision::Step(); states().down = v; }
    const std::shared_ptr<clsButtonMatrix> &matrixOver() const { return made(states().over); }
    void setMatrixOver(const std::shared_ptr<clsButtonMatrix> &v) { ModelRevision::Step(); states().over = v; }
    // Left (XMin), top (YMin), right (XMax), bottom (YMax), twips.
    RECT Scale9Rect() const { return m_scale9.rect(); }
    void setScale9Rect(const RECT &r) { ModelRevision::Step(); m_scale9.setRect(r); }

    // True when a sprite shown in the states (up, over, down, hit area)
    // reaches itself; from a sprite's walk (target given), also when a state
    // shows the sprite whose layers are target. States without a symbol or
    // with another kind than a sprite are passed over.
    bool CkHasLoop(QString &path, qint32 level = 0, const LayerCollection *target = nullptr,
                   LoopWalk *walk = nullptr) const;

    // The name, the state symbols, the automatic hit flag and the down and
    // over transforms; the target keeps its 9-slice settings, IDs and up
    // transform.
    void CopyTo(std::shared_ptr<SymbolDefinition> &target) const override;
    void Load(clsCSV &csv) override;
    void Save(clsCSV &csv) const override;

private:
    // What only a transformed or written button needs, made when first
    // set or asked for: a library may hold a million buttons.
    struct States {
        std::shared_ptr<clsButtonMatrix> up, down, over;
        qint32 upId = 0, downId = 0, overId = 0, hitId = 0;
    };
    using MatrixSlot = std::shared_ptr<clsButtonMatrix> States::*;
    States &states() const;
    // The transform where made, none otherwise.
    const clsButtonMatrix *matrixIfMade(MatrixSlot which) const;
    static const std::shared_ptr<clsButtonMatrix> &made(std::shared_ptr<clsButtonMatrix> &matrix);
    static qint32 indexOf(const std::shared_ptr<TimelineSymbol> &symbol) { return symbol ? symbol->Index() : 0; }
    const SymbolDefinition *upDefinition() const;
    // The definition whose size the button takes: none for a loop of buttons.
    const SymbolDefinition *sizeDefinition() const;
    static bool IsMatrixSet(const clsButtonMatrix *matrix);
    void CopyMatrix(clsPropertyButton &target, MatrixSlot which) const;
    void LoadMatrix(clsCSV &csv, MatrixSlot which);
    void SaveMatrix(clsCSV &csv, MatrixSlot which) const;

    // The state symbols and the made hit area, made when one is set: a
    // library may hold very many buttons without any.
    struct Links {
        std::shared_ptr<TimelineSymbol> up, down, over, hit;
        SymbolPtr autoHit;
    };
    static const Links kNoLinks;
    const Links &links() const { return m_links ? *m_links : kNoLinks; }
    template <class T> void putLink(T Links::*member, const T &v)
    {
        if (!m_links) {
            if (!v)
                return;
            m_links = std::make_unique<Links>();
        }
        (*m_links).*member = v;
    }

    CompactName m_name;
    std::unique_ptr<Links> m_links;
    mutable std::unique_ptr<States> m_states;
    Scale9Setting m_scale9;
    bool m_autoHitTest = false;
};

} // namespace vantor
