#include "swf/SWFTweenRuns.h"

#include <algorithm>

namespace vantor {

SWFTweenRuns::~SWFTweenRuns()
{
    for (std::size_t id = 0; id < m_count; ++id)
        at(id)->~SWFTweenRun();
}

void *SWFTweenRuns::slot()
{
    if (m_count == m_blocks.size() * kBlockRuns)
        m_blocks.emplace_back(std::allocator<RunSlot>().allocate(kBlockRuns));
    return &m_blocks[m_count / kBlockRuns][m_count % kBlockRuns];
}

void SWFTweenRuns::shareTurns(SWFTweenRun &run)
{
    SWFTweenRun::TurnKey key;
    if (!run.turnKey(key))
        return;
    if ((m_turnKeys + 1) * 2 > m_turns.size())
        growTurns();
    TurnSlot &slot = turnSlot(key);
    if (!slot.turns) {
        slot.key = key;
        slot.turns = &m_turnTables->tables.emplace_back(std::size_t(run.count() - 1));
        ++m_turnKeys;
    }
    run.shareTurns(std::shared_ptr<std::vector<SWFTurn>>(m_turnTables, slot.turns));
}

SWFTweenRuns::TurnSlot &SWFTweenRuns::turnSlot(const SWFTweenRun::TurnKey &key)
{
    const std::size_t mask = m_turns.size() - 1;
    for (std::size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
        TurnSlot &slot = m_turns[i];
        if (!slot.turns || slot.key == key)
            return slot;
    }
}

void SWFTweenRuns::growTurns()
{
    constexpr std::size_t kFirstSlots = 256;
    std::vector<TurnSlot> old(std::max(kFirstSlots, m_turns.size() * 2));
    old.swap(m_turns);
    for (TurnSlot &slot : old)
        if (slot.turns)
            turnSlot(slot.key) = slot;
}

void SWFTweenRuns::rewind()
{
    for (std::size_t id = 0; id < m_count; ++id)
        at(id)->rewind();
    m_stepping.clear();
}

void SWFTweenRuns::enterFrame(std::span<const uint32_t> starting)
{
    for (const uint32_t id : starting) {
        const Span &span = m_spans[id];
        const Stepping s{span.order, span.last, at(id)};
        const auto where = std::upper_bound(m_stepping.begin(), m_stepping.end(), s,
                                            [](const Stepping &a, const Stepping &b) { return a.order < b.order; });
        m_stepping.insert(where, s);
    }
}

void SWFTweenRuns::leaveFrame(int frame)
{
    std::erase_if(m_stepping, [&](const Stepping &s) { return s.last <= frame; });
}

} // namespace vantor
