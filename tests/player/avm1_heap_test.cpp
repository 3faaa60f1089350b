// The scripts' heap: what is reachable from the roots or from a living clip
// stays, the rest goes, cycles included.
#include "player/SwfAvm1Heap.h"
#include "player/SwfDisplayList.h"

#include <gtest/gtest.h>

using namespace vantor;

TEST(SwfAvm1Heap, CollectsWhatNoRootReaches)
{
    SwfAvm1Heap heap(false);
    SwfAvm1Object *root = heap.make(SwfAvm1Object::Plain, nullptr);
    SwfAvm1Object *kept = heap.make(SwfAvm1Object::Array, nullptr);
    root->set("a", SwfAvm1Value::object(kept));
    SwfAvm1Object *element = heap.make(SwfAvm1Object::Plain, nullptr);
    kept->elements << SwfAvm1Value::object(element);
    // A cycle nothing reaches, and a long chain that is reached.
    SwfAvm1Object *x = heap.make(SwfAvm1Object::Plain, nullptr);
    SwfAvm1Object *y = heap.make(SwfAvm1Object::Plain, x);
    x->proto = y;
    SwfAvm1Object *chain = element;
    for (int i = 0; i < 100000; ++i) {
        SwfAvm1Object *next = heap.make(SwfAvm1Object::Plain, nullptr);
        chain->set("next", SwfAvm1Value::object(next));
        chain = next;
    }
    const size_t before = heap.size();
    heap.collect({root});
    EXPECT_EQ(heap.size(), before - 2);
    EXPECT_EQ(root->find("a")->value.o, kept);
    EXPECT_EQ(kept->elements[0].o, element);
}

TEST(SwfAvm1Heap, ClipObjectsLiveWithTheirClipAndUnlinkBothWays)
{
    SwfMovie movie;
    SwfInstanceBudget budget;
    auto clip = std::make_unique<SwfTimelineInstance>(movie, &movie.root, budget, 0);
    {
        SwfAvm1Heap heap(true);
        SwfAvm1Object *o = heap.make(SwfAvm1Object::Clip, nullptr);
        o->clip = clip.get();
        clip->script = o;
        o->set("Score", SwfAvm1Value::number(3));
        EXPECT_TRUE(o->find("score")); // case-blind heap
        heap.collect({});
        EXPECT_EQ(heap.size(), 1u); // a living clip holds it
        clip.reset();
        EXPECT_EQ(o->clip, nullptr);
        heap.collect({});
        EXPECT_EQ(heap.size(), 0u);
    }
    // The heap going first leaves the clip without a dangling script.
    auto clip2 = std::make_unique<SwfTimelineInstance>(movie, &movie.root, budget, 0);
    {
        SwfAvm1Heap heap(false);
        SwfAvm1Object *o = heap.make(SwfAvm1Object::Clip, nullptr);
        o->clip = clip2.get();
        clip2->script = o;
    }
    EXPECT_EQ(clip2->script, nullptr);
}
