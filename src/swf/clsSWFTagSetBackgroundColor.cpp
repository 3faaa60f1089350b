/*
 * Splits a packed colour into bytes and writes them red first.
 */
#include "swf/clsSWFTagSetBackgroundColor.h"

namespace vantor {

void clsSWFTagSetBackgroundColor::setColor(int32_t colour)
{
    // 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF.
    red = uint8_t(colour);
    green = uint8_t(colour >> 8);
    blue = uint8_t(colour >> 16);
}

void clsSWFTagSetBackgroundColor::Save(mdlSWFTag &out)
{
    out.WriteTagHeader(TagNum(), 3, false);
    out.SetBytes(1, red);
    out.SetBytes(1, green);
    out.SetBytes(1, blue);
}

} // namespace vantor
