// The preview window from the real main window, as a person runs it: F12
// (the shipped key) and the toolbar's preview button build the movie and
// show it in the one kept window; running it again while it is open starts
// the movie afresh, as if it had never run. A script that never ends is
// stopped, and the trace window and the preview's status line say so in the
// program's language.
#include "MainWindowFixture.h"
#include "WaitFor.h"
#include "ui/UserActs.h"
#include "ui/activateAsUser.h"
#include "ui/NumberBoxTabbing.h"
#include "ui/WindowManagerActs.h"

#include "foundation/TraceLog.h"
#include "platform/codepage.h"
#include "platform/profile.h"
#include "foundation/AppFolder.h"
#include "ui/main/MainHotKeys.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainToolBar.h"
#include "ui/options/PreviewWindowCommands.h"
#include "ui/options/frmPreView.h"
#include "ui/options/frmTrace.h"
#include "ui/player/SwfPlayerView.h"
#include "ui/script/ScriptEditorCommands.h"
#include "ui/script/ScriptBox.h"
#include "ui/script/frmScriptEditor.h"
#include "ui/shell/WindowCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

using namespace vantor;
using vantor::testing::MainWindowTest;

namespace {

const QString FixtureFolder = QStringLiteral(VANTOR_TEST_DATA "/authoring");

class PreviewWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        InitTraceLog();
        RegisterPreviewWindowCommands();
    }
    void TearDown() override
    {
        delete frmPreView::kept();
        delete frmTrace::loaded();
        for (const char *name : {"mnuTraceShow", "mnuPreView"})
            registerWindowCommand(QString::fromLatin1(name), {});
        MainWindowTest::TearDown();
        InitTraceLog();
    }

    // The fixture project (a box moving over ten frames) copied into the
    // test's folder with script as its first frame's action, opened in the
    // started window, which binds the shipped keys on its first activation.
    frmMain &startWithScript(const QString &script)
    {
        QFile::copy(FixtureFolder + QStringLiteral("/box.svg"), dir.filePath(QStringLiteral("box.svg")));
        QFile in(FixtureFolder + QStringLiteral("/movie.vpj"));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QString text = codepage::fromAnsi(in.readAll());
        // The cell holds the script as it stands: no comma, quote or line break.
        EXPECT_FALSE(script.contains(QLatin1Char(',')) || script.contains(QLatin1Char('"')));
        // The fixture's action stands in its last frame; this one in the first.
        const QString action = QStringLiteral("\r\n10,1,False,False,True,,stop();,");
        EXPECT_TRUE(text.contains(action));
        text.replace(action, QStringLiteral("\r\n1,1,False,False,True,,") + script + QLatin1Char(','));
        const QString project = dir.filePath(QStringLiteral("movie.vpj"));
        vantor::testing::writeTestFile(project, codepage::toAnsi(text));
        frmMain &w = start();
        EXPECT_TRUE(started);
        w.resize(1024, 768);
        EXPECT_TRUE(w.OpenProject(toStoredPath(project)));
        EXPECT_TRUE(vantor::test::activateAsUser(&w));
        EXPECT_EVENTUALLY(w.hotKeys().registered());
        return w;
    }
    // F12 in the main window, as a person presses it there.
    static void pressF12(frmMain &w)
    {
        ASSERT_TRUE(vantor::test::activateAsUser(&w));
        QTest::keyClick(&w, Qt::Key_F12);
    }
    // The toolbar's preview button, clicked.
    static void clickPreviewButton(frmMain &w)
    {
        QWidget *button = w.toolBar().box(MainToolBar::Preview);
        QTest::mouseMove(button, QPoint(10, 10));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    }
    // The trace window as the Window menu opens it.
    static frmTrace *openTrace(frmMain &w)
    {
        EXPECT_TRUE(vantor::testing::chooseMenu(w, {"ウィンドウ(W)", "トレース(T)"}));
        return frmTrace::loaded();
    }
    static QString traced(frmTrace *trace) { return trace ? trace->txtTrace()->toPlainText() : QString(); }
};

} // namespace

// A movie that sets itself up once, behind a guard, and counts its runs:
// each preview starts with none of the last run's variables, so the guard
// lets the set-up run again, the object is an object, and the key listener
// it registers hears the keys.
TEST_F(PreviewWindowTest, RunningThePreviewAgainStartsTheMovieAfresh)
{
    frmMain &w = startWithScript(QStringLiteral(
        "if (init == undefined) { init = 'yes'; runs = 0; listener = new Object(); "
        "listener.onKeyDown = function () { trace('key ' + Key.getCode()); }; Key.addListener(listener); } "
        "runs++; trace(typeof listener + ' ' + runs + ' ' + init); stop();"));
    frmTrace *trace = openTrace(w);
    ASSERT_TRUE(trace);
    const QString run = QStringLiteral("object 1 yes");

    pressF12(w);
    frmPreView *preview = frmPreView::kept();
    ASSERT_TRUE(preview);
    ASSERT_EVENTUALLY(preview->isVisible());
    EXPECT_EQ(traced(trace), QStringLiteral("\n") + run);
    for (const auto &e : sink->entries)
        ADD_FAILURE() << qPrintable(e.text);

    // Again while it is open: by the toolbar's button, then by F12.
    clickPreviewButton(w);
    ASSERT_EQ(frmPreView::kept(), preview) << "the one kept window is reused";
    EXPECT_EQ(traced(trace), QStringLiteral("\n") + run + QStringLiteral("\n") + run);
    pressF12(w);
    EXPECT_EQ(traced(trace), QStringLiteral("\n") + run + QStringLiteral("\n") + run + QStringLiteral("\n") + run);

    // The key listener of the last run hears a key pressed in the movie.
    SwfPlayerView *movie = preview->ShockwaveFlash1();
    QTest::mouseClick(movie, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(movie, Qt::Key_A);
    EXPECT_EQ(traced(trace).section(QLatin1Char('\n'), -1), QStringLiteral("key 65"));
    // Each run's object counts itself once: no listener of an earlier run
    // is left over in the movie.
    EXPECT_EQ(traced(trace).count(QStringLiteral("key 65")), 1);
    vantor::testing::saveScreenshot(*preview, "main", QStringLiteral("preview-restarted"));
}

// A frame script that never ends is stopped; the trace window and the
// preview's status line say why in Japanese.
TEST_F(PreviewWindowTest, AScriptThatRunsTooLongIsToldInJapanese)
{
    frmMain &w = startWithScript(QStringLiteral("trace('before'); while (true) { } trace('after');"));
    frmTrace *trace = openTrace(w);
    ASSERT_TRUE(trace);
    pressF12(w);
    frmPreView *preview = frmPreView::kept();
    ASSERT_TRUE(preview);
    ASSERT_EVENTUALLY(preview->isVisible());
    const QString stopped = QStringLiteral("スクリプトの実行に時間がかかりすぎたため、中止しました。");
    EXPECT_EQ(traced(trace), QStringLiteral("\nbefore\n") + stopped);
    ASSERT_TRUE(preview->lblStatus()->isVisible());
    EXPECT_EQ(preview->lblStatus()->text(), stopped);
    // The status line holds the whole text below the movie.
    const QLabel *status = preview->lblStatus();
    EXPECT_GE(status->height(), status->heightForWidth(status->width()));
    EXPECT_EQ(status->geometry().bottom(), preview->height() - 1);
    vantor::testing::saveScreenshot(*preview, "main", QStringLiteral("preview-script-stopped"));
    vantor::testing::saveScreenshot(*trace, "main", QStringLiteral("trace-script-stopped"));
}

// ---- with a window manager ----

namespace {

constexpr int SettleMs = 300;

class PreviewWindowXvfb : public PreviewWindowTest {
protected:
    void SetUp() override
    {
        PreviewWindowTest::SetUp();
        loadFramePanels();
        RegisterScriptEditorCommands();
    }
    void TearDown() override
    {
        delete frmScriptEditor::loaded();
        registerWindowCommand(QStringLiteral("mnuScriptEditor"), {});
        PreviewWindowTest::TearDown();
    }
    // 編集 > スクリプトエディタ, and the editor shown where the window
    // manager put it.
    frmScriptEditor *openEditor(frmMain &w)
    {
        EXPECT_TRUE(vantor::testing::chooseMenu(w, {"編集(E)", "スクリプトエディタ(E)"}));
        frmScriptEditor *editor = frmScriptEditor::loaded();
        if (!editor || !QTest::qWaitForWindowExposed(editor))
            return nullptr;
        QTest::qWait(SettleMs); // the window manager's own moves
        return editor;
    }
    // Alt+F4 on the keyboard, which the window manager turns into a close.
    static bool closeActiveWith(QWidget *window)
    {
        if (!vantor::test::activateAsUser(window))
            return false;
        return vantor::testing::x11::pressKeys({vantor::testing::x11::KeyAltL, vantor::testing::x11::KeyF4});
    }
};

} // namespace

TEST_F(PreviewWindowXvfb, XvfbTheEditorOpensWhereItWasClosed)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    frmMain &w = startWithScript(QStringLiteral("stop();"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    frmScriptEditor *editor = openEditor(w);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->chkMostTop()->isChecked()) << "kept in front by default";
    const QRect first = editor->geometry();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(closeActiveWith(editor));
        ASSERT_EVENTUALLY(frmScriptEditor::loaded() == nullptr);
        editor = openEditor(w);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->geometry(), first);
    }
}

// The editor kept in front lies where the preview was last closed: F12
// pressed in the editor brings the preview up beside the editor, in sight,
// and the editor stays where it is.
TEST_F(PreviewWindowXvfb, XvfbThePreviewComesUpClearOfTheEditorInFront)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    frmMain &w = startWithScript(QStringLiteral("stop();"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    frmScriptEditor *editor = openEditor(w);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->chkMostTop()->isChecked());
    const QRect editorAt = editor->geometry();
    // The preview's last place: inside the editor's.
    const QRect last(editorAt.topLeft() + QPoint(40, 60), QSize(200, 150));
    for (const auto &[key, value] : {std::pair{"left", last.left()}, {"top", last.top()},
                                     {"right", last.right() + 1}, {"bottom", last.bottom() + 1}, {"zoomed", 0}})
        WritePrivateProfileString(QStringLiteral("PreView"), QString::fromLatin1(key), QString::number(value),
                                  AppIniPath());

    ASSERT_TRUE(vantor::test::activateAsUser(editor));
    QTest::keyClick(editor->rtxtScript(), Qt::Key_F12);
    frmPreView *preview = frmPreView::kept();
    ASSERT_TRUE(preview);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    QTest::qWait(SettleMs);
    EXPECT_FALSE(preview->frameGeometry().intersects(editor->frameGeometry()))
        << "preview " << qPrintable(QStringLiteral("%1,%2 %3x%4").arg(preview->frameGeometry().x()).arg(preview->frameGeometry().y()).arg(preview->frameGeometry().width()).arg(preview->frameGeometry().height()))
        << " editor " << qPrintable(QStringLiteral("%1,%2 %3x%4").arg(editor->frameGeometry().x()).arg(editor->frameGeometry().y()).arg(editor->frameGeometry().width()).arg(editor->frameGeometry().height()));
    const QRect screen = preview->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(preview->frameGeometry()));
    EXPECT_EQ(editor->geometry(), editorAt);
    EXPECT_TRUE(preview->isVisible() && !preview->isMinimized());
    // The screen shows the movie there, uncovered.
    SwfPlayerView *movie = preview->ShockwaveFlash1();
    const QPoint middle = movie->rect().center();
    const QRgb drawn = movie->grab().toImage().pixel(middle);
    const QPoint onScreen = movie->mapToGlobal(middle);
    ASSERT_EVENTUALLY_EQ(preview->screen()->grabWindow(0, onScreen.x(), onScreen.y(), 1, 1).toImage().pixel(0, 0),
                         drawn);
    if (QScreen *s = w.screen())
        s->grabWindow(0).save(QStringLiteral(VANTOR_BINARY_DIR "/screenshots/main/preview-beside-editor.png"));
}

// Minimising the preview with its title bar's button takes only the
// preview off the screen: the main window, the editor and the trace window
// stay.
TEST_F(PreviewWindowXvfb, XvfbMinimisingThePreviewLeavesTheOtherWindows)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    frmMain &w = startWithScript(QStringLiteral("stop();"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    frmScriptEditor *editor = openEditor(w);
    ASSERT_TRUE(editor);
    frmTrace *trace = openTrace(w);
    ASSERT_TRUE(trace && QTest::qWaitForWindowExposed(trace));
    pressF12(w);
    frmPreView *preview = frmPreView::kept();
    ASSERT_TRUE(preview);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    QTest::qWait(SettleMs);
    ASSERT_EQ(vantor::testing::x11::titleBarButtons(preview).size(), 3) << "iconify, maximise and close";
    ASSERT_TRUE(vantor::testing::x11::clickTitleBarButton(preview, vantor::testing::x11::IconifyButton));
    ASSERT_EVENTUALLY(preview->isMinimized());
    QTest::qWait(SettleMs);
    for (QWidget *other : std::initializer_list<QWidget *>{&w, editor, trace}) {
        SCOPED_TRACE(qPrintable(other->objectName()));
        EXPECT_FALSE(other->isMinimized());
        EXPECT_TRUE(other->isVisible());
        EXPECT_FALSE(vantor::testing::x11::properties(other, {QStringLiteral("_NET_WM_STATE")})
                         .contains(QStringLiteral("_NET_WM_STATE_HIDDEN")));
    }
    if (QScreen *s = w.screen())
        s->grabWindow(0).save(QStringLiteral(VANTOR_BINARY_DIR "/screenshots/main/preview-minimised.png"));
}
