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
    const auto &spans = layer.Spans();
    qint32 k = 0;
    if (spans.Count() <= m_walkedSpans) {
        for (qint32 i = 1; i <= spans.Count(); ++i) {
            const auto &span = spans.Item(i);
            if (span->StartFrame() > frame || span->endFrame() >= frame) {
                k = i;
                break;
            }
        }
    } else {
        Reach &r = reachOf(layer);
        const std::vector<qint64> &reach = r.reach;
        const qint64 f = frame;
        // The span found last is the first to reach this frame too when it
        // reaches it and the one before it does not.
        std::size_t at = r.last;
        if (at >= reach.size() || reach[at] < f || (at > 0 && reach[at - 1] >= f))
            at = std::size_t(std::lower_bound(reach.begin(), reach.end(), f) - reach.begin());
        if (at < reach.size()) {
            r.last = at;
            k = qint32(at) + 1;
        }
    }
    if (k == 0)
        return 0;
    const auto &span = spans.Item(k);
    return span->StartFrame() <= frame && span->blVisible() ? k : 0;
}

ShownSpanIndex::Reach &ShownSpanIndex::reachOf(const clsLayer &layer)
{
    const quint64 now = SpanFramesRevision::Current();
    if (now != m_revision) {
        m_reach.clear();
        m_revision = now;
    }
    const auto &spans = layer.Spans();
    Reach &kept = m_reach[&layer];
    std::vector<qint64> &reach = kept.reach;
    // A list that does not match its index in length has changed as well.
    if (reach.size() != std::size_t(spans.Count())) {
        kept.last = 0;
        reach.clear();
        reach.reserve(std::size_t(spans.Count()));
        qint64 furthest = std::numeric_limits<qint64>::min();
        for (const auto &span : spans) {
            furthest = std::max(furthest, spanReach(*span));
            reach.push_back(furthest);
        }
    }
    return kept;
}

} // namespace vantor
