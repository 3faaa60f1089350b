/*
 * Turns the bit-packed outlines of a shape into painter paths, in two stages. Reading unpacks the
 * stream into one flat list of records with absolute coordinates, beside the style groups those
 * records select from. Building then walks that list with a pen and three current styles, sorting
 * edges by fill style and extending one path per line style. A style record that names a group
 * closes the current layer and opens a new one, so layers follow record order. Style numbers count
 * from 1 within their own group, and 0 means no style.
 */
#include "player/SwfShape.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantor {

void SwfShape::readWithStyles(SWFBitReader &r, int shapeVersion)
{
    SwfStyleGroup g;
    g.fills = swfrec::readFillStyles(r, shapeVersion);
    g.lines = swfrec::readLineStyles(r, shapeVersion);
    groups.push_back(g);
    // One byte holds both index widths: 0x21 gives 2 bits for a fill index and 1 bit for a line
    // index.
    const quint8 bits = r.u8();
    SwfShapeRecord first;
    first.group = 0;
    records.push_back(first);
    readRecords(r, shapeVersion, bits >> 4, bits & 15);
}

void SwfShape::readPlain(SWFBitReader &r, int shapeVersion)
{
    // Adds the group only when none is there, so further outlines read into the same shape share
    // it.
    if (groups.isEmpty()) // glyphs fill with style 1, which they do not define
        groups.push_back(SwfStyleGroup{{SwfFillStyle()}, {}});
    const quint8 bits = r.u8();
    readRecords(r, shapeVersion, bits >> 4, bits & 15);
}

void SwfShape::readRecords(SWFBitReader &r, int shapeVersion, int fillBits, int lineBits)
{
    // The pen is kept in absolute coordinates, so a stored record needs no knowledge of the ones
    // before it.
    double x = 0, y = 0;
    for (;;) {
        if (r.flag()) {
            SwfShapeRecord e;
            const bool straight = r.flag();
            // The width is stored less two: a stored 3 means signed steps of 5 bits, from -16 to
            // 15.
            const int bits = int(r.ub(4)) + 2;
            if (straight) {
                e.kind = SwfShapeRecord::Straight;
                double dx = 0, dy = 0;
                // The first flag announces both steps; without it, a second flag tells an upright
                // edge from a level one, and the other step stays 0.
                if (r.flag()) {
                    dx = r.sb(bits);
                    dy = r.sb(bits);
                } else if (r.flag()) {
                    dy = r.sb(bits);
                } else {
                    dx = r.sb(bits);
                }
                x += dx;
                y += dy;
            } else {
                e.kind = SwfShapeRecord::Curve;
                // The control point is relative to the pen and the end point to the control point:
                // from x 100, steps of 20 and 30 give a control at 120 and an end at 150. The four
                // reads must keep this order.
                e.cx = x + r.sb(bits);
                e.cy = y + r.sb(bits);
                x = e.cx + r.sb(bits);
                y = e.cy + r.sb(bits);
            }
            e.x = x;
            e.y = y;
            records.push_back(e);
            continue;
        }
        const quint32 flags = r.ub(5);
        if (flags == 0)
            break;
        SwfShapeRecord s;
        if (flags & 1) {
            // A move gives a position outright, not a step from the pen, so it replaces x and y.
            const int bits = int(r.ub(5));
            x = r.sb(bits);
            y = r.sb(bits);
            s.moveTo = true;
            s.x = x;
            s.y = y;
        }
        if (flags & 2)
            s.fill0 = int(r.ub(fillBits));
        if (flags & 4)
            s.fill1 = int(r.ub(fillBits));
        if (flags & 8)
            s.line = int(r.ub(lineBits));
        // The style indexes above are read with the old widths, while the widths set here serve
        // the records that follow. In building, the new group is opened before this record's
        // indexes are applied, so they select from the new lists.
        if ((flags & 16) && shapeVersion >= 2) {
            SwfStyleGroup g;
            g.fills = swfrec::readFillStyles(r, shapeVersion);
            g.lines = swfrec::readLineStyles(r, shapeVersion);
            const quint8 bits = r.u8();
            fillBits = bits >> 4;
            lineBits = bits & 15;
            s.group = int(groups.size());
            groups.push_back(g);
        }
        records.push_back(s);
    }
    r.align();
}

namespace {

// Twips: the length that gives the caps of a subpath without length their
// direction, far below anything a screen shows.
constexpr double kDotStep = 0.01;

// One directed edge; ctrl has a meaning only where curve is set.
struct Segment {
    QPointF from, ctrl, to;
    bool curve;
};

struct PointLess {
    bool operator()(const QPointF &a, const QPointF &b) const
    {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    }
};

// The path must already stand at s.from, which is not added here.
void addSegment(QPainterPath &p, const Segment &s)
{
    if (s.curve)
        p.quadTo(s.ctrl, s.to);
    else
        p.lineTo(s.to);
}

// Joins the directed edges of one fill style into closed contours.
QPainterPath linkContours(const QVector<Segment> &segs, bool windingRule)
{
    QPainterPath path;
    path.setFillRule(windingRule ? Qt::WindingFill : Qt::OddEvenFill);
    // Segments sorted by their start point, searched by binary search.
    std::vector<std::pair<QPointF, int>> byStart;
    byStart.reserve(std::size_t(segs.size()));
    for (int i = 0; i < segs.size(); ++i)
        byStart.emplace_back(segs[i].from, i);
    // Ties are broken by index, so a search for a point paired with -1 lands on the first segment
    // starting there.
    const auto less = [](const std::pair<QPointF, int> &a, const std::pair<QPointF, int> &b) {
        return PointLess()(a.first, b.first) || (a.first == b.first && a.second < b.second);
    };
    std::sort(byStart.begin(), byStart.end(), less);
    QVector<bool> used(segs.size(), false);
    for (int i = 0; i < segs.size(); ++i) {
        if (used[i])
            continue;
        const QPointF start = segs[i].from;
        path.moveTo(start);
        int cur = i;
        for (;;) {
            used[cur] = true;
            addSegment(path, segs[cur]);
            const QPointF end = segs[cur].to;
            if (end == start)
                break;
            int next = -1;
            auto it = std::lower_bound(byStart.begin(), byStart.end(), std::make_pair(end, -1), less);
            for (; it != byStart.end() && it->first == end; ++it)
                if (!used[it->second]) {
                    next = it->second;
                    break;
                }
            // A chain with no unused continuation ends here, and closing the subpath joins it to
            // its start by a straight edge.
            if (next < 0)
                break;
            cur = next;
        }
        path.closeSubpath();
    }
    return path;
}

} // namespace

std::optional<QRectF> SwfGeometry::rectangleOf(const QPainterPath &path)
{
    // A closed subpath of four edges: its start, three corners and the
    // start again (closing adds the last edge when the contour left it out,
    // and the fill closes the same way).
    constexpr int CornerElements = 5;
    if (path.elementCount() != CornerElements)
        return std::nullopt;
    QPointF at[CornerElements];
    for (int i = 0; i < CornerElements; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type != (i == 0 ? QPainterPath::MoveToElement : QPainterPath::LineToElement))
            return std::nullopt;
        if (!std::isfinite(e.x) || !std::isfinite(e.y))
            return std::nullopt;
        at[i] = QPointF(e.x, e.y);
    }
    if (at[4] != at[0])
        return std::nullopt;
    // The edges turn from level to upright and back, whichever comes first.
    const bool levelFirst = at[0].y() == at[1].y() && at[1].x() == at[2].x() && at[2].y() == at[3].y()
                            && at[3].x() == at[0].x();
    const bool uprightFirst = at[0].x() == at[1].x() && at[1].y() == at[2].y() && at[2].x() == at[3].x()
                              && at[3].y() == at[0].y();
    if (!levelFirst && !uprightFirst)
        return std::nullopt;
    // A contour may start at any corner: from (10,5) to (0,0) the sizes come out negative until
    // normalized.
    const QRectF r = QRectF(at[0], at[2]).normalized();
    if (!(r.width() > 0) || !(r.height() > 0))
        return std::nullopt;
    return r;
}

void SwfGeometry::Layer::findFillRects()
{
    fillRects.clear();
    for (int i = 1; i < fillPaths.size(); ++i)
        if (const std::optional<QRectF> r = rectangleOf(fillPaths[i]))
            fillRects.push_back({i, *r});
}

SwfGeometry SwfShape::build(const QVector<SwfShapeRecord> &records, const QVector<SwfStyleGroup> &groups,
                            bool windingRule)
{
    SwfGeometry geo;
    QVector<QVector<Segment>> fillSegs;
    QVector<QPointF> lineEnds; // where each line path left off
    // A subpath of one line style that has not left its first point yet.
    QVector<bool> dotPending;
    int fill0 = 0, fill1 = 0, line = 0;
    QPointF pen(0, 0);

    // A subpath that never left its point shows its caps there, as a
    // stroke of no length does: a round dot or a square standing on the
    // x axis (a step too short to see gives the caps their direction).
    // Butt caps show nothing.
    auto endDot = [&](int l) {
        if (!dotPending[l])
            return;
        dotPending[l] = false;
        SwfGeometry::Layer &layer = geo.layers.last();
        if (layer.styles.lines[l - 1].startCap != 1)
            layer.linePaths[l].lineTo(lineEnds[l] + QPointF(kDotStep, 0));
    };
    // Must run before a new group replaces the edge lists, and once more after the last record.
    // The rectangles are sought last because they are read from the linked fill paths.
    auto flush = [&]() {
        if (geo.layers.isEmpty())
            return;
        for (int l = 1; l < dotPending.size(); ++l)
            endDot(l);
        SwfGeometry::Layer &layer = geo.layers.last();
        for (int i = 1; i < fillSegs.size(); ++i)
            if (!fillSegs[i].isEmpty())
                layer.fillPaths[i] = linkContours(fillSegs[i], windingRule);
        layer.findFillRects();
    };
    auto startGroup = [&](int g) {
        flush();
        SwfGeometry::Layer layer;
        // A group out of range leaves the styles empty; only slot 0 exists then, so every index
        // falls back to no style.
        if (g >= 0 && g < groups.size())
            layer.styles = groups[g];
        layer.fillPaths.resize(layer.styles.fills.size() + 1);
        layer.linePaths.resize(layer.styles.lines.size() + 1);
        fillSegs = QVector<QVector<Segment>>(layer.styles.fills.size() + 1);
        // NaN equals no point, so the first edge of each line style always begins with a move.
        lineEnds = QVector<QPointF>(layer.styles.lines.size() + 1, QPointF(qQNaN(), qQNaN()));
        dotPending = QVector<bool>(layer.styles.lines.size() + 1, false);
        geo.layers.push_back(layer);
        fill0 = fill1 = line = 0;
    };

    if (records.isEmpty() || records.first().group < 0)
        startGroup(groups.isEmpty() ? -1 : 0);
    for (const SwfShapeRecord &rec : records) {
        if (rec.kind == SwfShapeRecord::Style) {
            if (rec.group >= 0)
                startGroup(rec.group);
            if (rec.moveTo)
                pen = QPointF(rec.x, rec.y);
            const int nf = int(fillSegs.size()), nl = int(lineEnds.size());
            // A negative index keeps the current style, and one past the list selects none: with 2
            // fills nf is 3, so index 3 becomes 0.
            if (rec.fill0 >= 0)
                fill0 = rec.fill0 < nf ? rec.fill0 : 0;
            if (rec.fill1 >= 0)
                fill1 = rec.fill1 < nf ? rec.fill1 : 0;
            if (rec.line >= 0)
                line = rec.line < nl ? rec.line : 0;
            continue;
        }
        const QPointF to(rec.x, rec.y), ctrl(rec.cx, rec.cy);
        const bool curve = rec.kind == SwfShapeRecord::Curve;
        // An edge goes forward into fill1 and reversed into fill0, so the edges around one fill
        // link head to tail. With fill0 1 and fill1 2, (0,0) to (10,0) is kept as drawn for style
        // 2 and as (10,0) to (0,0) for style 1.
        if (fill0 != fill1) { // the same style on both sides is an inner edge
            if (fill1 > 0)
                fillSegs[fill1].push_back({pen, ctrl, to, curve});
            if (fill0 > 0)
                fillSegs[fill0].push_back({to, ctrl, pen, curve});
        }
        if (line > 0) {
            QPainterPath &lp = geo.layers.last().linePaths[line];
            // A curve that returns to the pen by way of a distant control point still has length,
            // so it is no dot.
            const bool still = to == pen && (!curve || ctrl == pen);
            if (lineEnds[line] != pen) {
                // The pending dot is finished before the move, while the path and lineEnds still
                // stand at the old subpath's end.
                endDot(line);
                lp.moveTo(pen);
                dotPending[line] = still;
            } else if (!still) {
                dotPending[line] = false;
            }
            if (!still)
                addSegment(lp, {pen, ctrl, to, curve});
            lineEnds[line] = to;
        }
        pen = to;
    }
    flush();
    // The bounds cover the paths alone, without the width of their strokes.
    for (const auto &layer : geo.layers) {
        for (const auto &p : layer.fillPaths)
            geo.bounds |= p.boundingRect();
        for (const auto &p : layer.linePaths)
            geo.bounds |= p.boundingRect();
    }
    return geo;
}

} // namespace vantor
