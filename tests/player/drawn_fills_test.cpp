// Kept fills put down again give the very pixels filling them anew gives:
// over what lies below, overlapping one another, turned, curved, cut by
// the stage's edge, with and without antialiasing; a player that keeps
// them draws its frames as one that does not; and one that draws only what
// changed over its last picture leaves the picture a whole redraw does.
#include "TestSupport.h"
#include "SwfBuilder.h"

#include "player/SwfDrawnFills.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>
#include <functional>
#include <vector>

using namespace vantor;
using namespace vantor::test;
using namespace swfb;

namespace {

constexpr int Width = 120, Height = 90;

struct Fill {
    QPainterPath path;
    QTransform m;
    QColor colour;
};

QPainterPath rectangle(double w, double h)
{
    QPainterPath p;
    p.addRect(0, 0, w, h);
    return p;
}

QPainterPath ellipse(double w, double h)
{
    QPainterPath p;
    p.addEllipse(0, 0, w, h);
    return p;
}

// Fills over one another, turned and moved by parts of a pixel, some see-
// through, one running off the stage's edge.
std::vector<Fill> frameFills()
{
    const auto at = [](double x, double y, double degrees) {
        QTransform m;
        m.translate(x, y);
        m.rotate(degrees);
        return m;
    };
    return {
        {rectangle(40, 25), at(10.3, 12.7, 17), QColor(200, 30, 40, 180)},
        {rectangle(30, 30), at(25.55, 20.1, 71), QColor(20, 160, 60, 90)},
        {ellipse(35, 20), at(50.25, 40.6, -33), QColor(30, 40, 220)},
        {rectangle(26, 17), at(105.4, 70.2, 205), QColor(250, 200, 0, 128)},
        {ellipse(12, 12), at(40.5, 30.5, 0), QColor(0, 0, 0, 255)},
        {rectangle(20, 9), at(60.125, 8.875, 45), QColor(90, 10, 120, 40)},
    };
}

QImage stagePicture(QColor background)
{
    QImage picture(Width, Height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(background);
    return picture;
}

const QRectF Stage(0, 0, Width, Height);

QImage filledAnew(const std::vector<Fill> &fills, QColor background, bool antialiased)
{
    QImage picture = stagePicture(background);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    p.setClipRect(Stage, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    for (const Fill &f : fills) {
        p.setWorldTransform(f.m);
        p.fillPath(f.path, f.colour);
    }
    return picture;
}

// One frame through the kept fills; counts the fills put down from them.
QImage filledKept(SwfDrawnFills &kept, const std::vector<Fill> &fills, QColor background, bool antialiased,
                  int &fromKept)
{
    QImage picture = stagePicture(background);
    QPainter p(&picture);
    EXPECT_TRUE(SwfDrawnFills::suits(p));
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    p.setClipRect(Stage, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    kept.beginFrame(picture.size(), Stage);
    fromKept = 0;
    for (const Fill &f : fills) {
        if (kept.fill(p, f.path, f.m, f.colour)) {
            ++fromKept;
            EXPECT_EQ(p.worldTransform(), f.m);
        } else {
            p.setWorldTransform(f.m);
            p.fillPath(f.path, f.colour);
        }
    }
    kept.endFrame();
    return picture;
}

::testing::AssertionResult samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return ::testing::AssertionFailure() << "pictures of another size or format";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is "
                                                     << describe(b.pixel(x, y)).toStdString() << ", filled anew "
                                                     << describe(a.pixel(x, y)).toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(SwfDrawnFills, KeptFillsGiveThePixelsOfFillingAnew)
{
    const struct Case {
        const char *name;
        QColor background;
        bool antialiased;
    } cases[] = {
        {"opaque stage, antialiased", QColor(240, 240, 230), true},
        {"opaque stage, aliased", QColor(240, 240, 230), false},
        {"see-through stage, antialiased", QColor(10, 20, 30, 100), true},
    };
    const std::vector<Fill> fills = frameFills();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage anew = filledAnew(fills, c.background, c.antialiased);
        SwfDrawnFills kept;
        // Noted in the first frame, drawn aside in the second, put down
        // from the kept pictures in the third.
        const int expectedFromKept[] = {0, int(fills.size()), int(fills.size())};
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(frame);
            int fromKept = -1;
            EXPECT_TRUE(samePixels(anew, filledKept(kept, fills, c.background, c.antialiased, fromKept)));
            EXPECT_EQ(fromKept, expectedFromKept[frame]);
        }
    }
}

TEST(SwfDrawnFills, AFillMovedOrRecolouredIsFilledAnewAndTheRestStayKept)
{
    const std::vector<Fill> before = frameFills();
    SwfDrawnFills kept;
    int fromKept = 0;
    for (int frame = 0; frame < 2; ++frame)
        filledKept(kept, before, Qt::white, true, fromKept);
    std::vector<Fill> after = before;
    after[1].m.translate(0.5, 0); // half a pixel along
    after[3].colour.setAlpha(127);
    after[4].path.lineTo(60, 60); // another outline
    EXPECT_TRUE(samePixels(filledAnew(after, Qt::white, true), filledKept(kept, after, Qt::white, true, fromKept)));
    EXPECT_EQ(fromKept, int(before.size()) - 3);
    // What the frame no longer had is forgotten: the old fills come back
    // as new ones.
    EXPECT_TRUE(samePixels(filledAnew(before, Qt::white, true), filledKept(kept, before, Qt::white, true, fromKept)));
    EXPECT_EQ(fromKept, int(before.size()) - 3);
}

TEST(SwfDrawnFills, OnlyAPlainPremultipliedPictureSuits)
{
    const auto suits = [](QImage::Format format, const std::function<void(QPainter &)> &set) {
        QImage picture(8, 8, format);
        QPainter p(&picture);
        set(p);
        return SwfDrawnFills::suits(p);
    };
    const auto nothing = [](QPainter &) {};
    EXPECT_TRUE(suits(QImage::Format_ARGB32_Premultiplied, nothing));
    EXPECT_FALSE(suits(QImage::Format_RGB32, nothing));
    EXPECT_FALSE(suits(QImage::Format_ARGB32_Premultiplied, [](QPainter &p) { p.translate(1, 0); }));
    EXPECT_FALSE(suits(QImage::Format_ARGB32_Premultiplied, [](QPainter &p) { p.setClipRect(0, 0, 4, 4); }));
    EXPECT_FALSE(suits(QImage::Format_ARGB32_Premultiplied, [](QPainter &p) { p.setOpacity(0.5); }));
    EXPECT_FALSE(suits(QImage::Format_ARGB32_Premultiplied,
                       [](QPainter &p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }));
    QImage fine(16, 16, QImage::Format_ARGB32_Premultiplied);
    fine.setDevicePixelRatio(2);
    QPainter p(&fine);
    EXPECT_FALSE(SwfDrawnFills::suits(p));
}

namespace {

// PlaceObject2 turned by degrees about the origin, moved (twips); a move
// of the depth when id is 0; clipping the depths up to clipDepth.
QByteArray placeTurned(int id, int depth, double degrees, int tx, int ty, int clipDepth = 0)
{
    Bits b;
    b.u8((id ? 0x02 : 0x01) | 0x04 | (clipDepth ? 0x40 : 0));
    b.u16(depth);
    if (id)
        b.u16(id);
    const double r = qDegreesToRadians(degrees);
    matrix(b, std::cos(r), std::cos(r), std::sin(r), -std::sin(r), tx, ty);
    if (clipDepth)
        b.u16(clipDepth);
    return tag(26, b.out);
}

QByteArray outlinedShape(int id, QColor fill, QColor line)
{
    Bits l;
    l.u16(60);
    l.rgba(line);
    ShapeWriter s;
    s.style(-1, 1, 1).rect(0, 0, 500, 300);
    return defineShape(id, 3, {solidFill(fill)}, {l.out}, s.end(), -30, 530, -30, 330);
}

QByteArray curvedShape(int id, QColor fill)
{
    ShapeWriter s;
    s.style(-1, 1, -1).moveTo(0, 0);
    s.curve(300, 0, 0, 300).curve(-300, 0, 0, -300).curve(0, -300, 300, 0);
    return defineShape(id, 3, {solidFill(fill)}, {}, s.end(), -300, 300, -300, 300);
}

} // namespace

// A player keeping fills draws every frame as one that does not: shapes
// that stay, shapes that move, a masked shape and its mask, outlines.
TEST(SwfDrawnFills, AKeepingPlayerDrawsItsFramesAsAnother)
{
    const QByteArray swf = movie(
        background(QColor(250, 250, 240)) + rectShape(1, QColor(200, 0, 0, 160), 0, 0, 700, 400)
            + outlinedShape(2, QColor(0, 120, 200, 200), QColor(10, 10, 10)) + curvedShape(3, QColor(0, 180, 0, 120))
            + rectShape(4, QColor(0, 0, 0), 0, 0, 900, 900)
            // frame 1
            + placeTurned(1, 1, 23, 313, 217) + placeTurned(2, 2, -41, 1100, 600) + placeTurned(3, 3, 10, 900, 1300)
            + placeTurned(4, 4, 30, 1200, 900, 5) + placeTurned(1, 5, 75, 1400, 1000) + showFrame()
            // frame 2: one shape moved by a part of a pixel, the rest stay
            + placeTurned(0, 2, -41, 1107, 600) + showFrame()
            // frame 3: the mask moved
            + placeTurned(0, 4, 35, 1200, 900) + showFrame(),
        2000, 2000, 3);
    SwfPlayer keeping, plain;
    ASSERT_TRUE(keeping.loadBytes(swf));
    ASSERT_TRUE(plain.loadBytes(swf));
    keeping.setKeepsDrawnFills(true);
    const QSize size(150, 150); // the stage scaled: fills at parts of pixels
    for (int frame : {0, 0, 0, 1, 1, 1, 2, 2, 0}) {
        SCOPED_TRACE(frame);
        keeping.setFrameNum(frame);
        plain.setFrameNum(frame);
        EXPECT_TRUE(samePixels(plain.renderImage(size), keeping.renderImage(size)));
    }
}

// A player drawing each frame over its last picture draws again only what
// changed, and leaves the picture as a whole redraw does: shapes that move,
// turn, come and go, another shape in one's place, outlines, curves, a mask
// that moves and what it cuts, the stage scaled so that every edge falls on
// parts of pixels; forwards, back and the same frame again.
TEST(SwfDrawnFills, APlayerDrawingOnlyWhatChangedLeavesTheWholeRedrawsPicture)
{
    const QByteArray swf = movie(
        background(QColor(250, 250, 240)) + rectShape(1, QColor(200, 0, 0, 160), 0, 0, 700, 400)
            + outlinedShape(2, QColor(0, 120, 200, 200), QColor(10, 10, 10)) + curvedShape(3, QColor(0, 180, 0, 120))
            + rectShape(4, QColor(0, 0, 0), 0, 0, 900, 900) + rectShape(5, QColor(90, 60, 200), 0, 0, 300, 200)
            // frame 1
            + placeTurned(1, 1, 23, 313, 217) + placeTurned(2, 2, -41, 1100, 600) + placeTurned(3, 3, 10, 900, 1300)
            + placeTurned(4, 4, 30, 1200, 900, 5) + placeTurned(1, 5, 75, 1400, 1000) + showFrame()
            // frame 2: the outlined shape moved by a part of a pixel and turned
            + placeTurned(0, 2, -38, 1107, 600) + showFrame()
            // frame 3: the mask moved, a shape came
            + placeTurned(0, 4, 35, 1260, 900) + placeTurned(5, 6, 0, 100, 1700) + showFrame()
            // frame 4: the curve went, the shape that came moved
            + remove(3) + placeTurned(0, 6, 5, 160, 1690) + showFrame()
            // frame 5: another shape, of strokes, where the first stood
            + remove(1) + placeTurned(2, 1, 23, 313, 217) + showFrame(),
        2000, 2000, 5);
    SwfPlayer stepping, plain;
    ASSERT_TRUE(stepping.loadBytes(swf));
    ASSERT_TRUE(plain.loadBytes(swf));
    stepping.setKeepsDrawnFills(true);
    QImage picture(150, 150, QImage::Format_ARGB32_Premultiplied);
    for (int frame : {0, 1, 2, 3, 4, 4, 3, 2, 0, 3, 1, 1, 4, 0}) {
        SCOPED_TRACE(frame);
        stepping.setFrameNum(frame);
        plain.setFrameNum(frame);
        stepping.renderOnto(picture);
        EXPECT_TRUE(samePixels(plain.renderImage(picture.size()), picture));
    }
    // What lies far from every change is not drawn again: a mark made on
    // the picture there stays through a step that moves one shape.
    stepping.setFrameNum(1);
    stepping.renderOnto(picture);
    picture.setPixel(147, 2, qRgb(1, 2, 3));
    stepping.setFrameNum(0);
    stepping.renderOnto(picture);
    EXPECT_EQ(picture.pixel(147, 2), qRgb(1, 2, 3));
    // Told that the picture no longer holds its last frame, it draws it whole.
    stepping.forgetDrawnFrame();
    stepping.renderOnto(picture);
    EXPECT_TRUE(samePixels(plain.renderImage(picture.size()), picture));
}

// A fill the frame has twice (the same outline, place and colour) is
// found again once for each time it shows: every frame gives the pixels of
// filling anew, and from the third on all are put down from kept pictures.
TEST(SwfDrawnFills, AFillShownTwiceInAFrameIsKeptForEachTime)
{
    std::vector<Fill> fills = frameFills();
    const std::vector<Fill> once = fills;
    fills.insert(fills.end(), once.begin(), once.end());
    const QImage anew = filledAnew(fills, Qt::white, true);
    SwfDrawnFills kept;
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        int fromKept = -1;
        EXPECT_TRUE(samePixels(anew, filledKept(kept, fills, Qt::white, true, fromKept)));
        EXPECT_EQ(fromKept, frame == 0 ? 0 : int(fills.size()));
        EXPECT_EQ(kept.size(), qsizetype(fills.size()));
    }
}
