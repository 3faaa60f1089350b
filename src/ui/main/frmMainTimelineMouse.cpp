// The timeline under the mouse and the keys: a press picks the current
// layer and frame, Shift extends the frames, Ctrl adds a key frame, a drag
// selects frames or moves the selected span (in span-drag mode, entered by
// a double click), the ruler scrubs the canvas through the frames, the
// pointer's key frame shows in a tip, the right button opens the menus.
#include "ui/main/frmMain.h"

#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjSound.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/main/EditMovieRender.h"
#include "ui/main/KeyFrameEditPanel.h"
#include "ui/main/MainMenus.h"
#include "ui/main/TimelineEvents.h"
#include "ui/main/TimelineRuler.h"

#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cmath>

namespace vantor {

namespace {
constexpr int RulerBottom = 26;   // the ruler is the band above this y
constexpr int AutoScrollEdge = 16; // a drag this near an end scrolls
constexpr VbColor ScrubLine = vbRGB(255, 0, 0);

// std::lround rounds halves away from zero, so 2.5 becomes 3 and -0.5 becomes -1, where a plain
// cast would cut both towards zero.
int whole(float v) { return int(std::lround(v)); }

// Tries the label, the action and the sound in turn, and the first that matches gives the text. A
// span holding none of them gives an empty string, which the tip shows as "[]".
QString spanTimeLineText(const clsLayerObject &span)
{
    if (auto label = span.ObjectAs<clsObjFrameLabel>())
        return label->TimeLineText();
    if (auto action = span.ObjectAs<clsObjFrameAction>())
        return action->TimeLineText();
    if (auto sound = span.ObjectAs<clsObjSound>())
        return sound->TimeLineText();
    return QString();
}

// The tip of a key frame: its kind, start and length, then its text or place.
QString keyFrameTip(const clsLayer &layer, const clsLayerObject &span)
{
    const auto &symbol = layer.SymbolData();
    if (!symbol)
        return QString();
    // A layer without a symbol, or of a type without key frames, gives an empty text, and
    // timeLineHover then clears the tip.
    const qint32 type = symbol->eTypeEx();
    if (!SymbolTypeCode::HasKeyFrames(type))
        return QString();
    // A span that starts at frame 5 and has a count of 10 adds " [5(10)]" to the type's text.
    QString text = symbol->TypeTextEx() + QStringLiteral(" [%1(%2)]").arg(span.StartFrame()).arg(span.DispCount());
    if (SymbolTypeCode::IsFrameEvent(type)) {
        text += QStringLiteral("\n[") + spanTimeLineText(span) + QLatin1Char(']');
    } else if (SymbolTypeCode::IsPlaced(type)) {
        // A span may have no element, and then the tip ends after its first line. The place is
        // printed with up to seven significant digits, so 12.5 stays "12.5".
        if (const auto element = span.Element())
            text += QStringLiteral("\nX：") + QString::number(double(element->X()), 'g', 7) + QStringLiteral(" Y：") +
                    QString::number(double(element->Y()), 'g', 7);
    }
    return text;
}
} // namespace

void frmMain::buildTimeLineInput()
{
    new TimelineEvents(*this, m_picDataTbl, m_picTimeLine, m_picLineScale, m_picLScLineScale);
    m_lblDragItem = new QWidget(m_client);
    m_lblDragItem->setObjectName(QStringLiteral("lblDragItem"));
    // The outline lies over the layer table during a row drag, so it must let mouse events through
    // to the widgets below.
    m_lblDragItem->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lblDragItem->setStyleSheet(QStringLiteral("#lblDragItem { border: 2px dotted rgb(64,64,64); }"));
    // A plain QWidget paints the border from its style sheet only with this attribute set.
    m_lblDragItem->setAttribute(Qt::WA_StyledBackground);
    m_lblDragItem->hide();
    // An AddToLayer that is already set is kept; placeSymbolLayers is only the default.
    if (!AddToLayer)
        AddToLayer = [this](qint32 position, const QList<qint32> &ids, bool blFolder, bool blAfter) {
            return placeSymbolLayers(position, ids, blFolder, blAfter);
        };
}

// True only for the exact first frame of a span of the current layer: with a span over 5 to 9,
// frame 5 gives true and frame 6 gives false. Without a current layer the answer is false.
bool frmMain::IsKeyFrameAt(qint32 frame) const
{
    const auto &layer = m_state.EditLayer;
    if (!layer)
        return false;
    for (const auto &span : layer->Spans())
        if (span->StartFrame() == frame)
            return true;
    return false;
}

// Paints straight into the timeline's image and does not remove an earlier line. The caller first
// restores or freezes the picture, or the red lines would pile up during a scrub.
void frmMain::drawScrubLine(int x)
{
    QImage &image = m_picTimeLine->image();
    GdiPainter p(image);
    p.setPen(ScrubLine);
    p.line(x, 0, x, image.height());
    m_picTimeLine->Refresh();
}

// Takes x and y in the coordinates of the widget given as over. A name without a menu does
// nothing, and the items are enabled or disabled before the menu shows, so they match the present
// selection.
void frmMain::popupMenu(const QString &name, QWidget *over, int x, int y)
{
    QMenu *menu = m_menus->menu(name);
    if (!menu)
        return;
    m_menus->refreshEnabled();
    menu->popup(over->mapToGlobal(QPoint(x, y)));
}

// ---- press ----

void frmMain::picTimeLine_MouseDown(int button, int shift, float fx, float fy)
{
    const int x = whole(fx), y = whole(fy);
    m_timeLineGesture = TimeLineGesture::None;
    // The cell width divides the pointer's x below, so it is kept at 1 or more.
    const qint32 cell = std::max(1, m_lscLineScale->Value());
    const qint32 first = m_hscTimeLine->value();

    if (y < RulerBottom) {
        if (button != 1 || !m_state.colEditLayer || m_state.colEditLayer->Count() == 0)
            return;
        m_timeLineGesture = TimeLineGesture::Prev;
        // Erasing the red line restores the timeline as it is now.
        m_picTimeLine->freezePicture();
        // With cells 10 wide, 5 as the first shown frame and x at 37, c is 3, the line goes to 34
        // in the middle of that cell, and the frame is 8.
        const qint32 c = std::max(0, x) / cell;
        drawScrubLine(c * cell + cell / 2 - 1);
        // The sum is made in 64 bits and capped, so a far scrolled timeline cannot overflow the
        // frame number.
        const qint32 frame = qint32(std::min<qint64>(qint64(c) + first, INT_MAX));
        if (frame != m_editMovie->DisplayedFrame())
            ShowEditSWFBitmap(frame);
        return;
    }

    if ((button != 1 && button != 2) || !m_state.EditLayer)
        return;
    std::shared_ptr<clsLayer> layer = m_state.EditLayer;
    // A press outside the dragged span ends span-drag mode, and the same press then goes on below
    // as an ordinary press on a row.
    if (layer->blMouseEdit() && layer->CheckBoundsTimeLine(x, y) == 0) {
        layer->setBlMouseEdit(false);
        m_picTimeLine->unsetCursor();
    }
    if (layer->blMouseEdit()) {
        // The drag starts from the span's own frames, whatever the keys did to the selection.
        const auto span = layer->SelectObject();
        if (span) {
            SetSelFrame(0, span->StartFrame());
            SetSelFrame(1, span->endFrame());
        }
        // The pointer's distance in pixels from the left edge of frame 1, scrolled cells included:
        // cell 10, first frame 5 and x 37 give 77. The value stays right when the timeline scrolls
        // during the drag.
        const qint64 absolute = (qint64(first) - 1) * cell + x;
        layer->SetMouseEditData(qint32(std::clamp<qint64>(absolute, INT_MIN, INT_MAX)), m_state.SelFrame1,
                                m_state.SelFrame2);
        m_timeLineGesture = TimeLineGesture::SelBounds;
    } else {
        bool otherRow = false;
        // A press on another row goes through the layer table's own press handler first. The x of
        // -1 makes it switch the current layer at once instead of waiting for a release or
        // starting a row drag. It is passed as a left press even for the right button.
        if (layer->CheckRow(y) == 0) {
            otherRow = true;
            m_timeLineGesture = TimeLineGesture::Disable;
            picDataTbl_MouseDown(1, shift, -1, float(y));
            // The table press may have changed the current layer, so the pointer taken before it
            // is out of date.
            layer = m_state.EditLayer;
        }
        // Called on both ways out of this branch, so a row switch refreshes the table and the
        // edited frame whichever way the press ends. A gesture still at Disable goes back to None.
        const auto finishOtherRow = [&] {
            if (!otherRow)
                return;
            if (m_timeLineGesture == TimeLineGesture::Disable)
                m_timeLineGesture = TimeLineGesture::None;
            DispDataTbl();
            ShowEditFrame();
        };
        // Checked again because the table press need not make this row current: with Shift it only
        // extends the selected rows.
        if (layer && layer->CheckRow(y) != 0) {
            const qint32 frame = layer->CheckFrame(x);
            // The selection can run backwards, as a drag to the left leaves SelFrame1 above
            // SelFrame2, so the ends are sorted before the range test.
            const qint32 a = std::min(m_state.SelFrame1, m_state.SelFrame2);
            const qint32 b = std::max(m_state.SelFrame1, m_state.SelFrame2);
            if (button == 2 && frame >= a && frame <= b) {
                // The menu opens on the selected frames as they are.
                finishOtherRow();
                return;
            }
            m_timeLineGesture = TimeLineGesture::SelRow;
            // The second end follows each press, while the first moves only without Shift. With
            // the first end at 5, a Shift press on frame 9 selects 5 to 9.
            SetSelFrame(1, frame);
            if (shift == 1) {
                DispEditTimeLine();
            } else {
                // For another row the table press runs this itself before it switches the layer.
                if (!otherRow)
                    ValidateFocusedInput();
                SetSelFrame(0, frame);
                if (shift == 2) {
                    // When no key frame is added, the moved selection still has to be drawn.
                    if (!AddKeyFrame())
                        DispEditTimeLine();
                } else {
                    const qint32 old = layer->SelectIndex();
                    // A press inside the span already selected leaves the index as it was, so
                    // redrawing the timeline is enough and the edited frame need not be loaded
                    // again.
                    if (layer->SetSelectIndex(frame) != old) {
                        ShowEditFrame();
                    } else {
                        DispEditTimeLine();
                        // Left out after a row switch, because finishOtherRow shows the edited
                        // frame anyway.
                        if (m_state.flgCursorFrameDisp && !otherRow)
                            ShowEditSWFBitmap(0);
                    }
                }
            }
        } else {
            ValidateFocusedInput();
        }
        finishOtherRow();
    }
    // Read from the state once more, since the press may have switched layers.
    // picTimeLine_DblClick later uses this point to choose the cursor.
    if (m_state.EditLayer) {
        m_state.EditLayer->setMouseDownX(x);
        m_state.EditLayer->setMouseDownY(y);
    }
}

// ---- move ----

void frmMain::picTimeLine_MouseMove(int button, int shift, float fx, float fy)
{
    Q_UNUSED(shift);
    const int x = whole(fx), y = whole(fy);
    if (button == 0) {
        timeLineHover(x, y);
        return;
    }
    if (button != 1 || !m_state.EditLayer)
        return;
    const std::shared_ptr<clsLayer> layer = m_state.EditLayer;
    bool scrolled = false;
    // Each move event near an end scrolls by one frame, so scrolling goes on only while the
    // pointer keeps moving.
    if (x < AutoScrollEdge) {
        if (m_hscTimeLine->value() > m_hscTimeLine->minimum()) {
            m_hscTimeLine->setValue(m_hscTimeLine->value() - 1);
            scrolled = true;
        }
    } else if (x > m_picTimeLine->innerWidth() - AutoScrollEdge) {
        // The bar's maximum grows to one page past its present value, so a drag can go beyond the
        // old end: value 50 with a page of 20 raises it to at least 70.
        const qint64 reach = std::min<qint64>(INT_MAX, qint64(m_hscTimeLine->value()) + m_hscTimeLine->pageStep());
        if (m_hscTimeLine->maximum() < reach)
            m_hscTimeLine->setMaximum(int(reach));
        if (m_hscTimeLine->value() < m_hscTimeLine->maximum()) {
            m_hscTimeLine->setValue(m_hscTimeLine->value() + 1);
            scrolled = true;
        }
    }
    // Read after the scroll above, so the pointer is matched to the cells now under it.
    const qint32 cell = std::max(1, m_lscLineScale->Value());
    const qint32 first = m_hscTimeLine->value();
    switch (m_timeLineGesture) {
    case TimeLineGesture::SelRow:
        // Only the second end moves; the first stays where the press put it, even when the pointer
        // passes to its left.
        SetSelFrame(1, layer->CheckFrame(x));
        DispEditTimeLine();
        break;
    case TimeLineGesture::SelBounds: {
        const qint64 absolute = (qint64(first) - 1) * cell + x;
        qint32 start = m_state.SelFrame1, end = m_state.SelFrame2;
        layer->MouseEditMove(qint32(std::clamp<qint64>(absolute, INT_MIN, INT_MAX)), start, end, m_lastFrame);
        SetSelFrame(0, start);
        SetSelFrame(1, end);
        DispEditTimeLine();
        break;
    }
    case TimeLineGesture::Prev: {
        const qint32 c = x < 0 ? 0 : x / cell;
        const qint32 frame = qint32(std::min<qint64>(qint64(c) + first, INT_MAX));
        // Without a scroll the line already stands in the right cell. After a scroll it has to be
        // drawn again even if the frame is the same.
        if (frame == m_editMovie->DisplayedFrame() && !scrolled)
            return;
        // A scroll changes the picture under the line, so that picture is frozen anew. Otherwise
        // Cls brings the frozen one back and so erases the old line.
        if (scrolled)
            m_picTimeLine->freezePicture();
        else
            m_picTimeLine->Cls();
        drawScrubLine(c * cell + cell / 2 - 1);
        if (frame != m_editMovie->DisplayedFrame())
            ShowEditSWFBitmap(frame);
        break;
    }
    default:
        break;
    }
}

// In span-drag mode this sets the cursor for the part of the span under the pointer and leaves the
// tip empty; otherwise it looks for the key frame under the pointer.
void frmMain::timeLineHover(int x, int y)
{
    const std::shared_ptr<clsLayer> &current = m_state.EditLayer;
    QString text;
    qint32 row = 0;
    if (current && current->blMouseEdit()) {
        switch (current->CheckBoundsTimeLine(x, y)) {
        case 1:
        case 3: m_picTimeLine->setCursor(Qt::SizeHorCursor); break;
        case 2: m_picTimeLine->setCursor(Qt::SizeAllCursor); break;
        default: m_picTimeLine->unsetCursor(); break;
        }
    } else if (current && m_state.colEditLayer) {
        const LayerCollection &layers = *m_state.colEditLayer;
        // Layers count from 1, and only the shown rows are searched, cut to the present count.
        for (qint32 i = std::max(1, m_dispTopIndex); i <= std::min(m_dispBottomIndex, layers.Count()); ++i) {
            const auto &layer = layers.Item(i);
            if (layer->CheckRow(y) == 0)
                continue;
            row = i;
            // Index 0 means that there is no key frame at x.
            if (const qint32 index = layer->GetCursorObjIndex(x))
                text = keyFrameTip(*layer, *layer->Object(index));
            break;
        }
    }
    // The row is compared as well, so moving between two rows with equal texts still sets the tip
    // again.
    if (text == m_timeLineTip && row == m_timeLineTipRow)
        return;
    m_timeLineTip = text;
    m_timeLineTipRow = row;
    m_picTimeLine->setToolTip(text);
}

// ---- release ----

void frmMain::picTimeLine_MouseUp(int button, int shift, float fx, float fy)
{
    const int x = whole(fx), y = whole(fy);
    if (button == 1) {
        if (!m_state.EditLayer)
            return;
        const std::shared_ptr<clsLayer> layer = m_state.EditLayer;
        // The gesture is not reset on release, because picTimeLine_DblClick accepts a double click
        // only while SelRow from its first press still stands.
        switch (m_timeLineGesture) {
        case TimeLineGesture::SelBounds: {
            const qint32 cell = std::max(1, m_lscLineScale->Value());
            const qint64 absolute = (qint64(m_hscTimeLine->value()) - 1) * cell + x;
            qint32 start = m_state.SelFrame1, end = m_state.SelFrame2;
            const bool changed =
                layer->MouseEditUp(qint32(std::clamp<qint64>(absolute, INT_MIN, INT_MAX)), start, end, m_lastFrame);
            SetSelFrame(0, start);
            SetSelFrame(1, end);
            // A drag that changed nothing just redraws the selection and leaves no undo step.
            if (!changed) {
                DispEditTimeLine();
                return;
            }
            m_keyFramePanel->showFrameNumbers();
            // The span's start is applied first, then the last frame is worked out again, and the
            // undo step comes at the end so that it follows the finished change.
            layer->ChangeStartFrame(layer->SelectIndex(), m_lastFrame);
            GetLastFrame();
            DispEditTimeLine();
            ShowEditSWFBitmap(0);
            AddUndoRedoData(1, QString());
            break;
        }
        case TimeLineGesture::Prev:
            DrawTimeLine(true);
            DispDataTbl();
            ShowEditSWFBitmap(0);
            break;
        case TimeLineGesture::SelRow:
            // The modifiers must match exactly. 6 is this 4 together with 2, the value the press
            // handler takes for Ctrl, so adding Shift as well does neither shift.
            if (shift == 4)
                mnuShiftFrames_Click(false, false);
            else if (shift == 6)
                mnuShiftFrames_Click(true, false);
            break;
        default:
            break;
        }
        return;
    }
    if (button != 2 || m_state.blCanvasHidden)
        return;
    // On the rows, the menu opens only over the current layer's row, which the press before it may
    // have just chosen.
    if (y < RulerBottom)
        popupMenu(QStringLiteral("mnuTimeLine2"), m_picTimeLine, x, y);
    else if (m_state.EditLayer && m_state.EditLayer->CheckRow(y) != 0)
        popupMenu(QStringLiteral("mnuTimeLine"), m_picTimeLine, x, y);
}

// ---- double click, focus, keys ----

void frmMain::picTimeLine_DblClick()
{
    const std::shared_ptr<clsLayer> layer = m_state.EditLayer;
    if (!layer || m_timeLineGesture != TimeLineGesture::SelRow)
        return;
    if (layer->isFolderLayer()) {
        if (const auto folder = layer->Folder()) {
            folder->setExpand(!folder->Expand());
            DispDataTbl();
            AddUndoRedoData(1, QString());
        }
        return;
    }
    // A class's record keeps one row a layer: its spans are not dragged.
    if (m_state.blCanvasHidden)
        return;
    // Takes the first span that holds SelFrame1, both ends included: with a span over 5 to 9 and
    // SelFrame1 at 7, frames 5 to 9 become selected. On a frame outside every span nothing
    // happens.
    for (const auto &span : layer->Spans()) {
        if (span->StartFrame() > m_state.SelFrame1 || m_state.SelFrame1 > span->endFrame())
            continue;
        SetSelFrame(0, span->StartFrame());
        SetSelFrame(1, span->endFrame());
        // The mode must be on before timeLineHover runs, as that sets a drag cursor only in this
        // mode. The gesture goes to None so that moves before the next press do not stretch the
        // selection.
        layer->setBlMouseEdit(true);
        m_timeLineGesture = TimeLineGesture::None;
        timeLineHover(layer->MouseDownX(), layer->MouseDownY());
        DispEditTimeLine();
        if (m_state.flgCursorFrameDisp)
            ShowEditSWFBitmap(0);
        return;
    }
}

// Also serves the Escape key, so both ways out of span-drag mode take the same steps.
void frmMain::picTimeLine_LostFocus()
{
    if (!m_state.EditLayer)
        return;
    m_state.EditLayer->setBlMouseEdit(false);
    m_picTimeLine->unsetCursor();
    DispEditTimeLine();
}

void frmMain::picTimeLine_KeyDown(int keyCode, int shift)
{
    if (shift != 0)
        return;
    const std::shared_ptr<clsLayer> layer = m_state.EditLayer;
    switch (keyCode) {
    case 27:
        picTimeLine_LostFocus();
        break;
    case 13:
        if (layer) {
            const qint32 old = layer->SelectIndex();
            // Enter selects the span at the first selected frame, and the edited frame is loaded
            // only if that is another span than before.
            if (layer->SetSelectIndex(m_state.SelFrame1) != old)
                ShowEditFrame();
        }
        break;
    case 46:
        if (CanCopyKeyFrames())
            mnuRemoveKeyFrames_Click();
        break;
    case 37:
    case 39: {
        if (!layer)
            return;
        const bool right = keyCode == 39;
        // The step is refused as a whole when either end has no room, which keeps the selection's
        // length: 1 to 4 does not become 1 to 3 on a step to the left.
        if (right ? (m_state.SelFrame1 >= INT_MAX || m_state.SelFrame2 >= INT_MAX)
                  : (m_state.SelFrame1 < 2 || m_state.SelFrame2 < 2))
            return;
        // The span no longer follows the selection: span-drag mode ends.
        if (layer->blMouseEdit()) {
            layer->setBlMouseEdit(false);
            m_picTimeLine->unsetCursor();
        }
        const qint32 d = right ? 1 : -1;
        SetSelFrame(0, m_state.SelFrame1 + d);
        SetSelFrame(1, m_state.SelFrame2 + d);
        DispEditTimeLine();
        if (m_state.flgCursorFrameDisp)
            ShowEditSWFBitmap(0);
        break;
    }
    case 38:
    case 40:
        stepLayerRow(keyCode == 38 ? -1 : 1);
        break;
    default:
        break;
    }
}

} // namespace vantor
