/*
 * Finds where a timeline ends by walking each shown layer's spans backwards and keeping the
 * largest end.
 */
#include "model/timeline/TimelineLength.h"

#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"

#include <algorithm>
#include <climits>

namespace vantor {

qint32 LastShownFrame(const LayerCollection &layers, FixedLastSpan fixed)
{
    qint32 last = 0;
    for (const auto &layer : layers) {
        if (!layer || !layer->Visible(false))
            continue;
        const qint32 count = layer->ObjectCount();
        for (qint32 i = count; i >= 1; --i) {
            const auto span = layer->Object(i);
            if (!span || !span->blVisible())
                continue;
            // A fixed span followed by a hidden one is not the last index, so it counts to its end
            // in either mode.
            const bool atStart = fixed == FixedLastSpan::ReachesItsStart && i == count && span->blFixed();
            // Start 5 with a count of 3 ends at 5 + 3 - 1 = 7.
            const qint64 end = atStart ? qint64(span->StartFrame())
                                       : qint64(span->StartFrame()) + span->DispCount() - 1;
            // With last as its lower bound the clamp is also a running maximum.
            last = qint32(std::clamp<qint64>(end, last, INT_MAX));
            break;
        }
    }
    return last;
}

} // namespace vantor
