// The one rounding rule: halves to even, and at the 32-bit ends the nearest
// end, NaN 0 — the same whichever way a value is converted.
#include "foundation/RoundHalfEven.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace vantor;

namespace {

TEST(RoundHalfEven, Int32RoundsHalvesToEvenAndKeepsToTheRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Near the ends the even rule and the range meet. 2147483646.5 lies halfway and goes to the
    // even 2147483646, while 2147483646.6 is nearer to INT32_MAX. -2147483647.5 rounds to the even
    // -2147483648, which is INT32_MIN itself.
    const struct {
        double value;
        int32_t rounded;
    } cases[] = {
        {0.5, 0},           {1.5, 2},           {2.5, 2},          {-0.5, 0},        {-1.5, -2},
        {-2.5, -2},         {2.4999, 2},        {2.5001, 3},       {-0.3, 0},        {65535.5, 65536},
        {2147483646.5, 2147483646},             {2147483646.6, INT32_MAX},            {2147483647.0, INT32_MAX},
        {2147483647.5, INT32_MAX},              {1e12, INT32_MAX}, {inf, INT32_MAX}, {-2147483647.5, -2147483648},
        {-2147483648.0, INT32_MIN},             {-2147483648.5, INT32_MIN},           {-1e12, INT32_MIN},
        {-inf, INT32_MIN},  {nan, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoundHalfEvenInt32(c.value), c.rounded) << c.value;
}

TEST(RoundHalfEven, Int32AgreesWithTheRuleOnEveryQuarterNearTheEnds)
{
    // Quarter steps from -4000 to 4000 reach 1000 either side of each base, so the last two bases
    // cross the 32-bit ends. Doubles hold quarters of this size exactly, so the halves are true
    // halves.
    for (double base : {0.0, 1048576.0, 2147483000.0, -2147483000.0})
        for (int i = -4000; i <= 4000; ++i) {
            const double v = base + i * 0.25;
            const double r = NearestHalfEven(v);
            // The range is tested before the cast, because converting an out-of-range double to
            // int32_t is undefined.
            const int32_t expected = r >= 2147483647.0 ? INT32_MAX : r <= -2147483648.0 ? INT32_MIN : int32_t(r);
            ASSERT_EQ(RoundHalfEvenInt32(v), expected) << v;
        }
}

} // namespace
