// An edit text's frame and background sit on the pixels: the box's edges
// snap to the nearest pixel edges, the background fills the pixels between
// them, and the frame is a one-pixel line along the top and left edges and
// just past the bottom and right ones, all but the bottom right corner.
#include "TestSupport.h"
#include "SwfBuilder.h"

#include "player/SwfRenderer.h"

using namespace vantor;
using namespace vantor::test;
using namespace swfb;

namespace {

// A bordered edit text without text over the given bounds (twips).
QByteArray borderedField(int id, int x0, int x1, int y0, int y1)
{
    return EditText{
        .id = id, .x0 = x0, .x1 = x1, .y0 = y0, .y1 = y1, .text = nullptr, .colour = false, .readOnly = true, .border = true}
        .bytes();
}

} // namespace

TEST(SwfFieldBoxRules, TheBoxSnapsToTheNearestPixelEdges)
{
    struct Case {
        QRectF bounds; // twips
        double scale;  // device pixels per twip
        QRect expected;
    } cases[] = {
        {QRectF(100, 200, 200, 200), 1 / 20.0, QRect(5, 10, 10, 10)},
        {QRectF(100, 200, 200, 200), 2 / 20.0, QRect(10, 20, 20, 20)},
        {QRectF(109, 211, 200, 200), 1 / 20.0, QRect(5, 11, 10, 10)},  // 5.45 → 5, 10.55 → 11
        {QRectF(110, 200, 205, 200), 1 / 20.0, QRect(6, 10, 10, 10)},  // 5.5 → 6, 15.75 → 16
        {QRectF(-40, -40, 20, 20), 1 / 20.0, QRect(-2, -2, 1, 1)},
        {QRectF(100, 100, 0, 0), 1 / 20.0, QRect(5, 5, 0, 0)},
        {QRectF(0, 0, 1e30, 20), 1 / 20.0, QRect(0, 0, 1 << 24, 1)}, // far past the picture: stops far off it
    };
    for (const Case &c : cases) {
        const QRect got = SwfRenderer::fieldPixels(c.bounds, QTransform::fromScale(c.scale, c.scale));
        EXPECT_EQ(got, c.expected) << c.bounds.x() << "," << c.bounds.y() << " at " << c.scale;
    }
}

TEST(SwfFieldBoxRules, TheFrameRunsAlongTopAndLeftAndJustPastBottomAndRight)
{
    // The box covers pixels 5..14 both ways.
    const QByteArray swf =
        movie(background(Qt::white) + borderedField(1, 100, 300, 100, 300) + place(1, 1) + showFrame(), 400, 400);
    const QImage img = renderMovie(swf, {20, 20}, 0, 0);
    struct Case {
        int x, y;
        bool dark;
        const char *what;
    } cases[] = {
        {5, 5, true, "top left corner"},   {14, 5, true, "top edge"},       {15, 5, true, "top right, past the box"},
        {16, 5, false, "beyond the top"},  {5, 14, true, "left edge"},      {5, 15, true, "bottom left, past the box"},
        {14, 15, true, "bottom edge"},     {15, 14, true, "right edge"},    {15, 15, false, "the bottom right corner"},
        {10, 10, false, "inside"},         {4, 10, false, "left of it"},    {10, 4, false, "above it"},
        {10, 16, false, "below it"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pixel(img, c.x, c.y).lightness() < 100, c.dark) << c.what << " (" << c.x << "," << c.y << ")";
}
