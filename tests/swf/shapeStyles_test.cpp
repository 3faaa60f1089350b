// Fill and line styles: the bytes the format fixes, the version rules, and
// the line-width margins.
#include "SWFTestUtil.h"
#include "ShapeDecoder.h"
#include "swf/SWFStyleArrays.h"
#include "swf/clsSWFTFillBmpClippedTiled.h"
#include "swf/clsSWFTFillFocalRadial.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTFillStyleBitmap.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/clsSWFTagDefineBitsLossless.h"

#include <functional>

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {

// Colour i carries its own index in the low byte, so the last record read back shows which colours
// were kept. Mode 3 is passed here as well, so the focal body has to be reachable as a
// clsSWFTFillLinearRadial.
std::shared_ptr<clsSWFTFillStyle> gradient(int mode, int colours)
{
    auto f = std::make_shared<clsSWFTFillStyle>();
    f->setFillMode(mode);
    auto &g = f->body<clsSWFTFillLinearRadial>();
    for (int i = 0; i < colours; ++i) {
        g.ColorTbl.push_back(0xFF000000u | uint32_t(i));
        // Integer division spreads the positions over 0 to 255: three colours give 0, 127, 255 and
        // four give 0, 85, 170, 255. The max keeps a single colour from dividing by zero.
        g.ColorPosTbl.push_back(uint32_t(i * 255 / std::max(1, colours - 1)));
    }
    g.GradScaleX = g.GradScaleY = 0.5f;
    g.GradCenterX = 1000;
    g.GradCenterY = 2000;
    return f;
}

QByteArray fillBytes(const SWFFill &f, int version, const SWFFill *end = nullptr)
{
    mdlSWFTag out;
    f.Save(out, version, end);
    return out.bytes();
}

DecodedFill decodeFill(const QByteArray &bytes, int version)
{
    SWFReader r(bytes);
    ShapeDecoder d(r, version);
    DecodedFill f = d.fill();
    EXPECT_TRUE(r.atEnd());
    return f;
}

} // namespace

TEST(FillStyles, SolidBytesAndTheRgbOfTheFirstTwoVersions)
{
    auto f = std::make_shared<clsSWFTFillStyle>();
    f->setFillMode(0);
    f->body<clsSWFTFillSolid>().SolidColor = 0x80FF0000u; // blue 255, alpha 128
    // After the type byte 00 the colour goes out from its low byte up: red 00, green 00, blue FF,
    // alpha 80. Versions 1 and 2 stop before the alpha.
    EXPECT_EQ(hexOf(fillBytes(*f, 3)), "00 00 00 FF 80");
    EXPECT_EQ(hexOf(fillBytes(*f, 4)), "00 00 00 FF 80");
    EXPECT_EQ(hexOf(fillBytes(*f, 1)), "00 00 00 FF");
    EXPECT_EQ(hexOf(fillBytes(*f, 2)), "00 00 00 FF");
    // A style without a body writes nothing.
    EXPECT_TRUE(fillBytes(clsSWFTFillStyle(), 3).isEmpty());
}

TEST(FillStyles, GradientRecordCountsByTargetVersion)
{
    struct Case {
        int target, colours, written;
    } cases[] = {{8, 20, 15}, {7, 20, 8}, {8, 3, 3}, {7, 3, 3}};
    for (const Case &c : cases) {
        // The record cap follows this target, not the version given to Save, which is 3 for all
        // the cases, so the target must be set before the bytes are made.
        TargetVersion tv(c.target);
        for (int mode : {1, 2}) {
            auto f = gradient(mode, c.colours);
            const DecodedFill d = decodeFill(fillBytes(*f, 3), 3);
            EXPECT_EQ(d.type, mode == 1 ? 0x10 : 0x12);
            ASSERT_EQ(int(d.gradient.records.size()), c.written) << c.target << " " << c.colours;
            // Twenty colours at target 7 must end on colour 7: the surplus is cut from the tail,
            // not thinned out over the range. The ASSERT above keeps back() off an empty vector.
            EXPECT_EQ(d.gradient.records.back().second, 0xFF000000u | uint32_t(c.written - 1));
            EXPECT_EQ(d.matrix, mdlSWFTag::ComputeMatrix(0.5f, 0.5f, 0, {1000, 2000}, {}, 0, 0));
        }
    }
    TargetVersion tv(8);
    auto f = gradient(1, 3);
    auto &g = f->body<clsSWFTFillLinearRadial>();
    g.spreadMode = 1;
    const QByteArray b = fillBytes(*f, 3);
    mdlSWFTag m;
    m.WriteMatrix(0.5f, 0.5f, 0, {1000, 2000}, {}, 0, 0);
    // A matrix has no fixed length, so the same one is written apart to find where it ends. After
    // the type byte and the matrix comes the gradient's head byte: spread 1 in the top two bits
    // (0x40), interpolation 0, and the count 3 in the low four bits, 0x43 in all.
    EXPECT_EQ(uint8_t(b[1 + m.size()]), 0x43);
}

TEST(FillStyles, FocalGradientsCarryTheirMatrix)
{
    auto f = std::make_shared<clsSWFTFillStyle>();
    f->setFillMode(3);
    auto &g = f->body<clsSWFTFillFocalRadial>();
    g.ColorTbl = {0xFF0000FFu, 0xFFFF0000u};
    g.ColorPosTbl = {0, 255};
    // As a signed 8.8 value 0xFF80 is -128, or -0.5. It closes the record low byte first, hence
    // the 80 FF at the end.
    g.FocalPoint = 0xFF80;
    // An explicit matrix is written as given, in place of one computed from scale, angle and
    // centre; 131072 and 65536 are 2.0 and 1.0 in 16.16.
    g.SetMatrix2({131072, 65536, 0, 0, -500, 700});
    TargetVersion tv(8);
    const QByteArray b = fillBytes(*f, 4);
    EXPECT_EQ(hexOf(b.right(2)), "80 FF");
    const DecodedFill d = decodeFill(b, 4);
    EXPECT_EQ(d.type, 0x13);
    // The extra parentheses are needed because the preprocessor splits macro arguments at commas
    // inside braces.
    EXPECT_EQ(d.matrix, (SWFMatrix{131072, 65536, 0, 0, -500, 700}));
    EXPECT_EQ(d.gradient.focalPoint, -128);
    EXPECT_EQ(d.gradient.records.size(), 2u);
    // Shapes without the focal form get the radial gradient.
    const DecodedFill r = decodeFill(fillBytes(*f, 3), 3);
    EXPECT_EQ(r.type, 0x12);
    EXPECT_EQ(r.matrix, (SWFMatrix{131072, 65536, 0, 0, -500, 700}));
    EXPECT_EQ(r.gradient.records.size(), 2u);
}

TEST(FillStyles, BitmapFills)
{
    for (int target : {6, 8}) {
        TargetVersion tv(target);
        clsSWFTFillStyleBitmap rect;
        rect.BitmapID = 5;
        const DecodedFill d = decodeFill(fillBytes(rect, 1), 1);
        EXPECT_EQ(d.type, 0x41);
        EXPECT_EQ(d.bitmapId, 5);
        // Targets below 8 move the bitmap by one twip up and left. The scale is 20.0 in 16.16 (20
        // * 65536 = 1310720), one pixel to 20 twips.
        const int32_t shift = target >= 8 ? 0 : -1;
        EXPECT_EQ(d.matrix, (SWFMatrix{1310720, 1310720, 0, 0, shift, shift}));
    }
    auto bmp = std::make_shared<clsSWFTagDefineBitsLossless>();
    bmp->setID(9);
    for (int mode = 4; mode <= 7; ++mode) {
        clsSWFTFillStyle f;
        f.setFillMode(mode);
        auto &b = f.body<clsSWFTFillBmpClippedTiled>();
        b.objBitmap = bmp;
        b.GradScaleX = b.GradScaleY = 20;
        b.GradAngle = 90;
        b.GradCenterX = 40;
        const DecodedFill d = decodeFill(fillBytes(f, 3), 3);
        // Modes 4 to 7 map in order onto types 0x40 to 0x43, so mode 6 gives 0x42.
        EXPECT_EQ(d.type, 0x40 + mode - 4);
        EXPECT_EQ(d.bitmapId, 9);
        EXPECT_EQ(d.matrix, mdlSWFTag::ComputeMatrix(20, 20, 90, {40, 0}, {}, 0, 0));
    }
    clsSWFTFillStyle none;
    // This style has a bitmap body but no objBitmap, so there is no ID to write and Save throws.
    none.setFillMode(4);
    EXPECT_THROW(fillBytes(none, 3), VantorError);
    // Members a body lacks raise the error of a missing member.
    clsSWFTFillStyle s;
    s.setFillMode(0);
    EXPECT_THROW(s.placement(), VantorError);
    // Where placement() throws for a solid body, GetMatrix2 returns six zeros.
    EXPECT_EQ(s.GetMatrix2(), (std::array<int32_t, 6>{}));
}

TEST(FillStyles, CopyMakesAnIndependentBodyOfTheSameKind)
{
    auto f = gradient(2, 3);
    f->SetMatrix2({1, 2, 3, 4, 5, 6});
    auto c = f->Copy();
    EXPECT_EQ(c->FillMode(), 2);
    EXPECT_NE(c->StyleObject(), f->StyleObject());
    EXPECT_EQ(c->GetMatrix2(), (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6}));
    // The copy must reach the colour table too: with a shared one this write would show in the
    // original.
    c->body<clsSWFTFillLinearRadial>().ColorTbl[0] = 7;
    EXPECT_EQ(f->body<clsSWFTFillLinearRadial>().ColorTbl[0], 0xFF000000u);
}

TEST(FillStyles, StyleCountsAndMorphFills)
{
    SWFFillStyles many;
    for (int i = 0; i < 300; ++i) {
        auto f = std::make_shared<clsSWFTFillStyle>();
        f->setFillMode(0);
        many.Add(f);
    }
    mdlSWFTag out;
    WriteStyleArray(out, many, 3);
    // A count too large for the single byte is written as FF and then 16 bits, low byte first: 300
    // is 0x012C, so 2C 01.
    EXPECT_EQ(hexOf(out.bytes().left(3)), "FF 2C 01");

    // A morph gradient: the start matrix from its parts, the end matrix
    // explicit, then ratio and colour pairs over the common records.
    TargetVersion tv(8);
    auto start = gradient(1, 3);
    auto end = gradient(1, 4);
    end->SetMatrix2({65536, 65536, 0, 0, 77, 88});
    const DecodedFill d = decodeFill(fillBytes(*start, -1, end.get()), -1);
    EXPECT_EQ(d.type, 0x10);
    EXPECT_EQ(d.matrix, mdlSWFTag::ComputeMatrix(0.5f, 0.5f, 0, {1000, 2000}, {}, 0, 0));
    EXPECT_EQ(d.endMatrix, (SWFMatrix{65536, 65536, 0, 0, 77, 88}));
    ASSERT_EQ(d.gradient.records.size(), 3u);
    // Records pair by index, not by position, so the last of the three common pairs joins the
    // start's 255 with 170, the third of the end's 0, 85, 170, 255.
    EXPECT_EQ(d.gradient.endRecords[2].first, 170);
    // Solid pairs.
    auto s0 = std::make_shared<clsSWFTFillStyle>(), s1 = std::make_shared<clsSWFTFillStyle>();
    s0->setFillMode(0);
    s1->setFillMode(0);
    s0->body<clsSWFTFillSolid>().SolidColor = 0x11223344u;
    s1->body<clsSWFTFillSolid>().SolidColor = 0x55667788u;
    EXPECT_EQ(hexOf(fillBytes(*s0, -1, s1.get())), "00 44 33 22 11 88 77 66 55");
    // An end array shorter than the start raises the index error.
    SWFFillStyles one, none;
    one.Add(s0);
    mdlSWFTag m;
    EXPECT_THROW(WriteMorphStyleArray(m, one, none, -1), VantorError);
}

// A morph style whose end is of another kind has no pair to write: the
// gradient is written as it stands alone (the focal one as the radial the
// morph shapes know), the solid pairs with its own colour.
TEST(FillStyles, MorphEndOfAnotherKindWritesTheStartAlone)
{
    TargetVersion tv(8);
    auto solidEnd = std::make_shared<clsSWFTFillStyle>();
    solidEnd->setFillMode(0);
    for (int mode : {1, 2, 3}) {
        auto start = gradient(mode, 3);
        for (int version : {-1, -2})
            EXPECT_EQ(hexOf(fillBytes(*start, version, solidEnd.get())), hexOf(fillBytes(*start, version)))
                << mode << " " << version;
    }
    auto solid = std::make_shared<clsSWFTFillStyle>();
    solid->setFillMode(0);
    solid->body<clsSWFTFillSolid>().SolidColor = 0x11223344u;
    // The start colour is repeated in the end's place so that the record keeps its nine bytes and
    // a reader stays in step.
    EXPECT_EQ(hexOf(fillBytes(*solid, -1, gradient(1, 2).get())), "00 44 33 22 11 44 33 22 11");
}

TEST(LineStyles, RecordBytes)
{
    auto fill = std::make_shared<clsSWFTFillStyle>();
    fill->setFillMode(0);
    fill->body<clsSWFTFillSolid>().SolidColor = 0xFF00FF00u;
    // In version 4 two flag bytes follow the width. In 28 00 95 05 the width is 40, 0x95 holds
    // start cap 2, join 1, no-H-scale and hinting, and 0x05 holds no-close and end cap 1. Join 2
    // gives 0x20 and adds the mitre limit in 8.8, so 1024 is 00 04. Flag 0x08 means that a fill
    // replaces the colour.
    struct Case {
        const char *what;
        std::function<std::shared_ptr<clsSWFTLineStyle>()> make;
        int version;
        int endWidth; // 0: no end style
        const char *bytes;
    } cases[] = {
        {"v3 red", [] { return clsSWFTLineStyle::Make(40, 0xFF0000FFu, 0, 0, 0, false, false, false, false, 256, nullptr); },
         3, 0, "28 00 FF 00 00 FF"},
        {"v1 rgb", [] { return clsSWFTLineStyle::Make(40, 0xFF0000FFu, 0, 0, 0, false, false, false, false, 256, nullptr); },
         1, 0, "28 00 FF 00 00"},
        {"morph v-1", [] { return clsSWFTLineStyle::Make(40, 0xFF0000FFu, 0, 0, 0, false, false, false, false, 256, nullptr); },
         -1, 80, "28 00 50 00 FF 00 00 FF 01 02 03 04"},
        {"v4 round", [] { return clsSWFTLineStyle::Make(40, 0xFF0000FFu, 0, 0, 0, false, false, false, false, 256, nullptr); },
         4, 0, "28 00 00 00 FF 00 00 FF"},
        {"v4 miter 1024", [] { return clsSWFTLineStyle::Make(40, 0xFF0000FFu, 0, 2, 0, false, false, false, false, 1024, nullptr); },
         4, 0, "28 00 20 00 00 04 FF 00 00 FF"},
        // square start, bevel, no-h-scale, hinting | none end, no close
        {"v4 flags", [] { return clsSWFTLineStyle::Make(40, 0xFF0000FFu, 2, 1, 1, true, true, false, true, 256, nullptr); },
         4, 0, "28 00 95 05 FF 00 00 FF"},
        {"v4 fill", [&fill] { return clsSWFTLineStyle::Make(40, 0, 0, 0, 0, false, false, false, false, 256, fill); },
         4, 0, "28 00 08 00 00 00 FF 00 FF"},
        // The end has no fill to pair with: the start's fill alone.
        {"morph v-2 fill", [&fill] { return clsSWFTLineStyle::Make(40, 0, 0, 0, 0, false, false, false, false, 256, fill); },
         -2, 80, "28 00 50 00 08 00 00 00 FF 00 FF"},
        {"morph v-2 miter", [] { return clsSWFTLineStyle::Make(40, 0xFF0000FFu, 0, 2, 0, false, false, false, false, 512, nullptr); },
         -2, 80, "28 00 50 00 20 00 00 02 FF 00 00 FF 01 02 03 04"},
    };
    for (const Case &c : cases) {
        auto s = c.make();
        // Built for each case but passed on only when endWidth is set. Its colour comes out as 01
        // 02 03 04, easy to tell from the start's.
        auto end = clsSWFTLineStyle::Make(c.endWidth, 0x04030201u, 0, 0, 0, false, false, false, false, 256, nullptr);
        mdlSWFTag out;
        s->Save(out, c.version, c.endWidth ? end.get() : nullptr);
        EXPECT_EQ(hexOf(out.bytes()), c.bytes) << c.what;
    }
}

TEST(LineStyles, HalfExtentAndCopy)
{
    // The result is half the width, enlarged in version 4 by whichever reaches further, cap or
    // mitre. For width 40 a square cap gives 20 * 1.414 = 28 and a mitre limit of 1024 (4.0) gives
    // 20 * 4 = 80. With limit 300 the mitre reaches only 23, so the cap's 28 wins. Version 3 has
    // neither, hence 20.
    struct Case {
        int width, version, startCap, join, miter, want;
    } cases[] = {{41, 3, 0, 0, 256, 20}, {40, 4, 2, 0, 256, 28}, {40, 4, 0, 2, 1024, 80},
                 {40, 4, 0, 2, 256, 20}, {40, 4, 2, 2, 364, 28}, {40, 4, 2, 2, 300, 28},
                 {40, 4, 2, 2, 1024, 80}, {40, 3, 2, 2, 1024, 20}};
    for (const Case &c : cases) {
        auto s = clsSWFTLineStyle::Make(c.width, 0, c.startCap, c.join, 0, false, false, false, false, c.miter, nullptr);
        EXPECT_EQ(s->GetLineWidth(c.version), c.want) << c.width << " v" << c.version << " cap " << c.startCap
                                                      << " join " << c.join << " miter " << c.miter;
    }
    auto fill = std::make_shared<clsSWFTFillStyle>();
    auto s = clsSWFTLineStyle::Make(40, 7, 2, 2, 2, true, true, true, true, 1024, fill);
    // Copy(false) resets the start cap, mitre limit and no-H-scale but keeps no-close. The fill is
    // shared by pointer, so a change to it shows in both styles.
    auto plain = s->Copy(false);
    EXPECT_EQ(plain->StartCapStyle, 0);
    EXPECT_EQ(plain->MiterLimitFactor, 256);
    EXPECT_FALSE(plain->blNoHScaleFlag);
    EXPECT_TRUE(plain->blNoClose);
    EXPECT_EQ(plain->inFillStyle, fill);
    auto full = s->Copy(true);
    EXPECT_EQ(full->EndCapStyle, 2);
    EXPECT_EQ(full->MiterLimitFactor, 1024);
    EXPECT_TRUE(full->blPixelHintingFlag);
}
