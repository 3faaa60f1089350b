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
#include <vector>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::test;

TEST(DamagedSound, CutAndAlteredFixturesAreAnsweredCleanly)
{
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    // Refused files report through the message sink, so a recording one takes its place. The sink
    // and the program folder hold for the whole process and are put back at the end.
    auto previous = setMessageSink(std::make_shared<RecordingMessageSink>());
    const char *files[] = {"m1_cbr_tags.mp3", "m2_vbr_v1.mp3", "pcm16_stereo_44k.wav", "pcm8_mono_22k.wav", "adpcm.wav"};
    for (const char *name : files) {
        QFile f(fixture(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray whole = f.readAll();
        std::vector<QByteArray> variants;
        // The lengths sit around header borders. A RIFF header takes 12 bytes, so 11 is one short
        // of it; a plain PCM header takes 44, so 43 cuts its last byte and 45 leaves one byte of
        // sound.
        for (qsizetype cut : {qsizetype(1), qsizetype(4), qsizetype(11), qsizetype(12), qsizetype(43), qsizetype(45),
                              qsizetype(300), whole.size() / 2, whole.size() - 1})
            variants.push_back(whole.left(cut));
        // Sizes and headers overwritten with large values, at the places
        // where the RIFF, ID3 and frame headers keep them.
        for (qsizetype at : {4, 6, 7, 8, 16, 20, 22, 24, 32, 34, 40, 41, 42, 43}) {
            // Read as little-endian, the two bytes make 0x7FFF: at offset 22 a plain wave file
            // claims 32767 channels. At 42 they are the upper half of the data size, which then
            // comes close to 2 GB. The bounds checks keep both writes inside a short file.
            QByteArray b = whole;
            if (at < b.size())
                b[at] = char(0xFF);
            if (at + 1 < b.size())
                b[at + 1] = char(0x7F);
            variants.push_back(b);
        }
        for (const QByteArray &bytes : variants) {
            // The text after the last dot is kept, so adpcm.wav becomes damaged.wav and the
            // readers see the extension of the original fixture.
            const QString path = writeFile(dir, QStringLiteral("damaged.") + QString::fromLatin1(name).section(QLatin1Char('.'), -1), bytes);
            FakeSoundDefinition def;
            // A refusal is a valid answer. An accepted file must give counts that are not negative
            // and then go through the conversion, whose result is not checked: it only has to
            // return.
            if (ReadWaveMp3Info(def, path)) {
                EXPECT_GE(def.samples, 0);
                EXPECT_GE(def.rate, 0);
                def.wavRead = true;
                ConvertSoundToWavFiles(def, path);
            }
            // The frame reader gets every variant, wave files and refused ones included.
            QByteArray frames;
            LoadMP3Frames(frames, path, 3);
            qint32 samples = 0, steps = 0;
            // Each step moves on by the frame size just reported, and a size of 0 or less ends the
            // walk. The limit of 100000 turns a walk that hardly advances into a failed check
            // instead of a very long run.
            for (qint32 at = 0, n; (n = GetMpegFrameInfo(frames, at, samples)) > 0 && steps < 100000; at += n)
                ++steps;
            EXPECT_LT(steps, 100000) << name;
            QByteArray data;
            IsRiffWaveFile(path, data);
            EXPECT_LE(data.size(), bytes.size());
            GetWaveFormatTag(path);
            qint32 size = 0;
            // The sum is made in 64 bits because a claimed size near 0x7FFFFFFF plus the offset,
            // such as 44, would not fit in qint32.
            const qint32 offset = FindWaveDataChunk(bytes, size);
            if (offset > 0)
                EXPECT_LE(qint64(offset) + size, bytes.size());
        }
    }
    setMessageSink(previous);
    setProgramFolder(QString());
}

namespace {

// Every prefix of a file, and the file with each run of four bytes set to
// counts a reader may trust: 0xFFFFFFFF and 0x7FFFFFFF.
std::vector<QByteArray> hostileVariants(const QByteArray &whole)
{
    // A file of n bytes gives n prefixes, from the empty one to the one lacking its last byte, and
    // 2n altered copies. Ten bytes make 30 variants.
    std::vector<QByteArray> variants;
    for (qsizetype cut = 0; cut < whole.size(); ++cut)
        variants.push_back(whole.left(cut));
    // Starting a run at every offset hits each size and count field without having to know where
    // it lies. Near the end the run is cut short, so the copy keeps its length.
    for (qsizetype at = 0; at < whole.size(); ++at) {
        for (char top : {char(0xFF), char(0x7F)}) {
            QByteArray b = whole;
            b[at] = top;
            for (qsizetype i = at + 1; i < at + 4 && i < b.size(); ++i)
                b[i] = char(0xFF);
            variants.push_back(b);
        }
    }
    return variants;
}

// The variable-length number of MIDI files: seven bits a byte, highest group first, with the top
// bit set on all bytes but the last. 200 leaves 0x48 as its low group and 1 above it, giving 81
// 48; 0 still gives one byte.
QByteArray varlen(quint32 v)
{
    QByteArray b(1, char(v & 0x7F));
    while (v >>= 7)
        b.prepend(char(0x80 | (v & 0x7F)));
    return b;
}

QByteArray midiFile()
{
    // Strings holding zero bytes need their length spelled out, or they would end at the first
    // zero. The tempo 07 A1 20 is 500000 microseconds a quarter note, or 120 beats a minute.
    const QByteArray conductor = varlen(0) + "\xFF\x03\x05Title" + varlen(0) + QByteArray("\xFF\x51\x03\x07\xA1\x20", 6)
        + varlen(0) + "\xFF\x01\x04text" + varlen(96) + QByteArray("\xFF\x2F\x00", 3);
    // The second event has no status byte and reuses 0x90, where velocity 0 ends the note. The
    // system exclusive message after it cancels that running status, so the last note event names
    // 0x80 itself. The times add up to 48 + 200 = 248 ticks, about 1.29 seconds at 96 ticks a
    // quarter.
    const QByteArray notes = varlen(0) + QByteArray("\x90\x3C\x64", 3) + varlen(48) + QByteArray("\x3C\x00", 2)
        + varlen(0) + QByteArray("\xF0\x02\x7E\xF7", 4) + varlen(200) + QByteArray("\x80\x3C\x00", 3)
        + QByteArray("\x00\xFF\x2F\x00", 4);
    // The header body has 6 bytes: format 1, two tracks and 96 ticks a quarter note.
    return "MThd" + be32(6) + be16(1) + be16(2) + be16(96) + "MTrk" + be32(quint32(conductor.size())) + conductor
        + "MTrk" + be32(quint32(notes.size())) + notes;
}

QByteArray mfiFile()
{
    // Each entry is a four-letter name, a big-endian 16-bit length and that many bytes, so titl
    // takes 4 + 2 + 4 = 10 and all six together 58.
    const QByteArray chunks = "titl" + be16(4) + "Song" + "vers" + be16(4) + "0300" + "date" + be16(8) + "20240101"
        + "copy" + be16(3) + "(c)" + "sorc" + be16(1) + "\x01" + "prot" + be16(2) + "no";
    return "melo" + be32(quint32(chunks.size() + 40)) + be16(quint16(chunks.size() + 3)) + QByteArray(3, '\0') + chunks
        + "trac" + be32(4) + "\x00\x00\x00\x00";
}

QByteArray smafFile()
{
    // Here a tag is two letters, a 16-bit length and its text, 26 bytes for the four. Dch wraps
    // them with a 32-bit length and OPDA wraps Dch, so an altered outer length can contradict the
    // ones inside it.
    const QByteArray tags = QByteArray("ST") + be16(4) + "Song" + "AN" + be16(2) + "An" + "CR" + be16(3) + "(c)"
        + "SW" + be16(1) + "s";
    const QByteArray block = "Dch" + QByteArray(1, '\0') + be32(quint32(tags.size())) + tags;
    const QByteArray cnti = "CNTI" + be32(5) + QByteArray(5, 'c');
    const QByteArray opda = "OPDA" + be32(quint32(block.size())) + block;
    return "MMMD" + be32(quint32(cnti.size() + opda.size())) + cnti + opda + "MTR\x01" + be32(4) + "xxxx";
}

} // namespace

// Cut files and files with huge sizes and counts, of every kind the sound
// readers take: each is answered without reading outside its bytes, and no
// text grows past the file.
TEST(DamagedSound, HostileMidiMfiAndSmafFilesAreAnsweredCleanly)
{
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    auto previous = setMessageSink(std::make_shared<RecordingMessageSink>());
    struct Kind {
        const char *extension;
        QByteArray whole;
    } kinds[] = {{"mid", midiFile()}, {"mld", mfiFile()}, {"mmf", smafFile()}};
    for (const Kind &k : kinds) {
        const QString extension = QString::fromLatin1(k.extension);
        for (const QByteArray &bytes : hostileVariants(k.whole)) {
            const QString path = writeFile(dir, QStringLiteral("hostile.") + extension, bytes);
            FakeSoundDefinition def;
            // All three readers get every variant, so the MFi and SMAF readers also meet files of
            // the other kinds.
            ReadMidiInfo(def, path, extension);
            if (extension == QLatin1String("mid"))
                EXPECT_GE(def.samples, 0);
            // The title starts as the five letters "unset", so for a file shorter than that the
            // check also demands that the reader replaced it. In the same way samples starts at -1
            // and must be set even for an empty MIDI file.
            EXPECT_LE(def.title.size(), bytes.size()) << k.extension;
            const MFiInfo mfi = ReadMFiInfo(path);
            EXPECT_LE(mfi.Title.size() + mfi.Date.size() + mfi.Rights.size() + mfi.Protection.size(), bytes.size());
            const SmafInfo smaf = ReadSMAFInfo(path);
            EXPECT_LE(smaf.SongTitle.size() + smaf.Artist.size() + smaf.Rights.size() + smaf.Composer.size(),
                      bytes.size());
        }
    }
    setMessageSink(previous);
    setProgramFolder(QString());
}

// The encoder's tag frame and the ID3 headers of the MP3 fixtures with huge
// frame and byte counts and tag sizes: read, measured and converted cleanly.
TEST(DamagedSound, HugeCountsInMp3TagFramesAreAnsweredCleanly)
{
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    auto previous = setMessageSink(std::make_shared<RecordingMessageSink>());
    for (const char *name : {"m1_cbr_tags.mp3", "m1_vbr_v2.mp3", "m2_vbr_v1.mp3"}) {
        QFile f(fixture(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray whole = f.readAll();
        // Encoders write Xing in files of variable bit rate and Info in those of constant bit
        // rate, with the same layout after the name.
        qsizetype tag = whole.indexOf("Xing");
        if (tag < 0)
            tag = whole.indexOf("Info");
        // A missing tag would leave -1 and put the writes below at wrong offsets. A real tag is
        // never at 0, since the frame's header comes before it.
        ASSERT_GT(tag, 0) << name;
        std::vector<QByteArray> variants;
        // Flags, frame count, byte count and the first table entries.
        for (qsizetype at : {tag + 4, tag + 8, tag + 12, tag + 16}) {
            for (char fill : {char(0xFF), char(0x7F)}) {
                QByteArray b = whole;
                // The fields are big-endian, so fill is the top byte: a frame count becomes
                // 4294967295 or 2147483647.
                for (qsizetype i = at; i < at + 4; ++i)
                    b[i] = i == at ? fill : char(0xFF);
                variants.push_back(b);
            }
        }
        // An ID3v2 size past the end of the file (syncsafe, all bits set).
        if (whole.startsWith("ID3")) {
            // The size is in bytes 6 to 9 of the ID3 header, seven bits in each. Four times 0x7F
            // makes 268435455 bytes.
            QByteArray b = whole;
            for (int i = 6; i < 10; ++i)
                b[i] = char(0x7F);
            variants.push_back(b);
        }
        // The cut falls in the middle of the frame count: four bytes of name, four of flags and
        // two of the count remain.
        variants.push_back(whole.left(tag + 10));
        for (const QByteArray &bytes : variants) {
            const QString path = writeFile(dir, QStringLiteral("huge.mp3"), bytes);
            FakeSoundDefinition def;
            if (ReadWaveMp3Info(def, path)) {
                // A huge frame count times 1152 samples a frame does not fit in qint32, and a
                // wrapped product could show up here as a negative number.
                EXPECT_GE(def.samples, 0) << name;
                EXPECT_GE(def.frames, 0) << name;
                def.wavRead = true;
                ConvertSoundToWavFiles(def, path);
            }
            QByteArray frames;
            LoadMP3Frames(frames, path, 3);
            EXPECT_LE(frames.size(), bytes.size()) << name;
        }
    }
    setMessageSink(previous);
    setProgramFolder(QString());
}
