// WAVE sounds as a movie carries them: every rate becomes one the sound tags
// can name, by resampling that keeps the pitch and the length; more than two
// channels keep the first two; wide samples become 16 bits; files the tags
// already fit pass unchanged.
#include "media/sound/CarriedPcm.h"
#include "media/sound/SoundFacts.h"
#include "media/sound/mdlSound.h"
#include "platform/MessageSink.h"

#include "FakeSoundDefinition.h"
#include "SoundTestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace vantor;
using namespace vantor::test;

namespace {

constexpr double kAmplitude = 0.5;

// One sample in the container: 8 bits unsigned, wider signed little-endian.
void appendSample(QByteArray &b, int bits, double value)
{
    if (bits == 8) {
        b += char(quint8(std::lround(128.0 + 127.0 * value)));
        return;
    }
    const qint64 full = (qint64(1) << (bits - 1)) - 1;
    const qint64 v = std::llround(value * double(full));
    for (int i = 0; i < bits / 8; ++i)
        b += char((v >> (8 * i)) & 0xFF);
}

// Channel c holds a sine of frequencies[c] Hz.
QByteArray sineWave(int channels, int rate, int bits, double seconds, const std::vector<double> &frequencies)
{
    const int frames = int(std::lround(seconds * rate));
    QByteArray data;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            appendSample(data, bits, kAmplitude * std::sin(2 * std::numbers::pi * frequencies[std::size_t(c)] * f / rate));
    return pcmWave(quint16(channels), quint32(rate), quint16(bits), data);
}

// The samples of one channel of carried PCM, as full-scale fractions.
std::vector<double> channelOf(const CarriedPcm &pcm, int channel)
{
    std::vector<double> out;
    const int step = pcm.bytesPerFrame();
    for (qsizetype at = 0; at + step <= pcm.data.size(); at += step) {
        const qsizetype s = at + channel * pcm.bits / 8;
        if (pcm.bits == 8)
            out.push_back((int(quint8(pcm.data[s])) - 128) / 128.0);
        else
            out.push_back(qint16(quint16(quint8(pcm.data[s])) | quint16(quint8(pcm.data[s + 1])) << 8) / 32768.0);
    }
    return out;
}

// The tone's frequency from its rising zero crossings, over the middle of
// the sound (the ends of a resampled sound ring for a few samples).
double toneFrequency(const std::vector<double> &samples, double rate)
{
    const std::size_t from = samples.size() / 10, to = samples.size() - samples.size() / 10;
    std::size_t first = 0, last = 0;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            if (crossings == 0)
                first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0;
    return (crossings - 1) * rate / double(last - first);
}

double peak(const std::vector<double> &samples)
{
    double p = 0;
    for (std::size_t i = samples.size() / 10; i < samples.size() - samples.size() / 10; ++i)
        p = std::max(p, std::abs(samples[i]));
    return p;
}

} // namespace

TEST(CarriedPcm, EveryRateIsStoredAtOneTheTagsName)
{
    struct Case {
        qint32 file, stored;
    } cases[] = {{1000, 5512},   {4000, 5512},   {5512, 5512},   {5513, 5512},   {6000, 11025},
                 {8000, 11025},  {11025, 11025}, {12000, 22050}, {16000, 22050}, {22050, 22050},
                 {24000, 44100}, {32000, 44100}, {44100, 44100}, {48000, 44100}, {96000, 44100},
                 {192000, 44100}};
    for (const Case &c : cases)
        EXPECT_EQ(SwfStoredRate(c.file), c.stored) << c.file;
    EXPECT_EQ(SwfPlayedRate(5512), 5512.5);
    EXPECT_EQ(SwfPlayedRate(22050), 22050.0);
}

TEST(CarriedPcm, ToneKeepsItsPitchAndLengthAtEveryRateWidthAndChannelCount)
{
    const int rates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000, 96000};
    const int widths[] = {8, 16, 24, 32};
    const int channelCounts[] = {1, 2, 6};
    // Channel 0 a 1 kHz tone, channel 1 a 500 Hz one, the others their own.
    const std::vector<double> tones = {1000, 500, 3000, 250, 1500, 700};
    constexpr double kSeconds = 0.25;
    QTemporaryDir dir;
    for (const int rate : rates) {
        for (const int bits : widths) {
            for (const int channels : channelCounts) {
                const std::string what = std::to_string(rate) + " Hz " + std::to_string(bits) + " bits "
                    + std::to_string(channels) + " ch";
                const QString path = writeFile(dir, QStringLiteral("t.wav"), sineWave(channels, rate, bits, kSeconds, tones));
                CarriedPcm pcm;
                ASSERT_TRUE(ReadCarriedPcm(path, pcm)) << what;
                EXPECT_EQ(pcm.rate, SwfStoredRate(rate)) << what;
                EXPECT_EQ(pcm.fileRate, rate) << what;
                EXPECT_EQ(pcm.channels, std::min(channels, 2)) << what;
                EXPECT_EQ(pcm.bits, std::min(bits, 16)) << what;
                const bool resampled = pcm.rate != rate;
                EXPECT_EQ(pcm.changed, resampled || channels > 2) << what;
                // The length in seconds is the file's.
                const qint64 fileFrames = std::lround(kSeconds * rate);
                EXPECT_EQ(pcm.frames, std::llround(double(fileFrames) * SwfPlayedRate(pcm.rate) / rate)) << what;
                EXPECT_EQ(pcm.data.size(), qsizetype(pcm.frames) * pcm.bytesPerFrame()) << what;
                // Each kept channel keeps its tone at the rate the tag names, and its level.
                for (int c = 0; c < pcm.channels; ++c) {
                    const std::vector<double> s = channelOf(pcm, c);
                    EXPECT_NEAR(toneFrequency(s, SwfPlayedRate(pcm.rate)), tones[std::size_t(c)], tones[std::size_t(c)] * 0.01)
                        << what << " channel " << c;
                    EXPECT_NEAR(peak(s), kAmplitude, 0.03) << what << " channel " << c;
                }
                // What the tags fit passes as the data chunk stands.
                if (!pcm.changed) {
                    QByteArray chunk;
                    ASSERT_TRUE(IsRiffWaveFile(path, chunk));
                    EXPECT_EQ(pcm.data, chunk) << what;
                }
            }
        }
    }
}

TEST(CarriedPcm, ResamplingGivesTheRatiosLengthForShortAndEmptySounds)
{
    struct Case {
        int frames, channels, bits;
        double from, to;
        qsizetype wantFrames;
    } cases[] = {
        {0, 1, 16, 48000, 44100, 0},   {1, 1, 16, 48000, 44100, 1},  {3, 2, 16, 8000, 11025, 4},
        {480, 2, 8, 48000, 44100, 441}, {100, 1, 8, 4000, 5512.5, 138},
    };
    for (const Case &c : cases) {
        const QByteArray in(qsizetype(c.frames) * c.channels * c.bits / 8, c.bits == 8 ? char(0x80) : char(0));
        const QByteArray out = ResamplePcm(in, c.channels, c.bits, c.from, c.to);
        EXPECT_EQ(out.size(), c.wantFrames * c.channels * c.bits / 8) << c.frames << " at " << c.from;
        // Silence stays silence.
        EXPECT_EQ(out.count(c.bits == 8 ? char(0x80) : char(0)), out.size()) << c.frames << " at " << c.from;
    }
    // Forms and rates it does not take.
    EXPECT_TRUE(ResamplePcm(QByteArray(12, 0), 3, 16, 48000, 44100).isEmpty());
    EXPECT_TRUE(ResamplePcm(QByteArray(12, 0), 1, 24, 48000, 44100).isEmpty());
    EXPECT_TRUE(ResamplePcm(QByteArray(12, 0), 1, 16, 0, 44100).isEmpty());
}

TEST(CarriedPcm, RatesNoResamplingReachesAreRefusedWithWhy)
{
    QTemporaryDir dir;
    for (const quint32 rate : {1u, 999u, 768001u, 4000000000u}) {
        auto sink = std::make_shared<RecordingMessageSink>();
        const auto previous = setMessageSink(sink);
        const QString path = writeFile(dir, QStringLiteral("odd.wav"), pcmWave(1, rate, 16, QByteArray(64, 0)));
        FakeSoundDefinition def;
        EXPECT_FALSE(ReadWaveMp3Info(def, path)) << rate;
        EXPECT_TRUE(WaveRefusalTold()) << rate;
        ASSERT_EQ(sink->entries.size(), 1u) << rate;
        EXPECT_TRUE(sink->entries[0].text.contains(QStringLiteral("サンプリングレート:%1Hz").arg(rate))) << rate;
        EXPECT_TRUE(sink->entries[0].text.contains(QStringLiteral("非対応のサンプリングレートです。"))) << rate;
        EXPECT_TRUE(sink->entries[0].text.contains(QStringLiteral("1000Hz～768000Hz"))) << rate;
        CarriedPcm pcm;
        EXPECT_FALSE(ReadCarriedPcm(path, pcm)) << rate;
        setMessageSink(previous);
    }
    // The ends of the range are read.
    for (const quint32 rate : {1000u, 768000u}) {
        const QString path = writeFile(dir, QStringLiteral("end.wav"), pcmWave(1, rate, 16, QByteArray(64, 0)));
        CarriedPcm pcm;
        EXPECT_TRUE(ReadCarriedPcm(path, pcm)) << rate;
        EXPECT_EQ(pcm.rate, SwfStoredRate(qint32(rate))) << rate;
    }
}
