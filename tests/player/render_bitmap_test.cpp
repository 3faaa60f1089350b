// Bitmaps: lossless (colormapped, 15-bit, 32-bit, with alpha), JPEG with the
// shared tables, JPEG with an alpha plane; bitmap fills repeating or clipped.
#include "TestSupport.h"
#include "SwfBuilder.h"

#include <QBuffer>

using namespace vantor;
using namespace vantor::test;
using namespace swfb;

namespace {

// A 2x2 picture: red, green / blue, white.
const QColor quad[4] = {Qt::red, Qt::green, Qt::blue, Qt::white};

QByteArray lossless(int id, int version, int format)
{
    Bits pix;
    if (format == 3) {
        for (const QColor &c : quad)
            version == 2 ? pix.rgba(c) : pix.rgb(c);
        for (int row = 0; row < 2; ++row) {
            pix.u8(row * 2);
            pix.u8(row * 2 + 1);
            pix.u16(0); // rows pad to 4 bytes
        }
    } else if (format == 4) {
        for (const QColor &c : quad) {
            const int v = ((c.red() >> 3) << 10) | ((c.green() >> 3) << 5) | (c.blue() >> 3);
            pix.u8(v >> 8);
            pix.u8(v & 0xff);
        }
    } else {
        for (const QColor &c : quad) {
            pix.u8(version == 2 ? 255 : 0);
            pix.rgb(c);
        }
    }
    Bits b;
    b.u16(id);
    b.u8(format);
    b.u16(2);
    b.u16(2);
    if (format == 3)
        b.u8(3);
    b.bytes(zlib(pix.out));
    return tag(version == 2 ? 36 : 20, b.out);
}

// A shape covering the stage filled by a bitmap drawn 50 px per bitmap pixel.
QByteArray bitmapShape(int id, int bitmapId, int fillType, double scale = 1000)
{
    Bits f;
    f.u8(fillType);
    f.u16(bitmapId);
    matrix(f, scale, scale);
    ShapeWriter s;
    s.style(-1, 1, -1).rect(0, 0, 2000, 2000);
    return defineShape(id, 3, {f.out}, {}, s.end());
}

QByteArray jpegOf(QColor c, int w = 16, int h = 16)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG", 95);
    return out;
}

void expectQuadrants(const QImage &img, const char *what)
{
    EXPECT_TRUE(regionIs(img, QRect(5, 5, 40, 40), quad[0], 10)) << what;
    EXPECT_TRUE(regionIs(img, QRect(55, 5, 40, 40), quad[1], 10)) << what;
    EXPECT_TRUE(regionIs(img, QRect(5, 55, 40, 40), quad[2], 10)) << what;
    EXPECT_TRUE(regionIs(img, QRect(55, 55, 40, 40), quad[3], 10)) << what;
}

} // namespace

TEST(SwfBitmaps, LosslessFormatsDecodeToTheSamePicture)
{
    struct Case {
        int version, format;
    } cases[] = {{1, 3}, {2, 3}, {1, 4}, {1, 5}, {2, 5}};
    for (const auto &c : cases) {
        const QByteArray swf = movie(lossless(7, c.version, c.format) + bitmapShape(1, 7, 0x43) + place(1, 1)
                                     + showFrame());
        expectQuadrants(renderMovie(swf, {100, 100}),
                        qPrintable(QStringLiteral("lossless%1 format %2").arg(c.version).arg(c.format)));
    }
}

TEST(SwfBitmaps, LosslessAlphaIsPremultipliedAndBlendsOverTheBackground)
{
    // Half alpha, premultiplied red.
    const QByteArray swf = movie(background(Qt::white) + losslessBitmap(7, 1, 1, {QColor(128, 0, 0, 128)})
                                 + bitmapShape(1, 7, 0x43, 2000) + place(1, 1) + showFrame());
    EXPECT_TRUE(regionIs(renderMovie(swf, {20, 20}), QRect(2, 2, 16, 16), QColor(255, 127, 127), 4));
}

TEST(SwfBitmaps, FillsRepeatOrClip)
{
    // The 2x2 bitmap at 10 px per pixel over a 100 px stage.
    const QByteArray bits = lossless(7, 2, 5);
    const QImage repeat = renderMovie(movie(bits + bitmapShape(1, 7, 0x42, 200) + place(1, 1) + showFrame()),
                                      {100, 100});
    EXPECT_TRUE(regionIs(repeat, QRect(41, 41, 8, 8), quad[0], 10)); // tile (2,2) begins again with red
    EXPECT_TRUE(regionIs(repeat, QRect(91, 91, 8, 8), quad[3], 10));
    const QImage clip = renderMovie(movie(background(Qt::black) + bits + bitmapShape(1, 7, 0x43, 200)
                                          + place(1, 1) + showFrame()),
                                    {100, 100});
    EXPECT_TRUE(regionIs(clip, QRect(1, 1, 8, 8), quad[0], 10));
    EXPECT_TRUE(regionIs(clip, QRect(41, 41, 50, 50), Qt::black, 10)); // nothing beyond the picture
}

TEST(SwfBitmaps, SmoothedFillsBlendNeighboursAndHardOnesDoNot)
{
    const QByteArray bits = lossless(7, 2, 5);
    // Between the red and the green pixel (x = 50) along the top row.
    const QImage hard = renderMovie(movie(bits + bitmapShape(1, 7, 0x43) + place(1, 1) + showFrame()), {100, 100});
    const QImage soft = renderMovie(movie(bits + bitmapShape(1, 7, 0x41) + place(1, 1) + showFrame()), {100, 100});
    EXPECT_TRUE(near(pixel(hard, 48, 25).rgba(), Qt::red, 4));
    const QColor mid = pixel(soft, 48, 25);
    EXPECT_GT(mid.green(), 20);
    EXPECT_GT(mid.red(), 20);
}

TEST(SwfBitmaps, JpegTagsWithSharedTablesAndWithAlpha)
{
    const QByteArray jpeg = jpegOf(QColor(0, 0, 255));
    // DefineBits: split at the start of scan into the shared tables and the image.
    const qsizetype sos = jpeg.indexOf(QByteArray::fromHex("ffda"));
    ASSERT_GT(sos, 0);
    const QByteArray tables = jpeg.left(sos) + QByteArray::fromHex("ffd9");
    const QByteArray image = QByteArray::fromHex("ffd8") + jpeg.mid(sos);
    Bits bits1;
    bits1.u16(7);
    bits1.bytes(image);
    const QByteArray jpeg1 = tag(8, tables, true) + tag(6, bits1.out, true);

    // DefineBitsJPEG2 with the old leading marker pair.
    Bits bits2;
    bits2.u16(7);
    bits2.bytes(QByteArray::fromHex("ffd9ffd8") + jpeg);
    const QByteArray jpeg2 = tag(21, bits2.out, true);

    // DefineBitsJPEG2 holding a PNG, as version 8 allows.
    QByteArray png;
    {
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
    }
    Bits bitsPng;
    bitsPng.u16(7);
    bitsPng.bytes(png);
    const QByteArray jpeg2png = tag(21, bitsPng.out, true);

    for (const QByteArray &def : {jpeg1, jpeg2, jpeg2png}) {
        const QImage img = renderMovie(movie(def + bitmapShape(1, 7, 0x43, 2000.0 / 16) + place(1, 1) + showFrame()),
                                       {40, 40});
        EXPECT_TRUE(regionIs(img, QRect(4, 4, 32, 32), Qt::blue, 12));
    }

    // DefineBitsJPEG3: left half opaque, right half clear.
    QByteArray alpha;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            alpha.append(char(x < 8 ? 255 : 0));
    Bits bits3;
    bits3.u16(7);
    bits3.u32(uint32_t(jpeg.size()));
    bits3.bytes(jpeg);
    bits3.bytes(zlib(alpha));
    const QImage img = renderMovie(movie(background(Qt::white) + tag(35, bits3.out, true)
                                         + bitmapShape(1, 7, 0x43, 2000.0 / 16) + place(1, 1) + showFrame()),
                                   {40, 40});
    EXPECT_TRUE(regionIs(img, QRect(2, 2, 14, 36), Qt::blue, 12));
    EXPECT_TRUE(regionIs(img, QRect(23, 2, 15, 36), Qt::white, 6));
}

TEST(SwfBitmaps, HostileBitmapsDecodeToNothing)
{
    // Claimed 65535 x 65535 pixels, a short stream, and a bad format.
    auto body = [](int format, int w, int h, const QByteArray &data) {
        Bits b;
        b.u16(7);
        b.u8(format);
        b.u16(w);
        b.u16(h);
        b.bytes(zlib(data));
        return tag(36, b.out);
    };
    const QByteArray cases[] = {
        body(5, 65535, 65535, QByteArray(1000, '\xff')),
        body(5, 100, 100, QByteArray(10, '\xff')),
        body(9, 2, 2, QByteArray(16, '\xff')),
        body(3, 2, 2, QByteArray(3, '\x01')),
    };
    for (const QByteArray &def : cases) {
        const QImage img = renderMovie(movie(background(Qt::white) + def + bitmapShape(1, 7, 0x43) + place(1, 1)
                                             + showFrame()),
                                       {20, 20});
        EXPECT_TRUE(regionIs(img, QRect(0, 0, 20, 20), Qt::white));
    }
}
