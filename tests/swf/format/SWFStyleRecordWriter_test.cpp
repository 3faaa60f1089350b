// The style record writers beside their readers: for each record a table
// of shape versions, values and the bytes they are written as. The bytes
// written must be the table's, and reading them must give the value back
// (or, where the fields cannot carry the value, what they keep of it).
#include "swf/SWFTestUtil.h"
#include "swf/format/SWFStyleRecordWriter.h"
#include "swf/format/SWFStyleRecords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace vantor;
using namespace vantor::swftest;

namespace {

// Holds the fill, line and morph style writers to fixed bytes and to their readers. Small builders
// make the records, each test lists them in a table, and a loop packs a row into a prefilled
// buffer, compares the bytes as hex text and parses them again. The shape or morph version goes to
// both writer and reader, because the bytes do not say which layout they use. Finally the reader
// must stand at the end of the input, so a field that one side handles and the other skips is
// caught.
constexpr int kSwfVersion = 8;

// Runs a writer that returns its length in bits. Style records end on a whole byte even when a
// bit-packed matrix lies inside them, so a remainder here means that padding was left out of the
// count. maxBytes is the record's published upper limit, which the result may not pass.
QByteArray written(int maxBytes, const std::function<int(uint8_t *)> &write)
{
    std::vector<uint8_t> room(std::size_t(maxBytes) + 1, 0xAA); // nothing of the room may be left unwritten
    const int bits = write(room.data());
    EXPECT_EQ(bits % 8, 0);
    EXPECT_LE(bits, maxBytes * 8);
    return QByteArray(reinterpret_cast<const char *>(room.data()), bits / 8);
}

// The focal point is signed 8.8 fixed point: -128 is -0.5 and 256 is 1.0. It reaches the bytes
// only for focal fills, so the other kinds leave it at 0.
SWFGradientRecord gradientOf(std::vector<SWFGradientRecord::Stop> stops, int spread = 0, int interpolation = 0,
                             int16_t focal = 0)
{
    SWFGradientRecord g;
    g.spread = spread;
    g.interpolation = interpolation;
    g.focal = focal;
    g.stops = std::move(stops);
    return g;
}

// The type is left at its default, which is the solid fill written as 00.
SWFFillStyleRecord solid(SWFColour c)
{
    SWFFillStyleRecord f;
    f.colour = c;
    return f;
}

SWFFillStyleRecord gradientFill(int type, SWFMatrix m, SWFGradientRecord g)
{
    SWFFillStyleRecord f;
    f.type = type;
    f.matrix = m;
    f.gradient = std::move(g);
    return f;
}

// The id is written low byte first: 0x1234 becomes "34 12".
SWFFillStyleRecord bitmapFill(int type, uint16_t id, SWFMatrix m)
{
    SWFFillStyleRecord f;
    f.type = type;
    f.bitmapId = id;
    f.matrix = m;
    return f;
}

SWFLineStyleRecord line(uint16_t width, SWFColour c)
{
    SWFLineStyleRecord l;
    l.width = width;
    l.colour = c;
    return l;
}

// Written as "02 00": no scale, no rotation, a width of 1 (00001), then one zero bit for each
// translation, padded to two bytes.
const SWFMatrix kIdentity{};
// A scale of 1.0 is left out. 20 and -40 need 7 signed bits each, so the fields are 0, 0, 00111,
// 0010100 and 1011000: 21 bits, padded to three bytes.
const SWFMatrix kTranslated{65536, 65536, 0, 0, 20, -40}; // "0E 52 C0"
// 131072 is 2^17 and takes 19 signed bits; 100 takes 8. That makes 1 + 5 + 38 bits for the scale
// and rotation flag's neighbours, then 1 + 5 + 16 more, 66 bits in nine bytes.
const SWFMatrix kScaled{131072, 131072, 0, 0, 100, 100};  // "CD 00 00 20 00 02 19 19 00"

// 16 stops, one past what the 4-bit count can say.
std::vector<SWFGradientRecord::Stop> sixteenStops()
{
    std::vector<SWFGradientRecord::Stop> stops;
    // Ratios run from 0 to 240 and each stop has its own red value, so a stop dropped from the
    // wrong end or out of order would show.
    for (int i = 0; i < 16; ++i)
        stops.push_back({uint8_t(i * 16), 0xFF000000u | uint32_t(i)});
    return stops;
}

// Spells the first stops of sixteenStops as RGBA: ratio, red, then "00 00 FF". Stop 10 gives "a0
// 0a 00 00 FF"; the padding to two digits keeps each value a full byte. The mixed letter case does
// not matter, as both sides of the comparison pass through hexOf.
std::string stopsHex(int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += QByteArray::number(i * 16, 16).rightJustified(2, '0').toStdString() + " " +
             QByteArray::number(i, 16).rightJustified(2, '0').toStdString() + " 00 00 FF ";
    return s;
}

} // namespace

TEST(SWFStyleRecordWriter, FillStyleWritesTheTableBytesAndReadsBack)
{
    auto keptStops = sixteenStops();
    keptStops.pop_back();
    // Type 10, identity matrix, then 0F: spread 0, interpolation 0 and a count of 15. The count
    // has to match the stops that follow, or the reader would lose its place.
    const std::string fifteen = "10 02 00 0F " + stopsHex(15);
    struct Row {
        const char *name;
        // Versions 1 and 2 store RGB and read back with alpha FF, so rows for them use opaque
        // colours; from 3 on the alpha is stored. In the focal row the byte 91 is spread 2,
        // interpolation 1 and one stop (10 01 0001), and the closing "80 FF" is -128.
        int shapeVersion;
        SWFFillStyleRecord value;
        std::string bytes;
        std::optional<SWFFillStyleRecord> readBack = {};
    } rows[] = {
        {"solid in DefineShape: RGB", 1, solid(0xFF332211u), "00 11 22 33"},
        {"solid in DefineShape3: RGBA", 3, solid(0x80332211u), "00 11 22 33 80"},
        {"linear, two stops", 3,
         gradientFill(SWFFillStyleRecord::Linear, kIdentity, gradientOf({{0, 0xFF0000FFu}, {255, 0xFFFF0000u}})),
         "10 02 00 02 00 FF 00 00 FF FF 00 00 FF FF"},
        {"radial in DefineShape2: RGB stops", 2,
         gradientFill(SWFFillStyleRecord::Radial, kIdentity, gradientOf({{128, 0xFF445566u}})), "12 02 00 01 80 66 55 44"},
        {"focal with its modes and focal point", 4,
         gradientFill(SWFFillStyleRecord::Focal, kTranslated, gradientOf({{0, 0x80FFFFFFu}}, 2, 1, -128)),
         "13 0E 52 C0 91 00 FF FF FF 80 80 FF"},
        {"clipped bitmap", 3, bitmapFill(SWFFillStyleRecord::BitmapClip, 7, kScaled),
         "41 07 00 CD 00 00 20 00 02 19 19 00"},
        {"hard repeating bitmap", 4, bitmapFill(SWFFillStyleRecord::BitmapRepeatHard, 0x1234, kIdentity),
         "42 34 12 02 00"},
        {"stops past 15 are left out", 3, gradientFill(SWFFillStyleRecord::Linear, kIdentity, gradientOf(sixteenStops())),
         fifteen, gradientFill(SWFFillStyleRecord::Linear, kIdentity, gradientOf(keptStops))},
    };
    for (const Row &row : rows) {
        const QByteArray got = written(swfrecord::FillStyleBytesMax, [&](uint8_t *at) {
            return swfrecord::writeFillStyle(at, row.value, row.shapeVersion);
        });
        EXPECT_EQ(hexOf(got), hexOf(hex(row.bytes.c_str()))) << row.name;
        SWFBitReader r(got, kSwfVersion);
        EXPECT_EQ(swfrecord::readFillStyle(r, row.shapeVersion), row.readBack.value_or(row.value)) << row.name;
        EXPECT_TRUE(r.atEnd()) << row.name;
    }
}

// Parts given are written although they hold the identity's values (terms
// that merely round to them); the fill reads back the same.
TEST(SWFStyleRecordWriter, FillMatrixPartsGivenAreWritten)
{
    // No stops at all is still a valid gradient: its mode and count byte is written as 00, the
    // last byte expected below.
    const auto f = gradientFill(SWFFillStyleRecord::Linear, kIdentity, gradientOf({}));
    const QByteArray got = written(swfrecord::FillStyleBytesMax, [&](uint8_t *at) {
        // The first flag forces the scale part, the second leaves the rotation out. 65536 needs 18
        // signed bits, so the matrix grows from "02 00" to the seven bytes "C9 00 00 40 00 01 00".
        return swfrecord::writeFillStyle(at, f, 3, SWFMatrixParts::Given(true, false));
    });
    EXPECT_EQ(hexOf(got), hexOf(hex("10 C9 00 00 40 00 01 00 00")));
    SWFBitReader r(got, kSwfVersion);
    EXPECT_EQ(swfrecord::readFillStyle(r, 3), f);
}

TEST(SWFStyleRecordWriter, LineStyleWritesTheTableBytesAndReadsBack)
{
    // The first flag byte holds startCap in its top two bits, then join, hasFill, noHScale,
    // noVScale and pixelHinting; the second ends in noClose and endCap. Here that is 01 00 0 1 0 1
    // = 45 and 1 10 = 06.
    SWFLineStyleRecord flags = line(20, 0xFF00FF00u);
    flags.startCap = 1;
    flags.noHScale = flags.pixelHinting = flags.noClose = true;
    flags.endCap = 2;
    SWFLineStyleRecord miter = line(100, 0xFF000000u);
    miter.join = 2;
    // The factor is written only for join 2, between the flags and the colour. The reader sets
    // hasMiterLimit for such a join, so the value must set it too to compare equal. 0x0300 is 3.0
    // in 8.8 and is written "00 03".
    miter.hasMiterLimit = true;
    miter.miterLimit = 0x0300;
    SWFLineStyleRecord filled = line(20, 0xFF000000u);
    // With this flag a whole fill style takes the place of the line's colour, so the bytes go
    // straight from the flags to the fill's type.
    filled.hasFill = true;
    filled.fill = solid(0x80102030u);
    SWFLineStyleRecord bitmapLine = filled;
    // Join 1, a fill and noVScale pack to 01 1 0 1 0 under a zero start cap, which is 1A.
    bitmapLine.join = 1;
    bitmapLine.noVScale = true;
    bitmapLine.fill = bitmapFill(SWFFillStyleRecord::BitmapRepeat, 2, kTranslated);
    struct Row {
        const char *name;
        // Up to 3 the style is a width and a colour, with the alpha stored at 3; 4 selects the
        // form with flags, joins and fills.
        int shapeVersion;
        SWFLineStyleRecord value;
        const char *bytes;
    } rows[] = {
        {"LINESTYLE of DefineShape: RGB", 1, line(20, 0xFF0000FFu), "14 00 FF 00 00"},
        {"LINESTYLE of DefineShape3: RGBA", 3, line(40, 0x80112233u), "28 00 33 22 11 80"},
        {"LINESTYLE2: caps and flags", 4, flags, "14 00 45 06 00 FF 00 FF"},
        {"LINESTYLE2: miter join and its factor", 4, miter, "64 00 20 00 00 03 00 00 00 FF"},
        {"LINESTYLE2 with a solid fill", 4, filled, "14 00 08 00 00 30 20 10 80"},
        {"LINESTYLE2 with a bitmap fill", 4, bitmapLine, "14 00 1A 00 40 02 00 0E 52 C0"},
    };
    for (const Row &row : rows) {
        const QByteArray got = written(swfrecord::LineStyleBytesMax, [&](uint8_t *at) {
            return swfrecord::writeLineStyle(at, row.value, row.shapeVersion);
        });
        EXPECT_EQ(hexOf(got), hexOf(hex(row.bytes))) << row.name;
        SWFBitReader r(got, kSwfVersion);
        EXPECT_EQ(swfrecord::readLineStyle(r, row.shapeVersion), row.value) << row.name;
        EXPECT_TRUE(r.atEnd()) << row.name;
    }
}

TEST(SWFStyleRecordWriter, MorphFillStyleWritesTheTableBytesAndReadsBack)
{
    struct Row {
        const char *name;
        SWFFillStyleRecord start, end;
        const char *bytes;
        // Needed only where the start has more stops than the end. Stops are stored in pairs, so
        // the shorter list decides the count: two against one writes 01, and the start's second
        // stop is lost.
        std::optional<SWFFillStyleRecord> startBack = {};
    } rows[] = {
        {"solid pair", solid(0xFF0000FFu), solid(0x800000FFu), "00 FF 00 00 FF FF 00 00 80"},
        {"linear: both matrices, then the stops in pairs",
         gradientFill(SWFFillStyleRecord::Linear, kIdentity, gradientOf({{0, 0xFF0000FFu}})),
         gradientFill(SWFFillStyleRecord::Linear, kTranslated, gradientOf({{255, 0xFFFF0000u}})),
         "10 02 00 0E 52 C0 01 00 FF 00 00 FF FF 00 00 FF FF"},
        {"focal: the focal points last",
         gradientFill(SWFFillStyleRecord::Focal, kIdentity, gradientOf({{0, 0xFF000000u}}, 0, 0, 256)),
         gradientFill(SWFFillStyleRecord::Focal, kIdentity, gradientOf({{0, 0xFF000000u}}, 0, 0, -256)),
         "13 02 00 02 00 01 00 00 00 00 FF 00 00 00 00 FF 00 01 00 FF"},
        {"bitmap: one id, two matrices", bitmapFill(SWFFillStyleRecord::BitmapRepeat, 3, kIdentity),
         bitmapFill(SWFFillStyleRecord::BitmapRepeat, 3, kTranslated), "40 03 00 02 00 0E 52 C0"},
        {"the shorter gradient's stops",
         gradientFill(SWFFillStyleRecord::Radial, kIdentity, gradientOf({{0, 0xFF0000FFu}, {255, 0xFF00FF00u}})),
         gradientFill(SWFFillStyleRecord::Radial, kIdentity, gradientOf({{16, 0xFFFF0000u}})),
         "12 02 00 02 00 01 00 FF 00 00 FF 10 00 00 FF FF",
         gradientFill(SWFFillStyleRecord::Radial, kIdentity, gradientOf({{0, 0xFF0000FFu}}))},
    };
    for (const Row &row : rows) {
        const QByteArray got = written(swfrecord::MorphFillStyleBytesMax, [&](uint8_t *at) {
            // No version is passed: morph colours carry their alpha in each row. Type and bitmap
            // id are stored once for both ends, so the pair has to agree on them, while the
            // matrices are stored separately.
            return swfrecord::writeMorphFillStyle(at, row.start, row.end);
        });
        EXPECT_EQ(hexOf(got), hexOf(hex(row.bytes))) << row.name;
        SWFBitReader r(got, kSwfVersion);
        SWFFillStyleRecord start, end;
        swfrecord::readMorphFillStyle(r, start, end);
        EXPECT_EQ(start, row.startBack.value_or(row.start)) << row.name;
        EXPECT_EQ(end, row.end) << row.name;
        EXPECT_TRUE(r.atEnd()) << row.name;
    }
}

TEST(SWFStyleRecordWriter, MorphLineStyleWritesTheTableBytesAndReadsBack)
{
    SWFLineStyleRecord flagged = line(20, 0xFF000000u), flaggedEnd;
    flagged.join = 1;
    flagged.noVScale = true;
    flagged.endCap = 1;
    // The flags are stored once, taken from the start, and the reader gives them to both ends. The
    // end must therefore be a copy that differs only in width, colour or fill, or it could not
    // read back equal.
    flaggedEnd = flagged;
    flaggedEnd.colour = 0xFFFFFFFFu;
    SWFLineStyleRecord filled = line(20, 0xFF000000u), filledEnd;
    filled.hasFill = true;
    filled.fill = solid(0xFF0000FFu);
    filledEnd = filled;
    filledEnd.width = 40;
    // The fills form a morph pair of their own: one type byte 00, then the start's red and the
    // end's green, with no line colours after the flags.
    filledEnd.fill = solid(0xFF00FF00u);
    struct Row {
        const char *name;
        // 1 writes two widths and two RGBA colours; 2 puts the two flag bytes between them and
        // allows a fill pair instead of the colours.
        int morphVersion;
        SWFLineStyleRecord start, end;
        const char *bytes;
    } rows[] = {
        {"MORPHLINESTYLE: widths, then colours", 1, line(20, 0xFF0000FFu), line(40, 0xFF00FF00u),
         "14 00 28 00 FF 00 00 FF 00 FF 00 FF"},
        {"MORPHLINESTYLE2: the start's flags, then colours", 2, flagged, flaggedEnd,
         "14 00 14 00 12 01 00 00 00 FF FF FF FF FF"},
        {"MORPHLINESTYLE2 with a fill pair", 2, filled, filledEnd, "14 00 28 00 08 00 00 FF 00 00 FF 00 FF 00 FF"},
    };
    for (const Row &row : rows) {
        const QByteArray got = written(swfrecord::MorphLineStyleBytesMax, [&](uint8_t *at) {
            return swfrecord::writeMorphLineStyle(at, row.morphVersion, row.start, row.end);
        });
        EXPECT_EQ(hexOf(got), hexOf(hex(row.bytes))) << row.name;
        SWFBitReader r(got, kSwfVersion);
        SWFLineStyleRecord start, end;
        swfrecord::readMorphLineStyle(r, row.morphVersion, start, end);
        EXPECT_EQ(start, row.start) << row.name;
        EXPECT_EQ(end, row.end) << row.name;
        EXPECT_TRUE(r.atEnd()) << row.name;
    }
}
