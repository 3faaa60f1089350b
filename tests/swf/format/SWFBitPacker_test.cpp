// The record packer against a plain bit-by-bit packing of the same fields:
// fields of every width, across the four-byte stores, must come out as the
// same bytes, and the packer must leave the room past the record alone.
#include "swf/format/SWFBitPacker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

using namespace vantor::swfrecord;

namespace {

using Fields = std::vector<std::pair<int, int32_t>>; // (width, value)

// The fields one bit at a time, top bit first, the last byte padded with
// clear bits.
std::vector<uint8_t> bitByBit(const Fields &fields)
{
    std::vector<uint8_t> out;
    int bit = 0;
    for (const auto &[n, v] : fields)
        for (int i = n - 1; i >= 0; --i, ++bit) {
            if (bit % 8 == 0)
                out.push_back(0);
            if ((uint32_t(v) >> i) & 1u)
                out.back() |= uint8_t(0x80 >> (bit % 8));
        }
    return out;
}

constexpr uint8_t kBeyond = 0xAA; // what the room held before the record
constexpr std::size_t kSlack = 8;

TEST(SWFBitPacker, FieldsComeOutAsTheirBitsOneByOne)
{
    const struct {
        const char *name;
        Fields fields;
    } cases[] = {
        {"one bit", {{1, 1}}},
        {"a byte exactly", {{8, 0xA5}}},
        {"four bytes exactly", {{32, int32_t(0xDEADBEEF)}}},
        {"a field across the first store", {{30, 0x2AAAAAAA}, {7, 0x55}}},
        {"whole-width fields after an odd start", {{3, 5}, {32, -1}, {32, int32_t(0x80000001)}, {1, 0}}},
        {"a matrix's widths and values", {{1, 1}, {5, 18}, {18, -65536}, {18, 65535}, {1, 0}, {5, 12}, {12, -2048}, {12, 2047}}},
        {"only the low bits of a value", {{4, 0x7FF3}, {9, -1}, {2, 6}}},
    };
    for (const auto &c : cases) {
        const std::vector<uint8_t> expected = bitByBit(c.fields);
        std::vector<uint8_t> room(expected.size() + kSlack, kBeyond);
        SWFBitPacker p(room.data());
        int bits = 0;
        for (const auto &[n, v] : c.fields) {
            p.put(n, v);
            bits += n;
        }
        EXPECT_EQ(p.finish(), bits) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(room.begin(), room.begin() + std::ptrdiff_t(expected.size())), expected)
            << c.name;
        for (std::size_t i = expected.size(); i < room.size(); ++i)
            EXPECT_EQ(room[i], kBeyond) << c.name << ": byte " << i << " past the record";
    }
}

TEST(SWFBitPacker, APairTakesTheWidthOfItsWidestValue)
{
    const struct {
        int32_t a, b;
        int width;
    } cases[] = {{0, 0, 1}, {1, 0, 2}, {-1, 0, 1}, {-2, 1, 2}, {3, -4, 3}, {-65536, 65535, 17}, {-1073741824, 1073741823, 31}};
    for (const auto &c : cases) {
        uint8_t room[16] = {};
        SWFBitPacker p(room);
        p.widthPair(c.a, c.b);
        const int bits = p.finish();
        EXPECT_EQ(bits, SWFBitPacker::PairWidthBits + 2 * c.width) << c.a << " " << c.b;
        EXPECT_EQ(room[0] >> 3, c.width) << c.a << " " << c.b;
        EXPECT_EQ(std::max(signedWidth(c.a), signedWidth(c.b)), c.width) << c.a << " " << c.b;
    }
}

// A matrix part or pair goes in as few stores as its fields fit: whether the
// head, width and values share one store, two or three, and wherever in a
// store they start, they must come out as their bits one by one.
TEST(SWFBitPacker, MatrixPartsOfEveryWidthAfterEveryStartComeOutAsTheirBits)
{
    // The widest value of each width (1 to 32 bits with the sign), both signs.
    std::vector<int32_t> values = {0, -1};
    for (int n = 2; n <= 32; ++n) {
        values.push_back(int32_t(uint32_t(1) << (n - 2)));
        values.push_back(-int32_t(uint32_t(1) << (n - 2)) - (n == 32 ? 0 : 1));
    }
    for (int lead = 0; lead < 32; ++lead)
        for (const int32_t a : values)
            for (const int32_t b : {int32_t(0), int32_t(-3), a / 2 + 1}) {
                const int n = std::max(signedWidth(a), signedWidth(b));
                for (const int part : {0, 1, 2}) { // absent part, present part, bare pair
                    Fields fields;
                    if (lead)
                        fields.push_back({lead, 0x5A5A5A5A});
                    if (part != 2)
                        fields.push_back({1, part});
                    if (part != 0) {
                        fields.push_back({SWFBitPacker::PairWidthBits, n});
                        fields.push_back({n, a});
                        fields.push_back({n, b});
                    }
                    const std::vector<uint8_t> expected = bitByBit(fields);
                    std::vector<uint8_t> room(expected.size() + kSlack, kBeyond);
                    SWFBitPacker p(room.data());
                    if (lead)
                        p.put(lead, 0x5A5A5A5A);
                    if (part == 2)
                        p.widthPair(a, b);
                    else
                        p.matrixPart(part == 1, a, b);
                    p.finish();
                    ASSERT_EQ(std::vector<uint8_t>(room.begin(), room.begin() + std::ptrdiff_t(expected.size())),
                              expected)
                        << "lead " << lead << " part " << part << " values " << a << " " << b;
                    ASSERT_EQ(room[expected.size()], kBeyond);
                }
            }
}

} // namespace
