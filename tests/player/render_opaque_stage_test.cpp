// What render() answers about the stage it drew: drawn by source over alone
// over the opaque background, every pixel is opaque (the canvas then skips
// looking); a blend mode drawn onto the stage answers false. Inside a layer
// the modes act on the layer, which is drawn onto the stage by source over.
#include "TestSupport.h"
#include "SwfBuilder.h"

#include <QPainter>

using namespace vantor;
using namespace vantor::test;
using namespace swfb;

namespace {

constexpr int kModes = 15; // 0 and 1 normal, 2 layer, 3..14 the blends

struct Drawn {
    bool answer = false;
    bool opaque = false;
};

// Renders swf into a picture filled see-through first, as the canvas's reused
// picture may hold anything, and tells the answer and whether every pixel is opaque.
Drawn drawn(const QByteArray &swf)
{
    SwfPlayer player;
    EXPECT_TRUE(player.loadBytes(swf)) << player.lastError().toStdString();
    QImage picture(40, 40, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    Drawn d;
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        d.answer = player.render(p, QRectF(0, 0, 40, 40));
    }
    d.opaque = true;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            d.opaque = d.opaque && qAlpha(picture.pixel(x, y)) == 255;
    return d;
}

// A faint rectangle turned a little (antialiased edges) over an opaque one.
QByteArray shapes()
{
    return rectShape(1, QColor(255, 255, 0, 200), 0, 0, 2000, 2000)
           + rectShape(2, QColor(0, 255, 255, 90), 300, 300, 1100, 900);
}

QByteArray placedWith(int mode, int depth)
{
    Place3 p;
    p.depth = depth;
    p.charId = 2;
    p.tx = 137;
    p.ty = 59;
    p.sx = 0.9;
    p.blend = mode;
    return p.bytes();
}

} // namespace

TEST(SwfOpaqueStage, SourceOverAloneAnswersOpaqueAndIs)
{
    for (int mode = 0; mode < kModes; ++mode) {
        const QByteArray swf =
            movie(background(Qt::black) + shapes() + place(1, 1) + placedWith(mode, 2) + showFrame(), 2000, 2000);
        const Drawn d = drawn(swf);
        // Alpha and erase act on an enclosing layer: on the stage itself
        // they draw as normal.
        const bool blended = mode >= 3 && mode != 11 && mode != 12;
        EXPECT_EQ(d.answer, !blended) << "mode " << mode;
        if (d.answer)
            EXPECT_TRUE(d.opaque) << "mode " << mode;
    }
    // Filters draw through a layer, which is put down by source over.
    Place3 blurred;
    blurred.depth = 2;
    blurred.charId = 2;
    Bits blur;
    blur.u8(1); // one filter
    blur.u8(1); // blur
    blur.u32(uint32_t(6 << 16));
    blur.u32(uint32_t(6 << 16));
    blur.u8(1 << 3);
    blurred.filters = blur.out;
    const Drawn f = drawn(movie(background(Qt::black) + shapes() + place(1, 1) + blurred.bytes() + showFrame(),
                                2000, 2000));
    EXPECT_TRUE(f.answer);
    EXPECT_TRUE(f.opaque);
}

TEST(SwfOpaqueStage, ModesInsideALayerActOnTheLayerOnly)
{
    // A layer sprite holding the faint shape under each mode, erase and
    // alpha included: whatever the layer keeps, it goes onto the stage by
    // source over.
    for (int mode = 0; mode < kModes; ++mode) {
        const QByteArray inner = sprite(10, 1, place(1, 1) + placedWith(mode, 2) + showFrame());
        Place3 layer;
        layer.depth = 1;
        layer.charId = 10;
        layer.blend = 2;
        const QByteArray swf = movie(background(Qt::black) + shapes() + inner + layer.bytes() + showFrame(), 2000, 2000);
        const Drawn d = drawn(swf);
        EXPECT_TRUE(d.answer) << "mode " << mode;
        EXPECT_TRUE(d.opaque) << "mode " << mode;
    }
}

TEST(SwfOpaqueStage, NoMovieIsTheOpaqueBackground)
{
    SwfPlayer player;
    QImage picture(8, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    EXPECT_TRUE(player.render(p, QRectF(0, 0, 8, 8)));
    p.end();
    EXPECT_EQ(qAlpha(picture.pixel(3, 3)), 255);
}
