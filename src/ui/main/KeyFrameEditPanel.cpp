/*
 * Shows and edits the timing of the span selected in the edited layer: its start frame, length,
 * and the tween, fixed and visible flags. ShowEditFrame loads the controls from the span, and the
 * click handlers write them back to it. Both number boxes share one clsNumTextBox, which is bound
 * to a box with a fresh range when that box gets the focus and hands the typed value back through
 * Validate. The handlers also run as program changes, so the undo entry is added only for a user's
 * action, after the span has been changed.
 */
#include "ui/main/KeyFrameEditPanel.h"

#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjSound.h"
#include "model/timeline/clsUndoRedo.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/main/frmMain.h"
#include "ui/panels/FramePanels.h"
#include "ui/shell/FramePanel.h"
#include "ui/shell/HandlerErrors.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace vantor {

namespace {
// Frame numbers typed into the two boxes.
constexpr int MaxFrameNumber = 32767;
// The least top position of the strip, in pixels; placeStrip takes it in twips, hence the
// conversion in the constructor.
constexpr int DefaultBorderTop = 18;
constexpr int CaptionGap = 2;
// The strip's two rows and its columns.
constexpr int RowHeight = 20, Row2Top = 23;
constexpr int LabelLeft = 6, LabelWidth = 108, BoxLeft = 116, BoxWidth = 56;
constexpr int VisibleLeft = 182, FixedLeft = 240, CheckWidth = 84;
constexpr int StepLeft = 330, CopyLeft = 356, ButtonWidth = 24;

// A layer without symbol data gives 0 here, so callers can test the type without a null check of
// their own.
qint32 layerTypeEx(const clsLayer &layer)
{
    return layer.SymbolData() ? layer.SymbolData()->eTypeEx() : 0;
}

void setCheckedQuietly(QCheckBox *box, bool on)
{
    // Holds back the box's signals until the function returns, so loading a span into the strip is
    // not heard as a change.
    const QSignalBlocker quiet(box);
    box->setChecked(on);
}
} // namespace

KeyFrameEditPanel::KeyFrameEditPanel(frmMain &main, QWidget *editFrame)
    : QWidget(editFrame), m_main(main), m_inNumTextBox(std::make_unique<clsNumTextBox>())
{
    setObjectName(QStringLiteral("picEditFrameNum"));
    auto label = [this](const QString &text, int top) {
        auto *l = new QLabel(text, this);
        l->setGeometry(LabelLeft, top, LabelWidth, RowHeight);
        return l;
    };
    auto box = [this](const char *name, int top) {
        auto *b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(BoxLeft, top, BoxWidth, RowHeight);
        b->setAlignment(Qt::AlignRight);
        // The filter lets eventFilter see the box gain the focus, which is the moment its number
        // range is worked out.
        b->installEventFilter(this);
        return b;
    };
    auto check = [this](const char *name, const QString &caption, int left, int top) {
        auto *c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(left, top, CheckWidth, RowHeight);
        return c;
    };
    auto button = [this](const char *name, const QString &caption, int left, int top) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, top, ButtonWidth, RowHeight);
        // A button that takes no focus leaves the focus in the number box being edited when it is
        // clicked.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    m_lblSFrame = label(QStringLiteral("開始フレーム　　："), 0);
    m_lblFrameCnt = label(QStringLiteral("フレームカウント："), Row2Top);
    m_txtSFrame = box("txtSFrame", 0);
    m_txtFrameCnt = box("txtFrameCnt", Row2Top);
    m_chkObjVisible = check("chkObjVisible", QStringLiteral("有効"), VisibleLeft, 0);
    m_chkFixed = check("chkFixed", QStringLiteral("固定表示"), FixedLeft, 0);
    m_chkTween = check("chkTween", QStringLiteral("トゥイーン"), VisibleLeft, Row2Top);
    m_cmdPrevious = button("cmdEditObjPrevious", QStringLiteral("▲"), StepLeft, 0);
    m_cmdNext = button("cmdEditObjNext", QStringLiteral("▼"), StepLeft, Row2Top);
    m_cmdCopy[0] = button("cmdCopyLObject0", QStringLiteral("≫"), CopyLeft, 0);
    m_cmdCopy[0]->setToolTip(QStringLiteral("前のキーフレームの値をコピー"));
    m_cmdCopy[1] = button("cmdCopyLObject1", QStringLiteral("≪"), CopyLeft, Row2Top);
    m_cmdCopy[1]->setToolTip(QStringLiteral("後のキーフレームの値をコピー"));

    // clicked comes from the user only; the program sets the boxes quietly.
    connect(m_chkFixed, &QCheckBox::clicked, this,
            [this] { guarded(QStringLiteral("Sub chkFixed_Click()"), [this] { chkFixed_Click(true); }); });
    connect(m_chkTween, &QCheckBox::clicked, this,
            [this] { guarded(QStringLiteral("Sub chkTween_Click()"), [this] { chkTween_Click(true); }); });
    connect(m_chkObjVisible, &QCheckBox::clicked, this,
            [this] { guarded(QStringLiteral("Sub chkObjVisible_Click()"), [this] { chkObjVisible_Click(); }); });
    connect(m_cmdPrevious, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("Sub cmdEditObjPrevious_Click()"), [this] { cmdEditObjPrevious_Click(); });
    });
    connect(m_cmdNext, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdEditObjNext_Click()"), [this] { cmdEditObjNext_Click(); }); });
    for (int i = 0; i < 2; ++i)
        connect(m_cmdCopy[i], &QPushButton::clicked, this, [this, i] {
            // The index is captured by value, since the loop variable is gone by the time of the
            // click; 0 copies from the previous span and 1 from the next.
            guarded(QStringLiteral("Sub cmdCopyLObject_Click(%1)").arg(i), [this, i] { cmdCopyLObject_Click(i); });
        });
    // Which box was validated is not in the signal; the handler asks the shared number box for it.
    // The signal's flag is left untouched.
    connect(m_inNumTextBox.get(), &clsNumTextBox::Validate, this, [this](bool &) {
        guarded(QStringLiteral("Sub m_inNumTextBox_Validate()"), [this] { m_inNumTextBox_Validate(); });
    });
    // A first position for the time before a background panel can give the real border: 18 pixels
    // of border put the strip at 2 * 18 + 2 = 38.
    placeStrip(DefaultBorderTop * ScreenTwipsPerPixel);
    hide();
}

KeyFrameEditPanel::~KeyFrameEditPanel() = default;

void KeyFrameEditPanel::placeStrip(int borderTopTwips)
{
    // The border line runs through the middle of the docked panel's caption:
    // the strip starts below the whole caption, never over it.
    const int captionBottom = borderTopTwips > 0 ? 2 * borderTopTwips / ScreenTwipsPerPixel + CaptionGap : 0;
    // A border of zero or less gives a caption bottom of 0, and the default top of 18 then
    // applies.
    const int top = std::max(DefaultBorderTop, captionBottom);
    const int width = parentWidget() ? parentWidget()->width() : CopyLeft + ButtonWidth;
    // The strip is at least 356 + 24 + 6 = 386 pixels wide, so the copy buttons stay inside it
    // even when the parent is narrower.
    setGeometry(0, top, std::max(width, CopyLeft + ButtonWidth + LabelLeft), StripHeight);
}

std::shared_ptr<clsLayerObject> KeyFrameEditPanel::selectedSpan() const
{
    // Gives null both when no layer is being edited and when the layer has no selected span, so
    // one test by the caller covers both.
    const auto &layer = m_main.state().EditLayer;
    return layer ? layer->SelectObject() : nullptr;
}

void KeyFrameEditPanel::setStepButtonsVisible(bool visible)
{
    for (QPushButton *b : {m_cmdPrevious, m_cmdNext, m_cmdCopy[0], m_cmdCopy[1]})
        b->setVisible(visible);
}

// ---- ShowEditFrame ----

void KeyFrameEditPanel::ShowEditFrame()
{
    // A box still bound from the span shown before lets go.
    m_inNumTextBox->setTextObject(nullptr);
    if (const auto &history = m_main.activeUndoRedo())
        history->setTag(QString());
    const MainState &state = m_main.state();
    // Without a background panel the strip keeps the place it had.
    if (const FramePanel *background = framePanel(FramePanelKind::BackGround))
        placeStrip(background->BorderTop());
    // With the canvas hidden the controls are not loaded at all; the selected span is docked with
    // true here and with false on the other paths.
    if (state.blCanvasHidden) {
        DockSelectedSpan(true);
        hide();
        m_main.ShowEditSWFBitmap(0);
        return;
    }
    const std::shared_ptr<clsLayer> layer = state.EditLayer;
    const bool folder = layer && layer->SymbolData() && layer->SymbolData()->eType() == SymbolTypeCode::LayerFolder;
    // A folder layer is treated like a missing selection: there is no span whose timing could be
    // shown.
    if (!layer || folder || !layer->SelectObject()) {
        hide();
        DockSelectedSpan(false);
        m_main.ShowEditSWFBitmap(0);
        return;
    }
    show();
    raise();
    setStepButtonsVisible(true);
    // Stepping to a neighbour and copying from it both need that neighbour, so each pair of
    // buttons shares one condition.
    m_cmdPrevious->setEnabled(layer->blPrevious());
    m_cmdCopy[0]->setEnabled(layer->blPrevious());
    m_cmdNext->setEnabled(layer->blNext());
    m_cmdCopy[1]->setEnabled(layer->blNext());
    const bool filled = guarded(QStringLiteral("Sub ShowEditFrame()"), [&] {
        const std::shared_ptr<clsLayerObject> span = layer->SelectObject();
        showFrameNumbers();
        // Both boxes must hold this span's flags before chkFixed_Click runs. That handler reads
        // the boxes and writes them into the span, so boxes still showing the span selected before
        // would overwrite this span's flags.
        setCheckedQuietly(m_chkTween, span->blTween());
        setCheckedQuietly(m_chkFixed, span->blFixed());
        // Applies the end-frame rule once, as a program change (no undo).
        chkFixed_Click(false);
        // Disabled first and enabled again by setStripState only for the types that allow it, so
        // an unlisted type leaves the box disabled.
        m_chkObjVisible->setEnabled(false);
        setCheckedQuietly(m_chkObjVisible, span->blVisible());
        DockSelectedSpan(false);
        raise();
        // Has to come after chkFixed_Click, which may enable the tween and count controls; for
        // labels, actions and sounds this call disables them again.
        setStripState(span->SymbolType());
    });
    // When the fill did not go through, the timeline and the canvas are not redrawn from a
    // half-loaded strip.
    if (!filled)
        return;
    m_main.DispEditTimeLine();
    m_main.ShowEditSWFBitmap(0);
}

void KeyFrameEditPanel::setStripState(qint32 type)
{
    // The background and placed branches do not touch the tween and count controls, which keep the
    // state that chkFixed_Click gave them. A type that matches no branch changes nothing.
    if (type == SymbolTypeCode::BackGround) {
        m_chkObjVisible->setEnabled(false);
        m_chkFixed->setEnabled(false);
        m_txtSFrame->setEnabled(false);
    } else if (type == SymbolTypeCode::FrameLabel || type == SymbolTypeCode::FrameAction) {
        m_chkObjVisible->setEnabled(true);
        m_chkFixed->setEnabled(false);
        m_chkTween->setEnabled(false);
        m_txtFrameCnt->setEnabled(false);
        m_txtSFrame->setEnabled(true);
    } else if (type == SymbolTypeCode::Sound) {
        m_chkObjVisible->setEnabled(false);
        m_chkFixed->setEnabled(false);
        m_chkTween->setEnabled(false);
        m_txtFrameCnt->setEnabled(false);
        m_txtSFrame->setEnabled(true);
    } else if (SymbolTypeCode::IsPlaced(type)) {
        m_chkObjVisible->setEnabled(true);
        m_chkFixed->setEnabled(true);
        m_txtSFrame->setEnabled(true);
    }
}

void KeyFrameEditPanel::showFrameNumbers()
{
    // With nothing selected the boxes keep their text. Both numbers are read from the span, so
    // this must run after a change to its start or end.
    if (const auto span = selectedSpan()) {
        m_txtSFrame->setText(QString::number(span->StartFrame()));
        m_txtFrameCnt->setText(QString::number(span->DispCount()));
    }
}

// ---- the three boxes ----

void KeyFrameEditPanel::chkFixed_Click(bool userClick)
{
    const std::shared_ptr<clsLayer> layer = m_main.state().EditLayer;
    const std::shared_ptr<clsLayerObject> span = selectedSpan();
    if (!span)
        return;
    // The flag is written on program calls too; ShowEditFrame relies on having set the box from
    // the same span just before.
    span->setBlFixed(m_chkFixed->isChecked());
    if (m_chkFixed->isChecked()) {
        // A fixed span is never a tween; its length follows its neighbours.
        if (m_chkTween->isChecked()) {
            // The box is cleared before the call because chkTween_Click takes the new state from
            // the box, not from an argument.
            setCheckedQuietly(m_chkTween, false);
            chkTween_Click(false);
        }
        // These two lines must follow the tween step, since switching the tween off enables the
        // count box again.
        m_chkTween->setEnabled(false);
        m_txtFrameCnt->setEnabled(false);
        const qint32 last = m_main.LastFrame();
        // The span runs up to the frame before the next one, or else to the last frame, but never
        // ends before it starts. Starting at 5 with the next span at 12 it ends at 11; with no
        // next span and a last frame of 40 it ends at 40; starting at 45 it ends at 45.
        if (layer->blNext())
            span->setEndFrame(layer->NextObject()->StartFrame() - 1);
        else if (span->StartFrame() > last)
            span->setEndFrame(span->StartFrame());
        else
            span->setEndFrame(last);
        showFrameNumbers();
        m_main.DispEditTimeLine();
    } else {
        // Both controls are freed first, then the tween state is applied again: if the tween box
        // is checked, applyTween disables the count box and sets the end frame from the next span.
        m_chkTween->setEnabled(true);
        m_txtFrameCnt->setEnabled(true);
        chkTween_Click(false);
    }
    if (userClick)
        m_main.AddUndoRedoData(1, QString());
}

void KeyFrameEditPanel::applyTween(bool on)
{
    const std::shared_ptr<clsLayer> layer = m_main.state().EditLayer;
    const std::shared_ptr<clsLayerObject> span = selectedSpan();
    // The layer and the span are used without a test here; chkTween_Click returns early when
    // either is missing.
    span->setBlTween(on);
    if (on) {
        m_txtFrameCnt->setEnabled(false);
        // A tween needs a following span to run towards: with the next one at 12 it ends at 11,
        // and with none it shrinks to its start frame. Switching the tween off leaves the end
        // frame where it is.
        span->setEndFrame(layer->blNext() ? layer->NextObject()->StartFrame() - 1 : span->StartFrame());
        m_txtFrameCnt->setText(QString::number(span->DispCount()));
    } else {
        m_txtFrameCnt->setEnabled(true);
    }
}

void KeyFrameEditPanel::chkTween_Click(bool userClick)
{
    const std::shared_ptr<clsLayer> layer = m_main.state().EditLayer;
    if (!layer || !selectedSpan())
        return;
    // The panel is told before applyTween, while the span still holds its former tween flag. Only
    // layers with placed objects have this step.
    if (SymbolTypeCode::IsPlaced(layerTypeEx(*layer)))
        if (FramePanel *panel = framePanel(FramePanelKind::Bitmap))
            panel->ChangeblTween();
    applyTween(m_chkTween->isChecked());
    m_main.DispEditTimeLine();
    // Calls from ShowEditFrame and chkFixed_Click pass false; they do their own redrawing and undo
    // recording, and would otherwise record twice or record a mere display.
    if (userClick) {
        m_main.ShowEditSwf();
        m_main.AddUndoRedoData(1, QString());
    }
}

void KeyFrameEditPanel::chkObjVisible_Click()
{
    const std::shared_ptr<clsLayerObject> span = selectedSpan();
    // The enabled state doubles as the rule for which types may be hidden, as set by
    // setStripState.
    if (!span || !m_chkObjVisible->isEnabled())
        return;
    span->setBlVisible(m_chkObjVisible->isChecked());
    m_main.DispEditTimeLine();
    m_main.ShowEditSWFBitmap(0);
    m_main.AddUndoRedoData(1, QString());
}

// ---- step and copy buttons ----

void KeyFrameEditPanel::cmdEditObjPrevious_Click()
{
    if (const auto &layer = m_main.state().EditLayer) {
        // Moving the selection changes no span data, so the strip is reloaded without an undo
        // entry.
        layer->SelPrevious();
        m_main.ShowEditFrame();
    }
}

void KeyFrameEditPanel::cmdEditObjNext_Click()
{
    if (const auto &layer = m_main.state().EditLayer) {
        layer->SelNext();
        m_main.ShowEditFrame();
    }
}

void KeyFrameEditPanel::cmdCopyLObject_Click(int index)
{
    const std::shared_ptr<clsLayer> layer = m_main.state().EditLayer;
    if ((index != 0 && index != 1) || !layer)
        return;
    const std::shared_ptr<clsLayerObject> span = layer->SelectObject();
    const std::shared_ptr<clsLayerObject> from = index == 0 ? layer->PreviousObject() : layer->NextObject();
    // A missing neighbour or equal values end the call here, so a click that changes nothing adds
    // no undo entry.
    if (!span || !from || !copyNeighbour(*layer, *span, *from))
        return;
    m_main.ShowEditFrame();
    m_main.AddUndoRedoData(1, QString());
}

// Each kind compares with its own comparison; the object is replaced only
// when the neighbour's values differ.
bool KeyFrameEditPanel::copyNeighbour(clsLayer &layer, clsLayerObject &span, const clsLayerObject &from)
{
    if (SymbolTypeCode::IsPlaced(layerTypeEx(layer))) {
        const auto own = span.Element();
        const auto theirs = from.Element();
        if (!own || !theirs)
            return false;
        // The neighbour's element is copied, so the two spans do not end up sharing one object
        // that an edit to either would change.
        auto copy = theirs->Copy(false);
        // The selected span keeps its own motion path.
        own->TPCopyTo(*copy);
        // The comparison comes after the motion path was put into the copy, so a difference in the
        // path alone does not count as a change.
        if (copy->Compare(*own, false, true))
            return false;
        span.setObject(std::shared_ptr<clsLayerObjElement>(copy));
        return true;
    }
    // From here on the kind is taken from the neighbour's object. If the selected span holds no
    // object of that kind, there is nothing to compare and the copy is put in.
    if (auto theirs = from.ObjectAs<clsObjFrameLabel>()) {
        const auto own = span.ObjectAs<clsObjFrameLabel>();
        if (own && own->Compare(*theirs))
            return false;
        span.setObject(theirs->Copy());
        return true;
    }
    if (auto theirs = from.ObjectAs<clsObjFrameAction>()) {
        const auto own = span.ObjectAs<clsObjFrameAction>();
        if (own && own->Compare(*theirs))
            return false;
        span.setObject(theirs->Copy());
        return true;
    }
    if (auto theirs = from.ObjectAs<clsObjSound>()) {
        const auto own = span.ObjectAs<clsObjSound>();
        if (own && own->Compare(*theirs))
            return false;
        span.setObject(theirs->Copy());
        return true;
    }
    if (auto theirs = from.ObjectAs<clsObjBackGround>()) {
        const auto own = span.ObjectAs<clsObjBackGround>();
        // For a background the colour alone decides whether the two are the same.
        if (own && own->BackColor() == theirs->BackColor())
            return false;
        span.setObject(theirs->Copy());
        return true;
    }
    // An object of another kind is not copied, and the caller sees it as no change.
    return false;
}

// ---- the number boxes ----

void KeyFrameEditPanel::SetNumTextBox(QLineEdit *box, int mode, const QVariant &min, const QVariant &max)
{
    clsNumTextBox &c = *m_inNumTextBox;
    c.setTextObject(box);
    c.setMode(mode);
    // A minimum and maximum of -1 together stand for no range; -1 as just one of the two is still
    // used as a limit.
    if (min.toDouble() == -1 && max.toDouble() == -1) {
        c.setRangeEnable(false);
    } else {
        // Floating limits are passed on as float and others as int, so the kind of number the
        // caller gave is kept.
        auto single = [](const QVariant &v) {
            return v.typeId() == QMetaType::Float || v.typeId() == QMetaType::Double;
        };
        if (single(min))
            c.setMin(min.toFloat());
        else
            c.setMin(min.toInt());
        if (single(max))
            c.setMax(max.toFloat());
        else
            c.setMax(max.toInt());
    }
    // Comes last so that the got-focus handling finds the mode and the range already in place.
    c.RaiseGotFocus();
}

bool KeyFrameEditPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The range is worked out at each focus because edits and a new selection can move the
    // neighbours in between. The event is then passed on, so the box still handles its focus
    // itself.
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_txtSFrame) {
            guarded(QStringLiteral("Sub txtSFrame_GotFocus()"), [this] { bindStartFrame(); });
        } else if (watched == m_txtFrameCnt) {
            guarded(QStringLiteral("Sub txtFrameCnt_GotFocus()"), [this] {
                // A plain span never reaches into the next one.
                const auto &layer = m_main.state().EditLayer;
                const auto span = selectedSpan();
                // A span starting at 5 with the next one at 12 may last 12 - 5 = 7 frames, which
                // are 5 to 11. The clamp keeps the limit at 1 or more.
                qint32 max = MaxFrameNumber;
                if (layer && span && layer->blNext())
                    max = std::clamp(layer->NextObject()->StartFrame() - span->StartFrame(), 1, MaxFrameNumber);
                SetNumTextBox(m_txtFrameCnt, 0, 1, max);
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KeyFrameEditPanel::bindStartFrame()
{
    const auto &layer = m_main.state().EditLayer;
    const auto span = selectedSpan();
    qint32 min = 1, max = MaxFrameNumber;
    if (layer && span) {
        // A tweened or fixed previous span stretches up to this one, so only its first frame is
        // out of reach; a plain one must keep all its frames. For a previous span over frames 1 to
        // 4 the minimum is 2 in the first case and 5 in the second.
        if (const auto p = layer->blPrevious() ? layer->PreviousObject() : nullptr)
            min = (p->blTween() || p->blFixed()) ? p->StartFrame() + 1 : p->endFrame() + 1;
        // A tweened or fixed span can shrink, so it may start right before the next one; a plain
        // span keeps its length. With the next span at 12 and a count of 3 the limits are 11 and
        // 9.
        if (const auto n = layer->blNext() ? layer->NextObject() : nullptr)
            max = (span->blTween() || span->blFixed()) ? n->StartFrame() - 1 : n->StartFrame() - span->DispCount();
    }
    // The minimum is settled first because it is the lower bound for the maximum; std::clamp needs
    // its bounds in order.
    min = std::clamp(min, 1, MaxFrameNumber);
    max = std::clamp(max, min, MaxFrameNumber);
    SetNumTextBox(m_txtSFrame, 0, min, max);
}

void KeyFrameEditPanel::m_inNumTextBox_Validate()
{
    const std::shared_ptr<clsLayer> layer = m_main.state().EditLayer;
    const std::shared_ptr<clsLayerObject> span = selectedSpan();
    // The shared number box may be bound to a box outside this strip, and the chain below tells
    // the cases apart by comparing pointers.
    QLineEdit *box = m_inNumTextBox->TextObject();
    if (!layer || !box)
        return;
    bool record = false;
    if (box == m_txtSFrame) {
        record = span && applyStartFrame(*layer, *span);
    } else if (box == m_txtFrameCnt) {
        record = span && applyFrameCount(*span);
    } else {
        // A box that is not one of the strip's two is left to the panel for the layer's type, with
        // the bitmap panel as the fallback. That panel's return value decides on the undo entry.
        const qint32 type = layer->SymbolData() ? layer->SymbolData()->eType() : 0;
        const FramePanelKind kind = type == SymbolTypeCode::Sound        ? FramePanelKind::Sound
                                    : type == SymbolTypeCode::BackGround ? FramePanelKind::BackGround
                                                                         : FramePanelKind::Bitmap;
        bool changed = false;
        if (FramePanel *panel = framePanel(kind))
            record = panel->NumTextBox_Validate(*m_inNumTextBox, changed);
    }
    if (record)
        m_main.AddUndoRedoData(1, QString());
}

bool KeyFrameEditPanel::applyStartFrame(clsLayer &layer, clsLayerObject &span)
{
    bool ok = false;
    const qint32 value = m_txtSFrame->text().toInt(&ok);
    // Text that is no number, a value below 1 or an unchanged value is not applied and records
    // nothing. The upper limit is not tested here; it was given to the number box on focus.
    if (!ok || value < 1 || value == span.StartFrame())
        return false;
    span.setStartFrame(value);
    // Runs once the span has its new start; the count is read again afterwards because the change
    // can alter the length of a tweened or fixed span.
    layer.ChangeStartFrame(layer.SelectIndex(), m_main.LastFrame());
    m_txtFrameCnt->setText(QString::number(span.DispCount()));
    keepCursorOnSpan(span);
    m_main.DispEditTimeLine();
    m_main.ShowEditSWFBitmap(0);
    return true;
}

bool KeyFrameEditPanel::applyFrameCount(clsLayerObject &span)
{
    bool ok = false;
    const qint32 value = m_txtFrameCnt->text().toInt(&ok);
    if (!ok || value < 1 || value == span.DispCount())
        return false;
    // The end frame may move here, so the cursor is checked next and the redraw follows both.
    span.setDispCount(value);
    keepCursorOnSpan(span);
    m_main.DispEditTimeLine();
    // The span's start shows as it did; the cursor's frame may not.
    if (m_main.state().flgCursorFrameDisp)
        m_main.ShowEditSWFBitmap(0);
    return true;
}

void KeyFrameEditPanel::keepCursorOnSpan(const clsLayerObject &span)
{
    const MainState &state = m_main.state();
    if (!state.flgCursorFrameDisp)
        return;
    // With the span on frames 5 to 11, a cursor at 8 stays, while one at 14 has both ends of the
    // frame selection set to 5.
    if (state.SelFrame1 >= span.StartFrame() && state.SelFrame1 <= span.endFrame())
        return;
    m_main.SetSelFrame(0, span.StartFrame());
    m_main.SetSelFrame(1, span.StartFrame());
}

} // namespace vantor
