// The main window as a person meets it: what it shows after start, how its
// panels follow the buttons and splitters, what it writes when it closes
// and what it does when start-up fails.
#include "MainWindowFixture.h"
#include "ui/MenuPath.h"

#include "foundation/GdiPainter.h"
#include "foundation/ProgramVersion.h"
#include "ui/script/frmScriptEditor.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/controls/clsSplitter.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainToolBar.h"
#include "ui/shell/WindowCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace vantor;
using vantor::testing::chooseMenu;
using vantor::testing::MainWindowTest;

namespace {
// Turns each \n of a literal into \r\n, so a long expected message can be written with plain line
// ends. A literal that already held \r\n would come out as \r\r\n, so pass \n alone.
QString crlf(const char16_t *text)
{
    return QString::fromUtf16(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}
} // namespace

TEST_F(MainWindowTest, AFreshStartShowsTheCaptionTheNameLineAndTheDefaults)
{
    frmMain &w = start();
    ASSERT_TRUE(started);
    // The version part comes from GetVersionString(), so a new version number needs no change
    // here; the words around it are fixed.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vantor Ver.") + GetVersionString() + QStringLiteral(" for Linux"));
    EXPECT_EQ(w.lblEditName()->text(), QStringLiteral("メイン(SWF6,320*320,24)"));
    EXPECT_EQ(w.lblEditName()->palette().color(QPalette::Window), QColor(192, 192, 255));
    EXPECT_TRUE(w.isEnabled());
    // An index of -1 goes with the main timeline: the edited layer collection is then the
    // project's own main collection, which the next check compares by identity.
    EXPECT_EQ(w.editIndex(), -1);
    EXPECT_EQ(w.colEditLayer(), w.project().colMainLayer());
    EXPECT_EQ(w.project().colMainLayer()->Count(), 1);
    EXPECT_EQ(w.state().SelFrame1, 1);
    EXPECT_EQ(w.state().SelFrame2, 1);
    EXPECT_TRUE(w.state().blEditBounds);
    EXPECT_TRUE(w.state().blHotKeyEnable);
    EXPECT_EQ(w.state().CanvasBlank, 32);
    EXPECT_EQ(w.cboCanvasScale()->currentText(), QStringLiteral("100%"));
    EXPECT_TRUE(w.chkVisibleForwardLayer()->isChecked());
    EXPECT_TRUE(w.chkVisibleBackLayer()->isChecked());
    EXPECT_FALSE(w.chkGrid()->isChecked());
    EXPECT_FALSE(w.chkGridAdsorp()->isChecked());
    EXPECT_FALSE(w.chkEditTweenLine()->isChecked());
    EXPECT_EQ(w.chkVisibleForwardLayer()->toolTip(), QStringLiteral("編集レイヤーよりも\n「前面」にあるレイヤーを表示"));
    // A start that succeeds leaves no text in the log and puts no message before the user; the
    // failure tests below check the opposite.
    EXPECT_TRUE(w.startupLog().Text().isEmpty());
    EXPECT_TRUE(sink->entries.empty());
    screenshot(w, QStringLiteral("start"));
}

TEST_F(MainWindowTest, NameLineFollowsTheMovie)
{
    frmMain &w = start();
    // The rate is written without trailing zeros: 12.0f gives "12" and 12.5f gives "12.5". The
    // widest and the smallest values also show that nothing is padded.
    struct Case {
        qint32 version, width, height;
        float rate;
        const char16_t *text;
    } cases[] = {
        {8, 550, 400, 12.0f, u"メイン(SWF8,550*400,12)"},
        {6, 320, 240, 12.5f, u"メイン(SWF6,320*240,12.5)"},
        {4, 1, 1, 120.0f, u"メイン(SWF4,1*1,120)"},
    };
    for (const Case &c : cases) {
        w.project().setSWFVersion(c.version);
        w.project().setMainWidth(c.width);
        w.project().setMainHeight(c.height);
        w.project().setProjectFrameRate(c.rate);
        // The test calls this after the setters, so the line is compared once all four values are
        // in place.
        w.ShowEditName();
        EXPECT_EQ(w.lblEditName()->text(), QString::fromUtf16(c.text));
    }
    // A sprite's timeline names itself: the main name line leaves it alone.
    w.setEditNameCaption(QStringLiteral("sprite"));
    // With an index other than -1 ShowEditName must return without touching the caption. If it
    // wrote anyway, "sprite" would be replaced by the movie's line.
    w.state().editIndex = 3;
    w.ShowEditName();
    EXPECT_EQ(w.lblEditName()->text(), QStringLiteral("sprite"));
}

TEST_F(MainWindowTest, MenuItemsOfAbsentWindowsAreDisabledUntilTheyRegister)
{
    // The registry is shared by the whole process, so commands left by earlier tests have to go
    // before the window is built; otherwise the two disabled items could start enabled.
    clearWindowCommands();
    frmMain &w = start();
    MainMenus &m = w.menus();
    // This item works with an empty registry, unlike the two below it, which wait for a window to
    // register under their name.
    EXPECT_TRUE(m.action(QStringLiteral("mnuUnloadMain"))->isEnabled());
    EXPECT_FALSE(m.action(QStringLiteral("mnuOption"))->isEnabled());
    EXPECT_FALSE(m.action(QStringLiteral("mnuVersionShow"))->isEnabled());
    EXPECT_EQ(m.action(QStringLiteral("mnuNew"))->text(), QStringLiteral("新規作成(&N)"));
    int runs = 0;
    // The lambda holds a reference to the local counter, so the registration must not outlive this
    // test.
    registerWindowCommand(QStringLiteral("mnuOption"), [&] { ++runs; });
    // Opening the menu enables the item of the window that registered.
    ASSERT_TRUE(chooseMenu(w, {"ツール(T)", "オプション(O)"}));
    EXPECT_TRUE(m.action(QStringLiteral("mnuOption"))->isEnabled());
    // Exactly one run: opening the menu enables the item without running it, and choosing it runs
    // the command once.
    EXPECT_EQ(runs, 1);
    // An empty function replaces the lambda, so no later test can reach the counter after it has
    // gone out of scope.
    registerWindowCommand(QStringLiteral("mnuOption"), {});
}

TEST_F(MainWindowTest, ToolbarButtonsCarryTheirTipsAndUndoRedoStartDisabled)
{
    frmMain &w = start();
    MainToolBar &bar = w.toolBar();
    const char16_t *tips[] = {u"新規作成", u"上書き保存", u"一覧表示", u"プレビュー", u"元に戻す", u"やり直し"};
    // The index serves both as Button value and as position in tips, so the array must follow the
    // order of the enumeration and grow with ButtonCount; a missing entry would be read past the
    // end.
    for (int i = 0; i < MainToolBar::ButtonCount; ++i) {
        EXPECT_EQ(bar.box(MainToolBar::Button(i))->toolTip(), QString::fromUtf16(tips[i]));
        // ASSERT and not EXPECT, because the checks after the loop dereference these pointers.
        ASSERT_NE(bar.button(MainToolBar::Button(i)), nullptr);
    }
    EXPECT_FALSE(bar.button(MainToolBar::Undo)->Enabled());
    EXPECT_FALSE(bar.button(MainToolBar::Redo)->Enabled());
    EXPECT_TRUE(bar.button(MainToolBar::New)->Enabled());
    // The picture strip is not in button order: TextView's picture starts at 60, to the right of
    // Preview's at 40, although its tip comes first in the list above. Computing the column from
    // the button's index would swap the two pictures.
    EXPECT_EQ(MainToolBar::StripColumn(MainToolBar::TextView), 60);
    EXPECT_EQ(MainToolBar::StripColumn(MainToolBar::Preview), 40);
}

TEST_F(MainWindowTest, FullCanvasFillsTheWindowAndComesBack)
{
    frmMain &w = start();
    // Kept as a whole rectangle, so the second click has to restore position and size exactly, not
    // just leave full-canvas mode.
    const QRect before = w.picFraCanvas()->geometry();
    QTest::mouseClick(w.m_CmdCanvasFull()->pictureBox(), Qt::LeftButton);
    EXPECT_TRUE(w.fullCanvas());
    EXPECT_EQ(w.picFraCanvas()->pos(), QPoint(0, 0));
    EXPECT_EQ(w.picFraCanvas()->width(), w.centralWidget()->width());
    EXPECT_EQ(w.m_CmdCanvasFull()->Caption(), QStringLiteral("＿"));
    EXPECT_EQ(w.m_CmdCanvasFull()->pictureBox()->toolTip(), QStringLiteral("元に戻す(縮小)"));
    // isHidden reports the widget's own hide, while isVisible would also be false for a child
    // whose window is not on screen. The checks of panels in this file therefore hold without
    // showing the window.
    EXPECT_TRUE(w.m_CmdEditVisible()->pictureBox()->isHidden());
    screenshot(w, QStringLiteral("full-canvas"));
    QTest::mouseClick(w.m_CmdCanvasFull()->pictureBox(), Qt::LeftButton);
    EXPECT_FALSE(w.fullCanvas());
    EXPECT_EQ(w.picFraCanvas()->geometry(), before);
    EXPECT_EQ(w.m_CmdCanvasFull()->Caption(), QStringLiteral("□"));
    EXPECT_EQ(w.m_CmdCanvasFull()->pictureBox()->toolTip(), QStringLiteral("最大化"));
    EXPECT_FALSE(w.m_CmdEditVisible()->pictureBox()->isHidden());
}

TEST_F(MainWindowTest, TheKeyFramePanelToggleWidensTheCanvas)
{
    frmMain &w = start();
    const int canvasWidth = w.picFraCanvas()->width();
    QTest::mouseClick(w.m_CmdEditVisible()->pictureBox(), Qt::LeftButton);
    EXPECT_TRUE(w.picEditFrame()->isHidden());
    EXPECT_EQ(w.m_CmdEditVisible()->Caption(), QStringLiteral("▲"));
    QWidget *toggle = w.m_CmdEditVisible()->pictureBox();
    // QRect::right() is x + width - 1, hence the + 1: a toggle at x 780 and 20 wide has right()
    // 799 and ends at 800. The toggle must sit flush with the window's right edge once the panel
    // is gone.
    EXPECT_EQ(toggle->geometry().right() + 1, w.centralWidget()->width());
    EXPECT_GT(w.picFraCanvas()->width(), canvasWidth);
    QTest::mouseClick(w.m_CmdEditVisible()->pictureBox(), Qt::LeftButton);
    EXPECT_FALSE(w.picEditFrame()->isHidden());
    EXPECT_EQ(w.m_CmdEditVisible()->Caption(), QStringLiteral("▼"));
    // The second click must give back the exact width, so repeated toggling does not let the
    // canvas drift.
    EXPECT_EQ(w.picFraCanvas()->width(), canvasWidth);
}

TEST_F(MainWindowTest, WithTheKeyFramePanelOffItStartsHidden)
{
    // The settings have to be in place before start(), since the window takes the panel's state
    // from them while it is being built.
    putIni("[Setting]\r\nflgKeyFrameEditVisible=0\r\n");
    frmMain &w = start();
    EXPECT_TRUE(w.picEditFrame()->isHidden());
    EXPECT_EQ(w.m_CmdEditVisible()->Caption(), QStringLiteral("▲"));
    QWidget *toggle = w.m_CmdEditVisible()->pictureBox();
    EXPECT_EQ(toggle->geometry().right() + 1, w.centralWidget()->width());
    screenshot(w, QStringLiteral("key-frame-panel-hidden"));
}

TEST_F(MainWindowTest, SplittersStopAtTheirLimits)
{
    frmMain &w = start();
    // Positions 1 and 900 lie outside the range on either side; the panel ends at its limits of 4
    // and 469 pixels instead of following the mouse.
    w.moveSplitter(1, 1);
    EXPECT_EQ(w.picFraSymbol()->width(), 4);
    w.moveSplitter(1, 900);
    EXPECT_EQ(w.picFraSymbol()->width(), 469);
    // Read only after the first splitter has been moved, because the limits of splitter 2 count
    // from the table's left edge: 10 pixels beyond it gives the minimum width 124, 2000 gives the
    // maximum 488.
    const int left = w.picDataTbl()->x();
    w.moveSplitter(2, left + 10);
    EXPECT_EQ(w.picDataTbl()->width(), 124);
    w.moveSplitter(2, left + 2000);
    EXPECT_EQ(w.picDataTbl()->width(), 488);
    w.moveSplitter(4, 0);
    EXPECT_EQ(w.imgSplitter(4)->y(), w.geometryRecord().splitter4Min);
}

TEST_F(MainWindowTest, ALayerTableHeightBelowTheMinimumPutsTheBarThere)
{
    // The stored height is in twips, as the default 5610 passed to twipsToPixels in the next test
    // shows, so 15 is far below the smallest height allowed.
    putIni("[Setting]\r\nLayerTblHeight=15\r\n");
    frmMain &w = start();
    EXPECT_EQ(w.imgSplitter(4)->y(), w.geometryRecord().splitter4Min);
    // The minimum is a sum of the rows, the band on top and the scroll bar, so a change to one of
    // these constants moves the limit with it.
    EXPECT_EQ(w.geometryRecord().splitter4Min, MainLayout::Splitter4MinRows + MainLayout::TopBand + MainLayout::ScrollBarThickness);
}

// Panel sizes larger than the splitters can make (a damaged or hand-edited
// settings file) would squash the canvas: the defaults stand in, and the
// close writes the defaults back, not the absurd values.
TEST_F(MainWindowTest, PanelSizesThatDoNotFitAreNotKept)
{
    // The first value is the largest signed 32-bit number, so adding anything to it in 32 bits
    // would overflow; the other two are merely far too large.
    putIni("[Setting]\r\nSymbolFrameWidth=2147483647\r\nLayerTblWidth=99999999\r\nLayerTblHeight=99999999\r\n");
    frmMain &w = start();
    // All three sizes fall back to their defaults, given in twips and compared in pixels. The same
    // numbers 3480, 4170 and 5610 must reappear in the file after the close.
    EXPECT_EQ(w.geometryRecord().symbol.width(), twipsToPixels(3480));
    EXPECT_EQ(w.picDataTbl()->width(), twipsToPixels(4170));
    EXPECT_EQ(w.imgSplitter(4)->y(), twipsToPixels(5610));
    EXPECT_GE(w.picFraCanvas()->height(), MainLayout::StartCanvasHeight);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QDir().mkpath(QStringLiteral("/tmp/shots/h86"));
    w.grab().save(QStringLiteral("/tmp/shots/h86/absurd-panel-sizes.png"));
    EXPECT_TRUE(w.close());
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("SymbolFrameWidth")), QStringLiteral("3480"));
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("LayerTblWidth")), QStringLiteral("4170"));
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("LayerTblHeight")), QStringLiteral("5610"));
}

TEST_F(MainWindowTest, ResizingKeepsTheCanvasUsable)
{
    frmMain &w = start();
    EXPECT_EQ(w.minimumSize(), QSize(640, 480));
    w.resize(640, 480);
    // Gives the event loop a turn, so that layout work posted by the resize is done before the
    // canvas is measured.
    QTest::qWait(0);
    EXPECT_GE(w.picFraCanvas()->height(), MainLayout::MinCanvasHeight);
    EXPECT_GE(w.picFraCanvas()->width(), MainLayout::MinCanvasWidth);
    w.resize(1280, 900);
    QTest::qWait(0);
    // Bound after the second resize has been processed; the limits of splitter 2 must then be
    // window positions, the table's left edge plus the same 124 and 488 that limit its width.
    const MainGeometry &g = w.geometryRecord();
    EXPECT_EQ(g.W, w.centralWidget()->width());
    EXPECT_EQ(w.picFraCanvas()->geometry().bottom() + 1, g.H - MainLayout::CanvasBottomGap);
    EXPECT_EQ(g.splitter2Min, w.picDataTbl()->x() + 124);
    EXPECT_EQ(g.splitter2Max, w.picDataTbl()->x() + 488);
}

TEST_F(MainWindowTest, ClassTimelinesHideTheCanvasOnce)
{
    frmMain &w = start();
    w.SetCanvasVisible(false);
    EXPECT_TRUE(w.state().blCanvasHidden);
    // The state is a flag and not a counter: after two hides a single show must bring the canvas
    // back.
    w.SetCanvasVisible(false);
    EXPECT_TRUE(w.state().blCanvasHidden);
    w.SetCanvasVisible(true);
    EXPECT_FALSE(w.state().blCanvasHidden);
}

TEST_F(MainWindowTest, StatusTextIsDrawnIntoTheStatusLine)
{
    frmMain &w = start();
    w.ShowStatusText(QStringLiteral("SWFファイルを生成しています"));
    EXPECT_EQ(w.statusText(), QStringLiteral("SWFファイルを生成しています"));
    // statusText() would pass even if nothing were painted, so the pixels of the picture are
    // examined as well.
    const QImage &img = w.picStatus()->image();
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < std::min(img.width(), 200); ++x)
            if (qGray(img.pixel(x, y)) < 100)
                ++dark;
    // Counts dark pixels in the first 200 columns, or fewer if the picture is narrower. A loose
    // threshold is used because the exact glyph pixels depend on the installed font.
    EXPECT_GT(dark, 20);
}

TEST_F(MainWindowTest, ADockedScriptEditorIsRememberedAsShownAtClose)
{
    frmMain &w = start();
    w.show();
    frmScriptEditor *editor = frmScriptEditor::ShowScriptEditor();
    ASSERT_NE(editor, nullptr);
    // The button is clicked only while the editor floats, so the test holds whichever way it
    // opens.
    if (!editor->docking())
        QTest::mouseClick(editor->cmdDocking(), Qt::LeftButton);
    ASSERT_TRUE(editor->docking());
    QApplication::processEvents();
    EXPECT_TRUE(w.close());
    // Closing the main window takes the docked editor with it, yet the entry must tell how things
    // stood before: shown.
    EXPECT_EQ(ini(QStringLiteral("ScriptEditor"), QStringLiteral("Visible")), QStringLiteral("1"));
}

TEST_F(MainWindowTest, ClosingWithoutChangesAsksNothingAndWritesTheSettings)
{
    // Two values to tell apart afterwards: the scale 150 is overwritten with 100, while recent
    // file 7 lies beyond the five entries written below and must survive.
    putIni("[Setting]\r\nCanvasScale=150\r\n[RecentFile]\r\n7=\\keep\\me.vpj\r\n");
    frmMain &w = start();
    for (int i = 0; i < 5; ++i)
        w.state().RecentFiles[i] = QStringLiteral("\\p\\%1.vpj").arg(i);
    w.state().EditSwfPath = toStoredPath(dir.filePath(QStringLiteral("_edit.swf")));
    QFile edit(dir.filePath(QStringLiteral("_edit.swf")));
    // The file must really exist at first, or the check that the close deleted it would prove
    // nothing.
    ASSERT_TRUE(edit.open(QIODevice::WriteOnly));
    edit.close();
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(sink->entries.empty());
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("CanvasWidth")), QStringLiteral("320"));
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("CanvasHeight")), QStringLiteral("320"));
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("FPS")), QStringLiteral("24"));
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("SWFVersion")), QStringLiteral("6"));
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("CanvasScale")), QStringLiteral("100"));
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("MemoriScale")), QStringLiteral("5"));
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("flgForwardLayerVisible")), QStringLiteral("1"));
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("flgGridVisible")), QStringLiteral("0"));
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("flgKeyFrameEditVisible")), QStringLiteral("1"));
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("SymbolFrameWidth")), QStringLiteral("3480"));
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("LayerTblWidth")), QStringLiteral("4170"));
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("LayerTblHeight")), QStringLiteral("5610"));
    EXPECT_EQ(ini(QStringLiteral("ScriptEditor"), QStringLiteral("Visible")), QStringLiteral("0"));
    EXPECT_EQ(ini(QStringLiteral("ScriptEditor"), QStringLiteral("EditorRatio")), QStringLiteral("0.5"));
    // Just tested for being present, as the value depends on the window's place on the screen.
    EXPECT_FALSE(ini(QStringLiteral("Window"), QStringLiteral("right")).isEmpty());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ini(QStringLiteral("RecentFile"), QString::number(i)), QStringLiteral("\\p\\%1.vpj").arg(i));
    EXPECT_TRUE(ini(QStringLiteral("RecentFile"), QStringLiteral("5")).isEmpty());
    EXPECT_EQ(ini(QStringLiteral("RecentFile"), QStringLiteral("7")), QStringLiteral("\\keep\\me.vpj"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("_edit.swf"))));
    EXPECT_TRUE(w.state().EditSwfPath.isEmpty());
    // The release runs in its order, the settings before the collections.
    const QStringList &steps = w.shutdownSteps();
    // The count pins the whole list, so a step added to or taken from the shutdown has to be
    // entered here too.
    EXPECT_EQ(steps.size(), 19);
    EXPECT_LT(steps.indexOf(QStringLiteral("WorkFiles")), steps.indexOf(QStringLiteral("SaveMainSettings")));
    EXPECT_LT(steps.indexOf(QStringLiteral("SaveMainSettings")), steps.indexOf(QStringLiteral("Collections")));
    EXPECT_EQ(steps.last(), QStringLiteral("CurrentFolder"));
}

TEST_F(MainWindowTest, AModifiedProjectAsksAndCancelKeepsTheWindow)
{
    frmMain &w = start();
    w.markProjectModified();
    sink->answers = {Msg::Cancel};
    // QWidget::close() returns false when the close event is ignored, which is how Cancel shows
    // itself.
    EXPECT_FALSE(w.close());
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("プロジェクトは変更されています。\r\n上書き保存しますか？"));
    EXPECT_EQ(sink->entries[0].style, Msg::Exclamation | Msg::YesNoCancel);
    // Settings are written by a close that goes through, not by an attempt; the file appears only
    // after the answer No at the end.
    EXPECT_FALSE(hasIni());
    // Yes with a save that does not take place keeps it open too.
    sink->answers = {Msg::Yes};
    EXPECT_FALSE(w.close());
    sink->answers = {Msg::No};
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(hasIni());
}

TEST_F(MainWindowTest, AFailureAtAStageShowsTheStagesPassedAndWritesNoSettings)
{
    // Must be set before start(), as the stages run inside it.
    StartupLog::setInjectedFailure(4);
    frmMain &w = start();
    EXPECT_FALSE(started);
    EXPECT_TRUE(w.state().blStartFailed);
    ASSERT_EQ(sink->entries.size(), 1u);
    // Stages passed read 完了, the one that failed reads エラー, and later ones are not listed. After a
    // blank line come the error's number and description.
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("DLLの読み込み：完了\r\nロードムービー表示：完了\r\nフォントの列挙：エラー\r\n\r\nErr Number：%1\r\n%2")
                                         .arg(StartupLog::InjectedNumber)
                                         .arg(StartupLog::InjectedDescription()));
    EXPECT_EQ(sink->entries[0].style, Msg::Exclamation | Msg::OKOnly);
    EXPECT_TRUE(w.unloaded());
    // A window that did not finish starting must not write its half-set values as the user's
    // settings.
    EXPECT_FALSE(hasIni());
}

TEST_F(MainWindowTest, AFailureLateInTheStartListsEveryLabelledStage)
{
    // With the loading movie switched off its line ロードムービー表示 drops out of the list, which is why
    // the expected text goes straight from the DLL to the fonts.
    putIni("[Setting]\r\nflgLoadMovie=0\r\n");
    StartupLog::setInjectedFailure(24);
    start();
    ASSERT_EQ(sink->entries.size(), 1u);
    const QString expected = crlf(u"DLLの読み込み：完了\nフォントの列挙：完了\n各編集フォームのロード：完了\nini読み込み：完了\n"
                                  u"シンボル用リストクラス初期化：完了\n背景レイヤー追加：完了\n各スプリッターの設定：完了\n"
                                  u"ツールバーのボタン画像読込：完了\nメインのレイヤーをセット：完了\n各位置調整：完了\n"
                                  u"レイヤーテーブル背景描画：完了\nアンドゥデータ初期設定：完了\nウィンドウサイズ設定：エラー\n\n");
    // Compares the beginning only, since the error number and description follow the blank line.
    EXPECT_TRUE(sink->entries[0].text.startsWith(expected)) << qPrintable(sink->entries[0].text);
    // hasIni() would not do here, as putIni has already created the file; the absence of a key
    // that a normal close writes shows that nothing was saved.
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("CanvasWidth")), QString());
}

TEST_F(MainWindowTest, TheSymbolPanelEndsAboveTheCanvasOrRunsBesideIt)
{
    {
        frmMain &w = start();
        const QRect symbol = w.picFraSymbol()->geometry(), canvas = w.picFraCanvas()->geometry();
        EXPECT_EQ(symbol.top(), 0);
        // It reaches the bar above the canvas, which starts at the left.
        EXPECT_GT(symbol.height(), canvas.top() / 2);
        EXPECT_LT(symbol.bottom(), canvas.top());
        EXPECT_EQ(canvas.left(), 0);
        EXPECT_EQ(w.picFraSymbol()->image().size(), symbol.size());
        // Destroys the first window before another is started with different settings. The
        // reference w is dead from here on, which the inner scope keeps from being used further
        // down.
        window.reset();
    }
    putIni("[Setting]\r\nSymbolFrameHeightMode=1\r\n");
    frmMain &w = start();
    const QRect symbol = w.picFraSymbol()->geometry(), canvas = w.picFraCanvas()->geometry();
    // In this mode the panel reaches below the canvas's top edge, so the canvas has to begin to
    // its right; in the default mode it began at 0 underneath the panel.
    EXPECT_GT(symbol.bottom(), canvas.top());
    EXPECT_GT(canvas.left(), symbol.right());
}

TEST_F(MainWindowTest, NumberBoxesSelectOnFocusAsTheOptionSays)
{
    putIni("[Setting]\r\nflgNumBoxForcusSelect=0\r\n");
    start();
    // focusSelect() is static and so outlives the window; each start has to set it afresh from the
    // settings.
    EXPECT_FALSE(clsNumTextBox::focusSelect());
    window.reset();
    // Without the file the default applies, which is to select. The window is gone before the
    // removal, so nothing it might write on its way out can bring the old option back.
    QFile::remove(AppIniPath());
    start();
    EXPECT_TRUE(clsNumTextBox::focusSelect());
}
