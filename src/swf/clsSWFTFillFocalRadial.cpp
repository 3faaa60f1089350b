/*
 * Makes the focal gradient record for a version 4 shape outside a morph and leaves other cases to
 * the base class.
 */
#include "swf/clsSWFTFillFocalRadial.h"

#include <algorithm>

namespace vantor {

void clsSWFTFillFocalRadial::MakeRecords(int version, int targetVersion, const SWFFillBody *end,
                                         SWFFillRecords &w) const
{
    constexpr int kFocalVersion = 4, kStopsMax = 15;
    if (end || version != kFocalVersion) {
        clsSWFTFillLinearRadial::MakeRecords(version, targetVersion, end, w);
        return;
    }
    w.start.matrix = FillMatrixRecord(true, w.startParts);
    w.start.gradient.spread = spreadMode;
    w.start.gradient.interpolation = InterpolationMode;
    // Keeps the low 16 bits as signed 8.8: 128 is 0.5 and -256 is -1.0.
    w.start.gradient.focal = int16_t(FocalPoint);
    stopsInto(w.start.gradient, std::min(int(ColorTbl.size()), kStopsMax));
}

} // namespace vantor
