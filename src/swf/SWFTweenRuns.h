#pragma once
// The tweens of one movie (or sprite) whose in-betweens are written as its
// frames are. Walking the frames in turn, it knows the runs stepping in the
// frame being written, in their filing order: a run joins in the frame its
// steps start in and leaves after its last.
#include "swf/SWFTweenRun.h"

#include <QtGlobal>

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

namespace vantor {

class SWFTweenRuns {
public:
    SWFTweenRuns() = default;
    Q_DISABLE_COPY_MOVE(SWFTweenRuns)
    ~SWFTweenRuns();

    // A run stepping in the frame being written: its filing order number,
    // the frame of its last step, and the run itself.
    struct Stepping {
        uint32_t order;
        int last;
        SWFTweenRun *run;
    };

    // Keeps the run (made in place) and answers its number.
    template <class... Args>
    uint32_t add(Args &&...args)
    {
        Slot &slot = nextSlot();
        SWFTweenRun &r = *new (slot.run) SWFTweenRun(std::forward<Args>(args)...);
        new (&slot.span) Span;
        ++m_count;
        shareTurns(r);
        return uint32_t(m_count - 1);
    }
    SWFTweenRun &run(uint32_t id) { return *at(id); }
    // Where run id steps (frames first to last, the first from 1 on) and
    // where it was filed; a run never filed never steps.
    void setSpan(uint32_t id, int first, int last, uint32_t order);

    // Before the first frame: every run back before its first step.
    void rewind();
    // The frame about to be written: the runs whose first step it holds
    // join those stepping.
    void enterFrame(int frame);
    // After the frame: the runs whose last step it held leave.
    void leaveFrame(int frame);
    std::span<const Stepping> stepping() const { return m_stepping; }
    static void writeStep(const Stepping &s, mdlSWFTag &out) { s.run->writeNext(out); }

private:
    struct Span {
        int first = 0, last = 0;
        uint32_t order = 0;
        bool filed = false;
    };
    // Runs are made in blocks of this many, in filing order: one allocation
    // for many, and a movie's runs lie together when they are written and
    // when they go.
    static constexpr std::size_t kBlockRuns = 64;
    struct Slot {
        alignas(SWFTweenRun) std::byte run[sizeof(SWFTweenRun)];
        Span span;
    };
    struct FreeBlock {
        void operator()(Slot *p) const { std::allocator<Slot>().deallocate(p, kBlockRuns); }
    };
    // Room for the next run.
    Slot &nextSlot();
    Slot &slotOf(std::size_t id) const { return m_blocks[id / kBlockRuns][id % kBlockRuns]; }
    SWFTweenRun *at(std::size_t id) const { return std::launder(reinterpret_cast<SWFTweenRun *>(slotOf(id).run)); }
    Span &spanOf(std::size_t id) const { return *std::launder(&slotOf(id).span); }
    // The filed runs by the frame of their first step (m_starting from
    // m_startAt[f] to m_startAt[f + 1], in filing order), made at rewind.
    void indexStarts();

    // Hands the run the turns (or the matrices) of the runs that turn as it
    // does.
    void shareTurns(SWFTweenRun &run);

    // The turns (or matrices) of one key.
    struct TurnTable {
        SWFTweenRun::TurnKey key;
        std::vector<SWFTurn> turns;
        std::vector<SWFStepMatrix> matrices;
    };
    // Every key's table, held by one count that the runs share: each run
    // holds its table through it (aliased), so that handing them out and
    // letting them go touches one counter, not one of its own per key.
    struct TurnTables {
        std::deque<TurnTable> tables;
    };
    // The tables by key, in an open table of a power of two slots (an
    // empty slot holds no table), at most half full: a run is filed for
    // every tween of the movie, and a lookup is one probe or a few. A slot
    // is its key's hash and table: the keys are compared only where the
    // hashes are the same.
    struct TurnSlot {
        std::size_t hash = 0;
        TurnTable *table = nullptr;
    };
    static std::size_t hashOf(const SWFTweenRun::TurnKey &k)
    {
        // The angles' bits differ mostly high up: mixed by multiplying.
        uint64_t h = (uint64_t(k.startAngle) << 32 | k.endAngle) * 0x9E3779B97F4A7C15ull;
        h ^= (uint64_t(k.strength) << 32 | uint32_t(k.count)) * 0xC2B2AE3D27D4EB4Full;
        h ^= uint64_t(k.matrices);
        h ^= (uint64_t(k.startScaleX ^ k.endScaleY) << 32 | (k.endScaleX ^ k.startScaleY)) * 0x165667B19E3779F9ull;
        h ^= (uint64_t(k.startSkewX ^ k.endSkewY) << 32 | (k.endSkewX ^ k.startSkewY)) * 0x27D4EB2F165667C5ull;
        return std::size_t(h ^ (h >> 29));
    }
    // The slot of key (of that hash): its own, or the empty one it is to
    // take.
    TurnSlot &turnSlot(const SWFTweenRun::TurnKey &key, std::size_t hash);
    void growTurns();
    std::vector<TurnSlot> m_turns;
    std::size_t m_turnKeys = 0;
    std::shared_ptr<TurnTables> m_turnTables;

    std::vector<std::unique_ptr<Slot[], FreeBlock>> m_blocks;
    std::size_t m_count = 0;
    int m_lastFirst = 0;
    std::vector<uint32_t> m_startAt, m_starting;
    // Sorted by order number; the frame's new runs are merged in through
    // m_merged.
    std::vector<Stepping> m_stepping, m_merged;
};

} // namespace vantor
