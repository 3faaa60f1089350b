// The canvas on a real X server (the xvfb_ui_main entry of ctest; skipped on
// the offscreen platform): the fresh project that start-up makes shows its
// white stage on screen, not the unfilled black of a new back buffer.
#include "MainWindowFixture.h"

#include "ui/controls/PictureBox.h"
#include "ui/panels/FramePanels.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace vantor;
using namespace vantor::testing;

namespace {

bool onX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

TEST_F(MainWindowTest, XvfbAFreshProjectShowsItsWhiteStageOnScreen)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server";
    // As the program starts: the key-frame panels are loaded first.
    loadFramePanels();
    // The splash plays its movie to its end.
    frmLoad::setTimeLimitForTests(frmLoad::TimeLimitMs);
    frmMain &w = start();
    ASSERT_TRUE(started);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(200);
    const CanvasGeometry g = w.canvasGeometry();
    const QPoint centre(g.StageOriginX() + g.StageWidth() / 2, g.StageOriginY() + g.StageHeight() / 2);
    EXPECT_EQ(w.picCanvas()->image().pixel(centre) | 0xFF000000u, 0xFFFFFFFFu);
    // What the X server shows of the canvas.
    const QPoint inWindow = w.picCanvas()->mapTo(&w, centre);
    const QImage shown = w.screen()->grabWindow(w.winId(), inWindow.x(), inWindow.y(), 1, 1).toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixel(0, 0) | 0xFF000000u, 0xFFFFFFFFu);
    QDir().mkpath(QStringLiteral("/tmp/shots/canvasedit"));
    w.grab().save(QStringLiteral("/tmp/shots/canvasedit/xvfb-fresh-start.png"));

    // New makes a fresh project again: white too.
    w.mnuNew_Click();
    QTest::qWait(100);
    const CanvasGeometry again = w.canvasGeometry();
    const QPoint middle(again.StageOriginX() + again.StageWidth() / 2, again.StageOriginY() + again.StageHeight() / 2);
    EXPECT_EQ(w.picCanvas()->image().pixel(middle) | 0xFF000000u, 0xFFFFFFFFu);
    const QPoint there = w.picCanvas()->mapTo(&w, middle);
    EXPECT_EQ(w.screen()->grabWindow(w.winId(), there.x(), there.y(), 1, 1).toImage().pixel(0, 0) | 0xFF000000u,
              0xFFFFFFFFu);
    window.reset();
}

} // namespace
