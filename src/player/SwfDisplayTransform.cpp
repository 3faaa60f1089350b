/*
 * Splits an item's matrix into x scale, y scale and rotation, and builds the matrix again once one
 * of them changes. The setters share one path: parts reads the three values, the new ones are put
 * in, and rebuild writes both the matrix and the kept values. From then on parts answers from the
 * kept values until forget clears partsSet. The width and height setters go through setExtent,
 * which turns a wanted size into scales with the help of mapBounds.
 */
#include "player/SwfDisplayTransform.h"

#include "player/SwfDisplayList.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

constexpr double Degrees = 180.0 / M_PI;
constexpr double FullTurn = 360.0;
constexpr double HalfTurn = 180.0;

} // namespace

double SwfDisplayTransform::skew(const QTransform &m)
{
    // The angle of the y axis past a right angle from the x axis.
    return std::atan2(-m.m21(), m.m22()) - std::atan2(m.m12(), m.m11());
}

SwfDisplayTransform::Parts SwfDisplayTransform::parts(const SwfDisplayItem &item)
{
    if (item.partsSet)
        return {item.xscale, item.yscale, item.rotation};
    const QTransform &m = item.matrix;
    // Scales taken from the matrix are lengths and so not negative: a matrix of -1, 0, 0, 1 reads
    // as scales 1 and 1 with a rotation of 180.
    return {std::hypot(m.m11(), m.m12()), std::hypot(m.m21(), m.m22()), std::atan2(m.m12(), m.m11()) * Degrees};
}

void SwfDisplayTransform::rebuild(SwfDisplayItem &item, const Parts &p)
{
    QTransform &m = item.matrix;
    // Has to be read before m is overwritten below, as Parts does not carry the skew.
    const double k = skew(m);
    const double rx = p.rotation / Degrees, ry = rx + k;
    m = QTransform(p.xscale * std::cos(rx), p.xscale * std::sin(rx), -p.yscale * std::sin(ry),
                   p.yscale * std::cos(ry), m.dx(), m.dy());
    item.partsSet = true;
    item.xscale = p.xscale;
    item.yscale = p.yscale;
    item.rotation = p.rotation;
}

void SwfDisplayTransform::setXScale(SwfDisplayItem &item, double factor)
{
    Parts p = parts(item);
    p.xscale = factor;
    rebuild(item, p);
}

void SwfDisplayTransform::setYScale(SwfDisplayItem &item, double factor)
{
    Parts p = parts(item);
    p.yscale = factor;
    rebuild(item, p);
}

void SwfDisplayTransform::setRotation(SwfDisplayItem &item, double degrees)
{
    // fmod keeps the sign and leaves less than one turn, so a single step brings it into range:
    // 270 becomes -90, while 540 leaves 180, which stays.
    double r = std::fmod(degrees, FullTurn);
    if (r > HalfTurn)
        r -= FullTurn;
    else if (r < -HalfTurn)
        r += FullTurn;
    Parts p = parts(item);
    p.rotation = r;
    rebuild(item, p);
}

void SwfDisplayTransform::setExtent(SwfDisplayItem &item, const QRectF &local, double twips, bool width)
{
    // Flash Player measures the unscaled item turned by its rotation and
    // scales to fit: the wanted side sets the x scale (width) or y scale
    // (height), the other scale keeps the extent the other side has now.
    Parts p = parts(item);
    const double r = p.rotation / Degrees;
    const double c = std::abs(std::cos(r)), s = std::abs(std::sin(r));
    const double turnedWidth = local.width() * c + local.height() * s;
    const double turnedHeight = local.width() * s + local.height() * c;
    // Both are divisors below; bounds without extent leave the item as it was, partsSet included.
    if (turnedWidth <= 0 || turnedHeight <= 0)
        return;
    const QRectF now = mapBounds(item.matrix, local);
    // With bounds of 100 by 50, no rotation and a height of 100 now, a width of 300 gives an x
    // scale of 3 and a y scale of 2.
    const double xs = width ? twips / turnedWidth : now.width() / turnedWidth;
    const double ys = width ? now.height() / turnedHeight : twips / turnedHeight;
    p.xscale = std::copysign(xs, p.xscale);
    p.yscale = std::copysign(ys, p.yscale);
    rebuild(item, p);
}

void SwfDisplayTransform::setWidth(SwfDisplayItem &item, const QRectF &local, double twips)
{
    setExtent(item, local, twips, true);
}

void SwfDisplayTransform::setHeight(SwfDisplayItem &item, const QRectF &local, double twips)
{
    setExtent(item, local, twips, false);
}

QTransform SwfDisplayTransform::scrollShift(const std::optional<QRectF> &scroll)
{
    return scroll ? QTransform::fromTranslate(-scroll->x(), -scroll->y()) : QTransform();
}

QRectF SwfDisplayTransform::scrollWindow(const QRectF &scroll)
{
    return QRectF(0, 0, std::max(0.0, scroll.width()), std::max(0.0, scroll.height()));
}

QRectF SwfDisplayTransform::mapBounds(const QTransform &m, const QRectF &local)
{
    if (local.isNull())
        return {};
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const QPointF corners[] = {local.topLeft(), local.topRight(), local.bottomLeft(), local.bottomRight()};
    for (int i = 0; i < 4; ++i) {
        // With m11 and m21 at 0.5, the corner (3, 3) gives 2 + 2 = 4, where rounding the sum would
        // give 3.
        const QPointF c = corners[i];
        // Each product is a whole number of twips before they are added.
        const double x = std::round(m.m11() * c.x()) + std::round(m.m21() * c.y()) + m.dx();
        const double y = std::round(m.m12() * c.x()) + std::round(m.m22() * c.y()) + m.dy();
        // The first corner seeds the box, so the origin is not drawn into it.
        x0 = i ? std::min(x0, x) : x;
        y0 = i ? std::min(y0, y) : y;
        x1 = i ? std::max(x1, x) : x;
        y1 = i ? std::max(y1, y) : y;
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

void SwfDisplayTransform::forget(SwfDisplayItem &item)
{
    // The old values stay in the item, but parts no longer reads them.
    item.partsSet = false;
}

} // namespace vantor
