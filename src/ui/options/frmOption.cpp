/*
 * Builds the options dialog as five tab pages, fills the controls from the stored settings and
 * writes them back when store() runs. The constructor creates the pages first, then connects the
 * signals, and calls readSettings() last, because the handlers and the reading both use widgets of
 * several pages. Until store() is called, edits live in the controls alone, except the four editor
 * colours, whose values are held in m_color and shown by setSwatch(). store() first lets
 * checkSkinFolder() refuse, then writes the settings page by page, and touches the editor group
 * only if editorOptionsChanged() finds a difference.
 */
#include "ui/options/frmOption.h"

#include "foundation/AppFolder.h"
#include "foundation/ColorText.h"
#include "foundation/EntryRanges.h"
#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/SettingKeys.h"
#include "foundation/ShellDialogs.h"
#include "foundation/VBConvert.h"
#include "media/CollectionSusie.h"
#include "media/clsSusie.h"
#include "platform/MessageSink.h"
#include "ui/controls/ComboHelpers.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/filters/frmColorEdit.h"
#include "ui/shell/HandlerErrors.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vantor {

using namespace entryrange;

namespace {
constexpr int DigitsOnly = 0;
// Button ids in m_undoRedoType and at the same time the index of optUndoRedoType(). The setting
// itself is a bool: false stands for 0 and true for 1.
constexpr int UndoWhole = 0, UndoPerSprite = 1;
constexpr int PluginNameWidth = 96;
constexpr int PluginListHeight = 160;
constexpr int SwatchWidth = 40, SwatchHeight = 18;
constexpr int SmallButtonWidth = 32;
// Stands in a skin path for a folder that ExpandAppDirMacro() fills in. The text box and the
// setting hold the macro itself; it is expanded just before the disk is looked at.
const QString AppDirMacro = QStringLiteral("$(VANTORDIR)");
// Positions in m_color, m_swatch and m_code, and also in the label and row tables of
// buildEditorPage(). A further colour needs an entry in each of them, a larger ColorCount, and its
// own lines in readSettings(), editorOptionsChanged() and store().
enum ColorIndex { Fore = 0, Back = 1, Indent = 2, CrLf = 3 };

QLineEdit *plainBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QGroupBox *group(const char *name, const QString &caption, QWidget *parent)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QString missingBitmapText(const QString &file)
{
    return QStringLiteral("指定されたフォルダ内に\"%1\"がありません。\r\n設定できません。").arg(file);
}

// Both the change test and the writing of a numeric option read its box through here, so the two
// work on the same number and compare numbers, not the text as typed.
qint32 boxNumber(const QLineEdit *box)
{
    return vb::CLng(box->text());
}
} // namespace

frmOption::frmOption(QWidget *owner) : OptionDialogBase(owner, QStringLiteral("オプション"))
{
    setObjectName(QStringLiteral("frmOption"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    m_tabs->addTab(buildGeneralPage(), QStringLiteral("全般"));
    m_tabs->addTab(buildSymbolPage(), QStringLiteral("シンボル"));
    m_tabs->addTab(buildEditorPage(), QStringLiteral("エディタ"));
    m_tabs->addTab(buildSusiePage(), QStringLiteral("Susie"));
    m_tabs->addTab(buildSkinPage(), QStringLiteral("表示"));
    // The object names follow the tab order, picTabContainer0 for the first page up to
    // picTabContainer4 for the last, so they agree with the index picTabContainer() takes. Moving
    // a tab renames the pages behind it.
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->widget(i)->setObjectName(QStringLiteral("picTabContainer%1").arg(i));

    // The plug-in list is drawn at the size its page gets when first shown.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // The connection is made only after the tabs are added. The first addTab() already makes
        // its page current and emits currentChanged, at a time when neither the picture box nor
        // the grid exists.
        if (m_tabs->widget(index)->isAncestorOf(m_picFgrdPlugin))
            m_fgrdPlugin->Refresh();
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttonRow());

    // The choice below it narrows selection on the canvas, so it can be changed only while that
    // selection is allowed. Its check mark stays as it is when the box is greyed.
    connect(m_chkMouseSelect, &QCheckBox::toggled, this,
            [this](bool on) { m_chkSameKeyFrameSelect->setEnabled(on); });
    // The reverse of the pair above: telling upper from lower case turns the replacing of keywords
    // off, so this box is enabled while the other is clear.
    connect(m_chkCheckScale, &QCheckBox::toggled, this, [this](bool on) { m_chkReplaceKeyword->setEnabled(!on); });
    connect(m_cmdSkinBrowse, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdSkinBrowse_Click()"), [this] { browseSkin(); }); });
    connect(m_cmdSusieBrowse, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdSusieBrowse_Click()"), [this] { browseSusie(); }); });
    connect(m_cmdStandAloneBrowse, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdStandAloneBrowse_Click()"), [this] { browseStandAlone(); }); });
    // The selection is remembered while the box has the focus only: the
    // box clears it as the focus leaves, and the macro replaces what the
    // person had selected.
    const auto rememberSkinSelection = [this] {
        if (!m_txtSkinDir->hasFocus())
            return;
        // selectionStart() gives -1 when nothing is selected, so the caret position is taken then.
        // With the caret at 4 and no selection this leaves start 4 and length 0, and a length of 0
        // means there is nothing to restore.
        m_skinSelStart = m_txtSkinDir->hasSelectedText() ? m_txtSkinDir->selectionStart() : m_txtSkinDir->cursorPosition();
        m_skinSelLength = int(m_txtSkinDir->selectedText().size());
    };
    // Both signals are needed: moving the caret with nothing selected emits only
    // cursorPositionChanged, while selecting text is reported by selectionChanged.
    connect(m_txtSkinDir, &QLineEdit::selectionChanged, this, rememberSkinSelection);
    connect(m_txtSkinDir, &QLineEdit::cursorPositionChanged, this, rememberSkinSelection);
    connect(m_txtSkinDir, &QLineEdit::textChanged, this, [this] {
        if (!m_txtSkinDir->hasFocus())
            m_skinSelLength = 0; // a path put in by the program: nothing of it selected
    });
    connect(m_cmdInsertDir, &QPushButton::clicked, this, [this] {
        m_mnuDirName->popup(m_cmdInsertDir->mapToGlobal(QPoint(0, m_cmdInsertDir->height())));
    });
    connect(m_fgrdPlugin, &clsFlexGrid::SelChange, this,
            [this] { guarded(QStringLiteral("Sub m_fgrdPlugin_SelChange()"), [this] { onPluginSelChange(); }); });
    connect(m_cmdDialogSusie, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("Sub cmdDialogSusie_Click()"), [this] {
            if (m_fgrdPlugin->Rows() == 0)
                return;
            // The first column holds the upper-cased file name that readSettings() put there, and
            // that name is the key to the collection. If no plug-in is found under it, the click
            // does nothing.
            if (clsSusie *plugin = SusiePlugins().Item(m_fgrdPlugin->Text(0)))
                plugin->ShowConfigurationDialog(this);
        });
    });

    // Runs last, when every page is built and the toggled handlers are connected, so the handlers
    // already answer to the values being put in.
    readSettings();
}

frmOption::~frmOption() = default;

QCheckBox *frmOption::newCheck(const char *name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QWidget *frmOption::buildGeneralPage()
{
    auto *page = new QWidget;
    auto *canvas = group("picFraCanvas", QStringLiteral("キャンバス"), page);
    // The limits of this and the other number boxes come from EntryRanges.h, so a range is changed
    // there and not on the page.
    m_txtGridWidth = newNumBox(QStringLiteral("txtGridWidth"), DigitsOnly, MinGridWidth, MaxGridWidth, canvas);
    m_chkCanvasBlank = newCheck("chkCanvasBlank", QStringLiteral("余白を表示："), canvas);
    m_txtCanvasBlank = newNumBox(QStringLiteral("txtCanvasBlank"), DigitsOnly, MinCanvasBlank, MaxCanvasBlank, canvas);
    auto *canvasGrid = new QGridLayout(canvas);
    canvasGrid->addWidget(new QLabel(QStringLiteral("グリッド幅   ："), canvas), 0, 0);
    canvasGrid->addWidget(m_txtGridWidth, 0, 1);
    canvasGrid->addWidget(m_chkCanvasBlank, 1, 0);
    canvasGrid->addWidget(m_txtCanvasBlank, 1, 1);

    auto *misc = group("picFrame1", QString(), page);
    m_chkNumBoxForcusSelect = newCheck("chkNumBoxForcusSelect",
                                       QStringLiteral("数値テキストボックスのフォーカス時に選択状態にする"), misc);
    m_chkLoadView = newCheck("chkLoadView", QStringLiteral("起動時にムービーを表示する"), misc);
    m_chkMouseSelect = newCheck("chkMouseSelect", QStringLiteral("キャンバスでのオブジェクト選択を許可する"), misc);
    m_chkSameKeyFrameSelect = newCheck("chkSameKeyFrameSelect",
                                       QStringLiteral("選択中のオブジェクトと同じ開始フレームのオブジェクトのみ許可"), misc);
    m_chkCanvasAA = newCheck("chkCanvasAA", QStringLiteral("キャンバスのアンチエイリアス表示を許可する"), misc);
    m_chkSaveHtml = newCheck("chkSaveHtml", QStringLiteral("プロジェクト保存時にHTML編集の情報も保存する"), misc);
    m_chkDispWave = newCheck("chkDispWave", QStringLiteral("ストリーミング再生時にWAVE波形を表示する"), misc);
    auto *miscColumn = new QVBoxLayout(misc);
    miscColumn->addWidget(m_chkNumBoxForcusSelect);
    miscColumn->addWidget(m_chkLoadView);
    miscColumn->addWidget(m_chkMouseSelect);
    auto *sameRow = new QHBoxLayout;
    sameRow->addWidget(new QLabel(QStringLiteral("└"), misc));
    sameRow->addWidget(m_chkSameKeyFrameSelect, 1);
    miscColumn->addLayout(sameRow);
    miscColumn->addWidget(m_chkCanvasAA);
    miscColumn->addWidget(m_chkSaveHtml);
    miscColumn->addWidget(m_chkDispWave);

    auto *preview = group("picFraPreview", QStringLiteral("プレビュー"), page);
    m_chkPreviewPath = newCheck("chkPreviewPath", QStringLiteral("プレビューファイルをプロジェクトと同じフォルダに作成"), preview);
    // The key keeps its name; the page opens in the desktop's default browser.
    m_chkIE = newCheck("chkIE", QStringLiteral("表示ブラウザを既定のブラウザにする"), preview);
    m_chkStandAlone = newCheck("chkStandAlone", QStringLiteral("スタンドアロンプレイヤーを指定する"), preview);
    m_txtStandAlonePath = plainBox("txtStandAlonePath", preview);
    m_cmdStandAloneBrowse = new QPushButton(QStringLiteral("..."), preview);
    m_cmdStandAloneBrowse->setObjectName(QStringLiteral("cmdStandAloneBrowse"));
    m_cmdStandAloneBrowse->setFixedWidth(SmallButtonWidth);
    m_cboDefaultPreview = new QComboBox(preview);
    m_cboDefaultPreview->setObjectName(QStringLiteral("cboDefaultPreview"));
    // The position in this list is the number that gets stored: 0 for the built-in preview, 1 for
    // the browser, 2 for the stand-alone player. Reordering the items would change the meaning of
    // settings already saved; new ones belong at the end.
    m_cboDefaultPreview->addItems({QStringLiteral("内蔵"), QStringLiteral("ブラウザ"), QStringLiteral("スタンドアロン")});
    auto *previewColumn = new QVBoxLayout(preview);
    previewColumn->addWidget(m_chkPreviewPath);
    previewColumn->addWidget(m_chkIE);
    previewColumn->addWidget(m_chkStandAlone);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_txtStandAlonePath, 1);
    pathRow->addWidget(m_cmdStandAloneBrowse);
    previewColumn->addLayout(pathRow);
    auto *defaultRow = new QHBoxLayout;
    defaultRow->addWidget(new QLabel(QStringLiteral("デフォルト："), preview));
    defaultRow->addWidget(m_cboDefaultPreview, 1);
    previewColumn->addLayout(defaultRow);

    auto *publish = group("picFraPublish", QStringLiteral("パブリッシュ設定"), page);
    m_chkTopToBottom = newCheck("chkTopToBottom", QStringLiteral("上から下へ"), publish);
    m_chkSWFCompress = newCheck("chkSWFCompress", QStringLiteral("SWFファイルを圧縮する"), publish);
    m_chkMakeHtml = newCheck("chkMakeHtml", QStringLiteral("HTMLファイルも保存する"), publish);
    auto *publishColumn = new QVBoxLayout(publish);
    publishColumn->addWidget(m_chkTopToBottom);
    publishColumn->addWidget(m_chkSWFCompress);
    publishColumn->addWidget(m_chkMakeHtml);

    auto *undo = group("picFraUndoRedo", QStringLiteral("アンドゥ・リドゥ （再起動後有効）"), page);
    m_txtUndoRedoMaxCnt = newNumBox(QStringLiteral("txtUndoRedoMaxCnt"), DigitsOnly, MinUndoCount, MaxUndoCount, undo);
    m_undoRedoType = new QButtonGroup(this);
    auto *whole = new QRadioButton(QStringLiteral("全体"), undo);
    whole->setObjectName(QStringLiteral("optUndoRedoType0"));
    auto *perSprite = new QRadioButton(QStringLiteral("スプライト単位"), undo);
    perSprite->setObjectName(QStringLiteral("optUndoRedoType1"));
    // The ids are given explicitly so that button() and checkedId() work with 0 and 1. Without
    // them Qt hands out negative ids, and optUndoRedoType(0) would find nothing.
    m_undoRedoType->addButton(whole, UndoWhole);
    m_undoRedoType->addButton(perSprite, UndoPerSprite);
    auto *undoGrid = new QGridLayout(undo);
    undoGrid->addWidget(new QLabel(QStringLiteral("回数："), undo), 0, 0);
    undoGrid->addWidget(m_txtUndoRedoMaxCnt, 0, 1, 1, 2);
    undoGrid->addWidget(new QLabel(QStringLiteral("方式："), undo), 1, 0);
    undoGrid->addWidget(whole, 1, 1);
    undoGrid->addWidget(perSprite, 1, 2);

    auto *grid = new QGridLayout(page);
    grid->addWidget(canvas, 0, 0);
    // Each column fills rows 0 to 2: on the left the canvas group takes one row and this one two,
    // on the right the preview takes two and the publish group one. The undo group then spans both
    // columns in row 3.
    grid->addWidget(misc, 1, 0, 2, 1);
    grid->addWidget(preview, 0, 1, 2, 1);
    grid->addWidget(publish, 2, 1);
    grid->addWidget(undo, 3, 0, 1, 2);
    return page;
}

QWidget *frmOption::buildSymbolPage()
{
    auto *page = new QWidget;
    auto *font = group("picFraFontName", QStringLiteral("デフォルトのフォント名"), page);
    m_cboFontName = new QComboBox(font);
    m_cboFontName->setObjectName(QStringLiteral("cboFontName"));
    auto *fontRow = new QHBoxLayout(font);
    fontRow->addWidget(m_cboFontName, 1);
    auto *morph = group("picFraMorphPrev", QStringLiteral("モーフプレビューの設定"), page);
    m_txtMorphFrames = newNumBox(QStringLiteral("txtMorphFrames"), DigitsOnly, MinMorphFrames, MaxMorphFrames, morph);
    auto *morphRow = new QHBoxLayout(morph);
    morphRow->addWidget(new QLabel(QStringLiteral("フレーム数："), morph));
    morphRow->addWidget(m_txtMorphFrames, 1);
    auto *column = new QVBoxLayout(page);
    column->addWidget(font);
    column->addWidget(morph);
    column->addStretch(1);
    return page;
}

QWidget *frmOption::buildEditorPage()
{
    auto *page = new QWidget;
    auto *editor = group("picFraEditor", QString(), page);
    m_cboEditorFontName = new QComboBox(editor);
    m_cboEditorFontName->setObjectName(QStringLiteral("cboEditorFontName"));
    m_txtEditorFontSize = newNumBox(QStringLiteral("txtEditorFontSize"), DigitsOnly, MinFontSize, MaxFontSize, editor);
    // Makes a colour field and a code label for each ColorIndex. They stay without colour and text
    // until readSettings() calls setSwatch() for each of the four.
    for (int i = 0; i < ColorCount; ++i) {
        auto *swatch = new QLabel(editor);
        swatch->setObjectName(QStringLiteral("lblEditorColor%1").arg(i));
        swatch->setFixedSize(SwatchWidth, SwatchHeight);
        swatch->setFrameShape(QFrame::Box);
        // setSwatch() shows the colour through the Window role of the palette, which a label
        // paints only when it fills its own background.
        swatch->setAutoFillBackground(true);
        swatch->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so the dialog watches the label's events and
        // eventFilter() turns a left button release into a click.
        swatch->installEventFilter(this);
        m_swatch.at(std::size_t(i)) = swatch;
        auto *code = new QLabel(editor);
        code->setObjectName(QStringLiteral("lblEditorColorCode%1").arg(i));
        m_code.at(std::size_t(i)) = code;
    }
    m_chkReplaceKeyword = newCheck("chkReplaceKeyword", QStringLiteral("構文チェック時にキーワードを置き換える"), editor);
    m_chkCheckScale = newCheck("chkCheckScale", QStringLiteral("キーワードの大文字/小文字を区別する"), editor);
    // Despite its name this box has nothing to do with line numbers: its caption offers colouring
    // the text on opening, and it is read from GetFlgTextSetColor() and written with
    // SetFlgTextSetColor().
    m_chkDispLineNum = newCheck("chkDispLineNum", QStringLiteral("開いた時に色を付ける"), editor);
    m_chkShowCrLf = newCheck("chkShowCrLf", QStringLiteral("改行をマーク表示する"), editor);
    m_chkTabToSpace = newCheck("chkTabToSpace", QStringLiteral("タブをスペースに変換"), editor);
    m_txtTabToSpaceWidth = newNumBox(QStringLiteral("txtTabToSpaceWidth"), DigitsOnly, MinTabWidth, MaxTabWidth, editor);

    auto *grid = new QGridLayout(editor);
    grid->addWidget(new QLabel(QStringLiteral("フォント名："), editor), 0, 0);
    grid->addWidget(m_cboEditorFontName, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("サイズ："), editor), 1, 0);
    grid->addWidget(m_txtEditorFontSize, 1, 1);
    const QString colorLabels[ColorCount] = {QStringLiteral("文字："), QStringLiteral("背景："),
                                             QStringLiteral("全角空白/TAB："), QStringLiteral("改行：")};
    // Grid rows by ColorIndex. Text and background sit in rows 2 and 3, rows 4 to 8 are left to
    // the check boxes added below, and the blank and line end colours follow in rows 9 and 10. A
    // check box put into a new row has to move the last two numbers.
    const int colorRows[ColorCount] = {2, 3, 9, 10};
    for (int i = 0; i < ColorCount; ++i) {
        grid->addWidget(new QLabel(colorLabels[i], editor), colorRows[i], 0);
        grid->addWidget(m_swatch.at(std::size_t(i)), colorRows[i], 1);
        grid->addWidget(m_code.at(std::size_t(i)), colorRows[i], 2);
    }
    grid->addWidget(m_chkReplaceKeyword, 4, 0, 1, 4);
    grid->addWidget(m_chkCheckScale, 5, 0, 1, 4);
    grid->addWidget(m_chkDispLineNum, 6, 0, 1, 4);
    grid->addWidget(m_chkTabToSpace, 7, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("タブ幅："), editor), 7, 2);
    grid->addWidget(m_txtTabToSpaceWidth, 7, 3);
    grid->addWidget(m_chkShowCrLf, 8, 0, 1, 4);

    auto *history = group("picFraEditorHistory", QString(), page);
    m_txtEditorUndoBuf = newNumBox(QStringLiteral("txtEditorUndoBuf"), DigitsOnly, MinEditorUndo, MaxEditorUndo, history);
    auto *historyRow = new QHBoxLayout(history);
    historyRow->addWidget(new QLabel(QStringLiteral("履歴記録容量："), history));
    historyRow->addWidget(m_txtEditorUndoBuf, 1);

    m_lblVersion = new QLabel(page);
    m_lblVersion->setObjectName(QStringLiteral("lblKelEditVersion"));
    m_lblRichVerMsg = new QLabel(page);
    m_lblRichVerMsg->setObjectName(QStringLiteral("lblRichVerMsg"));

    auto *column = new QVBoxLayout;
    column->addWidget(history);
    column->addWidget(m_lblVersion);
    column->addWidget(m_lblRichVerMsg);
    column->addStretch(1);
    auto *row = new QHBoxLayout(page);
    row->addWidget(editor, 2);
    row->addLayout(column, 1);
    return page;
}

QWidget *frmOption::buildSusiePage()
{
    auto *page = new QWidget;
    m_chkLoadSusie = newCheck("chkLoadSusie", QStringLiteral("起動時にSusieﾌﾟﾗｸﾞｲﾝを読み込む"), page);
    m_chkSusiePriority = newCheck("chkSusiePriority", QStringLiteral("ﾌﾟﾗｸﾞｲﾝでの読込を優先する"), page);
    m_picFgrdPlugin = new PictureBox(page);
    m_picFgrdPlugin->setObjectName(QStringLiteral("picFgrdPlugin"));
    m_picFgrdPlugin->setScaleMode(PictureBox::Scale::Pixels);
    m_picFgrdPlugin->setMinimumHeight(PluginListHeight);
    m_picFgrdPlugin->setBackColor(vbRGB(255, 255, 255));
    m_vscFgrdPlugin = new QScrollBar(Qt::Vertical, m_picFgrdPlugin);
    m_vscFgrdPlugin->setObjectName(QStringLiteral("vscFgrdPlugin"));
    // The grid is not a widget placed in the layout: it works on the picture box and the scroll
    // bar handed to it below, and the layout holds the picture box. Its parent is the dialog, so
    // it lives as long as the dialog does.
    m_fgrdPlugin = new clsFlexGrid(this);
    m_fgrdPlugin->CellBackColor = -1;
    m_fgrdPlugin->ColFontBold = false;
    m_fgrdPlugin->ColBackColor = vbRGB(255, 255, 255);
    m_fgrdPlugin->AddColItem(QStringLiteral("ﾌﾟﾗｸﾞｲﾝ名"), PluginNameWidth, 0);
    m_fgrdPlugin->AddColItem(QStringLiteral("対応拡張子"), -1, 0);
    m_fgrdPlugin->setVScrollBar(m_vscFgrdPlugin);
    m_fgrdPlugin->setPictureBox(m_picFgrdPlugin);
    m_cmdDialogSusie = new QPushButton(QStringLiteral("ﾌﾟﾗｸﾞｲﾝ設定"), page);
    m_cmdDialogSusie->setObjectName(QStringLiteral("cmdDialogSusie"));
    m_txtSusiePath = plainBox("txtSusiePath", page);
    m_cmdSusieBrowse = new QPushButton(QStringLiteral("..."), page);
    m_cmdSusieBrowse->setObjectName(QStringLiteral("cmdSusieBrowse"));
    m_cmdSusieBrowse->setFixedWidth(SmallButtonWidth);

    auto *column = new QVBoxLayout(page);
    column->addWidget(m_chkLoadSusie);
    column->addWidget(m_chkSusiePriority);
    column->addWidget(m_picFgrdPlugin, 1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_cmdDialogSusie);
    column->addLayout(buttonRow);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_txtSusiePath, 1);
    pathRow->addWidget(m_cmdSusieBrowse);
    column->addLayout(pathRow);
    return page;
}

QWidget *frmOption::buildSkinPage()
{
    auto *page = new QWidget;
    m_txtSkinDir = plainBox("txtSkinDir", page);
    m_cmdSkinBrowse = new QPushButton(QStringLiteral("..."), page);
    m_cmdSkinBrowse->setObjectName(QStringLiteral("cmdSkinBrowse"));
    m_cmdInsertDir = new QPushButton(QStringLiteral("▼"), page);
    m_cmdInsertDir->setObjectName(QStringLiteral("cmdInsertDirSkinString"));
    m_cmdInsertDir->setFixedWidth(SmallButtonWidth);
    m_cmdSkinBrowse->setFixedWidth(SmallButtonWidth);
    m_mnuDirName = new QMenu(QStringLiteral("DirName"), this);
    m_mnuDirName->setObjectName(QStringLiteral("mnuDirName"));
    QAction *macro = m_mnuDirName->addAction(QStringLiteral("VANTORDIR"));
    macro->setObjectName(QStringLiteral("mnuVANTORDIR"));
    connect(macro, &QAction::triggered, this, [this] { InsertAppDirMacro(); });
    m_lblSkinNote = new QLabel(page);
    m_lblSkinNote->setObjectName(QStringLiteral("Label18"));

    auto *column = new QVBoxLayout(page);
    auto *captionRow = new QHBoxLayout;
    captionRow->addWidget(new QLabel(QStringLiteral("アイコン、ボタン画像のパス："), page));
    captionRow->addStretch(1);
    captionRow->addWidget(new QLabel(QStringLiteral("再起動後有効"), page));
    column->addLayout(captionRow);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_txtSkinDir, 1);
    pathRow->addWidget(m_cmdInsertDir);
    pathRow->addWidget(m_cmdSkinBrowse);
    column->addLayout(pathRow);
    column->addWidget(m_lblSkinNote);
    column->addStretch(1);
    return page;
}

// The index is the tab position, 0 to 4 in the order of the constructor. QTabWidget returns null
// for a position it does not have.
QWidget *frmOption::picTabContainer(int index) const
{
    return m_tabs->widget(index);
}

// Takes UndoWhole or UndoPerSprite. Another index gives null, since the group has no button with
// that id, so a caller that uses the result directly, as readSettings() does, must pass one of the
// two.
QRadioButton *frmOption::optUndoRedoType(int index) const
{
    return qobject_cast<QRadioButton *>(m_undoRedoType->button(index));
}

// qVersion() reports the Qt library loaded at run time, which can differ from the one the program
// was built with.
QString frmOption::EditorVersionText()
{
    // The script box is Qt's plain-text editor: its tab width and the marks
    // of blanks and line ends always work, so no warning goes with it.
    return QStringLiteral("スクリプトエディタ\r\nQt %1").arg(QString::fromLatin1(qVersion()));
}

// The one place that changes a colour: the value in m_color, the coloured field and the code
// beside it stay in step only if changes go through here. The number carries red in its lowest
// byte, then green, then blue, so 255 shows as pure red and 16711680 (0xFF0000) as pure blue.
// Nothing is written to the settings; store() takes the value from m_color.
void frmOption::setSwatch(int index, qint32 color)
{
    m_color.at(std::size_t(index)) = color;
    QLabel *swatch = m_swatch.at(std::size_t(index));
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    swatch->setPalette(palette);
    m_code.at(std::size_t(index))->setText(ColorToHtml(color));
}

// Copies the stored settings into the controls and lists the loaded plug-ins. It is called once,
// from the constructor, and adds to the font lists and the grid without clearing them first.
void frmOption::readSettings()
{
    AddDeviceFontNames(m_cboFontName);
    SetComboDropHeight(m_cboFontName, ComboDropItems);
    SelectFontComboItem(m_cboFontName, GetDefaultFont(), true);
    FillFontComboBox(m_cboEditorFontName);
    SetComboDropHeight(m_cboEditorFontName, ComboDropItems);
    SelectFontComboItem(m_cboEditorFontName, GetEditorFontName(), false);
    m_txtEditorFontSize->setText(QString::number(GetEditorFontSize()));
    setSwatch(Fore, GetEditorForeColor());
    setSwatch(Back, GetEditorBackColor());
    setSwatch(Indent, GetEditorIndentColor());
    m_txtTabToSpaceWidth->setText(QString::number(GetEditorTabWidth()));
    m_chkTabToSpace->setChecked(GetEditorTabToSpace());
    m_chkCheckScale->setChecked(GetFlgCheckScale());
    m_chkReplaceKeyword->setChecked(GetFlgReplaceKeyword());
    // Set by hand as well as by the toggled handler, because setChecked() emits toggled only when
    // the state really changes. The enabled state is thus right whichever value was stored.
    m_chkReplaceKeyword->setEnabled(!m_chkCheckScale->isChecked());
    m_txtEditorUndoBuf->setText(QString::number(GetEditorUndoRedoMaxCount()));
    setSwatch(CrLf, GetEditorCrLfColor());
    m_chkDispLineNum->setChecked(GetFlgTextSetColor());
    m_chkShowCrLf->setChecked(GetFlgEditorDispCtrlChar());
    m_lblVersion->setText(EditorVersionText());

    m_txtUndoRedoMaxCnt->setText(QString::number(GetUndoRedoMaxCount()));
    // Passes one of the two known ids, so the button is there, and one of the pair is checked from
    // the start. store() relies on that when it asks for checkedId().
    optUndoRedoType(GetUndoRedoType() ? UndoPerSprite : UndoWhole)->setChecked(true);
    m_txtSusiePath->setText(GetSusiePath());
    m_txtGridWidth->setText(QString::number(GetGridWidth()));
    m_chkCanvasBlank->setChecked(GetFlgCanvasBlank());
    m_txtCanvasBlank->setText(QString::number(GetCanvasBlank()));
    m_txtMorphFrames->setText(QString::number(GetMorphFrames()));
    m_chkTopToBottom->setChecked(GetFlgTopToBottom());
    m_chkSWFCompress->setChecked(GetFlgSWFCompress());
    m_chkMakeHtml->setChecked(GetFlgMakeHTML());
    m_chkLoadView->setChecked(GetFlgLoadMovie());
    m_chkPreviewPath->setChecked(GetFlgPrevPrjPath());
    m_chkMouseSelect->setChecked(GetFlgMouseSelect());
    // Needed when the stored value is false: a new check box is already clear, setChecked(false)
    // emits no toggled, and the dependent box would stay enabled without this line.
    m_chkSameKeyFrameSelect->setEnabled(m_chkMouseSelect->isChecked());
    m_chkCanvasAA->setChecked(GetFlgCanvasAA());
    m_chkSameKeyFrameSelect->setChecked(GetFlgSameKeyFrameSelect());
    m_chkIE->setChecked(GetFlgIEPreview());
    m_chkSaveHtml->setChecked(GetFlgHTMLtoProject());
    m_chkDispWave->setChecked(GetFlgWaveDisp());
    m_chkNumBoxForcusSelect->setChecked(GetFlgNumBoxForcusSelect());
    m_chkLoadSusie->setChecked(GetFlgLoadSusie());
    m_chkSusiePriority->setChecked(GetFlgSusiePriority());
    m_chkStandAlone->setChecked(GetFlgSpecifiedStandAlone());
    // A stored number the list does not have leaves it without a choice.
    const qint32 preview = GetDefaultPreview();
    // The list has three entries, so 0 to 2 select one, while 3 or -1 gives index -1. store() then
    // leaves the setting alone.
    m_cboDefaultPreview->setCurrentIndex(preview >= 0 && preview < m_cboDefaultPreview->count() ? preview : -1);
    m_txtStandAlonePath->setText(GetStandAlonePath());
    m_txtSkinDir->setText(GetSkinPath());
    m_lblSkinNote->setText(QStringLiteral("↑symbolicons.bmp、commandicons.bmpの入ったフォルダのパスを\r\n指定して下さい。"));

    m_fgrdPlugin->setBlUpdate(false);
    CollectionSusie &plugins = SusiePlugins();
    // The collection counts from 1, so the last plug-in is Count() itself.
    for (int i = 1; i <= plugins.Count(); ++i) {
        const clsSusie *plugin = plugins.Item(i);
        // The tab character separates the two columns: file name, then the file types. Only the
        // name without its folder is kept, in capitals, so "ifpng.spi" is listed as "IFPNG.SPI".
        // onPluginSelChange() and the settings button pass this text back to Item(), so a change
        // to its form here has to suit that lookup too.
        m_fgrdPlugin->AddItem(GetFileName(plugin->DllName()).toUpper() + QLatin1Char('\t') + plugin->FileFilterString());
    }
    m_fgrdPlugin->setBlUpdate(true);
    // Comes after the rows are added, so the button starts disabled whatever happened during
    // filling. onPluginSelChange() enables it once a chosen plug-in says it has a settings dialog.
    m_cmdDialogSusie->setEnabled(false);
}

void frmOption::onPluginSelChange()
{
    // With no rows or no current row there is no name to look up, and the button keeps the state
    // it had.
    if (m_fgrdPlugin->Rows() == 0 || m_fgrdPlugin->row() < 0)
        return;
    const clsSusie *plugin = SusiePlugins().Item(m_fgrdPlugin->Text(0));
    // A name the collection does not know gives null, which disables the button just like a
    // plug-in without a settings dialog.
    m_cmdDialogSusie->setEnabled(plugin && plugin->SupportConfigurationDialog());
}

bool frmOption::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested first, so the cast to QMouseEvent is reached only for a mouse event.
    // Other events, and other buttons, go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < ColorCount; ++i) {
            if (watched == m_swatch.at(std::size_t(i))) {
                guarded(QStringLiteral("Sub lblEditorColor_Click()"), [this, i] { EditSwatchColor(i); });
                // The release has been dealt with, so it is kept from the label. Releases on
                // widgets that are not swatches leave the loop and reach the base class.
                return true;
            }
        }
    }
    return OptionDialogBase::eventFilter(watched, event);
}

// Opens the colour dialog on the current colour and waits for it. Cancelling leaves m_color and
// the swatch untouched; accepting changes only those, and the setting follows when store() runs.
void frmOption::EditSwatchColor(int index)
{
    frmColorEdit picker(this);
    picker.setEditColor(m_color.at(std::size_t(index)));
    runModal(picker);
    if (!picker.blCancel())
        setSwatch(index, picker.EditColor());
}

// Example: with "abcdef" in the box and "cde" selected before the focus left, start is 2 and
// length 3. As 2 + 3 does not pass the 6 characters, the selection is restored and the text
// becomes "ab$(VANTORDIR)f". The length test drops a remembered range that no longer fits the
// text. While the box still has the focus, its own selection is used.
void frmOption::InsertAppDirMacro()
{
    // insert() replaces the selection, or inserts at the caret; the
    // selection the box lost with the focus is put back first.
    if (!m_txtSkinDir->hasFocus() && m_skinSelLength > 0
        && m_skinSelStart + m_skinSelLength <= m_txtSkinDir->text().size())
        m_txtSkinDir->setSelection(m_skinSelStart, m_skinSelLength);
    // The insertion emits textChanged, and without the focus that handler sets m_skinSelLength to
    // 0. Choosing the macro a second time therefore inserts it at the caret instead of replacing
    // the old range again.
    m_txtSkinDir->insert(AppDirMacro);
}

// The folder dialog starts at the path in the box if that folder exists once the macro is
// expanded, otherwise at the current directory. An empty answer leaves the box as it was.
void frmOption::browseSkin()
{
    QString start = QDir::currentPath();
    if (!m_txtSkinDir->text().isEmpty()) {
        const QString expanded = ExpandAppDirMacro(m_txtSkinDir->text());
        if (FolderExists(expanded))
            start = expanded;
    }
    const QString answer = BrowseForFolder(this, start);
    // The chosen folder passes through CollapseAppDirMacro() because the box works with the macro
    // form, which is also what store() saves.
    if (!answer.isEmpty())
        m_txtSkinDir->setText(CollapseAppDirMacro(answer));
}

// Works like browseSkin() but without the macro: the Susie path is tested, shown and stored
// exactly as it stands in the box.
void frmOption::browseSusie()
{
    QString start = QDir::currentPath();
    if (!m_txtSusiePath->text().isEmpty() && FolderExists(m_txtSusiePath->text()))
        start = m_txtSusiePath->text();
    const QString answer = BrowseForFolder(this, start);
    if (!answer.isEmpty())
        m_txtSusiePath->setText(answer);
}

void frmOption::browseStandAlone()
{
    // Programs here carry no ".exe": the dialog offers every file; the
    // preview starts the chosen one with one argument and reports a file
    // that does not run.
    const QString filter = QStringLiteral("全てのファイル (*.*)") + QChar(0) + QStringLiteral("*.*") + QChar(0);
    // The filter is a caption and a pattern, each ended by a zero character. QString keeps such
    // characters inside the text, so both parts arrive.
    const QString answer = ShowOpenFileDialog(this, filter, QString(), QString(), QString(), 0, 0);
    if (!answer.isEmpty())
        m_txtStandAlonePath->setText(answer);
}

// Has three outcomes. An empty box is filled with the macro and passes; a folder that does not
// exist passes too and is stored as typed; an existing folder passes only if it holds both
// bitmaps. Only the last case can stop store(), after a message naming the file.
bool frmOption::checkSkinFolder()
{
    if (m_txtSkinDir->text().isEmpty()) {
        // Filling the box, rather than only returning true, matters because store() later saves
        // the text of the box. An emptied path is thus stored as the macro and never as an empty
        // string.
        m_txtSkinDir->setText(AppDirMacro);
        return true;
    }
    const QString folder = ExpandAppDirMacro(m_txtSkinDir->text());
    if (!FolderExists(folder))
        return true;
    for (const QString &file : {QStringLiteral("symbolicons.bmp"), QStringLiteral("commandicons.bmp")}) {
        // The name is appended directly, so the expanded folder has to end with a separator. The
        // first missing file ends the check, so at most one message appears.
        if (!FileExists(folder + file)) {
            MsgBox(missingBitmapText(file), Msg::Exclamation | Msg::OKOnly);
            return false;
        }
    }
    return true;
}

// Compares the controls with the settings as stored now, not with the values shown when the dialog
// opened. It covers the same twelve options that store() writes in its last block; an option added
// to that block but not here would not be saved when it is the only one changed.
bool frmOption::editorOptionsChanged() const
{
    return m_cboEditorFontName->currentText() != GetEditorFontName() ||
           boxNumber(m_txtEditorFontSize) != GetEditorFontSize() || m_color[Fore] != GetEditorForeColor() ||
           m_color[Back] != GetEditorBackColor() || m_color[Indent] != GetEditorIndentColor() ||
           m_color[CrLf] != GetEditorCrLfColor() || boxNumber(m_txtTabToSpaceWidth) != GetEditorTabWidth() ||
           m_chkTabToSpace->isChecked() != GetEditorTabToSpace() ||
           m_chkCheckScale->isChecked() != GetFlgCheckScale() ||
           m_chkReplaceKeyword->isChecked() != GetFlgReplaceKeyword() ||
           m_chkShowCrLf->isChecked() != GetFlgEditorDispCtrlChar() ||
           boxNumber(m_txtEditorUndoBuf) != GetEditorUndoRedoMaxCount();
}

bool frmOption::store()
{
    // Stands before the first setter, so a refused skin folder leaves all settings as they were
    // and not half of them written.
    if (!checkSkinFolder())
        return false;
    SetUndoRedoMaxCount(boxNumber(m_txtUndoRedoMaxCnt));
    SetDefaultFont(m_cboFontName->currentText());
    SetUndoRedoType(m_undoRedoType->checkedId() != UndoWhole);
    SetFlgLoadSusie(m_chkLoadSusie->isChecked());
    // The comparison has to come before the setter, since afterwards both sides would be equal and
    // the notice about the restart would never appear. The message only informs: storing goes on
    // after it.
    if (m_txtSusiePath->text() != GetSusiePath()) {
        SetSusiePath(m_txtSusiePath->text());
        MsgBox(QStringLiteral("Susieプラグインフォルダが変更されました。\r\n変更の適用は再起動後に有効になります。"),
               Msg::OKOnly);
    }
    SetFlgSusiePriority(m_chkSusiePriority->isChecked());
    m_gridWidth = boxNumber(m_txtGridWidth);
    SetGridWidth(m_gridWidth);
    m_canvasBlank = m_chkCanvasBlank->isChecked();
    SetFlgCanvasBlank(m_canvasBlank);
    SetCanvasBlank(boxNumber(m_txtCanvasBlank));
    SetMorphFrames(boxNumber(m_txtMorphFrames));
    SetFlgTopToBottom(m_chkTopToBottom->isChecked());
    SetFlgSWFCompress(m_chkSWFCompress->isChecked());
    SetFlgMakeHTML(m_chkMakeHtml->isChecked());
    SetFlgLoadMovie(m_chkLoadView->isChecked());
    SetFlgPrevPrjPath(m_chkPreviewPath->isChecked());
    SetFlgMouseSelect(m_chkMouseSelect->isChecked());
    // Stored even while the box is disabled, so the choice is still there when selection on the
    // canvas is allowed again.
    SetFlgSameKeyFrameSelect(m_chkSameKeyFrameSelect->isChecked());
    SetFlgCanvasAA(m_chkCanvasAA->isChecked());
    SetFlgIEPreview(m_chkIE->isChecked());
    SetFlgSpecifiedStandAlone(m_chkStandAlone->isChecked());
    // Index -1 means the stored number was not in the list and nobody picked an entry. Skipping it
    // keeps a stored 7, for example, instead of replacing it with -1.
    if (m_cboDefaultPreview->currentIndex() >= 0)
        SetDefaultPreview(m_cboDefaultPreview->currentIndex());
    SetFlgHTMLtoProject(m_chkSaveHtml->isChecked());
    SetFlgWaveDisp(m_chkDispWave->isChecked());
    // Called on the class, not on one box, so the choice takes effect in the running program; the
    // next line saves it.
    clsNumTextBox::setFocusSelect(m_chkNumBoxForcusSelect->isChecked());
    SetFlgNumBoxForcusSelect(m_chkNumBoxForcusSelect->isChecked());
    SetStandAlonePath(m_txtStandAlonePath->text());
    // Saves the text with the macro unexpanded. checkSkinFolder() has already filled an empty box
    // by now, so the path written here is never empty.
    SetSkinPath(m_txtSkinDir->text());
    // Written on every call, since it is not among the options editorOptionsChanged() compares.
    // Changing it alone leaves m_editorPrmEdit false.
    SetFlgTextSetColor(m_chkDispLineNum->isChecked());

    // Must be worked out before the setters below run: once they have stored the values, the
    // comparison would find no difference. The result stays in the member after store() returns,
    // telling whether an editor option was changed.
    m_editorPrmEdit = editorOptionsChanged();
    if (m_editorPrmEdit) {
        SetEditorFontName(m_cboEditorFontName->currentText());
        SetEditorFontSize(boxNumber(m_txtEditorFontSize));
        SetEditorForeColor(m_color[Fore]);
        SetEditorBackColor(m_color[Back]);
        SetEditorTabWidth(boxNumber(m_txtTabToSpaceWidth));
        SetEditorTabToSpace(m_chkTabToSpace->isChecked());
        SetFlgCheckScale(m_chkCheckScale->isChecked());
        SetFlgReplaceKeyword(m_chkReplaceKeyword->isChecked());
        SetEditorIndentColor(m_color[Indent]);
        SetFlgEditorDispCtrlChar(m_chkShowCrLf->isChecked());
        SetEditorCrLfColor(m_color[CrLf]);
        SetEditorUndoRedoMaxCount(boxNumber(m_txtEditorUndoBuf));
    }
    return true;
}

} // namespace vantor
