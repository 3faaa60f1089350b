// Working buffers kept from one save for the next: a block given back is
// handed out again, bytes as they were, to a taker it is large enough for;
// of more blocks than are kept, the largest stay and the others go back to
// the system; a block grown keeps its bytes.
#include "foundation/KeptPages.h"
#include "foundation/SystemPages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <vector>

using namespace vantor;

namespace {

constexpr std::size_t MiB = std::size_t(1) << 20;

// More blocks than are ever kept.
constexpr int kMoreThanKept = 4;

// Takes every kept block out and gives its pages back to the system, so that
// a test starts with none kept.
void dropKept()
{
    for (int i = 0; i < kMoreThanKept; ++i) {
        std::size_t got = 0;
        void *p = TakeKeptPages(1, got);
        ASSERT_NE(p, nullptr);
        UnmapPages(p, got);
    }
}

bool mapped(void *p, std::size_t size)
{
    std::vector<unsigned char> resident(size / SystemPageSize());
    return mincore(p, size, resident.data()) == 0 || errno != ENOMEM;
}

} // namespace

TEST(KeptPages, AGivenBackBlockIsHandedOutAgainWithItsBytes)
{
    dropKept();
    std::size_t got = 0;
    auto *p = static_cast<char *>(TakeKeptPages(3 * MiB, got));
    ASSERT_NE(p, nullptr);
    EXPECT_GE(got, 3 * MiB);
    std::memcpy(p + got - 4, "last", 4);
    GiveBackKeptPages(p, got);

    // Too large for it: fresh pages, the kept block stays kept.
    std::size_t bigGot = 0;
    void *big = TakeKeptPages(got + 1, bigGot);
    ASSERT_NE(big, nullptr);
    EXPECT_NE(big, p);
    EXPECT_GE(bigGot, got + 1);

    std::size_t again = 0;
    auto *q = static_cast<char *>(TakeKeptPages(MiB, again));
    EXPECT_EQ(q, p);
    EXPECT_EQ(again, got);
    EXPECT_EQ(std::memcmp(q + got - 4, "last", 4), 0);
    UnmapPages(big, bigGot);
    UnmapPages(q, again);
}

TEST(KeptPages, TheLargestBlocksStayAndTheOthersGoBack)
{
    dropKept();
    std::size_t sizes[3] = {};
    void *blocks[3] = {};
    for (int i = 0; i < 3; ++i) {
        blocks[i] = TakeKeptPages(std::size_t(2 * (i + 1)) * MiB, sizes[i]);
        ASSERT_NE(blocks[i], nullptr);
    }
    for (int i = 0; i < 3; ++i)
        GiveBackKeptPages(blocks[i], sizes[i]);
    // The smallest went back to the system when a larger one came.
    EXPECT_FALSE(mapped(blocks[0], sizes[0]));
    std::size_t got = 0;
    EXPECT_EQ(TakeKeptPages(5 * MiB, got), blocks[2]);
    EXPECT_EQ(got, sizes[2]);
    EXPECT_EQ(TakeKeptPages(3 * MiB, got), blocks[1]);
    EXPECT_EQ(got, sizes[1]);
    UnmapPages(blocks[1], sizes[1]);
    UnmapPages(blocks[2], sizes[2]);
}

TEST(KeptPages, AGrownBlockKeepsItsBytes)
{
    dropKept();
    std::size_t got = 0;
    auto *p = static_cast<char *>(TakeKeptPages(2 * MiB, got));
    ASSERT_NE(p, nullptr);
    for (std::size_t i = 0; i < got; i += SystemPageSize())
        p[i] = char(i / SystemPageSize());
    std::size_t grown = 0;
    auto *q = static_cast<char *>(GrowKeptPages(p, got, 9 * MiB, grown));
    ASSERT_NE(q, nullptr);
    EXPECT_GE(grown, 9 * MiB);
    for (std::size_t i = 0; i < got; i += SystemPageSize())
        ASSERT_EQ(q[i], char(i / SystemPageSize())) << i;
    q[grown - 1] = 1; // the new room is there to be written
    GiveBackKeptPages(q, grown);
    dropKept();
}
