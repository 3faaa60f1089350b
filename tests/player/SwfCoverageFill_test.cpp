// Solid convex fills by exact cover: each pixel within half a level of the
// share of it the outline covers (the painter's path road strays several
// levels), whatever the turn, the place within a pixel, the size, the clip
// or how much of the outline lies off the picture; a see-through colour
// blended by source over; only convex outlines of straight edges taken;
// and the player's pictures of such shapes as the painter's path gives them
// within a few levels, on every road a frame is drawn by.
#include "CoveredArea.h"
#include "SwfBuilder.h"
#include "TestSupport.h"

#include "player/SwfCoverageFill.h"
#include "player/SwfRenderer.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace vantor;
using namespace vantor::test;
using namespace swfb;

namespace {

constexpr int Side = 96; // the picture, in pixels

// The most a road strays from the covered area, in 1/255 of full cover.
struct Bound {
    double max, mean;
};
// The cover road rounds the exact share to the nearest level; the path
// road strays up to about four levels.
constexpr Bound CoverRoadBound{0.5 + 1e-6, 0.3};

SwfCoverageFill::Outline outlineOf(const Outline &corners)
{
    SwfCoverageFill::Outline out;
    for (const QPointF &p : corners)
        out.push_back(p);
    return out;
}

// A w x h rectangle turned by degrees about its centre, which is at (cx, cy).
Outline turnedRectangle(double w, double h, double degrees, double cx, double cy)
{
    QTransform t;
    t.translate(cx, cy);
    t.rotate(degrees);
    return {t.map(QPointF(-w / 2, -h / 2)), t.map(QPointF(w / 2, -h / 2)), t.map(QPointF(w / 2, h / 2)),
            t.map(QPointF(-w / 2, h / 2))};
}

// A regular polygon of n corners, radius r, about (cx, cy), turned by degrees.
Outline regular(int n, double r, double degrees, double cx, double cy)
{
    Outline o;
    for (int i = 0; i < n; ++i) {
        const double a = qDegreesToRadians(degrees + 360.0 * i / n);
        o.push_back(QPointF(cx + r * std::cos(a), cy + r * std::sin(a)));
    }
    return o;
}

QImage clearPicture(QColor c = Qt::transparent)
{
    QImage img(Side, Side, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return img;
}

QImage byCover(const Outline &o, const QRect &clip, QRgb colour, QImage img = clearPicture())
{
    // Pixels of its own: the fill writes through the ones it is handed,
    // shared with the picture given or not.
    img.bits();
    SwfCoverageFill fill;
    fill.fill(img, clip, outlineOf(o), colour);
    return img;
}

QImage byPath(const Outline &o, QColor colour)
{
    QImage img = clearPicture();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addPolygon(QPolygonF(QVector<QPointF>(o.begin(), o.end())));
    path.closeSubpath();
    p.fillPath(path, colour);
    return img;
}

// The alpha of each pixel of img within clip against the outline's cover,
// over the pixels of its edges (inside and out both roads are exact); and
// whether every pixel outside clip stayed clear.
struct Measured {
    Error error;
    bool outsideClear = true;
};

Measured measure(const QImage &img, const Outline &o, const QRect &clip)
{
    Measured m;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const int a = qAlpha(img.pixel(x, y));
            if (!clip.contains(x, y)) {
                if (a != 0)
                    m.outsideClear = false;
                continue;
            }
            const double cover = coverage(o, x, y);
            if ((cover > 1e-9 && cover < 1 - 1e-9) || a % 255)
                m.error.add(std::abs(a - 255 * cover));
        }
    return m;
}

} // namespace

TEST(SwfCoverageFill, EachPixelIsWithinHalfALevelOfTheShareTheOutlineCovers)
{
    const QRect whole(0, 0, Side, Side);
    const struct {
        const char *name;
        double w, h;
    } sizes[] = {
        {"tiny", 0.3, 0.45},     {"small", 0.55, 0.7},   {"thin", 18.7, 0.35},
        {"fractional", 23.45, 13.7}, {"whole", 24, 14}, {"stage-size", 150, 120},
    };
    const double angles[] = {0, 1, 17, 30, 45, 60, 89.5, 90, 135, 179, 211, 300};
    const QPointF offsets[] = {{0, 0}, {0.25, 0.4}, {0.37, 0.61}, {0.5, 0.5}, {0.9, 0.05}};
    const struct {
        const char *name;
        QPointF centre;
        QRect clip;
    } placings[] = {
        {"in the middle", {48, 48}, whole},
        {"half off the left", {0, 48}, whole},
        {"half off the bottom right", {Side, Side}, whole},
        {"clipped", {48, 48}, QRect(37, 41, 19, 13)},
        {"clipped at a corner", {40, 44}, QRect(0, 0, 41, 45)},
    };
    Error all, allPath;
    for (const auto &pl : placings)
        for (const auto &sz : sizes)
            for (double degrees : angles)
                for (const QPointF &off : offsets) {
                    const QPointF c = pl.centre + off;
                    const Outline o = turnedRectangle(sz.w, sz.h, degrees, c.x(), c.y());
                    const std::string what = std::string(pl.name) + ", " + sz.name + ", "
                                             + std::to_string(degrees) + " degrees, offset "
                                             + std::to_string(off.x()) + "," + std::to_string(off.y());
                    SCOPED_TRACE(what);
                    const Measured m = measure(byCover(o, pl.clip, qRgba(255, 255, 255, 255)), o, pl.clip);
                    EXPECT_LE(m.error.max, CoverRoadBound.max);
                    EXPECT_TRUE(m.outsideClear);
                    all.join(m.error);
                    if (pl.clip == whole)
                        allPath.join(measure(byPath(o, Qt::white), o, whole).error);
                }
    // Outlines other than rectangles: a triangle, a hexagon, a thin sliver.
    const Outline others[] = {
        {{10.2, 80.7}, {47.9, 12.35}, {85.05, 77.4}},
        regular(6, 30.3, 7, 47.6, 48.2),
        regular(17, 40.1, 3, 48.3, 47.9),
        {{5.5, 5.25}, {90.75, 60.1}, {89.9, 61.3}},
    };
    for (const Outline &o : others) {
        const Measured m = measure(byCover(o, whole, qRgba(255, 255, 255, 255)), o, whole);
        EXPECT_LE(m.error.max, CoverRoadBound.max);
        all.join(m.error);
        allPath.join(measure(byPath(o, Qt::white), o, whole).error);
    }
    std::printf("cover road: max %.3f mean %.3f over %d edge pixels; path road: max %.3f mean %.3f\n", all.max,
                all.mean(), all.pixels, allPath.max, allPath.mean());
    EXPECT_LE(all.mean(), CoverRoadBound.mean);
    // Tighter than the painter's path on the same outlines.
    EXPECT_LT(all.max, allPath.max);
    EXPECT_LT(all.mean(), allPath.mean());
}

TEST(SwfCoverageFill, ASeeThroughColourIsBlendedBySourceOverTimesTheCover)
{
    const Outline o = turnedRectangle(40.3, 21.7, 23, 47.3, 46.85);
    const struct {
        QColor colour, below;
    } cases[] = {
        {QColor(200, 30, 90, 120), QColor(250, 250, 240)},
        {QColor(10, 200, 60, 255), QColor(30, 40, 50)},
        {QColor(0, 0, 255, 1), Qt::white},
        {QColor(255, 128, 0, 200), QColor(0, 0, 0, 0)},
        {QColor(90, 10, 120, 40), QColor(20, 90, 200, 128)},
    };
    const QRect whole(0, 0, Side, Side);
    for (const auto &c : cases) {
        SCOPED_TRACE(describe(c.colour.rgba()).toStdString() + " over " + describe(c.below.rgba()).toStdString());
        const QRgb colour = qPremultiply(c.colour.rgba()), below = qPremultiply(c.below.rgba());
        QImage under = clearPicture();
        under.fill(below);
        const QImage img = byCover(o, whole, colour, under);
        int most = 0;
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x) {
                const double k = coverage(o, x, y), a = qAlpha(colour) / 255.0 * k;
                const QRgb got = img.pixel(x, y);
                const auto channel = [&](int (*of)(QRgb)) {
                    const double exact = of(colour) * k + of(below) * (1 - a);
                    return int(std::ceil(std::abs(of(got) - exact) - 1e-9));
                };
                most = std::max({most, channel(qRed), channel(qGreen), channel(qBlue), channel(qAlpha)});
                if (k == 0)
                    EXPECT_EQ(got, below) << x << "," << y;
            }
        // The cover's rounding and the blend's, each under a level.
        EXPECT_LE(most, 2);
    }
}

TEST(SwfCoverageFill, UnderAClipEachPixelIsTheOneTheWholeFillGives)
{
    const Outline outlines[] = {
        turnedRectangle(70.3, 41.7, 31, 50.2, 44.9),
        turnedRectangle(200, 10.5, 12, 48, 48),
        regular(5, 35.5, 11, 30.25, 60.75),
    };
    const QRect clips[] = {QRect(10, 10, 30, 20), QRect(0, 0, Side, 1), QRect(47, 0, 1, Side),
                           QRect(60, 50, 100, 100), QRect(-20, -20, 45, 45)};
    const QRgb colour = qPremultiply(qRgba(40, 180, 90, 170));
    const QImage below = clearPicture(QColor(240, 230, 200));
    for (const Outline &o : outlines) {
        const QImage whole = byCover(o, QRect(0, 0, Side, Side), colour, below);
        for (const QRect &clip : clips) {
            const QImage cut = byCover(o, clip, colour, below);
            for (int y = 0; y < Side; ++y)
                for (int x = 0; x < Side; ++x)
                    ASSERT_EQ(cut.pixel(x, y), clip.contains(x, y) ? whole.pixel(x, y) : below.pixel(x, y))
                        << x << "," << y << " under " << clip.x() << "," << clip.y() << " " << clip.width() << "x"
                        << clip.height();
        }
    }
}

TEST(SwfCoverageFill, AFillAgainstThePicturesRightEdgeIsTheFillAwayFromIt)
{
    // Corners on eighths of a pixel, so that moving an outline by whole
    // pixels moves each of its pixels with it, to the bit. Against the
    // right edge the last pixels of a row have no pixels past them.
    const Outline outlines[] = {
        {{0.125, 3.5}, {9.75, 0.25}, {13.375, 9.625}, {3.875, 12.875}},
        {{0.5, 0.5}, {2.25, 0.5}, {2.25, 17.5}, {0.5, 17.5}},
        {{0.25, 8.0}, {21.875, 0.125}, {22.5, 1.75}, {0.875, 9.5}},
    };
    const QRgb colour = qPremultiply(qRgba(200, 40, 120, 150));
    const QImage below = clearPicture(QColor(30, 160, 210));
    const QRect whole(0, 0, Side, Side);
    for (const Outline &o : outlines) {
        double right = 0;
        for (const QPointF &p : o)
            right = std::max(right, p.x());
        const int width = int(std::ceil(right));
        for (int from = Side - width; from > Side - width - 8; --from) {
            const auto moved = [&o](int dx) {
                Outline m = o;
                for (QPointF &p : m)
                    p.rx() += dx;
                return m;
            };
            const QImage away = byCover(moved(20), whole, colour, below);
            const QImage against = byCover(moved(from), whole, colour, below);
            for (int y = 0; y < Side; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(against.pixel(from + x, y), away.pixel(20 + x, y)) << x << "," << y << " from " << from;
        }
    }
}

TEST(SwfCoverageFill, OnlyConvexOutlinesOfStraightEdgesAreTaken)
{
    const auto polygon = [](std::initializer_list<QPointF> points, bool close = true) {
        QPainterPath p;
        bool first = true;
        for (const QPointF &pt : points) {
            if (first)
                p.moveTo(pt);
            else
                p.lineTo(pt);
            first = false;
        }
        if (close)
            p.closeSubpath();
        return p;
    };
    QPainterPath curved = polygon({{0, 0}, {10, 0}, {10, 10}}, false);
    curved.quadTo(5, 12, 0, 10);
    curved.closeSubpath();
    QPainterPath twoRectangles;
    twoRectangles.addRect(0, 0, 5, 5);
    twoRectangles.addRect(10, 0, 5, 5);
    QPainterPath many;
    many.moveTo(10, 0);
    for (int i = 1; i <= SwfCoverageFill::MaxCorners + 1; ++i) {
        const double a = 2 * M_PI * i / (SwfCoverageFill::MaxCorners + 1);
        many.lineTo(10 * std::cos(a), 10 * std::sin(a));
    }
    const double far = SwfCoverageFill::FarthestCorner * 2, nan = std::numeric_limits<double>::quiet_NaN();
    QTransform turn;
    turn.rotate(30);
    const struct {
        const char *name;
        QPainterPath path;
        QTransform m;
        bool taken;
        int corners;
    } cases[] = {
        {"a rectangle", polygon({{0, 0}, {10, 0}, {10, 5}, {0, 5}}), QTransform(), true, 4},
        {"a rectangle left open", polygon({{0, 0}, {10, 0}, {10, 5}, {0, 5}}, false), QTransform(), true, 4},
        {"a rectangle turned", polygon({{0, 0}, {10, 0}, {10, 5}, {0, 5}}), turn, true, 4},
        {"a rectangle mirrored", polygon({{0, 0}, {10, 0}, {10, 5}, {0, 5}}), QTransform(-1, 0, 0, 1, 0, 0), true,
         4},
        {"anticlockwise", polygon({{0, 0}, {0, 5}, {10, 5}, {10, 0}}), QTransform(), true, 4},
        {"a triangle", polygon({{0, 0}, {10, 0}, {3, 7}}), QTransform(), true, 3},
        {"an edge in two", polygon({{0, 0}, {5, 0}, {10, 0}, {10, 5}, {0, 5}}), QTransform(), true, 5},
        {"a corner twice", polygon({{0, 0}, {10, 0}, {10, 0}, {10, 5}, {0, 5}}), QTransform(), true, 4},
        {"a curve", curved, QTransform(), false, 0},
        {"two contours", twoRectangles, QTransform(), false, 0},
        {"an L", polygon({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}), QTransform(), false, 0},
        {"a star", polygon({{0, -10}, {5.9, 8.1}, {-9.5, -3.1}, {9.5, -3.1}, {-5.9, 8.1}}), QTransform(), false, 0},
        {"an edge turning back", polygon({{0, 0}, {10, 0}, {5, 0}, {5, 5}}), QTransform(), false, 0},
        {"no area", polygon({{0, 0}, {10, 0}, {20, 0}}), QTransform(), false, 0},
        {"one point", polygon({{3, 3}, {3, 3}, {3, 3}}), QTransform(), false, 0},
        {"a perspective", polygon({{0, 0}, {10, 0}, {10, 5}, {0, 5}}), QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1),
         false, 0},
        {"too far out", polygon({{0, 0}, {far, 0}, {far, 5}, {0, 5}}), QTransform(), false, 0},
        {"not a number", polygon({{0, 0}, {10, 0}, {10, 5}, {0, 5}}), QTransform(nan, 0, 0, 1, 0, 0), false, 0},
        {"too many corners", many, QTransform(), false, 0},
    };
    for (const auto &c : cases) {
        SwfCoverageFill::Outline out;
        EXPECT_EQ(SwfCoverageFill::convexOutline(c.path, c.m, out), c.taken) << c.name;
        if (c.taken)
            EXPECT_EQ(out.size(), c.corners) << c.name;
    }
    SwfCoverageFill::Outline out;
    EXPECT_TRUE(SwfCoverageFill::convexOutline(QRectF(1, 2, 3, 4), turn, out));
    EXPECT_EQ(out.size(), 4);
    EXPECT_FALSE(SwfCoverageFill::convexOutline(QRectF(1, 2, 0, 4), turn, out));
}

TEST(SwfCoverageFill, TheCornersAreWhereTheTransformMapsThem)
{
    // Corners off the grid of whole and half pixels, under a transform of
    // every kind an outline is filled under.
    const QPointF corners[] = {{0.1, 0.3}, {10.7, -0.2}, {11.3, 5.9}, {-0.4, 5.1}};
    QPainterPath path(corners[0]);
    for (const QPointF &c : corners)
        path.lineTo(c);
    path.closeSubpath();
    const struct {
        const char *name;
        QTransform m;
    } cases[] = {
        {"none", QTransform()},
        {"a move", QTransform::fromTranslate(3.3, -7.1)},
        {"a scale", QTransform(1.7, 0, 0, 0.3, 0.9, 2.2)},
        {"a mirror", QTransform(-1, 0, 0, 1, 0.1, 0)},
        {"a turn", QTransform().translate(40.2, 30.1).rotate(33.3).scale(0.05, 0.05)},
        {"a shear", QTransform(1, 0.3, -0.7, 1.1, 4.4, 5.5)},
    };
    for (const auto &c : cases) {
        SwfCoverageFill::Outline out;
        ASSERT_TRUE(SwfCoverageFill::convexOutline(path, c.m, out)) << c.name;
        ASSERT_EQ(out.size(), 4) << c.name;
        for (int i = 0; i < 4; ++i) {
            const QPointF mapped = c.m.map(corners[i]);
            // Bit for bit: a corner a hair away covers its pixels by another share.
            EXPECT_EQ(out[i].x(), mapped.x()) << c.name << ", corner " << i;
            EXPECT_EQ(out[i].y(), mapped.y()) << c.name << ", corner " << i;
        }
    }
}

TEST(SwfCoverageFill, OnlyAPainterOfAPlainPremultipliedPictureFillsByCover)
{
    const auto covers = [](QImage::Format format, qreal ratio, const std::function<void(QPainter &)> &set) {
        QImage picture(8, 8, format);
        picture.setDevicePixelRatio(ratio);
        QPainter p(&picture);
        set(p);
        return SwfRenderer::coversExactly(p);
    };
    const auto nothing = [](QPainter &) {};
    EXPECT_TRUE(covers(QImage::Format_ARGB32_Premultiplied, 1, nothing));
    EXPECT_TRUE(covers(QImage::Format_ARGB32_Premultiplied, 2, nothing));
    EXPECT_TRUE(covers(QImage::Format_ARGB32_Premultiplied, 1, [](QPainter &p) { p.translate(3, 1); }));
    EXPECT_FALSE(covers(QImage::Format_ARGB32, 1, nothing));
    EXPECT_FALSE(covers(QImage::Format_RGB32, 1, nothing));
    EXPECT_FALSE(covers(QImage::Format_ARGB32_Premultiplied, 1, [](QPainter &p) { p.rotate(10); }));
    EXPECT_FALSE(covers(QImage::Format_ARGB32_Premultiplied, 1, [](QPainter &p) { p.setClipRect(0, 0, 4, 4); }));
    EXPECT_FALSE(covers(QImage::Format_ARGB32_Premultiplied, 1, [](QPainter &p) { p.setOpacity(0.5); }));
    EXPECT_FALSE(covers(QImage::Format_ARGB32_Premultiplied, 1,
                        [](QPainter &p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }));
}

namespace {

// PlaceObject2 turned by degrees about the origin and moved (twips), a move
// of the depth when id is 0.
QByteArray placeTurned(int id, int depth, double degrees, int tx, int ty, double scale = 1)
{
    Bits b;
    b.u8((id ? 0x02 : 0x01) | 0x04);
    b.u16(depth);
    if (id)
        b.u16(id);
    const double r = qDegreesToRadians(degrees);
    matrix(b, scale * std::cos(r), scale * std::cos(r), scale * std::sin(r), -scale * std::sin(r), tx, ty);
    return tag(26, b.out);
}

QByteArray polygonShape(int id, QColor colour, const std::vector<QPoint> &corners)
{
    ShapeWriter s;
    s.style(-1, 1, -1, true, corners[0].x(), corners[0].y());
    for (std::size_t i = 1; i <= corners.size(); ++i) {
        const QPoint d = corners[i % corners.size()] - corners[i - 1];
        s.line(d.x(), d.y());
    }
    int left = corners[0].x(), right = left, top = corners[0].y(), bottom = top;
    for (const QPoint &p : corners) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return defineShape(id, 3, {solidFill(colour)}, {}, s.end(), left, right, top, bottom);
}

// Turned and stretched rectangles, a triangle and a hexagon over one
// another, opaque and see-through, one off the stage's edge; frame 2 moves
// two of them by parts of a pixel.
QByteArray convexMovie()
{
    std::vector<QPoint> hexagon;
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        hexagon.emplace_back(int(std::lround(300 * std::cos(a))), int(std::lround(300 * std::sin(a))));
    }
    QByteArray tags = background(QColor(250, 248, 240)) + rectShape(1, QColor(200, 20, 30, 170), 0, 0, 613, 351)
                      + rectShape(2, QColor(20, 90, 200), 0, 0, 457, 449)
                      + polygonShape(3, QColor(0, 150, 60, 90), {{0, 0}, {700, 130}, {210, 560}})
                      + polygonShape(4, QColor(250, 200, 0, 220), hexagon)
                      + rectShape(5, QColor(90, 10, 120, 40), 0, 0, 1800, 37);
    tags += placeTurned(1, 1, 23, 313, 217) + placeTurned(2, 2, -41, 1100, 600, 1.37)
            + placeTurned(3, 3, 10, 900, 1300) + placeTurned(4, 4, 17, 1500, 700)
            + placeTurned(1, 5, 75, 1900, 1500) + placeTurned(5, 6, 8, 90, 1000) + placeTurned(2, 7, 3, 1850, -200)
            + showFrame();
    tags += placeTurned(0, 1, 24, 317, 221) + placeTurned(0, 4, 19, 1507, 693) + showFrame();
    return movie(tags, 2000, 2000, 2);
}

// The player's picture through the painter's path: a clip of the whole
// picture keeps the cover road away.
QImage drawnByPath(SwfPlayer &player, QSize size, qreal ratio = 1)
{
    QImage picture(size * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    QPainter p(&picture);
    p.setClipRect(QRectF(QPointF(0, 0), QSizeF(size)));
    player.render(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return picture;
}

QImage drawnByCover(SwfPlayer &player, QSize size, qreal ratio = 1)
{
    QImage picture(size * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    QPainter p(&picture);
    EXPECT_TRUE(SwfRenderer::coversExactly(p));
    player.render(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return picture;
}

int mostApart(const QImage &a, const QImage &b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

// The cover road and the path road part by what the path road strays.
constexpr int MostApartFromThePath = 5;

} // namespace

TEST(SwfCoverageFill, ThePlayersPicturesOfConvexShapesAreThePathsWithinAFewLevels)
{
    SwfPlayer player;
    ASSERT_TRUE(player.loadBytes(convexMovie()));
    for (int frame : {0, 1})
        for (const QSize size : {QSize(100, 100), QSize(150, 150)})
            for (qreal ratio : {1.0, 2.0}) {
                SCOPED_TRACE(std::to_string(frame) + " at " + std::to_string(size.width()) + " ratio "
                             + std::to_string(ratio));
                player.setFrameNum(frame);
                const QImage path = drawnByPath(player, size, ratio), cover = drawnByCover(player, size, ratio);
                const int apart = mostApart(path, cover);
                std::printf("frame %d, %dx%d at %.0f: %d levels apart\n", frame, size.width(), size.height(), ratio,
                            apart);
                EXPECT_LE(apart, MostApartFromThePath);
                // The roads part at some edge: the cover road was taken.
                EXPECT_GT(apart, 0);
                // Inside the fills, where both cover whole pixels, the
                // pixels are the same: the hexagon's middle, about (1500,
                // 700) twips of the 2000 twips square stage.
                const QPoint middle(int(0.75 * cover.width()), int(0.35 * cover.height()));
                EXPECT_NE(cover.pixel(middle), path.pixel(0, 0)); // on the hexagon, not the stage
                EXPECT_EQ(cover.pixel(middle), path.pixel(middle));
            }
}

TEST(SwfCoverageFill, AFrameDrawnOverTheLastWhereItChangedIsTheFrameDrawnWhole)
{
    SwfPlayer stepping, plain;
    const QByteArray swf = convexMovie();
    ASSERT_TRUE(stepping.loadBytes(swf));
    ASSERT_TRUE(plain.loadBytes(swf));
    stepping.setKeepsDrawnFills(true);
    QImage picture(150, 150, QImage::Format_ARGB32_Premultiplied);
    for (int frame : {0, 1, 0, 0, 1}) {
        SCOPED_TRACE(frame);
        stepping.setFrameNum(frame);
        plain.setFrameNum(frame);
        stepping.renderOnto(picture);
        EXPECT_EQ(mostApart(plain.renderImage(picture.size()), picture), 0);
    }
}
