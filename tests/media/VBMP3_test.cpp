#include "media/sound/VBMP3.h"

#include "SoundTestFiles.h"
#include "foundation/RaisedError.h"
#include "foundation/VantorError.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::test;

namespace {

QByteArray header(quint8 h1, quint8 h2, int total = 2000)
{
    QByteArray b(total, '\0');
    b[0] = char(0xFF);
    b[1] = char(h1);
    b[2] = char(h2);
    return b;
}

} // namespace

TEST(GetMpegFrameInfo, MeasuresFramesByVersionLayerRateAndPadding)
{
    struct Case {
        quint8 h1, h2;
        qint32 length, samples;
    } cases[] = {
        {0xFB, 0x90, 417, 1152}, // MPEG-1 III 128k 44100
        {0xFB, 0x92, 418, 1152}, // padding
        {0xF3, 0x80, 208, 576},  // MPEG-2 III 64k 22050
        {0xFF, 0x18, 48, 384},   // MPEG-1 I 32k 32000
        {0xF7, 0xB8, 528, 384},  // MPEG-2 I index 11 = 176k at 16000: (176*12000/16000)*4
        {0xFD, 0x90, 522, 1152}, // MPEG-1 II index 9 = 160k at 44100
        {0xF5, 0x80, 208, 576},  // MPEG-2 II measured like III
        {0xE3, 0x80, 417, 576},  // MPEG 2.5 III 64k 11025: 72000*64/11025 = 417
        {0xEB, 0x80, 417, 576},  // reserved version bits 01 taken as 2.5
        {0xF1, 0x80, 208, 576},  // reserved layer bits 00 on MPEG-2: like III
    };
    for (const Case &c : cases) {
        qint32 samples = -1;
        EXPECT_EQ(GetMpegFrameInfo(header(c.h1, c.h2), 0, samples), c.length) << std::hex << int(c.h1) << " " << int(c.h2);
        EXPECT_EQ(samples, c.samples) << std::hex << int(c.h1) << " " << int(c.h2);
    }
}

TEST(GetMpegFrameInfo, ClampsToTheBytesLeftAndRefusesHeadersThatMeasureNothing)
{
    qint32 samples = 0;
    EXPECT_EQ(GetMpegFrameInfo(header(0xFB, 0x90, 100), 0, samples), 100);
    const QByteArray b = QByteArray(496, 'x') + header(0xFB, 0x90, 4);
    EXPECT_EQ(GetMpegFrameInfo(b, 496, samples), 4);
    EXPECT_EQ(samples, 1152);

    struct Bad {
        QByteArray bytes;
        qint32 offset;
    } bad[] = {
        {header(0xFB, 0x00), 0},         // free format: would step by 0 forever
        {header(0xFB, 0xF0), 0},         // forbidden bit rate
        {header(0xFB, 0x9C), 0},         // reserved sample rate
        {header(0xF9, 0x90), 0},         // MPEG-1 reserved layer
        {QByteArray("\xFF\xFB\x90", 3), 0}, // fewer than 4 bytes
        {header(0xFB, 0x90, 10), 8},     // header runs past the data
        {header(0xFB, 0x90, 10), -1},
    };
    for (const Bad &c : bad) {
        samples = 7;
        EXPECT_EQ(GetMpegFrameInfo(c.bytes, c.offset, samples), 0);
        EXPECT_EQ(samples, 0);
    }
}

TEST(LoadMP3Frames, DropsTagsAndStartsAtTheFirstSync)
{
    QTemporaryDir dir;
    QByteArray audio = header(0xFB, 0x90, 417) + header(0xFB, 0x90, 417);
    QByteArray id3v2 = "ID3" + QByteArray("\x03\x00\x00", 3) + QByteArray("\x00\x00\x07\x68", 4); // 1000
    id3v2 += QByteArray(1000, 'x');
    QByteArray v1 = "TAG" + QByteArray(125, 'y');
    QByteArray frames;

    // Leading ID3v2 of 1000 + 10, junk before the sync, ID3v1 at the end.
    LoadMP3Frames(frames, writeFile(dir, "a.mp3", id3v2 + "junk" + audio + v1), 3);
    EXPECT_EQ(frames, audio);

    // Appended ID3v2 with footer: size 20 + the footer flag's 20.
    QByteArray footer = "3DI" + QByteArray("\x04\x00\x10", 3) + QByteArray("\x00\x00\x00\x14", 4);
    LoadMP3Frames(frames, writeFile(dir, "b.mp3", audio + QByteArray(30, 'z') + footer), 3);
    EXPECT_EQ(frames, audio);

    // Footer size larger than the file: nothing is left.
    QByteArray hugeFooter = "3DI" + QByteArray("\x04\x00\x10", 3) + QByteArray("\x7F\x7F\x7F\x7F", 4);
    frames = "keep";
    LoadMP3Frames(frames, writeFile(dir, "c.mp3", audio + hugeFooter), 3);
    EXPECT_TRUE(frames.isEmpty());

    // Header size larger than the file: nothing is left.
    frames = "keep";
    LoadMP3Frames(frames, writeFile(dir, "d.mp3", QByteArray("ID3\x03\x00\x00\x7F\x7F\x7F\x7F", 10) + audio), 3);
    EXPECT_TRUE(frames.isEmpty());

    // No sync: the last byte alone.
    LoadMP3Frames(frames, writeFile(dir, "e.mp3", "abcdef"), 3);
    EXPECT_EQ(frames, "f");

    // RIFF data chunk (sub-format 5) and a missing file.
    LoadMP3Frames(frames, writeFile(dir, "f.rmp", riffFile("RMP3", {riffChunk("data", audio)})), 5);
    EXPECT_EQ(frames, audio);
    LoadMP3Frames(frames, dir.filePath("missing.mp3"), 3);
    EXPECT_TRUE(frames.isEmpty());
}

TEST(CeilMulDiv, RoundsUpWithoutOverflowForLongSounds)
{
    EXPECT_EQ(CeilMulDiv(44101, 44100, 100), 101);
    EXPECT_EQ(CeilMulDiv(44100, 44100, 100), 100);
    // 30 minutes at 44100 Hz: the 32-bit product would wrap.
    EXPECT_EQ(CeilMulDiv(44100 * 1800, 44100, 100), 180000);
    EXPECT_EQ(CeilMulDiv(-3, 2, 1), 0); // truncated -1, plus 1 for the remainder
    EXPECT_EQ(errorOf([] { CeilMulDiv(1, 0, 100); }), ErrNo::DivisionByZero);
}

TEST(FormatTimeText, WritesSecondsMinutesAndFractions)
{
    struct Case {
        qint32 value, units;
        const char *text;
    } cases[] = {
        {1205, 100, "12.05"}, {6150, 100, "1:1.50"}, {65432, 1000, "1:5.432"}, {59, 1, "59"},
        {125, 1, "2:5"},      {7, 1000, "0.007"},   {15, 10, "1.5"},          {123, 16, "7.1"},
        {0, 100, "0.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatTimeText(c.value, c.units), QString::fromLatin1(c.text)) << c.value << "/" << c.units;
    EXPECT_EQ(errorOf([] { FormatTimeText(1, 0); }), ErrNo::DivisionByZero);
}

TEST(CutAtNull, CutsAtTheFirstNul)
{
    EXPECT_EQ(CutAtNull(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(CutAtNull(QString(QChar(0)) + QStringLiteral("abc")), QString());
    EXPECT_EQ(CutAtNull(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd") + QChar(0)), QStringLiteral("ab"));
}
