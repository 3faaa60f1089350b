#pragma once
// One segment of a motion path: the table that the movie compiler builds for
// a tween (and the writer for text on a path) and that the in-between writer
// walks. Coordinates are twips in the placements' own coordinates.
#include "foundation/ValueTypes.h"

#include <cstdint>
#include <vector>

namespace vantor {

struct SWFPathSegment {
    int32_t kind = 0;            // 0 straight line, 1 quadratic curve
    std::vector<PointF> points;  // start and end; or start, control and end
    float length = 0;            // along the segment (measured along a curve)
    float cumulative = 0;        // from the path's start to this segment's end
    double step = 0;             // curves: the arc-length step of QuadraticParamAtLength
};

using SWFPath = std::vector<SWFPathSegment>;

} // namespace vantor
