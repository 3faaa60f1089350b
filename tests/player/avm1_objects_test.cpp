// Objects as Flash Player keeps them: the order a loop meets an array's
// members in, instances that a built-in class's constructor turns into one
// of its own kind, and values written as the XML of page calls.
#include "Avm1Support.h"

#include <QRegularExpression>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

// The traces of a one-frame movie running the script; a script error fails the test.
QStringList traces(const char *script, int version)
{
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    const QByteArray actions = compiled(QString::fromUtf8(script), version);
    EXPECT_TRUE(p.loadBytes(movie(doAction(actions) + showFrame(), 2000, 2000, 1, version)));
    EXPECT_EQ(p.scriptError(), QString()) << script;
    return r.out;
}

} // namespace

TEST(Avm1Objects, ALoopMeetsArrayMembersLastMadeFirst)
{
    const struct {
        const char *script;
        QStringList traces;
    } cases[] = {
        {"a = [1, 2, 3];", {"210"}},
        {"a = []; a[5] = 5; a[2] = 2; a[3] = 3;", {"325"}},
        // Members pushed after come after those made by number.
        {"a = []; a[2] = 1; a[0] = 1; a.push(9);", {"302"}},
        // A member deleted is met no more, and the length stays.
        {"a = []; a[4] = 1; a[1] = 1; a[3] = 1; trace(delete a[1]); trace(delete a[4]); trace(delete a[4]);"
         "trace(a.length);",
         {"true", "true", "false", "5", "3"}},
        // One deleted and made again was made last.
        {"a = []; a[2] = 1; a[0] = 1; delete a[2]; a[2] = 5;", {"20"}},
        {"a = []; a[5] = 1; for (i = 0; i < 5000; ++i) { delete a[0]; a[0] = i; }", {"05"}},
    };
    for (const auto &c : cases) {
        const QString script = QString::fromUtf8(c.script) + QStringLiteral("s = \"\"; for (k in a) s += k; trace(s);");
        EXPECT_EQ(traces(script.toUtf8().constData(), 8), c.traces) << c.script;
    }
}

TEST(Avm1Objects, SuperOfAClassBuiltOnArrayMakesTheInstanceAnArray)
{
    EXPECT_EQ(traces("o = {}; o.__proto__ = {__proto__: Array.prototype, __constructor__: Array,"
                     " init: function () { super(\"a\", \"b\"); }};"
                     "o.init(); trace(o.length); o[5] = 1; trace(o.length); o.push(\"c\"); trace(o.join(\"-\"));"
                     "p = {}; p.__proto__ = Array.prototype; p[5] = 1; trace(p.length);",
                     8),
              (QStringList{"2", "6", "a-b-undefined-undefined-undefined-1-c", "undefined"}));
}

TEST(Avm1Objects, ExternalInterfaceWritesSparseArraysAndFunctions)
{
    EXPECT_EQ(traces("x = flash.external.ExternalInterface; a = []; a[3] = 3; a[1] = 1;"
                     "trace(x._objectToXML(a)); trace(x._arrayToXML(function (p) {}));",
                     8),
              (QStringList{"<object><property id=\"1\"><number>1</number></property>"
                           "<property id=\"3\"><number>3</number></property></object>",
                           "<array></array>"}));
}

TEST(Avm1Objects, AClipAScriptMakesHearsOnConstructFirst)
{
    // What onConstruct throws goes no further than the clip's making.
    EXPECT_EQ(traces("MovieClip.prototype.onConstruct = function () { trace(\"made \" + this._name); throw \"bad\"; };"
                     "try { m = createEmptyMovieClip(\"m\", 3); trace(\"after \" + m.getDepth()); }"
                     "catch (e) { trace(\"caught \" + e); }",
                     8),
              (QStringList{"made m", "Warning: Uncaught exception, bad", "after 3"}));
}

namespace {

// A movie of one frame exporting an empty sprite under a linkage name, then running a script.
QByteArray exportingMovie(const char *linkage, const char *script, int version)
{
    Bits exports;
    exports.u16(1);
    exports.u16(1);
    exports.str(linkage);
    const QByteArray tags = sprite(1, 1, showFrame()) + tag(56, exports.out)
                            + doAction(compiled(QString::fromUtf8(script), version)) + showFrame();
    return movie(tags, 2000, 2000, 1, version);
}

} // namespace

TEST(Avm1Objects, RegisteredClassesReachMoviesOnTheSameSideOfSwf7)
{
    FolderMovie m;
    const char *attach = "m = attachMovie(\"sym\", \"m\", 1); trace(_url.substr(-5) + \" \" + (m instanceof _level0.C));";
    m.add(QStringLiteral("a.swf"), exportingMovie("Sym", attach, 6));
    m.add(QStringLiteral("b.swf"), exportingMovie("sym", attach, 8));
    const QByteArray main =
        exportingMovie("other", "function C() { trace(\"C \" + this._name); } Object.registerClass(\"SYM\", C);"
                                "createEmptyMovieClip(\"a\", 1).loadMovie(\"a.swf\");"
                                "createEmptyMovieClip(\"b\", 2).loadMovie(\"b.swf\");",
                       6);
    EXPECT_EQ(m.played(main, 4), (QStringList{"C m", "a.swf true", "b.swf false"}));
}

TEST(Avm1Objects, TheCallingCodesVersionDecidesWhetherAFunctionIsAClosure)
{
    // Called from SWF 6 code a function sees the scope it was defined in,
    // whatever movie defined it; called from SWF 5 code it sees _global and
    // the timeline it is called on only. Each is called through a variable
    // of the other movie.
    FolderMovie m;
    m.add(QStringLiteral("five.swf"),
          exportingMovie("five", "var secret = 5; function fromFive() { return typeof secret; }"
                                 "trace(\"five sees \" + fromFive()); var g = _root.fromSix;"
                                 "trace(\"five calls six: \" + g());",
                         5));
    const QByteArray main = exportingMovie(
        "six",
        "var hidden = \"six\"; function fromSix() { return typeof hidden; } trace(\"six sees \" + fromSix());"
        "createEmptyMovieClip(\"c\", 1).loadMovie(\"five.swf\"); var t = 0;"
        "onEnterFrame = function () { if (++t == 3) { var f = c.fromFive; trace(\"six calls five: \" + f()); } };",
        6);
    EXPECT_EQ(m.played(main, 5), (QStringList{"six sees string", "five sees number", "five calls six: undefined",
                                              "six calls five: number"}));
}

TEST(Avm1Objects, SuperOfABuiltInClassMakesTheInstanceOneOfItsKind)
{
    // The base class is chosen after the call began: super follows this's chain as it is then.
    EXPECT_EQ(traces("function T() {}"
                     "T.prototype.make = function (c, v) {"
                     " this.__proto__ = {__proto__: c.prototype, __constructor__: c}; return super(v); };"
                     "n = new T(); trace(n.make(Number, 5)); trace(n + 1); trace(n instanceof Number);"
                     "s = new T(); s.make(String, \"abc\"); trace(s.length); trace(s.toUpperCase());"
                     "b = new T(); b.make(Boolean, 0); trace(b.valueOf());"
                     "d = new T(); d.make(Date, 1000); trace(d.getTime());"
                     "a = new T(); a.make(Array, 3); trace(a.length);",
                     8),
              (QStringList{"5", "6", "true", "3", "ABC", "false", "1000", "3"}));
}

TEST(Avm1Objects, MoviesUpToSwf6HaveGlobalsOfTheirOwn)
{
    FolderMovie m;
    const char *child = "g = _global; o = {}; a = [1, 2]; _global.mark = _url.substr(-7);";
    m.add(QStringLiteral("six.swf"), exportingMovie("x", child, 6));
    m.add(QStringLiteral("svn.swf"), exportingMovie("x", child, 7));
    const QByteArray main = exportingMovie("x",
                             "createEmptyMovieClip(\"six\", 1).loadMovie(\"six.swf\");"
                             "createEmptyMovieClip(\"svn\", 2).loadMovie(\"svn.swf\");"
                             "onEnterFrame = function () {"
                             " if (typeof svn.g != \"object\" || typeof six.g != \"object\") return;"
                             " delete onEnterFrame; g6 = six.g; trace(svn.g === _global); trace(g6 === _global);"
                             " trace(g6.Object.prototype === Object.prototype); trace(six.o instanceof g6.Object);"
                             " trace(six.o instanceof Object); trace(six.a instanceof g6.Array); trace(six.a);"
                             " trace(g6.mark); trace(_global.mark); trace(g6.OBJECT); };",
                             8);
    EXPECT_EQ(m.played(main, 5), (QStringList{"true", "false", "false", "true", "false", "true", "1,2", "six.swf",
                                               "svn.swf", "undefined"}));
}

TEST(Avm1Objects, FiltersKeepTheirSettingsAndFlashPlayersDefaults)
{
    EXPECT_EQ(traces("F = flash.filters; f = new F.BlurFilter(10); trace(f.blurX); trace(f.blurY);"
                     "g = new F.GlowFilter(); trace(g.color); trace(g.strength); trace(g.inner);"
                     "m = [1, 2]; c = new F.ColorMatrixFilter(m); m.push(3); trace(c.matrix);"
                     "trace(new F.ColorMatrixFilter().matrix.length);"
                     "d = new F.DisplacementMapFilter(null, null); trace(d.mapBitmap); trace(d.mapPoint); trace(d.mode);"
                     "k = f.clone(); f.blurX = 1; trace(k.blurX); trace(k instanceof F.BlurFilter);"
                     "trace(f instanceof F.BitmapFilter);"
                     // A list claiming the largest length is cut where no filter reads it (15 by 15).
                     "trace(new F.ConvolutionFilter(3, 3, {length: 2147483647}).matrix.length);",
                     8),
              (QStringList{"10", "4", "16711680", "2", "false", "1,2" + QString(",NaN").repeated(18), "20",
                           "undefined", "(x=0, y=0)", "wrap", "10", "true", "true", "225"}));
}

TEST(Avm1Objects, PointsAddSubtractAndCompare)
{
    EXPECT_EQ(traces("P = flash.geom.Point; p = new P(1, 2); q = p.add(new P(3, 4)); trace(q); trace(p.subtract(q));"
                     "trace(p.equals(new P(1, 2))); trace(p.equals(q)); p.offset(1, 1); trace(p); trace(new P());"
                     "trace(q.clone() instanceof P);",
                     8),
              (QStringList{"(x=4, y=6)", "(x=-3, y=-4)", "true", "false", "(x=2, y=3)", "(x=0, y=0)", "true"}));
}

TEST(Avm1Objects, SuperGivesBackWhatTheBaseConstructorGives)
{
    // Classes Flash Player builds natively give the instance; those it builds in script give nothing;
    // Function gives its argument.
    EXPECT_EQ(traces("function T() {}"
                     "T.prototype.make = function (c, v) {"
                     " this.__proto__ = {__proto__: c.prototype, __constructor__: c}; return super(v); };"
                     "T.prototype.makeSized = function (c, w, h) {"
                     " this.__proto__ = {__proto__: c.prototype, __constructor__: c}; return super(w, h); };"
                     "trace(typeof new T().make(TextFormat, \"Arial\")); trace(typeof new T().make(LocalConnection));"
                     "trace(new T().make(NetConnection)); trace(new T().make(MovieClip));"
                     "trace(new T().make(Function, \"f\")); b = new T(); b.makeSized(flash.display.BitmapData, 20, 30);"
                     "trace(b.width);",
                     8),
              (QStringList{"object", "object", "undefined", "undefined", "f", "20"}));
}

TEST(Avm1Objects, ADateShowsItsZoneAsSignedHoursAndMinutes)
{
    const QStringList shown = traces("trace(new Date(0).toString());", 8);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(" GMT[+-]\\d{4} 19(69|70)$")).match(shown[0]).hasMatch()) << shown[0].toStdString();
}

TEST(Avm1Objects, ColorSetsAndReadsTheClipsColourTransform)
{
    // setRGB zeroes the colour multipliers and makes the offsets the colour;
    // setTransform changes only the members given, multipliers in 256ths of a
    // percent's hundred, offsets as 16-bit integers; a target that is no clip does nothing.
    const char *const script =
        "var mc = createEmptyMovieClip('mc', 1); var c = new Color(mc);"
        "c.setRGB(0x336699); trace(c.getRGB()); var t = c.getTransform();"
        "trace(t.ra + ' ' + t.rb + ' ' + t.ga + ' ' + t.gb + ' ' + t.ba + ' ' + t.bb + ' ' + t.aa + ' ' + t.ab);"
        "c.setTransform({ra: 33, ab: -300.7}); t = c.getTransform(); trace(t.ra + ' ' + t.ab + ' ' + t.rb + ' ' + t.aa);"
        "trace(new Color('mc').getRGB()); trace(new Color().getRGB()); trace(new Color({}).getTransform());"
        "trace(mc._alpha);";
    // createEmptyMovieClip came with SWF 6: the SWF 5 movie uncovers it first.
    const QByteArray swf5 = QByteArray("ASSetPropFlags(MovieClip.prototype, 'createEmptyMovieClip', 0, 128);") + script;
    for (int version : {5, 6, 8})
        EXPECT_EQ(traces(version < 6 ? swf5.constData() : script, version),
                  QStringList({"3368601", "0 51 0 102 0 153 100 0", "32.8125 -300 51 100", "3368601", "undefined",
                               "undefined", "100"}))
            << "SWF " << version;
}

TEST(Avm1Objects, OwnAndEnumerableMembers)
{
    // An array's written elements are its own members; isPropertyEnumerable
    // is true of own members a loop meets; both came with SWF 6.
    const char *const script =
        "var a = [1, 2]; a.length = 4; trace(a.hasOwnProperty('0')); trace(a.hasOwnProperty('3'));"
        "trace(a.isPropertyEnumerable('1')); var o = {x: 1}; o.y = 2; ASSetPropFlags(o, 'y', 1);"
        "trace(o.isPropertyEnumerable('x')); trace(o.isPropertyEnumerable('y')); trace(o.isPropertyEnumerable('toString'));"
        "trace(o.toLocaleString()); trace(typeof o.isPropertyEnumerable);";
    for (int version : {6, 7, 8})
        EXPECT_EQ(traces(script, version),
                  QStringList({"true", "false", "true", "true", "false", "false", "[object Object]", "function"}))
            << "SWF " << version;
    EXPECT_EQ(traces("trace(typeof {}.isPropertyEnumerable); trace({}.toLocaleString());", 5),
              QStringList({"undefined", "[object Object]"}));
}

TEST(Avm1Objects, StageGivesTheMoviesSizeAndKeepsItsSettings)
{
    // A 100 x 100 pixel movie: its size cannot be set; a scale mode by any
    // case of its name (another name sets showAll); align letters come
    // back as L, T, R, B; listeners are kept and told.
    const char *const script =
        "trace(Stage.width + 'x' + Stage.height); trace(Stage.scaleMode); trace(Stage.align == ''); trace(Stage.showMenu);"
        "Stage.scaleMode = 'NOSCALE'; trace(Stage.scaleMode); Stage.scaleMode = 'bogus'; trace(Stage.scaleMode);"
        "Stage.align = 'br'; trace(Stage.align); Stage.align = 'TLx'; trace(Stage.align); Stage.showMenu = 0;"
        "trace(Stage.showMenu); Stage.width = 5; trace(Stage.width);"
        "var l = {onResize: function () { trace('told'); }}; trace(Stage.addListener(l)); Stage.broadcastMessage('onResize');"
        "for (var k in Stage) trace(k);";
    for (int version : {6, 8})
        EXPECT_EQ(traces(script, version), QStringList({"100x100", "showAll", "true", "true", "noScale", "showAll", "RB",
                                                        "LT", "false", "100", "true", "told"}))
            << "SWF " << version;
}
