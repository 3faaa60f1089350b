#pragma once
// The two geometric builders behind tweens: the motion path from an
// element's position through its movement points to the next key span, as
// straight and quadratic segments with their lengths in twips; and an easing
// polyline smoothed into quadratic pieces through its edges' mid-points.
#include "foundation/ValueTypes.h"
#include "swf/SWFPathSegment.h"
#include "swf/clsSWFAdmin.h"

#include <vector>

namespace vantor {

class clsLayerObjElement;

using PathSegment = SWFPathSegment;
using PathTable = SWFPath;
using EasingSegment = SWFEaseSegment;
using EasingTable = std::vector<EasingSegment>;

double GetLength(double dx, double dy);
// table[index] becomes the line from current to endPoint; current moves there.
void AddPathLine(PathTable &table, int index, PointF &current, PointF endPoint);
// table[index] becomes the curve current, control, endPoint, measured with
// (|control - endPoint| + |control - current|) / 20 steps; current moves to endPoint.
void AddPathCurve(PathTable &table, int index, PointF &current, PointF control, PointF endPoint);

// Rebuilds table (whatever it held): from the element's position over its
// movement points to endPoint (pixels, the next key span's position), origin
// subtracted, in twips. Curve points in a row join at their mid-points.
void BuildTweenPath(PathTable &table, const clsLayerObjElement &element, PointF endPoint, const POINT &origin);

// Rebuilds table from an easing polyline that starts at (0, 0): a piece per
// edge through the edges' mid-points, then a closing entry holding only the
// last x. False (table untouched) for a single point.
bool SmoothToCurves(EasingTable &table, const std::vector<PointF> &points);

} // namespace vantor
