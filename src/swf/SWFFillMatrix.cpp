/*
 * Chooses between a fill's explicit matrix and one computed from its centre, angle, scales and
 * skews.
 */
#include "swf/SWFFillMatrix.h"

namespace vantor {

SWFMatrix SWFFillMatrix::FillMatrixRecord(bool withSkew, SWFMatrixParts &parts) const
{
    if (blMatrix2) {
        // Clears whatever the caller's parts held before.
        parts = {};
        return {Matrix2[0], Matrix2[1], Matrix2[2], Matrix2[3], Matrix2[4], Matrix2[5]};
    }
    return mdlSWFTag::MatrixOfTerms(GradScaleX, GradScaleY, GradAngle, {GradCenterX, GradCenterY}, {0, 0},
                                    withSkew ? skewX2 : 0.0f, withSkew ? skewY2 : 0.0f, parts);
}

} // namespace vantor
