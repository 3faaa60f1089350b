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

// How far along a path of the given length position ratio p is.
inline float SWFPathDistanceAt(float length, int32_t p)
{
    return float(double(length) * (double(p) / 65535.0));
}

// Whether the segment is walked as a straight line of some length.
inline bool SWFPathIsLine(const SWFPathSegment &seg)
{
    return seg.length != 0 && seg.points.size() >= 2 && !(seg.kind == 1 && seg.points.size() >= 3);
}

// The point at distance d along a line from p0 to p1 of the given length;
// its walk's state marks it as started.
inline PointF SWFLinePoint(PointF p0, PointF p1, float length, float d, double &lengthState)
{
    const float u = d / length;
    lengthState = 1 - u;
    return PointF{p0.x * (1 - u) + p1.x * u, p0.y * (1 - u) + p1.y * u};
}

// The path's point for position ratio p (0 to 65535); none where the path
// has no segment. lastRatio (the ratio of the point before) tells which way
// the search runs; segment and the two curve states carry it from one
// point to the next (all 0 for a new walk).
PointF SWFPathPointAt(const SWFPath &path, int32_t p, int32_t lastRatio, PointF none, int &segment,
                      double &lengthState, double &paramState);

} // namespace vantor
