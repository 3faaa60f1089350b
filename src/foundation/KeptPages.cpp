#include "foundation/KeptPages.h"

#include "foundation/SystemPages.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

namespace vantor {

namespace {
// Blocks come in steps of this size, so that one kept block fits the sizes
// of movies alike.
constexpr std::size_t kStep = std::size_t(2) << 20;
// A save writes one movie buffer and one packed copy of it at a time.
constexpr std::size_t kKeptBlocks = 2;

struct Block {
    void *bytes = nullptr;
    std::size_t size = 0;
};

std::mutex keptLock;
std::array<Block, kKeptBlocks> kept;

std::size_t roundedUp(std::size_t size)
{
    return (std::max<std::size_t>(size, 1) + kStep - 1) & ~(kStep - 1);
}

// The smallest kept block of at least size bytes, taken out of the kept ones.
Block takeFitting(std::size_t size)
{
    const std::lock_guard<std::mutex> hold(keptLock);
    Block *best = nullptr;
    for (Block &b : kept)
        if (b.bytes && b.size >= size && (!best || b.size < best->size))
            best = &b;
    return best ? std::exchange(*best, Block{}) : Block{};
}
} // namespace

void *TakeKeptPages(std::size_t size, std::size_t &got)
{
    if (const Block b = takeFitting(size); b.bytes) {
        got = b.size;
        return b.bytes;
    }
    const std::size_t rounded = roundedUp(size);
    // Not advised for huge pages: a kept block is touched once, and the last
    // huge page of a movie would hold up to 2 MB more than the movie.
    void *p = MapPages(rounded);
    if (!p)
        return nullptr;
    got = rounded;
    return p;
}

void *GrowKeptPages(void *p, std::size_t oldSize, std::size_t size, std::size_t &got)
{
    const std::size_t rounded = roundedUp(size);
    if (rounded <= oldSize) {
        got = oldSize;
        return p;
    }
    void *grown = RemapPages(p, oldSize, rounded);
    if (!grown)
        return nullptr;
    got = rounded;
    return grown;
}

void GiveBackKeptPages(void *p, std::size_t size)
{
    if (!p)
        return;
    Block out{p, size};
    {
        const std::lock_guard<std::mutex> hold(keptLock);
        // Into an empty place, else over the smallest kept block that is
        // smaller than this one, which goes back instead.
        Block *place = nullptr;
        for (Block &b : kept) {
            if (!b.bytes) {
                place = &b;
                break;
            }
            if (b.size < out.size && (!place || b.size < place->size))
                place = &b;
        }
        if (place)
            std::swap(*place, out);
    }
    if (out.bytes)
        UnmapPages(out.bytes, out.size);
}

} // namespace vantor
