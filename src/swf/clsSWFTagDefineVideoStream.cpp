/*
 * Writes the stream's declaration as a fixed ten-byte body: four two-byte numbers, a byte of flags
 * and the codec.
 */
#include "swf/clsSWFTagDefineVideoStream.h"

namespace vantor {

void clsSWFTagDefineVideoStream::Save(mdlSWFTag &out)
{
    out.WriteTagHeader(TagNum(), 10, true);
    out.SetBytes(2, m_id);
    out.SetBytes(2, FrameCount);
    out.SetBytes(2, Width);
    out.SetBytes(2, height);
    out.SetBits(4, 0);
    out.SetBits(3, 0); // deblocking as each frame says
    out.SetBits(1, blSmoothing ? 1 : 0);
    out.SetBytes(1, CodecID);
}

} // namespace vantor
