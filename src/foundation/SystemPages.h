#pragma once
// Memory mapped from the system in whole pages, beside the heap: for blocks
// that go back to the system whole (an arena's blocks, a pool's slabs, a
// grid's row bytes, a table's field ends), which the heap would keep once
// freed or round up to its own bookkeeping.
#include <cstddef>

namespace vantor {

// The system's page size in bytes.
std::size_t SystemPageSize();

// size bytes of fresh zeroed memory, null when the system has none left. Its
// address is a multiple of alignment (a power of two): up to a page that is
// every mapping's; a larger one maps size + alignment and gives back the
// head and the tail around the aligned size bytes.
void *MapPages(std::size_t size, std::size_t alignment = 0);

// The mapping of oldSize bytes at p grown or cut to size, its bytes moved
// with it where it cannot stay; null when the system has no memory left (p
// is then kept as it was).
void *RemapPages(void *p, std::size_t oldSize, std::size_t size);

void UnmapPages(void *p, std::size_t size);

// The pages of size bytes at p made resident at once, for memory that is
// about to be filled in turn (one call instead of a page fault a page);
// where the system cannot, they come as they are touched.
void PopulatePages(void *p, std::size_t size);

// A hint that the system may back size bytes at p with huge pages (one page
// fault for 2 MB instead of one for 4 KB); where it cannot, nothing changes.
void AdviseHugePages(void *p, std::size_t size);

} // namespace vantor
