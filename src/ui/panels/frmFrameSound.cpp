/*
 * Edits the sound settings of one timeline span: play event, loop count, left and right volume,
 * start, stop and fade times, and a preview. InitFraSound works out the sound's length, decides
 * through m_timeEnable whether timing applies at all, and fills the controls. After that each
 * control's signal writes into the shared inEditObject and adds undo data. The volume and slider
 * handlers first compare with the stored value, which keeps filling the controls, or one control
 * moving another, from adding extra undo steps. Times are held in hundredths of a second.
 */
#include "ui/panels/frmFrameSound.h"

#include "foundation/AppFolder.h"
#include "foundation/SettingKeys.h"
#include "foundation/VBConvert.h"
#include "media/sound/VBMP3.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/SoundFormatCode.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjSound.h"
#include "platform/sound/SoundEngine.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFrame.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/player/frmSoundPlay.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

namespace vantor {

namespace {
constexpr int ScriptKindNone = 4;
// These values are both the object's event codes and the positions in the event combo box, so the
// order in which InitFraSound adds the items must match them.
constexpr int EventPlay = 0, EventStop = 1, EventStream = 2, EventStreamStop = 3;
constexpr int MaxVolume = 100, MinLoops = 1, MaxLoops = 65535;
constexpr int HundredthsPerSecond = 100;
constexpr int GroupLeft = 6, GroupWidth = 376, EventHeight = 58, GroupGap = 6;
constexpr int InnerLeft = 12, RowHeight = 21, CaptionWidth = 104;
constexpr int BarLeft = 116, BarWidth = 186, BarHeight = 17, BoxLeft = 306, BoxWidth = 36;
// Rows of the settings group: the two volumes, a gap, the four sliders and
// the preview button; the designed pitch, and the least one (a row and a pixel).
constexpr int VolumeTop = 24, DesignPitch = 28, LeastPitch = RowHeight + 1, SliderGap = 4;
constexpr int ButtonWidth = 40, ButtonHeight = 24, ButtonGap = 4, GroupBottom = 2;
constexpr int PitchesInGroup = 6; // row pitches in the settings group

// The settings group's height at a row pitch.
constexpr int designedGroupHeight(int pitch)
{
    // Must give the same height as the sums in layoutRows, because Resize relies on it. At pitch
    // 28 this is 24 + 168 + 4 + 4 + 24 + 2 = 226; at pitch 0 it is 58, the part that does not
    // shrink.
    return VolumeTop + PitchesInGroup * pitch + SliderGap + ButtonGap + ButtonHeight + GroupBottom;
}
constexpr int TimeLeft = 306, TimeWidth = 44;
// Labels are addressed by number throughout the class, so their order is fixed: 0 and 10 are the
// caption and percent sign of the left volume, 6 and 7 those of the right, 8 and 9 the bracket
// that joins the two rows, and 3 the loop caption.
const char *const LabelTexts[15] = {"音量(&L)：", "開始：", "終了：", "ループ回数：", "s",
                                     "s", "音量(&R)：", "%", "┐", "┘",
                                     "%", "フェードイン　：", "フェードアウト：", "s", "s"};
// Caption and unit labels of the four sliders.
constexpr int SliderCaption[4] = {1, 2, 11, 12};
constexpr int SliderUnit[4] = {4, 5, 13, 14};
// The slider tables share one order: start, stop, fade in, fade out. The values array in
// InitFraSound follows it too, so a change to one means a change to all.
const char *const SliderBoxNames[4] = {"picLScSoundStart", "picLScSoundStop", "picLScFadeIn", "picLScFadeOut"};
const char *const TimeLabelNames[4] = {"lblSoundStart", "lblSoundStop", "lblFadeIn", "lblFadeOut"};
const char *const SliderKeys[4] = {"Snd:lscSoundStart", "Snd:lscSoundStop", "Snd:lscFadeIn", "Snd:lscFadeOut"};
} // namespace

frmFrameSound::frmFrameSound() : FramePanelForm(QStringLiteral("frmFrameSound"))
{
    m_eventGroup = addGroup(QStringLiteral("picFraSoundEvent"), QStringLiteral("サウンドイベント"),
                            QRect(GroupLeft, StripHeight, GroupWidth, EventHeight), m_eventFrame);
    m_statusGroup = addGroup(QStringLiteral("picFraSoundStatus"), QStringLiteral("サウンド設定"),
                             QRect(GroupLeft, StripHeight + EventHeight + GroupGap, GroupWidth, designedGroupHeight(DesignPitch)),
                             m_statusFrame);
    for (int i = 0; i < 15; ++i) {
        m_lblSound[size_t(i)] = new QLabel(QString::fromUtf8(LabelTexts[i]), m_statusGroup);
        m_lblSound[size_t(i)]->setObjectName(QStringLiteral("lblSound%1").arg(i));
    }
    m_cboSoundEvent = new QComboBox(m_eventGroup);
    m_cboSoundEvent->setObjectName(QStringLiteral("cboSoundEvent"));
    m_cboSoundEvent->setGeometry(InnerLeft, 24, 150, RowHeight + 1);
    // Label 3 is created with the others in the settings group but sits beside the loop box, so it
    // moves to the event group and takes coordinates there.
    m_lblSound[3]->setParent(m_eventGroup);
    m_lblSound[3]->setGeometry(190, 24, 84, RowHeight);
    m_txtSoundLoop = new QLineEdit(m_eventGroup);
    m_txtSoundLoop->setObjectName(QStringLiteral("txtSoundLoop"));
    m_txtSoundLoop->setGeometry(276, 24, 60, RowHeight);
    m_txtSoundLoop->installEventFilter(this);
    connect(m_cboSoundEvent, &QComboBox::currentIndexChanged, this,
            [this] { guarded(QStringLiteral("Sub cboSoundEvent_Click()"), [this] { cboSoundEvent_Click(); }); });

    const int captions[2] = {0, 6}, percents[2] = {10, 7};
    for (int side = 0; side < 2; ++side) {
        m_volume[size_t(side)] = new QScrollBar(Qt::Horizontal, m_statusGroup);
        QScrollBar *bar = m_volume[size_t(side)];
        bar->setObjectName(side == 0 ? QStringLiteral("hscSoundVolumeL") : QStringLiteral("hscSoundVolumeR"));
        bar->setRange(0, MaxVolume);
        bar->setPageStep(10);
        m_txtVolume[size_t(side)] = new QLineEdit(m_statusGroup);
        m_txtVolume[size_t(side)]->setObjectName(side == 0 ? QStringLiteral("txtSoundVolumeL")
                                                           : QStringLiteral("txtSoundVolumeR"));
        m_txtVolume[size_t(side)]->installEventFilter(this);
        // The buddy link makes the caption's mnemonic work: Alt+L or Alt+R puts the focus into the
        // matching volume box.
        m_lblSound[size_t(captions[side])]->setBuddy(m_txtVolume[size_t(side)]);
        connect(bar, &QScrollBar::valueChanged, this, [this, side, bar] {
            guarded(QStringLiteral("Sub hscSoundVolume_Change()"), [&] {
                m_txtVolume[size_t(side)]->setText(QString::number(bar->value()));
                // While the handle is dragged only the number follows. Dragging from 100 to 40
                // thus stores one value and adds one undo step, on release, instead of one for
                // each position passed.
                if (!bar->isSliderDown())
                    volumeChanged(side);
            });
        });
        // Letting go of the handle does not change the value again, so valueChanged cannot be
        // relied on to store the result of a drag.
        connect(bar, &QScrollBar::sliderReleased, this, [this, side] {
            guarded(QStringLiteral("Sub hscSoundVolume_Change()"), [&] { volumeChanged(side); });
        });
    }
    m_chkVolumeLink = new QCheckBox(m_statusGroup);
    m_chkVolumeLink->setObjectName(QStringLiteral("chkVolumeLink"));
    connect(m_chkVolumeLink, &QCheckBox::toggled, this,
            [this] { guarded(QStringLiteral("Sub chkVolumeLink_Click()"), [this] { chkVolumeLink_Click(); }); });

    for (int s = 0; s < 4; ++s) {
        m_sliderBox[size_t(s)] = new PictureBox(m_statusGroup);
        m_sliderBox[size_t(s)]->setObjectName(QString::fromLatin1(SliderBoxNames[s]));
        m_sliderBox[size_t(s)]->resize(BarWidth, BarHeight);
        m_slider[size_t(s)] = std::make_unique<clsLScrollBar>();
        clsLScrollBar &slider = *m_slider[size_t(s)];
        slider.setPictureBox(m_sliderBox[size_t(s)]);
        // The range stays empty until InitFraSound sets the maximum to the length of the docked
        // sound.
        slider.setMin(0);
        slider.setMax(0);
        slider.setLargeChange(LargeStep);
        slider.setSmallChange(1);
        m_timeLabel[size_t(s)] = new QLabel(m_statusGroup);
        m_timeLabel[size_t(s)]->setObjectName(QString::fromLatin1(TimeLabelNames[s]));
        m_timeLabel[size_t(s)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Scroll refreshes only the time text; writing to the object and adding undo data is left
        // to Change.
        connect(&slider, &clsLScrollBar::Scroll, this,
                [this, s] { guarded(QStringLiteral("Sub lsc_Scroll()"), [&] { sliderScroll(s); }); });
        connect(&slider, &clsLScrollBar::Change, this,
                [this, s] { guarded(QStringLiteral("Sub lsc_Change()"), [&] { sliderChanged(s); }); });
        slider.setBlEvents(true);
    }
    m_cmdSoundPlay = new QPushButton(QStringLiteral("＞"), m_statusGroup);
    m_cmdSoundPlay->setObjectName(QStringLiteral("cmdSoundPlay"));
    // An auto-default button in a dialog can be pressed by Enter typed in another control, which
    // here would start the preview.
    m_cmdSoundPlay->setAutoDefault(false);
    connect(m_cmdSoundPlay, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdSoundPlay_Click()"), [this] { cmdSoundPlay_Click(); }); });
    layoutRows(DesignPitch);
}

// Places the settings rows at the given pitch: volumes at rows 0 and 1, then the sliders and the
// button below them. Only the distance between rows changes, never the size of a control, so the
// pitch must not fall below the row height or rows would overlap.
void frmFrameSound::layoutRows(int pitch)
{
    const int captions[2] = {0, 6}, percents[2] = {10, 7};
    for (int side = 0; side < 2; ++side) {
        const int top = VolumeTop + side * pitch;
        m_lblSound[size_t(captions[side])]->setGeometry(InnerLeft, top, CaptionWidth, RowHeight);
        m_volume[size_t(side)]->setGeometry(BarLeft, top + 2, BarWidth, BarHeight);
        m_txtVolume[size_t(side)]->setGeometry(BoxLeft, top, BoxWidth, RowHeight);
        m_lblSound[size_t(percents[side])]->setGeometry(BoxLeft + BoxWidth + 2, top, 12, RowHeight);
    }
    m_lblSound[8]->setGeometry(BoxLeft + BoxWidth + 16, VolumeTop, 14, RowHeight);
    m_lblSound[9]->setGeometry(BoxLeft + BoxWidth + 16, VolumeTop + pitch, 14, RowHeight);
    // Half a pitch down puts the box midway between the two volume rows, next to the bracket
    // labels: top 38 at pitch 28, where the rows start at 24 and 52.
    m_chkVolumeLink->setGeometry(BoxLeft + BoxWidth + 14, VolumeTop + pitch / 2, 18, RowHeight);
    const int sliderTop = VolumeTop + 2 * pitch + SliderGap;
    for (int s = 0; s < 4; ++s) {
        const int top = sliderTop + s * pitch;
        m_lblSound[size_t(SliderCaption[s])]->setGeometry(InnerLeft, top, CaptionWidth, RowHeight);
        m_sliderBox[size_t(s)]->move(BarLeft, top + 2);
        m_timeLabel[size_t(s)]->setGeometry(TimeLeft, top, TimeWidth, RowHeight);
        m_lblSound[size_t(SliderUnit[s])]->setGeometry(TimeLeft + TimeWidth + 4, top, 12, RowHeight);
    }
    const int buttonTop = sliderTop + 4 * pitch + ButtonGap;
    m_cmdSoundPlay->setGeometry(InnerLeft, buttonTop, ButtonWidth, ButtonHeight);
    m_statusGroup->resize(GroupWidth, buttonTop + ButtonHeight + GroupBottom);
    m_statusFrame->Disp();
}

void frmFrameSound::Resize(qint32 heightTwips)
{
    FramePanelForm::Resize(heightTwips);
    // What the rows leave at their designed pitch decides how close they sit.
    const int fixed = m_statusGroup->y() + designedGroupHeight(0);
    // The division rounds down so that six pitches fit into the space left. With 150 pixels left
    // the pitch is 25; 200 would give 33 and is held at 28; 100 would give 16 and is raised to 22,
    // where the rows can run past the available height.
    const int pitch = std::clamp((twipsToPixels(heightTwips) - fixed) / PitchesInGroup, LeastPitch, DesignPitch);
    layoutRows(pitch);
}

frmFrameSound::~frmFrameSound() = default;

void frmFrameSound::dock(const std::shared_ptr<clsLayerObject> &span, const std::shared_ptr<clsSymbolData> &layerSymbol,
                         bool)
{
    // Stored before InitFraSound runs, which uses it only when the current layer offers no symbol
    // of its own.
    m_symbol = layerSymbol;
    if (auto object = span ? span->ObjectAs<clsObjSound>() : nullptr)
        InitFraSound(object);
}

void frmFrameSound::InitFraSound(const std::shared_ptr<clsObjSound> &object)
{
    beginDock(true);
    inEditObject = object;
    setFrameCaption(layerCaption());
    // The current layer's symbol; the docking's own when there is none.
    if (MainWindowServices *main = mainWindow(); main && main->EditLayer())
        if (auto symbol = std::dynamic_pointer_cast<clsSymbolData>(main->EditLayer()->SymbolData()))
            m_symbol = symbol;

    // A link symbol supplies no format or rate here, so the length stays 0 and the timing controls
    // are hidden.
    const bool link = m_symbol && m_symbol->eType() == SymbolTypeCode::LinkSymbol;
    m_length = 0;
    bool rateKnown = true;
    if (!link) {
        auto sound = m_symbol ? m_symbol->PropertyAs<clsPropertySound>() : nullptr;
        eSoundFormat = sound ? sound->eFormat() : 0;
        if (eSoundFormat != SoundFormatCode::Midi) {
            // A definition never read has no rate: no positions then.
            rateKnown = sound && sound->sampleRate() > 0;
            if (rateKnown)
                m_length = CeilMulDiv(sound->SamplesCount(), sound->sampleRate(), HundredthsPerSecond);
        }
    }
    // The one switch for everything time-based: the sliders, the preview button, the two streaming
    // events and the clamping below. It needs a symbol that is not a link, a format other than
    // MIDI and a known sample rate.
    m_timeEnable = !link && eSoundFormat != SoundFormatCode::Midi && rateKnown;

    m_cmdSoundPlay->setVisible(m_timeEnable);
    for (int s = 0; s < 4; ++s) {
        m_lblSound[size_t(SliderCaption[s])]->setVisible(m_timeEnable);
        m_slider[size_t(s)]->setVisible(m_timeEnable);
        m_timeLabel[size_t(s)]->setVisible(m_timeEnable);
        m_lblSound[size_t(SliderUnit[s])]->setVisible(m_timeEnable);
    }

    // Clearing and refilling can raise currentIndexChanged with -1 and then 0. cboSoundEvent_Click
    // stores nothing for a negative index or while panelShown() is false.
    m_cboSoundEvent->clear();
    m_cboSoundEvent->addItems({QStringLiteral("再生"), QStringLiteral("停止")});
    if (m_timeEnable)
        m_cboSoundEvent->addItems({QStringLiteral("ｽﾄﾘｰﾐﾝｸﾞ再生"), QStringLiteral("ｽﾄﾘｰﾐﾝｸﾞ停止")});

    if (m_timeEnable) {
        // All four go quiet before any range or value changes. sliderChanged compares start with
        // the stop slider, which may still hold the previous sound's position, and could overwrite
        // the new object's stop time.
        for (auto &slider : m_slider)
            slider->setBlEvents(false);
        for (auto &slider : m_slider)
            slider->setMax(m_length);
        // Clamped into the sound, without an undo step.
        if (object->StartTime() > m_length)
            object->setStartTime(m_length);
        // Start has been clamped by now, so this test uses its final value. With length 500, a
        // start of 300 and a stop of 100 give stop 500; a start of 600 and a stop of 550 both
        // become 500.
        if (object->StopTime() > m_length || object->StopTime() < object->StartTime())
            object->setStopTime(m_length);
        if (object->FadeInTime() > m_length)
            object->setFadeInTime(m_length);
        if (object->FadeOutTime() > m_length)
            object->setFadeOutTime(m_length);
        const qint32 values[4] = {object->StartTime(), object->StopTime(), object->FadeInTime(), object->FadeOutTime()};
        for (int s = 0; s < 4; ++s) {
            m_slider[size_t(s)]->setValue(values[s]);
            // The time text is set by hand because the slider's events are still off.
            sliderScroll(s);
            m_slider[size_t(s)]->setBlEvents(true);
        }
    }
    m_txtSoundLoop->setText(QString::number(object->Loops()));
    // The combo box has only two entries in this case, so a streaming event is turned into its
    // plain counterpart, 2 into 0 and 3 into 1. Otherwise setCurrentIndex would get a position
    // that does not exist and select nothing.
    if (!m_timeEnable) {
        if (object->eEvent() == EventStream)
            object->setEEvent(EventPlay);
        else if (object->eEvent() == EventStreamStop)
            object->setEEvent(EventStop);
    }
    // setCurrentIndex raises no signal when the index stays the same, so the handler is called
    // directly; without that the visibility of the controls would not be brought up to date for
    // the new object.
    if (m_cboSoundEvent->currentIndex() == object->eEvent())
        cboSoundEvent_Click();
    else
        m_cboSoundEvent->setCurrentIndex(object->eEvent());

    // The link is off while the two sides are filled, so neither bar can drag the other along. It
    // goes on again only for equal volumes, where copying left to right changes nothing.
    m_chkVolumeLink->setChecked(false);
    setVolumeBar(0, object->VolumeL());
    setVolumeBar(1, object->VolumeR());
    if (object->VolumeL() == object->VolumeR())
        m_chkVolumeLink->setChecked(true);

    handOverScriptEditor(ScriptKindNone, QString());
    endDock();
}

void frmFrameSound::setVolumeBar(int side, qint32 value)
{
    QScrollBar *bar = m_volume[size_t(side)];
    // An unchanged bar raises no valueChanged, so its number box has to be filled here; otherwise
    // the signal handler does it.
    if (bar->value() == value)
        m_txtVolume[size_t(side)]->setText(QString::number(value));
    else
        bar->setValue(value);
}

// Looks up the sound of the current selection, which may differ from the docked object. The result
// is null when there is no main window, layer or selected span, or when the span holds no sound.
std::shared_ptr<clsObjSound> frmFrameSound::selected() const
{
    MainWindowServices *main = mainWindow();
    const std::shared_ptr<clsLayer> layer = main ? main->EditLayer() : nullptr;
    const std::shared_ptr<clsLayerObject> span = layer ? layer->SelectObject() : nullptr;
    return span ? span->ObjectAs<clsObjSound>() : nullptr;
}

// Fits the visible controls to the chosen event, then stores the event. Plain playing shows all
// that m_timeEnable allows, streaming keeps only the start slider and the preview button of the
// settings, and both stop events hide the settings group.
void frmFrameSound::cboSoundEvent_Click()
{
    const int index = m_cboSoundEvent->currentIndex();
    const bool play = index == EventPlay;
    for (int side = 0; side < 2; ++side) {
        m_volume[size_t(side)]->setVisible(play);
        m_txtVolume[size_t(side)]->setVisible(play);
    }
    for (int i : {0, 6, 7, 10, 8, 9, 3})
        m_lblSound[size_t(i)]->setVisible(play);
    m_chkVolumeLink->setVisible(play);
    m_txtSoundLoop->setVisible(play);
    const bool timed = m_timeEnable && play;
    // Start is left out on purpose of the streaming case: it stays as InitFraSound set it, since
    // streaming still uses a start position.
    for (int s : {Stop, FadeIn, FadeOut}) {
        m_lblSound[size_t(SliderCaption[s])]->setVisible(timed);
        m_slider[size_t(s)]->setVisible(timed);
        m_timeLabel[size_t(s)]->setVisible(timed);
        m_lblSound[size_t(SliderUnit[s])]->setVisible(timed);
    }
    m_statusFrame->setVisible(index == EventPlay || index == EventStream);
    // Comes after the visibility changes so that they also take effect while the panel is being
    // filled.
    if (!panelShown() || index < 0)
        return;
    // The selected span is written (the docked one, unless the selection moved).
    if (auto object = selected() ? selected() : inEditObject) {
        object->setEEvent(index);
        if (MainWindowServices *main = mainWindow()) {
            main->DispEditTimeLine();
            main->AddUndoRedoData(1, QString());
        }
    }
}

// Callers write the object first and call this afterwards, and only when a value really changed.
void frmFrameSound::record(const QString &key)
{
    if (MainWindowServices *main = mainWindow())
        main->AddUndoRedoData(1, keyedTag(key));
}

// Stores one side's volume and carries it to the other side when linked. The comparison with the
// stored value ends the call early when docking fills the bars or a drag ends where it began.
void frmFrameSound::volumeChanged(int side)
{
    if (!inEditObject)
        return;
    const int value = m_volume[size_t(side)]->value();
    m_txtVolume[size_t(side)]->setText(QString::number(value));
    const qint32 stored = side == 0 ? inEditObject->VolumeL() : inEditObject->VolumeR();
    if (value == stored)
        return;
    if (side == 0)
        inEditObject->setVolumeL(value);
    else
        inEditObject->setVolumeR(value);
    // A linked move adds a single undo step. With both sides at 80 and left moved to 50, left is
    // stored, the right bar is set to 50, and its own call stores right, finds left already equal
    // and records once for both.
    QScrollBar *other = m_volume[size_t(1 - side)];
    if (m_chkVolumeLink->isChecked() && other->value() != value)
        other->setValue(value); // its own change writes and records
    else
        record(QStringLiteral("Snd:hscSoundVolume"));
}

void frmFrameSound::chkVolumeLink_Click()
{
    // Turning the link on makes the left volume win; the right bar's change signal then stores it.
    // Turning it off leaves both volumes as they are.
    if (m_chkVolumeLink->isChecked())
        m_volume[1]->setValue(m_volume[0]->value());
}

void frmFrameSound::sliderScroll(int slider)
{
    m_timeLabel[size_t(slider)]->setText(FormatTimeText(m_slider[size_t(slider)]->Value(), HundredthsPerSecond));
}

// Stores a slider's new position and keeps start at or before stop by moving the other end along
// when they would cross.
void frmFrameSound::sliderChanged(int slider)
{
    sliderScroll(slider);
    if (!inEditObject)
        return;
    const qint32 value = m_slider[size_t(slider)]->Value();
    clsObjSound &o = *inEditObject;
    switch (slider) {
    case FadeIn:
        if (value != o.FadeInTime()) {
            o.setFadeInTime(value);
            record(QString::fromLatin1(SliderKeys[slider]));
        }
        return;
    case FadeOut:
        if (value != o.FadeOutTime()) {
            o.setFadeOutTime(value);
            record(QString::fromLatin1(SliderKeys[slider]));
        }
        return;
    case Start: {
        bool pushed = false;
        // With start 100 and stop 200, moving start to 300 takes stop to 300 as well. The object
        // is written before the slider moves, so a nested call for Stop finds nothing to change
        // and the move is recorded once, below.
        if (value > m_slider[Stop]->Value()) {
            o.setStopTime(value);
            m_slider[Stop]->setValue(value);
            pushed = true;
        }
        if (value != o.StartTime() || pushed) {
            o.setStartTime(value);
            record(QString::fromLatin1(SliderKeys[slider]));
            // Of the slider changes only this one redraws the timeline, and only for a streaming
            // sound while the wave display is on.
            if (GetFlgWaveDisp() && panelShown() && o.eEvent() == EventStream)
                if (MainWindowServices *main = mainWindow())
                    main->DispEditTimeLine();
        }
        return;
    }
    case Stop: {
        bool pulled = false;
        // The mirror case: with start 300, pulling stop back to 200 takes start to 200 too, again
        // object first and slider second.
        if (m_slider[Start]->Value() > value) {
            o.setStartTime(value);
            m_slider[Start]->setValue(value);
            pulled = true;
        }
        if (value != o.StopTime() || pulled) {
            o.setStopTime(value);
            record(QString::fromLatin1(SliderKeys[slider]));
        }
        return;
    }
    default: return;
    }
}

// Takes over a number typed into the loop box or a volume box, recognised by its TextObject(). A
// new loop count is stored here and returns true. A volume goes through its bar, whose change
// signal stores and records it, so that path returns false and reports the difference only in
// changed.
bool frmFrameSound::NumTextBox_Validate(clsNumTextBox &box, bool &changed)
{
    changed = false;
    if (!inEditObject)
        return false;
    if (box.TextObject() == m_txtSoundLoop) {
        const qint32 loops = vb::CLng(m_txtSoundLoop->text());
        if (loops == inEditObject->Loops())
            return false;
        inEditObject->setLoops(loops);
        changed = true;
        if (MainWindowServices *main = mainWindow())
            main->DispEditTimeLine();
        return true;
    }
    for (int side = 0; side < 2; ++side)
        if (box.TextObject() == m_txtVolume[size_t(side)]) {
            const qint32 value = vb::CLng(m_txtVolume[size_t(side)]->text());
            // Has to be worked out before the bar moves; afterwards the two values would normally
            // be equal.
            changed = value != m_volume[size_t(side)]->value();
            m_volume[size_t(side)]->setValue(value);
        }
    return false;
}

void frmFrameSound::cmdSoundPlay_Click()
{
    if (!inEditObject || !m_symbol)
        return;
    auto sound = m_symbol->PropertyAs<clsPropertySound>();
    if (!sound)
        return;
    ModalScope modal;
    sound::SoundEngine &engine = sound::soundEngine();
    sound::SoundOpenInfo info;
    if (!engine.open(toHostPath(m_symbol->FilePathName()), info))
        return;
    // Uses the bars' present positions for the preview.
    engine.setSoftVolume(m_volume[0]->value(), m_volume[1]->value());
    MainWindowServices *main = mainWindow();
    const std::shared_ptr<clsLayer> layer = main ? main->EditLayer() : nullptr;
    const std::shared_ptr<clsLayerObject> span = layer ? layer->SelectObject() : nullptr;
    {
        // The inner block destroys the preview window before the engine is closed below, so the
        // window never outlives the open sound.
        frmSoundPlay preview(main ? main->mainWidget() : nullptr);
        const qint32 rate = sound->sampleRate();
        preview.setSampleRate(rate);
        // Frame 1 stands in when no span is selected.
        preview.setStartFrame(span ? span->StartFrame() : 1);
        preview.setEFormat(eSoundFormat);
        preview.setStartTime(inEditObject->StartTime());
        // The limits are passed both as times and as sample positions, the latter worked out at
        // the sound's own rate.
        preview.setStartSample(inEditObject->StartSample(rate));
        preview.setStopTime(inEditObject->StopTime());
        preview.setStopSample(inEditObject->StopSample(rate));
        runModal(preview);
    }
    engine.close();
}

bool frmFrameSound::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        MainWindowServices *main = mainWindow();
        // The numeric range is set each time a box gains focus: loops 1 to 65535, volumes 0 to
        // 100. The event is not consumed, so normal focus handling goes on in the base class.
        if (main && watched == m_txtSoundLoop)
            main->SetNumTextBox(m_txtSoundLoop, 0, MinLoops, MaxLoops);
        for (QLineEdit *box : m_txtVolume)
            if (main && watched == box)
                main->SetNumTextBox(box, 0, 0, MaxVolume);
    }
    return FramePanelForm::eventFilter(watched, event);
}

} // namespace vantor
