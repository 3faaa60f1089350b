// The colours a gradient runs through: the first stop's colour before it,
// the last's past the end, runs between stops of rising ratios; of stops
// sharing a ratio the later begins the next run; linear-RGB gradients run
// in linear light.
#include "player/SwfGradientRamp.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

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
        const QColor got = SwfGradientRamp::colours(c.g)[size_t(c.ratio)];
        EXPECT_EQ(got.rgba(), c.expected.rgba())
            << c.what << ": got " << got.red() << "," << got.green() << "," << got.blue() << "," << got.alpha();
    }
}
