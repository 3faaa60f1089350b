// Motion paths through movement points and easing polylines smoothed into
// quadratic pieces.
#include "authoring/TweenPath.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsTweenPointData.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

std::shared_ptr<clsTweenPointData> point(qint32 type, float x, float y)
{
    auto p = std::make_shared<clsTweenPointData>();
    p->setPointType(type);
    p->setX(x);
    p->setY(y);
    return p;
}

struct Expected {
    int kind;
    std::vector<PointF> points;
};

void expectPath(const PathTable &table, const std::vector<Expected> &expected)
{
    ASSERT_EQ(table.size(), expected.size());
    float cumulative = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(table[i].kind, expected[i].kind) << i;
        ASSERT_EQ(table[i].points.size(), expected[i].points.size()) << i;
        for (std::size_t j = 0; j < expected[i].points.size(); ++j) {
            EXPECT_FLOAT_EQ(table[i].points[j].x, expected[i].points[j].x) << i << "," << j;
            EXPECT_FLOAT_EQ(table[i].points[j].y, expected[i].points[j].y) << i << "," << j;
        }
        EXPECT_GT(table[i].length, 0.0f) << i;
        cumulative += table[i].length;
        EXPECT_FLOAT_EQ(table[i].cumulative, cumulative) << i;
    }
}

TEST(TweenPath, WithoutPointsOneStraightSegment)
{
    clsLayerObjElement e;
    e.setX(10);
    e.setY(20);
    PathTable table(3); // rebuilt from scratch
    BuildTweenPath(table, e, PointF{40, 60}, POINT{});
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].kind, 0);
    EXPECT_FLOAT_EQ(table[0].length, 1000.0f);
    EXPECT_FLOAT_EQ(table[0].cumulative, 1000.0f);
    expectPath(table, {{0, {{200, 400}, {800, 1200}}}});
}

TEST(TweenPath, OriginIsSubtractedEverywhere)
{
    clsLayerObjElement e;
    e.setX(10);
    e.setY(20);
    e.Addtp(point(0, 15, 20));
    PathTable table;
    BuildTweenPath(table, e, PointF{15, 30}, POINT{5, 10});
    expectPath(table, {{0, {{100, 200}, {200, 200}}}, {0, {{200, 200}, {200, 400}}}});
}

TEST(TweenPath, StraightAndCurvePoints)
{
    // straight A, curve B, straight C: a line to A, the curve A-B-C, a line to the end.
    clsLayerObjElement e;
    e.Addtp(point(0, 10, 0));
    e.Addtp(point(1, 20, 10));
    e.Addtp(point(0, 30, 0));
    PathTable table;
    BuildTweenPath(table, e, PointF{40, 0}, POINT{});
    expectPath(table, {{0, {{0, 0}, {200, 0}}}, {1, {{200, 0}, {400, 200}, {600, 0}}}, {0, {{600, 0}, {800, 0}}}});
    EXPECT_NEAR(table[1].step, (GetLength(200, 200) * 2) / 20, 1e-4);

    // curve B, curve D, end: joined at the mid-point of B and D.
    clsLayerObjElement f;
    f.Addtp(point(1, 10, 10));
    f.Addtp(point(1, 30, 10));
    BuildTweenPath(table, f, PointF{40, 0}, POINT{});
    expectPath(table, {{1, {{0, 0}, {200, 200}, {400, 200}}}, {1, {{400, 200}, {600, 200}, {800, 0}}}});
}

// A table that held another path (the last tween's, its segments kept) is
// rebuilt to the very table a fresh one gets: nothing of the old path stays.
TEST(TweenPath, ATableRebuiltOverAnotherPathHoldsNothingOfIt)
{
    clsLayerObjElement curved, straight, bent;
    curved.Addtp(point(1, 10, 10));
    curved.Addtp(point(1, 30, 10));
    straight.setX(5);
    bent.Addtp(point(0, 20, 5));
    for (const clsLayerObjElement *e : {&straight, &bent, &curved}) {
        PathTable fresh, reused;
        BuildTweenPath(fresh, *e, PointF{40, 0}, POINT{});
        BuildTweenPath(reused, curved, PointF{70, 20}, POINT{});
        BuildTweenPath(reused, *e, PointF{40, 0}, POINT{});
        ASSERT_EQ(reused.size(), fresh.size());
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_EQ(reused[i].kind, fresh[i].kind) << i;
            EXPECT_EQ(reused[i].points, fresh[i].points) << i;
            EXPECT_EQ(reused[i].length, fresh[i].length) << i;
            EXPECT_EQ(reused[i].cumulative, fresh[i].cumulative) << i;
            EXPECT_EQ(reused[i].step, fresh[i].step) << i;
        }
    }
}

TEST(TweenPath, CurveLengthIsMeasuredAlongTheCurve)
{
    clsLayerObjElement e;
    e.Addtp(point(1, 50, 50));
    PathTable table;
    BuildTweenPath(table, e, PointF{100, 0}, POINT{});
    ASSERT_EQ(table.size(), 1u);
    // Longer than the chord, shorter than the two legs over the control point.
    EXPECT_GT(table[0].length, 2000.0f);
    EXPECT_LT(table[0].length, float(2 * GetLength(1000, 1000)));
}

TEST(EasingCurves, SmoothedThroughEdgeMidPoints)
{
    EasingTable table;
    ASSERT_TRUE(SmoothToCurves(table, {{0, 0}, {1, 1}}));
    ASSERT_EQ(table.size(), 2u);
    EXPECT_FLOAT_EQ(table[0].a, 1);
    EXPECT_FLOAT_EQ(table[0].b, 0);
    EXPECT_FLOAT_EQ(table[0].c, 0);
    EXPECT_FLOAT_EQ(table[0].y0, 0);
    EXPECT_FLOAT_EQ(table[0].y1, 0);
    EXPECT_FLOAT_EQ(table[0].y2, 1);
    EXPECT_FLOAT_EQ(table[1].c, 1);
    EXPECT_FLOAT_EQ(table[1].a, 0);
    EXPECT_FLOAT_EQ(table[1].y2, 0);

    // Three points: the first piece ends at the mid-point of P0 and P1.
    ASSERT_TRUE(SmoothToCurves(table, {{0.2f, 0.4f}, {0.6f, 0.8f}, {1, 1}}));
    ASSERT_EQ(table.size(), 3u);
    EXPECT_FLOAT_EQ(table[0].c, 0);
    EXPECT_FLOAT_EQ(table[0].b, 0.2f);
    EXPECT_FLOAT_EQ(table[0].a, 0.4f - 0.4f);
    EXPECT_FLOAT_EQ(table[0].y2, 0.6f);
    EXPECT_FLOAT_EQ(table[1].c, 0.4f);
    EXPECT_FLOAT_EQ(table[1].y0, 0.6f);
    EXPECT_FLOAT_EQ(table[1].y1, 0.8f);
    EXPECT_FLOAT_EQ(table[1].y2, 1.0f);
    EXPECT_FLOAT_EQ(table[2].c, 1.0f);
}

TEST(EasingCurves, ASinglePointLeavesTheTableAlone)
{
    EasingTable table(2);
    table[0].a = 7;
    EXPECT_FALSE(SmoothToCurves(table, {{0.5f, 0.5f}}));
    ASSERT_EQ(table.size(), 2u);
    EXPECT_FLOAT_EQ(table[0].a, 7);
}

} // namespace
