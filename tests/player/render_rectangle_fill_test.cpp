// Fills that are one axis-aligned rectangle: found when a shape is built,
// and filled by the painter's rectangle road where that is as faithful as
// filling their path. The faithfulness of both roads is measured against the
// exact area each pixel has of the rectangle.
#include "CoveredArea.h"
#include "SwfBuilder.h"
#include "TestSupport.h"

#include "player/SwfMovie.h"
#include "player/SwfRenderer.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace vantor;
using namespace vantor::test;
using namespace swfb;

namespace {

// ---- the two roads against the covered area

constexpr int Side = 80; // the picture both roads draw into, in pixels
constexpr double Centre = 40;

// The most a road may stray from the covered area, in 1/255 of full cover.
struct Bound {
    double max, mean;
};
// Antialiased, measured on both roads with margin: the rectangle road
// loses less than one level at each edge; the path road at most about four.
constexpr Bound RectangleRoadBound{2, 1};
constexpr Bound PathRoadBound{5, 3};
// Where the rectangle road is taken it stays this close to the path road.
constexpr int MostApartFromThePath = 8;
// A solid fill by exact cover parts from the path road by what the path
// road strays.
constexpr int MostApartByCover = 5;

// White on transparent: a pixel's alpha is the cover the road gave it.
QImage filled(bool asRectangle, const QRectF &r, const QTransform &t, bool antialiased)
{
    QImage img(Side, Side, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    p.setWorldTransform(t);
    if (asRectangle) {
        p.fillRect(r, QBrush(Qt::white));
    } else { // the four edges a shape's rectangle has
        QPainterPath path;
        path.moveTo(r.topLeft());
        path.lineTo(r.topRight());
        path.lineTo(r.bottomRight());
        path.lineTo(r.bottomLeft());
        path.closeSubpath();
        p.fillPath(path, QBrush(Qt::white));
    }
    return img;
}

struct Measured {
    Error path, rect;
    int apart = 0;          // the most the roads differ at one pixel
    bool wholePixels = true; // no road painted a pixel the rectangle misses, nor left out one it covers
};

// Over the pixels on an edge (partly covered, or given part cover by either
// road): inside and outside both roads are exact and would only thin the mean.
Measured measure(const QRectF &r, const QTransform &t, bool antialiased)
{
    const Outline outline{t.map(r.topLeft()), t.map(r.topRight()), t.map(r.bottomRight()), t.map(r.bottomLeft())};
    const QImage path = filled(false, r, t, antialiased), rect = filled(true, r, t, antialiased);
    Measured m;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const double cover = coverage(outline, x, y);
            const int a = qAlpha(path.pixel(x, y)), b = qAlpha(rect.pixel(x, y));
            m.apart = std::max(m.apart, std::abs(a - b));
            for (int v : {a, b})
                if ((v == 255 && cover <= 0) || (v == 0 && cover >= 1))
                    m.wholePixels = false;
            const bool edge = (cover > 1e-9 && cover < 1 - 1e-9) || a % 255 || b % 255;
            if (!edge)
                continue;
            m.path.add(std::abs(a - 255 * cover));
            m.rect.add(std::abs(b - 255 * cover));
        }
    return m;
}

QTransform placed(QTransform t, double dx, double dy)
{
    return t * QTransform::fromTranslate(Centre + dx, Centre + dy);
}

QTransform turnedScale(double sx, double sy, double degrees)
{
    QTransform turn;
    turn.rotate(degrees);
    return placed(QTransform::fromScale(sx, sy) * turn, 0.25, 0.4);
}

// ---- shapes made in a test

QByteArray twoByTwoBitmap(int id)
{
    return losslessBitmap(id, 2, 2, {Qt::red, Qt::green, Qt::blue, Qt::black});
}

QByteArray gradientFill(int type)
{
    Bits f;
    f.u8(type);
    matrix(f, 1200.0 / 32768, 900.0 / 32768, 0, 0, 700, 600);
    f.u8(2);
    f.u8(0);
    f.rgba(Qt::red);
    f.u8(255);
    f.rgba(Qt::blue);
    return f.out;
}

// From the rectangle's corner, `twips` per bitmap pixel.
QByteArray bitmapFill(int type, int bitmapId, double twips)
{
    Bits f;
    f.u8(type);
    f.u16(bitmapId);
    matrix(f, twips, twips, 0, 0, 213, 307);
    return f.out;
}

// DefineShape4 of one fill, with the nonzero winding rule or not.
QByteArray shape4(int id, const QByteArray &fill, const QByteArray &records, bool winding)
{
    Bits b;
    b.u16(id);
    rect(b, 0, 2000, 0, 2000);
    rect(b, 0, 2000, 0, 2000);
    b.u8(winding ? 4 : 0);
    b.u8(1);
    b.bytes(fill);
    b.u8(0);
    b.bytes(records);
    return tag(83, b.out);
}

// PlaceObject2 with a whole matrix.
QByteArray placeWith(int id, int depth, double sx, double sy, double r0, double r1, int tx, int ty)
{
    Bits b;
    b.u8(0x02 | 0x04);
    b.u16(depth);
    b.u16(id);
    matrix(b, sx, sy, r0, r1, tx, ty);
    return tag(26, b.out);
}

const SwfGeometry &geometryOf(const std::shared_ptr<SwfMovie> &m, int id)
{
    static const SwfGeometry none;
    const auto *s = m ? m->characterAs<SwfShapeChar>(quint16(id), SwfCharacter::Shape) : nullptr;
    return s ? s->geometry : none;
}

int mostApart(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int most = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

} // namespace

TEST(SwfRectangleFill, EachRoadStaysNearTheCoveredAreaAndTheRectangleRoadOnlyWhereItIsNoWorse)
{
    const struct {
        const char *name;
        QRectF r;
    } rects[] = {
        {"whole", QRectF(-12, -7, 24, 14)},
        {"fractional", QRectF(-11.3, -6.55, 23.45, 13.7)},
        {"thin", QRectF(-9.2, -0.15, 18.7, 0.35)},
        {"small", QRectF(-0.3, -0.45, 0.55, 0.7)},
    };
    // Twips under a twentieth, as the stage maps them.
    QTransform twips = QTransform::fromScale(1 / 20.0, 1 / 20.0);
    const struct {
        const char *kind, *name;
        QTransform t;
        double units; // shape units per rectangle unit
    } placings[] = {
        {"translation", "whole pixels", placed({}, 0, 0), 1},
        {"translation", "fractional", placed({}, 0.37, 0.61), 1},
        {"uniform scale", "1.5", placed(QTransform::fromScale(1.5, 1.5), 0.2, 0.3), 1},
        {"uniform scale", "twips", placed(twips, 0.3, 0.1), 20},
        {"uniform scale", "mirrored", placed(QTransform::fromScale(-1.2, 1.2), 0.3, 0.3), 1},
        {"non-uniform scale", "2 x 0.75", placed(QTransform::fromScale(2, 0.75), 0.2, 0.3), 1},
        {"non-uniform scale", "0.5 x 1.25", placed(QTransform::fromScale(0.5, 1.25), 0.35, 0.05), 1},
        {"uniform scale, quarter turn", "1.3 at 0", turnedScale(1.3, 1.3, 0), 1},
        {"uniform scale, quarter turn", "1.3 at 90", turnedScale(1.3, 1.3, 90), 1},
        {"uniform scale, quarter turn", "1.3 at 180", turnedScale(1.3, 1.3, 180), 1},
        {"uniform scale, quarter turn", "1.3 at 270", turnedScale(1.3, 1.3, 270), 1},
        {"uniform scale + rotation", "1.3 at 1", turnedScale(1.3, 1.3, 1), 1},
        {"uniform scale + rotation", "1.3 at 30", turnedScale(1.3, 1.3, 30), 1},
        {"uniform scale + rotation", "1.3 at 45", turnedScale(1.3, 1.3, 45), 1},
        {"uniform scale + rotation", "1.3 at 179", turnedScale(1.3, 1.3, 179), 1},
        {"uniform scale + rotation", "twips at 30", [&] {
             QTransform turn;
             turn.rotate(30);
             return placed(twips * turn, 0.3, 0.1);
         }(), 20},
        {"non-uniform scale, quarter turn", "1.5 x 0.8 at 90", turnedScale(1.5, 0.8, 90), 1},
        {"non-uniform scale + rotation", "1.5 x 0.8 at 30", turnedScale(1.5, 0.8, 30), 1},
        {"non-uniform scale + rotation", "0.6 x 1.4 at 135", turnedScale(0.6, 1.4, 135), 1},
        {"shear", "x by 0.3 y", placed(QTransform(1, 0, 0.3, 1, 0, 0), 0.1, 0.2), 1},
        {"shear", "y by 0.25 x", placed(QTransform(1, 0.25, 0, 1, 0, 0), 0.1, 0.2), 1},
    };
    struct Kind {
        Error path, rect;
        bool rectangleRoad = false, pathRoad = false; // taken for some case of the kind
    };
    std::map<std::string, Kind> kinds[2]; // without and with antialiasing
    std::printf("%-3s %-32s %-17s %-10s %-5s | path max  mean | rect max  mean | apart\n", "aa", "kind", "placing",
                "rectangle", "road");
    for (const bool antialiased : {true, false})
        for (const auto &pl : placings)
            for (const auto &rc : rects) {
                const QRectF r(rc.r.topLeft() * pl.units, rc.r.size() * pl.units);
                const Measured m = measure(r, pl.t, antialiased);
                const bool asRectangle = SwfRenderer::fillsAsRectangle(pl.t, antialiased);
                std::printf("%-3s %-32s %-17s %-10s %-5s | %8.2f %5.2f | %8.2f %5.2f | %5d\n",
                            antialiased ? "yes" : "no", pl.kind, pl.name, rc.name, asRectangle ? "rect" : "path",
                            m.path.max, m.path.mean(), m.rect.max, m.rect.mean(), m.apart);
                SCOPED_TRACE(std::string(pl.kind) + ", " + pl.name + ", " + rc.name
                             + (antialiased ? ", antialiased" : ", aliased"));
                Kind &k = kinds[antialiased][pl.kind];
                k.path.join(m.path);
                k.rect.join(m.rect);
                (asRectangle ? k.rectangleRoad : k.pathRoad) = true;
                // Both roads paint only where the rectangle is and every pixel it covers.
                EXPECT_TRUE(m.wholePixels);
                if (!antialiased) { // aliased, the pixels stay as the path gives them
                    if (asRectangle)
                        EXPECT_EQ(m.apart, 0);
                    continue;
                }
                const Error &chosen = asRectangle ? m.rect : m.path;
                const Bound bound = asRectangle ? RectangleRoadBound : PathRoadBound;
                EXPECT_LE(chosen.max, bound.max);
                EXPECT_LE(chosen.mean(), bound.mean);
                if (asRectangle)
                    EXPECT_LE(m.apart, MostApartFromThePath);
            }
    std::printf("%-3s %-32s | path max  mean | rect max  mean | road\n", "aa", "kind");
    for (const bool antialiased : {true, false})
        for (const auto &[name, k] : kinds[antialiased]) {
            std::printf("%-3s %-32s | %8.2f %5.2f | %8.2f %5.2f | %s\n", antialiased ? "yes" : "no", name.c_str(),
                        k.path.max, k.path.mean(), k.rect.max, k.rect.mean(), k.rectangleRoad ? "rect" : "path");
            // One road for a kind, the rectangle road only for kinds where it strays no further.
            EXPECT_FALSE(k.rectangleRoad && k.pathRoad) << name;
            if (k.rectangleRoad) {
                EXPECT_LE(k.rect.max, k.path.max) << name;
                EXPECT_LE(k.rect.mean(), k.path.mean()) << name;
            }
        }
}

TEST(SwfRectangleFill, ARectangleWithoutAreaDrawsNothingOnEitherRoad)
{
    const QRectF flat[] = {QRectF(-5.3, -4, 0, 9), QRectF(-6, 2.5, 12, 0), QRectF(1, 1, 0, 0)};
    for (const QTransform &t : {placed({}, 0.3, 0.3), turnedScale(1.3, 1.3, 30), turnedScale(1.5, 0.8, 90)})
        for (const QRectF &r : flat)
            for (const bool antialiased : {true, false})
                for (const bool asRectangle : {true, false}) {
                    const QImage img = filled(asRectangle, r, t, antialiased);
                    EXPECT_TRUE(regionIs(img, img.rect(), Qt::transparent, 0))
                        << r.width() << "x" << r.height() << " " << asRectangle << antialiased;
                }
    // Nor is one found in a shape: edges there and back, and a zero-length edge.
    ShapeWriter upright, level;
    upright.style(-1, 1, -1).moveTo(500, 300).line(0, 600).line(0, 0).line(0, -600).line(0, 0);
    level.style(-1, 1, -1).moveTo(300, 700).line(900, 0).line(-900, 0);
    for (ShapeWriter *s : {&upright, &level}) {
        const QByteArray swf = movie(background(Qt::white) + defineShape(1, 3, {solidFill(Qt::red)}, {}, s->end())
                                     + place(1, 1) + showFrame());
        EXPECT_TRUE(geometryOf(SwfMovie::parse(swf), 1).layers.value(0).fillRects.isEmpty());
        for (int quality : {1, 0})
            EXPECT_TRUE(regionIs(renderMovie(swf, {100, 100}, 0, quality), QRect(0, 0, 100, 100), Qt::white, 0));
    }
}

TEST(SwfRectangleFill, AFillPathOfOneAxisAlignedRectangleIsKnownAsItsRectangle)
{
    // Corners at (200, 300) and (1000, 700) twips unless said otherwise.
    const QRectF box(200, 300, 800, 400);
    auto square = [](ShapeWriter &s) { return &s.style(-1, 1, -1); };
    struct Case {
        const char *what;
        std::function<void(ShapeWriter &)> records;
        std::optional<QRectF> rect;
        bool winding = false;
    } cases[] = {
        {"clockwise from the top left", [&](ShapeWriter &s) { square(s)->rect(200, 300, 800, 400); }, box},
        {"nonzero winding", [&](ShapeWriter &s) { square(s)->rect(200, 300, 800, 400); }, box, true},
        {"anticlockwise from the bottom right",
         [&](ShapeWriter &s) { square(s)->moveTo(1000, 700).line(0, -400).line(-800, 0).line(0, 400).line(800, 0); },
         box},
        {"upright edge first",
         [&](ShapeWriter &s) { square(s)->moveTo(200, 300).line(0, 400).line(800, 0).line(0, -400).line(-800, 0); },
         box},
        {"fill on the left of the edges",
         [&](ShapeWriter &s) { s.style(1, 0, -1).rect(200, 300, 800, 400); }, box},
        {"edges out of order, each after a move",
         [&](ShapeWriter &s) {
             square(s)->moveTo(1000, 300).line(0, 400);
             s.moveTo(200, 300).line(800, 0);
             s.moveTo(200, 700).line(0, -400);
             s.moveTo(1000, 700).line(-800, 0);
         },
         box},
        {"left open: the fill closes it",
         [&](ShapeWriter &s) { square(s)->moveTo(200, 300).line(800, 0).line(0, 400).line(-800, 0); }, box},
        {"negative corners", [&](ShapeWriter &s) { square(s)->rect(-500, -300, 700, 900); },
         QRectF(-500, -300, 700, 900)},
        {"an edge bent", [&](ShapeWriter &s) {
             square(s)->moveTo(200, 300).line(800, 0).line(0, 400).line(-800, 0).curve(-100, -200, 100, -200);
         }, std::nullopt},
        {"an edge in two", [&](ShapeWriter &s) {
             square(s)->moveTo(200, 300).line(400, 0).line(400, 0).line(0, 400).line(-800, 0).line(0, -400);
         }, std::nullopt},
        {"two rectangles", [&](ShapeWriter &s) { square(s)->rect(200, 300, 400, 400).rect(1200, 300, 400, 400); },
         std::nullopt},
        {"a rectangle with a hole",
         [&](ShapeWriter &s) {
             square(s)->rect(200, 300, 800, 400);
             s.style(1, 0, -1).rect(400, 400, 200, 200);
         },
         std::nullopt},
        {"a diamond", [&](ShapeWriter &s) {
             square(s)->moveTo(600, 300).line(400, 200).line(-400, 200).line(-400, -200).line(400, -200);
         }, std::nullopt},
        {"a slanted side", [&](ShapeWriter &s) {
             square(s)->moveTo(200, 300).line(800, 0).line(0, 400).line(-700, 0).line(-100, -400);
         }, std::nullopt},
        {"an L", [&](ShapeWriter &s) {
             square(s)->moveTo(200, 300).line(800, 0).line(0, 200).line(-400, 0).line(0, 200).line(-400, 0);
             s.line(0, -400);
         }, std::nullopt},
    };
    for (const Case &c : cases) {
        ShapeWriter s;
        c.records(s);
        const QByteArray records = s.end();
        const QByteArray swf = movie(background(Qt::white) + shape4(1, solidFill(Qt::red), records, c.winding)
                                     + place(1, 1) + showFrame());
        const SwfGeometry &g = geometryOf(SwfMovie::parse(swf), 1);
        ASSERT_EQ(g.layers.size(), 1) << c.what;
        const auto &found = g.layers[0].fillRects;
        if (!c.rect) {
            EXPECT_TRUE(found.isEmpty()) << c.what;
            continue;
        }
        ASSERT_EQ(found.size(), 1) << c.what;
        EXPECT_EQ(found[0].style, 1) << c.what;
        EXPECT_EQ(found[0].rect, *c.rect) << c.what;
    }
}

TEST(SwfRectangleFill, EachFillStyleOfALayerIsFoundOnItsOwn)
{
    // Style 1 a lens, style 2 a rectangle, style 3 a rectangle, style 4 unused.
    ShapeWriter s;
    s.style(-1, 1, -1, true, 200, 1000).curve(400, -400, 400, 400).curve(-400, 400, -400, -400);
    s.style(-1, 2, -1).rect(1100, 100, 300, 500);
    s.style(-1, 3, -1).rect(1100, 1100, 700, 200);
    const QByteArray swf =
        movie(background(Qt::white)
              + defineShape(1, 3, {solidFill(Qt::red), solidFill(Qt::green), solidFill(Qt::blue), solidFill(Qt::black)},
                            {}, s.end())
              + place(1, 1) + showFrame());
    const SwfGeometry &g = geometryOf(SwfMovie::parse(swf), 1);
    ASSERT_EQ(g.layers.size(), 1);
    const auto &found = g.layers[0].fillRects;
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].style, 2);
    EXPECT_EQ(found[0].rect, QRectF(1100, 100, 300, 500));
    EXPECT_EQ(found[1].style, 3);
    EXPECT_EQ(found[1].rect, QRectF(1100, 1100, 700, 200));
    // Each draws in its own colour, the lens as well.
    const QImage img = renderMovie(swf, {100, 100});
    EXPECT_TRUE(near(pixel(img, 30, 50).rgba(), Qt::red, 8));
    EXPECT_TRUE(regionIs(img, QRect(56, 6, 13, 23), Qt::green));
    EXPECT_TRUE(regionIs(img, QRect(56, 56, 33, 8), Qt::blue));
}

TEST(SwfRectangleFill, ARectangleDrawsAsItsPathDoesWithEveryKindOfFill)
{
    // The same rectangle twice: alone, and with a second one of the same fill
    // far off the stage (a path of two, which is always filled as a path).
    // Where the rectangle road is taken, or a solid one off it is filled by
    // its exact cover, the two stay within a few levels; elsewhere they are
    // the same pixels. Clipped bitmaps draw on a road of their own and are
    // not among them.
    const QByteArray bitmap = twoByTwoBitmap(9);
    const struct {
        const char *name;
        QByteArray fill;
        bool solid;
    } fills[] = {
        {"solid", solidFill(Qt::red), true},
        {"translucent", solidFill(QColor(200, 30, 90, 120)), true},
        {"linear gradient", gradientFill(0x10), false},
        {"radial gradient", gradientFill(0x12), false},
        {"bitmap repeated, smoothed", bitmapFill(0x40, 9, 130), false},
        {"bitmap repeated, hard", bitmapFill(0x42, 9, 130), false},
    };
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    const struct {
        const char *name;
        double sx, sy, r0, r1;
        int tx, ty;
    } placings[] = {
        {"straight", 1, 1, 0, 0, 31, 17},
        {"scaled", 1.4, 1.4, 0, 0, -40, -100},
        {"stretched", 1.3, 0.7, 0, 0, -40, 300},
        {"mirrored", -1, 1, 0, 0, 1650, 90},
        {"quarter turn", 0, 0, 1, -1, 1500, 100},
        {"turned", c30, c30, s30, -s30, 400, 200},
    };
    ShapeWriter alone, withAnother;
    alone.style(-1, 1, -1).rect(213, 307, 871, 589);
    withAnother.style(-1, 1, -1).rect(213, 307, 871, 589).rect(-20000, -20000, 100, 100);
    const QByteArray aloneRecords = alone.end(), withAnotherRecords = withAnother.end();
    for (const auto &f : fills)
        for (const auto &pl : placings)
            for (int quality : {1, 0}) {
                auto picture = [&](const QByteArray &records) {
                    return renderMovie(movie(background(Qt::white) + bitmap
                                             + defineShape(1, 3, {f.fill}, {}, records)
                                             + placeWith(1, 1, pl.sx, pl.sy, pl.r0, pl.r1, pl.tx, pl.ty) + showFrame()),
                                       {100, 100}, 0, quality);
                };
                const QImage asRectangle = picture(aloneRecords), asPath = picture(withAnotherRecords);
                const QTransform m(pl.sx, pl.r0, pl.r1, pl.sy, pl.tx, pl.ty);
                const bool rectangleRoad = SwfRenderer::fillsAsRectangle(m, quality > 0);
                const bool coverRoad = !rectangleRoad && quality > 0 && f.solid;
                const QString what = QStringLiteral("%1, %2, quality %3").arg(f.name, pl.name).arg(quality);
                SCOPED_TRACE(what.toStdString());
                // The fill shows where the rectangle is.
                const QPointF middle = m.map(QPointF(213 + 871 / 2.0, 307 + 589 / 2.0)) / 20;
                EXPECT_LT(pixel(asRectangle, int(middle.x()), int(middle.y())).lightness(), 200);
                if (rectangleRoad)
                    EXPECT_LE(mostApart(asRectangle, asPath), MostApartFromThePath);
                else if (coverRoad)
                    EXPECT_LE(mostApart(asRectangle, asPath), MostApartByCover);
                else
                    EXPECT_EQ(mostApart(asRectangle, asPath), 0);
                // The roads round some edge pixels apart: at whole-pixel scale
                // and a fractional edge the rectangle road shows it was taken.
                if (rectangleRoad && std::string(pl.name) == "straight" && std::string(f.name) == "solid")
                    EXPECT_GT(mostApart(asRectangle, asPath), 0);
            }
}

TEST(SwfRectangleFill, OnlyTransformsKeepingRectanglesSquareToThePixelsAndUnstretchedTakeTheRectangleRoad)
{
    QTransform turn;
    turn.rotate(30);
    const struct {
        const char *name;
        QTransform m;
        bool antialiased, rectangleRoad;
    } cases[] = {
        {"identity", QTransform(), true, true},
        {"translated and scaled", QTransform(0.05, 0, 0, 0.05, 3.5, 7.25), true, true},
        {"mirrored", QTransform(-2, 0, 0, 2, 10, 0), true, true},
        {"quarter turn", QTransform(0, 1.5, -1.5, 0, 10, 0), true, true},
        {"half turn", QTransform(-0.5, 0, 0, -0.5, 10, 0), true, true},
        {"stretched", QTransform(2, 0, 0, 0.5, 10, 0), true, false},
        {"stretched quarter turn", QTransform(0, 1.5, -0.75, 0, 10, 0), true, false},
        {"aliased", QTransform(0.05, 0, 0, 0.05, 0, 0), false, false},
        {"turned", turn, true, false},
        {"sheared", QTransform(1, 0, 0.3, 1, 0, 0), true, false},
        {"nearly straight", QTransform(1, 1e-9, 0, 1, 0, 0), true, false},
        {"perspective", QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1), true, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SwfRenderer::fillsAsRectangle(c.m, c.antialiased), c.rectangleRoad) << c.name;
}
