// Widening, colour keys, alpha tables, plug-in pictures and drawing of the
// 32-bit bitmap buffer, on images built directly through SethMemDib.
#include "media/clsDib.h"
#include "platform/DibHeader.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

// A picture handed over as a plug-in would: info block and bits block.
struct Picture {
    HLOCAL info = 0, bits = 0;
    ~Picture()
    {
        FreeLocalHandle(info);
        FreeLocalHandle(bits);
    }
};

bool loadDib(clsDib &d, const QByteArray &header, const QByteArray &table, const QByteArray &bits)
{
    Picture p;
    const QByteArray info = header + table;
    p.info = LocalAllocCopy(info.constData(), info.size());
    p.bits = LocalAllocCopy(bits.constData(), bits.size());
    return d.SethMemDib(p.info, p.bits);
}

QByteArray masks(quint32 r, quint32 g, quint32 b)
{
    QByteArray m(12, '\0');
    qToLittleEndian(r, m.data());
    qToLittleEndian(g, m.data() + 4);
    qToLittleEndian(b, m.data() + 8);
    return m;
}

int bitsOf(const clsDib &d) { return dib::u16(d.BitmapInfo(), dib::biBitCount); }

} // namespace

TEST(DibFormats, WideningTo32Bits)
{
    struct Case {
        const char *name;
        int bits;
        int width;
        quint32 comp;
        QByteArray table, src, want;
        void (clsDib::*op)();
    } cases[] = {
        {"24 to 32", 24, 3, dib::BI_RGB, {}, hex("010203040506070809000000"), hex("010203000405060007080900"),
         &clsDib::Change24to32},
        {"555", 16, 2, dib::BI_RGB, {}, hex("ff7f1f00"), hex("f8f8f800f8000000"), &clsDib::Change16to32},
        {"565 fields", 16, 2, dib::BI_BITFIELDS, masks(0xF800, 0x07E0, 0x001F), hex("00f8e007"),
         hex("0000ff0000ff0000"), &clsDib::Change16to32},
        // 0x0400 of a 0x07E0 mask: 1024 x 255 / 2016 = 129.52 -> 130
        {"565 rounding", 16, 1, dib::BI_BITFIELDS, masks(0xF800, 0x07E0, 0x001F), hex("00040000"), hex("00820000"),
         &clsDib::ChangeBF16to32},
        {"32 fields in place", 32, 2, dib::BI_BITFIELDS, masks(0xFF000000, 0x00FF0000, 0x0000FF00),
         hex("7f332211" "ff000000"), hex("3322117f" "000000ff"), &clsDib::ChangeBF32to32},
        // A zero mask gives 0 instead of a division by zero.
        {"zero masks", 32, 1, dib::BI_BITFIELDS, masks(0, 0, 0x000000FF), hex("40ffffff"), hex("400000ff"),
         &clsDib::ChangeBF32to32},
        {"8 to 32", 8, 3, dib::BI_RGB, hex("0a0b0c0d" "1a1b1c1d" "2a2b2c2d"), hex("02000100"),
         hex("2a2b2c2d0a0b0c0d1a1b1c1d"), &clsDib::Change8to32},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clsDib d;
        QByteArray h = dib::header(c.width, 1, c.bits, c.comp);
        if (c.bits <= 8)
            dib::put32(h, dib::biClrUsed, quint32(c.table.size() / 4));
        ASSERT_TRUE(loadDib(d, h, c.table, c.src));
        (d.*c.op)();
        EXPECT_EQ(bitsOf(d), 32);
        EXPECT_EQ(d.RowBytes(), 4 * c.width);
        EXPECT_EQ(dib::u32(d.BitmapInfo(), dib::biSizeImage), quint32(4 * c.width));
        EXPECT_EQ(dib::u32(d.BitmapInfo(), dib::biCompression), dib::BI_RGB);
        EXPECT_EQ(d.dib().toHex(), c.want.toHex());
    }
}

TEST(DibFormats, IndexWideningAndRowOrder)
{
    clsDib d;
    QByteArray h = dib::header(3, 2, 4);
    dib::put32(h, dib::biClrUsed, 16);
    ASSERT_TRUE(loadDib(d, h, QByteArray(64, '\0'), hex("12300000" "45600000")));
    d.Change4to8();
    EXPECT_EQ(bitsOf(d), 8);
    EXPECT_EQ(d.dib().toHex(), QByteArray("0102030004050600"));

    ASSERT_TRUE(loadDib(d, dib::header(9, 1, 1), QByteArray(8, '\0'), hex("a5800000")));
    d.Change1to8();
    EXPECT_EQ(d.dib().toHex(), QByteArray("010001000001000101000000"));

    // blBottomUp set to its own value does nothing; the other value reverses rows.
    ASSERT_TRUE(loadDib(d, dib::header(1, 2, 24), {}, hex("01020300" "04050600")));
    d.setblBottomUp(true);
    EXPECT_EQ(d.dib().toHex(), QByteArray("0102030004050600"));
    d.setblBottomUp(false);
    EXPECT_EQ(d.dib().toHex(), QByteArray("0405060001020300"));
    EXPECT_EQ(dib::i32(d.BitmapInfo(), dib::biHeight), -2);
    EXPECT_FALSE(d.blBottomUp());
}

TEST(DibFormats, PluginPictureKeepsItsPaletteAndMustHoldItsRows)
{
    clsDib d;
    QByteArray h = dib::header(2, 2, 8);
    dib::put32(h, dib::biClrUsed, 2);
    ASSERT_TRUE(loadDib(d, h, hex("10203000" "40506000"), hex("00010000" "01000000")));
    EXPECT_EQ(d.BitmapInfo().mid(40, 8).toHex(), QByteArray("1020300040506000"));
    EXPECT_EQ(d.RowBytes(), 4);
    EXPECT_EQ(d.dib().size(), 8);

    EXPECT_FALSE(loadDib(d, h, hex("10203000" "40506000"), hex("000100")));  // rows missing
    EXPECT_FALSE(loadDib(d, dib::header(2, 2, 7), {}, QByteArray(16, '\0'))); // no such depth
    EXPECT_FALSE(d.SethMemDib(0, 0));
    HLOCAL tiny = LocalAlloc(39), bits = LocalAlloc(16);
    EXPECT_FALSE(d.SethMemDib(tiny, bits)); // info shorter than a header
    FreeLocalHandle(tiny);
    EXPECT_FALSE(d.SethMemDib(tiny, bits)); // freed handle
    FreeLocalHandle(bits);
}

TEST(DibAlpha, ColourKeys)
{
    // Exact key on 24 bits: magenta pixels get 0, the alpha image matches.
    clsDib d;
    ASSERT_TRUE(loadDib(d, dib::header(3, 1, 24), {}, hex("ff00ff" "000000" "ff00fe" "000000")));
    d.MkAlphaTable(255, 0, 255, true, 0, 0);
    EXPECT_EQ(bitsOf(d), 32);
    EXPECT_EQ(d.dib().toHex(), QByteArray("ff00ff00000000ffff00feff"));
    EXPECT_EQ(d.ADib().toHex(), QByteArray("00ffff"));
    EXPECT_EQ(d.AlphaRowBytes(), 3);
    EXPECT_EQ(dib::u16(d.AlphaInfo(), dib::biBitCount), 8);

    // Soft key, amount 10: distance 0 -> 0, 50 -> 50 x 255 / 101 = 126, 101 -> 255.
    ASSERT_TRUE(loadDib(d, dib::header(3, 1, 32), {}, hex("00000000" "05000500" "0a000100")));
    d.MkAlphaTable(0, 0, 0, false, 1, 10);
    const QByteArray soft = d.dib();
    EXPECT_EQ(quint8(soft[3]), 0);
    EXPECT_EQ(quint8(soft[7]), 126);
    EXPECT_EQ(quint8(soft[11]), 255);

    // Blurred key, amount 1: a lone key pixel in an opaque 3 x 3 image.
    QByteArray px(36, '\x40');
    px[16] = px[17] = px[18] = '\0';
    ASSERT_TRUE(loadDib(d, dib::header(3, 3, 32), {}, px));
    d.MkAlphaTable(0, 0, 0, true, 2, 1);
    EXPECT_EQ(d.ADib().toHex(), QByteArray("efdfefdfbfdfefdfef"));

    // 8 bits: exact and soft keys touch only the palette; the blur widens.
    QByteArray h = dib::header(2, 1, 8);
    dib::put32(h, dib::biClrUsed, 2);
    ASSERT_TRUE(loadDib(d, h, hex("00000000" "ffffff00"), hex("00010000")));
    d.MkAlphaTable(255, 255, 255, false, 1, 0);
    EXPECT_EQ(bitsOf(d), 8);
    EXPECT_EQ(d.BitmapInfo().mid(40, 8).toHex(), QByteArray("000000ffffffff00"));
    d.MkAlphaTable(255, 255, 255, false, 2, 1);
    EXPECT_EQ(bitsOf(d), 32);
}

TEST(DibAlpha, BlendAlphaWithoutTransparency)
{
    clsDib d;
    ASSERT_TRUE(loadDib(d, dib::header(2, 1, 32), {}, hex("0102030405060708")));
    d.BlendAlpha();
    EXPECT_EQ(d.dib().toHex(), QByteArray("010203ff050607ff"));
    EXPECT_EQ(d.GetAlphaTbl().toHex(), QByteArray("ffff"));

    QByteArray h = dib::header(3, 1, 8);
    ASSERT_TRUE(loadDib(d, h, QByteArray(1024, '\0'), hex("05010200")));
    d.BlendAlpha();
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(quint8(d.BitmapInfo()[40 + i * 4 + 3]), 255) << i;
}

TEST(DibDraw, FitSize)
{
    struct {
        qint32 w, h, bw, bh, ww, wh;
    } cases[] = {{400, 100, 200, 200, 200, 50}, {50, 50, 200, 200, 50, 50}, {100, 400, 200, 200, 50, 200},
                 {300, 300, 200, 100, 100, 100}};
    for (const auto &c : cases) {
        qint32 w = c.w, h = c.h;
        clsDib::FitSize(w, h, c.bw, c.bh);
        EXPECT_EQ(w, c.ww) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.wh) << c.w << "x" << c.h;
    }

    clsDib d;
    ASSERT_TRUE(loadDib(d, dib::header(40, 10, 24), {}, QByteArray(1200, '\0')));
    QImage canvas(20, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        d.AjustDraw(p, 0, 0, 20, 20, false);
    }
    // 40 x 10 is fitted to 20 x 5 at y = (20 - 5) / 2 = 7.
    EXPECT_EQ(canvas.pixel(10, 6), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(10, 7), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(10, 11), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(10, 12), qRgb(255, 255, 255));
}

// A plug-in's picture keeps no decoder image, so its JPEG bytes come from
// the picture it holds.
TEST(DibJpeg, APluginPictureEncodesFromItsOwnBuffer)
{
    clsDib d;
    // 8 x 8 blue, 24 bits.
    QByteArray bits;
    for (int i = 0; i < 64; ++i)
        bits += hex("ff0000");
    ASSERT_TRUE(loadDib(d, dib::header(8, 8, 24), {}, bits));
    const QByteArray jpeg = d.SaveJpgBytes(95);
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    const QImage back = QImage::fromData(jpeg, "JPEG");
    ASSERT_EQ(back.size(), QSize(8, 8));
    EXPECT_GT(qBlue(back.pixel(3, 3)), 200);
    EXPECT_LT(qRed(back.pixel(3, 3)), 60);

    clsDib empty;
    EXPECT_TRUE(empty.SaveJpgBytes(80).isEmpty());
}
