// BitmapData as scripts use it: pixels read and written, filled, tested for
// hits and thresholded, other bitmaps and clips drawn in through a matrix
// and a clip rectangle; sizes bounded and the pixels charged to the
// script's memory.
#include "Avm1Support.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr int Swf8 = 8;

// The traces of a one-frame SWF 8 movie running the script after the
// imports; a script error fails the test unless one is expected.
QStringList traces(const QString &script, QString *error = nullptr)
{
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    const QString imports = QStringLiteral("var BitmapData = flash.display.BitmapData; var Point = flash.geom.Point;"
                                           "var Rectangle = flash.geom.Rectangle; var Matrix = flash.geom.Matrix;");
    const QByteArray actions = compiled(imports + script, Swf8);
    EXPECT_TRUE(p.loadBytes(movie(doAction(actions) + showFrame(), 2000, 2000, 1, Swf8)));
    if (error)
        *error = p.scriptError();
    else
        EXPECT_EQ(p.scriptError(), QString()) << script.toStdString();
    return r.out;
}

struct Case {
    const char *script;
    QStringList traces;
};

void expectAll(const Case *begin, const Case *end)
{
    for (const Case *c = begin; c != end; ++c)
        EXPECT_EQ(traces(QString::fromUtf8(c->script)), c->traces) << c->script;
}

} // namespace

TEST(Avm1BitmapData, KeepsPixelsAsArgbWords)
{
    const Case cases[] = {
        {"b = new BitmapData(4, 3); trace(b.width + 'x' + b.height + ' ' + b.transparent);"
         "trace(b.getPixel32(0, 0).toString(16)); trace(b.rectangle);",
         {"4x3 true", "-1", "(x=0, y=0, w=4, h=3)"}},
        // An opaque bitmap keeps full alpha whatever a script sets.
        {"b = new BitmapData(2, 2, false, 0x00123456); trace(b.getPixel32(1, 1).toString(16));"
         "b.setPixel32(0, 0, 0x10ABCDEF); trace(b.getPixel32(0, 0).toString(16)); trace(b.getPixel(0, 0).toString(16));",
         {"-edcbaa", "-543211", "abcdef"}},
        // setPixel keeps the alpha a pixel has; outside the bitmap reads 0 and writes nothing.
        {"b = new BitmapData(2, 2, true, 0x80000000); b.setPixel(1, 0, 0xFF00FF); trace(b.getPixel32(1, 0).toString(16));"
         "b.setPixel32(5, 5, 0xFFFFFFFF); trace(b.getPixel32(5, 5)); trace(b.getPixel(-1, 0));"
         "b.setPixel32(1.9, 1.9, 0x01020304); trace(b.getPixel32(1, 1));",
         {"-7f00ff01", "0", "0", "16777216"}}, // alpha 1 keeps no colour
        {"b = new BitmapData(5, 5, true, 0); b.fillRect(new Rectangle(3, 3, 10, 10), 0xFF00FF00);"
         "trace(b.getPixel32(2, 2) + ' ' + b.getPixel32(3, 3).toString(16) + ' ' + b.getPixel32(4, 4).toString(16));",
         {"0 -ff0100 -ff0100"}},
        {"b = new BitmapData(3, 3); b.dispose(); trace(b.width + ' ' + b.getPixel(0, 0));", {"-1 -1"}},
    };
    expectAll(std::begin(cases), std::end(cases));
}

TEST(Avm1BitmapData, SizesBeyondWhatFlashPlayerAllowsHaveNoPixels)
{
    const Case cases[] = {
        {"b = new BitmapData(2880, 1, false); trace(b.width);", {"2880"}},
        {"b = new BitmapData(2881, 1); trace(b.width + ' ' + b.height + ' ' + b.getPixel32(0, 0));", {"-1 -1 -1"}},
        {"b = new BitmapData(0, 5); trace(b.width);", {"-1"}},
        {"b = new BitmapData(-4, 5); b.fillRect(new Rectangle(0, 0, 1, 1), 0); trace(b.height);", {"-1"}},
    };
    expectAll(std::begin(cases), std::end(cases));
}

TEST(Avm1BitmapData, PixelsCountAgainstTheScriptMemory)
{
    QString error;
    const QStringList out = traces(QStringLiteral("a = []; for (i = 0; i < 100; ++i) a.push(new BitmapData(2880, 2880));"
                                                  "trace('all made');"),
                                   &error);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(out.isEmpty()) << out.join(u'|').toStdString();
}

// Each pass goes through every pixel: the frame's budget ends the loop as it ends any long script.
TEST(Avm1BitmapData, ALoopOverLargeBitmapsEndsLikeALongScript)
{
    const char *const loops[] = {
        "b = new BitmapData(2880, 2880); r = b.rectangle; while (true) b.fillRect(r, 0);",
        "b = new BitmapData(2880, 2880, true, 0); p = new Point(0, 0); while (true) b.hitTest(p, 1, b.rectangle);",
        "b = new BitmapData(2880, 2880); m = new Matrix(); while (true) b.draw(b, m);",
    };
    for (const char *loop : loops) {
        QString error;
        traces(QString::fromUtf8(loop) + QStringLiteral("trace('ended');"), &error);
        EXPECT_EQ(error, QStringLiteral("スクリプトの実行に時間がかかりすぎたため、中止しました。")) << loop;
    }
}

// Movies fill bitmaps pixel by pixel in one frame, as Flash Player's time
// limit lets them: several whole bitmaps written so (far more actions than a
// long timeline script) run to the end.
TEST(Avm1BitmapData, AFrameWritingEveryPixelOfSeveralBitmapsRunsToItsEnd)
{
    const QStringList out =
        traces(QStringLiteral("var all = [];"
                              "for (var n = 0; n < 6; n++) { var b = new BitmapData(100, 100, false, 0); all.push(b);"
                              " for (var x = 0; x < 100; x++) for (var y = 0; y < 100; y++) b.setPixel(x, y, x + y + n); }"
                              "trace(all[5].getPixel(99, 99) + ' ' + all[0].getPixel(3, 4));"));
    EXPECT_EQ(out, QStringList{QStringLiteral("203 7")});
}

TEST(Avm1BitmapData, HitTestsPointsRectanglesAndBitmaps)
{
    const Case cases[] = {
        // A fully transparent pixel never hits; the threshold is the least alpha that does.
        {"b = new BitmapData(5, 5, true, 0); b.setPixel32(2, 4, 0xFFFFFFFF); b.setPixel32(1, 1, 0x80FFFFFF);"
         "o = new Point(0, 0);"
         "trace(b.hitTest(o, 0, new Point(2, 2)) + ' ' + b.hitTest(o, 0, new Point(2, 4)) + ' '"
         "+ b.hitTest(o, 0, new Point(10, 10)) + ' ' + b.hitTest(o, 0x80, new Point(1, 1)) + ' '"
         "+ b.hitTest(o, 0x81, new Point(1, 1)) + ' ' + b.hitTest(new Point(10, 10), 1, new Point(12, 14)));",
         {"false true false true false true"}},
        {"b = new BitmapData(5, 5, true, 0); b.setPixel32(4, 4, 0xFF000000); o = new Point(0, 0);"
         "trace(b.hitTest(o, 1, new Rectangle(0, 0, 4, 4)) + ' ' + b.hitTest(o, 1, new Rectangle(3, 3, 5, 5)));",
         {"false true"}},
        {"a = new BitmapData(4, 4, true, 0); a.setPixel32(3, 3, 0xFF000000); c = new BitmapData(2, 2, false);"
         "trace(a.hitTest(new Point(0, 0), 1, c, new Point(3, 3)) + ' ' + a.hitTest(new Point(0, 0), 1, c, new Point(4, 4)));",
         {"true false"}},
        // No second object: none of the kinds it takes.
        {"b = new BitmapData(2, 2); trace(b.hitTest(new Point(0, 0), 1));", {"-3"}},
    };
    expectAll(std::begin(cases), std::end(cases));
}

TEST(Avm1BitmapData, ThresholdSetsThePixelsThatPassAndCountsThem)
{
    const Case cases[] = {
        {"s = new BitmapData(3, 1, false, 0); s.setPixel(1, 0, 0x800000); s.setPixel(2, 0, 0xFF0000);"
         "d = new BitmapData(3, 1, true, 0);"
         "trace(d.threshold(s, s.rectangle, new Point(0, 0), '>=', 0x00800000, 0xFF00FF00, 0x00FF0000));"
         "trace(d.getPixel32(0, 0) + ' ' + d.getPixel32(1, 0).toString(16) + ' ' + d.getPixel32(2, 0).toString(16));",
         {"2", "0 -ff0100 -ff0100"}},
        // copySource copies the pixels that fail; the rectangle moves to the point.
        {"s = new BitmapData(2, 1, false, 0x123456); d = new BitmapData(4, 1, false, 0);"
         "trace(d.threshold(s, new Rectangle(0, 0, 2, 1), new Point(2, 0), '==', 0, 0xFFFFFFFF, 0xFFFFFFFF, true));"
         "trace(d.getPixel(1, 0) + ' ' + d.getPixel(2, 0).toString(16) + ' ' + d.getPixel(3, 0).toString(16));",
         {"0", "0 123456 123456"}},
        {"s = new BitmapData(2, 1); trace(s.threshold(s, s.rectangle, new Point(0, 0), 'x', 0));", {"0"}},
    };
    expectAll(std::begin(cases), std::end(cases));
}

TEST(Avm1BitmapData, DrawPaintsABitmapThroughTheMatrixInsideTheClipRectangle)
{
    const Case cases[] = {
        {"d = new BitmapData(10, 10, false, 0xFF0000FF); s = new BitmapData(4, 4, false, 0xFFFF0000);"
         "m = new Matrix(); m.translate(3, 2); d.draw(s, m);"
         "trace(d.getPixel(2, 2).toString(16) + ' ' + d.getPixel(3, 2).toString(16) + ' ' + d.getPixel(6, 5).toString(16)"
         "+ ' ' + d.getPixel(7, 6).toString(16));",
         {"ff ff0000 ff0000 ff"}},
        {"d = new BitmapData(10, 10, false, 0xFF0000FF); s = new BitmapData(10, 10, false, 0xFFFF0000);"
         "d.draw(s, new Matrix(), null, null, new Rectangle(2, 2, 3, 3));"
         "trace(d.getPixel(1, 1).toString(16) + ' ' + d.getPixel(2, 2).toString(16) + ' ' + d.getPixel(4, 4).toString(16)"
         "+ ' ' + d.getPixel(5, 5).toString(16));",
         {"ff ff0000 ff0000 ff"}},
        // A bitmap drawn into itself is drawn as it was before.
        {"b = new BitmapData(1, 4, false, 0); b.setPixel(0, 0, 0xFF0000); m = new Matrix(); m.translate(0, 1);"
         "b.draw(b, m); trace(b.getPixel(0, 1).toString(16) + ' ' + b.getPixel(0, 2));",
         {"ff0000 0"}},
        // A clip rectangle outside the bitmap, or a matrix of no numbers, draws nothing.
        {"d = new BitmapData(2, 2, false, 0); s = new BitmapData(2, 2, false, 0xFFFFFF);"
         "d.draw(s, new Matrix(), null, null, new Rectangle(5, 5, 2, 2)); d.draw(s, {a: 1});"
         "trace(d.getPixel(0, 0) + ' ' + d.getPixel(1, 1));",
         {"0 0"}},
        // Scaled by two, a pixel of the source covers four.
        {"d = new BitmapData(4, 4, true, 0); s = new BitmapData(1, 1, false, 0x00FF00); m = new Matrix(); m.scale(2, 2);"
         "d.draw(s, m); trace(d.getPixel32(1, 1).toString(16) + ' ' + d.getPixel32(2, 2));",
         {"-ff0100 0"}},
        // A colour transform changes what is drawn.
        {"d = new BitmapData(1, 1, false, 0); s = new BitmapData(1, 1, false, 0x808080);"
         "d.draw(s, new Matrix(), new flash.geom.ColorTransform(0, 1, 1, 1, 255, 0, 0, 0));"
         "trace(d.getPixel(0, 0).toString(16));",
         {"ff8080"}},
    };
    expectAll(std::begin(cases), std::end(cases));
}

TEST(Avm1BitmapData, DrawPaintsAClipsContentsWithoutItsOwnPlacement)
{
    EXPECT_EQ(traces(QStringLiteral("c = _root.createEmptyMovieClip('c', 1); c._x = 500;"
                                    "c.beginFill(0xFF0000); c.moveTo(0, 0); c.lineTo(4, 0); c.lineTo(4, 4);"
                                    "c.lineTo(0, 4); c.lineTo(0, 0); c.endFill();"
                                    "d = new BitmapData(8, 8, false, 0xFFFFFF); m = new Matrix(); m.translate(2, 2);"
                                    "d.draw(c, m); trace(d.getPixel(3, 3).toString(16) + ' ' + d.getPixel(1, 1).toString(16)"
                                    "+ ' ' + d.getPixel(7, 7).toString(16));")),
              (QStringList{"ff0000 ffffff ffffff"}));
}

TEST(Avm1BitmapData, GeometryClassesKeepTheirMembers)
{
    const Case cases[] = {
        {"trace(new Point(1, 2)); trace(new Point());", {"(x=1, y=2)", "(x=0, y=0)"}},
        {"trace(new Rectangle(1, 2, 3, 4));", {"(x=1, y=2, w=3, h=4)"}},
        {"m = new Matrix(); trace(m); m.scale(2, 3); m.translate(1, 1); trace(m); m.identity(); trace(m.a + ' ' + m.tx);",
         {"(a=1, b=0, c=0, d=1, tx=0, ty=0)", "(a=2, b=0, c=0, d=3, tx=1, ty=1)", "1 0"}},
    };
    expectAll(std::begin(cases), std::end(cases));
}
