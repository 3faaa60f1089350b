#pragma once
// The heap blocks of one size that a library holds by the million (a
// symbol with its control block, a definition with its own): the general
// heap adds a header to each and rounds it up, 8 to 24 bytes beside blocks
// of 56 to 80. Here each block is a slot of exactly its size in a slab of
// a quarter of a mebibyte (the pages a reading table gave up when some
// wait, clsCSV::TakeGivenUpPages); a slab is given back to the system as
// soon as its last block goes. Any thread may take and give blocks.
#include <QtGlobal>

#include <cstddef>
#include <atomic>

namespace vantor {

class LibraryBlockPool {
public:
    explicit LibraryBlockPool(std::size_t blockBytes);
    Q_DISABLE_COPY_MOVE(LibraryBlockPool)

    // Blocks aligned to 8 bytes; throws std::bad_alloc when the system has
    // no memory left.
    void *take();
    void give(void *block);
    // Up to `most` slots in a row never used before, for a taker that hands
    // them out in turn without the pool's lock (a library read takes a
    // million, and the lock, a locked instruction, waits for every store
    // before it): the first at `first`, the rest each the block size after
    // it; how many. Each is given back as any block is. None while the
    // pool has slots given back, which take() hands out first.
    std::size_t takeRun(std::size_t most, void *&first);
    std::size_t blockBytes() const { return m_blockBytes; }

    // The bytes of every pool's slabs that blocks have filled (given back
    // or not), in whole pages as the system counts them resident: what the
    // heap's own figures leave out.
    static std::size_t filledBytes();

    static constexpr std::size_t kAlignment = 8;
    static constexpr std::size_t kMostBlockBytes = 256;

private:
    struct Slab;
    Slab *newSlab();
    // Counts blocks more slots from `unused` on as taken.
    void advance(Slab *slab, std::size_t blocks);
    void unlink(Slab *slab);

    const std::size_t m_blockBytes;
    std::atomic_flag m_busy = ATOMIC_FLAG_INIT;
    Slab *m_open = nullptr; // the slabs with a free slot, most recent first
};

} // namespace vantor
