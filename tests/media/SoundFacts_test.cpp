#include "media/sound/SoundFacts.h"
#include "media/sound/VBMP3.h"

#include "FakeSoundDefinition.h"
#include "SoundTestFiles.h"
#include "platform/MessageSink.h"

#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>
#include <map>

using namespace vantor;
using namespace vantor::test;

namespace {

// "file key value" lines that ffprobe and soxi gave for the fixtures.
std::map<QString, std::map<QString, QString>> reported()
{
    std::map<QString, std::map<QString, QString>> all;
    QFile f(fixture("reported.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype a = line.indexOf(QLatin1Char(' ')), b = line.indexOf(QLatin1Char(' '), a + 1);
        if (a > 0 && b > a)
            all[line.left(a)][line.mid(a + 1, b - a - 1)] = line.mid(b + 1);
    }
    return all;
}

struct RecordMessages {
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    std::shared_ptr<MessageSink> previous = setMessageSink(sink);
    ~RecordMessages() { setMessageSink(previous); }
};

QString infoText(const QString &artist, const QString &album, const QString &year, const QString &comment, const QString &genre)
{
    return QStringLiteral("アーティスト：") + artist + QStringLiteral("\r\nアルバム名  ：") + album
        + QStringLiteral("\r\nリリース年号：") + year + QStringLiteral("\r\nコメント    ：") + comment
        + QStringLiteral("\r\nジャンル    ：") + genre;
}

} // namespace

TEST(SoundFacts, MpegFactsMatchWhatFfprobeReports)
{
    const auto tools = reported();
    const char *files[] = {"m1_cbr_tags.mp3", "m1_vbr_v2.mp3", "m2_cbr.mp3", "m2_vbr_v1.mp3", "m1_48k.mp3", "silence.mp3"};
    RecordMessages messages;
    for (const char *name : files) {
        const auto &t = tools.at(QString::fromLatin1(name));
        FakeSoundDefinition def;
        ASSERT_TRUE(ReadWaveMp3Info(def, fixture(name))) << name;
        const qint32 rate = t.at(QStringLiteral("sample_rate")).toInt();
        const qint32 spf = rate >= 32000 ? 1152 : 576;
        // The audio frames of the file, walked by their headers; the first
        // is the encoder's tag frame, which holds no sound.
        QByteArray bytes;
        LoadMP3Frames(bytes, fixture(name), 3);
        qint32 walked = 0, samplesPerFrame = 0;
        for (qint32 at = 0, n; (n = GetMpegFrameInfo(bytes, at, samplesPerFrame)) > 0; at += n)
            ++walked;
        const qint32 frames = walked - 1;
        // ffmpeg's decoder gives back one frame fewer than the file holds
        // for MPEG-2 (its stream length from the tag frame agrees with ours).
        EXPECT_EQ(t.at(QStringLiteral("nb_read_frames")).toInt(), rate >= 32000 ? frames : frames - 1) << name;
        EXPECT_EQ(def.format, 2) << name;
        EXPECT_EQ(def.subFormat, 3) << name;
        EXPECT_EQ(def.rate, rate) << name;
        EXPECT_EQ(def.stereo, t.at(QStringLiteral("channels")) == QLatin1String("2")) << name;
        EXPECT_EQ(def.frames, frames) << name;
        EXPECT_EQ(def.samples, frames * spf) << name;
        EXPECT_EQ(def.totalSec, frames * spf / rate) << name;
        EXPECT_TRUE(def.bits16) << name;
        // Bit rate (the mean for VBR) within a kbit/s of the tool's figure,
        // where the tool took the stream's length from the tag frame too
        // (without it ffprobe estimates the length from the first frame).
        const QStringList base = t.at(QStringLiteral("time_base")).split(QLatin1Char('/'));
        const qint64 toolSamples = t.at(QStringLiteral("duration_ts")).toLongLong() * rate * base[0].toLongLong() / base[1].toLongLong();
        if (toolSamples == qint64(frames) * spf)
            EXPECT_NEAR(def.bitRate, t.at(QStringLiteral("bit_rate")).toDouble() / 1000, 1.0) << name;
        else
            EXPECT_STREQ(name, "m2_vbr_v1.mp3");
        auto tag = [&](const char *key) {
            const auto it = t.find(QStringLiteral("TAG:") + QLatin1String(key));
            return it == t.end() ? QString() : it->second;
        };
        EXPECT_EQ(def.title, tag("title")) << name;
        EXPECT_EQ(def.info, infoText(tag("artist"), tag("album"), tag("date"), tag("comment"), tag("genre"))) << name;
    }
}

TEST(SoundFacts, WaveFactsMatchWhatSoxReports)
{
    const auto tools = reported();
    RecordMessages messages;
    for (const char *name : {"pcm16_stereo_44k.wav", "pcm8_mono_22k.wav", "pcm16_mono_48k.wav"}) {
        const auto &t = tools.at(QString::fromLatin1(name));
        FakeSoundDefinition def;
        ASSERT_TRUE(ReadWaveMp3Info(def, fixture(name))) << name;
        const qint32 rate = t.at(QStringLiteral("rate")).toInt(), bits = t.at(QStringLiteral("bits")).toInt();
        EXPECT_EQ(def.format, 3) << name;
        EXPECT_EQ(def.subFormat, 6) << name;
        EXPECT_EQ(def.rate, rate) << name;
        EXPECT_EQ(def.bitRate, bits * rate) << name;
        EXPECT_EQ(def.stereo, t.at(QStringLiteral("channels")) == QLatin1String("2")) << name;
        EXPECT_EQ(def.bits16, bits == 16) << name;
        EXPECT_EQ(def.samples, t.at(QStringLiteral("samples")).toInt()) << name;
        EXPECT_EQ(def.frames, 0) << name;
        EXPECT_EQ(def.title, QString()) << name;
        EXPECT_EQ(def.info, infoText({}, {}, {}, {}, {})) << name;
    }
    EXPECT_TRUE(messages.sink->entries.empty()); // 48000 Hz PCM is taken silently

    FakeSoundDefinition stereo;
    ReadWaveMp3Info(stereo, fixture("pcm16_stereo_44k.wav"));
    EXPECT_EQ(stereo.bitRate, 705600);
}

TEST(SoundFacts, MessagesForAnUnsupportedRateAndANonPcmWave)
{
    RecordMessages messages;
    FakeSoundDefinition def;
    const QString mp3 = fixture("m1_48k.mp3");
    EXPECT_TRUE(ReadWaveMp3Info(def, mp3));
    EXPECT_EQ(def.rate, 48000);
    ASSERT_EQ(messages.sink->entries.size(), 1u);
    EXPECT_EQ(messages.sink->entries[0].text,
              QStringLiteral("「") + mp3 + QStringLiteral("」\r\nサンプリングレート:48000Hz\r\n\r\n非対応のサンプリングレートです。\r\n"
                                                     "5512Hz, 11025Hz, 22050Hz, 44100Hzのいずれかに変換することをお勧めします。"));
    EXPECT_EQ(messages.sink->entries[0].style, Msg::Exclamation);

    FakeSoundDefinition adpcm;
    const QString wav = fixture("adpcm.wav");
    EXPECT_FALSE(ReadWaveMp3Info(adpcm, wav));
    ASSERT_EQ(messages.sink->entries.size(), 2u);
    EXPECT_EQ(messages.sink->entries[1].text, wav + QStringLiteral("は、\r\n対応していないフォーマットのWaveファイルです。\r\n\r\n"
                                                          "読み込めるのは、リニアPCM（8、16、24、32ビット）のWaveファイルです。"));
    EXPECT_EQ(adpcm.format, -1); // nothing set
    EXPECT_EQ(adpcm.title, QStringLiteral("unset"));
}

TEST(SoundFacts, RiffMp3AndRefusedFiles)
{
    QTemporaryDir dir;
    QFile f(fixture("m2_cbr.mp3"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray mp3 = f.readAll();
    RecordMessages messages;
    FakeSoundDefinition def;
    ASSERT_TRUE(ReadWaveMp3Info(def, writeFile(dir, "a.rmp", riffFile("RMP3", {riffChunk("data", mp3)}))));
    EXPECT_EQ(def.format, 2);
    EXPECT_EQ(def.subFormat, 5);
    EXPECT_TRUE(def.bits16);
    EXPECT_EQ(def.frames, 79);
    // MP3 data in a WAVE file (format tag 0x55).
    ASSERT_TRUE(ReadWaveMp3Info(def, writeFile(dir, "b.wav", riffFile("WAVE", {fmtChunk(0x55, 1, 22050, 0), riffChunk("data", mp3)}))));
    EXPECT_EQ(def.subFormat, 4);

    for (const QByteArray &bad : {QByteArray(), QByteArray("not a sound file at all"), riffFile("WAVE", {})}) {
        FakeSoundDefinition untouched;
        EXPECT_FALSE(ReadWaveMp3Info(untouched, writeFile(dir, "bad.mp3", bad)));
        EXPECT_EQ(untouched.format, -1);
    }
    FakeSoundDefinition missing;
    EXPECT_FALSE(ReadWaveMp3Info(missing, dir.filePath("missing.mp3")));
}

namespace {

QByteArray smfHeader(qint16 format, qint16 tracks, qint16 division)
{
    return "MThd" + be32(6) + be16(quint16(format)) + be16(quint16(tracks)) + be16(quint16(division));
}

} // namespace

TEST(SoundFacts, MidiMfiAndSmafTexts)
{
    QTemporaryDir dir;
    // Format 1, 4 tracks, division 480; the name track padded with spaces.
    const QByteArray name = QByteArray("\x00\xFF\x03\x09  Title  ", 13) + QByteArray("\x83\x60\xFF\x2F\x00", 5);
    const QByteArray mid = smfHeader(1, 4, 480) + "MTrk" + be32(quint32(name.size())) + name;
    FakeSoundDefinition def;
    ASSERT_TRUE(ReadMidiInfo(def, writeFile(dir, "a.mid", mid), QStringLiteral("mid")));
    EXPECT_EQ(def.format, 15);
    EXPECT_EQ(def.subFormat, 0);
    EXPECT_EQ(def.samples, 480);
    EXPECT_EQ(def.title, QStringLiteral("Title"));
    EXPECT_EQ(def.info, QStringLiteral("フォーマット：1\r\nトラック数  ：4\r\n分解能      ：480"));

    // SMPTE division prints negative; a file of length 0 fails with its fields set.
    FakeSoundDefinition smpte;
    EXPECT_FALSE(ReadMidiInfo(smpte, writeFile(dir, "b.mid", smfHeader(0, 0, qint16(0xE728))), QStringLiteral("mid")));
    EXPECT_EQ(smpte.info, QStringLiteral("フォーマット：0\r\nトラック数  ：0\r\n分解能      ：-6360"));
    EXPECT_EQ(smpte.samples, 0);
    EXPECT_EQ(smpte.title, QString());

    FakeSoundDefinition mld;
    const QByteArray chunks = "titl" + be16(4) + "Song" + "vers" + be16(4) + "0300" + "copy" + be16(2) + "(c)";
    ASSERT_TRUE(ReadMidiInfo(mld, writeFile(dir, "a.mld", "melo" + be32(0) + be16(quint16(chunks.size() + 3)) + QByteArray(3, '\0') + chunks),
                             QStringLiteral("mld")));
    EXPECT_EQ(mld.subFormat, 1);
    EXPECT_EQ(mld.title, QStringLiteral("Song"));
    EXPECT_EQ(mld.info, QStringLiteral("バージョン  ：3.0\r\n著作権      ：(c\r\n作成日      ："));

    FakeSoundDefinition mmf;
    ASSERT_TRUE(ReadMidiInfo(mmf, writeFile(dir, "a.mmf", "not smaf"), QStringLiteral("mmf")));
    EXPECT_EQ(mmf.format, 15);
    EXPECT_EQ(mmf.subFormat, 2);
    EXPECT_EQ(mmf.title, QString());
    EXPECT_EQ(mmf.info, QStringLiteral("アーティスト：\r\n作詞        ：\r\n作曲        ：\r\n編曲        ：\r\n著作権      ："));
}
