/*
 * Writes the compiled actions and a closing 0, which the length counts, after the sprite ID if one
 * is set.
 */
#include "swf/clsSWFTagDoAction.h"

namespace vantor {

void clsSWFTagDoAction::Save(mdlSWFTag &out)
{
    const int n = int(bufAction.size());
    if (SpriteID < 0) {
        out.WriteTagHeader(swftag::DoAction, n + 1, n + 1 >= swftag::LongLength);
    } else {
        out.WriteTagHeader(swftag::DoInitAction, n + 3, n + 3 >= swftag::LongLength);
        out.SetBytes(2, SpriteID);
    }
    out.WriteByteArray(bufAction);
    out.SetBytes(1, 0);
}

} // namespace vantor
