// Sound streaming: the head, blocks, the cutting of MP3 frames and PCM data
// into per-frame blocks, and the filing of a stream into a movie's frames.
#include "SWFTestUtil.h"
#include "StoredTempFile.h"
#include "WaveFile.h"
#include "foundation/AppFolder.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsSymbolData.h"
#include "platform/MessageSink.h"
#include "swf/SWFStreamCutter.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagSoundStreamBlock.h"
#include "swf/clsSWFTagSoundStreamHead.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {

struct Cut {
    int first, count, samples, seek;
};

void expectCuts(const std::vector<SWFStreamBlockCut> &got, std::initializer_list<Cut> want, const char *what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    int i = 0;
    for (const Cut &w : want) {
        const SWFStreamBlockCut &g = got[std::size_t(i)];
        EXPECT_EQ(g.First, w.first) << what << " block " << i;
        EXPECT_EQ(g.Count, w.count) << what << " block " << i;
        EXPECT_EQ(g.Samples, w.samples) << what << " block " << i;
        EXPECT_EQ(g.Seek, w.seek) << what << " block " << i;
        ++i;
    }
}

// n MPEG-1 layer III frames of 417 bytes (128 kbit/s, 44.1 kHz), frame i
// filled with the byte i.
QByteArray mpegFrames(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += hex("FF FB 90 64") + QByteArray(413, char(i));
    return b;
}

std::shared_ptr<RecordingMessageSink> recordMessages()
{
    auto sink = std::make_shared<RecordingMessageSink>();
    setMessageSink(sink);
    return sink;
}

std::shared_ptr<clsSymbolData> soundSymbol(const QString &path, int format, int rate, bool stereo, int bitRate)
{
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->setEType(5);
    symbol->setFilePathName(path);
    auto *s = static_cast<clsPropertySound *>(symbol->PropertyData());
    s->setEFormat(format);
    s->setESubFormat(format == 2 ? 3 : 6);
    s->setSampleRate(rate);
    s->setblStereo(stereo);
    s->setBitRate(bitRate);
    return symbol;
}

// Tags of a movie's body up to End, after the header.
std::vector<Tag> movieTags(clsSWFAdmin &movie)
{
    SWFReader r;
    r.LoadMovie(movie.SaveToBytes());
    return readTags(r);
}
} // namespace

TEST(SoundStreaming, HeadAndBlockLayouts)
{
    clsSWFAdmin movie;
    clsPropertySound s;
    s.setEFormat(2);
    s.setSampleRate(44100);
    s.setblStereo(true);
    movie.FrameRate = 12;
    auto head = movie.GetNewSoundStreamHead(s);
    EXPECT_EQ(head->TagNum(), 18);
    EXPECT_EQ(head->SamplesSize, 3675);
    // Playback 44 kHz 16-bit stereo; MP3 44 kHz 16-bit stereo; 3675; latency 0.
    EXPECT_EQ(hexOf(saved(*head)), "86 04 0F 2F 5B 0E 00 00");
    s.setEFormat(3);
    s.setSampleRate(22050);
    s.setblStereo(false);
    s.setbl16Bits(false);
    movie.FrameRate = 24;
    head = movie.GetNewSoundStreamHead(s);
    EXPECT_EQ(head->SamplesSize, 918);
    EXPECT_EQ(hexOf(saved(*head)), "84 04 08 38 96 03");
    // A frame rate that rounds to 0 divides by 1.
    movie.FrameRate = 0.3f;
    EXPECT_EQ(movie.GetNewSoundStreamHead(s)->SamplesSize, 22050);

    // An empty MP3 block is four zero bytes; an empty raw block has no body.
    clsSWFTagSoundStreamBlock empty;
    EXPECT_EQ(hexOf(saved(empty)), "FF 04 04 00 00 00 00 00 00 00");
    empty.eFormat = 3;
    EXPECT_EQ(hexOf(saved(empty)), "FF 04 00 00 00 00");
    const auto block = movie.GetNewSoundStreamBlock(QByteArray("0123456789"), 2, 3, 1152, -5, 2);
    EXPECT_EQ(hexOf(saved(*block)), hexOf(hex("FF 04 07 00 00 00 80 04 FB FF") + "234"));
}

TEST(SoundStreaming, CuttingUnitsIntoFrameBlocks)
{
    const std::vector<int32_t> big(40, 1152), small(20, 576);
    // 3675 samples a frame from 1152-sample frames: seeks 0, 219, 438...,
    // and the sixth block takes four frames.
    expectCuts(CutStreamBlocks(big, 0, 0, 3675, 6),
               {{0, 3, 3456, 0}, {3, 3, 3456, 219}, {6, 3, 3456, 438}, {9, 3, 3456, 657}, {12, 3, 3456, 876},
                {15, 4, 4608, 1095}},
               "44.1 kHz at 12 fps");
    // Fewer samples a frame than an MP3 frame holds: empty blocks between.
    expectCuts(CutStreamBlocks(small, 0, 0, 367, 5),
               {{0, 0, 0, 0}, {0, 1, 576, 367}, {1, 0, 0, 0}, {1, 1, 576, 525}, {2, 1, 576, 316}}, "367 a frame");
    // A start offset inside a frame seeks into it.
    expectCuts(CutStreamBlocks(big, 0, 1000, 3675, 1), {{0, 4, 4608, 1000}}, "start offset");
    expectCuts(CutStreamBlocks(big, 0, 2304, 3675, 1), {{2, 3, 3456, 0}}, "offset on a frame boundary");
    // The data ends inside the span: a last block with what is left.
    expectCuts(CutStreamBlocks(std::vector<int32_t>(4, 1152), 0, 0, 3675, 10), {{0, 3, 3456, 0}, {3, 1, 1152, 219}},
               "short sound");
    // Nothing to stream: no units, an offset past the end, no frames.
    EXPECT_TRUE(CutStreamBlocks({}, 0, 0, 3675, 10).empty());
    EXPECT_TRUE(CutStreamBlocks(big, 0, 1152 * 41, 3675, 10).empty());
    EXPECT_TRUE(CutStreamBlocks(big, 0, 0, 3675, 0).empty());
    EXPECT_TRUE(CutStreamBlocks(big, 0, 0, 0, 10).empty());
}

TEST(SoundStreaming, MpegFrameWalkStops)
{
    const QByteArray three = mpegFrames(3);
    const auto frames = WalkMpegFrames(three);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2].Offset, 834);
    EXPECT_EQ(frames[2].Length, 417);
    EXPECT_EQ(frames[2].Samples, 1152);
    struct Case {
        const char *what;
        QByteArray data;
        std::size_t frames;
    } cases[] = {
        {"empty", QByteArray(), 0},
        {"one byte", hex("FF"), 0},
        {"header without a length (free format)", hex("FF FB 00 64") + QByteArray(20, 0), 0},
        {"junk after two frames", mpegFrames(2) + QByteArray(500, 'j'), 2},
        {"bad header after one frame", mpegFrames(1) + hex("FF FB F0 64") + QByteArray(500, 0), 1},
        {"frame cut short", mpegFrames(1) + hex("FF FB 90 64 00"), 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WalkMpegFrames(c.data).size(), c.frames) << c.what;
}

TEST(SoundStreaming, PcmBlocks)
{
    // 16-bit stereo at 22050 Hz and 12 fps: 4 x 1837 bytes a block, the last
    // padded with zero bytes.
    const QByteArray data(7348 * 2 + 100, 'p');
    const auto blocks = CutPcmBlocks(data, 4, 0, 1837, 10);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].size(), 7348);
    EXPECT_EQ(blocks[2].size(), 7348);
    EXPECT_EQ(blocks[2].left(100), QByteArray(100, 'p'));
    EXPECT_EQ(blocks[2].mid(100), QByteArray(7248, '\0'));
    // The span ends first; a start offset moves the first block.
    EXPECT_EQ(CutPcmBlocks(data, 4, 0, 1837, 2).size(), 2u);
    QByteArray ramp;
    for (int i = 0; i < 40; ++i)
        ramp += char(i);
    EXPECT_EQ(CutPcmBlocks(ramp, 2, 3, 4, 1).front(), ramp.mid(6, 8));
    EXPECT_TRUE(CutPcmBlocks(ramp, 0, 0, 4, 5).empty());
    EXPECT_TRUE(CutPcmBlocks(ramp, 2, 100, 4, 5).empty());
}

TEST(SoundStreaming, StreamingAnMp3SymbolIntoFrames)
{
    QTemporaryDir dir;
    const QByteArray data = mpegFrames(20);
    const auto symbol = soundSymbol(writeTemp(dir, "s.mp3", data), 2, 44100, false, 128);
    clsSWFAdmin movie;
    movie.FrameRate = 12;
    movie.setFrameCount(4);
    movie.AddTagStreaming(2, -1, 0, *symbol);
    // The head in the start frame, blocks in frames 2 to 4 (the last one).
    EXPECT_FALSE(movie.Frame(1).HasSoundBlock());
    ASSERT_EQ(movie.Frame(2).colDefineTag.size(), 1u);
    EXPECT_EQ(movie.Frame(2).colDefineTag[0]->TagNum(), 18);
    EXPECT_EQ(movie.FrameCount(), 4);
    auto block = [&](int f) { return std::static_pointer_cast<clsSWFTagSoundStreamBlock>(movie.Frame(f).inStreamBlock); };
    EXPECT_EQ(block(2)->bufSound, data.left(3 * 417));
    EXPECT_EQ(block(3)->bufSound, data.mid(3 * 417, 3 * 417));
    EXPECT_EQ(block(3)->OffsetNum, 219);
    EXPECT_EQ(block(4)->SampleCount, 3456);

    // Each block precedes its frame's ShowFrame.
    std::vector<int> codes;
    for (const Tag &t : movieTags(movie))
        codes.push_back(t.code);
    EXPECT_EQ(codes, (std::vector<int>{1, 18, 19, 1, 19, 1, 19, 1, 0}));
}

TEST(SoundStreaming, StreamingAWaveSymbol)
{
    QTemporaryDir dir;
    QByteArray pcm;
    for (int i = 0; i < 4 * 1837 * 2 + 8; ++i)
        pcm += char(i * 7);
    const QByteArray w = vantor::testing::pcmWave(2, 22050, 16, pcm);
    const auto symbol = soundSymbol(writeTemp(dir, "s.wav", w), 3, 22050, true, 16 * 22050);
    clsSWFAdmin movie;
    movie.FrameRate = 12;
    movie.setFrameCount(5);
    movie.AddTagStreaming(1, 3, 0, *symbol);
    auto block = [&](int f) { return std::static_pointer_cast<clsSWFTagSoundStreamBlock>(movie.Frame(f).inStreamBlock); };
    ASSERT_TRUE(block(3));
    EXPECT_FALSE(movie.Frame(4).HasSoundBlock());
    EXPECT_EQ(block(1)->bufSound, pcm.left(7348));
    EXPECT_EQ(block(2)->bufSound, pcm.mid(7348, 7348));
    // The end frame takes what is left, padded.
    EXPECT_EQ(block(3)->bufSound, pcm.mid(2 * 7348) + QByteArray(7348 - 8, '\0'));
    EXPECT_EQ(hexOf(saved(*block(1)).left(6)), "FF 04 B4 1C 00 00");
}

TEST(SoundStreaming, SecondStreamIsRefusedOnceWarned)
{
    QTemporaryDir dir;
    const auto symbol = soundSymbol(writeTemp(dir, "s.mp3", mpegFrames(30)), 2, 44100, false, 128);
    auto sink = recordMessages();
    clsSWFAdmin movie;
    movie.FrameRate = 12;
    movie.setFrameCount(6);
    movie.AddTagStreaming(1, -1, 0, *symbol);
    // A stream whose start frame is taken files nothing, not even its head.
    movie.AddTagStreaming(3, -1, 0, *symbol);
    EXPECT_TRUE(movie.Frame(3).colDefineTag.empty());
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("サウンドのストリーミング定義が重複しています。\n"
                                                    "ストリーミング再生は重複させることができません。"));
    // One that runs into a taken frame replaces that block and stops; the
    // message is not repeated.
    clsSWFAdmin other;
    other.FrameRate = 12;
    other.setFrameCount(6);
    other.AddTagStreaming(4, -1, 0, *symbol);
    const SWFTagPtr taken = other.Frame(5).inStreamBlock;
    other.AddTagStreaming(1, -1, 0, *symbol);
    EXPECT_NE(other.Frame(4).inStreamBlock, nullptr);
    EXPECT_EQ(other.Frame(5).inStreamBlock, taken);
    EXPECT_EQ(sink->entries.size(), 2u);
    other.AddTagStreaming(2, 2, 0, *symbol);
    EXPECT_EQ(sink->entries.size(), 2u);
    setMessageSink(nullptr);
}

TEST(SoundStreaming, UnusableSoundsFileOnlyTheirHead)
{
    QTemporaryDir dir;
    struct Case {
        const char *what;
        QByteArray file; // empty: no file at all
        int format, rate;
    } cases[] = {
        {"missing MP3", QByteArray(), 2, 44100},
        {"MP3 of junk", QByteArray(3000, 'j'), 2, 44100},
        {"MP3 frames without a length", QByteArray::fromHex("FFFB0064") + QByteArray(3000, 0), 2, 44100},
        {"missing WAVE", QByteArray(), 3, 22050},
        {"WAVE without a rate", QByteArray("RIFF\x24\0\0\0WAVEdata\x10\0\0\0", 20) + QByteArray(16, 1), 3, 0},
        {"ADPCM is not cut", QByteArray("x"), 1, 22050},
    };
    // Samples wider than 16-bit stereo are not cut either.
    const QString wide = writeTemp(dir, "wide.wav", QByteArray("RIFF\x24\0\0\0WAVEdata\x10\0\0\0", 20) + QByteArray(16, 1));
    int n = 0;
    for (const Case &c : cases) {
        const QString path = c.file.isEmpty() ? toStoredPath(dir.filePath(QStringLiteral("none")))
                                              : writeTemp(dir, QByteArray::number(++n).constData(), c.file);
        const auto symbol = soundSymbol(path, c.format, c.rate, false, 16 * c.rate);
        clsSWFAdmin movie;
        movie.setFrameCount(3);
        movie.AddTagStreaming(1, -1, 0, *symbol);
        EXPECT_EQ(movie.Frame(1).colDefineTag.size(), 1u) << c.what;
        for (int f = 1; f <= 3; ++f)
            EXPECT_FALSE(movie.Frame(f).HasSoundBlock()) << c.what << " frame " << f;
    }
    clsSWFAdmin wideMovie;
    wideMovie.setFrameCount(1);
    wideMovie.AddTagStreaming(1, -1, 0, *soundSymbol(wide, 3, 44100, true, 32 * 44100));
    EXPECT_FALSE(wideMovie.Frame(1).HasSoundBlock());
    // A symbol without a sound definition files nothing.
    clsSymbolData bitmap;
    bitmap.setEType(3);
    clsSWFAdmin movie;
    movie.setFrameCount(1);
    movie.AddTagStreaming(1, -1, 0, bitmap);
    EXPECT_TRUE(movie.Frame(1).colDefineTag.empty());
}
