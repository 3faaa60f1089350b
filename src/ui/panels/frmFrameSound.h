#pragma once
// The frame sound panel: what a span of a sound layer does with the layer's
// sound (start, stop, stream), its loops and volumes, where in the sound it
// starts and stops, its fades, and a preview of that part. MIDI sounds and
// sounds of link symbols have no positions, fades, streams or preview.
#include "ui/panels/FramePanelForm.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace vantor {

class clsLScrollBar;
class clsObjSound;

class frmFrameSound : public FramePanelForm {
    Q_OBJECT
public:
    frmFrameSound();
    ~frmFrameSound() override;

    void dock(const std::shared_ptr<clsLayerObject> &span, const std::shared_ptr<clsSymbolData> &layerSymbol,
              bool classTimeline) override;
    void InitFraSound(const std::shared_ptr<clsObjSound> &object);
    // The key-frame area's height: the rows close up when it is too low
    // for them at their designed pitch, so that every row stays in sight.
    void Resize(qint32 heightTwips) override;
    bool NumTextBox_Validate(clsNumTextBox &box, bool &changed) override;

    clsLScrollBar &lscSoundStart() const { return *m_slider[Start]; }
    clsLScrollBar &lscSoundStop() const { return *m_slider[Stop]; }
    clsLScrollBar &lscFadeIn() const { return *m_slider[FadeIn]; }
    clsLScrollBar &lscFadeOut() const { return *m_slider[FadeOut]; }
    PictureBox *sliderBox(int slider) const { return m_sliderBox[size_t(slider)]; }
    QLabel *timeLabel(int slider) const { return m_timeLabel[size_t(slider)]; }
    QComboBox *cboSoundEvent() const { return m_cboSoundEvent; }
    QLineEdit *txtSoundLoop() const { return m_txtSoundLoop; }
    QScrollBar *hscSoundVolumeL() const { return m_volume[0]; }
    QScrollBar *hscSoundVolumeR() const { return m_volume[1]; }
    QLineEdit *txtSoundVolumeL() const { return m_txtVolume[0]; }
    QLineEdit *txtSoundVolumeR() const { return m_txtVolume[1]; }
    QCheckBox *chkVolumeLink() const { return m_chkVolumeLink; }
    QPushButton *cmdSoundPlay() const { return m_cmdSoundPlay; }
    PictureBox *picFraSoundEvent() const { return m_eventGroup; }
    PictureBox *picFraSoundStatus() const { return m_statusGroup; }
    bool blTimeEnable() const { return m_timeEnable; }
    qint32 soundLength() const { return m_length; }

    enum Slider { Start, Stop, FadeIn, FadeOut };
    static constexpr int LargeStep = 100;

private:
    // Places the volume and slider rows, the preview button and the
    // settings group for a row pitch in pixels.
    void layoutRows(int pitch);
    void cboSoundEvent_Click();
    void volumeChanged(int side);
    void setVolumeBar(int side, qint32 value);
    void chkVolumeLink_Click();
    void sliderScroll(int slider);
    void sliderChanged(int slider);
    void cmdSoundPlay_Click();
    void record(const QString &key);
    std::shared_ptr<clsObjSound> selected() const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    std::unique_ptr<clsFrame> m_eventFrame, m_statusFrame;
    PictureBox *m_eventGroup, *m_statusGroup;
    QComboBox *m_cboSoundEvent;
    QLineEdit *m_txtSoundLoop;
    std::array<QLabel *, 15> m_lblSound{};
    std::array<QScrollBar *, 2> m_volume{};
    std::array<QLineEdit *, 2> m_txtVolume{};
    QCheckBox *m_chkVolumeLink;
    std::array<std::unique_ptr<clsLScrollBar>, 4> m_slider;
    std::array<PictureBox *, 4> m_sliderBox{};
    std::array<QLabel *, 4> m_timeLabel{};
    QPushButton *m_cmdSoundPlay;

    std::shared_ptr<clsObjSound> inEditObject;
    std::shared_ptr<clsSymbolData> m_symbol;
    bool m_timeEnable = false;
    qint32 eSoundFormat = 0;
    qint32 m_length = 0;
};

} // namespace vantor
