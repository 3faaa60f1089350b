#pragma once
// SVG path data (the d attribute) into shape records: lines, cubic curves
// (split into quadratics), quadratics, and elliptical arcs as quadratics.
#include "import/vector/clsSvgMatrixData.h"
#include "swf/clsSWFTShapeRecords.h"

#include <QString>
#include <climits>
#include <memory>

namespace vantor {

// User-space box of every end and control point given.
struct SvgBounds {
    qint32 left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
};

struct SvgPoint {
    qint32 x = 0, y = 0;
};

void ExtendSvgBounds(SvgBounds &b, SvgPoint &current, qint32 x, qint32 y);

// closeFlag non-zero: a filled shape, whose subpaths are closed with an
// unstroked edge when the data leaves them open.
std::shared_ptr<clsSWFTShapeRecords> ParsePathData(const QString &d, SvgBounds &bounds, qint32 closeFlag,
                                                     qint32 lineStyle, qint32 strokeWidth,
                                                     const SvgMatrixList &own, const SvgMatrixList &stack);

} // namespace vantor
