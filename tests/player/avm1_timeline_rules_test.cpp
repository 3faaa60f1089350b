// Timeline rules by SWF version: WaitForFrame and WaitForFrame2 (how many
// actions a frame not yet come skips, the frame as a number, a string, a
// label or "path:frame", in a movie fully loaded and in one still loading),
// and movies loaded into and unloaded from levels and clips across versions.
#include "Avm1Support.h"

#include <cstring>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr int FirstVersion = 4, LastVersion = 8;

// Action records written by hand, so a skip count is what the test says.
QByteArray pushStrings(std::initializer_list<const char *> values)
{
    Bits b;
    for (const char *v : values) {
        b.u8(0);
        b.str(v);
    }
    Bits a;
    a.u8(0x96);
    a.u16(int(b.out.size()));
    a.bytes(b.out);
    return a.out;
}

QByteArray pushNumber(float n)
{
    Bits a;
    a.u8(0x96);
    a.u16(5);
    a.u8(1);
    quint32 raw;
    std::memcpy(&raw, &n, sizeof raw);
    a.u32(raw);
    return a.out;
}

QByteArray waitForFrame(int frame, int skip)
{
    Bits a;
    a.u8(0x8A);
    a.u16(3);
    a.u16(frame);
    a.u8(skip);
    return a.out;
}

QByteArray waitForFrame2(int skip)
{
    Bits a;
    a.u8(0x8D);
    a.u16(1);
    a.u8(skip);
    return a.out;
}

QByteArray setTarget(const char *path)
{
    Bits a;
    a.u8(0x8B);
    a.u16(int(std::strlen(path)) + 1);
    a.str(path);
    return a.out;
}

constexpr char Trace = 0x26;

// "c", "b", "a" pushed, the wait, three traces (each pops one: "a" first), then "end" traced.
QByteArray probe(const QByteArray &wait)
{
    return pushStrings({"c", "b", "a"}) + wait + QByteArray(3, Trace) + pushStrings({"end"}) + Trace;
}

// A movie of five frames (labels "two" on 2 and "five" on 5) holding the
// three-frame sprite "mc"; still loading, its file stops after frame 2.
QByteArray fiveFrames(const QByteArray &firstFrame, int version, bool loading)
{
    QByteArray mcFrames = showFrame() + showFrame() + showFrame();
    QByteArray tags = sprite(10, 3, mcFrames) + placeNamed(10, 1, "mc") + doAction(firstFrame) + showFrame()
                      + frameLabel("two") + showFrame();
    const QByteArray rest = showFrame() + showFrame() + frameLabel("five") + showFrame();
    if (!loading)
        return movie(tags + rest, 2000, 2000, 5, version);
    QByteArray cut = movie(tags, 2000, 2000, 5, version);
    cut.chop(2); // no End tag: the file stops as a download still under way does
    const quint32 length = quint32(cut.size());
    for (int i = 0; i < 4; ++i)
        cut[4 + i] = char((length >> (8 * i)) & 0xff);
    return cut;
}

QStringList played(const QByteArray &swf)
{
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    EXPECT_TRUE(p.loadBytes(swf)) << p.lastError().toStdString();
    EXPECT_EQ(p.scriptError(), QString());
    return r.out;
}

// What the probe traces when `skipped` of its actions were skipped.
QStringList probeTraces(int skipped)
{
    // Past the traces the push of "end" goes, and its trace pops "a".
    const QStringList all = {"a", "b", "c"};
    QStringList out = all.mid(0, std::max(0, 3 - skipped));
    if (skipped <= 3)
        out << "end";
    else if (skipped == 4)
        out << "a";
    return out;
}

struct WaitRow {
    const char *what;
    QByteArray wait; // the frame pushed (for WaitForFrame2) and the wait
    bool loadedWhenComplete, loadedWhileLoading;
};

} // namespace

// A frame that has come runs what follows; one that has not skips the count
// of actions the wait names. A movie fully loaded has every frame up to
// 16000 loaded (whatever its frame count); one still loading only those whose
// tags came. WaitForFrame counts from 0; WaitForFrame2 takes a whole number
// from 1, or the text of one: any other text (a label, "path:frame") counts
// as loaded, as the player cannot tell.
TEST(SwfAvm1TimelineRules, WaitForFrameSkipsItsCountUnlessTheFrameHasCome)
{
    const WaitRow rows[] = {
        {"first frame", waitForFrame(0, 3), true, true},
        {"second frame (shown)", waitForFrame(1, 3), true, true},
        {"third frame (not yet come)", waitForFrame(2, 3), true, false},
        {"last frame", waitForFrame(4, 3), true, false},
        {"past the end", waitForFrame(40, 3), true, false},
        {"frame 16000", waitForFrame(16000, 3), true, false},
        {"frame 16001", waitForFrame(16001, 3), false, false},
        {"in the sprite, past its end", setTarget("mc") + waitForFrame(7, 3) + setTarget(""), true, true},
        {"number 2", pushNumber(2) + waitForFrame2(3), true, true},
        {"number 3", pushNumber(3) + waitForFrame2(3), true, false},
        {"number 0", pushNumber(0) + waitForFrame2(3), true, true},
        {"number 16001", pushNumber(16001) + waitForFrame2(3), true, false},
        {"number 16002", pushNumber(16002) + waitForFrame2(3), false, false},
        {"string \"3\"", pushStrings({"3"}) + waitForFrame2(3), true, false},
        {"label of frame 2", pushStrings({"two"}) + waitForFrame2(3), true, true},
        {"label in other case", pushStrings({"TWO"}) + waitForFrame2(3), true, true},
        {"label of frame 5", pushStrings({"five"}) + waitForFrame2(3), true, true},
        {"label nowhere", pushStrings({"nowhere"}) + waitForFrame2(3), true, true},
        {"path:frame", pushStrings({"mc:3"}) + waitForFrame2(3), true, true},
        {"slash path:frame", pushStrings({"/mc:2"}) + waitForFrame2(3), true, true},
        {"root path:frame", pushStrings({"/:4"}) + waitForFrame2(3), true, true},
        {"missing clip:frame", pushStrings({"nomc:1"}) + waitForFrame2(3), true, true},
        {"string past the limit", pushStrings({"16002"}) + waitForFrame2(3), false, false},
        {"string of a fraction", pushStrings({"16002.5"}) + waitForFrame2(3), true, true},
        {"string with a blank", pushStrings({" 16002"}) + waitForFrame2(3), true, true},
        {"fraction", pushNumber(16002.5f) + waitForFrame2(3), true, true},
    };
    for (int version = FirstVersion; version <= LastVersion; ++version)
        for (const WaitRow &row : rows)
            for (bool loading : {false, true}) {
                const bool loaded = loading ? row.loadedWhileLoading : row.loadedWhenComplete;
                EXPECT_EQ(played(fiveFrames(probe(row.wait), version, loading)), probeTraces(loaded ? 0 : 3))
                    << row.what << " SWF " << version << (loading ? " loading" : " complete");
            }
}

// The count is of actions, not bytes, and may run past the end of the block.
TEST(SwfAvm1TimelineRules, TheSkipCountCountsActions)
{
    for (int version = FirstVersion; version <= LastVersion; ++version)
        for (int skip : {0, 1, 2, 3, 4, 5, 9, 255}) {
            EXPECT_EQ(played(fiveFrames(probe(waitForFrame(16001, skip)), version, false)), probeTraces(skip))
                << "WaitForFrame skip " << skip << " SWF " << version;
            EXPECT_EQ(played(fiveFrames(probe(pushStrings({"20000"}) + waitForFrame2(skip)), version, false)),
                      probeTraces(skip))
                << "WaitForFrame2 skip " << skip << " SWF " << version;
        }
}

// ifFrameLoaded compiles to the waits: a constant frame to WaitForFrame (from
// 0), any other to WaitForFrame2; _framesloaded counts the frames come.
TEST(SwfAvm1TimelineRules, IfFrameLoadedAndFramesLoadedFollowTheFramesCome)
{
    const char *const script =
        "ifFrameLoaded(2) { trace('2'); } ifFrameLoaded(3) { trace('3'); } f = 'five';"
        "ifFrameLoaded(f) { trace(f); } ifFrameLoaded('two') { trace('two'); }"
        "trace(_framesloaded); trace(_totalframes); trace(mc._framesloaded);";
    for (int version = FirstVersion; version <= LastVersion; ++version) {
        const QByteArray code = compiled(QString::fromLatin1(script), version);
        EXPECT_EQ(played(fiveFrames(code, version, false)), (QStringList{"2", "3", "five", "two", "5", "5", "3"}))
            << version;
        EXPECT_EQ(played(fiveFrames(code, version, true)), (QStringList{"2", "five", "two", "2", "5", "3"})) << version;
    }
}

namespace {

// A movie of frames, each one script, with its own stage and frame rate.
QByteArray scripted(const QStringList &frames, int version, int stageTwips = 2000, double rate = 12)
{
    QByteArray tags;
    for (const QString &f : frames)
        tags += doAction(compiled(f, version)) + showFrame();
    return movie(tags, stageTwips, stageTwips, int(frames.size()), version, false, rate);
}

const char *const StopLast = "stop();";

} // namespace

// unloadMovie empties a clip and leaves its shell where it was: it keeps its
// name, place and variables, loses what it held, and its onUnload runs once
// the script that unloaded it has run. Every way of naming the clip does so.
TEST(SwfAvm1TimelineRules, UnloadMovieEmptiesAClipAndItHearsSo)
{
    const char *const calls[] = {"mc.unloadMovie();", "unloadMovie(mc);", "unloadMovie('mc');",
                                 "unloadMovie('_root.mc');", "unloadMovie('/mc');", "unloadMovie(_root.mc);",
                                 "new MovieClipLoader().unloadClip(mc);", "new MovieClipLoader().unloadClip('mc');"};
    for (int version = 6; version <= LastVersion; ++version)
        for (const char *call : calls) {
            FolderMovie f;
            const QString setUp = QStringLiteral(
                "createEmptyMovieClip('mc', 1); mc._x = 33; mc.v = 5; mc.createEmptyMovieClip('kid', 1);"
                "mc.onUnload = function() { trace('onUnload ' + this + ' ' + typeof this.kid); };"
                "%1 trace('after ' + typeof mc.kid);")
                                      .arg(QString::fromLatin1(call));
            const QString next = QStringLiteral("trace(typeof mc + ' ' + mc + ' ' + mc._name + ' ' + mc._x + ' ' + mc.v);");
            EXPECT_EQ(f.played(scripted({setUp, next, StopLast}, version), 3),
                      (QStringList{"after undefined", "onUnload _level0.mc undefined",
                                   "movieclip _level0.mc mc 33 5"}))
                << call << " SWF " << version;
        }
}

// onClipEvent(unload) of the clip's placement runs as its onUnload does.
TEST(SwfAvm1TimelineRules, UnloadMovieRunsTheUnloadClipEvent)
{
    constexpr quint32 ClipEventUnload = 0x4;
    for (int version = 6; version <= LastVersion; ++version) {
        const QByteArray onUnload = compiled(QStringLiteral("trace('unload event ' + _name);"), version);
        QByteArray tags = sprite(10, 1, showFrame()) + placeNamed(10, 1, "mc", 0, 0, clipActions({{ClipEventUnload, onUnload}}))
                          + doAction(compiled(QStringLiteral("mc.unloadMovie(); trace('asked');"), version))
                          + showFrame() + doAction(compiled(QString::fromLatin1(StopLast), version)) + showFrame();
        FolderMovie f;
        EXPECT_EQ(f.played(movie(tags, 2000, 2000, 2, version), 2), (QStringList{"asked", "unload event mc"}))
            << version;
    }
}

// A movie loaded into a clip first unloads what the clip showed (its
// onUnload runs), then the clip starts afresh: its variables go, its place stays.
TEST(SwfAvm1TimelineRules, ALoadIntoAClipUnloadsWhatItShowed)
{
    for (int version = 6; version <= LastVersion; ++version) {
        FolderMovie f;
        f.add(QStringLiteral("child.swf"), scripted({"trace('child ' + this + ' ' + typeof v + ' ' + _x);"}, version));
        EXPECT_EQ(f.played(scripted({"createEmptyMovieClip('mc', 1); mc._x = 40; mc.v = 1;"
                                   "mc.onUnload = function() { trace('onUnload ' + this.v); };"
                                   "mc.loadMovie('child.swf');",
                                   "trace(typeof mc.onUnload);", StopLast},
                                  version),
                         3),
                  (QStringList{"onUnload 1", "child _level0.mc undefined 40", "undefined"}))
            << version;
    }
}

// Levels are numbered as loaded, with gaps; unloading a level takes it away
// at once; a movie loaded into level 0 takes the place of every level.
TEST(SwfAvm1TimelineRules, LevelsComeAndGoByTheirNumbers)
{
    struct Row {
        const char *what;
        QStringList frames;
        QStringList traces;
    } rows[] = {
        {"levels with a gap",
         {"loadMovieNum('a.swf', 1); loadMovieNum('a.swf', 3);",
          "trace(typeof _level1 + ' ' + typeof _level2 + ' ' + typeof _level3 + ' ' + _level3._url);"},
         {"a _level1", "a _level3", "movieclip undefined movieclip file:///a.swf"}},
        {"loadMovie into a level path", {"loadMovie('a.swf', '_level2');", "trace(typeof _level2);"},
         {"a _level2", "movieclip"}},
        {"a loader into a level number", {"new MovieClipLoader().loadClip('a.swf', 3);", "trace(typeof _level3);"},
         {"a _level3", "movieclip"}},
        {"loadMovie into level 0 by its path",
         {"loadMovieNum('a.swf', 1);", "loadMovie('zero.swf', '_level0');"}, {"a _level1", "zero _level0 undefined undefined"}},
        {"unloadMovieNum",
         {"loadMovieNum('a.swf', 2);", "unloadMovieNum(2); trace(typeof _level2);", "trace(typeof _level2);"},
         {"a _level2", "undefined", "undefined"}},
        {"unloadMovie of a level path",
         {"loadMovieNum('a.swf', 4);", "unloadMovie('_level4'); trace(typeof _level4);"}, {"a _level4", "undefined"}},
        {"unloadMovie of a level reference",
         {"loadMovieNum('a.swf', 4);", "unloadMovie(_level4); trace(typeof _level4);"}, {"a _level4", "undefined"}},
        {"unloadMovieNum of a level number worked out",
         {"loadMovieNum('a.swf', 5);", "var n = 2 + 3; unloadMovieNum(n); trace(typeof _level5);"},
         {"a _level5", "undefined"}},
        {"level 0 replaces every level",
         {"loadMovieNum('a.swf', 1); loadMovieNum('a.swf', 2);", "loadMovieNum('zero.swf', 0); trace('asked');"},
         {"a _level1", "a _level2", "asked", "zero _level0 undefined undefined"}},
        {"unloading level 0 empties it",
         {"unloadMovieNum(0); trace('still ' + this);", "trace('never');"}, {"still _level0"}},
    };
    for (int version = 6; version <= LastVersion; ++version)
        for (const Row &row : rows) {
            FolderMovie f;
            f.add(QStringLiteral("a.swf"), scripted({"trace('a ' + this);", StopLast}, version));
            f.add(QStringLiteral("zero.swf"),
                  scripted({"trace('zero ' + this + ' ' + typeof _level1 + ' ' + typeof _level2);", StopLast}, version));
            QStringList frames = row.frames;
            frames << QString::fromLatin1(StopLast);
            EXPECT_EQ(f.played(scripted(frames, version), int(frames.size()) + 1), row.traces)
                << row.what << " SWF " << version;
        }
}

// A movie loaded into another keeps its own version's rules (names by case
// from SWF 7, undefined as text), and the code of the movie reading it keeps
// its own; _root is the level it plays on; its own stage is not the player's.
TEST(SwfAvm1TimelineRules, EachMovieRunsByItsOwnVersion)
{
    const char *const child =
        "Abc = 1; trace('child ' + _root + ' ' + abc + ' ' + (undefined + 'x') + ' ' + Stage.width);";
    const char *const parent =
        "createEmptyMovieClip('mc', 1); mc.loadMovie('child.swf'); loadMovieNum('child.swf', 1);";
    const char *const reads = "trace('parent ' + mc.abc + ' ' + _level1.abc + ' ' + (undefined + 'x'));";
    auto childLine = [](int v, const char *root) {
        return QStringLiteral("child %1 %2 %3 100").arg(QLatin1String(root), QLatin1String(v >= 7 ? "undefined" : "1"),
                                                         QLatin1String(v >= 7 ? "undefinedx" : "x"));
    };
    for (int parentVersion : {6, 7, 8})
        for (int childVersion : {6, 7, 8}) {
            FolderMovie f;
            f.add(QStringLiteral("child.swf"), scripted({child, StopLast}, childVersion, 4000, 30));
            const QString p = parentVersion >= 7 ? QStringLiteral("parent undefined undefined undefinedx")
                                                 : QStringLiteral("parent 1 1 x");
            EXPECT_EQ(f.played(scripted({parent, reads, StopLast}, parentVersion), 3),
                      (QStringList{childLine(childVersion, "_level0"), childLine(childVersion, "_level1"), p}))
                << "SWF " << parentVersion << " loading SWF " << childVersion;
        }
}

// The same on levels, from SWF 5: names by case and undefined as text follow
// the version of the movie whose code runs.
TEST(SwfAvm1TimelineRules, ALevelRunsByItsOwnVersionFromSwf5)
{
    const char *const child = "Abc = 1; trace('child ' + abc + ' ' + (undefined + 'x'));";
    const char *const reads = "trace('parent ' + _level1.abc + ' ' + (undefined + 'x'));";
    for (int parentVersion = 5; parentVersion <= LastVersion; ++parentVersion)
        for (int childVersion = 5; childVersion <= LastVersion; ++childVersion) {
            FolderMovie f;
            f.add(QStringLiteral("child.swf"), scripted({child, StopLast}, childVersion));
            const QString c = childVersion >= 7 ? QStringLiteral("child undefined undefinedx") : QStringLiteral("child 1 x");
            const QString p = parentVersion >= 7 ? QStringLiteral("parent undefined undefinedx") : QStringLiteral("parent 1 x");
            EXPECT_EQ(f.played(scripted({"loadMovieNum('child.swf', 1);", reads, StopLast}, parentVersion), 3),
                      (QStringList{c, p}))
                << "SWF " << parentVersion << " loading SWF " << childVersion;
        }
}

// A function keeps the rules of the movie it was written in, whoever calls
// it: a SWF 7 function called from SWF 6 code compares names by case, and
// the other way round.
TEST(SwfAvm1TimelineRules, AFunctionRunsByTheVersionOfItsMovie)
{
    const char *const child = "function probe(o) { Abc = 2; return abc + ' ' + (undefined + 'x') + ' ' + o.Key; }";
    const char *const parent = "createEmptyMovieClip('mc', 1); mc.loadMovie('child.swf');";
    const char *const calls = "var o = {}; o.key = 'k'; trace(mc.probe(o) + ' / ' + o.KEY + ' ' + (undefined + 'x'));";
    for (int parentVersion : {6, 7, 8})
        for (int childVersion : {6, 7, 8}) {
            FolderMovie f;
            f.add(QStringLiteral("child.swf"), scripted({child, StopLast}, childVersion));
            const QString fromChild = childVersion >= 7 ? QStringLiteral("undefined undefinedx undefined")
                                                        : QStringLiteral("2 x k");
            const QString fromParent = parentVersion >= 7 ? QStringLiteral("undefined undefinedx") : QStringLiteral("k x");
            EXPECT_EQ(f.played(scripted({parent, calls, StopLast}, parentVersion), 3),
                      QStringList{fromChild + QStringLiteral(" / ") + fromParent})
                << "SWF " << parentVersion << " calling SWF " << childVersion;
        }
}

// _lockroot true on a clip makes it the _root of the code inside it, set by
// the loaded movie itself or by its loader's onLoadInit; not set, _root is the level.
TEST(SwfAvm1TimelineRules, LockrootMakesTheClipTheRootOfWhatItHolds)
{
    struct Row {
        const char *what;
        const char *child;  // the loaded movie's first frame
        const char *parent; // loads child.swf into clip "mc" (or deeper)
        QStringList traces;
    } rows[] = {
        // Every clip inherits a false _lockroot.
        {"not set", "trace(_root + ' ' + typeof this._lockroot + ' ' + this._lockroot);",
         "createEmptyMovieClip('mc', 1); mc.loadMovie('child.swf');", {"_level0 boolean false"}},
        {"set by the movie", "this._lockroot = true; trace(_root + ' ' + eval('/') + ' ' + _level0); _root.q = 4; trace(q);",
         "createEmptyMovieClip('mc', 1); mc.loadMovie('child.swf');", {"_level0.mc _level0.mc _level0", "4"}},
        {"set false", "this._lockroot = false; trace(_root);", "createEmptyMovieClip('mc', 1); mc.loadMovie('child.swf');",
         {"_level0"}},
        {"set before the load (it starts afresh)", "trace(_root);",
         "createEmptyMovieClip('mc', 1); mc._lockroot = true; mc.loadMovie('child.swf');", {"_level0"}},
        {"deeper clip", "this._lockroot = true; trace(_root + ' ' + _parent._parent);",
         "createEmptyMovieClip('mc', 1); mc.createEmptyMovieClip('in', 1); mc['in'].loadMovie('child.swf');",
         {"_level0.mc.in _level0"}},
        {"set by onLoadInit", "function f() { trace('later ' + _root); }",
         "createEmptyMovieClip('mc', 1); var l = new MovieClipLoader(); var o = {};"
         "o.onLoadInit = function(t) { t._lockroot = true; t.f(); }; l.addListener(o); l.loadClip('child.swf', mc);",
         {"later _level0.mc"}},
        {"on a level", "this._lockroot = true; trace(_root);", "loadMovieNum('child.swf', 2);", {"_level2"}},
    };
    for (int version = 6; version <= LastVersion; ++version)
        for (const Row &row : rows) {
            FolderMovie f;
            f.add(QStringLiteral("child.swf"), scripted({row.child, StopLast}, version));
            EXPECT_EQ(f.played(scripted({row.parent, StopLast}, version), 3), row.traces)
                << row.what << " SWF " << version;
        }
}

// A file that is not there fails the load: the clip stays a clip where it
// was, and a loader hears onLoadError.
TEST(SwfAvm1TimelineRules, AMissingFileLeavesTheClipInPlace)
{
    for (int version = 6; version <= LastVersion; ++version) {
        FolderMovie f;
        EXPECT_EQ(f.played(scripted({"createEmptyMovieClip('mc', 1); mc._x = 12; var l = new MovieClipLoader();"
                                   "var o = {}; o.onLoadError = function(t, why) { trace(why + ' ' + t); };"
                                   "l.addListener(o); l.loadClip('missing.swf', mc);",
                                   "trace(typeof mc + ' ' + mc._name + ' ' + mc._x);", StopLast},
                                  version),
                         3),
                  (QStringList{"URLNotFound _level0.mc", "movieclip mc 12"}))
            << version;
    }
}
