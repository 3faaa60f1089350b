#pragma once
// One SVG transform item: x' = ScaleX·x + Skew1·y + sftX,
// y' = Skew0·x + ScaleY·y + sftY; the translation in twips.
#include <QtGlobal>
#include <memory>
#include <vector>

namespace vantor {

struct clsSvgMatrixData {
    float ScaleX = 1, ScaleY = 1, Skew0 = 0, Skew1 = 0;
    qint32 sftX = 0, sftY = 0;
};

// Applied first to last: an element's own list, or the groups' stack with the
// innermost matrix first.
using SvgMatrixList = std::vector<clsSvgMatrixData>;

} // namespace vantor
