#include "model/library/LibraryBlockPool.h"

#include "foundation/SystemPages.h"
#include "foundation/clsCSV.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <thread>

namespace vantor {

namespace {

// A slab's size and alignment: the slab of a block is found from the
// block's address alone. The size of the page runs a reading table gives
// up, so that a slab made while a library is read is such a run.
constexpr std::size_t kSlabBytes = clsCSV::GivenUpPageBytes;
constexpr std::size_t kHeaderBytes = 64;
// The fresh pages of a slab are made resident this many at a time, ahead of
// the slots taken in turn: one call instead of a page fault a page, and
// never far beyond what is filled.
constexpr std::size_t kPopulatedBytes = std::size_t(64) * 1024;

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

// At the start of its slab. Slots never used lie from `unused` on and
// are not touched before they are first taken, so that a new slab costs
// the system only the pages its blocks fill.
struct LibraryBlockPool::Slab {
    Slab *previous = nullptr;
    Slab *next = nullptr;
    void *freed = nullptr; // slots given back, each holding the next one's address
    char *unused = nullptr;
    char *end = nullptr;
    std::size_t live = 0;
    std::size_t counted = 0; // the bytes of the slab in the filled count: whole pages up to `unused`
    char *populated = nullptr; // the pages before are resident
};

std::size_t LibraryBlockPool::filledBytes() { return filled.load(); }

LibraryBlockPool::LibraryBlockPool(std::size_t blockBytes)
    : m_blockBytes((blockBytes + kAlignment - 1) / kAlignment * kAlignment)
{
}

LibraryBlockPool::Slab *LibraryBlockPool::newSlab()
{
    static_assert(sizeof(Slab) <= kHeaderBytes);
    // First the pages the table being read has just given up: resident
    // already, where fresh ones would each cost the system a page made
    // anew (the bulk of a library's reading otherwise). Their old bytes are
    // never read: a slot is written before it is used.
    void *memory = clsCSV::TakeGivenUpPages();
    const bool resident = memory != nullptr;
    if (!memory)
        memory = MapPages(kSlabBytes, kSlabBytes);
    if (!memory)
        throw std::bad_alloc();
    auto *slab = new (memory) Slab;
    slab->unused = static_cast<char *>(memory) + kHeaderBytes;
    slab->counted = upToPages(kHeaderBytes);
    filled += slab->counted;
    slab->end = slab->unused + (kSlabBytes - kHeaderBytes) / m_blockBytes * m_blockBytes;
    // (the header made its first page resident)
    slab->populated = static_cast<char *>(memory) + (resident ? kSlabBytes : slab->counted);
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

void LibraryBlockPool::advance(Slab *slab, std::size_t blocks)
{
    slab->unused += blocks * m_blockBytes;
    while (slab->unused > slab->populated) {
        const std::size_t room = std::size_t(reinterpret_cast<char *>(slab) + kSlabBytes - slab->populated);
        const std::size_t bytes = std::min(kPopulatedBytes, room);
        PopulatePages(slab->populated, bytes);
        slab->populated += bytes;
    }
    if (const std::size_t used = std::size_t(slab->unused - reinterpret_cast<char *>(slab)); used > slab->counted) {
        const std::size_t counted = upToPages(used);
        filled += counted - slab->counted;
        slab->counted = counted;
    }
    slab->live += blocks;
    if (!slab->freed && slab->unused == slab->end)
        unlink(slab);
}

void *LibraryBlockPool::take()
{
    const PoolLock lock(m_busy);
    Slab *slab = m_open ? m_open : newSlab();
    if (!slab->freed) {
        void *block = slab->unused;
        advance(slab, 1);
        return block;
    }
    void *block = slab->freed;
    slab->freed = *static_cast<void **>(block);
    ++slab->live;
    if (!slab->freed && slab->unused == slab->end)
        unlink(slab);
    return block;
}

std::size_t LibraryBlockPool::takeRun(std::size_t most, void *&first)
{
    const PoolLock lock(m_busy);
    Slab *slab = m_open ? m_open : newSlab();
    // (an open slab without slots given back has room beyond `unused`)
    if (slab->freed || most == 0)
        return 0;
    const std::size_t blocks = std::min(most, std::size_t(slab->end - slab->unused) / m_blockBytes);
    first = slab->unused;
    advance(slab, blocks);
    return blocks;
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
