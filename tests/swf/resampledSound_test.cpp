// WAVE sounds at rates the sound tags cannot name: the event and the stream
// tags carry them resampled to a rate they can, with the rate code, sample
// count, samples per frame and the tone's pitch all agreeing; sounds the
// tags fit are written as before.
#include "SWFTestUtil.h"
#include "StoredTempFile.h"
#include "WaveFile.h"
#include "foundation/AppFolder.h"
#include "media/sound/CarriedPcm.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsSymbolData.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineSound.h"
#include "swf/clsSWFTagSoundStreamBlock.h"
#include "swf/clsSWFTagSoundStreamHead.h"
#include "swf/clsSWFTagStartSound.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace vantor;
using namespace vantor::swftest;

namespace {

constexpr double kTone = 1000;
constexpr double kSeconds = 0.5;
constexpr int kRateOfCode[4] = {5512, 11025, 22050, 44100};

QByteArray le(quint32 v, int bytes)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b += char((v >> (8 * i)) & 0xFF);
    return b;
}

// A 1 kHz tone on every channel, half of full scale.
QByteArray toneWave(int channels, int rate, int bits, double seconds = kSeconds)
{
    QByteArray data;
    const int frames = int(std::lround(seconds * rate));
    for (int f = 0; f < frames; ++f) {
        const double v = 0.5 * std::sin(2 * std::numbers::pi * kTone * f / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8)
                data += char(quint8(std::lround(128 + 127 * v)));
            else
                data += le(quint32(std::llround(v * double((qint64(1) << (bits - 1)) - 1))), bits / 8);
        }
    }
    return vantor::testing::pcmWave(channels, rate, bits, data);
}

// The facts the sound reader gives such a file.
void setFacts(clsPropertySound &s, int channels, int rate, int bits)
{
    const int carried = std::min(bits, 16);
    s.setEFormat(3);
    s.setESubFormat(6);
    s.setSampleRate(rate);
    s.setBitRate(carried * rate);
    s.setbl16Bits(carried == 16);
    s.setblStereo(channels >= 2);
    s.setSamplesCount(qint32(std::lround(kSeconds * rate)));
}

std::shared_ptr<clsSymbolData> soundSymbol(const QString &path, int channels, int rate, int bits)
{
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->setEType(5);
    symbol->setFilePathName(path);
    setFacts(*static_cast<clsPropertySound *>(symbol->PropertyData()), channels, rate, bits);
    return symbol;
}

// Channel 0 of uncompressed samples as full-scale fractions.
std::vector<double> firstChannel(const QByteArray &data, bool is16, bool stereo)
{
    std::vector<double> out;
    const int step = (is16 ? 2 : 1) * (stereo ? 2 : 1);
    for (qsizetype at = 0; at + step <= data.size(); at += step)
        out.push_back(is16 ? qint16(qFromLittleEndian<quint16>(data.constData() + at)) / 32768.0
                           : (int(quint8(data[at])) - 128) / 128.0);
    return out;
}

double toneFrequency(const std::vector<double> &s, double rate)
{
    std::size_t first = 0, last = 0;
    int crossings = 0;
    for (std::size_t i = s.size() / 10 + 1; i < s.size() - s.size() / 10; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) {
            first = crossings++ == 0 ? i : first;
            last = i;
        }
    return crossings < 2 ? 0 : (crossings - 1) * rate / double(last - first);
}

double playedRate(int code)
{
    return code == 0 ? 5512.5 : kRateOfCode[code];
}

} // namespace

TEST(ResampledSound, EventSoundsCarryARateTheirCodeNames)
{
    const int rates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000};
    const int widths[] = {8, 16, 24};
    const int channelCounts[] = {1, 2, 4};
    QTemporaryDir dir;
    for (const int rate : rates)
        for (const int bits : widths)
            for (const int channels : channelCounts) {
                const std::string what = std::to_string(rate) + " Hz " + std::to_string(bits) + " bits "
                    + std::to_string(channels) + " ch";
                const QString path = writeTemp(dir, "e.wav", toneWave(channels, rate, bits));
                clsPropertySound facts;
                setFacts(facts, channels, rate, bits);
                clsSWFAdmin movie;
                const auto tag = movie.GetNewSound(facts, path);
                const QByteArray body = saved(*tag).mid(6);
                // ID, then format 3, the rate code, the size and the type in one byte.
                const int flags = quint8(body[2]);
                const int code = (flags >> 2) & 3;
                EXPECT_EQ(flags >> 4, 3) << what;
                EXPECT_EQ(kRateOfCode[code], SwfStoredRate(rate)) << what;
                EXPECT_EQ((flags >> 1) & 1, bits >= 16 ? 1 : 0) << what;
                EXPECT_EQ(flags & 1, channels >= 2 ? 1 : 0) << what;
                const qint64 count = qFromLittleEndian<quint32>(body.constData() + 3);
                // The sample count is the data's, and both last as long as the file.
                const int frameBytes = ((flags >> 1) & 1 ? 2 : 1) * (flags & 1 ? 2 : 1);
                EXPECT_EQ(count * frameBytes, body.size() - 7) << what;
                EXPECT_NEAR(double(count) / playedRate(code), kSeconds, 1.0 / rate + 1.0 / playedRate(code)) << what;
                // The tone played at the code's rate is the file's.
                const std::vector<double> s = firstChannel(body.mid(7), (flags >> 1) & 1, flags & 1);
                EXPECT_NEAR(toneFrequency(s, playedRate(code)), kTone, kTone * 0.01) << what;
                // A start of the whole sound covers its length in 44.1 kHz samples.
                const auto start = movie.GetNewStartSound(tag->ID(), true, 1, 32768, 32768, 0, -1, 0, 0);
                EXPECT_NEAR(start->EndPoint, kSeconds * 44100, 44100.0 / playedRate(code) + 1) << what;
            }
}

TEST(ResampledSound, SoundsTheTagsFitAreWrittenAsTheFileHoldsThem)
{
    QTemporaryDir dir;
    for (const int rate : {5512, 11025, 22050, 44100})
        for (const int channels : {1, 2}) {
            const QByteArray wave = toneWave(channels, rate, 16, 0.01);
            const QString path = writeTemp(dir, "k.wav", wave);
            clsPropertySound facts;
            setFacts(facts, channels, rate, 16);
            facts.setSamplesCount(12345); // what the reader said is what is written
            clsSWFAdmin movie;
            const auto tag = movie.GetNewSound(facts, path);
            EXPECT_EQ(tag->sampleRate, rate);
            EXPECT_EQ(tag->SamplesCount, 12345);
            EXPECT_EQ(tag->SoundData, wave.mid(44)) << rate;
        }
}

TEST(ResampledSound, StreamsCarryARateTheirCodeNamesFrameByFrame)
{
    struct Case {
        int rate, channels, bits;
        int startOffset; // in samples of the file's rate
    } cases[] = {
        // Offsets a quarter of the tone's period past a whole one, so that
        // the stream's first sample is the tone's crest.
        {48000, 2, 16, 0}, {48000, 1, 16, 4812}, {32000, 2, 8, 8}, {8000, 1, 16, 802}, {96000, 6, 24, 9624},
        {22050, 2, 16, 2205},
    };
    constexpr int kFrameRate = 12;
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const std::string what = std::to_string(c.rate) + " Hz " + std::to_string(c.channels) + " ch";
        const auto symbol = soundSymbol(writeTemp(dir, "s.wav", toneWave(c.channels, c.rate, c.bits)), c.channels,
                                        c.rate, c.bits);
        clsSWFAdmin movie;
        movie.FrameRate = kFrameRate;
        movie.setFrameCount(4);
        movie.AddTagStreaming(1, 4, c.startOffset, *symbol);
        std::shared_ptr<clsSWFTagSoundStreamHead> head;
        for (const auto &tag : movie.Frame(1).colDefineTag)
            if (auto h = std::dynamic_pointer_cast<clsSWFTagSoundStreamHead>(tag))
                head = h;
        ASSERT_TRUE(head) << what;
        const QByteArray h = saved(*head).mid(2);
        const int code = (quint8(h[1]) >> 2) & 3;
        EXPECT_EQ(kRateOfCode[code], SwfStoredRate(c.rate)) << what;
        EXPECT_EQ((quint8(h[0]) >> 2) & 3, code) << what; // the playback format is the stream's
        const bool is16 = (quint8(h[1]) >> 1) & 1;
        const bool stereo = quint8(h[1]) & 1;
        EXPECT_EQ(stereo, c.channels >= 2) << what;
        const int perFrame = qFromLittleEndian<quint16>(h.constData() + 2);
        EXPECT_EQ(perFrame, kRateOfCode[code] / kFrameRate) << what;
        // Every block holds a frame's samples; the stream starts where the
        // offset says, in seconds, and keeps the tone.
        QByteArray joined;
        for (int f = 1; f <= 4; ++f) {
            auto block = std::static_pointer_cast<clsSWFTagSoundStreamBlock>(movie.Frame(f).inStreamBlock);
            ASSERT_TRUE(block) << what << " frame " << f;
            EXPECT_EQ(block->bufSound.size(), perFrame * (is16 ? 2 : 1) * (stereo ? 2 : 1)) << what << " frame " << f;
            joined += block->bufSound;
        }
        const std::vector<double> s = firstChannel(joined, is16, stereo);
        EXPECT_NEAR(toneFrequency(s, playedRate(code)), kTone, kTone * 0.01) << what;
        // The first sample is the tone's phase at the offset's time.
        const double t = double(c.startOffset) / c.rate;
        EXPECT_NEAR(s[0], 0.5 * std::sin(2 * std::numbers::pi * kTone * t), 0.05) << what;
        EXPECT_NEAR(s[1], 0.5 * std::sin(2 * std::numbers::pi * kTone * (t + 1 / playedRate(code))), 0.05) << what;
    }
}
