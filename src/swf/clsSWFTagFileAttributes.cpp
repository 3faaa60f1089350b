/*
 * Writes four bytes of flags: metadata sets 0x10 in the first, network use 0x01.
 */
#include "swf/clsSWFTagFileAttributes.h"

namespace vantor {

void clsSWFTagFileAttributes::Save(mdlSWFTag &out)
{
    out.WriteTagHeader(TagNum(), 4, false);
    out.SetBits(4, blHasMetadata ? 1 : 0);
    out.SetBits(4, blUseNetwork ? 1 : 0);
    out.SetBytes(1, 0);
    out.SetBytes(2, 0);
}

} // namespace vantor
