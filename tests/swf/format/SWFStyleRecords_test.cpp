// The shared record parser over hand-spelled style records, and the bounded
// reader under it: every shorter copy of a record raises instead of reading on.
#include "swf/SWFTestUtil.h"
#include "foundation/VantorError.h"
#include "swf/format/SWFStyleRecords.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {

// The matrix byte with no scale, no rotation and a translation of 0 bits.
constexpr const char *kIdentityMatrix = "00";

} // namespace

// Parses one record of each layout, compares the fields one by one so that a failure names the
// field, then tries each shorter copy of the same bytes.
TEST(SWFStyleRecords, FillStylesOfEveryKind)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        int version;
        SWFFillStyleRecord want;
    };
    SWFFillStyleRecord solidRGB;
    // The input has no alpha before version 3; the reader supplies FF.
    solidRGB.colour = 0xFF332211u;
    SWFFillStyleRecord solidRGBA;
    solidRGBA.colour = 0x44332211u;
    SWFFillStyleRecord linear;
    linear.type = SWFFillStyleRecord::Linear;
    // Spread, interpolation and count share one byte: 52 is 01 01 0010, which is spread 1,
    // interpolation 1 and two stops.
    linear.gradient.spread = 1;
    linear.gradient.interpolation = 1;
    linear.gradient.stops = {{0x00, 0x800000FFu}, {0xFF, 0xFF00FF00u}};
    SWFFillStyleRecord focal;
    focal.type = SWFFillStyleRecord::Focal;
    focal.gradient.stops = {{0x10, 0xFF030201u}};
    // The signed 8.8 value follows the stops: "80 FF" is 0xFF80, or -0.5. This case is read as
    // version 2, so its stop has three colour bytes and alpha FF.
    focal.gradient.focal = -128;
    SWFFillStyleRecord bitmap;
    bitmap.type = SWFFillStyleRecord::BitmapClip;
    bitmap.bitmapId = 7;
    bitmap.matrix.TranslateX = -1;
    bitmap.matrix.TranslateY = 1;
    const Case cases[] = {
        {"solid RGB before DefineShape3", hex("00 11 22 33"), 2, solidRGB},
        {"solid RGBA from DefineShape3", hex("00 11 22 33 44"), 3, solidRGBA},
        {"linear gradient", hex("10") + hex(kIdentityMatrix) + hex("52 00 FF 00 00 80 FF 00 FF 00 FF"), 3, linear},
        {"focal gradient", hex("13") + hex(kIdentityMatrix) + hex("01 10 01 02 03 80 FF"), 2, focal},
        // No scale, no rotation, translation in 2 bits (00010): -1 (11), 1 (01).
        {"clipped bitmap", hex("41 07 00 05 A0"), 4, bitmap},
    };
    for (const auto &c : cases) {
        SWFBitReader r(c.bytes, 8);
        const SWFFillStyleRecord got = swfrecord::readFillStyle(r, c.version);
        EXPECT_EQ(got.type, c.want.type) << c.name;
        EXPECT_EQ(got.colour, c.want.colour) << c.name;
        EXPECT_EQ(got.matrix, c.want.matrix) << c.name;
        EXPECT_EQ(got.bitmapId, c.want.bitmapId) << c.name;
        EXPECT_EQ(got.gradient.spread, c.want.gradient.spread) << c.name;
        EXPECT_EQ(got.gradient.interpolation, c.want.gradient.interpolation) << c.name;
        EXPECT_EQ(got.gradient.focal, c.want.gradient.focal) << c.name;
        // Stops the test on a mismatch, since the loop below indexes both lists by the length of
        // one.
        ASSERT_EQ(got.gradient.stops.size(), c.want.gradient.stops.size()) << c.name;
        for (std::size_t i = 0; i < got.gradient.stops.size(); ++i) {
            EXPECT_EQ(got.gradient.stops[i].ratio, c.want.gradient.stops[i].ratio) << c.name;
            EXPECT_EQ(got.gradient.stops[i].colour, c.want.gradient.stops[i].colour) << c.name;
        }
        // The clipped bitmap's matrix uses 11 of its 16 bits, so this also holds the reader to
        // skipping the padding.
        EXPECT_TRUE(r.atEnd()) << c.name;
        // Every shorter copy is cut inside the record.
        for (qsizetype n = 0; n < c.bytes.size(); ++n) {
            // From the empty input up to one byte short. Each length must raise VantorError,
            // wherever the cut falls: in the type, the matrix, the stops or the focal point.
            const QByteArray cut = c.bytes.left(n);
            SWFBitReader shortReader(cut, 8);
            EXPECT_THROW(swfrecord::readFillStyle(shortReader, c.version), VantorError) << c.name << " " << n;
        }
    }
}

TEST(SWFStyleRecords, UnknownFillTypeIsTheFillStyleError)
{
    // 20 is no fill type. The zeros after it keep the input from running out, so the error can
    // only be about the type.
    const QByteArray bytes = hex("20 00 00 00");
    SWFBitReader r(bytes, 8);
    try {
        swfrecord::readFillStyle(r, 3);
        // Reached only if nothing was thrown; without it a reader that accepts the type would
        // pass.
        ADD_FAILURE();
    } catch (const VantorError &e) {
        // Source and text are compared word for word, so rewording the message in the reader
        // breaks this test.
        EXPECT_EQ(e.source(), "GetFillStyle");
        EXPECT_EQ(e.description(), QStringLiteral("Fill Style Typeが不正です"));
    }
}

TEST(SWFStyleRecords, LineStyle2WithMiterAndFill)
{
    // Width 20; caps 1 and 2, miter join, fill, no vertical scale, hinting,
    // no close; miter factor 3.0; a solid fill.
    const QByteArray bytes = hex("14 00 6B 06 00 03 00 11 22 33 44");
    SWFBitReader r(bytes, 8);
    const SWFLineStyleRecord l = swfrecord::readLineStyle(r, 4);
    EXPECT_EQ(l.width, 20);
    EXPECT_EQ(l.startCap, 1);
    EXPECT_EQ(l.join, 2);
    EXPECT_TRUE(l.hasFill);
    EXPECT_FALSE(l.noHScale);
    EXPECT_TRUE(l.noVScale);
    EXPECT_TRUE(l.pixelHinting);
    EXPECT_TRUE(l.noClose);
    EXPECT_EQ(l.endCap, 2);
    EXPECT_TRUE(l.hasMiterLimit);
    EXPECT_EQ(l.miterLimit, 0x0300);
    EXPECT_EQ(l.fill.colour, 0x44332211u);
    EXPECT_TRUE(r.atEnd());

    // The version 1 form has no flags: a width of 0x0028 = 40 and an RGB colour, and hasFill stays
    // false.
    const QByteArray oldBytes = hex("28 00 11 22 33");
    SWFBitReader plain(oldBytes, 8);
    const SWFLineStyleRecord old = swfrecord::readLineStyle(plain, 1);
    EXPECT_EQ(old.width, 40);
    EXPECT_EQ(old.colour, 0xFF332211u);
    EXPECT_FALSE(old.hasFill);
}

TEST(SWFStyleRecords, StyleCountsExtendOnlyWhenAsked)
{
    // FF is an escape only when extended counts are allowed: the real count then follows as 16
    // bits, low byte first, giving 0x1234. Otherwise it means 255 styles, and the two bytes after
    // it belong to the next record and must stay unread.
    const QByteArray bytes = hex("FF 34 12");
    SWFBitReader a(bytes, 8);
    EXPECT_EQ(swfrecord::readStyleCount(a, true), 0x1234);
    SWFBitReader b(bytes, 8);
    EXPECT_EQ(swfrecord::readStyleCount(b, false), 255);
    EXPECT_EQ(b.remaining(), 2);
}

TEST(SWFStyleRecords, MorphPairsShareTypeAndFlags)
{
    // A solid morph fill, then a morph line style 2 (round join, no fill).
    const QByteArray fillBytes = hex("00 01 02 03 04 05 06 07 08");
    SWFBitReader r(fillBytes, 8);
    SWFFillStyleRecord a, b;
    swfrecord::readMorphFillStyle(r, a, b);
    EXPECT_EQ(a.colour, 0x04030201u);
    EXPECT_EQ(b.colour, 0x08070605u);
    // Widths 10 and 20, then the shared flags: 40 is start cap 1 and 02 is end cap 2. With no
    // fill, two RGBA colours end the record.
    const QByteArray lineBytes = hex("0A 00 14 00 40 02 01 02 03 04 05 06 07 08");
    SWFBitReader l(lineBytes, 8);
    SWFLineStyleRecord la, lb;
    swfrecord::readMorphLineStyle(l, 2, la, lb);
    EXPECT_EQ(la.width, 10);
    EXPECT_EQ(lb.width, 20);
    EXPECT_EQ(la.startCap, 1);
    EXPECT_EQ(lb.startCap, 1);
    EXPECT_EQ(lb.endCap, 2);
    EXPECT_EQ(la.colour, 0x04030201u);
    EXPECT_EQ(lb.colour, 0x08070605u);
    EXPECT_TRUE(l.atEnd());
}

TEST(SWFBitReader, BitPositionsMoveBetweenReaders)
{
    const QByteArray b = hex("A1 FF");
    SWFBitReader r(b, 8);
    // A1 is 10100001 and bits are taken from the top, so the first three are 101 = 5.
    EXPECT_EQ(r.ub(3), 5u);
    EXPECT_EQ(r.bytePos(), 0);
    // Bit positions count down from 7, the top bit, and name the next bit to read: after bits 7, 6
    // and 5 that is 4.
    EXPECT_EQ(r.bitPos(), 4);
    SWFBitReader again(b, 8);
    again.seekBit(r.bytePos(), r.bitPos());
    // Nine bits cross the byte boundary: 00001 from A1 and 1111 from FF, which is 31. Both readers
    // must give the same value, and four bits into the second byte leave bit 3 next.
    EXPECT_EQ(again.ub(9), r.ub(9));
    EXPECT_EQ(again.bytePos(), 1);
    EXPECT_EQ(again.bitPos(), 3);
    SWFBitReader outside(b, 8);
    EXPECT_THROW(outside.seekBit(2, 3), VantorError); // a partly read byte past the end
    EXPECT_THROW(outside.seekBit(3, 7), VantorError);
    // Byte 2, bit 7 is the one position past the data that can be sought: exactly the end of two
    // bytes. The refused seeks before it leave the reader usable.
    outside.seekBit(2, 7);
    EXPECT_TRUE(outside.atEnd());
}
