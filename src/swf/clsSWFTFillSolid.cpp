#include "swf/clsSWFTFillSolid.h"

#include "swf/SWFStyleArrays.h"

namespace vantor {

void clsSWFTFillSolid::Save(mdlSWFTag &out, int version, const SWFFillBody *end) const
{
    WriteShapeColor(out, version, SolidColor);
    if (end) {
        const auto *e = dynamic_cast<const clsSWFTFillSolid *>(end);
        WriteShapeColor(out, version, e ? e->SolidColor : SolidColor);
    }
}

} // namespace vantor
