// Movies and pictures loaded into clips and levels: MovieClipLoader's events
// in their order, the loaded movie's own variables and version, levels,
// unloading, pictures drawn where the clip is, and loads that stay inside
// the movie's folder.
#include "Avm1Support.h"

#include <QFile>
#include <QImage>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

// A movie of frames, each one script.
QByteArray scripted(const QStringList &frames, int version = 8)
{
    // Each string gives one action tag and one frame, so an empty string still makes a frame,
    // which some tests use to wait for a load. The version goes both to the compiler and to the
    // movie, so the code is compiled for the version it runs under.
    QByteArray tags;
    for (const QString &f : frames)
        tags += doAction(compiled(f, version)) + showFrame();
    return movie(tags, 2000, 2000, int(frames.size()), version);
}

// Scripts are appended to this text and use its mc and loader. The note property is set before the
// load and again in onLoadStart, so the traces show which variables outlive the replacement of the
// clip's content. Progress traces comparisons rather than byte counts, so the expectations do not
// depend on the size of the compiled child.
const char *const kListener =
    "var mc = this.createEmptyMovieClip('holder', 5);"
    "mc.note = 'before';"
    "var loader = new MovieClipLoader();"
    "var o = {};"
    "o.onLoadStart = function(t) { trace('start ' + t + ' ' + t.note + ' ' + t._url); t.note = 'from start'; };"
    "o.onLoadProgress = function(t, done, total) { trace('progress ' + (done == total) + ' ' + (total > 0)); };"
    "o.onLoadComplete = function(t) { trace('complete ' + t.note); };"
    "o.onLoadInit = function(t) { trace('init ' + t.note + ' ' + t.shown); };"
    "o.onLoadError = function(t, why) { trace('error ' + why + ' ' + t); };"
    "loader.addListener(o);";

} // namespace

// loadClip only asks for the load: its true and "asked" are traced before the first event. The
// child's frame script runs between onLoadComplete and onLoadInit, which is why only init can read
// the shown variable the child sets.
TEST(SwfAvm1MovieLoad, LoaderTellsEachStepAndTheChildRunsBeforeInit)
{
    FolderMovie p;
    p.add(QStringLiteral("child.swf"), scripted({"trace('child ' + this + ' ' + note); shown = 'yes';"}, 6));
    const QStringList traces = p.played(
        scripted({QString::fromLatin1(kListener) + "trace(loader.loadClip('child.swf', mc)); trace('asked');"}), 2);
    // The note is undefined at the start event although the script set it to 'before': the clip
    // has lost its old variables by then, while the value given in onLoadStart reaches the child
    // and init. The clip's _url is already the child's at that point.
    EXPECT_EQ(traces, (QStringList{"true", "asked", "start _level0.holder undefined file:///child.swf",
                                   "progress true true", "complete from start", "child _level0.holder from start",
                                   "init from start yes"}));
}

TEST(SwfAvm1MovieLoad, FilesOutsideTheMovieFolderAreLoadErrors)
{
    FolderMovie p;
    p.add(QStringLiteral("child.swf"), scripted({"trace('loaded');"}));
    writeFile(p.dir.filePath(QStringLiteral("outside.swf")), scripted({"trace('leaked');"}));
    const QString outside = p.dir.filePath(QStringLiteral("outside.swf"));
    // The last entry passes through two levels of escaping: four backslashes here are two in the
    // string and one once the script's own literal is read. The localhost address ends in the name
    // of a file that does exist beside the movie, so a matching name alone must not make it load.
    const QStringList urls = {QStringLiteral("../outside.swf"), outside, QStringLiteral("file://") + outside,
                              QStringLiteral("http://localhost/child.swf"), QStringLiteral("missing.swf"),
                              QStringLiteral("..\\\\outside.swf")};
    for (const QString &url : urls) {
        // A new folder and player for each address keep the traces of one load apart, so the
        // comparison also proves that no start, progress or init event came with the error.
        FolderMovie q;
        q.add(QStringLiteral("child.swf"), scripted({"trace('loaded');"}));
        const QString script = QString::fromLatin1(kListener) + QStringLiteral("loader.loadClip('%1', mc);").arg(url);
        EXPECT_EQ(q.played(scripted({script}), 2), QStringList{"error URLNotFound _level0.holder"}) << url.toStdString();
    }
}

// Inside the level, this, _root and _target all name _level1, so _root does not lead to the movie
// that asked for the load. After unloadMovieNum the level is gone within the same script, as the
// typeof shows.
TEST(SwfAvm1MovieLoad, LoadMovieNumPlaysOnALevelAndUnloadStopsIt)
{
    FolderMovie p;
    p.add(QStringLiteral("child.swf"),
          scripted({"trace('child ' + this + ' ' + _root + ' ' + _target);", "trace('second');", "trace('third');"}));
    // Five frames are played of a movie of four: the stop() keeps the root from going round to its
    // first frame and loading the child again.
    const QStringList traces = p.played(scripted({"loadMovieNum('child.swf', 1);", "trace(_level1._url);",
                                                "unloadMovieNum(1); trace(typeof _level1);", "stop();"}),
                                      5);
    // The level, made after the root, runs its frame first: its third frame
    // has run when the root's unloads it.
    EXPECT_EQ(traces,
              (QStringList{"child _level1 _level1 _level1", "second", "file:///child.swf", "third", "undefined"}));
}

// The part after the question mark is not looked up as part of the file name. Its pairs become
// variables of the clip, with %20 decoded to a space, and _root.a stays undefined because _root is
// still the loading movie.
TEST(SwfAvm1MovieLoad, TheAddressVariablesBelongToTheLoadedTimeline)
{
    FolderMovie p;
    p.add(QStringLiteral("child.swf"), scripted({"trace(a + ' ' + b + ' ' + _root.a);"}));
    EXPECT_EQ(p.played(scripted({"createEmptyMovieClip('c', 1); loadMovie('child.swf?a=1&b=two%20words', c);"}), 2),
              QStringList{"1 two words undefined"});
}

TEST(SwfAvm1MovieLoad, UnloadMovieEmptiesTheClipAndStopsItsTimeline)
{
    FolderMovie p;
    p.add(QStringLiteral("child.swf"), scripted({"trace('one');", "trace('two');", "trace('three');"}));
    // Right after unloadMovie, in the same script, _url still gives the child's address. The
    // bounds are asked for a frame later, when the clip is empty, and the stop() keeps the root
    // from looping back to the load.
    const QStringList traces =
        p.played(scripted({"createEmptyMovieClip('c', 1); c.loadMovie('child.swf');", "c.unloadMovie(); trace(c._url);",
                         "trace(c.getBounds(this).xMin);", "stop();"},
                        7),
               5);
    // The child's second frame runs before the root's, which unloads it: its third never does.
    EXPECT_EQ(traces, (QStringList{"one", "two", "file:///child.swf", "6710886.35"}));
}

TEST(SwfAvm1MovieLoad, LoadedCodeRunsByItsOwnVersion)
{
    // Property flag 1280 hides a property from SWF 6 code, not from SWF 7 code.
    const char *const probe = "var o = {}; o.t = 42; ASSetPropFlags(o, 't', 1280); trace('%1 ' + (o.t === 42));";
    // Both children run the same probe inside one SWF 7 movie, so the differing answers can only
    // come from each child's own version.
    FolderMovie p;
    p.add(QStringLiteral("six.swf"), scripted({QString::fromLatin1(probe).arg(6)}, 6));
    p.add(QStringLiteral("seven.swf"), scripted({QString::fromLatin1(probe).arg(7)}, 7));
    EXPECT_EQ(p.played(scripted({"createEmptyMovieClip('a', 1); createEmptyMovieClip('b', 2);"
                               "a.loadMovie('six.swf'); b.loadMovie('seven.swf');"},
                              7),
                     2),
              (QStringList{"6 false", "7 true"}));
}

// The change reaches beyond the asking movie: the child only asks about its own clip, yet
// afterwards the SWF 7 root gets 6710886.4 for e, which the child never touched. The child's frame
// must run before the root's second for this to show.
TEST(SwfAvm1MovieLoad, EmptyClipBoundsAreTheLargestCoordinateUntilSwf8CodeAsks)
{
    FolderMovie p;
    p.add(QStringLiteral("eight.swf"), scripted({"trace('eight ' + this.getBounds(this).xMin);"}, 8));
    EXPECT_EQ(p.played(scripted({"var e = createEmptyMovieClip('e', 1); trace(e.getBounds(this).xMin);"
                               "var m = createEmptyMovieClip('m', 2); m.loadMovie('eight.swf');",
                               "trace(e.getBounds(this).yMax);"},
                              7),
                     2),
              (QStringList{"6710886.35", "eight 6710886.35", "6710886.4"}));
}

// The 20 by 10 picture in a clip at (30, 40) covers x 30 to 49 and y 40 to 49.
TEST(SwfAvm1MovieLoad, APictureLoadedIntoAClipIsDrawnWhereTheClipIs)
{
    FolderMovie p;
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    ASSERT_TRUE(picture.save(p.folder + QStringLiteral("/red.png")));
    const QStringList traces =
        p.played(scripted({"var c = createEmptyMovieClip('c', 1); c._x = 30; c._y = 40;"
                         "var l = new MovieClipLoader(); l.onLoadInit = function(t) { trace(t._width + 'x' + t._height); };"
                         "l.loadClip('red.png', c);"}),
               2);
    EXPECT_EQ(traces, QStringList{"20x10"});
    // The stage is rendered at one image pixel to each of its own, so clip coordinates can be read
    // directly: (40, 45) lies inside the picture, (25, 45) to its left and (40, 55) below it,
    // where the white background shows.
    const QImage shown = p.player.renderImage(QSize(100, 100));
    EXPECT_EQ(shown.pixelColor(40, 45), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(25, 45), QColor(255, 255, 255));
    EXPECT_EQ(shown.pixelColor(40, 55), QColor(255, 255, 255));
}

// The next depth is one above the highest in use, not the first free one: with a clip at 3 the
// answer is 4, though 0 to 2 are empty. Each clip counts its own children, so the new one answers
// 0.
TEST(SwfAvm1MovieLoad, ClipsScriptsMakeCountDepthsFromZero)
{
    FolderMovie p;
    EXPECT_EQ(p.played(scripted({"trace(getNextHighestDepth()); var a = createEmptyMovieClip('a', 3);"
                               "trace(getNextHighestDepth() + ' ' + getInstanceAtDepth(3) + ' ' + a.getDepth());"
                               "trace(a.getNextHighestDepth() + ' ' + typeof getInstanceAtDepth(4));"}),
                     1),
              (QStringList{"0", "4 _level0.a 3", "0 undefined"}));
}

TEST(SwfAvm1MovieLoad, TheInitActionsOfALoadedMovieRunBeforeItsFirstFrame)
{
    FolderMovie p;
    QByteArray tags;
    // The bytes are the sprite's id 5 and its frame count 1, low byte first. The explicit length
    // is needed because the zero bytes would otherwise end the string early.
    tags += tag(39, QByteArray("\x05\x00\x01\x00", 4) + showFrame() + tag(0, {}), true); // an empty sprite 5
    // The init actions belong to sprite 5, which is never placed on the stage; they run all the
    // same, and the frame script can already construct the class.
    tags += initAction(5, compiled("_global.Greeter = function() {}; _global.Greeter.prototype.hi = 'hello';", 7));
    tags += doAction(compiled("trace(new Greeter().hi);", 7)) + showFrame();
    p.add(QStringLiteral("child.swf"), movie(tags, 2000, 2000, 1, 7));
    EXPECT_EQ(p.played(scripted({"createEmptyMovieClip('c', 1); c.loadMovie('child.swf');"}, 7), 2),
              QStringList{"hello"});
}

TEST(SwfAvm1MovieLoad, AFunctionActsOnTheTimelineThatDefinedItFromSwf6)
{
    // make() called as a plain function places a clip where its timeline is:
    // the root's from SWF 6, the caller's (the loaded child's) before.
    for (int version : {5, 6}) {
        FolderMovie p;
        // The function is put in a variable first so that m() is a plain call; _root.make() would
        // pass the root as its object and hide the difference. The path of the clip it returns
        // tells where it was placed.
        p.add(QStringLiteral("child.swf"), scripted({"var m = _root.make; trace(m());"}, version));
        const QStringList traces =
            // createEmptyMovieClip came with SWF 6: the SWF 5 movie uncovers it first.
            p.played(scripted({"ASSetPropFlags(MovieClip.prototype, 'createEmptyMovieClip', 0, 128);"
                             "function make() { return createEmptyMovieClip('made', 7); }"
                             "createEmptyMovieClip('kid', 1); kid.loadMovie('child.swf');"},
                            version),
                   2);
        EXPECT_EQ(traces, QStringList{version >= 6 ? "_level0.made" : "_level0.kid.made"}) << version;
    }
}

// The classes are linked by hand through __proto__ and __constructor__. While B runs for a C
// object, its super() must go to A; if it were looked up from the object being made, it would find
// B again and never end. "A 1" shows that the base constructor gets the same object, since n is
// found on C.prototype.
TEST(SwfAvm1MovieLoad, SuperInAConstructorCallsTheBaseOfItsOwnClass)
{
    FolderMovie p;
    EXPECT_EQ(p.played(scripted({"function A() { trace('A ' + this.n); }"
                               "function B() { super(); trace('B'); }"
                               "B.prototype.__proto__ = A.prototype; B.prototype.__constructor__ = A;"
                               "function C() { super(); trace('C'); }"
                               "C.prototype.__proto__ = B.prototype; C.prototype.__constructor__ = B;"
                               "C.prototype.n = 1; new C();"}),
                     1),
              (QStringList{"A 1", "B", "C"}));
}

TEST(SwfAvm1MovieLoad, NamesFollowTheCaseRuleOfTheCodeThatRuns)
{
    // A SWF 6 movie loaded into a SWF 7 one finds names case-blind, the SWF 7 code as written.
    FolderMovie p;
    // To the child, big is the existing Big, so its assignment changes that property to 3 instead
    // of adding one, while CHILD is new and keeps its spelling. The root's two empty frames let
    // this happen before it looks.
    p.add(QStringLiteral("child.swf"),
          scripted({"trace(typeof _level0.shared.big); _level0.shared.CHILD = 2; _level0.shared.big = 3;"
                    "trace(_level0.SHARED.Big);"},
                   6));
    const QStringList traces =
        p.played(scripted({"shared = {Big: 1}; createEmptyMovieClip('holder', 1); holder.loadMovie('child.swf');", "", "",
                         "trace(typeof shared.big); trace(shared.Big); trace(shared.CHILD); trace(typeof shared.child);"},
                        7),
               4);
    EXPECT_EQ(traces, (QStringList{"number", "3", "undefined", "3", "2", "undefined"}));
}

TEST(SwfAvm1MovieLoad, ASwf7MovieInASwf6OneComparesNamesAsWritten)
{
    FolderMovie p;
    // For the SWF 7 child big is a new name, so the object ends with Big as 1 and big as 5. The
    // root's BIG matches both and gets 1.
    p.add(QStringLiteral("child.swf"),
          scripted({"trace(typeof _level0.shared.big); trace(_level0.shared.Big); _level0.shared.big = 5;"}, 7));
    const QStringList traces = p.played(
        scripted({"shared = {Big: 1}; createEmptyMovieClip('holder', 1); holder.loadMovie('child.swf');", "", "",
                  "trace(shared.BIG);"},
                 6),
        4);
    // The SWF 6 code finds the first made of the names that fold alike.
    EXPECT_EQ(traces, (QStringList{"undefined", "1", "1"}));
}

// An empty clip answers with the version of the movie that made it, 8 here, and with 6 once the
// child is loaded into it; the root's own answer stays 8.
TEST(SwfAvm1MovieLoad, GetSwfVersionIsTheVersionOfTheMovieAClipShows)
{
    FolderMovie p;
    p.add(QStringLiteral("six.swf"), scripted({"trace('child ' + this.getSWFVersion() + ' ' + _level0.getSWFVersion());"}, 6));
    EXPECT_EQ(p.played(scripted({"createEmptyMovieClip('a', 1); trace(a.getSWFVersion()); a.loadMovie('six.swf');",
                               "trace(a.getSWFVersion());"},
                              8),
                     2),
              (QStringList{"8", "child 6 8", "6"}));
}
