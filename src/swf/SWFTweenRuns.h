#pragma once
// The tweens of one movie (or sprite) whose in-betweens are written as its
// frames are. Walking the frames in turn, it knows the runs stepping in the
// frame being written, in their filing order: a run joins in the frame its
// steps start in and leaves after its last.
#include "swf/SWFTweenRun.h"

#include <cstdint>
#include <deque>
#include <span>
#include <unordered_map>
#include <vector>

namespace vantor {

class SWFTweenRuns {
public:
    // A run stepping in the frame being written, and its filing order number.
    struct Stepping {
        uint32_t order;
        uint32_t id;
    };

    // Keeps the run (made in place) and answers its number.
    template <class... Args>
    uint32_t add(Args &&...args)
    {
        SWFTweenRun &r = m_runs.emplace_back(std::forward<Args>(args)...);
        m_spans.push_back({});
        shareTurns(r);
        return uint32_t(m_runs.size() - 1);
    }
    SWFTweenRun &run(uint32_t id) { return m_runs[id]; }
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
    void writeStep(uint32_t id, mdlSWFTag &out) { m_runs[id].writeNext(out); }

private:
    // Hands the run the turns of the runs that turn as it does.
    void shareTurns(SWFTweenRun &run);

    struct TurnKeyHash {
        std::size_t operator()(const SWFTweenRun::TurnKey &k) const
        {
            // The angles' bits differ mostly high up: mixed by multiplying.
            uint64_t h = (uint64_t(k.startAngle) << 32 | k.endAngle) * 0x9E3779B97F4A7C15ull;
            h ^= (uint64_t(k.strength) << 32 | uint32_t(k.count)) * 0xC2B2AE3D27D4EB4Full;
            return std::size_t(h ^ (h >> 29));
        }
    };
    std::unordered_map<SWFTweenRun::TurnKey, std::shared_ptr<std::vector<SWFTurn>>, TurnKeyHash> m_turns;

    struct Span {
        int first = 0, last = 0;
        uint32_t order = 0;
    };
    std::deque<SWFTweenRun> m_runs;
    std::vector<Span> m_spans;
    // Sorted by order number.
    std::vector<Stepping> m_stepping;
};

} // namespace vantor
