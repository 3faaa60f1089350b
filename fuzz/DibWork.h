#pragma once
// What the program does with a loaded bitmap, run over whatever a decoder or
// a plug-in produced: the row order flipped and back, the colour key and
// alpha table built, the drawing source blended, and the image as Qt sees it.
// Only for pictures of up to a million pixels: the limits allow far larger
// ones (a few bytes of RLE make them), whose honest work outlasts the
// fuzzer's time limit without telling anything new.
#include "media/clsDib.h"
#include "platform/DibHeader.h"
#include "platform/imaging.h"

namespace vantor::fuzz {

// False, having done nothing, for a larger picture.
inline bool exerciseDib(clsDib &dib, std::uint8_t choice)
{
    const QByteArray header = dib.InfoHeader();
    if (qint64(dib::i32(header, dib::biWidth)) * dib::absHeight(dib::i32(header, dib::biHeight)) > (qint64(1) << 20))
        return false;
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
    return true;
}

} // namespace vantor::fuzz
