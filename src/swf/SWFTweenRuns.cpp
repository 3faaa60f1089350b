/*
 * Keeps a movie's tween runs in blocks of raw slots and tells which of them step in the frame
 * being written. Runs are added and given their spans first; rewind then indexes them by first
 * frame, and spans set later count only from the next rewind. After that, enterFrame merges a
 * frame's new runs into the sorted stepping list and leaveFrame drops the finished ones. Runs with
 * equal turn keys are handed one table between them, found by hash.
 */
#include "swf/SWFTweenRuns.h"

#include <algorithm>

namespace vantor {

SWFTweenRuns::~SWFTweenRuns()
{
    // The blocks free raw memory only, so each run made in place has to be destroyed here, before
    // they go.
    for (std::size_t id = 0; id < m_count; ++id)
        at(id)->~SWFTweenRun();
}

SWFTweenRuns::Slot &SWFTweenRuns::nextSlot()
{
    // The count rises only once the run is constructed: if its constructor throws, the same slot
    // is given out again.
    if (m_count == m_blocks.size() * kBlockRuns)
        m_blocks.emplace_back(std::allocator<Slot>().allocate(kBlockRuns));
    return slotOf(m_count);
}

void SWFTweenRuns::setSpan(uint32_t id, int first, int last, uint32_t order)
{
    spanOf(id) = {first, last, order, true};
    m_lastFirst = std::max(m_lastFirst, first);
}

void SWFTweenRuns::shareTurns(SWFTweenRun &run)
{
    SWFTweenRun::TurnKey key;
    if (!run.turnKey(key))
        return;
    // Growing comes before the lookup, as it would leave the slot reference dangling; it also
    // keeps an empty slot for the probe to end on.
    if ((m_turnKeys + 1) * 2 > m_turns.size())
        growTurns();
    if (!m_turnTables)
        m_turnTables = std::make_shared<TurnTables>();
    const std::size_t hash = hashOf(key);
    TurnSlot &slot = turnSlot(key, hash);
    const std::size_t steps = std::size_t(run.count() - 1);
    if (!slot.table) {
        // A deque keeps its elements in place when it grows at the end, so the slots and runs can
        // hold pointers into it.
        TurnTable &table = m_turnTables->tables.emplace_back();
        table.key = key;
        if (key.matrices)
            table.matrices.resize(steps);
        else
            table.turns.resize(steps);
        slot = {hash, &table};
        ++m_turnKeys;
    }
    if (key.matrices)
        run.shareMatrices(std::shared_ptr<std::vector<SWFStepMatrix>>(m_turnTables, &slot.table->matrices));
    else
        run.shareTurns(std::shared_ptr<std::vector<SWFTurn>>(m_turnTables, &slot.table->turns));
}

SWFTweenRuns::TurnSlot &SWFTweenRuns::turnSlot(const SWFTweenRun::TurnKey &key, std::size_t hash)
{
    const std::size_t mask = m_turns.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        TurnSlot &slot = m_turns[i];
        if (!slot.table || (slot.hash == hash && slot.table->key == key))
            return slot;
    }
}

void SWFTweenRuns::growTurns()
{
    constexpr std::size_t kFirstSlots = 256;
    std::vector<TurnSlot> old(std::max(kFirstSlots, m_turns.size() * 2));
    old.swap(m_turns);
    for (const TurnSlot &slot : old)
        if (slot.table)
            turnSlot(slot.table->key, slot.hash) = slot;
}

void SWFTweenRuns::rewind()
{
    for (std::size_t id = 0; id < m_count; ++id)
        at(id)->rewind();
    m_stepping.clear();
    indexStarts();
}

void SWFTweenRuns::indexStarts()
{
    // Counted by first frame, then placed in id order: ids follow the
    // filing order.
    m_startAt.assign(std::size_t(m_lastFirst) + 2, 0);
    // First frames 1, 3, 1 count up to 0 0 2 0 1 and sum to 0 0 2 2 3: frame 1 takes entries 0 and
    // 1, frame 3 entry 2.
    for (std::size_t id = 0; id < m_count; ++id)
        if (const Span &s = spanOf(id); s.filed)
            ++m_startAt[std::size_t(s.first) + 1];
    for (std::size_t f = 1; f < m_startAt.size(); ++f)
        m_startAt[f] += m_startAt[f - 1];
    m_starting.resize(m_startAt.back());
    if (m_starting.empty())
        return;
    std::vector<uint32_t> next(m_startAt.begin(), m_startAt.end() - 1);
    for (std::size_t id = 0; id < m_count; ++id)
        if (const Span &s = spanOf(id); s.filed)
            m_starting[next[std::size_t(s.first)]++] = uint32_t(id);
}

void SWFTweenRuns::enterFrame(int frame)
{
    if (frame < 0 || std::size_t(frame) + 1 >= m_startAt.size())
        return;
    const uint32_t from = m_startAt[std::size_t(frame)], to = m_startAt[std::size_t(frame) + 1];
    if (from == to)
        return;
    m_merged.clear();
    auto stepping = m_stepping.begin();
    for (uint32_t k = from; k < to; ++k) {
        const uint32_t id = m_starting[k];
        const Span &span = spanOf(id);
        for (; stepping != m_stepping.end() && stepping->order <= span.order; ++stepping)
            m_merged.push_back(*stepping);
        m_merged.push_back({span.order, span.last, at(id)});
    }
    m_merged.insert(m_merged.end(), stepping, m_stepping.end());
    m_stepping.swap(m_merged);
}

void SWFTweenRuns::leaveFrame(int frame)
{
    std::erase_if(m_stepping, [&](const Stepping &s) { return s.last <= frame; });
}

} // namespace vantor
