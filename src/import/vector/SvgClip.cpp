#include "import/vector/SvgClip.h"

#include "import/vector/clsVector.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/clsSWFTShapeCurveEdge.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"

#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

// The outline the records draw: the edges drawn with a fill (the fill's
// outline) or with a line style (the stroke's path). `on` is whether that
// style is set before the first style change of the records.
QPainterPath outlineOf(const clsSWFTShapeRecords &r, bool stroke, bool on)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    QPointF pen(0, 0);
    bool open = false;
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
            if (stroke ? c.StateLineStyle() : c.StateFillStyle0()) {
                on = (stroke ? c.LineStyle() : c.FillStyle0()) != 0;
                open = false;
            }
            if (c.StateMoveTo()) {
                pen = QPointF(c.MoveX(), c.MoveY());
                open = false;
            }
            continue;
        }
        if (rec.RecordType() == 17) {
            const auto &e = static_cast<const clsSWFTShapeStraightEdge &>(rec);
            const QPointF to(e.DrawX, e.DrawY);
            if (on) {
                start();
                path.lineTo(to);
            }
            pen = to;
        } else {
            const auto &e = static_cast<const clsSWFTShapeCurveEdge &>(rec);
            const QPointF ctrl(e.ControlX, e.ControlY), to(e.AnchorX, e.AnchorY);
            if (on) {
                start();
                path.quadTo(ctrl, to);
            }
            pen = to;
        }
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
    const auto outline = SvgAreaRecords(area);
    if (!outline)
        return std::nullopt;
    clsSWFTagDefineShape piece;
    piece.Ver = version;
    clsSWFTShapeRecords &r = *piece.ShapeRecords;
    r.SetFill0(piece.AddNewFillStyle(fill));
    r.SetLine(0);
    AppendSvgOutline(r, *outline);
    return piece;
}

} // namespace

int SvgEdgeCount(const clsSWFTShapeRecords &r)
{
    int n = 0;
    const auto &records = *r.colShapeRecords();
    for (int i = 1; i <= records.Count(); ++i)
        n += records.Item(i)->RecordType() != 0;
    return n;
}

std::vector<clsSWFTagDefineShape> ClipSvgShape(const clsSWFTagDefineShape &shape, const QPainterPath &clip)
{
    std::vector<clsSWFTagDefineShape> out;
    const clsSWFTShapeRecords &r = *shape.ShapeRecords;

    if (shape.colFillStyles->Count() > 0) {
        const QPainterPath inside = outlineOf(r, false, false).intersected(clip);
        if (auto piece = pieceOf(inside, shape.colFillStyles->Item(1), shape.Ver))
            out.push_back(std::move(*piece));
    }
    if (shape.colLineStyles->Count() > 0) {
        const clsSWFTLineStyle &l = *shape.colLineStyles->Item(1);
        const QPainterPath inside = strokeOf(outlineOf(r, true, false), l).intersected(clip);
        const SWFFillPtr fill = l.inFillStyle ? SWFFillPtr(l.inFillStyle) : SWFFillPtr(SolidFillStyle(l.Color));
        if (auto piece = pieceOf(inside, fill, shape.Ver))
            out.push_back(std::move(*piece));
    }
    return out;
}

} // namespace vantor

namespace vantor {

std::shared_ptr<clsSWFTShapeRecords> SvgAreaRecords(const QPainterPath &area)
{
    auto outline = std::make_shared<clsSWFTShapeRecords>();
    // Outlines that only cut each other become the one edge of what they hold.
    for (const QPolygonF &poly : area.simplified().toSubpathPolygons()) {
        if (poly.size() < 3)
            continue;
        const QPoint first = poly.first().toPoint();
        outline->MovePenTo(first.x(), first.y());
        for (int k = 1; k < poly.size(); ++k) {
            const QPoint p = poly[k].toPoint();
            if (p.x() != outline->CurrentX || p.y() != outline->CurrentY)
                outline->DrawLineTo(p.x(), p.y());
        }
        if (outline->CurrentX != first.x() || outline->CurrentY != first.y())
            outline->DrawLineTo(first.x(), first.y());
    }
    return outline->colShapeRecords()->Count() == 0 ? nullptr : outline;
}

void AppendSvgOutline(clsSWFTShapeRecords &r, const clsSWFTShapeRecords &outline)
{
    r.AddRecordCollection(outline.colShapeRecords(), outline.XMin, outline.YMin, outline.XMax, outline.YMax);
    r.EdgeLeft = std::min(r.EdgeLeft, outline.EdgeLeft);
    r.EdgeTop = std::min(r.EdgeTop, outline.EdgeTop);
    r.EdgeRight = std::max(r.EdgeRight, outline.EdgeRight);
    r.EdgeBottom = std::max(r.EdgeBottom, outline.EdgeBottom);
}

QPainterPath SvgFillUncoveredByStroke(const clsSWFTShapeRecords &outline, const clsSWFTLineStyle &line)
{
    return outlineOf(outline, false, true).subtracted(strokeOf(outlineOf(outline, true, true), line));
}

QPainterPath SvgFillArea(const clsSWFTShapeRecords &outline) { return outlineOf(outline, false, true); }

QPainterPath SvgStrokeAreaUnder(const clsSWFTShapeRecords &outline, const clsSWFTLineStyle &line, double localWidth,
                                const QTransform &t)
{
    bool invertible = false;
    const QTransform back = t.inverted(&invertible);
    if (!invertible)
        return {};
    clsSWFTLineStyle pen = line;
    pen.Width = localWidth;
    return t.map(strokeOf(back.map(outlineOf(outline, true, true)), pen));
}

SvgStrokeAndFillAreas SvgSplitStrokeAndFill(const clsSWFTShapeRecords &outline, const clsSWFTLineStyle &line)
{
    const QPainterPath fill = outlineOf(outline, false, true);
    const QPainterPath stroke = strokeOf(outlineOf(outline, true, true), line);
    return {fill.subtracted(stroke), fill.intersected(stroke), stroke.subtracted(fill)};
}

} // namespace vantor

namespace vantor {

namespace {

bool fillAlphaIs(const SWFFill *fill, quint32 alpha)
{
    const auto *f = dynamic_cast<const clsSWFTFillStyle *>(fill);
    if (!f)
        return false;
    if (f->FillMode() == 0)
        return f->body<clsSWFTFillSolid>().SolidColor >> 24 == alpha;
    if (f->FillMode() >= 1 && f->FillMode() <= 3) {
        const auto &colours = f->body<clsSWFTFillLinearRadial>().ColorTbl;
        return std::all_of(colours.begin(), colours.end(), [&](quint32 c) { return c >> 24 == alpha; });
    }
    return false;
}

} // namespace

bool SvgShapeAlphaIs(const clsSWFTagDefineShape &shape, int alpha)
{
    for (int i = 1; i <= shape.colFillStyles->Count(); ++i)
        if (!fillAlphaIs(shape.colFillStyles->Item(i).get(), quint32(alpha)))
            return false;
    for (int i = 1; i <= shape.colLineStyles->Count(); ++i) {
        const clsSWFTLineStyle &l = *shape.colLineStyles->Item(i);
        if (l.inFillStyle ? !fillAlphaIs(l.inFillStyle.get(), quint32(alpha)) : l.Color >> 24 != quint32(alpha))
            return false;
    }
    return true;
}

std::vector<clsSWFTagDefineShape> FlattenSvgShapes(const std::vector<clsSWFTagDefineShape> &shapes)
{
    std::vector<std::vector<clsSWFTagDefineShape>> kept(shapes.size());
    QPainterPath covered; // by the shapes drawn later
    for (std::size_t i = shapes.size(); i-- > 0;) {
        const clsSWFTagDefineShape &shape = shapes[i];
        const clsSWFTShapeRecords &r = *shape.ShapeRecords;
        QPainterPath fillArea, strokeArea;
        if (shape.colFillStyles->Count() > 0)
            fillArea = outlineOf(r, false, false);
        if (shape.colLineStyles->Count() > 0)
            strokeArea = strokeOf(outlineOf(r, true, false), *shape.colLineStyles->Item(1));
        const QRectF box = fillArea.boundingRect() | strokeArea.boundingRect();
        if (covered.isEmpty() || !covered.intersects(box)) {
            kept[i].push_back(shape);
        } else {
            if (auto piece = pieceOf(fillArea.subtracted(covered), shape.colFillStyles->Item(1), shape.Ver))
                kept[i].push_back(std::move(*piece));
            if (shape.colLineStyles->Count() > 0) {
                const clsSWFTLineStyle &l = *shape.colLineStyles->Item(1);
                const SWFFillPtr fill = l.inFillStyle ? SWFFillPtr(l.inFillStyle) : SWFFillPtr(SolidFillStyle(l.Color));
                if (auto piece = pieceOf(strokeArea.subtracted(covered), fill, shape.Ver))
                    kept[i].push_back(std::move(*piece));
            }
        }
        covered = covered.united(fillArea).united(strokeArea);
    }
    std::vector<clsSWFTagDefineShape> out;
    for (auto &pieces : kept)
        for (auto &piece : pieces)
            out.push_back(std::move(piece));
    return out;
}

} // namespace vantor
