// Pages mapped from the system: aligned as asked, zeroed, and costing the
// process no more address space than their size once the slack around an
// aligned start is given back; grown in place or moved, their bytes go along.
#include "foundation/SystemPages.h"

#include "ResidentMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace vantor;

namespace {

constexpr std::size_t MiB = std::size_t(1) << 20;

bool allZero(const void *p, std::size_t size)
{
    const auto *bytes = static_cast<const unsigned char *>(p);
    for (std::size_t i = 0; i < size; i += SystemPageSize())
        if (bytes[i] != 0 || bytes[i + SystemPageSize() - 1] != 0)
            return false;
    return true;
}

} // namespace

TEST(SystemPages, AMappingStartsAtItsAlignmentAndTakesOnlyItsSize)
{
    struct Case {
        std::size_t size, alignment;
    } cases[] = {
        {SystemPageSize(), 0},
        {3 * SystemPageSize(), SystemPageSize()},
        {MiB, MiB},         // a pool's slab
        {4 * MiB, 2 * MiB}, // an arena's block on huge pages
        {MiB, 8 * MiB},     // an alignment beyond the size
    };
    vantor::test::statusBytes("VmSize:"); // the reader's own buffers made first
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size << " at " << c.alignment);
        const qint64 before = vantor::test::statusBytes("VmSize:");
        void *p = MapPages(c.size, c.alignment);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(vantor::test::statusBytes("VmSize:") - before, qint64(c.size));
        if (c.alignment)
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % c.alignment, 0u);
        EXPECT_TRUE(allZero(p, c.size));
        std::memset(p, 0x5A, c.size); // every byte of it is the caller's
        AdviseHugePages(p, c.size);
        UnmapPages(p, c.size);
        EXPECT_EQ(vantor::test::statusBytes("VmSize:"), before);
    }
}

TEST(SystemPages, ARemappedBlockKeepsItsBytes)
{
    const std::size_t page = SystemPageSize();
    auto *p = static_cast<unsigned char *>(MapPages(2 * page));
    ASSERT_NE(p, nullptr);
    for (std::size_t i = 0; i < 2 * page; ++i)
        p[i] = static_cast<unsigned char>(i * 31);
    auto *grown = static_cast<unsigned char *>(RemapPages(p, 2 * page, 64 * page));
    ASSERT_NE(grown, nullptr);
    for (std::size_t i = 0; i < 2 * page; ++i)
        ASSERT_EQ(grown[i], static_cast<unsigned char>(i * 31)) << i;
    EXPECT_TRUE(allZero(grown + 2 * page, 62 * page));
    auto *cut = static_cast<unsigned char *>(RemapPages(grown, 64 * page, page));
    ASSERT_NE(cut, nullptr);
    for (std::size_t i = 0; i < page; ++i)
        ASSERT_EQ(cut[i], static_cast<unsigned char>(i * 31)) << i;
    UnmapPages(cut, page);
}
