#include "model/timeline/TimelineSlabAllocator.h"

#include "foundation/SystemPages.h"
#include "foundation/clsCSV.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace vantor::timelineslabs {

namespace {

// At the start of its slab: how many of its objects live. While the slab is
// a thread's current one its cuts are counted by that thread alone (no
// atomic step an object), and the count holds kCurrent less the objects
// given back; retiring the slab puts its cuts in.
struct Slab {
    std::atomic<std::uint64_t> live;
    // Pages a reading table gave up, a mapping of their own; else the heap's.
    bool mapped = false;
};
constexpr std::size_t kHeaderBytes = 64;
// What a slab holds: its size but the heap's words before the block after it.
constexpr std::size_t kSlabUsable = kSlabBytes - 2 * sizeof(void *);
// Pages are made resident in whole ones of this size (a page or a few).
constexpr std::size_t kPopulatedPage = 4096;
constexpr std::uint64_t kCurrent = std::uint64_t(1) << 62;

std::atomic<std::size_t> slabs{0};

void release(Slab *slab) noexcept
{
    const bool mapped = slab->mapped;
    slab->~Slab();
    if (mapped)
        UnmapPages(slab, kSlabBytes);
    else
        std::free(slab);
    --slabs;
}

struct CurrentSlab {
    Slab *slab = nullptr;
    std::size_t used = 0;
    std::uint64_t cuts = 0;

    ~CurrentSlab() { retire(); }

    void retire() noexcept
    {
        if (!slab)
            return;
        Slab *const s = slab;
        slab = nullptr;
        used = 0;
        const std::uint64_t step = kCurrent - cuts;
        if (s->live.fetch_sub(step, std::memory_order_acq_rel) == step)
            release(s);
    }
};

thread_local CurrentSlab current;

} // namespace

void *cut(std::size_t bytes, std::size_t alignment)
{
    // Each block on its own alignment, not the heap's 16 bytes: most of the
    // objects need 8, and a layer's block is then 104 bytes, not 112.
    alignment = alignment < kLeastAlignment ? kLeastAlignment : alignment;
    CurrentSlab &c = current;
    std::size_t at = (c.used + alignment - 1) & ~(alignment - 1);
    if (!c.slab || at + bytes > kSlabUsable) {
        static_assert(sizeof(Slab) <= kHeaderBytes);
        // From the heap, which gives memory it holds already before it
        // asks the system for more (a reading's table has just given its
        // large blocks back there). A slab leaves the heap's word before the
        // next one room at its end, so that slabs made in turn lie end to
        // end instead of a slab's size apart.
        // First the pages that the table being read gave up (resident
        // already: the system makes no page anew for them).
        static_assert(clsCSV::GivenUpPageBytes == kSlabBytes);
        void *memory = clsCSV::TakeGivenUpPages();
        const bool mapped = memory != nullptr;
        if (!mapped) {
            if (posix_memalign(&memory, kSlabBytes, kSlabUsable) != 0 || !memory)
                throw std::bad_alloc();
            // Filled in turn from its start: resident at once (one call
            // instead of a page fault a page).
            PopulatePages(memory, kSlabUsable / kPopulatedPage * kPopulatedPage);
        }
        c.retire();
        c.slab = new (memory) Slab{kCurrent, mapped};
        c.used = kHeaderBytes;
        c.cuts = 0;
        ++slabs;
        at = kHeaderBytes;
    }
    void *block = reinterpret_cast<char *>(c.slab) + at;
    c.used = at + bytes;
    ++c.cuts;
    return block;
}

void giveBack(void *block) noexcept
{
    auto *slab = reinterpret_cast<Slab *>(reinterpret_cast<std::uintptr_t>(block) & ~std::uintptr_t(kSlabBytes - 1));
    // Only a retired slab can come to none: a current one holds kCurrent.
    if (slab->live.fetch_sub(1, std::memory_order_acq_rel) == 1)
        release(slab);
}

std::size_t slabsHeld() noexcept { return slabs.load(); }

} // namespace vantor::timelineslabs
