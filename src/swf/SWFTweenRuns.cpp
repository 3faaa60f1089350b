#include "swf/SWFTweenRuns.h"

#include <algorithm>

namespace vantor {

void SWFTweenRuns::shareTurns(SWFTweenRun &run)
{
    SWFTweenRun::TurnKey key;
    if (!run.turnKey(key))
        return;
    auto &turns = m_turns[key];
    if (!turns)
        turns = std::make_shared<std::vector<SWFTurn>>(std::size_t(run.count() - 1));
    run.shareTurns(turns);
}

void SWFTweenRuns::rewind()
{
    for (SWFTweenRun &r : m_runs)
        r.rewind();
    m_stepping.clear();
}

void SWFTweenRuns::enterFrame(std::span<const uint32_t> starting)
{
    for (const uint32_t id : starting) {
        const Stepping s{m_spans[id].order, id};
        const auto at = std::upper_bound(m_stepping.begin(), m_stepping.end(), s,
                                         [](const Stepping &a, const Stepping &b) { return a.order < b.order; });
        m_stepping.insert(at, s);
    }
}

void SWFTweenRuns::leaveFrame(int frame)
{
    std::erase_if(m_stepping, [&](const Stepping &s) { return m_spans[s.id].last <= frame; });
}

} // namespace vantor
