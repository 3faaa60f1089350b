#pragma once
// The jump dialog "ジャンプ": a frame number, typed, stepped with six buttons
// that repeat while held, or taken from the list of the timeline's frame
// labels and its last frame.
#include "model/timeline/TimelineSymbol.h"
#include "ui/shell/ModalDialog.h"

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vantor {

class clsNumTextBox;

class frmJump : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int FirstFrame = 1;
    static constexpr int LastFrame = 16000;
    static constexpr int FirstRepeatMs = 500;
    static constexpr int RepeatMs = 100;

    explicit frmJump(QWidget *owner = nullptr);

    qint32 FrameNum() const { return m_frameNum; }
    void setFrameNum(qint32 frame);
    // One item per frame label of the label layers, then the last frame,
    // sorted by their texts.
    void SetLabelTbl(const LayerCollection &layers, qint32 lastFrame);

    QComboBox *cboLabel() const { return m_cboLabel; }
    QLineEdit *txtFrameNum() const { return m_txtFrameNum; }
    // Index 0, 1, 2: one, ten, a hundred frames.
    QPushButton *cmdMinus(int index) const { return m_minus[std::size_t(index)]; }
    QPushButton *cmdPlus(int index) const { return m_plus[std::size_t(index)]; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancelButton; }
    QTimer *Timer1() const { return m_timer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addSorted(const QString &text, qint32 frame);
    void startStep(int step);
    void applyStep();
    void onOK();

    QComboBox *m_cboLabel;
    QLineEdit *m_txtFrameNum;
    clsNumTextBox *m_ntxtFrameNum;
    std::array<QPushButton *, 3> m_minus{};
    std::array<QPushButton *, 3> m_plus{};
    QPushButton *m_ok, *m_cancelButton;
    QTimer *m_timer;
    int m_step = 0;
    qint32 m_frameNum = FirstFrame;
};

} // namespace vantor
