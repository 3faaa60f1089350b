/*
 * Shows one script at a time in a code box, with a tool row, a find panel, a completion pop-up and
 * a syntax check, floating as a tool window or docked in a panel of the main window. instance()
 * builds the single window and runs Form_Load(); the script then arrives through SetScriptText()
 * with its kind and goes back through Commit() to m_host, with line ends converted on the way.
 * m_editorEnable gates editing and committing, and the history's hold flag keeps programmatic
 * changes out of the undo steps. Focus decides when an edit is committed, so the pop-up, the check
 * button and Cancel each have their own way of keeping a focus change from committing.
 */
#include "ui/script/frmScriptEditor.h"

#include "foundation/KeyNames.h"
#include "foundation/LineEnds.h"
#include "foundation/LoadedForms.h"
#include "foundation/SettingKeys.h"
#include "foundation/SettingsStore.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/ScriptEditorTopMost.h"
#include "ui/controls/WidgetPlacement.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/controls/clsPicture.h"
#include "ui/controls/mToolTips.h"
#include "ui/main/MainToolBar.h"
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/clsLayer.h"
#include "platform/MessageSink.h"
#include "project/ProjectState.h"
#include "swf/mdlSWFTag.h"
#include "ui/script/CompletionText.h"
#include "ui/script/ScriptBox.h"
#include "ui/script/ScriptEditorClearance.h"
#include "ui/script/ScriptSyntaxCheck.h"
#include "ui/script/SnippetFile.h"
#include "ui/script/frmInputCandidate.h"
#include "ui/script/frmTargetList.h"
#include "ui/shell/ModalDialog.h"
#include "ui/script/ScriptHighlighter.h"
#include "ui/script/clsTextHistoryMng.h"
#include "ui/shell/FramePanel.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

namespace vantor {

namespace {

// Layout, in pixels.
constexpr int Cell = MainToolBar::CellSize;
constexpr int IconStep = 22;
constexpr int RowTop = 2;
constexpr int SecondRowTop = 26;
constexpr int BoxTop = 52;
constexpr int CheckButtonWidth = 70;
constexpr int RowLabelLeft = 228;
constexpr int RowLabelMinWidth = 62;
constexpr int RowLabelGap = 2;
// The caret line shown whole up to the largest line number the label is
// sized for; the find panel starts right of it.
const QString RowLabelWidest = QStringLiteral("Line：99999");
constexpr int SeekComboLeft = 40;
// The range boxes follow one another with 2 pixels between them: the case box spans 40 to 144, the
// whole box 146 to 198 and the sprite box 200 to 312. Widening one means moving the next, and
// SeekWideWidth follows from the last: 200 + 112 + 8 + 52 + 8 = 380.
constexpr int ChrUpLowWidth = 104, SeekWholeLeft = SeekComboLeft + 106, SeekWholeWidth = 52;
constexpr int SeekSpriteLeft = SeekComboLeft + 160, SeekSpriteWidth = 112;
constexpr int SeekButtonWidth = 52;
constexpr int SeekButtonGap = 8;
// With room for the range boxes and a button beside them, "次検索" stands
// beside the search text and "前検索" beside the range boxes; in a narrower
// panel both stand on the search text's row, so that neither covers
// "編集スプライト".
constexpr int SeekWideWidth = SeekSpriteLeft + SeekSpriteWidth + SeekButtonGap + SeekButtonWidth + SeekButtonGap;
// Enters the narrowest panel width as well: 2 * 40 + 40 + 2 * 52 + 4 + 8 = 236. At that width
// Form_Resize() leaves the search text exactly its 40 pixels.
constexpr int SeekButtonPairGap = 4;
constexpr int SeekComboMinWidth = 40;
// The narrowest find panel: the search text (which leaves as much room
// right of it as left of it) and the two buttons.
constexpr int SeekMinWidth =
    2 * SeekComboLeft + SeekComboMinWidth + 2 * SeekButtonWidth + SeekButtonPairGap + SeekButtonGap;
constexpr int DesignWidth = 720;
constexpr int DesignHeight = 400;
// Where the window sits inside the main window's editor panel (15 and 240
// twips).
constexpr int DockedLeft = 1;
constexpr int DockedTop = 16;
// Leaving the box this soon after the completion pop-up closed is that
// pop-up's doing, not the user's.
constexpr qint64 CommitDelayMs = 100;
// All three colour channels of the box's background while no editable script is shown.
constexpr int DisabledGrey = 224;

const QString MaskFile = QStringLiteral("commandicons.bmp");

// One tool button: the object name of its picture box, the left edge of its pictures in the icon
// strip, whether the strip holds a disabled picture for it, and its tip. The name is the key by
// which InitToolBar(), SetToolTipText() and button() find the widget, so it must be unique within
// the window.
struct IconButton {
    const char *box;
    int column;
    bool disabledPicture;
    const char *tip;
};
// In tool-bar order.
const IconButton IconButtons[] = {
    {"picCmdTabRight", 120, false, "TABインデント"},
    {"picCmdTabLeft", 140, false, "TABインデントの解除"},
    {"picCmdInsertComment", 160, false, "コメントアウト"},
    {"picCmdRemoveComment", 180, false, "コメントを解除"},
    {"picCmdInsPath", 200, false, "ターゲットパスの挿入"},
    {"picCmdUndo", 80, true, "元に戻す"},
    {"picCmdRedo", 100, true, "やり直し"},
};

// The window deletes itself when closed, and the QPointer then turns null by itself. That is how
// instance() knows it must build a new editor, and why loaded() can't hand out a dead one.
QPointer<frmScriptEditor> &theEditor()
{
    static QPointer<frmScriptEditor> editor;
    return editor;
}

QString toBoxText(QString text)
{
    return LfLineEnds(text);
}

// Expects text whose lines end in a lone LF, as toBoxText() prepares it. A text that still held
// "\r\n" would come out with "\r\r\n".
QString toHostText(QString text)
{
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// Keeps the low 24 bits of the stored value before converting it, so whatever stands in the top
// byte has no effect on the colour.
QColor settingColor(qint32 value) { return QColor::fromRgb(toRgb(VbColor(value) & 0xFFFFFF)); }

// Kinds 0 to 3 are the ones setScriptType() lets the user edit. Any other number gets the caption
// with empty brackets, which is what the window shows before a script is loaded.
QString captionOf(int kind)
{
    switch (kind) {
    case 0: return QStringLiteral("スクリプトエディタ（フレームアクション）");
    case 1: return QStringLiteral("スクリプトエディタ（ボタンアクション）");
    case 2: return QStringLiteral("スクリプトエディタ（クリップアクション）");
    case 3: return QStringLiteral("スクリプトエディタ（クラス）");
    default: return QStringLiteral("スクリプトエディタ（）");
    }
}

// Packs Qt's modifiers into the bit mask that the main window's Form_KeyDown() takes. Meta has no
// bit and is dropped.
int keyBits(Qt::KeyboardModifiers m)
{
    return ((m & Qt::ShiftModifier) ? ScriptBox::ShiftBit : 0) | ((m & Qt::ControlModifier) ? ScriptBox::CtrlBit : 0)
        | ((m & Qt::AltModifier) ? ScriptBox::AltBit : 0);
}

// Null without a main window; the editor is then a tool window without a parent.
QWidget *owner()
{
    MainWindowServices *main = mainWindow();
    return main ? main->mainWidget() : nullptr;
}

// The docking button shows where a click puts the editor, and its tip says so.
void showDockingButton(QPushButton *button, bool docked)
{
    button->setText(docked ? QStringLiteral(">>") : QStringLiteral("<<"));
    button->setToolTip(docked ? QStringLiteral("別のウィンドウにする") : QStringLiteral("メインウィンドウに収める"));
}

} // namespace

// ---- life cycle --------------------------------------------------------

frmScriptEditor *frmScriptEditor::instance()
{
    // A reference to the pointer itself, so it is already set while Form_Load() runs. A call to
    // instance() or loaded() from inside the loading then gets this window instead of starting a
    // second one.
    QPointer<frmScriptEditor> &e = theEditor();
    if (!e) {
        e = new frmScriptEditor;
        e->Form_Load();
    }
    return e;
}

// Never builds the window: null means that no editor exists at the moment. Use instance() where
// one is needed.
frmScriptEditor *frmScriptEditor::loaded() { return theEditor(); }

namespace {
// The main window's "スクリプトエディタ" item is checked while the editor is
// loaded.
void checkEditorMenuItem(bool on)
{
    MainWindowServices *main = mainWindow();
    QWidget *window = main ? main->mainWidget() : nullptr;
    QAction *item = window ? window->findChild<QAction *>(QStringLiteral("mnuScriptEditor")) : nullptr;
    if (!item)
        return;
    // Must come before setChecked(), because an action that isn't checkable shows no check mark.
    item->setCheckable(true);
    item->setChecked(on);
}
} // namespace

frmScriptEditor *frmScriptEditor::ShowScriptEditor()
{
    frmScriptEditor *e = instance();
    // Choosing the checked item unchecks it; the editor is still loaded.
    checkEditorMenuItem(true);
    e->show();
    // A docked editor is a child of the main window's panel, so there is no window of its own to
    // raise or activate.
    if (!e->m_docking) {
        e->raise();
        e->activateWindow();
    }
    return e;
}

void frmScriptEditor::bringToFront()
{
    if (m_docking)
        return;
    // Not kept in front, the editor may lie behind the main window or the
    // other floating windows when the panel asks for it.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// Milliseconds on a monotonic clock that starts with the first call. The values mean something
// only as differences, as in onBoxLeft(), and don't jump when the system time is changed.
qint64 frmScriptEditor::now()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

frmScriptEditor::frmScriptEditor() : QWidget(owner(), Qt::Tool)
{
    setObjectName(QString::fromLatin1(FormName));
    // Closing destroys the object, so nothing kept in members survives it. What should last, such
    // as docking, the front setting and the placement, is written to the settings in closeEvent()
    // and read again in Form_Load().
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    resize(DesignWidth, DesignHeight);
}

frmScriptEditor::~frmScriptEditor()
{
    // The children go after this object's members: the box losing the focus
    // as the window closes must not commit through members already gone.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    // The picture buttons draw from this object's picture cells on every
    // focus change, and closing the window moves the focus: they go before
    // the cells do.
    for (auto &entry : m_buttons) {
        delete entry.second;
        entry.second = nullptr;
    }
    if (m_frmInput) {
        // The list goes first, while the box it reports to still stands.
        m_frmInput->disconnect(this);
        delete m_frmInput;
        m_frmInput = nullptr;
    }
    // closeEvent() has already done this for a window that was closed. It is repeated for one
    // destroyed without closing, for example together with its parent; m_loaded then is still true
    // and the hooks and the form registration go here too.
    if (scriptEditorLink() == this)
        setScriptEditorLink(nullptr);
    if (m_loaded) {
        clearScriptEditorHooks();
        UnregisterLoadedForm(QString::fromLatin1(FormName));
    }
    if (MainWindowServices *main = mainWindow()) {
        if (QWidget *host = main->picFraScriptEditor())
            host->removeEventFilter(this);
        // The main window keeps a plain pointer to the last active form. It is cleared only if it
        // still names this window, so that another form's entry is left alone.
        if (main->lastActivatedForm() == this)
            main->setLastActivatedForm(nullptr);
    }
}

// Creates the widgets, places them and connects their signals, but loads no settings and no
// pictures; Form_Load() does that afterwards. The geometry of the find panel's contents is
// provisional until the first Form_Resize().
void frmScriptEditor::buildControls()
{
    m_picCmdBack = new PictureBox(this);
    m_picCmdBack->setObjectName(QStringLiteral("picCmdBack"));
    m_picCmdBack->setScaleMode(PictureBox::Scale::Pixels);
    // The caret line's label in its full width, for five-digit lines.
    m_lblRow = new QLabel(QStringLiteral("Line：1"), this);
    m_lblRow->setObjectName(QStringLiteral("lblRow"));
    // The label is as wide as the font needs for five digits, but at least 62 pixels, and the find
    // panel moves along with it. With the minimum the panel starts at 228 + 62 + 2 = 292; with a
    // text measured at 80 the label is 82 wide and the panel starts at 312.
    const int rowWidth = std::max(RowLabelMinWidth, m_lblRow->fontMetrics().horizontalAdvance(RowLabelWidest) + RowLabelGap);
    m_lblRow->setGeometry(RowLabelLeft, SecondRowTop, rowWidth, 22);
    const int seekLeft = RowLabelLeft + rowWidth + RowLabelGap;
    m_picCmdBack->setGeometry(0, 0, seekLeft, BoxTop);
    m_picCmdBack->lower();

    // Seven icons at steps of 22 take the row from 2 to 156, where the check button follows. It
    // ends at 156 + 70 = 226, just short of the line label at 228, so another icon would need the
    // whole row rearranged.
    int x = 2;
    for (const IconButton &b : IconButtons) {
        auto *box = new PictureBox(this);
        box->setObjectName(QString::fromLatin1(b.box));
        box->setScaleMode(PictureBox::Scale::Pixels);
        box->setGeometry(x, RowTop, Cell, Cell);
        auto *button = new clsCmdPictureBox(this);
        // The box is the widget on screen and the button object gives it its pictures and its
        // click. They are only paired here; the two are joined by setPictureBox() in InitToolBar()
        // and Form_Load().
        m_buttons.push_back({box, button});
        x += IconStep;
    }

    auto *check = new PictureBox(this);
    check->setObjectName(QStringLiteral("picCmdCkScript"));
    check->setScaleMode(PictureBox::Scale::Pixels);
    check->setGeometry(x, RowTop, CheckButtonWidth, Cell);
    m_buttons.push_back({check, new clsCmdPictureBox(this)});

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setGeometry(2, SecondRowTop, 56, 22);
    m_cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setGeometry(60, SecondRowTop, 76, 22);
    // Pressing Cancel must not first commit the edit it throws away.
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_dockingButton = new QPushButton(this);
    showDockingButton(m_dockingButton, false);
    m_dockingButton->setObjectName(QStringLiteral("cmdDocking"));
    m_dockingButton->setGeometry(138, SecondRowTop, 30, 22);
    m_chkMostTop = new QCheckBox(QStringLiteral("前面"), this);
    m_chkMostTop->setObjectName(QStringLiteral("chkMostTop"));
    m_chkMostTop->setGeometry(172, SecondRowTop, 54, 22);

    m_picFraSeek = new QWidget(this);
    m_picFraSeek->setObjectName(QStringLiteral("picFraSeek"));
    m_picFraSeek->setGeometry(seekLeft, 0, SeekMinWidth, BoxTop);
    auto *condition = new QLabel(QStringLiteral("条件："), m_picFraSeek);
    condition->setObjectName(QStringLiteral("lblName"));
    condition->setGeometry(2, RowTop, SeekComboLeft - 2, Cell);
    m_cboSeekText = new QComboBox(m_picFraSeek);
    m_cboSeekText->setObjectName(QStringLiteral("cboSeekText"));
    m_cboSeekText->setEditable(true);
    m_cboSeekText->setGeometry(SeekComboLeft, RowTop, 60, 22);
    auto *range = new QLabel(QStringLiteral("範囲："), m_picFraSeek);
    range->setObjectName(QStringLiteral("lblName"));
    range->setGeometry(2, SecondRowTop, SeekComboLeft - 2, Cell);
    m_chkChrUpLow = new QCheckBox(QStringLiteral("大文字/小文字"), m_picFraSeek);
    m_chkChrUpLow->setObjectName(QStringLiteral("chkChrUpLow"));
    m_chkChrUpLow->setGeometry(SeekComboLeft, SecondRowTop, ChrUpLowWidth, 22);
    m_chkSeekWhole = new QCheckBox(QStringLiteral("全体"), m_picFraSeek);
    m_chkSeekWhole->setObjectName(QStringLiteral("chkSeekWhole"));
    m_chkSeekWhole->setGeometry(SeekWholeLeft, SecondRowTop, SeekWholeWidth, 22);
    m_chkSeekSprite = new QCheckBox(QStringLiteral("編集スプライト"), m_picFraSeek);
    m_chkSeekSprite->setObjectName(QStringLiteral("chkSeekSprite"));
    m_chkSeekSprite->setGeometry(SeekSpriteLeft, SecondRowTop, SeekSpriteWidth, 22);
    for (const char *name : {"picCmdSeekTextNext", "picCmdSeekTextPrevious"}) {
        auto *box = new PictureBox(m_picFraSeek);
        box->setObjectName(QString::fromLatin1(name));
        box->setScaleMode(PictureBox::Scale::Pixels);
        const bool next = QLatin1String(name) == QLatin1String("picCmdSeekTextNext");
        box->setGeometry(0, next ? RowTop : SecondRowTop, SeekButtonWidth, Cell);
        m_buttons.push_back({box, new clsCmdPictureBox(this)});
    }

    m_box = new ScriptBox(this);
    m_box->setGeometry(0, BoxTop, DesignWidth, DesignHeight - BoxTop);
    // The highlighter is handed the address of m_groups, which ReflashKeyword() refills in place.
    // The array must therefore stay where it is as long as the highlighter lives.
    m_highlighter = std::make_unique<ScriptHighlighter>(m_box->document(), &m_groups);

    connect(m_ok, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Sub cmdOK_Click()"), [this] { Commit(); }); });
    connect(m_cancel, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdCancel_Click()"), [this] { Revert(); }); });
    connect(m_dockingButton, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdDocking_Click()"), [this] { toggleDocking(); }); });
    connect(m_chkMostTop, &QCheckBox::toggled, this,
            [this](bool on) { guarded(QStringLiteral("Sub chkMostTop_Click()"), [&] { setMostTop(on); }); });
    connect(m_box, &QPlainTextEdit::textChanged, this,
            [this] { guarded(QStringLiteral("Sub rtxtScript_Change()"), [this] { onTextChanged(); }); });
    connect(m_box, &QPlainTextEdit::cursorPositionChanged, this,
            [this] { guarded(QStringLiteral("Sub rtxtScript_SelChange()"), [this] { onCaretMoved(); }); });
    connect(m_box, &ScriptBox::tabPressed, this, [this](bool shift) {
        guarded(QStringLiteral("Sub rtxtScript_KeyDown()"), [&] {
            if (m_editorEnable)
                onTabKey(shift);
        });
    });
    // There is no test of m_editorEnable here because ShowInputForm() makes it; in a read-only box
    // the list is filled but not shown.
    connect(m_box, &ScriptBox::completionKey, this, [this](int group) {
        guarded(QStringLiteral("Sub rtxtScript_KeyDown()"), [&] {
            FillCandidateList(group);
            ShowInputForm();
        });
    });
    // Both are watched because a text edit gets its keys and focus itself, while mouse presses
    // arrive at its viewport.
    m_box->installEventFilter(this);
    m_box->viewport()->installEventFilter(this);

    m_frmInput = new frmInputCandidate(this);
    connect(m_frmInput, &frmInputCandidate::SelectList, this, [this](const QString &word) {
        guarded(QStringLiteral("Sub m_frmInput_SelectList()"), [&] { m_frmInput_SelectList(word); });
    });
    connect(m_frmInput, &frmInputCandidate::closed, this, [this] { candidateClosed(); });

    m_cboSeekText->setInsertPolicy(QComboBox::NoInsert);
    // The box's completion of what is typed from the earlier searches keeps
    // the letters' case: else "AB" typed over an earlier "ab" becomes "ab",
    // and a search where the case counts looks for what was not typed.
    m_cboSeekText->completer()->setCaseSensitivity(Qt::CaseSensitive);
    // The keys typed into the box arrive at the combo, which hands them to
    // its line edit directly: the combo is where Enter can be caught. Drops
    // land on the line edit.
    m_cboSeekText->installEventFilter(this);
    m_cboSeekText->lineEdit()->installEventFilter(this);
    m_cboSeekText->lineEdit()->setAcceptDrops(true);
    connect(m_cboSeekText, &QComboBox::editTextChanged, this, [this] { updateSeekButtons(); });
    // The two search ranges exclude each other, but both may be off, which confines the search to
    // the box. Unchecking the other one fires its toggled signal with false, which does nothing,
    // so the pair can't loop.
    connect(m_chkSeekWhole, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_chkSeekSprite->setChecked(false);
    });
    connect(m_chkSeekSprite, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_chkSeekWhole->setChecked(false);
    });
    connect(m_box, &ScriptBox::undoKey, this, [this] { guarded(QStringLiteral("Sub mnuUndo_Click()"), [this] { Undo(); }); });
    connect(m_box, &ScriptBox::redoKey, this, [this] { guarded(QStringLiteral("Sub mnuRedo_Click()"), [this] { Redo(); }); });
    connect(m_box, &ScriptBox::findKey, this, [this] { onFind(); });
    // A script brought in from elsewhere is shown coloured at once, not only
    // after the first check; from then on the box colours as it is typed.
    connect(m_box, &ScriptBox::textPasted, this, [this] {
        guarded(QStringLiteral("Sub rtxtScript_Change()"), [this] {
            if (m_editorEnable && !m_highlighter->isLive())
                ChangeColor();
        });
    });
    connect(m_box, &ScriptBox::passKey, this, [this](int vk, int shift) {
        guarded(QStringLiteral("Sub rtxtScript_KeyDown()"), [&] { onPassKey(vk, shift); });
    });
    // The commit that a press on the check button puts off falls due when the focus leaves that
    // button. The box's own focus signal doesn't report that, so the application's is used.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) { onFocusChanged(old, now); });
    connect(m_box, &ScriptBox::focusLeft, this,
            [this] { guarded(QStringLiteral("Sub rtxtScript_Validate()"), [this] { onBoxLeft(); }); });
    connect(m_box, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        guarded(QStringLiteral("Sub rtxtScript_MouseDown()"), [&] { showContextMenu(at); });
    });
}

// Runs once, right after the constructor. The order matters: the pictures are set before the
// buttons are enabled or disabled, the placement is restored before docking so that the floating
// geometry is known, and m_loaded, the hooks and the registration come last, when the window can
// answer questions from outside.
void frmScriptEditor::Form_Load()
{
    m_box->resetBracketHighlight();
    ReflashKeyword();
    // Kind 4 is outside the editable range, so the window starts grey and read-only, with OK and
    // Cancel off. It stays so until SetScriptText() brings a script of kind 0 to 3.
    setScriptType(4);
    m_scriptType = 0;
    InitToolBar();
    const auto textButton = [this](const char *name, const QString &caption, int corner) {
        clsCmdPictureBox *b = button(QString::fromLatin1(name));
        b->setPictureBox(findChild<PictureBox *>(QString::fromLatin1(name)));
        b->setCaption(caption);
        if (corner > 0)
            b->setBoderRoundSize(corner);
    };
    textButton("picCmdCkScript", QStringLiteral("構文ﾁｪｯｸ"), 5);
    textButton("picCmdSeekTextPrevious", QStringLiteral("前検索"), 0);
    textButton("picCmdSeekTextNext", QStringLiteral("次検索"), 0);
    connect(button(QStringLiteral("picCmdCkScript")), &clsCmdPictureBox::Click, this,
            [this] { guarded(QStringLiteral("Sub m_CmdCkScript_Click()"), [this] { CheckSyntax(); }); });
    connect(button(QStringLiteral("picCmdSeekTextNext")), &clsCmdPictureBox::Click, this,
            [this] { guarded(QStringLiteral("Sub m_CmdSeekTextNext_Click()"), [this] { Find(true); }); });
    connect(button(QStringLiteral("picCmdSeekTextPrevious")), &clsCmdPictureBox::Click, this,
            [this] { guarded(QStringLiteral("Sub m_CmdSeekTextPrevious_Click()"), [this] { Find(false); }); });
    updateSeekButtons();
    m_editorEnable = false;
    m_box->applyFont(GetEditorFontName(), GetEditorFontSize(), GetEditorTabWidth());
    SetTab2SpaceWidth();
    ReflashRTF(QString(), 10);
    SetCtrlCharPrm();
    RestoreWindowPlacement(this, QString::fromLatin1(PlacementSection));
    // Kept in front, the editor moves the windows that open under it aside.
    new ScriptEditorClearance(this, [this] { return !m_docking && mostTop(); });
    // Checking the box fires its toggled signal, and that is what runs setMostTop() and sets the
    // window flag.
    if (GetScriptEditorMostTop())
        m_chkMostTop->setChecked(true);
    if (GetScriptEditorDocking() && mainWindow() && mainWindow()->picFraScriptEditor()) {
        // toggleDocking() flips the flag, so it has to be false beforehand for the call to dock.
        // m_loaded is still false at this point, which keeps the placement that was just restored
        // from being written back.
        m_docking = false;
        toggleDocking();
    }
    SetToolTipText();
    button(QStringLiteral("picCmdUndo"))->setEnabled(false);
    button(QStringLiteral("picCmdRedo"))->setEnabled(false);
    checkEditorMenuItem(true);
    m_loaded = true;
    setScriptEditorLink(this);
    // The hooks let code elsewhere ask for the window and its state without knowing this class.
    // They capture this, so they must be cleared before the object goes; closeEvent() does it, or
    // else the destructor.
    ScriptEditorHooks hooks;
    hooks.window = this;
    hooks.docking = [this] { return m_docking; };
    hooks.mostTop = [this] { return mostTop(); };
    hooks.setToolTipText = [this] { SetToolTipText(); };
    setScriptEditorHooks(std::move(hooks));
    RegisterLoadedForm(QString::fromLatin1(FormName));
}

// Must run only once for each window: it connects the click handlers, and a second run would carry
// out each command twice for one click. It would also empty m_cells while the buttons still point
// at the pictures in it.
void frmScriptEditor::InitToolBar()
{
    m_strip = std::make_unique<clsPicture>();
    const QString path = MainToolBar::SkinFile(MaskFile);
    // With the skin file missing or unreadable a plain magenta picture takes its place, so the
    // cutting below still has a picture to read from.
    if (!QFileInfo::exists(path) || !m_strip->Load(path))
        m_strip->CreateDDB(Cell, Cell, vbRGB(255, 0, 255));
    m_cells.clear();
    // m_cells owns the cut pictures and the buttons get bare pointers. The pointers stay good
    // while the vector grows, since only the owning handles move and not the pictures.
    const auto cut = [this](int x, int y) {
        m_cells.push_back(MainToolBar::GetToolBarPicture(*m_strip, x, y));
        return m_cells.back().get();
    };
    for (const IconButton &b : IconButtons) {
        const QString name = QString::fromLatin1(b.box);
        clsCmdPictureBox *button = this->button(name);
        button->setFocusOffset(0);
        button->setHoverPic(cut(b.column, MainToolBar::HoverRow));
        if (b.disabledPicture)
            button->setDisabledPic(cut(b.column, MainToolBar::DisabledRow));
        button->setPictureBox(findChild<PictureBox *>(name));
        button->setEnabledPic(cut(b.column, 0));
    }
    const auto on = [this](const char *name, const char *heading, std::function<void()> body) {
        connect(button(QString::fromLatin1(name)), &clsCmdPictureBox::Click, this,
                [heading, body] { guarded(QString::fromLatin1(heading), body); });
    };
    // The method and the type share the name. Before "::" C++ skips functions when it looks the
    // name up, so the inner BlockCommand is the type and the outer one calls the method.
    on("picCmdTabRight", "Sub m_CmdTabRight_Click()", [this] { BlockCommand(BlockCommand::AddIndent); });
    on("picCmdTabLeft", "Sub m_CmdTabLeft_Click()", [this] { BlockCommand(BlockCommand::RemoveIndent); });
    on("picCmdInsertComment", "Sub m_CmdInsertComment_Click()", [this] {
        BlockCommand(BlockCommand::AddComment);
        m_box->setFocus();
    });
    on("picCmdRemoveComment", "Sub m_CmdRemoveComment_Click()", [this] {
        BlockCommand(BlockCommand::RemoveComment);
        m_box->setFocus();
    });
    on("picCmdInsPath", "Sub m_CmdInsertPath_Click()", [this] { InsertTargetPath(); });
    on("picCmdUndo", "Sub m_CmdUndo_Click()", [this] {
        Undo();
        m_box->setFocus();
    });
    on("picCmdRedo", "Sub m_CmdRedo_Click()", [this] {
        Redo();
        m_box->setFocus();
    });
}

// Null for a name that buildControls() didn't give out. Form_Load() and InitToolBar() use the
// result untested, so a name changed in one place has to be changed in all of them.
clsCmdPictureBox *frmScriptEditor::button(const QString &pictureBoxName) const
{
    for (const auto &[box, button] : m_buttons)
        if (box->objectName() == pictureBoxName)
            return button;
    return nullptr;
}

void frmScriptEditor::SetToolTipText()
{
    CreateToolTipWindow(this);
    // The names are plain ASCII and read as Latin-1, but the tips hold Japanese text and must be
    // read as UTF-8.
    for (const IconButton &b : IconButtons)
        if (b.tip)
            findChild<PictureBox *>(QString::fromLatin1(b.box))->setToolTip(QString::fromUtf8(b.tip));
}

void frmScriptEditor::closeEvent(QCloseEvent *e)
{
    guarded(QStringLiteral("Sub Form_QueryUnload()"), [this] {
        if (m_frmInput)
            m_frmInput->hide();
        // The edit is committed first, while the host is still known. Clearing m_host afterwards
        // makes Commit() a no-op, so the box losing the focus as the window goes away doesn't send
        // the script a second time.
        Commit();
        m_host = nullptr;
        SetScriptEditorMostTop(m_chkMostTop->isChecked());
        SetScriptEditorDocking(m_docking);
        // A docked editor's geometry is its place inside the panel and would be useless as a
        // window placement. The floating one was saved by toggleDocking() when the editor docked.
        if (!m_docking)
            SaveWindowPlacement(this, QString::fromLatin1(PlacementSection), true);
    });
    if (scriptEditorLink() == this)
        setScriptEditorLink(nullptr);
    clearScriptEditorHooks();
    UnregisterLoadedForm(QString::fromLatin1(FormName));
    checkEditorMenuItem(false);
    // Tells the destructor that the hooks and the registration are already gone.
    m_loaded = false;
    e->accept();
}

// ---- the host protocol ---------------------------------------------------

void frmScriptEditor::resetHistory(const QString &text)
{
    delete m_history;
    m_history = new clsTextHistoryMng(this);
    m_history->setMaxHistory(clsTextHistoryMng::ClampedMaxCount(GetEditorUndoRedoMaxCount()));
    m_history->Init(text);
    connect(m_history, &clsTextHistoryMng::OnUndo, this, [this](bool on) { button(QStringLiteral("picCmdUndo"))->setEnabled(on); });
    connect(m_history, &clsTextHistoryMng::OnRedo, this, [this](bool on) { button(QStringLiteral("picCmdRedo"))->setEnabled(on); });
    button(QStringLiteral("picCmdUndo"))->setEnabled(false);
    button(QStringLiteral("picCmdRedo"))->setEnabled(false);
}

// Needs the history made by resetHistory(), which is therefore called first. The history is held
// while the text goes in, so loading is no undo step. Without colouring at load the highlighter is
// switched off until a paste or a syntax check calls ChangeColor().
void frmScriptEditor::loadText(const QString &text)
{
    m_history->setBlCangeDisable(true);
    m_box->setUpdatesEnabled(false);
    m_box->setText(text);
    if (GetFlgTextSetColor())
        ChangeColor();
    else
        m_highlighter->setLive(false);
    m_box->setUpdatesEnabled(true);
    m_history->setBlCangeDisable(false);
}

// Takes a new script together with its kind. m_storedScript keeps the text exactly as the host
// gave it, line ends included, for Revert(), while the history and the box get the converted text.
// setScriptText(), which differs only in its first letter, does the same but leaves the kind
// alone.
void frmScriptEditor::SetScriptText(int kind, const QString &text)
{
    m_box->resetBracketHighlight();
    m_storedScript = text;
    const QString boxText = toBoxText(text);
    resetHistory(boxText);
    setScriptType(kind);
    loadText(boxText);
}

void frmScriptEditor::setScriptText(const QString &text)
{
    m_box->resetBracketHighlight();
    m_storedScript = text;
    const QString boxText = toBoxText(text);
    resetHistory(boxText);
    loadText(boxText);
}

// Switches the window between editing and merely showing. For kinds 0 to 3 the box is writable,
// matches brackets and has its own background; any other kind makes it grey and read-only and
// turns OK and Cancel off.
void frmScriptEditor::setScriptType(int kind)
{
    m_scriptType = kind;
    m_editorEnable = kind >= 0 && kind <= 3;
    m_caption = captionOf(kind);
    applyCaption();
    applyBoxColors();
    m_ok->setEnabled(m_editorEnable);
    m_cancel->setEnabled(m_editorEnable);
    m_box->setReadOnly(!m_editorEnable);
    m_box->setBracketMatching(m_editorEnable);
}

void frmScriptEditor::applyBoxColors()
{
    m_box->setBackColor(m_editorEnable ? m_backColor : QColor(DisabledGrey, DisabledGrey, DisabledGrey));
    m_box->setForeColor(m_foreColor);
}

// A docked editor has no title bar, so its caption goes to the panel of the main window.
// toggleDocking() therefore sets the caption again at each change of place.
void frmScriptEditor::applyCaption()
{
    if (m_docking && mainWindow())
        mainWindow()->setFraScriptEditorCaption(m_caption);
    else
        setWindowTitle(m_caption);
}

// The colour is remembered in either state but shown only while editing is on, so the grey of a
// disabled box stays. applyBoxColors() picks it up once a script is loaded.
void frmScriptEditor::setEditorBackColor(const QColor &color)
{
    m_backColor = color;
    if (m_editorEnable)
        m_box->setBackColor(color);
}

bool frmScriptEditor::blTBoxForcus() const { return m_tBoxFocus; }

// Hands the box's text to the host with CRLF line ends. Does nothing without a host or in a
// read-only box. The text isn't compared with the stored one, so an unchanged script is handed
// over as well.
void frmScriptEditor::Commit()
{
    if (!m_editorEnable || !m_host)
        return;
    const QString text = toHostText(m_box->text());
    // The stored script follows the host only once the host has taken it;
    // a host that fails has shown why, and the edit stays in the box.
    if (guarded(QStringLiteral("Sub SetScript()"), [&] { m_host->setScript(text); }))
        m_storedScript = text;
}

// Goes back to what was last loaded or successfully committed, not to the state before an earlier
// commit. The put-off commit is dropped first, or leaving the check button later would still send
// a script. The undo history starts afresh, so the revert itself can't be undone.
void frmScriptEditor::Revert()
{
    m_commitDeferred = false;
    setScriptText(m_storedScript);
}

// Makes up for the commit that onBoxLeft() put off when the focus went to the check button. It is
// due when the focus goes from that button to anywhere but the box, which includes another
// application, where now is null. During the check it waits, since the message box takes the focus
// too.
void frmScriptEditor::onFocusChanged(QWidget *old, QWidget *now)
{
    if (!m_commitDeferred || m_checking || now == m_box)
        return;
    QWidget *checkBox = findChild<PictureBox *>(QStringLiteral("picCmdCkScript"));
    if (old != checkBox)
        return;
    m_commitDeferred = false;
    guarded(QStringLiteral("Sub rtxtScript_Validate()"), [this] { Commit(); });
}

void frmScriptEditor::Undo()
{
    if (m_history)
        m_history->Undo(*m_box);
}

void frmScriptEditor::Redo()
{
    if (m_history)
        m_history->Redo(*m_box);
}

// The type needs its namespace in this signature, because inside the class the method's own name
// hides it.
void frmScriptEditor::BlockCommand(vantor::BlockCommand command)
{
    if (!m_editorEnable)
        return;
    m_box->runBlockCommand(command, m_tabSpaceWidth);
}

// ---- colouring -----------------------------------------------------------

void frmScriptEditor::ReflashKeyword()
{
    // The files count from 1 and the array from 0: keyword1.txt fills m_groups[0].
    // FillCandidateList() uses the same numbering from 1 for its groups.
    for (int n = 0; n < int(m_groups.size()); ++n)
        LoadKeywordFile(QStringLiteral("keyword%1.txt").arg(n + 1), m_groups[std::size_t(n)]);
    if (m_highlighter->isLive())
        m_highlighter->recolorAll();
}

void frmScriptEditor::ReflashRTF(const QString &fontName, int fontSize)
{
    m_colors = ScriptColors::load();
    setEditorBackColor(settingColor(GetEditorBackColor()));
    m_foreColor = settingColor(GetEditorForeColor());
    m_box->setForeColor(m_foreColor);
    m_highlighter->setColors(m_colors);
    if (!fontName.isEmpty()) {
        // Applying a font changes the document's formats, so the history is held meanwhile. The
        // old state of the flag is put back instead of false, so that a caller already holding the
        // history keeps its hold.
        const bool wasDisabled = m_history && m_history->blCangeDisable();
        if (m_history)
            m_history->setBlCangeDisable(true);
        m_box->applyFont(fontName, fontSize, GetEditorTabWidth());
        if (m_history)
            m_history->setBlCangeDisable(wasDisabled);
    }
    if (m_highlighter->isLive())
        m_highlighter->recolorAll();
}

// Colours the whole script and leaves the view where it was: both scroll positions are read first
// and set again while painting is off. It also refreshes the highlighter's scan results, which
// CheckSyntax() reads right afterwards.
void frmScriptEditor::ChangeColor()
{
    // From here on the script colours as it is typed.
    const int x = m_box->horizontalScrollBar()->value();
    const int y = m_box->verticalScrollBar()->value();
    m_box->setUpdatesEnabled(false);
    if (m_highlighter->isLive())
        m_highlighter->recolorAll();
    else
        m_highlighter->setLive(true);
    m_box->horizontalScrollBar()->setValue(x);
    m_box->verticalScrollBar()->setValue(y);
    m_box->setUpdatesEnabled(true);
}

// This and IncludePos() give the result of the highlighter's last scan, so they are only as fresh
// as the last colouring.
bool frmScriptEditor::blIncludeOnly() const { return m_highlighter->lastScan().blIncludeOnly; }
int frmScriptEditor::IncludePos() const { return m_highlighter->lastScan().IncludePos; }

void frmScriptEditor::SetTab2SpaceWidth()
{
    // The width is handed on to the TAB and block commands. It is 0 with the setting off, and a
    // negative width counts as 0 too: with the setting on, 4 gives 4 and -1 gives 0.
    m_tabSpaceWidth = GetEditorTabToSpace() ? std::max(0, GetEditorTabWidth()) : 0;
}

void frmScriptEditor::SetCtrlCharPrm()
{
    m_box->setSigns(GetFlgEditorDispCtrlChar(), settingColor(GetEditorIndentColor()), settingColor(GetEditorCrLfColor()));
}

// ---- the box's events ----------------------------------------------------

void frmScriptEditor::onTextChanged()
{
    // Stops text put in by the program, such as a loaded script or a respelling in progress, from
    // becoming an undo step.
    if (!m_history || m_history->blCangeDisable())
        return;
    // Formats applied by the colouring are no edit.
    if (m_history->currentText() == m_box->text())
        return;
    m_history->Change(*m_box);
}

void frmScriptEditor::onCaretMoved()
{
    // Any caret move ends the state in which TAB expands a snippet. Code that wants it after
    // changing the text has to set the flag after its last caret move, as m_frmInput_SelectList()
    // does.
    m_box->setLastKeyWasLetter(false);
    m_lblRow->setText(QStringLiteral("Line：%1").arg(m_box->textCursor().blockNumber() + 1));
}

// Decides whether leaving the box commits the edit. In turn it rules out a read-only box, a focus
// gone to the check button or its message box, a pop-up that closed a moment ago, and a TAB key
// still held; whatever is left is the user really leaving.
void frmScriptEditor::onBoxLeft()
{
    const bool candidateOpen = m_frmInput && m_frmInput->isVisible();
    if (!m_editorEnable) {
        if (candidateOpen)
            m_frmInput->closeUp();
        return;
    }
    if (candidateOpen) {
        // The box really lost the focus: the list goes, the edit is kept.
        m_frmInput->closeUp();
        // Must follow closeUp(): if that reports the list as closed, candidateClosed() stamps the
        // present time, and the delay test below would then take this for the pop-up's doing and
        // skip the commit.
        m_activeTime = 0;
    }
    // The syntax check looks at the edit and changes nothing: a press on its
    // button or its message box taking the focus is no commit.
    QWidget *checkBox = findChild<PictureBox *>(QStringLiteral("picCmdCkScript"));
    if (m_checking || (checkBox && QApplication::focusWidget() == checkBox)) {
        // Outside a check this is the press on the check button, so a commit is now owed and the
        // flag becomes true. During a check the flag keeps its value, so the message box neither
        // adds a commit nor drops one.
        m_commitDeferred = !m_checking || m_commitDeferred;
        return;
    }
    // With the list closed at 5000, leaving the box at 5060 gives 60 and commits nothing; at 5100
    // the difference is 100 and the commit goes ahead.
    if (now() - m_activeTime < CommitDelayMs) {
        if (m_docking && mainWindow())
            mainWindow()->setEditorRefocusPending(true);
        return;
    }
    // The box was left with TAB held down, so the key is taken as typing: the tab is carried out
    // in the box and the focus fetched back.
    if (m_box->tabHeld()) {
        m_box->TabKey(false, m_tabSpaceWidth);
        m_box->setFocus();
        return;
    }
    Commit();
}

void frmScriptEditor::onPassKey(int virtualKey, int shift)
{
    if (m_docking || !mainWindow())
        return;
    mainWindow()->Form_KeyDown(virtualKey, shift);
}

void frmScriptEditor::onFind()
{
    // Qt separates the lines of a selection with U+2029, which would never match the box's text,
    // so it becomes LF. Without a selection the search text is emptied, and updateSeekButtons()
    // then turns both buttons off.
    m_cboSeekText->setEditText(m_box->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
}

void frmScriptEditor::keyPressEvent(QKeyEvent *e)
{
    // Keys of the window itself (not of the box) go to the main window's
    // shortcuts while floating; the clipboard and history keys stay here.
    const int bits = keyBits(e->modifiers());
    const int key = e->key();
    const bool modifier = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
    if (!m_docking && mainWindow() && !modifier) {
        const bool editKey = key == Qt::Key_V || key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_Z || key == Qt::Key_Y;
        int vk = VirtualKeyFromQtKey(key, (e->modifiers() & Qt::KeypadModifier) != 0);
        int shift = bits;
        // Only plain Ctrl with one of the five letters is held back. Ctrl+Shift+Z has a second bit
        // set and goes to the main window, as does a lone Z. A key without a virtual key code is 0
        // and isn't passed on.
        if (vk != 0 && !(bits == ScriptBox::CtrlBit && editKey))
            guarded(QStringLiteral("Sub Form_KeyDown()"), [&] { mainWindow()->Form_KeyDown(vk, shift); });
    }
    QWidget::keyPressEvent(e);
}

void frmScriptEditor::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow()) {
        m_activating = false;
        return;
    }
    MainWindowServices *main = mainWindow();
    if (main) {
        main->setLastActivatedForm(this);
        main->setEditorRefocusPending(false);
    }
    // Records where the focus stands at activation; between activations eventFilter() keeps the
    // flag up to date.
    m_tBoxFocus = focusWidget() == m_box;
    // Events still pending may deactivate the window again at once; the
    // activation is settled only after they ran.
    m_activating = true;
    QTimer::singleShot(0, this, [this] {
        if (m_activating) {
            m_activating = false;
            return;
        }
        MainWindowServices *now = mainWindow();
        if (now && now->lastActivatedForm() != this)
            update(); // another window took over meanwhile: show the editor as it now is
    });
}

// ---- context menu --------------------------------------------------------

QMenu *frmScriptEditor::contextMenu()
{
    // Built at the first use and kept. The object names given here are the ones fillContextMenu()
    // looks up.
    if (!m_menu) {
        m_menu = new QMenu(QStringLiteral("エディタ右クリック"), this);
        m_menu->setObjectName(QStringLiteral("mnuEditorRightClick"));
        const auto item = [this](const char *name, const QString &caption, std::function<void()> body) {
            QAction *a = m_menu->addAction(caption);
            a->setObjectName(QString::fromLatin1(name));
            const QString heading = QStringLiteral("Sub %1_Click()").arg(QString::fromLatin1(name));
            connect(a, &QAction::triggered, this, [heading, body] { guarded(heading, body); });
        };
        item("mnuUndo", QStringLiteral("元に戻す(&U)"), [this] { Undo(); });
        item("mnuRedo", QStringLiteral("やり直し(&R)"), [this] { Redo(); });
        m_menu->addSeparator();
        item("mnuCut", QStringLiteral("切り取り(&T)"), [this] { m_box->cut(); });
        item("mnuCopy", QStringLiteral("コピー(&C)"), [this] { m_box->copy(); });
        item("mnuPaste", QStringLiteral("貼り付け(&P)"), [this] { m_box->paste(); });
        item("mnuDelete", QStringLiteral("削除(&D)"), [this] { m_box->textCursor().removeSelectedText(); });
        m_menu->addSeparator();
        item("mnuInsTargetPath", QStringLiteral("ターゲットパスの挿入"), [this] { InsertTargetPath(); });
        m_menu->addSeparator();
        item("mnuInsertTab", QStringLiteral("TABインデント(&I)"), [this] { BlockCommand(BlockCommand::AddIndent); });
        item("mnuRemoveTab", QStringLiteral("TABインデントの解除(&R)"), [this] { BlockCommand(BlockCommand::RemoveIndent); });
        m_menu->addSeparator();
        item("mnuInsertComment", QStringLiteral("コメントアウト(&M)"), [this] { BlockCommand(BlockCommand::AddComment); });
        item("mnuRemoveComment", QStringLiteral("コメントを解除(&E)"), [this] { BlockCommand(BlockCommand::RemoveComment); });
    }
    return m_menu;
}

void frmScriptEditor::fillContextMenu()
{
    QMenu *menu = contextMenu();
    const auto action = [menu](const char *name) { return menu->findChild<QAction *>(QString::fromLatin1(name)); };
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    action("mnuPaste")->setEnabled(clip && clip->hasText());
    action("mnuUndo")->setEnabled(m_history && m_history->blUndo());
    action("mnuRedo")->setEnabled(m_history && m_history->blRedo());
    const QTextCursor c = m_box->textCursor();
    const bool lines = c.hasSelection()
        && ScriptEditCommands::spansLines(m_box->text(), c.selectionStart(), c.selectionEnd() - c.selectionStart());
    const auto caption = [&](const char *name, const QString &key) {
        QAction *a = action(name);
        QString text = a->text();
        // Cuts the caption after its first closing bracket, which removes the key name added last
        // time, so "TABインデント(&I)" never collects several. A caption without a bracket would be cut
        // to nothing, so both items need one.
        text = text.left(text.indexOf(QLatin1Char(')')) + 1);
        a->setText(lines ? text + QLatin1Char('\t') + key : text);
    };
    caption("mnuInsertTab", QStringLiteral("Tab"));
    caption("mnuRemoveTab", QStringLiteral("Shift+Tab"));
}

void frmScriptEditor::showContextMenu(const QPoint &at)
{
    if (!m_editorEnable)
        return;
    fillContextMenu();
    m_menu->popup(m_box->viewport()->mapToGlobal(at));
}

// ---- layout, docking, most top -------------------------------------------

void frmScriptEditor::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    guarded(QStringLiteral("Sub Form_Resize()"), [this] { Form_Resize(); });
}

void frmScriptEditor::Form_Resize()
{
    if (isMinimized())
        return;
    const int minimum = m_picFraSeek->x() + SeekMinWidth;
    // Too narrow a floating window is widened again, and the resize event this causes comes back
    // here to do the layout. With the find panel at 292 the limit is 292 + 236 = 528. A maximized
    // window can't be resized this way, so its layout is left as it is.
    if (!m_docking && width() < minimum) {
        if (!isMaximized() && !isFullScreen())
            resize(minimum, height());
        return;
    }
    if (m_box->y() < height())
        m_box->setGeometry(0, m_box->y(), width(), height() - m_box->y());
    // Docked, the panel may be narrower than the controls need. The find panel then keeps its 236
    // pixels and runs past the right edge instead of letting its parts overlap.
    const int w = std::max(width() - m_picFraSeek->x() - 2, SeekMinWidth);
    m_picFraSeek->resize(w, m_picFraSeek->height());
    auto *next = m_picFraSeek->findChild<PictureBox *>(QStringLiteral("picCmdSeekTextNext"));
    auto *previous = m_picFraSeek->findChild<PictureBox *>(QStringLiteral("picCmdSeekTextPrevious"));
    // At a width of 380 the next button stands at 320 and the previous one below it, clear of the
    // sprite box that ends at 312. At 300 they stand at 240 and 184 in one row, and the search
    // text gets 184 - 80 = 104 pixels.
    next->move(w - next->width() - SeekButtonGap, RowTop);
    int comboRight = next->x();
    if (w >= SeekWideWidth) {
        previous->move(next->x(), SecondRowTop);
    } else {
        previous->move(next->x() - SeekButtonPairGap - previous->width(), RowTop);
        comboRight = previous->x();
    }
    m_cboSeekText->resize(std::max(0, comboRight - 2 * m_cboSeekText->x()), m_cboSeekText->height());
}

void frmScriptEditor::fitIntoHost()
{
    QWidget *host = parentWidget();
    if (!m_docking || !host)
        return;
    // Leaves one pixel at the left, right and bottom and 16 at the top. A panel of 300 by 200
    // gives the editor 298 by 183. The sizes never go below 1, even if the panel is collapsed.
    setGeometry(DockedLeft, DockedTop, std::max(1, host->width() - 2 * DockedLeft),
                std::max(1, host->height() - DockedTop - DockedLeft));
}

bool frmScriptEditor::eventFilter(QObject *watched, QEvent *e)
{
    // A click in the text ends the completion as leaving the list would.
    if (watched == m_box->viewport() && e->type() == QEvent::MouseButtonPress && m_frmInput && m_frmInput->isVisible())
        m_frmInput->closeUp();
    if (watched == m_box && m_frmInput && m_frmInput->isVisible()
        && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
        auto *key = static_cast<QKeyEvent *>(e);
        if (e->type() == QEvent::ShortcutOverride) {
            // The list's keys are no shortcuts while it is open.
            const bool plain = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
            if (plain && key->key() != Qt::Key_Shift) {
                e->accept();
                return true;
            }
            return false;
        }
        bool handled = false;
        // The list never has the focus, so its keys are caught on their way to the box. If
        // candidateKey() returns true the box doesn't see the key; if false it handles the key as
        // usual.
        guarded(QStringLiteral("Sub lstInputCandidate_KeyDown()"), [&] { handled = candidateKey(key); });
        return handled;
    }
    if (m_cboSeekText && (watched == m_cboSeekText || watched == m_cboSeekText->lineEdit())
        && e->type() == QEvent::KeyPress) {
        // Enter finds the next hit, and goes no further: the combo would
        // hand it on to its box and the dialog's default button.
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded(QStringLiteral("Sub cboSeekText_KeyPress()"), [this] { Find(true); });
            return true;
        }
    }
    if (watched == m_box && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        m_tBoxFocus = e->type() == QEvent::FocusIn;
    if (m_cboSeekText && watched == m_cboSeekText->lineEdit()) {
        switch (e->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // The cast fits both cases, since Qt derives the drag enter event from the drag move
            // event.
            auto *drag = static_cast<QDragMoveEvent *>(e);
            if (drag->mimeData()->hasText()) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(e);
            if (drop->mimeData()->hasText()) {
                // Dropped text replaces the whole search text instead of being inserted at the
                // mouse. It is taken as a copy, so the source, which may be this editor's own box,
                // doesn't remove its text.
                m_cboSeekText->setEditText(drop->mimeData()->text());
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
            }
            return true;
        }
        default:
            break;
        }
    }
    // Undocked, the parent is the main window, whose size is of no concern here; hence the test of
    // m_docking.
    if (e->type() == QEvent::Resize && m_docking && watched == parentWidget())
        fitIntoHost();
    return QWidget::eventFilter(watched, e);
}

// Moves the window between the panel and its floating state. It is hidden during the move, and
// what describes the floating window (maximized or not, geometry, saved placement) is taken before
// setParent() makes it a child. Going back uses those values, so the window returns to its former
// place. Without a panel nothing happens and the flag stays.
void frmScriptEditor::toggleDocking()
{
    MainWindowServices *main = mainWindow();
    QWidget *host = main ? main->picFraScriptEditor() : nullptr;
    if (!host)
        return; // nowhere to dock
    m_docking = !m_docking;
    if (m_docking) {
        m_float.blMaximized = isMaximized();
        if (m_float.blMaximized)
            showNormal();
    }
    hide();
    if (m_docking) {
        // Skipped while Form_Load() docks the window, since the placement has only just been read
        // from the settings.
        if (m_loaded)
            SaveWindowPlacement(this, QString::fromLatin1(PlacementSection), true);
        showDockingButton(m_dockingButton, true);
        m_chkMostTop->hide();
        m_float.geometry = normalGeometry().isValid() ? normalGeometry() : geometry();
        setParent(host, Qt::Widget);
        move(DockedLeft, DockedTop);
        host->installEventFilter(this);
        host->show();
        main->setFraScriptEditorCaption(m_caption);
        fitIntoHost();
    } else {
        host->removeEventFilter(this);
        host->hide();
        showDockingButton(m_dockingButton, false);
        m_chkMostTop->show();
        Qt::WindowFlags flags = Qt::Tool;
        // The box may have been changed by the time the window floats again, and a docked window
        // ignores the flag, so it is worked out here afresh.
        if (mostTop())
            flags |= Qt::WindowStaysOnTopHint;
        setParent(main->mainWidget(), flags);
        setGeometry(m_float.geometry);
        setWindowTitle(m_caption);
        if (!m_float.blUndockedOnce) {
            m_float.blUndockedOnce = true;
            if (mostTop())
                SetToolTipText();
        }
    }
    // A new parent brings its own palette along.
    applyBoxColors();
    main->MovefraCanvasSize();
    if (m_docking) {
        show();
        m_box->setFocus();
    } else if (m_float.blMaximized) {
        showMaximized();
    } else {
        show();
        m_box->setFocus();
    }
}

bool frmScriptEditor::mostTop() const { return m_chkMostTop->isChecked(); }

void frmScriptEditor::setMostTop(bool on)
{
    // Docked, there is no window to keep in front. The choice stays in the check box, and
    // toggleDocking() applies it when the editor floats again.
    if (!m_docking) {
        const bool shown = isVisible();
        // A change of flags makes the native window anew and moves it back by
        // the corner of its frame, which the window manager then takes for
        // the corner of its inside: the editor would come back lower (by its
        // title bar) each time it loads. Its inside keeps its place instead.
        const bool placed = !isMaximized();
        const QRect inside = geometry();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (placed)
            setGeometry(inside);
        if (shown)
            show(); // a change of flags hides the window
    }
    RecreateToolTips();
}

} // namespace vantor

namespace vantor {

// ---- completion and snippets ---------------------------------------------

void frmScriptEditor::FillCandidateList(int group)
{
    // Group -1 offers the words of all groups, 0 the snippet names and 1 upwards one keyword
    // group. Any other number leaves the list empty, and ShowInputForm() then shows nothing. The
    // group is kept because a chosen snippet name is treated differently from a word.
    m_candidateKind = group;
    m_frmInput->clearEntries();
    if (group == -1) {
        for (const KeywordList &words : m_groups)
            for (const QString &word : words.words())
                m_frmInput->addEntry(word);
    } else if (group == 0) {
        for (const QString &name : SnippetNames())
            m_frmInput->addEntry(name);
    } else if (group >= 1 && group <= int(m_groups.size())) {
        for (const QString &word : m_groups[std::size_t(group - 1)].words())
            m_frmInput->addEntry(word);
    }
}

// Opens the list at the word under the caret, and is called again after each key that changes the
// text or the caret while the list is open. Besides telling the list what is typed, it records the
// word's range, which m_frmInput_SelectList() replaces; a change of text without this call would
// leave that range stale.
void frmScriptEditor::ShowInputForm()
{
    if (!m_editorEnable || m_frmInput->count() == 0)
        return;
    const QString text = m_box->text();
    const CompletionText::Word word = CompletionText::wordAt(text, m_box->textCursor().position());
    m_wordStart = word.start;
    m_wordLength = word.length;
    m_frmInput->SetString(text.mid(word.start, word.length));

    // Under the caret's line, or above it where the screen ends; never past
    // the screen's right edge.
    const QRect caret = m_box->cursorRect();
    const QPoint below = m_box->viewport()->mapToGlobal(caret.bottomLeft() + QPoint(0, 1));
    const QScreen *screen = QGuiApplication::screenAt(below);
    // The point below the caret may lie on no screen at all, for example with the window partly
    // pushed off, and screenAt() is then null; the box's own screen is used.
    const QRect area = (screen ? screen : m_box->screen())->availableGeometry();
    const QSize size = m_frmInput->size();
    int top = below.y();
    // Qt's bottom() is the last row inside, hence the + 1. With rows 0 to 1079, a list 200 high at
    // 1000 would end at 1200, beyond 1080. With a caret 18 high it moves to 1000 - 18 - 1 - 200 =
    // 781 and so ends just above the caret's line.
    if (top + size.height() > area.bottom() + 1)
        top = below.y() - caret.height() - 1 - size.height();
    int left = below.x();
    if (left + size.width() > area.right() + 1)
        left = area.right() + 1 - size.width();
    m_frmInput->move(left, top);
    if (!m_frmInput->isVisible()) {
        // Should showing the list take the focus from the box, onBoxLeft() finds the editor
        // disabled and returns before it commits. An open list is only moved, so it needs none of
        // this.
        m_editorEnable = false;
        m_frmInput->show();
        m_frmInput->raise();
        m_editorEnable = true;
    }
}

// Puts the chosen word in place of the typed one, using the range ShowInputForm() recorded. If the
// list held snippets the name is expanded at once, and where that fails a plain TAB is carried
// out.
void frmScriptEditor::m_frmInput_SelectList(const QString &word)
{
    QTextCursor c = m_box->textCursor();
    c.setPosition(m_wordStart);
    c.setPosition(m_wordStart + m_wordLength, QTextCursor::KeepAnchor);
    m_box->setTextCursor(c);
    m_box->replaceSelection(word);
    if (m_candidateKind == 0) {
        // A snippet's name is expanded at once, as the TAB key would.
        const CompletionText::Word typed = CompletionText::wordAt(m_box->text(), m_box->textCursor().position());
        if (!ExpandSnippet(m_box->text().mid(typed.start, typed.length)))
            m_box->TabKey(false, m_tabSpaceWidth);
    }
    // Comes last because the caret moves above have cleared it. It lets a TAB pressed right after
    // the choice try to expand the word.
    m_box->setLastKeyWasLetter(true);
}

void frmScriptEditor::candidateClosed()
{
    m_activeTime = now();
    // The pop-up never takes the focus; should the box have lost it all the
    // same, the main window gives it back at its next activation.
    if (m_docking && mainWindow() && !m_box->hasFocus())
        mainWindow()->setEditorRefocusPending(true);
}

// Handles a key while the list is open. True means the key is used up; false lets the box have it.
// Since the box doesn't get the typed keys, their effect on the text is carried out here, and
// ShowInputForm() then brings the list up to date.
bool frmScriptEditor::candidateKey(QKeyEvent *e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta)
        return false;
    if (mods != Qt::NoModifier) {
        // The opening shortcuts refill the list; other chords close it.
        if (mods == Qt::ControlModifier && (key == Qt::Key_Space || (key >= Qt::Key_0 && key <= Qt::Key_5)))
            return false;
        m_frmInput->closeUp();
        return false;
    }
    QTextCursor c = m_box->textCursor();
    const QString all = m_box->text();
    switch (key) {
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home: case Qt::Key_End:
        m_frmInput->moveSelection(key);
        return true;
    case Qt::Key_Right:
        c.clearSelection();
        // Stops at the end of the text, as the branch for Left does at its start. The word at the
        // new place becomes the one to complete.
        c.setPosition(std::min(int(all.size()), c.position() + 1));
        m_box->setTextCursor(c);
        ShowInputForm();
        return true;
    case Qt::Key_Left:
        c.clearSelection();
        if (c.position() > 0)
            c.setPosition(c.position() - 1);
        m_box->setTextCursor(c);
        ShowInputForm();
        return true;
    case Qt::Key_Escape:
        m_frmInput->closeUp();
        return true;
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Return: case Qt::Key_Enter:
        m_frmInput->choose();
        return true;
    case Qt::Key_Backspace:
        // Deletes the selection if there is one, otherwise the character before the caret. At the
        // very start without a selection nothing is deleted, and the list is only refreshed.
        if (c.hasSelection() || c.position() > 0) {
            if (!c.hasSelection())
                c.setPosition(c.position() - 1, QTextCursor::KeepAnchor);
            m_box->setTextCursor(c);
            m_box->replaceSelection(QString());
        }
        ShowInputForm();
        return true;
    default:
        break;
    }
    const QString typed = e->text();
    // Keys that bring no printable character, such as a function key, are swallowed, so they do
    // nothing while the list is open.
    if (typed.isEmpty() || typed[0].unicode() < 32 || typed[0].unicode() == 127)
        return true;
    // These characters end a word, so they accept the list's choice and are then typed behind it:
    // with "getBytes" chosen for "get", a "(" gives "getBytes(".
    if (typed == QLatin1String(".") || typed == QLatin1String("(") || typed == QLatin1String(";")) {
        m_frmInput->choose();
        m_box->replaceSelection(typed);
        return true;
    }
    m_box->replaceSelection(typed);
    ShowInputForm();
    return true;
}

// Replaces the word at the caret with the snippet of that name. word must be the one at the caret,
// because the range to replace is worked out here again. False means no such snippet or no
// readable file; text and caret are then untouched, and the callers fall back to an ordinary TAB.
bool frmScriptEditor::ExpandSnippet(const QString &word)
{
    if (word.isEmpty())
        return false;
    SnippetList snippets;
    if (!LoadSnippetFile(snippets, true))
        return false;
    const std::optional<QString> found = snippets.textOf(word);
    if (!found)
        return false;
    const QString text = m_box->text();
    const CompletionText::Word at = CompletionText::wordAt(text, m_box->textCursor().position());
    // A word at the very start of a line has no indent before it, so the snippet goes in without
    // one. Otherwise the indent of the word's line is passed along for the expansion.
    const bool lineStart = at.start == 0 || text[at.start - 1] == QLatin1Char('\n');
    const QString body = CompletionText::expandSnippet(*found, lineStart ? QString() : CompletionText::lineIndent(text, at.start));
    const int x = m_box->horizontalScrollBar()->value();
    const int y = m_box->verticalScrollBar()->value();
    m_candidateKind = -1;
    QTextCursor c = m_box->textCursor();
    c.setPosition(at.start);
    c.setPosition(at.start + at.length, QTextCursor::KeepAnchor);
    m_box->setTextCursor(c);
    m_box->replaceSelection(body);
    m_box->horizontalScrollBar()->setValue(x);
    m_box->verticalScrollBar()->setValue(y);
    c = m_box->textCursor();
    // The caret goes to the start of the inserted snippet, not to its end, where the replacement
    // would have left it.
    c.setPosition(at.start);
    m_box->setTextCursor(c);
    return true;
}

void frmScriptEditor::onTabKey(bool shift)
{
    const QTextCursor c = m_box->textCursor();
    const bool lines = c.hasSelection()
        && ScriptEditCommands::spansLines(m_box->text(), c.selectionStart(), c.selectionEnd() - c.selectionStart());
    // A snippet is tried only with nothing selected and straight after typing. Once the caret has
    // been moved, TAB on the same word is an ordinary TAB.
    if (!lines && !c.hasSelection() && m_box->lastKeyWasLetter()) {
        const QString text = m_box->text();
        const CompletionText::Word word = CompletionText::wordAt(text, c.position());
        if (ExpandSnippet(text.mid(word.start, word.length))) {
            m_box->setLastKeyWasLetter(false);
            return;
        }
    }
    m_box->TabKey(shift, m_tabSpaceWidth);
}

// ---- find ----------------------------------------------------------------

void frmScriptEditor::updateSeekButtons()
{
    const bool on = !m_cboSeekText->currentText().isEmpty();
    if (clsCmdPictureBox *next = button(QStringLiteral("picCmdSeekTextNext")))
        next->setEnabled(on);
    if (clsCmdPictureBox *previous = button(QStringLiteral("picCmdSeekTextPrevious")))
        previous->setEnabled(on);
}

// Searches on from the selection in the box. If that fails, the search starts over in the box or
// goes on to other scripts through the main window, depending on the range boxes. A hit is
// selected, so the next call continues behind it, or before it when searching backwards.
void frmScriptEditor::Find(bool forward)
{
    const QString s = m_cboSeekText->currentText();
    if (s.isEmpty())
        return;
    // This match ignores case, so "AB" isn't added when "ab" is already in the list. The signals
    // are blocked because adding an item may alter the edit text, which is then put back.
    if (m_cboSeekText->findText(s, Qt::MatchFixedString) < 0) {
        const QSignalBlocker quiet(m_cboSeekText);
        m_cboSeekText->insertItem(m_cboSeekText->count() > 0 ? 1 : 0, s);
        m_cboSeekText->setEditText(s);
    }
    const Qt::CaseSensitivity cs = m_chkChrUpLow->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const auto search = [&](const QString &text, int from) -> qsizetype {
        if (forward)
            return text.indexOf(s, from, cs);
        // The last hit that ends before from.
        return from - s.size() < 0 ? -1 : text.lastIndexOf(s, from - s.size(), cs);
    };
    QString text = m_box->text();
    const QTextCursor c = m_box->textCursor();
    qsizetype hit = search(text, forward ? c.selectionEnd() : c.selectionStart());
    if (hit < 0) {
        bool found = false;
        if ((m_chkSeekWhole->isChecked() || m_chkSeekSprite->isChecked()) && mainWindow()) {
            QString seek = s;
            const int compare = cs == Qt::CaseSensitive ? 0 : 1;
            if (forward)
                mainWindow()->SeekScriptText(seek, m_chkSeekWhole->isChecked(), compare, found);
            else
                mainWindow()->SeekScriptTextRev(seek, m_chkSeekWhole->isChecked(), compare, found);
            // The main window may have put another script into the box, so the text is read again
            // before the hit is looked for.
            if (found)
                text = m_box->text();
        }
        // With neither range box checked the search wraps around within the box. With one checked
        // it starts over only if the main window reported a find; otherwise hit stays negative and
        // the message follows.
        if (found || !(m_chkSeekWhole->isChecked() || m_chkSeekSprite->isChecked()))
            hit = search(text, forward ? 0 : int(text.size()));
    }
    if (hit < 0) {
        MsgBox(QStringLiteral("検索文字列が見つかりません。"), Msg::Exclamation);
        return;
    }
    QTextCursor select = m_box->textCursor();
    select.setPosition(int(hit));
    select.setPosition(int(hit + s.size()), QTextCursor::KeepAnchor);
    m_box->setTextCursor(select);
}

// ---- syntax check --------------------------------------------------------

void frmScriptEditor::GoToLine(int line)
{
    QTextCursor c = m_box->textCursor();
    c.setPosition(LineStartPosition(m_box->text(), line));
    m_box->setTextCursor(c);
}

void frmScriptEditor::RespellKeywords()
{
    if (!m_editorEnable || !m_history || !GetFlgReplaceKeyword() || GetFlgCheckScale())
        return;
    const QString typed = m_box->text();
    const QString respelt = ScriptTokenizer::respellKeywords(typed, m_groups);
    // Without a change there is no undo step, so checking the same script repeatedly doesn't fill
    // the history.
    if (respelt == typed)
        return;
    // The whole respelling is one step: the box changes with the history
    // held, then the history takes the result once.
    const clsTextHistory keep = m_box->historyState();
    const bool wasDisabled = m_history->blCangeDisable();
    m_history->setBlCangeDisable(true);
    m_box->applyHistoryState(respelt, keep);
    m_history->setBlCangeDisable(wasDisabled);
    m_history->Change(*m_box);
}

// Respells the keywords if that is set, recolours the script and shows the verdict. On an error
// the caret goes to the spot and its line is marked. The script itself isn't handed to the host,
// whether it passes or not.
void frmScriptEditor::CheckSyntax()
{
    if (!m_editorEnable)
        return;
    // Whatever the message box does with the focus, the check commits nothing.
    struct Checking {
        // Set for the whole run and cleared by the destructor on any way out, an exception
        // included. If it stayed set, onFocusChanged() would never carry out a put-off commit
        // again.
        bool &flag;
        explicit Checking(bool &f) : flag(f) { flag = true; }
        ~Checking() { flag = false; }
    } checking(m_checking);
    RespellKeywords();
    // Must come before the check and after the respelling: blIncludeOnly() and IncludePos(),
    // passed on below, are results of this scan and have to fit the text being checked.
    ChangeColor();
    if (m_box->signsOn())
        m_box->viewport()->update();
    const SyntaxVerdict verdict = CheckScriptSyntax(m_box->text(), m_scriptType, TargetSWFVersion(), blIncludeOnly(), IncludePos());
    MsgBox(verdict.message, verdict.style, verdict.title);
    if (verdict.passed) {
        // Back to the edit, which stays uncommitted as before the check.
        if (m_commitDeferred && m_box->isVisible()) {
            m_box->setFocus();
            m_commitDeferred = false;
        }
        return;
    }
    // A verdict gives either an exact position or, with a negative caret, a line. The position is
    // limited to the length of the text, as a cursor can't be set beyond it.
    if (verdict.caret >= 0) {
        QTextCursor c = m_box->textCursor();
        c.setPosition(std::min(verdict.caret, int(m_box->text().size())));
        m_box->setTextCursor(c);
    } else {
        GoToLine(verdict.line);
    }
    m_box->markCaretLine();
    if (!m_docking) {
        raise();
        activateWindow();
    }
    if (clsCmdPictureBox *check = button(QStringLiteral("picCmdCkScript")))
        check->CanvelHover();
    m_box->setFocus();
    // The focus is back in the box, so the commit owed for the press on the button is dropped.
    // Leaving the box later commits the edit as usual.
    m_commitDeferred = false;
}

// ---- target path ---------------------------------------------------------

void frmScriptEditor::InsertTargetPath()
{
    MainWindowServices *main = mainWindow();
    if (!main)
        return;
    // Docked, the editor is only part of the main window, so the main window owns the dialog;
    // floating, the editor does.
    frmTargetList picker(m_docking ? main->mainWidget() : this);
    std::shared_ptr<LayerCollection> edit = main->colEditLayer();
    // A clip's script runs inside the clip: relative paths start there.
    if (const std::shared_ptr<clsLayer> layer = main->EditLayer()) {
        const std::shared_ptr<TimelineSymbol> &symbol = layer->SymbolData();
        if (symbol && symbol->eType() == SymbolTypeCode::Sprite && symbol->PropertyData() && symbol->PropertyData()->colLayer())
            edit = symbol->PropertyData()->colLayer();
    }
    picker.setColEditLayer(edit);
    picker.setColMainLayer(main->project().colMainLayer());
    runModal(picker);
    // The dialog opens for a read-only box as well, but the path goes in only if editing is on and
    // one was chosen. It replaces any selected text.
    if (m_editorEnable && !picker.RetValue().isEmpty())
        m_box->replaceSelection(picker.RetValue());
    if (m_editorEnable)
        m_box->setFocus();
}

} // namespace vantor
