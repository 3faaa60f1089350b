#include "ui/main/LastFrame.h"

#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"

#include <algorithm>

namespace vantor {

qint32 StretchToLastFrame(LayerCollection &layers)
{
    const qint32 last = std::max(1, LastShownFrame(layers, FixedLastSpan::ReachesItsStart));
    for (const auto &layer : layers) {
        if (layer->ObjectCount() == 0)
            continue;
        const auto span = layer->EndObject();
        if (!span->blFixed())
            continue;
        if (span->StartFrame() < last)
            span->setEndFrame(last);
        else
            span->setDispCount(1);
    }
    return last;
}

} // namespace vantor
