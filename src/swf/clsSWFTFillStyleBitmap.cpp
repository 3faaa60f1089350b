#include "swf/clsSWFTFillStyleBitmap.h"

#include "swf/SWFStyleArrays.h"

namespace vantor {

void clsSWFTFillStyleBitmap::Save(mdlSWFTag &out, int version, const SWFFill *) const
{
    constexpr float kTwipsPerPixel = 20.0f;
    // Before SWF 8 the players drew the bitmap one twip down and right.
    const int32_t shift = out.TargetVersion() >= 8 ? 0 : -1;
    SWFFillStyleRecord f;
    f.type = SWFFillStyleRecord::BitmapClip;
    f.bitmapId = uint16_t(BitmapID);
    SWFMatrixParts parts;
    f.matrix = mdlSWFTag::MatrixOfTerms(kTwipsPerPixel, kTwipsPerPixel, 0, {-20 * Width + shift, -20 * height + shift},
                                        {0, 0}, 0, 0, parts);
    out.WriteFillStyle(f, ShapeStyleVersion(version), parts);
}

} // namespace vantor
