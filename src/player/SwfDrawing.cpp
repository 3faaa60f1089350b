#include "player/SwfDrawing.h"

namespace vantor {

void SwfDrawing::startGroup()
{
    // Each fill is a layer of its own, drawn over the ones before it; the
    // line style in force carries on into it.
    SwfStyleGroup g;
    if (m_fill)
        g.fills << *m_fill;
    if (m_line)
        g.lines << *m_line;
    m_groups << g;
    SwfShapeRecord s;
    s.group = int(m_groups.size()) - 1;
    s.moveTo = true;
    s.x = m_pen.x();
    s.y = m_pen.y();
    s.fill0 = 0;
    s.fill1 = m_fill ? 1 : 0;
    s.line = m_line ? 1 : 0;
    m_records << s;
    m_dirty = true;
}

void SwfDrawing::beginFill(const SwfFillStyle &fill)
{
    endFill();
    m_fill = fill;
    m_fillStart = m_pen;
    startGroup();
}

void SwfDrawing::closeContour()
{
    // The fill closes itself back to where the contour began, and the line
    // in force strokes that closing edge as any other.
    if (m_fill && m_pen != m_fillStart)
        lineTo(m_fillStart);
}

void SwfDrawing::endFill()
{
    if (!m_fill)
        return;
    closeContour();
    m_fill.reset();
    startGroup();
}

void SwfDrawing::lineStyle(const std::optional<SwfLineStyle> &line)
{
    m_line = line;
    if (m_groups.isEmpty()) {
        startGroup();
        return;
    }
    SwfShapeRecord s;
    s.line = 0;
    if (m_line) {
        m_groups.last().lines << *m_line;
        s.line = int(m_groups.last().lines.size());
    }
    m_records << s;
    m_dirty = true;
}

void SwfDrawing::moveTo(const QPointF &to)
{
    closeContour();
    m_pen = to;
    if (m_fill)
        m_fillStart = to; // a move inside a fill starts another of its contours
    SwfShapeRecord s;
    s.moveTo = true;
    s.x = to.x();
    s.y = to.y();
    m_records << s;
    m_dirty = true;
}

void SwfDrawing::edge(SwfShapeRecord::Kind kind, const QPointF &control, const QPointF &to)
{
    if (m_records.size() >= MaxRecords)
        return;
    if (m_groups.isEmpty())
        startGroup();
    SwfShapeRecord e;
    e.kind = kind;
    e.cx = control.x();
    e.cy = control.y();
    e.x = to.x();
    e.y = to.y();
    m_records << e;
    ++m_edges;
    // Lines reach half their width beyond the edge.
    const double half = m_line ? m_line->width / 2 : 0;
    QRectF r = QRectF(m_pen, to).normalized().united(QRectF(control, control));
    r.adjust(-half, -half, half, half);
    m_bounds = m_bounds.isNull() ? r : m_bounds.united(r);
    m_pen = to;
    m_dirty = true;
}

void SwfDrawing::lineTo(const QPointF &to)
{
    edge(SwfShapeRecord::Straight, to, to);
}

void SwfDrawing::curveTo(const QPointF &control, const QPointF &to)
{
    edge(SwfShapeRecord::Curve, control, to);
}

void SwfDrawing::clear()
{
    *this = SwfDrawing();
}

const SwfGeometry &SwfDrawing::geometry() const
{
    if (m_dirty) {
        // A fill still open is shown closed, its closing edge stroked.
        if (m_fill && m_pen != m_fillStart) {
            QVector<SwfShapeRecord> closed = m_records;
            SwfShapeRecord e;
            e.kind = SwfShapeRecord::Straight;
            e.cx = e.x = m_fillStart.x();
            e.cy = e.y = m_fillStart.y();
            closed << e;
            m_geometry = SwfShape::build(closed, m_groups, false);
        } else {
            m_geometry = SwfShape::build(m_records, m_groups, false);
        }
        m_dirty = false;
    }
    return m_geometry;
}

QRectF SwfDrawing::bounds() const
{
    return m_edges ? m_bounds : QRectF();
}

} // namespace vantor
