#include "swf/clsSWFTFillFocalRadial.h"

namespace vantor {

void clsSWFTFillFocalRadial::Save(mdlSWFTag &out, int version, const SWFFillBody *end) const
{
    if (end || version != 4) {
        clsSWFTFillLinearRadial::Save(out, version, end);
        return;
    }
    WriteFillMatrix(out, true);
    out.ByteAlign();
    const int u = std::min(int(ColorTbl.size()) - 1, 14);
    out.SetBits(2, spreadMode);
    out.SetBits(2, InterpolationMode);
    out.SetBits(4, u + 1);
    for (int i = 0; i <= u; ++i) {
        out.SetBytes(1, int32_t(ColorPosValue(i)));
        out.WriteRGBA(uint32_t(ColorValue(i)));
    }
    out.SetBytes(2, FocalPoint);
}

} // namespace vantor
