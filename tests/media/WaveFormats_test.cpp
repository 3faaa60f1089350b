// WAVE files as common tools write them: the plain and the extensible
// "fmt " chunk, PCM of every width the program carries, and the formats it
// refuses with one message.
#include "media/sound/SoundFacts.h"
#include "media/sound/mdlSound.h"
#include "platform/MessageSink.h"
#include "platform/sound/SoundEngine.h"
#include "platform/sound/WaveFormat.h"

#include "FakeSoundDefinition.h"
#include "SoundTestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::test;

namespace {

// The GUID of a tag-carrying sub-format, as stored.
QByteArray subFormatGuid(quint16 tag)
{
    return le16(tag) + QByteArray::fromHex("000000001000800000aa00389b71");
}

// A WAVE_FORMAT_EXTENSIBLE "fmt " chunk, as sox writes for more than 16
// bits: the plain fields, cbSize 22, valid bits, channel mask, sub-format.
QByteArray extensibleFmt(quint16 channels, quint32 rate, quint16 bits, const QByteArray &guid, quint16 cbSize = 22)
{
    const quint16 align = quint16(channels * (bits / 8));
    QByteArray f = le16(0xFFFE) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits)
        + le16(cbSize) + le16(bits) + le32(channels == 1 ? 0x4 : 0x3) + guid;
    return riffChunk("fmt ", f);
}

// One sample value of full scale fractions in the container width, little-endian.
QByteArray sample(int bits, double value)
{
    const qint64 full = (qint64(1) << (bits - 1)) - 1;
    const qint64 v = qint64(value * double(full));
    QByteArray b;
    for (int i = 0; i < bits / 8; ++i)
        b += char((v >> (8 * i)) & 0xFF);
    return b;
}

QByteArray samples(int bits, std::initializer_list<double> values)
{
    QByteArray b;
    for (double v : values)
        b += sample(bits, v);
    return b;
}

struct RecordMessages {
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    std::shared_ptr<MessageSink> previous = setMessageSink(sink);
    ~RecordMessages() { setMessageSink(previous); }
};

const QString Refused = QStringLiteral("は、\r\n対応していないフォーマットのWaveファイルです。\r\n\r\n"
                                       "読み込めるのは、リニアPCM（8、16、24、32ビット）のWaveファイルです。");

} // namespace

TEST(WaveFormats, ExtensibleChunksAreReadAsTheirSubFormat)
{
    const QByteArray pcm = subFormatGuid(1), ieee = subFormatGuid(3);
    struct Case {
        const char *name;
        QByteArray fmt;
        qint32 tag;
    } cases[] = {
        {"plain PCM 16", fmtChunk(1, 2, 44100, 16), 1},
        {"plain IEEE float", fmtChunk(3, 1, 44100, 32), 3},
        {"plain ADPCM", fmtChunk(2, 1, 22050, 4), 2},
        {"extensible PCM 32", extensibleFmt(1, 48000, 32, pcm), 1},
        {"extensible PCM 24", extensibleFmt(2, 44100, 24, pcm), 1},
        {"extensible IEEE float", extensibleFmt(1, 48000, 32, ieee), 3},
        {"extensible, foreign GUID", extensibleFmt(1, 48000, 32, QByteArray(16, '\x5A')), 0xFFFE},
        {"extensible, cbSize too small", extensibleFmt(1, 48000, 32, pcm, 0), 0xFFFE},
        {"extensible, GUID cut off", riffChunk("fmt ", extensibleFmt(1, 48000, 32, pcm).mid(8, 30)), 0xFFFE},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString path = writeFile(dir, QStringLiteral("f.wav"), riffFile("WAVE", {c.fmt, riffChunk("data", QByteArray(8, 0))}));
        EXPECT_EQ(GetWaveFormatTag(path), c.tag) << c.name;
    }
}

TEST(WaveFormats, PcmOfEveryWidthIsTakenAndCarriedAsAtMost16Bits)
{
    const QByteArray pcm = subFormatGuid(1);
    struct Case {
        const char *name;
        QByteArray fmt;
        int bits;
        bool sixteen;
    } cases[] = {
        {"plain 8", fmtChunk(1, 1, 22050, 8), 8, false},
        {"plain 16", fmtChunk(1, 1, 22050, 16), 16, true},
        {"plain 24", fmtChunk(1, 1, 22050, 24), 24, true},
        {"plain 32", fmtChunk(1, 1, 22050, 32), 32, true},
        {"extensible 16", extensibleFmt(1, 22050, 16, pcm), 16, true},
        {"extensible 24", extensibleFmt(1, 22050, 24, pcm), 24, true},
        {"extensible 32 (sox's default)", extensibleFmt(1, 22050, 32, pcm), 32, true},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        RecordMessages messages;
        QByteArray data = c.bits == 8 ? QByteArray::fromHex("80ff0080") : samples(c.bits, {0.0, 0.5, -0.5, 1.0});
        const QString path = writeFile(dir, QStringLiteral("t.wav"), riffFile("WAVE", {c.fmt, riffChunk("data", data)}));
        FakeSoundDefinition def;
        ASSERT_TRUE(ReadWaveMp3Info(def, path)) << c.name;
        EXPECT_TRUE(messages.sink->entries.empty()) << c.name;
        EXPECT_EQ(def.format, 3) << c.name;
        EXPECT_EQ(def.subFormat, 6) << c.name;
        EXPECT_EQ(def.rate, 22050) << c.name;
        EXPECT_EQ(def.samples, 4) << c.name;
        EXPECT_EQ(def.bits16, c.sixteen) << c.name;
        EXPECT_EQ(def.bitRate, (c.sixteen ? 16 : 8) * 22050) << c.name;
        // The samples a movie gets: 16-bit values of the same sound.
        QByteArray carried;
        ASSERT_TRUE(IsRiffWaveFile(path, carried)) << c.name;
        if (!c.sixteen) {
            EXPECT_EQ(carried, data) << c.name;
        } else {
            ASSERT_EQ(carried.size(), 8) << c.name;
            const auto at = [&](int i) { return qint16(quint8(carried[2 * i]) | (quint8(carried[2 * i + 1]) << 8)); };
            EXPECT_EQ(at(0), 0) << c.name;
            EXPECT_NEAR(at(1), 16383, 1) << c.name;
            EXPECT_NEAR(at(2), -16384, 1) << c.name;
            EXPECT_EQ(at(3), 32767) << c.name;
        }
    }
}

TEST(WaveFormats, TheEngineDecodesAnExtensibleFileAsThePlainOne)
{
    QTemporaryDir dir;
    const QByteArray data = samples(32, {0.0, 0.25, -0.25, 0.5});
    const QString plain = writeFile(dir, QStringLiteral("p.wav"), riffFile("WAVE", {fmtChunk(1, 1, 8000, 32), riffChunk("data", data)}));
    const QString extensible = writeFile(dir, QStringLiteral("e.wav"),
                                         riffFile("WAVE", {extensibleFmt(1, 8000, 32, subFormatGuid(1)), riffChunk("data", data)}));
    sound::SoundEngine engine;
    QByteArray a, b;
    sound::SoundOpenInfo info;
    ASSERT_TRUE(engine.open(plain, info));
    ASSERT_TRUE(engine.decodeWave(a, {}));
    ASSERT_TRUE(engine.open(extensible, info));
    EXPECT_EQ(info.bitRate, 32);
    ASSERT_TRUE(engine.decodeWave(b, {}));
    EXPECT_EQ(a, b);
    EXPECT_FALSE(b.isEmpty());
}

TEST(WaveFormats, ARefusedFileIsToldOnceWithWhatIsAccepted)
{
    const QByteArray cases[] = {
        fmtChunk(3, 1, 44100, 32),                                  // IEEE float
        extensibleFmt(1, 44100, 32, subFormatGuid(3)),               // the same, extensible
        extensibleFmt(1, 44100, 32, QByteArray(16, '\x5A')),         // a sub-format of its own
        fmtChunk(7, 1, 8000, 8),                                     // mu-law
        fmtChunk(1, 1, 8000, 12),                                    // PCM of a width not carried
    };
    QTemporaryDir dir;
    int n = 0;
    for (const QByteArray &fmt : cases) {
        RecordMessages messages;
        const QString path = writeFile(dir, QStringLiteral("r%1.wav").arg(++n), riffFile("WAVE", {fmt, riffChunk("data", QByteArray(16, 0))}));
        FakeSoundDefinition def;
        EXPECT_FALSE(ReadWaveMp3Info(def, path)) << n;
        EXPECT_TRUE(WaveRefusalTold()) << n;
        ASSERT_EQ(messages.sink->entries.size(), 1u) << n;
        EXPECT_EQ(messages.sink->entries[0].text, path + Refused) << n;
        EXPECT_EQ(def.format, -1) << n;
    }
    // A file that cannot be read at all is no refusal: the caller tells it.
    FakeSoundDefinition def;
    EXPECT_FALSE(ReadWaveMp3Info(def, dir.filePath(QStringLiteral("missing.wav"))));
    EXPECT_FALSE(WaveRefusalTold());
}

TEST(WaveFormats, TheRefusalShowsTheHostPath)
{
    QTemporaryDir dir;
    RecordMessages messages;
    const QString host = writeFile(dir, QStringLiteral("tone.wav"),
                                   riffFile("WAVE", {fmtChunk(3, 1, 44100, 32), riffChunk("data", QByteArray(8, 0))}));
    FakeSoundDefinition def;
    QString stored = host;
    stored.replace(QLatin1Char('/'), QLatin1Char('\\'));
    EXPECT_FALSE(ReadWaveMp3Info(def, stored));
    ASSERT_EQ(messages.sink->entries.size(), 1u);
    EXPECT_EQ(messages.sink->entries[0].text, host + Refused);
}
