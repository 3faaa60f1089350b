/*
 * Writes a bitmap rectangle's fill as one clipped bitmap record, ignoring the end fill.
 */
#include "swf/clsSWFTFillStyleBitmap.h"

#include "swf/SWFStyleArrays.h"
#include "swf/format/SWFTwips.h"

namespace vantor {

void clsSWFTFillStyleBitmap::Save(mdlSWFTag &out, int version, const SWFFill *) const
{
    // Before SWF 8 the players drew the bitmap one twip down and right.
    const int32_t shift = out.TargetVersion() >= 8 ? 0 : -1;
    SWFFillStyleRecord f;
    f.type = SWFFillStyleRecord::BitmapClip;
    f.bitmapId = uint16_t(BitmapID);
    SWFMatrixParts parts;
    // The origin is negated and in twips: a Width of 10 gives -200 from version 8 and -201 before
    // it.
    f.matrix = mdlSWFTag::MatrixOfTerms(SwfTwipsPerPixel, SwfTwipsPerPixel, 0,
                                        {-SwfTwipsPerPixel * Width + shift, -SwfTwipsPerPixel * height + shift},
                                        {0, 0}, 0, 0, parts);
    out.WriteFillStyle(f, ShapeStyleVersion(version), parts);
}

} // namespace vantor
