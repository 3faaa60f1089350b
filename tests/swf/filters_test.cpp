#include "SWFTestUtil.h"
#include "swf/SWFFilters.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {
template <typename F, typename W>
std::string bytesOf(const F &f, W write)
{
    mdlSWFTag b;
    write(b, f);
    return hexOf(b.bytes());
}

template <typename F, typename W>
std::string lastByte(const F &f, W write)
{
    const std::string all = bytesOf(f, write);
    return all.substr(all.size() - 2);
}
} // namespace

TEST(SWFFilterRecords, DropShadowExactBytesAndSignedForms)
{
    SWFDropShadowFilter f;
    f.DropShadowColor = 0x0000FF;
    f.DropShadowColorA = 50;
    f.BlurX = f.BlurY = 4;
    f.Angle = 45;
    f.Distance = 4;
    f.Strength = 1;
    f.Passes = 1;
    f.blInner = true;
    EXPECT_EQ(bytesOf(f, WriteDropShadowFilter),
              "00 FF 00 00 7F 00 00 04 00 00 00 04 00 10 C9 00 00 00 00 04 00 00 01 81");
    f.BlurX = -1;
    f.Angle = -45;
    f.Distance = -0.5f;
    f.blInner = false;
    f.blKnockout = f.blCompositeSource = true;
    EXPECT_EQ(bytesOf(f, WriteDropShadowFilter),
              "00 FF 00 00 7F 00 00 FF FF 00 00 04 00 F0 36 FF FF 00 80 FF FF 00 01 61");
}

TEST(SWFFilterRecords, PassesStayInTheirField)
{
    struct Case {
        int passes;
        const char *blurEnd, *glowFlags, *bevelFlags;
    } cases[] = {
        {1, "08", "01", "01"},
        {2, "10", "02", "02"},
        {31, "F8", "1F", "0F"},
        // Wider than the field: kept at its largest, never setting the flags.
        {255, "F8", "1F", "0F"},
        {-3, "00", "00", "00"},
    };
    for (const auto &c : cases) {
        SWFBlurFilter blur;
        blur.Passes = c.passes;
        EXPECT_EQ(lastByte(blur, WriteBlurFilter), c.blurEnd) << c.passes;
        SWFGlowFilter glow;
        glow.Passes = c.passes;
        EXPECT_EQ(lastByte(glow, WriteGlowFilter), c.glowFlags) << c.passes;
        SWFBevelFilter bevel;
        bevel.Passes = c.passes;
        EXPECT_EQ(lastByte(bevel, WriteBevelFilter), c.bevelFlags) << c.passes;
    }
}

TEST(SWFFilterRecords, BevelWritesTheHighlightFirst)
{
    SWFBevelFilter f;
    f.HighlightColor = 0x112233;
    f.HighlightColorA = 100;
    f.ShadowColor = 0x445566;
    f.ShadowColorA = 0;
    f.blOnTop = true;
    f.blInner = true;
    f.Strength = 2.5f;
    EXPECT_EQ(bytesOf(f, WriteBevelFilter), "03 33 22 11 FF 66 55 44 00 00 00 00 00 00 00 00 00 "
                                            "00 00 00 00 00 00 00 00 80 02 90");
}

TEST(SWFFilterRecords, ConvolutionWritesColumnsTimesRowsValues)
{
    SWFConvolutionFilter f;
    f.MatrixX = 3;
    f.MatrixY = 2;
    f.Divisor = 1;
    f.Matrix = {1, 2, 3, 4}; // shorter than 3 × 2: the rest is 0
    f.DefaultColor = 0xFF;
    f.DefaultColorA = 100;
    f.blClamp = true;
    mdlSWFTag b;
    WriteConvolutionFilter(b, f);
    SWFReader r(b.bytes());
    EXPECT_EQ(r.GetUI(1), 5u);
    EXPECT_EQ(r.GetUI(1), 3u);
    EXPECT_EQ(r.GetUI(1), 2u);
    EXPECT_EQ(r.GetFloat(), 1.0f);
    EXPECT_EQ(r.GetFloat(), 0.0f);
    const float want[] = {1, 2, 3, 4, 0, 0};
    for (float v : want)
        EXPECT_EQ(r.GetFloat(), v);
    EXPECT_EQ(r.GetUI(4), 0xFF0000FFu);
    EXPECT_EQ(r.GetUI(1), 0x02u);
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(b.size(), 3 + 8 + 24 + 5);
}

TEST(SWFFilterRecords, ListOrderIsFixed)
{
    SWFFilterSet s;
    s.blBlur = true;
    s.blColorMatrix = true;
    s.blGlow = true;
    s.blDropShadow = true;
    s.blBevel = true;
    s.blConvolution = true;
    s.fltConvolution.MatrixX = s.fltConvolution.MatrixY = 1;
    mdlSWFTag b;
    WriteFilterList(b, s);
    SWFReader r(b.bytes());
    EXPECT_EQ(r.GetUI(1), 6u);
    const std::pair<int, int> order[] = {{6, 80}, {5, 2 + 8 + 4 + 5}, {3, 27}, {0, 23}, {2, 15}, {1, 9}};
    for (auto [id, size] : order) {
        EXPECT_EQ(int(r.GetUI(1)), id);
        r.GetBytes(size);
    }
    EXPECT_TRUE(r.atEnd());

    SWFFilterSet two;
    two.blBlur = two.blColorMatrix = true;
    mdlSWFTag c;
    WriteFilterList(c, two);
    EXPECT_EQ(c.at(0), 2);
    EXPECT_EQ(c.at(1), 6);
    EXPECT_EQ(c.at(82), 1);
}
