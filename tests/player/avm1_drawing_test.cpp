// The drawing API: what scripts draw into a clip shows under its children,
// moves with the clip, counts in its bounds, and goes with clear().
#include "Avm1Support.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

struct Drawn {
    SwfPlayer player;
    Recorder r;
    QImage shown;
    explicit Drawn(const QString &script, int version = 8)
    {
        r.attach(player);
        player.loadBytes(scriptMovie({}, script, version));
        EXPECT_TRUE(player.isLoaded());
        EXPECT_EQ(player.scriptError(), QString());
        shown = player.renderImage(QSize(100, 100));
    }
    QColor at(int x, int y) const { return shown.pixelColor(x, y); }
};

const QColor kWhite(255, 255, 255), kRed(255, 0, 0), kBlue(0, 0, 255);

} // namespace

TEST(SwfAvm1Drawing, AFilledSquareWithItsOutlineShowsWhereTheClipIs)
{
    Drawn d("var c = createEmptyMovieClip('c', 1); c._x = 20; c._y = 10;"
            "c.lineStyle(4, 0x0000FF, 100); c.beginFill(0xFF0000);"
            "c.moveTo(0, 0); c.lineTo(40, 0); c.lineTo(40, 40); c.lineTo(0, 40); c.endFill();"
            "var b = c.getBounds(_root); trace(b.xMin + ' ' + b.yMin + ' ' + b.xMax + ' ' + b.yMax);"
            "trace(c._width + ' ' + c._height);");
    EXPECT_EQ(d.r.out, (QStringList{"18 8 62 52", "44 44"}));
    EXPECT_EQ(d.at(40, 30), kRed);   // inside
    EXPECT_EQ(d.at(40, 9), kBlue);   // the top edge
    EXPECT_EQ(d.at(61, 30), kBlue);  // the right edge
    EXPECT_EQ(d.at(40, 51), kBlue);  // the bottom edge
    EXPECT_EQ(d.at(19, 30), kBlue);  // endFill's closing edge, stroked as the others
    EXPECT_EQ(d.at(10, 30), kWhite); // outside
}

// A fill closes back to where its contour began, on endFill, on a moveTo, or
// shown while still open; the line in force strokes that closing edge each time.
TEST(SwfAvm1Drawing, TheLineStrokesTheEdgeThatClosesAFill)
{
    const char *const closings[] = {"c.endFill();", "c.moveTo(90, 90);", ""};
    for (const char *closing : closings) {
        SCOPED_TRACE(closing);
        Drawn d(QStringLiteral("var c = createEmptyMovieClip('c', 1); c.lineStyle(4, 0x0000FF);"
                               "c.beginFill(0xFF0000); c.moveTo(20, 20); c.lineTo(80, 20); c.lineTo(80, 80);")
                + QLatin1String(closing));
        EXPECT_EQ(d.at(70, 30), kRed);   // inside the triangle
        EXPECT_EQ(d.at(50, 50), kBlue);  // on the closing diagonal
        EXPECT_EQ(d.at(30, 70), kWhite); // beyond it
    }
}

// Lines drawn while a fill is open lie over that fill; a fill begun after
// them covers lines drawn before it.
TEST(SwfAvm1Drawing, FillsAndLinesLieInTheOrderTheyWereDrawn)
{
    Drawn d("var c = createEmptyMovieClip('c', 1);"
            "c.lineStyle(10, 0x0000FF); c.moveTo(0, 30); c.lineTo(100, 30);"
            "c.lineStyle(); c.beginFill(0xFF0000); c.moveTo(40, 0); c.lineTo(60, 0); c.lineTo(60, 100);"
            "c.lineTo(40, 100); c.endFill();"
            "c.beginFill(0xFFFFFF); c.lineStyle(10, 0x0000FF); c.moveTo(0, 70); c.lineTo(100, 70); c.endFill();");
    EXPECT_EQ(d.at(50, 30), kRed);  // the first line, under the fill after it
    EXPECT_EQ(d.at(20, 30), kBlue); // where no fill covers it
    EXPECT_EQ(d.at(50, 70), kBlue); // the line drawn within the last fill, over the red one
}

TEST(SwfAvm1Drawing, EndFillClosesTheShapeAndCurvesBulge)
{
    Drawn d("var c = createEmptyMovieClip('c', 1);"
            "c.beginFill(0xFF0000, 100); c.moveTo(10, 60); c.curveTo(50, -20, 90, 60); c.endFill();");
    EXPECT_EQ(d.at(50, 40), kRed);   // under the curve's top
    EXPECT_EQ(d.at(50, 70), kWhite); // below the closing chord
    EXPECT_EQ(d.at(12, 30), kWhite); // outside the bulge
}

TEST(SwfAvm1Drawing, ClearTakesEverythingAwayAndAHalfAlphaFillBlends)
{
    Drawn gone("var c = createEmptyMovieClip('c', 1); c.beginFill(0xFF0000); c.moveTo(0, 0); c.lineTo(100, 0);"
               "c.lineTo(100, 100); c.lineTo(0, 100); c.endFill(); c.clear(); trace(c.getBounds(c).xMin);");
    EXPECT_EQ(gone.at(50, 50), kWhite);
    EXPECT_EQ(gone.r.out, QStringList{"6710886.35"}); // an empty clip in its own space
    Drawn half("var c = createEmptyMovieClip('c', 1); c.beginFill(0x0000FF, 50); c.moveTo(0, 0); c.lineTo(100, 0);"
               "c.lineTo(100, 100); c.lineTo(0, 100); c.endFill();");
    const QColor mixed = half.at(50, 50);
    EXPECT_NEAR(mixed.red(), 127, 2);
    EXPECT_EQ(mixed.blue(), 255);
}

TEST(SwfAvm1Drawing, DrawingOnTheRootAndBadNumbersAreHarmless)
{
    Drawn d("lineStyle(2, 0x0000FF); moveTo(0, 50); lineTo(100, 50); lineTo(NaN, 3); lineTo(undefined, 0);"
            "beginFill(); endFill(); curveTo(1, 2); trace(_root.getBounds(_root).yMax);");
    EXPECT_EQ(d.at(50, 50), kBlue);
    EXPECT_EQ(d.r.out, QStringList{"51"});
}

// beginBitmapFill: a BitmapData's pixels, one to a pixel of the clip,
// repeated unless asked not to, placed by the matrix's own six members.
TEST(SwfAvm1Drawing, ABitmapFillRepeatsTheBitmapWhereTheMatrixPutsIt)
{
    const QString square = QStringLiteral("c.moveTo(0, 0); c.lineTo(100, 0); c.lineTo(100, 100); c.lineTo(0, 100);"
                                          "c.endFill();");
    const QString bitmap = QStringLiteral("var bmp = new flash.display.BitmapData(10, 10, false, 0x0000FF);"
                                          "var c = createEmptyMovieClip('c', 1);");
    Drawn repeated(bitmap + "c.beginBitmapFill(bmp);" + square);
    EXPECT_EQ(repeated.at(5, 5), kBlue);
    EXPECT_EQ(repeated.at(55, 75), kBlue);
    Drawn once(bitmap + "c.beginBitmapFill(bmp, null, false);" + square);
    EXPECT_EQ(once.at(5, 5), kBlue);
    EXPECT_EQ(once.at(55, 75), kWhite);
    Drawn placed(bitmap + "c.beginBitmapFill(bmp, {a: 2, b: 0, c: 0, d: 2, tx: 50, ty: 50}, false);" + square);
    EXPECT_EQ(placed.at(5, 5), kWhite);
    EXPECT_EQ(placed.at(65, 65), kBlue);
    EXPECT_EQ(placed.at(75, 75), kWhite);
    // A matrix lacking a member of its own is no matrix: the bitmap stays at the origin.
    Drawn partial(bitmap + "var m = {a: 2, b: 0, c: 0, d: 2, tx: 50}; m.__proto__ = {ty: 50};"
                           "c.beginBitmapFill(bmp, m, false);" + square);
    EXPECT_EQ(partial.at(5, 5), kBlue);
    EXPECT_EQ(partial.at(65, 65), kWhite);
    // What is no BitmapData ends the fill begun before.
    Drawn none(bitmap + "c.beginFill(0xFF0000); c.beginBitmapFill({});" + square);
    EXPECT_EQ(none.at(50, 50), kWhite);
}
