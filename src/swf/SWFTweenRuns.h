#pragma once
// The tweens of one movie (or sprite) whose in-betweens are written as its
// frames are: each frame keeps the numbers of the tweens stepping in it, in
// the order they were filed, and asks for their next step while it writes.
#include "swf/SWFTweenRun.h"

#include <cstdint>
#include <deque>

namespace vantor {

class SWFTweenRuns {
public:
    // Keeps the run (made in place) and answers its number.
    template <class... Args>
    uint32_t add(Args &&...args)
    {
        m_runs.emplace_back(std::forward<Args>(args)...);
        return uint32_t(m_runs.size() - 1);
    }
    SWFTweenRun &run(uint32_t id) { return m_runs[id]; }
    bool empty() const { return m_runs.empty(); }

    // Every run back before its first step: a movie's frames are written
    // from the first on.
    void rewind()
    {
        for (SWFTweenRun &r : m_runs)
            r.rewind();
    }
    void writeStep(uint32_t id, mdlSWFTag &out) { m_runs[id].writeNext(out); }

private:
    std::deque<SWFTweenRun> m_runs;
};

} // namespace vantor
