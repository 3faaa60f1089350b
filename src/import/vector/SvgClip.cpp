#include "import/vector/SvgClip.h"

#include "import/vector/clsVector.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/clsSWFTShapeCurveEdge.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"

#include <QPainterPathStroker>
#include <cmath>

namespace vantor {

namespace {

// The outline the records draw: every edge (the fill's outline) or only
// the edges drawn with a line style (the stroke's path).
QPainterPath outlineOf(const clsSWFTShapeRecords &r, bool strokedOnly)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    QPointF pen(0, 0);
    bool lineOn = false, open = false;
    const auto &records = *r.colShapeRecords();
    auto start = [&] {
        if (!open) {
            path.moveTo(pen);
            open = true;
        }
    };
    for (int i = 1; i <= records.Count(); ++i) {
        const SWFShapeRecord &rec = *records.Item(i);
        if (rec.RecordType() == 0) {
            const auto &c = static_cast<const clsSWFTShapeStyleChange &>(rec);
            if (c.StateLineStyle()) {
                lineOn = c.LineStyle() != 0;
                if (strokedOnly)
                    open = false;
            }
            if (c.StateMoveTo()) {
                pen = QPointF(c.MoveX(), c.MoveY());
                open = false;
            }
            continue;
        }
        const bool draw = !strokedOnly || lineOn;
        if (rec.RecordType() == 17) {
            const auto &e = static_cast<const clsSWFTShapeStraightEdge &>(rec);
            const QPointF to(e.DrawX, e.DrawY);
            if (draw) {
                start();
                path.lineTo(to);
            }
            pen = to;
        } else {
            const auto &e = static_cast<const clsSWFTShapeCurveEdge &>(rec);
            const QPointF ctrl(e.ControlX, e.ControlY), to(e.AnchorX, e.AnchorY);
            if (draw) {
                start();
                path.quadTo(ctrl, to);
            }
            pen = to;
        }
        if (!draw)
            open = false;
    }
    return path;
}

QPainterPath strokeOf(const QPainterPath &path, const clsSWFTLineStyle &l)
{
    QPainterPathStroker s;
    s.setWidth(l.Width);
    s.setCapStyle(l.StartCapStyle == 1 ? Qt::FlatCap : l.StartCapStyle == 2 ? Qt::SquareCap : Qt::RoundCap);
    s.setJoinStyle(l.JoinStyle == 1 ? Qt::BevelJoin : l.JoinStyle == 2 ? Qt::SvgMiterJoin : Qt::RoundJoin);
    // The factor counts whole widths beyond the corner, the stroker half widths.
    s.setMiterLimit(2.0 * l.MiterLimitFactor / 256);
    return s.createStroke(path);
}

// A shape of one fill style whose area is `area`, made of straight edges.
std::optional<clsSWFTagDefineShape> pieceOf(const QPainterPath &area, const SWFFillPtr &fill, int version)
{
    clsSWFTShapeRecords outline;
    // Outlines that only cut each other become the one edge of what they hold.
    for (const QPolygonF &poly : area.simplified().toSubpathPolygons()) {
        if (poly.size() < 3)
            continue;
        const QPoint first = poly.first().toPoint();
        outline.MovePenTo(first.x(), first.y());
        for (int k = 1; k < poly.size(); ++k) {
            const QPoint p = poly[k].toPoint();
            if (p.x() != outline.CurrentX || p.y() != outline.CurrentY)
                outline.DrawLineTo(p.x(), p.y());
        }
        if (outline.CurrentX != first.x() || outline.CurrentY != first.y())
            outline.DrawLineTo(first.x(), first.y());
    }
    if (outline.colShapeRecords()->Count() == 0)
        return std::nullopt;
    clsSWFTagDefineShape piece;
    piece.Ver = version;
    clsSWFTShapeRecords &r = *piece.ShapeRecords;
    r.SetFill0(piece.AddNewFillStyle(fill));
    r.SetLine(0);
    r.AddRecordCollection(outline.colShapeRecords(), outline.XMin, outline.YMin, outline.XMax, outline.YMax);
    r.EdgeLeft = outline.EdgeLeft;
    r.EdgeTop = outline.EdgeTop;
    r.EdgeRight = outline.EdgeRight;
    r.EdgeBottom = outline.EdgeBottom;
    return piece;
}

} // namespace

std::vector<clsSWFTagDefineShape> ClipSvgShape(const clsSWFTagDefineShape &shape, const QPainterPath &clip)
{
    std::vector<clsSWFTagDefineShape> out;
    const clsSWFTShapeRecords &r = *shape.ShapeRecords;
    if (shape.colFillStyles->Count() > 0) {
        const QPainterPath inside = outlineOf(r, false).intersected(clip);
        if (auto piece = pieceOf(inside, shape.colFillStyles->Item(1), shape.Ver))
            out.push_back(std::move(*piece));
    }
    if (shape.colLineStyles->Count() > 0) {
        const clsSWFTLineStyle &l = *shape.colLineStyles->Item(1);
        const QPainterPath inside = strokeOf(outlineOf(r, true), l).intersected(clip);
        const SWFFillPtr fill = l.inFillStyle ? SWFFillPtr(l.inFillStyle) : SWFFillPtr(SolidFillStyle(l.Color));
        if (auto piece = pieceOf(inside, fill, shape.Ver))
            out.push_back(std::move(*piece));
    }
    return out;
}

} // namespace vantor
