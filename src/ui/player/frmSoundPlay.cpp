/*
 * Plays a sound through one of two shared engines, picked by m_format, and keeps a position bar
 * and text displays in step with it. The bar counts hundredths of a second for sampled sound and
 * the MIDI engine's own play count for MIDI. Starting a sound sets m_playing and starts the timer
 * m_poll, whose ticks read the engine, move the bar and watch for the stop point. Stop and close
 * requests halt the engine; the poll then notices this and playEnded() resets the window. The
 * format must be set before the start and stop samples.
 */
#include "ui/player/frmSoundPlay.h"

#include "foundation/VBConvert.h"
#include "media/sound/VBMP3.h"
#include "model/timeline/SoundFormatCode.h"
#include "platform/sound/MidiEngine.h"
#include "platform/sound/SoundEngine.h"
#include "project/ProjectState.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace vantor {

namespace {
constexpr int TextWidth = 9;
constexpr int HundredthsPerSecond = 100;
constexpr int BarLargeChange = 100;
constexpr int Margin = 8, RowHeight = 22, ButtonWidth = 40, ButtonHeight = 26;
constexpr int WindowWidth = 360, DisplayWidth = 104;
const QString PlayCaption = QStringLiteral("＞");
const QString PauseCaption = QStringLiteral("∥");

// Pads on the left to nine characters, so "250" gets six blanks in front and the digits stay in
// place in the fixed font; longer text is not cut.
QString rightAligned(const QString &text) { return text.rightJustified(TextWidth, QLatin1Char(' ')); }

PictureBox *display(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *box = new PictureBox(parent);
    box->setObjectName(name);
    box->setScaleMode(PictureBox::Scale::Pixels);
    box->setBorder(true);
    box->setBackColor(vbRGB(255, 255, 255));
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    box->setGeometry(geometry);
    return box;
}

void drawText(PictureBox *box, const QString &text)
{
    box->Cls();
    GdiPainter(box->image()).textOut(2, 2, text, box->font(), vbRGB(0, 0, 0));
    box->Refresh();
}
} // namespace

frmSoundPlay::frmSoundPlay(QWidget *owner) : ModalDialog(owner), m_lscTime(std::make_unique<clsLScrollBar>())
{
    setObjectName(QStringLiteral("frmSoundPlay"));
    setWindowTitle(QStringLiteral("サウンド再生"));
    // A page step is one second for sampled sound and 100 counts for MIDI.
    m_lscTime->setLargeChange(BarLargeChange);

    auto *timeName = new QLabel(QStringLiteral("時間："), this);
    timeName->setObjectName(QStringLiteral("lblName0"));
    timeName->setGeometry(Margin, Margin, 44, RowHeight);
    m_picTime = display(this, QStringLiteral("picTime"), QRect(Margin + 44, Margin, DisplayWidth, RowHeight));
    m_lblFrameName = new QLabel(QStringLiteral("再生フレーム："), this);
    m_lblFrameName->setObjectName(QStringLiteral("lblName1"));
    m_lblFrameName->setGeometry(WindowWidth - Margin - DisplayWidth - 86, Margin, 86, RowHeight);
    m_picFrame = display(this, QStringLiteral("picFrame"),
                         QRect(WindowWidth - Margin - DisplayWidth, Margin, DisplayWidth, RowHeight));
    m_lblFrameName->hide();
    m_picFrame->hide();

    m_picLScTime = new PictureBox(this);
    m_picLScTime->setObjectName(QStringLiteral("picLScTime"));
    m_picLScTime->setGeometry(Margin, Margin + RowHeight + 8, WindowWidth - 2 * Margin, 17);
    const int pointsTop = m_picLScTime->y() + m_picLScTime->height() + 4;
    m_lblStart = new QLabel(this);
    m_lblStart->setObjectName(QStringLiteral("lblStart"));
    m_lblStart->setGeometry(Margin, pointsTop, 150, RowHeight);
    m_lblStop = new QLabel(this);
    m_lblStop->setObjectName(QStringLiteral("lblStop"));
    m_lblStop->setGeometry(WindowWidth / 2, pointsTop, 150, RowHeight);
    for (QLabel *label : {m_lblStart, m_lblStop})
        label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    const int buttonsTop = pointsTop + RowHeight + 6;
    m_cmdPlay = new QPushButton(PlayCaption, this);
    m_cmdPlay->setObjectName(QStringLiteral("cmdSoundPlay"));
    m_cmdPlay->setAutoDefault(false);
    m_cmdPlay->setGeometry(Margin, buttonsTop, ButtonWidth, ButtonHeight);
    m_cmdStop = new QPushButton(QStringLiteral("□"), this);
    m_cmdStop->setObjectName(QStringLiteral("cmdSoundStop"));
    m_cmdStop->setAutoDefault(false);
    m_cmdStop->setGeometry(Margin + ButtonWidth + 4, buttonsTop, ButtonWidth, ButtonHeight);
    setFixedSize(WindowWidth, buttonsTop + ButtonHeight + Margin);

    connect(m_cmdPlay, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdSoundPlay_Click()"), [this] { cmdSoundPlay_Click(); }); });
    connect(m_cmdStop, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdSoundStop_Click()"), [this] { cmdSoundStop_Click(); }); });
    connect(m_lscTime.get(), &clsLScrollBar::Scroll, this,
            [this] { guarded(QStringLiteral("Sub m_lscTime_Scroll()"), [this] { drawDisplays(); }); });
    connect(m_lscTime.get(), &clsLScrollBar::Change, this,
            [this] { guarded(QStringLiteral("Sub m_lscTime_Change()"), [this] { lscTime_Change(); }); });
    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, [this] { guarded(QStringLiteral("Sub PlaySound()"), [this] { poll(); }); });
}

frmSoundPlay::~frmSoundPlay()
{
    // Nothing plays on after the window.
    if (m_poll.isActive()) {
        // The poll also runs through a pause, so a paused sound is stopped here too.
        if (m_format == SoundFormatCode::Midi)
            sound::midiEngine().stop();
        else
            sound::soundEngine().stop();
    }
}

QString frmSoundPlay::pointText(const QString &caption, qint32 hundredths)
{
    return caption + rightAligned(FormatTimeText(hundredths, HundredthsPerSecond)) + QStringLiteral(" s");
}

// Rate times elapsed hundredths is rounded to a whole number first, halves to even, then divided
// with the remainder dropped. At 12.5 frames a second, 99 hundredths past barMin give 1237.5,
// rounded to 1238, so 12 whole frames are added to startFrame.
qint32 frmSoundPlay::frameAt(float frameRate, qint32 barValue, qint32 barMin, qint32 startFrame)
{
    const double product = vb::RoundHalfEven(double(frameRate) * (double(barValue) - double(barMin)));
    return qint32(qint64(product) / HundredthsPerSecond) + startFrame;
}

void frmSoundPlay::setStartTime(qint32 v)
{
    m_startTime = v;
    m_lblStart->setText(pointText(QStringLiteral("開始："), v));
    m_lscTime->setMin(v);
}

void frmSoundPlay::setStopTime(qint32 v)
{
    m_stopTime = v;
    m_lblStop->setText(pointText(QStringLiteral("終了："), v));
    m_lscTime->setMax(v);
}

// The bar moves here just for MIDI, as its bar runs in play counts. setStartTime() writes the same
// label and the same end of the bar, so for MIDI the later call wins.
void frmSoundPlay::setStartSample(qint32 v)
{
    m_startSample = v;
    if (m_format != SoundFormatCode::Midi)
        return;
    m_lblStart->setText(QStringLiteral("開始：") + QString::number(v));
    m_lscTime->setMin(v);
}

void frmSoundPlay::setStopSample(qint32 v)
{
    m_stopSample = v;
    if (m_format != SoundFormatCode::Midi)
        return;
    // The number shown is the length the engine reports, so the MIDI file must already be open;
    // the bar itself ends at v.
    m_lblStop->setText(QStringLiteral("終了：") + QString::number(sound::midiEngine().getLength()));
    m_lscTime->setMax(v);
}

// Zero stands for a sound without a frame: the label and box stay hidden, and drawDisplays()
// leaves them out.
void frmSoundPlay::setStartFrame(qint32 v)
{
    m_startFrame = v;
    if (v != 0) {
        m_lblFrameName->show();
        m_picFrame->show();
    }
}

void frmSoundPlay::showEvent(QShowEvent *event)
{
    ModalDialog::showEvent(event);
    if (m_activated)
        return;
    // The first activation: the bar is laid out and the sound starts at once.
    m_activated = true;
    m_lscTime->setPictureBox(m_picLScTime);
    m_lscTime->setBlEvents(true);
    drawDisplays();
    guarded(QStringLiteral("Sub Form_Activate()"), [this] { cmdSoundPlay_Click(); });
}

// One button starts, pauses and resumes sampled sound. MIDI is not paused: a press stops it, and
// the next one continues from the bar's value through startMidi().
void frmSoundPlay::cmdSoundPlay_Click()
{
    if (SoundFormatCode::IsSampled(m_format)) {
        // Positions divide by the rate: an unknown rate plays nothing.
        if (m_rate <= 0)
            return;
        sound::SoundEngine &engine = sound::soundEngine();
        switch (engine.getState()) {
        case sound::PlayState::Playing:
            engine.pause();
            m_cmdPlay->setText(PlayCaption);
            return;
        case sound::PlayState::Paused:
            engine.restart();
            m_cmdPlay->setText(PauseCaption);
            return;
        case sound::PlayState::Stopped:
            startWave();
            return;
        }
    } else if (m_format == SoundFormatCode::Midi) {
        sound::MidiEngine &midi = sound::midiEngine();
        if (midi.isPlay()) {
            midi.stop();
            m_cmdPlay->setText(PlayCaption);
            return;
        }
        startMidi();
    }
}

void frmSoundPlay::startWave()
{
    sound::SoundEngine &engine = sound::soundEngine();
    m_cmdPlay->setText(PauseCaption);
    // On failure the poll is not started and m_playing stays false, so a close goes through at
    // once.
    if (!engine.play()) {
        m_cmdPlay->setText(PlayCaption);
        return;
    }
    // The engine is held in a pause while the position is set, then let run from there.
    engine.pause();
    // The product is formed in 64 bits: at 44100 samples a second a bar value of 250 gives sample
    // 110250, and 32 bits would overflow from about 487 seconds on.
    engine.setPlaySamples(qint64(m_lscTime->Value()) * m_rate / HundredthsPerSecond);
    engine.restart();
    m_waveStopped = false;
    m_playing = true;
    m_poll.start();
}

void frmSoundPlay::stopWave()
{
    // Set before the stop, so that poll() does not take the Stopped state for a natural end and
    // move the bar to a position no longer known.
    m_waveStopped = true;
    sound::soundEngine().stop();
}

void frmSoundPlay::startMidi()
{
    sound::MidiEngine &midi = sound::midiEngine();
    m_cmdPlay->setText(PauseCaption);
    // At zero the MIDI file plays from its beginning; elsewhere the position is set first and play
    // continues from it.
    if (m_lscTime->Value() == 0) {
        midi.play();
    } else {
        midi.setPlayCount(m_lscTime->Value());
        midi.cont();
    }
    // m_playing and the timer are switched on together and switched off together in playEnded().
    // closeRequested() relies on this, as it leaves the closing to a later tick.
    m_playing = true;
    m_poll.start();
}

void frmSoundPlay::poll()
{
    const qint32 low = m_lscTime->Min(), high = m_lscTime->Max();
    if (m_format == SoundFormatCode::Midi) {
        sound::MidiEngine &midi = sound::midiEngine();
        const bool playing = midi.isPlay();
        const qint32 p = midi.getPlayCount();
        m_lscTime->setValue(std::clamp(p, low, high));
        if (m_stopSample <= p) {
            midi.stop();
            playEnded();
        } else if (!playing) {
            playEnded();
        }
        return;
    }
    sound::SoundEngine &engine = sound::soundEngine();
    const sound::PlayState s = engine.getState();
    const qint64 p = engine.getPlaySamples();
    // Read while the sound plays and once more when it has ended by itself,
    // so that the bar shows where it ended. One this window stopped no
    // longer knows where it was: the bar stays at the last reading.
    const bool known = s == sound::PlayState::Playing || (s == sound::PlayState::Stopped && !m_waveStopped);
    // The value is narrowed to 32 bits after the clamp. Sample 110250 at a rate of 44100 gives bar
    // value 250.
    if (known && m_rate > 0)
        m_lscTime->setValue(qint32(std::clamp<qint64>(p * HundredthsPerSecond / m_rate, low, high)));
    // s keeps the state read above, so this tick does not end the play; a later one finds Stopped
    // and calls playEnded().
    if (m_stopSample <= p && s != sound::PlayState::Stopped)
        stopWave();
    if (s == sound::PlayState::Stopped)
        playEnded();
}

void frmSoundPlay::playEnded()
{
    m_poll.stop();
    m_cmdPlay->setText(PlayCaption);
    // Cleared before done(), so that closeRequested() lets the window go if closing asks it.
    m_playing = false;
    if (m_closeRequest) {
        m_closeRequest = false;
        done(QDialog::Rejected);
    }
}

void frmSoundPlay::cmdSoundStop_Click()
{
    if (m_format == SoundFormatCode::Midi) {
        if (sound::midiEngine().isPlay())
            sound::midiEngine().stop();
        m_lscTime->setValue(m_lscTime->Min());
        return;
    }
    // The first press stops the sound; a press once it has stopped takes the bar back to its
    // start.
    if (sound::soundEngine().getState() != sound::PlayState::Stopped)
        stopWave(); // the poll ends the play; the bar stays
    else
        m_lscTime->setValue(m_lscTime->Min());
}

void frmSoundPlay::drawDisplays()
{
    const qint32 value = m_lscTime->Value();
    m_timeText = rightAligned(m_format == SoundFormatCode::Midi ? QString::number(value)
                                                     : FormatTimeText(value, HundredthsPerSecond));
    drawText(m_picTime, m_timeText);
    if (m_startFrame == 0)
        return;
    MainWindowServices *main = mainWindow();
    // Without a main window the rate is 0, and the frame shown is m_startFrame at every bar
    // position.
    const float rate = main ? main->project().ProjectFrameRate() : 0.0f;
    m_frameText = rightAligned(QString::number(frameAt(rate, value, m_lscTime->Min(), m_startFrame)));
    drawText(m_picFrame, m_frameText);
}

void frmSoundPlay::lscTime_Change()
{
    drawDisplays();
    // Seeks just in a pause. During play the bar follows the engine, and a stopped sound takes the
    // bar's value at its next start in startWave().
    if (SoundFormatCode::IsSampled(m_format) && m_rate > 0
        && sound::soundEngine().getState() == sound::PlayState::Paused)
        sound::soundEngine().setPlaySamples(qint64(m_rate) * m_lscTime->Value() / HundredthsPerSecond);
}

// True means the window may close now. Otherwise the engine is stopped and the request remembered,
// and playEnded() closes the window from a later poll tick. m_playing stays true through a pause,
// so a paused sound goes the same way.
bool frmSoundPlay::closeRequested()
{
    if (!m_playing)
        return true;
    if (m_format == SoundFormatCode::Midi)
        sound::midiEngine().stop();
    else
        stopWave();
    m_closeRequest = true;
    return false;
}

bool frmSoundPlay::queryClose() { return closeRequested(); }

void frmSoundPlay::reject()
{
    if (closeRequested())
        ModalDialog::reject();
}

} // namespace vantor
