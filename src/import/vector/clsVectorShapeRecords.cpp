#include "import/vector/clsVectorShapeRecords.h"

#include <algorithm>

namespace vantor {

qint32 clsVectorShapeRecords::BoundsEWidth() const
{
    return m_eXMin <= m_eXMax ? m_eXMax - m_eXMin : 0;
}

qint32 clsVectorShapeRecords::BoundsEHeight() const
{
    return m_eYMin <= m_eYMax ? m_eYMax - m_eYMin : 0;
}

VectorShapeRecord &clsVectorShapeRecords::styleChange()
{
    if (colShapeRecords.empty() || colShapeRecords.back().RecordType != 0)
        colShapeRecords.push_back(VectorShapeRecord{});
    return colShapeRecords.back();
}

void clsVectorShapeRecords::SetFill0(qint32 n)
{
    auto &r = styleChange();
    r.StateFillStyle0 = true;
    r.FillStyle0 = n;
    m_fill0 = n;
}

void clsVectorShapeRecords::SetFill1(qint32 n)
{
    auto &r = styleChange();
    r.StateFillStyle1 = true;
    r.FillStyle1 = n;
    m_fill1 = n;
}

void clsVectorShapeRecords::SetLine(qint32 n)
{
    auto &r = styleChange();
    r.StateLineStyle = true;
    r.LineStyle = n;
    m_line = n;
}

void clsVectorShapeRecords::Extend(qint32 x, qint32 y)
{
    XMin = std::min(XMin, x);
    YMin = std::min(YMin, y);
    XMax = std::max(XMax, x);
    YMax = std::max(YMax, y);
    m_eXMin = std::min(m_eXMin, x - LineWidth);
    m_eYMin = std::min(m_eYMin, y - LineWidth);
    m_eXMax = std::max(m_eXMax, x + LineWidth);
    m_eYMax = std::max(m_eYMax, y + LineWidth);
}

void clsVectorShapeRecords::MovePenTo(qint32 x, qint32 y)
{
    auto &r = styleChange();
    r.StateMoveTo = true;
    r.MoveX = x;
    r.MoveY = y;
    m_x = x;
    m_y = y;
    Extend(x, y);
}

void clsVectorShapeRecords::DrawLineTo(qint32 x, qint32 y)
{
    VectorShapeRecord r;
    r.RecordType = 17;
    r.DrawX = x;
    r.DrawY = y;
    colShapeRecords.push_back(r);
    m_x = x;
    m_y = y;
    Extend(x, y);
}

void clsVectorShapeRecords::DrawCurveTo(qint32 cx, qint32 cy, qint32 ax, qint32 ay)
{
    VectorShapeRecord r;
    r.RecordType = 16;
    r.ControlX = cx;
    r.ControlY = cy;
    r.AnchorX = ax;
    r.AnchorY = ay;
    colShapeRecords.push_back(r);
    Extend(cx, cy);
    Extend(ax, ay);
    m_x = ax;
    m_y = ay;
}

void clsVectorShapeRecords::DrawCurve(qint32 cdx, qint32 cdy, qint32 adx, qint32 ady)
{
    qint32 cx = m_x + cdx, cy = m_y + cdy;
    DrawCurveTo(cx, cy, cx + adx, cy + ady);
}

void clsVectorShapeRecords::AddRecordCollection(const std::vector<VectorShapeRecord> &records, qint32 xmin,
                                                qint32 ymin, qint32 xmax, qint32 ymax)
{
    std::size_t first = 0;
    if (!records.empty() && !colShapeRecords.empty() && colShapeRecords.back().RecordType == 0 &&
        records.front().RecordType == 0 && records.front().StateMoveTo) {
        auto &last = colShapeRecords.back();
        last.StateMoveTo = true;
        last.MoveX = records.front().MoveX;
        last.MoveY = records.front().MoveY;
        const auto &f = records.front();
        if (f.StateFillStyle0) { last.StateFillStyle0 = true; last.FillStyle0 = f.FillStyle0; }
        if (f.StateFillStyle1) { last.StateFillStyle1 = true; last.FillStyle1 = f.FillStyle1; }
        if (f.StateLineStyle) { last.StateLineStyle = true; last.LineStyle = f.LineStyle; }
        first = 1;
    }
    colShapeRecords.insert(colShapeRecords.end(), records.begin() + qsizetype(first), records.end());
    if (xmin <= xmax) {
        Extend(xmin, ymin);
        Extend(xmax, ymax);
    }
}

} // namespace vantor
