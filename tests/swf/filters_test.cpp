/*
 * Checks filters at two levels: the bytes of each record and of the whole list, and the sets that
 * placements get from the model's filters. The record tests fill plain structures and write them
 * directly. The set tests convert the same model data by two routes, straight from the filters and
 * through the model's authoring copy, and require equal results. Hand-picked values cover the
 * edges, and a seeded generator supplies many more. The last tests settle when two placements may
 * share one set, where even the sign of a zero counts.
 */
#include "SWFTestUtil.h"
#include "foundation/clsCSV.h"
#include "model/timeline/clsFilterData.h"
#include "swf/SWFFilters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

using namespace vantor;
using namespace vantor::swftest;

namespace {
// The writer is a parameter, so one helper serves every record type. Each call starts with an
// empty buffer, and the result is that record alone, its ID byte included.
template <typename F, typename W>
std::string bytesOf(const F &f, W write)
{
    mdlSWFTag b;
    write(b, f);
    return hexOf(b.bytes());
}

// Takes the last two hex digits, which are the record's final byte. In the blur, glow and bevel
// records that byte holds the passes.
template <typename F, typename W>
std::string lastByte(const F &f, W write)
{
    const std::string all = bytesOf(f, write);
    return all.substr(all.size() - 2);
}
} // namespace

TEST(SWFFilterRecords, DropShadowExactBytesAndSignedForms)
{
    // Alpha is a percentage cut to a byte: 50 gives 127, or 7F. Blur, angle and distance are 16.16
    // fixed point and the angle is in radians: 45° is 0.785398, times 65536 rounds to 51472, or
    // 0xC910, written 10 C9 00 00. Strength is 8.8. The last byte is 80 for inner plus one pass.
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
    // Negative values are written in two's complement: -1 becomes 00 00 FF FF and -0.5 becomes 00
    // 80 FF FF. Knockout adds 40 and the composite source 20 to the single pass, which makes 61.
    f.BlurX = -1;
    f.Angle = -45;
    f.Distance = -0.5f;
    f.blInner = false;
    f.blKnockout = f.blCompositeSource = true;
    EXPECT_EQ(bytesOf(f, WriteDropShadowFilter),
              "00 FF 00 00 7F 00 00 FF FF 00 00 04 00 F0 36 FF FF 00 80 FF FF 00 01 61");
}

// The blur record keeps its passes in the upper five bits, so 1 gives 08 and 31 gives F8. Glow has
// the lower five bits, up to 1F, and bevel the lower four, up to 0F. Negative counts become 0.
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
        // Each filter is made anew with its flags off, so any bit outside the passes field would
        // show in the byte.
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
    // Both colours differ in each byte, so a swap of the two or of their channels would show. The
    // final 90 is 80 for inner and 10 for on top, with no passes; the strength of 2.5 comes just
    // before it as 80 02.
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
    // The size comes from MatrixX × MatrixY and not from the vector's length, so six floats are
    // written for these four values.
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
    // Read as one little-endian number: red is the lowest byte, and the alpha of 100 percent is
    // the FF at the top.
    EXPECT_EQ(r.GetUI(4), 0xFF0000FFu);
    EXPECT_EQ(r.GetUI(1), 0x02u);
    EXPECT_TRUE(r.atEnd());
    // Three bytes for ID, columns and rows, eight for divisor and bias, 24 for six floats, and
    // five for the colour and the flags: 40 in all.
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
    // With one column and one row the convolution writes a single value, which is the 4 in its
    // size below.
    s.fltConvolution.MatrixX = s.fltConvolution.MatrixY = 1;
    mdlSWFTag b;
    WriteFilterList(b, s);
    SWFReader r(b.bytes());
    EXPECT_EQ(r.GetUI(1), 6u);
    // Pairs of filter ID and the size of what follows it. The colour matrix is 20 floats, so 80
    // bytes. A wrong size or a swapped pair would make the next ID read wrongly, so the loop
    // checks both at once.
    const std::pair<int, int> order[] = {{6, 80}, {5, 2 + 8 + 4 + 5}, {3, 27}, {0, 23}, {2, 15}, {1, 9}};
    for (auto [id, size] : order) {
        EXPECT_EQ(int(r.GetUI(1)), id);
        r.GetBytes(size);
    }
    EXPECT_TRUE(r.atEnd());

    // With two filters on, the list is the count, the ID 6 and its 80 bytes, so the blur's ID
    // comes at offset 82. Filters that are off leave no gap.
    SWFFilterSet two;
    two.blBlur = two.blColorMatrix = true;
    mdlSWFTag c;
    WriteFilterList(c, two);
    EXPECT_EQ(c.at(0), 2);
    EXPECT_EQ(c.at(1), 6);
    EXPECT_EQ(c.at(82), 1);
}

namespace {

// Filter sets of every state a project can hold: new filters, and filters
// read from records whose values the setters would round or keep to their
// bounds (the copies of AuthoringCopy pass them through the setters again),
// each filter on or off.
class FilterSetDraw {
public:
    // A fixed seed repeats the same draws with the same compiler and library. The distributions
    // are not laid down by the standard, and neither is the order in which + evaluates the calls
    // below, so other builds may test other sets.
    explicit FilterSetDraw(uint32_t seed) : m_random(seed) {}

    std::shared_ptr<clsFilterData> set()
    {
        auto s = std::make_shared<clsFilterData>();
        // The switches are drawn apart from the values further down, so many sets hold unusual
        // values in filters that are off.
        s->setBlEditColor(coin());
        s->setBlDropShadow(coin());
        s->setBlBlur(coin());
        s->setBlGlow(coin());
        s->setBlBevel(coin());
        s->setBlConvolution(coin());
        s->setBlColorMatrix(coin());
        // About half the time a filter keeps the values it was created with. When it is loaded,
        // the cells have to stand in the order in which its Load reads them. The passes are drawn
        // from -5 to 34, past both ends of the range 0 to 31.
        if (coin())
            s->fltDropShadow()->Load(*table(color() + blurs() + cell(blur()) + cell(blur()) + cell(strength()) +
                                            flags() + cell(QString::number(below(40) - 5))));
        if (coin())
            s->fltBlur()->Load(*table(blurs() + cell(QString::number(below(40) - 5))));
        if (coin())
            s->fltGlow()->Load(*table(color() + blurs() + cell(strength()) + flags() +
                                      cell(QString::number(below(40) - 5))));
        if (coin())
            s->fltBevel()->Load(*table(color() + color() + blurs() + cell(blur()) + cell(blur()) +
                                       cell(strength()) + flags() + cell(truth()) +
                                       cell(QString::number(below(40) - 5))));
        if (coin()) {
            // Columns and rows are drawn from 0 to 6, zero included, apart from the number of
            // values, which is kSize whatever the two say.
            QString text = cell(QString::number(below(7))) + cell(QString::number(below(7))) + cell(blur()) +
                           cell(blur());
            for (int i = 0; i < clsFilterConvolution::kSize; ++i)
                text += cell(blur());
            s->fltConvolution()->Load(*table(text + color() + cell(truth()) + cell(truth())));
        }
        if (coin()) {
            QString text;
            for (int i = 0; i < clsFilterColorMatrix::kSize; ++i)
                text += cell(blur());
            s->fltColorMatrix()->Load(*table(text));
        }
        return s;
    }

private:
    // Gives 0 to n - 1, so n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    double between(double bound) { return std::uniform_real_distribution<double>(-bound, bound)(m_random); }
    bool coin() { return below(2) == 1; }
    // Each cell brings its own comma, so pieces can be joined in any number without regard to
    // which one is last.
    static QString cell(const QString &text) { return text + QLatin1Char(','); }
    QString truth() { return coin() ? QStringLiteral("True") : QStringLiteral("False"); }
    QString color()
    {
        QString text;
        for (int i = 0; i < 4; ++i)
            text += cell(QString::number(below(256)));
        return text;
    }
    // Whole, four-decimal and finer values, the bounds and past them.
    QString number(double bound)
    {
        // 0.00005 and 0.00015 lie halfway between two four-decimal values, where rounding is most
        // delicate. The larger ones sit just inside, on or past the limits of signed 16.16 and
        // unsigned 8.8 numbers.
        static const double edges[] = {0.0, -0.0, 1.0, 0.00005, 0.00015, 32767.99, -32768.0, 255.99, 256.0, 40000.0};
        switch (below(4)) {
        case 0:
            // Either sign is drawn, so zero comes with both. Seventeen significant digits are
            // enough to read back the same double.
            return QString::number(edges[below(int(std::size(edges)))] * (coin() ? 1 : -1), 'g', 17);
        case 1:
            // Whole numbers from -bound to bound - 1.
            return QString::number(below(2 * int(bound)) - int(bound));
        case 2:
            return QString::number(between(bound), 'f', 4);
        default:
            // Nine significant digits tell any two floats apart, so these values are finer than
            // four decimals.
            return QString::number(between(bound), 'g', 9);
        }
    }
    // One draw in three ranges up to 40000, past the 32767 that a 16.16 number can hold; the
    // others stay within 50, where ordinary settings lie.
    QString blur() { return number(below(3) == 0 ? 40000.0 : 50.0); }
    // The same split for the 8.8 field: 300 goes past its limit of 256.
    QString strength() { return number(below(3) == 0 ? 300.0 : 5.0); }
    QString blurs() { return cell(blur()) + cell(blur()); }
    QString flags() { return cell(truth()) + cell(truth()) + cell(truth()); }
    static std::shared_ptr<clsCSV> table(const QString &text)
    {
        auto csv = std::make_shared<clsCSV>();
        csv->setText(text + QStringLiteral("\r\n"));
        // Puts the reading position on the first cell, where the Load calls are to start.
        csv->SetPosition(0, 0);
        return csv;
    }

    std::mt19937 m_random;
};

} // namespace

// The set a placement writes, made straight from the element's filters and
// the other end's, is the model's authoring copy converted, for every pair
// of drawn sets with and without another end; the off filters' values
// included, which a tween toward a filter that is on starts from.
TEST(SWFFilterSets, AuthoringSetIsTheModelsAuthoringCopyConverted)
{
    FilterSetDraw draw(61);
    // The first set is an untouched one, so the values of new filters are compared too; with the
    // drawn ones there are 121.
    std::vector<std::shared_ptr<clsFilterData>> sets{std::make_shared<clsFilterData>()};
    for (int i = 0; i < 120; ++i)
        sets.push_back(draw.set());
    // One without a parameter object at the other end: that filter has no shape to give.
    auto bare = draw.set();
    // Used only as the other end, never as the element's own set, so the null glow and bevel reach
    // just that side of the conversion.
    bare->setFltGlow(nullptr);
    bare->setFltBevel(nullptr);
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const clsFilterData &mine = *sets[i];

        const SWFFilterSet lone = SWFFilterSet::FromAuthoring(mine, nullptr);
        ASSERT_EQ(lone, SWFFilterSet::FromModel(*mine.AuthoringCopy(nullptr))) << "set " << i;
        ASSERT_EQ(*SWFFilterSet::SharedFromAuthoring(mine, nullptr), lone) << "set " << i;
        // 7 and 13 have no factor in common with 121, so in either column each set is the other
        // end exactly once. Set 0 is paired with sets 3 and 1, and set 60 meets itself, since 423
        // leaves 60.
        const std::shared_ptr<clsFilterData> others[] = {sets[(i * 7 + 3) % sets.size()],
                                                         sets[(i * 13 + 1) % sets.size()], bare};
        for (const auto &other : others) {
            const SWFFilterSet both = SWFFilterSet::FromAuthoring(mine, other.get());
            ASSERT_EQ(both, SWFFilterSet::FromModel(*mine.AuthoringCopy(other.get()))) << "set " << i;
            ASSERT_EQ(*SWFFilterSet::SharedFromAuthoring(mine, other.get()), both) << "set " << i;
            // The same bytes in a filter list of every filter.
            SWFFilterSet all = both;
            // A list leaves out filters that are off, so all six are switched on in both sets to
            // get their values into the bytes. Comparing bytes also shows the sign of a zero,
            // which == does not see.
            all.blDropShadow = all.blBlur = all.blGlow = all.blBevel = all.blConvolution = all.blColorMatrix = true;
            SWFFilterSet model = SWFFilterSet::FromModel(*mine.AuthoringCopy(other.get()));
            model.blDropShadow = model.blBlur = model.blGlow = model.blBevel = model.blConvolution =
                model.blColorMatrix = true;
            mdlSWFTag a, b;
            WriteFilterList(a, all);
            WriteFilterList(b, model);
            ASSERT_EQ(hexOf(a.bytes()), hexOf(b.bytes())) << "set " << i;
        }
    }
}

// A placement of an object with no filter on and no other end shares one
// set with every such placement; one with a filter on or another end has a
// set made for it (shared only with placements whose sets hold its bits).
TEST(SWFFilterSets, OnlyTheSetOfNoFilterAndNoOtherEndIsShared)
{
    // plain is left as created, edited differs in a filter that stays off, and lit has one filter
    // on.
    clsFilterData plain, edited, lit;
    edited.fltGlow()->setBlurX(7); // off: its values do not matter without another end
    lit.setBlBlur(true);
    const auto a = SWFFilterSet::SharedFromAuthoring(plain, nullptr);
    const auto b = SWFFilterSet::SharedFromAuthoring(edited, nullptr);
    // Compares the pointers, not the contents: both placements must hold the very same object.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->EnabledCount(), 0);
    const auto c = SWFFilterSet::SharedFromAuthoring(lit, nullptr);
    EXPECT_NE(c, a);
    EXPECT_TRUE(c->blBlur);
    const auto d = SWFFilterSet::SharedFromAuthoring(plain, &edited);
    EXPECT_NE(d, a);
    // Another end changes this: the glow that is off takes its blur of 7 from there, but with an
    // alpha of 0, so it starts with the other's shape and cannot be seen.
    EXPECT_EQ(d->fltGlow.BlurX, 7.0f);
    EXPECT_EQ(d->fltGlow.GlowColorA, 0);
}

// The whole numbers the set takes as they are come out of the setters'
// clamps unchanged, the sign of zero included; the bounds and fractions go
// through them.
TEST(SWFFilterSets, WholeValuesPassTheClampsUnchanged)
{
    // The range crosses the strength limit of 256 on both sides: the shadow's strength is v
    // itself, and the glow's v / 4 is cut toward zero and runs from -275 to 275.
    for (int v = -1100; v <= 1100; ++v) {
        clsFilterData mine;
        // Both filters are switched on so that the copy is made from their own values.
        mine.setBlGlow(true);
        mine.setBlDropShadow(true);
        clsCSV glow;
        glow.setText(QStringLiteral("1,2,3,50,%1,%2,%3,False,True,False,3,\r\n").arg(v).arg(-v).arg(v / 4));
        glow.SetPosition(0, 0);
        mine.fltGlow()->Load(glow);
        clsCSV shadow;
        shadow.setText(QStringLiteral("1,2,3,50,0,0,%1,%2,%3,False,True,False,3,\r\n").arg(-v).arg(v).arg(v));
        shadow.SetPosition(0, 0);
        mine.fltDropShadow()->Load(shadow);
        // Done after Load, which would otherwise put the 0 of the text over it. The text only
        // brings a positive zero here.
        mine.fltDropShadow()->setBlurX(-0.0f);
        const SWFFilterSet made = SWFFilterSet::FromAuthoring(mine, nullptr);
        const SWFFilterSet model = SWFFilterSet::FromModel(*mine.AuthoringCopy(nullptr));
        ASSERT_EQ(made, model) << v;
        // -0.0f == 0.0f is true, so the comparison of the sets above would not notice a lost sign.
        EXPECT_TRUE(std::signbit(made.fltDropShadow.BlurX));
        EXPECT_EQ(std::signbit(made.fltDropShadow.BlurX), std::signbit(model.fltDropShadow.BlurX));
    }
}

// Every field of every record tells two sets apart, and so does the sign of
// a zero, which a float field writes: a set stands for another only when
// each writes and blends as the other.
TEST(SWFFilterSets, SameBitsSeesEveryField)
{
    using Tweak = void (*)(SWFFilterSet &);
    // Each entry changes one thing in a set that is otherwise the base, so a field left out of the
    // comparison fails under its own index. The entries with -0.0f differ from the base in the
    // sign bit alone. A field added to a record needs an entry here, since nothing else would show
    // it was forgotten.
    const Tweak tweaks[] = {
        [](SWFFilterSet &s) { s.blDropShadow = true; },
        [](SWFFilterSet &s) { s.blBlur = true; },
        [](SWFFilterSet &s) { s.blGlow = true; },
        [](SWFFilterSet &s) { s.blBevel = true; },
        [](SWFFilterSet &s) { s.blConvolution = true; },
        [](SWFFilterSet &s) { s.blColorMatrix = true; },
        [](SWFFilterSet &s) { s.fltDropShadow.DropShadowColor = 1; },
        [](SWFFilterSet &s) { s.fltDropShadow.DropShadowColorA = 1; },
        [](SWFFilterSet &s) { s.fltDropShadow.BlurX = -0.0f; },
        [](SWFFilterSet &s) { s.fltDropShadow.BlurY = 1; },
        [](SWFFilterSet &s) { s.fltDropShadow.Angle = 1; },
        [](SWFFilterSet &s) { s.fltDropShadow.Distance = 1; },
        [](SWFFilterSet &s) { s.fltDropShadow.Strength = 1; },
        [](SWFFilterSet &s) { s.fltDropShadow.blInner = true; },
        [](SWFFilterSet &s) { s.fltDropShadow.blKnockout = true; },
        [](SWFFilterSet &s) { s.fltDropShadow.blCompositeSource = true; },
        [](SWFFilterSet &s) { s.fltDropShadow.Passes = 1; },
        [](SWFFilterSet &s) { s.fltBlur.BlurX = 1; },
        [](SWFFilterSet &s) { s.fltBlur.BlurY = -0.0f; },
        [](SWFFilterSet &s) { s.fltBlur.Passes = 1; },
        [](SWFFilterSet &s) { s.fltGlow.GlowColor = 1; },
        [](SWFFilterSet &s) { s.fltGlow.GlowColorA = 1; },
        [](SWFFilterSet &s) { s.fltGlow.BlurX = 1; },
        [](SWFFilterSet &s) { s.fltGlow.BlurY = 1; },
        [](SWFFilterSet &s) { s.fltGlow.Strength = -0.0f; },
        [](SWFFilterSet &s) { s.fltGlow.blInner = true; },
        [](SWFFilterSet &s) { s.fltGlow.blKnockout = true; },
        [](SWFFilterSet &s) { s.fltGlow.blCompositeSource = true; },
        [](SWFFilterSet &s) { s.fltGlow.Passes = 1; },
        [](SWFFilterSet &s) { s.fltBevel.ShadowColor = 1; },
        [](SWFFilterSet &s) { s.fltBevel.ShadowColorA = 1; },
        [](SWFFilterSet &s) { s.fltBevel.HighlightColor = 1; },
        [](SWFFilterSet &s) { s.fltBevel.HighlightColorA = 1; },
        [](SWFFilterSet &s) { s.fltBevel.BlurX = 1; },
        [](SWFFilterSet &s) { s.fltBevel.BlurY = 1; },
        [](SWFFilterSet &s) { s.fltBevel.Angle = -0.0f; },
        [](SWFFilterSet &s) { s.fltBevel.Distance = 1; },
        [](SWFFilterSet &s) { s.fltBevel.Strength = 1; },
        [](SWFFilterSet &s) { s.fltBevel.blInner = true; },
        [](SWFFilterSet &s) { s.fltBevel.blKnockout = true; },
        [](SWFFilterSet &s) { s.fltBevel.blCompositeSource = true; },
        [](SWFFilterSet &s) { s.fltBevel.blOnTop = true; },
        [](SWFFilterSet &s) { s.fltBevel.Passes = 1; },
        [](SWFFilterSet &s) { s.fltConvolution.MatrixX = 1; },
        [](SWFFilterSet &s) { s.fltConvolution.MatrixY = 1; },
        [](SWFFilterSet &s) { s.fltConvolution.Divisor = -0.0f; },
        [](SWFFilterSet &s) { s.fltConvolution.Bias = 1; },
        [](SWFFilterSet &s) { s.fltConvolution.Matrix.push_back(0); },
        [](SWFFilterSet &s) { s.fltConvolution.Matrix = {-0.0f}; },
        [](SWFFilterSet &s) { s.fltConvolution.DefaultColor = 1; },
        [](SWFFilterSet &s) { s.fltConvolution.DefaultColorA = 1; },
        [](SWFFilterSet &s) { s.fltConvolution.blClamp = true; },
        [](SWFFilterSet &s) { s.fltConvolution.blPreserveAlpha = true; },
        [](SWFFilterSet &s) { s.fltColorMatrix.Matrix[19] = -0.0f; },
    };
    SWFFilterSet base;
    // One zero is put in so that the tweak to {-0.0f} differs only in sign and push_back only in
    // length.
    base.fltConvolution.Matrix = {0.0f};
    // The copy has a vector of its own, so equal contents at different addresses must count as the
    // same.
    EXPECT_TRUE(SameBits(base, SWFFilterSet(base)));
    for (std::size_t i = 0; i < std::size(tweaks); ++i) {
        SWFFilterSet other = base;
        tweaks[i](other);
        // Asked in both directions, since an answer that depends on which set comes first could
        // not decide about sharing.
        EXPECT_FALSE(SameBits(base, other)) << "tweak " << i;
        EXPECT_FALSE(SameBits(other, base)) << "tweak " << i;
    }
}

// Placements one after another whose sets hold the same bits share one; a
// set that differs only in the sign of a zero is its own, and keeps it.
TEST(SWFFilterSets, AnEqualSetInARowIsShared)
{
    // The glow of plain is off, so its values come from the other end. The three others differ
    // only in that blur: 7, 0 and negative zero.
    clsFilterData plain, before, zero, shifted;
    before.fltGlow()->setBlurX(7);
    zero.fltGlow()->setBlurX(0.0f);
    shifted.fltGlow()->setBlurX(-0.0f);
    const auto a = SWFFilterSet::SharedFromAuthoring(plain, &before);
    const auto b = SWFFilterSet::SharedFromAuthoring(plain, &before);
    // Two calls in a row with the same result give one object, even though another end is present.
    EXPECT_EQ(a, b);
    const auto c = SWFFilterSet::SharedFromAuthoring(plain, &zero);
    const auto d = SWFFilterSet::SharedFromAuthoring(plain, &shifted);
    // d follows c directly, so if the two were compared by value, d would get c's object and lose
    // its sign.
    EXPECT_NE(c, d);
    EXPECT_EQ(*c, *d); // equal values, other bits
    EXPECT_TRUE(std::signbit(d->fltGlow.BlurX));
    EXPECT_FALSE(std::signbit(c->fltGlow.BlurX));
    // Made again after another, the set is made anew with the same values.
    const auto e = SWFFilterSet::SharedFromAuthoring(plain, &before);
    // Only the values are compared, because two other sets came in between and the same object is
    // not promised.
    EXPECT_EQ(*e, *a);
}
