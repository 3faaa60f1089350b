// The Sound object's rules by version: its levels before any sound, how
// setVolume and setPan convert what they are given, the levels one clip's
// Sound objects share (and the movie's, for Sound objects on no clip), what
// a Sound shows before it has a sound, and the handlers' arguments.
#include "SoundMovies.h"

#include <QTemporaryDir>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr const char *Levels = "function levels(s) { var t = s.getTransform();"
                               "return s.getVolume() + ' ' + s.getPan() + ' ' + [t.ll, t.lr, t.rl, t.rr].join(','); }";

} // namespace

// Before any sound: full volume, no pan, the straight transform, in every
// version; the levels convert what they are given as numbers, cut to
// integers, the pan held within -100..100; what is no number changes nothing.
// setTransform reads only the object's own members, as 32-bit integers.
TEST(SwfAvm1SoundRules, LevelsBeforeAnySoundAndHowTheyConvert)
{
    const QString script = QString::fromLatin1(Levels) + QStringLiteral(R"(
        var s = new Sound(this);
        trace(levels(s));
        s.setVolume("50"); trace(s.getVolume());
        s.setVolume(30.9); trace(s.getVolume());
        s.setVolume(NaN); trace(s.getVolume());
        s.setVolume(); trace(s.getVolume());
        s.setVolume(true); trace(s.getVolume());
        s.setVolume(250); trace(s.getVolume());
        s.setPan(150); trace(s.getPan());
        s.setPan("-150"); trace(s.getPan());
        s.setPan(-20.5); trace(s.getPan());
        s.setPan("x"); trace(s.getPan());
        s.setTransform({ll: 50, rr: "20"}); trace(levels(s));
        s.setTransform(7); trace(levels(s));
        var P = function () {}; P.prototype.ll = 9; var t = new P(); t.rl = 30.9; t.lr = undefined;
        s.setTransform(t); trace(levels(s));
    )");
    for (int version = 5; version <= 8; ++version)
        EXPECT_EQ(playedWithSounds({}, script, version, 1),
                  (QStringList{"100 0 100,0,0,100", "50", "30", "30", "30", "1", "250", "100", "-100", "-20", "-20",
                               "250 -20 50,0,0,20", "250 -20 50,0,0,20", "250 -20 50,0,30,20"}))
            << "SWF " << version;
}

// The Sound objects of one clip share its levels; those made on no clip
// share the movie's; other clips keep their own. A clip may be named by its
// path, found from the timeline the code is aimed at.
TEST(SwfAvm1SoundRules, SoundsOfOneClipShareItsLevels)
{
    const QString script = QString::fromLatin1(Levels) + QStringLiteral(R"(
        var a = new Sound(this); var b = new Sound(this);
        var g = new Sound(); var h = new Sound();
        a.setVolume(30); a.setPan(10);
        trace(levels(b)); trace(levels(g));
        g.setVolume(40); g.setTransform({lr: 5});
        trace(levels(h)); trace(levels(a));
        trace(levels(new Sound(this))); trace(levels(new Sound()));
    )");
    for (int version = 5; version <= 8; ++version)
        EXPECT_EQ(playedWithSounds({}, script, version, 1),
                  (QStringList{"30 10 100,0,0,100", "100 0 100,0,0,100", "40 0 100,5,0,100", "30 10 100,0,0,100",
                               "30 10 100,0,0,100", "40 0 100,5,0,100"}))
            << "SWF " << version;
    const QString clips = QString::fromLatin1(Levels) + QStringLiteral(R"(
        var one = this.createEmptyMovieClip("one", 1); var two = this.createEmptyMovieClip("two", 2);
        new Sound(one).setVolume(10);
        trace(levels(new Sound(one))); trace(levels(new Sound(two))); trace(levels(new Sound(this)));
        trace(levels(new Sound("one"))); tellTarget("two") { _root.fromTwo = new Sound(""); }
        fromTwo.setVolume(20); trace(levels(new Sound(two)));
    )");
    for (int version = 6; version <= 8; ++version)
        EXPECT_EQ(playedWithSounds({}, clips, version, 1),
                  (QStringList{"10 0 100,0,0,100", "100 0 100,0,0,100", "100 0 100,0,0,100", "10 0 100,0,0,100",
                               "20 0 100,0,0,100"}))
            << "SWF " << version;
}

// Before a sound comes: no duration or position properties and no id3; the
// time methods, from SWF 6, read 0.
TEST(SwfAvm1SoundRules, WhatASoundShowsBeforeItHasOne)
{
    const char *script = R"(
        var s = new Sound();
        trace(typeof s.duration + " " + typeof s.position + " " + typeof s.id3);
        trace(typeof s.getDuration + " " + s.getDuration() + " " + s.getPosition());
        trace(s.getBytesLoaded() + " " + s.getBytesTotal());
    )";
    EXPECT_EQ(playedWithSounds({}, QString::fromLatin1(script), 5, 1),
              (QStringList{"undefined undefined undefined", "undefined  ", " "}));
    for (int version = 6; version <= 8; ++version)
        EXPECT_EQ(playedWithSounds({}, QString::fromLatin1(script), version, 1),
                  (QStringList{"undefined undefined undefined", "function 0 0",
                               version < 7 ? " " : "undefined undefined"}))
            << "SWF " << version;
}

// onSoundComplete has no arguments; loading a file that is not there calls
// onLoad with false alone and leaves no id3.
TEST(SwfAvm1SoundRules, HandlersHaveTheirArguments)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const char *script = R"(
        var s = new Sound();
        s.attachSound("beep");
        s.onSoundComplete = function () { trace("complete " + arguments.length); };
        s.start();
        var m = new Sound();
        m.onLoad = function () { trace("load " + arguments.length + " " + arguments[0] + " " + typeof m.id3); };
        m.onID3 = function () { trace("id3"); };
        m.loadSound("missing.mp3", false);
    )";
    for (int version = 6; version <= 8; ++version)
        EXPECT_EQ(playedWithSounds(exportedSound(1, 11025, "beep"), QString::fromLatin1(script), version, 6,
                                   dir.path()),
                  (QStringList{"load 1 false undefined", "complete 0"}))
            << "SWF " << version;
}
