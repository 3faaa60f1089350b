// flash.geom Point, Rectangle, Matrix and ColorTransform by their rules, in
// the versions that have them: members given to a constructor stay as they
// are (undefined where missing), methods read them as numbers and write
// numbers back; edges and corners of a rectangle are accessors over x, y,
// width and height; a ColorTransform holds numbers behind accessors and
// takes all eight of them or another transform, else it is the identity.
#include "Avm1Support.h"

using namespace avm1test;

namespace {

// The script string declares short names for four flash.geom classes, and the cases below rely on
// them without declaring them again. Transform is not among them, so the cases that build one
// write flash.geom.Transform in full, and a case using another class must do the same or have its
// name added here. The two literals join into one string, so each statement needs its own closing
// semicolon.
const TraceTable kTable{8, 10,
                        "var Point = flash.geom.Point; var Rectangle = flash.geom.Rectangle;"
                        "var Matrix = flash.geom.Matrix; var ColorTransform = flash.geom.ColorTransform;"};

} // namespace

// Each entry gives a name, a setup script and pairs of an expression and its expected text. Where
// one object is changed repeatedly, toString() snapshots keep the stages apart: setting e.left to
// 0 holds the right edge at 4, so the width grows from 3 to 4, while e.right = 10 changes only the
// width. Offsets outside a byte are not clamped when rgb is read: 300 shifted by 16 bits, ORed
// with -300 shifted by 8, gives -76800, where a sum would give 19584000. A clip keeps multiplier
// 0.3 as 76/256, hence 0.296875.
const TraceCase kGeometryRulesCases[] = {
    {"PointArithmeticLengthAndTheClassFunctions",
     "var q = new Point(3, 4); q.normalize(10); var z = new Point(0, 0); z.normalize(5);"
     "var r = new Point(1, 2); r.offset(1, -1); var s = new Point(\"1\", 2);"
     "var inf = new Point(Infinity, 1); inf.normalize(1); var len = new Point(3, 4); len.length = 1;",
     {
         {"new Point()", "(x=0, y=0)"},
         {"new Point(1)", "(x=1, y=undefined)"},
         {"new Point(3, 4).length", "5"},
         {"len.length", "5"},
         {"q", "(x=6, y=8)"},
         {"z", "(x=0, y=0)"},
         {"inf", "(x=Infinity, y=1)"},
         {"r", "(x=2, y=1)"},
         {"new Point(1, 2).add(new Point(\"2\", 3))", "(x=3, y=5)"},
         {"new Point(1, 2).subtract(new Point(1, 1))", "(x=0, y=1)"},
         {"s.equals(new Point(1, 2))", "false"},
         {"s.equals(new Point(\"1\", 2))", "true"},
         {"s.equals()", "false"},
         {"s.clone().x === \"1\"", "true"},
         {"Point.distance(new Point(0, 0), new Point(3, 4))", "5"},
         {"Point.distance(new Point(0, 0))", "NaN"},
         {"Point.interpolate(new Point(0, 0), new Point(10, 20), 0.25)", "(x=7.5, y=15)"},
         {"Point.interpolate(new Point(0, 0), new Point(10, 20))", "(x=NaN, y=NaN)"},
         {"Point.polar(2, 0)", "(x=2, y=0)"},
         {"Point.polar(1)", "(x=NaN, y=NaN)"},
         {"new Point(1, 2).add(new Point(1, 1)) instanceof Point", "true"},
     }},
    {"RectangleEdgesCornersAndAreaOperations",
     "var r = new Rectangle(1, 2, 3, 4); var e = new Rectangle(1, 2, 3, 4);"
     "e.left = 0; var e2 = e.toString(); e.right = 10; var e3 = e.toString();"
     "e.top = -1; var e4 = e.toString(); e.bottom = 20; var e5 = e.toString();"
     "var c = new Rectangle(0, 0, 10, 10); c.topLeft = new Point(2, 3); var c1 = c.toString();"
     "c.bottomRight = new Point(12, 13); var c2 = c.toString(); c.size = new Point(1, 2);"
     "var i = new Rectangle(1, 2, 3, 4); i.inflate(1, 2); var o = new Rectangle(1, 2, 3, 4);"
     "o.offsetPoint(new Point(10, 20)); var em = new Rectangle(5, 5, 5, 5); em.setEmpty();",
     {
         {"new Rectangle()", "(x=0, y=0, w=0, h=0)"},
         {"new Rectangle(1)", "(x=1, y=undefined, w=undefined, h=undefined)"},
         {"r.left + \" \" + r.top + \" \" + r.right + \" \" + r.bottom", "1 2 4 6"},
         {"r.topLeft", "(x=1, y=2)"},
         {"r.bottomRight", "(x=4, y=6)"},
         {"r.size", "(x=3, y=4)"},
         {"e2", "(x=0, y=2, w=4, h=4)"},
         {"e3", "(x=0, y=2, w=10, h=4)"},
         {"e4", "(x=0, y=-1, w=10, h=7)"},
         {"e5", "(x=0, y=-1, w=10, h=21)"},
         {"c1", "(x=2, y=3, w=8, h=7)"},
         {"c2", "(x=2, y=3, w=10, h=10)"},
         {"c", "(x=2, y=3, w=1, h=2)"},
         {"i", "(x=0, y=0, w=5, h=8)"},
         {"o", "(x=11, y=22, w=3, h=4)"},
         {"em", "(x=0, y=0, w=0, h=0)"},
         {"new Rectangle(0, 0, 0, 5).isEmpty()", "true"},
         {"new Rectangle(0, 0, 1, NaN).isEmpty()", "true"},
         {"new Rectangle(0, 0, 1, 1).isEmpty()", "false"},
         {"new Rectangle(0, 0, 10, 10).contains(0, 0)", "true"},
         {"new Rectangle(0, 0, 10, 10).contains(10, 5)", "false"},
         {"new Rectangle(0, 0, 10, 10).contains(5)", "undefined"},
         {"new Rectangle(0, 0, 10, 10).containsPoint(new Point(9, 9))", "true"},
         {"new Rectangle(0, 0, 10, 10).containsRectangle(new Rectangle(0, 0, 10, 10))", "true"},
         {"new Rectangle(0, 0, 10, 10).containsRectangle(5)", "undefined"},
         {"new Rectangle(0, 0, 10, 10).intersects(new Rectangle(10, 0, 5, 5))", "false"},
         {"new Rectangle(0, 0, 10, 10).intersects(new Rectangle(9, 9, 5, 5))", "true"},
         {"new Rectangle(0, 0, 10, 10).intersects()", "false"},
         {"new Rectangle(0, 0, 10, 10).union(new Rectangle(5, 5, 10, 10))", "(x=0, y=0, w=15, h=15)"},
         {"new Rectangle(0, 0, 10, 10).union()", "(x=NaN, y=NaN, w=NaN, h=NaN)"},
         {"new Rectangle(0, 0, 10, 10).intersection(new Rectangle(5, 5, 10, 10))", "(x=5, y=5, w=5, h=5)"},
         {"new Rectangle(0, 0, 10, 10).intersection(new Rectangle(20, 20, 1, 1))", "(x=0, y=0, w=0, h=0)"},
         {"new Rectangle(1, 2, 3, 4).equals(new Rectangle(1, 2, 3, 4))", "true"},
         {"new Rectangle(1, 2, 3, 4).equals({x: 1, y: 2, width: 3, height: 4})", "false"},
         {"new Rectangle(1, 2, 3, 4).clone()", "(x=1, y=2, w=3, h=4)"},
     }},
    {"MatrixMethodsComposeInDoublePrecision",
     "var t = new Matrix(); t.translate(1, 2); t.scale(2, 3);"
     "var ro = new Matrix(1, 0, 0, 1, 1, 0); ro.rotate(Math.PI / 2);"
     "var k = new Matrix(1, 2, 3, 4, 5, 6); k.concat(new Matrix(2, 0, 0, 2, 1, 1));"
     "var v = new Matrix(1, 2, 3, 4, 5, 6); v.invert(); var sc = new Matrix(2, 0, 0, 0, 4, 4);"
     "sc.invert(); var sing = new Matrix(1, 2, 2, 4, 1, 1); sing.invert();"
     "var bx = new Matrix(); bx.createBox(2, 3, 0, 4, 5); var nb = new Matrix(); nb.createBox(2, 3);"
     "var g = new Matrix(); g.createGradientBox(100, 200, 0, 10, 10);"
     "var id = new Matrix(5, 5, 5, 5, 5, 5); id.identity(); var u = new Matrix(undefined, \"2\");",
     {
         {"new Matrix()", "(a=1, b=0, c=0, d=1, tx=0, ty=0)"},
         {"new Matrix(2)", "(a=2, b=undefined, c=undefined, d=undefined, tx=undefined, ty=undefined)"},
         {"u.b === \"2\"", "true"},
         {"t", "(a=2, b=0, c=0, d=3, tx=2, ty=6)"},
         {"Math.round(ro.b) + \" \" + Math.round(ro.c) + \" \" + Math.round(ro.ty)", "1 -1 1"},
         {"k", "(a=2, b=4, c=6, d=8, tx=11, ty=13)"},
         {"v", "(a=-2, b=1, c=1.5, d=-0.5, tx=1, ty=-2)"},
         {"sc", "(a=0.5, b=0, c=0, d=Infinity, tx=-2, ty=-Infinity)"},
         {"sing", "(a=1, b=0, c=0, d=1, tx=0, ty=0)"},
         {"bx", "(a=2, b=0, c=0, d=3, tx=4, ty=5)"},
         {"nb.a", "NaN"},
         {"g", "(a=0.06103515625, b=0, c=0, d=0.1220703125, tx=60, ty=110)"},
         {"id", "(a=1, b=0, c=0, d=1, tx=0, ty=0)"},
         {"new Matrix(1, 2, 3, 4, 5, 6).transformPoint(new Point(1, 1))", "(x=9, y=12)"},
         {"new Matrix(1, 2, 3, 4, 5, 6).deltaTransformPoint(new Point(1, 1))", "(x=4, y=6)"},
         {"new Matrix(1, 2, 3, 4, 5, 6).clone()", "(a=1, b=2, c=3, d=4, tx=5, ty=6)"},
     }},
    {"ColorTransformHoldsNumbersBehindItsAccessors",
     "var c = new ColorTransform(); c.rgb = 0x123456; var s = new ColorTransform();"
     "s.redMultiplier = \"3\"; var n = new ColorTransform(1, 1, 1, 1, 300, -300, 0, 0);"
     "n.concat(new ColorTransform(2, 2, 2, 2, 1, 1, 1, 1)); var m = new ColorTransform(2, 2);"
     "var w = new ColorTransform(); w.rgb = -1;",
     {
         {"new ColorTransform()", "(redMultiplier=1, greenMultiplier=1, blueMultiplier=1, alphaMultiplier=1, "
                                  "redOffset=0, greenOffset=0, blueOffset=0, alphaOffset=0)"},
         {"new ColorTransform(1, 2, 3, 4, 5, 6, 7, 8)", "(redMultiplier=1, greenMultiplier=2, blueMultiplier=3, "
                                                        "alphaMultiplier=4, redOffset=5, greenOffset=6, blueOffset=7, "
                                                        "alphaOffset=8)"},
         {"m.redMultiplier + \" \" + m.greenMultiplier", "1 1"},
         {"new ColorTransform(n).redOffset", "301"},
         {"c", "(redMultiplier=0, greenMultiplier=0, blueMultiplier=0, alphaMultiplier=1, redOffset=18, "
               "greenOffset=52, blueOffset=86, alphaOffset=0)"},
         {"c.rgb", "1193046"},
         {"new ColorTransform(1, 1, 1, 1, 300, -300, 0, 0).rgb", "-76800"},
         {"w.rgb", "16777215"},
         {"typeof s.redMultiplier", "number"},
         {"s.hasOwnProperty(\"redMultiplier\")", "false"},
         {"n", "(redMultiplier=2, greenMultiplier=2, blueMultiplier=2, alphaMultiplier=2, redOffset=301, "
               "greenOffset=-299, blueOffset=1, alphaOffset=1)"},
     }},
    // new Transform(clip) reads and sets the clip as its transform member
    // does; one made of anything else has no members. The concatenated
    // colour runs through the clips holding it to the root; pixelBounds is
    // the clip's box on the stage, the empty one at the origin for nothing.
    {"ATransformStandsForTheClipItWasMadeFor",
     "_root.createEmptyMovieClip(\"mc\", 1); mc._x = 10; mc.beginFill(0xFF0000); mc.moveTo(0, 0);"
     "mc.lineTo(20, 0); mc.lineTo(20, 10); mc.lineTo(0, 10); mc.endFill(); mc.createEmptyMovieClip(\"e\", 1);"
     "mc._alpha = 50; _root._alpha = 50; var t = new flash.geom.Transform(mc);"
     "var none = new flash.geom.Transform(); var two = new flash.geom.Transform(mc, mc);"
     "t.colorTransform = new ColorTransform(1, 1, 1, 0.5, 5, 0, 0, 0);",
     {
         {"t.matrix", "(a=1, b=0, c=0, d=1, tx=10, ty=0)"},
         {"mc._alpha + \" \" + mc.transform.colorTransform.redOffset", "50 5"},
         {"t.concatenatedColorTransform.alphaMultiplier + \" \" + t.concatenatedColorTransform.redOffset", "0.25 5"},
         {"t.pixelBounds", "(x=10, y=0, w=20, h=10)"},
         {"mc.e.transform.pixelBounds", "(x=0, y=0, w=0, h=0)"},
         {"typeof none.matrix + \" \" + typeof two.colorTransform", "undefined undefined"},
         {"none instanceof flash.geom.Transform", "true"},
         {"mc.transform instanceof flash.geom.Transform", "true"},
         {"_root.transform.colorTransform.alphaMultiplier", "0.5"},
     }},
    // Multipliers in 256ths, offsets as 16-bit integers (saturating, NaN
    // as 0); an object that is no ColorTransform leaves the clip alone.
    {"AClipTakesOnlyAColorTransformInItsOwnSteps",
     "_root.createEmptyMovieClip(\"mc\", 1); var t = mc.transform;"
     "t.colorTransform = new ColorTransform(0.3, 2, 1, 1, 300.7, -1e6, NaN, 0);"
     "var c = mc.transform.colorTransform; t.colorTransform = {redMultiplier: 5};",
     {
         {"c.redMultiplier + \" \" + c.greenMultiplier", "0.296875 2"},
         {"c.redOffset + \" \" + c.greenOffset + \" \" + c.blueOffset", "300 -32768 0"},
         {"mc.transform.colorTransform.redMultiplier", "0.296875"},
     }},
    // Listed sorted: which members a loop meets, whatever its order.
    {"TheMembersShowInAForInLoopAsTheFiltersDo",
     "function keys(o) { var k = []; for (var n in o) k.push(n); k.sort(); return k.join(\" \"); }"
     "_root.createEmptyMovieClip(\"mc\", 1);",
     {
         {"keys(new Point(1, 2))", "add clone equals length normalize offset subtract toString x y"},
         {"keys(Point)", "distance interpolate polar"},
         {"keys(new Matrix())", "a b c clone concat createBox createGradientBox d deltaTransformPoint identity invert "
                                "rotate scale toString transformPoint translate tx ty"},
         {"keys(new ColorTransform())", "alphaMultiplier alphaOffset blueMultiplier blueOffset concat greenMultiplier "
                                        "greenOffset redMultiplier redOffset rgb toString"},
         {"keys(new Rectangle())", "bottom bottomRight clone contains containsPoint containsRectangle equals height "
                                   "inflate inflatePoint intersection intersects isEmpty left offset offsetPoint right "
                                   "setEmpty size toString top topLeft union width x y"},
         {"keys(mc.transform)", "colorTransform concatenatedColorTransform concatenatedMatrix matrix pixelBounds"},
     }},
};

// This is the only use of both constants in the file: it ties the case table to the shared
// declarations under the suite name Avm1GeometryRules. A new case therefore needs just another
// entry in the table, with a name that can stand beside the others in that suite.
AVM1_TRACE_CASE_TESTS(Avm1GeometryRules, kTable, kGeometryRulesCases);
