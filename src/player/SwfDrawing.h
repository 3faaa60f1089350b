#pragma once
// What scripts draw into a clip with the drawing API (beginFill, lineStyle,
// moveTo, lineTo, curveTo, endFill, clear): shape records and styles as a
// DefineShape holds them, drawn under the clip's children.
#include "player/SwfShape.h"

#include <optional>

namespace vantor {

class SwfDrawing {
public:
    // More edges than this and further ones are dropped.
    static constexpr int MaxRecords = 1 << 20;

    // A fill begins where the pen is; one still open is closed first.
    void beginFill(const SwfFillStyle &fill);
    // Closes the open fill back to where it began.
    void endFill();
    // The lines from now on (none when not given).
    void lineStyle(const std::optional<SwfLineStyle> &line);
    // The lines' style now (none when lines are off).
    const std::optional<SwfLineStyle> &currentLine() const { return m_line; }
    // In twips.
    void moveTo(const QPointF &to);
    void lineTo(const QPointF &to);
    void curveTo(const QPointF &control, const QPointF &to);
    void clear();

    bool empty() const { return m_edges == 0; }
    int records() const { return int(m_records.size()); }
    const SwfGeometry &geometry() const;
    // What it covers, its lines' widths included; null when nothing is drawn.
    QRectF bounds() const;

private:
    void startGroup();
    void closeContour();
    void edge(SwfShapeRecord::Kind kind, const QPointF &control, const QPointF &to);

    QVector<SwfShapeRecord> m_records;
    QVector<SwfStyleGroup> m_groups;
    std::optional<SwfFillStyle> m_fill;
    std::optional<SwfLineStyle> m_line;
    QPointF m_pen, m_fillStart;
    int m_edges = 0;
    QRectF m_bounds;
    mutable SwfGeometry m_geometry;
    mutable bool m_dirty = false;
};

} // namespace vantor
