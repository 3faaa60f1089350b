#include "model/timeline/ShownSpanIndex.h"

#include "model/timeline/SpanFramesRevision.h"
#include "model/timeline/clsLayer.h"

#include <algorithm>
#include <limits>

namespace vantor {

namespace {

// How far a span reaches: the walk stops at a span that starts after the
// frame (start - 1 >= frame) or ends at it or later (end >= frame). Held in
// 64 bits, as a start read from a file may be any number.
qint64 spanReach(const clsLayerObject &span)
{
    return std::max<qint64>(span.endFrame(), qint64(span.StartFrame()) - 1);
}

} // namespace

qint32 ShownSpanIndex::SpanAt(const clsLayer &layer, qint32 frame)
{
    if (layer.Spans().Count() <= m_walkedSpans)
        return spanAt(layer, frame, nullptr);
    settle();
    return spanAt(layer, frame, &m_unnamed[&layer]);
}

qint32 ShownSpanIndex::SpanAt(const clsLayer &layer, qint32 frame, std::size_t slot)
{
    if (layer.Spans().Count() <= m_walkedSpans)
        return spanAt(layer, frame, nullptr);
    settle();
    if (m_slots.size() <= slot)
        m_slots.resize(slot + 1);
    return spanAt(layer, frame, &m_slots[slot]);
}

qint32 ShownSpanIndex::spanAt(const clsLayer &layer, qint32 frame, Reach *slot)
{
    const auto &spans = layer.Spans();
    qint32 k = 0;
    if (!slot) {
        for (qint32 i = 1; i <= spans.Count(); ++i) {
            const auto &span = spans.Item(i);
            if (span->StartFrame() > frame || span->endFrame() >= frame) {
                k = i;
                break;
            }
        }
    } else {
        Reach &r = *slot;
        fill(r, layer);
        const qint64 f = frame;
        // The span found last is the first to reach this frame too when it
        // reaches it and the one before it does not.
        if (r.lastReach >= f && r.reachBefore < f) {
            k = qint32(r.last) + 1;
        } else {
            const std::vector<qint64> &reach = r.reach;
            const std::size_t at = std::size_t(std::lower_bound(reach.begin(), reach.end(), f) - reach.begin());
            if (at < reach.size()) {
                r.last = at;
                r.lastReach = reach[at];
                r.reachBefore = at > 0 ? reach[at - 1] : std::numeric_limits<qint64>::min();
                k = qint32(at) + 1;
            }
        }
    }
    if (k == 0)
        return 0;
    const auto &span = spans.Item(k);
    return span->StartFrame() <= frame && span->blVisible() ? k : 0;
}

void ShownSpanIndex::settle()
{
    const quint64 now = SpanFramesRevision::Current();
    if (now == m_revision)
        return;
    // The slots keep their room for the layers asked about next.
    for (Reach &r : m_slots)
        r.layer = nullptr;
    m_unnamed.clear();
    m_revision = now;
}

void ShownSpanIndex::fill(Reach &kept, const clsLayer &layer)
{
    const auto &spans = layer.Spans();
    std::vector<qint64> &reach = kept.reach;
    // A list that does not match its index in length has changed as well.
    if (kept.layer == &layer && reach.size() == std::size_t(spans.Count()))
        return;
    kept.layer = &layer;
    kept.last = 0;
    // No span found yet: the first look-up searches the row.
    kept.lastReach = std::numeric_limits<qint64>::min();
    kept.reachBefore = std::numeric_limits<qint64>::max();
    reach.clear();
    reach.reserve(std::size_t(spans.Count()));
    qint64 furthest = std::numeric_limits<qint64>::min();
    for (const auto &span : spans) {
        furthest = std::max(furthest, spanReach(*span));
        reach.push_back(furthest);
    }
}

} // namespace vantor
