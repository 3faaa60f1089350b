// The whole-record packer against the record writers: a MATRIX (either part
// left out or given) and a CXFORMWITHALPHA of terms of every width, each
// packed on from a whole byte, give the writers' bytes one after the other;
// the spare room past them comes out clear and the room before is left as
// it was.
#include "swf/format/SWFRecordPacker.h"
#include "swf/format/SWFRecordWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace vantor;
using namespace vantor::swfrecord;

namespace {

struct Random {
    uint32_t seed;
    uint32_t next() { return seed = seed * 1664525u + 1013904223u; }
    // A value of about `bits` bits either side of zero, or one of the ends.
    int32_t within(int32_t lo, int32_t hi)
    {
        const uint32_t pick = next() % 16;
        if (pick == 0)
            return lo;
        if (pick == 1)
            return hi;
        const int bits = int(next() % 31) + 1;
        const int32_t v = int32_t(next() & ((1u << (bits - 1)) - 1)) * ((next() & 1) ? -1 : 1);
        return ClampSigned(v, lo, hi);
    }
    int32_t term() { return next() % 3 == 0 ? 256 : (next() % 3 == 0 ? 0 : within(SB15Min, SB15Max)); }
};

// The bytes of the records as the writers pack them, each from a whole byte.
std::vector<uint8_t> byWriters(const SWFMatrix &m, bool hasScale, bool hasRotate, const SWFColorTransform &c)
{
    std::vector<uint8_t> out(MatrixBytesMax + CxFormBytesMax);
    const int matrixBytes = (writeMatrix(out.data(), m, hasScale, hasRotate) + 7) / 8;
    const int cxBytes = (writeCxForm(out.data() + matrixBytes, c, true) + 7) / 8;
    out.resize(std::size_t(matrixBytes + cxBytes));
    return out;
}

} // namespace

TEST(SWFRecordPacker, MatrixAndColourTransformAreTheWritersBytes)
{
    constexpr uint8_t kBefore = 0xA5, kSpare = 0x5A;
    constexpr int kLead = 3;
    Random r{77};
    for (int i = 0; i < 20000; ++i) {
        const SWFMatrix m{r.within(SB31Min, SB31Max), r.within(SB31Min, SB31Max), r.within(SB31Min, SB31Max),
                          r.within(SB31Min, SB31Max), r.within(SB31Min, SB31Max), r.within(SB31Min, SB31Max)};
        const bool hasScale = r.next() & 1, hasRotate = r.next() & 1;
        const SWFColorTransform c{r.term(), r.term(), r.term(), r.term(), r.term(), r.term(), r.term(), r.term()};
        const std::vector<uint8_t> want = byWriters(m, hasScale, hasRotate, c);

        std::vector<uint8_t> room(kLead + MatrixBytesMax + CxFormBytesMax + SWFRecordPacker::SpareBytes, kSpare);
        std::fill(room.begin(), room.begin() + kLead, kBefore);
        SWFRecordPacker p(room.data() + kLead);
        p.matrix(m, hasScale, hasRotate);
        p.align();
        p.cxFormWithAlpha(c);
        const int length = int(p.finish() - (room.data() + kLead));
        ASSERT_EQ(length, int(want.size())) << i;
        for (int k = 0; k < kLead; ++k)
            ASSERT_EQ(room[std::size_t(k)], kBefore) << i;
        ASSERT_EQ(std::vector<uint8_t>(room.begin() + kLead, room.begin() + kLead + length), want) << i;
        // What the packer stored past the record is clear.
        for (std::size_t k = std::size_t(kLead + length); k < room.size(); ++k)
            ASSERT_TRUE(room[k] == 0 || room[k] == kSpare) << i << " byte " << k;
    }
}

// Neutral terms leave their half out, both halves out leave only the
// header; either way the writer's bytes.
TEST(SWFRecordPacker, NeutralColourTermsAreLeftOut)
{
    const SWFColorTransform cases[] = {
        {},
        {256, 256, 256, 128, 0, 0, 0, 0},
        {256, 256, 256, 256, 0, 0, -3, 0},
        {300, 20, 256, 256, 255, -255, 0, 1},
    };
    for (const SWFColorTransform &c : cases) {
        std::vector<uint8_t> want(CxFormBytesMax);
        want.resize(std::size_t((writeCxForm(want.data(), c, true) + 7) / 8));
        std::vector<uint8_t> room(CxFormBytesMax + SWFRecordPacker::SpareBytes, 0xFF);
        SWFRecordPacker p(room.data());
        p.cxFormWithAlpha(c);
        room.resize(std::size_t(p.finish() - room.data()));
        EXPECT_EQ(room, want) << c.MultAlpha;
    }
}
