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
        SWFTweenRun &r = *new (slot()) SWFTweenRun(std::forward<Args>(args)...);
        ++m_count;
        m_spans.push_back({});
        shareTurns(r);
        return uint32_t(m_count - 1);
    }
    SWFTweenRun &run(uint32_t id) { return *at(id); }
    // Where run id steps (frames first to last) and where it was filed.
    void setSpan(uint32_t id, int first, int last, uint32_t order) { m_spans[id] = {first, last, order}; }

    // Before the first frame: every run back before its first step.
    void rewind();
    // The frame about to be written: the runs that start in it (in any
    // order) join those stepping.
    void enterFrame(std::span<const uint32_t> starting);
    // After the frame: the runs whose last step it held leave.
    void leaveFrame(int frame);
    std::span<const Stepping> stepping() const { return m_stepping; }
    static void writeStep(const Stepping &s, mdlSWFTag &out) { s.run->writeNext(out); }

private:
    // Runs are made in blocks of this many, in filing order: one allocation
    // for many, and a movie's runs lie together when they are written and
    // when they go.
    static constexpr std::size_t kBlockRuns = 64;
    struct alignas(SWFTweenRun) RunSlot {
        std::byte bytes[sizeof(SWFTweenRun)];
    };
    struct FreeBlock {
        void operator()(RunSlot *p) const { std::allocator<RunSlot>().deallocate(p, kBlockRuns); }
    };
    // Room for the next run.
    void *slot();
    SWFTweenRun *at(std::size_t id) const
    {
        return std::launder(reinterpret_cast<SWFTweenRun *>(&m_blocks[id / kBlockRuns][id % kBlockRuns]));
    }

    // Hands the run the turns of the runs that turn as it does.
    void shareTurns(SWFTweenRun &run);

    // The turns of each key, in an open table of a power of two slots (an
    // empty slot holds no turns), at most half full: a run is filed for
    // every tween of the movie, and a lookup is one probe or a few.
    struct TurnSlot {
        SWFTweenRun::TurnKey key{};
        std::vector<SWFTurn> *turns = nullptr;
    };
    static std::size_t hashOf(const SWFTweenRun::TurnKey &k)
    {
        // The angles' bits differ mostly high up: mixed by multiplying.
        uint64_t h = (uint64_t(k.startAngle) << 32 | k.endAngle) * 0x9E3779B97F4A7C15ull;
        h ^= (uint64_t(k.strength) << 32 | uint32_t(k.count)) * 0xC2B2AE3D27D4EB4Full;
        return std::size_t(h ^ (h >> 29));
    }
    // The slot of key: its own, or the empty one it is to take.
    TurnSlot &turnSlot(const SWFTweenRun::TurnKey &key);
    void growTurns();
    std::vector<TurnSlot> m_turns;
    std::size_t m_turnKeys = 0;
    // Every key's turns, held by one count that the runs share: each run
    // holds its turns through it (aliased), so that handing them out and
    // letting them go touches one counter, not one of its own per key.
    struct TurnTables {
        std::deque<std::vector<SWFTurn>> tables;
    };
    std::shared_ptr<TurnTables> m_turnTables = std::make_shared<TurnTables>();

    struct Span {
        int first = 0, last = 0;
        uint32_t order = 0;
    };
    std::vector<std::unique_ptr<RunSlot[], FreeBlock>> m_blocks;
    std::size_t m_count = 0;
    std::vector<Span> m_spans;
    // Sorted by order number.
    std::vector<Stepping> m_stepping;
};

} // namespace vantor
