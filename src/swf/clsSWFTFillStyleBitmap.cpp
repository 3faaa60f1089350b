#include "swf/clsSWFTFillStyleBitmap.h"

namespace vantor {

void clsSWFTFillStyleBitmap::Save(mdlSWFTag &out, int, const SWFFill *) const
{
    out.SetBytes(1, 0x41);
    out.SetBytes(2, BitmapID);
    // Before SWF 8 the players drew the bitmap one twip down and right.
    const int32_t shift = out.TargetVersion() >= 8 ? 0 : -1;
    out.WriteMatrix(20.0f, 20.0f, 0, {-20 * Width + shift, -20 * height + shift}, {0, 0}, 0, 0);
}

} // namespace vantor
