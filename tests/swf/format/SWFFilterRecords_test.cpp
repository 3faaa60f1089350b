// The FILTER records: for each kind a table of values and the bytes they
// are written as. The bytes written must be the table's, and reading them
// must give the value back (or what the fields keep of it).
#include "swf/SWFTestUtil.h"
#include "swf/format/SWFFilterRecords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace vantor;
using namespace vantor::swftest;

namespace {

// Pins the FILTER bytes at three points that must agree: the size asked for beforehand, the bytes
// packed into a buffer of that size, and the record a bit reader gets back from them. The first
// test builds one value per filter kind, mostly by copying an earlier one and changing a few
// fields, and runs them through one loop. The second feeds the reader and the sizer input they
// have to refuse. The tests share just the constants and helpers below, so they can run in either
// order.
constexpr int kSwfVersion = 8;
constexpr int32_t kOne = 65536; // 1.0 in 16.16

// Sets the id alone, so a row fills in just the fields its kind stores and the others keep the
// record's defaults through the round trip.
SWFFilterRecord filterOf(int id)
{
    SWFFilterRecord f;
    f.id = id;
    return f;
}

// Spells a colour matrix record: the id byte 06, then one little-endian float per cell. 1.0f is
// 0x3F800000, hence "00 00 80 3F" for the listed cells and four zero bytes for the rest.
std::string colourMatrixHex(const std::vector<int> &ones)
{
    std::string s = "06 ";
    for (int i = 0; i < swfrecord::ColorMatrixValues; ++i)
        s += std::find(ones.begin(), ones.end(), i) != ones.end() ? "00 00 80 3F " : "00 00 00 00 ";
    return s;
}

} // namespace

TEST(SWFFilterRecordWriter, EveryFilterWritesTheTableBytesAndReadsBack)
{
    SWFFilterRecord shadow = filterOf(SWFFilterRecord::DropShadow);
    // Colours hold red in the lowest byte and alpha in the highest, and are written red first:
    // 0x80000000 becomes "00 00 00 80", half-transparent black.
    shadow.colour = 0x80000000u;
    shadow.blurX = shadow.blurY = shadow.distance = 4 * kOne;
    shadow.angle = 51472; // a quarter of pi
    shadow.strength = 0x0100;
    // The last byte packs inner 0x80, knockout 0x40, compositeSource 0x20 and the passes below
    // them, so these two flags with one pass give 0x61.
    shadow.knockout = shadow.compositeSource = true;
    shadow.passes = 1;
    SWFFilterRecord tooManyPasses = shadow;
    tooManyPasses.passes = 40;
    SWFFilterRecord passesKept = shadow;
    // Five bits hold 0 to 31. 40 is not clamped to 31 but loses its high bit, leaving 8, so the
    // flag byte is 0x60 | 8 = 0x68.
    passesKept.passes = 40 & 31;

    SWFFilterRecord blur = filterOf(SWFFilterRecord::Blur);
    blur.blurX = 2 * kOne;
    blur.blurY = kOne / 2;
    blur.passes = 3;

    SWFFilterRecord glow = filterOf(SWFFilterRecord::Glow);
    glow.colour = 0xFF0000FFu;
    glow.blurX = glow.blurY = 6 * kOne;
    glow.strength = 0x0200;
    glow.inner = true;
    glow.passes = 2;

    SWFFilterRecord bevel = filterOf(SWFFilterRecord::Bevel);
    bevel.colour = 0xFFFFFFFFu;
    bevel.bevelShadow = 0xFF000000u;
    bevel.blurX = bevel.blurY = 4 * kOne;
    bevel.distance = 2 * kOne;
    bevel.strength = 0x0100;
    // Bevels spend one more bit on onTop (0x10), which leaves four bits for the passes: 0x10 | 1 =
    // 0x11.
    bevel.onTop = true;
    bevel.passes = 1;

    SWFFilterRecord gradientGlow = filterOf(SWFFilterRecord::GradientGlow);
    gradientGlow.stops = {{0, 0xFF0000FFu}, {255, 0x00FF0000u}};
    gradientGlow.blurX = gradientGlow.blurY = kOne;
    gradientGlow.strength = 0x0100;
    gradientGlow.compositeSource = true;
    gradientGlow.passes = 1;
    SWFFilterRecord gradientBevel = gradientGlow;
    gradientBevel.id = SWFFilterRecord::GradientBevel;
    // One stop is left, so the count byte is 01 and a single ratio follows the single colour.
    gradientBevel.stops.pop_back();
    gradientBevel.onTop = true;

    SWFFilterRecord convolution = filterOf(SWFFilterRecord::Convolution);
    convolution.matrixX = 2;
    convolution.matrixY = 1;
    convolution.divisor = 1.0f;
    convolution.matrix = {1.0f, -1.0f};
    convolution.colour = 0xFF000000u;
    convolution.clamp = true;
    SWFFilterRecord shortMatrix = convolution;
    // One cell for a 2 x 1 kernel. The size follows matrixX and matrixY, not the vector's length,
    // so the missing cell is written as 0.0 and comes back as a second entry.
    shortMatrix.matrix = {1.0f};
    shortMatrix.preserveAlpha = true;
    shortMatrix.clamp = false;
    SWFFilterRecord shortMatrixBack = shortMatrix;
    shortMatrixBack.matrix = {1.0f, 0.0f};

    SWFFilterRecord colourMatrix = filterOf(SWFFilterRecord::ColorMatrix);
    // Four rows of five, with the ones at 0, 6, 12 and 18, the same places given to
    // colourMatrixHex in the table.
    colourMatrix.matrix = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

    struct Row {
        const char *name;
        SWFFilterRecord value;
        std::string bytes;
        // Left empty when the record survives unchanged; set for values the fields cannot carry
        // whole.
        std::optional<SWFFilterRecord> readBack = {};
    } rows[] = {
        {"drop shadow", shadow, "00 00 00 00 80 00 00 04 00 00 00 04 00 10 C9 00 00 00 00 04 00 00 01 61"},
        {"drop shadow: passes kept to five bits", tooManyPasses,
         "00 00 00 00 80 00 00 04 00 00 00 04 00 10 C9 00 00 00 00 04 00 00 01 68", passesKept},
        {"blur: passes in the high five bits", blur, "01 00 00 02 00 00 80 00 00 18"},
        {"glow", glow, "02 FF 00 00 FF 00 00 06 00 00 00 06 00 00 02 82"},
        {"bevel: highlight, then shadow",
         bevel, "03 FF FF FF FF 00 00 00 FF 00 00 04 00 00 00 04 00 00 00 00 00 00 00 02 00 00 01 11"},
        {"gradient glow: colours, then ratios", gradientGlow,
         "04 02 FF 00 00 FF 00 00 FF 00 00 FF"
         " 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00 00 01 21"},
        {"gradient bevel", gradientBevel,
         "07 01 FF 00 00 FF 00"
         " 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00 00 01 31"},
        {"convolution", convolution, "05 02 01 00 00 80 3F 00 00 00 00 00 00 80 3F 00 00 80 BF 00 00 00 FF 02"},
        {"convolution: every cell written", shortMatrix,
         "05 02 01 00 00 80 3F 00 00 00 00 00 00 80 3F 00 00 00 00 00 00 00 FF 01", shortMatrixBack},
        {"colour matrix", colourMatrix, colourMatrixHex({0, 6, 12, 18})},
    };
    for (const Row &row : rows) {
        const int room = swfrecord::filterBytes(row.value);
        // The 0xAA fill makes a byte or flag bit the writer fails to set show up in the
        // comparison.
        std::vector<uint8_t> at(std::size_t(room) + 1, 0xAA);
        const int bits = swfrecord::writeFilter(at.data(), row.value);
        // The size must be exact, not merely an upper bound: a caller makes room from filterBytes
        // before writing.
        EXPECT_EQ(bits, room * 8) << row.name;
        const QByteArray got(reinterpret_cast<const char *>(at.data()), bits / 8);
        EXPECT_EQ(hexOf(got), hexOf(hex(row.bytes.c_str()))) << row.name;
        SWFBitReader r(got, kSwfVersion);
        EXPECT_EQ(swfrecord::readFilter(r), row.readBack.value_or(row.value)) << row.name;
        EXPECT_TRUE(r.atEnd()) << row.name;
    }
}

// A damaged record is refused: an unknown id, a convolution whose cells
// run past the bytes (before room is made for them), a record cut short.
TEST(SWFFilterRecordWriter, DamagedRecordsAreRefused)
{
    // In the second case 255 x 255 cells would need 65025 * 4 = 260100 bytes, yet the input ends
    // after the divisor and bias. The third stops inside the glow's colour.
    for (const char *bytes : {"08", "05 FF FF 00 00 80 3F 00 00 00 00", "02 FF 00"}) {
        const QByteArray b = hex(bytes);
        SWFBitReader r(b, kSwfVersion);
        EXPECT_ANY_THROW(swfrecord::readFilter(r)) << bytes;
    }
    // The sizer refuses id 8 as the reader does, so no buffer gets sized for a kind without a
    // layout.
    EXPECT_ANY_THROW(swfrecord::filterBytes(filterOf(8)));
}
