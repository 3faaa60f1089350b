// Alpha and erase act on the layer that encloses them: inside a clip drawn
// as a layer of its own they set or cut the layer's alpha over the item's
// box (beyond it the layer stays as it is); with no such layer around them
// they leave no mark at all.
#include "TestSupport.h"
#include "SwfBuilder.h"

using namespace vantor;
using namespace vantor::test;
using namespace swfb;

namespace {

constexpr int kNormal = 0, kLayer = 2, kAlpha = 11, kErase = 12;

// A blue square (0..1000 twips) under a clip of the given mode holding a red
// square (0..1000) and, over its left half, a half-opaque grey square drawn
// with the child's mode.
QImage layered(int clipMode, int childMode)
{
    Place3 child;
    child.depth = 2;
    child.charId = 3;
    child.blend = childMode;
    Place3 clip;
    clip.depth = 2;
    clip.charId = 10;
    clip.blend = clipMode;
    const QByteArray swf = movie(background(Qt::white) + rectShape(1, Qt::blue, 0, 0, 1000, 1000)
                                 + rectShape(2, Qt::red, 0, 0, 1000, 1000)
                                 + rectShape(3, QColor(128, 128, 128, 128), 0, 0, 500, 1000)
                                 + sprite(10, 1, place(2, 1) + child.bytes() + showFrame()) + place(1, 1)
                                 + clip.bytes() + showFrame(),
                                 1000, 1000);
    return renderMovie(swf, {50, 50});
}

} // namespace

TEST(SwfLayerBlendRules, AlphaAndEraseActOnTheirLayerOverTheirBoxOnly)
{
    const QColor halfRedOnBlue(128, 0, 127);
    struct Case {
        const char *what;
        int clipMode, childMode;
        QColor left, right; // over the grey square's half, and beyond it
    } cases[] = {
        {"alpha in a layer halves the layer under it", kLayer, kAlpha, halfRedOnBlue, Qt::red},
        {"erase in a layer cuts half the layer away", kLayer, kErase, halfRedOnBlue, Qt::red},
        {"alpha with no layer leaves no mark", kNormal, kAlpha, Qt::red, Qt::red},
        {"erase with no layer leaves no mark", kNormal, kErase, Qt::red, Qt::red},
    };
    for (const Case &c : cases) {
        const QImage img = layered(c.clipMode, c.childMode);
        EXPECT_TRUE(regionIs(img, QRect(2, 2, 20, 46), c.left, 3)) << c.what;
        EXPECT_TRUE(regionIs(img, QRect(28, 2, 20, 46), c.right, 3)) << c.what;
    }
}
