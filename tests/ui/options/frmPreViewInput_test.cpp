// The preview window hands the movie its keys and wheel as the stand-alone
// Flash Player does while its window is active: a Key listener of the movie
// hears the keys a person presses (Tab and Escape too), and its traces reach
// the trace log; the movie keeps the keys after the play button is clicked.
#include "ui/FakeMainWindow.h"
#include "ui/Screenshots.h"
#include "PreviewMovies.h"
#include "foundation/TraceLog.h"
#include "platform/MessageSink.h"
#include "ui/NumberBoxTabbing.h"
#include "ui/ProgramFolderTest.h"
#include "ui/activateAsUser.h"
#include "ui/controls/PictureBox.h"
#include "ui/ensureApplication.h"
#include "ui/options/frmPreView.h"
#include "ui/player/SwfPlayerView.h"
#include "WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::optionstest;

namespace {

// The movie's first frame: it stops there and traces what its Key and
// Mouse listeners hear.
const char *const ListenerScript = "stop();\r\n"
                                   "var k = new Object();\r\n"
                                   "k.onKeyDown = function () {\r\n"
                                   "  var c = Key.getCode();\r\n"
                                   "  trace(\"down \" + c + \" \" + Key.getAscii() + \" \" + Key.isDown(c));\r\n"
                                   "};\r\n"
                                   "k.onKeyUp = function () { trace(\"up \" + Key.getCode()); };\r\n"
                                   "Key.addListener(k);\r\n"
                                   "var m = new Object();\r\n"
                                   "m.onMouseWheel = function (d) { trace(\"wheel \" + d); };\r\n"
                                   "Mouse.addListener(m);\r\n"
                                   "trace($version);";

class PreviewInputTest : public vantor::testing::ProgramFolderTest {
protected:
    PreviewInputTest()
    {
        InitTraceLog();
        path = toStoredPath(dir.filePath(QStringLiteral("keys.swf")));
        WriteMovingSquare(path, 2, QString::fromUtf8(ListenerScript));
        expectNoMessages();
    }
    ~PreviewInputTest() override
    {
        delete frmPreView::kept();
        main.reset();
        InitTraceLog();
    }
    // The trace lines since the movie's first ("LNX 8,0,0,0").
    static QStringList traced()
    {
        QStringList lines = GetTraceText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        return lines;
    }
    static void saveScreenshot(QWidget &window, const QString &name)
    {
        vantor::testing::saveScreenshot(window, "options", name);
    }

    QString path;
    std::unique_ptr<FakeMainWindow> main = std::make_unique<FakeMainWindow>();
};

const QStringList pressedKeys = {"LNX 8,0,0,0", "down 65 97 true", "up 65",   "down 37 0 true", "up 37",
                                 "down 9 9 true",  "up 9",          "down 27 27 true", "up 27"};

} // namespace

TEST_F(PreviewInputTest, TheMoviesKeyListenerHearsTheKeysPressedInTheWindow)
{
    frmPreView *w = frmPreView::ShowPreviewWindow(path, 200, 100);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The movie has the keys from the start: they go where the window sends them.
    EXPECT_EQ(w->focusWidget(), w->ShockwaveFlash1());
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Left, Qt::Key_Tab, Qt::Key_Escape})
        QTest::keyClick(w->windowHandle(), key);
    EXPECT_EQ(traced(), pressedKeys);
    EXPECT_TRUE(w->isVisible()); // Escape was the movie's
    EXPECT_EQ(w->focusWidget(), w->ShockwaveFlash1()); // and Tab too

    // The wheel turned one notch away over the movie: three lines.
    const QPointF at(50, 50);
    QWheelEvent wheel(at, w->ShockwaveFlash1()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->ShockwaveFlash1(), &wheel);
    EXPECT_EQ(traced().last(), QStringLiteral("wheel 3"));

    // After a click on the play button the keys go to the movie again.
    QTest::mouseClick(w->picCmdPlay(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(w->focusWidget(), w->ShockwaveFlash1());
    QTest::keyClick(w->windowHandle(), Qt::Key_B);
    EXPECT_EQ(traced().mid(traced().size() - 2), QStringList({"down 66 98 true", "up 66"}));
    saveScreenshot(*w, QStringLiteral("frmPreView_keys"));
}

TEST_F(PreviewInputTest, XvfbAPersonPressesKeysInThePreviewAndTheMovieAnswers)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    frmPreView *w = frmPreView::ShowPreviewWindow(path, 200, 100);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_TRUE(vantor::test::activateAsUser(w));
    // The person clicks into the movie, then types.
    QTest::mouseClick(w->ShockwaveFlash1(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EVENTUALLY(QApplication::focusWidget() == w->ShockwaveFlash1());
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Left, Qt::Key_Tab, Qt::Key_Escape})
        QTest::keyClick(w->windowHandle(), key);
    ASSERT_EVENTUALLY(traced().size() >= pressedKeys.size());
    EXPECT_EQ(traced(), pressedKeys);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->ShockwaveFlash1());
}
