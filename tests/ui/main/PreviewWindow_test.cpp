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

#include "foundation/TraceLog.h"
#include "platform/codepage.h"
#include "ui/main/MainHotKeys.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainToolBar.h"
#include "ui/options/PreviewWindowCommands.h"
#include "ui/options/frmPreView.h"
#include "ui/options/frmTrace.h"
#include "ui/player/SwfPlayerView.h"
#include "ui/shell/WindowCommands.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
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
