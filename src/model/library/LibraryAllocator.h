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
        Run &run = ownRun();
        if (run.left == 0) {
            void *first = nullptr;
            run.left = pool().takeRun(kRunBlocks, first);
            run.next = static_cast<char *>(first);
            if (run.left == 0)
                return static_cast<T *>(pool().take());
        }
        --run.left;
        char *block = run.next;
        run.next += pool().blockBytes();
        return reinterpret_cast<T *>(block);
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
    // The slots a thread has taken in a row from the pool and not yet
    // handed out: objects made one after another cost the pool's lock once
    // a run. Those left go back when the thread ends.
    static constexpr std::size_t kRunBlocks = 32;
    struct Run {
        char *next = nullptr;
        std::size_t left = 0;
        Run() = default;
        Q_DISABLE_COPY_MOVE(Run)
        ~Run()
        {
            for (; left > 0; --left, next += pool().blockBytes())
                pool().give(next);
        }
    };
    static Run &ownRun()
    {
        static thread_local Run run;
        return run;
    }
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
