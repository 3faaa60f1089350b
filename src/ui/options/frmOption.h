/*
 * Declares the dialog's widgets, the results it leaves behind and the steps between them. Code
 * outside reaches the widgets through inline getters that hand out the stored pointers, and reads
 * the results from plain members kept apart from the widgets. The editor colours live in three
 * parallel arrays under one index: swatch label, code label and number. The work itself sits in
 * private page builders, a reader for the settings and the store() override, with event handling
 * added through eventFilter().
 */
#pragma once
// The options dialog "オプション": the program-wide settings of [Setting] in
// "app.ini" on five pages. Opening reads every option; OK checks the skin
// folder, writes the options back and hands four results to the main
// window; Cancel and the close box write nothing.
#include "ui/options/OptionDialogBase.h"

#include <QtGlobal>
#include <array>

// These Qt classes are declared at global scope, because inside vantor the same lines would name
// new types such as vantor::QLabel. Pointers need no full definition here, but a caller that uses
// a returned widget has to include its Qt header itself.
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace vantor {

// The program's own controls belong inside the namespace for the same reason; declared outside it,
// they would not match the types the members point to.
class PictureBox;
class clsFlexGrid;

class frmOption : public OptionDialogBase {
    Q_OBJECT
public:
    // Sizes all three colour arrays, so raising it lengthens them together; a new entry starts as
    // a null label or colour 0 until something fills it.
    static constexpr int ColorCount = 4; // fore, back, indent, line end

    explicit frmOption(QWidget *owner = nullptr);
    ~frmOption() override;

    // Results, read by the main window after the dialog closed.
    qint32 GridWidth() const { return m_gridWidth; }
    // Answers from the stored member, not from the check box that chkCanvasBlank() returns, so the
    // result does not depend on reading a widget after closing.
    bool blCanvasBlank() const { return m_canvasBlank; }
    bool blEditorPrmEdit() const { return m_editorPrmEdit; }

    // The version text of the editor page (our editor, not a DLL's).
    static QString EditorVersionText();

    // This getter and the ones below return the dialog's own pointers, not copies: a change made
    // through them shows in the dialog, and they are null until the widget is created.
    QTabWidget *TabStrip1() const { return m_tabs; }
    QWidget *picTabContainer(int index) const;
    QLineEdit *txtGridWidth() const { return m_txtGridWidth; }
    QCheckBox *chkCanvasBlank() const { return m_chkCanvasBlank; }
    QLineEdit *txtCanvasBlank() const { return m_txtCanvasBlank; }
    QCheckBox *chkNumBoxForcusSelect() const { return m_chkNumBoxForcusSelect; }
    QCheckBox *chkLoadView() const { return m_chkLoadView; }
    QCheckBox *chkMouseSelect() const { return m_chkMouseSelect; }
    QCheckBox *chkSameKeyFrameSelect() const { return m_chkSameKeyFrameSelect; }
    QCheckBox *chkCanvasAA() const { return m_chkCanvasAA; }
    QCheckBox *chkSaveHtml() const { return m_chkSaveHtml; }
    QCheckBox *chkDispWave() const { return m_chkDispWave; }
    QCheckBox *chkPreviewPath() const { return m_chkPreviewPath; }
    QCheckBox *chkIE() const { return m_chkIE; }
    QCheckBox *chkStandAlone() const { return m_chkStandAlone; }
    QLineEdit *txtStandAlonePath() const { return m_txtStandAlonePath; }
    QPushButton *cmdStandAloneBrowse() const { return m_cmdStandAloneBrowse; }
    QComboBox *cboDefaultPreview() const { return m_cboDefaultPreview; }
    QCheckBox *chkTopToBottom() const { return m_chkTopToBottom; }
    QCheckBox *chkSWFCompress() const { return m_chkSWFCompress; }
    QCheckBox *chkMakeHtml() const { return m_chkMakeHtml; }
    QLineEdit *txtUndoRedoMaxCnt() const { return m_txtUndoRedoMaxCnt; }
    QRadioButton *optUndoRedoType(int index) const;
    QComboBox *cboFontName() const { return m_cboFontName; }
    QLineEdit *txtMorphFrames() const { return m_txtMorphFrames; }
    QComboBox *cboEditorFontName() const { return m_cboEditorFontName; }
    QLineEdit *txtEditorFontSize() const { return m_txtEditorFontSize; }
    // at() checks the index: 0 to 3 are valid, 4 throws std::out_of_range, and so does -1, which
    // the cast turns into a huge unsigned value.
    QLabel *lblEditorColor(int index) const { return m_swatch.at(std::size_t(index)); }
    QLabel *lblEditorColorCode(int index) const { return m_code.at(std::size_t(index)); }
    // Returns the stored number rather than parsing the code label, so changing that label's text
    // alone leaves this answer as it was.
    qint32 editorColor(int index) const { return m_color.at(std::size_t(index)); }
    QCheckBox *chkReplaceKeyword() const { return m_chkReplaceKeyword; }
    QCheckBox *chkCheckScale() const { return m_chkCheckScale; }
    QCheckBox *chkDispLineNum() const { return m_chkDispLineNum; }
    QCheckBox *chkShowCrLf() const { return m_chkShowCrLf; }
    QCheckBox *chkTabToSpace() const { return m_chkTabToSpace; }
    QLineEdit *txtTabToSpaceWidth() const { return m_txtTabToSpaceWidth; }
    QLineEdit *txtEditorUndoBuf() const { return m_txtEditorUndoBuf; }
    QLabel *lblKelEditVersion() const { return m_lblVersion; }
    QCheckBox *chkLoadSusie() const { return m_chkLoadSusie; }
    QCheckBox *chkSusiePriority() const { return m_chkSusiePriority; }
    clsFlexGrid *fgrdPlugin() const { return m_fgrdPlugin; }
    QPushButton *cmdDialogSusie() const { return m_cmdDialogSusie; }
    QLineEdit *txtSusiePath() const { return m_txtSusiePath; }
    QPushButton *cmdSusieBrowse() const { return m_cmdSusieBrowse; }
    QLineEdit *txtSkinDir() const { return m_txtSkinDir; }
    QPushButton *cmdSkinBrowse() const { return m_cmdSkinBrowse; }
    QPushButton *cmdInsertDirSkinString() const { return m_cmdInsertDir; }
    QMenu *mnuDirName() const { return m_mnuDirName; }

    // Picks the colour of a swatch (as a click on it does).
    void EditSwatchColor(int index);
    // Replaces the selection of the skin box with "$(VANTORDIR)".
    void InsertAppDirMacro();

protected:
    // The keyword override ties this to the base's virtual method; if the signature there changes,
    // the build stops instead of leaving a method that is not called.
    bool store() override;
    // Qt calls this just for objects on which the filter was installed. Returning true keeps the
    // event from its target, so events not dealt with must go on to the base.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildGeneralPage();
    QWidget *buildSymbolPage();
    QWidget *buildEditorPage();
    QWidget *buildSusiePage();
    QWidget *buildSkinPage();
    // The name and the caption are separate arguments, so a caption can be reworded without
    // touching the name.
    QCheckBox *newCheck(const char *name, const QString &caption, QWidget *parent);
    void readSettings();
    void setSwatch(int index, qint32 color);
    bool checkSkinFolder();
    // Const, so asking whether the editor options changed cannot alter the dialog's members.
    bool editorOptionsChanged() const;
    void onPluginSelChange();
    void browseSkin();
    void browseSusie();
    void browseStandAlone();

    // The results hold 0 and false from construction on, so reading them from a dialog that stored
    // nothing gives defined values.
    qint32 m_gridWidth = 0;
    bool m_canvasBlank = false;
    bool m_editorPrmEdit = false;

    QTabWidget *m_tabs = nullptr;
    // Each pointer needs its own "= nullptr"; an initialiser in such a list covers one name, and a
    // name added without it would start undefined.
    QLineEdit *m_txtGridWidth = nullptr, *m_txtCanvasBlank = nullptr, *m_txtStandAlonePath = nullptr,
              *m_txtUndoRedoMaxCnt = nullptr, *m_txtMorphFrames = nullptr, *m_txtEditorFontSize = nullptr,
              *m_txtTabToSpaceWidth = nullptr, *m_txtEditorUndoBuf = nullptr, *m_txtSusiePath = nullptr,
              *m_txtSkinDir = nullptr;
    QCheckBox *m_chkCanvasBlank = nullptr, *m_chkNumBoxForcusSelect = nullptr, *m_chkLoadView = nullptr,
              *m_chkMouseSelect = nullptr, *m_chkSameKeyFrameSelect = nullptr, *m_chkCanvasAA = nullptr,
              *m_chkSaveHtml = nullptr, *m_chkDispWave = nullptr, *m_chkPreviewPath = nullptr, *m_chkIE = nullptr,
              *m_chkStandAlone = nullptr, *m_chkTopToBottom = nullptr, *m_chkSWFCompress = nullptr,
              *m_chkMakeHtml = nullptr, *m_chkReplaceKeyword = nullptr, *m_chkCheckScale = nullptr,
              *m_chkDispLineNum = nullptr, *m_chkShowCrLf = nullptr, *m_chkTabToSpace = nullptr,
              *m_chkLoadSusie = nullptr, *m_chkSusiePriority = nullptr;
    QComboBox *m_cboDefaultPreview = nullptr, *m_cboFontName = nullptr, *m_cboEditorFontName = nullptr;
    // A button group is no widget: it ties the radio buttons together and gives them ids, while
    // their place on the page comes from their parent and layout.
    QButtonGroup *m_undoRedoType = nullptr;
    // The empty braces matter: without them the array would hold undefined pointers until each
    // label is made.
    std::array<QLabel *, ColorCount> m_swatch{};
    std::array<QLabel *, ColorCount> m_code{};
    // Index i here belongs to the labels at i in the two arrays above. The getters read the three
    // independently, so a colour change has to reach all of them.
    std::array<qint32, ColorCount> m_color{};
    QLabel *m_lblVersion = nullptr, *m_lblRichVerMsg = nullptr, *m_lblSkinNote = nullptr;
    PictureBox *m_picFgrdPlugin = nullptr;
    QScrollBar *m_vscFgrdPlugin = nullptr;
    clsFlexGrid *m_fgrdPlugin = nullptr;
    QPushButton *m_cmdDialogSusie = nullptr, *m_cmdSusieBrowse = nullptr, *m_cmdSkinBrowse = nullptr,
                *m_cmdInsertDir = nullptr, *m_cmdStandAloneBrowse = nullptr;
    QMenu *m_mnuDirName = nullptr;
    // The path box's selection as the person left it: the click on the ▼
    // button takes the focus, and the box drops its selection with it.
    int m_skinSelStart = 0, m_skinSelLength = 0;
};

} // namespace vantor
