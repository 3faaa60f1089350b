#pragma once
// Curve and transform maths shared by the SWF writer, the vector import, the
// movie compiler and the canvas: Bézier solving and sampling, arc length,
// angles, rotations, intersections, the box of a placed object on the
// canvas, and the drawing of an easing curve. Angles are in degrees unless
// said otherwise; pi is the decimal 3.14159265358979 everywhere.
#include "foundation/ValueTypes.h"

#include <array>
#include <vector>

class QPainter;

namespace vantor {

inline constexpr double kPi = 3.14159265358979;

// The nearest integer, halves to even; beyond the int range the nearest end
// of it (not a number: the lowest).
int RoundedInt(double v);

// A quadratic curve: start, control, end.
using QuadCurve = std::array<PointF, 3>;

// The parameter t at which one coordinate of a quadratic curve, written as
// a*t^2 + 2*b*t + c, equals x.
double SolveQuadraticT(float x, float a, float b, float c);

// 2n + 1 points of a cubic curve at t = i / (2n); the ends are copied exactly.
std::vector<PointF> SampleCubicBezier(PointF p0, PointF p1, PointF p2, PointF p3, int n);

// Four quadratic curves in place of one cubic: control and end of each
// (indexes 0 to 7); the start p0 is not repeated.
std::array<PointF, 8> CubicToQuadratics(PointF p0, PointF p1, PointF p2, PointF p3);

// Angle of the vector (x, y) in radians, in (-pi, pi]; (0, 0) gives 0.
double Atan2(double x, double y);

// Approximate arc length: left-rectangle sum of the speed over n steps.
float QuadraticArcLength(const QuadCurve &q, double n);

// The parameter at which the arc length reaches L, walking from the known
// parameter t with arc length len there (5 units of tolerance). The curve's
// coefficients are taken from q only when t is 0 on entry and kept for the
// later calls of the same walk. t and len receive the first pass's result.
double QuadraticParamAtLength(const QuadCurve &q, double L, double &t, double &len, double n);

// Draws an easing curve (points in the unit square, v upwards) into the box
// x0, y0, w, h with dots of radius r at both ends, using the painter's pen;
// out receives the pixels of the control points (all but the last).
void DrawEdgingOutline(QPainter &painter, int x0, int y0, int w, int h, int r, const std::vector<PointF> &pts,
                       std::vector<POINT> &out);

// Crossing of the line p0p1 with the line p2p3; the midpoint of f0 and f1
// when they are parallel.
PointF IntersectLines(PointF p0, PointF p1, PointF p2, PointF p3, PointF f0, PointF f1);

// Crossing of the segments PQ and RS, ends included.
bool IntersectSegments(POINT P, POINT Q, POINT R, POINT S, POINT &out);

// Direction from a to b in degrees, 0 (down the screen) up to 360, growing
// clockwise on the screen.
float VectorAngleDeg(PointF a, PointF b);

PointF RotatePoint(float x, float y, float angle);

// The component of (x, y) along the direction of the angle:
// x*sin(angle) + y*cos(angle).
float SkewedLength(float x, float y, float angle);

// The box w x h of a placed object with base point (ox, oy) placed at (X, Y),
// scaled, rotated and skewed about the base point, at zoom f on a canvas
// whose stage origin is the canvas pixel given: its four corners, the
// origin and the rotation handle 20 pixels "up" from the origin.
void TransformPointArray(float w, float h, float sx, float sy, float angle, float kx, float ky, float ox, float oy,
                         float X, float Y, std::array<PointF, 4> &corners, PointF &origin, PointF &handle, float f,
                         const POINT &canvas);

// Whether (x, y) lies inside the quadrilateral (corners in order around the
// box). exact: any parallelogram, border inside; otherwise a right-angled
// box, border outside.
bool IsPointInQuad(const std::array<PointF, 4> &corners, float x, float y, bool exact);

} // namespace vantor
