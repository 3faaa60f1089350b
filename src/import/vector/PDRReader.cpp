#include "import/vector/PDRReader.h"

#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "foundation/clsCSV.h"
#include "import/vector/clsVector.h"
#include "platform/MessageSink.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTagDefineShape.h"

#include <QHash>
#include <QRegularExpression>

namespace vantor {
using namespace vb;

namespace {

struct PdrPoint {
    bool on = true;
    qint32 x = 0, y = 0;
};


// One table walked cell by cell through a row.
class Cells {
public:
    Cells(const clsCSV &csv, int row) : m_csv(csv), m_row(row) {}
    QString text() { return m_csv.GetValue(m_col++, m_row); }
    qint32 whole() { return CLng(text()); }
    double real() { return CDbl(text()); }
    bool boolean() { return CBool(text()); }
    // A colour is a 32-bit value; files may write it signed or unsigned.
    quint32 colour()
    {
        const double d = CDbl(text());
        if (!(d >= -2147483648.0 && d <= 4294967295.0))
            raiseError(ErrNo::Overflow, QStringLiteral("PDRReader"), QStringLiteral("オーバーフローしました。"));
        return quint32(qint64(vb::RoundHalfEven(d)));
    }

private:
    const clsCSV &m_csv;
    int m_row;
    int m_col = 0;
};

// The DefineShapes in the order they were made, and the first of each ID.
struct ShapeList {
    std::vector<std::shared_ptr<clsSWFTagDefineShape>> all;
    QHash<qint32, std::shared_ptr<clsSWFTagDefineShape>> firstOfID;

    void add(const std::shared_ptr<clsSWFTagDefineShape> &s)
    {
        all.push_back(s);
        if (!firstOfID.contains(s->ID()))
            firstOfID.insert(s->ID(), s);
    }
};

std::shared_ptr<clsSWFTagDefineShape> FindOrAddShape(ShapeList &shapes, qint32 id)
{
    if (const auto it = shapes.firstOfID.constFind(id); it != shapes.firstOfID.constEnd())
        return *it;
    auto s = std::make_shared<clsSWFTagDefineShape>();
    s->setID(id);
    shapes.add(s);
    return s;
}

// Halfway, in whole twips toward zero; the sum may pass the 32-bit range,
// the half never does. Kept in integers: through a float the half of two
// large coordinates could round past the range of the twips.
struct MidPoint {
    qint32 x, y;
};

MidPoint mid(const PdrPoint &a, const PdrPoint &b)
{
    return MidPoint{qint32((qint64(a.x) + b.x) / 2), qint32((qint64(a.y) + b.y) / 2)};
}

void drawPath(clsSWFTShapeRecords &r, std::vector<PdrPoint> p, bool closed)
{
    const int P = int(p.size()) - 1;
    if (P < 0)
        return;
    if (!closed) {
        p[0].on = true;
        p[std::size_t(P)].on = true;
    }
    qint32 sx, sy;
    int i;
    if (!closed || p[0].on || P == 0) {
        sx = p[0].x, sy = p[0].y, i = 1;
    } else if (p[1].on) {
        sx = p[1].x, sy = p[1].y, i = 2;
    } else {
        const MidPoint m = mid(p[0], p[1]);
        sx = m.x, sy = m.y, i = 1;
    }
    r.MovePenTo(sx, sy);
    while (i <= P - 1) {
        const auto &a = p[std::size_t(i)], &b = p[std::size_t(i + 1)];
        if (a.on) {
            r.DrawLineTo(a.x, a.y);
            i += 1;
        } else if (b.on) {
            r.DrawCurveTo(a.x, a.y, b.x, b.y);
            i += 2;
        } else {
            const MidPoint m = mid(a, b);
            r.DrawCurveTo(a.x, a.y, m.x, m.y);
            i += 1;
        }
    }
    if (i == P) {
        const auto &last = p[std::size_t(P)];
        if (last.on) {
            r.DrawLineTo(last.x, last.y);
        } else if (!p[0].on) {
            const MidPoint m = mid(last, p[0]);
            r.DrawCurveTo(last.x, last.y, m.x, m.y);
            r.DrawCurveTo(p[0].x, p[0].y, sx, sy);
        } else {
            r.DrawCurveTo(last.x, last.y, sx, sy);
        }
    }
    if (closed) {
        if (p[0].on)
            r.DrawLineTo(sx, sy);
        else if (p[std::size_t(P)].on)
            r.DrawCurveTo(p[0].x, p[0].y, sx, sy);
    }
}

} // namespace

bool PDRReader::LoadPDRFile(const QString &path)
{
    VectorProgressScope progress(path);
    try {
        clsCSV csv;
        if (!csv.LoadFromFile(path))
            return false;
        const QString head = csv.GetValue(0, 0);
        static const QRegularExpression pattern(QStringLiteral("^PDR[0-9]{3}$"));
        if (!pattern.match(head).hasMatch())
            return false;
        const int V = head.mid(3).toInt();
        if (V >= 31) {
            MsgBox(QStringLiteral("非対応のバージョンです。"), Msg::Exclamation);
            return false;
        }
        m_v.setWidth(CLng(csv.GetValue(0, 1)));
        m_v.setHeight(CLng(csv.GetValue(1, 1)));
        const qint32 N = CLng(csv.GetValue(0, 3));
        m_v.setShapeCount(N);
        auto image = std::make_shared<clsVectorData>();
        m_v.setInVector(image);
        // Every shape takes at least one row: a larger count is a damaged file.
        if (N < 0 || N > csv.Rows())
            return false;
        ShapeList shapes;
        int row = 4;
        for (qint32 i = 0; i < N; ++i) {
            progress.Disp(i, N);
            Cells c(csv, row++);
            const qint32 P = c.whole();
            const bool closed = c.boolean();
            const qint32 lineWidth = c.whole();
            bool lineOn = c.whole() != 0;
            const quint32 lineColour = c.colour();
            const qint32 fillKind = c.whole();
            const quint32 startColour = c.colour();
            const qint32 cx = c.whole(), cy = c.whole();
            const double angle = c.real(), scaleX = c.real();
            const double scaleY = V >= 30 ? c.real() : scaleX;
            const quint32 endColour = c.colour();
            c.boolean();
            c.whole();
            bool grouped = false;
            qint32 groupID = 0;
            if (V >= 20) {
                grouped = c.boolean();
                groupID = c.whole();
            }
            std::vector<quint32> stopColours, stopRatios;
            if (V >= 30) {
                const qint32 S = CLng(csv.GetValue(0, row++));
                if (S < 0 || S > csv.Rows() - row)
                    return false;
                for (qint32 k = 0; k < S; ++k, ++row) {
                    Cells s(csv, row);
                    stopRatios.push_back(quint32(s.whole()));
                    stopColours.push_back(s.colour());
                }
            }
            if (P < 0 || P >= csv.Rows() - row + 1)
                return false;
            std::vector<PdrPoint> points;
            for (qint32 k = 0; k <= P; ++k, ++row) {
                Cells s(csv, row);
                PdrPoint pt;
                pt.on = s.whole() == 0;
                pt.x = s.whole();
                pt.y = s.whole();
                points.push_back(pt);
            }

            if (!closed)
                lineOn = true;
            std::shared_ptr<clsSWFTagDefineShape> shape;
            if (grouped) {
                shape = FindOrAddShape(shapes, groupID);
            } else {
                shape = std::make_shared<clsSWFTagDefineShape>();
                shapes.add(shape);
            }
            clsSWFTShapeRecords &r = *shape->ShapeRecords;
            if (closed && fillKind >= 1 && fillKind <= 4) {
                if (r.colShapeRecords()->Count() == 0) {
                    std::shared_ptr<clsSWFTFillStyle> f;
                    if (fillKind == 1) {
                        f = SolidFillStyle(startColour);
                    } else {
                        f = std::make_shared<clsSWFTFillStyle>();
                        f->setFillMode(fillKind == 4 ? 2 : 1);
                        auto &g = f->body<clsSWFTFillLinearRadial>();
                        auto entry = [&g](quint32 colour, quint32 ratio) {
                            g.ColorTbl.push_back(colour);
                            g.ColorPosTbl.push_back(ratio);
                        };
                        entry(startColour, 0);
                        if (fillKind == 3) {
                            for (std::size_t k = 0; k < stopColours.size(); ++k)
                                entry(stopColours[k], stopRatios[k] / 2);
                            entry(endColour, 128);
                            for (std::size_t k = stopColours.size(); k-- > 0;)
                                entry(stopColours[k], 255 - stopRatios[k] / 2);
                            entry(startColour, 255);
                        } else {
                            for (std::size_t k = 0; k < stopColours.size(); ++k)
                                entry(stopColours[k], stopRatios[k]);
                            entry(endColour, 255);
                        }
                        g.GradCenterX = cx;
                        g.GradCenterY = cy;
                        g.GradAngle = float(angle);
                        g.GradScaleX = float(scaleX);
                        g.GradScaleY = float(scaleY);
                    }
                    r.SetFill0(shape->AddNewFillStyle(f));
                }
            } else if (r.FillStyle0() != 0) {
                // Open paths and fill kinds this reader does not know are not filled.
                r.SetFill0(0);
            }
            if (lineOn) {
                r.SetLine(shape->AddNewLineStyle(lineWidth, lineColour));
                r.LineWidth = lineWidth / 2;
            } else if (r.LineStyle() != 0) {
                r.SetLine(0);
                r.LineWidth = 0;
            }
            drawPath(r, std::move(points), closed);
        }
        progress.Disp(1, 1);
        for (const auto &s : shapes.all)
            image->colShapeData->Add(ShapeDataOf(*s));
        return true;
    } catch (const VantorError &) {
        return false;
    }
}

} // namespace vantor
