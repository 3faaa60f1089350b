#include "foundation/Geometry.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vantor;

TEST(Geometry, RoundedIntHalvesToEvenAndStopsAtTheEnds)
{
    constexpr int Low = std::numeric_limits<int>::min(), High = std::numeric_limits<int>::max();
    const struct {
        double v;
        int expected;
    } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {-0.4, 0}, {7.0, 7},
        {1e12, High}, {-1e12, Low}, {2147483647.0, High}, {-2147483648.0, Low},
        {std::numeric_limits<double>::quiet_NaN(), Low},
        {std::numeric_limits<double>::infinity(), High}, {-std::numeric_limits<double>::infinity(), Low},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoundedInt(c.v), c.expected) << c.v;
}

TEST(Geometry, SolveQuadraticT)
{
    struct Case {
        float x, a, b, c;
        double t;
    } cases[] = {
        {7, 0, 0, 3, 0.5},    // no slope at all
        {5, 0, 2, 1, 1.0},    // linear: (x - c) / 2b
        {0, 0, 5, 0, 0.0},
        // z0 0, z1 0, z2 4: z(t) = 4t^2, so x 1 at t 0.5
        {1, 4, 0, 0, 0.5},
        // z0 0, z1 3, z2 4: a -2, b 3; z(0.5) = 2*0.5*0.5*3 + 0.25*4 = 2.5
        {2.5f, -2, 3, 0, 0.5},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(SolveQuadraticT(c.x, c.a, c.b, c.c), c.t, 1e-9) << c.x << " " << c.a << " " << c.b;
}

TEST(Geometry, CubicSamplesAndQuadraticPieces)
{
    const PointF p0{0, 0}, p1{1, 0}, p2{2, 0}, p3{3, 0};
    const std::vector<PointF> s = SampleCubicBezier(p0, p1, p2, p3, 4);
    ASSERT_EQ(s.size(), 9u);
    for (int i = 0; i <= 8; ++i) {
        EXPECT_NEAR(s[std::size_t(i)].x, 3.0 * i / 8, 1e-6) << i;
        EXPECT_EQ(s[std::size_t(i)].y, 0.0f);
    }
    const auto q = CubicToQuadratics(p0, p1, p2, p3);
    const float want[8] = {0.375f, 0.75f, 1.125f, 1.5f, 1.875f, 2.25f, 2.625f, 3.0f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(q[std::size_t(i)].x, want[i], 1e-6) << i;
        EXPECT_EQ(q[std::size_t(i)].y, 0.0f) << i;
    }

    // A real curve: each quadratic passes through the cubic's odd sample at
    // its half-way parameter, and the ends are copied exactly.
    const PointF c0{10, 20}, c1{40, -30}, c2{90, 70}, c3{120, 5};
    const auto cs = SampleCubicBezier(c0, c1, c2, c3, 4);
    EXPECT_EQ(cs.front(), c0);
    EXPECT_EQ(cs.back(), c3);
    const auto cq = CubicToQuadratics(c0, c1, c2, c3);
    PointF start = c0;
    for (int j = 0; j < 4; ++j) {
        const PointF ctl = cq[std::size_t(2 * j)], end = cq[std::size_t(2 * j + 1)];
        const float hx = 0.25f * start.x + 0.5f * ctl.x + 0.25f * end.x;
        const float hy = 0.25f * start.y + 0.5f * ctl.y + 0.25f * end.y;
        EXPECT_NEAR(hx, cs[std::size_t(2 * j + 1)].x, 1e-3) << j;
        EXPECT_NEAR(hy, cs[std::size_t(2 * j + 1)].y, 1e-3) << j;
        start = end;
    }
    EXPECT_EQ(cq[7], c3);
}

TEST(Geometry, AnglesRotationAndSkewedLength)
{
    EXPECT_EQ(Atan2(0, 0), 0.0);
    EXPECT_EQ(Atan2(-1, 0), 3.14159265358979);
    EXPECT_EQ(Atan2(0, -1), -3.14159265358979 / 2);
    EXPECT_NEAR(Atan2(1, 1), 3.14159265358979 / 4, 1e-12);
    EXPECT_NEAR(Atan2(-1, -1), -3 * 3.14159265358979 / 4, 1e-12);
    EXPECT_NEAR(Atan2(1, 2), std::atan2(2.0, 1.0), 1e-12);

    struct AngleCase {
        PointF b;
        float deg;
    } angles[] = {{{0, 10}, 0}, {{-10, 0}, 90}, {{0, -10}, 180}, {{10, 0}, 270}, {{0, 0}, 0},
                  {{-10, 10}, 45}, {{10, 10}, 315}, {{-10, -10}, 135}};
    for (const auto &c : angles)
        EXPECT_NEAR(VectorAngleDeg(PointF{0, 0}, c.b), c.deg, 1e-4) << c.b.x << "," << c.b.y;

    const PointF r = RotatePoint(1, 0, 90);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);

    struct SkewCase {
        float x, y, angle, want;
    } skews[] = {
        {3, 4, 0, 4},     {3, 4, 90, 3},   {3, 4, 450, 3},   {3, 4, 270, -3},
        {3, 4, 180, -4},  {3, 4, -90, -3}, {3, 4, 360, 4},   {3, 4, 45, 4.9497476f},
        {3, 4, 135, -0.70710677f},
    };
    for (const auto &c : skews)
        EXPECT_NEAR(SkewedLength(c.x, c.y, c.angle), c.want, 1e-4) << c.angle;
    // Huge or infinite angles end (a plain subtraction loop never would).
    EXPECT_FALSE(std::isinf(SkewedLength(3, 4, 1e30f)));
    (void)SkewedLength(3, 4, INFINITY);
}

TEST(Geometry, ArcLengthAndParameterAtLength)
{
    const QuadCurve line{PointF{0, 0}, PointF{50, 0}, PointF{100, 0}};
    EXPECT_FLOAT_EQ(QuadraticArcLength(line, 10), 100.0f);
    EXPECT_EQ(QuadraticArcLength(line, 0.5), 0.0f);
    EXPECT_EQ(QuadraticArcLength(line, -3), 0.0f);
    // A curve: the sum approaches the true length as the steps grow.
    const QuadCurve bend{PointF{0, 0}, PointF{100, 0}, PointF{100, 100}};
    EXPECT_NEAR(QuadraticArcLength(bend, 2000), 162.32, 0.2);

    // The passes reach 0.4, 0.45, 0.475 and stop within the tolerance.
    double t = 0, len = 0;
    EXPECT_NEAR(QuadraticParamAtLength(line, 50, t, len, 10), 0.48, 1e-9);
    EXPECT_NEAR(t, 0.4, 1e-12);
    EXPECT_NEAR(len, 40, 1e-9);

    // The walk continues from what the previous call left.
    EXPECT_NEAR(QuadraticParamAtLength(line, 80, t, len, 10), 0.78, 1e-6);
    EXPECT_NEAR(t, 0.7, 1e-9);
    EXPECT_NEAR(len, 70, 1e-6);
    // Backwards from there: 0.4 (length 40), then 0.35 (35) is within 5.
    EXPECT_NEAR(QuadraticParamAtLength(line, 30, t, len, 10), 0.345, 1e-9);
    EXPECT_NEAR(t, 0.4, 1e-9);
    EXPECT_NEAR(len, 40, 1e-6);

    // Within the tolerance: no walk at all.
    t = 0;
    len = 0;
    EXPECT_NEAR(QuadraticParamAtLength(line, 3, t, len, 10), 0.005, 1e-12);
}

TEST(Geometry, ParameterAtLengthEndsForEveryTarget)
{
    const QuadCurve line{PointF{0, 0}, PointF{50, 0}, PointF{100, 0}};
    struct Case {
        double L, n, t0, len0, want;
    } cases[] = {
        {110, 10, 0, 0, 0.98},     // the repeated end steps still reach it
        {125, 10, 0, 0, 1},        // they never would: used to hang
        {1e9, 10, 0, 0, 1},        // far beyond
        {INFINITY, 10, 0, 0, 1},
        {50, 0, 0, 0, -1},         // no steps
        {50, -4, 0, 0, -1},
        {50, 1e300, 0, 0, -1},     // absurd step count
        {-1e9, 10, 0.5, 50, 0},    // far before the start
        {NAN, 10, 0, 0, -1},
    };
    for (const auto &c : cases) {
        // A walk that never ends shows as the test's time limit.
        double t = c.t0, len = c.len0;
        const double r = QuadraticParamAtLength(line, c.L, t, len, c.n);
        EXPECT_TRUE(r >= 0 && r <= 1) << c.L << " n " << c.n << " -> " << r;
        if (c.want >= 0)
            EXPECT_NEAR(r, c.want, 1e-9) << c.L << " n " << c.n;
    }
}

TEST(Geometry, Intersections)
{
    struct LineCase {
        PointF p0, p1, p2, p3;
        PointF want;
    } lines[] = {
        {{0, 0}, {10, 0}, {0, 5}, {10, 5}, {3, 4}},     // parallel: midpoint of f0, f1
        {{2, 0}, {2, 9}, {0, 0}, {1, 1}, {2, 2}},       // x = 2 with y = x
        {{0, 0}, {1, 1}, {2, 0}, {2, 9}, {2, 2}},       // second line vertical
        {{0, 0}, {4, 4}, {0, 4}, {4, 0}, {2, 2}},
        {{0, 0}, {0, 1}, {5, 0}, {5, 1}, {3, 4}},       // both vertical
    };
    for (const auto &c : lines) {
        const PointF r = IntersectLines(c.p0, c.p1, c.p2, c.p3, PointF{2, 3}, PointF{4, 5});
        EXPECT_NEAR(r.x, c.want.x, 1e-5) << c.p0.x << "," << c.p2.x;
        EXPECT_NEAR(r.y, c.want.y, 1e-5);
    }

    struct SegCase {
        POINT P, Q, R, S;
        bool hit;
        POINT at;
    } segs[] = {
        {{0, 0}, {10, 10}, {10, 10}, {20, 0}, true, {10, 10}},   // touching at an end
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},
        {{0, 0}, {10, 10}, {0, 2}, {10, 12}, false, {}},          // parallel
        {{0, 0}, {10, 10}, {20, 20}, {30, 30}, false, {}},        // collinear
        {{0, 0}, {4, 4}, {6, 0}, {10, -4}, false, {}},            // lines cross outside
        {{0, 0}, {10, 10}, {4, -5}, {4, 20}, true, {4, 4}},       // RS vertical
        {{4, -5}, {4, 20}, {0, 0}, {10, 10}, true, {4, 4}},       // PQ vertical
        {{0, 0}, {10, 10}, {4, 5}, {4, 20}, false, {}},           // vertical misses
        {{0, 0}, {0, 10}, {5, 0}, {5, 10}, false, {}},            // both vertical
    };
    for (const auto &c : segs) {
        POINT out{-99, -99};
        EXPECT_EQ(IntersectSegments(c.P, c.Q, c.R, c.S, out), c.hit) << c.P.x << "," << c.R.x << "," << c.R.y;
        if (c.hit)
            EXPECT_EQ(out, c.at);
    }
}

TEST(Geometry, TransformedBoxAndPointInQuad)
{
    std::array<PointF, 4> corners;
    PointF origin, handle;
    TransformPointArray(30, 20, 1, 1, 0, 0, 0, 0, 0, 0, 0, corners, origin, handle, 1, POINT{0, 0});
    const PointF want[4] = {{0, 0}, {30, 0}, {30, 20}, {0, 20}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[std::size_t(i)].x, want[i].x, 1e-5);
        EXPECT_NEAR(corners[std::size_t(i)].y, want[i].y, 1e-5);
    }
    EXPECT_EQ(origin, (PointF{0, 0}));
    EXPECT_NEAR(handle.x, 0, 1e-5);
    EXPECT_NEAR(handle.y, -20, 1e-5);

    // Base point in the middle, rotated 90, zoom 2, placed at (50, 40) on a
    // canvas whose stage origin is (10, 5).
    TransformPointArray(30, 20, 1, 1, 90, 0, 0, 15, 10, 50, 40, corners, origin, handle, 2, POINT{10, 5});
    EXPECT_NEAR(origin.x, 110, 1e-4);
    EXPECT_NEAR(origin.y, 85, 1e-4);
    // Local (-30, -20) rotated clockwise on the screen: (20, -30).
    EXPECT_NEAR(corners[0].x, 130, 1e-3);
    EXPECT_NEAR(corners[0].y, 55, 1e-3);
    // The handle points along the rotated "up", 20 pixels whatever the zoom.
    EXPECT_NEAR(handle.x, 130, 1e-3);
    EXPECT_NEAR(handle.y, 85, 1e-3);
    // Scale and skew leave the handle's distance alone.
    TransformPointArray(30, 20, 3, 0.5f, 0, 30, 0, 0, 0, 0, 0, corners, origin, handle, 1, POINT{0, 0});
    EXPECT_NEAR(handle.y, -20, 1e-4);
    EXPECT_NEAR(corners[3].x, std::tan(30 * 3.14159265358979 / 180) * 3 * 20, 1e-3); // x skew shears by height
    TransformPointArray(30, 20, 1, 0, 0, 0, 0, 0, 0, 7, 8, corners, origin, handle, 1, POINT{0, 0});
    EXPECT_EQ(handle, origin);

    const std::array<PointF, 4> sq{PointF{0, 0}, PointF{10, 0}, PointF{10, 10}, PointF{0, 10}};
    struct Case {
        float x, y;
        bool exact, inside;
    } cases[] = {
        {5, 5, false, true},  {0, 5, false, false}, {5, 10, false, false}, {11, 5, false, false},
        {5, 5, true, true},   {0, 5, true, true},   {10, 10, true, true},  {-0.5f, 5, true, false},
        {5, 10.5f, true, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsPointInQuad(sq, c.x, c.y, c.exact), c.inside) << c.x << "," << c.y << " exact " << c.exact;

    // A skewed box: a parallelogram leaning right.
    const std::array<PointF, 4> para{PointF{0, 0}, PointF{10, 0}, PointF{15, 10}, PointF{5, 10}};
    EXPECT_TRUE(IsPointInQuad(para, 13, 9, true));
    EXPECT_FALSE(IsPointInQuad(para, 1, 9, true));
}

TEST(Geometry, EasingOutlineDrawsTheSplineAndReportsHandles)
{
    QImage img(120, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    std::vector<POINT> out;
    {
        QPainter p(&img);
        p.setPen(QPen(Qt::red, 1));
        const std::vector<PointF> pts{{0.25f, 0.1f}, {0.75f, 0.9f}, {1, 1}};
        DrawEdgingOutline(p, 10, 10, 100, 100, 3, pts, out);
    }
    // (u, v) -> (R(u w) + x0, R((1 - v) h) + y0); the last point is no handle.
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], (POINT{35, 100}));
    EXPECT_EQ(out[1], (POINT{85, 20}));
    // Dots at the start (box's bottom-left) and at the end (top-right),
    // looked at beside the curve that runs through their centres.
    EXPECT_EQ(img.pixel(9, 111), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(111, 9), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(5, 110), qRgb(255, 255, 255));
    // The curve passes the midpoint of the two handles (60, 60).
    bool nearMid = false;
    for (int y = 57; y <= 63; ++y)
        for (int x = 57; x <= 63; ++x)
            nearMid |= img.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_TRUE(nearMid);

    // One point: a straight line, no handle reported.
    QImage img2(50, 50, QImage::Format_RGB32);
    img2.fill(Qt::white);
    std::vector<POINT> none;
    {
        QPainter p(&img2);
        p.setPen(QPen(Qt::blue, 1));
        DrawEdgingOutline(p, 0, 0, 40, 40, 2, {PointF{1, 1}}, none);
    }
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(img2.pixel(20, 20), qRgb(0, 0, 255));
}
