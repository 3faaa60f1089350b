#include "swf/clsSWFTagDoAction.h"

namespace vantor {

void clsSWFTagDoAction::Save(mdlSWFTag &out)
{
    const int n = int(bufAction.size());
    if (SpriteID < 0) {
        out.WriteTagHeader(12, n + 1, n + 1 >= 63);
    } else {
        out.WriteTagHeader(59, n + 3, n + 3 >= 63);
        out.SetBytes(2, SpriteID);
    }
    out.WriteByteArray(bufAction);
    out.SetBytes(1, 0);
}

} // namespace vantor
