/*
 * Measures how far the timeline's spans reach, then moves the end of each layer's fixed last span
 * to that frame.
 */
#include "ui/main/LastFrame.h"

#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"

#include <algorithm>

namespace vantor {

qint32 StretchToLastFrame(LayerCollection &layers, bool *changed)
{
    if (changed)
        *changed = false;
    const qint32 last = std::max(1, LastShownFrame(layers, FixedLastSpan::ReachesItsStart));
    for (const auto &layer : layers) {
        if (layer->ObjectCount() == 0)
            continue;
        const auto span = layer->EndObject();
        if (!span->blFixed())
            continue;
        const qint32 end = span->endFrame();
        // With last at 10, a start of 4 ends at 10, while a start of 10 or later keeps one frame.
        if (span->StartFrame() < last)
            span->setEndFrame(last);
        else
            span->setDispCount(1);
        if (changed && span->endFrame() != end)
            *changed = true;
    }
    return last;
}

} // namespace vantor
