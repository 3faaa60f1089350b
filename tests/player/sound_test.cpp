// The movie's sounds as they come out of the player: event sounds, a sound
// stream and their envelopes and loops, mixed at 44.1 kHz stereo and heard
// through the silent clocked sink, compared with what ffmpeg decodes from
// the same data.
#include "MediaFixtures.h"
#include "SwfBuilder.h"

#include "platform/sound/AudioSink.h"
#include "player/SwfPlayer.h"
#include "player/SwfSoundPlayback.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace vantor {
namespace {

using namespace swfb;
using test::ffmpeg;

// Ten frames a second: a frame is 100 ms, 4410 frames of sound.
constexpr int Fps = 10;
constexpr int FrameMs = 1000 / Fps;
constexpr int SamplesPerFrame = 44100 / Fps;
// mpg123 and ffmpeg round a little differently.
constexpr int Mp3Tolerance = 3;

// DefineSound: coding, 44.1 kHz, 16-bit, mono or stereo.
QByteArray defineSound(int id, int coding, const QByteArray &data, quint32 samples, bool stereo = false)
{
    Bits b;
    b.u16(id);
    b.u8((coding << 4) | (3 << 2) | 2 | (stereo ? 1 : 0));
    b.u32(samples);
    if (coding == 2)
        b.u16(0); // seek samples
    b.bytes(data);
    return tag(14, b.out, true);
}

struct SoundInfo {
    bool stop = false, noMultiple = false;
    int in = -1, out = -1, loops = 1;
    QVector<std::array<int, 3>> envelope; // pos44, left, right
};

QByteArray startSound(int id, const SoundInfo &s = {})
{
    Bits b;
    b.u16(id);
    int flags = (s.stop ? 0x20 : 0) | (s.noMultiple ? 0x10 : 0) | (s.envelope.isEmpty() ? 0 : 0x08)
                | (s.loops > 1 ? 0x04 : 0) | (s.out >= 0 ? 0x02 : 0) | (s.in >= 0 ? 0x01 : 0);
    b.u8(flags);
    if (s.in >= 0)
        b.u32(uint32_t(s.in));
    if (s.out >= 0)
        b.u32(uint32_t(s.out));
    if (s.loops > 1)
        b.u16(s.loops);
    if (!s.envelope.isEmpty()) {
        b.u8(int(s.envelope.size()));
        for (const auto &p : s.envelope) {
            b.u32(uint32_t(p[0]));
            b.u16(p[1]);
            b.u16(p[2]);
        }
    }
    return tag(15, b.out);
}

// A player on a hand-driven clock whose sink keeps what it is given.
struct Listener {
    std::shared_ptr<sound::ManualClock> clock = std::make_shared<sound::ManualClock>();
    std::shared_ptr<sound::SilentAudioSink> sink = std::make_shared<sound::SilentAudioSink>(clock);
    SwfPlayer player;
    Listener() { sink->keepStreamFrames(true); player.setAudioSink(sink); }
    bool load(const QByteArray &swf)
    {
        const bool ok = player.loadBytes(swf);
        EXPECT_TRUE(ok) << player.lastError().toStdString();
        return ok;
    }
    // Ticks of the timer, each a frame's time later.
    void play(int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            clock->advance(FrameMs);
            player.advance();
        }
    }
    // Lets the sink take what is due without a new frame.
    void listen(int ms)
    {
        clock->advance(ms);
        sink->pump();
    }
    QVector<qint16> side(int channel) const
    {
        const auto &k = sink->keptFrames();
        QVector<qint16> out(k.size() / 2);
        for (qsizetype i = 0; i < out.size(); ++i)
            out[i] = k[2 * i + channel];
        return out;
    }
};

// The largest difference between heard[from + i] and want[i] over want,
// and whether heard is silent before from.
struct Match {
    int maxDiff = 0;
    bool silentBefore = true;
    qsizetype compared = 0;
};
Match compare(const QVector<qint16> &heard, qsizetype from, const QVector<qint16> &want)
{
    Match m;
    for (qsizetype i = 0; i < from && i < heard.size(); ++i)
        m.silentBefore = m.silentBefore && heard[i] == 0;
    for (qsizetype i = 0; i < want.size() && from + i < heard.size(); ++i) {
        m.maxDiff = std::max(m.maxDiff, std::abs(int(heard[from + i]) - int(want[i])));
        ++m.compared;
    }
    return m;
}

class SoundFixture : public test::FfmpegTest<> {
protected:
    // A tone as MP3 frames (no tags), and what ffmpeg decodes from them.
    void makeMp3(double seconds, QByteArray &mp3, QVector<qint16> &decoded, int channels = 1)
    {
        ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i",
                            QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds), "-ac",
                            QString::number(channels), "-c:a", "libmp3lame", "-b:a", "64k", "-write_xing", "0",
                            "-id3v2_version", "0", "-f", "mp3", path("tone.mp3")}));
        ASSERT_TRUE(ffmpeg({"-i", path("tone.mp3"), "-f", "s16le", path("tone.raw")}));
        mp3 = test::readAll(path("tone.mp3"));
        decoded = test::s16(test::readAll(path("tone.raw")));
        ASSERT_FALSE(mp3.isEmpty());
        ASSERT_FALSE(decoded.isEmpty());
    }
};

TEST_F(SoundFixture, AnMp3EventSoundStartsOnItsFrame)
{
    QByteArray mp3;
    QVector<qint16> want;
    makeMp3(0.5, mp3, want);
    // Started on frame 3: heard from the third frame's time on, both sides.
    const QByteArray swf = movie(defineSound(1, 2, mp3, quint32(want.size())) + showFrame() + showFrame()
                                     + startSound(1) + showFrame() + showFrame() + showFrame() + showFrame()
                                     + showFrame() + showFrame() + showFrame(),
                                 2000, 2000, 9, 8, false, Fps);
    Listener l;
    ASSERT_TRUE(l.load(swf));
    l.play(8);
    for (int side : {0, 1}) {
        const Match m = compare(l.side(side), 2 * SamplesPerFrame, want);
        EXPECT_TRUE(m.silentBefore) << side;
        EXPECT_EQ(m.compared, want.size()) << side;
        EXPECT_LE(m.maxDiff, Mp3Tolerance) << side;
    }
    // And nothing after its end.
    const QVector<qint16> left = l.side(0);
    for (qsizetype i = 2 * SamplesPerFrame + want.size(); i < left.size(); ++i)
        ASSERT_EQ(left[i], 0) << i;
}

TEST_F(SoundFixture, AnAdpcmEventSoundPlaysWhatFfmpegDecodes)
{
    // Three ADPCM packets of 4096 samples from ffmpeg's encoder, in one DefineSound.
    constexpr int PacketSamples = 4096;
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=300:sample_rate=44100", "-af",
                        QStringLiteral("atrim=end_sample=%1").arg(3 * PacketSamples), "-ac", "1", "-c:a", "adpcm_swf",
                        "-f", "flv", path("tone.flv")}));
    ASSERT_TRUE(ffmpeg({"-i", path("tone.flv"), "-f", "s16le", path("tone.raw")}));
    const QVector<QByteArray> packets = test::flvPackets(test::readAll(path("tone.flv")), 8);
    const QVector<qint16> want = test::s16(test::readAll(path("tone.raw")));
    ASSERT_EQ(packets.size(), 3);
    ASSERT_EQ(want.size(), 3 * PacketSamples);
    const QByteArray adpcm = test::joinAdpcmPackets(packets, 1, PacketSamples);
    const QByteArray swf = movie(defineSound(1, 1, adpcm, quint32(want.size())) + startSound(1) + showFrame()
                                     + showFrame() + showFrame() + showFrame(),
                                 2000, 2000, 4, 8, false, Fps);
    Listener l;
    ASSERT_TRUE(l.load(swf));
    l.play(3);
    const Match m = compare(l.side(0), 0, want);
    EXPECT_EQ(m.compared, want.size());
    EXPECT_EQ(m.maxDiff, 0); // the same decoder
}

TEST_F(SoundFixture, AnMp3StreamKeepsStepWithItsFrames)
{
    QByteArray mp3;
    QVector<qint16> want;
    makeMp3(1.0, mp3, want);
    // Each frame's block holds the MP3 frames that reach its share of the samples.
    const auto frames = test::mp3Frames(mp3);
    ASSERT_GT(frames.size(), 30);
    QVector<QByteArray> blocks;
    qsizetype next = 0;
    for (int f = 0; next < frames.size(); ++f) {
        QByteArray data;
        int samples = 0;
        while (next < frames.size() && qint64(next) * 1152 < qint64(f + 1) * SamplesPerFrame) {
            data += mp3.mid(frames[next].first, frames[next].second);
            samples += 1152;
            ++next;
        }
        Bits b;
        b.u16(samples);
        b.u16(0); // seek samples
        b.bytes(data);
        blocks << b.out;
    }
    Bits head;
    head.u8(0x0e);
    head.u8(0x2e); // MP3, 44.1 kHz, 16-bit, mono
    head.u16(SamplesPerFrame);
    head.u16(0);
    // The stream starts on frame 2.
    QByteArray tags = tag(45, head.out) + showFrame();
    for (const QByteArray &b : blocks)
        tags += tag(19, b, true) + showFrame();
    const int frameCount = 1 + int(blocks.size()) + 2;
    tags += showFrame() + showFrame();
    Listener l;
    ASSERT_TRUE(l.load(movie(tags, 2000, 2000, frameCount, 8, false, Fps)));
    l.play(frameCount - 1);
    const Match m = compare(l.side(0), SamplesPerFrame, want);
    EXPECT_TRUE(m.silentBefore);
    EXPECT_EQ(m.compared, want.size());
    EXPECT_LE(m.maxDiff, Mp3Tolerance);
}

TEST_F(SoundFixture, ALoopedSoundFollowsItsEnvelope)
{
    QByteArray mp3;
    QVector<qint16> decoded;
    makeMp3(0.3, mp3, decoded);
    // Two loops; the level rises from nothing over 0.2 s and falls to nothing over the last 0.2 s.
    const int n = int(decoded.size()), total = 2 * n, fade = 8820;
    SoundInfo info;
    info.loops = 2;
    info.envelope = {{0, 0, 0}, {fade, 32768, 32768}, {total - fade, 32768, 32768}, {total, 0, 0}};
    ASSERT_TRUE(ffmpeg({"-f", "s16le", "-ar", "44100", "-ac", "1", "-i", path("tone.raw"), "-af",
                        QStringLiteral("aloop=loop=1:size=%1,afade=t=in:ss=0:ns=%2,afade=t=out:ss=%3:ns=%2")
                            .arg(n)
                            .arg(fade)
                            .arg(total - fade),
                        "-f", "s16le", path("faded.raw")}));
    const QVector<qint16> want = test::s16(test::readAll(path("faded.raw")));
    ASSERT_EQ(want.size(), total);
    Listener l;
    ASSERT_TRUE(l.load(movie(defineSound(1, 2, mp3, quint32(n)) + startSound(1, info) + showFrame() + showFrame(),
                             2000, 2000, 2, 8, false, Fps)));
    l.listen(2 * total * 1000 / 44100);
    for (int side : {0, 1}) {
        const Match m = compare(l.side(side), 0, want);
        EXPECT_EQ(m.compared, want.size());
        EXPECT_LE(m.maxDiff, Mp3Tolerance + 2) << side; // the fade's rounding
    }
}


// Little-endian 16-bit PCM whose sample i is pcmValue(i): never silent.
int pcmValue(int i) { return 1 + i % 2000; }
QByteArray pcm(int samples, int offset = 0)
{
    Bits b;
    for (int i = 0; i < samples; ++i)
        b.u16(pcmValue(offset + i));
    return b.out;
}

// Coding 3 (little-endian PCM) at a rate code, 16-bit mono.
QByteArray definePcm(int id, int samples, int rateCode = 3)
{
    Bits b;
    b.u16(id);
    b.u8((3 << 4) | (rateCode << 2) | 2);
    b.u32(uint32_t(samples));
    b.bytes(pcm(samples));
    return tag(14, b.out, true);
}

QByteArray frames(int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += showFrame();
    return out;
}

TEST(MovieSound, InAndOutPointsCutTheSound)
{
    SoundInfo info;
    info.in = 100;
    info.out = 600;
    Listener l;
    ASSERT_TRUE(l.load(movie(definePcm(1, 4000) + startSound(1, info) + frames(3), 2000, 2000, 3, 8, false, Fps)));
    l.play(1);
    const QVector<qint16> heard = l.side(0);
    ASSERT_EQ(heard.size(), SamplesPerFrame);
    for (int i = 0; i < SamplesPerFrame; ++i)
        ASSERT_EQ(heard[i], i < 500 ? pcmValue(100 + i) : 0) << i;
}

TEST(MovieSound, SyncStopAndNoMultipleAsFlashPlayer)
{
    // Started on frame 1, again on frame 2 only if not playing, and stopped on frame 3.
    SoundInfo once;
    once.noMultiple = true;
    SoundInfo stop;
    stop.stop = true;
    const QByteArray swf = movie(definePcm(1, 5 * SamplesPerFrame) + startSound(1) + showFrame()
                                     + startSound(1, once) + showFrame() + startSound(1, stop) + frames(2),
                                 2000, 2000, 4, 8, false, Fps);
    Listener l;
    ASSERT_TRUE(l.load(swf));
    l.play(3);
    const QVector<qint16> heard = l.side(1);
    ASSERT_EQ(heard.size(), 3 * SamplesPerFrame);
    for (int i = 0; i < 3 * SamplesPerFrame; ++i)
        ASSERT_EQ(heard[i], i < 2 * SamplesPerFrame ? pcmValue(i) : 0) << i;
    // Without SyncNoMultiple a second instance mixes in.
    Listener twice;
    ASSERT_TRUE(twice.load(movie(definePcm(1, 5 * SamplesPerFrame) + startSound(1) + showFrame() + startSound(1)
                                     + frames(2),
                                 2000, 2000, 3, 8, false, Fps)));
    twice.play(2);
    const QVector<qint16> both = twice.side(0);
    EXPECT_EQ(both[SamplesPerFrame + 10], pcmValue(SamplesPerFrame + 10) + pcmValue(10));
}

TEST(MovieSound, ASoundAtALowerRateIsStretchedToTheMix)
{
    // 11 kHz: four mixed frames per sound frame, between its samples on a line.
    Listener l;
    ASSERT_TRUE(l.load(movie(definePcm(1, 1000, 1) + startSound(1) + frames(2), 2000, 2000, 2, 8, false, Fps)));
    l.play(1);
    const QVector<qint16> heard = l.side(0);
    EXPECT_EQ(heard[0], pcmValue(0));
    EXPECT_EQ(heard[4], pcmValue(1));
    EXPECT_NEAR(heard[6], (pcmValue(1) + pcmValue(2)) / 2.0, 0.5);
    EXPECT_EQ(heard[4 * 999], pcmValue(999));
    EXPECT_EQ(heard[4 * 1000 + 4], 0);
}

// A stream of PCM blocks, one a frame, frame f's block holding samples
// f * SamplesPerFrame on.
QByteArray pcmStreamMovie(int frameCount, const QByteArray &extra = {})
{
    Bits head;
    head.u8(0x0e);
    head.u8(0x3e); // little-endian PCM, 44.1 kHz, 16-bit, mono
    head.u16(SamplesPerFrame);
    QByteArray tags = tag(18, head.out) + extra;
    for (int f = 0; f < frameCount; ++f)
        tags += tag(19, pcm(SamplesPerFrame, f * SamplesPerFrame), true) + showFrame();
    return movie(tags, 2000, 2000, frameCount, 8, false, Fps);
}

TEST(MovieSound, AStreamStopsWithItsTimelineAndStartsAgainWhereItIsSought)
{
    Listener l;
    ASSERT_TRUE(l.load(pcmStreamMovie(6)));
    l.play(2);
    l.player.stop();
    l.listen(FrameMs);
    QVector<qint16> heard = l.side(0);
    ASSERT_EQ(heard.size(), 3 * SamplesPerFrame);
    for (int i = 0; i < 3 * SamplesPerFrame; ++i)
        ASSERT_EQ(heard[i], i < 2 * SamplesPerFrame ? pcmValue(i) : 0) << i; // the third block stopped unheard
    // Sought to frame 5 and played: the stream goes on from that frame's block.
    l.sink->clearKeptFrames();
    l.player.setFrameNum(4);
    l.player.play();
    l.play(1);
    heard = l.side(0);
    ASSERT_EQ(heard.size(), SamplesPerFrame);
    for (int i = 0; i < SamplesPerFrame; ++i)
        ASSERT_EQ(heard[i], pcmValue(4 * SamplesPerFrame + i)) << i;
}

TEST(MovieSound, LoopingBackStartsTheSoundsOfTheFirstFrameAgain)
{
    // Two frames: the sound of frame 1 starts on frames 1 and 3 (the loop).
    Listener l;
    ASSERT_TRUE(l.load(movie(definePcm(1, 100) + startSound(1) + frames(2), 2000, 2000, 2, 8, false, Fps)));
    l.play(3);
    const QVector<qint16> heard = l.side(0);
    ASSERT_EQ(heard.size(), 3 * SamplesPerFrame);
    EXPECT_EQ(heard[5], pcmValue(5));
    EXPECT_EQ(heard[SamplesPerFrame + 5], 0);
    EXPECT_EQ(heard[2 * SamplesPerFrame + 5], pcmValue(5));
}

TEST(MovieSound, StopAllSoundsSilencesEverySound)
{
    // Frame 2's script: stopAllSounds() (action 0x09).
    const QByteArray stopAll = tag(12, QByteArray("\x09\x00", 2));
    Listener l;
    ASSERT_TRUE(l.load(movie(definePcm(1, 5 * SamplesPerFrame) + startSound(1) + showFrame() + stopAll + frames(2),
                             2000, 2000, 3, 8, false, Fps)));
    l.play(2);
    const QVector<qint16> heard = l.side(0);
    EXPECT_EQ(heard[SamplesPerFrame - 1], pcmValue(SamplesPerFrame - 1));
    EXPECT_EQ(heard[SamplesPerFrame + 1], 0);
}

TEST(MovieSound, ADamagedSoundTagIsSkippedAndTheRestPlays)
{
    // Sound 1 breaks off inside its header; StartSound of sound 3 names no sound
    // and one StartSound ends inside its envelope; sound 2 plays.
    Bits broken;
    broken.u16(1);
    broken.u8(0x3e);
    Bits shortStart;
    shortStart.u16(2);
    shortStart.u8(0x08); // an envelope follows
    shortStart.u8(3);    // of three points, none there
    const QByteArray swf = movie(tag(14, broken.out) + definePcm(2, 1000) + startSound(1) + startSound(3)
                                     + tag(15, shortStart.out) + startSound(2) + frames(2),
                                 2000, 2000, 2, 8, false, Fps);
    Listener l;
    ASSERT_TRUE(l.load(swf));
    EXPECT_EQ(l.player.parsedMovie()->warnings.size(), 2);
    l.play(1);
    const QVector<qint16> heard = l.side(0);
    EXPECT_EQ(heard[10], pcmValue(10));
    EXPECT_EQ(heard[1000], 0);
}

} // namespace
} // namespace vantor
