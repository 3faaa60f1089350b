/*
 * Writes a solid colour, pairing with an end body of whatever kind: a non-solid end leaves the
 * colour constant.
 */
#include "swf/clsSWFTFillSolid.h"

namespace vantor {

void clsSWFTFillSolid::MakeRecords(int, int, const SWFFillBody *end, SWFFillRecords &w) const
{
    w.start.colour = SolidColor;
    if (!end)
        return;
    const auto *e = dynamic_cast<const clsSWFTFillSolid *>(end);
    w.pair = true;
    w.end = w.start;
    w.end.colour = e ? e->SolidColor : SolidColor;
}

} // namespace vantor
