// The bounds of a placed item as scripts read them (_width, _height):
// corners land on whole twips the way Flash Player computes them.
#include "player/SwfDisplayList.h"
#include "player/SwfDisplayTransform.h"

#include <gtest/gtest.h>

using namespace vantor;

TEST(SwfDisplayTransform, BoundsRoundEachProductOfTheMatrix)
{
    // A flipped item scaled to -321 % by 123 % and turned 27 degrees: adding
    // the products before rounding would give 10937 twips of height.
    SwfDisplayItem item;
    item.matrix = QTransform(-1, 0, 0, 1, 2460, 6420);
    SwfDisplayTransform::setXScale(item, -3.21);
    SwfDisplayTransform::setYScale(item, 1.23);
    SwfDisplayTransform::setRotation(item, -333);
    const QRectF local(QPointF(-2000, -2040), QPointF(2000, 2621));
    const QRectF b = SwfDisplayTransform::mapBounds(item.matrix, local);
    EXPECT_EQ(b.width(), 14043);
    EXPECT_EQ(b.height(), 10938);
    // Whole products stay whole: a plain scale gives the exact extent.
    const QRectF plain = SwfDisplayTransform::mapBounds(QTransform(0.5, 0, 0, 2, 10, 20), local);
    EXPECT_EQ(plain, QRectF(QPointF(-990, -4060), QPointF(1010, 5262)));
}
