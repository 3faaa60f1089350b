// The default media loader as the project reader uses it: bitmap files of
// every kind become the pixel data a movie stores, vector images their
// (distorted) shapes, text files their text; every file named by a stored
// path, and no failure leaving a half-filled definition behind.
#include "foundation/AppFolder.h"
#include "foundation/ProgressDisplay.h"
#include "import/vector/clsVectorData.h"
#include "import/vector/clsVectorData2.h"
#include "media/ImageFixtures.h"
#include "model/library/clsPropertyBmp.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsMovie.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "platform/DibHeader.h"
#include "project/MediaLoader.h"
#include "swf/clsSWFTShapeRecords.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

namespace vantor {
namespace {

using namespace vantor::testing;

// Checks a MediaLoader by feeding it small inputs built in code, or copied fixtures, and comparing
// what lands in the clsProperty definitions. The packing test passes pixel bytes and a bitmap
// header straight to PackBitmapData. The fixture tests first put a file in a temporary folder,
// convert its name to the stored path form, and give the loader that path with a fresh or
// deliberately pre-filled definition. Lossless pixels come back as a zlib stream, so they are
// inflated before comparison, while JPEG bytes and alpha tables are compared as they stand.
QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// Unpacks into a fixed 1 MiB buffer, ample for these tiny pictures; a larger result would make
// uncompress fail. A failure gives a readable text instead of an empty array, so it can't be
// mistaken for an empty picture and shows up in the mismatch message.
QByteArray inflated(const QByteArray &packed)
{
    QByteArray out(1 << 20, '\0');
    uLongf size = uLongf(out.size());
    // size goes in as the room available and comes out as the length written, which is why the
    // buffer can be cut to it afterwards.
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(packed.constData()),
                   uLong(packed.size())) != Z_OK)
        return QByteArray("not a zlib stream");
    out.truncate(qsizetype(size));
    return out;
}

// A top-down BITMAPINFO of the given depth with a palette.
QByteArray infoOf(int w, int h, int bits, const QByteArray &palette = {})
{
    QByteArray info = dib::header(w, -h, bits);
    info += palette;
    // Zero-fills the palette entries the caller left out, so the block has its full size and unset
    // colours read as 00 00 00 00.
    info.resize(dib::kInfoSize, '\0');
    return info;
}

TEST(PackBitmapData, LaysOutEachDepthAsTheMovieStoresIt)
{
    struct Case {
        const char *what;
        int w, h, bits;
        QByteArray pixels, palette, expected;
    };
    // In the third 32-bit pixel, white at alpha 0x80 gives 255 * 128 / 255 = 128, hence 80 in each
    // channel. In the 16-bit case three pixels take 6 bytes, so each row is 8 long and its two
    // padding bytes stay in the output.
    const Case cases[] = {
        // BGRA in, premultiplied ARGB out; alpha 0 is four zeros whatever the colour.
        {"32 bits", 3, 1, 32, hex("10 20 30 00  40 80 C0 FF  FF FF FF 80"), {},
         hex("00 00 00 00  FF C0 80 40  80 80 80 80")},
        // Rows padded to four bytes, each pixel's two bytes swapped.
        {"16 bits", 3, 2, 16, hex("01 02 03 04 05 06 00 00  07 08 09 0A 0B 0C 00 00"), {},
         hex("02 01 04 03 06 05 00 00  08 07 0A 09 0C 0B 00 00")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(inflated(MediaLoader::PackBitmapData(c.pixels, infoOf(c.w, c.h, c.bits))), c.expected) << c.what;

    // 8 bits: 256 RGBA entries premultiplied by their alpha, then the rows as they are.
    const QByteArray palette = hex("30 20 10 FF  FF 80 40 80");
    // Three one-byte indices and one byte of padding to fill the row to four.
    const QByteArray pixels = hex("00 01 01 00");
    const QByteArray out = inflated(MediaLoader::PackBitmapData(pixels, infoOf(3, 1, 8, palette)));
    // 256 entries of 4 bytes, then the single padded row. The length is asserted first because the
    // slices below depend on it.
    ASSERT_EQ(out.size(), 1024 + 4);
    // Input entries are in BGRA order and output entries in RGBA. The second, FF 80 40 at alpha
    // 80, turns round to 40 80 FF and halves to 20 40 80.
    EXPECT_EQ(out.left(8), hex("10 20 30 FF  20 40 80 80"));
    EXPECT_EQ(out.mid(8, 4), hex("00 00 00 00"));
    EXPECT_EQ(out.mid(1024), pixels);

    // Depths the movie cannot store, and rows the bytes cannot hold, give nothing.
    for (int bits : {1, 4, 24})
        EXPECT_TRUE(MediaLoader::PackBitmapData(QByteArray(64, '\0'), infoOf(2, 2, bits)).isEmpty()) << bits;
    // Two 32-bit pixels need 8 bytes; this is one short.
    EXPECT_TRUE(MediaLoader::PackBitmapData(QByteArray(7, '\0'), infoOf(2, 1, 32)).isEmpty());
}

// Gives each test its own empty folder and its own loader, so files and loader state don't carry
// over. The folder is removed when the fixture object goes.
class MediaLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Writes the file and gives its stored path ("\" separators), the form
    // a project file holds.
    QString stored(const QString &name, const QByteArray &bytes) const
    {
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(writeFile(dir.filePath(name), bytes));
        return toStoredPath(dir.filePath(name));
    }

    // A 4 x 2 RGBA picture with a soft edge: opaque, half and clear pixels.
    static QImage softEdge()
    {
        // This format isn't premultiplied, so the clear pixels keep their colours (9,9,9 and
        // 1,2,3) and the loader has to zero them itself.
        QImage img(4, 2, QImage::Format_ARGB32);
        const QRgb px[8] = {qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 255), qRgba(0, 0, 255, 128), qRgba(9, 9, 9, 0),
                            qRgba(10, 20, 30, 255), qRgba(200, 100, 50, 64), qRgba(255, 255, 255, 255), qRgba(1, 2, 3, 0)};
        for (int i = 0; i < 8; ++i)
            img.setPixel(i % 4, i / 4, px[i]);
        return img;
    }
    static QByteArray encoded(const QImage &img, const char *format)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter w(&buffer, format);
        w.setQuality(95);
        EXPECT_TRUE(w.write(img));
        return bytes;
    }
    QTemporaryDir dir;
    MediaLoader loader;
};

TEST_F(MediaLoaderTest, APngWithAlphaBecomesPremultipliedPixelsOrJpegWithItsAlpha)
{
    const QImage img = softEdge();
    const QString png = stored(QStringLiteral("soft.png"), encoded(img, "png"));

    clsPropertyBmp lossless;
    ASSERT_TRUE(loader.SetBitmapData(lossless, png));
    EXPECT_FALSE(lossless.blJpeg());
    EXPECT_EQ(lossless.BitCount(), 32);
    EXPECT_EQ(lossless.Width(), 4);
    EXPECT_EQ(lossless.height(), 2);
    // Compared with the picture's own premultiplied pixels, so neither a lost alpha nor a colour
    // left under alpha 0 would pass.
    EXPECT_EQ(inflated(lossless.bufBmp()), premultipliedArgb(img));
    EXPECT_FALSE(lossless.HasAlphaTbl());

    clsPropertyBmp jpeg;
    jpeg.setblJpegComp(true);
    ASSERT_TRUE(loader.SetBitmapData(jpeg, png));
    EXPECT_TRUE(jpeg.blJpeg());
    EXPECT_EQ(jpeg.BitCount(), 32);
    // FF D8 is the marker every JPEG stream starts with.
    EXPECT_TRUE(jpeg.bufBmp().startsWith("\xFF\xD8"));
    EXPECT_FALSE(QImage::fromData(jpeg.bufBmp(), "JPEG").isNull());
    ASSERT_TRUE(jpeg.HasAlphaTbl());
    // One uncompressed byte for each pixel, row after row: 255, 255, 128, 0, then 255, 64, 255, 0.
    EXPECT_EQ(jpeg.bufAlpha(), hex("FF FF 80 00  FF 40 FF 00"));
    // Nothing is written beside the program or in the image's folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("soft.png")});
}

TEST_F(MediaLoaderTest, AJpegFileKeepsItsOwnBytesAndNoStaleAlpha)
{
    QImage img(8, 4, QImage::Format_RGB32);
    img.fill(qRgb(40, 120, 200));
    const QByteArray bytes = encoded(img, "jpeg");
    // The upper-case extension checks that the file is recognised whatever its letter case.
    const QString path = stored(QStringLiteral("photo.JPG"), bytes);

    clsPropertyBmp d;
    // 32 bytes is exactly 8 x 4, so a leftover table would fit this picture and pass for its real
    // alpha.
    d.setBufAlpha(QByteArray(32, '\x7F')); // left by an earlier reading
    ASSERT_TRUE(loader.SetBitmapData(d, path));
    EXPECT_TRUE(d.blJpeg());
    EXPECT_EQ(d.bufBmp(), bytes);
    EXPECT_EQ(d.BitCount(), 32);
    EXPECT_EQ(d.Width(), 8);
    EXPECT_EQ(d.height(), 4);
    EXPECT_FALSE(d.HasAlphaTbl());
    EXPECT_TRUE(d.bufAlpha().isEmpty());

    // Compression on: encoded again, still a JPEG of the same size.
    d.setblJpegComp(true);
    d.setJpegQuality(30);
    ASSERT_TRUE(loader.SetBitmapData(d, path));
    // The source was written at quality 95 and is encoded again at 30, so identical bytes would
    // mean the file had just been copied through.
    EXPECT_NE(d.bufBmp(), bytes);
    EXPECT_EQ(QImage::fromData(d.bufBmp(), "JPEG").size(), QSize(8, 4));
}

TEST_F(MediaLoaderTest, AFailedReadingLeavesTheDefinitionAsItWas)
{
    // A correct 8-byte PNG signature followed by text: the file looks like a PNG at first and
    // fails on decoding. The length is given explicitly as 8 + 10.
    const QString broken = stored(QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n\x1a\nnot really", 18));
    const QString missing = toStoredPath(dir.filePath(QStringLiteral("missing.jpg")));
    // A 2-bit BMP is no picture at all.
    QByteArray odd = bmpHeader(40, 1, 1, 2);
    odd.append(4, '\0');
    const QString twoBit = stored(QStringLiteral("odd.bmp"), makeBmp(odd, QByteArray(4, '\0')));
    for (const QString &path : {broken, missing, twoBit}) {
        clsPropertyBmp d;
        // Recognisable values in the fields a reading fills, so that even a partial write before
        // the failure is noticed.
        d.setBufBmp("old");
        d.setBufAlpha("alpha");
        d.setBitCount(16);
        d.setWidth(3);
        d.setblJpegComp(false);
        EXPECT_FALSE(loader.SetBitmapData(d, path)) << path.toStdString();
        EXPECT_FALSE(d.blJpeg());
        EXPECT_EQ(d.bufBmp(), QByteArray("old"));
        EXPECT_EQ(d.bufAlpha(), QByteArray("alpha"));
        EXPECT_EQ(d.BitCount(), 16);
        EXPECT_EQ(d.Width(), 3);
    }
}

TEST_F(MediaLoaderTest, AGifKeepsItsPaletteWithTheTransparentEntryClear)
{
    const QByteArray table = hex("FF0000 00FF00 0000FF FFFFFF");
    const QString gif = stored(QStringLiteral("t.gif"), makeGif(3, 2, table, {0, 1, 2, 3, 2, 1}, 2));
    clsPropertyBmp d;
    ASSERT_TRUE(loader.SetBitmapData(d, gif));
    EXPECT_EQ(d.BitCount(), 8);
    const QByteArray out = inflated(d.bufBmp());
    // Three indices pad to a 4-byte row, and there are two rows after the 1024-byte palette.
    ASSERT_EQ(out.size(), 1024 + 2 * 4);
    // Entry 2, the transparent one, loses its blue as well as its alpha; the other entries become
    // opaque.
    EXPECT_EQ(out.left(16), hex("FF0000FF 00FF00FF 00000000 FFFFFFFF"));
    EXPECT_EQ(out.mid(1024), hex("00 01 02 00  03 02 01 00"));

    // In JPEG mode the transparent index becomes the alpha table.
    d.setblJpegComp(true);
    ASSERT_TRUE(loader.SetBitmapData(d, gif));
    // Pixels 2 and 4 use index 2 and get 00. There are six bytes for 3 x 2, so unlike the index
    // rows this table has no padding.
    EXPECT_EQ(d.bufAlpha(), hex("FF FF 00 FF 00 FF"));
}

TEST_F(MediaLoaderTest, BitmapsOfEveryDepthBecomeEightSixteenOrThirtyTwoBits)
{
    // One row of two pixels, blue then white, in each form (rows bottom-up).
    QByteArray pal8 = bmpHeader(40, 2, 1, 8, 0, 2) + hex("FF000000 FFFFFF00");
    // The masks are 0x7C00, 0x03E0 and 0x001F, the same 5-5-5 layout as the plain 16-bit case.
    // Stating them through BI_BITFIELDS still leads to 32 bits, while the plain form stays at 16.
    QByteArray masks16 = bmpHeader(40, 2, 1, 16, dib::BI_BITFIELDS) + hex("007C0000 E0030000 1F000000");
    QByteArray masks32 = bmpHeader(40, 2, 1, 32, dib::BI_BITFIELDS) + hex("0000FF00 00FF0000 FF000000");
    struct Case {
        const char *name;
        QByteArray info, bits;
        int bitCount;
        QByteArray expected;
    } cases[] = {
        {"8.bmp", pal8, hex("00 01 00 00"), 8, {}},
        // 0x001F is blue in 5-5-5; stored high byte first.
        {"16.bmp", bmpHeader(40, 2, 1, 16), hex("1F00 FF7F"), 16, hex("001F 7FFF")},
        {"16bf.bmp", masks16, hex("1F00 FF7F"), 32, hex("FF0000FF FFFFFFFF")},
        {"24.bmp", bmpHeader(40, 2, 1, 24), hex("FF0000 FFFFFF 0000"), 32, hex("FF0000FF FFFFFFFF")},
        {"32.bmp", bmpHeader(40, 2, 1, 32), hex("FF000000 FFFFFF00"), 32, hex("FF0000FF FFFFFFFF")},
        {"32bf.bmp", masks32, hex("FF000000 FFFFFF00"), 32, hex("FF0000FF FFFFFFFF")},
    };
    // The fourth byte of the 32-bit file pixels and of the palette colours is 0, yet the results
    // have alpha FF: in a BMP file that byte isn't taken as alpha, unlike in the BGRA input of
    // PackBitmapData.
    for (const Case &c : cases) {
        clsPropertyBmp d;
        ASSERT_TRUE(loader.SetBitmapData(d, stored(QString::fromLatin1(c.name), makeBmp(c.info, c.bits)))) << c.name;
        EXPECT_EQ(d.BitCount(), c.bitCount) << c.name;
        EXPECT_EQ(d.Width(), 2);
        EXPECT_EQ(d.height(), 1);
        const QByteArray out = inflated(d.bufBmp());
        // For 8 bits the two used palette entries and the index row are checked apart, so the
        // case's expected field stays empty.
        if (c.bitCount == 8) {
            EXPECT_EQ(out.left(8), hex("0000FFFF FFFFFFFF")) << c.name;
            EXPECT_EQ(out.mid(1024), hex("00 01 00 00")) << c.name;
        } else {
            EXPECT_EQ(out, c.expected) << c.name;
        }
    }
}

TEST_F(MediaLoaderTest, ATransparentColourClearsItsPixels)
{
    const QString bmp = stored(QStringLiteral("key.bmp"), makeBmp(bmpHeader(40, 2, 1, 24), hex("FF0000 FFFFFF 0000")));
    clsPropertyBmp d;
    d.setblToumei(true);
    // White, which matches the second pixel of the file and not the blue first one.
    d.setToumeiColorRed(255);
    d.setToumeiColorGreen(255);
    d.setToumeiColorBlue(255);
    ASSERT_TRUE(loader.SetBitmapData(d, bmp));
    EXPECT_EQ(inflated(d.bufBmp()), hex("FF0000FF 00000000"));
    // The same definition is read again: the keyed pixel, which was four zero bytes in the
    // lossless form, is now a 0 in the alpha table.
    d.setblJpegComp(true);
    ASSERT_TRUE(loader.SetBitmapData(d, bmp));
    EXPECT_EQ(d.bufAlpha(), hex("FF 00"));
}

TEST_F(MediaLoaderTest, AVectorImageIsDistortedOntoItsCorners)
{
    const QString svg = stored(QStringLiteral("box.svg"),
                               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                               "<rect x=\"0\" y=\"0\" width=\"40\" height=\"30\" fill=\"#ff0000\"/></svg>");
    clsPropertyVector plain;
    ASSERT_TRUE(loader.SetVecterData(plain, svg));
    EXPECT_EQ(plain.Width(), 40);
    EXPECT_EQ(plain.height(), 30);
    ASSERT_TRUE(plain.inVector());
    // Shape edges are in twips, 20 to a pixel: 40 * 20 = 800.
    EXPECT_EQ(plain.inVector()->ShapeDataTbl(1)->inSWFTShapeRecords->EdgeRight, 800);

    clsPropertyVector free;
    free.setblFreeTrans(true);
    // Clockwise from the top left, in twips. The box is 800 x 600, so these corners double it both
    // ways.
    const POINT corners[4] = {{0, 0}, {1600, 0}, {1600, 1200}, {0, 1200}};
    for (int i = 0; i < 4; ++i)
        free.setCornerPoint(i, corners[i]);
    ASSERT_TRUE(loader.SetVecterData(free, svg));
    // Distortion moves the shape's edges but leaves the definition's size as the picture's own.
    EXPECT_EQ(free.Width(), 40);
    const auto &records = *free.inVector()->ShapeDataTbl(1)->inSWFTShapeRecords;
    EXPECT_EQ(records.EdgeRight, 1600);
    EXPECT_EQ(records.EdgeBottom, 1200);

    clsPropertyVector missing;
    EXPECT_FALSE(loader.SetVecterData(missing, toStoredPath(dir.filePath(QStringLiteral("none.svg")))));
}

TEST_F(MediaLoaderTest, ATextFileIsDecodedInItsOwnEncoding)
{
    const QString text = QStringLiteral("こんにちは\r\n二行目");
    // Neither file begins with a byte order mark, so the encoding has to be told from the text
    // bytes. Both must give the same string, with its CR LF intact.
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"utf8.txt", text.toUtf8()},
        {"sjis.txt", hex("82B182F182C982BF82CD0D0A93F18D7396DA")},
    };
    for (const Case &c : cases) {
        clsPropertyText d;
        ASSERT_TRUE(loader.SetTextData(d, stored(QString::fromLatin1(c.name), c.bytes))) << c.name;
        EXPECT_EQ(d.InitialText(), text) << c.name;
    }
    clsPropertyText d;
    // Set beforehand to show that a missing file doesn't blank the existing text.
    d.setInitialText(QStringLiteral("kept"));
    EXPECT_FALSE(loader.SetTextData(d, toStoredPath(dir.filePath(QStringLiteral("none.txt")))));
    EXPECT_EQ(d.InitialText(), QStringLiteral("kept"));
}

// The size limit of vector image files holds for the real file: a large
// one is refused before it is read.
TEST_F(MediaLoaderTest, AnSvgFileBeyondTheSizeLimitIsRefusedUnread)
{
    const QString path = stored(QStringLiteral("huge.svg"),
                                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                                "<rect width=\"40\" height=\"30\" fill=\"#ff0000\"/></svg>");
    clsPropertyVector small;
    // The same file loads while it is small, so the later refusal comes from its growth.
    ASSERT_TRUE(loader.SetVecterData(small, path));
    QFile f(toHostPath(path));
    ASSERT_TRUE(f.resize(qint64(257) << 20)); // sparse: no disk space taken
    f.close();
    clsPropertyVector huge;
    EXPECT_FALSE(loader.SetVecterData(huge, path));
    EXPECT_EQ(huge.inVector(), nullptr);
}

// Projects name their files in the stored form; every reader turns it into
// the file's real place (here a folder whose name has a blank and kana).
TEST_F(MediaLoaderTest, EveryReaderOpensItsFileThroughAStoredPath)
{
    const QString folder = dir.filePath(QStringLiteral("素材 1"));
    ASSERT_TRUE(QDir().mkpath(folder));
    auto copied = [&](const char *fixture, const QString &name) {
        const QString target = folder + QLatin1Char('/') + name;
        EXPECT_TRUE(QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/") + QLatin1String(fixture), target)) << fixture;
        const QString storedPath = toStoredPath(target);
        // Makes sure the path really is in stored form; with host separators the test would pass
        // without any conversion.
        EXPECT_TRUE(storedPath.contains(QLatin1Char('\\')));
        return storedPath;
    };
    clsPropertyVector swf, pdr, svgz;
    // The numbers in these vector fixtures are extreme, but the files are still expected to load.
    EXPECT_TRUE(loader.SetVecterData(swf, copied("vector/hostile/swf-huge-numbers.swf", QStringLiteral("a.swf"))));
    EXPECT_TRUE(loader.SetVecterData(pdr, copied("vector/hostile/pdr-huge-coordinates.pdr", QStringLiteral("b.pdr"))));
    EXPECT_TRUE(loader.SetVecterData(svgz, copied("vector/rect.svgz", QStringLiteral("c.svgz"))));
    clsPropertySound wave, mp3;
    EXPECT_TRUE(loader.ReadWaveMp3Info(wave, copied("media/pcm8_mono_22k.wav", QStringLiteral("d.wav"))));
    EXPECT_EQ(wave.sampleRate(), 22050);
    EXPECT_TRUE(loader.ReadWaveMp3Info(mp3, copied("media/silence.mp3", QStringLiteral("e.mp3"))));
    clsPropertyMovie movie;
    // This reader reports success as 0, where the others return true.
    EXPECT_EQ(loader.SetMovieData(movie, copied("flv/nelly.flv", QStringLiteral("f.flv"))), 0);
    EXPECT_NE(movie.inMovie(), nullptr);
    clsPropertyBmp bitmap;
    EXPECT_TRUE(loader.SetBitmapData(bitmap, stored(QStringLiteral("素材 1/g.png"), encoded(softEdge(), "png"))));
}

} // namespace
} // namespace vantor
