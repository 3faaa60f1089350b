#include "ui/FakeMainWindow.h"
#include "ui/UserActs.h"
#include "ui/Screenshots.h"
#include "PreviewMovies.h"
#include "foundation/LoadedForms.h"
#include "foundation/TraceLog.h"
#include "foundation/VantorError.h"
#include "platform/MessageSink.h"
#include "platform/Shell.h"
#include "ui/ProgramFolderTest.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/ensureApplication.h"
#include "ui/options/PreviewWindowCommands.h"
#include "ui/options/frmPreView.h"
#include "ui/options/frmTrace.h"
#include "ui/player/SwfPlayerView.h"
#include "ui/shell/WindowCommands.h"
#include "WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::optionstest;

namespace {

void saveScreenshot(QWidget &window, const QString &name) { vantor::testing::saveScreenshot(window, "options", name); }

// A main window whose preview command builds a fixed movie.
class PreviewMainWindow : public FakeMainWindow {
public:
    QString previewPath;
    bool ownBuild = false;
    QString MkPreviewSWF() override
    {
        calls << QStringLiteral("MkPreviewSWF()");
        return ownBuild ? FakeMainWindow::MkPreviewSWF() : previewPath;
    }
};

class PreviewTest : public vantor::testing::ProgramFolderTest {
protected:
    PreviewTest() { InitTraceLog(); }
    ~PreviewTest() override
    {
        delete frmTrace::loaded();
        delete frmPreView::kept();
        clearWindowCommands();
        main.reset();
        InitTraceLog();
    }
    QString movie(const QString &name, int frames, const QString &script = QString())
    {
        const QString path = toStoredPath(dir.filePath(name));
        WriteMovingSquare(path, frames, script);
        expectNoMessages();
        return path;
    }
    QString appIni() const
    {
        QFile f(dir.filePath(QStringLiteral("app.ini")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }
    // The colour of the movie's pixel (x, y) as the window shows it.
    static QRgb shown(frmPreView &w, int x, int y)
    {
        const QImage shot = w.ShockwaveFlash1()->grab().toImage();
        return shot.pixel(x, y) & 0xFFFFFF;
    }

    std::unique_ptr<PreviewMainWindow> main = std::make_unique<PreviewMainWindow>();
};

TEST_F(PreviewTest, LoadsAMovieSizedToItAndFollowsItWhilePlaying)
{
    const QString path = movie(QStringLiteral("ten.swf"), 10);
    frmPreView w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("プレビュー"));
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("frmPreView")));
    w.setCanvasWidth(200);
    w.setCanvasHeight(100);
    w.LoadSwf(path);
    w.show();
    EXPECT_EQ(w.hscFrame()->minimum(), 0);
    EXPECT_EQ(w.hscFrame()->maximum(), 9);
    EXPECT_EQ(w.lblFrameNum()->text(), QStringLiteral("1"));
    EXPECT_EQ(w.ShockwaveFlash1()->geometry(), QRect(0, 25, 200, 100));
    EXPECT_EQ(w.size(), QSize(200, 125));
    EXPECT_EQ(w.hscFrame()->geometry(), QRect(92, 0, 108, 25));
    EXPECT_EQ(w.Timer1().interval(), 20);
    EXPECT_TRUE(w.Timer1().isActive());

    // The movie plays as it loads: "□" while playing, and the slider follows.
    ASSERT_TRUE(w.ShockwaveFlash1()->player().isPlaying());
    w.Timer1_Timer();
    EXPECT_EQ(w.cmdPlay()->Caption(), QStringLiteral("□"));
    // The button's tip says what a click does.
    EXPECT_EQ(w.picCmdPlay()->toolTip(), QStringLiteral("停止"));
    w.ShockwaveFlash1()->player().advance();
    w.ShockwaveFlash1()->player().advance();
    w.Timer1_Timer();
    EXPECT_EQ(w.hscFrame()->value(), 2);
    EXPECT_EQ(w.lblFrameNum()->text(), QStringLiteral("3"));
    // Dragging the slider while it plays does not move the movie.
    EXPECT_TRUE(vantor::testing::stepScrollBarTo(w.hscFrame(), 7));
    EXPECT_EQ(w.ShockwaveFlash1()->player().frameNum(), 2);

    // Stop: "▼", the slider takes the frame; dragging now shows the frame.
    QTest::mouseClick(w.picCmdPlay(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(w.ShockwaveFlash1()->player().isPlaying());
    EXPECT_EQ(w.cmdPlay()->Caption(), QStringLiteral("▼"));
    EXPECT_EQ(w.picCmdPlay()->toolTip(), QStringLiteral("再生"));
    EXPECT_EQ(w.hscFrame()->value(), 2);
    EXPECT_TRUE(vantor::testing::stepScrollBarTo(w.hscFrame(), 6));
    EXPECT_EQ(w.ShockwaveFlash1()->player().frameNum(), 6);
    EXPECT_EQ(w.lblFrameNum()->text(), QStringLiteral("7"));
    // Frame 7 shows the square at x 60..79.
    EXPECT_EQ(shown(w, 70, 50), 0x00C000u);
    EXPECT_EQ(shown(w, 5, 50), 0xFFFFFFu);
    saveScreenshot(w, QStringLiteral("frmPreView"));

    // Play again from the button.
    QTest::mouseClick(w.picCmdPlay(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(w.ShockwaveFlash1()->player().isPlaying());
    EXPECT_EQ(w.cmdPlay()->Caption(), QStringLiteral("□"));
}

TEST_F(PreviewTest, TheTimerFollowsThePlayingMovieRoundItsLoop)
{
    const QString path = movie(QStringLiteral("timed.swf"), 10);
    frmPreView w;
    w.setCanvasWidth(200);
    w.setCanvasHeight(100);
    w.LoadSwf(path);
    w.show();
    // 10 frames at 12 per second, looped as the player loops a movie without
    // a stop: the slider and the counter reach the last frame, then the
    // first ones again, and the button goes on offering to stop.
    ASSERT_EVENTUALLY(w.hscFrame()->value() == 9 && w.lblFrameNum()->text() == QStringLiteral("10"));
    ASSERT_EVENTUALLY(w.hscFrame()->value() < 9);
    EXPECT_EQ(w.cmdPlay()->Caption(), QStringLiteral("□"));
}

TEST_F(PreviewTest, ANarrowMovieKeepsTheSliderWideAndIsCentred)
{
    const QString path = movie(QStringLiteral("one.swf"), 1);
    frmPreView w;
    w.setCanvasWidth(50);
    w.setCanvasHeight(30);
    w.LoadSwf(path);
    // 1815 twips inside: the slider's left edge plus 435 twips.
    EXPECT_EQ(w.width() * 15, 1815);
    EXPECT_EQ(w.ShockwaveFlash1()->geometry(), QRect((121 - 50) / 2, 25, 50, 30));
    EXPECT_EQ(w.hscFrame()->width() * 15, 435);
    EXPECT_EQ(w.hscFrame()->maximum(), 0);
}

TEST_F(PreviewTest, LoadingTheSamePathAgainReadsTheFileAnew)
{
    const QString path = movie(QStringLiteral("again.swf"), 3);
    frmPreView w;
    w.LoadSwf(path);
    EXPECT_EQ(w.hscFrame()->maximum(), 2);
    WriteMovingSquare(path, 8);
    w.LoadSwf(path);
    EXPECT_EQ(w.hscFrame()->maximum(), 7);
}

TEST_F(PreviewTest, AMovieTracesIntoTheTraceWindow)
{
    const QString path = movie(QStringLiteral("trace.swf"), 2, QStringLiteral("trace(\"hi\");"));
    frmTrace *trace = frmTrace::ShowTraceWindow();
    ASSERT_NE(trace, nullptr);
    frmPreView w;
    w.setCanvasWidth(200);
    w.setCanvasHeight(100);
    w.LoadSwf(path);
    w.show();
    EXPECT_EQ(GetTraceText(), QStringLiteral("\r\nhi"));
    EXPECT_EQ(trace->txtTrace()->toPlainText(), QStringLiteral("\nhi"));
    saveScreenshot(*trace, QStringLiteral("frmTrace"));

    // Other commands are ignored; a trace command is taken as it comes.
    w.ShockwaveFlash1()->player().raiseCommand(QStringLiteral("quit"), QStringLiteral("x"));
    w.ShockwaveFlash1()->player().raiseCommand(QStringLiteral("CorvixTrace"), QStringLiteral("<b>two</b>"));
    EXPECT_EQ(trace->txtTrace()->toPlainText(), QStringLiteral("\nhi\n<b>two</b>"));
}

TEST_F(PreviewTest, AnAddressTheMovieAsksForIsNeverOpened)
{
    auto shell = std::make_shared<RecordingShell>();
    auto previousShell = setShell(shell);
    const QString path = movie(QStringLiteral("url.swf"), 2,
                               QStringLiteral("getURL(\"http://example.invalid/\", \"_blank\");\r\n"
                                              "fscommand(\"exec\", \"calc\");\r\ntrace(\"after\");"));
    frmPreView w;
    int asked = 0;
    QObject::connect(&w.ShockwaveFlash1()->player(), &SwfPlayer::urlRequested, [&] { ++asked; });
    w.LoadSwf(path);
    w.show();
    w.ShockwaveFlash1()->player().advance();
    setShell(previousShell);
    EXPECT_GE(asked, 1); // asked for, and left alone
    EXPECT_TRUE(shell->requests.empty());
    // The movie ran on past its requests.
    EXPECT_EQ(GetTraceText(), QStringLiteral("\r\nafter"));
}

TEST_F(PreviewTest, AFrameScriptThatNeverEndsIsStoppedAndTheTraceWindowAndTheStatusSaySo)
{
    const QString stopped = QStringLiteral("スクリプトの実行に時間がかかりすぎたため、中止しました。");
    RegisterPreviewWindowCommands();
    runWindowCommand(QStringLiteral("mnuTraceShow"));
    frmTrace *trace = frmTrace::loaded();
    ASSERT_NE(trace, nullptr);
    main->previewPath = movie(QStringLiteral("forever.swf"), 3,
                              QStringLiteral("trace(\"before\");\r\nwhile (true) {\r\n}\r\ntrace(\"after\");"));
    main->m_canvasWidth = 200;
    main->m_canvasHeight = 100;
    runWindowCommand(QStringLiteral("mnuPreView"));
    frmPreView *w = frmPreView::kept();
    ASSERT_NE(w, nullptr);

    // The loop is cut off: what came before it is traced, then why the
    // script stopped; nothing after the loop ran.
    EXPECT_EQ(trace->txtTrace()->toPlainText(), QStringLiteral("\nbefore\n") + stopped);
    ASSERT_TRUE(w->lblStatus()->isVisible());
    EXPECT_EQ(w->lblStatus()->text(), stopped);
    // Below the movie, as wide as the window, and tall enough for the whole
    // text at that width (it wraps rather than being cut).
    const QRect status = w->lblStatus()->geometry();
    EXPECT_EQ(status.topLeft(), QPoint(0, 125));
    EXPECT_EQ(status.width(), 200);
    EXPECT_GE(status.height(), 18);
    EXPECT_GE(status.height(), w->lblStatus()->heightForWidth(200));
    EXPECT_EQ(w->size(), QSize(200, 125 + status.height()));
    EXPECT_EQ(w->ShockwaveFlash1()->geometry(), QRect(0, 25, 200, 100));

    // Round the loop the script is stopped again each time frame 1 comes;
    // what comes before the loop is traced each time, the reason once, and
    // the movie keeps playing.
    ASSERT_EVENTUALLY(w->hscFrame()->value() == 2);
    ASSERT_EVENTUALLY(w->hscFrame()->value() == 0);
    ASSERT_EVENTUALLY(w->hscFrame()->value() == 1);
    EXPECT_EQ(trace->txtTrace()->toPlainText().count(stopped), 1);
    EXPECT_GE(trace->txtTrace()->toPlainText().count(QStringLiteral("before")), 2);
    EXPECT_FALSE(trace->txtTrace()->toPlainText().contains(QStringLiteral("after")));
    EXPECT_EQ(w->cmdPlay()->Caption(), QStringLiteral("□"));
    saveScreenshot(*trace, QStringLiteral("frmTrace-stopped"));
    saveScreenshot(*w, QStringLiteral("frmPreView-stopped"));

    // A movie whose scripts run to their end takes the status line away.
    main->previewPath = movie(QStringLiteral("calm.swf"), 3, QStringLiteral("trace(\"calm\");"));
    runWindowCommand(QStringLiteral("mnuPreView"));
    EXPECT_EQ(frmPreView::kept(), w);
    EXPECT_FALSE(w->lblStatus()->isVisible());
    EXPECT_EQ(w->size(), QSize(200, 125));
    EXPECT_TRUE(trace->txtTrace()->toPlainText().endsWith(QStringLiteral("\ncalm")));
    EXPECT_EQ(trace->txtTrace()->toPlainText().count(stopped), 1);

    // The same endless movie loaded anew tells its stop anew.
    main->previewPath = movie(QStringLiteral("forever.swf"), 3, QStringLiteral("while (true) {\r\n}"));
    runWindowCommand(QStringLiteral("mnuPreView"));
    EXPECT_TRUE(w->lblStatus()->isVisible());
    EXPECT_EQ(w->lblStatus()->text(), stopped);
    EXPECT_TRUE(trace->txtTrace()->toPlainText().endsWith(QStringLiteral("calm\n") + stopped));
    EXPECT_EQ(trace->txtTrace()->toPlainText().count(stopped), 2);
}

TEST_F(PreviewTest, ClosingStoresThePlacement)
{
    const QString path = movie(QStringLiteral("place.swf"), 1);
    {
        frmPreView w;
        w.LoadSwf(path);
        w.show();
        w.move(40, 50);
        w.close();
        EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmPreView")));
    }
    EXPECT_TRUE(appIni().contains(QStringLiteral("[PreView]"))) << appIni().toStdString();
}

TEST_F(PreviewTest, TheWindowMenuCommandsShowTheKeptWindows)
{
    RegisterPreviewWindowCommands();
    ASSERT_TRUE(hasWindowCommand(QStringLiteral("mnuPreView")));
    ASSERT_TRUE(hasWindowCommand(QStringLiteral("mnuTraceShow")));

    // Nothing built: no window.
    EXPECT_TRUE(runWindowCommand(QStringLiteral("mnuPreView")));
    EXPECT_EQ(frmPreView::kept(), nullptr);
    EXPECT_EQ(main->count(QStringLiteral("MkPreviewSWF")), 1);

    main->previewPath = movie(QStringLiteral("menu.swf"), 4);
    main->m_canvasWidth = 160;
    main->m_canvasHeight = 90;
    runWindowCommand(QStringLiteral("mnuPreView"));
    frmPreView *w = frmPreView::kept();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), main->mainWidget());
    EXPECT_EQ(w->ShockwaveFlash1()->size(), QSize(160, 90));
    EXPECT_EQ(w->hscFrame()->maximum(), 3);
    runWindowCommand(QStringLiteral("mnuPreView"));
    EXPECT_EQ(frmPreView::kept(), w); // reused
    EXPECT_FALSE(main->blShowModal());

    // Without a build of its own, the edited timeline is compiled at the
    // canvas size into the work folder.
    main->ownBuild = true;
    runWindowCommand(QStringLiteral("mnuPreView"));
    EXPECT_TRUE(messages->entries.empty());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("_preview.swf"))).isFile());
    EXPECT_TRUE(w->ShockwaveFlash1()->player().isLoaded());
    EXPECT_EQ(w->ShockwaveFlash1()->player().stageSize(), QSize(160, 90));

    runWindowCommand(QStringLiteral("mnuTraceShow"));
    frmTrace *t = frmTrace::loaded();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isVisible());
    runWindowCommand(QStringLiteral("mnuTraceShow"));
    EXPECT_EQ(frmTrace::loaded(), t);
}

} // namespace
