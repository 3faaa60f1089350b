#pragma once
// The throw-away timeline of the effect editor's preview: one layer holding
// a copy of the selected span of the edited layer, the given number of
// frames long, centred in the preview when asked. A tween not centred is
// followed by the next key state it leads to; otherwise an in or out
// effect is followed by one frame of the object without its effect. The
// edited timeline itself is never changed.
#include "model/timeline/clsEffectData.h"

#include <QtGlobal>
#include <memory>

namespace vantor {

class clsLayer;

struct EffectPreviewRequest {
    // The edited layer; its selected span is the one previewed.
    std::shared_ptr<clsLayer> layer;
    qint32 width = 0;  // pixels
    qint32 height = 0; // pixels
    qint32 frames = 1;
    bool centre = false;
    // The effect repeats (the editor's kind "繰り返し").
    bool loop = false;
};

// Null when the layer has no symbol or no selected span.
std::shared_ptr<LayerCollection> MakeEffectPreviewLayers(const EffectPreviewRequest &request);

} // namespace vantor
