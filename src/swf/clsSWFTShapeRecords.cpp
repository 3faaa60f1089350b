/*
 * Collects pen commands into an ordered list of shape records with absolute coordinates, then
 * replays that list into a bit stream. Moves, lines and curves end in SetXY, which moves the pen
 * and widens both bounding boxes. Style calls and moves go through styleTarget, so what happens
 * between two edges lands in one record. Both Save overloads walk the list with their own pen from
 * (0, 0) and leave the builder unchanged. For a morph, MorphPieceCounts must run over both
 * outlines first, and its result goes to the second Save of each.
 */
#include "swf/clsSWFTShapeRecords.h"

#include "swf/clsSWFTShapeCurveEdge.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"

#include <algorithm>

namespace vantor {

clsSWFTShapeRecords::clsSWFTShapeRecords() : m_records(std::make_shared<SWFShapeRecordCollection>()) {}

// Returns the trailing style change, or appends a new one when the list is empty or ends in an
// edge. Because the record is reused, setting the same index twice without an edge between keeps
// just the later value. Item counts from 1, so Item(Count()) is the last record.
clsSWFTShapeStyleChange &clsSWFTShapeRecords::styleTarget()
{
    if (m_records->Count() > 0 && m_records->Item(m_records->Count())->RecordType() == 0)
        return static_cast<clsSWFTShapeStyleChange &>(*m_records->Item(m_records->Count()));
    auto r = std::make_shared<clsSWFTShapeStyleChange>();
    m_records->Add(r);
    return *r;
}

// Widens the shape bounds by LineWidth on each side and the edge bounds by the bare point. With x
// = 100 and LineWidth = 20, XMin can drop to 80 and XMax rise to 120, while the edge bounds see
// 100. The margin is the one in force now; changing LineWidth later does not revisit earlier
// points.
void clsSWFTShapeRecords::SetXY(int32_t x, int32_t y)
{
    CurrentX = x;
    CurrentY = y;
    const int32_t w = LineWidth;
    // Subtracting as unsigned makes an overflow wrap instead of being undefined, as add does for
    // sums.
    if (int32_t(uint32_t(x) - uint32_t(w)) < XMin)
        XMin = int32_t(uint32_t(x) - uint32_t(w));
    if (add(x, w) > XMax)
        XMax = add(x, w);
    if (int32_t(uint32_t(y) - uint32_t(w)) < YMin)
        YMin = int32_t(uint32_t(y) - uint32_t(w));
    if (add(y, w) > YMax)
        YMax = add(y, w);
    EdgeLeft = std::min(EdgeLeft, x);
    EdgeRight = std::max(EdgeRight, x);
    EdgeTop = std::min(EdgeTop, y);
    EdgeBottom = std::max(EdgeBottom, y);
}

void clsSWFTShapeRecords::AddNewFillStyle(SWFFillPtr fill)
{
    styleTarget().AddNewFillStyle(std::move(fill));
}

void clsSWFTShapeRecords::AddNewLineStyle(int32_t width, uint32_t color)
{
    styleTarget().AddNewLineStyle(width, color);
}

void clsSWFTShapeRecords::AddNewLineStyle2(int32_t width, uint32_t color, int startCap, int join, int endCap,
                                           bool pixelHinting, bool noHScale, bool noVScale, bool noClose,
                                           int miterLimitFactor, std::shared_ptr<clsSWFTFillStyle> fill)
{
    styleTarget().AddNewLineStyle2(width, color, startCap, join, endCap, pixelHinting, noHScale, noVScale,
                                   noClose, miterLimitFactor, std::move(fill));
}

// The index goes into the pending record, and m_fill0 remembers it across records so that
// FillStyle0 still answers after edges follow. SetFill1 and SetLine work the same way.
void clsSWFTShapeRecords::SetFill0(int32_t index)
{
    styleTarget().setFillStyle0(index);
    m_fill0 = index;
}

void clsSWFTShapeRecords::SetFill1(int32_t index)
{
    styleTarget().setFillStyle1(index);
    m_fill1 = index;
}

void clsSWFTShapeRecords::SetLine(int32_t index)
{
    styleTarget().setLineStyle(index);
    m_line = index;
}

// Neither the pen nor the edge bounds follow the appended records; only the shape bounds are
// replaced.
void clsSWFTShapeRecords::AddRecordCollection(const std::shared_ptr<SWFShapeRecordCollection> &records,
                                              int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (m_records->Count() == 0) {
        // The collection is shared, not copied, so records added here later also appear to its
        // other holders.
        m_records = records;
    } else {
        int first = 1;
        auto &last = m_records->Item(m_records->Count());
        // A trailing style change absorbs the move of the first appended record, which is then
        // skipped, so that two style changes do not meet at the seam. Only the move is taken over,
        // not the styles or indexes of that record. A first record that is not a style change
        // raises an error.
        if (last->RecordType() == 0 && records->Count() > 0) {
            auto *lastChange = static_cast<clsSWFTShapeStyleChange *>(last.get());
            const auto *head = dynamic_cast<const clsSWFTShapeStyleChange *>(records->Item(1).get());
            if (!head)
                raiseError(ErrNo::NotSupported, QStringLiteral("clsSWFTShapeRecords"),
                           QStringLiteral("オブジェクトは、このプロパティまたはメソッドをサポートしていません。"));
            lastChange->setMoveX(head->MoveX());
            lastChange->setMoveY(head->MoveY());
            first = 2;
        }
        for (int i = first; i <= records->Count(); ++i)
            m_records->Add(records->Item(i));
    }
    // Also for an empty builder, which would otherwise keep bounds that
    // never received a point.
    XMin = left;
    YMin = top;
    XMax = right;
    YMax = bottom;
}

void clsSWFTShapeRecords::MovePen(int32_t dx, int32_t dy)
{
    MovePenTo(add(CurrentX, dx), add(CurrentY, dy));
}

// The move also counts as a point in both bounds, even if no edge follows it.
void clsSWFTShapeRecords::MovePenTo(int32_t x, int32_t y)
{
    clsSWFTShapeStyleChange &r = styleTarget();
    r.setMoveX(x);
    r.setMoveY(y);
    SetXY(x, y);
}

void clsSWFTShapeRecords::DrawLine(int32_t dx, int32_t dy)
{
    DrawLineTo(add(CurrentX, dx), add(CurrentY, dy));
}

void clsSWFTShapeRecords::DrawLineTo(int32_t x, int32_t y)
{
    auto e = std::make_shared<clsSWFTShapeStraightEdge>();
    e->DrawX = x;
    e->DrawY = y;
    m_records->Add(e);
    SetXY(x, y);
}

// Splits a long horizontal line into edges that each fit a signed 17-bit delta, whose range
// reaches one further down (-65536) than up (65535). From 0 to 150000 it adds edges ending at
// 65535, 131070 and 150000. DrawLineTo advances CurrentX, which ends the loops, and the 64-bit
// difference cannot overflow. A line to the current x still adds one edge of zero length.
void clsSWFTShapeRecords::DrawLineHTo(int32_t x)
{
    if (CurrentX <= x) {
        while (int64_t(x) - CurrentX > 65535)
            DrawLineTo(CurrentX + 65535, CurrentY);
    } else {
        while (int64_t(CurrentX) - x > 65536)
            DrawLineTo(CurrentX - 65536, CurrentY);
    }
    DrawLineTo(x, CurrentY);
}

// The vertical counterpart of DrawLineHTo: from 0 to -70000 it adds edges ending at -65536 and
// -70000.
void clsSWFTShapeRecords::DrawLineVTo(int32_t y)
{
    if (CurrentY <= y) {
        while (int64_t(y) - CurrentY > 65535)
            DrawLineTo(CurrentX, CurrentY + 65535);
    } else {
        while (int64_t(CurrentY) - y > 65536)
            DrawLineTo(CurrentX, CurrentY - 65536);
    }
    DrawLineTo(CurrentX, y);
}

// The anchor delta counts from the control point, not from the pen. With the pen at (10, 10), the
// deltas 5, 0, 0, 5 give the control point (15, 10) and the anchor (15, 15).
void clsSWFTShapeRecords::DrawCurve(int32_t cdx, int32_t cdy, int32_t adx, int32_t ady)
{
    const int32_t cx = add(CurrentX, cdx), cy = add(CurrentY, cdy);
    DrawCurveTo(cx, cy, add(cx, adx), add(cy, ady));
}

void clsSWFTShapeRecords::DrawCurveTo(int32_t cx, int32_t cy, int32_t ax, int32_t ay)
{
    auto e = std::make_shared<clsSWFTShapeCurveEdge>();
    e->ControlX = cx;
    e->ControlY = cy;
    e->AnchorX = ax;
    e->AnchorY = ay;
    m_records->Add(e);
    // A quadratic curve stays inside the triangle of pen, control point and anchor, so including
    // the control point makes the bounds cover it, though they may be larger than the curve. The
    // anchor must come second, since the pen has to end there.
    SetXY(cx, cy);
    SetXY(ax, ay);
}

void clsSWFTShapeRecords::Save(mdlSWFTag &out, int fillBits, int lineBits, int version) const
{
    out.SetBits(4, fillBits);
    out.SetBits(4, lineBits);
    int32_t penX = 0, penY = 0;
    // The records get the two widths by reference: one that installs new style arrays changes them
    // for the records after it.
    for (int i = 1; i <= m_records->Count(); ++i)
        m_records->Item(i)->Save(out, fillBits, lineBits, penX, penY, version);
    // Six zero bits, a style change with no flag set, are the end record.
    out.SetBits(6, 0);
}

namespace {

// The piece count of every edge, walking the pen as Save does.
std::vector<int64_t> edgePieces(const SWFShapeRecordCollection &records)
{
    // Style changes add no entry, so the n-th entry belongs to the n-th edge whatever lies between
    // the edges.
    std::vector<int64_t> pieces;
    int32_t penX = 0, penY = 0;
    for (int i = 1; i <= records.Count(); ++i) {
        const SWFShapeRecord &r = *records.Item(i);
        switch (r.RecordType()) {
        case 0: {
            const auto &change = static_cast<const clsSWFTShapeStyleChange &>(r);
            if (change.StateMoveTo()) {
                penX = change.MoveX();
                penY = change.MoveY();
            }
            break;
        }
        case 16: {
            const auto &curve = static_cast<const clsSWFTShapeCurveEdge &>(r);
            pieces.push_back(curve.PieceCount(penX, penY));
            penX = curve.AnchorX;
            penY = curve.AnchorY;
            break;
        }
        default: {
            const auto &line = static_cast<const clsSWFTShapeStraightEdge &>(r);
            pieces.push_back(line.PieceCount(penX, penY));
            penX = line.DrawX;
            penY = line.DrawY;
            break;
        }
        }
    }
    return pieces;
}

} // namespace

std::vector<int64_t> clsSWFTShapeRecords::MorphPieceCounts(const clsSWFTShapeRecords &start,
                                                           const clsSWFTShapeRecords &end)
{
    std::vector<int64_t> a = edgePieces(*start.m_records);
    const std::vector<int64_t> b = edgePieces(*end.m_records);
    // Edges without a partner keep their own count: {1, 3} and {2, 1, 1} give {2, 3, 1}.
    if (b.size() > a.size())
        a.resize(b.size(), 1);
    for (std::size_t i = 0; i < b.size(); ++i)
        a[i] = std::max(a[i], b[i]);
    return a;
}

void clsSWFTShapeRecords::Save(mdlSWFTag &out, int fillBits, int lineBits, int version,
                               const std::vector<int64_t> &pieces) const
{
    out.SetBits(4, fillBits);
    out.SetBits(4, lineBits);
    int32_t penX = 0, penY = 0;
    std::size_t edge = 0;
    for (int i = 1; i <= m_records->Count(); ++i) {
        const SWFShapeRecord &r = *m_records->Item(i);
        // An edge beyond the end of the list asks for 1 piece, which SaveInPieces raises to what
        // the edge needs.
        const int64_t n = r.RecordType() != 0 && edge < pieces.size() ? pieces[edge] : 1;
        switch (r.RecordType()) {
        case 0:
            r.Save(out, fillBits, lineBits, penX, penY, version);
            // Skips the increment below, so a style change uses up no piece count.
            continue;
        case 16:
            static_cast<const clsSWFTShapeCurveEdge &>(r).SaveInPieces(out, penX, penY, n);
            break;
        default:
            static_cast<const clsSWFTShapeStraightEdge &>(r).SaveInPieces(out, penX, penY, n);
            break;
        }
        ++edge;
    }
    out.SetBits(6, 0);
}

SWFRect clsSWFTShapeRecords::GetShapeBounds() const
{
    // The limits start inverted, with the minimum above the maximum, which marks bounds without a
    // point.
    if (XMin > XMax || YMin > YMax)
        return {};
    return {XMin, YMin, XMax, YMax};
}

SWFRect clsSWFTShapeRecords::GetEdgeBounds() const
{
    if (EdgeLeft > EdgeRight || EdgeTop > EdgeBottom)
        return {};
    return {EdgeLeft, EdgeTop, EdgeRight, EdgeBottom};
}

} // namespace vantor
