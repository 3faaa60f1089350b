#include "import/vector/SvgPathData.h"

#include "foundation/Geometry.h"
#include "import/vector/SvgScan.h"
#include "import/vector/SvgValues.h"
#include "swf/format/SWFTwips.h"

#include <algorithm>
#include <cmath>

namespace vantor {

void ExtendSvgBounds(SvgBounds &b, SvgPoint &current, qint32 x, qint32 y)
{
    current = {x, y};
    b.left = std::min(b.left, x);
    b.right = std::max(b.right, x);
    b.top = std::min(b.top, y);
    b.bottom = std::max(b.bottom, y);
}

namespace {

class PathBuilder {
public:
    PathBuilder(SvgBounds &b, qint32 closeFlag, qint32 lineStyle, qint32 strokeWidth, const SvgMatrixList &own,
                const SvgMatrixList &stack)
        : bounds(b), close(closeFlag), line(lineStyle), width(strokeWidth), own(own), stack(stack),
          r(std::make_shared<clsSWFTShapeRecords>())
    {
        r->LineWidth = width / 2;
    }

    SvgPoint mapped(qint32 x, qint32 y)
    {
        ExtendSvgBounds(bounds, cur, x, y);
        MapSvgPoint(x, y, own, stack);
        return {x, y};
    }

    void moveTo(qint32 x, qint32 y)
    {
        const SvgPoint p = mapped(x, y);
        r->MovePenTo(p.x, p.y);
        startUser = cur;
        startOut = {r->CurrentX, r->CurrentY};
    }

    void lineTo(qint32 x, qint32 y)
    {
        const SvgPoint p = mapped(x, y);
        r->DrawLineTo(p.x, p.y);
    }

    void quadTo(qint32 cx, qint32 cy, qint32 x, qint32 y)
    {
        const SvgPoint c = mapped(cx, cy);
        const SvgPoint a = mapped(x, y);
        r->DrawCurveTo(c.x, c.y, a.x, a.y);
    }

    void cubicTo(qint32 c1x, qint32 c1y, qint32 c2x, qint32 c2y, qint32 x, qint32 y)
    {
        const SvgPoint a = mapped(c1x, c1y);
        const SvgPoint b = mapped(c2x, c2y);
        const SvgPoint e = mapped(x, y);
        const PointF p0{float(r->CurrentX), float(r->CurrentY)};
        const auto q = CubicToQuadratics(p0, PointF{float(a.x), float(a.y)}, PointF{float(b.x), float(b.y)},
                                         PointF{float(e.x), float(e.y)});
        for (std::size_t i = 0; i < 8; i += 2)
            r->DrawCurveTo(SvgRound(q[i].x), SvgRound(q[i].y), SvgRound(q[i + 1].x), SvgRound(q[i + 1].y));
    }

    // An elliptical arc as quadratics of at most 45 degrees each, in user space.
    void arcTo(double rx, double ry, double phiDeg, bool large, bool sweep, qint32 x2, qint32 y2)
    {
        const double x1 = cur.x, y1 = cur.y;
        if (x1 == x2 && y1 == y2)
            return;
        rx = std::fabs(rx);
        ry = std::fabs(ry);
        if (rx == 0 || ry == 0 || !std::isfinite(rx) || !std::isfinite(ry)) {
            lineTo(x2, y2);
            return;
        }
        const double phi = phiDeg * kPi / 180, cp = std::cos(phi), sp = std::sin(phi);
        const double dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
        const double xp = cp * dx + sp * dy, yp = -sp * dx + cp * dy;
        const double lambda = (xp * xp) / (rx * rx) + (yp * yp) / (ry * ry);
        if (lambda > 1) {
            rx *= std::sqrt(lambda);
            ry *= std::sqrt(lambda);
        }
        const double num = rx * rx * ry * ry - rx * rx * yp * yp - ry * ry * xp * xp;
        const double den = rx * rx * yp * yp + ry * ry * xp * xp;
        double k = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
        if (large == sweep)
            k = -k;
        const double cxp = k * rx * yp / ry, cyp = -k * ry * xp / rx;
        const double cx = cp * cxp - sp * cyp + (x1 + x2) / 2, cy = sp * cxp + cp * cyp + (y1 + y2) / 2;
        auto angle = [](double ux, double uy, double vx, double vy) {
            return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
        };
        const double t1 = angle(1, 0, (xp - cxp) / rx, (yp - cyp) / ry);
        double dt = angle((xp - cxp) / rx, (yp - cyp) / ry, (-xp - cxp) / rx, (-yp - cyp) / ry);
        if (!sweep && dt > 0)
            dt -= 2 * kPi;
        else if (sweep && dt < 0)
            dt += 2 * kPi;
        const int n = std::max(1, int(std::ceil(std::fabs(dt) / (kPi / 4) - 1e-9)));
        const double step = dt / n;
        auto at = [&](double u, double v) {
            return std::pair<double, double>{cx + rx * cp * u - ry * sp * v, cy + rx * sp * u + ry * cp * v};
        };
        for (int i = 0; i < n; ++i) {
            const double a = t1 + step * i, b = a + step, m = (a + b) / 2, h = std::cos(step / 2);
            const auto c = at(std::cos(m) / h, std::sin(m) / h);
            const auto e = i == n - 1 ? std::pair<double, double>{double(x2), double(y2)} : at(std::cos(b), std::sin(b));
            quadTo(SvgRound(c.first), SvgRound(c.second), SvgRound(e.first), SvgRound(e.second));
        }
    }

    bool penAtStart() const { return r->CurrentX == startOut.x && r->CurrentY == startOut.y; }

    void closeForFill(bool lineBackOn)
    {
        if (!close || penAtStart())
            return;
        if (line != 0) {
            r->SetLine(0);
            r->LineWidth = 0;
        }
        r->DrawLineTo(startOut.x, startOut.y);
        if (lineBackOn && line != 0) {
            r->SetLine(line);
            r->LineWidth = width / 2;
        }
    }

    SvgBounds &bounds;
    qint32 close, line, width;
    const SvgMatrixList &own, &stack;
    std::shared_ptr<clsSWFTShapeRecords> r;
    SvgPoint cur, startUser, startOut, saved;
};

bool isCommand(QChar c) { return QStringView(u"MmLlHhVvCcSsQqTtZzAa").contains(c); }

} // namespace

std::shared_ptr<clsSWFTShapeRecords> ParsePathData(const QString &d, SvgBounds &bounds, qint32 closeFlag,
                                                     qint32 lineStyle, qint32 strokeWidth,
                                                     const SvgMatrixList &own, const SvgMatrixList &stack)
{
    PathBuilder p(bounds, closeFlag, lineStyle, strokeWidth, own, stack);
    QChar prev = QLatin1Char('z');
    const int n = int(d.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = d[i];
        if (IsSvgBlank(c))
            continue;
        if (!isCommand(c)) {
            prev = c;
            continue;
        }
        const char16_t cmd = c.unicode();
        const bool rel = c.isLower();
        if (cmd == u'Z' || cmd == u'z') {
            if (!p.penAtStart())
                p.r->DrawLineTo(p.startOut.x, p.startOut.y);
            p.cur = p.startUser;
            prev = c;
            continue;
        }
        int pos = i;
        const std::vector<qint32> v = ReadSvgNumbers(d, pos);
        i = pos;
        const std::size_t count = v.size();
        // Number j as a coordinate: a relative command's is measured from origin.
        auto at = [&](std::size_t j, qint32 origin) { return rel ? SvgLong(qint64(origin) + v[j]) : v[j]; };
        auto base = [&](std::size_t k, bool y) { return at(k, y ? p.cur.y : p.cur.x); };
        // A smooth curve's first control point: the last curve's last one
        // turned about the pen, or the pen itself after any other command.
        auto reflected = [&](QStringView family) {
            const SvgPoint from = family.contains(prev) ? p.saved : p.cur;
            return SvgPoint{SvgLong(2 * qint64(p.cur.x) - from.x), SvgLong(2 * qint64(p.cur.y) - from.y)};
        };
        switch (cmd) {
        case u'M': case u'm':
            if (prev.toLower() != QLatin1Char('z'))
                p.closeForFill(true);
            for (std::size_t k = 0; k + 1 < count; k += 2) {
                const qint32 x = base(k, false), y = base(k + 1, true);
                if (k == 0)
                    p.moveTo(x, y);
                else
                    p.lineTo(x, y);
            }
            break;
        case u'L': case u'l':
            for (std::size_t k = 0; k + 1 < count; k += 2)
                p.lineTo(base(k, false), base(k + 1, true));
            break;
        case u'H': case u'h':
            for (std::size_t k = 0; k < count; ++k)
                p.lineTo(base(k, false), p.cur.y);
            break;
        case u'V': case u'v':
            for (std::size_t k = 0; k < count; ++k)
                p.lineTo(p.cur.x, base(k, true));
            break;
        case u'C': case u'c':
            for (std::size_t k = 0; k + 5 < count; k += 6) {
                const SvgPoint o = p.cur;
                const qint32 c1x = at(k, o.x), c1y = at(k + 1, o.y), c2x = at(k + 2, o.x), c2y = at(k + 3, o.y);
                p.cubicTo(c1x, c1y, c2x, c2y, at(k + 4, o.x), at(k + 5, o.y));
                p.saved = {c2x, c2y};
            }
            break;
        case u'S': case u's':
            for (std::size_t k = 0; k + 3 < count; k += 4) {
                const SvgPoint o = p.cur;
                const SvgPoint c1 = reflected(u"CcSs");
                const qint32 c2x = at(k, o.x), c2y = at(k + 1, o.y);
                p.cubicTo(c1.x, c1.y, c2x, c2y, at(k + 2, o.x), at(k + 3, o.y));
                p.saved = {c2x, c2y};
                prev = c;
            }
            break;
        case u'Q': case u'q':
            for (std::size_t k = 0; k + 3 < count; k += 4) {
                const SvgPoint o = p.cur;
                const qint32 cx = at(k, o.x), cy = at(k + 1, o.y);
                p.quadTo(cx, cy, at(k + 2, o.x), at(k + 3, o.y));
                p.saved = {cx, cy};
            }
            break;
        case u'T': case u't':
            for (std::size_t k = 0; k + 1 < count; k += 2) {
                const SvgPoint o = p.cur;
                const SvgPoint control = reflected(u"QqTt");
                p.quadTo(control.x, control.y, at(k, o.x), at(k + 1, o.y));
                p.saved = control;
                prev = c;
            }
            break;
        case u'A': case u'a':
            for (std::size_t k = 0; k + 6 < count; k += 7) {
                const SvgPoint o = p.cur;
                const qint32 x = at(k + 5, o.x), y = at(k + 6, o.y);
                p.arcTo(v[k], v[k + 1], double(v[k + 2]) / SwfTwipsPerPixel, v[k + 3] != 0, v[k + 4] != 0, x, y);
            }
            break;
        default:
            break;
        }
        prev = c;
    }
    if (prev.toLower() != QLatin1Char('z'))
        p.closeForFill(false);
    return p.r;
}

} // namespace vantor
