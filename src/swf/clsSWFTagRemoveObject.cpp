/*
 * Writes one removal tag for each of RemoveCnt depths, and nothing when Ver is neither 1 nor 2.
 */
#include "swf/clsSWFTagRemoveObject.h"

namespace vantor {

void clsSWFTagRemoveObject::Save(mdlSWFTag &out)
{
    if (TagNum() < 0)
        return;
    for (int i = 0; i < RemoveCnt; ++i) {
        if (Ver == 1) {
            // Four bytes: the character ID, then the depth below.
            out.WriteTagHeader(swftag::RemoveObject, 4, false);
            out.SetBytes(2, RemoveID + i);
        } else {
            out.WriteTagHeader(swftag::RemoveObject2, 2, false);
        }
        out.SetBytes(2, depth + i);
    }
}

} // namespace vantor
