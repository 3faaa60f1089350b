// Value rules of the six filter parameter classes and the colour adjustment:
// clamps, colours, blending, neutral forms, change tests.
#include "foundation/VBConvert.h"
#include "model/timeline/FilterValues.h"
#include "model/timeline/clsFilterData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace vantor;

namespace {

struct FloatMember {
    const char *name;
    std::function<void(float)> set;
    std::function<float()> get;
};

// Every blur- and strength-clamped member of every class, by name.
std::vector<FloatMember> clampedMembers(clsFilterBlur &blur, clsFilterGlow &glow, clsFilterDropShadow &shadow,
                                        clsFilterBevel &bevel, bool strength)
{
    // Strength is kept to 0 to 255.99, the other members to -32768 to 32767.99, so each group
    // needs its own cases. The lambdas refer to the caller's four objects, which must outlive the
    // returned list.
    if (strength)
        return {
            {"glow.Strength", [&](float v) { glow.setStrength(v); }, [&] { return glow.Strength(); }},
            {"shadow.Strength", [&](float v) { shadow.setStrength(v); }, [&] { return shadow.Strength(); }},
            {"bevel.Strength", [&](float v) { bevel.setStrength(v); }, [&] { return bevel.Strength(); }},
        };
    return {
        {"blur.BlurX", [&](float v) { blur.setBlurX(v); }, [&] { return blur.BlurX(); }},
        {"blur.BlurY", [&](float v) { blur.setBlurY(v); }, [&] { return blur.BlurY(); }},
        {"glow.BlurX", [&](float v) { glow.setBlurX(v); }, [&] { return glow.BlurX(); }},
        {"glow.BlurY", [&](float v) { glow.setBlurY(v); }, [&] { return glow.BlurY(); }},
        {"shadow.BlurX", [&](float v) { shadow.setBlurX(v); }, [&] { return shadow.BlurX(); }},
        {"shadow.Angle", [&](float v) { shadow.setAngle(v); }, [&] { return shadow.Angle(); }},
        {"shadow.Distance", [&](float v) { shadow.setDistance(v); }, [&] { return shadow.Distance(); }},
        {"bevel.BlurY", [&](float v) { bevel.setBlurY(v); }, [&] { return bevel.BlurY(); }},
        {"bevel.Angle", [&](float v) { bevel.setAngle(v); }, [&] { return bevel.Angle(); }},
        {"bevel.Distance", [&](float v) { bevel.setDistance(v); }, [&] { return bevel.Distance(); }},
    };
}

} // namespace

TEST(FilterValues, SettersClampAndRoundToFourDecimals)
{
    clsFilterBlur blur;
    clsFilterGlow glow;
    clsFilterDropShadow shadow;
    clsFilterBevel bevel;
    struct Case {
        float in;
        double out;
    };
    // A value is scaled by 10000, rounded half to even and divided back: 1.23456 gives 12345.6,
    // then 12346, then 1.2346. 0.00015 is 1.5 ten-thousandths and goes to the even 2.
    const Case blurCases[] = {
        {-40000.0f, -32768.0},
        {-32768.0f, -32768.0},
        {40000.0f, 32767.990234375},
        {1.23456f, double(1.2346f)},
        {400.0f, 400.0},            // an angle of 400 stays
        {-5.0f, -5.0},              // a negative distance stays
        {0.00005f, double(0.0f)},   // 0.5 ten-thousandths: half to even
        {0.00015f, double(0.0002f)},
    };
    for (auto &m : clampedMembers(blur, glow, shadow, bevel, false))
        for (const Case &c : blurCases) {
            m.set(c.in);
            EXPECT_EQ(double(m.get()), c.out) << m.name << " " << c.in;
        }
    const Case strengthCases[] = {
        {300.0f, 255.99000549316406},
        {-1.0f, 0.0},
        {0.123456f, double(0.1235f)},
        {255.99f, 255.99000549316406},
    };
    for (auto &m : clampedMembers(blur, glow, shadow, bevel, true))
        for (const Case &c : strengthCases) {
            m.set(c.in);
            EXPECT_EQ(double(m.get()), c.out) << m.name << " " << c.in;
        }
}

TEST(FilterValues, WholeNumbersRoundToThemselvesAsTheProductRoundingGives)
{
    // The rounding as the setters compute it: one single-precision product,
    // rounded half to even, divided back.
    const auto byProduct = [](float v) {
        // The product is stored in a float before it is widened. Computed in double precision,
        // 0.00015f * 10000 would miss the tie at 1.5 and could round the other way.
        const float product = v * 10000.0f;
        return float(vb::RoundHalfEven(double(product)) / 10000.0);
    };
    // The range crosses 1024 on both sides. From there on neighbouring floats are 2^-13, about
    // 0.00012, apart, which is coarser than the fourth decimal.
    for (int whole = -1100; whole <= 1100; ++whole) {
        const float v = float(whole);
        EXPECT_EQ(filtervalues::roundFourDecimals(v), byProduct(v)) << whole;
    }
    for (const float v : {-0.0f, 1024.5f, -1023.25f, 0.5f, 1024.0001f}) {
        const float got = filtervalues::roundFourDecimals(v), want = byProduct(v);
        EXPECT_EQ(got, want) << v;
        // -0.0 equals 0.0 in a comparison, so only the sign bit shows whether the sign was kept.
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << v;
    }
}

TEST(FilterValues, ColoursKeepThreeBytesAndAlphaLowByte)
{
    // Red is the lowest byte and blue the third: 1, 2 and 255, which the text form writes red
    // first as #0102FF.
    const int rgb = 1 + 2 * 256 + 255 * 65536;
    clsFilterDropShadow shadow;
    shadow.setDropShadowColor(rgb | 0x7F000000);
    EXPECT_EQ(shadow.DropShadowColor(), rgb);
    EXPECT_EQ(shadow.DropShadowColorText(), "#0102FF");
    // Alpha is cut to its low byte, not clamped: 356 - 256 = 100.
    shadow.setDropShadowColorA(356);
    EXPECT_EQ(shadow.DropShadowColorA(), 100);

    clsFilterGlow glow;
    EXPECT_EQ(glow.GlowColorText(), "#FFFF00");
    glow.setGlowColor(rgb);
    EXPECT_EQ(glow.GlowColorText(), "#0102FF");

    clsFilterBevel bevel;
    EXPECT_EQ(bevel.ShadowColorText(), "#000000");
    EXPECT_EQ(bevel.HighlightColorText(), "#FFFFFF");
    // The cast makes a negative int, whose top byte must go as well. What is left, 0x0A0B0C, has
    // red in 0x0C, hence #0C0B0A.
    bevel.setHighlightColor(int(0xFF000000u) | 0x0A0B0C);
    EXPECT_EQ(bevel.HighlightColor(), 0x0A0B0C);
    EXPECT_EQ(bevel.HighlightColorText(), "#0C0B0A");
    bevel.setShadowColorA(356);
    EXPECT_EQ(bevel.ShadowColorA(), 100);

    clsFilterConvolution conv;
    EXPECT_EQ(conv.DefaultColorA(), 0);
    conv.setDefaultColor(255 + 128 * 256);
    EXPECT_EQ(conv.DefaultColorText(), "#FF8000");
}

TEST(FilterValues, MorphingBlendsAsTheTweenComputes)
{
    clsFilterDropShadow black, white;
    white.setDropShadowColor(0xFFFFFF);
    black.setAngle(350);
    white.setAngle(10);
    // 1 and 2 average 1.5, which goes to the even 2; the later pair, 2 and 3, averages 2.5 and
    // goes to 2 as well. Together they rule out plain rounding up.
    black.setPasses(1);
    white.setPasses(2);
    black.setBlInner(true);
    auto mid = black.Morphing(white, 0.5, 0.5);
    EXPECT_EQ(mid->DropShadowColor(), 0x808080); // 127.5 to the even 128
    EXPECT_EQ(mid->Angle(), 180.0f);             // plain numbers, no shorter turn
    EXPECT_EQ(mid->Passes(), 2);
    EXPECT_TRUE(mid->blInner()); // flags from this instance
    black.setPasses(2);
    white.setPasses(3);
    EXPECT_EQ(black.Morphing(white, 0.5, 0.5)->Passes(), 2);

    // Weights 1 and 0 give this instance again, through the clamps.
    auto same = black.Morphing(white, 1, 0);
    EXPECT_FALSE(same->CkUpDate(black));

    clsFilterGlow g0, g1;
    g0.setGlowColor(0);
    g1.setGlowColor(0xFFFFFF);
    g0.setGlowColorA(0);
    g1.setStrength(3);
    auto gm = g0.Morphing(g1, 0.5, 0.5);
    EXPECT_EQ(gm->GlowColor(), 0x808080);
    EXPECT_EQ(gm->GlowColorA(), 50);
    EXPECT_EQ(gm->Strength(), 2.0f);

    clsFilterBevel b0, b1;
    b1.setShadowColor(0xFFFFFF);
    b1.setHighlightColor(0);
    b1.setBlurX(40000); // clamped
    auto bm = b0.Morphing(b1, 0.5, 0.5);
    EXPECT_EQ(bm->ShadowColor(), 0x808080);
    EXPECT_EQ(bm->HighlightColor(), 0x808080);
    // The clamp applies to b1 before the blend, and the result is rounded again as a setter would
    // do it. Blending the raw 40000 would give 20001 instead of about 16385.
    EXPECT_EQ(double(bm->BlurX()), double(filtervalues::roundFourDecimals(float((2 + 32767.990234375) / 2))));

    clsFilterBlur blur0, blur1;
    blur1.setBlurX(9);
    blur1.setPasses(3);
    // The first weight belongs to this instance, the second to the argument: 0.25 * 4 + 0.75 * 9 =
    // 7.75. MorphingFilters of the whole set takes them the other way round, its first weight
    // going to the set passed in.
    auto blm = blur0.Morphing(blur1, 0.25, 0.75);
    EXPECT_EQ(blm->BlurX(), 7.75f);
    EXPECT_EQ(blm->BlurY(), 4.0f);
    EXPECT_EQ(blm->Passes(), 3); // 2.75

    clsFilterColorMatrix identity, negative;
    // An inverting matrix: factor -1 and offset 255 for each colour. Halfway to the identity the
    // factors cancel to 0 and the offsets become 127.5, while the alpha row is alike in both and
    // stays.
    const float neg[20] = {-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0};
    negative.SetMatrixTbl(neg);
    auto cm = identity.Morphing(negative, 0.5, 0.5);
    const float want[20] = {0, 0, 0, 0, 127.5f, 0, 0, 0, 0, 127.5f, 0, 0, 0, 0, 127.5f, 0, 0, 0, 1, 0};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(cm->MatrixTbl(i), want[i]) << i;

    clsFilterConvolution c1, c9;
    // Kernel size and flags are taken from c1: its 3 is not averaged with the 5 of c9, and
    // blPreserveAlpha, set in c9 alone, does not reach the result. Divisors 1 and 9 do blend, to
    // 5.
    c1.setMatrixX(3);
    c1.setBlClamp(true);
    c9.setDivisor(9);
    c9.setBlPreserveAlpha(true);
    c9.setDefaultColorA(100);
    auto convm = c1.Morphing(c9, 0.5, 0.5);
    EXPECT_EQ(convm->Divisor(), 5.0f);
    EXPECT_EQ(convm->DefaultColorA(), 50);
    EXPECT_EQ(convm->MatrixX(), 3);
    EXPECT_EQ(convm->MatrixY(), 5);
    EXPECT_TRUE(convm->blClamp());
    EXPECT_FALSE(convm->blPreserveAlpha());
    EXPECT_EQ(convm->MatrixTbl(12), 1.0f);
}

TEST(FilterValues, FlagsChangeTheRecordButNeedNoInBetweenValues)
{
    struct Case {
        const char *name;
        std::function<std::pair<bool, bool>()> morphAndUpdate;
    };
    // Each row changes one member of an otherwise new pair and returns CkMorphing first, CkUpDate
    // second. The bevel's blInner and the glow's blCompositeSource start as true, so there the
    // change is to false. MatrixX is no flag but behaves as one, since Morphing copies it from
    // this instance.
    const Case cases[] = {
        {"bevel blOnTop", [] { clsFilterBevel a, b; b.setBlOnTop(true);
                               return std::pair{a.CkMorphing(b), a.CkUpDate(b)}; }},
        {"bevel blInner", [] { clsFilterBevel a, b; b.setBlInner(false);
                               return std::pair{a.CkMorphing(b), a.CkUpDate(b)}; }},
        {"shadow blKnockout", [] { clsFilterDropShadow a, b; b.setBlKnockout(true);
                                   return std::pair{a.CkMorphing(b), a.CkUpDate(b)}; }},
        {"glow blKnockout", [] { clsFilterGlow a, b; b.setBlKnockout(true);
                                 return std::pair{a.CkMorphing(b), a.CkUpDate(b)}; }},
        {"glow blCompositeSource", [] { clsFilterGlow a, b; b.setBlCompositeSource(false);
                                        return std::pair{a.CkMorphing(b), a.CkUpDate(b)}; }},
        {"convolution blClamp", [] { clsFilterConvolution a, b; b.setBlClamp(true);
                                     return std::pair{a.CkMorphing(b), a.CkUpDate(b)}; }},
        {"convolution MatrixX", [] { clsFilterConvolution a, b; b.setMatrixX(3);
                                     return std::pair{a.CkMorphing(b), a.CkUpDate(b)}; }},
    };
    for (const Case &c : cases) {
        auto [morph, update] = c.morphAndUpdate();
        EXPECT_FALSE(morph) << c.name;
        EXPECT_TRUE(update) << c.name;
    }

    // A value that blends makes both true.
    clsFilterColorMatrix m0, m1;
    EXPECT_FALSE(m0.CkMorphing(m1));
    EXPECT_FALSE(m0.CkUpDate(m1));
    m1.setMatrixTbl(4, 0.001f);
    EXPECT_TRUE(m0.CkMorphing(m1));
    EXPECT_TRUE(m0.CkUpDate(m1));
    clsFilterConvolution c0, c1;
    // Index 24 is the last kernel value, so the comparison has to reach the end of the block.
    c1.setMatrixTbl(24, -1);
    EXPECT_TRUE(c0.CkMorphing(c1));
    clsFilterBlur blur0, blur1;
    blur1.setPasses(3);
    EXPECT_TRUE(blur0.CkMorphing(blur1));
    EXPECT_TRUE(blur0.CkUpDate(blur1));
}

TEST(FilterValues, NeutralFormsTakeTheShapeOfTheOtherEnd)
{
    clsFilterGlow srcGlow;
    srcGlow.setBlurX(5);
    srcGlow.setBlurY(8);
    srcGlow.setGlowColor(0x123456);
    srcGlow.setPasses(3);
    srcGlow.setBlInner(true);
    std::shared_ptr<clsFilterGlow> glow;
    // The pointer is empty, so the call creates the object; its shape comes from the second
    // argument. With alpha and strength at 0 the glow is invisible at this end, and a blend
    // towards the other end changes neither blur nor colour.
    clsFilterGlow().AuthoringCopyTo(glow, &srcGlow);
    EXPECT_EQ(glow->BlurX(), 5.0f);
    EXPECT_EQ(glow->BlurY(), 8.0f);
    EXPECT_EQ(glow->GlowColor(), 0x123456);
    EXPECT_EQ(glow->Passes(), 3);
    EXPECT_TRUE(glow->blInner());
    EXPECT_EQ(glow->GlowColorA(), 0);
    EXPECT_EQ(glow->Strength(), 0.0f);

    std::shared_ptr<clsFilterBlur> blur;
    clsFilterBlur srcBlur;
    srcBlur.setPasses(3);
    // A blur is neutral at size 0, with the passes taken from the argument. Without an argument
    // the passes are the default 2, although this instance has 3.
    srcBlur.AuthoringCopyTo(blur, &srcBlur);
    EXPECT_EQ(blur->BlurX(), 0.0f);
    EXPECT_EQ(blur->BlurY(), 0.0f);
    EXPECT_EQ(blur->Passes(), 3);
    EXPECT_EQ(srcBlur.AuthoringCopy()->Passes(), 2);

    clsFilterDropShadow srcShadow;
    srcShadow.setBlurX(5);
    srcShadow.setBlurY(8);
    srcShadow.setAngle(90);
    srcShadow.setDropShadowColor(0xFF);
    srcShadow.setBlKnockout(true);
    std::shared_ptr<clsFilterDropShadow> shadow;
    // Distance goes to 0 along with alpha and strength, but the angle is taken over, so a blend
    // between the two ends does not turn the shadow.
    clsFilterDropShadow().AuthoringCopyTo(shadow, &srcShadow);
    EXPECT_EQ(shadow->BlurX(), 5.0f);
    EXPECT_EQ(shadow->BlurY(), 8.0f);
    EXPECT_EQ(shadow->Angle(), 90.0f);
    EXPECT_EQ(shadow->DropShadowColor(), 0xFF);
    EXPECT_TRUE(shadow->blKnockout());
    EXPECT_EQ(shadow->DropShadowColorA(), 0);
    EXPECT_EQ(shadow->Distance(), 0.0f);
    EXPECT_EQ(shadow->Strength(), 0.0f);
    auto plain = clsFilterDropShadow().AuthoringCopy();
    EXPECT_EQ(plain->BlurX(), 2.0f);
    EXPECT_EQ(plain->Angle(), 45.0f);
    EXPECT_EQ(plain->Distance(), 0.0f);

    clsFilterBevel srcBevel;
    srcBevel.setBlurX(5);
    srcBevel.setBlurY(8);
    srcBevel.setBlOnTop(true);
    srcBevel.setHighlightColor(0x00FF00);
    std::shared_ptr<clsFilterBevel> bevel;
    // The bevel has two colours, so both alphas must be 0 for it to vanish.
    clsFilterBevel().AuthoringCopyTo(bevel, &srcBevel);
    EXPECT_EQ(bevel->BlurX(), 5.0f);
    EXPECT_EQ(bevel->BlurY(), 8.0f);
    EXPECT_TRUE(bevel->blOnTop());
    EXPECT_EQ(bevel->HighlightColor(), 0x00FF00);
    EXPECT_EQ(bevel->ShadowColorA(), 0);
    EXPECT_EQ(bevel->HighlightColorA(), 0);
    EXPECT_EQ(bevel->Distance(), 0.0f);
    EXPECT_EQ(bevel->Strength(), 0.0f);

    // The matrix filters are replaced by new defaults, whatever dest held.
    auto matrix = std::make_shared<clsFilterColorMatrix>();
    matrix->setMatrixTbl(0, 3);
    // The second pointer keeps the old object alive, so a new one cannot land at the same address
    // and make the pointer comparison meaningless.
    auto heldMatrix = matrix;
    clsFilterColorMatrix().AuthoringCopyTo(matrix);
    EXPECT_NE(matrix, heldMatrix);
    EXPECT_FALSE(matrix->CkUpDate(clsFilterColorMatrix()));
    auto conv = std::make_shared<clsFilterConvolution>();
    conv->setMatrixTbl(3, 7);
    conv->setBlClamp(true);
    clsFilterConvolution().AuthoringCopyTo(conv);
    EXPECT_FALSE(conv->CkUpDate(clsFilterConvolution()));
}

TEST(FilterValues, ConvolutionAutoCalculationAndKernelSize)
{
    struct Case {
        std::vector<std::pair<int, float>> cells; // index, value over a zero kernel
        float divisor, bias;
    };
    // The divisor is the sum of the kernel, with bias 0 for a positive sum and 255 for a negative
    // one. In the second case 4 at the centre and -1 at its four neighbours sum to 0: the divisor
    // is then 1 and the bias 128.
    const Case cases[] = {
        {{{12, 1}}, 1, 0},
        {{{12, 4}, {7, -1}, {11, -1}, {13, -1}, {17, -1}}, 1, 128},
        {{{12, -3}}, -3, 255},
        {{{0, 1}, {12, 4}, {24, 4}}, 9, 0}, // all 25 count, whatever the size
    };
    for (const Case &c : cases) {
        clsFilterConvolution conv;
        // Clears the one value of a new kernel that is not 0, so that the listed cells are the
        // whole kernel.
        conv.setMatrixTbl(12, 0);
        // A width of 3 does not narrow the sum: the last case still counts both corners, 1 + 4 + 4
        // = 9.
        conv.setMatrixX(3);
        for (auto [i, v] : c.cells)
            conv.setMatrixTbl(i, v);
        // Values that no case expects, so an output left unwritten would show.
        float d = -99, b = -99;
        conv.GetAutoCalculation(d, b);
        EXPECT_EQ(d, c.divisor);
        EXPECT_EQ(b, c.bias);
    }
    // The kernel always fits the block of 25 values.
    clsFilterConvolution conv;
    // Each side is kept to 1 to 5, as 5 * 5 is 25.
    for (auto [in, out] : {std::pair{0, 1}, {-4, 1}, {6, 5}, {1000000, 5}, {3, 3}}) {
        conv.setMatrixX(in);
        conv.setMatrixY(in);
        EXPECT_EQ(conv.MatrixX(), out);
        EXPECT_EQ(conv.MatrixY(), out);
    }
}

TEST(FilterValues, CopiesAreDeepAndGoThroughTheSetters)
{
    clsFilterEditColor ec;
    EXPECT_TRUE(ec.CkDefault());
    ec.setMultA(50);
    EXPECT_FALSE(ec.CkDefault());
    ec.setAddR(-300);
    ec.setMultG(1000);
    auto ecCopy = ec.Copy();
    EXPECT_FALSE(ec.CkUpDate(*ecCopy));
    // The copy has values of its own: the change shows in CkUpDate, but ec keeps AddA at 0.
    ecCopy->setAddA(1);
    EXPECT_TRUE(ec.CkUpDate(*ecCopy));
    EXPECT_EQ(ec.AddA(), 0);
    EXPECT_EQ(ec.AddR(), -300);
    EXPECT_EQ(ec.MultG(), 1000);
    ec.SetDefault();
    EXPECT_TRUE(ec.CkDefault());

    clsFilterConvolution conv;
    conv.setMatrixTbl(0, 2.5f);
    conv.setBias(-7);
    auto convCopy = conv.Copy();
    EXPECT_FALSE(conv.CkUpDate(*convCopy));
    convCopy->setMatrixTbl(0, 0);
    EXPECT_EQ(conv.MatrixTbl(0), 2.5f);

    auto glow = std::make_shared<clsFilterGlow>();
    // Holds the first object, so that CopyTo can be seen to write into it. AuthoringCopyTo of the
    // colour matrix puts a new object in its place instead.
    auto heldGlow = glow;
    clsFilterGlow other;
    other.setBlurY(33);
    other.CopyTo(glow);
    EXPECT_EQ(glow, heldGlow); // an existing dest keeps its identity
    EXPECT_EQ(glow->BlurY(), 33.0f);
}
