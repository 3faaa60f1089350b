// The order a frame's actions run in: the clips made last run first, across
// the whole tree, each hearing its enterFrame before its own frame runs; a
// clip the timeline places runs its load handlers and its first frame where
// the placing frame reaches it, and hears no enterFrame on that frame; the
// initialize and construct handlers gathered for a frame run before the rest.
#include "Avm1Support.h"
#include "ExportAssets.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr quint32 EventLoad = 0x1, EventEnterFrame = 0x2, EventInitialize = 0x200;
constexpr int V = 6;

// What a movie of rootFrames frames played at ten frames a second traces over
// its first frames.
QStringList playedAtTenFramesASecond(const QByteArray &tags, int rootFrames, int frames)
{
    constexpr double FramesASecond = 10; // a tick between frames is 100 ms
    FolderMovie m;
    return m.played(movie(tags, 2000, 2000, rootFrames, V, false, FramesASecond), frames);
}

} // namespace

TEST(Avm1ExecOrderRules, ClipsRunNewestFirstEachWithItsEnterFrameBeforeItsFrame)
{
    // Sprite 10: two frames, the first giving the clip an onEnterFrame.
    const QByteArray a = sprite(10, 2,
                                scriptTag("var n = _name; this.onEnterFrame = function () { trace(n + ' ef'); };"
                                          "trace(n + ' 1');", V)
                                    + showFrame() + scriptTag("trace(n + ' 2');", V) + showFrame());
    const QByteArray rootEf = scriptTag("onEnterFrame = function () { trace('root ef'); }; trace('root 1');", V);
    struct Case {
        const char *what;
        QByteArray tags;
        int frames;
        QStringList traced;
    } cases[] = {
        {"a child before its parent",
         a + placeNamed(10, 1, "a") + rootEf + showFrame() + scriptTag("trace('root 2');", V) + showFrame(), 2,
         {"a 1", "root 1", "a ef", "a 2", "root ef", "root 2"}},
        {"siblings, the one placed last first",
         a + placeNamed(10, 1, "a") + placeNamed(10, 2, "b") + rootEf + showFrame() + scriptTag("trace('root 2');", V)
             + showFrame(), 2,
         {"a 1", "b 1", "root 1", "b ef", "b 2", "a ef", "a 2", "root ef", "root 2"}},
        {"clips placed on one frame first run in their tags' order, whatever their depths",
         a + placeNamed(10, 5, "a") + placeNamed(10, 2, "b") + showFrame() + showFrame(), 2,
         {"a 1", "b 1", "b ef", "b 2", "a ef", "a 2"}},
        {"a clip a script made runs before older clips elsewhere in the tree",
         a + placeNamed(10, 1, "a") + placeNamed(10, 2, "b")
             + scriptTag("a.createEmptyMovieClip('late', 5).onEnterFrame = function () { trace('late ef'); };", V)
             + showFrame() + showFrame(), 2,
         {"a 1", "b 1", "late ef", "b ef", "b 2", "a ef", "a 2"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(playedMovie(c.tags, 2, c.frames, V), c.traced) << c.what;
}

TEST(Avm1ExecOrderRules, APlacedClipLoadsOnItsFirstFrameAndHearsEnterFrameFromTheNext)
{
    const QByteArray inner = sprite(11, 1, scriptTag("trace('inner frame');", V) + showFrame());
    const QByteArray outer =
        sprite(10, 1,
               placeNamed(11, 1, "inner", 0, 0, clipScripts({{EventLoad, "trace('inner load');"}}, V))
                   + scriptTag("trace('outer frame');", V) + showFrame());
    const QByteArray events =
        clipScripts({{EventLoad, "trace('outer load');"}, {EventEnterFrame, "trace('outer ef');"}}, V);
    const QByteArray tags = inner + outer + scriptTag("trace('root 1');", V) + showFrame()
                            + placeNamed(10, 1, "o", 0, 0, events) + scriptTag("trace('root 2');", V) + showFrame()
                            + scriptTag("trace('root 3'); stop();", V) + showFrame();
    // The outer clip's load comes before what its first frame places.
    EXPECT_EQ(playedMovie(tags, 3, 3, V), QStringList({"root 1", "outer load", "inner load", "inner frame",
                                                       "outer frame", "root 2", "outer ef", "root 3"}));
}

TEST(Avm1ExecOrderRules, InitializeHandlersOfAFrameRunBeforeItsOtherActions)
{
    const QByteArray s = sprite(10, 1, showFrame());
    const QByteArray tags =
        s + placeNamed(10, 1, "a", 0, 0, clipScripts({{EventLoad, "trace('a load');"}}, V))
        + scriptTag("trace('root');", V)
        + placeNamed(10, 2, "b", 0, 0,
                     clipScripts({{EventInitialize, "trace('b initialize');"}, {EventLoad, "trace('b load');"}}, V))
        + showFrame();
    EXPECT_EQ(playedMovie(tags, 1, 1, V), QStringList({"b initialize", "a load", "root", "b load"}));
}

TEST(Avm1ExecOrderRules, IntervalsFallDueForEachWholePeriodPassedBetweenFrames)
{
    // Ten frames a second: a tick is 100 ms. The interval's calls come
    // before the frame's enterFrame, which counts the frames.
    struct Case {
        const char *period;
        int frames;
        QStringList traced;
    } cases[] = {
        // Due when its time has wholly passed: not on the tick that reaches it.
        {"100", 4, {"tick 2", "tick 3"}},
        {"30", 3, {"tick 1", "tick 1", "tick 1", "tick 2", "tick 2", "tick 2"}},
        // Shorter than 10 ms counts as 10 ms.
        {"1", 2, QStringList(9, QStringLiteral("tick 1"))},
        {"undefined", 3, {"undefined"}},
    };
    for (const Case &c : cases) {
        const QString code = QStringLiteral("f = 1; id = setInterval(function () { trace('tick ' + f); }, %1);"
                                            "if (typeof id != 'number') trace(typeof id);"
                                            "onEnterFrame = function () { f++; };")
                                 .arg(QLatin1String(c.period));
        EXPECT_EQ(playedAtTenFramesASecond(scriptTag(code, V) + showFrame(), 1, c.frames), c.traced)
            << "period " << c.period;
    }
}

TEST(Avm1ExecOrderRules, AClipTheTimelineRemovesHearsItAsThatTimelinesFrameComes)
{
    constexpr quint32 EventUnload = 0x4;
    const QByteArray still = sprite(10, 1, showFrame());
    const QByteArray b =
        sprite(11, 2, scriptTag("trace('b 1');", V) + showFrame() + scriptTag("trace('b 2');", V) + showFrame());
    const QByteArray tags =
        still + b + placeNamed(10, 1, "a", 0, 0, clipScripts({{EventUnload, "trace('a unload');"}}, V))
        + placeNamed(11, 2, "b") + showFrame() + remove(1) + scriptTag("trace('root 2');", V) + showFrame();
    // "b", made after "a", runs its frame before the root's frame takes "a" away.
    EXPECT_EQ(playedMovie(tags, 2, 2, V), QStringList({"b 1", "b 2", "a unload", "root 2"}));
}

TEST(Avm1ExecOrderRules, IntervalsRunBetweenFramesBeforeTheTimelinesMoveOn)
{
    // Ten frames a second; due after 150 ms, so on the tick from frame 2 to 3.
    struct Case {
        const char *what, *callback;
        QStringList traced;
    } cases[] = {
        {"the callback sees the frame before the tick's",
         "trace('tick at ' + _currentframe); clearInterval(id);", {"frame 1", "frame 2", "tick at 2", "frame 3"}},
        // A goto there runs its frame's actions before the timeline goes on from it.
        {"a goto in the callback", "clearInterval(id); gotoAndPlay(1);",
         {"frame 1", "frame 2", "frame 1", "frame 2"}},
    };
    for (const Case &c : cases) {
        const QString first = QStringLiteral("if (id == undefined) id = setInterval(function () { %1 }, 150);"
                                             "trace('frame ' + _currentframe);")
                                  .arg(QLatin1String(c.callback));
        const QByteArray tags = scriptTag(first, V) + showFrame() + scriptTag("trace('frame ' + _currentframe);", V)
                                + showFrame() + scriptTag("trace('frame ' + _currentframe);", V) + showFrame();
        EXPECT_EQ(playedAtTenFramesASecond(tags, 3, 3), c.traced) << c.what;
    }
}

TEST(Avm1ExecOrderRules, ActionsEndWhenACallTakesTheirClipAway)
{
    // The clip "m", made by the root's first frame, runs the code on its next frame.
    struct Case {
        const char *what, *code;
        QStringList traced;
    } cases[] = {
        {"its own removeMovieClip", "trace('before'); this.removeMovieClip(); trace('after');", {"before", "gone"}},
        {"a function that removes it", "trace('before'); _root.drop(); trace('after');", {"before", "gone"}},
        {"a call that leaves it", "trace('before'); _root.keep(); trace('after');", {"before", "after", "gone"}},
    };
    for (const Case &c : cases) {
        const QByteArray m = sprite(10, 2, showFrame() + scriptTag(QLatin1String(c.code), V) + showFrame())
                             + exportAssets({{10, "M"}});
        const QByteArray tags =
            m
            + scriptTag("function drop() { m.removeMovieClip(); } function keep() {}"
                        "attachMovie('M', 'm', 1); m.onUnload = function () { trace('gone'); };",
                        V)
            + showFrame() + scriptTag("if (typeof m == 'movieclip') m.removeMovieClip(); stop();", V) + showFrame();
        EXPECT_EQ(playedMovie(tags, 2, 2, V), c.traced) << c.what;
    }
}
