#include "ui/main/LastFrame.h"

#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"

#include <algorithm>

namespace vantor {

qint32 StretchToLastFrame(LayerCollection &layers)
{
    qint32 last = 1;
    for (const auto &layer : layers) {
        // A layer inside a hidden folder counts as hidden.
        if (!layer->Visible(false))
            continue;
        const qint32 count = layer->ObjectCount();
        for (qint32 i = count; i >= 1; --i) {
            const auto span = layer->Object(i);
            if (!span->blVisible())
                continue;
            const qint32 reach = (i == count && span->blFixed()) ? span->StartFrame() : span->endFrame();
            last = std::max(last, reach);
            break;
        }
    }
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
