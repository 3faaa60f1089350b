#include "model/timeline/TimelineSlabs.h"

#include "foundation/SystemPages.h"

#include <atomic>
#include <cstdint>

namespace vantor::timelineslabs {

namespace {

// At the start of its slab: how many of its objects live. While the slab is
// a thread's current one its cuts are counted by that thread alone (no
// atomic step an object), and the count holds kCurrent less the objects
// given back; retiring the slab puts its cuts in.
struct Slab {
    std::atomic<std::uint64_t> live;
};
constexpr std::size_t kHeaderBytes = 64;
constexpr std::uint64_t kCurrent = std::uint64_t(1) << 62;

std::atomic<std::size_t> slabs{0};
std::atomic<std::size_t> filled{0}; // of the slabs no longer current

void release(Slab *slab, std::size_t used) noexcept
{
    filled -= used;
    slab->~Slab();
    UnmapPages(slab, kSlabBytes);
    --slabs;
}

// The bytes a retired slab filled, kept after its count.
std::size_t &usedOf(Slab *slab) noexcept
{
    return *reinterpret_cast<std::size_t *>(reinterpret_cast<char *>(slab) + sizeof(Slab));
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
        const std::size_t bytes = used;
        slab = nullptr;
        used = 0;
        usedOf(s) = bytes;
        filled += bytes;
        const std::uint64_t step = kCurrent - cuts;
        if (s->live.fetch_sub(step, std::memory_order_acq_rel) == step)
            release(s, bytes);
    }
};

thread_local CurrentSlab current;

} // namespace

void *cut(std::size_t bytes)
{
    bytes = (bytes + kCutAlignment - 1) / kCutAlignment * kCutAlignment;
    CurrentSlab &c = current;
    if (!c.slab || c.used + bytes > kSlabBytes) {
        static_assert(sizeof(Slab) + sizeof(std::size_t) <= kHeaderBytes);
        void *memory = MapPages(kSlabBytes, kSlabBytes);
        if (!memory)
            throw std::bad_alloc();
        // Filled in turn from its start: resident at once.
        PopulatePages(memory, kSlabBytes);
        c.retire();
        c.slab = new (memory) Slab{kCurrent};
        c.used = kHeaderBytes;
        c.cuts = 0;
        ++slabs;
    }
    void *block = reinterpret_cast<char *>(c.slab) + c.used;
    c.used += bytes;
    ++c.cuts;
    return block;
}

void giveBack(void *block) noexcept
{
    auto *slab = reinterpret_cast<Slab *>(reinterpret_cast<std::uintptr_t>(block) & ~std::uintptr_t(kSlabBytes - 1));
    // Only a retired slab can come to none: a current one holds kCurrent.
    if (slab->live.fetch_sub(1, std::memory_order_acq_rel) == 1)
        release(slab, usedOf(slab));
}

std::size_t slabsHeld() noexcept { return slabs.load(); }

std::size_t filledBytes() noexcept { return filled.load() + current.used; }

} // namespace vantor::timelineslabs
