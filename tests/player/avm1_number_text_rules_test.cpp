// Numbers as text and texts as numbers the way Flash Player does it: its own
// digit-by-digit writing with 15 significant digits (and its rounding slips),
// and its reading of decimal, hex and octal texts by movie version. What
// scripts see of the same rules is in cases/avm1_number_text_rules.cases.
#include "Avm1Support.h"

#include "player/SwfAvm1Value.h"

#include <cmath>
#include <limits>

using namespace vantor;
using namespace avm1test;

namespace {

struct Written {
    double value;
    const char *text;
};

struct Read {
    const char *text;
    const char *asNumber[4]; // SWF 4, 5, 6 and 7
};

} // namespace

TEST(Avm1NumberText, NumbersAreWrittenWithThePlayersDigits)
{
    const double inf = std::numeric_limits<double>::infinity();
    const Written rows[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {std::nan(""), "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
        {-990.123, "-990.123"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {M_PI, "3.14159265358979"},
        {4294967296.0, "4294967296"},
        {-2147483649.0, "-2147483649"},
        // The exponent form from 1e15 up, the plain one down to 0.00001.
        {999999999999999.0, "999999999999999"},
        {1e15, "1e+15"},
        {-1e15, "-1e+15"},
        {1e21, "1e+21"},
        {123456789012345680000.0, "1.23456789012346e+20"},
        {1e-5, "0.00001"},
        {2.5e-5, "0.000025"},
        {0.999e-5, "9.99e-6"},
        {-0.000001, "-1e-6"},
        {1.5e-7, "1.5e-7"},
        // The player's digits: each truncated off a shifted value, the 16th
        // rounding the 15th, so a few values come out unlike exact rounding.
        {0.8000000000000005, "0.800000000000001"},
        {0.8300000000000005, "0.83"},
        {100000.12345678912, "100000.123456789"},
        {9.999999999999999, "10"},
        {std::numeric_limits<double>::max(), "1.79769313486231e+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247e-324"},
        {1e-320, "9.99988867182684e-321"},
        // Its slips where a carry runs out of room.
        {9999999999999996.0, "1e+16"},
        {-9999999999999996.0, "-e+16"},
        {0.000009999999999999996, "1e-5"},
        {-0.000009999999999999996, "-10e-6"},
        {0.00009999999999999996, "0.0001"},
    };
    for (const Written &r : rows)
        EXPECT_EQ(SwfAvm1Value::numberToString(r.value), QString::fromLatin1(r.text)) << r.text;
}

TEST(Avm1NumberText, TextsAreReadAsNumbersByVersion)
{
    // Up to SWF 4 the number a text begins with, or 0; from SWF 5 the whole
    // text must be the number (blanks may lead) or it is NaN; from SWF 6
    // "0x" opens a 32-bit hex number and a "0" with octal digits only an
    // octal one, neither with blanks in front nor a sign before "0x".
    const Read rows[] = {
        {"12", {"12", "12", "12", "12"}},
        {" \t12", {"12", "12", "12", "12"}},
        {"\r\n12", {"12", "12", "12", "12"}},
        {"\f12", {"0", "NaN", "NaN", "NaN"}}, // the player's blanks are four only
        {"12 ", {"12", "NaN", "NaN", "NaN"}},
        {"12abc", {"12", "NaN", "NaN", "NaN"}},
        {"abc", {"0", "NaN", "NaN", "NaN"}},
        {"", {"0", "NaN", "NaN", "NaN"}},
        {"Infinity", {"0", "NaN", "NaN", "NaN"}},
        {"1e3", {"1000", "1000", "1000", "1000"}},
        {"1e", {"1", "1", "1", "1"}},
        {"1e+", {"1", "1", "1", "1"}},
        {".", {"0", "0", "0", "0"}},
        {"+.5", {"0.5", "0.5", "0.5", "0.5"}},
        {"1.2.3", {"1.23", "NaN", "NaN", "NaN"}},
        {"1e400", {"Infinity", "Infinity", "Infinity", "Infinity"}},
        {"0x1A", {"0", "NaN", "26", "26"}},
        {"0X1a", {"0", "NaN", "26", "26"}},
        {"-0x1A", {"0", "NaN", "NaN", "NaN"}},
        {" 0x1A", {"0", "NaN", "NaN", "NaN"}},
        {"0x", {"0", "NaN", "NaN", "NaN"}},
        {"0xFFFFFFFF", {"0", "NaN", "-1", "-1"}},
        {"0x100000001", {"0", "NaN", "1", "1"}},
        {"010", {"10", "10", "8", "8"}},
        {"-010", {"-10", "-10", "-8", "-8"}},
        {"08", {"8", "8", "8", "8"}},
        {" 010", {"10", "10", "10", "10"}},
    };
    constexpr int FirstVersion = 4;
    for (const Read &r : rows)
        for (int version = FirstVersion; version < FirstVersion + 4; ++version)
            EXPECT_EQ(SwfAvm1Value::numberToString(SwfAvm1Value::parseNumber(QString::fromLatin1(r.text), version)),
                      QString::fromLatin1(r.asNumber[version - FirstVersion]))
                << '"' << r.text << "\" in SWF " << version;
}

TEST(Avm1NumberText, ADecimalTextIsTheSumOfItsShiftedDigits)
{
    // The player adds each digit at its place; the sums of these texts are
    // the nearest doubles, so a script comparing them with literals agrees.
    for (const char *t : {"0.3", "1.23", "0.1", "123.456", "1e-7"})
        EXPECT_EQ(SwfAvm1Value::parseNumber(QString::fromLatin1(t), 6), QString::fromLatin1(t).toDouble()) << t;
}

