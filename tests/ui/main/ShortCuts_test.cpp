// The main window's shortcuts as a person meets them: captions that show the
// user's keys, the guards that keep a key from running a command the menu
// would grey out, the keys other windows forward, the wheel over the layer
// table, the timeline and the library grid, the help and exit commands and
// the jump. Tests named Xvfb need a real window system (activation and key
// presses) and skip elsewhere.
#include "MainWindowFixture.h"
#include "ShortCutWindowFixture.h"
#include "ShortCutFiles.h"
#include "ui/UserActs.h"

#include "foundation/AppFolder.h"
#include "platform/Shell.h"
#include "platform/codepage.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "project/LayerEdits.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/library/frmSymbolList.h"
#include "ui/main/MainHotKeys.h"
#include "ui/main/MainMenus.h"
#include "ui/options/ShortCutTables.h"
#include "ui/options/mdlShortCutMenu.h"
#include "ui/options/OptionWindowCommands.h"
#include "ui/options/frmTextView.h"
#include "ui/panels/frmJump.h"
#include "ui/shell/ModalDialog.h"
#include "ui/shell/SymbolListLink.h"
#include "ui/shell/WindowCommands.h"
#include "WaitFor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace vantor;
using vantor::testing::chooseInMenu;
using vantor::testing::chooseMenu;
using vantor::testing::ShortCutWindowTest;
using vantor::testing::typeOver;

namespace {

// A point on the timeline's ruler, the band along its top.
constexpr int RulerClickX = 40;
constexpr int RulerClickY = 10;

bool realDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// A click on an empty spot of the stage, which takes the focus from any
// text box (a text box keeps its editing keys for itself).
void clickAwayFromTextBoxes(frmMain &w)
{
    constexpr int EmptyCorner = 2;
    QTest::mouseClick(w.picCanvas(), Qt::LeftButton, {}, QPoint(EmptyCorner, EmptyCorner));
    EXPECT_EQ(w.focusWidget(), static_cast<QWidget *>(w.picCanvas()));
}

// A library window for the hot keys and the wheel: a window with a grid
// picture and its bar, and one command of its own.
class FakeSymbolList : public SymbolListLink {
public:
    FakeSymbolList()
    {
        widget.resize(200, 300);
        widget.setWindowTitle(QStringLiteral("シンボルリスト"));
        grid = new QWidget(&widget);
        grid->setGeometry(0, 0, 180, 300);
        bar = new QScrollBar(Qt::Vertical, &widget);
        bar->setGeometry(180, 0, 20, 300);
        bar->setRange(0, 10);
        setSymbolListLink(this);
    }
    ~FakeSymbolList() override { setSymbolListLink(nullptr); }
    QWidget *window() override { return &widget; }
    void HotKeyInit() override { ++inits; }
    bool RunShortCut(qint32 id) override
    {
        ran << id;
        return id == ownId;
    }
    QWidget *gridPicture() override { return grid; }
    QScrollBar *gridScrollBar() override { return bar; }

    QWidget widget;
    QWidget *grid;
    QScrollBar *bar;
    int inits = 0;
    QList<qint32> ran;
    qint32 ownId = -1;
};

class ShortCutsTest : public ShortCutWindowTest {
protected:
    void TearDown() override
    {
        setRunModalHook({});
        ShortCutWindowTest::TearDown();
    }
    // The user's copy of the shortcut file and the program folder's default copy.
    void putUserKeys(const QString &text) { vantor::testing::writeShortCutFile(ShortCutUserPath(), text); }
    void putDefaultKeys(const QString &text) { vantor::testing::writeShortCutFile(ShortCutDefaultPath(), text); }
    static QString section(const QString &name, bool shift, bool ctrl, int vkey)
    {
        return vantor::testing::shortCutSection(name, shift, ctrl, vkey);
    }
    qint32 idOf(const char *name) const
    {
        const ShortCutRecord *r = ShortCutTables::instance().find(QString::fromLatin1(name));
        return r ? r->CommandID : 0;
    }
    // Replaces a command by a counter of its runs.
    void count(frmMain &w, const char *name)
    {
        const QString n = QString::fromLatin1(name);
        w.menus().setCommand(n, [this, n] { runs << n; });
    }
    QString caption(frmMain &w, const char *name) const { return w.menus().action(QString::fromLatin1(name))->text(); }
    static void wheel(QWidget *target, int angle)
    {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    }

    QStringList runs;
};

} // namespace

TEST_F(ShortCutsTest, TheUsersKeysShowInTheCaptionsAndHideTheDefaultCopy)
{
    putDefaultKeys(section(QStringLiteral("プロジェクトを開く(&O)"), false, true, 'O'));
    putUserKeys(section(QStringLiteral("新規作成(&N)"), true, true, 'N') +
                section(QStringLiteral("プロパティ(&P)"), false, true, 'P') +
                section(QStringLiteral("切り取り(&T)_T"), false, true, 'T'));
    frmMain &w = start();
    w.InitShortCutMenus();
    EXPECT_EQ(caption(w, "mnuNew"), QStringLiteral("新規作成(&N)\tCtrl+Shift+N"));
    // The user copy exists: the default copy is not read, even for Open.
    EXPECT_EQ(caption(w, "mnuOpen"), QStringLiteral("プロジェクトを開く(&O)"));
    // The layer properties live in the section without "_L"; the key-frame
    // cut has its own section apart from the layer cut.
    EXPECT_EQ(caption(w, "mnuLayerProperty"), QStringLiteral("プロパティ(&P)\tCtrl+P"));
    EXPECT_EQ(caption(w, "mnuCutKeyFrames"), QStringLiteral("切り取り(&T)\tCtrl+T"));
    EXPECT_EQ(caption(w, "mnuCutLayer"), QStringLiteral("切り取り(&T)"));
    EXPECT_NE(idOf("mnuNew"), 0);
    EXPECT_EQ(idOf("mnuOpen"), 0);
    // The File menu as the user opens it.
    QMenu *file = w.menus().menu(QStringLiteral("mnuFile"));
    ASSERT_TRUE(vantor::testing::openFromMenuBar(w.menuBar(), file));
    QDir().mkpath(QStringLiteral("/tmp/shots/mainwin7"));
    file->grab().save(QStringLiteral("/tmp/shots/mainwin7/file-menu.png"));
    EXPECT_TRUE(vantor::testing::escapeMenu(file));
}

TEST_F(ShortCutsTest, TheShippedDefaultCopyBindsTheUsualKeys)
{
    const QString shipped = QStringLiteral(VANTOR_PROGRAM_DIR "/shortcut/default/shortCutKey.ini");
    QFile f(shipped);
    if (!f.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the build has not laid out the program folder";
    putDefaultKeys(codepage::fromAnsi(f.readAll()));
    frmMain &w = start();
    w.InitShortCutMenus();
    EXPECT_EQ(caption(w, "mnuNew"), QStringLiteral("新規作成(&N)\tCtrl+N"));
    EXPECT_EQ(caption(w, "mnuOpen"), QStringLiteral("プロジェクトを開く(&O)\tCtrl+O"));
    EXPECT_EQ(caption(w, "mnuSave"), QStringLiteral("上書き保存(&S)\tCtrl+S"));
    EXPECT_EQ(caption(w, "mnuSaveNew"), QStringLiteral("名前を付けて保存(&A)\tCtrl+Shift+S"));
    EXPECT_EQ(caption(w, "mnuUndoRedo0"), QStringLiteral("元に戻す(&U)\tCtrl+Z"));
    EXPECT_EQ(caption(w, "mnuUndoRedo1"), QStringLiteral("やり直し(&R)\tCtrl+Y"));
    EXPECT_EQ(caption(w, "mnuHelpShow"), QStringLiteral("ヘルプ(&H)\tF1"));
}

TEST_F(ShortCutsTest, AGuardedKeyDoesNothingWhereTheMenuWouldBeGrey)
{
    putUserKeys(section(QStringLiteral("元に戻す(&U)"), false, true, 'Z') +
                section(QStringLiteral("ラベルレイヤーを挿入(&L)_L"), false, true, 'L') +
                section(QStringLiteral("アクションレイヤーを挿入(&A)_L"), false, true, 'A') +
                section(QStringLiteral("キーフレーム追加(&A)_T"), false, true, 'K') +
                section(QStringLiteral("余白を表示する(&B)_C"), false, true, 'B'));
    frmMain &w = start();
    w.InitShortCutMenus();
    for (const char *name : {"mnuUndoRedo0", "mnuAddFrameLabel", "mnuAddFrameAction", "mnuAddKeyFrame",
                             "mnuCanvasBlank", "mnuSave"})
        count(w, name);
    // Undo with nothing to undo.
    ASSERT_FALSE(w.undoEnabled());
    w.RunShortCutCommand(idOf("mnuUndoRedo0"));
    EXPECT_TRUE(runs.isEmpty());
    w.setUndoRedoEnabled(true, false);
    w.RunShortCutCommand(idOf("mnuUndoRedo0"));
    EXPECT_EQ(runs, QStringList{"mnuUndoRedo0"});
    // Adding a key frame on the background layer.
    runs.clear();
    w.RunShortCutCommand(idOf("mnuAddKeyFrame"));
    EXPECT_TRUE(runs.isEmpty());
    // A command without a key has id 0, which names nothing.
    w.RunShortCutCommand(0);
    EXPECT_TRUE(runs.isEmpty());
    // While a class is edited only adding an action layer runs.
    w.state().blCanvasHidden = true;
    for (const char *name : {"mnuAddFrameLabel", "mnuAddFrameAction", "mnuCanvasBlank"})
        w.RunShortCutCommand(idOf(name));
    EXPECT_EQ(runs, QStringList{"mnuAddFrameAction"});
    w.state().blCanvasHidden = false;
    w.RunShortCutCommand(idOf("mnuAddFrameLabel"));
    EXPECT_EQ(runs.last(), QStringLiteral("mnuAddFrameLabel"));
}

TEST_F(ShortCutsTest, KeysForwardedByAnotherWindowRunAllButLayerAndKeyFrameCommands)
{
    putUserKeys(section(QStringLiteral("新規作成(&N)"), true, true, 'N') +
                section(QStringLiteral("コピー(&C)_L"), false, true, 'Q') +
                section(QStringLiteral("余白を表示する(&B)_C"), false, true, 'B'));
    frmMain &w = start();
    // Made after the window, so it stands in for the window's own library.
    FakeSymbolList list;
    w.InitShortCutMenus();
    EXPECT_GE(list.inits, 1);
    count(w, "mnuNew");
    count(w, "mnuCopyLayer");
    count(w, "mnuCanvasBlank");
    QWidget editor;
    w.setLastActivatedForm(&editor);
    int key = 'N', shift = 3;
    w.Form_KeyDown(key, shift);
    key = 'Q', shift = 2;
    w.Form_KeyDown(key, shift);
    key = 'B';
    w.Form_KeyDown(key, shift);
    EXPECT_EQ(runs, (QStringList{"mnuNew", "mnuCanvasBlank"}));
    // The library window hears every id before the layer table's.
    EXPECT_EQ(list.ran, (QList<qint32>{idOf("mnuCanvasBlank")}));
    // While the main window itself is active its keys arrive as hot keys.
    w.setLastActivatedForm(&w);
    key = 'N', shift = 3;
    w.Form_KeyDown(key, shift);
    EXPECT_EQ(runs.size(), 2);
}

TEST_F(ShortCutsTest, TheWheelMovesTheLayerBarAndTheLibraryGridWithinTheirRanges)
{
    frmMain &w = start();
    // Made after the window, so it stands in for the window's own library.
    FakeSymbolList list;
    // More layers than the table shows, so its bar has a range.
    for (int i = 0; i < 60; ++i)
        w.colEditLayer()->Add(NewFrameLayer(SymbolTypeCode::FrameLabel, 1), QString(), 1);
    w.DispDataTbl();
    QScrollBar *bar = w.vscDataTbl();
    ASSERT_GT(bar->maximum(), 5);
    ASSERT_TRUE(vantor::testing::stepScrollBarTo(bar, 3));
    // Away from the user: one row up.
    wheel(w.picDataTbl(), 120);
    EXPECT_EQ(bar->value(), 2);
    wheel(w.picTimeLine(), -240);
    EXPECT_EQ(bar->value(), 4);
    // A move that would leave the range is dropped, not clamped.
    wheel(w.picTimeLine(), 600);
    EXPECT_EQ(bar->value(), 4);
    ASSERT_TRUE(vantor::testing::stepScrollBarTo(bar, bar->maximum()));
    wheel(w.picDataTbl(), -120);
    EXPECT_EQ(bar->value(), bar->maximum());

    // The library's grid half way down, by clicks on its bar's arrow.
    list.widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list.widget));
    ASSERT_TRUE(vantor::testing::stepScrollBarTo(list.bar, 5));
    wheel(list.grid, 120);
    EXPECT_EQ(list.bar->value(), 4);
    list.bar->setEnabled(false);
    wheel(list.grid, 120);
    EXPECT_EQ(list.bar->value(), 4);
}

TEST_F(ShortCutsTest, HelpWithoutTheHelpFileSaysWhereToGetIt)
{
    frmMain &w = start();
    ASSERT_TRUE(chooseMenu(w, {"ヘルプ(H)", "ヘルプ(H)"}));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text,
              QStringLiteral("Helpファイルが見つかりません。\r\nVantor配布URLよりダウンロードして下さい。"));
    EXPECT_EQ(sink->entries[0].style, Msg::Exclamation);
    EXPECT_TRUE(recording->requests.empty());
    // With the guide the desktop opens its first page.
    QDir(dir.path()).mkpath(QStringLiteral("help"));
    QFile help(dir.filePath(QStringLiteral("help/index.html")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    ASSERT_TRUE(chooseMenu(w, {"ヘルプ(H)", "ヘルプ(H)"}));
    EXPECT_EQ(sink->entries.size(), 1u);
    ASSERT_EQ(recording->requests.size(), 1u);
    EXPECT_EQ(recording->requests[0].url.toLocalFile(), help.fileName());
}

TEST_F(ShortCutsTest, ExitAsksAboutChangesAndCancelKeepsTheWindow)
{
    frmMain &w = start();
    w.markProjectModified();
    sink->answers = {Msg::Cancel};
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "終了(X)"}));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("プロジェクトは変更されています。\r\n上書き保存しますか？"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.unloaded());
    sink->answers = {Msg::No};
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "終了(X)"}));
    EXPECT_TRUE(w.unloaded());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ShortCutsTest, JumpingBeyondTheTimelineWidensItsBarFirst)
{
    frmMain &w = start();
    QScrollBar *bar = w.hscTimeLine();
    bar->setRange(1, 100);
    bar->setPageStep(20);
    setRunModalHook([](QDialog &d) {
        auto &jump = static_cast<frmJump &>(d);
        d.show();
        typeOver(jump.txtFrameNum(), QStringLiteral("500"));
        QTest::mouseClick(jump.cmdOK(), Qt::LeftButton);
        return d.result();
    });
    // The ruler's menu, from a right click on the ruler.
    QTest::mouseClick(w.picTimeLine(), Qt::RightButton, {}, QPoint(RulerClickX, RulerClickY));
    ASSERT_TRUE(chooseInMenu(w.menus().menu(QStringLiteral("mnuTimeLine2")), {"ジャンプ(J)"}));
    EXPECT_EQ(bar->value(), 500);
    EXPECT_GE(bar->maximum(), 500 + bar->pageStep());
    EXPECT_FALSE(w.blShowModal());
}

// ---- with a real window system ----

TEST_F(ShortCutsTest, XvfbHotKeysLiveWhileTheMainOrTheLibraryWindowIsActive)
{
    if (!realDisplay())
        GTEST_SKIP() << "needs an X server";
    putUserKeys(section(QStringLiteral("新規作成(&N)"), true, true, 'N'));
    frmMain &w = start();
    // Made after the window, so it stands in for the window's own library.
    FakeSymbolList list;
    count(w, "mnuNew");
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The first activation binds the menus from the file.
    ASSERT_EVENTUALLY_EQ(caption(w, "mnuNew"), QStringLiteral("新規作成(&N)\tCtrl+Shift+N"));
    ASSERT_EVENTUALLY(w.hotKeys().registered());
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(runs, QStringList{"mnuNew"});

    // The library window keeps them.
    list.widget.show();
    list.widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list.widget));
    EXPECT_TRUE(w.hotKeys().registered());
    QTest::keyClick(&list.widget, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(runs.size(), 2);

    // Any other window drops them.
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_EVENTUALLY(!w.hotKeys().registered());
    QTest::keyClick(&other, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(runs.size(), 2);
    other.hide();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EVENTUALLY(w.hotKeys().registered());

    // The shortcut editor wrote other keys: the next activation binds anew.
    putUserKeys(section(QStringLiteral("新規作成(&N)"), false, true, 'M'));
    w.InvalidateShortCutMenus();
    w.HotKeyFnc();
    EXPECT_EQ(caption(w, "mnuNew"), QStringLiteral("新規作成(&N)\tCtrl+M"));
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(runs.size(), 3);
}

TEST_F(ShortCutsTest, XvfbCtrlCInATextBoxCopiesWhileCtrlBRunsItsCommand)
{
    if (!realDisplay())
        GTEST_SKIP() << "needs an X server";
    putUserKeys(section(QStringLiteral("新規作成(&N)"), false, true, 'C') +
                section(QStringLiteral("上書き保存(&S)"), false, true, 'B'));
    frmMain &w = start();
    count(w, "mnuNew");
    count(w, "mnuSave");
    auto *box = new QLineEdit(w.picToolBars());
    box->setGeometry(400, 2, 100, 20);
    box->show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EVENTUALLY(w.hotKeys().registered());
    // The text typed into the box, then all of it selected with the keys.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    ASSERT_EVENTUALLY(box->hasFocus());
    vantor::testing::typeText(box, QStringLiteral("コピー元"));
    QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_EQ(box->selectedText(), QStringLiteral("コピー元"));
    QApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("コピー元"));
    QTest::keyClick(box, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(runs, QStringList{"mnuSave"});
    // Outside a text box Ctrl+C is the command's.
    clickAwayFromTextBoxes(w);
    ASSERT_EVENTUALLY(!box->hasFocus());
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(runs, (QStringList{"mnuSave", "mnuNew"}));
}

TEST_F(ShortCutsTest, XvfbTheKeyOfADisabledUndoDoesNothing)
{
    if (!realDisplay())
        GTEST_SKIP() << "needs an X server";
    putUserKeys(section(QStringLiteral("元に戻す(&U)"), false, true, 'Z'));
    frmMain &w = start();
    count(w, "mnuUndoRedo0");
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EVENTUALLY(w.hotKeys().registered());
    // Nothing focused that keeps Ctrl+Z for itself.
    clickAwayFromTextBoxes(w);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(runs.isEmpty());
    w.setUndoRedoEnabled(true, false);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(runs, QStringList{"mnuUndoRedo0"});
}

TEST_F(ShortCutsTest, TheTimelineListShowsTheMoviesLayersWhileAClassIsEdited)
{
    RegisterOptionWindowCommands();
    frmMain &w = start();
    auto sprite = std::make_shared<clsSymbolData>();
    sprite->setEType(SymbolTypeCode::Sprite);
    sprite->setID(1);
    w.project().colSymbol()->Add(sprite);
    sprite->setIndex(1);
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(sprite);
    layer->Add(1);
    w.project().colMainLayer()->Add(layer, QString(), 1);
    qsizetype frames = -1;
    setRunModalHook([&](QDialog &d) {
        frames = static_cast<frmTextView &>(d).FrameCount();
        return int(QDialog::Rejected);
    });
    // A class's own timeline (here an empty one) has nothing to list.
    w.state().colEditLayer = std::make_shared<LayerCollection>();
    w.state().blCanvasHidden = true;
    ASSERT_TRUE(chooseMenu(w, {"ウィンドウ(W)", "一覧(L)"}));
    EXPECT_GT(frames, 0);
    w.state().blCanvasHidden = false;
    ASSERT_TRUE(chooseMenu(w, {"ウィンドウ(W)", "一覧(L)"}));
    EXPECT_EQ(frames, 0);
    w.state().colEditLayer = w.project().colMainLayer();
    clearWindowCommands();
}

TEST_F(ShortCutsTest, TheClashMessageNamesTheKeyAndEveryHolder)
{
    EXPECT_EQ(MainHotKeys::ClashMessage(QStringLiteral("Alt+Q"), {QStringLiteral("新規作成(N)"), QStringLiteral("終了(Q)")}),
              QStringLiteral("キー「Alt+Q」が複数の操作に割り当てられているため、どれも実行されませんでした。\r\n"
                             "割り当て：「新規作成(N)」、「終了(Q)」\r\n"
                             "「ショートカット編集」で別のキーを割り当てて下さい。"));
}

TEST_F(ShortCutsTest, XvfbAKeyThatAlsoPressesAButtonRunsNeitherAndSaysWhichClash)
{
    if (!realDisplay())
        GTEST_SKIP() << "needs an X server";
    // "新規作成" on Alt+Q, which a button of the window holds as its access key.
    putUserKeys(QStringLiteral("[新規作成(&N)]\r\nShift=0\r\nCtrl=0\r\nAlt=1\r\nVKey=81\r\n"));
    frmMain &w = start();
    count(w, "mnuNew");
    auto *button = new QPushButton(QStringLiteral("終了(&Q)"), w.picToolBars());
    button->setGeometry(400, 2, 100, 22);
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EVENTUALLY(w.hotKeys().registered());
    EXPECT_EQ(caption(w, "mnuNew"), QStringLiteral("新規作成(&N)\tAlt+Q"));
    sink->entries.clear();
    // Each press reaches one of the two in turn, as ambiguous: neither runs,
    // and every press tells.
    for (int press = 1; press <= 2; ++press) {
        QTest::keyClick(&w, Qt::Key_Q, Qt::AltModifier);
        ASSERT_EVENTUALLY_EQ(int(sink->entries.size()), press);
    }
    QApplication::processEvents();
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(clicks, 0);
    for (const auto &told : sink->entries) {
        EXPECT_EQ(told.text, MainHotKeys::ClashMessage(QStringLiteral("Alt+Q"), {QStringLiteral("新規作成(N)"),
                                                                                 QStringLiteral("終了(Q)")}));
        EXPECT_EQ(told.style & Msg::Exclamation, Msg::Exclamation);
    }
    // A key nobody else holds still runs its command.
    putUserKeys(QStringLiteral("[新規作成(&N)]\r\nShift=0\r\nCtrl=0\r\nAlt=1\r\nVKey=75\r\n"));
    w.InvalidateShortCutMenus();
    w.HotKeyFnc();
    QTest::keyClick(&w, Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(runs, QStringList{"mnuNew"});
    EXPECT_EQ(sink->entries.size(), 2u);
}

TEST_F(ShortCutsTest, XvfbOneCtrlZBringsBackADeletedSpriteWithItsLayer)
{
    if (!realDisplay())
        GTEST_SKIP() << "needs an X server";
    putUserKeys(section(QStringLiteral("元に戻す(&U)"), false, true, 'Z'));
    frmMain &w = start();
    SymbolCollection &symbols = *w.project().colSymbol();
    for (const auto &[id, name] : {std::pair{3, "甲"}, std::pair{7, "乙"}, std::pair{4, "丙"}}) {
        auto s = std::make_shared<clsSymbolData>();
        s->setEType(SymbolTypeCode::Sprite);
        s->setID(id);
        s->PropertyAs<clsPropertySprite>()->setSpriteName(QString::fromUtf8(name));
        symbols.Add(s);
    }
    const auto used = symbols.Item(2);
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(used);
    layer->Add(1);
    w.project().colMainLayer()->Add(layer, QString(), 1);
    w.RefreshFgrdSymbol();
    w.SetLayers(-1, 1, 0);
    w.AddUndoRedoData(0, QString());

    // The second row of the library, then the Delete key there.
    frmSymbolList &list = *w.symbolList();
    const clsFlexGrid &grid = list.FgrdSymbol();
    QTest::mouseClick(list.picFgrdSymbol(), Qt::LeftButton, {},
                      QPoint(120, grid.ColHeight + grid.CellHeight + grid.CellHeight / 2 + 1));
    EXPECT_EQ(list.picFgrdSymbol()->window()->focusWidget(), list.picFgrdSymbol()) << "the click gave the grid the keys";
    QTest::keyClick(list.picFgrdSymbol(), Qt::Key_Delete);
    ASSERT_EQ(symbols.Count(), 2);
    ASSERT_EQ(w.project().colMainLayer()->Count(), 1);

    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EVENTUALLY(w.hotKeys().registered());
    clickAwayFromTextBoxes(w);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    // Once: the sprite in its row with its ID, its layer on the stage.
    ASSERT_EQ(symbols.Count(), 3);
    EXPECT_EQ(symbols.Item(2), used);
    EXPECT_EQ(used->ID(), 7);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("7"));
    ASSERT_EQ(w.project().colMainLayer()->Count(), 2);
    EXPECT_EQ(w.project().colMainLayer()->Item(1)->SymbolData(), used);
    EXPECT_FALSE(w.undoEnabled());
    screenshot(w, QStringLiteral("ctrl-z-deleted-sprite"));
}
