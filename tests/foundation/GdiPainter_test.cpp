// The painter's figures for the canvas overlay: GDI's ellipse with its
// exclusive right and bottom bounds, the cubic from the current point, the
// dotted and dash-dot pens whose pattern runs on across lines, and XOR
// drawing that a second pass undoes pixel for pixel.
#include "foundation/GdiPainter.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

constexpr QRgb Ground = 0xFF336699;

QImage ground(int w = 40, int h = 30)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Ground);
    return image;
}

// The picture as rows of '#' (changed) and '.' (ground).
std::string rows(const QImage &image, QRect area)
{
    std::string out;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            out += (image.pixel(x, y) | 0xFF000000u) == Ground ? '.' : '#';
        out += '\n';
    }
    return out;
}

TEST(GdiPainter, TheFiveByFiveHandleIsARoundDotWithItsOutline)
{
    QImage image = ground();
    GdiPainter g(image);
    g.setPen(vbRGB(0, 0, 0));
    g.setBrush(vbRGB(255, 255, 255));
    g.ellipse(8, 8, 13, 13); // the bounds (p - 2, p + 3) around (10, 10)
    EXPECT_EQ(rows(image, QRect(7, 7, 7, 7)), ".......\n"
                                              "..###..\n"
                                              ".#####.\n"
                                              ".#####.\n"
                                              ".#####.\n"
                                              "..###..\n"
                                              ".......\n");
    EXPECT_EQ(image.pixel(10, 10) | 0xFF000000u, 0xFFFFFFFFu); // the white inside
    EXPECT_EQ(image.pixel(8, 10) | 0xFF000000u, 0xFF000000u);  // the black edge
    EXPECT_EQ(image.pixel(12, 10) | 0xFF000000u, 0xFF000000u); // the last column inside the bounds
    EXPECT_EQ(image.pixel(10, 8) | 0xFF000000u, 0xFF000000u);
}

TEST(GdiPainter, XorFiguresDrawnTwiceLeaveThePictureAsItWas)
{
    QImage image = ground();
    // A picture that is not one colour, so that any pixel hit twice shows.
    for (int x = 0; x < image.width(); ++x)
        image.setPixel(x, 15, qRgb(x * 6, 255 - x * 6, 40));
    const QImage before = image.copy();
    for (int pass = 0; pass < 2; ++pass) {
        GdiPainter g(image);
        g.setXor(true);
        g.setPen(vbRGB(64, 64, 64));
        // A closed frame drawn piece by piece: each corner once.
        g.moveTo(5, 5);
        g.lineTo(5, 25);
        g.lineTo(30, 25);
        g.lineTo(30, 5);
        g.lineTo(5, 5);
        g.setPenStyle(GdiPainter::PenStyle::DashDot);
        g.moveTo(2, 2);
        g.polyBezierTo(QPoint(20, 0), QPoint(30, 28), QPoint(38, 14));
        g.setPenStyle(GdiPainter::PenStyle::Dot);
        g.line(0, 15, 39, 15);
        g.setPenStyle(GdiPainter::PenStyle::Solid);
        g.setBrush(vbRGB(128, 128, 128));
        g.ellipse(17, 17, 24, 24);
        if (pass == 0)
            EXPECT_NE(image, before);
    }
    EXPECT_EQ(image, before);
}

TEST(GdiPainter, TheDotAndDashDotPatternsRunOnFromLineToLine)
{
    QImage image = ground(60, 4);
    GdiPainter g(image);
    g.setPen(vbRGB(255, 255, 255));
    g.setPenStyle(GdiPainter::PenStyle::Dot);
    g.moveTo(0, 0);
    g.lineTo(4, 0); // four pixels: on, on, on, off
    g.lineTo(12, 0); // the pattern goes on: off, off, on x3, off x3
    EXPECT_EQ(rows(image, QRect(0, 0, 12, 1)), "###...###...\n");
    g.setPenStyle(GdiPainter::PenStyle::DashDot);
    g.moveTo(0, 2);
    g.lineTo(30, 2);
    EXPECT_EQ(rows(image, QRect(0, 2, 30, 1)), "#########......###......######\n");
}

TEST(GdiPainter, ABezierEndsAtItsEndPointWhichItLeavesOutAsALineDoes)
{
    QImage image = ground();
    GdiPainter g(image);
    g.setPen(vbRGB(255, 255, 255));
    g.moveTo(2, 20);
    g.polyBezierTo(QPoint(10, 0), QPoint(25, 0), QPoint(35, 20));
    EXPECT_EQ(g.currentPosition(), QPoint(35, 20));
    EXPECT_NE(image.pixel(2, 20) | 0xFF000000u, Ground);
    EXPECT_EQ(image.pixel(35, 20) | 0xFF000000u, Ground);
    // The curve rises to 3/4 of the control points' height in the middle.
    int top = 30;
    for (int y = 0; y < 30; ++y)
        if ((image.pixel(18, y) | 0xFF000000u) != Ground) {
            top = y;
            break;
        }
    EXPECT_NEAR(top, 5, 1);
}

} // namespace

// Twips turn into the nearest whole pixel on both sides of zero, as far as
// an int of twips goes.
TEST(GdiPainter, TwipsBecomeTheNearestWholePixel)
{
    const struct {
        qint64 twips;
        int pixels;
    } cases[] = {
        {0, 0}, {7, 0}, {8, 1}, {15, 1}, {22, 1}, {23, 2}, {-7, 0}, {-8, -1}, {-22, -1}, {-23, -2},
        {4560, 304}, {2147483647, 143165576}, {-2147483648LL, -143165577},
    };
    for (const auto &c : cases)
        EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips;
    static_assert(twipsToPixels(975) == 65, "designed sizes convert while compiling");
}
