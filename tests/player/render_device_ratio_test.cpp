// A movie painted on a device of two device pixels per pixel (a widget on
// a 2x screen, an image with its ratio set) is drawn at the device's
// resolution, the items drawn through a layer of their own (blend modes,
// filters) included: an edge between two pixels stays one device pixel sharp.
#include "SwfBuilder.h"
#include "TestSupport.h"

#include <QPainter>

using namespace vantor;
using namespace vantor::test;
using namespace swfb;

namespace {
constexpr int StagePixels = 20;
constexpr qreal Ratio = 2;
constexpr int HalfPixelEdgeTwips = 110; // 5.5 pixels

QImage renderAtRatio(const QByteArray &swf)
{
    SwfPlayer p;
    EXPECT_TRUE(p.loadBytes(swf)) << p.lastError().toStdString();
    p.setFrameNum(0);
    QImage img(int(StagePixels * Ratio), int(StagePixels * Ratio), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(Ratio);
    img.fill(Qt::transparent);
    QPainter painter(&img);
    p.render(painter, QRectF(0, 0, StagePixels, StagePixels));
    return img;
}
} // namespace

TEST(SwfDeviceRatio, PlainAndLayeredItemsAreDrawnAtTheDeviceResolution)
{
    for (int blend : {0, 2, 3}) { // none, a layer of its own, multiply
        Place3 top;
        top.depth = 1;
        top.charId = 1;
        top.blend = blend;
        const QByteArray swf =
            movie(background(Qt::white) + rectShape(1, Qt::blue, HalfPixelEdgeTwips, 0, 2000, 2000) + top.bytes()
                      + showFrame(),
                  StagePixels * 20, StagePixels * 20);
        const QImage img = renderAtRatio(swf);
        ASSERT_EQ(img.size(), QSize(40, 40));
        const int y = 20;
        EXPECT_TRUE(near(img.pixel(10, y), Qt::white, 2)) << blend << " " << describe(img.pixel(10, y)).toStdString();
        EXPECT_TRUE(near(img.pixel(11, y), Qt::blue, 2)) << blend << " " << describe(img.pixel(11, y)).toStdString();
        EXPECT_TRUE(near(img.pixel(39, 39), Qt::blue, 2)) << blend;
    }
}
