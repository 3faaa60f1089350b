/*
 * Writes a nested movie as one sprite tag holding its ID, a frame count held to 16 bits and its
 * frames.
 */
#include "swf/clsSWFTagDefineSprite.h"

#include "swf/clsSWFAdmin.h"

namespace vantor {

void clsSWFTagDefineSprite::Save(mdlSWFTag &out)
{
    if (TagNum() < 0 || !inSWF)
        return;
    const int at = out.BeginLongTag(swftag::DefineSprite);
    out.SetBytes(2, m_id);
    out.SetBytes(2, ClampSigned(inSWF->FrameCount(), 0, 65535));
    inSWF->FramesSave(out);
    out.WriteEndTag();
    out.EndLongTag(at);
}

} // namespace vantor
