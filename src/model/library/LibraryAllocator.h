#pragma once
// The allocator of the library's symbols and definitions: allocate_shared
// with it puts the object and its control block in a slot of a
// LibraryBlockPool of their size, without the general heap's header.
#include "model/library/LibraryBlockPool.h"

#include <memory>
#include <new>

namespace vantor {

template <typename T>
class LibraryAllocator {
public:
    using value_type = T;

    LibraryAllocator() = default;
    template <typename U>
    LibraryAllocator(const LibraryAllocator<U> &) noexcept
    {
    }

    T *allocate(std::size_t n)
    {
        if (!pooled(n))
            return static_cast<T *>(::operator new(n * sizeof(T)));
        return static_cast<T *>(pool().take());
    }
    void deallocate(T *p, std::size_t n) noexcept
    {
        if (!pooled(n)) {
            ::operator delete(p);
            return;
        }
        pool().give(p);
    }

    template <typename U>
    bool operator==(const LibraryAllocator<U> &) const noexcept
    {
        return true;
    }

private:
    static constexpr bool kPoolable =
        alignof(T) <= LibraryBlockPool::kAlignment && sizeof(T) <= LibraryBlockPool::kMostBlockBytes;
    static bool pooled(std::size_t n) { return kPoolable && n == 1; }
    static LibraryBlockPool &pool()
    {
        // One pool a block size, never destroyed: blocks may go at any time
        // up to the process's end.
        static LibraryBlockPool *const blocks = new LibraryBlockPool(sizeof(T));
        return *blocks;
    }
};

// An object of the library made in its pool.
template <typename T, typename... Args>
std::shared_ptr<T> makeLibraryObject(Args &&...args)
{
    return std::allocate_shared<T>(LibraryAllocator<T>(), std::forward<Args>(args)...);
}

} // namespace vantor
