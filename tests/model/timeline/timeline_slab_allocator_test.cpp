// The slabs timeline objects are cut from: objects of every size share
// them, each keeps its value, and a slab goes back to the system once the
// last object cut from it has gone, on whatever thread that object went
// and whether or not the thread that cut it still runs.
#include "model/timeline/TimelineSlabAllocator.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/SymbolTypeCode.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <thread>
#include <vector>

using namespace vantor;

namespace {

// Enough objects of a size to fill several slabs.
constexpr int kObjects = 20000;

struct Small {
    explicit Small(int v) : value(v) {}
    int value;
};

struct Large {
    std::array<char, timelineslabs::kLargestCut + 1> bytes{};
};

std::vector<std::shared_ptr<Small>> smallObjects(int n)
{
    std::vector<std::shared_ptr<Small>> out;
    out.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        out.push_back(makeSlabShared<Small>(i));
    return out;
}

} // namespace

TEST(TimelineSlabAllocator, ObjectsKeepTheirValuesAndTheirSlabsGoWithTheLastOfThem)
{
    const std::size_t before = timelineslabs::slabsHeld();
    auto objects = smallObjects(kObjects);
    EXPECT_GE(timelineslabs::slabsHeld(), before + 2);
    for (int i = 0; i < kObjects; ++i) {
        EXPECT_EQ(objects[std::size_t(i)]->value, i);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(objects[std::size_t(i)].get()) % alignof(Small), 0u);
    }
    // One object keeps its slab, and its slab alone.
    auto kept = objects[std::size_t(kObjects / 2)];
    objects.clear();
    EXPECT_LE(timelineslabs::slabsHeld(), before + 2); // the kept one's and the current one
    EXPECT_EQ(kept->value, kObjects / 2);
    kept.reset();
    EXPECT_LE(timelineslabs::slabsHeld(), before + 1);
}

TEST(TimelineSlabAllocator, ObjectsMayGoOnAnotherThreadAndOutliveTheThreadThatMadeThem)
{
    const std::size_t before = timelineslabs::slabsHeld();
    // Made here, given back there.
    auto here = smallObjects(kObjects);
    std::thread([&here] { here.clear(); }).join();
    EXPECT_LE(timelineslabs::slabsHeld(), before + 1);

    // Made there (its current slab retired as it ends), given back here.
    std::vector<std::shared_ptr<Small>> there;
    std::thread([&there] { there = smallObjects(kObjects); }).join();
    EXPECT_GE(timelineslabs::slabsHeld(), before + 2);
    for (int i = 0; i < kObjects; ++i)
        EXPECT_EQ(there[std::size_t(i)]->value, i);
    there.clear();
    EXPECT_LE(timelineslabs::slabsHeld(), before + 1);
}

TEST(TimelineSlabAllocator, EachBlockHasItsObjectsAlignment)
{
    struct alignas(16) Wide {
        double a = 1, b = 2;
    };
    struct Odd {
        char c = 'x';
    };
    std::vector<std::shared_ptr<void>> kept;
    for (int i = 0; i < 1000; ++i) {
        auto odd = makeSlabShared<Odd>();
        auto wide = makeSlabShared<Wide>();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(odd.get()) % alignof(void *), 0u);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.get()) % 16, 0u);
        EXPECT_EQ(wide->b, 2);
        kept.push_back(odd);
        kept.push_back(wide);
    }
}

TEST(TimelineSlabAllocator, LargeBlocksAreTheHeaps)
{
    // More of them than a slab holds, and no slab taken for them.
    constexpr int kLarge = int(timelineslabs::kSlabBytes / sizeof(Large)) + 8;
    (void)makeSlabShared<Small>(0); // the current slab made first
    const std::size_t before = timelineslabs::slabsHeld();
    std::vector<std::shared_ptr<Large>> large;
    for (int i = 0; i < kLarge; ++i) {
        large.push_back(makeSlabShared<Large>());
        large.back()->bytes.back() = char('a' + i % 26);
    }
    EXPECT_EQ(timelineslabs::slabsHeld(), before);
    for (int i = 0; i < kLarge; ++i)
        EXPECT_EQ(large[std::size_t(i)]->bytes.back(), char('a' + i % 26));
}

TEST(TimelineSlabAllocator, TheTimelinesObjectsAreCutFromSlabs)
{
    // Spans' labels, as a project's reading makes them: more than a slab
    // holds take slabs.
    const std::size_t before = timelineslabs::slabsHeld();
    std::vector<clsLayerObject> spans(kObjects);
    for (clsLayerObject &span : spans)
        span.setSymbolType(SymbolTypeCode::FrameLabel);
    EXPECT_GT(timelineslabs::slabsHeld(), before);
    clsLayerObject &span = spans.front();
    auto label = span.ObjectAs<clsObjFrameLabel>();
    ASSERT_NE(label, nullptr);
    label->setLabelName(QStringLiteral("start"));
    auto copy = span.Copy();
    EXPECT_EQ(copy->ObjectAs<clsObjFrameLabel>()->LabelName(), QStringLiteral("start"));
}
