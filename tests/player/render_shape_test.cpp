// Golden pictures from known geometry: a stage of 2000 x 2000 twips is
// 100 x 100 pixels at 1:1, so a twip coordinate t lands on pixel t / 20.
#include "TestSupport.h"
#include "SwfBuilder.h"

using namespace vantor;
using namespace vantor::test;
using namespace swfb;

TEST(SwfRender, RectangleLandsOnItsTwipsAtAnyZoom)
{
    const QByteArray swf = movie(background(Qt::white) + rectShape(1, Qt::red, 200, 200, 800, 400) + place(1, 1)
                                 + showFrame());
    struct Case {
        QSize size;
        int k;
    } cases[] = {{{100, 100}, 1}, {{200, 200}, 2}, {{50, 50}, 0}};
    for (const auto &c : cases) {
        const QImage img = renderMovie(swf, c.size);
        ASSERT_EQ(img.size(), c.size);
        if (c.k == 0) { // half size: 5..24 x 5..14
            EXPECT_TRUE(regionIs(img, QRect(6, 6, 18, 8), Qt::red));
            EXPECT_TRUE(regionIs(img, QRect(26, 0, 20, 50), Qt::white));
            continue;
        }
        EXPECT_TRUE(regionIs(img, QRect(10 * c.k, 10 * c.k, 40 * c.k, 20 * c.k), Qt::red));
        EXPECT_TRUE(regionIs(img, QRect(0, 0, 100 * c.k, 10 * c.k), Qt::white));
        EXPECT_TRUE(regionIs(img, QRect(50 * c.k, 0, 50 * c.k, 100 * c.k), Qt::white));
        EXPECT_TRUE(regionIs(img, QRect(0, 30 * c.k, 100 * c.k, 70 * c.k), Qt::white));
    }
}

TEST(SwfRender, StageKeepsItsAspectCentredInAWiderTarget)
{
    const QByteArray swf = movie(background(Qt::blue) + rectShape(1, Qt::red, 0, 0, 2000, 2000) + place(1, 1)
                                 + showFrame());
    SwfPlayer p;
    ASSERT_TRUE(p.loadBytes(swf));
    p.setBackgroundColor(0x00FF00);
    const QImage img = p.renderImage(QSize(200, 100));
    EXPECT_TRUE(regionIs(img, QRect(0, 0, 50, 100), Qt::green));    // band in the set background
    EXPECT_TRUE(regionIs(img, QRect(50, 0, 100, 100), Qt::red));
    EXPECT_TRUE(regionIs(img, QRect(150, 0, 50, 100), Qt::green));
}

TEST(SwfRender, HolesFromOppositeFillSidesStayOpen)
{
    ShapeWriter s;
    s.style(0, 1, -1).rect(200, 200, 1600, 1600);     // outer: fill on the right of the edges
    s.style(1, 0, -1).rect(600, 600, 800, 800);       // inner: fill on the left
    const QByteArray swf = movie(background(Qt::white)
                                 + defineShape(1, 2, {solidFill(Qt::black, 2)}, {}, s.end()) + place(1, 1)
                                 + showFrame());
    const QImage img = renderMovie(swf, {100, 100});
    EXPECT_TRUE(regionIs(img, QRect(11, 11, 18, 78), Qt::black));
    EXPECT_TRUE(regionIs(img, QRect(31, 31, 38, 38), Qt::white));
    EXPECT_TRUE(regionIs(img, QRect(71, 11, 18, 78), Qt::black));
}

TEST(SwfRender, EdgesOfOneContourMayComeInAnyOrder)
{
    // A square whose four edges are written out of order, each after a move.
    ShapeWriter s;
    s.style(-1, 1, -1, true, 1800, 200).line(0, 1600);
    s.moveTo(200, 200).line(1600, 0);
    s.moveTo(200, 1800).line(0, -1600);
    s.moveTo(1800, 1800).line(-1600, 0);
    const QByteArray swf = movie(background(Qt::white) + defineShape(1, 3, {solidFill(Qt::blue)}, {}, s.end())
                                 + place(1, 1) + showFrame());
    const QImage img = renderMovie(swf, {100, 100});
    EXPECT_TRUE(regionIs(img, QRect(11, 11, 78, 78), Qt::blue));
    EXPECT_TRUE(regionIs(img, QRect(0, 0, 100, 9), Qt::white));
}

TEST(SwfRender, CurvesBendTowardTheirControlPoints)
{
    // A lens: two quadratic curves between (200,1000) and (1800,1000) bulging up and down.
    ShapeWriter s;
    s.style(-1, 1, -1, true, 200, 1000).curve(800, -800, 800, 800).curve(-800, 800, -800, -800);
    const QByteArray swf = movie(background(Qt::white) + defineShape(1, 3, {solidFill(Qt::red)}, {}, s.end())
                                 + place(1, 1) + showFrame());
    const QImage img = renderMovie(swf, {100, 100});
    // The curve through the control point (1000, 200) peaks at y = 600 twips.
    EXPECT_TRUE(regionIs(img, QRect(45, 32, 10, 36), Qt::red));
    EXPECT_TRUE(regionIs(img, QRect(45, 0, 10, 28), Qt::white));
    EXPECT_TRUE(regionIs(img, QRect(45, 72, 10, 28), Qt::white));
    EXPECT_TRUE(regionIs(img, QRect(12, 20, 10, 10), Qt::white)); // outside near the tip
}

TEST(SwfRender, LineStylesStrokeAtTheirWidthWithTheirCaps)
{
    // A 200-twip (10 px) line from (400,1000) to (1600,1000): DefineShape4 flat caps, then round caps.
    for (int cap : {1, 0}) {
        Bits ls;
        ls.u16(200);
        ls.ub(cap, 2); // start cap
        ls.ub(0, 2);   // round join
        ls.ub(0, 1);   // no fill
        ls.ub(0, 5);
        ls.ub(0, 1);
        ls.ub(cap, 2); // end cap
        ls.rgba(Qt::black);
        ShapeWriter s;
        s.style(-1, -1, 1, true, 400, 1000).line(1200, 0);
        const QByteArray swf = movie(background(Qt::white) + defineShape(1, 4, {}, {ls.out}, s.end()) + place(1, 1)
                                     + showFrame());
        const QImage img = renderMovie(swf, {100, 100});
        EXPECT_TRUE(regionIs(img, QRect(21, 46, 58, 8), Qt::black)) << cap;
        EXPECT_TRUE(regionIs(img, QRect(21, 40, 58, 4), Qt::white)) << cap;
        EXPECT_TRUE(regionIs(img, QRect(21, 56, 58, 4), Qt::white)) << cap;
        // Round caps reach 5 px beyond the ends, flat caps stop there.
        const QColor beyond = pixel(img, 17, 50);
        if (cap == 1)
            EXPECT_TRUE(near(beyond.rgba(), Qt::white, 8));
        else
            EXPECT_TRUE(near(beyond.rgba(), Qt::black, 8));
    }
}

TEST(SwfRender, HairlinesStayOnePixelWideWhenScaledDown)
{
    Bits ls;
    ls.u16(0);
    ls.rgb(Qt::black);
    ShapeWriter s;
    s.style(-1, -1, 1, true, 0, 1010).line(2000, 0);
    const QByteArray swf = movie(background(Qt::white) + defineShape(1, 1, {}, {ls.out}, s.end()) + place(1, 1)
                                 + showFrame());
    const QImage img = renderMovie(swf, {25, 25}, 0, 0);
    int dark = 0;
    for (int y = 0; y < 25; ++y)
        dark += pixel(img, 12, y).lightness() < 128;
    EXPECT_EQ(dark, 1);
}

TEST(SwfRender, GradientsRunAlongTheirMatrix)
{
    // Linear: the gradient square (-16384..16384) scaled to the 2000-twip stage.
    auto gradientFill = [](int type, QColor a, QColor b, int spreadBits = 0, int focal = 0) {
        Bits f;
        f.u8(type);
        matrix(f, 2000.0 / 32768, 2000.0 / 32768, 0, 0, 1000, 1000);
        f.u8((spreadBits << 6) | 2);
        f.u8(0);
        f.rgba(a);
        f.u8(255);
        f.rgba(b);
        if (type == 0x13)
            f.u16(focal);
        return f.out;
    };
    auto shape = [](const QByteArray &fill, int version = 3) {
        ShapeWriter s;
        s.style(-1, 1, -1).rect(0, 0, 2000, 2000);
        return defineShape(1, version, {fill}, {}, s.end());
    };
    {
        const QImage img = renderMovie(movie(shape(gradientFill(0x10, Qt::red, Qt::blue)) + place(1, 1) + showFrame()),
                                       {100, 100});
        EXPECT_TRUE(near(pixel(img, 1, 50).rgba(), QColor(250, 0, 5), 8));
        EXPECT_TRUE(near(pixel(img, 98, 50).rgba(), QColor(5, 0, 250), 8));
        EXPECT_TRUE(near(pixel(img, 50, 10).rgba(), QColor(127, 0, 128), 8));
        EXPECT_TRUE(near(pixel(img, 50, 90).rgba(), QColor(127, 0, 128), 8));
    }
    for (int type : {0x12, 0x13}) {
        const QImage img = renderMovie(
            movie(shape(gradientFill(type, Qt::white, Qt::black), 4) + place(1, 1) + showFrame()), {100, 100});
        EXPECT_TRUE(near(pixel(img, 50, 50).rgba(), Qt::white, 12)) << type;
        EXPECT_TRUE(near(pixel(img, 2, 2).rgba(), Qt::black, 8)) << type;              // padded beyond the radius
        EXPECT_TRUE(near(pixel(img, 75, 50).rgba(), QColor(127, 127, 127), 12)) << type; // half way out
    }
    {
        // Focal point half way to the right: the first colour sits there.
        const QImage img = renderMovie(
            movie(shape(gradientFill(0x13, Qt::white, Qt::black, 0, 128), 4) + place(1, 1) + showFrame()), {100, 100});
        EXPECT_TRUE(near(pixel(img, 75, 50).rgba(), Qt::white, 12));
        EXPECT_LT(pixel(img, 25, 50).lightness(), 160);
    }
}

TEST(SwfRender, GradientsPadReflectOrRepeatBeyondTheirSquare)
{
    // Black to white over the middle half of the stage (500..1500 twips,
    // 25..75 pixels); the rest is the spread's.
    auto render = [](int spread) {
        Bits f;
        f.u8(0x10);
        matrix(f, 1000.0 / 32768, 1000.0 / 32768, 0, 0, 1000, 1000);
        f.u8((spread << 6) | 2);
        f.u8(0);
        f.rgba(Qt::black);
        f.u8(255);
        f.rgba(Qt::white);
        ShapeWriter s;
        s.style(-1, 1, -1).rect(0, 0, 2000, 2000);
        return renderMovie(movie(defineShape(1, 3, {f.out}, {}, s.end()) + place(1, 1) + showFrame()), {100, 100});
    };
    struct Case {
        const char *what;
        int spread, x, grey;
    } cases[] = {
        {"pad: white past the end", 0, 85, 255},   {"pad: black before the start", 0, 10, 0},
        {"reflect: back down past the end", 1, 85, 204}, {"reflect: back up before the start", 1, 10, 77},
        {"repeat: again from black past the end", 2, 85, 51}, {"repeat: the end's run before the start", 2, 10, 178},
        {"inside: the run itself", 1, 50, 128},
    };
    for (const Case &c : cases) {
        const QColor got = pixel(render(c.spread), c.x, 50);
        EXPECT_NEAR(got.red(), c.grey, 8) << c.what;
    }
}

TEST(SwfRender, ColourTransformsMultiplyAndAdd)
{
    Bits po;
    po.u8(0x02 | 0x04 | 0x08);
    po.u16(1);
    po.u16(1);
    matrix(po);
    cxform(po, {0, 256, 256, 128}, {0, 0, 255, 0}); // red off, blue on, half alpha
    const QByteArray swf = movie(background(Qt::white) + rectShape(1, Qt::red, 0, 0, 2000, 2000) + tag(26, po.out)
                                 + showFrame());
    const QImage img = renderMovie(swf, {20, 20});
    // (0,0,255) at alpha 128 over white.
    EXPECT_TRUE(regionIs(img, QRect(2, 2, 16, 16), QColor(127, 127, 255), 3));
}

TEST(SwfRender, LowQualityDrawsWithoutAntialiasing)
{
    ShapeWriter s;
    s.style(-1, 1, -1, true, 0, 0).line(2000, 0).line(0, 2000).line(-2000, -2000); // a diagonal edge
    const QByteArray swf = movie(background(Qt::white) + defineShape(1, 3, {solidFill(Qt::black)}, {}, s.end())
                                 + place(1, 1) + showFrame());
    auto greys = [](const QImage &img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const int l = pixel(img, x, y).lightness();
                n += l > 20 && l < 235;
            }
        return n;
    };
    EXPECT_EQ(greys(renderMovie(swf, {50, 50}, 0, 0)), 0);
    EXPECT_GT(greys(renderMovie(swf, {50, 50}, 0, 1)), 10);
}

namespace {

// A DefineShape4 line style: width in twips, one cap for both ends, a join
// (0 round, 1 bevel, 2 miter) with its 8.8 miter factor.
QByteArray lineStyle2(int width, int cap, int join, int miterFactor = 0)
{
    Bits ls;
    ls.u16(width);
    ls.ub(cap, 2);
    ls.ub(join, 2);
    ls.ub(0, 1); // no fill
    ls.ub(0, 3); // scaling and hinting flags
    ls.ub(0, 5); // reserved
    ls.ub(0, 1); // closing
    ls.ub(cap, 2);
    if (join == 2)
        ls.u16(miterFactor);
    ls.rgba(Qt::black);
    return ls.out;
}

} // namespace

TEST(SwfRender, SubpathsWithoutLengthShowTheirCaps)
{
    // A 10 px line that never leaves (1000, 1000), then a proper line below it.
    struct Case {
        int cap;
        bool centre, corner; // dark at the point, and 4 px off on both axes
    } cases[] = {{0, true, false}, {2, true, true}, {1, false, false}};
    for (const Case &c : cases) {
        ShapeWriter s;
        s.style(-1, -1, 1, true, 1000, 1000).line(0, 0);
        s.moveTo(400, 1600).line(1200, 0);
        const QByteArray swf = movie(background(Qt::white) + defineShape(1, 4, {}, {lineStyle2(200, c.cap, 0)}, s.end())
                                     + place(1, 1) + showFrame());
        const QImage img = renderMovie(swf, {100, 100});
        EXPECT_EQ(pixel(img, 49, 49).lightness() < 64, c.centre) << c.cap;
        EXPECT_EQ(pixel(img, 45, 45).lightness() < 64, c.corner) << c.cap; // beyond a round dot's radius
        EXPECT_TRUE(near(pixel(img, 49, 42).rgba(), Qt::white, 8)) << c.cap;
        EXPECT_TRUE(regionIs(img, QRect(21, 76, 58, 8), Qt::black)) << c.cap;
    }
}

TEST(SwfRender, MitersAreCutOffAtTheirFactorTimesTheWidthBeyondTheCorner)
{
    // A 10 px stroke turning back at (1400, 1000): its full miter would end
    // 269 twips beyond the corner (1 / sin of half its 43.6 degrees).
    struct Case {
        int factor;      // 8.8
        bool at78, at80; // dark at x = 1560..1580 and 1600..1620 twips on the middle row
    } cases[] = {{256, true, false}, {512, true, true}};
    for (const Case &c : cases) {
        ShapeWriter s;
        s.style(-1, -1, 1, true, 400, 600).line(1000, 400).line(-1000, 400);
        const QByteArray swf = movie(background(Qt::white)
                                     + defineShape(1, 4, {}, {lineStyle2(200, 1, 2, c.factor)}, s.end()) + place(1, 1)
                                     + showFrame());
        const QImage img = renderMovie(swf, {100, 100});
        EXPECT_EQ(pixel(img, 78, 50).lightness() < 96, c.at78) << c.factor;
        EXPECT_EQ(pixel(img, 80, 50).lightness() < 96, c.at80) << c.factor;
        EXPECT_TRUE(near(pixel(img, 86, 50).rgba(), Qt::white, 8)) << c.factor;
    }
}

TEST(SwfRender, GradientStopsBlendColourAndAlphaEachOnItsOwn)
{
    // Opaque white to fully transparent black across a white stage: half way
    // the colour is mid grey at half alpha, which shows a darker band; blended
    // premultiplied it would stay white.
    Bits f;
    f.u8(0x10);
    matrix(f, 2000.0 / 32768, 2000.0 / 32768, 0, 0, 1000, 1000);
    f.u8(2);
    f.u8(0);
    f.rgba(Qt::white);
    f.u8(255);
    f.rgba(QColor(0, 0, 0, 0));
    ShapeWriter s;
    s.style(-1, 1, -1).rect(0, 0, 2000, 2000);
    const QImage img = renderMovie(movie(background(Qt::white) + defineShape(1, 3, {f.out}, {}, s.end())
                                         + place(1, 1) + showFrame()),
                                   {100, 100});
    EXPECT_TRUE(near(pixel(img, 50, 50).rgba(), QColor(191, 191, 191), 10));
    EXPECT_TRUE(near(pixel(img, 1, 50).rgba(), Qt::white, 8));
    EXPECT_TRUE(near(pixel(img, 98, 50).rgba(), Qt::white, 10));
}

// A player that loads movie after movie (the canvas draws every frame so)
// shows each one's own shapes: the same id with other bytes is a new shape,
// and a shape seen before draws as it did.
TEST(SwfRender, EachLoadedMovieShowsItsOwnShapesUnderTheSameId)
{
    const QByteArray red = movie(background(Qt::white) + rectShape(1, Qt::red, 200, 200, 800, 400) + place(1, 1)
                                 + showFrame());
    const QByteArray moved = movie(background(Qt::white) + rectShape(1, Qt::blue, 1000, 1000, 400, 400)
                                   + place(1, 1) + showFrame());
    SwfPlayer p;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(p.loadBytes(red));
        QImage img = p.renderImage(QSize(100, 100));
        EXPECT_TRUE(regionIs(img, QRect(10, 10, 40, 20), Qt::red));
        EXPECT_TRUE(regionIs(img, QRect(50, 50, 20, 20), Qt::white));
        ASSERT_TRUE(p.loadBytes(moved));
        img = p.renderImage(QSize(100, 100));
        EXPECT_TRUE(regionIs(img, QRect(50, 50, 20, 20), Qt::blue));
        EXPECT_TRUE(regionIs(img, QRect(10, 10, 40, 20), Qt::white));
    }
}
