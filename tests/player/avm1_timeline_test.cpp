// Scripts on the timeline tree: sprite frame actions, targets and paths,
// clip properties, init actions, clip events, button actions and movie
// variables on paths.
#include "Avm1Support.h"

#include "player/SwfAvm1.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

// Sprite 10 ("mc" at depth 1 of the root, at x 100 twips): its frames' scripts.
QByteArray spriteTag(const QVector<QByteArray> &frames, int id = 10)
{
    QByteArray tags;
    for (const QByteArray &a : frames) {
        if (!a.isEmpty())
            tags += doAction(a);
        tags += showFrame();
    }
    return sprite(id, int(frames.size()), tags);
}

QByteArray rootFrames(const QVector<QByteArray> &frames, const QByteArray &defs, int version)
{
    QByteArray tags = defs;
    for (const QByteArray &a : frames) {
        if (!a.isEmpty())
            tags += doAction(a);
        tags += showFrame();
    }
    return movie(tags, 2000, 2000, int(frames.size()), version);
}

} // namespace

TEST(SwfAvm1Timeline, SpriteScriptsRunOnTheirClipBeforeTheirParents)
{
    for (int v : {6, 7, 8}) {
        const QByteArray defs = spriteTag({compiled("trace(\"mc1 \" + this._name); n = 1;", v),
                                           compiled("trace(\"mc2\"); stop();", v), compiled("trace(\"mc3\");", v)})
                                + placeNamed(10, 1, "mc", 100);
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(rootFrames({compiled("trace(\"root1\");", v),
                                            compiled("trace(mc.n); trace(mc._currentframe); stop();", v)},
                                           defs, v)));
        // Placed ahead of the root's script, the sprite runs its first frame first.
        EXPECT_EQ(r.out, QStringList({"mc1 mc", "root1"})) << v;
        p.advance(); // a clip that was there before runs its frame before its parent does
        EXPECT_EQ(r.out, QStringList({"mc1 mc", "root1", "mc2", "1", "2"})) << v;
        p.advance(); // the root stopped; the sprite stopped itself on its frame 2
        p.advance();
        EXPECT_EQ(r.out.size(), 5) << v;
        EXPECT_EQ(p.scriptError(), QString()) << v;
    }
}

TEST(SwfAvm1Timeline, TargetsPathsAndProperties)
{
    struct Case {
        QVector<int> versions;
        const char *script; // run on the root's second frame, "mc" holding v = 5
        QStringList traces;
    } cases[] = {
        {{6, 7, 8}, "trace(mc._x); mc._x = 30; trace(mc._x); trace(getProperty(\"mc\", _x));", {"5", "30", "30"}},
        {{6, 7, 8}, "setProperty(\"/mc\", _y, 7); trace(mc._y); mc._xscale = 200; trace(mc._xscale); trace(mc._rotation);",
         {"7", "200", "0"}},
        {{6, 7, 8}, "mc._rotation = 90; trace(Math.round(mc._rotation)); mc._alpha = 50; trace(mc._alpha);"
                    "mc._visible = false; trace(mc._visible);",
         {"90", "50", "false"}},
        {{6, 7, 8}, "trace(mc._target); trace(targetPath(mc)); trace(mc._name); trace(mc._totalframes); trace(_root._name);",
         {"/mc", "_level0.mc", "mc", "2", ""}},
        {{6, 7, 8}, "trace(eval(\"/mc:v\")); trace(eval(\"_root.mc.v\")); trace(_root.mc.v); trace(mc._parent == _root);",
         {"5", "5", "5", "true"}},
        {{6, 7, 8}, "tellTarget(\"mc\") { gotoAndStop(2); } trace(mc._currentframe); mc.prevFrame(); trace(mc._currentframe);",
         {"2", "1", "mc2"}}, // each goto queues its frame's actions: frame 2's run though frame 1 is reached
        {{6, 7, 8}, "mc.gotoAndStop(\"two\"); trace(mc._currentframe);", {"2", "mc2"}},
        // A with block's clip keeps what it has: a name it lacks is made on the timeline running.
        {{6, 7, 8}, "with (mc) { trace(v); v = v + 1; w = v + 1; } trace(mc.v); trace(mc.w); trace(w);",
         {"5", "6", "undefined", "7"}},
        {{6, 7, 8}, "set(\"/mc:v\", 9); trace(mc.v); mc.f = function () { return this._name; }; trace(mc.f());",
         {"9", "mc"}},
        {{6, 7, 8}, "duplicateMovieClip(\"mc\", \"copy\", 5); trace(copy._name); trace(copy.getDepth()); trace(typeof copy);"
                    "removeMovieClip(\"copy\"); trace(typeof copy);",
         {"copy", "5", "movieclip", "undefined"}},
        {{6, 7, 8}, "mc.duplicateMovieClip(\"same\", -16383); trace(typeof mc); trace(same._name);", // onto mc's own depth
         {"undefined", "same"}},
        {{6, 7, 8}, "trace(typeof mc); trace(mc); for (k in _root) { if (k == \"mc\") trace(\"listed\"); }",
         {"movieclip", "_level0.mc", "listed"}},
    };
    for (const Case &c : cases) {
        for (int v : c.versions) {
            QByteArray mcTags = doAction(compiled("v = 5; stop();", v)) + showFrame() + frameLabel("two")
                                + doAction(compiled("trace(\"mc2\");", v)) + showFrame();
            const QByteArray defs = sprite(10, 2, mcTags) + placeNamed(10, 1, "mc", 100)
                                    + doAction(compiled("stop();", v)) + showFrame();
            const QByteArray swf = movie(defs + doAction(compiled(c.script, v)) + showFrame(), 2000, 2000, 2, v);
            SwfPlayer p;
            Recorder r;
            r.attach(p);
            ASSERT_TRUE(p.loadBytes(swf)) << c.script;
            r.out.clear();
            p.setFrameNum(1);
            EXPECT_EQ(r.out, c.traces) << c.script << " (SWF " << v << ")";
            EXPECT_EQ(p.scriptError(), QString()) << c.script;
        }
    }
}

TEST(SwfAvm1Timeline, SlashPathsAndTellTargetInSwf4)
{
    const int v = 4;
    const QByteArray defs = spriteTag({compiled("v = 5; stop();", v), compiled("trace(\"mc2\");", v)})
                            + placeNamed(10, 1, "mc", 100);
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    ASSERT_TRUE(p.loadBytes(rootFrames({compiled("stop();", v),
                                        compiled("trace(eval(\"/mc:v\")); tellTarget(\"/mc\") { nextFrame(); }"
                                                 "trace(getProperty(\"/mc\", _currentframe)); set(\"/mc:v\", 7);"
                                                 "trace(eval(\"/mc:v\")); trace(eval(\"../mc:v\"));",
                                                 v)},
                                       defs, v)));
    r.out.clear();
    p.setFrameNum(1);
    // nextFrame's actions run once the frame's script ends; the root has no parent.
    EXPECT_EQ(r.out, QStringList({"5", "2", "7", "undefined", "mc2"}));
}

TEST(SwfAvm1Timeline, InitActionsRunFirstAndOnce)
{
    const int v = 8;
    const QByteArray defs = spriteTag({{}}) + initAction(10, compiled("trace(\"init\"); _global.shared = 3;", v));
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    ASSERT_TRUE(p.loadBytes(rootFrames({compiled("trace(\"frame \" + shared);", v), {}}, defs, v)));
    p.advance();
    p.advance(); // back on frame 1: its script again, not the init actions
    EXPECT_EQ(r.out, QStringList({"init", "frame 3", "frame 3"}));
}

TEST(SwfAvm1Timeline, ClipEventsAndHandlers)
{
    for (int v : {6, 8}) {
        const QByteArray events = clipActions({{0x1, compiled("trace(\"load \" + _name);", v)},
                                               {0x2, compiled("trace(\"enter\");", v)},
                                               {0x10, compiled("trace(\"down\");", v)}});
        const QByteArray defs = spriteTag({{}}) + placeNamed(10, 1, "mc", 0, 0, events);
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(rootFrames({compiled("mc.onEnterFrame = function () { trace(\"method\"); }; stop();", v)},
                                           defs, v)));
        EXPECT_EQ(r.out, QStringList({"load mc"})) << v;
        p.advance();
        EXPECT_EQ(r.out, QStringList({"load mc", "enter", "method"})) << v;
        p.pointerPress(QPointF(1, 1));
        EXPECT_EQ(r.out.last(), "down") << v;
    }
}

TEST(SwfAvm1Timeline, ButtonConditionsRunOnTheButtonsTimeline)
{
    const int v = 8;
    // A button of one square (up, over, down, hit) and two conditions.
    constexpr int OverUpToOverDown = 0x0004, OverDownToOverUp = 0x0008;
    const QByteArray btn = button2(30, 1,
                                   {{OverUpToOverDown, compiled("trace(\"press \" + this._name);", v)},
                                    {OverDownToOverUp, compiled("trace(\"release\"); gotoAndStop(2);", v)}});
    const QByteArray defs = rectShape(1, Qt::red, 0, 0, 1000, 1000) + btn + place(30, 1);
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    ASSERT_TRUE(p.loadBytes(rootFrames({compiled("stop();", v), compiled("trace(\"two\");", v)}, defs, v)));
    p.pointerMove(QPointF(10, 10));
    p.pointerPress(QPointF(10, 10));
    p.pointerRelease(QPointF(10, 10));
    EXPECT_EQ(r.out, QStringList({"press ", "release", "two"}));
    EXPECT_EQ(p.frameNum(), 1);
}

TEST(SwfAvm1Timeline, MovieVariablesOnPaths)
{
    const int v = 8;
    const QByteArray defs = spriteTag({compiled("score = 1; stop();", v)}) + placeNamed(10, 1, "mc");
    SwfPlayer p;
    ASSERT_TRUE(p.loadBytes(rootFrames({compiled("total = 10; stop();", v)}, defs, v)));
    EXPECT_EQ(p.getVariable("total"), "10");
    EXPECT_EQ(p.getVariable("/mc:score"), "1");
    EXPECT_EQ(p.getVariable("_root.mc.score"), "1");
    p.setVariable("_root.mc.score", "7");
    EXPECT_EQ(p.getVariable("/mc:score"), "7");
    p.setVariable("/:total", "11");
    EXPECT_EQ(p.getVariable("total"), "11");
    EXPECT_EQ(p.variables().value("total"), "11");
    EXPECT_EQ(p.getVariable("mc.missing"), QString());
}

TEST(SwfAvm1Timeline, DragFollowsThePointer)
{
    const int v = 8;
    const QByteArray defs = spriteTag({{}}) + placeNamed(10, 1, "mc");
    SwfPlayer p;
    ASSERT_TRUE(p.loadBytes(rootFrames({compiled("startDrag(\"mc\", true, 0, 0, 50, 50); stop();", v)}, defs, v)));
    p.pointerMove(QPointF(20, 30));
    EXPECT_EQ(p.getVariable("mc._x"), "20");
    EXPECT_EQ(p.getVariable("mc._y"), "30");
    p.pointerMove(QPointF(90, 90)); // kept inside its rectangle
    EXPECT_EQ(p.getVariable("mc._x"), "50");
}

TEST(SwfAvm1Timeline, DragLocksTheCentreForTheIntegerOneAlone)
{
    // The pointer is at (5, 5) as the drag starts, then at (20, 30): a
    // clip locked to it stands there, one not locked keeps its distance.
    const int v = 8;
    const QByteArray defs = spriteTag({{}}) + placeNamed(10, 1, "mc");
    const struct {
        const char *lock;
        const char *x;
    } rows[] = {{"true", "20"}, {"1", "20"}, {"\"1\"", "20"}, {"1.5", "20"}, {"2", "15"}, {"-1", "15"}, {"false", "15"}};
    for (const auto &row : rows) {
        SwfPlayer p;
        const QString drag = QStringLiteral("startDrag(\"mc\", %1); stop();").arg(QLatin1String(row.lock));
        ASSERT_TRUE(p.loadBytes(rootFrames({compiled("", v), compiled(drag, v)}, defs, v)));
        p.pointerMove(QPointF(5, 5));
        p.advance();
        p.pointerMove(QPointF(20, 30));
        EXPECT_EQ(p.getVariable("mc._x"), QString::fromLatin1(row.x)) << row.lock;
    }
}

TEST(SwfAvm1Timeline, IntervalsRunEachFrameUntilCleared)
{
    const int v = 8;
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    ASSERT_TRUE(p.loadBytes(rootFrames(
        {compiled("n = 0; id = setInterval(function (s) { n++; trace(s + n); if (n == 2) clearInterval(id); }, 0, \"i\");"
                  "o = {tick: function () { trace(\"m\"); clearInterval(id2); }}; id2 = setInterval(o, \"tick\", 0); stop();",
                  v)},
        {}, v)));
    for (int i = 0; i < 4; ++i)
        p.advance();
    EXPECT_EQ(r.out, QStringList({"i1", "m", "i2"}));
}

TEST(SwfAvm1Timeline, ClipsWithPointerHandlersActAsButtons)
{
    const int v = 8;
    // "mc" holds a 50 x 50 pixel square at the stage's corner.
    const QByteArray defs = rectShape(1, Qt::red, 0, 0, 1000, 1000) + sprite(10, 1, place(1, 1) + showFrame())
                            + placeNamed(10, 1, "mc");
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    ASSERT_TRUE(p.loadBytes(rootFrames({compiled("mc.onRollOver = function () { trace(\"over\"); };"
                                                 "mc.onRollOut = function () { trace(\"out\"); };"
                                                 "mc.onPress = function () { trace(\"press \" + this._name); };"
                                                 "mc.onRelease = function () { trace(\"release\"); };"
                                                 "mc.onReleaseOutside = function () { trace(\"outside\"); };"
                                                 "mc.onDragOut = function () { trace(\"drag out\"); };"
                                                 "mc.onDragOver = function () { trace(\"drag over\"); }; stop();",
                                                 v)},
                                       defs, v)));
    p.pointerMove(QPointF(80, 80));
    p.pointerMove(QPointF(10, 10));
    p.pointerPress(QPointF(10, 10));
    p.pointerRelease(QPointF(10, 10));
    // Held down, only the clip pressed hears the pointer: dragged off and
    // back, off again, and let go away from it (no roll out: it was left).
    p.pointerPress(QPointF(10, 10));
    p.pointerMove(QPointF(80, 80));
    p.pointerMove(QPointF(10, 10));
    p.pointerMove(QPointF(80, 80));
    p.pointerRelease(QPointF(80, 80));
    // Pressed beside it, dragged onto it and let go there: rolled over then.
    p.pointerPress(QPointF(80, 80));
    p.pointerMove(QPointF(10, 10));
    p.pointerRelease(QPointF(10, 10));
    EXPECT_EQ(r.out, QStringList({"over", "press mc", "release", "press mc", "drag out", "drag over", "drag out",
                                  "outside", "over"}));
}

TEST(SwfAvm1Timeline, RegisteredClassesAndAttachedClips)
{
    for (int v : {6, 8}) {
        Bits exports;
        exports.u16(1);
        exports.u16(10);
        exports.str("Ball");
        const QByteArray defs = spriteTag({compiled("trace(\"frame of \" + _name);", v)}) + tag(56, exports.out)
                                + initAction(10, compiled("_global.BallClass = function () { this.made = true; trace(\"ctor \" + this._name); };"
                                                          "BallClass.prototype = new MovieClip();"
                                                          "BallClass.prototype.kick = function () { return \"kicked \" + this._name; };"
                                                          "Object.registerClass(\"ball\", BallClass);",
                                                          v))
                                + placeNamed(10, 1, "b1");
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(rootFrames(
            {compiled("trace(b1.kick()); b2 = attachMovie(\"Ball\", \"b2\", 3, {speed: 4}); trace(b2.speed);"
                      "trace(b2.getDepth()); trace(b2 instanceof BallClass); trace(attachMovie(\"none\", \"x\", 4));"
                      "stop();",
                      v)},
            defs, v)));
        // An attached clip is constructed before attachMovie returns; b1,
        // placed ahead of the root's script, is constructed and runs first.
        EXPECT_EQ(r.out, QStringList({"ctor b1", "frame of b1", "kicked b1", "ctor b2", "4", "3", "true", "undefined",
                                      "frame of b2"}))
            << v;
        EXPECT_EQ(p.getVariable("b2.made"), "true") << v;
    }
}

TEST(SwfAvm1Timeline, DamagedEventRecordsAreCutWhereTheyBreak)
{
    const QByteArray trace = compiled("trace(\"ran\");", 8) + '\0';
    auto le32 = [](quint32 v) {
        Bits b;
        b.u32(v);
        return b.out;
    };
    // Clip actions: a record longer than what is left, a zero length, a key
    // press record with no key code, a header cut short.
    const QByteArray head = QByteArray(2, '\0') + le32(3);
    struct Case {
        const char *what;
        QByteArray record;
        int runs;
    } clipCases[] = {
        {"whole", head + le32(1) + le32(quint32(trace.size())) + trace + le32(0), 1},
        {"length beyond the end", head + le32(1) + le32(0xFFFFFFF0u) + trace, 0},
        {"zero length", head + le32(1) + le32(0) + le32(0), 1},
        {"key press without its code", head + le32(0x20001) + le32(0), 1},
        {"cut header", QByteArray(3, '\0'), 0},
    };
    for (const Case &c : clipCases) {
        const QVector<QByteArray> lists = SwfAvm1::clipEventActions(c.record, 8, 1);
        EXPECT_EQ(lists.size(), c.runs) << c.what;
        for (const QByteArray &l : lists)
            EXPECT_LE(l.size(), c.record.size()) << c.what;
    }
    // Button conditions: an offset past the end, an offset inside the header, none.
    auto cond = [&](int next, int flags, const QByteArray &body) {
        Bits b;
        b.u16(next);
        b.u16(flags);
        b.bytes(body);
        return b.out;
    };
    EXPECT_EQ(SwfAvm1::buttonActions(cond(0, 8, trace), true, 8).size(), 1);
    EXPECT_EQ(SwfAvm1::buttonActions(cond(0x7FFF, 8, trace), true, 8).size(), 1); // cut at the end
    EXPECT_EQ(SwfAvm1::buttonActions(cond(2, 8, trace), true, 8).size(), 0);
    EXPECT_EQ(SwfAvm1::buttonActions(QByteArray("\x01", 1), true, 8).size(), 0);
    EXPECT_EQ(SwfAvm1::buttonActions(trace, false, 8).size(), 1); // DefineButton: on release
    EXPECT_EQ(SwfAvm1::buttonActions(trace, false, 4).size(), 0);
}

TEST(SwfAvm1Timeline, KeysAndListeners)
{
    const int v = 8;
    const QByteArray events = clipActions({{0x40, compiled("trace(\"clip down \" + Key.getCode());", v)},
                                           {0x80, compiled("trace(\"clip up\");", v)}});
    // A button whose only condition is the key "a".
    const QByteArray defs = rectShape(1, Qt::red, 0, 0, 100, 100) + keyButton(30, {{'a', "a"}}, v) + place(30, 2)
                            + spriteTag({{}}) + placeNamed(10, 1, "mc", 0, 0, events);
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    ASSERT_TRUE(p.loadBytes(rootFrames(
        {compiled("k = {onKeyDown: function () { trace(\"listener \" + Key.getAscii() + \" \" + Key.isDown(65)); }};"
                  "Key.addListener(k); m = {onMouseDown: function () { trace(\"mouse listener\"); }};"
                  "Mouse.addListener(m); stop();",
                  v)},
        defs, v)));
    p.keyPress(65, 97);
    p.keyRelease(65, 97);
    p.pointerPress(QPointF(90, 90));
    EXPECT_EQ(r.out, QStringList({"clip down 65", "listener 97 true", "button a", "clip up", "mouse listener"}));
}

TEST(SwfAvm1Timeline, GoingBackKeepsClipsTheEarlierFramePlaced)
{
    // "mc" is placed on frame 1 and "late" on frame 2; frame 3 goes back to
    // frame 1 (and the root loops to it too): mc keeps its variables and does
    // not run its first frame again, while late is gone and made anew.
    for (int v : {6, 8}) {
        const QByteArray mc = spriteTag({compiled("trace(\"mc made\"); n = 1;", v)});
        const QByteArray late = spriteTag({compiled("trace(\"late made\");", v)}, 11);
        QByteArray tags = mc + late + placeNamed(10, 1, "mc", 0) + showFrame();
        tags += placeNamed(11, 2, "late", 0) + doAction(compiled("mc.n++; if (mc.n == 2) late.k = 1;", v)) + showFrame();
        tags += doAction(compiled("trace(mc.n); trace(late.k); gotoAndPlay(1);", v)) + showFrame();
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(movie(tags, 2000, 2000, 3, v)));
        p.advance();
        p.advance();
        EXPECT_EQ(r.out, QStringList({"mc made", "late made", "2", "1"})) << v;
        p.advance(); // frame 2 again: late is made again, without its variable
        EXPECT_EQ(r.out, QStringList({"mc made", "late made", "2", "1", "late made"})) << v;
        p.advance();
        EXPECT_EQ(r.out.mid(5), QStringList({"3", "undefined"})) << v;
        EXPECT_EQ(p.scriptError(), QString()) << v;
    }
}

TEST(SwfAvm1Timeline, TimeoutsRunOnceFromSwf8)
{
    for (int v : {7, 8}) {
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(rootFrames(
            {compiled("trace(typeof setTimeout); if (typeof setTimeout == \"function\") {"
                      "setTimeout(function (s) { trace(s); }, 0, \"once\");"
                      "var o = {m: function (s) { trace(s + ' ' + (this == o)); }}; setTimeout(o, 'm', 0, 'method');"
                      "var gone = setTimeout(function () { trace(\"cleared\"); }, 0); clearTimeout(gone); } stop();",
                      v)},
            {}, v)));
        for (int i = 0; i < 4; ++i)
            p.advance();
        EXPECT_EQ(r.out, v >= 8 ? QStringList({"function", "once", "method true"}) : QStringList({"undefined"})) << "SWF " << v;
    }
}

TEST(SwfAvm1Timeline, LocalConnectionCallsTheReceiverAtTheNextFrame)
{
    // A name is one receiver's (case-blind, no colon); send refuses LocalConnection's own
    // methods; at the next frame the sender's onStatus hears "status" and then the
    // receiver's method runs, or it hears "error" where no one listens.
    const int v = 8;
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    ASSERT_TRUE(p.loadBytes(rootFrames(
        {compiled("var r = new LocalConnection(); r.hello = function (a, b) { trace('hello ' + a + ' ' + b + ' ' + (this == r)); };"
                  "trace(r.connect('chan')); trace(r.connect('other')); var r2 = new LocalConnection();"
                  "trace(r2.connect('CHAN')); trace(r2.connect('a:b')); trace(r2.connect(5));"
                  "var s = new LocalConnection(); s.onStatus = function (info) { trace('status ' + info.level); };"
                  "trace(s.send('chan', 'hello', 1, 'two')); trace(s.send('nobody', 'hello')); trace(s.send('chan', 'send'));"
                  "trace(s.send('chan')); trace(r.domain()); trace('sent'); stop();",
                  v)},
        {}, v)));
    for (int i = 0; i < 3; ++i)
        p.advance();
    EXPECT_EQ(r.out, QStringList({"true", "false", "false", "false", "false", "true", "true", "false", "false",
                                  "localhost", "sent", "status status", "hello 1 two true", "status error"}));
    EXPECT_EQ(p.scriptError(), QString());
}

TEST(SwfAvm1Timeline, AClassMethodMovesItsOwnClipAndNotTheRoot)
{
    // The init code of class Ball extends MovieClip { function onEnterFrame() { _x += 2; } },
    // with the line naming its members, as the authoring side generates it.
    const QString classCode = QStringLiteral("if(!Ball){\n"
                                             "_global.Ball=function(){\nsuper();\n};\n"
                                             "_global.Ball.prototype.__proto__=MovieClip.prototype;\n"
                                             "_global.Ball.prototype.__constructor__=MovieClip;\n"
                                             "Object.registerClass(\"ball\",Ball);\n"
                                             "var v1=_global.Ball.prototype;\n"
                                             "v1.onEnterFrame=function() { _x += 2; trace(_x + \" \" + _root._x); };\n"
                                             "ASSetPropFlags(v1,null,1);\n"
                                             "#classmembers _x _y onEnterFrame\n"
                                             "}\n");
    for (int v : {6, 8}) {
        Bits exports;
        exports.u16(1);
        exports.u16(10);
        exports.str("ball");
        const QByteArray defs = spriteTag({QByteArray()}) + tag(56, exports.out) + initAction(10, compiled(classCode, v))
                                + placeNamed(10, 1, "b1");
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(rootFrames({QByteArray()}, defs, v)));
        // Frame by frame the instance moves on by 2 and the root stays where it is.
        double x = p.getVariable("b1._x").toDouble();
        for (int frame = 0; frame < 3; ++frame) {
            p.advance();
            EXPECT_EQ(p.getVariable("b1._x").toDouble(), x + 2) << v << " frame " << frame;
            x = p.getVariable("b1._x").toDouble();
            EXPECT_EQ(p.getVariable("_root._x"), QStringLiteral("0")) << v;
            ASSERT_FALSE(r.out.isEmpty()) << v;
            EXPECT_EQ(r.out.last(), QString::number(x) + QStringLiteral(" 0")) << v;
        }
    }
}
