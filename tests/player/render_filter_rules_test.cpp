// The filters' blur: a box as wide as the blur, an even width taking half
// of each end pixel, a width of one or less leaving the picture as it is,
// and each further pass widening the blur as the player's passes do. On a
// stage drawn larger the box's reach beyond its pixel grows with the scale. The bevel's
// knockout: the bevel alone, inside, outside or over the whole shape. The
// shadow and glow: where inner, knocked out and hidden-object shadows lie,
// and how strength and the colour's alpha share the shadow's amount.
#include "player/SwfFilters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vantor;

namespace {

constexpr int kRow = 21, kCentre = 10;

// The alphas of a row after blurring one opaque white pixel in its middle.
std::vector<int> blurredDot(double blur, int passes, double stageScale = 1)
{
    QImage img(kRow, 1, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    img.setPixel(kCentre, 0, qRgba(255, 255, 255, 255));
    SwfFilter f;
    f.type = SwfFilter::Blur;
    f.blurX = blur;
    f.blurY = 0;
    f.passes = passes;
    SwfFilters::apply(img, {f}, stageScale);
    std::vector<int> out;
    for (int x = kCentre - 3; x <= kCentre + 3; ++x)
        out.push_back(qAlpha(img.pixel(x, 0)));
    return out;
}

// A red square (10 … 29 both ways) on a clear 40 × 40 picture under one filter.
QImage filteredSquare(const SwfFilter &f)
{
    QImage img(40, 40, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            img.setPixel(x, y, qRgba(255, 0, 0, 255));
    SwfFilters::apply(img, {f}, 1);
    return img;
}

} // namespace

TEST(SwfFilterRules, BlurIsABoxAsWideAsTheBlur)
{
    struct Case {
        const char *what;
        double blur;
        int passes;
        double stageScale;
        std::vector<int> expected; // alphas from three left of the dot to three right
    } cases[] = {
        {"one pixel wide: nothing moves", 1, 1, 1, {0, 0, 0, 255, 0, 0, 0}},
        {"less than one: nothing moves", 0.4, 1, 1, {0, 0, 0, 255, 0, 0, 0}},
        {"two wide: half of each end", 2, 1, 1, {0, 0, 64, 128, 64, 0, 0}},
        {"three wide: a third each", 3, 1, 1, {0, 0, 85, 85, 85, 0, 0}},
        // The box is the pixel and a reach each side; the reach grows with the stage, the pixel does not.
        {"a blur of one on a stage drawn twice as large: still the pixel alone", 1, 1, 2, {0, 0, 0, 255, 0, 0, 0}},
        {"a blur of two on a stage drawn twice as large is three wide", 2, 1, 2, {0, 0, 85, 85, 85, 0, 0}},
        {"a blur of 1.5 on a stage drawn twice as large is two wide", 1.5, 1, 2, {0, 0, 64, 128, 64, 0, 0}},
        {"a blur of three on a stage drawn twice as large is five wide", 3, 1, 2, {0, 51, 51, 51, 51, 51, 0}},
        {"a second pass of two runs the box again", 2, 2, 1, {0, 16, 64, 96, 64, 16, 0}},
        {"no blur at all", 0, 1, 1, {0, 0, 0, 255, 0, 0, 0}},
        {"a blur that is not a number leaves the picture", std::nan(""), 1, 1, {0, 0, 0, 255, 0, 0, 0}},
        {"a third pass is narrower: 0.6 of the blur", 3, 3, 1, {7, 28, 57, 71, 57, 28, 7}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(blurredDot(c.blur, c.passes, c.stageScale), c.expected) << c.what;
}

TEST(SwfFilterRules, AKnockedOutBevelKeepsOnlyTheBevelWhereItsKindPutsIt)
{
    // The bevel's light falls on the square from the top left (highlight
    // white, shadow black).
    auto bevelled = [](bool inner, bool onTop) {
        SwfFilter f;
        f.type = SwfFilter::Bevel;
        f.color = Qt::white;
        f.color2 = Qt::black;
        f.blurX = f.blurY = 4;
        f.distance = 3;
        f.angle = M_PI / 4;
        f.strength = 1;
        f.inner = inner;
        f.onTop = onTop;
        f.knockout = true;
        return filteredSquare(f);
    };
    struct Case {
        const char *what;
        bool inner, onTop;
        bool insideLit, outsideLit;
    } cases[] = {
        {"inner: inside the edge only", true, false, true, false},
        {"outer: outside the edge only", false, false, false, true},
        {"full: on both sides", false, true, true, true},
    };
    for (const Case &c : cases) {
        const QImage img = bevelled(c.inner, c.onTop);
        // Just inside and just outside the bottom right edge, where the shadow falls.
        EXPECT_EQ(qAlpha(img.pixel(28, 20)) > 0, c.insideLit) << c.what;
        EXPECT_EQ(qAlpha(img.pixel(31, 20)) > 0, c.outsideLit) << c.what;
        // The square itself is knocked out: no red remains in its middle.
        EXPECT_EQ(qRed(img.pixel(20, 20)), qGreen(img.pixel(20, 20))) << c.what;
    }
}

namespace {

// A shadow filter in opaque black, 3 px to the right; no blur unless asked.
SwfFilter dropShadow(bool inner, bool knockout, bool hideObject)
{
    SwfFilter f;
    f.type = SwfFilter::DropShadow;
    f.color = Qt::black;
    f.blurX = f.blurY = 1;
    f.distance = 3;
    f.angle = 0;
    f.inner = inner;
    f.knockout = knockout;
    f.compositeSource = !hideObject;
    return f;
}

} // namespace

// Where each kind of shadow leaves the shape, its shadow, or nothing: in the
// square's middle, just inside its left edge (which the shadow of what lies
// around the square covers), just outside its right edge (which the outer
// shadow covers) and just outside its left edge (which nothing covers).
TEST(SwfFilterRules, AShadowLiesWhereItsKindPutsIt)
{
    constexpr QRgb Red = 0xFFFF0000u, Black = 0xFF000000u, Clear = 0;
    struct Case {
        const char *what;
        bool inner, knockout, hideObject;
        QRgb middle, insideLeft, outsideRight, outsideLeft;
    } cases[] = {
        {"outer: behind the shape", false, false, false, Red, Red, Black, Clear},
        {"outer knocked out: only around the shape", false, true, false, Clear, Clear, Black, Clear},
        {"outer with the shape hidden: the whole shadow", false, false, true, Black, Clear, Black, Clear},
        {"outer knocked out and hidden: still only around it", false, true, true, Clear, Clear, Black, Clear},
        {"inner: over the shape, inside it", true, false, false, Red, Black, Clear, Clear},
        {"inner knocked out: the shadow inside alone", true, true, false, Clear, Black, Clear, Clear},
        {"inner with the shape hidden: the shadow inside alone", true, false, true, Clear, Black, Clear, Clear},
    };
    for (const Case &c : cases) {
        const QImage img = filteredSquare(dropShadow(c.inner, c.knockout, c.hideObject));
        EXPECT_EQ(img.pixel(20, 20), c.middle) << c.what;
        EXPECT_EQ(img.pixel(11, 20), c.insideLeft) << c.what;
        EXPECT_EQ(img.pixel(31, 20), c.outsideRight) << c.what;
        EXPECT_EQ(img.pixel(8, 20), c.outsideLeft) << c.what;
    }
}

// Strength scales how much of the blurred shadow there is, up to all of it,
// and the colour's alpha then takes its share: a glow (a shadow that stays
// put) a box of 3 wide gives a third just past the edge.
TEST(SwfFilterRules, StrengthScalesTheShadowUpToAllOfItBeforeItsColoursAlpha)
{
    struct Case {
        const char *what;
        double strength;
        int colourAlpha;
        int edgeAlpha, pastEdgeAlpha; // 1 and 2 px outside the right edge
    } cases[] = {
        {"a third just past the edge", 1, 255, 85, 0},
        {"twice as strong", 2, 255, 170, 0},
        {"strong enough for all of it", 5, 255, 255, 0},
        {"all of it in a colour half clear", 5, 128, 128, 0},
        {"none", 0, 255, 0, 0},
    };
    for (const Case &c : cases) {
        SwfFilter f = dropShadow(false, false, false);
        f.type = SwfFilter::Glow;
        f.distance = 0;
        f.blurX = f.blurY = 3;
        f.strength = c.strength;
        f.color = QColor(0, 0, 255, c.colourAlpha);
        const QImage img = filteredSquare(f);
        EXPECT_NEAR(qAlpha(img.pixel(30, 20)), c.edgeAlpha, 1) << c.what;
        EXPECT_EQ(qAlpha(img.pixel(31, 20)), c.pastEdgeAlpha) << c.what;
        EXPECT_EQ(img.pixel(20, 20), 0xFFFF0000u) << c.what; // the shape over its glow
    }
}
