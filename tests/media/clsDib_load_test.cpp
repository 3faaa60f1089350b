// Decoding every format and depth into the DIB forms and alpha tables the
// bitmap symbol builder relies on, and refusing damaged files cleanly.
#include "media/ImageFixtures.h"
#include "media/clsDib.h"
#include "platform/DibHeader.h"

#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::testing;

namespace {

QByteArray hex(const char *h) { return QByteArray::fromHex(h); }
QByteArray rgb(std::initializer_list<int> v)
{
    QByteArray b;
    for (int x : v)
        b.append(char(x));
    return b;
}
QByteArray quads(std::initializer_list<int> bgr) // B, G, R triples to RGBQUADs
{
    QByteArray b;
    int i = 0;
    for (int x : bgr) {
        b.append(char(x));
        if (++i % 3 == 0)
            b.append('\0');
    }
    return b;
}

struct LoadCase {
    const char *name;
    const char *file; // extension decides the loader
    QByteArray bytes;
    int eType, bits, width, height;
    QByteArray dib;      // expected colour buffer
    bool hasBlend, hasPalTrans;
    QByteArray alphaTbl; // expected GetAlphaTbl
};

QByteArray pal4 = quads({0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255}); // red, green, blue, white

std::vector<LoadCase> loadCases()
{
    QByteArray bmp5 = bmpHeader(124, 2, 1, 32, dib::BI_BITFIELDS);
    qToLittleEndian<quint32>(0x00FF0000, bmp5.data() + 40);
    qToLittleEndian<quint32>(0x0000FF00, bmp5.data() + 44);
    qToLittleEndian<quint32>(0x000000FF, bmp5.data() + 48);
    QByteArray bf565 = bmpHeader(40, 2, 1, 16, dib::BI_BITFIELDS);
    le32(bf565, 0xF800);
    le32(bf565, 0x07E0);
    le32(bf565, 0x001F);
    QByteArray os2;
    le32(os2, 12);
    le16(os2, 2);
    le16(os2, 2);
    le16(os2, 1);
    le16(os2, 1);
    os2 += rgb({1, 2, 3, 4, 5, 6});
    QByteArray grey16a, grey16b, rgb16a, rgb16b, rgba16a, rgba16b;
    grey16a = hex("0000ffff"), grey16b = hex("80804040");
    rgb16a = hex("ffff00000000" "0000ffff0000"), rgb16b = hex("00000000ffff" "010102020303");
    rgba16a = hex("ffff00000000ffff" "0000ffff00000000"), rgba16b = hex("00000000ffff8080" "0101020203034040");
    QByteArray pal16(48, '\0');
    pal16[3 * 1] = char(10), pal16[3 * 2 + 1] = char(20), pal16[3 * 15 + 2] = char(30);
    QByteArray pal256(768, '\0');
    std::vector<int> rampIdx = {0, 1, 2, 3, 0};

    return {
        // BMP in the file's own depth; the rows are the file's.
        {"bmp1", "a.bmp", makeBmp(bmpHeader(40, 2, 2, 1) + quads({0, 0, 0, 255, 255, 255}), hex("4000000080000000")),
         1, 1, 2, 2, hex("4000000080000000"), false, false, hex("ffffffff")},
        {"bmp4", "a.bmp", makeBmp(bmpHeader(40, 2, 2, 4, 0, 4) + pal4, hex("0300000012000000")), 1, 4, 2, 2,
         hex("0300000012000000"), false, false, hex("ffffffff")},
        {"bmp8", "a.bmp", makeBmp(bmpHeader(40, 2, 2, 8, 0, 4) + pal4, hex("0203000000010000")), 1, 8, 2, 2,
         hex("0203000000010000"), false, false, hex("ffffffff")},
        {"bmp16", "a.bmp", makeBmp(bmpHeader(40, 2, 1, 16), hex("ff7f1f00")), 1, 16, 2, 1, hex("ff7f1f00"), false,
         false, hex("ffff")},
        {"bmp16bf", "a.bmp", makeBmp(bf565, hex("00f81f00")), 1, 16, 2, 1, hex("00f81f00"), false, false, hex("ffff")},
        {"bmp24", "a.BMP", makeBmp(bmpHeader(40, 2, 1, 24), hex("0102030405060000")), 1, 24, 2, 1,
         hex("0102030405060000"), false, false, hex("ffff")},
        {"bmp32", "a.bmp", makeBmp(bmpHeader(40, 2, 1, 32), hex("0102030405060708")), 1, 32, 2, 1,
         hex("0102030405060708"), false, false, hex("ffff")},
        {"bmpTopDown", "a.bmp", makeBmp(bmpHeader(40, 1, -2, 24), hex("0102030004050600")), 1, 24, 1, -2,
         hex("0102030004050600"), false, false, hex("ffff")},
        {"bmpV5", "a.bmp", makeBmp(bmp5, hex("0102038004050680")), 1, 32, 2, 1, hex("0102038004050680"), false,
         false, hex("ffff")},
        // RLE expanded: absolute run (padded to a word), encoded runs, end of line and of bitmap.
        {"rle8", "a.bmp", makeBmp(bmpHeader(40, 4, 2, 8, dib::BI_RLE8, 16) + QByteArray(64, '\0'),
                                  hex("0003050607000108" "0000" "0409" "0001")),
         1, 8, 4, 2, hex("0506070809090909"), false, false, hex("ffffffffffffffff")},
        {"rle4", "a.bmp", makeBmp(bmpHeader(40, 4, 2, 4, dib::BI_RLE4, 16) + QByteArray(64, '\0'),
                                  hex("0412" "0000" "00033450" "0160" "0001")),
         1, 4, 4, 2, hex("1212000034560000"), false, false, hex("ffffffffffffffff")},
        {"os2", "a.bmp", makeBmp(os2, hex("4000000080000000")), 1, 1, 2, 2, hex("4000000080000000"), false, false,
         hex("ffffffff")},
        // PNG: palette images keep their indexes; tRNS gives the palette transparency.
        {"pngPalTrns", "a.png",
         makePng(2, 2, 8, 3, {hex("0001"), hex("0203")}, rgb({255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}),
                 rgb({0, 128})),
         2, 8, 2, 2, hex("0203000000010000"), true, true, hex("ffff0080")},
        {"pngPal4", "a.png",
         makePng(2, 2, 4, 3, {hex("12"), hex("30")}, rgb({255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255})), 2, 8, 2,
         2, hex("0300000001020000"), false, true, hex("ffffffff")},
        {"pngGrey8", "a.png", makePng(2, 2, 8, 0, {hex("00ff"), hex("8040")}), 2, 8, 2, 2, hex("8040000000ff0000"),
         false, true, hex("ffffffff")},
        {"pngGrey16", "a.png", makePng(2, 2, 16, 0, {grey16a, grey16b}), 2, 8, 2, 2, hex("8040000000ff0000"), false,
         true, hex("ffffffff")},
        {"pngGrey1", "a.png", makePng(2, 2, 1, 0, {hex("40"), hex("c0")}), 2, 8, 2, 2, hex("ffff000000ff0000"), false,
         true, hex("ffffffff")},
        {"pngGreyAlpha", "a.png", makePng(2, 2, 8, 4, {hex("0a0014ff"), hex("1e802840")}), 2, 8, 2, 2,
         hex("1e2800000a140000"), true, false, hex("804000ff")},
        {"pngRgb", "a.png", makePng(2, 2, 8, 2, {hex("ff000000ff00"), hex("0000ff010203")}), 2, 24, 2, 2,
         hex("ff000003020100000000ff00ff000000"), false, true, hex("ffffffff")},
        {"pngRgb16", "a.png", makePng(2, 2, 16, 2, {rgb16a, rgb16b}), 2, 24, 2, 2,
         hex("ff000003020100000000ff00ff000000"), false, true, hex("ffffffff")},
        {"pngRgbKey", "a.png", makePng(2, 2, 8, 2, {hex("ff000000ff00"), hex("0000ff010203")}, {}, hex("000000ff0000")),
         2, 32, 2, 2, hex("ff0000ff030201ff0000ffff00ff0000"), true, false, hex("ffffff00")},
        {"pngRgba", "a.png", makePng(2, 2, 8, 6, {hex("ff0000ff00ff0000"), hex("0000ff8001020340")}), 2, 32, 2, 2,
         hex("ff000080030201400000ffff00ff0000"), true, false, hex("8040ff00")},
        {"pngRgba16", "a.png", makePng(2, 2, 16, 6, {rgba16a, rgba16b}), 2, 32, 2, 2,
         hex("ff000080030201400000ffff00ff0000"), true, false, hex("8040ff00")},
        // GIF: the first image in 1, 4 or 8 bits by its table, with the file's indexes.
        {"gif4Trans", "a.gif", makeGif(2, 2, pal16, {5, 1, 2, 15}, 5), 3, 4, 2, 2, hex("2f00000051000000"), true,
         true, hex("ffff00ff")},
        {"gif8", "a.gif", makeGif(2, 2, pal256, {200, 7, 0, 255}), 3, 8, 2, 2, hex("00ff0000c8070000"), false, true,
         hex("ffffffff")},
        {"gif1", "a.gif", makeGif(2, 2, rgb({0, 0, 0, 255, 255, 255}), {1, 0, 0, 1}), 3, 1, 2, 2,
         hex("4000000080000000"), false, true, hex("ffffffff")},
        {"gifInterlaced", "a.gif", makeGif(1, 5, QByteArray(12, '\0'), rampIdx, -1, true), 3, 4, 1, 5,
         hex("0000000030000000200000001000000000000000"), false, true, hex("ffffffffff")},
    };
}

class DibLoad : public ::testing::Test {
protected:
    QString put(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(DibLoad, EveryFormatAndDepthGivesItsDibForm)
{
    for (const LoadCase &c : loadCases()) {
        SCOPED_TRACE(c.name);
        clsDib d;
        ASSERT_TRUE(d.LoadFromFile(put(c.file, c.bytes), true));
        const QByteArray info = d.BitmapInfo();
        ASSERT_EQ(info.size(), 1064);
        EXPECT_EQ(d.eType(), c.eType);
        EXPECT_EQ(dib::u32(info, dib::biSize), 40u);
        EXPECT_EQ(dib::u16(info, dib::biBitCount), c.bits);
        EXPECT_EQ(dib::i32(info, dib::biWidth), c.width);
        EXPECT_EQ(dib::i32(info, dib::biHeight), c.height);
        EXPECT_EQ(dib::u32(info, dib::biCompression) == dib::BI_BITFIELDS, QByteArray(c.name).contains("bf")
                                                                                || QByteArray(c.name) == "bmpV5");
        EXPECT_EQ(d.RowBytes(), dib::rowBytes(c.bits, c.width));
        EXPECT_EQ(d.dib().toHex(), c.dib.toHex());
        EXPECT_EQ(d.blHasBlend(), c.hasBlend);
        EXPECT_EQ(d.blHasPalTrans(), c.hasPalTrans);
        EXPECT_EQ(d.GetAlphaTbl().toHex(), c.alphaTbl.toHex());
    }
}

TEST_F(DibLoad, PalettesMasksAndTransparencyTables)
{
    clsDib d;
    // tRNS of two entries: N = 2, their alpha values kept for blending.
    ASSERT_TRUE(d.LoadFromFile(put("p.png", loadCases()[12].bytes), true));
    EXPECT_EQ(d.PalTransCount(), 2);
    EXPECT_EQ(quint8(d.PalTransTable()[0]), 0);
    EXPECT_EQ(quint8(d.PalTransTable()[1]), 128);
    EXPECT_EQ(quint8(d.PalTransTable()[2]), 255);
    EXPECT_EQ(d.BitmapInfo().mid(40, 16).toHex(), QByteArray("0000ff0000ff0000ff000000ffffff00"));

    // The OS/2 header comes out as 40 bytes with RGBQUADs.
    ASSERT_TRUE(d.LoadFromFile(put("o.bmp", loadCases()[11].bytes), true));
    EXPECT_EQ(d.BitmapInfo().mid(40, 8).toHex(), QByteArray("0102030004050600"));

    // A 124-byte header keeps its masks after the 40 bytes.
    ASSERT_TRUE(d.LoadFromFile(put("v.bmp", loadCases()[8].bytes), true));
    EXPECT_EQ(d.BitmapInfo().mid(40, 12).toHex(), QByteArray("0000ff0000ff0000ff000000"));

    // A 4-bit GIF: the transparent index, and GetAlphaTbl leaves 8 bits behind.
    ASSERT_TRUE(d.LoadFromFile(put("g.gif", loadCases()[23].bytes), true));
    EXPECT_EQ(d.TransIndex(), 5);
    d.GetAlphaTbl();
    EXPECT_EQ(dib::u16(d.BitmapInfo(), dib::biBitCount), 8);
    EXPECT_EQ(d.dib().toHex(), QByteArray("020f000005010000"));
}

TEST_F(DibLoad, JpegColourAndGrey)
{
    QImage colour(8, 8, QImage::Format_RGB32);
    colour.fill(qRgb(200, 100, 50));
    QImage grey(8, 8, QImage::Format_Grayscale8);
    grey.fill(90);
    const QString c = dir.filePath("c.jpeg"), g = dir.filePath("g.JPG");
    ASSERT_TRUE(colour.save(c, "jpeg", 100));
    ASSERT_TRUE(grey.save(g, "jpeg", 100));

    clsDib d;
    ASSERT_TRUE(d.LoadFromFile(c, true));
    EXPECT_EQ(d.eType(), 4);
    EXPECT_EQ(dib::u16(d.BitmapInfo(), dib::biBitCount), 24);
    const QByteArray px = d.dib();
    EXPECT_NEAR(quint8(px[0]), 50, 3);
    EXPECT_NEAR(quint8(px[1]), 100, 3);
    EXPECT_NEAR(quint8(px[2]), 200, 3);
    EXPECT_TRUE(d.blBottomUp());

    ASSERT_TRUE(d.LoadFromFile(g, true));
    EXPECT_EQ(dib::u16(d.BitmapInfo(), dib::biBitCount), 8);
    EXPECT_NEAR(quint8(d.dib()[0]), 90, 2);
    EXPECT_EQ(quint8(d.BitmapInfo()[40 + 4 * 90]), 90); // grey ramp palette
}

TEST_F(DibLoad, ExtensionsChooseTheLoader)
{
    const QByteArray bmp = loadCases()[0].bytes;
    struct {
        const char *name;
        bool ok;
        int eType;
    } cases[] = {{"a.bmp", true, 1}, {"a.tif", false, 0}, {"noext", false, 0}, {"a.png", false, 2},
                 {"a.jpeg", false, 4}, {"a.gif", false, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clsDib d;
        EXPECT_EQ(d.LoadFromFile(put(c.name, bmp), true), c.ok);
        EXPECT_EQ(d.eType(), c.eType); // kept even when the loader fails
    }
}

TEST_F(DibLoad, DamagedFilesAreRefusedWithoutHugeAllocations)
{
    const QByteArray good = loadCases()[2].bytes; // bmp8
    QByteArray shortBits = good.left(good.size() - 3);
    QByteArray huge = makeBmp(bmpHeader(40, 60000, 60000, 32), QByteArray(16, '\0'));
    QByteArray negWidth = makeBmp(bmpHeader(40, -4, 2, 24), QByteArray(32, '\0'));
    QByteArray badDepth = makeBmp(bmpHeader(40, 2, 2, 7), QByteArray(16, '\0'));
    QByteArray v64 = makeBmp(bmpHeader(64, 2, 2, 24), QByteArray(16, '\0'));
    QByteArray offPastEnd = good;
    qToLittleEndian<quint32>(0x7FFFFFF0, offPastEnd.data() + 10);
    QByteArray rleTopDown = makeBmp(bmpHeader(40, 4, -2, 8, dib::BI_RLE8), hex("0401"));
    QByteArray rleNoise = makeBmp(bmpHeader(40, 4, 2, 8, dib::BI_RLE8), hex("00ff0002ffff00050102"));
    QByteArray pngTrunc = loadCases()[18].bytes.left(40);
    QByteArray pngHuge = makePng(100000, 100000, 8, 2, {hex("000000")});
    QByteArray gifScreen = makeGif(2, 2, QByteArray(6, '\0'), {0, 1, 1, 0});
    qToLittleEndian<quint16>(0xFFFF, gifScreen.data() + 6);
    qToLittleEndian<quint16>(0xFFFF, gifScreen.data() + 8);
    QByteArray gifNoImage = QByteArray("GIF89a\x02\x00\x02\x00\x00\x00\x00;", 14);
    QByteArray gifBadCode = loadCases()[24].bytes;
    gifBadCode[gifBadCode.size() - 20] = char(0xFF); // corrupt LZW data

    struct {
        const char *name, *file;
        QByteArray bytes;
        bool mayLoad; // a damaged stream may still decode in part
    } cases[] = {
        {"short bits", "a.bmp", shortBits, false},   {"huge", "a.bmp", huge, false},
        {"negative width", "a.bmp", negWidth, false}, {"depth 7", "a.bmp", badDepth, false},
        {"64-byte header", "a.bmp", v64, false},     {"offset past end", "a.bmp", offPastEnd, false},
        {"rle top-down", "a.bmp", rleTopDown, false}, {"rle noise", "a.bmp", rleNoise, true},
        {"empty bmp", "a.bmp", {}, false},           {"png truncated", "a.png", pngTrunc, false},
        {"png huge", "a.png", pngHuge, false},       {"gif huge screen", "a.gif", gifScreen, false},
        {"gif without image", "a.gif", gifNoImage, false}, {"gif bad code", "a.gif", gifBadCode, true},
        {"jpeg noise", "a.jpg", QByteArray(300, '\x5a'), false}, {"missing", "nothere.png", {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clsDib d;
        const QString path = QByteArray(c.name) == "missing" ? dir.filePath(c.file) : put(c.file, c.bytes);
        const bool ok = d.LoadFromFile(path, true);
        if (!c.mayLoad)
            EXPECT_FALSE(ok);
        if (ok) { // whatever decoded is consistent with its header
            EXPECT_GE(d.dib().size(), qint64(d.RowBytes()) * dib::absHeight(dib::i32(d.BitmapInfo(), dib::biHeight)));
            d.GetAlphaTbl();
        }
    }
}

TEST_F(DibLoad, SaveJpgNeedsAKeptImage)
{
    const QString src = put("k.png", loadCases()[18].bytes), out = dir.filePath("out.jpg");
    clsDib d;
    ASSERT_TRUE(d.LoadFromFile(src, true));
    EXPECT_FALSE(d.hasKeptDib());
    EXPECT_FALSE(d.SaveJpg(out, 80));

    ASSERT_TRUE(d.LoadFromFile(src, false));
    EXPECT_TRUE(d.hasKeptDib());
    ASSERT_TRUE(d.SaveJpg(out, 90));
    QImage back(out);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(2, 2));
    d.DeleteDIBHandle();
    EXPECT_FALSE(d.SaveJpg(out, 90));
}

TEST_F(DibLoad, TransparencyOfLoadedImagesInAlphaAndDrawing)
{
    const std::vector<LoadCase> cases = loadCases();
    // GIF with transparent index 5: BlendAlpha clears only entry 5; drawn over
    // white, entry 5 shows white while the stored palette stays as it was.
    clsDib g;
    ASSERT_TRUE(g.LoadFromFile(put("t.gif", cases[23].bytes), true));
    g.setBlendColor(0xFFFFFF);
    QImage canvas(2, 2, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter p(&canvas);
        g.Draw(p, 0, 0);
    }
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 255, 255)); // index 5, top left
    EXPECT_EQ(canvas.pixel(1, 0), qRgb(10, 0, 0));      // index 1
    EXPECT_EQ(g.BitmapInfo().mid(40 + 5 * 4, 4).toHex(), QByteArray("00000000"));
    g.setblBlend(false);
    {
        QPainter p(&canvas);
        g.Draw(p, 0, 0);
    }
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 0, 0));
    g.BlendAlpha();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(quint8(g.BitmapInfo()[40 + i * 4 + 3]), i == 5 ? 0 : 255) << i;

    // PNG tRNS: entry 0 (alpha 0) is the background, entry 1 (alpha 128) is mixed.
    clsDib p8;
    ASSERT_TRUE(p8.LoadFromFile(put("t.png", cases[12].bytes), true));
    p8.setBlendColor(0x000000);
    QByteArray info, bits;
    p8.DrawingSource(info, bits);
    EXPECT_EQ(info.mid(40, 12).toHex(), QByteArray("0000000000800000ff000000")); // green 255 x 128 / 255
    EXPECT_EQ(p8.BitmapInfo().mid(40, 8).toHex(), QByteArray("0000ff0000ff0000"));
    // BlendAlpha keeps each tRNS entry's own alpha: entry 1 stays half clear.
    p8.BlendAlpha();
    EXPECT_EQ(quint8(p8.BitmapInfo()[43]), 0);
    EXPECT_EQ(quint8(p8.BitmapInfo()[47]), 128);
    EXPECT_EQ(quint8(p8.BitmapInfo()[51]), 255);

    // RGBA PNG: the drawn copy is mixed per pixel with 0 in every fourth byte;
    // BlendAlpha puts the alpha image into the fourth bytes.
    clsDib rgba;
    ASSERT_TRUE(rgba.LoadFromFile(put("a.png", cases[21].bytes), true));
    rgba.setBlendColor(0xFFFFFF);
    rgba.DrawingSource(info, bits);
    EXPECT_EQ(bits.toHex(), QByteArray("ff7f7f00bfbfbf000000ff00ffffff00"));
    rgba.BlendAlpha();
    EXPECT_EQ(rgba.dib().toHex(), QByteArray("ff000080030201400000ffff00ff0000"));

    // Grey with an alpha channel: drawn as 24 bits, the index taken as a grey level.
    clsDib ga;
    ASSERT_TRUE(ga.LoadFromFile(put("ga.png", cases[17].bytes), true));
    ga.setBlendColor(0x000000);
    ga.DrawingSource(info, bits);
    EXPECT_EQ(dib::u16(info, dib::biBitCount), 24);
    EXPECT_EQ(bits.left(6).toHex(), QByteArray("0f0f0f0a0a0a")); // 30 x 128 / 255, 40 x 64 / 255

    // Rows reversed together with the alpha image.
    rgba.setblBottomUp(false);
    EXPECT_EQ(rgba.GetAlphaTbl().toHex(), QByteArray("ff008040"));
}

TEST_F(DibLoad, MutatedFilesNeverReadOutOfBounds)
{
    // Every fixture truncated at each eighth and with bytes flipped at every
    // position: a load either fails or gives a buffer its header can hold,
    // and the operations on it stay inside it.
    int loaded = 0;
    // Thousands of small files: in memory where the system offers it.
    QTemporaryDir shm(QStringLiteral("/dev/shm/vantor-XXXXXX"));
    const QDir where(shm.isValid() ? shm.path() : dir.path());
    for (const LoadCase &c : loadCases()) {
        SCOPED_TRACE(c.name);
        std::vector<QByteArray> variants;
        for (int k = 1; k < 8; ++k)
            variants.push_back(c.bytes.left(c.bytes.size() * k / 8));
        for (qsizetype i = 0; i < c.bytes.size(); ++i)
            for (char v : {char(0xFF), char(0x80)}) {
                QByteArray m = c.bytes;
                m[i] = char(m[i] ^ v);
                variants.push_back(m);
            }
        for (const QByteArray &m : variants) {
            clsDib d;
            const QString path = where.filePath(QString::fromLatin1(c.file));
            ASSERT_TRUE(writeFile(path, m));
            if (!d.LoadFromFile(path, true))
                continue;
            ++loaded;
            const qint64 h = dib::absHeight(dib::i32(d.BitmapInfo(), dib::biHeight));
            ASSERT_GE(d.dib().size(), qint64(d.RowBytes()) * h);
            QByteArray info, bits;
            d.DrawingSource(info, bits);
            d.GetAlphaTbl();
            d.setblBottomUp(!d.blBottomUp());
            d.MkAlphaTable(1, 2, 3, true, 2, 1);
            d.BlendAlpha();
        }
    }
    EXPECT_GT(loaded, 0);
}
