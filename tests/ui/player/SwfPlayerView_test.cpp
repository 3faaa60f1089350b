#include "ui/ensureApplication.h"
#include "ui/player/SwfPlayerView.h"
#include "ascompiler/ActionCompiler.h"
#include "player/SwfBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <cmath>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace vantor;

namespace {
// A 100 x 100 pixel stage, all red, with its own background of blue.
QByteArray redStage()
{
    using namespace swfb;
    return movie(background(Qt::blue) + rectShape(1, Qt::red, 0, 0, 2000, 2000) + place(1, 1) + showFrame());
}
} // namespace

TEST(SwfPlayerView, PaintsTheCurrentFrameFittedIntoTheWidget)
{
    ensureApplication();
    SwfPlayerView view;
    view.resize(200, 100);
    ASSERT_TRUE(view.player().loadBytes(redStage())) << view.player().lastError().toStdString();
    QImage shot(view.size(), QImage::Format_ARGB32);
    view.render(&shot); // hidden: the widget still paints
    EXPECT_EQ(view.player().size(), QSize(200, 100));
    EXPECT_EQ(QColor(shot.pixel(100, 50)), QColor(Qt::red));
    EXPECT_EQ(QColor(shot.pixel(10, 50)), QColor(Qt::blue));
    view.player().setBackgroundColor(0x00FF00);
    view.render(&shot);
    EXPECT_EQ(QColor(shot.pixel(10, 50)), QColor(Qt::green));
}

// The view shows the very pixels the player draws: see-through shapes,
// turned and scaled onto parts of pixels, antialiased.
TEST(SwfPlayerView, ShowsThePixelsThePlayerDraws)
{
    ensureApplication();
    using namespace swfb;
    QByteArray tags = background(QColor(240, 235, 220));
    for (int i = 0; i < 12; ++i) {
        tags += rectShape(i + 1, QColor(20 * i, 200 - 15 * i, 120, 90 + 12 * i), 0, 0, 300 + 37 * i, 200 + 23 * i);
        Bits b;
        b.u8(0x02 | 0x04);
        b.u16(i + 1);
        b.u16(i + 1);
        const double turn = 0.3 * i;
        matrix(b, std::cos(turn), std::cos(turn), std::sin(turn), -std::sin(turn), 130 * i + 7, 97 * i + 3);
        tags += tag(26, b.out);
    }
    SwfPlayerView view;
    view.resize(137, 129); // the stage scaled: edges on parts of pixels
    ASSERT_TRUE(view.player().loadBytes(movie(tags + showFrame())));
    QImage shot(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&shot);
    QDir().mkpath(QStringLiteral("/tmp/shots"));
    shot.save(QStringLiteral("/tmp/shots/SwfPlayerView-turned-shapes.png"));
    const QImage drawn = view.player().renderImage(view.size());
    ASSERT_EQ(drawn.size(), shot.size());
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ASSERT_EQ(shot.pixel(x, y), drawn.pixel(x, y)) << "at " << x << "," << y;
}

TEST(SwfPlayerView, ThePointerReachesTheMoviesButtons)
{
    ensureApplication();
    SwfPlayerView view;
    view.resize(200, 200); // 10 twips a pixel: the hit area is x < 50
    ASSERT_TRUE(view.player().loadBytes(swfb::buttonMovie(2)));
    auto colourAt20 = [&] {
        QImage shot(view.size(), QImage::Format_ARGB32);
        view.render(&shot);
        return QColor(shot.pixel(20, 20));
    };
    EXPECT_EQ(colourAt20(), QColor(Qt::red));
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), QPointF(20, 20), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
    EXPECT_EQ(colourAt20(), QColor(Qt::green));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &press);
    EXPECT_EQ(colourAt20(), QColor(Qt::blue));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_EQ(colourAt20(), QColor(Qt::red));
}

TEST(SwfPlayerView, KeysAndTheWheelReachTheMovieAndTabStaysWithIt)
{
    ensureApplication();
    // The player between two boxes, as a window holds it.
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *before = new QLineEdit(&window);
    auto *view = new SwfPlayerView(&window);
    auto *after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(view);
    layout->addWidget(after);
    view->setMinimumSize(100, 100);
    view->setFocusPolicy(Qt::StrongFocus); // as the preview window lets it take the keys
    const vantor::ActionCodeResult script = vantor::compileActionScript(
        QStringLiteral("k = {onKeyDown: function () { trace(\"down \" + Key.getCode() + \" \" + Key.getAscii()); },"
                       "onKeyUp: function () { trace(\"up \" + Key.getCode() + \" \" + Key.isDown(Key.getCode())); }};"
                       "Key.addListener(k);"
                       "m = {onMouseWheel: function (d) { trace(\"wheel \" + d); }}; Mouse.addListener(m); stop();"),
        8);
    ASSERT_TRUE(script.ok) << script.errorText.toStdString();
    QStringList traced;
    QObject::connect(&view->player(), &SwfPlayer::fsCommand,
                     [&](const QString &, const QString &text) { traced << text; });
    ASSERT_TRUE(view->player().loadBytes(
        swfb::movie(swfb::tag(12, script.bytes + '\0', true) + swfb::showFrame(), 2000, 2000, 1, 8)));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // A click gives the movie the keys.
    QTest::mouseClick(before, Qt::LeftButton);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_EQ(window.focusWidget(), view);
    QTest::keyClick(window.windowHandle(), Qt::Key_Right);
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    QTest::keyClick(window.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(window.windowHandle(), 'Z', Qt::ShiftModifier);
    // Shift is a key of its own: down before the other key, up after it.
    EXPECT_EQ(traced, QStringList({"down 39 0", "up 39 false", "down 9 9", "up 9 false", "down 16 0", "down 9 9",
                                   "up 9 false", "up 16 false", "down 16 0", "down 90 90", "up 90 false",
                                   "up 16 false"}));
    EXPECT_EQ(window.focusWidget(), view); // Tab and Shift+Tab were the movie's

    // A held key repeats its presses and is let go once.
    traced.clear();
    QTest::keyPress(window.windowHandle(), Qt::Key_Space);
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QCoreApplication::sendEvent(view, &repeatUp);
    QCoreApplication::sendEvent(view, &repeatDown);
    QTest::keyRelease(window.windowHandle(), Qt::Key_Space);
    EXPECT_EQ(traced, QStringList({"down 32 32", "down 32 32", "up 32 false"}));

    // A key held while the focus goes elsewhere is let go then.
    traced.clear();
    QTest::keyPress(window.windowHandle(), Qt::Key_Up);
    QTest::mouseClick(after, Qt::LeftButton);
    ASSERT_EQ(window.focusWidget(), after);
    EXPECT_EQ(traced, QStringList({"down 38 0", "up 38 false"}));
    QTest::keyRelease(window.windowHandle(), Qt::Key_Up); // the box's, not the movie's
    EXPECT_EQ(traced.size(), 2);

    // Half a notch is kept until the other half comes; a notch towards the person is -3.
    traced.clear();
    for (int eighths : {60, 60, -120}) {
        QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, eighths),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &wheel);
    }
    EXPECT_EQ(traced, QStringList({"wheel 3", "wheel -3"}));
}
