// The pool of the library's blocks: blocks of slabs beyond the first keep
// what is written in them, a slab goes back once its blocks do, threads
// share a pool, and objects made in it are destroyed with their last owner.
#include "model/library/LibraryAllocator.h"
#include "model/library/LibraryBlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

using namespace vantor;

namespace {

// 50000 blocks of 72 bytes make 3,600,000 bytes, about 13.7 slabs of 262,144, so the first test
// has to cross from slab to slab many times.
constexpr std::size_t kBlockBytes = 72;
// Over a dozen slabs of a quarter of a mebibyte.
constexpr int kBlocks = 50000;

// Just the low byte of i is written, so blocks whose numbers are 256 apart carry the same pattern;
// that no address is handed out twice needs a check of its own.
void fill(void *block, int i) { std::memset(block, i & 0xFF, kBlockBytes); }

bool holds(const void *block, int i)
{
    const auto *bytes = static_cast<const unsigned char *>(block);
    for (std::size_t k = 0; k < kBlockBytes; ++k)
        if (bytes[k] != (i & 0xFF))
            return false;
    return true;
}

} // namespace

TEST(LibraryBlockPool, BlocksOfManySlabsKeepTheirBytesAndTheSlabsGoBack)
{
    LibraryBlockPool pool(kBlockBytes);
    // The count is asked of the class and not of this pool, so the test judges differences from
    // this value, not the total.
    const std::size_t before = LibraryBlockPool::filledBytes();
    std::vector<void *> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        blocks.push_back(pool.take());
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(blocks.back()) % LibraryBlockPool::kAlignment, 0u);
        fill(blocks.back(), i);
    }
    // The set drops repeated addresses, so equal sizes mean that no two held blocks are the same.
    EXPECT_EQ(std::set<void *>(blocks.begin(), blocks.end()).size(), blocks.size());
    EXPECT_GE(LibraryBlockPool::filledBytes() - before, kBlocks * kBlockBytes);
    // Every other block given back and taken again: the others keep their bytes.
    for (int i = 0; i < kBlocks; i += 2)
        pool.give(blocks[std::size_t(i)]);
    // The blocks may come back in another order, so each is filled with the pattern of its new
    // index; the odd ones stay untouched until the check.
    for (int i = 0; i < kBlocks; i += 2) {
        blocks[std::size_t(i)] = pool.take();
        fill(blocks[std::size_t(i)], i);
    }
    for (int i = 0; i < kBlocks; ++i)
        ASSERT_TRUE(holds(blocks[std::size_t(i)], i)) << i;
    for (void *block : blocks)
        pool.give(block);
    // The last open slab stays for the blocks to come; the rest went back.
    EXPECT_LE(LibraryBlockPool::filledBytes() - before, std::size_t(256) * 1024);
}

TEST(LibraryBlockPool, ThreadsTakeAndGiveBlocksOfOnePool)
{
    LibraryBlockPool pool(kBlockBytes);
    constexpr int kThreads = 4, kRounds = 20000;
    std::vector<std::thread> threads;
    std::vector<bool> intact(kThreads, false);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&pool, &intact, t] {
            std::vector<void *> mine;
            bool ok = true;
            // One round in three returns the oldest block, 6666 times in 20000 rounds, so a thread
            // still holds 13334 blocks when the loop ends.
            for (int i = 0; i < kRounds; ++i) {
                mine.push_back(pool.take());
                // The pattern is the thread's number, so a block held by two threads at once can
                // show the other's byte.
                fill(mine.back(), t);
                if (i % 3 == 2) { // some go back while others are taken
                    ok = ok && holds(mine.front(), t);
                    pool.give(mine.front());
                    mine.erase(mine.begin());
                }
            }
            for (void *block : mine) {
                ok = ok && holds(block, t);
                pool.give(block);
            }
            intact[std::size_t(t)] = ok;
        });
    for (std::thread &thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_TRUE(intact[std::size_t(t)]) << t;
}

TEST(LibraryBlockPool, ARunOfSlotsLiesInTurnAndGoesBackAsBlocksDo)
{
    LibraryBlockPool pool(kBlockBytes);
    void *first = nullptr;
    ASSERT_EQ(pool.takeRun(32, first), 32u);
    std::vector<void *> run;
    for (std::size_t i = 0; i < 32; ++i) {
        // The step is the pool's own blockBytes(), while fill writes just the 72 bytes asked for.
        run.push_back(static_cast<char *>(first) + i * pool.blockBytes());
        fill(run.back(), int(i));
    }
    void *single = pool.take();
    EXPECT_EQ(std::count(run.begin(), run.end(), single), 0);
    // A slot given back is handed out again before any run.
    pool.give(run[3]);
    // With the slot of run[3] free, takeRun gives 0 instead of a run, and the next take() must
    // return that very slot.
    void *none = nullptr;
    EXPECT_EQ(pool.takeRun(32, none), 0u);
    EXPECT_EQ(pool.take(), run[3]);
    // Filled anew so that the check below does not rest on what the pool leaves in a free slot.
    fill(run[3], 3);
    for (std::size_t i = 0; i < 32; ++i)
        EXPECT_TRUE(holds(run[i], int(i))) << i;
    const std::size_t before = LibraryBlockPool::filledBytes();
    for (void *block : run)
        pool.give(block);
    pool.give(single);
    EXPECT_LE(LibraryBlockPool::filledBytes(), before);
}

namespace {
// The counter is held by reference and must outlive the object. The implicit copy constructor
// would not count up while the destructor counts down, so the objects are made in place and shared
// by pointer.
struct Counted {
    explicit Counted(int &alive) : alive(alive) { ++alive; }
    ~Counted() { --alive; }
    int &alive;
    char payload[40] = {};
};
} // namespace

TEST(LibraryBlockPool, AnObjectMadeInThePoolGoesWithItsLastOwner)
{
    int alive = 0;
    std::vector<std::shared_ptr<Counted>> owners;
    for (int i = 0; i < kBlocks; ++i)
        owners.push_back(makeLibraryObject<Counted>(alive));
    // The weak pointer outlives the owners, so the object must be destroyed at clear() even though
    // its control block is still in use.
    std::weak_ptr<Counted> watched = owners.back();
    EXPECT_EQ(alive, kBlocks);
    owners.clear();
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(watched.expired());
}

TEST(LibraryBlockPool, ObjectsMadeOnThreadsInTurnKeepTheirBytesAndGoWithTheirOwners)
{
    int alive[4] = {0, 0, 0, 0};
    bool intact[4] = {false, false, false, false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            std::vector<std::shared_ptr<Counted>> owners;
            for (int i = 0; i < 1000; ++i) {
                owners.push_back(makeLibraryObject<Counted>(alive[t]));
                // The values run from 1 to 4, so they differ from the zeros the payload starts
                // with.
                std::memset(owners.back()->payload, t + 1, sizeof owners.back()->payload);
            }
            bool ok = alive[t] == 1000;
            for (const auto &owner : owners)
                ok = ok && owner->payload[0] == t + 1 && owner->payload[39] == t + 1;
            owners.clear();
            intact[t] = ok && alive[t] == 0;
        });
    for (std::thread &thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_TRUE(intact[t]) << t;
}
