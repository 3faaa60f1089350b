// Bitmap tags: the lossless formats and their pixel layouts, the JPEG
// prefix and alpha channel, and the long headers.
#include "SWFTestUtil.h"
#include "foundation/Compression.h"
#include "model/library/clsPropertyBmp.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineBitsJPEG.h"
#include "swf/clsSWFTagDefineBitsLossless.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {
QByteArray inflated(const QByteArray &packed, quint32 size)
{
    QByteArray b = packed;
    EXPECT_EQ(UncompressBytes(b, size), 0);
    return b;
}

} // namespace

TEST(BitmapTags, LosslessFormatsByBitCount)
{
    struct Case {
        int bits, tag, format;
    } cases[] = {{8, 36, 3}, {16, 20, 4}, {32, 36, 5}};
    for (const Case &c : cases) {
        clsSWFAdmin movie;
        auto t = movie.GetNewBitmap(QByteArray("xyz"), c.bits, 3, 2);
        EXPECT_EQ(t->TagNum(), c.tag);
        EXPECT_EQ(t->Format, c.format);
        const QByteArray b = saved(*t);
        // Always the long header; ID, format, width, height (and 255).
        EXPECT_EQ(uint16_t(uint8_t(b[0]) | uint8_t(b[1]) << 8), uint16_t(c.tag << 6 | 63));
        const QByteArray head = c.format == 3 ? hex("01 00 03 03 00 02 00 FF") : QByteArray(hex("01 00 00 03 00 02 00"));
        QByteArray want = head;
        if (c.format != 3)
            want[2] = char(c.format);
        EXPECT_EQ(hexOf(b.mid(6)), hexOf(want + "xyz"));
        EXPECT_EQ(int(uint8_t(b[2])), b.size() - 6);
    }
    clsSWFTagDefineBitsLossless other;
    other.SetBitmap("x", 24);
    EXPECT_EQ(other.Format, 0);
    EXPECT_TRUE(other.PixelData().isEmpty());
}

TEST(BitmapTags, LosslessPixelLayouts)
{
    // 32-bit: alpha first, colours premultiplied; transparent is all zero.
    const QByteArray argb = inflated(
        clsSWFTagDefineBitsLossless::MakeLosslessBits(5, 3, 1, hex("10 20 30 00  10 20 FF FF  FF 80 40 80")), 12);
    EXPECT_EQ(hexOf(argb), "00 00 00 00 FF FF 20 10 80 20 40 80");
    // 16-bit: each value's bytes swapped, rows padded to 4 bytes.
    const QByteArray pix15 = inflated(
        clsSWFTagDefineBitsLossless::MakeLosslessBits(4, 3, 2, hex("01 02 03 04 05 06 00 00  07 08 09 0A 0B 0C 00 00")),
        16);
    EXPECT_EQ(hexOf(pix15), "02 01 04 03 06 05 00 00 08 07 0A 09 0C 0B 00 00");
    // 8-bit: 256 premultiplied RGBA entries from blue-green-red-alpha, then
    // the index rows as they are.
    QByteArray palette(1024, '\0');
    palette.replace(0, 8, hex("00 00 FF 80  10 20 30 FF"));
    const QByteArray mapped =
        inflated(clsSWFTagDefineBitsLossless::MakeLosslessBits(3, 2, 1, hex("00 01 00 00"), palette), 1028);
    EXPECT_EQ(hexOf(mapped.left(8)), "80 00 00 80 30 20 10 FF");
    EXPECT_EQ(hexOf(mapped.right(4)), "00 01 00 00");
}

TEST(BitmapTags, JpegPrefixAndAlpha)
{
    const QByteArray jpeg = hex("FF D8 01 02 FF D9");
    clsSWFAdmin movie;
    auto plain = movie.GetNewJpeg(jpeg, false, {});
    EXPECT_EQ(plain->TagNum(), 21);
    EXPECT_EQ(hexOf(saved(*plain)), "7F 05 0C 00 00 00 01 00 FF D9 FF D8 FF D8 01 02 FF D9");
    auto alpha = movie.GetNewJpeg(jpeg, true, hex("00 80 FF 10"));
    EXPECT_EQ(alpha->TagNum(), 35);
    const auto tags = readTags(saved(*alpha) + QByteArray("\0\0", 2));
    SWFReader r(tags[0].body);
    EXPECT_EQ(r.GetUI(2), 2u);
    EXPECT_EQ(r.GetUI(4), uint32_t(jpeg.size() + 4));
    EXPECT_EQ(hexOf(r.GetBytes(4)), "FF D9 FF D8");
    EXPECT_EQ(r.GetBytes(jpeg.size()), jpeg);
    EXPECT_EQ(hexOf(inflated(r.GetBytes(r.size() - r.BytePos), 4)), "00 80 FF 10");

    // A bitmap whose transparent colour was switched off and whose image was
    // read again has no alpha left: JPEG2.
    clsPropertyBmp bmp;
    bmp.setBufBmp(jpeg);
    bmp.setBufAlpha(hex("00 80 FF 10"));
    EXPECT_EQ(movie.GetNewJpeg(bmp)->TagNum(), 35);
    bmp.ClearImageData();
    bmp.setBufBmp(jpeg);
    EXPECT_EQ(movie.GetNewJpeg(bmp)->TagNum(), 21);
}
