#pragma once
// The one script editor of the program: the script of whatever the
// key-frame panels show, in a coloured text box with its own undo history,
// comment and indent commands, signs for tabs and line ends and a bracket
// highlight. It floats as a tool window of the main window (optionally kept
// above the others) or is docked into the main window's editor panel. Hosts
// bind themselves and hand it a kind and a text; OK, leaving the box and
// closing write the text back to the host.
#include "ui/script/ScriptColors.h"
#include "ui/script/ScriptEditCommands.h"
#include "ui/script/ScriptTokenizer.h"
#include "ui/shell/ScriptEditorLink.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace vantor {

class PictureBox;
class ScriptBox;
class ScriptHighlighter;
class clsCmdPictureBox;
class clsPicture;
class clsTextHistoryMng;
class frmInputCandidate;

class frmScriptEditor : public QWidget, public ScriptEditorLink {
    Q_OBJECT
public:
    static constexpr const char *FormName = "frmScriptEditor";
    static constexpr const char *PlacementSection = "ScriptEditor";

    // The program's editor, made and loaded on first use.
    static frmScriptEditor *instance();
    // The editor while it is loaded, else null.
    static frmScriptEditor *loaded();
    // Makes the editor when needed and shows it.
    static frmScriptEditor *ShowScriptEditor();

    ~frmScriptEditor() override;

    // ---- ScriptEditorLink ----
    void SetScriptText(int kind, const QString &text) override;
    void setFrmFrame(FramePanel *panel) override { m_host = panel; }
    void setScriptType(int kind) override;
    QWidget *window() override { return this; }
    bool docking() const override { return m_docking; }
    void bringToFront() override;

    FramePanel *frmFrame() const { return m_host; }
    int ScriptType() const { return m_scriptType; }
    // The stored script (CR LF), not the box's text.
    QString ScriptText() const { return m_storedScript; }
    void setScriptText(const QString &text);
    bool EditorEnable() const { return m_editorEnable; }
    void setEditorEnable(bool on) { m_editorEnable = on; }
    // True while the text box has the focus: its focus changes and the
    // window's activation set it.
    bool blTBoxForcus() const;
    // True from the window's activation until the events pending then ran.
    bool blActivating() const { return m_activating; }
    // When the completion pop-up last closed (ms of a monotonic clock).
    qint64 ActiveTime() const { return m_activeTime; }
    void setActiveTime(qint64 ms) { m_activeTime = ms; }
    static qint64 now();
    QColor EditorBackColor() const { return m_backColor; }
    void setEditorBackColor(const QColor &color);
    QColor EditorForeColor() const { return m_foreColor; }

    // ---- colouring and its settings ----
    void ReflashKeyword();
    void ReflashRTF(const QString &fontName, int fontSize);
    void ChangeColor();
    void SetTab2SpaceWidth();
    void SetCtrlCharPrm();
    int TabSpaceWidth() const { return m_tabSpaceWidth; }
    bool blIncludeOnly() const;
    int IncludePos() const;
    const KeywordGroups &keywordGroups() const { return m_groups; }

    // ---- commands ----
    void SetToolTipText();
    void InitToolBar();
    void Commit();
    void onFocusChanged(QWidget *old, QWidget *now);
    void Revert();
    void Undo();
    void Redo();
    void BlockCommand(vantor::BlockCommand command);
    void toggleDocking();
    void setMostTop(bool on);
    bool mostTop() const;

    // ---- completion and snippets ----
    // -1 all keyword groups, 0 the snippets, 1 to 5 one group.
    void FillCandidateList(int group);
    void ShowInputForm();
    int CandidateKind() const { return m_candidateKind; }
    frmInputCandidate *inputCandidate() const { return m_frmInput; }
    // Replaces the word at the caret by the snippet of that name; false
    // when there is none.
    bool ExpandSnippet(const QString &word);

    // ---- find, syntax check, target path ----
    void Find(bool forward);
    void CheckSyntax();
    // Writes the script's keywords as the keyword lists do, as one step of
    // the history; only while the options ask for it (keywords replaced,
    // letter case not significant).
    void RespellKeywords();
    void GoToLine(int line);
    void InsertTargetPath();

    // ---- parts, for the main window and tests ----
    ScriptBox *rtxtScript() const { return m_box; }
    ScriptHighlighter *highlighter() const { return m_highlighter.get(); }
    clsTextHistoryMng *history() const { return m_history; }
    clsCmdPictureBox *button(const QString &pictureBoxName) const;
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancel; }
    QPushButton *cmdDocking() const { return m_dockingButton; }
    QCheckBox *chkMostTop() const { return m_chkMostTop; }
    QLabel *lblRow() const { return m_lblRow; }
    QComboBox *cboSeekText() const { return m_cboSeekText; }
    QCheckBox *chkChrUpLow() const { return m_chkChrUpLow; }
    QCheckBox *chkSeekWhole() const { return m_chkSeekWhole; }
    QCheckBox *chkSeekSprite() const { return m_chkSeekSprite; }
    QWidget *picFraSeek() const { return m_picFraSeek; }
    QString caption() const { return m_caption; }
    // The context menu as it pops up at the mouse (filled, not shown).
    QMenu *contextMenu();
    void fillContextMenu();

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    frmScriptEditor();
    void Form_Load();
    void buildControls();
    void Form_Resize();
    void applyCaption();
    void applyBoxColors();
    void onTextChanged();
    void onCaretMoved();
    void onBoxLeft();
    void onPassKey(int virtualKey, int shift);
    void onFind();
    void onTabKey(bool shift);
    void m_frmInput_SelectList(const QString &word);
    void candidateClosed();
    bool candidateKey(QKeyEvent *e);
    void updateSeekButtons();
    void showContextMenu(const QPoint &at);
    void fitIntoHost();
    void resetHistory(const QString &text);
    void loadText(const QString &text);

    ScriptBox *m_box = nullptr;
    std::unique_ptr<ScriptHighlighter> m_highlighter;
    clsTextHistoryMng *m_history = nullptr;
    KeywordGroups m_groups;
    ScriptColors m_colors;

    FramePanel *m_host = nullptr;
    QString m_storedScript;
    int m_scriptType = 0;
    bool m_editorEnable = false;
    bool m_docking = false;
    bool m_loaded = false;
    bool m_activating = false;
    bool m_tBoxFocus = false;
    // The box's edit is neither committed nor thrown away: the focus went to
    // the syntax-check button, which must not commit; it commits when the
    // focus goes on from there anywhere but back into the box.
    bool m_commitDeferred = false;
    bool m_checking = false;
    qint64 m_activeTime = 0;
    QColor m_backColor = Qt::white;
    QColor m_foreColor = Qt::black;
    int m_tabSpaceWidth = 0;
    QString m_caption;

    struct FloatPlacement {
        QRect geometry;
        bool blMaximized = false;
        bool blUndockedOnce = false;
    } m_float;

    // The tool bar.
    std::unique_ptr<clsPicture> m_strip;
    std::vector<std::unique_ptr<clsPicture>> m_cells;
    std::vector<std::pair<PictureBox *, clsCmdPictureBox *>> m_buttons;
    PictureBox *m_picCmdBack = nullptr;
    QWidget *m_picFraSeek = nullptr;
    QComboBox *m_cboSeekText = nullptr;
    QPushButton *m_ok = nullptr, *m_cancel = nullptr, *m_dockingButton = nullptr;
    QCheckBox *m_chkMostTop = nullptr;
    QCheckBox *m_chkChrUpLow = nullptr, *m_chkSeekWhole = nullptr, *m_chkSeekSprite = nullptr;
    QLabel *m_lblRow = nullptr;
    QMenu *m_menu = nullptr;

    // Completion.
    frmInputCandidate *m_frmInput = nullptr;
    int m_candidateKind = -1;
    int m_wordStart = 0;
    int m_wordLength = 0;
};

} // namespace vantor
