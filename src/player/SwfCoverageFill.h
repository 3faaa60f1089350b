#pragma once
// Fills a convex outline of straight edges with one solid colour straight
// into a premultiplied ARGB32 picture, each pixel given the exact share of
// its square the outline covers. The painter's gray rasteriser samples the
// outline and strays a few levels from that share at the edges; this works
// the share out from the edges themselves: along each pixel row, each edge
// leaves in the cells it crosses the area it cuts off to its right (signed
// by whether it runs down or up), and a running sum along the row then
// holds, in every cell, the area of the outline over that cell.
//
// The share does not hang on any clip: a pixel drawn under a clip of a
// few boxes gets the very value it gets when the whole picture is drawn.
// The colour is put down by source over, as the painter blends a solid
// colour scaled by a pixel's cover.
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QRgb>
#include <QVarLengthArray>

#include <vector>

class QPainterPath;
class QTransform;

namespace vantor {

class SwfCoverageFill {
public:
    // The corners of an outline, in device pixels, in order round it.
    using Outline = QVarLengthArray<QPointF, 8>;

    // More corners than this and the painter fills the outline.
    static constexpr int MaxCorners = 64;
    // Corners further out than this many device pixels leave too few bits
    // for the share of a pixel: the painter fills such an outline.
    static constexpr double FarthestCorner = double(1 << 22);

    // The corners of path under m when it is one closed contour of straight
    // edges that turns one way only, once round (a convex outline with some
    // area); false for anything else: curves, a second contour, an edge
    // turning back, too many corners, a perspective, corners too far out.
    // Either fill rule fills such an outline the same.
    static bool convexOutline(const QPainterPath &path, const QTransform &m, Outline &out);
    // The same for a rectangle under m.
    static bool convexOutline(const QRectF &rect, const QTransform &m, Outline &out);

    // Blends premultiplied times the share of each pixel of clip that
    // outline (a convex outline, as convexOutline gives) covers onto
    // picture, by source over. The picture is ARGB32 premultiplied; clip
    // lies within it.
    void fill(QImage &picture, const QRect &clip, const Outline &outline, QRgb premultiplied);

private:
    // One edge as it runs from top to bottom; dir is +1 when the outline
    // runs down along it, -1 when up.
    struct Edge {
        double xTop, yTop, xBottom, yBottom, dxPerDy;
        double dyPerDx; // the signed height it runs per pixel across
        double dir;
    };
    // The first and last cell a piece of an edge touched in a row.
    struct Span {
        int first, last;
    };
    // Runs of touched cells fewer than this many cells apart are gone over
    // cell by cell as one: the few cells between cost less so than a run
    // of their own.
    static constexpr int CloseRuns = 8;
    // A run's cells are gone over four at a time, up to three past its
    // end: those must hold nothing, not the next run's.
    static_assert(CloseRuns >= 3);

    // Adds to the row's cells what the piece of e from x = a to x = b
    // (window pixels, not both right of the window) leaves to its right,
    // dy its signed height; touched: the cells it added to.
    void accumulate(const Edge &e, double a, double b, double dy, int width, double *cells, Span &touched);

    // The touched cells of a row, of the edges running down ([1]) and up.
    struct Sides {
        Span side[2];
    };
    // About this many cells are kept for a band of rows.
    static constexpr int BandCells = 8192;

    // The band's rows of cells; kept zero between bands.
    std::vector<double> m_cells;
    std::vector<Sides> m_sides; // one for each row of the band
    std::vector<Edge> m_edges;
};

} // namespace vantor
