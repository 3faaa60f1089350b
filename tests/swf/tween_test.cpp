// Tween in-betweens: eased ratios, positions along the motion path, blended
// matrices, colours and filters, morph and video ratios, frame-sequence
// pictures, and the one computed placement of the canvas.
#include "FakeAuthoring.h"
#include "IndependentParser.h"
#include "SWFTestUtil.h"
#include "TurningBackEasing.h"
#include "foundation/AppFolder.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayerObjElement.h"
#include "player/SwfMovie.h"
#include "swf/SWFTweenEasing.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/clsSWFTagRemoveObject.h"

#include <QTemporaryDir>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {

std::shared_ptr<clsSWFTagPlaceObject> key(int id, int x, int y, float scale = 1)
{
    auto p = std::make_shared<clsSWFTagPlaceObject>();
    p->PlaceID = id;
    p->depth = 1;
    p->SetMatrix(scale, scale, 0, x, y, 0, 0, 0, 0);
    return p;
}

SWFPath straight(std::initializer_list<PointF> pts)
{
    SWFPath path;
    float total = 0;
    const PointF *prev = nullptr;
    for (const PointF &p : pts) {
        if (prev) {
            SWFPathSegment s;
            s.points = {*prev, p};
            s.length = std::hypot(p.x - prev->x, p.y - prev->y);
            total += s.length;
            s.cumulative = total;
            path.push_back(s);
        }
        prev = &p;
    }
    return path;
}

// The placements filed into a frame, in order.
std::vector<std::shared_ptr<clsSWFTagPlaceObject>> placesIn(clsSWFAdmin &m, int f)
{
    std::vector<std::shared_ptr<clsSWFTagPlaceObject>> out;
    for (const auto &t : m.Frame(f).colControlTag)
        if (auto p = std::dynamic_pointer_cast<clsSWFTagPlaceObject>(t))
            out.push_back(p);
    return out;
}

struct Tween {
    clsSWFAdmin movie;
    std::shared_ptr<clsSWFTagPlaceObject> start, end;
    SWFPath path;
    std::vector<int32_t> table;
    int index = 0;

    void run(int count, int32_t edging, const SymbolPtr &symbol, const clsLayerObjElement *element = nullptr,
             int editFrame = 0, int frame = 1)
    {
        movie.AddTweenPlaceObjects(frame, count, start, *end, path, edging, symbol.get(), table, element,
                                   editFrame, index);
    }
    // Ends whose matrix, colour and blur all change, the end at
    // (1000, endY): the blending tests' ends.
    void changeEverything(int endY)
    {
        start->SetMatrix(1, 2, 10, 0, 0, 100, -40, 0, 20);
        start->SetColorTransform(256, 256, 256, 0, 0, 0, 256, 0);
        end->SetMatrix(3, 2, 90, 1000, endY, 300, -40, 10, 20);
        end->SetColorTransform(0, 256, 256, 100, 0, 0, 128, 0);
        SWFFilterSet a, b;
        a.blBlur = b.blBlur = true;
        a.fltBlur = {4, 4, 1};
        b.fltBlur = {8, 8, 3};
        start->setinFilter(a);
        end->setinFilter(b);
    }
    // The in-between ratios (the morph ratios of a shape tween).
    std::vector<int> ratios(int count)
    {
        std::vector<int> r;
        for (int f = 2; f <= count; ++f)
            r.push_back(placesIn(movie, f).at(0)->Ratio());
        return r;
    }
};

// The point at distance d along a path of straight segments.
PointF alongLines(const SWFPath &path, double d)
{
    for (const auto &s : path) {
        const double from = s.cumulative - s.length;
        if (d <= s.cumulative || &s == &path.back()) {
            const double u = s.length ? (d - from) / s.length : 0;
            return PointF{float(s.points[0].x + (s.points[1].x - s.points[0].x) * u),
                          float(s.points[0].y + (s.points[1].y - s.points[0].y) * u)};
        }
    }
    return PointF{};
}

} // namespace

TEST(TweenEasing, BuiltInEasingGivesTheSineRatios)
{
    struct Case {
        int32_t edging;
        std::vector<int> ratios;
    } cases[] = {
        {0, {16384, 32768, 49151}},
        {255, {31134, 53628, 63902}},
        {-255, {1633, 11907, 34401}},
    };
    for (const Case &c : cases) {
        Tween tw;
        tw.start = key(1, 0, 0);
        tw.end = key(1, 0, 0);
        tw.path = straight({{0, 0}, {0, 0}});
        tw.run(4, c.edging, symbolOf(SymbolTypeCode::Vector));
        EXPECT_EQ(tw.ratios(4), c.ratios) << c.edging;
        EXPECT_EQ(tw.start->Ratio(), 0);
        EXPECT_EQ(tw.end->Ratio(), 65535);
        EXPECT_EQ(placesIn(tw.movie, 1).at(0), tw.start);
    }
}

TEST(TweenEasing, CustomCurvesOfOnePointAreLinear)
{
    AuthoringScope scope;
    clsLayerObjElement e;
    e.setEdgingAllMode(0); // a position curve and a parameter curve
    e.setEdgingTblXY(std::make_shared<clsEdgingTable>());
    e.setEdgingTblPrm(std::make_shared<clsEdgingTable>());
    SWFTweenEasing easing(SWFTweenEasing::CustomEdging, &e);
    int32_t p = 0, q = 0;
    easing.Ratios(0.25f, p, q);
    EXPECT_EQ(p, 16384);
    EXPECT_EQ(q, 16384);

    // A curve for the parameters only leaves the position linear.
    auto prm = std::make_shared<clsEdgingTable>();
    prm->setEdgingPointTbl({{1, 0}, {1, 1}});
    e.setEdgingTblPrm(prm);
    SWFTweenEasing second(SWFTweenEasing::CustomEdging, &e);
    second.Ratios(0.5f, p, q);
    EXPECT_EQ(p, 32768);
    EXPECT_LT(q, 32768);
}

TEST(Tween, ACountOfOneFilesOnlyTheStart)
{
    Tween tw;
    tw.start = key(1, 0, 0);
    tw.end = key(1, 100, 0);
    tw.path = straight({{0, 0}, {100, 0}});
    tw.run(1, 0, symbolOf(SymbolTypeCode::Vector));
    EXPECT_EQ(tw.movie.FrameCount(), 1);
    EXPECT_EQ(placesIn(tw.movie, 1).size(), 1u);
    EXPECT_EQ(tw.end->Ratio(), 65535);
}

TEST(Tween, EqualKeysWriteBareMovesAndAnEndWithoutMatrix)
{
    TargetVersion v(8);
    Tween tw;
    tw.start = key(4, 300, 200);
    tw.start->SetColorTransform(128, 256, 256, 0, 0, 0, 256, 0);
    tw.end = key(4, 300, 200);
    tw.end->SetColorTransform(128, 256, 256, 0, 0, 0, 256, 0);
    tw.path = straight({{300, 200}, {300, 200}});
    tw.run(3, 0, symbolOf(SymbolTypeCode::Bitmap));
    EXPECT_FALSE(tw.end->blHasMatrix);
    EXPECT_FALSE(tw.end->blHasColorTransform);
    for (int f = 2; f <= 3; ++f) {
        mdlSWFTag out;
        placesIn(tw.movie, f).at(0)->Save(out);
        EXPECT_EQ(hexOf(out.bytes()), "83 06 01 01 00") << f; // move, depth 1
    }
}

TEST(Tween, PropertiesBlendByTheParameterRatio)
{
    TargetVersion v(8);
    Tween tw;
    tw.start = key(1, 0, 0, 1);
    tw.end = key(1, 1000, 0);
    tw.changeEverything(0);
    tw.path = straight({{0, 0}, {1000, 0}});
    tw.run(2, 0, symbolOf(SymbolTypeCode::Bitmap));
    ASSERT_TRUE(tw.end->blMatrixMorphing());
    ASSERT_TRUE(tw.end->blColorMorphing());
    ASSERT_TRUE(tw.end->blFilterMorphing);
    const auto mid = placesIn(tw.movie, 2).at(0);
    EXPECT_EQ(mid->PlaceID, 0);
    EXPECT_NEAR(mid->ScaleX, 2.0f, 1e-4);
    EXPECT_FLOAT_EQ(mid->ScaleY, 2.0f);
    EXPECT_NEAR(mid->Rotate, 50.0f, 1e-3);
    EXPECT_NEAR(mid->SkewX, 5.0f, 1e-3);
    EXPECT_EQ(mid->TranslateX, 500);
    EXPECT_EQ(mid->CtrlX, 200);
    EXPECT_EQ(mid->CtrlY, -40);
    EXPECT_EQ(mid->Color, (SWFColorTransform{128, 256, 256, 192, 50, 0, 0, 0}));
    ASSERT_TRUE(mid->inFilter());
    EXPECT_FLOAT_EQ(mid->inFilter()->fltBlur.BlurX, 6.0f);
    EXPECT_EQ(mid->inFilter()->fltBlur.Passes, 2);
    mdlSWFTag out;
    WriteBlurFilter(out, mid->inFilter()->fltBlur);
    EXPECT_EQ(hexOf(out.bytes()), "01 00 00 06 00 00 00 06 00 10");
}

TEST(Tween, WithMovementPointsEveryFrameFollowsThePath)
{
    // Two keys at one place, the path a loop through two points.
    Tween tw;
    tw.start = key(1, 0, 0);
    tw.end = key(1, 0, 0);
    tw.path = straight({{0, 0}, {1000, 0}, {1000, 1000}, {0, 0}});
    tw.run(8, 100, symbolOf(SymbolTypeCode::Bitmap));
    const float k = float(100 / 801.1061266653965);
    for (int f = 2; f <= 8; ++f) {
        const auto p = placesIn(tw.movie, f).at(0);
        ASSERT_TRUE(p->blHasMatrix) << f;
        const float t = float(f - 1) / 8.0f;
        const int ratio = RoundHalfEvenInt32((double(k) * std::sin(double(t) * 3.14159265358979) + double(t)) * 65535.0);
        const PointF want = alongLines(tw.path, double(tw.path.back().cumulative) * ratio / 65535.0);
        EXPECT_NEAR(p->TranslateX, want.x, 1.0) << f;
        EXPECT_NEAR(p->TranslateY, want.y, 1.0) << f;
    }
}

TEST(Tween, ACurveGoingBackMovesTheObjectBackAlongThePath)
{
    AuthoringScope scope;
    const clsLayerObjElement e = turningBackEasing();
    Tween tw;
    tw.start = key(1, 0, 0);
    tw.end = key(1, 0, 0);
    tw.path = straight({{0, 0}, {600, 0}, {600, 600}, {1200, 600}});
    tw.run(20, SWFTweenEasing::CustomEdging, symbolOf(SymbolTypeCode::Vector), &e);
    bool wentBack = false;
    int last = 0;
    for (int f = 2; f <= 20; ++f) {
        const auto p = placesIn(tw.movie, f).at(0);
        const int ratio = p->Ratio(); // mode 1: the parameters follow the position
        wentBack = wentBack || ratio < last;
        last = ratio;
        const PointF want =
            alongLines(tw.path, double(tw.path.back().cumulative) * std::clamp(ratio, 0, 65535) / 65535.0);
        EXPECT_NEAR(p->TranslateX, want.x, 1.0) << f;
        EXPECT_NEAR(p->TranslateY, want.y, 1.0) << f;
    }
    EXPECT_TRUE(wentBack);
}

TEST(Tween, ACurvedSegmentIsWalkedByArcLength)
{
    Tween tw;
    tw.start = key(1, 0, 0);
    tw.end = key(1, 2000, 0);
    SWFPathSegment s;
    s.kind = 1;
    s.points = {{0, 0}, {1000, 1000}, {2000, 0}};
    s.step = (std::hypot(1000, 1000) * 2) / 20;
    s.length = s.cumulative = QuadraticArcLength({s.points[0], s.points[1], s.points[2]}, s.step);
    tw.path = {s};
    tw.run(2, 0, symbolOf(SymbolTypeCode::Bitmap));
    const auto mid = placesIn(tw.movie, 2).at(0);
    EXPECT_NEAR(mid->TranslateX, 1000, 20);
    EXPECT_NEAR(mid->TranslateY, 500, 5);
}

TEST(Tween, VideoAndShapeRatios)
{
    Tween tw;
    tw.start = key(1, 0, 0);
    tw.end = key(1, 0, 0);
    tw.path = straight({{0, 0}, {0, 0}});
    tw.table = {5, 6, 7, 8, 9};
    tw.run(3, 0, symbolOf(SymbolTypeCode::Movie));
    EXPECT_EQ(tw.start->Ratio(), 5);
    EXPECT_EQ(placesIn(tw.movie, 2).at(0)->Ratio(), 6);
    EXPECT_EQ(placesIn(tw.movie, 3).at(0)->Ratio(), 7);
    EXPECT_EQ(tw.index, 3);
    EXPECT_EQ(tw.end->Ratio(), 8);

    // A table shorter than the tween gives frame 0, never a read outside it.
    Tween shortTable;
    shortTable.start = key(1, 0, 0);
    shortTable.end = key(1, 0, 0);
    shortTable.path = straight({{0, 0}, {0, 0}});
    shortTable.table = {5};
    shortTable.run(3, 0, symbolOf(SymbolTypeCode::Movie));
    EXPECT_EQ(placesIn(shortTable.movie, 3).at(0)->Ratio(), 0);
    EXPECT_EQ(shortTable.end->Ratio(), 0);
}

TEST(Tween, AFrameSequenceSwitchesPicturesAfterRemovingTheOld)
{
    Tween tw;
    tw.start = key(0, 0, 0);
    tw.start->PlaceCnt = 1;
    tw.end = key(0, 0, 0);
    tw.path = straight({{0, 0}, {0, 0}});
    tw.table = {1, 2, 10, 11, 12};
    tw.index = 1;
    tw.run(7, 0, symbolOf(SymbolTypeCode::Koma));
    const int want[] = {10, 0, 11, 0, 12, 0, 10};
    for (int f = 1; f <= 7; ++f) {
        const auto &tags = tw.movie.Frame(f).colControlTag;
        const bool switches = want[f - 1] != 0;
        ASSERT_EQ(tags.size(), switches ? 2u : 1u) << f;
        if (switches) {
            auto remove = std::dynamic_pointer_cast<clsSWFTagRemoveObject>(tags[0]);
            ASSERT_TRUE(remove) << f;
            EXPECT_EQ(remove->depth, 1);
        }
        EXPECT_EQ(placesIn(tw.movie, f).at(0)->PlaceID, want[f - 1]) << f;
    }
}

TEST(Tween, EditFrameModeFilesTheOneStateIntoFrameOne)
{
    TargetVersion v(8);
    Tween tw;
    tw.start = key(6, 0, 0);
    tw.start->seteBlend(3);
    tw.end = key(6, 1000, 0);
    tw.path = straight({{0, 0}, {1000, 0}});
    const auto original = tw.start;
    tw.run(4, 0, symbolOf(SymbolTypeCode::Vector), nullptr, 7, 5);
    EXPECT_EQ(tw.movie.FrameCount(), 1);
    ASSERT_EQ(placesIn(tw.movie, 1).size(), 1u);
    EXPECT_EQ(placesIn(tw.movie, 1)[0], tw.start);
    EXPECT_NE(tw.start, original);
    EXPECT_EQ(tw.start->PlaceID, 6);
    EXPECT_EQ(tw.start->eBlend(), 3);
    EXPECT_EQ(tw.start->TranslateX, 500);
    EXPECT_EQ(tw.start->Ratio(), 32768);
    EXPECT_TRUE(tw.end->blFilterMorphing);
}

TEST(Tween, AThirtyFrameEasedTweenAlongMovementPointsIsReadBack)
{
    AuthoringScope scope;
    TargetVersion v(8);
    clsLayerObjElement e;
    e.setX(10);
    e.setY(10);
    for (auto [type, x, y] : {std::tuple{0, 110.0f, 10.0f}, {1, 160.0f, 60.0f}, {0, 110.0f, 110.0f}}) {
        auto tp = std::make_shared<clsTweenPointData>();
        tp->setPointType(type);
        tp->setX(x);
        tp->setY(y);
        e.Addtp(tp);
    }
    Tween tw;
    tw.movie.Ver = 8;
    tw.movie.SetDimension(0, 4000, 0, 4000, 0);
    auto shape = tw.movie.GetNewShape(3, nullptr);
    shape->ShapeRecords->MovePenTo(0, 0);
    shape->ShapeRecords->DrawLineTo(200, 200);
    tw.movie.AddTag(1, shape, true);
    scope.fake->BuildTweenPath(tw.path, e, PointF{10, 110}, POINT{0, 0});
    ASSERT_EQ(tw.path.size(), 3u);
    tw.start = key(shape->ID(), 200, 200);
    tw.end = key(shape->ID(), 200, 2200, 2);
    tw.run(30, 200, symbolOf(SymbolTypeCode::Bitmap));
    tw.end->PlaceID = 0;
    tw.movie.AddPlaceObj(31, tw.end);

    auto m = SwfMovie::parse(tw.movie.SaveToBytes());
    ASSERT_TRUE(m);
    ASSERT_EQ(m->root.frameCount, 31);
    const float k = float(200 / 801.1061266653965);
    double lastScale = 0;
    for (int f = 1; f <= 31; ++f) {
        ASSERT_EQ(m->root.frames[f - 1].size(), 1) << f;
        const SwfPlace &p = m->root.frames[f - 1][0].place;
        EXPECT_EQ(p.hasChar, f == 1) << f;
        ASSERT_TRUE(p.hasMatrix) << f;
        EXPECT_GE(p.matrix.m11(), lastScale) << f;
        lastScale = p.matrix.m11();
        if (f == 1 || f == 31)
            continue;
        const float t = float(f - 1) / 30.0f;
        const int ratio = RoundHalfEvenInt32((double(k) * std::sin(double(t) * 3.14159265358979) + double(t)) * 65535.0);
        const double d = double(tw.path.back().cumulative) * ratio / 65535.0;
        if (d <= tw.path[0].cumulative) { // the first straight stretch
            EXPECT_NEAR(p.matrix.dx(), 200 + d, 2) << f;
            EXPECT_NEAR(p.matrix.dy(), 200, 1) << f;
        } else if (d >= tw.path[1].cumulative) { // the last stretch, back to the left
            EXPECT_NEAR(p.matrix.dx(), 2200 - (d - tw.path[1].cumulative), 2) << f;
            EXPECT_NEAR(p.matrix.dy(), 2200, 1) << f;
        } else { // round the curve, right of the straight stretches
            EXPECT_GT(p.matrix.dx(), 2200 - 1) << f;
        }
    }
    EXPECT_DOUBLE_EQ(lastScale, 2.0);

    const QString dump = dumpIndependently(tw.movie, "tween.swf");
    if (dump.isNull())
        GTEST_SKIP() << "swfparser is not installed";
    EXPECT_EQ(dump.count(QLatin1String("PlaceObject2")), 31) << dump.toStdString();
}

// The movie writer files in-betweens as their bytes: every kind of tween
// writes the same movie that way as with the in-betweens kept as objects,
// the frame's other tags (a picture's removal) still in their places.
TEST(Tween, InBetweensWrittenAsTheyAreMadeGiveTheSameMovie)
{
    AuthoringScope scope;
    TargetVersion v(8);
    struct Case {
        const char *name;
        int kind;
        int32_t edging;
    } cases[] = {
        {"shape", SymbolTypeCode::Vector, 120},
        {"bitmap", SymbolTypeCode::Bitmap, -255},
        {"video", SymbolTypeCode::Movie, 0},
        {"frame sequence", SymbolTypeCode::Koma, 40},
    };
    const auto movieOf = [](const Case &c, bool written) {
        Tween tw;
        tw.movie.Ver = 8;
        tw.movie.setInBetweensWritten(written);
        tw.start = key(3, 0, 0);
        tw.end = key(3, 1000, 0);
        tw.changeEverything(300);
        tw.path = straight({{0, 0}, {400, 300}, {1000, 300}});
        tw.table = {1, 2, 10, 11, 12};
        tw.index = c.kind == SymbolTypeCode::Koma ? 1 : 0;
        tw.run(9, c.edging, symbolOf(c.kind));
        tw.end->PlaceID = 0;
        tw.movie.AddPlaceObj(10, tw.end);
        return tw.movie.SaveToBytes();
    };
    for (const Case &c : cases) {
        const QByteArray objects = movieOf(c, false), written = movieOf(c, true);
        EXPECT_GT(objects.size(), 9 * 10) << c.name;
        EXPECT_EQ(hexOf(written), hexOf(objects)) << c.name;
    }
}

// A property the same at both ends comes out of every in-between exactly as
// blending it would give it, whatever the weights between the ends.
TEST(Tween, EqualEndsGiveWhatBlendingThemGives)
{
    const float scales[] = {0.1f, 1.0f / 3, 1e-30f, 7.25f, -123.456f, 16383.99f, 3e38f};
    const int32_t colours[] = {0, 1, -255, 255, 256, 16383, -16384, 2147483647, -2147483647};
    const int32_t ratios[] = {0, 1, 2, 12345, 32767, 32768, 65534, 65535};
    for (int32_t q : ratios) {
        const double wE = double(q) / 65535.0, wS = double(65535 - q) / 65535.0;
        for (float s : scales) {
            clsSWFTagPlaceObject start, end;
            start.SetMatrix(s, s, s, 0, 0, 0, 0, s, s);
            end.SetMatrix(s, s, s, 0, 0, 0, 0, s, s);
            end.setblMatrixMorphing(true);
            int segment = 0;
            double length = 0, param = 0;
            const auto mid = start.GetTweenPlaceObject(end, q, q, {}, segment, length, param);
            const float blended = float(double(s) * wS + double(s) * wE);
            EXPECT_EQ(std::bit_cast<uint32_t>(mid->ScaleX), std::bit_cast<uint32_t>(blended)) << s << " " << q;
            EXPECT_EQ(std::bit_cast<uint32_t>(mid->SkewY), std::bit_cast<uint32_t>(blended)) << s << " " << q;
        }
        for (int32_t c : colours) {
            clsSWFTagPlaceObject start, end;
            start.SetColorTransform(c, c, c, c, c, c, c, c);
            end.SetColorTransform(c, c, c, c, c, c, c, c);
            end.setblColorMorphing(true);
            int segment = 0;
            double length = 0, param = 0;
            const auto mid = start.GetTweenPlaceObject(end, q, q, {}, segment, length, param);
            EXPECT_EQ(mid->Color.MultAlpha, RoundHalfEvenInt32(double(c) * wS + double(c) * wE)) << c << " " << q;
        }
    }
}
