#pragma once
// The key-frame edit panel below the canvas: the strip (picEditFrameNum)
// with the selected span's start frame and frame count, the "有効",
// "固定表示" and "トゥイーン" boxes, the step buttons ▲/▼ and the buttons that
// copy a neighbouring span's values, and the docking area picEditFrame
// behind it, into which the frame panel of the span's kind is docked. It
// also owns the one number-box controller that every number box of the
// strip and of the docked panels is bound to, and routes accepted entries.
// Values the program writes into the boxes never record undo steps: only a
// box's clicked signal (a user's click) does.
#include <QPointer>
#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVariant;

namespace vantor {

class clsLayer;
class clsLayerObject;
class clsNumTextBox;
class frmMain;

class KeyFrameEditPanel : public QWidget {
    Q_OBJECT
public:
    // Height of the strip below the docked panel's caption border.
    static constexpr int StripHeight = 46;

    KeyFrameEditPanel(frmMain &main, QWidget *editFrame);
    ~KeyFrameEditPanel() override;

    // Rebuilds the strip and docks the panel for the current layer's
    // selected span, then renders the canvas.
    void ShowEditFrame();
    // Places the strip below the docked panels' caption, whose border line
    // lies borderTop twips down (0: the usual place).
    void placeStrip(int borderTop);

    // ---- the shared number-box controller ----
    void SetNumTextBox(QLineEdit *box, int mode, const QVariant &min, const QVariant &max);
    clsNumTextBox *numTextBox() const { return m_inNumTextBox.get(); }

    // ---- handlers (public so the timeline's commands reach them) ----
    // userClick: the box was clicked by the user (records an undo step).
    void chkFixed_Click(bool userClick);
    void chkTween_Click(bool userClick);
    void chkObjVisible_Click();
    void cmdEditObjPrevious_Click();
    void cmdEditObjNext_Click();
    // 0 from the previous span, 1 from the next; other indexes do nothing.
    void cmdCopyLObject_Click(int index);
    // Shows the selected span's start and count in the two boxes.
    void showFrameNumbers();

    // ---- controls ----
    QWidget *picEditFrameNum() const { return const_cast<KeyFrameEditPanel *>(this); }
    QCheckBox *chkObjVisible() const { return m_chkObjVisible; }
    QCheckBox *chkFixed() const { return m_chkFixed; }
    QCheckBox *chkTween() const { return m_chkTween; }
    QLineEdit *txtSFrame() const { return m_txtSFrame; }
    QLineEdit *txtFrameCnt() const { return m_txtFrameCnt; }
    QPushButton *cmdEditObjPrevious() const { return m_cmdPrevious; }
    QPushButton *cmdEditObjNext() const { return m_cmdNext; }
    QPushButton *cmdCopyLObject(int index) const { return m_cmdCopy[index]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::shared_ptr<clsLayerObject> selectedSpan() const;
    void setStepButtonsVisible(bool visible);
    // The strip's enabled states for the span's kind.
    void setStripState(qint32 symbolType);
    void applyTween(bool on);
    void m_inNumTextBox_Validate();
    // The start box's range from the selected span's neighbours.
    void bindStartFrame();
    bool applyStartFrame(clsLayer &layer, clsLayerObject &span);
    bool applyFrameCount(clsLayerObject &span);
    // Showing the cursor's frame, the canvas follows a span typed away from
    // the cursor: the cursor goes to the span's start, as a click there would.
    void keepCursorOnSpan(const clsLayerObject &span);
    bool copyNeighbour(clsLayer &layer, clsLayerObject &span, const clsLayerObject &from);

    frmMain &m_main;
    QLabel *m_lblSFrame, *m_lblFrameCnt;
    QLineEdit *m_txtSFrame, *m_txtFrameCnt;
    QCheckBox *m_chkObjVisible, *m_chkFixed, *m_chkTween;
    QPushButton *m_cmdPrevious, *m_cmdNext;
    QPushButton *m_cmdCopy[2];
    std::unique_ptr<clsNumTextBox> m_inNumTextBox;
};

} // namespace vantor
