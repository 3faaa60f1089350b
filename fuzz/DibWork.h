#pragma once
// What the program does with a loaded bitmap, run over whatever a decoder or
// a plug-in produced: the row order flipped and back, the colour key and
// alpha table built, the drawing source blended, and the image as Qt sees it.
#include "media/clsDib.h"
#include "platform/imaging.h"

namespace vantor::fuzz {

inline void exerciseDib(clsDib &dib, std::uint8_t choice)
{
    dib.setblBottomUp(!dib.blBottomUp());
    dib.setblBottomUp(!dib.blBottomUp());
    QByteArray info, bits;
    dib.DrawingSource(info, bits);
    (void)imaging::dibToImage(info, bits);
    (void)dib.GetAlphaTbl();
    dib.MkAlphaTable(choice, 0x80, 0x40, (choice & 1) != 0, (choice >> 1) & 1, (choice >> 2) & 3);
    dib.BlendAlpha();
    dib.DrawingSource(info, bits);
    (void)imaging::dibToImage(info, bits);
    (void)dib.GetAlphaTbl();
}

} // namespace vantor::fuzz
