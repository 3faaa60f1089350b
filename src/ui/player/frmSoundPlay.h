#pragma once
// The sound preview "サウンド再生": plays the sound file the engines hold
// (MP3 and WAVE through the sound engine, standard MIDI files through the
// MIDI engine) between a start and a stop point, with a position bar, the
// time and, for a frame's sound, the movie frame the position falls on.
// The caller opens the file, sets the properties, shows the window modally
// and closes the file afterwards. Play is polled every 20 ms by a timer, so
// the buttons, the bar and a close act while it runs.
#include "ui/shell/ModalDialog.h"

#include <QTimer>
#include <memory>

class QLabel;
class QPushButton;

namespace vantor {

class PictureBox;
class clsLScrollBar;

class frmSoundPlay : public ModalDialog {
    Q_OBJECT
public:
    explicit frmSoundPlay(QWidget *owner = nullptr);
    ~frmSoundPlay() override;

    static constexpr int PollMs = 20;

    qint32 eFormat() const { return m_format; }
    void setEFormat(qint32 v) { m_format = v; }
    qint32 sampleRate() const { return m_rate; }
    void setSampleRate(qint32 v) { m_rate = v; }
    qint32 StartTime() const { return m_startTime; }
    void setStartTime(qint32 v);
    qint32 StopTime() const { return m_stopTime; }
    void setStopTime(qint32 v);
    qint32 StartSample() const { return m_startSample; }
    void setStartSample(qint32 v);
    qint32 StopSample() const { return m_stopSample; }
    void setStopSample(qint32 v);
    void setStartFrame(qint32 v);

    bool blPlaying() const { return m_playing; }
    QPushButton *cmdSoundPlay() const { return m_cmdPlay; }
    QPushButton *cmdSoundStop() const { return m_cmdStop; }
    clsLScrollBar &lscTime() const { return *m_lscTime; }
    PictureBox *picLScTime() const { return m_picLScTime; }
    PictureBox *picTime() const { return m_picTime; }
    PictureBox *picFrame() const { return m_picFrame; }
    QLabel *lblStart() const { return m_lblStart; }
    QLabel *lblStop() const { return m_lblStop; }
    // The texts the two displays show.
    QString timeText() const { return m_timeText; }
    QString frameText() const { return m_frameText; }

    // "開始：" or "終了：" and a time of hundredths, right-aligned in 9.
    static QString pointText(const QString &caption, qint32 hundredths);
    // The frame a bar value falls on.
    static qint32 frameAt(float frameRate, qint32 barValue, qint32 barMin, qint32 startFrame);

protected:
    void showEvent(QShowEvent *event) override;
    bool queryClose() override;
    void reject() override;

private:
    void cmdSoundPlay_Click();
    void cmdSoundStop_Click();
    void startWave();
    // Stops the wave play; the engine then no longer knows where it was.
    void stopWave();
    void startMidi();
    void poll();
    void playEnded();
    void drawDisplays();
    void lscTime_Change();
    // A close during play stops the sound; the poll closes once it stopped.
    bool closeRequested();

    qint32 m_format = 0;
    qint32 m_rate = 0;
    qint32 m_startTime = 0, m_stopTime = 0;
    qint32 m_startSample = 0, m_stopSample = 0;
    qint32 m_startFrame = 0;
    bool m_playing = false;
    bool m_closeRequest = false;
    bool m_waveStopped = false; // this window stopped the wave play
    bool m_activated = false;
    QTimer m_poll;
    std::unique_ptr<clsLScrollBar> m_lscTime;
    QPushButton *m_cmdPlay, *m_cmdStop;
    PictureBox *m_picLScTime, *m_picTime, *m_picFrame;
    QLabel *m_lblFrameName, *m_lblStart, *m_lblStop;
    QString m_timeText, m_frameText;
};

} // namespace vantor
