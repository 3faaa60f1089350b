// Clips on timelines: sprites whose tags end early or go on past their
// header's frame count, the order their frame scripts run in, and which clip
// a target names when clips share a name.
#include "Avm1Support.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

QByteArray traceAction(const QString &text, int version)
{
    return compiled(QStringLiteral("trace(\"%1\");").arg(text), version);
}

// A sprite of the frames' scripts, each followed by a ShowFrame unless the
// frame is the unfinished last one; ended: with its End tag.
QByteArray spriteOf(int id, int headerFrames, const QVector<QByteArray> &frames, bool lastShown, bool ended)
{
    Bits b;
    b.u16(id);
    b.u16(headerFrames);
    for (qsizetype i = 0; i < frames.size(); ++i) {
        b.bytes(doAction(frames[i]));
        if (lastShown || i + 1 < frames.size())
            b.bytes(showFrame());
    }
    if (ended)
        b.bytes(tag(0, {}));
    return tag(39, b.out, true);
}

QStringList playFrames(const QByteArray &swf, int frames)
{
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    EXPECT_TRUE(p.loadBytes(swf));
    for (int i = 1; i < frames; ++i)
        p.advance();
    EXPECT_EQ(p.scriptError(), QString());
    return r.out;
}

} // namespace

TEST(SwfAvm1ClipTimeline, SpritesHaveTheFramesTheirTagsShow)
{
    const int v = 5;
    auto frames = [&](const char *name) {
        return QVector<QByteArray>{traceAction(QStringLiteral("%1 1").arg(name), v),
                                   traceAction(QStringLiteral("%1 2").arg(name), v)};
    };
    struct Case {
        const char *what;
        bool lastShown, ended;
        QStringList traces;
    };
    // Played over five frames; the header of each says one frame.
    const Case cases[] = {
        {"two shown frames and an End loop", true, true, {"s 1", "s 2", "s 1", "s 2", "s 1"}},
        {"tags after the last ShowFrame make a frame that holds", false, true, {"s 1", "s 2"}},
        {"shown frames without an End hold on the last", true, false, {"s 1", "s 2"}},
    };
    for (const Case &c : cases) {
        const QByteArray swf = movie(spriteOf(10, 1, frames("s"), c.lastShown, c.ended) + placeNamed(10, 1, "s")
                                         + showFrame(),
                                     2000, 2000, 1, v);
        EXPECT_EQ(playFrames(swf, 5), c.traces) << c.what;
    }
}

TEST(SwfAvm1ClipTimeline, NewClipsRunInTagOrderOldOnesLastPlacedFirst)
{
    const int v = 5;
    auto frames = [&](const char *name) {
        return QVector<QByteArray>{traceAction(QStringLiteral("%1 1").arg(name), v),
                                   traceAction(QStringLiteral("%1 2").arg(name), v)};
    };
    const QByteArray defs = spriteOf(10, 2, frames("a"), true, true) + spriteOf(11, 2, frames("b"), true, true)
                            + spriteOf(12, 2, frames("c"), true, true);
    const QByteArray swf = movie(defs + placeNamed(10, 1, "a") + doAction(traceAction("root 1", v))
                                     + placeNamed(11, 2, "b") + placeNamed(12, 3, "c") + showFrame()
                                     + doAction(traceAction("root 2", v)) + showFrame(),
                                 2000, 2000, 2, v);
    // A clip placed ahead of its parent's script runs its first frame first;
    // from the next frame on, every clip runs before its parent.
    EXPECT_EQ(playFrames(swf, 2), QStringList({"a 1", "root 1", "b 1", "c 1", "c 2", "b 2", "a 2", "root 2"}));
}

TEST(SwfAvm1ClipTimeline, TellTargetOfAClipNamesTheFirstClipOfItsName)
{
    const int v = 6;
    const QByteArray script = compiled(
        "var a = createEmptyMovieClip(\"twin\", 1); a.x = \"a\";"
        "var b = createEmptyMovieClip(\"twin\", 2); b.x = \"b\";"
        "var c = createEmptyMovieClip(\"other\", 3); c.x = \"c\";"
        "c.toString = function() { return \"twin\"; };"
        "tellTarget(b) { trace(x); } tellTarget(c) { trace(x); } trace(b.x);",
        v);
    // A clip is told by its path, never by its toString; the second clip of a
    // name is reached as the first, while its own members stay its own.
    EXPECT_EQ(playFrames(movie(doAction(script) + showFrame(), 2000, 2000, 1, v), 1),
              QStringList({"a", "c", "b"}));
}

TEST(SwfAvm1ClipTimeline, Swf4PathsAreSlashPathsFromALevel)
{
    const int v = 4;
    // Clip "a" at x 2 holds "child" at x 1; the root is at x 0.
    const QByteArray defs = sprite(10, 1, showFrame()) + sprite(11, 1, placeNamed(10, 1, "child", 20) + showFrame())
                            + placeNamed(11, 1, "a", 40);
    const struct {
        const char *path, *x; // x: "undefined" where the path names no clip
    } cases[] = {
        {"/", "0"}, {"//", "undefined"}, {"a", "2"}, {"a/", "2"}, {"a/..", "0"}, {"../a", "undefined"},
        {"a/child", "1"}, {"a.child", "undefined"}, {"a:child", "undefined"}, {"_level0", "0"}, {"_level0/a", "2"},
        {"_flash0/a", "2"}, {"_level0:a:child", "0"}, {"_level0:a/child", "undefined"}, {"/_level0", "undefined"},
        {"_level0/_level0", "undefined"}, {"_flash0..:", "0"}, {"_root", "undefined"}, {"this", "undefined"},
        {"_level9", "undefined"},
    };
    for (const auto &c : cases) {
        // GetProperty and tellTarget name the same clip.
        const QString script = QStringLiteral("trace(getProperty(\"%1\", _x)); tellTarget(\"%1\") { trace(_x); }")
                                   .arg(QLatin1String(c.path));
        const QByteArray swf = movie(defs + doAction(compiled(script, v)) + showFrame(), 2000, 2000, 1, v);
        EXPECT_EQ(playFrames(swf, 1), QStringList({c.x, c.x})) << c.path;
    }
}

TEST(SwfAvm1ClipTimeline, Swf4VariablesAreNamedAfterAColon)
{
    const int v = 4;
    const QByteArray script = compiled("n = 5; trace(eval(\"/:n\")); trace(eval(\"_level0:n\"));"
                                       "trace(eval(\":n\")); trace(eval(\"_level0.n\")); trace(eval(\"/.n\"));",
                                       v);
    EXPECT_EQ(playFrames(movie(doAction(script) + showFrame(), 2000, 2000, 1, v), 1),
              QStringList({"5", "5", "undefined", "undefined", "undefined"}));
}

TEST(SwfAvm1ClipTimeline, ASpriteHasNoMoreFramesThanAMovieCan)
{
    const int v = 6;
    QByteArray frames;
    constexpr int Shown = 70000; // past the 65535 a frame count can say
    for (int i = 0; i < Shown; ++i)
        frames += showFrame();
    const QByteArray swf = movie(sprite(10, 1, frames) + placeNamed(10, 1, "s")
                                     + doAction(compiled("trace(s._totalframes);", v)) + showFrame(),
                                 2000, 2000, 1, v);
    EXPECT_EQ(playFrames(swf, 1), QStringList({"65535"}));
}

// A morph's bounds at a ratio lie between its start and end bounds, in whole twips.
TEST(SwfAvm1ClipTimeline, AMorphsBoundsFollowItsRatio)
{
    // From a square at x 0..400 twips to one at x 1000..1400 (y 0..400).
    const QByteArray morph = movingSquareMorph(1);
    for (const auto &[ratio, xMin] : {std::pair{0, "0"}, std::pair{32768, "25"}, std::pair{65535, "50"}}) {
        Place3 p;
        p.charId = 1;
        p.ratio = ratio;
        const int v = 8;
        const char *script = "var r = mc.getBounds(mc); trace(r.xMin + ' ' + r.xMax); trace(mc._width);";
        const QByteArray tags = morph + sprite(10, 1, p.bytes() + showFrame()) + placeNamed(10, 1, "mc")
                                + doAction(compiled(script, v)) + showFrame();
        const QString bounds = QStringLiteral("%1 %2").arg(QLatin1String(xMin)).arg(QString::fromLatin1(xMin).toInt() + 20);
        EXPECT_EQ(playedMovie(tags, 1, 1, v), QStringList({bounds, QStringLiteral("20")})) << "ratio " << ratio;
    }
}

TEST(SwfAvm1ClipTimeline, GetInstanceAtDepthAnswersWhatHasAnObject)
{
    // From SWF 7 a clip and a text field are found at their depths (as
    // ToInt32 makes them); an empty depth and no depth answer undefined.
    const char *setUp = "createTextField(\"field\", 5, 0, 0, 10, 10); createEmptyMovieClip(\"holder\", 6);"
                        "holder.createEmptyMovieClip(\"inner\", 1); createEmptyMovieClip(\"zero\", 0);";
    const avm1test::TraceRow rows[] = {
        {"getInstanceAtDepth(5) == field", "true"},
        {"getInstanceAtDepth(5)._name", "field"},
        {"getInstanceAtDepth(6) == holder", "true"},
        {"holder.getInstanceAtDepth(1) == holder.inner", "true"},
        {"getInstanceAtDepth(6.7) == holder", "true"},
        {"getInstanceAtDepth(\"6\") == holder", "true"},
        {"getInstanceAtDepth(\"x\") == zero", "true"},
        {"getInstanceAtDepth(7)", "undefined"},
        {"holder.getInstanceAtDepth(6)", "undefined"},
        {"getInstanceAtDepth(-20000)", "undefined"},
        {"getInstanceAtDepth()", "undefined"},
    };
    avm1test::expectTraceRows(setUp, rows, std::size(rows), 7, 8);
    const avm1test::TraceRow before[] = {{"typeof getInstanceAtDepth(6)", "undefined"}};
    avm1test::expectTraceRows(setUp, before, std::size(before), 6, 6);
}

TEST(SwfAvm1ClipTimeline, GetInstanceAtDepthOfAShapeIsItsClip)
{
    // A shape has no object of its own: the clip that holds it answers.
    const int v = 8;
    const QByteArray swf = movie(rectShape(1, Qt::red, 0, 0, 100, 100) + place(1, 3)
                                     + doAction(compiled(QStringLiteral("trace(getInstanceAtDepth(3 - 16384) == this);"
                                                                        "trace(getInstanceAtDepth(4 - 16384));"),
                                                         v))
                                     + showFrame(),
                                 2000, 2000, 1, v);
    EXPECT_EQ(playFrames(swf, 1), QStringList({"true", "undefined"}));
}
