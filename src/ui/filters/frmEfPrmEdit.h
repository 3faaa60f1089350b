#pragma once
// The effect editor, "エフェクト編集": chooses the effect of a placed text or
// sprite object (its kind, template, the letter-by-letter spread) and the
// values of the template's parameters, editing the object's effect element
// in place and putting the copy taken at binding back on Cancel. Its
// preview button compiles the edited span alone and plays it.
#include "model/timeline/clsEffectData.h"
#include "ui/shell/ModalDialog.h"

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace vantor {

class PictureBox;
class clsEffectElement;
class clsFlexGrid;
class clsFrame;
class clsNumTextBox;

class frmEfPrmEdit : public ModalDialog {
    Q_OBJECT
public:
    explicit frmEfPrmEdit(QWidget *owner = nullptr);
    ~frmEfPrmEdit() override;

    // Binds the element (switching its effect on while the editor is open).
    void setInObjText(clsEffectElement *element);
    clsEffectElement *inObjText() const { return m_element; }
    // Binds the parameters shown in the grid (none empties it).
    void setColEffectPrm(const std::shared_ptr<EffectParamCollection> &params);

    // The placed-object panel's effect button. True when the effect changed.
    static bool EditEffect(clsEffectElement &element);

    // Whether a template title is listed under an SWF version filter
    // (0 lists everything).
    static bool TitleMatchesVersion(const QString &title, int version);
    // The number editor's range of a parameter's "min,max" element; false
    // when it has none (one item, three, ...).
    static bool ParamRange(const QString &element, float &min, float &max);

    // Controls, for the tests.
    QRadioButton *optEffectInOut(int i) const { return m_optKind[std::size_t(i)]; }
    QRadioButton *optSWF(int version) const;
    QComboBox *cboEffect() const { return m_cboEffect; }
    QLabel *lblEfAuthor() const { return m_lblAuthor; }
    QLabel *lblEfComment() const { return m_lblComment; }
    QCheckBox *chkEfApplyOne() const { return m_chkApplyOne; }
    QLineEdit *txtEfInterval() const { return m_txtInterval; }
    QComboBox *cboEfIntervalType() const { return m_cboIntervalType; }
    QCheckBox *chkEfAllStop() const { return m_chkAllStop; }
    QLineEdit *txtLoopFrames() const { return m_txtLoopFrames; }
    clsFlexGrid *fgrdPrmTbl() const { return m_grid; }
    PictureBox *picFgrdPrmTbl() const { return m_gridBox; }
    QComboBox *cboInput() const { return m_cboInput; }
    QLineEdit *txtInputNum() const { return m_txtInputNum; }
    QLineEdit *txtInput() const { return m_txtInput; }
    QLineEdit *txtWidth() const { return m_txtWidth; }
    QLineEdit *txtHeight() const { return m_txtHeight; }
    QLineEdit *txtFrames() const { return m_txtFrames; }
    QScrollBar *hscFrames() const { return m_hscFrames; }
    QCheckBox *chkPrevCenter() const { return m_chkCenter; }
    QPushButton *cmdEffectPreview() const { return m_cmdPreview; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancelButton; }
    clsNumTextBox *numInput() const { return m_ntxtInputNum; }

    // The preview button: builds the preview movie and shows it modally.
    void cmdEffectPreview_Click();

protected:
    void done(int result) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Templates = std::vector<std::shared_ptr<clsEffectData>>;

    void ListEffectFiles();
    void FillEffectList(const Templates &templates);
    int currentKind() const;
    int currentVersion() const;
    std::shared_ptr<clsEffectData> findTemplate(int kind, const QString &title) const;
    void onKindClick(int kind);
    void onEffectChosen();
    void onApplyOneClick();
    void followKind();
    void HideParamEditors();
    void onGridSelChange();
    void placeEditor();
    void commitValue(const QString &text);
    void layoutGrid();

    clsEffectElement *m_element = nullptr;
    std::shared_ptr<clsEffectElement> m_copy;
    std::shared_ptr<EffectParamCollection> m_params;
    std::array<Templates, 3> m_templates;
    QWidget *m_editor = nullptr;
    bool m_binding = false;
    bool m_closed = false;

    std::array<QRadioButton *, 3> m_optKind{};
    std::vector<std::pair<int, QRadioButton *>> m_optSWF;
    QComboBox *m_cboEffect;
    QLabel *m_lblAuthor, *m_lblComment;
    QCheckBox *m_chkApplyOne, *m_chkAllStop;
    QLineEdit *m_txtInterval, *m_txtLoopFrames;
    QLabel *m_lblLoopFrames;
    QComboBox *m_cboIntervalType;
    clsNumTextBox *m_ntxtInterval, *m_ntxtLoopFrames;

    PictureBox *m_fraEffectBox, *m_fraSizeBox, *m_fraFramesBox, *m_cmdBack;
    std::unique_ptr<clsFrame> m_fraEffect, m_fraSize, m_fraFrames;
    QLineEdit *m_txtWidth, *m_txtHeight, *m_txtFrames;
    clsNumTextBox *m_ntxtWidth, *m_ntxtHeight, *m_ntxtFrames;
    QScrollBar *m_hscFrames;
    QCheckBox *m_chkCenter;
    QPushButton *m_cmdPreview, *m_ok, *m_cancelButton;

    PictureBox *m_gridBox;
    QScrollBar *m_vscGrid;
    clsFlexGrid *m_grid;
    QComboBox *m_cboInput;
    QLineEdit *m_txtInputNum, *m_txtInput;
    clsNumTextBox *m_ntxtInputNum;
};

} // namespace vantor
