#pragma once
// What an end of a motion tween holds that its in-betweens are made from:
// the placement's depth and mask, its matrix and colour terms, which of
// them morph, its filters and the path search's last ratio. A placement
// (clsSWFTagPlaceObject) is built on it; a tween run keeps its two ends as
// these alone, so taking an end is one assignment and a run holds no whole
// placement.
#include "swf/SWFFilters.h"
#include "swf/format/SWFRecordTypes.h"

#include <cstdint>
#include <memory>

namespace vantor {

struct SWFTweenValues {
    // What a tween's steps read first (a run reads them every step).
    int depth = 0;
    int ClippingDepth = 0;            // depths masked above depth; 0: no mask
    float ScaleX = 0, ScaleY = 0, Rotate = 0, SkewX = 0, SkewY = 0; // skews and rotation in degrees
    int TranslateX = 0, TranslateY = 0, CtrlX = 0, CtrlY = 0;       // twips
    SWFColorTransform Color;
    // The position ratio of the last in-between made from this start (0
    // before any); it tells which way the path search runs.
    int32_t LastTweenRatio = 0;

    int PlaceCnt = 1;
    bool blHasMatrix = false;
    bool blHasColorTransform = false;
    bool blFilterMorphing = true;
    // Whether the matrix and the colour morph toward this end (set through
    // the placement, which marks the part as written with it).
    bool matrixMorphing = true;
    bool colorMorphing = false;
    // Shared by the copies and in-betweens that keep it unchanged: a movie
    // holds a placement for every frame of every tween, and most have none.
    std::shared_ptr<const SWFFilterSet> filters;

    int FilterCount() const { return filters ? filters->EnabledCount() : 0; }
};

} // namespace vantor
