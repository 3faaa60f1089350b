#pragma once
// The simple action builder "スクリプト簡易編集": one simple action (play,
// stop, jump, previous or next frame, get URL) with an optional target path,
// edited straight into a stored script record. Shown modally by the clip
// and button panel over a copy of the record; hosted hidden by the frame
// action panel, which takes its action group into its own area and hears
// of every change through ScriptChange.
#include "ui/shell/ModalDialog.h"
#include "model/timeline/TimelineSymbol.h"

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vantor {

class PictureBox;
class clsFrame;
class clsScriptData;

class frmScriptSimpleEditor : public ModalDialog {
    Q_OBJECT
public:
    explicit frmScriptSimpleEditor(QWidget *owner = nullptr);
    ~frmScriptSimpleEditor() override;

    const std::shared_ptr<clsScriptData> &inScript() const { return m_script; }
    void setInScript(std::shared_ptr<clsScriptData> script);
    // The labels of the frame-label layers of a timeline, for the jump.
    void SetLabelTbl(const LayerCollection &layers);

    PictureBox *picFraSimpleScript() const { return m_group; }
    QComboBox *cboFScriptMode() const { return m_mode; }
    QComboBox *cboTargetPath() const { return m_targetPath; }
    QWidget *picJump() const { return m_picJump; }
    QRadioButton *optJumpPrm1(int i) const { return m_prm1[size_t(i)]; }
    QRadioButton *optJumpPrm2(int i) const { return m_prm2[size_t(i)]; }
    QLineEdit *Text1() const { return m_text1; }
    QComboBox *Combo1() const { return m_combo1; }
    QWidget *picGetURL() const { return m_picGetURL; }
    QLineEdit *txtURL() const { return m_txtURL; }
    QComboBox *cboTarget() const { return m_cboTarget; }
    QLabel *lblScript() const { return m_lblScript; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancelButton; }

    // A script as a label caption shows it literally: tabs as four blanks,
    // "&" doubled.
    static QString captionOf(const QString &script);
    // What a label with that caption shows.
    static QString shownText(const QString &caption);

Q_SIGNALS:
    void ModeChange(int mode);
    void ScriptChange(const QString &script);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void modeChanged();
    void jumpTarget(int position);
    void afterJump(int position);
    // The text entries; each ends with the preview refresh.
    enum class Entry { Text1, Combo1, URL, Target, TargetPath };
    void apply(Entry entry);
    void refresh();
    void showPreview();
    QWidget *entryWidget(Entry entry) const;

    std::shared_ptr<clsScriptData> m_script;
    bool m_ready = false;
    std::unique_ptr<clsFrame> m_frame;
    PictureBox *m_group;
    QComboBox *m_mode, *m_targetPath;
    QWidget *m_picJump, *m_picGetURL;
    std::array<QRadioButton *, 2> m_prm1{}, m_prm2{};
    QLineEdit *m_text1, *m_txtURL;
    QComboBox *m_combo1, *m_cboTarget;
    QLabel *m_lblScript;
    QPushButton *m_ok, *m_cancelButton;
};

} // namespace vantor
