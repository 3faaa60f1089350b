#include "swf/clsSWFTagDefineScalingGrid.h"

namespace vantor {

void clsSWFTagDefineScalingGrid::Save(mdlSWFTag &out)
{
    out.SetBytes(2, 0);
    const int q = out.BytePos - 2;
    out.SetBytes(2, m_id);
    out.WriteRect(XMin, XMax, YMin, YMax);
    out.ByteAlign();
    // ID and a RECT of at most 31-bit edges: always a short header.
    out.PatchBytes(q, 2, uint32_t(TagNum() * 64 + (out.BytePos - q - 2)));
}

} // namespace vantor
