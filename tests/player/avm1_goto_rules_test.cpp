// What a goto does to a timeline: the frames it passes over change the
// display list only by what they add up to; the clips it makes run their
// first frames around the reached frame's actions; a goto past the last
// frame shows the last without running its actions; nextFrame and
// prevFrame at either end leave the clip as it is. Also how clips a script
// makes or trades take what they are given (swaps, init objects).
#include "Avm1Support.h"
#include "ExportAssets.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr quint32 EventLoad = 0x1;
constexpr int V = 6;

QByteArray loadTrace(const QString &text)
{
    return clipScripts({{EventLoad, QStringLiteral("trace('%1');").arg(text)}}, V);
}

} // namespace

TEST(Avm1GotoRules, ClipsAGotoMakesRunAroundTheReachedFramesActions)
{
    const QByteArray s = sprite(10, 1, showFrame());
    // Frame 2 places "early"; frame 3 a clip without a name, which frame 4
    // removes; frame 4 places "onFrame" ahead of its script, and another
    // clip without a name, named by how many such clips were made before.
    const QByteArray tags = s + scriptTag("gotoAndStop(4);", V) + showFrame()
                            + placeNamed(10, 1, "early", 0, 0, loadTrace("early load")) + showFrame() + place(10, 2)
                            + showFrame() + remove(2) + placeNamed(10, 3, "onFrame", 0, 0, loadTrace("onFrame load"))
                            + place(10, 4) + scriptTag("trace('frame 4 ' + early + ' ' + instance1._name);", V)
                            + showFrame();
    EXPECT_EQ(playedMovie(tags, 4, 2, V),
              QStringList({"early load", "frame 4 _level0.early instance1", "onFrame load"}));
}

TEST(Avm1GotoRules, AGotoPastTheLastFrameShowsItWithoutItsActions)
{
    struct Case {
        const char *frame;
        QStringList traced;
    } cases[] = {
        // The reached frame's actions run after the script that went there.
        {"2", {"2", "last frame ran"}},
        {"9", {"2"}},
    };
    for (const Case &c : cases) {
        const QByteArray tags = scriptTag(QStringLiteral("gotoAndStop(%1); trace(_currentframe);").arg(c.frame), V)
                                + showFrame() + scriptTag("trace('last frame ran');", V) + showFrame();
        EXPECT_EQ(playedMovie(tags, 2, 1, V), c.traced) << "gotoAndStop(" << c.frame << ")";
    }
}

TEST(Avm1GotoRules, NextAndPrevFrameAtTheEndsLeaveTheClipPlaying)
{
    struct Case {
        const char *what, *code;
        QStringList traced;
    } cases[] = {
        // On the last frame nextFrame does nothing: the root plays on and loops.
        {"nextFrame on the last frame", "if (_currentframe == 2 && !done) { done = true; nextFrame(); }",
         {"1", "2", "1", "2"}},
        {"prevFrame on the first frame", "if (_currentframe == 1 && !done) { done = true; prevFrame(); }",
         {"1", "2", "1", "2"}},
        // Inside the timeline nextFrame goes on one frame and stops there.
        {"nextFrame inside", "if (_currentframe == 1 && !done) { done = true; nextFrame(); }", {"1", "2"}},
    };
    for (const Case &c : cases) {
        const QByteArray tags =
            scriptTag(QStringLiteral("trace(_currentframe); %1").arg(QLatin1String(c.code)), V) + showFrame()
            + scriptTag(QStringLiteral("trace(_currentframe); %1").arg(QLatin1String(c.code)), V) + showFrame();
        EXPECT_EQ(playedMovie(tags, 2, 4, V), c.traced) << c.what;
    }
}

TEST(Avm1GotoRules, AClipSentOnBeforeItsFrameRanRunsBothFrames)
{
    const QByteArray two =
        sprite(10, 2, scriptTag("trace('one');", V) + showFrame() + scriptTag("trace('two');", V) + showFrame())
        + exportAssets({{10, "Two"}});
    struct Case {
        const char *what, *code;
        QStringList traced;
    } cases[] = {
        {"a clip attached, then sent on", "attachMovie('Two', 'm', 1).gotoAndStop(2); trace('root');",
         {"root", "one", "two"}},
        {"a clip sent on twice", "var m = attachMovie('Two', 'm', 1); m.gotoAndStop(2); m.gotoAndStop(1);",
         {"one", "two", "one"}},
        {"past its last frame: its own first frame still runs",
         "attachMovie('Two', 'm', 1).gotoAndStop(5); trace('root');", {"root", "one"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(playedMovie(two + scriptTag(QLatin1String(c.code), V) + showFrame(), 1, 1, V), c.traced) << c.what;
}

TEST(Avm1GotoRules, TheTimelineMovesNeitherClipASwapTraded)
{
    // PlaceObject2 moving what stands at depth 1 to x 100.
    Bits move;
    move.u8(0x01 | 0x04);
    move.u16(1);
    matrix(move, 1, 1, 0, 0, 2000, 0);
    const QByteArray s = sprite(10, 1, showFrame());
    struct Case {
        const char *what, *code;
        QStringList traced;
    } cases[] = {
        {"the clip displaced to depth 1", "a.swapDepths(b);", {"a 0 b 0"}},
        {"a swap to a clip's own depth changes nothing", "a.swapDepths(a.getDepth());", {"a 100 b 0"}},
    };
    for (const Case &c : cases) {
        const QByteArray tags = s + placeNamed(10, 1, "a") + placeNamed(10, 2, "b")
                                + scriptTag(QLatin1String(c.code), V) + showFrame() + tag(26, move.out)
                                + scriptTag("trace('a ' + a._x + ' b ' + b._x); stop();", V) + showFrame();
        EXPECT_EQ(playedMovie(tags, 2, 2, V), c.traced) << c.what;
    }
}

TEST(Avm1GotoRules, AnInitObjectGoesOntoANewClipAsAForInLoopMeetsIt)
{
    const QByteArray defs = sprite(10, 1, showFrame()) + sprite(11, 1, showFrame())
                            + exportAssets({{10, "Plain"}, {11, "Classed"}})
                            + initAction(11, compiled("_global.C = function () {}; C.prototype = new MovieClip();"
                                                      "Object.registerClass('Classed', C);",
                                                      V));
    const QString names = QStringLiteral("function names(o) { var s = ''; for (var k in o)"
                                         " if (k == 'a' || k == 'b') s += k; return s; }");
    struct Case {
        const char *what, *code;
        const char *traced;
    } cases[] = {
        {"the object itself", "trace(names({a: 1, b: 2}));", "ab"},
        // Set newest first, so a loop over the clip meets them the other way.
        {"a clip without a class", "trace(names(attachMovie('Plain', 'm', 1, {a: 1, b: 2})));", "ba"},
        {"a clip of a registered class", "trace(names(attachMovie('Classed', 'm', 1, {a: 1, b: 2})));", "ab"},
        {"a copy", "var p = attachMovie('Plain', 'p', 1); trace(names(p.duplicateMovieClip('q', 2, {a: 1, b: 2})));",
         "ba"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(playedMovie(defs + scriptTag(names + QLatin1String(c.code), V) + showFrame(), 1, 1, V),
                  QStringList({QLatin1String(c.traced)}))
            << c.what;
}

TEST(Avm1GotoRules, ACopyOfAClipOfARegisteredClassIsBuiltAtOnce)
{
    constexpr quint32 EventConstruct = 0x40000;
    const QByteArray defs =
        sprite(11, 1, showFrame()) + exportAssets({{11, "Classed"}})
        + initAction(11, compiled("_global.Klass = function () { trace('ctor ' + this._name); };"
                                  "Klass.prototype = new MovieClip(); Object.registerClass('Classed', Klass);",
                                  V))
        + placeNamed(11, 1, "c", 0, 0, clipScripts({{EventConstruct, "trace('construct ' + _name);"}}, V));
    struct Case {
        const char *what, *code;
        QStringList traced;
    } cases[] = {
        {"duplicateMovieClip as a method", "c.duplicateMovieClip('d', 2); trace('after');"},
        {"duplicateMovieClip as a function", "duplicateMovieClip(c, 'd', 2); trace('after');"},
    };
    for (const Case &c : cases)
        // The placed clip hears its construct handler, then its class; the
        // copy's constructor runs in the call, and the copy hears no handler.
        EXPECT_EQ(playedMovie(defs + scriptTag(QLatin1String(c.code), V) + showFrame(), 1, 1, V),
                  QStringList({"construct c", "ctor c", "ctor d", "after"}))
            << c.what;
}
