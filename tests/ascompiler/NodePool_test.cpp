#include "ascompiler/NodePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

using vantor::asc::NodePool;

TEST(NodePool, BlocksAreDistinctAlignedAndGoBackWithTheLastOne)
{
    for (std::size_t size : {8u, 24u, 112u, 224u, 70000u}) {
        NodePool pool(size);
        std::vector<void *> blocks;
        std::set<void *> distinct;
        for (int i = 0; i < 3000; ++i) {
            void *b = pool.allocate();
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), 0u) << size;
            std::memset(b, 0xAB, size); // the whole block is usable
            blocks.push_back(b);
            distinct.insert(b);
        }
        EXPECT_EQ(distinct.size(), blocks.size()) << size;
        EXPECT_GT(pool.slabCount(), 0u);
        // A freed block is handed out again before the slabs grow.
        const std::size_t slabs = pool.slabCount();
        pool.release(blocks[7]);
        EXPECT_EQ(pool.allocate(), blocks[7]);
        EXPECT_EQ(pool.slabCount(), slabs);
        for (void *b : blocks)
            pool.release(b);
        EXPECT_EQ(pool.slabCount(), 0u) << size;
    }
}
