#include "SWFTestUtil.h"
#include "foundation/VantorError.h"
#include "model/timeline/ProjectSWFVersion.h"
#include "swf/mdlSWFTag.h"

#include <gtest/gtest.h>
#include <vector>

using namespace vantor;
using namespace vantor::swftest;

TEST(SWFBuffer, BitsPackFromTheTopAndWholeBytesAlignFirst)
{
    {
        mdlSWFTag b;
        b.SetBits(8, 0xA5);
        EXPECT_EQ(b.BytePos, 1);
        EXPECT_EQ(b.BitPos, 7);
        b.SetBits(3, 5);
        b.SetBits(5, 1);
        EXPECT_EQ(hexOf(b.bytes()), "A5 A1");
        EXPECT_EQ(b.BitPos, 7);
    }
    {
        mdlSWFTag b;
        b.SetBits(1, 1);
        b.SetBytes(1, 0xFF);
        EXPECT_EQ(hexOf(b.bytes()), "80 FF");
    }
    {
        // 32 bits from the lowest bit of a byte: five bytes touched.
        mdlSWFTag b;
        b.SetBits(7, 0);
        EXPECT_EQ(b.BitPos, 0);
        b.SetBits(32, -1);
        EXPECT_EQ(b.BytePos, 4);
        EXPECT_EQ(b.BitPos, 0);
        EXPECT_EQ(hexOf(b.bytes()), "01 FF FF FF FE");
    }
    {
        mdlSWFTag b;
        b.SetBytes(4, 0x12345678);
        b.SetBytes(2, -2);
        EXPECT_EQ(hexOf(b.bytes()), "78 56 34 12 FE FF");
    }
}

TEST(SWFBuffer, WidthsOutsideTheirRangeRaiseAndWriteNothing)
{
    struct Case {
        const char *source;
        std::function<void(mdlSWFTag &)> call;
    } cases[] = {
        {"SetBytes", [](mdlSWFTag &b) { b.SetBytes(0, 1); }},
        {"SetBytes", [](mdlSWFTag &b) { b.SetBytes(5, 1); }},
        {"SetBits", [](mdlSWFTag &b) { b.SetBits(0, 1); }},
        {"SetBits", [](mdlSWFTag &b) { b.SetBits(33, 1); }},
    };
    for (const auto &c : cases) {
        mdlSWFTag b;
        b.SetBits(3, 7);
        try {
            c.call(b);
            ADD_FAILURE() << c.source;
        } catch (const VantorError &e) {
            EXPECT_EQ(e.number(), -2147221504);
            EXPECT_EQ(e.source(), QString::fromLatin1(c.source));
        }
        EXPECT_EQ(b.BytePos, 0);
        EXPECT_EQ(b.BitPos, 4);
        EXPECT_EQ(hexOf(b.bytes()), "E0");
    }
}

TEST(SWFBuffer, GetBitCountTable)
{
    struct Case {
        int32_t v;
        int sb, ub;
    } cases[] = {
        {0, 1, 1}, {1, 2, 1}, {127, 8, 7}, {128, 9, 8}, {-1, 1, 1}, {-2, 2, 2}, {-128, 8, 8},
        {-129, 9, 9}, {1073741824, 32, 31}, {1073741823, 31, 30}, {-1073741824, 31, 31},
        {-1073741825, 32, 32}, {INT32_MIN, 32, 32}, {INT32_MAX, 32, 31},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(mdlSWFTag::GetBitCount(c.v, false), c.sb) << c.v;
        EXPECT_EQ(mdlSWFTag::GetBitCount(c.v, true), c.ub) << c.v;
    }
    EXPECT_EQ(mdlSWFTag::ExtractBits(0x1234, 11, 4), 0x23);
    EXPECT_EQ(mdlSWFTag::ExtractBits(-16, 31, 4), 0x0FFFFFFF);
    EXPECT_EQ(mdlSWFTag::ExtractBits(-16, 31, 0), -16);
}

TEST(SWFBuffer, RectPacking)
{
    struct Case {
        int32_t xmin, xmax, ymin, ymax;
        const char *bytes;
    } cases[] = {
        {0, 0, 0, 0, "08 00"},
        {0, 11000, 0, 8000, "78 00 05 5F 00 00 0F A0 00"},
        {-1, 1, -2, 2, "1F 39 00"}, // width 3: 111 001 110 010
        // Edges needing 32 bits are kept to 31 so that the width fits its field.
        {INT32_MIN, INT32_MAX, 0, 0, "FC 00 00 00 07 FF FF FF E0 00 00 00 00 00 00 00 00"},
    };
    for (const auto &c : cases) {
        mdlSWFTag b;
        b.WriteRect(c.xmin, c.xmax, c.ymin, c.ymax);
        EXPECT_EQ(hexOf(b.bytes()), std::string(c.bytes)) << c.xmin << " " << c.xmax;
        SWFReader r(b.bytes());
        const SWFRect got = r.ReadRect();
        EXPECT_EQ(got.Xmin, ClampSigned(c.xmin, SB31Min, SB31Max));
        EXPECT_EQ(got.Xmax, ClampSigned(c.xmax, SB31Min, SB31Max));
        EXPECT_EQ(got.Ymin, c.ymin);
        EXPECT_EQ(got.Ymax, c.ymax);
    }
}

TEST(SWFBuffer, TagHeadersShortBelow63BytesAndLongFromIt)
{
    struct Case {
        int code, length;
        bool blLong;
        const char *bytes;
    } cases[] = {
        {9, 3, false, "43 02"},
        {1, 0, false, "40 00"},
        {0, 0, false, "00 00"},
        {26, 62, false, "BE 06"},
        {26, 63, false, "BF 06 3F 00 00 00"},
        {26, 5, true, "BF 06 05 00 00 00"},
        {39, 70000, false, "FF 09 70 11 01 00"},
    };
    for (const auto &c : cases) {
        mdlSWFTag b;
        b.WriteTagHeader(c.code, c.length, c.blLong);
        EXPECT_EQ(hexOf(b.bytes()), std::string(c.bytes)) << c.code << " " << c.length;
    }
    mdlSWFTag b;
    b.SetBits(1, 1);
    b.WriteEndTag();
    EXPECT_EQ(hexOf(b.bytes()), "80 00 00");
}

TEST(SWFBuffer, StringsFollowTheTargetVersion)
{
    struct Case {
        int target;
        const char *text;
        bool zero, utf8;
        const char *bytes;
    } cases[] = {
        {6, "あ", true, true, "E3 81 82 00"},
        {8, "あ", false, true, "E3 81 82"},
        {4, "あ", true, true, "82 A0 00"},
        {6, "あ", true, false, "82 A0 00"},
        {6, "", false, true, ""},
        {6, "", true, true, "00"},
        {5, "ab", true, true, "61 62 00"},
    };
    for (const auto &c : cases) {
        TargetVersion tv(c.target);
        mdlSWFTag b;
        b.WriteSWFString(QString::fromUtf8(c.text), c.zero, c.utf8);
        EXPECT_EQ(hexOf(b.bytes()), std::string(c.bytes)) << c.target << " " << c.text;
    }
}

TEST(SWFBuffer, GrowsPastTheFirstMegabyteKeepingItsContent)
{
    mdlSWFTag b;
    QByteArray chunk(1000, 'x');
    chunk[0] = 'a';
    for (int i = 0; i < 1100; ++i)
        b.WriteByteArray(chunk);
    b.SetBits(4, 0xF);
    b.SetBytes(4, 0x01020304);
    const QByteArray all = b.bytes();
    ASSERT_EQ(all.size(), 1100000 + 5);
    EXPECT_EQ(all.at(0), 'a');
    EXPECT_EQ(all.at(1048000), 'a');
    EXPECT_EQ(all.at(1099999), 'x');
    EXPECT_EQ(hexOf(all.right(5)), "F0 04 03 02 01");
}

TEST(SWFBuffer, ShortTagFitsMovesTheBodyBackAndKeepsFreedBytesClear)
{
    for (int body : {62, 63}) {
        mdlSWFTag b;
        const int at = b.BeginLongTag(26);
        for (int i = 0; i < body; ++i)
            b.SetBytes(1, 0x11);
        b.EndTagShortIfFits(at, 26);
        b.SetBits(1, 1); // the first byte after the tag, over a moved-back body byte
        const QByteArray all = b.bytes();
        if (body == 62) {
            EXPECT_EQ(all.size(), 2 + 62 + 1);
            EXPECT_EQ(hexOf(all.left(2)), "BE 06");
        } else {
            EXPECT_EQ(all.size(), 6 + 63 + 1);
            EXPECT_EQ(hexOf(all.left(6)), "BF 06 3F 00 00 00");
        }
        EXPECT_EQ(uint8_t(all.back()), 0x80);
    }
}

TEST(SWFBuffer, TargetVersionIsTheProjectsVersion)
{
    TargetVersion tv(4);
    EXPECT_EQ(ProjectSWFVersion(), 4);
    SetProjectSWFVersion(8);
    EXPECT_EQ(TargetSWFVersion(), 8);
}

// A save hands its buffer the target version once: the tags written into it
// follow that version whatever the program-wide value does meanwhile. A
// buffer handed none follows the program-wide value.
TEST(SWFBuffer, TheVersionHandedToASaveRulesItsTags)
{
    TargetVersion tv(8);
    const QString text = QString::fromUtf8("あ");
    mdlSWFTag v5(5);
    SetTargetSWFVersion(8);
    v5.WriteSWFString(text, false, true);
    v5.WriteClipActionRecord(1, QByteArray(), 0);
    EXPECT_EQ(hexOf(v5.bytes()), "82 A0 01 00 01 00 00 00 00");
    mdlSWFTag plain;
    plain.WriteSWFString(text, false, true);
    EXPECT_EQ(hexOf(plain.bytes()), "E3 81 82");
    SetTargetSWFVersion(5);
    EXPECT_EQ(plain.TargetVersion(), 5);
    EXPECT_EQ(v5.TargetVersion(), 5);
    mdlSWFTag v8(8);
    EXPECT_EQ(v8.TargetVersion(), 8);
}

// The buffer grows far past its first step without losing a byte, what it
// adds holds no stale bits once bits are written there, and starting again
// empties it.
TEST(SWFBuffer, GrowingKeepsEveryByteAndStartingAgainEmptiesIt)
{
    mdlSWFTag b;
    const int n = 5 * 1024 * 1024 + 3;
    for (int i = 0; i < n; ++i)
        b.SetBytes(1, i * 7);
    b.SetBits(3, 5);
    ASSERT_EQ(b.size(), n + 1);
    for (int i = 0; i < n; i += 4099)
        ASSERT_EQ(b.at(i), uint8_t(i * 7)) << i;
    EXPECT_EQ(b.at(n), 0xA0);
    const QByteArray all = b.bytes();
    EXPECT_EQ(all.size(), n + 1);
    EXPECT_EQ(uint8_t(all[n - 1]), uint8_t((n - 1) * 7));
    b.InitTagBuffer();
    EXPECT_EQ(b.size(), 0);
    b.SetBits(1, 1);
    b.SetBits(7, 0);
    EXPECT_EQ(hexOf(b.bytes()), "80");
}

// Bit fields of every width at every offset, over bytes a previous movie left
// in the buffer and past its growth: the same bytes as writing bit by bit.
TEST(SWFBuffer, BitFieldsOfEveryWidthMatchABitByBitWriter)
{
    mdlSWFTag b;
    for (int i = 0; i < 3 * 1024 * 1024; ++i)
        b.SetBytes(1, 0xFF);
    b.InitTagBuffer();
    std::vector<bool> bits;
    uint32_t seed = 46;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 600000; ++i) {
        const int n = int(next() % 32) + 1;
        const uint32_t v = next();
        b.SetBits(n, int32_t(v));
        for (int k = n - 1; k >= 0; --k)
            bits.push_back(((v >> k) & 1u) != 0);
        if (i % 9973 == 0) { // a whole byte now and then aligns first
            b.SetBytes(1, 0x5A);
            while (bits.size() % 8)
                bits.push_back(false);
            for (int k = 7; k >= 0; --k)
                bits.push_back(((0x5A >> k) & 1) != 0);
        }
    }
    const QByteArray all = b.bytes();
    ASSERT_EQ(std::size_t(all.size()), (bits.size() + 7) / 8);
    for (std::size_t at = 0; at < bits.size(); at += 8) {
        uint8_t want = 0;
        for (std::size_t k = 0; k < 8; ++k)
            want = uint8_t(want << 1) | uint8_t(at + k < bits.size() && bits[at + k]);
        ASSERT_EQ(uint8_t(all[qsizetype(at / 8)]), want) << "byte " << at / 8;
    }
}

// A tag begun short writes the bytes of one begun long and made short if it
// fits: short below 63 body bytes, long from 63, a partly written last byte
// of the body included; whatever follows lands after it.
TEST(SWFBuffer, ShortFirstTagsAreTheLongFirstTagsBytes)
{
    for (int body : {0, 1, 61, 62, 63, 64, 300, 70000}) {
        for (bool bitTail : {false, true}) {
            std::string bytes[2];
            for (int shortFirst = 0; shortFirst < 2; ++shortFirst) {
                mdlSWFTag b;
                b.SetBits(3, 5); // the tag begins at a whole byte
                const int at = shortFirst ? b.BeginShortTag(26) : b.BeginLongTag(26);
                for (int i = 0; i < body; ++i)
                    b.SetBytes(1, i * 7);
                if (bitTail)
                    b.SetBits(3, 7);
                if (shortFirst)
                    b.EndShortTag(at, 26);
                else
                    b.EndTagShortIfFits(at, 26);
                b.SetBits(2, 3);
                bytes[shortFirst] = hexOf(b.bytes());
            }
            ASSERT_EQ(bytes[1], bytes[0]) << body << (bitTail ? " and bits" : "");
        }
    }
}

// A step's shared matrix (its terms, and its scale and rotate parts packed
// ahead) with its own translation and pivot packs the MATRIX the whole
// record's writer packs: no turn, a turn, skews, parts of the identity's
// values, a negative scale; one too wide to keep packed is refused.
TEST(SWFBuffer, AStepsSharedMatrixPacksTheWholeRecordsMatrix)
{
    const struct {
        float scaleX, scaleY, rotation, skewX, skewY;
        SWFPoint translate, pivot;
        bool kept;
    } cases[] = {
        {1, 1, 0, 0, 0, {100, -200}, {0, 0}, true},
        {1, 1, 33.5f, 0, 0, {0, 0}, {40, 25}, true},
        {1.5f, -0.25f, -170, 0.3f, -0.1f, {-123456, 789}, {-7, 11}, true},
        {2, 2, 0, 0, 0, {5, 5}, {1, 1}, true},
        {0, 0, 0, 0, 0, {1, 2}, {0, 0}, true},
        {1000, 1000, 45, 0, 0, {3, 4}, {0, 0}, true},
        {5000, 5000, 45, 0, 0, {3, 4}, {0, 0}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.scaleX << " " << c.rotation);
        uint8_t whole[swfrecord::MatrixBytesMax + 8] = {};
        const int wholeBytes = mdlSWFTag::PackMatrix(whole, c.scaleX, c.scaleY, c.rotation, c.translate, c.pivot,
                                                     c.skewX, c.skewY);
        SWFStepMatrix step;
        ASSERT_EQ(mdlSWFTag::StepMatrixOf(c.scaleX, c.scaleY, c.rotation, c.skewX, c.skewY, step), c.kept);
        EXPECT_EQ(step.known(), c.kept);
        if (!c.kept)
            continue;
        uint8_t shared[swfrecord::MatrixBytesMax + swfrecord::SWFRecordPacker::SpareBytes] = {};
        swfrecord::SWFRecordPacker packer(shared);
        mdlSWFTag::PackMatrix(packer, step, c.translate, c.pivot);
        packer.align();
        const int sharedBytes = int(packer.finish() - shared);
        ASSERT_EQ(sharedBytes, wholeBytes);
        EXPECT_EQ(std::vector<uint8_t>(shared, shared + sharedBytes), std::vector<uint8_t>(whole, whole + wholeBytes));
    }
}
