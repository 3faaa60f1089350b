#pragma once
// The definition of a button symbol: a library symbol for each of the up,
// over and down states and the hit area (or a rectangle generated from the
// up symbol), the over and down state transforms, and a 9-slice rectangle.
// The state symbols are stored by the project writer's index rows.
#include "foundation/ValueTypes.h"
#include "model/library/SymbolDefinition.h"
#include "model/library/clsButtonMatrix.h"
#include "model/library/clsSymbolData.h"

namespace vantor {

struct LoopWalk;

class clsPropertyButton : public SymbolDefinition {
public:
    qint32 eType() const override { return 11; }
    QString TypeText() const override;

    const QString &ButtonName() const { return m_name; }
    void setButtonName(const QString &v) { m_name = v; }
    // The up symbol's size, 0 without one.
    bool HasSize() const override { return true; }
    qint32 Width() const override;
    qint32 height() const override;
    qint32 UpIndex() const { return indexOf(m_up); }
    qint32 DownIndex() const { return indexOf(m_down); }
    qint32 OverIndex() const { return indexOf(m_over); }
    qint32 HitTestIndex() const { return indexOf(m_hit); }
    qint32 UpID() const { return m_upId; }
    void setUpID(qint32 v) { m_upId = v; }
    qint32 DownID() const { return m_downId; }
    void setDownID(qint32 v) { m_downId = v; }
    qint32 OverID() const { return m_overId; }
    void setOverID(qint32 v) { m_overId = v; }
    qint32 HitTestID() const { return m_hitId; }
    void setHitTestID(qint32 v) { m_hitId = v; }
    std::shared_ptr<TimelineSymbol> UpSymbol() const override { return m_up; }
    void setUpSymbol(const std::shared_ptr<TimelineSymbol> &v) { m_up = v; }
    const std::shared_ptr<TimelineSymbol> &DownSymbol() const { return m_down; }
    void setDownSymbol(const std::shared_ptr<TimelineSymbol> &v) { m_down = v; }
    const std::shared_ptr<TimelineSymbol> &OverSymbol() const { return m_over; }
    void setOverSymbol(const std::shared_ptr<TimelineSymbol> &v) { m_over = v; }
    const std::shared_ptr<TimelineSymbol> &HitTestSymbol() const { return m_hit; }
    void setHitTestSymbol(const std::shared_ptr<TimelineSymbol> &v) { m_hit = v; }
    const SymbolPtr &AutoHitTestSymbol() const { return m_autoHit; }
    void setAutoHitTestSymbol(const SymbolPtr &v) { m_autoHit = v; }
    // Makes AutoHitTestSymbol a new vector symbol (outside the library) of
    // one filled rectangle the up symbol's size, in twips, measured from a
    // sprite's base point. Nothing without an up symbol.
    void SetNewHitRect();
    bool blAutoHitTest() const { return m_autoHitTest; }
    void setblAutoHitTest(bool v) { m_autoHitTest = v; }
    bool bl9Scale() const { return m_9scale; }
    void setbl9Scale(bool v) { m_9scale = v; }
    const std::shared_ptr<clsButtonMatrix> &matrixUP() const { return m_matrixUp; }
    void setMatrixUP(const std::shared_ptr<clsButtonMatrix> &v) { m_matrixUp = v; }
    const std::shared_ptr<clsButtonMatrix> &matrixDown() const { return m_matrixDown; }
    void setMatrixDown(const std::shared_ptr<clsButtonMatrix> &v) { m_matrixDown = v; }
    const std::shared_ptr<clsButtonMatrix> &matrixOver() const { return m_matrixOver; }
    void setMatrixOver(const std::shared_ptr<clsButtonMatrix> &v) { m_matrixOver = v; }
    // Left (XMin), top (YMin), right (XMax), bottom (YMax), twips.
    RECT Scale9Rect() const { return m_scale9; }
    void setScale9Rect(const RECT &r) { m_scale9 = r; }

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
    static qint32 indexOf(const std::shared_ptr<TimelineSymbol> &symbol) { return symbol ? symbol->Index() : 0; }
    const SymbolDefinition *upDefinition() const;
    static bool IsMatrixSet(const clsButtonMatrix &matrix);
    static void CopyMatrix(clsButtonMatrix &dest, const clsButtonMatrix &source);
    static void LoadMatrix(clsCSV &csv, clsButtonMatrix &matrix);
    static void SaveMatrix(clsCSV &csv, const clsButtonMatrix &matrix);

    QString m_name;
    std::shared_ptr<TimelineSymbol> m_up, m_down, m_over, m_hit;
    bool m_autoHitTest = false;
    SymbolPtr m_autoHit;
    qint32 m_upId = 0, m_downId = 0, m_overId = 0, m_hitId = 0;
    std::shared_ptr<clsButtonMatrix> m_matrixUp = std::make_shared<clsButtonMatrix>();
    std::shared_ptr<clsButtonMatrix> m_matrixDown = std::make_shared<clsButtonMatrix>();
    std::shared_ptr<clsButtonMatrix> m_matrixOver = std::make_shared<clsButtonMatrix>();
    bool m_9scale = false;
    RECT m_scale9{};
};

} // namespace vantor
