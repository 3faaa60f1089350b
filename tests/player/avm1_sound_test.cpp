// The Sound object over the player's mixer: an exported sound attached and
// started plays for its duration of timer ticks and then tells
// onSoundComplete; an MP3 beside the movie loads with its ID3 text; volume
// and pan set the voice's levels; SWF 5 movies do not see the later methods.
#include "SoundMovies.h"
#include "MediaFixtures.h"

#include "player/SwfId3Tag.h"
#include "player/SwfSoundMixer.h"

#include <QDir>
#include <QTemporaryDir>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

TEST(SwfAvm1Sound, AnAttachedSoundPlaysForItsDurationOfTicks)
{
    // Two loops of 0.25 s: complete on the fifth tick, before its frame handlers run.
    const char *script = R"(
        var s = new Sound();
        s.attachSound("beep");
        trace(s.getDuration() + " " + s.duration);
        var ticks = 0;
        this.onEnterFrame = function() { ticks++; };
        s.onSoundComplete = function() { trace("complete after " + ticks + " at " + s.position); };
        s.start(0, 2);
        trace(s.getPosition());
    )";
    // The completion fires with the tick counter still at 4, so it comes ahead of the fifth
    // onEnterFrame. The position read there is 250, the length of one pass, although two passes
    // make 500 ms.
    EXPECT_EQ(playedWithSounds(exportedSound(1, 11025, "beep"), QString::fromLatin1(script), 8, 8),
              (QStringList{"250 250", "0", "complete after 4 at 250"}));
}

TEST(SwfAvm1Sound, VolumePanAndTransformAreKept)
{
    const char *script = R"(
        var s = new Sound(this);
        trace(s.getVolume() + " " + s.getPan());
        s.setVolume(40); s.setPan(-250); s.setVolume("x");
        trace(s.getVolume() + " " + s.getPan());
        s.setTransform({ll: 50, rr: 20});
        var t = s.getTransform();
        trace(t.ll + " " + t.lr + " " + t.rl + " " + t.rr);
    )";
    // The pan -250 is held at -100, and the volume "x" is no number, so 40 stays. The transform
    // object has no lr or rl, so these two keep their starting 0.
    EXPECT_EQ(playedWithSounds({}, QString::fromLatin1(script), 8, 1), (QStringList{"100 0", "40 -100", "50 0 0 20"}));
}

TEST(SwfAvm1Sound, Swf5MoviesSeeOnlyTheFirstMethods)
{
    const char *script = "var s = new Sound(); trace(typeof s.start); trace(typeof s.loadSound);"
                         "trace(typeof s.getDuration);";
    // The same script runs under both versions, so the differing answers come from the SWF version
    // alone.
    EXPECT_EQ(playedWithSounds({}, QString::fromLatin1(script), 5, 1),
              (QStringList{"function", "undefined", "undefined"}));
    EXPECT_EQ(playedWithSounds({}, QString::fromLatin1(script), 6, 1),
              (QStringList{"function", "function", "function"}));
}

TEST(SwfAvm1Sound, AnMp3BesideTheMovieLoadsWithItsTagAndOnlyFromThere)
{
    if (!test::haveFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mp3 = dir.filePath(QStringLiteral("song.mp3"));
    // The tag is written as ID3v2.3, whose frame ids have four characters; the size check at the
    // end relies on that.
    ASSERT_TRUE(test::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=0.5", "-ar", "44100", "-ac", "1",
                              "-id3v2_version", "3", "-metadata", "title=Tune", "-metadata", "artist=Me",
                              "-metadata", "comment=Hi", mp3}));
    // The trace order matters: "asked" comes first because the handlers run only after the script
    // has gone on, and onID3 comes before onLoad. TPE1 and artist are two names for the same text.
    // The duration is only compared with 400, as an encoded half second need not measure exactly
    // 500 ms.
    const char *script = R"(
        var s = new Sound();
        s.onID3 = function() { trace("id3 " + s.id3.songname + " " + s.id3.TPE1 + " " + s.id3.artist); };
        s.onLoad = function(ok) {
            trace("loaded " + ok + " " + (s.getDuration() > 400) + " " + (s.getBytesTotal() > 0));
            var t = new Sound();
            t.onLoad = function(ok) { trace("outside " + ok); };
            t.loadSound("../song.mp3", false);
        };
        s.loadSound("song.mp3", false);
        trace("asked");
    )";
    // The movie runs from a subfolder holding a copy, while the original stays one level up. So
    // "../song.mp3" names a file that exists, and its false shows a refusal by place, not a
    // missing file.
    const QString folder = dir.filePath(QStringLiteral("movie"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(mp3, dir.filePath(QStringLiteral("movie/song.mp3"))));
    EXPECT_EQ(playedWithSounds({}, QString::fromLatin1(script), 8, 1, folder),
              (QStringList{"asked", "id3 Tune Me Me", "loaded true true true", "outside false"}));
    const auto frames = SwfId3Tag::read(test::readAll(mp3));
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_EQ(frames.front().id.size(), 4);
}

TEST(SwfAvm1Sound, Id3TextsDecodeEveryEncodingAndStopAtTheTagEnd)
{
    // A frame is its id, a big-endian size using all eight bits of each byte, two zero flag bytes
    // and the body.
    auto frame = [](const char *id, const QByteArray &body) {
        Bits b;
        b.bytes(id);
        const quint32 n = quint32(body.size());
        b.u8(n >> 24);
        b.u8((n >> 16) & 0xFF);
        b.u8((n >> 8) & 0xFF);
        b.u8(n & 0xFF);
        b.u16(0);
        b.bytes(body);
        return b.out;
    };
    // Each body's first byte names its encoding: 0 Latin-1, 1 UTF-16 with a byte order mark, 3
    // UTF-8. Lengths are given because the bodies contain zero bytes.
    const QByteArray frames = frame("TIT2", QByteArray("\x00Latin \xE9", 8))
                              + frame("TPE1", QByteArray("\x01\xFF\xFEZ\x00\xFC\x00", 7))
                              + frame("COMM", QByteArray("\x03" "engdesc\x00text \xC3\xA9", 16))
                              + frame("TALB", QByteArray(200, 'x')); // longer than the tag: not read
    QByteArray tag("ID3\x03\x00\x00", 6);
    // The frames take 18 + 17 + 26 + 210 = 271 bytes, so the tag claims 171 and ends inside TALB's
    // body. The header size holds seven bits per byte: 171 becomes 0, 0, 1, 43.
    const int size = int(frames.size()) - 100;
    tag += char((size >> 21) & 0x7F);
    tag += char((size >> 14) & 0x7F);
    tag += char((size >> 7) & 0x7F);
    tag += char(size & 0x7F);
    const auto read = SwfId3Tag::read(tag + frames);
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[0].text, QStringLiteral("Latin é"));
    EXPECT_EQ(read[1].text, QStringLiteral("Zü"));
    EXPECT_EQ(read[2].id, QStringLiteral("COMM"));
    // The language "eng" and the description "desc" before the zero byte are not part of the text.
    EXPECT_EQ(read[2].text, QStringLiteral("text é"));
    EXPECT_TRUE(SwfId3Tag::read(QByteArray("ID3")).isEmpty());
}

TEST(SwfSoundMixer, AScriptVoiceStopsByItsKeyAndPlaysAtItsLevels)
{
    auto pcm = std::make_shared<SwfPcm>();
    pcm->samples = QVector<qint16>(1000, 1000);
    // Only the addresses serve as keys, telling apart two voices that share the same samples.
    int key = 0, other = 0;
    SwfSoundMixer mixer;
    mixer.startVoice(&key, 0, pcm, SwfStartSound{});
    mixer.startVoice(&other, 0, pcm, SwfStartSound{});
    mixer.setVoiceLevels(&key, 0.5, 0.25);
    QVector<qint16> out(2 * 10);
    mixer.read(out.data(), 10);
    // Output is interleaved left and right: 1000 × 0.5 + 1000 = 1500, and 1000 × 0.25 + 1000 =
    // 1250.
    EXPECT_EQ(out[0], 1500);
    EXPECT_EQ(out[1], 1250);
    mixer.stopVoice(&key);
    mixer.read(out.data(), 10);
    // Only the other voice is left, at full level; read overwrites the buffer rather than adding
    // to it.
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[1], 1000);
    mixer.stopVoice(nullptr); // no key stops nothing
    EXPECT_FALSE(mixer.isIdle());
}
