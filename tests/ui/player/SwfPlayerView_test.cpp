#include "ui/ensureApplication.h"
#include "ui/player/SwfPlayerView.h"
#include "player/SwfBuilder.h"

#include <QImage>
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
