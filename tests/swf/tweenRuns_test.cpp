// Tweens whose in-betweens are written with the frames (the movie writer's
// way): the movie is the one the in-betweens filed as objects give, with
// tweens overlapping, tags filed between and among them, a curve easing
// that turns back, and the movie written more than once.
#include "FakeAuthoring.h"
#include "SWFTestUtil.h"
#include "TurningBackEasing.h"
#include "foundation/Geometry.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayerObjElement.h"
#include "swf/SWFTweenEasing.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/clsSWFTagRemoveObject.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {

std::shared_ptr<clsSWFTagPlaceObject> placement(int id, int depth, int x, int y, float angle)
{
    auto p = std::make_shared<clsSWFTagPlaceObject>();
    p->PlaceID = id;
    p->depth = depth;
    p->SetMatrix(1, 1, angle, x, y, 0, 0, 0, 0);
    p->SetColorTransform(256, 256, 256, 0, 0, 0, 256, 0);
    return p;
}

SWFPath line(PointF from, PointF to)
{
    SWFPathSegment s;
    s.points = {from, to};
    s.length = std::hypot(to.x - from.x, to.y - from.y);
    s.cumulative = s.length;
    return {s};
}

// A movie of version 8 whose in-betweens are written with its frames, or
// filed as objects.
std::unique_ptr<clsSWFAdmin> writerMovie(bool written)
{
    auto movie = std::make_unique<clsSWFAdmin>();
    movie->Ver = 8;
    movie->setInBetweensWritten(written);
    return movie;
}

// The filing a layer pass might do: three tweens on three depths, their
// frames overlapping, with removals and still placements between them. starts: each tween's start placement, as the
// filing leaves it.
struct Filing {
    clsSWFAdmin movie;
    std::vector<std::shared_ptr<clsSWFTagPlaceObject>> starts;

    explicit Filing(bool written, const clsLayerObjElement &curve)
    {
        movie.Ver = 8;
        movie.setInBetweensWritten(written);
        std::vector<int32_t> noTable;
        int index = 0;
        const auto tween = [&](int frame, int count, int depth, int32_t edging, const SymbolPtr &symbol,
                               const clsLayerObjElement *element) {
            auto start = placement(depth, depth, 100 * depth, 0, 10.0f * depth);
            auto end = placement(0, depth, 100 * depth + 900, 400, 200.0f - depth);
            end->SetColorTransform(128, 256, 200, 10, 0, 0, 64, 0);
            SWFPath path = line({float(100 * depth), 0}, {float(100 * depth + 900), 400});
            movie.AddTweenPlaceObjects(frame, count, start, *end, path, edging, symbol.get(), noTable, element, 0,
                                       index);
            starts.push_back(start);
            return end;
        };
        const auto shape = symbolOf(SymbolTypeCode::Vector);
        const auto bitmap = symbolOf(SymbolTypeCode::Bitmap);
        tween(1, 10, 1, 120, shape, nullptr);
        movie.AddTag(5, movie.GetNewRemoveObject(7, 1), false);
        tween(3, 10, 2, SWFTweenEasing::CustomEdging, bitmap, &curve);
        movie.AddPlaceObj(6, placement(9, 9, 5, 5, 0));
        tween(4, 6, 3, -200, bitmap, nullptr);
        movie.AddTag(8, movie.GetNewRemoveObject(2, 1), false);
        movie.AddPlaceObj(12, tween(2, 3, 4, 0, shape, nullptr));
    }
};

} // namespace

TEST(TweenRuns, OverlappingTweensAmongOtherTagsWriteTheMovieOfTheirObjects)
{
    AuthoringScope scope;
    TargetVersion v(8);
    const clsLayerObjElement curve = turningBackEasing();
    Filing objects(false, curve), written(true, curve);
    const QByteArray a = objects.movie.SaveToBytes(), b = written.movie.SaveToBytes();
    EXPECT_GT(a.size(), 40 * 10);
    EXPECT_EQ(hexOf(b), hexOf(a));
    // Each start placement is left as making its in-betweens left it.
    ASSERT_EQ(written.starts.size(), objects.starts.size());
    for (std::size_t i = 0; i < objects.starts.size(); ++i)
        EXPECT_EQ(written.starts[i]->LastTweenRatio, objects.starts[i]->LastTweenRatio) << i;
}

TEST(TweenRuns, AMovieWrittenAgainWritesTheSameBytes)
{
    AuthoringScope scope;
    TargetVersion v(8);
    const clsLayerObjElement curve = turningBackEasing();
    Filing written(true, curve);
    const QByteArray first = written.movie.SaveToBytes();
    EXPECT_EQ(hexOf(written.movie.SaveToBytes()), hexOf(first));
}

TEST(TweenRuns, EveryTargetVersionWritesTheMovieOfTheObjects)
{
    AuthoringScope scope;
    const clsLayerObjElement curve = turningBackEasing();
    for (int version : {4, 5, 6, 7, 8}) {
        TargetVersion v(version);
        Filing objects(false, curve), written(true, curve);
        EXPECT_EQ(hexOf(written.movie.SaveToBytes()), hexOf(objects.movie.SaveToBytes())) << version;
    }
}

// The steps a run writes as plain placements keep the tangents of the last
// skews; a run with filters to blend writes PlaceObject3 steps. Skews that
// change, stay, pass through zero or are a negative zero, and filters at
// either end, give the movie the objects give.
TEST(TweenRuns, SkewedAndFilteredTweensWriteTheMovieOfTheirObjects)
{
    AuthoringScope scope;
    for (int version : {7, 8}) {
        TargetVersion v(version);
        const auto make = [](bool written) {
            auto movie = writerMovie(written);
            std::vector<int32_t> noTable;
            int index = 0;
            const auto bitmap = symbolOf(SymbolTypeCode::Bitmap);
            SWFFilterSet blur;
            blur.blBlur = true;
            blur.fltBlur = {4, 4, 1};
            const struct {
                float startSkewX, startSkewY, endSkewX, endSkewY;
                bool startBlur, endBlur;
            } tweens[] = {
                {0, -0.0f, 30, -0.0f, false, false},
                {-20, 15, 20, 15, false, false},
                {10, 0, 10, 0, true, false},
                {0, 5, 0, -5, false, true},
            };
            int depth = 1;
            for (const auto &t : tweens) {
                auto start = placement(depth, depth, 100, 0, 0);
                auto end = placement(0, depth, 900, 400, 0);
                start->SetMatrix(1, 1, 0, 100, 0, 0, 0, t.startSkewX, t.startSkewY);
                end->SetMatrix(1, 1, 0, 900, 400, 0, 0, t.endSkewX, t.endSkewY);
                if (t.startBlur)
                    start->setinFilter(std::optional<SWFFilterSet>(blur));
                if (t.endBlur)
                    end->setinFilter(std::optional<SWFFilterSet>(blur));
                SWFPath path = line({100, 0}, {900, 400});
                movie->AddTweenPlaceObjects(1, 8, start, *end, path, 0, bitmap.get(), noTable, nullptr, 0, index);
                ++depth;
            }
            return movie;
        };
        const auto objects = make(false), written = make(true);
        const QByteArray a = objects->SaveToBytes();
        EXPECT_GT(a.size(), 4 * 8 * 10) << version;
        EXPECT_EQ(hexOf(written->SaveToBytes()), hexOf(a)) << version;
    }
}

// A video's steps carry their frames' ratios and a frame sequence's steps
// their pictures (the old picture leaving first), both out of the span's
// table: the run files them as the objects would have them.
TEST(TweenRuns, VideoAndFrameSequenceTweensWriteTheMovieOfTheirObjects)
{
    AuthoringScope scope;
    const struct {
        int kind;
        std::vector<int32_t> table;
        int firstIndex;
    } cases[] = {
        {SymbolTypeCode::Movie, {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33}, 0},
        // Each picture shown two frames, three pictures going round.
        {SymbolTypeCode::Koma, {1, 2, 40, 41, 42}, 2},
        // A picture a frame.
        {SymbolTypeCode::Koma, {1, 1, 50, 51}, 2},
    };
    for (int version : {6, 8}) {
        TargetVersion v(version);
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", version " << version);
            const auto make = [&](bool written, int &index, std::shared_ptr<clsSWFTagPlaceObject> &start) {
                auto movie = writerMovie(written);
                std::vector<int32_t> table = c.table;
                index = c.firstIndex;
                const auto symbol = symbolOf(c.kind);
                start = placement(c.table.back(), 1, 0, 0, 0);
                auto end = placement(0, 1, 900, 300, 45);
                SWFPath path = line({0, 0}, {900, 300});
                movie->AddTweenPlaceObjects(2, 9, start, *end, path, 0, symbol.get(), table, nullptr, 0, index);
                movie->AddPlaceObj(11, end);
                return movie->SaveToBytes();
            };
            int objectsIndex = 0, writtenIndex = 0;
            std::shared_ptr<clsSWFTagPlaceObject> objectsStart, writtenStart;
            const QByteArray objects = make(false, objectsIndex, objectsStart);
            const QByteArray written = make(true, writtenIndex, writtenStart);
            EXPECT_EQ(hexOf(written), hexOf(objects));
            EXPECT_EQ(writtenIndex, objectsIndex);
            EXPECT_EQ(writtenStart->LastTweenRatio, objectsStart->LastTweenRatio);
        }
    }
}

namespace {

// A line and then a curve: the steps search the path for their segment.
SWFPath lineThenCurve()
{
    SWFPath path = line({0, 0}, {600, 0});
    SWFPathSegment curve;
    curve.kind = 1;
    curve.points = {{600, 0}, {900, 600}, {1200, 0}};
    curve.step = std::hypot(300, 600) * 2 / 20;
    curve.length = QuadraticArcLength({curve.points[0], curve.points[1], curve.points[2]}, curve.step);
    curve.cumulative = path[0].cumulative + curve.length;
    path.push_back(curve);
    return path;
}

// The ends of one tween of the table below.
struct PackedCase {
    const char *name;
    void (*ends)(clsSWFTagPlaceObject &start, clsSWFTagPlaceObject &end);
    SWFPath path;
    int32_t edging;
    bool curveEasing;
};

} // namespace

// A run packs its plain steps itself, deciding once which values its ends
// share: every part of the matrix and the colour transform, values at and
// beyond their fields' ends, a mask (no colour), a run of characters, an
// easing that overshoots its ends (every value blended), and paths of no
// segment, one line, a point and a curve give the movie the objects give.
TEST(TweenRuns, PackedStepsWriteTheMovieOfTheirObjects)
{
    AuthoringScope scope;
    const clsLayerObjElement curve = turningBackEasing();
    const PackedCase cases[] = {
        {"scales, turns, skews and pivots",
         [](clsSWFTagPlaceObject &s, clsSWFTagPlaceObject &e) {
             s.SetMatrix(1.5f, 0.5f, 30, 0, 0, 100, -50, 10, 0);
             e.SetMatrix(2, 0.25f, -45, 900, 300, 300, 70, 0, -20);
         },
         line({0, 0}, {900, 300}), 150, false},
        {"colour multipliers and additions",
         [](clsSWFTagPlaceObject &s, clsSWFTagPlaceObject &e) {
             s.SetColorTransform(256, 128, 0, 10, -20, 255, 200, 5);
             e.SetColorTransform(-300, 512, 256, 0, 0, -255, 0, 0);
         },
         line({0, 0}, {900, 300}), -90, false},
        {"colour coming back to neutral",
         [](clsSWFTagPlaceObject &s, clsSWFTagPlaceObject &e) {
             s.SetColorTransform(256, 256, 256, 0, 0, 0, 128, 0);
             e.SetColorTransform(256, 256, 256, 0, 0, 0, 256, 0);
         },
         line({0, 0}, {900, 300}), 0, false},
        {"terms past their fields",
         [](clsSWFTagPlaceObject &s, clsSWFTagPlaceObject &e) {
             s.SetMatrix(30000, -30000, 0, 0, 0, 2000000000, 0, 0, 89.9f);
             e.SetMatrix(1, 1, 720, 0, 0, -2000000000, 5, 0, 0);
             s.SetColorTransform(40000, -40000, 256, 70000, 0, 0, 256, -70000);
         },
         line({-2e9f, 0}, {2e9f, 1e9f}), 255, false},
        {"a mask",
         [](clsSWFTagPlaceObject &s, clsSWFTagPlaceObject &e) {
             s.ClippingDepth = e.ClippingDepth = 4;
             e.SetColorTransform(0, 0, 0, 0, 0, 0, 0, 0);
         },
         line({0, 0}, {900, 300}), 0, false},
        {"a run of characters",
         [](clsSWFTagPlaceObject &s, clsSWFTagPlaceObject &e) {
             s.PlaceCnt = e.PlaceCnt = 3;
             e.SetMatrix(2, 2, 90, 900, 300, 0, 0, 0, 0);
         },
         line({0, 0}, {900, 300}), 0, false},
        {"an easing past the ends",
         [](clsSWFTagPlaceObject &s, clsSWFTagPlaceObject &e) {
             s.SetMatrix(1.1f, 1.1f, 10, 0, 0, 7, 7, 3, 3);
             e.SetMatrix(1.1f, 1.1f, 80, 900, 300, 7, 7, 3, 3);
             s.SetColorTransform(300, 256, 256, 3, 0, 0, 256, 0);
             e.SetColorTransform(300, 256, 256, 3, 0, 0, 100, 0);
         },
         line({0, 0}, {900, 300}), SWFTweenEasing::CustomEdging, true},
        {"no path", [](clsSWFTagPlaceObject &, clsSWFTagPlaceObject &e) { e.SetMatrix(1, 1, 45, 5, 5, 0, 0, 0, 0); },
         {}, 100, false},
        {"a path of one point",
         [](clsSWFTagPlaceObject &, clsSWFTagPlaceObject &e) { e.SetMatrix(1, 1, 45, 5, 5, 0, 0, 0, 0); },
         line({40, 40}, {40, 40}), 100, false},
        {"a line and a curve",
         [](clsSWFTagPlaceObject &, clsSWFTagPlaceObject &e) { e.SetMatrix(1, 1, 0, 1200, 0, 0, 0, 0, 0); },
         lineThenCurve(), -200, false},
        {"a curve turning back along a line and a curve",
         [](clsSWFTagPlaceObject &, clsSWFTagPlaceObject &e) { e.SetMatrix(1, 1, 0, 1200, 0, 0, 0, 0, 0); },
         lineThenCurve(), SWFTweenEasing::CustomEdging, true},
    };
    for (int version : {6, 8}) {
        TargetVersion v(version);
        for (const PackedCase &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", version " << version);
            const auto make = [&](bool written, std::shared_ptr<clsSWFTagPlaceObject> &start) {
                auto movie = writerMovie(written);
                std::vector<int32_t> noTable;
                int index = 0;
                start = placement(1, 1, 0, 0, 0);
                auto end = placement(0, 1, 900, 300, 0);
                c.ends(*start, *end);
                SWFPath path = c.path;
                const auto symbol = symbolOf(SymbolTypeCode::Bitmap);
                movie->AddTweenPlaceObjects(1, 12, start, *end, path, c.edging, symbol.get(), noTable,
                                            c.curveEasing ? &curve : nullptr, 0, index);
                movie->AddPlaceObj(12, end);
                return movie->SaveToBytes();
            };
            std::shared_ptr<clsSWFTagPlaceObject> objectsStart, writtenStart;
            const QByteArray objects = make(false, objectsStart);
            EXPECT_GT(objects.size(), 11 * 8);
            EXPECT_EQ(hexOf(make(true, writtenStart)), hexOf(objects));
            EXPECT_EQ(writtenStart->LastTweenRatio, objectsStart->LastTweenRatio);
        }
    }
}

namespace {

// Tweens that turn, scale and skew alike (one edging, one length) and share
// their steps' matrices, each with its own path, pivot and colour, longer
// than the steps a run makes at a time and starting in different frames;
// among them one that turns alike but scales otherwise. A scale too wide
// for a shared matrix to keep packed is written all the same.
std::unique_ptr<clsSWFAdmin> alikeTweens(bool written, int scale)
{
    auto movie = writerMovie(written);
    std::vector<int32_t> noTable;
    int index = 0;
    const auto symbol = symbolOf(SymbolTypeCode::Bitmap);
    constexpr int kCount = 40;
    const struct {
        int frame, depth, x, y, pivot, pivotMoves;
        int32_t alpha;
        float scaleBy;
    } tweens[] = {{1, 1, 0, 0, 0, 0, 128, 1}, {3, 2, 500, 70, 0, 0, 256, 1}, {20, 3, -300, 900, 35, 40, 40, 1},
                  {41, 4, 60, 60, -80, 0, 200, 1}, {5, 5, 60, 60, 0, 0, 200, 1.25f}};
    for (const auto &t : tweens) {
        auto start = placement(t.depth, t.depth, t.x, t.y, 0);
        auto end = placement(0, t.depth, t.x + 700, t.y - 200, 0);
        const float sx = float(scale) * t.scaleBy;
        start->SetMatrix(sx, 0.5f, 15, t.x, t.y, t.pivot, t.pivot / 2, 5, 0);
        end->SetMatrix(sx * 1.5f, 0.75f, 195, t.x + 700, t.y - 200, t.pivot + t.pivotMoves, t.pivot / 2, 5, 0);
        start->SetColorTransform(256, 256, 256, 0, 0, 0, t.alpha, 0);
        end->SetColorTransform(256, 200, 256, 0, 12, 0, 256 - t.alpha / 2, 0);
        SWFPath path = line({float(t.x), float(t.y)}, {float(t.x + 700), float(t.y - 200)});
        movie->AddTweenPlaceObjects(t.frame, kCount, start, *end, path, 90, symbol.get(), noTable, nullptr, 0,
                                    index);
        movie->AddPlaceObj(t.frame + kCount, end);
    }
    return movie;
}

} // namespace

TEST(TweenRuns, TweensThatTurnAlikeWriteTheMovieOfTheirObjects)
{
    AuthoringScope scope;
    for (int version : {6, 8}) {
        TargetVersion v(version);
        for (int scale : {2, 5000}) {
            SCOPED_TRACE(testing::Message() << "version " << version << ", scale " << scale);
            const QByteArray objects = alikeTweens(false, scale)->SaveToBytes();
            EXPECT_GT(objects.size(), 5 * 39 * 10);
            const auto written = alikeTweens(true, scale);
            EXPECT_EQ(hexOf(written->SaveToBytes()), hexOf(objects));
            // Written again, the steps come from the shared matrices alone.
            EXPECT_EQ(hexOf(written->SaveToBytes()), hexOf(objects));
        }
    }
}
