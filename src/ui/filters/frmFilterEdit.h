#pragma once
// The filter editor, "フィルタ": switches on, off and tunes the seven filters
// of one placed object, writing into its filter set at once (so the canvas
// can show each change) and putting the copy taken at binding back on
// Cancel or the close box.
#include "ui/filters/FilterPresets.h"
#include "ui/shell/ModalDialog.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace vantor {

class AngledFilterShape;
class FilterShape;
class PictureBox;
class clsCmdPictureBox;
class clsFilterData;
class clsFrame;
class clsNumTextBox;

class frmFilterEdit : public ModalDialog {
    Q_OBJECT
public:
    explicit frmFilterEdit(QWidget *owner = nullptr);
    ~frmFilterEdit() override;

    // Binds the filter set (edited in place) and fills the dialog.
    void setObjFilter(std::shared_ptr<clsFilterData> filters);
    const std::shared_ptr<clsFilterData> &objFilter() const { return m_filter; }

    // The placed-object panel's filter button: shows the editor over the
    // main window for the filter set and records the undo step when it
    // changed something; the canvas is rendered again in every case.
    // True when the filters changed.
    static bool EditFilters(const std::shared_ptr<clsFilterData> &filters);

    // The filter code of the current list entry (-1 the colour transform).
    int CurrentFilterCode() const { return m_code; }

    // Controls, for the tests.
    QListWidget *lstChkFilter() const { return m_list; }
    QLabel *lblVerInfo() const { return m_verInfo; }
    QCheckBox *chkPreview() const { return m_preview; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancelButton; }
    PictureBox *picFraEditColor() const { return m_pageColor; }
    PictureBox *picFraColorMatrix() const { return m_pageMatrix; }
    PictureBox *picFraConvolution() const { return m_pageConv; }
    PictureBox *picFrame1() const { return m_pageShared; }
    QLineEdit *txtMult(int channel) const { return m_txtMult[channel]; }
    QScrollBar *hscMult(int channel) const { return m_hscMult[channel]; }
    QLineEdit *txtAdd(int channel) const { return m_txtAdd[channel]; }
    QLineEdit *txtColorMatrix(int k) const { return m_txtMatrix[k]; }
    QLineEdit *txtConvolution(int k) const { return m_txtConv[k]; }
    QLineEdit *txtConvolutionDivisor() const { return m_txtDivisor; }
    QLineEdit *txtConvolutionBias() const { return m_txtBias; }
    QCheckBox *chkAutoConvolutionPrm() const { return m_chkAuto; }
    QCheckBox *chkClamp() const { return m_chkClamp; }
    QCheckBox *chkPreserveAlpha() const { return m_chkPreserveAlpha; }
    QLabel *lblConvolutionColor() const { return m_lblConvColor; }
    QLabel *lblConvolutionColorCode() const { return m_lblConvColorCode; }
    QScrollBar *hscConvolutionToumei() const { return m_hscConvToumei; }
    QLineEdit *txtConvolutionToumei() const { return m_txtConvToumei; }
    QLabel *lblColor1Caption() const { return m_lblColor1Caption; }
    QLabel *lblColor1() const { return m_lblColor1; }
    QLabel *lblColorCode1() const { return m_lblColorCode1; }
    QLabel *lblColor2() const { return m_lblColor2; }
    QLabel *lblColorCode2() const { return m_lblColorCode2; }
    QScrollBar *hscToumei1() const { return m_hscToumei1; }
    QLineEdit *txtToumei1() const { return m_txtToumei1; }
    QScrollBar *hscToumei2() const { return m_hscToumei2; }
    QLineEdit *txtToumei2() const { return m_txtToumei2; }
    QLineEdit *txtBlurX() const { return m_txtBlurX; }
    QLineEdit *txtBlurY() const { return m_txtBlurY; }
    QCheckBox *chkBlurLink() const { return m_chkBlurLink; }
    QLineEdit *txtAngle() const { return m_txtAngle; }
    QLineEdit *txtDistance() const { return m_txtDistance; }
    QLineEdit *txtStrength() const { return m_txtStrength; }
    QLineEdit *txtPasses() const { return m_txtPasses; }
    QRadioButton *optInner() const { return m_optInner; }
    QRadioButton *optOuter() const { return m_optOuter; }
    QRadioButton *optBoth() const { return m_optBoth; }
    QCheckBox *chkKnockout() const { return m_chkKnockout; }
    QCheckBox *chkCompositeSource() const { return m_chkComposite; }
    PictureBox *picCmdConvolutionPreSet() const { return m_convPresetBox; }
    PictureBox *picCmdColorMatrixPreset() const { return m_matrixPresetBox; }
    QMenu *mnuConvolutionPreset() const { return m_convMenu; }
    QMenu *mnuColorMatrixPreset() const { return m_matrixMenu; }
    clsFrame *fraFilter() const { return m_fraFilter.get(); }

    // The presets as the menus apply them.
    void ApplyConvolutionPreset(int index);
    void ApplyColorMatrixPreset(int index);

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildColorPage();
    void buildMatrixPage();
    void buildConvolutionPage();
    void buildSharedPage();
    clsNumTextBox *numBox(QLineEdit *box, int mode);
    void setBox(QLineEdit *box, const QString &text);
    // A box of one real value: what it says is kept when it differs from
    // what is kept, and the box then shows the value as kept (rounded the
    // filter's way). False when nothing changed.
    bool keepReal(QLineEdit *box, const std::function<float()> &kept, const std::function<void(float)> &keep);
    QLabel *swatch(QWidget *parent, const char *name);
    static void paintSwatch(QLabel *label, int rgb);
    static int swatchColor(const QLabel *label);

    void SwitchPage();
    void PreviewRule();
    bool currentEntryOn() const;

    // The shared page's filter, by the current code.
    FilterShape *shape() const;
    AngledFilterShape *angled() const;
    float blurX() const;
    float blurY() const;
    void setBlurX(float v);
    void setBlurY(float v);
    int passes() const;
    void setPasses(int v);

    // Handlers.
    void onMultBar(int channel, bool committed);
    void onToumeiBar(int which, bool committed);
    void onAddValidate(int channel);
    void onBlurValidate(bool x);
    void onAngleValidate();
    void onDistanceValidate();
    void onStrengthValidate();
    void onPassesValidate();
    void onDivisorValidate();
    void onBiasValidate();
    void onMatrixValidate(int k);
    void onConvolutionValidate(int k);
    void onSwatchClick(QLabel *label);
    void onOption(bool inner, bool onTop);
    void onAutoClicked();
    void writeAutoDivisorBias();

    std::shared_ptr<clsFilterData> m_filter;
    std::shared_ptr<clsFilterData> m_backup;
    int m_code = -1;
    bool m_loading = false;
    bool m_restored = false;
    std::vector<ConvolutionPreset> m_convPresets;
    std::vector<ColorMatrixPreset> m_matrixPresets;

    QListWidget *m_list;
    QLabel *m_verInfo;
    QCheckBox *m_preview;
    QPushButton *m_ok, *m_cancelButton;

    PictureBox *m_pageColor, *m_pageMatrix, *m_pageConv, *m_pageConvMatrix, *m_pageShared, *m_pageBlur,
        *m_pageOptions;
    std::unique_ptr<clsFrame> m_fraEditColor, m_fraFilter, m_fraBlur, m_fraOptInOut, m_fraColorMatrix,
        m_fraConvolution, m_fraConvolutionMatrix;

    std::array<QLineEdit *, 4> m_txtMult{}, m_txtAdd{};
    std::array<QScrollBar *, 4> m_hscMult{};
    std::array<QLineEdit *, 20> m_txtMatrix{};
    std::array<QLineEdit *, 25> m_txtConv{};
    QLineEdit *m_txtDivisor, *m_txtBias, *m_txtConvToumei;
    QCheckBox *m_chkAuto, *m_chkClamp, *m_chkPreserveAlpha;
    QLabel *m_lblConvColor, *m_lblConvColorCode;
    QScrollBar *m_hscConvToumei;

    QWidget *m_rowColor1[7] = {}, *m_rowColor2[7] = {};
    QLabel *m_lblColor1Caption, *m_lblColor1, *m_lblColorCode1, *m_lblColor2, *m_lblColorCode2;
    QScrollBar *m_hscToumei1, *m_hscToumei2;
    QLineEdit *m_txtToumei1, *m_txtToumei2;
    QLineEdit *m_txtBlurX, *m_txtBlurY, *m_txtAngle, *m_txtDistance, *m_txtStrength, *m_txtPasses;
    QWidget *m_angleRow[3] = {}, *m_distanceRow[2] = {}, *m_strengthRow[2] = {};
    QCheckBox *m_chkBlurLink;
    QRadioButton *m_optInner, *m_optOuter, *m_optBoth;
    QCheckBox *m_chkKnockout, *m_chkComposite;

    PictureBox *m_convPresetBox, *m_matrixPresetBox;
    clsCmdPictureBox *m_CmdConvolutionPreset, *m_CmdColorMatrixPreset;
    QMenu *m_convMenu, *m_matrixMenu;

    // One number-box controller per box; the shared boxes of a group
    // behave alike, so each keeps its own accepted text.
    std::vector<clsNumTextBox *> m_numBoxes;
    clsNumTextBox *m_ntxtPasses = nullptr;
};

} // namespace vantor
