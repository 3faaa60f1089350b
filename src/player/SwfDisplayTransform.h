#pragma once
// The scale and rotation of a placed item as scripts read and set them.
// Flash Player keeps _xscale, _yscale and _rotation beside the matrix once a
// script sets one, so a negative scale or a turn of 180 degrees reads back
// as it was set; the matrix is rebuilt from them, keeping its skew.
#include <QRectF>
#include <QTransform>

#include <optional>

namespace vantor {

struct SwfDisplayItem;

class SwfDisplayTransform {
public:
    // Scales as factors (1 = 100 %), rotation in degrees.
    struct Parts {
        double xscale = 1, yscale = 1, rotation = 0;
    };

    static Parts parts(const SwfDisplayItem &item);
    static void setXScale(SwfDisplayItem &item, double factor);
    static void setYScale(SwfDisplayItem &item, double factor);
    // Degrees, brought into -180 ... 180.
    static void setRotation(SwfDisplayItem &item, double degrees);
    // The item's untransformed bounds (twips) and the width or height wanted
    // in its parent's twips: the scale along that side of the stage follows,
    // the other side keeps its extent.
    static void setWidth(SwfDisplayItem &item, const QRectF &local, double twips);
    static void setHeight(SwfDisplayItem &item, const QRectF &local, double twips);
    // Bounds in the parent's space, each corner on a whole twip as the
    // player keeps coordinates: each product of the matrix is rounded first.
    static QRectF mapBounds(const QTransform &m, const QRectF &local);
    // A scroll rect (twips) moves what the clip holds so that its top left
    // lies at the clip's origin, and shows only its size from there: the
    // shift from the content's space to the clip's own (none without one),
    // and the window in the clip's own space (nothing where it has no area).
    static QTransform scrollShift(const std::optional<QRectF> &scroll);
    static QRectF scrollWindow(const QRectF &scroll);
    // The timeline moved the item: what scripts read comes from the matrix again.
    static void forget(SwfDisplayItem &item);

private:
    static double skew(const QTransform &m);
    static void rebuild(SwfDisplayItem &item, const Parts &p);
    static void setExtent(SwfDisplayItem &item, const QRectF &local, double twips, bool width);
};

} // namespace vantor
