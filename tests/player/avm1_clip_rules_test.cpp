// Movie clip properties and the MovieClip class by SWF version: every
// property written with every kind of value and read back, through clip
// references, path strings and property numbers; the names and paths clips
// answer with; and the argument rules of the MovieClip methods.
#include "Avm1Support.h"

#include <cmath>
#include <cstring>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

// Twips of the fixture's pieces.
constexpr int kBoxWidth = 2000, kBoxHeight = 1000; // 100 x 50 pixels
constexpr int kHolderX = 400, kHolderY = 600;       // 20, 30 pixels
constexpr int kInnerX = 200, kInnerY = 200;         // 10, 10 pixels

enum Id { BoxShape = 1, Box = 2, Empty = 3, Holder = 4 };

QByteArray exports()
{
    Bits b;
    b.u16(2);
    b.u16(Box);
    b.str("box");
    b.u16(Empty);
    b.str("empty");
    return tag(56, b.out);
}

// The stage: "a" (20, 30) holds "b" (10, 10), a box of three frames (the
// second labelled "two") drawing a 100 x 50 rectangle; "e" is an empty clip.
QByteArray fixture(const QString &script, int version)
{
    const QByteArray defs = rectShape(BoxShape, Qt::red, 0, 0, kBoxWidth, kBoxHeight)
                            + sprite(Box, 3, place(BoxShape, 1) + showFrame() + frameLabel("two") + showFrame()
                                                 + showFrame())
                            + sprite(Empty, 1, showFrame())
                            + sprite(Holder, 1, placeNamed(Box, 1, "b", kInnerX, kInnerY) + showFrame()) + exports();
    return movie(defs + placeNamed(Holder, 1, "a", kHolderX, kHolderY) + placeNamed(Empty, 2, "e")
                     + doAction(compiled(script, version)) + showFrame(),
                 8000, 8000, 1, version);
}

QStringList played(const QString &script, int version)
{
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    EXPECT_TRUE(p.loadBytes(fixture(script, version)));
    EXPECT_EQ(p.scriptError(), QString()) << script.toStdString();
    return r.out;
}

// One expression and what it traces in SWF 5, 6, 7 and 8.
using Row = ByVersionRow;

// Each row in a fresh stage of each version: the set-up, then the row's trace.
template <size_t N> void expectRows(const char *setUp, const Row (&rows)[N])
{
    for (int version = kFirstTableVersion; version <= kLastTableVersion; ++version)
        for (const Row &row : rows) {
            const QString script = QString::fromUtf8(setUp) + QStringLiteral("trace(%1);").arg(QString::fromUtf8(row.expr));
            const QStringList out = played(script, version);
            ASSERT_EQ(out.size(), 1) << row.expr << " in SWF " << version << ": " << out.join(u'|').toStdString();
            EXPECT_EQ(out[0], QString::fromUtf8(row.traced[version - kFirstTableVersion])) << row.expr << " in SWF " << version;
        }
}

// The same text in every version.
#define ALL(t) {t, t, t, t}

TEST(Avm1ClipRules, PropertiesReadBackAsFlashPlayerKeepsThem)
{
    const Row rows[] = {
        // Positions are whole twips, cut toward zero; what does not fit in 32 bits is the lowest integer.
        {"(a._x = 12.34, a._x)", ALL("12.3")},
        {"(a._x = -0.07, a._x)", ALL("-0.05")},
        {"(a._y = \"5\", a._y)", ALL("5")},
        {"(a._y = true, a._y)", ALL("1")},
        {"(a._x = 1e12, a._x)", ALL("-107374182.4")},
        {"(a._x = -Infinity, a._x)", ALL("-107374182.4")},
        // Not a number leaves the property as it was: text that is none, NaN, undefined, null, objects.
        {"(a._x = \"5px\", a._x)", ALL("20")},
        {"(a._y = NaN, a._y)", ALL("30")},
        {"(a._x = undefined, a._x)", ALL("20")},
        {"(a._y = null, a._y)", ALL("30")},
        {"(a._x = {}, a._x)", ALL("20")},
        {"(a._x = {valueOf: function() { return 7; }}, a._x)", ALL("7")},
        // Rotation comes back within -180..180.
        {"(a._rotation = 190, a._rotation)", ALL("-170")},
        {"(a._rotation = -190, a._rotation)", ALL("170")},
        {"(a._rotation = 540, a._rotation)", ALL("180")},
        {"(a._rotation = 360, a._rotation)", ALL("0")},
        {"(a._rotation = -180, a._rotation)", ALL("-180")},
        {"(a._rotation = Infinity, a._rotation)", ALL("NaN")},
        // Negative scales flip the clip; its size stays positive.
        {"(a._xscale = -50, a._xscale + \" \" + a._width)", ALL("-50 50")},
        {"(a._yscale = -200, a._yscale + \" \" + a._height)", ALL("-200 100")},
        {"(a._xscale = 0, a._xscale + \" \" + a._width)", ALL("0 0")},
        {"(a._xscale = Infinity, a._xscale)", ALL("Infinity")},
        // Alpha is kept in 1/256 steps, cut toward zero, and never clamped.
        {"(a._alpha = 150, a._alpha)", ALL("150")},
        {"(a._alpha = -20, a._alpha)", ALL("-19.921875")},
        {"(a._alpha = 10, a._alpha)", ALL("9.765625")},
        {"(a._alpha = \"abc\", a._alpha)", ALL("100")},
        {"(a._alpha = Infinity, a._alpha)", ALL("0")},
        // Visibility takes a number: text is read as one, in every version.
        {"(a._visible = \"1\", a._visible)", ALL("true")},
        {"(a._visible = \"0\", a._visible)", ALL("false")},
        {"(a._visible = \"true\", a._visible)", ALL("true")},
        {"(a._visible = \"\", a._visible)", ALL("true")},
        {"(a._visible = 0, a._visible)", ALL("false")},
        {"(a._visible = -5, a._visible)", ALL("true")},
        // Sizes scale the contents; an empty clip has none and keeps its scale.
        {"(a._width = 50, a._width + \" \" + a._xscale)", ALL("50 50")},
        {"(a._height = 200, a._height + \" \" + a._yscale)", ALL("200 400")},
        {"e._width + \" \" + e._height", ALL("0 0")},
        {"(e._width = 50, e._width + \" \" + e._xscale)", ALL("0 100")},
        // Read-only properties ignore what is written.
        {"(a.b._currentframe = 3, a.b._currentframe)", ALL("1")},
        {"(a.b._totalframes = 9, a.b._totalframes)", ALL("3")},
        {"(a.b._framesloaded = 9, a.b._framesloaded)", ALL("3")},
        {"(a._target = \"x\", a._target)", ALL("/a")},
        {"(a._url = \"x\", a._url == _root._url)", ALL("true")},
        {"(a._droptarget = \"x\", a._droptarget)", ALL("")},
        {"(a._xmouse = 5, a._xmouse == _xmouse - 20)", ALL("true")},
        // The player-wide ones: quality by name or number, the sound buffer as an integer.
        {"(a._quality = \"low\", _root._quality + \" \" + a._highquality)", ALL("LOW 0")},
        {"(a._quality = \"bad\", a._quality)", ALL("HIGH")},
        {"(a._highquality = 2, a._quality)", ALL("BEST")},
        {"(a._highquality = -5, a._highquality)", ALL("1")},
        {"(a._soundbuftime = 1.5, a._soundbuftime)", ALL("1")},
        {"(a._soundbuftime = Infinity, a._soundbuftime)", ALL("-2147483648")},
        // The focus rectangle: a number below SWF 6; from SWF 6 each clip's own, null until set.
        {"a._focusrect", {"1", "null", "null", "null"}},
        {"(a._focusrect = 0, a._focusrect)", {"0", "false", "false", "false"}},
        {"(a._focusrect = \"abc\", a._focusrect)", {"1", "false", "true", "true"}},
        // Names are text: NaN is "0" from SWF 7; undefined is empty text below SWF 7.
        {"(a.b._name = 5, typeof a.b + \" \" + a[\"5\"]._name)", ALL("undefined 5")},
        {"(a.b._name = NaN, a.b._name + \"|\" + a[\"0\"]._name + \"|\" + a[\"NaN\"]._name)",
         {"||NaN", "||NaN", "undefined|0|undefined", "undefined|0|undefined"}},
    };
    expectRows("", rows);
}

TEST(Avm1ClipRules, PathsReachTheSameClip)
{
    const Row rows[] = {
        {"getProperty(\"/a/b\", _x)", ALL("10")},
        {"getProperty(\"/a/b/\", _name)", ALL("b")},
        {"getProperty(\"_root.a\", _y)", ALL("30")},
        {"getProperty(\"_level0.a.b\", _name)", ALL("b")},
        {"getProperty(\"a/b/..\", _name)", ALL("a")},
        {"getProperty(a.b, _target)", ALL("/a/b")},
        {"getProperty(\"nothere\", _x)", ALL("undefined")},
        // Empty text is the timeline the script runs on; a number names no clip.
        {"(_x = 4, getProperty(\"\", _x))", ALL("4")},
        {"getProperty(5, _x)", ALL("undefined")},
        {"getProperty({}, _x)", ALL("undefined")},
        {"getProperty(\"/a/nothere\", _name)", ALL("undefined")},
        {"(setProperty(\"/a/b\", _x, 5), a.b._x)", ALL("5")},
        {"(setProperty(\"_root.a.b\", _alpha, 50), getProperty(\"/a/b\", _alpha))", ALL("50")},
        {"(setProperty(a.b, _rotation, 90), a.b._rotation)", ALL("90")},
        {"(setProperty(\"nothere\", _x, 5), a._x)", ALL("20")},
        // Properties are found whatever the case of their names.
        {"a._X + \" \" + a._NAME", ALL("20 a")},
    };
    expectRows("", rows);
    // tellTarget reaches a clip by a path, and paths from there go on from it.
    const Row told[] = {
        {"a.b._x + \" \" + a._alpha", ALL("3 50")},
    };
    expectRows("tellTarget(\"/a/b\") { _x = 3; } tellTarget(\"a\") { _alpha = getProperty(\"../e\", _xscale) / 2; }",
               told);
}

TEST(Avm1ClipRules, Swf4ReadsAndWritesPropertiesThroughSlashPaths)
{
    // SWF 4 has no NaN and no booleans: text that is no number writes 0, and
    // visibility reads as 1 or 0.
    const ScriptTrace rows[] = {
        {"setProperty(\"/a\", _x, \"12\"); trace(getProperty(\"/a\", _x));", "12"},
        {"setProperty(\"/a\", _x, \"abc\"); trace(getProperty(\"/a\", _x));", "0"},
        {"setProperty(\"/a/b\", _alpha, 50); trace(getProperty(\"/a/b\", _alpha));", "50"},
        {"setProperty(\"/a\", _visible, 0); trace(getProperty(\"/a\", _visible));", "0"},
        {"trace(getProperty(\"/a\", _visible));", "1"},
        {"setProperty(\"/a\", _rotation, 270); trace(getProperty(\"/a\", _rotation));", "-90"},
        {"setProperty(\"/a/b\", _name, \"z\"); trace(getProperty(\"/a/z\", _target));", "/a/z"},
        {"trace(getProperty(\"/a/b\", _totalframes) + getProperty(\"/a/b\", _currentframe));", "4"},
    };
    expectScriptTraces({}, rows, 4, 4, played);
}

// Pushes the target and the property number by hand, then GetProperty and
// trace, so numbers the compiler would never write reach the player.
QByteArray rawGetProperty(const char *target, double index)
{
    Bits push;
    push.u8(0);
    push.str(target);
    push.u8(6); // a double, its high word first
    quint64 bits;
    std::memcpy(&bits, &index, sizeof bits);
    push.u32(quint32(bits >> 32));
    push.u32(quint32(bits));
    Bits b;
    b.u8(0x96);
    b.u16(int(push.out.size()));
    b.bytes(push.out);
    b.u8(0x22); // GetProperty
    b.u8(0x26); // Trace
    return b.out;
}

TEST(Avm1ClipRules, PropertyNumbersAreCutTowardZeroAndOutOfRangeIsUndefined)
{
    const struct {
        const char *target;
        double index;
        const char *traced;
    } rows[] = {
        {"/a", 0, "20"},          {"/a", -0.8, "20"},       {"/a", 1.9, "30"},  {"/a/b", 11, "/a/b"},
        {"/a/b", 13, "b"},        {"/a/b", 5, "3"},         {"/a", -1, "undefined"},
        {"/a", 22, "undefined"},  {"/a", std::nan(""), "undefined"}, {"/nothere", 0, "undefined"},
    };
    constexpr int Swf4 = 4; // reads properties by number too, but has no undefined of its own
    for (int version = Swf4; version <= kLastTableVersion; ++version)
        for (const auto &row : rows) {
            if (version == Swf4 && QByteArray(row.traced) == "undefined")
                continue;
            SwfPlayer p;
            Recorder r;
            r.attach(p);
            const QByteArray tags = rectShape(BoxShape, Qt::red, 0, 0, kBoxWidth, kBoxHeight)
                                    + sprite(Box, 3, place(BoxShape, 1) + showFrame() + frameLabel("two") + showFrame()
                                                         + showFrame())
                                    + sprite(Empty, 1, showFrame())
                                    + sprite(Holder, 1, placeNamed(Box, 1, "b", kInnerX, kInnerY) + showFrame())
                                    + placeNamed(Holder, 1, "a", kHolderX, kHolderY)
                                    + doAction(rawGetProperty(row.target, row.index)) + showFrame();
            ASSERT_TRUE(p.loadBytes(movie(tags, 8000, 8000, 1, version)));
            ASSERT_EQ(r.out.size(), 1) << row.index << " in SWF " << version;
            EXPECT_EQ(r.out[0], QString::fromUtf8(row.traced))
                << row.target << " " << row.index << " in SWF " << version;
        }
}

TEST(Avm1ClipRules, TargetsNamesAndReferencesOfClipsAndLevels)
{
    const Row rows[] = {
        {"a.b._target + \" \" + a._target + \" \" + _root._target + \" \" + _level0._target", ALL("/a/b /a / /")},
        {"a.b._name + \"|\" + _root._name + \"|\" + _level0._name", ALL("b||")},
        {"targetPath(a.b) + \" \" + targetPath(_root)", ALL("_level0.a.b _level0")},
        {"String(a.b) + \" \" + String(_level0)", ALL("_level0.a.b _level0")},
        {"a.b", ALL("_level0.a.b")},
        {"a.b._parent._name + \" \" + a._parent._target", ALL("a /")},
        {"typeof _root._parent", ALL("undefined")},
        {"a.b._root == _root", ALL("true")},
        {"a.b._root", ALL("_level0")},
        // SWF 5 has no _global.
        {"typeof a.b._global + \" \" + (a._global == _global)", {"undefined true", "object true", "object true", "object true"}},
        {"(x = a.b.duplicateMovieClip(\"c\", 4), x._target + \" \" + x + \" \" + x._parent._name)",
         ALL("/a/c _level0.a.c a")},
        {"(x = a.attachMovie(\"box\", \"m\", 3), x._target + \" \" + targetPath(x) + \" \" + x._totalframes)",
         ALL("/a/m _level0.a.m 3")},
        // A clip renamed answers with its new name, and is found by it alone.
        {"(a.b._name = \"z\", a.z._target + \" \" + typeof a.b + \" \" + a.z)", ALL("/a/z undefined _level0.a.z")},
        // A level renamed keeps its path.
        {"(_level0._name = \"top\", _root._name + \" \" + _root._target + \" \" + _root)", ALL("top / _level0")},
    };
    expectRows("", rows);
}

TEST(Avm1ClipRules, AReferenceFollowsItsPathToTheNextClipMadeThere)
{
    // r names a.m; the clip goes (removed, or replaced at its depth), and the
    // next clip made as a.m is the one r names, without the old one's variables.
    const Row rows[] = {
        {"(r = a.attachMovie(\"box\", \"m\", 3), r.v = 1, a.m.removeMovieClip(), r._name + \"|\" + r.v)",
         {"|", "|", "undefined|undefined", "undefined|undefined"}},
        {"(r = a.attachMovie(\"box\", \"m\", 3), r.v = 1, a.m.removeMovieClip(), a.attachMovie(\"empty\", \"m\", 4),"
         " r._totalframes + \" \" + (r == a.m) + \" \" + r.v)",
         {"1 true ", "1 true ", "1 true undefined", "1 true undefined"}},
        {"(r = a.attachMovie(\"box\", \"m\", 3), a.attachMovie(\"empty\", \"m\", 3), r._totalframes + \" \" + (r == a.m))",
         ALL("1 true")},
        {"(r = a.b.duplicateMovieClip(\"m\", 3), a.attachMovie(\"empty\", \"m\", 3), r._totalframes)", ALL("1")},
        // The path folds by case below SWF 7.
        {"(r = a.attachMovie(\"box\", \"m\", 3), a.m.removeMovieClip(), a.attachMovie(\"empty\", \"M\", 4), r._name)",
         {"M", "M", "undefined", "undefined"}},
        // Another path is another clip.
        {"(r = a.attachMovie(\"box\", \"m\", 3), a.m.removeMovieClip(), a.attachMovie(\"empty\", \"n\", 3), r._name)",
         ALL("undefined")},
    };
    expectRows("", rows);
}

TEST(Avm1ClipRules, AReferenceFollowsItsPathAcrossTheTimeline)
{
    // The timeline takes t away in its second frame and places another t in
    // its third: the reference of the first frame names the new one.
    for (int version = kFirstTableVersion; version <= kLastTableVersion; ++version) {
        const QByteArray tags = rectShape(BoxShape, Qt::red, 0, 0, kBoxWidth, kBoxHeight)
                                + sprite(Box, 3, place(BoxShape, 1) + showFrame() + showFrame() + showFrame())
                                + sprite(Empty, 1, showFrame()) + placeNamed(Box, 1, "t")
                                + doAction(compiled("r = t; r.v = 1; trace(r._totalframes);", version)) + showFrame()
                                + remove(1) + doAction(compiled("trace(typeof t + \" \" + r._totalframes);", version))
                                + showFrame() + placeNamed(Empty, 1, "t")
                                + doAction(compiled("trace(r._totalframes + \" \" + (r == t) + \" \" + r.v); stop();",
                                                    version))
                                + showFrame();
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(movie(tags, 8000, 8000, 3, version)));
        p.advance();
        p.advance();
        EXPECT_EQ(p.scriptError(), QString());
        const bool undefinedIsText = version >= 7;
        EXPECT_EQ(r.out, (QStringList{"3", undefinedIsText ? "undefined undefined" : "undefined ",
                                      undefinedIsText ? "1 true undefined" : "1 true "}))
            << "SWF " << version;
    }
}

TEST(Avm1ClipRules, GotoTakesNumbersTextAndLabels)
{
    const Row rows[] = {
        {"(a.b.gotoAndStop(2), a.b._currentframe)", ALL("2")},
        {"(a.b.gotoAndStop(\"3\"), a.b._currentframe)", ALL("3")},
        {"(a.b.gotoAndStop(\" 2\"), a.b._currentframe)", ALL("2")},
        {"(a.b.gotoAndStop(2.7), a.b._currentframe)", ALL("2")},
        {"(a.b.gotoAndStop(\"2.7\"), a.b._currentframe)", ALL("2")},
        // Labels, whatever their case; a label that is not there goes nowhere.
        {"(a.b.gotoAndStop(\"two\"), a.b._currentframe)", ALL("2")},
        {"(a.b.gotoAndStop(\"TWO\"), a.b._currentframe)", ALL("2")},
        {"(a.b.gotoAndStop(3), a.b.gotoAndStop(\"nolabel\"), a.b._currentframe)", ALL("3")},
        // Past the end stops on the last frame; below 1, NaN and undefined go nowhere.
        {"(a.b.gotoAndStop(9), a.b._currentframe)", ALL("3")},
        {"(a.b.gotoAndStop(3), a.b.gotoAndStop(0), a.b._currentframe)", ALL("3")},
        {"(a.b.gotoAndStop(3), a.b.gotoAndStop(-1), a.b._currentframe)", ALL("3")},
        {"(a.b.gotoAndStop(3), a.b.gotoAndStop(NaN), a.b._currentframe)", ALL("3")},
        {"(a.b.gotoAndStop(3), a.b.gotoAndStop(undefined), a.b._currentframe)", ALL("3")},
        {"(a.b.gotoAndStop(3), a.b.gotoAndStop(true), a.b._currentframe)", ALL("1")},
        // Hexadecimal text is a frame number where the version reads it as a number (from SWF 6).
        {"(a.b.gotoAndStop(\"0x2\"), a.b._currentframe)", {"1", "2", "2", "2"}},
        {"(a.b.gotoAndPlay(2), a.b._currentframe)", ALL("2")},
    };
    expectRows("", rows);
}

TEST(Avm1ClipRules, ClipsMadeByScriptTakeDepthsAndInitObjects)
{
    const Row rows[] = {
        {"(x = a.b.duplicateMovieClip(\"c\", 5), x._name + \" \" + x.getDepth() + \" \" + (a.c == x))",
         {"c  true", "c 5 true", "c 5 true", "c 5 true"}},
        {"(x = a.b.duplicateMovieClip(\"c\", -5), x._x + \" \" + a.c._target)", ALL("10 /a/c")},
        {"(x = a.b.duplicateMovieClip(\"c\", 5, {k: 3, _x: 7}), x.k + \" \" + x._x)", ALL("3 7")},
        // A copy takes the place, colour and visibility, not the variables, and starts at frame 1.
        {"(a.b.gotoAndStop(3), a.b._alpha = 50, a.b._rotation = 30, a.b._visible = false, a.b.v = 1,"
         " x = a.b.duplicateMovieClip(\"c\", 4),"
         " x._currentframe + \" \" + x._alpha + \" \" + x._rotation + \" \" + x._visible + \" \" + x.v)",
         {"1 50 30 false ", "1 50 30 false ", "1 50 30 false undefined", "1 50 30 false undefined"}},
        {"(x = a.attachMovie(\"box\", \"m\", 3, {k: 4, _x: 7}), x.k + \" \" + x._x + \" \" + x._totalframes)",
         ALL("4 7 3")},
        {"typeof a.attachMovie(\"nosuch\", \"m\", 3)", ALL("undefined")},
        {"typeof a.attachMovie(\"box\", \"m\", -16385)", ALL("undefined")},
        {"a.attachMovie(\"box\", \"m\", 2130690044).getDepth()", {"undefined", "2130690044", "2130690044", "2130690044"}},
        {"typeof a.attachMovie(\"box\", \"m\", 2130690045)", ALL("undefined")},
        {"typeof a.attachMovie(\"box\", \"m\", NaN)", ALL("undefined")},
        {"(x = a.attachMovie(\"box\", \"m\", 2.5), x._parent.m == x)", ALL("true")},
        // A clip made at a depth that is taken replaces what stood there.
        {"(a.attachMovie(\"box\", \"m\", 3), a.attachMovie(\"empty\", \"n\", 3), typeof a.m + \" \" + a.n._totalframes)",
         ALL("undefined 1")},
        // createEmptyMovieClip came with SWF 6.
        {"(x = a.createEmptyMovieClip(\"c\", 7), x._name + \" \" + x.getDepth() + \" \" + x._width)",
         {"  ", "c 7 0", "c 7 0", "c 7 0"}},
        {"(x = a.createEmptyMovieClip(\"c\", 2.9), x.getDepth())", {"undefined", "2", "2", "2"}},
        {"typeof a.createEmptyMovieClip(\"c\", -20000)", ALL("undefined")},
        {"typeof a.createEmptyMovieClip(\"c\")", ALL("undefined")},
        // A clip a script made copies as another empty clip, with what was drawn in it and its place.
        {"(e = a.createEmptyMovieClip(\"e\", 7), e.beginFill(0), e.lineTo(20, 0), e.lineTo(20, 10), e.endFill(),"
         " e._x = 5, x = e.duplicateMovieClip(\"f\", 8), x._name + \" \" + x._width + \" \" + x._x)",
         {"  ", "f 20 5", "f 20 5", "f 20 5"}},
    };
    expectRows("", rows);
}

TEST(Avm1ClipRules, RemoveTakesOnlyClipsAtScriptDepths)
{
    const Row rows[] = {
        // A clip of the timeline (below depth 0) stays, until it is moved up.
        {"(a.b.removeMovieClip(), typeof a.b)", ALL("movieclip")},
        {"(a.b.swapDepths(10), a.b.removeMovieClip(), typeof a.b)", ALL("undefined")},
        {"(a.b.duplicateMovieClip(\"c\", -100), a.c.removeMovieClip(), typeof a.c)", ALL("movieclip")},
        {"(a.b.duplicateMovieClip(\"c\", 0), a.c.removeMovieClip(), typeof a.c)", ALL("undefined")},
        {"(a.b.duplicateMovieClip(\"c\", 1048575), a.c.removeMovieClip(), typeof a.c)", ALL("undefined")},
        {"(a.b.duplicateMovieClip(\"c\", 1048576), a.c.removeMovieClip(), typeof a.c)", ALL("undefined")},
        // Up to a little below the highest depth a script may place at.
        {"(a.b.swapDepths(2130690031), a.b.removeMovieClip(), typeof a.b)", ALL("undefined")},
        {"(a.b.swapDepths(2130690032), a.b.removeMovieClip(), typeof a.b)", ALL("movieclip")},
        {"(a.b.duplicateMovieClip(\"c\", 3), removeMovieClip(\"/a/c\"), typeof a.c)", ALL("undefined")},
    };
    expectRows("", rows);
}

TEST(Avm1ClipRules, DepthsAndSwaps)
{
    const Row rows[] = {
        // The next free depth counts from 0 over what scripts placed; the timeline's depths are below.
        {"a.getNextHighestDepth()", {"undefined", "undefined", "0", "0"}},
        {"(a.b.duplicateMovieClip(\"c\", 10), a.getNextHighestDepth())", {"undefined", "undefined", "11", "11"}},
        {"(a.b.duplicateMovieClip(\"c\", -10), a.getNextHighestDepth())", {"undefined", "undefined", "0", "0"}},
        // swapDepths: a number is a depth (cut toward zero); a clip or a name is a sibling to trade with.
        {"(a.b.swapDepths(7), a.b.getDepth())", {"undefined", "7", "7", "7"}},
        {"(a.b.swapDepths(7.9), a.b.getDepth())", {"undefined", "7", "7", "7"}},
        {"(a.b.swapDepths(7), a.b.duplicateMovieClip(\"c\", 3), a.b.swapDepths(a.c), a.b._name + a.c._name)", ALL("bc")},
        {"(a.b.duplicateMovieClip(\"c\", 3), a.b.swapDepths(a.c), a.b.getDepth() + \" \" + a.c.getDepth())",
         {" ", "3 -16383", "3 -16383", "3 -16383"}},
        {"(a.b.duplicateMovieClip(\"c\", 3), a.c.swapDepths(\"../b\"), a.b.getDepth() + \" \" + a.c.getDepth())",
         {" ", "3 -16383", "3 -16383", "3 -16383"}},
        {"(a.b.swapDepths(\"../e\"), a.b.getDepth())", {"undefined", "-16383", "-16383", "-16383"}},
        {"(a.b.swapDepths(\"7\"), a.b.getDepth())", {"undefined", "-16383", "-16383", "-16383"}},
    };
    expectRows("", rows);
}

TEST(Avm1ClipRules, BoundsHitsAndPoints)
{
    const char *const box = "function box(o) { return o.xMin + \" \" + o.yMin + \" \" + o.xMax + \" \" + o.yMax; }";
    const Row rows[] = {
        {"box(a.b.getBounds(_root))", ALL("30 40 130 90")},
        {"box(a.b.getBounds(a.b))", ALL("0 0 100 50")},
        {"box(a.getBounds())", ALL("10 10 110 60")},
        {"box(a.b.getBounds(\"/a\"))", ALL("10 10 110 60")},
        {"typeof a.getBounds(\"nothing\")", ALL("undefined")},
        {"box(e.getBounds(_root))",
         {"6710886.35 6710886.35 6710886.35 6710886.35", "6710886.35 6710886.35 6710886.35 6710886.35",
          "6710886.35 6710886.35 6710886.35 6710886.35", "6710886.4 6710886.4 6710886.4 6710886.4"}},
        // getRect came with SWF 8.
        {"typeof a.getRect", {"undefined", "undefined", "undefined", "function"}},
        {"box(a.b.getRect(_root))", {"   ", "   ", "undefined undefined undefined undefined", "30 40 130 90"}},
        // hitTest: a stage point, or another clip's box; nothing to test is no hit.
        {"a.hitTest(50, 50) + \" \" + a.hitTest(5, 5)", ALL("true false")},
        {"a.hitTest(50, 50, true)", ALL("true")},
        {"a.hitTest(a.b) + \" \" + a.hitTest(\"/a/b\") + \" \" + a.hitTest(e)", ALL("true true false")},
        {"a.hitTest()", ALL("false")},
        // With the shape flag, what the clip draws: b turned 45 degrees leaves corners of its box empty.
        {"(a.b._rotation = 45, a.b.hitTest(0, 130) + \" \" + a.b.hitTest(0, 130, true) + \" \" + a.b.hitTest(47, 93, true))",
         ALL("true false true")},
        {"(a.b._rotation = 45, a.hitTest(0, 130, true) + \" \" + a.b.hitTest(0, 130, 0) + \" \" + e.hitTest(0, 0, true))",
         ALL("false true false")},
        // Points map through the clip's place; a point without numbers for x and y stays as it is.
        {"(o = {x: 1, y: 2}, a.b.localToGlobal(o), o.x + \" \" + o.y)", ALL("31 42")},
        {"(o = {x: 31, y: 42}, a.b.globalToLocal(o), o.x + \" \" + o.y)", ALL("1 2")},
        {"(o = {x: 1}, a.localToGlobal(o), o.x + \" \" + typeof o.y)", ALL("1 undefined")},
        {"(o = {x: \"1\", y: 2}, a.localToGlobal(o), o.x + \" \" + o.y)", ALL("1 2")},
        {"(o = {y: 2}, a.globalToLocal(o), typeof o.x + \" \" + o.y)", ALL("undefined 2")},
    };
    expectRows(box, rows);
}

TEST(Avm1ClipRules, PrototypeMembersComeWithTheirPlayerVersion)
{
    const Row rows[] = {
        {"typeof a.attachMovie + typeof a.duplicateMovieClip + typeof a.swapDepths + typeof a.getBounds",
         ALL("functionfunctionfunctionfunction")},
        {"typeof a.hitTest + typeof a.localToGlobal + typeof a.globalToLocal + typeof a.gotoAndStop",
         ALL("functionfunctionfunctionfunction")},
        {"typeof a.createEmptyMovieClip", {"undefined", "function", "function", "function"}},
        {"typeof a.getDepth", {"undefined", "function", "function", "function"}},
        {"typeof a.lineTo + typeof a.beginFill + typeof a.clear", {"undefinedundefinedundefined",
                                                                    "functionfunctionfunction",
                                                                    "functionfunctionfunction",
                                                                    "functionfunctionfunction"}},
        {"typeof a.getNextHighestDepth", {"undefined", "undefined", "function", "function"}},
        {"typeof a.getInstanceAtDepth", {"undefined", "undefined", "function", "function"}},
        {"typeof a.getSWFVersion", {"undefined", "function", "function", "function"}},
        {"typeof MovieClip.prototype.getRect", {"undefined", "undefined", "undefined", "function"}},
        // Hidden members are still there for newer movies, and none is enumerable.
        {"count(MovieClip.prototype)", ALL("0")},
    };
    expectRows("function count(o) { var n = 0; for (var k in o) n++; return n; }", rows);
}

} // namespace

TEST(Avm1ClipRules, ClipsInheritEnabledUseHandCursorAndLockroot)
{
    const char *script = "var mc = this.createEmptyMovieClip(\"m\", 1);"
                         "trace(mc.enabled + \" \" + mc.useHandCursor + \" \" + mc._lockroot);"
                         "var s = \"\"; for (var k in mc) s += k; trace(\"[\" + s + \"]\");"
                         "mc.enabled = false; trace(mc.enabled + \" \" + MovieClip.prototype.enabled);";
    for (int version = 6; version <= kLastTableVersion; ++version)
        EXPECT_EQ(playedScript(QString::fromLatin1(script), version),
                  (QStringList{"true true false", "[]", "false true"}))
            << "SWF " << version;
    // attachAudio came with SWF 6.
    EXPECT_EQ(playedScript(QStringLiteral("trace(typeof this.attachAudio);"), 5), QStringList{"undefined"});
    EXPECT_EQ(playedScript(QStringLiteral("trace(typeof this.attachAudio);"), 6), QStringList{"function"});
}
