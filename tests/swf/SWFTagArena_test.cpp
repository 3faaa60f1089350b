// The arena the in-betweens of a movie are made in: objects stay apart and
// aligned across its blocks, and outlive every other holder of the arena.
#include "swf/SWFTagArena.h"
#include "swf/clsSWFTagPlaceObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace vantor;

TEST(SWFTagArena, ObjectsStayApartAndAlignedAcrossBlocks)
{
    SWFTagArena arena;
    // Well past one block, in sizes and alignments of every kind.
    std::vector<std::pair<char *, std::size_t>> got;
    std::size_t total = 0;
    for (int i = 0; total < (std::size_t(80) << 20); ++i) {
        const std::size_t size = 1 + std::size_t(i * 37) % 600;
        const std::size_t align = std::size_t(1) << (i % 7);
        char *p = static_cast<char *>(arena.allocate(size, align));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % align, 0u);
        std::memset(p, i & 0xFF, size);
        got.push_back({p, size});
        total += size;
    }
    for (std::size_t i = 1; i < got.size(); ++i)
        if (got[i].first > got[i - 1].first)
            EXPECT_GE(got[i].first, got[i - 1].first + got[i - 1].second);
    for (std::size_t i = 0; i < got.size(); i += 997)
        EXPECT_EQ(uint8_t(got[i].first[got[i].second - 1]), uint8_t(i & 0xFF));
    // One request larger than a block gets memory of its own.
    char *big = static_cast<char *>(arena.allocate(std::size_t(40) << 20, 16));
    big[(std::size_t(40) << 20) - 1] = 1;
    EXPECT_EQ(big[(std::size_t(40) << 20) - 1], 1);
}

TEST(SWFTagArena, AnInBetweenOutlivesTheMovieThatMadeIt)
{
    std::shared_ptr<clsSWFTagPlaceObject> kept;
    {
        auto arena = std::make_shared<SWFTagArena>();
        clsSWFTagPlaceObject start, end;
        start.depth = 3;
        start.SetMatrix(1, 1, 0, 0, 0, 0, 0, 0, 0);
        end.SetMatrix(2, 2, 90, 2000, 1000, 0, 0, 0, 0);
        end.setblMatrixMorphing(true);
        int segment = 0;
        double length = 0, param = 0;
        for (int i = 0; i < 1000; ++i)
            kept = start.GetTweenPlaceObject(end, 32768, 32768, {}, segment, length, param, arena);
        EXPECT_EQ(arena.use_count(), 2); // the arena and the one in-between still held
    }
    EXPECT_EQ(kept->depth, 3);
    EXPECT_NEAR(kept->ScaleX, 1.5f, 1e-3);
    EXPECT_NEAR(kept->Rotate, 45.0f, 1e-2);
}

TEST(SWFTagArena, ARewoundArenaHandsItsFirstBlockOutAgainAndGivesTheRestBack)
{
    SWFTagArena arena;
    char *first = static_cast<char *>(arena.allocate(64, 8));
    // Into a second and a third block.
    for (std::size_t total = 0; total < (std::size_t(70) << 20); total += 4096)
        arena.allocate(4096, 8);
    arena.rewind();
    EXPECT_EQ(arena.allocate(64, 8), first);
    // The memory given out again is usable to its last byte.
    char *p = static_cast<char *>(arena.allocate(std::size_t(1) << 20, 16));
    p[(std::size_t(1) << 20) - 1] = 7;
    EXPECT_EQ(p[(std::size_t(1) << 20) - 1], 7);
    SWFTagArena unused;
    unused.rewind(); // nothing to hand out again: still makes its first block on demand
    EXPECT_NE(unused.allocate(8, 8), nullptr);
}

// The next arena made takes a block of one gone, its pages already touched,
// instead of fresh memory the system clears again; one made meanwhile gets
// fresh memory of its own.
TEST(SWFTagArena, AGoneArenasBlockServesTheNextArena)
{
    char *first = nullptr;
    {
        SWFTagArena arena;
        first = static_cast<char *>(arena.allocate(64, 8));
        first[0] = 5;
    }
    SWFTagArena next;
    char *again = static_cast<char *>(next.allocate(64, 8));
    EXPECT_EQ(again, first);
    SWFTagArena other;
    char *fresh = static_cast<char *>(other.allocate(64, 8));
    EXPECT_NE(fresh, again);
    fresh[63] = 1;
    again[63] = 2;
    EXPECT_EQ(fresh[63], 1);
}
