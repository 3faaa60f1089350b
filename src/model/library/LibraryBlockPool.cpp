#include "model/library/LibraryBlockPool.h"

#include "foundation/SystemPages.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <thread>

namespace vantor {

namespace {

// A slab's size and alignment: the slab of a block is found from the
// block's address alone.
constexpr std::size_t kSlabBytes = std::size_t(1) << 20;
constexpr std::size_t kHeaderBytes = 64;
// A slab's pages are made resident a run at a time as its blocks reach
// them: one call for a run, not a fault for each page (a library of a
// million symbols fills some forty thousand).
constexpr std::size_t kResidentRun = std::size_t(64) * 1024;

// The pool's lock: taken and given once a block, never held long.
class PoolLock {
public:
    explicit PoolLock(std::atomic_flag &busy) : m_busy(busy)
    {
        while (m_busy.test_and_set(std::memory_order_acquire))
            std::this_thread::yield();
    }
    ~PoolLock() { m_busy.clear(std::memory_order_release); }
    Q_DISABLE_COPY_MOVE(PoolLock)

private:
    std::atomic_flag &m_busy;
};

std::atomic<std::size_t> filled{0};

// The count of filled bytes grows a page at a time, as the system's does:
// a block taken within a page already counted costs no update of the count
// every thread shares (a library reads a million blocks into its pools).
std::size_t upToPages(std::size_t bytes)
{
    const std::size_t page = SystemPageSize();
    return (bytes + page - 1) / page * page;
}

} // namespace

// At the start of its mebibyte. Slots never used lie from `unused` on and
// are not touched before the run of pages they lie in is first reached,
// so that a new slab costs the system only the pages its blocks fill and
// a run beyond them.
struct LibraryBlockPool::Slab {
    Slab *previous = nullptr;
    Slab *next = nullptr;
    void *freed = nullptr; // slots given back, each holding the next one's address
    char *unused = nullptr;
    char *end = nullptr;
    std::size_t live = 0;
    std::size_t counted = 0; // the bytes of the slab in the filled count: whole pages up to `unused`
    std::size_t resident = 0; // the bytes from the slab's start made resident ahead of the blocks
};

std::size_t LibraryBlockPool::filledBytes() { return filled.load(); }

LibraryBlockPool::LibraryBlockPool(std::size_t blockBytes)
    : m_blockBytes((blockBytes + kAlignment - 1) / kAlignment * kAlignment)
{
}

LibraryBlockPool::Slab *LibraryBlockPool::newSlab()
{
    static_assert(sizeof(Slab) <= kHeaderBytes);
    void *memory = MapPages(kSlabBytes, kSlabBytes);
    if (!memory)
        throw std::bad_alloc();
    auto *slab = new (memory) Slab;
    slab->unused = static_cast<char *>(memory) + kHeaderBytes;
    slab->counted = upToPages(kHeaderBytes);
    filled += slab->counted;
    slab->end = slab->unused + (kSlabBytes - kHeaderBytes) / m_blockBytes * m_blockBytes;
    slab->next = m_open;
    if (m_open)
        m_open->previous = slab;
    m_open = slab;
    return slab;
}

void LibraryBlockPool::unlink(Slab *slab)
{
    if (slab->previous)
        slab->previous->next = slab->next;
    else
        m_open = slab->next;
    if (slab->next)
        slab->next->previous = slab->previous;
    slab->previous = slab->next = nullptr;
}

void *LibraryBlockPool::take()
{
    const PoolLock lock(m_busy);
    Slab *slab = m_open ? m_open : newSlab();
    void *block;
    if (slab->freed) {
        block = slab->freed;
        slab->freed = *static_cast<void **>(block);
    } else {
        block = slab->unused;
        slab->unused += m_blockBytes;
        if (const std::size_t used = std::size_t(slab->unused - reinterpret_cast<char *>(slab)); used > slab->counted) {
            const std::size_t counted = upToPages(used);
            filled += counted - slab->counted;
            slab->counted = counted;
            if (counted > slab->resident) {
                const std::size_t to = std::min(kSlabBytes, (counted + kResidentRun - 1) / kResidentRun * kResidentRun);
                PopulatePages(reinterpret_cast<char *>(slab) + slab->resident, to - slab->resident);
                slab->resident = to;
            }
        }
    }
    ++slab->live;
    if (!slab->freed && slab->unused == slab->end)
        unlink(slab);
    return block;
}

void LibraryBlockPool::give(void *block)
{
    if (!block)
        return;
    const PoolLock lock(m_busy);
    auto *slab = reinterpret_cast<Slab *>(reinterpret_cast<std::uintptr_t>(block) & ~(kSlabBytes - 1));
    const bool wasFull = !slab->freed && slab->unused == slab->end;
    *static_cast<void **>(block) = slab->freed;
    slab->freed = block;
    if (--slab->live == 0 && !(slab == m_open && !slab->next) && !(wasFull && !m_open)) {
        // The pool's last open slab stays, so that a block taken and given
        // again and again costs no mapping each time.
        if (!wasFull)
            unlink(slab);
        filled -= slab->counted;
        slab->~Slab();
        UnmapPages(slab, kSlabBytes);
        return;
    }
    if (wasFull) {
        slab->next = m_open;
        if (m_open)
            m_open->previous = slab;
        m_open = slab;
    }
}

} // namespace vantor
