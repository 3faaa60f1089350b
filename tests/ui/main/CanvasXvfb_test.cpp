// The canvas on a real X server (the xvfb_ui_main entry of ctest; skipped on
// the offscreen platform): the fresh project that start-up makes shows its
// white stage on screen, not the unfilled black of a new back buffer.
#include "MainWindowFixture.h"
#include "ui/MenuPath.h"

#include "ui/controls/PictureBox.h"
#include "ui/panels/FramePanels.h"
#include "WaitFor.h"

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

// The opaque colour the X server shows at a point of the window (black
// before anything is shown there).
QRgb shownPixel(QWidget &w, const QPoint &at)
{
    const QImage shown = w.screen()->grabWindow(w.winId(), at.x(), at.y(), 1, 1).toImage();
    return shown.isNull() ? 0xFF000000u : shown.pixel(0, 0) | 0xFF000000u;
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
    const CanvasGeometry g = w.canvasGeometry();
    const QPoint centre(g.StageOriginX() + g.StageWidth() / 2, g.StageOriginY() + g.StageHeight() / 2);
    EXPECT_EQ(w.picCanvas()->image().pixel(centre) | 0xFF000000u, 0xFFFFFFFFu);
    // What the X server shows of the canvas, once the window is painted.
    const QPoint inWindow = w.picCanvas()->mapTo(&w, centre);
    EXPECT_EVENTUALLY(shownPixel(w, inWindow) == 0xFFFFFFFFu);
    QDir().mkpath(QStringLiteral("/tmp/shots/canvasedit"));
    w.grab().save(QStringLiteral("/tmp/shots/canvasedit/xvfb-fresh-start.png"));

    // New makes a fresh project again: white too.
    ASSERT_TRUE(vantor::testing::chooseMenu(w, {"ファイル(F)", "新規作成(N)"}));
    const CanvasGeometry again = w.canvasGeometry();
    const QPoint middle(again.StageOriginX() + again.StageWidth() / 2, again.StageOriginY() + again.StageHeight() / 2);
    EXPECT_EQ(w.picCanvas()->image().pixel(middle) | 0xFF000000u, 0xFFFFFFFFu);
    const QPoint there = w.picCanvas()->mapTo(&w, middle);
    EXPECT_EVENTUALLY(shownPixel(w, there) == 0xFFFFFFFFu);
    window.reset();
}

} // namespace
