// The colours a gradient runs through: the first stop's colour before it,
// the last's past the end, runs between stops of rising ratios; of stops
// sharing a ratio the later begins the next run; linear-RGB gradients run
// in linear light.
#include "player/SwfGradientRamp.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

// Checks the steps from a gradient's stops to the colour at a point, one function per test:
// colours() fills a table of 256 entries, placeAt() finds a point's place along the gradient,
// spreadPlace() folds that place into 0 to 1 and entryAt() picks a table entry for it. Two more
// tests cover the stored focal ratio and the stops handed to the painter. The tests share nothing
// but this builder, which leaves interpolation at 0 unless a case asks for 1, linear light.
SwfGradient gradient(std::initializer_list<SwfGradient::Stop> stops, int interpolation = 0)
{
    SwfGradient g;
    g.interpolation = interpolation;
    g.stops = stops;
    return g;
}

const QColor kPink(230, 82, 88), kBlue(2, 128, 205), kRed(252, 77, 77), kNavy(0, 82, 155);

} // namespace

TEST(SwfGradientRampRules, EachRatioTakesTheRunThatSpansIt)
{
    // In the case with stops out of order, the run from 0 to 200 is not cut short by the stop at
    // 100: 150 is three quarters of the way to white, and 0.75 * 255 gives 191. In linear light,
    // half of white's light is about 0.7354 as an sRGB value, and 0.7354 * 255 rounds to 188
    // instead of 127.
    struct Case {
        const char *what;
        SwfGradient g;
        int ratio;
        QColor expected;
    } cases[] = {
        {"before the first stop", gradient({{64, kBlue}, {192, kRed}}), 10, kBlue},
        {"past the last stop", gradient({{64, kBlue}, {192, kRed}}), 250, kRed},
        {"half way", gradient({{0, Qt::black}, {254, QColor(254, 254, 254)}}), 127, QColor(127, 127, 127)},
        {"at a stop", gradient({{0, kBlue}, {100, kRed}, {200, kNavy}}), 100, kRed},
        {"first of a shared first ratio is passed over", gradient({{0, kPink}, {0, kBlue}, {255, kRed}, {255, kNavy}}), 0,
         kBlue},
        {"last of a shared last ratio is passed over", gradient({{0, kPink}, {0, kBlue}, {255, kRed}, {255, kNavy}}), 255,
         kRed},
        {"below a shared ratio: the first stop", gradient({{70, kPink}, {70, kBlue}, {140, kRed}, {140, kNavy}}), 69,
         kPink},
        {"at a shared ratio: the run that begins there", gradient({{70, kPink}, {70, kBlue}, {140, kRed}, {140, kNavy}}),
         70, kBlue},
        {"past a shared last ratio: the last stop", gradient({{70, kPink}, {70, kBlue}, {140, kRed}, {140, kNavy}}), 141,
         kNavy},
        {"a stop below the ratio reached only runs on past it",
         gradient({{0, Qt::black}, {200, Qt::white}, {100, kRed}, {255, kBlue}}), 150, QColor(191, 191, 191)},
        {"one stop fills everything", gradient({{128, kRed}}), 3, kRed},
        {"linear light: black to white is lighter half way", gradient({{0, Qt::black}, {254, Qt::white}}, 1), 127,
         QColor(188, 188, 188)},
        {"alpha runs on its own", gradient({{0, QColor(255, 0, 0, 0)}, {254, QColor(255, 0, 0, 254)}}), 127,
         QColor(255, 0, 0, 127)},
    };
    for (const Case &c : cases) {
        // The ratio is the table index itself, so a case must keep it within 0 to 255. Comparing
        // rgba() checks eight bits a channel, alpha included.
        const QColor got = SwfGradientRamp::colours(c.g)[size_t(c.ratio)];
        EXPECT_EQ(got.rgba(), c.expected.rgba())
            << c.what << ": got " << got.red() << "," << got.green() << "," << got.blue() << "," << got.alpha();
    }
}

// Where a point of the gradient square falls along the gradient: the square
// is 16384 units from its centre to the rim; a focal gradient measures the
// share of the way from its focus to the rim through the point.
TEST(SwfGradientRampRules, APointsPlaceAlongTheGradient)
{
    // Linear places are (x + 16384) / 32768 and ignore y, so x = 32768 gives 1.5. Focal 0.5 puts
    // the focus at x = 8192: the centre is 8192 from it and the rim that way 24576, hence a third.
    // A focal of 1 is held to 0.98, a focus at 16056.32, so 16220.16 is half way from there to the
    // rim.
    struct Case {
        const char *what;
        int type;
        double focal;
        QPointF point;
        double expected;
    } cases[] = {
        {"linear: the left end", SwfFillStyle::Linear, 0, {-16384, 500}, 0},
        {"linear: the middle", SwfFillStyle::Linear, 0, {0, -9000}, 0.5},
        {"linear: past the right end", SwfFillStyle::Linear, 0, {32768, 0}, 1.5},
        {"radial: the centre", SwfFillStyle::Radial, 0, {0, 0}, 0},
        {"radial: half way out on a slant", SwfFillStyle::Radial, 0, {4915.2, 6553.6}, 0.5},
        {"radial: twice the radius", SwfFillStyle::Radial, 0, {0, -32768}, 2},
        {"focal: the focus itself", SwfFillStyle::Focal, 0.5, {8192, 0}, 0},
        {"focal: the rim beyond the focus", SwfFillStyle::Focal, 0.5, {16384, 0}, 1},
        {"focal: half way from the focus to the near rim", SwfFillStyle::Focal, 0.5, {12288, 0}, 0.5},
        {"focal: half way from the focus to the far rim", SwfFillStyle::Focal, 0.5, {-4096, 0}, 0.5},
        {"focal: the centre lies a third of the way back", SwfFillStyle::Focal, 0.5, {0, 0}, 1.0 / 3},
        {"focal: the top of the rim", SwfFillStyle::Focal, -0.25, {0, 16384}, 1},
        {"focal: past the rim", SwfFillStyle::Focal, 0.5, {24576, 0}, 2},
        {"focal at the rim stops at 0.98", SwfFillStyle::Focal, 1, {16384, 0}, 1},
        {"focal at the rim: a point past the limit", SwfFillStyle::Focal, 1, {16220.16, 0}, 0.5},
        {"focal at the far rim stops at -0.98", SwfFillStyle::Focal, -1, {-16220.16, 0}, 0.5},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(SwfGradientRamp::placeAt(c.type, c.focal, c.point), c.expected, 1e-9) << c.what;
}

TEST(SwfGradientRampRules, TheSpreadFoldsThePlaceAndEachEntryCoversA256th)
{
    // Pad clamps, Repeat keeps the fraction above the whole number below (-0.25 becomes 0.75), and
    // Reflect runs back and forth with a period of 2: 3.75 is 1.75 into its period, and 2 - 1.75
    // gives 0.25.
    constexpr int Pad = 0, Reflect = 1, Repeat = 2;
    struct Case {
        double t;
        int spread;
        double folded;
    } cases[] = {
        {-0.25, Pad, 0},       {0.25, Pad, 0.25},      {1.75, Pad, 1},          {-0.25, Reflect, 0.25},
        {0.25, Reflect, 0.25}, {1.25, Reflect, 0.75},  {2.25, Reflect, 0.25},   {3.75, Reflect, 0.25},
        {-0.25, Repeat, 0.75}, {1.25, Repeat, 0.25},   {2.75, Repeat, 0.75},    {7.0, Repeat, 0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(SwfGradientRamp::spreadPlace(c.t, c.spread), c.folded, 1e-12) << c.t << " spread " << c.spread;
    // The entry is t * 256 cut to a whole number and held to 0 to 255. Without that limit t = 1
    // would give 256, one past the table.
    const struct {
        double t;
        int entry;
    } entries[] = {{0, 0}, {0.9 / 256, 0}, {1.0 / 256, 1}, {0.5, 128}, {255.99 / 256, 255}, {1, 255}, {-0.1, 0}};
    for (const auto &e : entries)
        EXPECT_EQ(SwfGradientRamp::entryAt(e.t), e.entry) << e.t;
}

TEST(SwfGradientRampRules, AFocalRatioIsKeptIn256thsCutTowardZero)
{
    // 0.9 * 256 is 230.4 and is kept as 230. The negative case tells cutting from rounding down:
    // -252.16 must become -252, not -253. Values outside -1 to 1 are clamped, and NaN becomes 0.
    const struct {
        double ratio, stored;
    } cases[] = {{0.9, 230.0 / 256}, {0.985, 252.0 / 256}, {-0.985, -252.0 / 256}, {0.003, 0},
                 {1.5, 1},           {-7, -1},             {0.5, 0.5},             {std::nan(""), 0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(SwfGradientRamp::storedFocal(c.ratio), c.stored) << c.ratio;
}

// The painter's gradient shows the entries flat: the colour just inside an
// entry and just before its end is the entry's own.
TEST(SwfGradientRampRules, SteppedStopsHoldEachEntryFlat)
{
    SwfGradientRamp::Colours colours;
    // Every entry gets a colour of its own, so a stop that took its neighbour's colour would show.
    for (int k = 0; k < SwfGradientRamp::Entries; ++k)
        colours[size_t(k)] = QColor(k, 255 - k, 0);
    const QGradientStops stops = SwfGradientRamp::steppedStops(colours);
    // Two stops an entry, one at its start and one just before its end. The indexing below relies
    // on this count.
    ASSERT_EQ(stops.size(), 2 * SwfGradientRamp::Entries);
    EXPECT_EQ(stops.first().first, 0.0);
    EXPECT_EQ(stops.last().first, 1.0);
    // Strictly rising, so an entry's closing stop has to lie a little before the next one's
    // opening stop, and not on it.
    for (qsizetype i = 1; i < stops.size(); ++i)
        ASSERT_LT(stops[i - 1].first, stops[i].first) << i;
    // Entry k owns stops 2k and 2k + 1; for k = 77 the second lies within 1e-12 of 78 / 256.
    for (int k : {0, 1, 77, 128, 255}) {
        EXPECT_EQ(stops[2 * k].second, colours[size_t(k)]) << k;
        EXPECT_EQ(stops[2 * k + 1].second, colours[size_t(k)]) << k;
        EXPECT_NEAR(stops[2 * k + 1].first, (k + 1.0) / 256, 1e-12) << k;
    }
}
