// Cut and altered copies of every sound fixture go through the readers:
// each must answer (true or false) without reading outside its bytes.
#include "media/sound/SoundFacts.h"
#include "media/sound/SoundWorkFiles.h"
#include "media/sound/VBMP3.h"
#include "media/sound/mdlSound.h"

#include "FakeSoundDefinition.h"
#include "SoundTestFiles.h"
#include "foundation/AppFolder.h"
#include "platform/MessageSink.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::test;

TEST(DamagedSound, CutAndAlteredFixturesAreAnsweredCleanly)
{
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    auto previous = setMessageSink(std::make_shared<RecordingMessageSink>());
    const char *files[] = {"m1_cbr_tags.mp3", "m2_vbr_v1.mp3", "pcm16_stereo_44k.wav", "pcm8_mono_22k.wav", "adpcm.wav"};
    for (const char *name : files) {
        QFile f(fixture(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray whole = f.readAll();
        std::vector<QByteArray> variants;
        for (qsizetype cut : {qsizetype(1), qsizetype(4), qsizetype(11), qsizetype(12), qsizetype(43), qsizetype(45),
                              qsizetype(300), whole.size() / 2, whole.size() - 1})
            variants.push_back(whole.left(cut));
        // Sizes and headers overwritten with large values, at the places
        // where the RIFF, ID3 and frame headers keep them.
        for (qsizetype at : {4, 6, 7, 8, 16, 20, 22, 24, 32, 34, 40, 41, 42, 43}) {
            QByteArray b = whole;
            if (at < b.size())
                b[at] = char(0xFF);
            if (at + 1 < b.size())
                b[at + 1] = char(0x7F);
            variants.push_back(b);
        }
        for (const QByteArray &bytes : variants) {
            const QString path = writeFile(dir, QStringLiteral("damaged.") + QString::fromLatin1(name).section(QLatin1Char('.'), -1), bytes);
            FakeSoundDefinition def;
            if (ReadWaveMp3Info(def, path)) {
                EXPECT_GE(def.samples, 0);
                EXPECT_GE(def.rate, 0);
                def.wavRead = true;
                ConvertSoundToWavFiles(def, path);
            }
            QByteArray frames;
            LoadMP3Frames(frames, path, 3);
            qint32 samples = 0, steps = 0;
            for (qint32 at = 0, n; (n = GetMpegFrameInfo(frames, at, samples)) > 0 && steps < 100000; at += n)
                ++steps;
            EXPECT_LT(steps, 100000) << name;
            QByteArray data;
            IsRiffWaveFile(path, data);
            EXPECT_LE(data.size(), bytes.size());
            GetWaveFormatTag(path);
            qint32 size = 0;
            const qint32 offset = FindWaveDataChunk(bytes, size);
            if (offset > 0)
                EXPECT_LE(qint64(offset) + size, bytes.size());
        }
    }
    setMessageSink(previous);
    setProgramFolder(QString());
}
