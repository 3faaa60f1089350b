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

namespace {

// Two blue boxes acting as buttons (a on the left, b on the right), an
// input field t below them and a long field s the wheel scrolls; traces
// tell where the focus goes, what is pressed, typed and scrolled.
const char *const FocusScript =
    "stop();\r\n"
    "function box(n, d, x) {\r\n"
    "  var c = _root.createEmptyMovieClip(n, d);\r\n"
    "  c._x = x; c._y = 10;\r\n"
    "  c.beginFill(0x0000FF); c.moveTo(0, 0); c.lineTo(30, 0); c.lineTo(30, 20); c.lineTo(0, 20);\r\n"
    "  c.lineTo(0, 0); c.endFill();\r\n"
    "  c.onRelease = function () { trace(\"pressed \" + this._name); };\r\n"
    "}\r\n"
    "box(\"a\", 10, 20); box(\"b\", 11, 140);\r\n"
    "_root.createTextField(\"t\", 12, 60, 60, 60, 20);\r\n"
    "t.type = \"input\"; t.border = true;\r\n"
    "t.onChanged = function () { trace(\"typed \" + t.text); };\r\n"
    "_root.createTextField(\"s\", 13, 150, 50, 45, 30);\r\n"
    "s.multiline = true; s.border = true;\r\n"
    "var lines = \"\"; for (var i = 1; i <= 20; i++) lines += i + \"\\r\"; s.text = lines;\r\n"
    "s.onScroller = function () { trace(\"scroll \" + s.scroll); };\r\n"
    "var l = new Object();\r\n"
    "l.onSetFocus = function (o, n) { trace(\"focus \" + n._name); };\r\n"
    "Selection.addListener(l);\r\n"
    "var m = new Object();\r\n"
    "m.onMouseWheel = function (d, target) { trace(\"wheel \" + d + \" \" + target._name); };\r\n"
    "Mouse.addListener(m);";

constexpr QSize FocusStage(200, 100);

// Where a point of the stage shows in the view (the movie fitted into it, centred).
QPoint inView(const SwfPlayerView &view, QPointF stage)
{
    const double scale =
        std::min(view.width() / double(FocusStage.width()), view.height() / double(FocusStage.height()));
    const QPointF origin((view.width() - FocusStage.width() * scale) / 2,
                         (view.height() - FocusStage.height() * scale) / 2);
    return (origin + stage * scale).toPoint();
}

bool yellow(const QColor &c)
{
    return c.red() > 200 && c.green() > 200 && c.blue() < 80;
}

// The yellow pixels of the view, as the person sees it: their bounding box.
QRect yellowFrame(SwfPlayerView &view)
{
    const QImage img = view.grab().toImage();
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (yellow(img.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

class PreviewFocusTest : public PreviewInputTest {
protected:
    PreviewFocusTest()
    {
        focusPath = toStoredPath(dir.filePath(QStringLiteral("focus.swf")));
        WriteMovingSquare(focusPath, 1, QString::fromUtf8(FocusScript));
    }
    // The focus movie's preview, opened and shown; null where it is not.
    frmPreView *shownPreview() const
    {
        frmPreView *w = frmPreView::ShowPreviewWindow(focusPath, FocusStage.width(), FocusStage.height());
        return w && QTest::qWaitForWindowExposed(w) ? w : nullptr;
    }
    // The trace lines since the last call.
    QStringList fresh()
    {
        const QStringList all = traced();
        const QStringList out = all.mid(seen);
        seen = int(all.size());
        return out;
    }
    // The yellow frame lies round the box at stage x (30 x 20 pixels at y 10).
    static void expectFrameRound(SwfPlayerView &view, int x)
    {
        const QRect frame = yellowFrame(view);
        const QRect box(inView(view, QPointF(x, 10)), inView(view, QPointF(x + 30, 30)) - QPoint(1, 1));
        EXPECT_LE((frame.topLeft() - box.topLeft()).manhattanLength(), 2) << "frame " << frame.x() << "," << frame.y();
        EXPECT_LE((frame.bottomRight() - box.bottomRight()).manhattanLength(), 2)
            << "frame " << frame.right() << "," << frame.bottom();
    }

    QString focusPath;
    int seen = 0;
};

} // namespace

TEST_F(PreviewFocusTest, TabMovesTheYellowFrameEnterPressesAndTheFieldTakesWhatIsTyped)
{
    frmPreView *w = shownPreview();
    ASSERT_NE(w, nullptr) << "the preview opened and was shown";
    SwfPlayerView &view = *w->ShockwaveFlash1();
    fresh();
    EXPECT_TRUE(yellowFrame(view).isNull()); // nothing has the focus yet

    QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(fresh(), QStringList({"focus a"}));
    expectFrameRound(view, 20);
    saveScreenshot(*w, QStringLiteral("frmPreView_focus_a"));

    QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(fresh(), QStringList({"focus b"}));
    expectFrameRound(view, 140);
    saveScreenshot(*w, QStringLiteral("frmPreView_focus_b"));
    QTest::keyClick(w->windowHandle(), Qt::Key_Return);
    QTest::keyClick(w->windowHandle(), Qt::Key_Space);
    EXPECT_EQ(fresh(), QStringList({"pressed b", "pressed b"}));

    // The field has no frame; what is typed goes in, Backspace takes it out.
    QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(fresh(), QStringList({"focus t"}));
    EXPECT_TRUE(yellowFrame(view).isNull());
    for (char c : {'h', 'i', '!'})
        QTest::keyClick(w->windowHandle(), c);
    QTest::keyClick(w->windowHandle(), Qt::Key_Backspace);
    QTest::keyClick(w->windowHandle(), Qt::Key_Left);
    QTest::keyClick(w->windowHandle(), Qt::Key_X);
    EXPECT_EQ(fresh(), QStringList({"typed h", "typed hi", "typed hi!", "typed hi", "typed hxi"}));
    EXPECT_EQ(view.player().getVariable(QStringLiteral("t.text")), QStringLiteral("hxi"));
    saveScreenshot(*w, QStringLiteral("frmPreView_focus_typed"));

    // Shift+Tab goes back; the window keeps the keys all along.
    QTest::keyClick(w->windowHandle(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(fresh(), QStringList({"focus b"}));
    QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(fresh(), QStringList({"focus t"})); // Shift let go: forwards again
    saveScreenshot(*w, QStringLiteral("frmPreView_focus_selected")); // all its text selected, shown inverted
    EXPECT_EQ(w->focusWidget(), w->ShockwaveFlash1());
    EXPECT_TRUE(w->isVisible());

    // The pointer moving puts the frame away; the focus stays.
    QTest::keyClick(w->windowHandle(), Qt::Key_Tab, Qt::ShiftModifier);
    fresh();
    EXPECT_FALSE(yellowFrame(view).isNull());
    QTest::mouseMove(&view, inView(view, QPointF(100, 95)));
    EXPECT_TRUE(yellowFrame(view).isNull());
}

TEST_F(PreviewFocusTest, TheWheelOverAFieldScrollsItThreeLinesANotch)
{
    frmPreView *w = shownPreview();
    ASSERT_NE(w, nullptr) << "the preview opened and was shown";
    SwfPlayerView &view = *w->ShockwaveFlash1();
    fresh();
    // Notches as a wheel sends them over the long field: one towards the person, then one away.
    const QPoint over = inView(view, QPointF(170, 65));
    for (int eighths : {-120, 120}) {
        QWheelEvent wheel(over, view.mapToGlobal(over), QPoint(), QPoint(0, eighths), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &wheel);
    }
    EXPECT_EQ(fresh(), QStringList({"wheel -3 s", "scroll 4", "wheel 3 s", "scroll 1"}));
    EXPECT_EQ(view.player().getVariable(QStringLiteral("s.scroll")), QStringLiteral("1"));
    saveScreenshot(*w, QStringLiteral("frmPreView_wheel"));
}

TEST_F(PreviewFocusTest, XvfbAPersonTabsThroughThePreviewAndTypesIntoItsField)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    frmPreView *w = shownPreview();
    ASSERT_NE(w, nullptr) << "the preview opened and was shown";
    ASSERT_TRUE(vantor::test::activateAsUser(w));
    SwfPlayerView &view = *w->ShockwaveFlash1();
    ASSERT_EVENTUALLY(QApplication::focusWidget() == &view);
    fresh();
    QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
    ASSERT_EVENTUALLY(traced().contains(QStringLiteral("focus a")));
    EXPECT_EQ(fresh(), QStringList({"focus a"}));
    expectFrameRound(view, 20);
    QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
    ASSERT_EVENTUALLY(traced().contains(QStringLiteral("focus b")));
    EXPECT_EQ(fresh(), QStringList({"focus b"}));
    expectFrameRound(view, 140);
    saveScreenshot(*w, QStringLiteral("frmPreView_focus_xvfb"));
    QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
    ASSERT_EVENTUALLY(traced().contains(QStringLiteral("focus t")));
    EXPECT_EQ(fresh(), QStringList({"focus t"}));
    for (char c : {'o', 'k'})
        QTest::keyClick(w->windowHandle(), c);
    ASSERT_EVENTUALLY_EQ(view.player().getVariable(QStringLiteral("t.text")), QStringLiteral("ok"));
    EXPECT_EQ(fresh(), QStringList({"typed o", "typed ok"}));
    EXPECT_EQ(QApplication::focusWidget(), &view);
    saveScreenshot(*w, QStringLiteral("frmPreView_typed_xvfb"));
}
