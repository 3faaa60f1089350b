#include "swf/clsSWFTFillLinearRadial.h"

#include "swf/SWFStyleArrays.h"

#include <algorithm>

namespace vantor {

void clsSWFTFillLinearRadial::writeGradient(mdlSWFTag &out, int version) const
{
    int u = int(ColorTbl.size()) - 1;
    if (out.TargetVersion() > 7) {
        out.ByteAlign();
        u = std::min(u, 14);
        out.SetBits(2, spreadMode);
        out.SetBits(2, InterpolationMode);
        out.SetBits(4, u + 1);
    } else {
        u = std::min(u, 7);
        out.SetBytes(1, u + 1);
    }
    for (int i = 0; i <= u; ++i) {
        out.SetBytes(1, int32_t(ColorPosValue(i)));
        WriteShapeColor(out, version, ColorValue(i));
    }
}

void clsSWFTFillLinearRadial::writeMorphGradient(mdlSWFTag &out, int version,
                                                 const clsSWFTFillLinearRadial &end) const
{
    int u = int(std::min(ColorTbl.size(), end.ColorTbl.size())) - 1;
    u = std::min(u, out.TargetVersion() > 7 ? 14 : 7);
    out.SetBytes(1, u + 1);
    for (int i = 0; i <= u; ++i) {
        out.SetBytes(1, int32_t(ColorPosValue(i)));
        WriteShapeColor(out, version, ColorValue(i));
        out.SetBytes(1, int32_t(end.ColorPosValue(i)));
        WriteShapeColor(out, version, end.ColorValue(i));
    }
}

void clsSWFTFillLinearRadial::Save(mdlSWFTag &out, int version, const SWFFillBody *end) const
{
    WriteFillMatrix(out, true);
    const auto *e = dynamic_cast<const clsSWFTFillLinearRadial *>(end);
    if (!e) {
        writeGradient(out, version);
        return;
    }
    e->WriteFillMatrix(out, false);
    writeMorphGradient(out, version, *e);
}

} // namespace vantor
