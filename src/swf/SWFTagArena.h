#pragma once
// Memory for the many small tags of one movie being written (a placement for
// every frame of every tween of every layer): large blocks handed out in
// order and given back together once the last tag made from them is gone.
// Fresh memory costs a page fault for each page first touched, which was most
// of the time a long movie took to build; the blocks are advised for huge
// pages, one fault for 2 MB instead of one for 4 KB where the system allows,
// and a block of an arena gone is kept for the next arena made.
#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <vector>

namespace vantor {

class SWFTagArena {
public:
    SWFTagArena() = default;
    Q_DISABLE_COPY_MOVE(SWFTagArena)
    ~SWFTagArena();

    // bytes at the given alignment (a power of two); throws std::bad_alloc.
    void *allocate(std::size_t bytes, std::size_t align);

    // Hands the first block out again from its start and gives the others
    // back: for a writer that makes movie after movie (the canvas makes one a
    // frame) once no tag of the last one is left. Only its owner may call it,
    // and only while it is the arena's sole holder.
    void rewind();

    // The allocator for std::allocate_shared: each object keeps the arena
    // alive; giving one back frees nothing until the arena goes.
    template <class T>
    struct Allocator {
        using value_type = T;
        std::shared_ptr<SWFTagArena> arena;

        explicit Allocator(std::shared_ptr<SWFTagArena> a) : arena(std::move(a)) {}
        template <class U>
        Allocator(const Allocator<U> &other) : arena(other.arena) {}

        T *allocate(std::size_t n) { return static_cast<T *>(arena->allocate(n * sizeof(T), alignof(T))); }
        void deallocate(T *, std::size_t) noexcept {}
        template <class U>
        bool operator==(const Allocator<U> &other) const { return arena == other.arena; }
    };

private:
    struct Block {
        void *base;
        std::size_t size;
    };
    std::vector<Block> m_blocks;
    char *m_next = nullptr;
    char *m_end = nullptr;
};

// A new object of type T, from the arena when there is one, else the heap.
template <class T>
std::shared_ptr<T> MakeTag(const std::shared_ptr<SWFTagArena> &arena)
{
    if (!arena)
        return std::make_shared<T>();
    return std::allocate_shared<T>(SWFTagArena::Allocator<T>(arena));
}

} // namespace vantor
