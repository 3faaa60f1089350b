// The timeline against scripts: once a script has moved, scaled, turned,
// faded or coloured a clip, the timeline's later PlaceObject tags leave its
// matrix and colour alone, when the timeline moves it, loops back to the
// frame that placed it, goes back by a goto, passes over frames by a goto
// forward, and inside a sprite. Visibility, filters and the name are no such
// hold: the timeline never sets visibility or a name on a clip it placed,
// and a rewind takes filters back to the placement's.
#include "Avm1Support.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr int ClipSprite = 10, Square = 1, HolderSprite = 20;
constexpr int PlacedX = 100, MovedX = 400; // twips: 5 and 20 pixels
constexpr int FullMultiplier = 256;

// Frame 2's move of the clip: a new matrix, a colour transform that keeps
// the colours, and the name the clip was placed with.
QByteArray moveTag()
{
    Bits b;
    b.u8(0x01 | 0x04 | 0x08 | 0x20);
    b.u16(1);
    matrix(b, 1, 1, 0, 0, MovedX, 0);
    cxform(b, {FullMultiplier, FullMultiplier, FullMultiplier, FullMultiplier}, {});
    b.str("mc");
    return tag(26, b.out, true);
}

enum class Road { Loop, GotoAndPlayBack, GotoAndStopForward, SpriteLoop };

const char *roadName(Road r)
{
    switch (r) {
    case Road::Loop: return "loop";
    case Road::GotoAndPlayBack: return "gotoAndPlay back";
    case Road::GotoAndStopForward: return "gotoAndStop forward";
    case Road::SpriteLoop: return "sprite loop";
    }
    return "";
}

// Three frames: the clip "mc" placed at 5 px on the first, moved to 20 px
// on the second, left as it is on the third; each frame traces the probe,
// the first runs the set-up once before it.
QByteArray timelineTags(Road road, const QString &setUp, const QString &probe, int version)
{
    const QString trace = QStringLiteral("trace(%1);").arg(probe);
    QString first = QStringLiteral("if (!done) { done = true; %1 }").arg(setUp) + trace;
    QString third = trace;
    if (road == Road::GotoAndStopForward)
        first += QStringLiteral("if (!went) { went = true; gotoAndStop(3); }");
    if (road == Road::GotoAndPlayBack)
        third += QStringLiteral("gotoAndPlay(1);");
    return placeNamed(ClipSprite, 1, "mc", PlacedX, 0) + doAction(compiled(first, version)) + showFrame()
           + moveTag() + doAction(compiled(trace, version)) + showFrame() + doAction(compiled(third, version))
           + showFrame();
}

// What the probe traces on the first frames the road shows.
QStringList played(Road road, const QString &setUp, const QString &probe, int version, qsizetype traces)
{
    const QByteArray definitions =
        rectShape(Square, Qt::red, 0, 0, 400, 400) + sprite(ClipSprite, 1, place(Square, 1) + showFrame());
    QByteArray swf;
    if (road == Road::SpriteLoop) {
        swf = movie(definitions + sprite(HolderSprite, 3, timelineTags(road, setUp, probe, version))
                        + placeNamed(HolderSprite, 1, "holder") + showFrame(),
                    2000, 2000, 1, version);
    } else {
        // A fourth frame the goto back never lets the movie reach.
        const QByteArray tags = definitions + timelineTags(road, setUp, probe, version);
        swf = road == Road::GotoAndPlayBack ? movie(tags + showFrame(), 2000, 2000, 4, version)
                                            : movie(tags, 2000, 2000, 3, version);
    }
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    EXPECT_TRUE(p.loadBytes(swf)) << p.lastError().toStdString();
    for (int tick = 0; tick < 8 && r.out.size() < traces; ++tick)
        p.advance();
    EXPECT_EQ(p.scriptError(), QString());
    return r.out.mid(0, traces);
}

struct Row {
    const char *setUp;
    const char *probe;
    int firstVersion;
    // Frames 1, 2, 3, 1 again, 2 again (loops and gotos back) ...
    QStringList loop;
    // ... and frame 1, then frame 3 reached by gotoAndStop(3).
    QStringList forward;
};

const QStringList placedMoved = {"5", "20", "20", "5", "20"};

const Row Rows[] = {
    // Nothing set: the timeline moves the clip and puts it back.
    {"", "mc._x", 5, placedMoved, {"5", "20"}},
    {"", "mc._alpha", 5, {"100", "100", "100", "100", "100"}, {"100", "100"}},
    // Position, scale, rotation, alpha and size hold.
    {"mc._x = 50;", "mc._x", 5, {"50", "50", "50", "50", "50"}, {"50", "50"}},
    {"mc._y = 30;", "mc._y", 5, {"30", "30", "30", "30", "30"}, {"30", "30"}},
    {"mc._y = 30;", "mc._x", 5, {"5", "5", "5", "5", "5"}, {"5", "5"}},
    {"mc._xscale = 200;", "mc._xscale", 5, {"200", "200", "200", "200", "200"}, {"200", "200"}},
    {"mc._yscale = 50;", "mc._yscale", 5, {"50", "50", "50", "50", "50"}, {"50", "50"}},
    {"mc._rotation = 45;", "mc._rotation", 5, {"45", "45", "45", "45", "45"}, {"45", "45"}},
    {"mc._width = 60;", "mc._width", 5, {"60", "60", "60", "60", "60"}, {"60", "60"}},
    {"mc._alpha = 50;", "mc._alpha", 5, {"50", "50", "50", "50", "50"}, {"50", "50"}},
    {"mc._alpha = 50;", "mc._x", 5, {"5", "5", "5", "5", "5"}, {"5", "5"}},
    // The colour set through Color holds, and holds the position too.
    {"new Color(mc).setRGB(0xFF0000);", "new Color(mc).getRGB()", 5,
     {"16711680", "16711680", "16711680", "16711680", "16711680"}, {"16711680", "16711680"}},
    {"new Color(mc).setTransform({ra: 50});", "mc._x", 5, {"5", "5", "5", "5", "5"}, {"5", "5"}},
    {"new Color(mc).setTransform(5);", "mc._x", 5, {"5", "5", "5", "5", "5"}, {"5", "5"}},
    {"mc.transform.colorTransform = new flash.geom.ColorTransform(1, 1, 1, 1, 255, 0, 0, 0);",
     "mc.transform.colorTransform.redOffset", 8, {"255", "255", "255", "255", "255"}, {"255", "255"}},
    // Visibility stays as the script left it, and the timeline still moves the clip.
    {"mc._visible = false;", "mc._visible", 5, {"false", "false", "false", "false", "false"}, {"false", "false"}},
    {"mc._visible = false;", "mc._x", 5, placedMoved, {"5", "20"}},
    // Filters: a move without filters keeps them, a rewind takes them back
    // to the placement's (none); the clip still moves.
    {"mc.filters = [new flash.filters.BlurFilter()];", "mc.filters.length", 8, {"1", "1", "1", "0", "0"},
     {"1", "1"}},
    {"mc.filters = [new flash.filters.BlurFilter()];", "mc._x", 8, placedMoved, {"5", "20"}},
    // A name a script gave stays: the move's own name is not taken.
    {"mc._name = \"ball\";", "ball._name", 5, {"ball", "ball", "ball", "ball", "ball"}, {"ball", "ball"}},
    {"mc._name = \"ball\";", "ball._x", 5, placedMoved, {"5", "20"}},
};

} // namespace

TEST(SwfAvm1ScriptTransformRules, TheTimelineLeavesWhatAScriptSetAloneOnEveryRoad)
{
    for (const Row &row : Rows)
        for (int version = std::max(row.firstVersion, kFirstTableVersion); version <= kLastTableVersion; ++version)
            for (Road road : {Road::Loop, Road::GotoAndPlayBack, Road::GotoAndStopForward, Road::SpriteLoop}) {
                const QStringList &want = road == Road::GotoAndStopForward ? row.forward : row.loop;
                EXPECT_EQ(played(road, QString::fromUtf8(row.setUp), QString::fromUtf8(row.probe), version,
                                 want.size()),
                          want)
                    << row.setUp << " / " << row.probe << ", SWF " << version << ", " << roadName(road);
            }
}

TEST(SwfAvm1ScriptTransformRules, AClipASwapPutAsideStaysWhereTheScriptLeftIt)
{
    // swapDepths takes the clip off the timeline's depth: the timeline's
    // move at depth 1 finds nothing, and the loop places a new clip there.
    for (int version = 6; version <= kLastTableVersion; ++version) {
        const QStringList out = played(Road::Loop, QStringLiteral("mc._x = 50; mc.swapDepths(10); kept = mc;"),
                                       QStringLiteral("kept._x + \" \" + kept.getDepth()"), version, 5);
        EXPECT_EQ(out, QStringList({"50 10", "50 10", "50 10", "50 10", "50 10"})) << "SWF " << version;
    }
}

TEST(SwfAvm1ScriptTransformRules, TheRewindPutsAnUntouchedClipBackAsItsTagsShowItThere)
{
    // Placed at 5 px without a colour transform, tinted red by a move on
    // frame 2, moved to 20 px on frame 3: going back to frame 2 gives the
    // placement's matrix with the tint, back to frame 1 no tint at all.
    const int version = 8;
    Bits tint;
    tint.u8(0x01 | 0x08);
    tint.u16(1);
    cxform(tint, {}, {255, 0, 0, 0});
    Bits move;
    move.u8(0x01 | 0x04);
    move.u16(1);
    matrix(move, 1, 1, 0, 0, MovedX, 0);
    const QString state = QStringLiteral("trace(mc.transform.colorTransform.redOffset + \" \" + mc._x);");
    const QByteArray tags =
        rectShape(Square, Qt::red, 0, 0, 400, 400) + sprite(ClipSprite, 1, place(Square, 1) + showFrame())
        + placeNamed(ClipSprite, 1, "mc", PlacedX, 0) + showFrame() + tag(26, tint.out, true) + showFrame()
        + tag(26, move.out, true)
        + doAction(compiled(
            state + QStringLiteral("gotoAndStop(2);") + state + QStringLiteral("gotoAndStop(1);") + state, version))
        + showFrame();
    constexpr int Frames = 3;
    EXPECT_EQ(playedMovie(tags, Frames, Frames, version), QStringList({"255 20", "255 5", "0 5"}));
}

TEST(SwfAvm1ScriptTransformRules, PlaceObject3sVisibilityCountsFromSwf11AndItsClipEventsStillRun)
{
    // The clip placed hidden, with a background colour, and a load handler after both.
    for (int version : {8, 10, 11, 15}) {
        Bits b;
        b.u8(0x02 | 0x20 | 0x80); // a character, a name, clip actions
        b.u8(0x20 | 0x40);        // visibility, background colour
        b.u16(1);
        b.u16(ClipSprite);
        b.str("mc");
        b.u8(0); // hidden
        b.u32(0xFF0000FFu);
        b.bytes(clipActions({{0x01, compiled(QStringLiteral("trace(\"loaded \" + this._visible);"), version)}}));
        const QByteArray swf = movie(rectShape(Square, Qt::red, 0, 0, 400, 400)
                                         + sprite(ClipSprite, 1, place(Square, 1) + showFrame())
                                         + tag(70, b.out, true) + showFrame(),
                                     2000, 2000, 1, version);
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(swf)) << p.lastError().toStdString();
        EXPECT_EQ(r.out, QStringList({version >= 11 ? "loaded false" : "loaded true"})) << "SWF " << version;
    }
}
