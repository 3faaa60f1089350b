#include "import/vector/VectorShapeData.h"

#include "foundation/Geometry.h"
#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"

namespace vantor {
using namespace vb;

VectorShapeData::VectorShapeData()
    : m_records(std::make_shared<clsVectorShapeRecords>()), m_fills(std::make_shared<VectorFillStyles>()),
      m_lines(std::make_shared<VectorLineStyles>())
{
}

qint32 VectorShapeData::AddNewFillStyle(std::shared_ptr<VectorFillStyle> fill)
{
    m_fills->push_back(std::move(fill));
    return qint32(m_fills->size());
}

qint32 VectorShapeData::AddSolidFill(quint32 colour)
{
    auto f = std::make_shared<VectorFillStyle>();
    f->SolidColor = colour;
    return AddNewFillStyle(f);
}

qint32 VectorShapeData::AddNewLineStyle(qint32 width, quint32 colour)
{
    auto l = std::make_shared<VectorLineStyle>();
    l->Width = width;
    l->Color = colour;
    m_lines->push_back(l);
    return qint32(m_lines->size());
}

qint32 VectorShapeData::AddNewLineStyle2(qint32 width, quint32 colour, qint32 startCap, qint32 join, qint32 endCap,
                                        bool pixelHinting, bool noHScale, bool noVScale, bool noClose,
                                        qint32 miterLimit, std::shared_ptr<VectorFillStyle> fill)
{
    auto l = std::make_shared<VectorLineStyle>();
    l->Width = width;
    l->Color = colour;
    l->blStyle2 = true;
    l->StartCapStyle = startCap;
    l->JoinStyle = join;
    l->EndCapStyle = endCap;
    l->blPixelHintingFlag = pixelHinting;
    l->blNoHScaleFlag = noHScale;
    l->blNoVScaleFlag = noVScale;
    l->blNoClose = noClose;
    l->MiterLimitFactor = miterLimit;
    l->inFillStyle = std::move(fill);
    m_lines->push_back(l);
    return qint32(m_lines->size());
}

POINT VectorShapeData::MapPointToCorners(qint32 x, qint32 y, float *angle) const
{
    const double u = double(x) / BoxWidth, v = double(y) / BoxHeight;
    auto lerp = [](POINT a, POINT b, double t) {
        return PointF{float(a.x + t * (b.x - a.x)), float(a.y + t * (b.y - a.y))};
    };
    const PointF T = lerp(Corners[0], Corners[1], u), B = lerp(Corners[3], Corners[2], u);
    const PointF R = lerp(Corners[1], Corners[2], v), L = lerp(Corners[0], Corners[3], v);
    if (angle)
        *angle = VectorAngleDeg(T, B);
    const PointF p = IntersectLines(T, B, R, L, T, B);
    return POINT{CLng(double(p.x)), CLng(double(p.y))};
}

std::shared_ptr<VectorShapeData> VectorShapeData::TransformShapeData(qint32 width, qint32 height,
                                                                   const std::array<POINT, 4> &corners)
{
    if (width == 0 || height == 0)
        raiseError(5, QStringLiteral("VectorShapeData[TransformShapeData]"),
                   QStringLiteral("変形する画像の大きさが0です。"));
    BoxWidth = width;
    BoxHeight = height;
    Corners = corners;
    auto n = std::make_shared<VectorShapeData>();
    auto r = std::make_shared<clsVectorShapeRecords>();
    auto fills = std::make_shared<VectorFillStyles>();
    for (const auto &src : *m_fills) {
        auto f = src->Copy();
        if (f->FillMode != 0) {
            if (!f->blMatrix2) {
                float a = 0;
                const POINT c = MapPointToCorners(f->GradCenterX, f->GradCenterY, &a);
                f->GradCenterX = c.x;
                f->GradCenterY = c.y;
                f->GradAngle += a;
            } else {
                const POINT t = MapPointToCorners(f->Matrix2[4], f->Matrix2[5], nullptr);
                auto m = f->Matrix2;
                m[4] = t.x;
                m[5] = t.y;
                f->SetMatrix2(m);
            }
        }
        fills->push_back(f);
    }
    n->m_lines = m_lines;
    n->m_fills = fills;
    for (const auto &rec : m_records->colShapeRecords) {
        if (rec.RecordType == 0) {
            VectorShapeRecord c = rec;
            if (rec.StateLineStyle && rec.LineStyle != 0) {
                if (rec.LineStyle < 1 || rec.LineStyle > qint32(m_lines->size()))
                    raiseSubscript(QStringLiteral("VectorShapeData[TransformShapeData]"));
                r->LineWidth = (*m_lines)[std::size_t(rec.LineStyle - 1)]->Width / 2;
            }
            if (rec.StateMoveTo) {
                const POINT p = MapPointToCorners(rec.MoveX, rec.MoveY, nullptr);
                c.MoveX = p.x;
                c.MoveY = p.y;
                r->SetXY(p.x, p.y);
            }
            r->colShapeRecords.push_back(c);
        } else if (rec.RecordType == 17) {
            const POINT p = MapPointToCorners(rec.DrawX, rec.DrawY, nullptr);
            r->DrawLineTo(p.x, p.y);
        } else {
            const POINT c = MapPointToCorners(rec.ControlX, rec.ControlY, nullptr);
            const POINT a = MapPointToCorners(rec.AnchorX, rec.AnchorY, nullptr);
            r->DrawCurveTo(c.x, c.y, a.x, a.y);
        }
    }
    n->m_records = r;
    n->m_ver = m_ver;
    n->m_nonScaling = m_nonScaling;
    n->m_scaling = m_scaling;
    return n;
}

} // namespace vantor
