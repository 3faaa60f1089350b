#pragma once
// The span compiler: the spans of one layer that shows objects into the
// display-list tags of the layer's depth. Each span is placed anew, moved,
// handed to the writer's in-betweens of a tween, or removed at a gap, a
// hidden span, a change of effect sprite or vector copy, and the layer's end.
#include "foundation/ValueTypes.h"
#include "model/timeline/TimelineSymbol.h"

#include <QtGlobal>
#include <vector>

namespace vantor {

class clsLayer;
class clsSWFAdmin;

// What the timeline compiler has chosen for the layer.
struct SpanLayer {
    clsSWFAdmin &target;
    const LayerCollection &layers;
    qint32 layerIndex;
    POINT origin;
    qint32 frameCount;  // the movie's, read when the timeline compiler started
    qint32 depth;
    qint32 depthCount;  // depths one placement takes (also the value a removal restores)
    qint32 characterID; // 0 for a frame sequence (each image has its own)
    qint32 type;        // effective type
    bool textEffects;   // a text layer whose effects are on
    std::vector<qint32> frameTable; // a frame sequence's image table
};

void CompileLayerSpans(SpanLayer &layer);

} // namespace vantor
