#include "swf/SWFFillMatrix.h"

namespace vantor {

void SWFFillMatrix::WriteFillMatrix(mdlSWFTag &out, bool withSkew) const
{
    if (blMatrix2) {
        out.WriteMatrixRecord({Matrix2[0], Matrix2[1], Matrix2[2], Matrix2[3], Matrix2[4], Matrix2[5]});
        return;
    }
    out.WriteMatrix(GradScaleX, GradScaleY, GradAngle, {GradCenterX, GradCenterY}, {0, 0},
                    withSkew ? skewX2 : 0.0f, withSkew ? skewY2 : 0.0f);
}

} // namespace vantor
