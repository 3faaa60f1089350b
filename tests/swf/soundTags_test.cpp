// Event sound tags: DefineSound's header and data by format, and
// StartSound's SOUNDINFO with loops, in and out points and envelopes.
#include "SWFTestUtil.h"
#include "StoredTempFile.h"
#include "foundation/AppFolder.h"
#include "model/library/clsPropertySound.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineSound.h"
#include "swf/clsSWFTagImport.h"
#include "swf/clsSWFTagStartSound.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {

// The body of a tag written with the long header.
QByteArray longBody(const QByteArray &tag, int code)
{
    EXPECT_EQ(int(uint8_t(tag[0]) | uint8_t(tag[1]) << 8), code << 6 | 63);
    EXPECT_EQ(int(uint8_t(tag[2]) | uint8_t(tag[3]) << 8), tag.size() - 6);
    return tag.mid(6);
}

clsPropertySound soundFacts(int format, int subFormat, int rate, bool bits16, bool stereo, int samples)
{
    clsPropertySound s;
    s.setEFormat(format);
    s.setESubFormat(subFormat);
    s.setSampleRate(rate);
    s.setbl16Bits(bits16);
    s.setblStereo(stereo);
    s.setSamplesCount(samples);
    return s;
}
} // namespace

TEST(SoundTags, RateCodesAndLengthIn44kSamples)
{
    struct Case {
        int rate, code;
    } cases[] = {{5512, 0}, {8000, 0}, {8001, 1}, {11025, 1}, {16000, 1}, {22050, 2}, {32000, 2}, {44100, 3}, {48000, 3}};
    for (const Case &c : cases)
        EXPECT_EQ(clsSWFTagDefineSound::GetRateCode(c.rate), c.code) << c.rate;

    clsSWFTagDefineSound t;
    t.sampleRate = 11025;
    t.SamplesCount = 11025;
    EXPECT_EQ(t.SamplesCount2(), 44100);
    t.sampleRate = 22050;
    t.SamplesCount = 3;
    EXPECT_EQ(t.SamplesCount2(), 6);
    t.sampleRate = 0; // no such definition reaches the writer; nothing divides by it
    EXPECT_EQ(t.SamplesCount2(), 0);

    // A device sound forces its own facts.
    t.sampleRate = 44100;
    t.Is16bits = true;
    t.blStereo = true;
    t.SamplesCount = 9;
    t.seteFormat(15);
    EXPECT_EQ(t.sampleRate, 5512);
    EXPECT_FALSE(t.Is16bits);
    EXPECT_FALSE(t.blStereo);
    EXPECT_EQ(t.SamplesCount, 0);
}

TEST(SoundTags, DefineSoundFromEachKindOfFile)
{
    QTemporaryDir dir;
    // MP3: a leading ID3v2 tag is dropped, the frames stay, SeekSamples 0.
    const QByteArray frame = hex("FF FB 90 64") + QByteArray(413, '\x11');
    const QString mp3 = writeTemp(dir, "a.mp3", hex("49 44 33 03 00 00 00 00 00 02 AA BB") + frame);
    // Uncompressed: the data chunk of the WAVE file.
    const QByteArray wave = hex("52 49 46 46 2A 00 00 00 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 02 00 44 AC 00 00"
                                "10 B1 02 00 04 00 10 00 64 61 74 61 06 00 00 00 01 02 03 04 05 06");
    const QString wav = writeTemp(dir, "b.wav", wave);
    // A device sound: the whole file.
    const QString mid = writeTemp(dir, "c.mid", QByteArray("MThd-whole-file"));

    clsSWFAdmin movie;
    const auto m = movie.GetNewSound(soundFacts(2, 3, 44100, true, true, 1152), mp3);
    const auto w = movie.GetNewSound(soundFacts(3, 6, 44100, true, true, 1), wav);
    const auto d = movie.GetNewSound(soundFacts(15, 0, 0, true, false, 0), mid);
    EXPECT_EQ(m->ID(), 1);
    EXPECT_EQ(w->ID(), 2);
    EXPECT_EQ(d->ID(), 3);
    EXPECT_EQ(movie.DefineObj(3), d);

    // ID, format 2 / rate 3 / 16-bit / stereo = 0x2F, 1152 samples, seek 0.
    EXPECT_EQ(hexOf(longBody(saved(*m), 14)), hexOf(hex("01 00 2F 80 04 00 00 00 00") + frame));
    EXPECT_EQ(hexOf(longBody(saved(*w), 14)), hexOf(hex("02 00 3F 01 00 00 00 01 02 03 04 05 06")));
    // 15 << 4, 5.5 kHz, 8-bit mono.
    EXPECT_EQ(hexOf(longBody(saved(*d), 14)), hexOf(hex("03 00 F0 00 00 00 00") + "MThd-whole-file"));

    // A file that is gone gives a tag without data, not an error.
    const auto gone = movie.GetNewSound(soundFacts(15, 0, 0, true, false, 0), mid + "x");
    EXPECT_TRUE(gone->SoundData.isEmpty());
}

TEST(SoundTags, StartSoundInfo)
{
    clsSWFAdmin movie;
    auto def = std::make_shared<clsSWFTagDefineSound>();
    def->sampleRate = 22050;
    def->SamplesCount = 50000; // 100000 samples at 44.1 kHz
    movie.AddDefineObj(def);

    struct Case {
        const char *what;
        bool play;
        int loops, left, right, in, out, fadeIn, fadeOut;
        const char *info; // after the sound ID
    } cases[] = {
        {"stop", false, 3, 100, 100, 5, 9, 1, 1, "20"},
        {"plain start", true, 0, 32768, 32768, 0, -1, 0, 0, "00"},
        {"one loop", true, 1, 32768, 32768, 0, -1, 0, 0, "00"},
        {"two loops", true, 2, 32768, 32768, 0, -1, 0, 0, "04 02 00"},
        {"in and out", true, 1, 32768, 32768, 1000, 5000, 0, 0, "03 E8 03 00 00 88 13 00 00"},
        // An out point past the end is dropped; one before the in point becomes it.
        {"out past end", true, 1, 32768, 32768, 0, 100000, 0, 0, "00"},
        {"out before in", true, 1, 32768, 32768, 2000, 10, 0, 0, "03 D0 07 00 00 D0 07 00 00"},
        // Volume only: one point at 0 with both levels.
        {"volume", true, 1, 16384, 8192, 0, -1, 0, 0, "08 01 00 00 00 00 00 40 00 20"},
        // Fade-in: (0, 0), (fade end, full), (end, full); the closing point drops.
        {"fade in", true, 1, 32768, 32768, 0, -1, 4410, 0,
         "08 03 00 00 00 00 00 00 00 00 3A 11 00 00 00 80 00 80 A0 86 01 00 00 80 00 80"},
        // Fade-out: the (0, 0) point drops.
        {"fade out", true, 1, 32768, 32768, 0, -1, 0, 10000,
         "08 03 00 00 00 00 00 80 00 80 90 5F 01 00 00 80 00 80 A0 86 01 00 00 00 00 00"},
        // Fades that meet peak where the ramps cross, below full level.
        {"fades meet", true, 1, 32768, 32768, 0, -1, 60000, 60000,
         "08 03 00 00 00 00 00 00 00 00 50 C3 00 00 3D 6A 3D 6A A0 86 01 00 00 00 00 00"},
    };
    for (const Case &c : cases) {
        auto t = movie.GetNewStartSound(1, c.play, c.loops, c.left, c.right, c.in, c.out, c.fadeIn, c.fadeOut);
        EXPECT_EQ(hexOf(longBody(saved(*t), 15)), hexOf(hex("01 00") + hex(c.info))) << c.what;
    }
}

TEST(SoundTags, StartSoundEnvelopeLengthAndClamps)
{
    clsSWFAdmin movie;
    auto def = std::make_shared<clsSWFTagDefineSound>();
    def->sampleRate = 44100;
    def->SamplesCount = 1000;
    movie.AddDefineObj(def);
    // The envelope spans every loop; a stored count of 0 plays once.
    EXPECT_EQ(movie.GetNewStartSound(1, true, 3, 32768, 32768, 100, -1, 0, 0)->EndPoint, 2700);
    auto once = movie.GetNewStartSound(1, true, 0, 32768, 32768, 0, -1, 0, 200);
    EXPECT_EQ(once->EndPoint, 1000);
    EXPECT_EQ(once->FadeOutTime, 800);
    EXPECT_EQ(once->Envelope().size(), 3u); // (0, full), (800, full), (1000, 0)

    clsSWFTagStartSound t;
    t.setLoops(70000);
    t.setVolumeL(-5);
    t.setVolumeR(65536);
    EXPECT_EQ(t.Loops(), 65535);
    EXPECT_EQ(t.VolumeL(), 0);
    EXPECT_EQ(t.VolumeR(), 65535);
}

TEST(SoundTags, StartSoundOfALinkedSound)
{
    // The sound's character is an import, whose length is unknown: the
    // start is a plain one, and nothing fades.
    clsSWFAdmin movie;
    movie.GetNewImport(QStringLiteral("lib.swf"), QStringLiteral("snd"));
    const int id = movie.DefineID;
    auto t = movie.GetNewStartSound(id, true, 2, 32768, 32768, 0, 5000, 4410, 4410);
    EXPECT_EQ(hexOf(longBody(saved(*t), 15)), hexOf(hex("01 00 04 02 00")));
    // Out of the collection altogether.
    auto none = movie.GetNewStartSound(99, true, 1, 16384, 16384, 0, -1, 0, 0);
    EXPECT_EQ(hexOf(longBody(saved(*none), 15)), hexOf(hex("63 00 08 01 00 00 00 00 00 40 00 40")));
}
