// MATRIX, CXFORMWITHALPHA, clip action and button condition records.
#include "SWFTestUtil.h"
#include "swf/mdlSWFTag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using namespace vantor;
using namespace vantor::swftest;

TEST(SWFRecords, MatrixFromTheEditorsTerms)
{
    // The editor's terms, the values they must turn into and the widths of the parts. Widths are
    // signed, so 131072 (2 to the 17th) needs 19 bits and 65536 needs 18. Skew x lands in the
    // second rotate/skew term, 0.5 as 32768.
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
        // The first bit tells whether a scale part follows; only then do the next five bits hold
        // its width, so that check is skipped when the bit is 0.
        SWFReader r(b.bytes());
        EXPECT_EQ(r.GetBits(1), c.hasScale ? 1u : 0u) << c.what;
        if (c.hasScale)
            EXPECT_EQ(int(r.GetBits(5)), c.scaleBits) << c.what;
        SWFReader all(b.bytes());
        EXPECT_EQ(all.ReadMatrixRecord(), c.m) << c.what;
        // BitPos is 7 at the start of a byte. Otherwise the reader is inside a byte that the
        // record also occupies, and that byte is counted, so the record must end exactly where the
        // buffer does.
        EXPECT_EQ(all.BytePos + (all.BitPos == 7 ? 0 : 1), b.size()) << c.what;
        // The record from ready values writes the same bits.
        mdlSWFTag again;
        again.WriteMatrixRecord(c.m);
        // WriteMatrix judges presence by the float terms and WriteMatrixRecord by the fixed-point
        // values. The bytes are compared only where both give the same answer for scale.
        if (c.hasScale == (c.m.ScaleX != 65536 || c.m.ScaleY != 65536))
            EXPECT_EQ(hexOf(again.bytes()), hexOf(b.bytes())) << c.what;
        (void)c.rotateBits;
        (void)c.hasRotate;
    }
    mdlSWFTag id;
    id.WriteMatrix(1, 1, 0, {}, {}, 0, 0);
    // Two 0 bits for the absent parts, then width 00001 and two one-bit zeros. The width of a zero
    // translation is 1 and not 0, which is where the 02 comes from.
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
    // Turning by 90 degrees makes both scale terms 0. That is not the identity's 65536, so the
    // part has to be written, or a reader would take the scale as 1.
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
    // The terms given, the terms expected after clamping, and the exact bytes, null where only the
    // values are checked. In "84 40" the add flag is set, the multiplier flag is clear and the
    // width is 1: an add of -1 fits in a single signed bit.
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
        // From SWF 6 the flags take 32 bits. The length 0x0C is 12: one byte for the key code 13,
        // ten of actions and the closing End action. The key code comes after the length but is
        // counted in it.
        EXPECT_EQ(hexOf(b.bytes().left(9)), "00 00 02 00 0C 00 00 00 0D");
        EXPECT_EQ(b.bytes().mid(9, 10), ten);
        EXPECT_EQ(b.bytes().size(), 20);
        EXPECT_EQ(b.bytes().back(), '\0');
    }
    {
        TargetVersion tv(5);
        mdlSWFTag b;
        b.WriteClipActionRecord(0x0001, ten, 0);
        // Below SWF 6 the flags take 16 bits and no key code is written, so the length is 10 + 1 =
        // 11.
        EXPECT_EQ(hexOf(b.bytes().left(6)), "01 00 0B 00 00 00");
        EXPECT_EQ(b.bytes().size(), 2 + 4 + 10 + 1);
    }
    mdlSWFTag b;
    b.WriteButtonCondAction(0x100, QByteArray("\x06\x07\x06", 3), 13);
    // The first two bytes are the size of the whole record, itself included: 2 + 2 + 3 + 1 = 8.
    // The key sits above the condition's low nine bits: 13 << 9 is 0x1A00, and with 0x100 it makes
    // 0x1B00.
    EXPECT_EQ(hexOf(b.bytes()), "08 00 00 1B 06 07 06 00");
}

namespace {

// The records written plainly, one bit at a time from the definitions: the
// width of a signed field is the least n with -2^(n-1) <= v < 2^(n-1).
class PlainBits {
public:
    // Appends the low n bits of v, highest first; a negative v comes out in two's complement. Bits
    // above n are dropped silently, so callers work out a sufficient width first, and n = 0 adds
    // nothing.
    void put(int n, int64_t v)
    {
        for (int k = n - 1; k >= 0; --k)
            m_bits.push_back(((v >> k) & 1) != 0);
    }
    // Pads with zero bits up to the next byte boundary and adds nothing when already on one.
    void align()
    {
        while (m_bits.size() % 8)
            m_bits.push_back(false);
    }
    // Counts up from 1, so 0 and -1 both take one bit. The range is lopsided: -2 fits in 2 bits,
    // while 2 needs 3. The 64-bit type leaves room to test the ends of the 32-bit range.
    static int width(int64_t v)
    {
        int n = 1;
        while (v < -(int64_t(1) << (n - 1)) || v >= (int64_t(1) << (n - 1)))
            ++n;
        return n;
    }
    // Both values share the width of the wider one. The width field has five bits and holds at
    // most 31, so values must be kept to 31 bits before they come here.
    void pair(int64_t a, int64_t b)
    {
        const int n = std::max(width(a), width(b));
        put(5, n);
        put(n, a);
        put(n, b);
    }
    // Packs the bits eight to a byte, the first one highest. Places past the end count as 0, which
    // fills up the last byte without changing m_bits.
    std::string hex() const
    {
        QByteArray bytes;
        for (std::size_t at = 0; at < m_bits.size(); at += 8) {
            int byte = 0;
            for (std::size_t k = 0; k < 8; ++k)
                byte = byte << 1 | int(at + k < m_bits.size() && m_bits[at + k]);
            bytes.append(char(byte));
        }
        return hexOf(bytes);
    }

private:
    std::vector<bool> m_bits;
};

int64_t kept(int64_t v, int64_t lo, int64_t hi) { return std::clamp(v, lo, hi); }

// -v, the most negative value turned into the most positive.
int32_t opposite(int32_t v) { return v == INT32_MIN ? INT32_MAX : -v; }

// A MATRIX: each part present when its values (kept to 31 bits) are not the identity's.
void plainMatrix(PlainBits &p, const SWFMatrix &m)
{
    // Clamping comes first, so both the presence test and the widths below see the values that are
    // really written.
    const int64_t sx = kept(m.ScaleX, SB31Min, SB31Max), sy = kept(m.ScaleY, SB31Min, SB31Max);
    const int64_t r0 = kept(m.RotateSkew0, SB31Min, SB31Max), r1 = kept(m.RotateSkew1, SB31Min, SB31Max);
    const bool scaled = !(sx == 65536 && sy == 65536), turned = !(r0 == 0 && r1 == 0);
    // The record starts on a byte boundary but is not padded at its end; whatever follows
    // continues in the same byte.
    p.align();
    p.put(1, scaled);
    if (scaled)
        p.pair(sx, sy);
    p.put(1, turned);
    if (turned)
        p.pair(r0, r1);
    // The translation has no presence bit and is written even when it is zero.
    p.pair(kept(m.TranslateX, SB31Min, SB31Max), kept(m.TranslateY, SB31Min, SB31Max));
}

// A CXFORMWITHALPHA: terms kept to 15 bits, one width for the terms present.
void plainColour(PlainBits &p, const SWFColorTransform &t)
{
    const int64_t mult[4] = {kept(t.MultRed, SB15Min, SB15Max), kept(t.MultGreen, SB15Min, SB15Max),
                             kept(t.MultBlue, SB15Min, SB15Max), kept(t.MultAlpha, SB15Min, SB15Max)};
    const int64_t add[4] = {kept(t.AddRed, SB15Min, SB15Max), kept(t.AddGreen, SB15Min, SB15Max),
                            kept(t.AddBlue, SB15Min, SB15Max), kept(t.AddAlpha, SB15Min, SB15Max)};
    // Presence is decided on the clamped terms; a single term off its identity (256 for
    // multipliers, 0 for adds) brings in all four of its group.
    const bool hasMult = std::any_of(std::begin(mult), std::end(mult), [](int64_t v) { return v != 256; });
    const bool hasAdd = std::any_of(std::begin(add), std::end(add), [](int64_t v) { return v != 0; });
    // With neither group present the width stays 0 and the record is six zero bits, the "00"
    // expected for the identity above. Terms of an absent group do not widen n.
    int n = 0;
    for (int i = 0; i < 4; ++i)
        n = std::max({n, hasMult ? PlainBits::width(mult[i]) : 0, hasAdd ? PlainBits::width(add[i]) : 0});
    p.align();
    // The add flag goes before the multiplier flag, although the multiplier terms are written
    // before the add terms.
    p.put(1, hasAdd);
    p.put(1, hasMult);
    p.put(4, n);
    for (int i = 0; hasMult && i < 4; ++i)
        p.put(n, mult[i]);
    for (int i = 0; hasAdd && i < 4; ++i)
        p.put(n, add[i]);
}

// Values of every width from 1 to 32 bits: the ends of each signed range.
std::vector<int32_t> valuesOfEveryWidth()
{
    // 0 and -1 are the one-bit values, so the loop starts at 2 and adds two values per width, such
    // as 3 and -4 for w = 3. The ends are computed in 64 bits because 1 << 31 does not fit a
    // signed 32-bit value.
    std::vector<int32_t> v{0, -1};
    for (int w = 2; w <= 32; ++w) {
        const int64_t top = (int64_t(1) << (w - 1)) - 1, bottom = -(int64_t(1) << (w - 1));
        v.push_back(int32_t(top));
        v.push_back(int32_t(bottom));
    }
    return v;
}

// Each record written between bit fields that leave the buffer part-way
// through a byte, so that the alignment before it and the position after it
// count too.
template <class Write, class Plain>
void expectPlain(Write write, Plain plain, const std::string &what)
{
    for (int before : {0, 3}) {
        mdlSWFTag b;
        PlainBits p;
        if (before) {
            b.SetBits(before, 5);
            p.put(before, 5);
        }
        write(b);
        plain(p);
        // Three more bits directly after the record show that the writer stopped at the right bit
        // and did not pad.
        b.SetBits(3, 6);
        p.put(3, 6);
        // A failed ASSERT returns only from this helper, so the loops of the calling test go on;
        // what and before name the failing case.
        ASSERT_EQ(hexOf(b.bytes()), p.hex()) << what << " after " << before << " bits";
    }
}

} // namespace

TEST(SWFRecords, MatricesOfEveryWidthPresenceAndClampAreThePlainRecord)
{
    const std::vector<int32_t> values = valuesOfEveryWidth();
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Pairs each value with one elsewhere in the list, so the two terms of a part mostly
        // differ in width. For i = 0 this gives v = 0 and w = -4, and the shared width must follow
        // w.
        const int32_t v = values[i], w = values[(i * 7 + 5) % values.size()];
        // Each part present or left out (its identity values), the translation of every width.
        for (int parts = 0; parts < 4; ++parts) {
            SWFMatrix m;
            // Bit 0 of parts fills in the scale and bit 1 the rotation. An unset bit leaves the
            // identity's values, for which the part is left out unless the chosen values are
            // themselves the identity's.
            if (parts & 1) {
                m.ScaleX = v;
                m.ScaleY = w;
            }
            if (parts & 2) {
                m.RotateSkew0 = w;
                m.RotateSkew1 = v;
            }
            m.TranslateX = v;
            m.TranslateY = opposite(w);
            expectPlain([&](mdlSWFTag &b) { b.WriteMatrixRecord(m); }, [&](PlainBits &p) { plainMatrix(p, m); },
                        "matrix " + std::to_string(v) + " " + std::to_string(w) + " parts " + std::to_string(parts));
        }
    }
    // A scale that only the clamp makes the identity's still counts as scaled:
    // the clamp is to 31 bits, and 65536 is well inside them.
    SWFMatrix near;
    // One term is the identity's and the other is a single unit off it, so testing just ScaleX
    // would wrongly leave the part out.
    near.ScaleX = 65536;
    near.ScaleY = 65537;
    expectPlain([&](mdlSWFTag &b) { b.WriteMatrixRecord(near); }, [&](PlainBits &p) { plainMatrix(p, near); },
                "scale of one part only");
}

TEST(SWFRecords, MatricesFromTheEditorsTermsAreThePlainRecordOfTheirValues)
{
    // The editor's terms, turned and not, skewed and not, about a pivot and
    // not, past the 31 bits and at them.
    const float scales[] = {1.0f, -1.0f, 0.5f, 2.75f, 1.0000001f, 0.0f, 40000.0f, -16384.0f};
    // -0.0 compares equal to 0, while 1e-6 is not zero but turns by so little that its terms round
    // to 0. The two tell apart a decision made on the terms from one made on the rounded values.
    const float angles[] = {0.0f, -0.0f, 90.0f, 45.0f, -30.5f, 180.0f, 359.99f, 1e-6f};
    const float skews[] = {0.0f, 0.5f, -0.25f};
    const SWFPoint points[] = {{0, 0}, {1000, -2000}, {SB31Max, SB31Min}, {-7, 3}};
    int n = 0;
    for (float sx : scales)
        for (float angle : angles)
            for (float skew : skews) {
                // n runs across all three loops, so the second scale, the position and the pivot
                // change at different paces without three further loops.
                const float sy = scales[(n + 3) % std::size(scales)];
                const SWFPoint at = points[n % std::size(points)], pivot = points[(n / 3) % std::size(points)];
                ++n;
                mdlSWFTag b;
                b.WriteMatrix(sx, sy, angle, at, pivot, skew, -skew);
                // The expected values come from ComputeMatrix itself. What is checked here is how
                // WriteMatrix packs them and which parts it leaves out, not the arithmetic.
                const SWFMatrix m = mdlSWFTag::ComputeMatrix(sx, sy, angle, at, pivot, skew, -skew);
                // A part is left out only for terms exactly the identity's, which
                // the values then are; a part whose terms merely round to them is written.
                SWFReader r(b.bytes());
                // The flag is taken from the bytes written, since the values alone cannot tell:
                // 1.0000001 rounds to 65536 and is still written. Only the opposite is held to a
                // rule, that a part left out must have identity values.
                const bool scaled = r.GetBits(1) != 0;
                PlainBits p;
                p.put(1, scaled);
                if (scaled)
                    p.pair(m.ScaleX, m.ScaleY);
                else
                    EXPECT_TRUE(m.ScaleX == 65536 && m.ScaleY == 65536);
                SWFReader rest(b.bytes());
                rest.GetBits(1);
                // The rotate flag has no fixed place: the scale part before it is 5 + 2 * w bits
                // long, so its width has to be read and both terms skipped.
                if (scaled) {
                    const int w = int(rest.GetBits(5));
                    rest.GetSBits(w);
                    rest.GetSBits(w);
                }
                const bool turned = rest.GetBits(1) != 0;
                p.put(1, turned);
                if (turned)
                    p.pair(m.RotateSkew0, m.RotateSkew1);
                else
                    EXPECT_TRUE(m.RotateSkew0 == 0 && m.RotateSkew1 == 0);
                p.pair(m.TranslateX, m.TranslateY);
                ASSERT_EQ(hexOf(b.bytes()), p.hex()) << sx << " " << sy << " " << angle << " " << skew;
            }
}

TEST(SWFRecords, ColourTransformsOfEveryWidthPresenceAndClampAreThePlainRecord)
{
    std::vector<int32_t> values = valuesOfEveryWidth();
    // Adds the identity multiplier 256 with its two neighbours, and two values outside the 15 bits
    // a term may take.
    values.insert(values.end(), {256, 255, 257, 70000, -70000});
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int32_t v = values[i], w = values[(i * 5 + 2) % values.size()];
        // Multipliers and adds each present or not (at their identity values),
        // the wide term in each place in turn.
        for (int parts = 0; parts < 4; ++parts) {
            SWFColorTransform t;
            if (parts & 1) {
                // i % 4 moves v through the four places, so the widest term is found wherever it
                // stands. The fixed 128 in alpha keeps the multipliers present in those rounds
                // even when v and w are both 256.
                t.MultRed = (i % 4 == 0) ? v : 256;
                t.MultGreen = (i % 4 == 1) ? v : w;
                t.MultBlue = (i % 4 == 2) ? v : 256;
                t.MultAlpha = (i % 4 == 3) ? v : 128;
            }
            if (parts & 2) {
                t.AddRed = (i % 4 == 3) ? v : 0;
                // The negation goes through opposite because w can be INT32_MIN, whose plain
                // negation overflows.
                t.AddGreen = (i % 4 == 2) ? v : opposite(w);
                t.AddBlue = (i % 4 == 1) ? v : 1;
                t.AddAlpha = (i % 4 == 0) ? v : 0;
            }
            expectPlain([&](mdlSWFTag &b) { b.WriteCXFormWithAlpha(t); }, [&](PlainBits &p) { plainColour(p, t); },
                        "colour " + std::to_string(v) + " " + std::to_string(w) + " parts " + std::to_string(parts));
        }
    }
}

TEST(SWFRecords, RectsOfEveryWidthAndClampAreThePlainRecord)
{
    const std::vector<int32_t> values = valuesOfEveryWidth();
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Three edges of differing widths and signs and a constant 0, which has to be widened to
        // the width of the others.
        const int32_t e[4] = {values[i], values[(i + 9) % values.size()], opposite(values[(i + 3) % values.size()]), 0};
        expectPlain([&](mdlSWFTag &b) { b.WriteRect(e[0], e[1], e[2], e[3]); },
                    [&](PlainBits &p) {
                        int64_t k[4];
                        int n = 1;
                        for (int j = 0; j < 4; ++j) {
                            k[j] = kept(e[j], SB31Min, SB31Max);
                            // All four edges share one width, measured after clamping to 31 bits
                            // so that it fits the five-bit field. Starting from 1 gives an
                            // all-zero rectangle one bit per edge.
                            n = std::max(n, PlainBits::width(k[j]));
                        }
                        p.align();
                        p.put(5, n);
                        for (int64_t x : k)
                            p.put(n, x);
                    },
                    "rect " + std::to_string(values[i]));
    }
}
