// Drawing as Flash Player draws: a clip's opaque background (set by a script
// from SWF 8, or by PlaceObject3 from SWF 11) fills its upright bounds on
// whole pixels under it; a line a pixel wide covers whole pixels, its points
// moved to the centre of the pixel they fall in; the drawing API's gradients
// (fills and lines, boxes and matrices, spread, focus, linear RGB, each pixel
// on one ramp entry, arguments that do not fit).
#include "Avm1Support.h"

#include "player/SwfGradientRamp.h"

#include <QImage>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

QImage playedImage(const QString &script, int version, const QByteArray &more = {})
{
    SwfPlayer p;
    EXPECT_TRUE(p.loadBytes(movie(background(Qt::white) + more + doAction(compiled(script, version)) + showFrame(),
                                  2000, 2000, 1, version)));
    EXPECT_EQ(p.scriptError(), QString());
    return p.renderImage(QSize(100, 100));
}

// The rows of column x that are not white, as "first-last".
QString paintedRows(const QImage &img, int x)
{
    int first = -1, last = -1;
    for (int y = 0; y < img.height(); ++y)
        if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
            first = first < 0 ? y : first;
            last = y;
        }
    return QStringLiteral("%1-%2").arg(first).arg(last);
}

} // namespace

TEST(RenderOpaqueBackground, WhatScriptsReadAndSet)
{
    const TraceRow rows[] = {
        {"mc.opaqueBackground", "undefined"},
        {"(mc.opaqueBackground = 0xFF8000, mc.opaqueBackground)", "16744448"},
        {"(mc.opaqueBackground = 0x12345678, mc.opaqueBackground)", "3430008"},
        {"(mc.opaqueBackground = \"255\", mc.opaqueBackground)", "255"},
        {"(mc.opaqueBackground = null, mc.opaqueBackground)", "undefined"},
        {"(mc.opaqueBackground = 1, mc.opaqueBackground = undefined, mc.opaqueBackground)", "undefined"},
    };
    expectTraceRows("createEmptyMovieClip(\"mc\", 1);", rows, std::size(rows), 8, 8);
}

TEST(RenderOpaqueBackground, TheBackgroundFillsTheClipsBoundsOnWholePixels)
{
    // A drawn cross of lines from (20, 20) to (60.5, 70) with a green background.
    const QImage img = playedImage(
        QStringLiteral("createEmptyMovieClip(\"mc\", 1); mc.lineStyle(0, 0xFF0000);"
                       "mc.moveTo(20, 20); mc.lineTo(60.5, 20); mc.moveTo(40, 20); mc.lineTo(40, 70);"
                       "mc.opaqueBackground = 0x00FF00;"),
        8);
    EXPECT_EQ(QColor(img.pixel(30, 50)), QColor(Qt::green));
    EXPECT_EQ(QColor(img.pixel(19, 50)), QColor(Qt::white));
    EXPECT_EQ(QColor(img.pixel(30, 71)), QColor(Qt::white));
    EXPECT_EQ(QColor(img.pixel(61, 50)), QColor(Qt::white));
    // Taken away again, only the lines show.
    const QImage plain = playedImage(
        QStringLiteral("createEmptyMovieClip(\"mc\", 1); mc.lineStyle(0, 0xFF0000); mc.moveTo(20, 20);"
                       "mc.lineTo(60, 20); mc.opaqueBackground = 0x00FF00; mc.opaqueBackground = null;"),
        8);
    EXPECT_EQ(QColor(plain.pixel(30, 50)), QColor(Qt::white));
}

TEST(RenderOpaqueBackground, PlaceObject3sBackgroundCountsFromSwf11)
{
    // A sprite of two 10 px squares, at its corners 40 px apart, placed at
    // (10, 10) with a blue background: the background shows between them.
    for (int version : {10, 11}) {
        Bits placed;
        placed.u8(0x02 | 0x04); // a character, a matrix
        placed.u8(0x40);        // a background colour
        placed.u16(1);
        placed.u16(10);
        matrix(placed, 1, 1, 0, 0, 200, 200);
        placed.bytes(QByteArray("\x00\x00\xff\xff", 4)); // red 0, green 0, blue 255, alpha 255
        SwfPlayer p;
        ASSERT_TRUE(p.loadBytes(movie(background(Qt::white) + rectShape(1, Qt::red, 0, 0, 200, 200)
                                          + sprite(10, 1, place(1, 1) + place(1, 2, 600, 600) + showFrame())
                                          + tag(70, placed.out) + showFrame(),
                                      2000, 2000, 1, version)));
        const QImage img = p.renderImage(QSize(100, 100));
        EXPECT_EQ(QColor(img.pixel(15, 15)), QColor(Qt::red)) << "SWF " << version;
        EXPECT_EQ(QColor(img.pixel(30, 30)), version >= 11 ? QColor(Qt::blue) : QColor(Qt::white)) << "SWF " << version;
        EXPECT_EQ(QColor(img.pixel(55, 55)), QColor(Qt::white)) << "SWF " << version;
    }
}

TEST(RenderThinLines, ALinePixelWideCoversWholePixels)
{
    struct Row {
        const char *y;
        const char *rows;
    };
    // The line's middle goes to the centre of the pixel it falls in; one on
    // a pixel's edge to the pixel below.
    const Row rows[] = {{"29.95", "29-29"}, {"30", "30-30"},    {"30.25", "30-30"},
                        {"30.5", "30-30"},  {"30.75", "30-30"}, {"31", "31-31"}};
    for (const Row &r : rows)
        for (const char *width : {"0", "1"}) {
            const QImage img = playedImage(QStringLiteral("createEmptyMovieClip(\"mc\", 1); mc.lineStyle(%1, 0);"
                                                          "mc.moveTo(10, %2); mc.lineTo(90, %2);")
                                               .arg(QLatin1String(width), QLatin1String(r.y)),
                                           8);
            EXPECT_EQ(paintedRows(img, 50), QString::fromLatin1(r.rows)) << "y " << r.y << ", width " << width;
            EXPECT_EQ(QColor(img.pixel(50, QString::fromLatin1(r.rows).section('-', 0, 0).toInt())), QColor(Qt::black))
                << "y " << r.y;
        }
}

namespace {

// A 100 x 20 px box at (0, 40) filled by beginGradientFill with the arguments given.
QImage gradientBox(const QString &arguments, int version = 8)
{
    return playedImage(QStringLiteral("createEmptyMovieClip(\"g\", 1); g.beginGradientFill(%1);"
                                      "g.moveTo(0, 40); g.lineTo(100, 40); g.lineTo(100, 60); g.lineTo(0, 60);"
                                      "g.endFill();")
                           .arg(arguments),
                       version);
}

int red(const QImage &img, int x) { return qRed(img.pixel(x, 50)); }
int blue(const QImage &img, int x) { return qBlue(img.pixel(x, 50)); }

} // namespace

TEST(RenderDrawingGradients, BeginGradientFillSpreadsTheStopsOverItsBox)
{
    const QString stops = QStringLiteral("[0xFF0000, 0x0000FF], [100, 100], [0, 255]");
    for (const QString &matrix : {QStringLiteral("{matrixType: \"box\", x: 0, y: 0, w: 100, h: 100, r: 0}"),
                                  // The same box as a matrix: 100 px over the 32768 units of a gradient.
                                  QStringLiteral("{a: 100 / 1638.4, b: 0, c: 0, d: 100 / 1638.4, tx: 50, ty: 50}")}) {
        const QImage img = gradientBox(QStringLiteral("\"linear\", %1, %2").arg(stops, matrix));
        EXPECT_GT(red(img, 2), 240) << matrix.toStdString();
        EXPECT_LT(blue(img, 2), 15) << matrix.toStdString();
        EXPECT_GT(blue(img, 97), 240) << matrix.toStdString();
        EXPECT_NEAR(red(img, 50), 128, 12) << matrix.toStdString();
        EXPECT_NEAR(blue(img, 50), 128, 12) << matrix.toStdString();
    }
    // A box half as wide pads its last stop on the right.
    const QImage half = gradientBox(
        QStringLiteral("\"linear\", %1, {matrixType: \"box\", x: 0, y: 0, w: 50, h: 100, r: 0}").arg(stops));
    EXPECT_GT(blue(half, 75), 240);
    // Turned a quarter, the gradient runs down: the same colour along the box.
    const QImage turned = gradientBox(
        QStringLiteral("\"linear\", %1, {matrixType: \"box\", x: 0, y: 0, w: 100, h: 100, r: Math.PI / 2}").arg(stops));
    EXPECT_EQ(turned.pixel(5, 50), turned.pixel(95, 50));
    // Reflect: past its box the gradient comes back.
    const QImage reflected = gradientBox(
        QStringLiteral("\"linear\", %1, {matrixType: \"box\", x: 0, y: 0, w: 50, h: 100, r: 0}, \"reflect\"").arg(stops));
    EXPECT_GT(red(reflected, 98), 200);
}

TEST(RenderDrawingGradients, AGradientThatDoesNotFitLeavesTheShapeUnfilled)
{
    const QString box = QStringLiteral("{matrixType: \"box\", x: 0, y: 0, w: 100, h: 100, r: 0}");
    const struct {
        const char *what;
        QString arguments;
        int version;
    } cases[] = {
        {"an unknown type", QStringLiteral("\"conic\", [0xFF0000, 0xFF0000], [100, 100], [0, 255], %1").arg(box), 8},
        {"arrays of other lengths", QStringLiteral("\"linear\", [0xFF0000, 0xFF0000], [100], [0, 255], %1").arg(box), 8},
        {"too few arguments", QStringLiteral("\"linear\", [0xFF0000, 0xFF0000], [100, 100], [0, 255]"), 8},
        {"a spread method before SWF 8",
         QStringLiteral("\"linear\", [0xFF0000, 0xFF0000], [100, 100], [0, 255], %1, \"pad\"").arg(box), 7},
        {"no type", QStringLiteral("undefined, [0xFF0000, 0xFF0000], [100, 100], [0, 255], %1").arg(box), 8},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QColor(gradientBox(c.arguments, c.version).pixel(50, 50)), QColor(Qt::white)) << c.what;
    // One ratio out of 0 ... 255 and there is no gradient.
    for (const char *ratios : {"[0, 256]", "[-1, 255]"})
        EXPECT_EQ(QColor(gradientBox(QStringLiteral("\"linear\", [0xFF0000, 0xFF0000], [100, 100], %1, %2")
                                         .arg(QLatin1String(ratios), box))
                             .pixel(50, 50)),
                  QColor(Qt::white))
            << ratios;
    // The same arguments that fit fill it.
    EXPECT_EQ(QColor(gradientBox(QStringLiteral("\"linear\", [0xFF0000, 0xFF0000], [100, 100], [0, 255], %1").arg(box), 7)
                         .pixel(50, 50)),
              QColor(Qt::red));
}

TEST(RenderDrawingGradients, LineGradientStyleDrawsTheLinesOnWithAGradient)
{
    const QString gradient = QStringLiteral(
        "\"linear\", [0xFF0000, 0x0000FF], [100, 100], [0, 255], {matrixType: \"box\", x: 0, y: 0, w: 100, h: 100, r: 0}");
    const QImage img = playedImage(QStringLiteral("createEmptyMovieClip(\"g\", 1); g.lineStyle(10, 0x00FF00);"
                                                  "g.lineGradientStyle(%1); g.moveTo(5, 50); g.lineTo(95, 50);")
                                       .arg(gradient),
                                   8);
    EXPECT_GT(red(img, 8), 220);
    EXPECT_GT(blue(img, 92), 220);
    EXPECT_EQ(qGreen(img.pixel(50, 50)), 0);
    // Without lines on, there is nothing for it to colour.
    const QImage off = playedImage(QStringLiteral("createEmptyMovieClip(\"g\", 1); g.lineGradientStyle(%1);"
                                                  "g.moveTo(5, 50); g.lineTo(95, 50);")
                                       .arg(gradient),
                                   8);
    EXPECT_EQ(QColor(off.pixel(50, 50)), QColor(Qt::white));
}

TEST(RenderDrawingGradients, LinearRgbMixesTheStopsAsLightDoes)
{
    const QString gradient = QStringLiteral("\"linear\", [0xFF0000, 0x0000FF], [100, 100], [0, 255],"
                                            "{matrixType: \"box\", x: 0, y: 0, w: 100, h: 100, r: 0}, \"pad\", \"%1\"");
    // Halfway, each channel is half the light: 188 in sRGB, not 128.
    const QImage linear = gradientBox(gradient.arg(QStringLiteral("linearRGB")));
    EXPECT_NEAR(red(linear, 50), 188, 8);
    EXPECT_NEAR(blue(linear, 50), 188, 8);
    const QImage rgb = gradientBox(gradient.arg(QStringLiteral("RGB")));
    EXPECT_NEAR(red(rgb, 50), 128, 12);
    // The ends stay the stops' own colours.
    EXPECT_GT(red(linear, 1), 245);
    EXPECT_GT(blue(linear, 98), 245);
}

// Every pixel of a gradient box takes the ramp entry its centre falls on:
// radial and focal gradients of each spread, the focus near either rim, in
// RGB and in linear light. (The painter's table of 1024 colours and its
// precision may move an entry's edge by a tenth of a pixel, or by one entry
// where the gradient is steep; a wrong focus or spread is off by far more.)
TEST(RenderDrawingGradients, EachPixelTakesTheEntryItsCentreFallsOn)
{
    constexpr double Slack = 0.1;    // pixels
    constexpr int MostOff = 98 * 18 / 100; // a percent of the pixels
    const struct {
        const char *type;
        double focal;
        const char *spread;
        const char *interpolation;
        double scale, centreX; // a radius of 819.2 px × scale; the centre's x (its y is the box's middle)
    } cases[] = {
        {"radial", 0, "pad", "RGB", 0.05, 30},
        {"radial", 0, "reflect", "linearRGB", 0.05, 30},
        {"radial", 0.6, "pad", "RGB", 0.05, 30},
        {"radial", 0.6, "reflect", "RGB", 0.05, 30},
        {"radial", 0.6, "repeat", "linearRGB", 0.05, 30},
        {"radial", -0.75, "reflect", "linearRGB", 0.05, 30},
        // Near the rim the focus stops at 0.98 of the radius.
        {"radial", 0.97, "reflect", "RGB", 0.5, -340},
        {"radial", 0.995, "reflect", "linearRGB", 0.5, -340},
        {"radial", -1, "repeat", "RGB", 0.5, 440},
        {"linear", 0, "reflect", "linearRGB", 0.05, 30},
        {"linear", 0, "repeat", "RGB", 0.05, 30},
    };
    constexpr double CentreY = 50;
    for (const auto &c : cases) {
        const QString what = QStringLiteral("%1 focus %2 %3 %4")
                                 .arg(QLatin1String(c.type))
                                 .arg(c.focal)
                                 .arg(QLatin1String(c.spread), QLatin1String(c.interpolation));
        const QImage img = gradientBox(QStringLiteral("\"%1\", [0x000000, 0xFF0000, 0x00FF80], [100, 100, 100],"
                                                      "[0, 128, 255], {a: %2, b: 0, c: 0, d: %2, tx: %3, ty: %4},"
                                                      "\"%5\", \"%6\", %7")
                                           .arg(QLatin1String(c.type))
                                           .arg(c.scale)
                                           .arg(c.centreX)
                                           .arg(CentreY)
                                           .arg(QLatin1String(c.spread), QLatin1String(c.interpolation))
                                           .arg(c.focal));
        SwfGradient g;
        g.interpolation = QLatin1String(c.interpolation) == QLatin1String("linearRGB") ? 1 : 0;
        g.stops = {{0, QColor(0, 0, 0)}, {128, QColor(255, 0, 0)}, {255, QColor(0, 255, 128)}};
        const SwfGradientRamp::Colours ramp = SwfGradientRamp::colours(g);
        const int type = QLatin1String(c.type) == QLatin1String("linear") ? SwfFillStyle::Linear
                         : c.focal != 0                                  ? SwfFillStyle::Focal
                                                                         : SwfFillStyle::Radial;
        const int spread = QLatin1String(c.spread) == QLatin1String("reflect")  ? 1
                           : QLatin1String(c.spread) == QLatin1String("repeat") ? 2
                                                                                : 0;
        auto entryAt = [&](double x, double y) {
            const QPointF at((x - c.centreX) * 20 / c.scale, (y - CentreY) * 20 / c.scale);
            return SwfGradientRamp::entryAt(SwfGradientRamp::spreadPlace(
                SwfGradientRamp::placeAt(type, SwfGradientRamp::storedFocal(c.focal), at), spread));
        };
        int exact = 0, off = 0;
        for (int y = 41; y < 59; ++y)
            for (int x = 1; x < 99; ++x) {
                const QRgb got = img.pixel(x, y) | 0xFF000000u;
                if (got == ramp[size_t(entryAt(x + 0.5, y + 0.5))].rgb()) {
                    ++exact;
                    continue;
                }
                bool near = false;
                for (double dx : {-Slack, 0.0, Slack})
                    for (double dy : {-Slack, 0.0, Slack}) {
                        const int k = entryAt(x + 0.5 + dx, y + 0.5 + dy);
                        for (int n = std::max(0, k - 1); n <= std::min(255, k + 1); ++n)
                            near = near || got == ramp[size_t(n)].rgb();
                    }
                if (!near)
                    ++off;
            }
        EXPECT_LE(off, MostOff) << what.toStdString();
        EXPECT_GT(exact, 18 * 98 / 2) << what.toStdString();
    }
}
