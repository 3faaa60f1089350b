/*
 * Checks the sound and MIDI engines against files built in memory, test fixtures and damaged
 * input. Bytes go in through open or readBytes, and the tests compare what comes out: decoded
 * samples, lengths in frames or ticks, titles and play states. Playback runs on a clock moved by
 * hand, which the test shares with the sink or the MIDI engine, so no test waits and positions are
 * exact numbers. Helpers in the middle spell MIDI files byte by byte.
 */
#include "platform/sound/AudioSink.h"
#include "TestFiles.h"
#include "platform/sound/MidiEngine.h"
#include "platform/sound/SoundEngine.h"

#include "media/SoundTestFiles.h"
#include "platform/codepage.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::sound;
using namespace vantor::test;

namespace {

QByteArray readAll(const QString &path)
{
    return vantor::testing::readTestFile(path);
}

// Reads from byte 44 on, which fits only a wave with the plain 44-byte header and no other chunk
// before its data. An odd last byte is dropped.
std::vector<qint16> waveSamples(const QByteArray &wave)
{
    std::vector<qint16> out;
    for (qsizetype i = 44; i + 1 < wave.size(); i += 2)
        out.push_back(qFromLittleEndian<qint16>(wave.constData() + i));
    return out;
}

} // namespace

TEST(SoundEngine, DecodesToMonoQuarterRateByTruncatedMeans)
{
    QTemporaryDir dir;
    // Six stereo frames: one whole group of four, then a partial group of two.
    const QString path = writeFile(dir, "s.wav", pcmWave(2, 44100, 16, samples16({
        100, 200, -100, -300, 7, 8, 0, 1, // group 1: sum -84 over 8 -> -10
        32767, 32767, 32767, 32766,       // group 2: sum 131067 over 4 -> 32766
    })));
    SoundEngine engine;
    SoundOpenInfo info;
    ASSERT_TRUE(engine.open(path, info));
    EXPECT_EQ(info.textA, QStringLiteral("WAVE_FORMAT_PCM"));
    EXPECT_EQ(info.bitRate, 16);
    EXPECT_EQ(engine.getTotalSamples(), 6);
    engine.setDecodeOption({2, 1, 1});
    QByteArray wave;
    ASSERT_TRUE(engine.decodeWave(wave));
    EXPECT_EQ(wave.left(4), "RIFF");
    EXPECT_EQ(qFromLittleEndian<quint16>(wave.constData() + 22), 1);     // channels
    EXPECT_EQ(qFromLittleEndian<quint32>(wave.constData() + 24), 11025u); // rate
    EXPECT_EQ(qFromLittleEndian<quint16>(wave.constData() + 34), 16);    // bits
    EXPECT_EQ(waveSamples(wave), (std::vector<qint16>{-10, 32766}));
    // Decoding leaves the play position at the end, counted in the six source frames and not in
    // the two reduced samples.
    EXPECT_EQ(engine.getPlaySamples(), 6);

    // 8-bit mono, native options: the samples widened to 16 bits.
    const QString eight = writeFile(dir, "e.wav", pcmWave(1, 8000, 8, QByteArray("\x00\x80\xFF", 3)));
    ASSERT_TRUE(engine.open(eight, info));
    engine.setDecodeOption({});
    ASSERT_TRUE(engine.decodeWave(wave));
    // 8-bit wave samples are unsigned around 0x80 and widen as (v - 128) * 256, so 0xFF gives 127
    // * 256 = 32512.
    EXPECT_EQ(waveSamples(wave), (std::vector<qint16>{-32768, 0, 32512}));

    // Written beside and renamed: the file appears whole.
    const QString out = dir.filePath("out.wav");
    ASSERT_TRUE(engine.decodeWave(out));
    EXPECT_EQ(readAll(out), wave);
}

TEST(SoundEngine, DecodesMpegDeterministically)
{
    SoundEngine engine;
    SoundOpenInfo info;
    ASSERT_TRUE(engine.open(fixture("m1_cbr_tags.mp3"), info));
    QByteArray native, quarter;
    ASSERT_TRUE(engine.decodeWave(native));
    engine.setDecodeOption({2, 1, 1});
    ASSERT_TRUE(engine.decodeWave(quarter));
    const std::vector<qint16> all = waveSamples(native), reduced = waveSamples(quarter);
    ASSERT_EQ(qint64(all.size()), engine.getTotalSamples() * 2);
    // Rounded up, since a last group of one to three frames still yields a sample: 5 frames would
    // give 2.
    ASSERT_EQ(qint64(reduced.size()), (engine.getTotalSamples() + 3) / 4);
    for (size_t k = 0; k < reduced.size(); ++k) {
        qint64 sum = 0;
        size_t n = 0;
        // Eight values are four stereo frames. The last group may be shorter, so n counts what was
        // summed. It is cast to a signed type below, because dividing by a size_t would turn a
        // negative sum into a huge unsigned number.
        for (size_t i = k * 8; i < std::min(all.size(), k * 8 + 8); ++i, ++n)
            sum += all[i];
        ASSERT_EQ(reduced[k], qint16(sum / qint64(n))) << k;
    }
}

TEST(SoundEngine, RefusesDamagedFilesCleanly)
{
    QTemporaryDir dir;
    const QByteArray mp3 = readAll(fixture("m2_cbr.mp3"));
    QByteArray noise(4096, 0);
    // 7919 is odd, so each run of 256 bytes holds every value once. 0xFF is then followed by 0xEE,
    // which passes for the eleven set bits of an MPEG frame sync but names a reserved version.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) & 0xFF);
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"noise", noise},
        {"header only", QByteArray("\xFF\xFB\x90\x00", 4)},
        {"riff without chunks", "RIFF" + le32(4) + "WAVE"},
        {"fmt with block align 0", riffFile("WAVE", {riffChunk("fmt ", le16(1) + le16(2) + le32(44100) + le32(0) + le16(0) + le16(16)),
                                                       riffChunk("data", "abcd")})},
        {"forged data size", riffFile("WAVE", {fmtChunk(1, 2, 44100, 16)}) + "data" + le32(0xFFFFFFF0) + "ab"},
        {"rmp3 of noise", riffFile("RMP3", {riffChunk("data", noise)})},
        {"id3 claiming the whole file", QByteArray("ID3\x04\x00\x00\x7F\x7F\x7F\x7F", 10) + mp3},
    };
    SoundEngine engine;
    for (const Case &c : cases) {
        SoundOpenInfo info;
        const QString path = writeFile(dir, QStringLiteral("bad.bin"), c.bytes);
        // A refusal passes too, and the answer of decodeWave is not looked at. The bound allows
        // 1152 samples, one MPEG-1 Layer III frame, per byte of the file; a data size of
        // 0xFFFFFFF0 taken at its word would be over a billion frames.
        if (engine.open(path, info)) {
            // Whatever opens must measure within its bytes and decode or refuse.
            EXPECT_LE(engine.getTotalSamples(), qint64(c.bytes.size()) * 1152) << c.name;
            QByteArray wave;
            engine.decodeWave(wave);
        }
        engine.close();
    }
    // A cut MP3 still opens with the frames it has, and decodes them.
    SoundOpenInfo info;
    ASSERT_TRUE(engine.open(writeFile(dir, "cut.mp3", mp3.left(mp3.size() / 2)), info));
    EXPECT_LT(engine.getTotalSamples(), 78 * 576);
    QByteArray wave;
    EXPECT_TRUE(engine.decodeWave(wave));
}

TEST(SoundEngine, FileTypeByRiffForm)
{
    QTemporaryDir dir;
    EXPECT_EQ(SoundEngine::getFileType(fixture("m2_cbr.mp3")), 0);
    EXPECT_EQ(SoundEngine::getFileType(fixture("pcm8_mono_22k.wav")), 1);
    EXPECT_EQ(SoundEngine::getFileType(writeFile(dir, "a.rmp", riffFile("RMP3", {riffChunk("data", "x")}))), 2);
    EXPECT_EQ(SoundEngine::getFileType(writeFile(dir, "a.avi", riffFile("AVI ", {}))), 3);
}

TEST(SoundEngine, PlaysThroughTheSilentSinkByItsClock)
{
    auto clock = std::make_shared<ManualClock>();
    auto sink = std::make_shared<SilentAudioSink>(clock);
    SoundEngine engine;
    engine.setAudioSink(sink);
    SoundOpenInfo info;
    ASSERT_TRUE(engine.open(fixture("pcm16_stereo_44k.wav"), info)); // 11025 frames = 250 ms
    EXPECT_EQ(engine.getState(), PlayState::Stopped);
    ASSERT_TRUE(engine.play());
    clock->advance(100);
    EXPECT_EQ(engine.getState(), PlayState::Playing);
    EXPECT_EQ(engine.getPlaySamples(), 4410);
    engine.pause();
    clock->advance(1000);
    EXPECT_EQ(engine.getState(), PlayState::Paused);
    EXPECT_EQ(engine.getPlaySamples(), 4410);
    // A position set while paused is where restart goes on: 8820 frames plus 20 ms at 44100 Hz,
    // which is 882, makes 9702.
    engine.setPlaySamples(8820);
    engine.restart();
    clock->advance(20);
    EXPECT_EQ(engine.getPlaySamples(), 8820 + 882);
    clock->advance(1000);
    EXPECT_EQ(engine.getState(), PlayState::Stopped); // the end was reached
    EXPECT_EQ(engine.getPlaySamples(), 11025);
    engine.setSoftVolume(40, 60);
    EXPECT_EQ(sink->volumeLeft(), 40);
    EXPECT_EQ(sink->volumeRight(), 60);

    // An hour at 48 kHz: positions hold past 32 bits of sample arithmetic.
    SilentAudioSink longSink(clock);
    // Counts from its own start, although the shared clock has already run 2120 ms. The product
    // 3599000 ms * 48000 is past 32 bits even though the resulting 172752000 frames would fit.
    longSink.start(nullptr, 2, 48000, 0, qint64(48000) * 3600);
    clock->advance(3599 * 1000);
    EXPECT_EQ(longSink.position(), qint64(48000) * 3599);
}

namespace {

// Built from the low end: the last byte has its top bit clear, and each byte put before it carries
// seven more bits with the top bit set. 480 becomes 0x83 0x60, as 3 * 128 + 96.
QByteArray varlen(quint32 v)
{
    QByteArray b(1, char(v & 0x7F));
    while (v >>= 7)
        b.prepend(char(0x80 | (v & 0x7F)));
    return b;
}

QByteArray track(const QByteArray &events)
{
    return "MTrk" + be32(quint32(events.size())) + events;
}

// The track count comes from the list, so a track appended to the result by hand is not counted in
// the header.
QByteArray smf(qint16 format, qint16 division, std::initializer_list<QByteArray> tracks)
{
    QByteArray b = "MThd" + be32(6) + be16(quint16(format)) + be16(quint16(tracks.size())) + be16(quint16(division));
    for (const QByteArray &t : tracks)
        b += t;
    return b;
}

QByteArray meta(quint32 delta, quint8 type, const QByteArray &data)
{
    return varlen(delta) + QByteArray(1, char(0xFF)) + QByteArray(1, char(type)) + varlen(quint32(data.size())) + data;
}

const QByteArray kEnd = meta(0, 0x2F, {});

} // namespace

TEST(MidiEngine, ReadsHeaderLengthTitleAndTempo)
{
    // Tempo 120 then 60 bpm at tick 960; notes with running status.
    const QByteArray conductor = meta(0, 0x03, "  Title  ") + meta(0, 0x51, QByteArray("\x07\xA1\x20", 3))
        + meta(960, 0x51, QByteArray("\x0F\x42\x40", 3)) + kEnd;
    // The note ends at tick 480 through running status and velocity 0. The program change has a
    // single data byte, and the SysEx has a length to skip by. The deltas add up to 480 + 1440 =
    // 1920, later than the conductor's 960, so this track sets the length.
    const QByteArray notes = varlen(0) + QByteArray("\x90\x3C\x64", 3) + varlen(480) + QByteArray("\x3C\x00", 2)
        + varlen(0) + QByteArray("\xC0\x05", 2) + varlen(0) + QByteArray("\xF0\x02\x7E\xF7", 4)
        + varlen(1440) + QByteArray("\x80\x3C\x00", 3) + kEnd;
    MidiEngine midi;
    ASSERT_TRUE(midi.readBytes(smf(1, 480, {track(conductor), track(notes), track(kEnd), track(kEnd)})));
    MidiHeaderInfo header;
    midi.getHeader(header);
    EXPECT_EQ(header.format, 1);
    EXPECT_EQ(header.tracks, 4);
    EXPECT_EQ(header.division, 480);
    EXPECT_EQ(midi.getLength(), 1920);
    QString title;
    ASSERT_TRUE(midi.getTitle(title));
    EXPECT_EQ(title, QStringLiteral("  Title  "));
    EXPECT_EQ(midi.ticksToMs(960), 1000);  // two quarters at 120 bpm
    EXPECT_EQ(midi.ticksToMs(1920), 3000); // then two at 60 bpm
    // The first 1000 ms take 960 ticks; the other 1000 ms are one quarter at 60 bpm, so 960 + 480
    // = 1440.
    EXPECT_EQ(midi.msToTicks(2000), 1440);

    // A text event stands in for a missing name; CP932 when not UTF-8.
    const QByteArray sjis = codepage::toAnsi(QStringLiteral("曲"));
    ASSERT_TRUE(midi.readBytes(smf(0, 96, {track(meta(0, 0x01, sjis) + meta(96, 0x2F, {}))})));
    ASSERT_TRUE(midi.getTitle(title));
    EXPECT_EQ(title, QStringLiteral("曲"));
    EXPECT_EQ(midi.getLength(), 96);

    // SMPTE division: 25 frames of 40 ticks = 1000 ticks a second.
    ASSERT_TRUE(midi.readBytes(smf(0, qint16(0xE728), {track(meta(3000, 0x2F, {}))})));
    midi.getHeader(header);
    EXPECT_EQ(header.division, -6360);
    EXPECT_EQ(midi.ticksToMs(3000), 3000);
    EXPECT_FALSE(midi.getTitle(title));
}

TEST(MidiEngine, RefusesDamagedFilesCleanly)
{
    const QByteArray good = smf(0, 480, {track(meta(480, 0x2F, {}))});
    struct Case {
        const char *name;
        QByteArray bytes;
        // The ticks that can still be read, 0 meaning refusal. A delta counts even when its event
        // is broken: the oversized meta event keeps 10, and the file cut inside its end event
        // keeps 480.
        qint32 length;
    } cases[] = {
        {"empty", QByteArray(), 0},
        {"not SMF", QByteArray("RIFF0000WAVEfmt "), 0},
        {"short header", "MThd" + be32(2) + "\x00\x01", 0},
        {"track longer than the file", smf(0, 480, {}) + "MTrk" + be32(0xFFFFFFFF) + varlen(100) + "\x90\x3C\x40", 100},
        {"endless varlen", smf(0, 480, {track(QByteArray(64, char(0xFF)))}), 0},
        {"meta longer than the track", smf(0, 480, {track(varlen(10) + "\xFF\x03" + varlen(0x0FFFFFFF) + "ab")}), 10},
        {"data byte without status", smf(0, 480, {track(varlen(5) + "\x3C\x40")}), 5},
        {"cut file", good.left(good.size() - 2), 480},
    };
    // One engine goes through the cases in order, so a refused file must also reset the length:
    // the endless varlen has to give 0 right after a case that gave 100.
    MidiEngine midi;
    for (const Case &c : cases) {
        EXPECT_EQ(midi.readBytes(c.bytes), c.length > 0) << c.name;
        EXPECT_EQ(midi.getLength(), c.length) << c.name;
    }
}

TEST(MidiEngine, KeepsPlayTimeSilently)
{
    auto clock = std::make_shared<ManualClock>();
    MidiEngine midi(clock);
    ASSERT_TRUE(midi.readBytes(smf(0, 480, {track(meta(960, 0x2F, {}))}))); // one second at 120 bpm
    midi.setVolume(100);
    midi.setLoop(0);
    midi.play();
    clock->advance(250);
    EXPECT_TRUE(midi.isPlay());
    EXPECT_EQ(midi.getPlayCount(), 240);
    midi.stop();
    EXPECT_FALSE(midi.isPlay());
    midi.setPlayCount(720);
    // Goes on from the position just set, where play starts over from 0. 250 ms at 120 bpm is 240
    // ticks, so 720 lands exactly on the end at 960, and that already counts as finished.
    midi.cont();
    clock->advance(250);
    EXPECT_EQ(midi.getPlayCount(), 960);
    EXPECT_FALSE(midi.isPlay()); // the end was reached
    midi.play();
    EXPECT_EQ(midi.getPlayCount(), 0);
}
