// The BMP writer, the DIB as a QImage, the file-kind sniffer and the local memory blocks.
#include "platform/DibHeader.h"
#include "TestFiles.h"
#include "platform/LocalMemory.h"
#include "platform/imaging.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;

TEST(Imaging, BmpWriterRoundTrip)
{
    QTemporaryDir dir;
    struct {
        const char *name;
        int bits;
        quint32 comp;
        QByteArray table, rows;
    } cases[] = {
        {"8 bits", 8, dib::BI_RGB, QByteArray::fromHex("10203000" "40506000"), QByteArray::fromHex("00010000" "01000000")},
        {"24 bits", 24, dib::BI_RGB, {}, QByteArray::fromHex("0102030405060000" "0708090a0b0c0000")},
        {"fields", 16, dib::BI_BITFIELDS, QByteArray::fromHex("00f80000e00700001f000000"), QByteArray::fromHex("00f8e007" "1f000000")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray info = dib::header(2, 2, c.bits, c.comp);
        if (c.bits <= 8)
            dib::put32(info, dib::biClrUsed, 2);
        info += c.table;
        const QString path = dir.filePath("out.bmp");
        ASSERT_TRUE(imaging::SaveToBITMAPFile(info, c.rows, path));
        const auto back = imaging::BMPtoDIB(path);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->info.toHex(), info.toHex());
        EXPECT_EQ(back->bits.toHex(), c.rows.toHex());
        EXPECT_EQ(imaging::GetFileInformation(path), 0);
    }
    // Blocks shorter than the header says are refused.
    QByteArray info = dib::header(2, 2, 24);
    EXPECT_FALSE(imaging::SaveToBITMAPFile(info, QByteArray(15, '\0'), dir.filePath("x.bmp")));
    EXPECT_FALSE(imaging::SaveToBITMAPFile(info.left(30), QByteArray(16, '\0'), dir.filePath("x.bmp")));
    QByteArray pal8 = dib::header(2, 2, 8);
    EXPECT_FALSE(imaging::SaveToBITMAPFile(pal8 + QByteArray(16, '\0'), QByteArray(8, '\0'), dir.filePath("x.bmp")));
    EXPECT_FALSE(QFile::exists(dir.filePath("x.bmp")));
}

TEST(Imaging, DibAsImageNeedsRowsOfAKnownBitCount)
{
    const QImage grey = imaging::dibToImage(dib::header(2, 1, 8) + QByteArray::fromHex("00000000" "ffffff00"),
                                            QByteArray::fromHex("01000000"));
    ASSERT_EQ(grey.size(), QSize(2, 1));
    EXPECT_EQ(grey.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(grey.pixel(1, 0), qRgb(0, 0, 0));
    // A bit count of no DIB has no rows to read, however large the picture
    // it claims; rows the bits cannot hold are refused too.
    for (int bits : {0, 2, 3, 64})
        EXPECT_TRUE(imaging::dibToImage(dib::header(10752, 21760, bits), {}).isNull()) << bits;
    EXPECT_TRUE(imaging::dibToImage(dib::header(2, 2, 24), QByteArray(15, '\0')).isNull());
}

TEST(Imaging, FileKinds)
{
    QTemporaryDir dir;
    struct {
        QByteArray head;
        int kind;
    } cases[] = {
        {"BM\x00\x00", 0},
        {QByteArray("\x89PNG\r\n\x1a\n\0\0", 10), 1},
        {QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11), 2},
        {QByteArray("\xFF\xD8\xFF\xE1\x00\x10Exif\x00", 11), -1},
        {"GIF89a", 3},
        {QByteArray("\x20\x00-lh5-xxxx", 11), 16},
        {"PK\x03\x04zz", 17},
        {"hello", -1},
        {{}, -1},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath("f");
        ASSERT_NO_FATAL_FAILURE(vantor::testing::writeTestFile(path, c.head));
        EXPECT_EQ(imaging::GetFileInformation(path), c.kind) << c.head.toHex().constData();
    }
    EXPECT_EQ(imaging::GetFileInformation(dir.filePath("missing")), -1);
}

TEST(LocalMemory, HandlesAreNeverReused)
{
    const HLOCAL h = LocalAllocCopy("abc", 3);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(LocalSize(h), 3);
    EXPECT_EQ(LocalFlags(h), 0u);
    unsigned char *p = LocalLock(h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[1], 'b');
    EXPECT_EQ(LocalFlags(h), 1u);
    EXPECT_EQ(LocalUnlock(h), 0);
    EXPECT_EQ(LocalFree(h), 0u);
    EXPECT_EQ(LocalFlags(h), LMEM_INVALID_HANDLE);
    EXPECT_EQ(LocalLock(h), nullptr);
    EXPECT_EQ(LocalFree(h), h);
    const HLOCAL again = LocalAlloc(3);
    EXPECT_NE(again, h);
    LocalFree(again);
    EXPECT_EQ(LocalAlloc(-1), 0u);
    EXPECT_EQ(LocalAlloc(qint64(1) << 40), 0u);
}

// Each decoder tells why it gave no image, and a later image read clears
// the reason: the message for a failed read never carries an old one.
TEST(Imaging, TheLastDecodeFailureIsTheLastFilesOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath("good.bmp");
    ASSERT_TRUE(imaging::SaveToBITMAPFile(dib::header(2, 2, 24), QByteArray(16, '\0'), good));
    const QString words = dir.filePath("words.bmp");
    vantor::testing::writeTestFile(words, "no picture");
    EXPECT_FALSE(imaging::BMPtoDIB(dir.filePath("gone.bmp")));
    EXPECT_EQ(imaging::LastDecodeFailure(), QStringLiteral("ファイルが見つかりません。"));
    EXPECT_TRUE(imaging::BMPtoDIB(good));
    EXPECT_EQ(imaging::LastDecodeFailure(), QString());
    EXPECT_FALSE(imaging::PNGtoDIB(dir.path()));
    EXPECT_EQ(imaging::LastDecodeFailure(), QStringLiteral("通常のファイルではありません。"));
    EXPECT_FALSE(imaging::BMPtoDIB(words));
    EXPECT_EQ(imaging::LastDecodeFailure(), QStringLiteral("BMP 形式の画像として読めません。"));
    EXPECT_FALSE(imaging::GIFtoDIB(words));
    EXPECT_EQ(imaging::LastDecodeFailure(), QStringLiteral("GIF 形式の画像として読めません。"));
    EXPECT_FALSE(imaging::JPGtoDIB(words));
    EXPECT_FALSE(imaging::LastDecodeFailure().isEmpty());
}

namespace {
// A GIF of a 2 × 2 screen holding one frame of the given size, its LZW data
// a clear code and one literal (minimum code size 2).
QByteArray gifWithFrame(quint16 width, quint16 height)
{
    QByteArray b("GIF89a");
    auto word = [&b](quint16 v) {
        b.append(char(v & 0xFF));
        b.append(char(v >> 8));
    };
    word(2);
    word(2);
    b.append(char(0x80)); // a global table of two colours
    b.append(char(0));
    b.append(char(0));
    b.append(QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6));
    b.append(',');
    word(0);
    word(0);
    word(width);
    word(height);
    b.append(char(0));
    b.append(char(2));                          // minimum code size
    b.append(QByteArray("\x02\x0C\x05\x00", 4)); // clear, 1, end of information
    b.append(';');
    return b;
}
} // namespace

TEST(Imaging, AGifFrameIsRefusedAtTheSizeAScreenMayHave)
{
    // A frame a little larger than its screen is drawn clipped; one of more
    // pixels than any screen may hold is refused before its indexes are
    // made, however small the screen.
    EXPECT_TRUE(imaging::GIFtoDIB(gifWithFrame(3, 3)));
    EXPECT_FALSE(imaging::GIFtoDIB(gifWithFrame(40000, 40000)));
    EXPECT_FALSE(imaging::GIFtoDIB(gifWithFrame(65535, 65535)));
}
