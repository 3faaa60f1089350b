#include "foundation/VantorError.h"
#include "swf/format/SWFBitReader.h"
#include "swf/format/SWFStyleRecords.h"
#include "player/SwfRecords.h"
#include "SwfBuilder.h"

#include <gtest/gtest.h>

using namespace vantor;

TEST(SWFBitReader, BitFieldsReadMostSignificantFirstAndSignExtend)
{
    struct Case {
        const char *hex;
        int bits;
        bool isSigned;
        qint64 value;
    } cases[] = {
        {"80", 1, false, 1},
        {"a0", 3, false, 5},
        {"e0", 3, true, -1},
        {"80", 2, true, -2},
        {"7f", 8, true, 127},
        {"ffff0000", 17, true, -2},
        {"ffffffff", 32, false, 0xffffffffLL},
        {"80000000", 32, true, -2147483648LL},
        {"00", 0, true, 0},
    };
    for (const auto &c : cases) {
        const QByteArray b = QByteArray::fromHex(c.hex);
        SWFBitReader r(b, 8);
        const qint64 got = c.isSigned ? qint64(r.sb(c.bits)) : qint64(r.ub(c.bits));
        EXPECT_EQ(got, c.value) << c.hex << " " << c.bits;
    }
}

TEST(SWFBitReader, ReadsPastTheEndRaiseInsteadOfReadingStrayBytes)
{
    const QByteArray b = QByteArray::fromHex("0102");
    SWFBitReader r(b, 8);
    EXPECT_EQ(r.u16(), 0x0201);
    EXPECT_THROW(r.u8(), VantorError);
    SWFBitReader r2(b, 8);
    EXPECT_THROW(r2.ub(17), VantorError);
    EXPECT_THROW(r2.ub(33), VantorError);   // a bit count no field has
    SWFBitReader r3(b, 8);
    EXPECT_THROW(r3.sub(3), VantorError);
    EXPECT_THROW(r3.range(1, 5), VantorError);
    EXPECT_THROW(r3.string(), VantorError); // no terminator
}

TEST(SWFBitReader, StringsAreUtf8FromVersion6AndAnsiBefore)
{
    const QByteArray utf8 = QByteArray("\xe3\x81\x82", 3) + '\0';
    const QByteArray sjis = QByteArray("\x82\xa0", 2) + '\0';
    SWFBitReader a(utf8, 6), b(sjis, 5);
    EXPECT_EQ(a.string(), QStringLiteral("あ"));
    EXPECT_EQ(b.string(), QStringLiteral("あ"));
}

TEST(SwfRecords, MatrixAndColourTransformRoundTripTheBuilder)
{
    swfb::Bits w;
    swfb::matrix(w, 2, 0.5, 0.25, -0.75, -300, 4000);
    swfb::cxform(w, {128, 256, 512, 64}, {10, -20, 30, 0});
    SWFBitReader r(w.out, 8);
    const QTransform m = swfrec::transformOf(swfrecord::readMatrix(r));
    EXPECT_DOUBLE_EQ(m.m11(), 2);
    EXPECT_DOUBLE_EQ(m.m22(), 0.5);
    EXPECT_DOUBLE_EQ(m.m12(), 0.25);
    EXPECT_DOUBLE_EQ(m.m21(), -0.75);
    EXPECT_EQ(m.map(QPointF(0, 0)), QPointF(-300, 4000));
    const SwfCxForm cx = swfrec::readCxForm(r, true);
    EXPECT_DOUBLE_EQ(cx.mult[0], 0.5);
    EXPECT_DOUBLE_EQ(cx.mult[2], 2);
    EXPECT_DOUBLE_EQ(cx.add[1], -20);
    EXPECT_EQ(cx.apply(QColor(100, 100, 100, 255)), QColor(60, 80, 230, 64));
    EXPECT_TRUE(r.atEnd());
}
