// MATRIX, CXFORMWITHALPHA, clip action and button condition records.
#include "SWFTestUtil.h"
#include "swf/mdlSWFTag.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

TEST(SWFRecords, MatrixFromTheEditorsTerms)
{
    struct Case {
        const char *what;
        float sx, sy, rot;
        SWFPoint tr, pivot;
        float kx, ky;
        SWFMatrix m;
        bool hasScale, hasRotate;
        int scaleBits, rotateBits;
    } cases[] = {
        {"identity", 1, 1, 0, {0, 0}, {0, 0}, 0, 0, {}, false, false, 0, 0},
        {"scale 2 about a pivot", 2, 2, 0, {1000, 2000}, {10, 20}, 0, 0,
         {131072, 131072, 0, 0, 980, 1960}, true, false, 19, 0},
        {"90 degrees", 1, 1, 90, {0, 0}, {0, 0}, 0, 0, {0, 0, 65536, -65536, 0, 0}, true, true, 1, 18},
        {"skew x 0.5", 1, 1, 0, {0, 0}, {0, 0}, 0.5f, 0, {65536, 65536, 0, 32768, 0, 0}, false, true, 0, 17},
        // Terms beyond what 31 bits hold are kept at the largest that fit.
        {"scale 40000", 40000, 40000, 0, {0, 0}, {0, 0}, 0, 0,
         {SB31Max, SB31Max, 0, 0, 0, 0}, true, false, 31, 0},
        {"scale -40000", -40000, -40000, 0, {0, 0}, {0, 0}, 0, 0,
         {SB31Min, SB31Min, 0, 0, 0, 0}, true, false, 31, 0},
    };
    for (const auto &c : cases) {
        mdlSWFTag b;
        b.WriteMatrix(c.sx, c.sy, c.rot, c.tr, c.pivot, c.kx, c.ky);
        EXPECT_EQ(mdlSWFTag::ComputeMatrix(c.sx, c.sy, c.rot, c.tr, c.pivot, c.kx, c.ky), c.m) << c.what;
        SWFReader r(b.bytes());
        EXPECT_EQ(r.GetBits(1), c.hasScale ? 1u : 0u) << c.what;
        if (c.hasScale)
            EXPECT_EQ(int(r.GetBits(5)), c.scaleBits) << c.what;
        SWFReader all(b.bytes());
        EXPECT_EQ(all.ReadMatrixRecord(), c.m) << c.what;
        EXPECT_EQ(all.BytePos + (all.BitPos == 7 ? 0 : 1), b.size()) << c.what;
        // The record from ready values writes the same bits.
        mdlSWFTag again;
        again.WriteMatrixRecord(c.m);
        if (c.hasScale == (c.m.ScaleX != 65536 || c.m.ScaleY != 65536))
            EXPECT_EQ(hexOf(again.bytes()), hexOf(b.bytes())) << c.what;
        (void)c.rotateBits;
        (void)c.hasRotate;
    }
    mdlSWFTag id;
    id.WriteMatrix(1, 1, 0, {}, {}, 0, 0);
    EXPECT_EQ(hexOf(id.bytes()), "02 00");
    mdlSWFTag rec;
    rec.WriteMatrixRecord(SWFMatrix{});
    EXPECT_EQ(hexOf(rec.bytes()), "02 00");
}

TEST(SWFRecords, NinetyDegreesKeepsAZeroScalePartAndAnEighteenBitRotatePart)
{
    mdlSWFTag b;
    b.WriteMatrix(1, 1, 90, {}, {}, 0, 0);
    SWFReader r(b.bytes());
    EXPECT_EQ(r.GetBits(1), 1u);
    const int ns = int(r.GetBits(5));
    EXPECT_EQ(r.GetSBits(ns), 0);
    EXPECT_EQ(r.GetSBits(ns), 0);
    EXPECT_EQ(r.GetBits(1), 1u);
    EXPECT_EQ(r.GetBits(5), 18u);
    EXPECT_EQ(r.GetSBits(18), 65536);
    EXPECT_EQ(r.GetSBits(18), -65536);
}

TEST(SWFRecords, ColourTransformWidthsAndClamps)
{
    struct Case {
        SWFColorTransform t;
        SWFColorTransform readBack;
        const char *bytes;
    } cases[] = {
        {{}, {}, "00"},
        // HasAdd 0, HasMult 1, width 10: 256 256 256 128.
        {{256, 256, 256, 128, 0, 0, 0, 0}, {256, 256, 256, 128, 0, 0, 0, 0}, "69 00 40 10 02 00"},
        {{256, 256, 256, 256, 0, 0, 0, -1}, {256, 256, 256, 256, 0, 0, 0, -1}, "84 40"},
        // 100 times and an add of 70000 do not fit 15 bits: kept at the edge.
        {{25600, 256, 256, 256, 70000, 0, 0, -70000},
         {SB15Max, 256, 256, 256, SB15Max, 0, 0, SB15Min}, nullptr},
    };
    for (const auto &c : cases) {
        mdlSWFTag b;
        b.WriteCXFormWithAlpha(c.t);
        if (c.bytes)
            EXPECT_EQ(hexOf(b.bytes()), std::string(c.bytes));
        SWFReader r(b.bytes());
        EXPECT_EQ(r.ReadCXFormWithAlpha(), c.readBack);
        EXPECT_EQ(r.BytePos + (r.BitPos == 7 ? 0 : 1), b.size());
    }
}

TEST(SWFRecords, ClipActionAndButtonConditionRecords)
{
    const QByteArray ten(10, '\x07');
    {
        TargetVersion tv(6);
        mdlSWFTag b;
        b.WriteClipActionRecord(0x20000, ten, 13);
        EXPECT_EQ(hexOf(b.bytes().left(9)), "00 00 02 00 0C 00 00 00 0D");
        EXPECT_EQ(b.bytes().mid(9, 10), ten);
        EXPECT_EQ(b.bytes().size(), 20);
        EXPECT_EQ(b.bytes().back(), '\0');
    }
    {
        TargetVersion tv(5);
        mdlSWFTag b;
        b.WriteClipActionRecord(0x0001, ten, 0);
        EXPECT_EQ(hexOf(b.bytes().left(6)), "01 00 0B 00 00 00");
        EXPECT_EQ(b.bytes().size(), 2 + 4 + 10 + 1);
    }
    mdlSWFTag b;
    b.WriteButtonCondAction(0x100, QByteArray("\x06\x07\x06", 3), 13);
    EXPECT_EQ(hexOf(b.bytes()), "08 00 00 1B 06 07 06 00");
}
