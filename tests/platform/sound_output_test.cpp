/*
 * Checks the way from sound data to a device: the source that serves scaled 16-bit frames, the
 * sink opened when no device can be used, the MIDI renderer, and the MIDI engine playing through a
 * sink. MIDI bytes are rendered into one stereo buffer, which the engine hands to its sink
 * together with a start frame. The tests that need rendered sound are skipped when no General MIDI
 * sound font is installed.
 */
#include "platform/sound/DeviceAudioSink.h"
#include "platform/sound/MidiEngine.h"
#include "platform/sound/MidiSynth.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cmath>
#include <vector>

using namespace vantor::sound;

namespace {

QByteArray samples(std::initializer_list<qint16> values)
{
    QByteArray b;
    for (qint16 v : values) {
        char le[2];
        qToLittleEndian(v, le);
        b.append(le, 2);
    }
    return b;
}

// Opens the source itself and reads until the first empty answer, so a source must not return
// nothing before its end.
std::vector<qint16> readAll(PcmSource &source, qint64 chunk)
{
    std::vector<qint16> out;
    source.open(QIODevice::ReadOnly);
    QByteArray part;
    while (!(part = source.read(chunk)).isEmpty())
        for (qsizetype i = 0; i + 1 < part.size(); i += 2)
            out.push_back(qFromLittleEndian<qint16>(part.constData() + i));
    return out;
}

} // namespace

TEST(PcmSource, ReadsWholeFramesFromTheStartWithEachSideScaled)
{
    auto pcm = std::make_shared<QByteArray>(samples({1000, -1000, 2000, -2000, 3000, -3000, 4000, -4000}));
    struct Case {
        const char *name;
        int channels;
        // Both are in frames, and total is the position where playing ends, not a count: from 1
        // with total 4 gives the three frames 1, 2 and 3.
        qint64 from, total;
        int left, right;
        // In bytes, so 6 asks for a frame and a half of stereo.
        qint64 chunk;
        std::vector<qint16> expected;
    };
    const Case cases[] = {
        {"stereo from frame 1, halves on the right", 2, 1, 4, 100, 50, 64, {2000, -1000, 3000, -1500, 4000, -2000}},
        {"odd read sizes never split a frame", 2, 0, 4, 100, 100, 6, {1000, -1000, 2000, -2000, 3000, -3000, 4000, -4000}},
        {"total past the data is cut to it", 2, 2, 99, 0, 100, 64, {0, -3000, 0, -4000}},
        {"mono follows the louder side", 1, 6, 8, 20, 70, 64, {2800, -2800}},
        {"start past the end gives nothing", 2, 9, 4, 100, 100, 64, {}},
    };
    for (const Case &c : cases) {
        PcmSource source(pcm, c.channels, c.from, c.total);
        source.setGains(c.left, c.right);
        EXPECT_EQ(readAll(source, c.chunk), c.expected) << c.name;
        EXPECT_TRUE(source.atEnd()) << c.name;
    }
}

TEST(DeviceAudioSink, WithoutADeviceTheProgramStillKeepsTime)
{
    // No Qt application runs here: the silent sink keeps the clock.
    auto sink = openDeviceAudioSink();
    ASSERT_TRUE(sink);
    EXPECT_TRUE(sink->start(nullptr, 2, 44100, 100, 44100));
    EXPECT_TRUE(sink->isActive());
    // At least 100 and not exactly, as time may pass between start and this call.
    EXPECT_GE(sink->position(), 100);
    sink->stop();
    EXPECT_FALSE(sink->isActive());
}

namespace {

QByteArray be(quint32 v, int n)
{
    QByteArray b;
    for (int i = n - 1; i >= 0; --i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

// One middle C of half a second at 120 bpm, 480 ticks per quarter.
QByteArray oneNote()
{
    // The explicit lengths keep the zero bytes, at which a plain C string would end. 0x83 0x60 is
    // 3 * 128 + 96 = 480 ticks, and with no tempo event the MIDI default of 120 bpm applies.
    const QByteArray events = QByteArray("\x00\x90\x3C\x64", 4) + QByteArray("\x83\x60\x80\x3C\x00", 5)
        + QByteArray("\x00\xFF\x2F\x00", 4);
    return "MThd" + be(6, 4) + be(0, 2) + be(1, 2) + be(480, 2) + "MTrk" + be(quint32(events.size()), 4) + events;
}

double rms(const QByteArray &pcm)
{
    double sum = 0;
    const qsizetype n = pcm.size() / 2;
    for (qsizetype i = 0; i < n; ++i) {
        const double s = qFromLittleEndian<qint16>(pcm.constData() + 2 * i);
        sum += s * s;
    }
    return n ? std::sqrt(sum / double(n)) : 0;
}

// Takes what it is given and keeps time by nothing: enough to see the engine
// hand the rendered file over and take it back.
class RecordingSink : public AudioSink {
public:
    bool wantsSamples() const override { return true; }
    bool start(std::shared_ptr<const QByteArray> p, int c, int r, qint64 f, qint64 t) override
    {
        pcm = std::move(p);
        channels = c;
        rate = r;
        from = f;
        total = t;
        active = true;
        return true;
    }
    void pause() override {}
    void resume() override {}
    void stop() override { active = false; }
    void seek(qint64) override {}
    // Stays at the start frame, so a play count that follows the clock cannot have come from here.
    qint64 position() const override { return from; }
    bool isPaused() const override { return false; }
    bool isActive() const override { return active; }
    void setVolume(int l, int) override { volume = l; }

    std::shared_ptr<const QByteArray> pcm;
    // The -1 in volume and from marks a value not yet passed in, since 0 is a valid start frame
    // and the test expects it.
    int channels = 0, rate = 0, volume = -1;
    qint64 from = -1, total = 0;
    bool active = false;
};

} // namespace

TEST(MidiSynth, RendersANoteAloudWithTheInstalledSoundFont)
{
    if (findGeneralMidiSoundFont().isEmpty())
        GTEST_SKIP() << "no General MIDI sound font installed";
    QByteArray pcm;
    ASSERT_TRUE(renderMidi(oneNote(), 22050, 5000, pcm));
    const qint64 frames = pcm.size() / 4;
    EXPECT_GE(frames, 22050 / 2 - 1024); // the note's half second, in whole blocks
    EXPECT_LE(frames, 22050 * 5);
    // 22050 * 2 bytes are 11025 stereo frames of 4 bytes, the half second for which the note is
    // held.
    EXPECT_GT(rms(pcm.left(22050 * 2)), 100.0); // heard during the note

    QByteArray cut;
    ASSERT_TRUE(renderMidi(oneNote(), 22050, 100, cut));
    EXPECT_EQ(cut.size() / 4, 2205); // never more than asked for
}

TEST(MidiSynth, RefusesWithoutSoundFontOrFile)
{
    // One buffer goes through all three refused calls and must be empty after the last.
    QByteArray pcm;
    EXPECT_FALSE(renderMidi(oneNote(), 44100, 1000, pcm, QString()));
    EXPECT_FALSE(renderMidi(oneNote(), 44100, 1000, pcm, QStringLiteral("/nonexistent/font.sf2")));
    EXPECT_FALSE(renderMidi("not a MIDI file", 44100, 1000, pcm));
    EXPECT_TRUE(pcm.isEmpty());
}

TEST(MidiEngine, PlaysTheRenderedFileThroughItsSinkFromThePosition)
{
    if (findGeneralMidiSoundFont().isEmpty())
        GTEST_SKIP() << "no General MIDI sound font installed";
    auto clock = std::make_shared<ManualClock>();
    auto sink = std::make_shared<RecordingSink>();
    MidiEngine midi(clock);
    midi.setAudioSink(sink);
    ASSERT_TRUE(midi.readBytes(oneNote()));
    midi.setVolume(70);
    midi.play();
    ASSERT_TRUE(sink->active);
    ASSERT_TRUE(sink->pcm);
    EXPECT_EQ(sink->channels, 2);
    EXPECT_EQ(sink->rate, 44100);
    EXPECT_EQ(sink->from, 0);
    EXPECT_EQ(sink->total, sink->pcm->size() / 4);
    EXPECT_EQ(sink->volume, 70);
    // Kept to compare pointers after cont: an equal pointer shows the same buffer handed over
    // again, not one rendered anew with equal bytes. Holding it also keeps its address from being
    // reused.
    const auto rendered = sink->pcm;

    clock->advance(100);
    midi.stop();
    EXPECT_FALSE(sink->active);
    // 240 ticks are half of a 500 ms quarter, so 250 ms, which is frame 11025 at 44100 Hz.
    midi.setPlayCount(240); // a quarter second in
    midi.cont();
    EXPECT_TRUE(sink->active);
    EXPECT_EQ(sink->pcm, rendered); // rendered once per file
    EXPECT_EQ(sink->from, 44100 / 4);
    EXPECT_EQ(midi.getPlayCount(), 240); // the timing is still the engine's own
}
