// MovieClip.transform.matrix: what it reads (the clip's placement, the
// offsets in pixels, a new Matrix at each read; concatenatedMatrix through
// the clips holding it and their scroll rects), what setting it takes (any
// object holding all six members; its factors kept as single-precision numbers
// and its offsets in whole twips) and leaves (anything else), and what the
// clip's other properties read after it; then how the stage shows text
// fields under a clip moved so: device text upright under a slant too small
// to move a pixel, and not at all turned, slanted or mirrored; embedded
// text always.
#include "Avm1Support.h"
#include "TestSupport.h"

#include <QImage>

using namespace vantor;
using namespace vantor::test;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr int MatrixVersion = 8; // flash.geom came with SWF 8

struct MatrixRow {
    const char *script; // run after "mc" is made at depth 1
    const char *probe;  // what is traced
    const char *traced;
};

QString tracedAfter(const MatrixRow &row)
{
    const QString script = QStringLiteral("createEmptyMovieClip(\"mc\", 1);") + QString::fromUtf8(row.script)
                           + QStringLiteral("trace(%1);").arg(QString::fromUtf8(row.probe));
    const QStringList out = playedScript(script, MatrixVersion);
    return out.join(u'|');
}

} // namespace

TEST(SwfAvm1TransformMatrixRules, ReadsTheClipsPlacementAndSetsItFromAnyObjectWithTheSixMembers)
{
    const char *const m = "var t = mc.transform.matrix;";
    const MatrixRow rows[] = {
        // What it reads.
        {m, "t.a + \",\" + t.b + \",\" + t.c + \",\" + t.d + \",\" + t.tx + \",\" + t.ty", "1,0,0,1,0,0"},
        {"mc._x = 12.5; mc._y = -3; mc._xscale = 200; var t = mc.transform.matrix;",
         "t.a + \",\" + t.d + \",\" + t.tx + \",\" + t.ty", "2,1,12.5,-3"},
        {m, "t instanceof flash.geom.Matrix", "true"},
        {"var t = mc.transform.matrix; t.a = 3;", "mc._xscale", "100"}, // a copy: changing it moves nothing
        {"var t = mc.transform.matrix; var u = mc.transform.matrix;", "t == u", "false"},
        // What setting it takes.
        {"mc.transform.matrix = new flash.geom.Matrix(2, 0, 0, 3, 10, 20);",
         "mc._xscale + \",\" + mc._yscale + \",\" + mc._x + \",\" + mc._y", "200,300,10,20"},
        {"mc.transform.matrix = {a: 1, b: 0, c: 0, d: 1, tx: 7, ty: 8};", "mc._x + \",\" + mc._y", "7,8"},
        {"mc.transform.matrix = new flash.geom.Matrix(1, 0.1, 0, 1, 0, 0);", "mc.transform.matrix.b",
         "0.100000001490116"},
        {"mc.transform.matrix = new flash.geom.Matrix(1, 0, 0, 1, 10.04, -0.07);",
         "mc.transform.matrix.tx + \",\" + mc.transform.matrix.ty", "10,-0.05"},
        {"mc.transform.matrix = new flash.geom.Matrix(0, 1, -1, 0, 0, 0);", "mc._rotation", "90"},
        {"mc._xscale = -100; mc.transform.matrix = new flash.geom.Matrix(1, 0, 0, 1, 0, 0);", "mc._xscale",
         "100"},
        // Through the clips holding it.
        {"mc._x = 10; mc._xscale = 200; mc.createEmptyMovieClip(\"in\", 1); mc[\"in\"]._x = 5; mc[\"in\"]._y = 3;"
         "var t = mc[\"in\"].transform.concatenatedMatrix;",
         "t.a + \",\" + t.d + \",\" + t.tx + \",\" + t.ty", "2,1,20,3"},
        // What it leaves.
        {"mc._x = 4; mc.transform.matrix = {a: 2, b: 0, c: 0, d: 2, tx: 9};", "mc._x + \",\" + mc._xscale",
         "4,100"},
        {"mc._x = 4; var o = {}; o.__proto__ = new flash.geom.Matrix(1, 0, 0, 1, 9, 9); mc.transform.matrix = o;",
         "mc._x", "4"}, // the members must be the object's own
        {"mc._x = 4; mc.transform.matrix = 5;", "mc._x", "4"},
        {"mc._x = 4; mc.transform.matrix = null;", "mc._x", "4"},
    };
    for (const MatrixRow &row : rows)
        EXPECT_EQ(tracedAfter(row), QString::fromUtf8(row.traced)) << row.script << " / " << row.probe;
}

TEST(SwfAvm1TransformMatrixRules, OlderMoviesHaveNoMatrixToSet)
{
    const QStringList out = playedScript(
        QStringLiteral("createEmptyMovieClip(\"mc\", 1); mc.transform.matrix = {a: 2, b: 0, c: 0, d: 2, tx: 7, ty: 8};"
                       "trace(mc._x); trace(mc.transform);"),
        7);
    EXPECT_EQ(out, (QStringList{QStringLiteral("0"), QStringLiteral("undefined")}));
}

namespace {

// A field of 10 x 6 pixels at (0, 0) of clip "mc" (at 20, 20 on a 100 x 100
// stage), its frame magenta, no text; the clip's matrix set by the script.
QImage fieldUnder(const QString &matrix, bool embedFonts, bool withBackground = false)
{
    const QString script =
        QStringLiteral("createEmptyMovieClip(\"mc\", 1); mc.transform.matrix = new flash.geom.Matrix(%1);"
                       "mc.createTextField(\"tf\", 1, 0, 0, 10, 6); mc.tf.border = true; mc.tf.borderColor = 0xFF00FF;"
                       "mc.tf.background = %2; mc.tf.backgroundColor = 0x0000FF; mc.tf.embedFonts = %3;")
            .arg(matrix, QLatin1String(withBackground ? "true" : "false"),
                 QLatin1String(embedFonts ? "true" : "false"));
    SwfPlayer p;
    EXPECT_TRUE(p.loadBytes(movie(background(Qt::white) + doAction(compiled(script, MatrixVersion)) + showFrame(),
                                  2000, 2000, 1, MatrixVersion)));
    p.setQuality(0);
    return p.renderImage(QSize(100, 100));
}

int countOf(const QImage &img, QColor c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += pixel(img, x, y) == c;
    return n;
}

} // namespace

TEST(SwfAvm1TransformMatrixRules, DeviceTextFieldsShowUprightUnderASlightSlantAndNotAtAllTurnedSlantedOrMirrored)
{
    const QImage upright = fieldUnder(QStringLiteral("1, 0, 0, 1, 20, 20"), false);
    // The frame alone is closed: 11 x 7 pixels round the box's 10 x 6.
    EXPECT_TRUE(regionIs(upright, QRect(20, 20, 11, 1), Qt::magenta, 0));
    EXPECT_TRUE(regionIs(upright, QRect(20, 26, 11, 1), Qt::magenta, 0));
    EXPECT_TRUE(regionIs(upright, QRect(20, 20, 1, 7), Qt::magenta, 0));
    EXPECT_TRUE(regionIs(upright, QRect(30, 20, 1, 7), Qt::magenta, 0));
    EXPECT_TRUE(regionIs(upright, QRect(21, 21, 9, 5), Qt::white, 0));
    EXPECT_EQ(countOf(upright, Qt::magenta), 2 * 11 + 2 * 5);

    struct Row {
        const char *matrix;
        bool shown; // as upright
    } rows[] = {
        {"1, 0.004, 0, 1, 20, 20", true},   {"1, 0, -0.004, 1, 20, 20", true},
        {"1, -0.004, 0.004, 1, 20, 20", true}, {"1, 0.01, 0, 1, 20, 20", false},
        {"1, 0, 0.01, 1, 20, 20", false},   {"0, 1, -1, 0, 20, 20", false},
        {"-1, 0, 0, 1, 30, 20", false},     {"1, 0, 0, -1, 20, 26", false},
    };
    for (const Row &row : rows) {
        const QImage img = fieldUnder(QString::fromLatin1(row.matrix), false);
        if (row.shown)
            EXPECT_EQ(img, upright) << row.matrix;
        else
            EXPECT_EQ(countOf(img, Qt::magenta), 0) << row.matrix;
    }

    // Two clips whose slants all but cancel: what the field is drawn under is upright.
    SwfPlayer p;
    ASSERT_TRUE(p.loadBytes(movie(
        background(Qt::white)
            + doAction(compiled(QStringLiteral(
                                    "createEmptyMovieClip(\"outer\", 1);"
                                    "outer.transform.matrix = new flash.geom.Matrix(1, 500.001, 0, 1, 20, 20);"
                                    "outer.createEmptyMovieClip(\"inner\", 1);"
                                    "outer.inner.transform.matrix = new flash.geom.Matrix(1, -500, 0, 1, 0, 0);"
                                    "outer.inner.createTextField(\"tf\", 1, 0, 0, 10, 6);"
                                    "outer.inner.tf.border = true; outer.inner.tf.borderColor = 0xFF00FF;"),
                                MatrixVersion))
            + showFrame(),
        2000, 2000, 1, MatrixVersion)));
    p.setQuality(0);
    EXPECT_EQ(p.renderImage(QSize(100, 100)), upright);
}

TEST(SwfAvm1TransformMatrixRules, AFrameOverABackgroundLeavesOutItsBottomRightCorner)
{
    const QImage img = fieldUnder(QStringLiteral("1, 0, 0, 1, 20, 20"), false, true);
    EXPECT_TRUE(regionIs(img, QRect(21, 21, 9, 5), Qt::blue, 0));
    EXPECT_TRUE(regionIs(img, QRect(20, 26, 10, 1), Qt::magenta, 0));
    EXPECT_TRUE(regionIs(img, QRect(30, 20, 1, 6), Qt::magenta, 0));
    EXPECT_TRUE(regionIs(img, QRect(30, 26, 1, 1), Qt::white, 0));
}

TEST(SwfAvm1TransformMatrixRules, EmbeddedTextFieldsShowUnderAnyTransform)
{
    for (const char *matrix : {"1, 0.01, 0, 1, 20, 20", "0, 1, -1, 0, 40, 20", "-1, 0, 0, 1, 40, 20"})
        EXPECT_GT(countOf(fieldUnder(QString::fromLatin1(matrix), true), Qt::magenta), 10) << matrix;
}

// concatenatedMatrix goes through the scroll rect in force of each clip
// holding the clip (its window moving what it holds), not the clip's own.
TEST(SwfAvm1TransformMatrixRules, TheConcatenatedMatrixMovesByTheHoldersScrollRects)
{
    const QString first = QStringLiteral(
        "createEmptyMovieClip(\"c\", 1); c._x = 10; c.createEmptyMovieClip(\"in\", 1); c[\"in\"]._x = 5;"
        "c.scrollRect = new flash.geom.Rectangle(3, 2, 50, 50);");
    const QString second = QStringLiteral(
        "var t = c[\"in\"].transform.concatenatedMatrix; trace(t.tx + \" \" + t.ty);"
        "var o = c.transform.concatenatedMatrix; trace(o.tx + \" \" + o.ty); stop();");
    const QByteArray tags =
        scriptTag(first, MatrixVersion) + showFrame() + scriptTag(second, MatrixVersion) + showFrame();
    EXPECT_EQ(playedMovie(tags, 2, 2, MatrixVersion), QStringList({"12 -2", "10 0"}));
}
