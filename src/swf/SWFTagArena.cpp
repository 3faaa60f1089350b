#include "swf/SWFTagArena.h"

#include "foundation/SystemPages.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

namespace vantor {

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kBlock = std::size_t(32) << 20;

// One block of a gone arena, kept for the next: a writer made for each movie
// would otherwise have every page of its tags cleared by the system again.
// At most one block is kept (its pages touched so far), for the process.
std::mutex spareLock;
void *spareBlock = nullptr;

void *takeSpare()
{
    const std::lock_guard<std::mutex> hold(spareLock);
    return std::exchange(spareBlock, nullptr);
}

// Keeps the block as the spare when there is none, else gives it back.
void giveBack(void *p, std::size_t size)
{
    if (size == kBlock) {
        const std::lock_guard<std::mutex> hold(spareLock);
        if (!spareBlock) {
            spareBlock = p;
            return;
        }
    }
    UnmapPages(p, size);
}

// size bytes aligned to a huge page so that the kernel can back them with
// huge pages: the spare block, or fresh memory.
void *mapBlock(std::size_t size)
{
    if (size == kBlock)
        if (void *p = takeSpare())
            return p;
    void *p = MapPages(size, kHugePage);
    if (!p)
        throw std::bad_alloc();
    AdviseHugePages(p, size);
    return p;
}
} // namespace

SWFTagArena::~SWFTagArena()
{
    for (const Block &b : m_blocks)
        giveBack(b.base, b.size);
}

void SWFTagArena::rewind()
{
    if (m_blocks.empty())
        return;
    for (std::size_t i = 1; i < m_blocks.size(); ++i)
        UnmapPages(m_blocks[i].base, m_blocks[i].size);
    m_blocks.resize(1);
    m_next = static_cast<char *>(m_blocks.front().base);
    m_end = m_next + m_blocks.front().size;
}

void *SWFTagArena::allocate(std::size_t bytes, std::size_t align)
{
    auto fits = [&] {
        const auto at = reinterpret_cast<std::uintptr_t>(m_next);
        const std::uintptr_t aligned = (at + align - 1) & ~std::uintptr_t(align - 1);
        return m_next && aligned + bytes <= reinterpret_cast<std::uintptr_t>(m_end);
    };
    if (!fits()) {
        // Requests are small tags; anything larger gets a block of its own size.
        const std::size_t size = bytes + align > kBlock ? ((bytes + align + kHugePage - 1) & ~(kHugePage - 1)) : kBlock;
        m_blocks.reserve(m_blocks.size() + 1);
        void *base = mapBlock(size);
        m_blocks.push_back({base, size});
        m_next = static_cast<char *>(base);
        m_end = m_next + size;
    }
    const auto at = reinterpret_cast<std::uintptr_t>(m_next);
    char *p = reinterpret_cast<char *>((at + align - 1) & ~std::uintptr_t(align - 1));
    m_next = p + bytes;
    return p;
}

} // namespace vantor
