#include "import/vector/clsVectorData2.h"

#include "foundation/Geometry.h"
#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/clsSWFTShapeCurveEdge.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"

namespace vantor {

POINT clsVectorData2::MapPointToCorners(int32_t x, int32_t y, float *angle) const
{
    const double u = double(x) / BoxWidth, v = double(y) / BoxHeight;
    auto lerp = [](POINT a, POINT b, double t) {
        return PointF{float(a.x + t * (double(b.x) - a.x)), float(a.y + t * (double(b.y) - a.y))};
    };
    const PointF T = lerp(Corners[0], Corners[1], u), B = lerp(Corners[3], Corners[2], u);
    const PointF R = lerp(Corners[1], Corners[2], v), L = lerp(Corners[0], Corners[3], v);
    if (angle)
        *angle = VectorAngleDeg(T, B);
    const PointF p = IntersectLines(T, B, R, L, T, B);
    return POINT{vb::CLng(double(p.x)), vb::CLng(double(p.y))};
}

std::shared_ptr<clsVectorData2> clsVectorData2::TransformShapeData(int32_t width, int32_t height,
                                                                   const std::array<POINT, 4> &corners)
{
    // The mapping divides by the box; a zero box has no meaningful image.
    if (width == 0 || height == 0)
        raiseError(ErrNo::InvalidCall, QStringLiteral("clsVectorData2[TransformShapeData]"),
                   QStringLiteral("変形する画像の大きさが0です。"));
    BoxWidth = width;
    BoxHeight = height;
    Corners = corners;
    auto n = std::make_shared<clsVectorData2>();
    auto r = std::make_shared<clsSWFTShapeRecords>();
    auto fills = std::make_shared<SWFFillStyles>();
    for (int i = 1; i <= colFillStyles->Count(); ++i) {
        const SWFFillPtr &src = colFillStyles->Item(i);
        const auto *style = dynamic_cast<const clsSWFTFillStyle *>(src.get());
        if (!style) {
            fills->Add(src);
            continue;
        }
        auto f = style->Copy();
        if (f->FillMode() != 0) {
            SWFFillMatrix &m = f->placement();
            if (!m.blMatrix2) {
                float a = 0;
                const POINT c = MapPointToCorners(m.GradCenterX, m.GradCenterY, &a);
                m.GradCenterX = c.x;
                m.GradCenterY = c.y;
                m.GradAngle += a;
            } else {
                auto six = f->GetMatrix2();
                const POINT t = MapPointToCorners(six[4], six[5], nullptr);
                six[4] = t.x;
                six[5] = t.y;
                f->SetMatrix2(six);
            }
        }
        fills->Add(f);
    }
    n->colLineStyles = colLineStyles;
    n->colFillStyles = fills;
    const SWFShapeRecordCollection &records = *inSWFTShapeRecords->colShapeRecords();
    for (int i = 1; i <= records.Count(); ++i) {
        const SWFShapeRecord &rec = *records.Item(i);
        if (rec.RecordType() == 0) {
            const auto &change = static_cast<const clsSWFTShapeStyleChange &>(rec);
            auto c = change.Copy();
            if (change.LineStyle() != 0)
                r->LineWidth = colLineStyles->Item(change.LineStyle())->Width / 2;
            if (change.StateMoveTo()) {
                const POINT p = MapPointToCorners(change.MoveX(), change.MoveY(), nullptr);
                c->setMoveX(p.x);
                c->setMoveY(p.y);
                // The pen only: a move alone widens no bounds.
                r->CurrentX = p.x;
                r->CurrentY = p.y;
            }
            r->colShapeRecords()->Add(c);
        } else if (rec.RecordType() == 17) {
            const auto &e = static_cast<const clsSWFTShapeStraightEdge &>(rec);
            const POINT p = MapPointToCorners(e.DrawX, e.DrawY, nullptr);
            r->DrawLineTo(p.x, p.y);
        } else {
            const auto &e = static_cast<const clsSWFTShapeCurveEdge &>(rec);
            const POINT c = MapPointToCorners(e.ControlX, e.ControlY, nullptr);
            const POINT a = MapPointToCorners(e.AnchorX, e.AnchorY, nullptr);
            r->DrawCurveTo(c.x, c.y, a.x, a.y);
        }
    }
    n->inSWFTShapeRecords = r;
    n->Ver = Ver;
    n->blUsesNonScalingStrokes = blUsesNonScalingStrokes;
    n->blUsesScalingStrokes = blUsesScalingStrokes;
    return n;
}

} // namespace vantor
