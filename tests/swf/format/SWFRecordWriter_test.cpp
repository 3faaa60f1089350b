// The record writers beside their readers: for each record a table of
// values and the bytes they are written as. The bytes written must be the
// table's, and reading them must give the value back (or, for a value the
// fields cannot carry, the value kept to the field's range).
#include "swf/SWFTestUtil.h"
#include "swf/SWFStyleArrays.h"
#include "swf/mdlSWFTag.h"
#include "swf/format/SWFRecordWriter.h"
#include "swf/format/SWFStyleRecords.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

using namespace vantor;
using namespace vantor::swftest;

namespace {

constexpr int kSwfVersion = 8;

// The bytes a writer packs: room for the record's most bytes, cut to the
// bits it says it wrote.
template <class Write>
QByteArray written(int maxBytes, Write write)
{
    std::vector<uint8_t> room(std::size_t(maxBytes) + 1, 0xAA); // clear bits must be cleared by the writer
    const int bits = write(room.data());
    EXPECT_LE(bits, maxBytes * 8);
    return QByteArray(reinterpret_cast<const char *>(room.data()), (bits + 7) / 8);
}

// One row of a record's table: the value is written as the bytes, and the
// bytes read give the value, or readBack where the fields keep the value to
// their range.
template <class Value>
struct Row {
    const char *name;
    Value value;
    const char *bytes;
    std::optional<Value> readBack = {};
};

template <class Value, class Write, class Read>
void expectTwoWay(const Row<Value> &row, int maxBytes, Write write, Read read)
{
    const QByteArray got = written(maxBytes, [&](uint8_t *at) { return write(at, row.value); });
    EXPECT_EQ(got, hex(row.bytes)) << row.name;
    SWFBitReader r(got, kSwfVersion);
    EXPECT_EQ(read(r), row.readBack.value_or(row.value)) << row.name;
}

SWFMatrix matrixOf(int32_t sx, int32_t sy, int32_t r0, int32_t r1, int32_t tx, int32_t ty)
{
    return SWFMatrix{sx, sy, r0, r1, tx, ty};
}

SWFColorTransform transformOf(std::array<int32_t, 4> mult, std::array<int32_t, 4> add)
{
    return SWFColorTransform{mult[0], mult[1], mult[2], mult[3], add[0], add[1], add[2], add[3]};
}

} // namespace

TEST(SWFRecordWriter, RectWritesTheTableBytesAndReadsBack)
{
    const Row<SWFRect> rows[] = {
        {"empty: one bit per edge", {0, 0, 0, 0}, "08 00", {}},
        {"a 550 x 400 stage", {0, 0, 11000, 8000}, "78 00 05 5F 00 00 0F A0 00", {}},
        {"negative edges", {-1, -20, 1, 20}, "37 E0 D8 A0", {}},
        {"edges beyond 31 bits are kept to them", {INT_MIN, 0, INT_MAX, 0},
         "FC 00 00 00 07 FF FF FF E0 00 00 00 00 00 00 00 00", SWFRect{SB31Min, 0, SB31Max, 0}},
    };
    for (const auto &row : rows)
        expectTwoWay(row, swfrecord::RectBytesMax, swfrecord::writeRect, swfrecord::readRect);
}

TEST(SWFRecordWriter, MatrixWritesTheTableBytesAndReadsBack)
{
    const Row<SWFMatrix> rows[] = {
        {"identity: translation only, one bit each", SWFMatrix{}, "02 00", {}},
        {"translated", matrixOf(65536, 65536, 0, 0, 20, -40), "0E 52 C0", {}},
        {"scaled twice and translated", matrixOf(131072, 131072, 0, 0, 100, 100), "CD 00 00 20 00 02 19 19 00", {}},
        {"turned a quarter", matrixOf(0, 0, 65536, -65536, -1, 0), "84 C9 00 00 C0 00 03 00", {}},
        {"terms beyond 31 bits are kept to them", matrixOf(INT_MAX, 65536, 0, 0, INT_MIN, 0),
         "FD FF FF FF F8 00 10 00 07 E0 00 00 00 00 00 00 00", matrixOf(SB31Max, 65536, 0, 0, SB31Min, 0)},
    };
    const auto write = [](uint8_t *at, const SWFMatrix &m) { return swfrecord::writeMatrix(at, m); };
    for (const auto &row : rows)
        expectTwoWay(row, swfrecord::MatrixBytesMax, write, swfrecord::readMatrix);
}

// A scale that merely rounds to 1.0 still writes its part; it reads as the
// identity's.
TEST(SWFRecordWriter, MatrixPartGivenWritesItsIdentityValues)
{
    expectTwoWay(
        Row<SWFMatrix>{"scale given", SWFMatrix{}, "C9 00 00 40 00 01 00"}, swfrecord::MatrixBytesMax,
        [](uint8_t *at, const SWFMatrix &m) { return swfrecord::writeMatrix(at, m, true, false); },
        swfrecord::readMatrix);
}

TEST(SWFRecordWriter, ColourTransformWritesTheTableBytesAndReadsBack)
{
    // CXFORMWITHALPHA (PlaceObject2 on, DefineButton2) or CXFORM (PlaceObject, the button's colour tag).
    for (const bool withAlpha : {true, false}) {
        const std::vector<Row<SWFColorTransform>> rows =
            withAlpha ? std::vector<Row<SWFColorTransform>>{
                            {"neutral: the flags and a width of 0", SWFColorTransform{}, "00"},
                            {"multipliers only", transformOf({128, 256, 256, 255}, {0, 0, 0, 0}), "68 80 40 10 03 FC"},
                            {"additions only", transformOf({256, 256, 256, 256}, {-255, 0, 255, 0}), "A6 02 00 7F 80 00"},
                            {"terms beyond 15 bits are kept to them",
                             transformOf({40000, 256, 256, 256}, {0, 0, 0, -40000}),
                             "FD FF F8 10 00 20 00 40 00 00 00 00 00 01 00 00",
                             transformOf({SB15Max, 256, 256, 256}, {0, 0, 0, SB15Min})},
                        }
                      : std::vector<Row<SWFColorTransform>>{
                            {"without alpha: three terms each", transformOf({512, 256, 256, 256}, {10, 20, 30, 0}),
                             "ED 00 10 02 00 02 80 A0 1E"},
                        };
        for (const auto &row : rows)
            expectTwoWay(
                row, swfrecord::CxFormBytesMax,
                [&](uint8_t *at, const SWFColorTransform &t) { return swfrecord::writeCxForm(at, t, withAlpha); },
                [&](SWFBitReader &r) { return swfrecord::readCxForm(r, withAlpha); });
    }
}

TEST(SWFRecordWriter, ShapeColourWritesTheTableBytesAndReadsBack)
{
    struct Case {
        int shapeVersion;
        SWFColour value;
        const char *bytes;
        SWFColour readBack; // RGB reads with an opaque alpha
    } cases[] = {
        {1, 0xFF332211u, "11 22 33", 0xFF332211u},
        {2, 0x80332211u, "11 22 33", 0xFF332211u},
        {3, 0x80332211u, "11 22 33 80", 0x80332211u},
        {4, 0x00000000u, "00 00 00 00", 0x00000000u},
    };
    for (const Case &c : cases) {
        mdlSWFTag out(kSwfVersion);
        WriteShapeColor(out, c.shapeVersion, c.value);
        EXPECT_EQ(out.bytes(), hex(c.bytes)) << c.shapeVersion;
        SWFBitReader r(out.bytes(), kSwfVersion);
        EXPECT_EQ(swfrecord::readShapeColour(r, c.shapeVersion), c.readBack) << c.shapeVersion;
    }
}
