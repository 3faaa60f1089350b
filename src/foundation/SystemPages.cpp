#include "foundation/SystemPages.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace vantor {

std::size_t SystemPageSize()
{
    static const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    return page;
}

void *MapPages(std::size_t size, std::size_t alignment)
{
    // Every mapping starts on a page: only a larger alignment needs room to
    // move the start up to it.
    const std::size_t slack = alignment > SystemPageSize() ? alignment : 0;
    const std::size_t mapped = size + slack;
    void *p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    if (!slack)
        return p;
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = (at + alignment - 1) & ~std::uintptr_t(alignment - 1);
    if (const std::size_t head = aligned - at)
        munmap(p, head);
    if (const std::size_t tail = at + mapped - (aligned + size))
        munmap(reinterpret_cast<void *>(aligned + size), tail);
    return reinterpret_cast<void *>(aligned);
}

void *RemapPages(void *p, std::size_t oldSize, std::size_t size)
{
    void *moved = mremap(p, oldSize, size, MREMAP_MAYMOVE);
    return moved == MAP_FAILED ? nullptr : moved;
}

void UnmapPages(void *p, std::size_t size) { munmap(p, size); }

void PopulatePages(void *p, std::size_t size)
{
#ifdef MADV_POPULATE_WRITE
    madvise(p, size, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)size;
#endif
}

void AdviseHugePages(void *p, std::size_t size)
{
#ifdef MADV_HUGEPAGE
    madvise(p, size, MADV_HUGEPAGE);
#else
    (void)p;
    (void)size;
#endif
}

} // namespace vantor
