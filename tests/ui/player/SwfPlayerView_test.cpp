#include "ui/ensureApplication.h"
#include "ui/player/SwfPlayerView.h"
#include "player/SwfBuilder.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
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
