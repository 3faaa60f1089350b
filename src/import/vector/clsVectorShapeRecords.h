#pragma once
// The records of one shape in drawing order, with absolute points (twips),
// the pen, the current styles and the bounds of what was drawn. The writer
// makes the SWF deltas when it saves.
#include <QtGlobal>
#include <climits>
#include <vector>

namespace vantor {

struct VectorShapeRecord {
    // 0 style change, 16 curved edge, 17 straight edge.
    qint32 RecordType = 0;
    bool StateMoveTo = false, StateFillStyle0 = false, StateFillStyle1 = false, StateLineStyle = false;
    qint32 MoveX = 0, MoveY = 0;
    qint32 FillStyle0 = 0, FillStyle1 = 0, LineStyle = 0;
    qint32 DrawX = 0, DrawY = 0;
    qint32 ControlX = 0, ControlY = 0, AnchorX = 0, AnchorY = 0;
    bool operator==(const VectorShapeRecord &) const = default;
};

class clsVectorShapeRecords {
public:
    std::vector<VectorShapeRecord> colShapeRecords;

    qint32 CurrentX() const { return m_x; }
    qint32 CurrentY() const { return m_y; }
    qint32 FillStyle0() const { return m_fill0; }
    qint32 FillStyle1() const { return m_fill1; }
    qint32 LineStyle() const { return m_line; }
    // Bounds of every point drawn; before the first point min > max.
    qint32 XMin = INT_MAX, YMin = INT_MAX, XMax = INT_MIN, YMax = INT_MIN;
    bool HasBounds() const { return XMin <= XMax; }
    // Size of the edge bounds: the bounds widened by the line width.
    qint32 BoundsEWidth() const;
    qint32 BoundsEHeight() const;
    qint32 LineWidth = 0;

    void SetFill0(qint32 n);
    void SetFill1(qint32 n);
    void SetLine(qint32 n);
    void MovePenTo(qint32 x, qint32 y);
    void SetXY(qint32 x, qint32 y) { m_x = x; m_y = y; }
    void DrawLineTo(qint32 x, qint32 y);
    void DrawLineHTo(qint32 x) { DrawLineTo(x, m_y); }
    void DrawLineVTo(qint32 y) { DrawLineTo(m_x, y); }
    void DrawLine(qint32 dx, qint32 dy) { DrawLineTo(m_x + dx, m_y + dy); }
    void DrawCurveTo(qint32 cx, qint32 cy, qint32 ax, qint32 ay);
    void DrawCurve(qint32 cdx, qint32 cdy, qint32 adx, qint32 ady);
    // Appends another outline's records; a style change at our end takes over
    // the move-to of the first appended record.
    void AddRecordCollection(const std::vector<VectorShapeRecord> &records, qint32 xmin, qint32 ymin,
                             qint32 xmax, qint32 ymax);
    void Extend(qint32 x, qint32 y);

private:
    VectorShapeRecord &styleChange();

    qint32 m_x = 0, m_y = 0;
    qint32 m_fill0 = 0, m_fill1 = 0, m_line = 0;
    qint32 m_eXMin = INT_MAX, m_eYMin = INT_MAX, m_eXMax = INT_MIN, m_eYMax = INT_MIN;
};

} // namespace vantor
