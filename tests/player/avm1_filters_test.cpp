// The flash.filters classes: their properties kept as Flash Player keeps
// them, constructor arguments, clones, and a clip's filters read from the
// movie, set by a script and drawn.
#include "Avm1Support.h"
#include "TestSupport.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr int Swf8 = 8;

QStringList traces(const QByteArray &tags, const char *script)
{
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    const QByteArray actions = compiled(QString::fromUtf8(script), Swf8);
    EXPECT_TRUE(p.loadBytes(movie(tags + doAction(actions) + showFrame(), 2000, 2000, 1, Swf8)));
    EXPECT_EQ(p.scriptError(), QString()) << script;
    return r.out;
}

QStringList traces(const char *script)
{
    return traces({}, script);
}

void fixed16(Bits &b, double v)
{
    b.u32(uint32_t(int32_t(v * 65536)));
}

} // namespace

TEST(Avm1Filters, PropertiesKeepWhatFlashPlayerKeeps)
{
    struct Case {
        const char *script;
        QStringList traces;
    } cases[] = {
        {"f = new flash.filters.DropShadowFilter(); f.angle = 366; trace(f.angle); f.angle = -1; trace(f.angle);"
         "trace(Math.round(new flash.filters.BevelFilter().angle * 1000));",
         {"6", "-1", "45000"}},
        {"f = new flash.filters.GlowFilter(); trace(f.color); f.color = -0x12345678; trace(f.color);"
         "f.alpha = 0.5; trace(f.alpha == 127 / 255); f.alpha = 2; trace(f.alpha); f.alpha = -3; trace(f.alpha);",
         {"16711680", "13347208", "true", "1", "0"}},
        {"f = new flash.filters.BlurFilter(); f.blurX = 300; f.blurY = -2; f.quality = 2.7;"
         "trace(f.blurX + \" \" + f.blurY + \" \" + f.quality); f.quality = 40; trace(f.quality);",
         {"255 0 2", "15"}},
        {"f = new flash.filters.BevelFilter(); trace(f.type); f.type = \"outer\"; trace(f.type);"
         "f.type = \"OUTER\"; trace(f.type); f.strength = 300; trace(f.strength);",
         {"inner", "outer", "full", "255"}},
        {"f = new flash.filters.DisplacementMapFilter(); f.mode = \"clamp\"; trace(f.mode);"
         "f.mode = \"Clamp\"; trace(f.mode); f.scaleX = 1e6; f.componentY = -2.5;"
         "trace(f.scaleX + \" \" + f.componentY + \" \" + f.mapBitmap); f.mapBitmap = {}; trace(f.mapBitmap);",
         {"clamp", "wrap", "65535 -2 undefined", "undefined"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(traces(c.script), c.traces) << c.script;
}

TEST(Avm1Filters, GradientStopsFollowTheColours)
{
    EXPECT_EQ(traces("f = new flash.filters.GradientGlowFilter(); f.alphas = [1]; trace(f.alphas.length);"
                     "f.colors = [0x1000010, 2, 3]; trace(f.colors + \"|\" + f.alphas + \"|\" + f.ratios);"
                     "f.alphas = [0.5]; f.ratios = [300, 20.5, -4]; trace(f.alphas[0] == 128 / 255);"
                     "trace(f.alphas.slice(1) + \"|\" + f.ratios);"
                     "f.ratios = [7]; trace(f.colors + \"|\" + f.ratios);"
                     "f.colors = [9, 9]; trace(f.ratios);"
                     "a = []; for (i = 0; i < 20; i++) a.push(i); f.colors = a; trace(f.colors.length);"),
              QStringList({"0", "16,2,3|0,0,0|0,0,0", "true", "1,1|255,20,0", "16|7", "7,20", "16"}));
}

TEST(Avm1Filters, GradientFiltersTakeTheirStopsAndBlursFromNumbersAndArraysOnly)
{
    // A gradient filter's blur holds NaN as 0 (the other filters keep it);
    // its alphas and ratios come from arrays only, and an alpha that is no
    // finite number is opaque (a colour's alpha of NaN none).
    struct Case {
        const char *script;
        QStringList traces;
    } cases[] = {
        {"g = new flash.filters.GradientGlowFilter(); g.blurX = NaN; b = new flash.filters.BlurFilter(); b.blurX = NaN;"
         "trace(g.blurX + \" \" + b.blurX);",
         {"0 NaN"}},
        {"g = new flash.filters.GradientBevelFilter(4, 45, [1, 2, 3], [0.5, 0.5, 0.5], [0, 128, 255]);"
         "g.alphas = [-Infinity, NaN]; trace(g.alphas); g.alphas = \"0\"; trace(g.alphas.length + \" \" + g.alphas[0]);"
         "g.ratios = \"ab\"; trace(g.ratios);",
         {"1,1,1", "3 1", "0,128,255"}},
        // A displacement map's scale holds NaN as the least and is a
        // single-precision number; its point is taken from own members,
        // what is no 32-bit integer the lowest one.
        {"f = new flash.filters.DisplacementMapFilter(); f.scaleX = NaN; f.scaleY = 0.1;"
         "trace(f.scaleX + \" \" + f.scaleY); f.mapPoint = {x: NaN, y: 5e9}; trace(f.mapPoint);"
         "o = {}; o.__proto__ = new flash.geom.Point(3, 4); f.mapPoint = o; trace(f.mapPoint);"
         "f.mapPoint = new flash.geom.Point(-2.5, 7); f.mapPoint = {x: 1}; trace(f.mapPoint);",
         {"-65535 0.100000001490116", "(x=-2147483648, y=-2147483648)", "(x=0, y=0)", "(x=0, y=0)"}},
        // A colour's alpha of NaN is none.
        {"f = new flash.filters.GlowFilter(0, NaN); d = new flash.filters.DropShadowFilter(); d.alpha = NaN;"
         "trace(f.alpha + \" \" + d.alpha);",
         {"0 0"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(traces(c.script), c.traces) << c.script;
}

TEST(Avm1Filters, MatricesKeepTheirShape)
{
    EXPECT_EQ(traces("f = new flash.filters.ColorMatrixFilter(); trace(f.matrix.slice(0, 7));"
                     "f.matrix = [2, true]; trace(f.matrix.slice(0, 3)); f.matrix = null; trace(f.matrix[0]);"
                     "c = new flash.filters.ConvolutionFilter(); trace(c.matrix.length + \" \" + c.preserveAlpha);"
                     "c.matrix = [5]; c.matrixX = 2; trace(c.matrix); c.matrixY = 3; trace(c.matrix);"
                     "c.matrix = \"abc\"; trace(c.matrix); c.matrixX = c.matrixY = 99;"
                     "trace(c.matrixX + \" \" + c.matrix.length); c.matrix = {length: 4e9};"
                     "trace(c.matrix.length);"),
              QStringList({"1,0,0,0,0,0,1", "2,1,NaN", "2", "0 true", "5", "5,0,0,0,0,0", "NaN,NaN,NaN,0,0,0",
                           "15 225", "225"}));
}

TEST(Avm1Filters, MatrixNumbersAreSinglePrecisionAndTheDivisorTheirSum)
{
    // The colour and convolution numbers are floats; a convolution made
    // without a divisor divides by the sum of its matrix, one made with no
    // arguments at all by 1.
    EXPECT_EQ(traces("f = new flash.filters.ColorMatrixFilter([0.1, 1 / 3]); trace(f.matrix.slice(0, 2));"
                     "c = new flash.filters.ConvolutionFilter(3, 3, [1, 2, 3.5]); trace(c.divisor);"
                     "trace(new flash.filters.ConvolutionFilter(2, 2).divisor + \" \" +"
                     " new flash.filters.ConvolutionFilter().divisor);"
                     "c.divisor = 0.1; c.bias = 0.2; c.matrix = [0.1]; trace(c.divisor + \" \" + c.bias + \" \" + c.matrix[0]);"),
              QStringList({"0.100000001490116,0.333333343267441", "6.5", "0 1",
                           "0.100000001490116 0.200000002980232 0.100000001490116"}));
}

TEST(Avm1Filters, StrengthsAreKeptInSteps)
{
    // 256ths below 256: a part step is dropped, what is not above 0 is 0.
    EXPECT_EQ(traces("g = new flash.filters.GlowFilter(); g.strength = 1.7; trace(g.strength);"
                     "g.strength = NaN; trace(g.strength); g.strength = 300; trace(g.strength);"
                     "trace(new flash.filters.BevelFilter(4, 45, 0, 1, 0, 1, 4, 4, 0.3).strength);"
                     "trace(new flash.filters.GradientGlowFilter(4, 45, [0], [1], [0], 4, 4, 2.01).strength);"),
              QStringList({"1.69921875", "0", "255", "0.296875", "2.0078125"}));
}

TEST(Avm1Filters, ConstructorsTakeTheirArgumentsInOrder)
{
    EXPECT_EQ(traces("f = new flash.filters.GlowFilter(0x00FF00, 2, 3, 5, 4, 2.5, true, true);"
                     "trace([f.color, f.alpha, f.blurX, f.blurY, f.strength, f.quality, f.inner, f.knockout]);"
                     "b = new flash.filters.BevelFilter(1, 90, 2, 1, 3, 0, 5, 6, 7, 3, \"full\", true);"
                     "trace([b.distance, b.angle, b.highlightColor, b.shadowColor, b.shadowAlpha, b.blurY,"
                     "b.strength, b.quality, b.type, b.knockout]);"
                     "g = new flash.filters.GradientBevelFilter(4, 45, [1, 2], [1, 0], [0, 255]);"
                     "trace(g.colors + \"|\" + g.alphas + \"|\" + g.ratios);"
                     "function Soft() { super(9); } Soft.prototype = new flash.filters.BlurFilter();"
                     "s = new Soft(); trace(s.blurX + \" \" + s.clone().blurX + \" \" + (s.clone() instanceof Soft));"),
              QStringList({"65280,1,3,5,4,2,true,true", "1,90,2,3,0,6,7,3,full,true", "1,2|1,0|0,255",
                           "9 9 false"}));
}

TEST(Avm1Filters, ClonesAndFiltersAreCopies)
{
    const QByteArray tags = rectShape(1, Qt::red, 0, 0, 200, 200) + sprite(2, 1, place(1, 1) + showFrame())
                            + placeNamed(2, 1, "m");
    EXPECT_EQ(traces(tags, "f = new flash.filters.BlurFilter(); c = f.clone(); c.blurX = 9;"
                           "trace(f.blurX + \" \" + (c == f)); m.filters = [f, 3, {}]; f.blurX = 20;"
                           "trace(m.filters.length + \" \" + m.filters[0].blurX); m.filters[0].blurX = 30;"
                           "trace(m.filters[0].blurX + \" \" + (m.filters[0] == m.filters[0]));"
                           "trace(m.filters[0] instanceof flash.filters.BlurFilter); m.filters = [];"
                           "trace(m.filters.length); createTextField(\"t\", 5, 0, 0, 10, 10); t.filters = [c];"
                           "c.blurX = 1; trace(t.filters[0].blurX + \" \" + (t.filters[0] == t.filters[0]));"),
              QStringList({"4 false", "1 4", "4 false", "true", "0", "9 false"}));
}

TEST(Avm1Filters, AClipShowsTheFiltersTheMoviePlaced)
{
    Bits bevel; // highlight green first, then the shadow blue, as Flash Player writes them
    bevel.u8(1);
    bevel.u8(3);
    bevel.rgba(QColor(0, 255, 0));
    bevel.rgba(QColor(0, 0, 255, 0));
    fixed16(bevel, 10);
    fixed16(bevel, 10);
    fixed16(bevel, M_PI / 2);
    fixed16(bevel, 3);
    bevel.u16(384); // strength 1.5
    bevel.u8(0x80 | 0x20 | 0x10 | 2); // inner, composite source, on top: full; two passes
    Place3 filtered;
    filtered.move = true;
    filtered.hasMatrix = false;
    filtered.filters = bevel.out;
    const QByteArray tags = rectShape(1, Qt::red, 0, 0, 200, 200) + sprite(2, 1, place(1, 1) + showFrame())
                            + placeNamed(2, 1, "m") + filtered.bytes();
    EXPECT_EQ(traces(tags, "b = m.filters[0]; trace(b instanceof flash.filters.BevelFilter);"
                           "trace([b.highlightColor, b.shadowColor, b.shadowAlpha, b.distance, Math.round(b.angle),"
                           "b.strength, b.quality, b.type]);"),
              QStringList({"true", "65280,255,0,3,90,1.5,2,full"}));
}

TEST(Avm1Filters, FiltersAScriptSetsAreDrawn)
{
    const QByteArray tags = background(Qt::white) + rectShape(1, Qt::red, 0, 0, 1000, 2000)
                            + sprite(2, 1, place(1, 1) + showFrame()) + placeNamed(2, 1, "m")
                            + placeNamed(2, 2, "n", 1000, 0);
    // m: red becomes blue; n: a matrix of NaN is drawn as nothing rather than garbage.
    const char *script = "m.filters = [new flash.filters.ColorMatrixFilter([0,0,0,0,0, 0,0,0,0,0, 1,0,0,0,0,"
                         "0,0,0,1,0])]; n.filters = [new flash.filters.ColorMatrixFilter(-1)];";
    SwfPlayer p;
    ASSERT_TRUE(p.loadBytes(movie(tags + doAction(compiled(QString::fromLatin1(script), Swf8)) + showFrame(), 2000,
                                  2000, 1, Swf8)));
    const QImage img = p.renderImage({100, 100});
    EXPECT_TRUE(test::regionIs(img, QRect(10, 10, 30, 80), Qt::blue, 4));
    EXPECT_TRUE(test::regionIs(img, QRect(60, 10, 30, 80), Qt::white, 4));
}
