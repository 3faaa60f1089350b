// Editing on the canvas: the left button drags the parts of the selection
// overlay (move, scale, rotate, control point, movement points), pans the
// view from empty canvas and selects another layer's object with a click;
// Alt and Ctrl+Alt clicks zoom around the mouse; the right button offers the
// movement-point commands; the hover shows pointer and status text. A drag
// changes the overlay's working copy only; the release writes it back with
// one undo step, Esc rebuilds the overlay from the model.
#include "ui/main/frmMain.h"

#include "foundation/Geometry.h"
#include "foundation/VBConvert.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsTweenPointData.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/frmInputXY.h"
#include "ui/main/CanvasView.h"
#include "ui/main/MainMenus.h"
#include "ui/main/clsEditBounds.h"
#include "ui/shell/FramePanel.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/ModalDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <limits>

namespace vantor {

namespace {
// A press or release carries one button, while a move carries a mask of those held, so moves test
// with & instead of ==.
constexpr int LeftButton = 1, RightButton = 2;
// Sums of modifier bits: Ctrl 2 and Alt 4 make 6. The handlers compare with ==, so one more
// modifier held down makes these tests fail.
constexpr int NoKeys = 0, CtrlKeys = 2, AltKeys = 4, CtrlAltKeys = 6;
constexpr int VkShift = 16, VkControl = 17, VkMenu = 18, VkEscape = 27;
// Values of the canvas's Tag, which carries the zoom direction from the press to
// ZoomCanvasAtCursor.
const QString ZoomIn = QStringLiteral("ZoomIn"), ZoomOut = QStringLiteral("ZoomOut");

// A scroll bar's value held to its range.
void setScrollValue(QScrollBar *bar, qint64 value)
{
    // Takes 64 bits and compares before the cast, so a large sum cannot wrap when narrowed to int.
    // With a range of 0 to 400, 450 becomes 400 and -20 becomes 0.
    if (value >= bar->maximum())
        bar->setValue(bar->maximum());
    else if (value <= bar->minimum())
        bar->setValue(bar->minimum());
    else
        bar->setValue(int(value));
}
} // namespace

clsEditBounds &frmMain::editBounds()
{
    return m_canvasView->EditBounds;
}

std::shared_ptr<clsLayerObjElement> frmMain::selectedElement() const
{
    // Returns the element in the model, reached through the selected span of the overlay's layer.
    // bounds.Element() is the working copy that drags change, and edits go from there to this one.
    // Null when there is no layer or no selected span.
    const std::shared_ptr<clsLayer> &layer = m_canvasView->EditBounds.EditLayer();
    const std::shared_ptr<clsLayerObject> span = layer ? layer->SelectObject() : nullptr;
    return span ? span->Element() : nullptr;
}

void frmMain::setCanvasPointer(qint32 pointer)
{
    // Remembered besides being shown, because panning and the modifier handling test which pointer
    // is active.
    m_canvasPointer = pointer;
    switch (pointer) {
    case clsEditBounds::PointerCustom:
        return; // MousePointer has loaded the picture
    case clsEditBounds::PointerSizeAll:
        m_picCanvas->setCursor(Qt::SizeAllCursor);
        break;
    case clsEditBounds::PointerSizeNESW:
        m_picCanvas->setCursor(Qt::SizeBDiagCursor);
        break;
    case clsEditBounds::PointerSizeNS:
        m_picCanvas->setCursor(Qt::SizeVerCursor);
        break;
    case clsEditBounds::PointerSizeNWSE:
        m_picCanvas->setCursor(Qt::SizeFDiagCursor);
        break;
    case clsEditBounds::PointerSizeWE:
        m_picCanvas->setCursor(Qt::SizeHorCursor);
        break;
    default:
        // An unknown value is recorded as the default pointer, so the tests against PointerDefault
        // agree with the arrow on screen.
        m_canvasPointer = clsEditBounds::PointerDefault;
        m_picCanvas->setCursor(Qt::ArrowCursor);
        break;
    }
}

// ---- the mouse ----

void frmMain::picCanvas_MouseDown(int button, int shift, float x, float y)
{
    // Decides what the press begins, in this order: a zoom click, a drag of the overlay, a click
    // on another layer's object, or a pan. The right button only opens a menu. Any earlier pan is
    // ended first.
    clsEditBounds &bounds = editBounds();
    m_panActive = false;
    if (button == LeftButton) {
        if (shift == AltKeys || shift == CtrlAltKeys) {
            // The direction must be in Tag before the zoom runs. It stays there until the release
            // or a double click clears it.
            m_picCanvas->Tag = shift == AltKeys ? ZoomIn : ZoomOut;
            ZoomCanvasAtCursor(x, y);
            return;
        }
        // With Ctrl there is no hit test: in the path view it moves the whole path, otherwise the
        // status becomes 0 and the press falls through to panning.
        if (shift == CtrlKeys)
            bounds.DragStatus =
                chkEditTweenLine()->isChecked() && bounds.EditLayer() ? qint32(clsEditBounds::HitMoveAll) : 0;
        else
            bounds.DragStatus = bounds.CkBounds(RoundedInt(x), RoundedInt(y));
        if (bounds.DragStatus != 0 && bounds.EditLayer()) {
            setCanvasPointer(bounds.MousePointer(bounds.DragStatus, m_picCanvas));
            bounds.InitDragPoint(x, y);
            // The fixed ratio is read from the model's element at the start of each drag, and
            // counts as off when there is none.
            const auto element = selectedElement();
            bounds.setBlFixedRatio(element && element->chkFixedRatio());
            return;
        }
        // A hit without a layer to edit cannot be dragged; the press then counts as one on empty
        // canvas.
        bounds.DragStatus = 0;
        // m_panActive stays false here, so moving before the release does not scroll. The release
        // does the selecting.
        if (shift == NoKeys && m_hoverLayerIndex != 0)
            return; // a click that selects another layer's object
        // Records the zoom, the press position and the scroll values at that moment. During the
        // pan, picCanvas_MouseMove hands over only the current mouse position and gets the new
        // scroll values back.
        const float zoom = canvasGeometry().ZoomFactor();
        m_dragMove.PolX = m_dragMove.PolY = true;
        m_dragMove.CellcX = m_dragMove.CellcY = zoom;
        m_dragMove.DragX = RoundedInt(x);
        m_dragMove.DragY = RoundedInt(y);
        m_dragMove.X = m_hscCanvas->value();
        m_dragMove.Y = m_vscCanvas->value();
        m_panActive = true;
        return;
    }
    if (button != RightButton || bounds.DragStatus != 0)
        return;
    // Tested again at the press, so the menu fits what lies under the mouse now.
    const qint32 code = bounds.CkBounds(RoundedInt(x), RoundedInt(y));
    const auto &element = bounds.Element();
    const bool pathMode = chkEditTweenLine()->isChecked();
    QMenu *menu = m_menus->menu(QStringLiteral("mnuCanvas"));
    // Both cases share one menu. With true it shows the commands for an existing point, with false
    // only the one that adds a point.
    const auto show = [this](bool pointItems) {
        for (const char *name : {"mnuChangeTPType", "mnuInputTweenPoint", "mnuLine6", "mnuRemoveTweenPoint",
                                 "mnuRemoveTPAll"})
            m_menus->action(QString::fromLatin1(name))->setVisible(pointItems);
        m_menus->action(QStringLiteral("mnuAddTweenPoint"))->setVisible(!pointItems);
    };
    // Point numbers start at 1: with three points, 1 to 3 pass. A number outside the working
    // copy's list falls through to the canvas's own menu.
    if (code == clsEditBounds::HitTweenPoint && element && bounds.TweenNum >= 1 &&
        bounds.TweenNum <= element->tpCount()) {
        // Type 1 is a curve point. The caption names the type the command would switch to, not the
        // present one.
        const bool curve = element->TweenPoint(bounds.TweenNum)->PointType() == 1;
        m_menus->action(QStringLiteral("mnuChangeTPType"))
            ->setText(curve ? QStringLiteral("直線ポイントにする") : QStringLiteral("曲線ポイントにする"));
        show(true);
    } else if (pathMode && (code == clsEditBounds::HitTweenSegment ||
                            (code == clsEditBounds::HitNone && element && element->tpCount() == 0))) {
        // A point can be added on a segment of the path, or on empty canvas while the path has no
        // points yet.
        show(false);
    } else {
        // Anywhere else the right button opens the canvas's own menu, the
        // one its corner button "※" opens.
        menu = m_menus->menu(QStringLiteral("mnuCanvasContect"));
    }
    if (menu)
        menu->popup(m_picCanvas->mapToGlobal(QPoint(RoundedInt(x), RoundedInt(y))));
}

void frmMain::picCanvas_MouseMove(int button, int shift, float x, float y)
{
    // With the left button down this continues a drag or a pan; otherwise it updates hover,
    // pointer and status text. picCanvas_MouseUp also calls it, with no button, to refresh these
    // after a drag.
    clsEditBounds &bounds = editBounds();
    const float zoom = canvasGeometry().ZoomFactor();
    if (button & LeftButton) {
        if (bounds.DragStatus != 0) {
            // A snap width of 0 means no snapping to the grid.
            const qint32 snap = chkGridAdsorp()->isChecked() ? m_state.GridWidth : 0;
            bounds.MoveDragPoint(x, y, zoom, qint16(shift), snap);
            ShowEditSwf2();
            return;
        }
        if (!m_panActive || m_canvasPointer != clsEditBounds::PointerDefault)
            return;
        // A pan goes on with Ctrl alone, or with no key while no other layer's object is hovered.
        // Ctrl is thus the way to pan from on top of an object.
        if (shift != CtrlKeys && !(shift == NoKeys && m_hoverLayerIndex == 0))
            return;
        // DragMove replaces h and v with the new positions, which may lie outside the range until
        // setScrollValue holds them to it.
        qint32 h = m_hscCanvas->value(), v = m_vscCanvas->value();
        m_dragMove.DragMove(RoundedInt(x), RoundedInt(y), h, v);
        {
            // Unblocked, each bar would redraw the view on its own, the first time with only one
            // axis moved.
            const QSignalBlocker blockH(m_hscCanvas), blockV(m_vscCanvas);
            setScrollValue(m_hscCanvas, h);
            setScrollValue(m_vscCanvas, v);
        }
        ShowEditSwf();
        return;
    }
    // Positions outside can arrive here, for example after a drag released beyond the edge. The
    // far edge is already outside: at a width of 640, x = 639 is still on the canvas and 640 is
    // not.
    if (x < 0 || x >= float(m_picCanvas->ScaleWidth()) || y < 0 || y >= float(m_picCanvas->ScaleHeight())) {
        picCanvas_Leave();
        return;
    }
    // Cleared before each test, so a hover from the last position does not linger when nothing is
    // found now.
    m_hoverLayerIndex = 0;
    if (bounds.DragStatus != 0)
        return;
    const bool pathMode = chkEditTweenLine()->isChecked();
    // These keys announce a pan or a zoom, so nothing is hit-tested. In the normal view the old
    // pointer and text are removed once; after that the pointer is the default and further moves
    // skip the redraw.
    if (shift == CtrlKeys || shift == AltKeys || shift == CtrlAltKeys) {
        if (!pathMode && m_canvasPointer != clsEditBounds::PointerDefault) {
            setCanvasPointer(clsEditBounds::PointerDefault);
            ShowStatusText(QString());
            ShowEditSwf2();
        }
        return;
    }
    const qint32 code = bounds.CkBounds(RoundedInt(x), RoundedInt(y));
    setCanvasPointer(bounds.MousePointer(code, m_picCanvas));
    // Gives the name of the hovered layer, or an empty text when there is no hover or its number
    // lies beyond the layer list.
    const auto selectText = [this]() -> QString {
        const auto &layers = m_state.colEditLayer;
        if (m_hoverLayerIndex == 0 || !layers || m_hoverLayerIndex > layers->Count())
            return QString();
        return QStringLiteral("選択：") + layers->Item(m_hoverLayerIndex)->LayerNameView() +
               QStringLiteral(" (Ctrl：キャンバス移動)");
    };
    // Other layers are tried only when the overlay itself is not hit, so the handles of the
    // selected object win over objects beneath them.
    if (code == clsEditBounds::HitNone)
        GetCanvasObjectAt(x, y);
    QString text;
    if (!pathMode) {
        switch (code) {
        case clsEditBounds::HitNone:
            text = selectText();
            break;
        case clsEditBounds::HitBody:
            text = QStringLiteral("移動 (Ctrl：キャンバス移動)");
            break;
        case clsEditBounds::HitControl:
            text = QStringLiteral("制御点移動");
            break;
        case clsEditBounds::HitRotate:
            text = QStringLiteral("回転");
            break;
        default:
            // Treats the corner codes and the four edge codes as one unbroken run of numbers; a
            // code inserted between them would get this text too.
            if (code >= clsEditBounds::HitCornerFirst && code <= clsEditBounds::HitEdgeFirst + 3)
                text = QStringLiteral("拡大/縮小 (Alt：制御点基準)");
            break;
        }
    } else if (code == clsEditBounds::HitTweenPoint) {
        const auto &element = bounds.Element();
        text = element && bounds.TweenNum >= 1 && bounds.TweenNum <= element->tpCount()
                   ? QStringLiteral("移動 (ダブルクリック：直線/曲線)")
                   : QStringLiteral("移動");
    } else if (code == clsEditBounds::HitTweenSegment) {
        text = QStringLiteral("ダブルクリック：移動点追加");
    } else {
        // In the path view, a hovered layer's name takes precedence over the hint for moving the
        // whole path.
        text = selectText();
        if (text.isEmpty())
            text = QStringLiteral("Ctrl：全体移動");
    }
    ShowStatusText(text);
    ShowEditSwf2();
}

void frmMain::picCanvas_MouseUp(int button, int shift, float x, float y)
{
    // Finishes what the left press began: it writes a changed drag back, or selects the object
    // that was clicked.
    if (button != LeftButton)
        return;
    clsEditBounds &bounds = editBounds();
    m_panActive = false;
    if (bounds.DragStatus != 0) {
        // A press and release that changed nothing writes nothing and adds no undo step.
        if (bounds.CkUpDate()) {
            std::shared_ptr<clsLayerObjElement> element = selectedElement();
            if (element) {
                // The working copy goes into the model first, because the panel, the render and
                // the undo step that follow are meant to reflect the new values.
                bounds.ElementCopyTo(element);
                if (FramePanel *panel = framePanel(FramePanelKind::Bitmap))
                    panel->ShowElementValues();
                ShowEditSWFBitmap2();
                AddUndoRedoData(1, QString());
            }
        }
        bounds.DragStatus = 0;
        // Refreshes hover, pointer and status text at the release point. DragStatus has to be 0 by
        // then, or the call would stop before its hit test.
        picCanvas_MouseMove(0, 0, x, y);
    } else if (shift == NoKeys && m_hoverLayerIndex != 0) {
        // Tested again at the release position; the hover is checked once more below, since the
        // mouse may have left the object.
        GetCanvasObjectAt(x, y);
        const auto &layers = m_state.colEditLayer;
        if (m_hoverLayerIndex != 0 && layers && m_hoverLayerIndex <= layers->Count()) {
            const std::shared_ptr<clsLayer> found = layers->Item(m_hoverLayerIndex);
            // The frame to look for in the clicked layer: the selected frame when the cursor's
            // frame is displayed, otherwise the start of the span selected in the current layer,
            // if there is one.
            qint32 frame = m_state.SelFrame1;
            if (!m_state.flgCursorFrameDisp) {
                const auto span = m_state.EditLayer ? m_state.EditLayer->SelectObject() : nullptr;
                frame = span ? span->StartFrame() : m_state.SelFrame1;
            }
            // Takes the first object that ends at or after the frame, which relies on the objects
            // being in time order. With end frames 10, 20 and 30, frame 15 gives the second
            // object; frame 31 gives none and the selection stays.
            qint32 chosen = 0;
            for (qint32 i = 1; i <= found->ObjectCount(); ++i)
                if (found->Object(i)->endFrame() >= frame) {
                    chosen = i;
                    break;
                }
            if (chosen != 0) {
                // The object is chosen within its layer before the layer itself becomes the
                // selected one.
                found->setSelectIndex(chosen);
                ChangeSelectIndex(m_hoverLayerIndex, 0, 1);
                m_hoverLayerIndex = 0;
                // Read after the selection changed, so this is meant to be the newly chosen layer.
                const std::shared_ptr<clsLayer> &current = m_state.EditLayer;
                if (current && current->Expand(0)) {
                    // Scrolls the layer table just far enough. A row above the view becomes the
                    // top one, a row below it the bottom one: row 30 with a page of 10 gives 30 -
                    // 10 + 1 = 21, showing rows 21 to 30.
                    if (m_state.SelIndex1 < m_dispTopIndex)
                        m_vscDataTbl->setValue(current->row());
                    else if (m_state.SelIndex1 > m_dispBottomIndex)
                        m_vscDataTbl->setValue(current->row() - m_vscDataTbl->pageStep() + 1);
                }
            }
        }
    }
    m_picCanvas->Tag.clear();
}

void frmMain::picCanvas_DblClick(float x, float y)
{
    clsEditBounds &bounds = editBounds();
    // The toolkit reports the second press of a double click as a press
    // of its own; the drag or pan it began ends here unwritten.
    bounds.DragStatus = 0;
    m_panActive = false;
    // Movement points need the path view and a tweened span with another object after it; the last
    // object of a layer has none to move towards.
    const std::shared_ptr<clsLayer> &layer = m_state.EditLayer;
    const auto span = layer ? layer->SelectObject() : nullptr;
    if (chkEditTweenLine()->isChecked() && span && span->blTween() && layer->SelectIndex() < layer->ObjectCount()) {
        const auto &element = bounds.Element();
        // LocalStatus tells which part of the overlay was hit, so the double click follows the
        // same cases as the right-button menu.
        switch (bounds.LocalStatus) {
        case clsEditBounds::HitTweenPoint:
            if (element && bounds.TweenNum >= 1 && bounds.TweenNum <= element->tpCount()) {
                mnuChangeTPType_Click();
            }
            break;
        case clsEditBounds::HitTweenSegment:
            mnuAddTweenPoint_Click();
            break;
        case clsEditBounds::HitNone:
            // Off the path, a double click adds a point only while the path has none.
            if (element && element->tpCount() == 0)
                mnuAddTweenPoint_Click();
            break;
        default:
            break;
        }
        return;
    }
    // A tag still set means the press was a zoom click, so the double click zooms again in that
    // direction.
    if (!m_picCanvas->Tag.isEmpty()) {
        ZoomCanvasAtCursor(x, y);
        m_picCanvas->Tag.clear();
    }
}

// ---- the keys ----

void frmMain::picCanvas_KeyPress(int key)
{
    clsEditBounds &bounds = editBounds();
    if (key != VkEscape || bounds.DragStatus == 0)
        return;
    // The view redraw takes a fresh copy of the element from the model, so
    // the cancelled drag is never written back.
    bounds.DragStatus = 0;
    bounds.LocalStatus = 0;
    m_panActive = false;
    // The full view redraw is needed here. ShowEditSwf2 is what the drag itself draws with, so it
    // would go on showing the changed copy.
    ShowEditSwf();
}

void frmMain::picCanvas_KeyDown(int key, int shift)
{
    clsEditBounds &bounds = editBounds();
    // During a drag the modifiers belong to the drag: each move passes them to MoveDragPoint.
    if (bounds.DragStatus != 0)
        return;
    if (key == VkControl && shift == CtrlKeys) {
        if (chkEditTweenLine()->isChecked()) {
            // Marks the whole path as the part to be moved. The test for the mark already being
            // set keeps a held, repeating Ctrl key from redrawing each time.
            if (bounds.EditLayer() && bounds.LocalStatus != clsEditBounds::HitMoveAll) {
                bounds.LocalStatus = clsEditBounds::HitMoveAll;
                setCanvasPointer(bounds.MousePointer(clsEditBounds::HitMoveAll, m_picCanvas));
                ShowEditSwf2();
            }
        } else if (bounds.LocalStatus != 0) {
            // In the normal view Ctrl means panning, so the highlighted part is released.
            bounds.LocalStatus = 0;
            setCanvasPointer(clsEditBounds::PointerDefault);
            ShowEditSwf2();
        }
        return;
    }
    // With Alt a click zooms, so the overlay part is no longer the target and its mark goes.
    if ((key == VkShift || key == VkMenu) && (shift == AltKeys || shift == CtrlAltKeys) && bounds.LocalStatus != 0) {
        bounds.LocalStatus = 0;
        setCanvasPointer(clsEditBounds::PointerDefault);
        ShowEditSwf2();
    }
}

void frmMain::picCanvas_LostFocus()
{
    clsEditBounds &bounds = editBounds();
    // Clears one thing per call, the hover before the hit mark. With neither set there is nothing
    // to redraw.
    if (m_hoverLayerIndex != 0)
        m_hoverLayerIndex = 0;
    else if (bounds.LocalStatus != 0)
        bounds.LocalStatus = 0;
    else
        return;
    ShowEditSwf2();
}

// ---- zoom around the mouse ----

void frmMain::ZoomCanvasAtCursor(float x, float y)
{
    // Steps one entry through the zoom list in the direction given by Tag and shifts the scroll
    // values so that the point under the mouse stays in place. This relies on the list running
    // from small to large zooms.
    const int index = m_cboCanvasScale->currentIndex();
    const int count = m_cboCanvasScale->count();
    if (index < 0)
        return;
    const CanvasGeometry view = canvasGeometry();
    const double s = view.ZoomFactor();
    const double px = RoundedInt(x), py = RoundedInt(y);
    // The mouse's distance from the middle of the canvas, converted to stage units. At a width of
    // 800, x = 600 and zoom 200, this is (600 - 400) * 100 / 200 = 100.
    const double dx = RoundedInt((px - double(view.scaleWidth / 2)) * 100.0 / view.zoomValue);
    const double dy = RoundedInt((py - double(view.scaleHeight / 2)) * 100.0 / view.zoomValue);
    const auto factorAt = [this](int i) {
        const int value = m_cboCanvasScale->itemData(i).toInt();
        return value > 0 ? value / 100.0 : 1.0;
    };
    int next = -1;
    // 64 bits leave room for the shift to be added before the values are held to the range.
    qint64 h = m_hscCanvas->value(), v = m_vscCanvas->value();
    if (m_picCanvas->Tag == ZoomIn && index + 1 < count) {
        next = index + 1;
        // Going from 100 to 200 percent, f = (2 - 1) / 2 = 0.5. A point 100 units from the middle
        // shifts the scroll by 50; it was 100 * 1 pixels away and is now (100 - 50) * 2 = 100.
        const double s2 = factorAt(next), f = (s2 - s) / s2;
        h += RoundedInt(f * dx);
        v += RoundedInt(f * dy);
    } else if (m_picCanvas->Tag == ZoomOut && index > 0) {
        next = index - 1;
        // Going from 200 to 100 percent, f = (2 - 1) / 1 = 1. A point 100 units away shifts the
        // scroll back by 100; it was 100 * 2 pixels away and is now (100 + 100) * 1 = 200.
        const double s2 = factorAt(next), f = (s - s2) / s2;
        h -= RoundedInt(f * dx);
        v -= RoundedInt(f * dy);
    }
    // At either end of the list, or with no tag set, neither scroll position nor zoom changes.
    if (next < 0)
        return;
    {
        const QSignalBlocker blockH(m_hscCanvas), blockV(m_vscCanvas);
        setScrollValue(m_hscCanvas, h);
        setScrollValue(m_vscCanvas, v);
    }
    // Comes last and unblocked: the change of index makes cboCanvasScale_Click redraw once, with
    // the new scroll values already in place.
    m_cboCanvasScale->setCurrentIndex(next);
}

// ---- movement points ----

void frmMain::registerTweenPointCommands()
{
    m_menus->setCommand(QStringLiteral("mnuAddTweenPoint"), [this] { mnuAddTweenPoint_Click(); });
    m_menus->setCommand(QStringLiteral("mnuChangeTPType"), [this] { mnuChangeTPType_Click(); });
    m_menus->setCommand(QStringLiteral("mnuInputTweenPoint"), [this] { mnuInputTweenPoint_Click(); });
    m_menus->setCommand(QStringLiteral("mnuRemoveTweenPoint"), [this] { mnuRemoveTweenPoint_Click(); });
    m_menus->setCommand(QStringLiteral("mnuRemoveTPAll"), [this] { mnuRemoveTPAll_Click(); });
}

namespace {
// The point TweenNum names, when the working copy has it: a stale number
// (the path changed since the hit test) must not reach the list.
std::shared_ptr<clsTweenPointData> namedPoint(const clsEditBounds &bounds)
{
    const auto &element = bounds.Element();
    if (!element || bounds.TweenNum < 1 || bounds.TweenNum > element->tpCount())
        return nullptr;
    // The point belongs to the working copy, so a caller that changes it still has to copy the
    // element to the model.
    return element->TweenPoint(bounds.TweenNum);
}
} // namespace

void frmMain::mnuAddTweenPoint_Click()
{
    clsEditBounds &bounds = editBounds();
    const auto &element = bounds.Element();
    std::shared_ptr<clsLayerObjElement> target = selectedElement();
    if (!element || !target)
        return;
    auto point = std::make_shared<clsTweenPointData>();
    const int zoomValue = m_cboCanvasScale->currentData().toInt();
    const double factor = 100.0 / (zoomValue > 0 ? zoomValue : 100);
    // Turns the hit position from screen pixels into units relative to the overlay's origin. With
    // HitPoint.x = 300, Left = 100 and zoom 200, it is (300 - 100) * 0.5 = 100.
    point->setX(float((bounds.HitPoint.x - bounds.Left) * factor));
    point->setY(float((bounds.HitPoint.y - bounds.Top) * factor));
    // Addtp gets the number of the point involved in the hit, or 0 when TweenNum names no point of
    // the path, as with an empty path.
    const qint32 before = bounds.TweenNum >= 1 && bounds.TweenNum <= element->tpCount() ? bounds.TweenNum : 0;
    element->Addtp(point, before);
    // The model must have the new path before the undo step is added.
    bounds.ElementCopyTo(target);
    // The old hit mark may no longer fit the changed path; the next mouse move sets a new one.
    bounds.LocalStatus = 0;
    ShowEditSwf2();
    AddUndoRedoData(1, QString());
}

void frmMain::mnuChangeTPType_Click()
{
    clsEditBounds &bounds = editBounds();
    const auto point = namedPoint(bounds);
    std::shared_ptr<clsLayerObjElement> target = selectedElement();
    if (!point || !target)
        return;
    // A type of 0 becomes 1, and any other value becomes 0.
    point->setPointType(point->PointType() != 0 ? 0 : 1);
    bounds.ElementCopyTo(target);
    bounds.LocalStatus = 0;
    ShowEditSwf2();
    AddUndoRedoData(1, QString());
}

void frmMain::mnuInputTweenPoint_Click()
{
    clsEditBounds &bounds = editBounds();
    const auto point = namedPoint(bounds);
    std::shared_ptr<clsLayerObjElement> target = selectedElement();
    if (!point || !target)
        return;
    {
        frmInputXY dialog(this);
        dialog.setX(point->X());
        dialog.setY(point->Y());
        runModal(dialog);
        // Cancelling, or confirming the same coordinates, changes neither the model nor the undo
        // list. The mark is cleared and the overlay redrawn in either case.
        if (!dialog.blCancel() && (dialog.X() != point->X() || dialog.Y() != point->Y())) {
            point->setX(dialog.X());
            point->setY(dialog.Y());
            bounds.ElementCopyTo(target);
            AddUndoRedoData(1, QString());
        }
    }
    bounds.LocalStatus = 0;
    ShowEditSwf2();
}

void frmMain::mnuRemoveTweenPoint_Click()
{
    clsEditBounds &bounds = editBounds();
    const auto &element = bounds.Element();
    const std::shared_ptr<clsLayerObjElement> target = selectedElement();
    // namedPoint also fails when there is no working element, so element can be used below.
    if (!namedPoint(bounds) || !target)
        return;
    element->Removetp(bounds.TweenNum);
    // Only the movement points go back to the model here, not the whole element.
    element->TPCopyTo(*target);
    bounds.LocalStatus = 0;
    ShowEditSwf2();
    AddUndoRedoData(1, QString());
}

void frmMain::mnuRemoveTPAll_Click()
{
    clsEditBounds &bounds = editBounds();
    const auto &element = bounds.Element();
    const std::shared_ptr<clsLayerObjElement> target = selectedElement();
    // With no points to remove, no undo step is added.
    if (!element || !target || element->tpCount() == 0)
        return;
    element->Cleartp();
    element->TPCopyTo(*target);
    bounds.LocalStatus = 0;
    ShowEditSwf2();
    AddUndoRedoData(1, QString());
}

} // namespace vantor
