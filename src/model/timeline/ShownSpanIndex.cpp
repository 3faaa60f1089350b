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
        const auto &reach = reachOf(layer);
        const auto at = std::lower_bound(reach.begin(), reach.end(), qint64(frame));
        if (at != reach.end())
            k = qint32(at - reach.begin()) + 1;
    }
    if (k == 0)
        return 0;
    const auto &span = spans.Item(k);
    return span->StartFrame() <= frame && span->blVisible() ? k : 0;
}

const std::vector<qint64> &ShownSpanIndex::reachOf(const clsLayer &layer)
{
    const quint64 now = SpanFramesRevision::Current();
    if (now != m_revision) {
        m_reach.clear();
        m_revision = now;
    }
    const auto &spans = layer.Spans();
    std::vector<qint64> &reach = m_reach[&layer];
    // A list that does not match its index in length has changed as well.
    if (reach.size() != std::size_t(spans.Count())) {
        reach.clear();
        reach.reserve(std::size_t(spans.Count()));
        qint64 furthest = std::numeric_limits<qint64>::min();
        for (const auto &span : spans) {
            furthest = std::max(furthest, spanReach(*span));
            reach.push_back(furthest);
        }
    }
    return reach;
}

} // namespace vantor
