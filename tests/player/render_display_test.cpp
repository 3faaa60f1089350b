// The display list frame by frame: place, move, remove, sprites with their
// own timelines, masks, morphs at a ratio, blend modes, filters.
#include "TestSupport.h"
#include "SwfBuilder.h"
#include "Avm1Support.h"

#include <QDir>

using namespace vantor;
using namespace vantor::test;
using namespace swfb;

namespace {
QColor at(const QByteArray &swf, int frame, int x, int y, QSize size = {100, 100})
{
    return pixel(renderMovie(swf, size, frame), x, y);
}
} // namespace

TEST(SwfDisplayList, PlaceMoveAndRemoveFrameByFrame)
{
    Place3 move;
    move.depth = 1;
    move.move = true;
    move.tx = 1000;
    const QByteArray swf = movie(background(Qt::white) + rectShape(1, Qt::red, 0, 0, 400, 400)
                                     + rectShape(2, Qt::blue, 0, 0, 400, 400) + place(1, 1) + showFrame() // 0
                                     + move.bytes() + showFrame()                                         // 1
                                     + remove(1) + place(2, 2, 0, 1000) + showFrame()                     // 2
                                     + place(1, 2) + showFrame(),                                         // 3: replaces
                                 2000, 2000, 4);
    struct Case {
        int frame, x, y;
        QColor c;
    } cases[] = {
        {0, 10, 10, Qt::red}, {0, 60, 10, Qt::white},
        {1, 10, 10, Qt::white}, {1, 60, 10, Qt::red},
        {2, 60, 10, Qt::white}, {2, 10, 60, Qt::blue},
        {3, 10, 60, Qt::white}, {3, 10, 10, Qt::red},
        {1, 60, 10, Qt::red}, // going back rebuilds from the first frame
    };
    SwfPlayer p;
    ASSERT_TRUE(p.loadBytes(swf));
    for (const auto &c : cases) {
        p.setFrameNum(c.frame);
        EXPECT_EQ(p.frameNum(), c.frame);
        EXPECT_TRUE(near(pixel(p.renderImage({100, 100}), c.x, c.y).rgba(), c.c, 4)) << c.frame << " " << c.x;
    }
}

TEST(SwfDisplayList, SpritesRunTheirOwnTimelineAndLoop)
{
    // A two-frame sprite: red, then blue; the root has three frames.
    const QByteArray spr = sprite(10, 2, place(1, 1) + showFrame() + remove(1) + place(2, 1) + showFrame());
    const QByteArray swf = movie(background(Qt::white) + rectShape(1, Qt::red, 0, 0, 400, 400)
                                     + rectShape(2, Qt::blue, 0, 0, 400, 400) + spr + place(10, 1, 200, 200)
                                     + showFrame() + showFrame() + showFrame(),
                                 2000, 2000, 3);
    EXPECT_TRUE(near(at(swf, 0, 15, 15).rgba(), Qt::red, 4));
    EXPECT_TRUE(near(at(swf, 1, 15, 15).rgba(), Qt::blue, 4));
    EXPECT_TRUE(near(at(swf, 2, 15, 15).rgba(), Qt::red, 4));
    EXPECT_TRUE(near(at(swf, 2, 5, 5).rgba(), Qt::white, 4)); // placed at (200, 200) twips
}

TEST(SwfDisplayList, ClipDepthMasksTheDepthsItCovers)
{
    // Mask: the left half at depth 1 over depths 2..3; depth 4 is above the mask.
    Place3 mask;
    mask.depth = 1;
    mask.charId = 1;
    mask.clipDepth = 3;
    const QByteArray swf = movie(background(Qt::white) + rectShape(1, Qt::black, 0, 0, 1000, 2000)
                                 + rectShape(2, Qt::red, 0, 0, 2000, 1000) + rectShape(3, Qt::blue, 0, 1000, 2000, 1000)
                                 + rectShape(4, Qt::green, 1500, 0, 500, 2000) + mask.bytes() + place(2, 2)
                                 + place(3, 3) + place(4, 4) + showFrame());
    const QImage img = renderMovie(swf, {100, 100});
    EXPECT_TRUE(regionIs(img, QRect(2, 2, 46, 46), Qt::red));
    EXPECT_TRUE(regionIs(img, QRect(2, 52, 46, 46), Qt::blue));
    EXPECT_TRUE(regionIs(img, QRect(52, 2, 22, 96), Qt::white)); // masked away; the mask itself never shows
    EXPECT_TRUE(regionIs(img, QRect(76, 2, 22, 96), Qt::green));
}

TEST(SwfDisplayList, MorphShapesInterpolateGeometryAndColour)
{
    // From a red square at x 0..400 to a blue one at x 1000..1400 (y 0..400).
    const QByteArray def = movingSquareMorph(1);
    for (int ratio : {0, 32768, 65535}) {
        Place3 p;
        p.charId = 1;
        p.ratio = ratio;
        const QImage img = renderMovie(movie(background(Qt::white) + def + p.bytes() + showFrame()), {100, 100});
        const double t = ratio / 65535.0;
        const int left = int(std::lround(t * 1000 / 20));
        const QColor c(int(std::lround(255 * (1 - t))), 0, int(std::lround(255 * t)));
        EXPECT_TRUE(regionIs(img, QRect(left + 1, 1, 18, 18), c, 3)) << ratio;
        EXPECT_TRUE(regionIs(img, QRect(left + 22, 1, 4, 18), Qt::white)) << ratio;
        if (left > 3)
            EXPECT_TRUE(regionIs(img, QRect(0, 1, left - 2, 18), Qt::white)) << ratio;
    }
}

TEST(SwfDisplayList, BlendModesCombineWithWhatIsBelow)
{
    struct Case {
        int mode;
        QColor expected; // yellow below, cyan above
    } cases[] = {
        {1, Qt::cyan}, {3, Qt::green}, {4, Qt::white}, {5, Qt::white}, {6, Qt::green},
        {7, QColor(255, 0, 255)}, {8, Qt::white}, {9, Qt::red}, {10, Qt::blue}, {13, Qt::yellow}, {14, Qt::cyan},
    };
    for (const auto &c : cases) {
        Place3 top;
        top.depth = 2;
        top.charId = 2;
        top.blend = c.mode;
        const QByteArray swf = movie(background(Qt::black) + rectShape(1, Qt::yellow, 0, 0, 2000, 2000)
                                     + rectShape(2, Qt::cyan, 0, 0, 2000, 2000) + place(1, 1) + top.bytes()
                                     + showFrame());
        EXPECT_TRUE(regionIs(renderMovie(swf, {20, 20}), QRect(2, 2, 16, 16), c.expected, 3)) << c.mode;
    }
}

TEST(SwfDisplayList, FiltersBlurShadowAndBevelTheShape)
{
    auto fixed = [](Bits &b, double v) { b.u32(uint32_t(int32_t(v * 65536))); };
    Bits blur;
    blur.u8(1);
    blur.u8(1);
    fixed(blur, 10);
    fixed(blur, 10);
    blur.u8(1 << 3); // one pass
    Bits shadow;
    shadow.u8(1);
    shadow.u8(0);
    shadow.rgba(Qt::black);
    fixed(shadow, 0);
    fixed(shadow, 0);
    fixed(shadow, 0);  // angle 0: to the right
    fixed(shadow, 20); // 20 px
    shadow.u16(256);   // strength 1
    shadow.u8(0x20 | 1); // composite source, one pass
    Bits bevel; // inner, highlight white first, shadow black, 45 degrees
    bevel.u8(1);
    bevel.u8(3);
    bevel.rgba(Qt::white);
    bevel.rgba(Qt::black);
    fixed(bevel, 4);
    fixed(bevel, 4);
    fixed(bevel, M_PI / 4);
    fixed(bevel, 4);
    bevel.u16(256);
    bevel.u8(0x80 | 0x20 | 1); // inner, composite source, one pass

    auto render = [](const QByteArray &filters) {
        Place3 p;
        p.charId = 1;
        p.filters = filters;
        return renderMovie(movie(background(Qt::white) + rectShape(1, Qt::red, 600, 600, 800, 800) + p.bytes()
                                 + showFrame()),
                           {100, 100});
    };
    const QImage blurred = render(blur.out);
    EXPECT_TRUE(regionIs(blurred, QRect(40, 40, 20, 20), Qt::red, 4));
    EXPECT_GT(pixel(blurred, 28, 50).green(), 40); // the edge softened: the 30-px edge is pink
    EXPECT_LT(pixel(blurred, 28, 50).green(), 220);
    EXPECT_TRUE(regionIs(blurred, QRect(0, 0, 20, 100), Qt::white, 2));

    const QImage shadowed = render(shadow.out);
    EXPECT_TRUE(regionIs(shadowed, QRect(31, 31, 38, 38), Qt::red, 4));
    EXPECT_TRUE(regionIs(shadowed, QRect(72, 32, 16, 36), Qt::black, 4));   // the shadow, 20 px right
    EXPECT_TRUE(regionIs(shadowed, QRect(10, 31, 18, 38), Qt::white, 4));

    const QImage bevelled = render(bevel.out);
    EXPECT_TRUE(regionIs(bevelled, QRect(40, 40, 20, 20), Qt::red, 4));
    EXPECT_GT(pixel(bevelled, 31, 31).green(), 100); // lit inside the top left edge
    EXPECT_LT(pixel(bevelled, 68, 68).red(), 150);   // shaded inside the bottom right edge
    EXPECT_TRUE(regionIs(bevelled, QRect(0, 0, 28, 100), Qt::white, 2));
}

TEST(SwfDisplayList, RecursiveAndExplodingSpritesStopCleanly)
{
    // Sprite 10 places itself; sprites 20..35 each place the next one twice,
    // once blurred (each blur wants a picture of its own).
    QByteArray tags = background(Qt::white) + rectShape(1, Qt::red, 0, 0, 200, 200)
                      + sprite(10, 1, place(1, 1) + place(10, 2, 10, 10) + showFrame());
    Bits blur;
    blur.u8(1);
    blur.u8(1);
    blur.u32(0x20000);
    blur.u32(0x20000);
    blur.u8(1 << 3);
    for (int id = 20; id < 36; ++id) {
        Place3 blurred;
        blurred.depth = 2;
        blurred.charId = id + 1;
        blurred.tx = 5;
        blurred.filters = blur.out;
        tags += sprite(id, 2, place(id + 1, 1) + blurred.bytes() + place(1, 3) + showFrame() + showFrame());
    }
    tags += place(10, 1) + place(20, 2, 1000, 1000) + showFrame() + showFrame();
    SwfPlayer p;
    ASSERT_TRUE(p.loadBytes(movie(tags, 2000, 2000, 2)));
    for (int i = 0; i < 3; ++i) {
        const QImage img = p.renderImage({100, 100});
        EXPECT_TRUE(near(pixel(img, 2, 2).rgba(), Qt::red, 4));
        EXPECT_TRUE(near(pixel(img, 52, 52).rgba(), Qt::red, 4));
        p.advance();
    }
}

TEST(SwfDisplayList, VideoShowsAPlaceholderOfItsSize)
{
    Bits v;
    v.u16(40);
    v.u16(10); // frames
    v.u16(40); // width
    v.u16(20); // height
    v.u8(0);
    v.u8(2);
    const QImage img = renderMovie(movie(background(Qt::white) + tag(60, v.out) + place(40, 1) + showFrame()),
                                   {100, 100});
    EXPECT_TRUE(regionIs(img, QRect(1, 1, 38, 18), QColor(64, 64, 64)));
    EXPECT_TRUE(regionIs(img, QRect(41, 0, 59, 100), Qt::white));
    EXPECT_TRUE(regionIs(img, QRect(0, 21, 100, 79), Qt::white));
}

TEST(SwfDisplayList, SpritesInsideButtonsKeepMoving)
{
    // A button whose up state is a two-frame sprite: red, then blue.
    const QByteArray spr = sprite(10, 2, place(1, 1) + showFrame() + remove(1) + place(2, 1) + showFrame());
    Bits btn;
    btn.u16(30);
    btn.u8(0);
    btn.u16(0);
    btn.u8(0x01 | 0x08);
    btn.u16(10);
    btn.u16(1);
    matrix(btn);
    cxform(btn, {}, {});
    btn.u8(0);
    SwfPlayer p;
    ASSERT_TRUE(p.loadBytes(movie(background(Qt::white) + rectShape(1, Qt::red, 0, 0, 2000, 2000)
                                  + rectShape(2, Qt::blue, 0, 0, 2000, 2000) + spr + tag(34, btn.out) + place(30, 1)
                                  + showFrame())));
    EXPECT_TRUE(near(pixel(p.renderImage({10, 10}), 5, 5).rgba(), Qt::red, 4));
    p.advance();
    EXPECT_TRUE(near(pixel(p.renderImage({10, 10}), 5, 5).rgba(), Qt::blue, 4));
}

TEST(SwfDisplayList, MorphLineStylesInterpolateTheirWidth)
{
    // DefineMorphShape2: a horizontal line from 40 to 200 twips wide, black to black.
    Bits b;
    b.u16(1);
    rect(b, 0, 2000, 0, 2000);
    rect(b, 0, 2000, 0, 2000);
    rect(b, 0, 2000, 0, 2000);
    rect(b, 0, 2000, 0, 2000);
    b.u8(0);
    Bits styles;
    styles.u8(0); // no fills
    styles.u8(1);
    styles.u16(40);
    styles.u16(200);
    styles.ub(1, 2); // flat caps
    styles.ub(0, 2);
    styles.ub(0, 1);
    styles.ub(0, 5);
    styles.ub(0, 1);
    styles.ub(1, 2);
    styles.rgba(Qt::black);
    styles.rgba(Qt::black);
    ShapeWriter start(0, 1);
    start.style(-1, -1, 1, true, 200, 1000).line(1600, 0);
    const QByteArray startEdges = start.end();
    ShapeWriter end(0, 1);
    end.moveTo(200, 1000).line(1600, 0);
    const QByteArray endEdges = end.end();
    b.u32(uint32_t(styles.out.size() + startEdges.size()));
    b.bytes(styles.out);
    b.bytes(startEdges);
    b.bytes(endEdges);
    Place3 p;
    p.charId = 1;
    p.ratio = 32768; // 120 twips: 6 px about y = 50
    const QImage img = renderMovie(movie(background(Qt::white) + tag(84, b.out, true) + p.bytes() + showFrame()),
                                   {100, 100});
    EXPECT_TRUE(regionIs(img, QRect(12, 48, 76, 4), Qt::black, 12));
    EXPECT_TRUE(regionIs(img, QRect(12, 40, 76, 6), Qt::white, 12));
    EXPECT_TRUE(regionIs(img, QRect(12, 54, 76, 6), Qt::white, 12));
}

TEST(SwfDisplayList, ScalingGridsKeepTheCornersOfAScaledSprite)
{
    // A red 1000-twip square with a blue 100-twip corner; the grid cuts 100 twips in.
    const QByteArray spr = sprite(10, 1, place(1, 1) + place(2, 2) + showFrame());
    Bits grid;
    grid.u16(10);
    rect(grid, 100, 900, 100, 900);
    const QByteArray defs = background(Qt::white) + rectShape(1, Qt::red, 0, 0, 1000, 1000)
                            + rectShape(2, Qt::blue, 0, 0, 100, 100) + spr;
    struct Case {
        bool withGrid;
        QColor at7; // 7 px in: past the unscaled corner, inside the scaled one
    } cases[] = {{true, Qt::red}, {false, Qt::blue}};
    for (const auto &c : cases) {
        const QByteArray swf = movie(defs + (c.withGrid ? tag(78, grid.out) : QByteArray()) + place(10, 1, 0, 0, 2, 1)
                                     + showFrame());
        const QImage img = renderMovie(swf, {100, 100});
        EXPECT_TRUE(regionIs(img, QRect(0, 0, 4, 4), Qt::blue)) << c.withGrid;
        EXPECT_TRUE(near(pixel(img, 7, 2).rgba(), c.at7, 4)) << c.withGrid;
        EXPECT_TRUE(regionIs(img, QRect(12, 10, 86, 38), Qt::red)) << c.withGrid; // the whole 2000 twips wide
        EXPECT_TRUE(regionIs(img, QRect(0, 52, 100, 48), Qt::white)) << c.withGrid;
    }
}

// A script's scale9Grid (in pixels) stands over the sprite's own grid: set,
// it keeps the corners of a sprite that has none; null takes the sprite's away.
TEST(SwfDisplayList, AScriptsScalingGridStandsOverTheSpritesOwn)
{
    const QByteArray spr = sprite(10, 1, place(1, 1) + place(2, 2) + showFrame());
    Bits grid;
    grid.u16(10);
    rect(grid, 100, 900, 100, 900);
    const QByteArray defs = background(Qt::white) + rectShape(1, Qt::red, 0, 0, 1000, 1000)
                            + rectShape(2, Qt::blue, 0, 0, 100, 100) + spr;
    struct Case {
        bool ownGrid;
        const char *script;
        QColor at7;
    } cases[] = {{false, "s.scale9Grid = new flash.geom.Rectangle(5, 5, 40, 40);", Qt::red},
                 {true, "s.scale9Grid = null;", Qt::blue}};
    for (const auto &c : cases) {
        const QByteArray script =
            avm1test::compiled(QStringLiteral("s._xscale = 200; ") + QLatin1String(c.script), 8);
        const QByteArray swf = movie(defs + (c.ownGrid ? tag(78, grid.out) : QByteArray())
                                     + avm1test::placeNamed(10, 1, "s") + avm1test::doAction(script) + showFrame());
        const QImage img = renderMovie(swf, {100, 100});
        EXPECT_TRUE(regionIs(img, QRect(0, 0, 4, 4), Qt::blue)) << c.script;
        EXPECT_TRUE(near(pixel(img, 7, 2).rgba(), c.at7, 4)) << c.script;
        EXPECT_TRUE(regionIs(img, QRect(12, 10, 86, 38), Qt::red)) << c.script;
    }
}

TEST(SwfDisplayList, AScriptMovingAndScalingTheRootMovesThePicture)
{
    // A red square of 10 x 10 pixels at the stage's corner; the root script
    // moves the root 50 pixels right, doubles its width and halves its height.
    const QByteArray script = avm1test::compiled(QStringLiteral("_root._x = 50; _root._xscale = 200; _root._yscale = 50;"), 8);
    const QByteArray swf = movie(background(Qt::white) + rectShape(1, Qt::red, 0, 0, 200, 200) + place(1, 1)
                                     + avm1test::doAction(script) + showFrame(),
                                 2000, 2000, 1);
    SwfPlayer p;
    ASSERT_TRUE(p.loadBytes(swf));
    const QImage img = p.renderImage({100, 100});
    QDir().mkpath(QStringLiteral(VANTOR_BINARY_DIR "/screenshots"));
    img.save(QStringLiteral(VANTOR_BINARY_DIR "/screenshots/player-root-moved.png"));
    struct Case {
        int x, y;
        QColor c;
    } cases[] = {
        {5, 2, Qt::white},  // where the square stood
        {52, 2, Qt::red},   // moved 50 pixels
        {68, 2, Qt::red},   // twice as wide
        {72, 2, Qt::white},
        {55, 7, Qt::white}, // half as high
    };
    for (const Case &c : cases)
        EXPECT_TRUE(near(pixel(img, c.x, c.y).rgba(), c.c, 4)) << c.x << "," << c.y;
}
