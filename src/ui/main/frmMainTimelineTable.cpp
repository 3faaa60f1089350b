// The layer table under the mouse and the keys: a press picks the current
// layer or extends the selected rows, the visibility and folder boxes
// toggle on release, a press on a selected row drags the rows (Ctrl
// copies) to where they drop, a drag extends the selection and scrolls,
// a double click opens the layer's properties, the right button opens the
// table's menu; and the line-scale panel, which closes when the pointer
// leaves it.
#include "ui/main/frmMain.h"

#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "project/LayerEdits.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/main/DragSession.h"
#include "ui/main/LayerTableRows.h"
#include "ui/main/MainMenus.h"

#include <QCheckBox>
#include <QScrollBar>

#include <cmath>

namespace vantor {

namespace {
constexpr int HeaderBottom = 26; // presses at or above this y are on the header band
// The height of a table row in pixels, used to size and place the outline of dragged rows; three
// rows make 54.
constexpr int RowPitch = 18;
constexpr VbColor DropMarkColor = vbRGB(170, 170, 170);
constexpr int DropMarkWidth = 3;

int whole(float v) { return int(std::lround(v)); }
} // namespace

// ---- press, move, release ----

void frmMain::picDataTbl_MouseDown(int button, int shift, float fx, float fy)
{
    const int x = whole(fx), y = whole(fy);
    if (button == 2) {
        // The selection stays; the menu's items follow it.
        popupMenu(QStringLiteral("mnuDataTbl"), m_picDataTbl, x, y);
        return;
    }
    if (button != 1)
        return;
    // The row whose box was pressed, or 0 for none. It is cleared ahead of the checks below, so a
    // release after an early return does not act on an older press.
    m_boxRow = 0;
    if (!m_state.EditLayer || !m_state.colEditLayer)
        return;
    // picDataTbl_MouseMove counts this down and drops that one move, so the first move after a
    // press does not extend the selection.
    m_pressSkip = 1;
    LayerCollection &layers = *m_state.colEditLayer;
    // The header band and the space below the rows stand for the first and the last shown row.
    const auto pickEnd = [&](qint32 index) {
        // The shown range can lie outside the collection, for example when there are no layers,
        // and then the press does nothing.
        if (index < 1 || index > layers.Count())
            return;
        // Shift moves only the second end and leaves the current layer alone. Without Shift the
        // row becomes the sole selection, unless it already is.
        if (shift == 1) {
            if (m_state.SelIndex2 != index) {
                m_state.SelIndex2 = index;
                RedrawLayerSelection();
            }
        } else if (!(m_state.SelIndex1 == index && m_state.SelIndex2 == index)) {
            ValidateFocusedInput();
            ChangeSelectIndex(index, 0, 1);
        }
    };
    if (y <= HeaderBottom) {
        pickEnd(m_dispTopIndex);
        return;
    }
    qint32 i = 0, part = 0;
    if (!LayerTableRows::TargetRow(layers, m_dispTopIndex, m_dispBottomIndex, y, i, part)) {
        pickEnd(m_dispBottomIndex);
        return;
    }
    const qint32 code = layers.Item(i)->CheckBoundsDataTbl(x, y);
    // These are the two boxes that picDataTbl_MouseUp toggles. The press only notes the row and
    // leaves the selection alone.
    if (code == 2 || code == 6) {
        m_boxRow = i;
        return;
    }
    if (shift == 1) {
        if (m_state.SelIndex2 != i) {
            m_state.SelIndex2 = i;
            RedrawLayerSelection();
        }
    } else if (x < 0) {
        // The timeline's press handler passes x as -1. Its release goes to the timeline and not to
        // this table, so the layer has to change here and now.
        if (i != m_state.SelIndex1) {
            ValidateFocusedInput();
            ChangeSelectIndex(i, 0, 1);
        }
    } else if (code != 0 && IsSelectedRow(i)) {
        // Only a press on a row that is already selected starts a row drag; on other rows the same
        // movement extends the selection.
        startRowDrag(i, shift, y);
    } else if (!IsSelectedRow(i)) {
        // The current layer follows on release, so a drag selects from here.
        m_state.SelIndex1 = m_state.SelIndex2 = i;
        // SelIndex1 now differs from the current layer, and that difference is what
        // picDataTbl_MouseUp looks for.
        RedrawLayerSelection();
    }
}

void frmMain::picDataTbl_MouseMove(int button, int shift, float fx, float fy)
{
    Q_UNUSED(shift);
    Q_UNUSED(fx);
    int y = whole(fy);
    // A pressed box and a running row drag both keep the selection from following the pointer.
    if (button != 1 || m_boxRow != 0 || !m_state.EditLayer || m_rowDrag)
        return;
    if (m_pressSkip != 0) {
        --m_pressSkip;
        return;
    }
    LayerCollection &layers = *m_state.colEditLayer;
    if (y <= HeaderBottom) {
        if (m_vscDataTbl->value() > m_vscDataTbl->minimum())
            m_vscDataTbl->setValue(m_vscDataTbl->value() - 1);
        // Brought down to the first line under the header, so that the search below finds the top
        // shown row while the pointer is above it.
        y = HeaderBottom + 1;
    } else if (m_dispBottomIndex >= 1 && m_dispBottomIndex <= layers.Count() &&
               y >= layers.Item(m_dispBottomIndex)->Top()) {
        // Reaching the last shown row is enough to scroll, one row for each move event.
        if (m_vscDataTbl->value() < m_vscDataTbl->maximum())
            m_vscDataTbl->setValue(m_vscDataTbl->value() + 1);
        // A pointer below the table is brought back to its last pixel line, so a row can still be
        // found there.
        if (y >= m_picDataTbl->innerHeight())
            y = m_picDataTbl->innerHeight() - 1;
    }
    qint32 i = 0, part = 0;
    if (LayerTableRows::TargetRow(layers, m_dispTopIndex, m_dispBottomIndex, y, i, part) && i != m_state.SelIndex2) {
        m_state.SelIndex2 = i;
        RedrawLayerSelection();
    }
}

void frmMain::picDataTbl_MouseUp(int button, int shift, float fx, float fy)
{
    Q_UNUSED(shift);
    const int x = whole(fx), y = whole(fy);
    if (button != 1 || !m_state.colEditLayer)
        return;
    LayerCollection &layers = *m_state.colEditLayer;
    if (m_boxRow != 0) {
        const qint32 i = m_boxRow;
        // The layers may have become fewer since the press.
        if (i > layers.Count())
            return;
        const std::shared_ptr<clsLayer> layer = layers.Item(i);
        // The release must land on the pressed row; its point picks the box.
        if (layer->CheckRow(y) == 0)
            return;
        switch (layer->CheckBoundsDataTbl(x, y)) {
        case 2:
            layer->setVisible(true, !layer->Visible(true));
            // A folder's switch redraws the whole table and the canvas, while a plain layer needs
            // only its own row drawn again.
            if (layer->isFolderLayer()) {
                DispDataTbl();
                ShowEditSWFBitmap(0);
            } else {
                layer->ReDrawData(m_picDataTbl->image(), i == m_state.SelIndex1 ? -1 : 0);
                m_picDataTbl->Refresh();
                // With the current row at 3, switching row 2 always refreshes the canvas, but
                // switching row 5 does so only while the box for back layers is checked.
                if (i <= m_state.SelIndex1 || chkVisibleBackLayer()->isChecked())
                    ShowEditSWFBitmap(0);
            }
            AddUndoRedoData(1, QString());
            break;
        case 6:
            if (const auto folder = layer->Folder()) {
                folder->setExpand(!folder->Expand());
                DispDataTbl();
                AddUndoRedoData(1, QString());
            }
            break;
        default:
            break;
        }
        return;
    }
    if (!m_state.EditLayer)
        return;
    // Finishes a press that moved the selection without changing the current layer. After a Shift
    // press SelIndex1 still names the current layer, so nothing is switched.
    if (m_state.SelIndex1 >= 1 && m_state.SelIndex1 <= layers.Count() &&
        layers.Item(m_state.SelIndex1) != m_state.EditLayer) {
        ValidateFocusedInput();
        // A drag down from row 3 to row 6 passes a count of 4.
        ChangeSelectIndex(m_state.SelIndex1, 0, m_state.SelIndex2 - m_state.SelIndex1 + 1);
    }
}

void frmMain::picDataTbl_DblClick()
{
    const auto &layer = m_state.EditLayer;
    // A double click on a box has already toggled it, so it does not open the properties as well.
    if (!layer || m_boxRow != 0 || m_rowDrag)
        return;
    if (layer->SymbolData() && layer->SymbolData()->eType() == SymbolTypeCode::BackGround)
        return;
    mnuLayerProperty_Click();
}

// ---- keys ----

void frmMain::stepLayerRow(int direction)
{
    if (!m_state.colEditLayer)
        return;
    const LayerCollection &layers = *m_state.colEditLayer;
    qint32 i = m_state.SelIndex1 + direction;
    // Passes over the layers whose Expand(0) is false: from 2, with 3 and 4 such layers, a step
    // down lands on 5. If the search runs off either end, the selection stays as it is.
    while (i >= 1 && i <= layers.Count() && !layers.Item(i)->Expand(0))
        i += direction;
    if (i < 1 || i > layers.Count())
        return;
    ChangeSelectIndex(i, 0, 1);
    const qint32 row = layers.Item(m_state.SelIndex1)->row();
    // Scrolls just far enough: a row above the view becomes the top one and a row below it the
    // bottom one. With a page of 10, row 25 sets the bar to 16.
    if (m_state.SelIndex1 < m_dispTopIndex)
        m_vscDataTbl->setValue(row);
    else if (m_state.SelIndex1 > m_dispBottomIndex)
        m_vscDataTbl->setValue(row - m_vscDataTbl->pageStep() + 1);
}

void frmMain::picDataTbl_KeyDown(int keyCode, int shift)
{
    if (shift != 0)
        return;
    switch (keyCode) {
    case 46:
        // CanRemoveLayer is asked only when a single row is selected.
        if (m_state.SelIndex1 != m_state.SelIndex2 || CanRemoveLayer())
            mnuRemoveLayer_Click();
        break;
    case 38:
    case 40:
        stepLayerRow(keyCode == 38 ? -1 : 1);
        break;
    case 27:
        // Escape shrinks the selection to its first end, which leaves the current layer alone.
        if (m_state.SelIndex2 != m_state.SelIndex1) {
            m_state.SelIndex2 = m_state.SelIndex1;
            RedrawLayerSelection();
        }
        break;
    default:
        break;
    }
}

// ---- the row drag ----

void frmMain::startRowDrag(qint32 index, int shift, int y)
{
    const clsLayer &pressed = *m_state.colEditLayer->Item(index);
    const qint32 first = GetFirstSelectedRow(), last = GetLastSelectedRow();
    const int height = (last - first + 1) * RowPitch;
    // Counted from the pressed row, whose place is known: with its top at 80, its row 4 and the
    // first selected row 2, the outline starts at 44.
    const int top = pressed.Top() + (first - pressed.row()) * RowPitch;
    // Kept for the whole drag, so each move is worked out from the starting place and small errors
    // cannot add up.
    m_dragLabelTop = m_picDataTbl->y() + top + 1;
    m_lblDragItem->setGeometry(m_picDataTbl->x(), m_dragLabelTop, m_picDataTbl->width(), height + 1);
    m_lblDragItem->show();
    m_lblDragItem->raise();
    m_dropIndicator = LayerTableDropMark();
    m_overTable = false;
    m_rowDrag = new DragSession(m_picDataTbl, shift == 2);
    // Held in screen coordinates, as the drag session reports its points that way.
    m_dragStartY = m_picDataTbl->mapToGlobal(QPoint(0, y)).y();
    m_rowDrag->moved = [this](const QPoint &global, bool) { rowDragMoved(global); };
    m_rowDrag->ended = [this](const QPoint &global, bool dropped, bool copy) { rowDragEnded(global, dropped, copy); };
}

void frmMain::rowDragMoved(const QPoint &global)
{
    const QPoint p = m_picDataTbl->mapFromGlobal(global);
    // The outline of the dragged rows follows the pointer up and down.
    m_lblDragItem->move(m_lblDragItem->x(), m_dragLabelTop + (global.y() - m_dragStartY));
    const bool over = m_picDataTbl->rect().contains(p);
    if (over)
        picDataTbl_DragOver(p.x(), p.y(), 0);
    else if (m_overTable)
        picDataTbl_DragOver(p.x(), p.y(), 1);
    m_overTable = over;
}

void frmMain::rowDragEnded(const QPoint &global, bool dropped, bool copy)
{
    // Cleared first, because picDataTbl_MouseMove and picDataTbl_DblClick do nothing while it is
    // set.
    m_rowDrag = nullptr;
    m_lblDragItem->hide();
    const QPoint p = m_picDataTbl->mapFromGlobal(global);
    if (dropped && m_picDataTbl->rect().contains(p))
        picDataTbl_DragDrop(p.x(), p.y(), copy);
    else
        picDataTbl_DragOver(p.x(), p.y(), 1);
    m_overTable = false;
}

// Drawn in XOR mode, so drawing the same mark a second time removes it and no copy of the picture
// is needed. A y of 0 stands for no mark.
void frmMain::drawDropMark(const LayerTableDropMark &mark)
{
    if (mark.y == 0)
        return;
    QImage &image = m_picDataTbl->image();
    GdiPainter p(image);
    p.setXor(true);
    p.setPen(DropMarkColor, DropMarkWidth);
    if (mark.box) {
        p.setBrush(DropMarkColor);
        p.rectangle(0, mark.y, m_picDataTbl->innerWidth(), mark.bottom);
    } else {
        p.line(0, mark.y, m_picDataTbl->innerWidth(), mark.y);
    }
}

void frmMain::picDataTbl_DragOver(int x, int y, int state)
{
    Q_UNUSED(x);
    if (!m_state.colEditLayer)
        return;
    // State 1 takes the mark away; the other calls, with 0, move it to the pointer's row.
    if (state == 1) {
        if (m_dropIndicator.y != 0) {
            drawDropMark(m_dropIndicator);
            m_dropIndicator = LayerTableDropMark();
            m_picDataTbl->Refresh();
        }
        return;
    }
    const LayerCollection &layers = *m_state.colEditLayer;
    // One row a notification while the pointer stays at an end.
    if (y > HeaderBottom && m_dispBottomIndex >= 1 && m_dispBottomIndex <= layers.Count() &&
        y >= layers.Item(m_dispBottomIndex)->Top() && m_vscDataTbl->value() < m_vscDataTbl->maximum()) {
        m_vscDataTbl->setValue(m_vscDataTbl->value() + 1);
        // The scroll changes the picture, so the old mark is forgotten and not drawn again: in XOR
        // mode that would add a mark instead of removing one.
        m_dropIndicator = LayerTableDropMark();
    } else if (y <= HeaderBottom && m_vscDataTbl->value() > m_vscDataTbl->minimum()) {
        m_vscDataTbl->setValue(m_vscDataTbl->value() - 1);
        m_dropIndicator = LayerTableDropMark();
    }
    const LayerTableDropMark mark = LayerTableRows::IndicatorAt(
        layers, m_dispTopIndex, m_dispBottomIndex, y, m_state.colEditLayer == m_project.colMainLayer());
    // An unchanged mark must not be drawn again, since that would erase it.
    if (mark == m_dropIndicator)
        return;
    // The old mark goes before the new one is drawn; an empty mark draws nothing, so the first
    // call of a drag needs no special case.
    drawDropMark(m_dropIndicator);
    drawDropMark(mark);
    m_dropIndicator = mark;
    m_picDataTbl->Refresh();
}

void frmMain::picDataTbl_DragDrop(int x, int y, bool copy)
{
    // The mark is removed while the rows still stand where it was drawn.
    picDataTbl_DragOver(x, y, 1);
    if (x < 0 || x > m_picDataTbl->innerWidth() || !m_state.colEditLayer)
        return;
    const LayerTableRows::DropPosition drop =
        LayerTableRows::DropAt(*m_state.colEditLayer, m_dispTopIndex, m_dispBottomIndex, y);
    // A drop that moves nothing leaves no undo step.
    if (MoveLayers(drop.refAbove, drop.refBelow, drop.into, drop.below, copy))
        AddUndoRedoData(1, QString());
}

bool frmMain::MoveLayers(qint32 refAbove, qint32 refBelow, bool into, bool below, bool copy)
{
    if (!m_state.colEditLayer)
        return false;
    // The namespace is needed: inside the class the plain name finds this member function and not
    // the free one.
    const LayerMove move = vantor::MoveLayers(*m_state.colEditLayer, m_state.SelIndex1, m_state.SelIndex2, refAbove,
                                              refBelow, into, below, copy);
    if (!move.moved)
        return false;
    // Selects the layers at their new place, so the selection follows the rows that were moved or
    // copied.
    ChangeSelectIndex(move.selectIndex, 0, move.count);
    return true;
}

// Turns a drop point into a place for new symbol layers and clears the drop mark in each case. On
// false, the three results are left untouched.
bool frmMain::symbolDropPlace(int x, int y, qint32 &position, bool &into, bool &after)
{
    picDataTbl_DragOver(x, y, 1);
    // A class keeps only its script layers: symbols placed there would be
    // gone after saving.
    if (x < 0 || x > m_picDataTbl->innerWidth() || !m_state.colEditLayer || m_state.blCanvasHidden)
        return false;
    const LayerTableRows::DropPosition drop =
        LayerTableRows::DropAt(*m_state.colEditLayer, m_dispTopIndex, m_dispBottomIndex, y);
    // Below a row (past a collapsed folder's contents) is after the row there.
    position = drop.below ? drop.refBelow : drop.refAbove;
    into = drop.into;
    after = drop.below;
    return true;
}

qint32 frmMain::DropSymbolsOnLayerTable(const QList<qint32> &symbolIds, int y)
{
    qint32 position = 0;
    bool into = false, after = false;
    // symbolDropPlace comes first in the test, so the mark is cleared even when there are no
    // symbols to place. The x of 0 passes its width check, as only the height matters here.
    if (!symbolDropPlace(0, y, position, into, after) || symbolIds.isEmpty() || !AddToLayer)
        return 0;
    const qint32 added = AddToLayer(position, symbolIds, into, after);
    if (added != 0)
        AddUndoRedoData(1, QString());
    return added;
}

// ---- the line-scale panel ----

void frmMain::picLineScale_MouseMove(int button, float fx, float fy)
{
    // With the left button held the panel stays open, so a drag that begins in it may leave its
    // bounds.
    if (button == 1 || m_picLineScale->isHidden())
        return;
    const QPoint p(whole(fx), whole(fy));
    // The far edges count as outside: with a width of 100, x at 99 keeps the panel open and x at
    // 100 closes it.
    if (p.x() >= 0 && p.x() < m_picLineScale->innerWidth() && p.y() >= 0 && p.y() < m_picLineScale->innerHeight())
        return;
    m_picLineScale->hide();
    m_cmdShowLineScale->setBlSetCapture(true);
}

} // namespace vantor
