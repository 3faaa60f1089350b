#include "media/sound/SoundWorkFiles.h"
#include "TestFiles.h"

#include "FakeSoundDefinition.h"
#include "SoundTestFiles.h"
#include "foundation/AppFolder.h"
#include "media/sound/SoundFacts.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsSymbolData.h"
#include "platform/sound/SoundEngine.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::test;

namespace {

class RecordingProgress : public ProgressDisplay {
public:
    void StatusText(const QString &text) override { log << QStringLiteral("text ") + text; }
    void ShowEx() override { log << QStringLiteral("show"); }
    void Disp(int value, int total) override
    {
        EXPECT_LE(value, total);
        ++bars;
    }
    void HideEx() override { log << QStringLiteral("hide"); }
    QStringList log;
    int bars = 0;
};

class SoundWorkFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setProgramFolder(dir.path());
        setNextWavFileNum(1);
    }
    void TearDown() override { setProgramFolder(QString()); }

    QByteArray workFile(qint32 n) const
    {
        return vantor::testing::readTestFile(SoundWorkFilePath(n), "missing");
    }
    // A definition of an uncompressed WAVE with the given facts.
    static FakeSoundDefinition wave(bool bits16, bool stereo)
    {
        FakeSoundDefinition def;
        def.format = 3;
        def.bits16 = bits16;
        def.stereo = stereo;
        return def;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(SoundWorkFiles, CopiedWavesBecomeLevelBytes)
{
    QTemporaryDir src;
    // 16-bit stereo, 4 frames: each level the larger of the two channels.
    FakeSoundDefinition stereo = wave(true, true);
    const QString a = writeFile(src, "a.wav", pcmWave(2, 44100, 16, samples16({-256, 256, 32767, -32768, -1, -255, 0, 511})));
    ASSERT_TRUE(ConvertSoundToWavFiles(stereo, a));
    EXPECT_EQ(stereo.wavFileNum, 1);
    EXPECT_EQ(workFile(1), QByteArray("\x81\xFF\x80\x81", 4)); // max(127,129), max(255,0), max(128,128), max(128,129)

    // 16-bit mono: the table of level conversions.
    FakeSoundDefinition mono = wave(true, false);
    const QString b = writeFile(src, "b.wav", pcmWave(1, 8000, 16, samples16({32767, -32768, 255, -255, -1, -256})));
    ASSERT_TRUE(ConvertSoundToWavFiles(mono, b));
    EXPECT_EQ(workFile(2), QByteArray("\xFF\x00\x80\x80\x80\x7F", 6));

    // 8-bit mono: the data bytes unchanged.
    FakeSoundDefinition eight = wave(false, false);
    ASSERT_TRUE(ConvertSoundToWavFiles(eight, writeFile(src, "c.wav", pcmWave(1, 8000, 8, "\x01\x80\xFE"))));
    EXPECT_EQ(workFile(3), QByteArray("\x01\x80\xFE"));
    EXPECT_EQ(NextWavFileNum(), 4);

    // An odd 16-bit data size and a size past the end: whole samples only.
    FakeSoundDefinition cut = wave(true, false);
    const QByteArray forged = riffFile("WAVE", {fmtChunk(1, 1, 8000, 16)}) + "data" + le32(1000) + samples16({512, -512}) + "\x7F";
    ASSERT_TRUE(ConvertSoundToWavFiles(cut, writeFile(src, "d.wav", forged)));
    EXPECT_EQ(workFile(4), QByteArray("\x82\x7E", 2));
}

TEST_F(SoundWorkFiles, NumbersCountUpAndRefusalsLeaveTheCounter)
{
    QTemporaryDir src;
    // The stored form of the path, as sound symbols keep it.
    const QString a = toStoredPath(writeFile(src, "a.wav", pcmWave(1, 8000, 8, "\x80\x80")));
    FakeSoundDefinition first = wave(false, false), second = wave(false, false);
    RecordingProgress progress;
    ASSERT_TRUE(ConvertSoundToWavFiles(first, a, &progress));
    ASSERT_TRUE(ConvertSoundToWavFiles(second, a));
    EXPECT_EQ(first.wavFileNum, 1);
    EXPECT_EQ(second.wavFileNum, 2);
    EXPECT_EQ(NextWavFileNum(), 3);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    EXPECT_EQ(SoundWorkFilePath(1), dir.filePath("_wav1-" + pid + ".tmp"));
    EXPECT_TRUE(QFile::exists(SoundWorkFilePath(1)));
    EXPECT_TRUE(QFile::exists(SoundWorkFilePath(2)));
    EXPECT_EQ(progress.log, (QStringList{QStringLiteral("text サウンドファイル処理中...[a.wav]"), QStringLiteral("show"),
                                         QStringLiteral("hide")}));

    FakeSoundDefinition off = wave(false, false);
    off.wavRead = false;
    RecordingProgress none;
    EXPECT_FALSE(ConvertSoundToWavFiles(off, a, &none));
    EXPECT_TRUE(none.log.isEmpty());
    EXPECT_EQ(NextWavFileNum(), 3);

    // Not WAVE data, missing: False, no number taken, no file.
    FakeSoundDefinition bad = wave(false, false);
    EXPECT_FALSE(ConvertSoundToWavFiles(bad, writeFile(src, "x.wav", "not a wave")));
    EXPECT_FALSE(ConvertSoundToWavFiles(bad, src.filePath("missing.wav")));
    EXPECT_EQ(bad.wavFileNum, 0);
    EXPECT_EQ(NextWavFileNum(), 3);
    EXPECT_FALSE(QFile::exists(SoundWorkFilePath(3)));

    RemoveSoundWorkFiles();
    EXPECT_FALSE(QFile::exists(SoundWorkFilePath(1)));
}

// Two running instances share the folder: each has its own work files, and
// removing them leaves the other's while taking those of an instance that
// is gone (and the unnumbered ones of older versions).
TEST_F(SoundWorkFiles, InstancesKeepApartAndTheGoneOnesFilesAreRemoved)
{
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(sleeper.waitForStarted());
    QProcess done;
    done.start(QStringLiteral("true"), {});
    ASSERT_TRUE(done.waitForFinished());
    const QString running = dir.filePath(QStringLiteral("_wav1-%1.tmp").arg(sleeper.processId()));
    const QString gone = dir.filePath(QStringLiteral("_wav1-%1.tmp").arg(done.processId()));
    const QString old = dir.filePath(QStringLiteral("_wav1.tmp"));
    for (const QString &p : {running, gone, old, SoundWorkFilePath(1)}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    RemoveSoundWorkFiles();
    EXPECT_TRUE(QFile::exists(running));
    EXPECT_FALSE(QFile::exists(gone));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_FALSE(QFile::exists(SoundWorkFilePath(1)));
    sleeper.kill();
    sleeper.waitForFinished();
    QFile::remove(running);
}

TEST_F(SoundWorkFiles, DecodedSoundsAreMonoAtAQuarterOfTheRate)
{
    // Digital silence: every level 128, one per four samples.
    FakeSoundDefinition silence;
    silence.format = 2;
    silence.bits16 = true;
    RecordingProgress progress;
    ASSERT_TRUE(ConvertSoundToWavFiles(silence, fixture("silence.mp3"), &progress));
    EXPECT_GT(progress.bars, 0);
    const QByteArray levels = workFile(1);
    EXPECT_EQ(levels, QByteArray(22 * 576 / 4, char(0x80)));

    // A stereo tone: each level from the mean of four frames of both
    // channels, as the engine decodes them; the decode options come back.
    sound::SoundEngine &engine = sound::soundEngine();
    engine.setDecodeOption({0, 0, 1});
    FakeSoundDefinition tone;
    tone.format = 2;
    tone.bits16 = true;
    tone.stereo = true; // no channel merge by maximum for decoded sounds
    ASSERT_TRUE(ConvertSoundToWavFiles(tone, fixture("m1_cbr_tags.mp3")));
    EXPECT_EQ(engine.getDecodeOption().rateShift, 0);
    EXPECT_EQ(engine.getDecodeOption().mono, 0);
    EXPECT_FALSE(engine.isOpen());
    sound::SoundOpenInfo info;
    ASSERT_TRUE(engine.open(fixture("m1_cbr_tags.mp3"), info));
    QByteArray native;
    ASSERT_TRUE(engine.decodeWave(native));
    engine.close();
    const QByteArray got = workFile(2);
    ASSERT_EQ(got.size(), 40 * 1152 / 4);
    for (qsizetype k = 0; k < got.size(); ++k) {
        qint64 sum = 0;
        for (int i = 0; i < 8; ++i)
            sum += qFromLittleEndian<qint16>(native.constData() + 44 + (k * 8 + i) * 2);
        ASSERT_EQ(quint8(got[k]), quint8(qint16(sum / 8) / 256 + 128)) << k;
    }

    // A damaged MP3 leaves no work file and no number taken.
    QTemporaryDir src;
    FakeSoundDefinition broken;
    broken.format = 2;
    EXPECT_FALSE(ConvertSoundToWavFiles(broken, writeFile(src, "b.mp3", QByteArray(3000, 'x'))));
    EXPECT_EQ(NextWavFileNum(), 3);
    EXPECT_FALSE(QFile::exists(dir.filePath("_wav3.tmp")));
}

TEST_F(SoundWorkFiles, SoundSymbolsGetFactsAndWorkFiles)
{
    auto def = std::make_shared<clsPropertySound>();
    ASSERT_TRUE(ReadWaveMp3Info(*def, toStoredPath(fixture("pcm8_mono_22k.wav"))));
    EXPECT_EQ(def->eFormat(), 3);
    EXPECT_EQ(def->BitRate(), 176400);
    EXPECT_FALSE(def->bl16Bits());
    EXPECT_FALSE(def->blStereo());
    clsSymbolData symbol;
    symbol.setEType(def->eType()); // a sound symbol, holding a sound definition
    symbol.setPropertyData(def);
    symbol.setFilePathName(toStoredPath(fixture("pcm8_mono_22k.wav")));
    ASSERT_TRUE(ConvertSoundToWavFiles(symbol));
    EXPECT_EQ(def->WavFileNum(), 1);
    EXPECT_EQ(workFile(1).size(), 4410);

    clsSymbolData other; // no sound definition
    EXPECT_FALSE(ConvertSoundToWavFiles(other));
}
