#pragma once
// The small objects of timelines (layers, spans, the objects spans hold,
// an element's filters and curves) come by the million from a project's
// reading: a heap block each made the heap's own bookkeeping the larger
// part of the reading. They are cut in turn from slabs of a quarter of a
// mebibyte instead (TimelineSlabAllocator, for std::allocate_shared), and
// a slab goes back once the last object cut from it has gone. A slab is
// the pages a reading table has just given up when some wait
// (clsCSV::TakeGivenUpPages), resident already; else the heap's.
// Unlike the library's pool of slots of one size, objects of every size
// share a slab and a freed place is not cut again: a timeline's objects are
// made in turn and go together with it, so that a slab needs no free list
// and no lock. Objects may go on any thread; each thread cuts from a slab
// of its own.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace vantor {

namespace timelineslabs {

// The bytes of one slab, its header included; a slab lies on a multiple of
// its size, so that an object finds its slab from its own address.
constexpr std::size_t kSlabBytes = std::size_t(256) * 1024;
// Larger blocks, and those of a stricter alignment, are the heap's own.
constexpr std::size_t kLargestCut = 1024;
constexpr std::size_t kCutAlignment = 16;
// The alignment of every block, whatever its object needs.
constexpr std::size_t kLeastAlignment = alignof(void *);

constexpr bool cutFromSlab(std::size_t bytes, std::size_t alignment)
{
    return bytes <= kLargestCut && alignment <= kCutAlignment;
}

// bytes of at most kLargestCut, aligned to alignment (a power of two of at
// most kCutAlignment).
void *cut(std::size_t bytes, std::size_t alignment);
// A block cut before, on any thread.
void giveBack(void *block) noexcept;
// The slabs that hold objects now, the threads' current ones included.
std::size_t slabsHeld() noexcept;

} // namespace timelineslabs

template <typename T>
class TimelineSlabAllocator {
public:
    using value_type = T;

    TimelineSlabAllocator() noexcept = default;
    template <typename U>
    TimelineSlabAllocator(const TimelineSlabAllocator<U> &) noexcept
    {
    }

    T *allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (timelineslabs::cutFromSlab(bytes, alignof(T)))
            return static_cast<T *>(timelineslabs::cut(bytes, alignof(T)));
        return static_cast<T *>(::operator new(bytes, std::align_val_t(alignof(T))));
    }
    void deallocate(T *p, std::size_t n) noexcept
    {
        if (timelineslabs::cutFromSlab(n * sizeof(T), alignof(T)))
            timelineslabs::giveBack(p);
        else
            ::operator delete(p, std::align_val_t(alignof(T)));
    }

    template <typename U>
    bool operator==(const TimelineSlabAllocator<U> &) const noexcept
    {
        return true;
    }
};

// std::make_shared with the object and its count in a slab.
template <typename T, typename... Args>
std::shared_ptr<T> makeSlabShared(Args &&...args)
{
    return std::allocate_shared<T>(TimelineSlabAllocator<T>(), std::forward<Args>(args)...);
}

} // namespace vantor
