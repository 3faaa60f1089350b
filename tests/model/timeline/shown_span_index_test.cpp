// The index of the span shown at a frame against the plain walk from the
// first span: the same answer for every frame around every kind of span
// list, and every change of a layer's spans seen on the next look-up.
#include "FakeSymbols.h"
#include "RecordText.h"
#include "model/timeline/ShownSpanIndex.h"
#include "model/timeline/SpanFramesRevision.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace vantor;
using namespace vantor::test;

namespace {

constexpr qint32 kLastFrame = std::numeric_limits<qint32>::max();

// The walk the index stands in for: the first span that starts after the
// frame or ends at it or later; that one when it holds the frame and is
// visible, else none.
qint32 walkedSpanAt(const clsLayer &layer, qint32 frame)
{
    for (qint32 k = 1; k <= layer.ObjectCount(); ++k) {
        const auto span = layer.Object(k);
        if (span->StartFrame() > frame)
            return 0;
        if (span->endFrame() >= frame)
            return span->blVisible() ? k : 0;
    }
    return 0;
}

struct Span {
    qint32 start, end;
    bool visible = true;
};

std::shared_ptr<clsLayerObject> spanOf(const Span &s)
{
    auto span = std::make_shared<clsLayerObject>();
    span->setSymbolType(2);
    span->setStartFrame(s.start);
    span->setEndFrame(s.end);
    span->setBlVisible(s.visible);
    return span;
}

// The spans as given, in the given order, whatever it is.
void setSpans(clsLayer &layer, const std::vector<Span> &spans)
{
    SpanList list;
    for (const Span &s : spans)
        list.Add(spanOf(s));
    layer.SetObjCollection(list);
}

std::shared_ptr<clsLayer> layerWith(const std::vector<Span> &spans)
{
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(symbol(2, 1));
    setSpans(*layer, spans);
    return layer;
}

// The frames worth asking about: two before the first span to two after the
// last, and the ends of the frame numbers.
std::vector<qint32> framesAround(const clsLayer &layer)
{
    std::vector<qint32> frames{std::numeric_limits<qint32>::min(), -1, 0, 1, kLastFrame - 1, kLastFrame};
    qint64 low = 1, high = 1;
    for (const auto &span : layer.Spans()) {
        low = std::min<qint64>(low, span->StartFrame());
        high = std::max<qint64>(high, span->endFrame());
    }
    for (qint64 f = std::max<qint64>(low - 2, std::numeric_limits<qint32>::min());
         f <= std::min<qint64>(high + 2, kLastFrame) && f - low < 1000; ++f)
        frames.push_back(qint32(f));
    return frames;
}

// What the walk answers for the frames 0 to 130.
std::vector<qint32> walkedAnswers(const clsLayer &layer)
{
    std::vector<qint32> answers;
    for (qint32 frame = 0; frame <= 130; ++frame)
        answers.push_back(walkedSpanAt(layer, frame));
    return answers;
}

void expectAsWalked(ShownSpanIndex &index, const clsLayer &layer, const std::string &what)
{
    for (qint32 frame : framesAround(layer))
        ASSERT_EQ(index.SpanAt(layer, frame), walkedSpanAt(layer, frame)) << what << ", frame " << frame;
}

// A long list made from a seed: starts and lengths that wander, some spans
// hidden, sorted or left in the order made.
std::vector<Span> madeSpans(unsigned seed, int count, bool sorted)
{
    std::vector<Span> spans;
    unsigned x = seed;
    const auto next = [&x](unsigned range) {
        x = x * 1103515245u + 12345u;
        return qint32((x >> 16) % range);
    };
    for (int i = 0; i < count; ++i) {
        const qint32 start = 1 + next(400);
        spans.push_back({start, start + next(30), next(5) != 0});
    }
    if (sorted)
        std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.start < b.start; });
    return spans;
}

std::vector<Span> runOf(int count, qint32 length, qint32 gap)
{
    std::vector<Span> spans;
    for (qint32 i = 0, start = 1; i < count; ++i, start += length + gap)
        spans.push_back({start, start + length - 1});
    return spans;
}

} // namespace

TEST(ShownSpanIndex, AnswersAsTheWalkForEveryKindOfSpanList)
{
    struct Case {
        const char *name;
        std::vector<Span> spans;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"one span", {{5, 9}}},
        {"one hidden span", {{5, 9, false}}},
        {"one frame", {{1, 1}}},
        {"sorted, end to end", runOf(12, 3, 0)},
        {"sorted, with gaps", runOf(12, 4, 3)},
        {"sorted, one-frame spans with one-frame gaps", runOf(20, 1, 1)},
        {"hidden spans among shown",
         {{1, 4}, {5, 8, false}, {9, 9}, {10, 20, false}, {21, 22, false}, {23, 30}, {40, 41, false}, {42, 50},
          {60, 61}, {62, 70, false}}},
        {"overlapping",
         {{1, 10}, {3, 5}, {4, 20}, {15, 16}, {18, 40}, {19, 19}, {25, 26}, {30, 31}, {35, 60}, {36, 37}}},
        {"out of order",
         {{20, 25}, {1, 5}, {10, 12}, {3, 30}, {40, 41}, {8, 9}, {50, 55}, {45, 46}, {2, 2}, {60, 62}}},
        {"a long first span, short ones after",
         {{1, 100}, {20, 21}, {30, 31}, {40, 41}, {101, 102}, {103, 104}, {90, 110}, {120, 121}, {122, 123}}},
        {"the last frame number reached",
         {{1, 2}, {4, 5}, {7, 8}, {10, 11}, {13, 14}, {16, 17}, {19, 20}, {22, 23}, {25, kLastFrame}}},
        {"made, sorted", madeSpans(7, 60, true)},
        {"made, in the order made", madeSpans(11, 60, false)},
        {"made, few", madeSpans(3, 5, false)},
    };
    for (const Case &c : cases) {
        const auto layer = layerWith(c.spans);
        // Every list indexed, none, and the usual share of each.
        for (int walked : {0, ShownSpanIndex::kWalkedSpans, 1000}) {
            ShownSpanIndex index(walked);
            expectAsWalked(index, *layer, std::string(c.name) + ", walked up to " + std::to_string(walked));
        }
    }
}

TEST(ShownSpanIndex, AStartReadFromAFileBelowTheFirstFrameIsFound)
{
    // A span loads with whatever start its record holds; the setters refuse
    // one below 1.
    const auto layer = layerWith(runOf(12, 3, 1));
    for (const char *record : {"0,3,False,False,True,a,False\r\n", "-2147483648,5,False,False,True,a,False\r\n"}) {
        clsCSV csv = tableOf(QString::fromLatin1(record));
        layer->Object(1)->Load(csv);
        ShownSpanIndex index(0);
        expectAsWalked(index, *layer, record);
        EXPECT_NE(index.SpanAt(*layer, layer->Object(1)->StartFrame()), 0) << record;
    }
}

TEST(ShownSpanIndex, EveryChangeOfTheSpansIsSeenOnTheNextLookUp)
{
    const std::vector<Span> before = {{1, 4},   {5, 8},   {9, 12},  {13, 16}, {17, 20}, {25, 28},
                                      {29, 32}, {33, 36}, {40, 44}, {45, 48}, {49, 52}, {53, 60}};
    // As many spans as the layer changed, so that only the revision tells
    // the lists apart.
    const auto other = layerWith({{1, 2}, {3, 30}, {31, 31}, {40, 70}, {71, 72}, {73, 74}, {75, 80}, {81, 82},
                                  {83, 84}, {85, 86}, {87, 88}, {89, 90}});
    ASSERT_EQ(other->ObjectCount(), int(before.size()));
    struct Case {
        const char *name;
        std::function<void(std::optional<clsLayer> &)> change;
        // Visibility is read from the span itself, not kept.
        bool steps = true;
    };
    const std::vector<Case> cases = {
        {"setStartFrame", [](auto &l) { l->Object(5)->setStartFrame(19); }},
        {"setDispCount", [](auto &l) { l->Object(5)->setDispCount(7); }},
        {"setEndFrame", [](auto &l) { l->Object(6)->setEndFrame(45); }},
        {"setBlVisible", [](auto &l) { l->Object(3)->setBlVisible(false); }, false},
        {"span Load",
         [](auto &l) {
             clsCSV csv = tableOf(QStringLiteral("21,3,False,False,True,a,False\r\n"));
             l->Object(6)->Load(csv);
         }},
        {"span CopyTo",
         [&other](auto &l) {
             auto dest = l->Object(2);
             other->Object(2)->CopyTo(dest, false);
         }},
        {"span CopyTo keeping the target",
         [&other](auto &l) {
             auto dest = l->Object(9);
             other->Object(4)->CopyTo(dest, true);
         }},
        {"span assigned", [&other](auto &l) { *l->Object(4) = *other->Object(4); }},
        {"span moved in", [](auto &l) { *l->Object(4) = std::move(*spanOf({2, 40})); }},
        {"span inserted", [](auto &l) { l->Add(22); }},
        {"span inserted in front", [](auto &l) { 
             l->Object(1)->setStartFrame(3);
             l->Add(1);
          }},
        {"span removed", [](auto &l) { l->Remove(6); }},
        {"span replaced",
         [](auto &l) {
             l->setSelectIndex(7);
             l->setSelectObject(spanOf({29, 50}));
         }},
        {"frames inserted", [](auto &l) { l->ShiftRight(10, 14); }},
        {"frames deleted", [](auto &l) { l->ShiftLeft(10, 14); }},
        {"spans removed over a range", [](auto &l) { l->RemoveRange(20, 45, false); }},
        {"start changed and neighbours refitted",
         [](auto &l) {
             l->Object(6)->setStartFrame(22);
             l->ChangeStartFrame(6, 100);
         }},
        {"spans set from a list", [&other](auto &l) { l->SetObjCollection(other->Spans()); }},
        {"layer CopyTo", [&other](auto &l) {
             std::shared_ptr<clsLayer> dest(&*l, [](clsLayer *) {});
             other->CopyTo(dest);
         }},
        {"layer assigned", [&other](auto &l) { *l = *other; }},
        {"layer replaced at the same address",
         [&other](auto &l) {
             l.emplace();
             l->setSymbolData(symbol(2, 1));
             l->SetObjCollection(other->Spans());
         }},
        {"layer replaced at the same address and loaded",
         [&other](auto &l) {
             clsCSV csv = tableOf(recordOf(*other));
             l.emplace();
             l->setSymbolData(other->SymbolData());
             csv.Right();
             l->Load(csv);
         }},
    };
    for (const Case &c : cases) {
        std::optional<clsLayer> layer(std::in_place);
        layer->setSymbolData(symbol(2, 1));
        setSpans(*layer, before);
        const clsLayer *address = &*layer;
        ShownSpanIndex index(0);
        expectAsWalked(index, *layer, std::string(c.name) + ", before");
        const auto answers = walkedAnswers(*layer);
        const quint64 revision = SpanFramesRevision::Current();

        c.change(layer);
        ASSERT_EQ(&*layer, address) << c.name;
        EXPECT_EQ(SpanFramesRevision::Current() != revision, c.steps) << c.name;
        // The change shows somewhere: an index left as it was would be caught.
        EXPECT_NE(walkedAnswers(*layer), answers) << c.name;
        expectAsWalked(index, *layer, std::string(c.name) + ", after");
    }
}

TEST(ShownSpanIndex, FramesSetAsTheyAreLeaveTheRevisionWhereItStands)
{
    auto span = spanOf({5, 9});
    const quint64 revision = SpanFramesRevision::Current();
    span->setStartFrame(5);
    span->setDispCount(5);
    span->setEndFrame(9);
    EXPECT_EQ(SpanFramesRevision::Current(), revision);
    span->setEndFrame(10);
    EXPECT_NE(SpanFramesRevision::Current(), revision);
}

// A scrub asks about neighbouring frames, forwards and back, then jumps:
// whatever frame was asked before, the answer is the walk's.
TEST(ShownSpanIndex, AnswersAsTheWalkWhicheverFrameWasAskedBefore)
{
    const std::vector<std::vector<Span>> lists = {
        runOf(12, 4, 3),
        {{1, 10}, {3, 5}, {4, 20}, {15, 16}, {18, 40}, {19, 19}, {25, 26}, {30, 31}, {35, 60}, {36, 37}},
        {{20, 25}, {1, 5}, {10, 12}, {3, 30}, {40, 41}, {8, 9}, {50, 55}, {45, 46}, {2, 2}, {60, 62}},
        madeSpans(7, 60, true),
        madeSpans(11, 60, false),
    };
    for (std::size_t l = 0; l < lists.size(); ++l) {
        const auto layer = layerWith(lists[l]);
        ShownSpanIndex index(0);
        std::vector<qint32> asked;
        for (qint32 f = 0; f <= 130; ++f)
            asked.insert(asked.end(), {f, f + 1, f, f - 1});
        for (qint32 f = 130; f >= 0; f -= 3)
            asked.insert(asked.end(), {f, 130 - f, f, 0, kLastFrame, f});
        for (const qint32 frame : asked)
            ASSERT_EQ(index.SpanAt(*layer, frame), walkedSpanAt(*layer, frame)) << "list " << l << ", frame " << frame;
    }
}

// A timeline's layers asked about in their slots, scrubbed and then walked
// in another order (layers taking each other's slots, a span list changed
// in place): every answer is the walk's.
TEST(ShownSpanIndex, LayersInSlotsAnswerAsTheWalkWhicheverLayerTheSlotHeldBefore)
{
    std::vector<std::shared_ptr<clsLayer>> layers = {
        layerWith(runOf(12, 4, 3)), layerWith(madeSpans(7, 60, true)), layerWith(madeSpans(11, 60, false)),
        layerWith(runOf(3, 10, 0)), layerWith({{20, 25}, {1, 5}, {10, 12}, {3, 30}, {40, 41}, {8, 9}, {50, 55}, {45, 46}, {2, 2}, {60, 62}}),
    };
    ShownSpanIndex index(0);
    const auto expectScrub = [&](const std::string &what) {
        for (qint32 f = 0; f <= 130; ++f)
            for (const qint32 frame : {f, f + 1, f, 130 - f})
                for (std::size_t slot = 0; slot < layers.size(); ++slot)
                    ASSERT_EQ(index.SpanAt(*layers[slot], frame, slot), walkedSpanAt(*layers[slot], frame))
                        << what << ", slot " << slot << ", frame " << frame;
    };
    expectScrub("in order");
    std::reverse(layers.begin(), layers.end());
    expectScrub("reversed");
    // Asked without a slot as well, the answers stay the walk's.
    for (const auto &layer : layers)
        expectAsWalked(index, *layer, "without a slot");
    setSpans(*layers[1], runOf(20, 2, 1));
    expectScrub("a list changed");
}
