/*
 * Writes the label as a string, then a byte of 1 for an anchor.
 */
#include "swf/clsSWFTagFrameLabel.h"

namespace vantor {

void clsSWFTagFrameLabel::Save(mdlSWFTag &out)
{
    const int at = out.BeginLongTag(TagNum());
    out.WriteSWFString(LabelName, true, true);
    if (blAnchor)
        out.SetBytes(1, 1);
    out.EndLongTag(at);
}

} // namespace vantor
