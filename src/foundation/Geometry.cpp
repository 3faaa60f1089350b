/*
 * Curve, line and hit-test arithmetic for shapes on a canvas, plus one routine that draws with it.
 * Cubic curves are sampled and refitted as quadratics; the arc-length functions then work on a
 * quadratic by adding up its speed over small steps. QuadraticParamAtLength shares one static set
 * of coefficients between calls, so a new curve has to be started with t at 0. TransformPointArray
 * places the corners of a scaled, turned and skewed box, and IsPointInQuad tests a point against
 * four corners, in its exact mode through VectorAngleDeg and SkewedLength. Pixel positions go
 * through RoundedInt.
 */
#include "foundation/Geometry.h"

#include "foundation/RoundHalfEven.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <limits>

namespace vantor {

namespace {

constexpr double kDegToRad = kPi / 180.0;

// Coefficients of the squared speed C0*t^2 + C1*t + C2 of a quadratic curve.
struct ArcCoefficients {
    float c0 = 0;
    float c1 = 0;
    float c2 = 0;

    double speedSquared(double u) const { return c0 * u * u + c1 * u + c2; }
};

// With a = p0 - 2p1 + p2 and b = 2(p1 - p0) the curve is p0 + b*t + a*t^2 and its derivative b +
// 2a*t. Squaring that gives 4a·a, 4a·b and b·b for c0, c1 and c2.
ArcCoefficients arcCoefficients(const QuadCurve &q)
{
    const float ax = q[0].x - 2.0f * q[1].x + q[2].x;
    const float ay = q[0].y - 2.0f * q[1].y + q[2].y;
    const float bx = 2.0f * (q[1].x - q[0].x);
    const float by = 2.0f * (q[1].y - q[0].y);
    ArcCoefficients c;
    c.c0 = 4.0f * (ax * ax + ay * ay);
    c.c1 = 4.0f * (ax * bx + ay * by);
    c.c2 = bx * bx + by * by;
    return c;
}

// The walk of one curve keeps its coefficients between calls.
ArcCoefficients &arcCache()
{
    // One set serves all curves, so walks of two curves cannot be interleaved.
    static ArcCoefficients cache;
    return cache;
}

// Step counts beyond these buy no precision, and beyond the second the step
// no longer moves a parameter near 1: the searches stop halving there.
constexpr double kMaxStartSteps = 16777216.0;
constexpr double kMaxSteps = 1e12;

double usableSteps(double n)
{
    // Written as a negation so that not-a-number also becomes one step.
    if (!(n >= 1))
        return 1;
    return n > kMaxStartSteps ? kMaxStartSteps : n;
}

} // namespace

int RoundedInt(double v)
{
    // The one rule, clamped to the range; only not-a-number goes elsewhere.
    return std::isnan(v) ? std::numeric_limits<int>::min() : RoundHalfEvenInt32(v);
}

// Solves a*t^2 + 2b*t + c = x, with b as half the linear coefficient, and takes the root with the
// plus sign. For a = 1, b = 0, c = 0, x = 0.25 that is sqrt(0.25) = 0.5. If x is out of the
// curve's reach the square root is of a negative number and the result is not-a-number. With a and
// b both zero t is undetermined, and the middle is returned.
double SolveQuadraticT(float x, float a, float b, float c)
{
    if (a != 0)
        return (-double(b) + std::sqrt(double(b) * b - double(a) * (double(c) - x))) / a;
    if (b != 0)
        return (double(x) - c) / (2.0 * b);
    return 0.5;
}

std::vector<PointF> SampleCubicBezier(PointF p0, PointF p1, PointF p2, PointF p3, int n)
{
    if (n < 1)
        return {p0};
    // There are 2n intervals and 2n + 1 points: n = 4 gives nine, at t = 0, 1/8 ... 1. The two
    // ends are copied, not computed, so that they match the input exactly.
    const int last = 2 * n;
    std::vector<PointF> out(std::size_t(last) + 1);
    out[0] = p0;
    out[std::size_t(last)] = p3;
    auto coord = [](double z0, double z1, double z2, double z3, double t) {
        const double c3 = 3.0 * (z1 - z2) - z0 + z3;
        const double c2 = 3.0 * (z0 - 2.0 * z1 + z2);
        const double c1 = 3.0 * (z1 - z0);
        return float(t * t * c2 + t * t * t * c3 + t * c1 + z0);
    };
    for (int i = 1; i < last; ++i) {
        const double t = double(i) / last;
        out[std::size_t(i)] = PointF{coord(p0.x, p1.x, p2.x, p3.x, t), coord(p0.y, p1.y, p2.y, p3.y, t)};
    }
    return out;
}

// Four quadratic pieces as pairs of control point and end point; the start p0 is not in the
// result. Each piece takes three neighbouring samples a, m, b, and the control 2m - (a + b)/2
// makes it pass through m at its half-way parameter. For a = 0, m = 3, b = 4 the control is 4, and
// 0/4 + 4/2 + 4/4 = 3 again.
std::array<PointF, 8> CubicToQuadratics(PointF p0, PointF p1, PointF p2, PointF p3)
{
    const std::vector<PointF> s = SampleCubicBezier(p0, p1, p2, p3, 4);
    std::array<PointF, 8> out;
    for (int j = 1; j <= 4; ++j) {
        const PointF &a = s[std::size_t(2 * j - 2)];
        const PointF &m = s[std::size_t(2 * j - 1)];
        const PointF &b = s[std::size_t(2 * j)];
        out[std::size_t(2 * j - 2)] = PointF{2.0f * m.x - (a.x + b.x) / 2.0f, 2.0f * m.y - (a.y + b.y) / 2.0f};
        out[std::size_t(2 * j - 1)] = b;
    }
    return out;
}

// The angle of (x, y) in radians, with x as the first argument, unlike std::atan2. The smaller
// coordinate is divided by the larger, which keeps the quotient within -1 to 1 and avoids division
// by zero. Atan2(-1, 0) gives pi, and (0, 0) gives 0.
double Atan2(double x, double y)
{
    if (std::fabs(y) <= std::fabs(x)) {
        if (x > 0)
            return std::atan(y / x);
        if (x == 0)
            return 0;
        return y >= 0 ? std::atan(y / x) + kPi : std::atan(y / x) - kPi;
    }
    if (y > 0)
        return kPi / 2 - std::atan(x / y);
    return -kPi / 2 - std::atan(x / y);
}

float QuadraticArcLength(const QuadCurve &q, double n)
{
    if (!(n >= 1))
        return 0;
    n = usableSteps(n);
    const ArcCoefficients c = arcCoefficients(q);
    const double h = 1.0 / n;
    double sum = 0;
    // Each step takes the speed at its start, so the last one starts at 1 - h: n = 4 samples 0,
    // 0.25, 0.5 and 0.75.
    for (double u = 0; u <= 1 - h; u += h) {
        const double s = c.speedSquared(u);
        // Rounding can push the squared speed just below zero where the curve nearly stops; such a
        // step adds nothing.
        if (s >= 0)
            sum += std::sqrt(s);
    }
    return float(h * sum);
}

namespace {

// One pass of the walk towards the curve's end (dir 1) or start (dir -1) in
// steps of h, adding (or taking) the speed times h to len until L would be
// reached; t ends on the step that would reach it, else on the last visited.
void walkPass(const ArcCoefficients &c, double L, double h, int dir, double &t, double &len)
{
    // The backward walk may go one step below 0, which is how the caller learns that it has passed
    // the start.
    auto inRange = [&](double u) { return dir > 0 ? u <= 1 - h : u >= -h; };
    if (!inRange(t))
        return;
    double last = t;
    for (double u = t; inRange(u); u += dir * h) {
        const double s = c.speedSquared(u);
        if (s >= 0) {
            const double next = len + dir * std::sqrt(s) * h;
            if (dir > 0 ? next >= L : next <= L) {
                // The step that would reach L is not added to len, so the next pass can repeat it
                // from here with a finer step.
                t = u;
                return;
            }
            len = next;
        }
        last = u;
    }
    t = last;
}

} // namespace

// Finds the parameter at arc length L, going on from the position t with length len, forwards or
// backwards. On a straight curve of length 100 with n = 10, starting from 0 with L = 33, the first
// pass stops at t = 0.3, len = 30; that is within the tolerance, and about 0.305 is returned.
double QuadraticParamAtLength(const QuadCurve &q, double L, double &t, double &len, double n)
{
    constexpr double kTolerance = 5;
    // With any other t the curve q is not looked at, and the coefficients of the last curve
    // started are used.
    if (t == 0)
        arcCache() = arcCoefficients(q);
    const ArcCoefficients c = arcCache();
    double wt = t;
    double wl = len;
    bool firstPass = true;
    n = usableSteps(n);
    const int dir = L >= wl ? 1 : -1;
    for (;;) {
        if (dir > 0 ? wl + kTolerance > L : wl - kTolerance <= L)
            break;
        walkPass(c, L, 1.0 / n, dir, wt, wl);
        if (dir > 0 ? wt >= 1 : wt < 0)
            break;
        // The caller gets back the position of the first, coarse pass; the finer passes work on wt
        // and wl alone. If the walk ends before this point, t and len stay as they were.
        if (firstPass) {
            t = wt;
            len = wl;
            firstPass = false;
        }
        n *= 2;
        // A target beyond the curve's end keeps the walk at the end for ever:
        // stop once the step cannot usefully be halved.
        if (n > kMaxSteps)
            break;
    }
    // The result is moved 0.005 in the direction of travel and kept within 0 to 1.
    if (dir > 0)
        return wt < 0.995 ? wt + 0.005 : 1;
    return wt > 0.005 ? wt - 0.005 : 0;
}

// Draws from the box's lower left corner through the points to the last one, with a dot at both
// ends. The points are fractions of the box with y upwards, which pixel() turns over. The pen is
// the caller's. Without points both dots fall on the corner.
void DrawEdgingOutline(QPainter &painter, int x0, int y0, int w, int h, int r, const std::vector<PointF> &pts,
                       std::vector<POINT> &out)
{
    auto pixel = [&](PointF q) {
        return POINT{RoundedInt(double(q.x) * w) + x0, RoundedInt(double(1.0f - q.y) * h) + y0};
    };
    // A dot in the Ellipse rectangle rule: right and bottom exclusive.
    auto dot = [&](PointF at) {
        // For r = 3 at x = 10 the rectangle runs from 8 to 13 exclusive, five pixels. At r = 0 it
        // is empty and nothing is drawn.
        const int left = RoundedInt(at.x - r + 1), top = RoundedInt(at.y - r + 1);
        const int right = RoundedInt(at.x + r), bottom = RoundedInt(at.y + r);
        if (right - left < 1 || bottom - top < 1)
            return;
        // One is taken off the size because a one-pixel outline without antialiasing covers one
        // pixel more than the QRect's width and height.
        painter.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::black);

    PointF pen{float(x0), float(y0 + h)};
    dot(pen);

    if (pts.size() == 1) {
        const POINT p = pixel(pts[0]);
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(QPoint(RoundedInt(pen.x), RoundedInt(pen.y)), QPoint(p.x, p.y));
        pen = PointF{float(p.x), float(p.y)};
    } else if (pts.size() > 1) {
        const std::size_t n = pts.size() - 1;
        // The vector grows but does not shrink, so its size may exceed the number of points.
        if (out.size() < pts.size())
            out.resize(pts.size());
        QPainterPath path(QPointF(RoundedInt(pen.x), RoundedInt(pen.y)));
        POINT c = pixel(pts[0]);
        out[0] = c;
        for (std::size_t i = 1; i < n; ++i) {
            const POINT p = pixel(pts[i]);
            out[i] = p;
            // Inner points are control points, not points on the line: each piece ends half-way to
            // the next point, where neighbouring pieces share a tangent. The cubic's controls lie
            // two thirds of the way from the piece's ends to c, which is the quadratic written as
            // a cubic.
            const PointF mid{(c.x + p.x) / 2.0f, (c.y + p.y) / 2.0f};
            // Integer division truncating towards zero after rounding the sums.
            const QPointF c1(RoundedInt(2.0 * c.x + pen.x) / 3, RoundedInt(2.0 * c.y + pen.y) / 3);
            const QPointF c2(RoundedInt(2.0 * c.x + mid.x) / 3, RoundedInt(2.0 * c.y + mid.y) / 3);
            path.cubicTo(c1, c2, QPointF(RoundedInt(mid.x), RoundedInt(mid.y)));
            pen = mid;
            c = p;
        }
        const POINT last = pixel(pts[n]);
        // Here the division comes before the rounding, unlike in the loop: a sum of 8 gives 3 here
        // but 2 there. Sharing one formula would move pixels.
        const QPointF c1(RoundedInt((2.0 * c.x + pen.x) / 3), RoundedInt((2.0 * c.y + pen.y) / 3));
        const QPointF c2(RoundedInt((2.0 * c.x + last.x) / 3.0), RoundedInt((2.0 * c.y + last.y) / 3.0));
        path.cubicTo(c1, c2, QPointF(last.x, last.y));
        pen = PointF{float(last.x), float(last.y)};
        // Without this the open path would be filled with the dots' black.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }

    painter.setBrush(Qt::black);
    dot(pen);
    painter.restore();
}

// Where the endless lines p0-p1 and p2-p3 meet, not just the stretches between the points.
// Vertical lines have no slope and are handled apart. If the lines are parallel, the middle of f0
// and f1 stands in for the crossing.
PointF IntersectLines(PointF p0, PointF p1, PointF p2, PointF p3, PointF f0, PointF f1)
{
    const double x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y;
    const double x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
    if (x0 != x1) {
        const double m1 = (y1 - y0) / (x1 - x0);
        const double b1 = y1 - x1 * m1;
        if (x2 == x3)
            return PointF{float(x2), float(x2 * m1 + b1)};
        const double m2 = (y3 - y2) / (x3 - x2);
        const double b2 = y3 - x3 * m2;
        if (m2 != m1) {
            const double x = (b1 - b2) / -(m1 - m2);
            return PointF{float(x), float(m1 * x + b1)};
        }
    } else if (x2 != x3) {
        const double m2 = (y3 - y2) / (x3 - x2);
        const double b2 = y3 - x3 * m2;
        return PointF{float(x0), float(x0 * m2 + b2)};
    }
    return PointF{float((double(f0.x) + f1.x) / 2), float((double(f0.y) + f1.y) / 2)};
}

// Ends count as part of the segments. Parallel segments give false even when they overlap, and out
// is written only on success. For (0,0)-(4,4) and (0,4)-(4,0) the slopes are 1 and -1, x = 4/2 =
// 2, and out is (2, 2).
bool IntersectSegments(POINT P, POINT Q, POINT R_, POINT S, POINT &out)
{
    auto within = [](float v, std::int32_t a, std::int32_t b) {
        return a <= b ? (v >= float(a) && v <= float(b)) : (v >= float(b) && v <= float(a));
    };
    const bool pqVertical = P.x == Q.x;
    const bool rsVertical = R_.x == S.x;
    if (pqVertical && rsVertical)
        return false;
    if (!pqVertical && !rsVertical) {
        // Subtracted in double, since the difference of two ints could overflow.
        const float m1 = float(double(P.y) - Q.y) / float(double(P.x) - Q.x);
        const float m2 = float(double(R_.y) - S.y) / float(double(R_.x) - S.x);
        if (m1 == m2)
            return false;
        const float x = (float(double(R_.y) - P.y) - m2 * float(R_.x) + m1 * float(P.x)) / (m1 - m2);
        if (!within(x, P.x, Q.x) || !within(x, R_.x, S.x))
            return false;
        out.x = RoundedInt(x);
        out.y = m1 > m2 ? RoundedInt((x - float(Q.x)) * m1 + float(Q.y)) : RoundedInt((x - float(S.x)) * m2 + float(S.y));
        return true;
    }
    // One vertical segment: the same computation whichever of the two it is.
    if (pqVertical)
        return IntersectSegments(R_, S, P, Q, out);
    // P-Q is not vertical from here on and R-S is, so the swap above recurses once at most.
    const float m1 = float(double(P.y) - Q.y) / float(double(P.x) - Q.x);
    const float y = m1 * float(R_.x) + float(P.y) - m1 * float(P.x);
    if (!within(y, R_.y, S.y) || !within(float(R_.x), P.x, Q.x))
        return false;
    out = POINT{R_.x, RoundedInt(y)};
    return true;
}

// The direction from a to b in degrees with y downwards: 0 is straight down, 90 left, 180 up, 270
// right. Equal points give 0.
float VectorAngleDeg(PointF a, PointF b)
{
    const float dy = b.y - a.y;
    const float ex = a.x - b.x;
    if (dy > 0) {
        const float r = float(std::atan(double(ex) / dy) * 180.0 / kPi);
        return r < 0 ? r + 360.0f : r;
    }
    if (dy < 0)
        return float(std::atan(double(ex) / dy) * 180.0 / kPi + 180.0);
    if (ex > 0)
        return 90;
    if (ex < 0)
        return 270;
    return 0;
}

// Turns the point about (0, 0); with y downwards a positive angle is clockwise on the screen, and
// 90 takes (1, 0) to (0, 1).
PointF RotatePoint(float x, float y, float angle)
{
    const float s = float(std::sin(angle * kDegToRad));
    const float c = float(std::cos(angle * kDegToRad));
    return PointF{c * x - s * y, c * y + s * x};
}

// Amounts to x*sin(angle) + y*cos(angle), the signed length of (x, y) along that direction: (3, 4)
// gives 4 at 0 degrees and -4 at 180. The tangent has no finite value at 90 and 270, so those
// return x and -x directly.
float SkewedLength(float x, float y, float angle)
{
    float a = angle;
    if (std::fabs(a) >= 1e6f) // repeated steps would never get there
        a = std::fmod(a, 360.0f);
    while (a < 0)
        a += 360.0f;
    while (a > 360.0f)
        a -= 360.0f;
    if (a == 90.0f)
        return x;
    if (a == 270.0f)
        return -x;
    const float t = float(std::tan(-a * kDegToRad));
    const float v = y - t * x;
    const float magnitude = float(std::sqrt(double(v) * v / (double(t) * t + 1)));
    const bool positive = (v >= 0 && (a < 90.0f || a > 270.0f)) || (v < 0 && a >= 90.0f && a <= 270.0f);
    return positive ? magnitude : -magnitude;
}

void TransformPointArray(float w, float h, float sx, float sy, float angle, float kx, float ky, float ox, float oy,
                         float X, float Y, std::array<PointF, 4> &corners, PointF &origin, PointF &handle, float f,
                         const POINT &canvas)
{
    const double theta = angle * kDegToRad;
    const double s = std::sin(theta), c = std::cos(theta);
    double m11 = sx * c, m12 = -sy * s, m21 = sx * s, m22 = sy * c;
    // The second column before skewing, kept so that the handle follows the rotation but not the
    // skew.
    const double up12 = m12, up22 = m22;
    if (kx != 0) {
        const float k = float(std::tan(kx * kDegToRad));
        m12 += k * m11;
        m22 += k * m21;
    }
    // The vertical skew uses the second column as already changed by the horizontal one, so
    // swapping the two blocks gives another shape when both are set.
    if (ky != 0) {
        const float k = float(std::tan(ky * kDegToRad));
        m11 += k * m12;
        m21 += k * m22;
    }
    // The corners relative to the pivot (ox, oy), in the order top left, top right, bottom right,
    // bottom left.
    const PointF local[4] = {
        {-ox * f, -oy * f}, {(w - ox) * f, -oy * f}, {(w - ox) * f, (h - oy) * f}, {-ox * f, (h - oy) * f}};
    origin = PointF{float(canvas.x + double(f) * X), float(canvas.y + double(f) * Y)};
    for (int i = 0; i < 4; ++i) {
        const double px = local[i].x, py = local[i].y;
        corners[std::size_t(i)] = PointF{float(m11 * px + m12 * py + origin.x), float(m21 * px + m22 * py + origin.y)};
    }
    if (sy != 0) {
        // Dividing by sy cancels the scale in the column, so the handle stays 20 units from the
        // origin: with sy = 2 and no rotation, k = -10 and -10 * 2 = -20, straight above it.
        const double k = -20.0 / sy;
        handle = PointF{float(origin.x + k * up12), float(origin.y + k * up22)};
    } else {
        handle = origin;
    }
}

bool IsPointInQuad(const std::array<PointF, 4> &p, float x, float y, bool exact)
{
    if (exact) {
        // The side's direction plus 90 is its normal, along which the lengths are measured;
        // SkewedLength needs y upwards here, hence the reversed y differences. The point must be
        // no further than the width from both p0 and p1. With those at 0 and 10, -1 passes the
        // first test but is 11 from p1 and fails. Points on the edge count as inside.
        const float a = VectorAngleDeg(p[3], p[0]) + 90.0f;
        const float d0 = std::fabs(SkewedLength(p[1].x - p[0].x, p[0].y - p[1].y, a));
        if (!(std::fabs(SkewedLength(p[0].x - x, y - p[0].y, a)) <= d0))
            return false;
        if (!(std::fabs(SkewedLength(p[1].x - x, y - p[1].y, a)) <= d0))
            return false;
        const float b = VectorAngleDeg(p[1], p[0]) + 90.0f;
        const float d1 = std::fabs(SkewedLength(p[3].x - p[0].x, p[0].y - p[3].y, b));
        if (!(std::fabs(SkewedLength(p[0].x - x, y - p[0].y, b)) <= d1))
            return false;
        return std::fabs(SkewedLength(p[3].x - x, y - p[3].y, b)) <= d1;
    }
    PointF prev = p[0];
    // At each corner the point must lie ahead along the side to the previous corner. This matches
    // the quad when its corners are right angles; a skewed one needs the exact test. Points on the
    // edge count as outside here.
    for (int i = 3; i >= 0; --i) {
        const PointF &pi = p[std::size_t(i)];
        const float dot = (prev.x - pi.x) * (x - pi.x) + (prev.y - pi.y) * (y - pi.y);
        if (!(dot > 0))
            return false;
        prev = pi;
    }
    return true;
}

} // namespace vantor
