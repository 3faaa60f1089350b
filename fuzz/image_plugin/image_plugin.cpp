// What an image plug-in hands the host: the picture's BITMAPINFO block and
// its bits block (the first two bytes give the info block's length, the rest
// of the input is split there), taken as the plug-in road takes them into a
// bitmap buffer, written as a BMP file as the decoder writes its output, and
// drawn.
#include "DibWork.h"
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "media/clsDib.h"
#include "platform/LocalMemory.h"
#include "platform/imaging.h"

using namespace vantor;

VANTOR_FUZZ_TARGET(image_plugin)
{
    if (size < 2)
        return 0;
    const std::size_t infoLength = std::min<std::size_t>(size - 2, std::size_t(data[0]) | std::size_t(data[1]) << 8);
    const QByteArray info = fuzz::bytesOf(data + 2, infoLength);
    const QByteArray bits = fuzz::bytesOf(data + 2 + infoLength, size - 2 - infoLength);

    (void)imaging::dibToImage(info, bits);
    (void)imaging::SaveToBITMAPFile(info, bits, fuzz::scratchFile(QStringLiteral("plugin.bmp"), {}));

    const HLOCAL hInfo = LocalAllocCopy(info.constData(), info.size());
    const HLOCAL hBits = LocalAllocCopy(bits.constData(), bits.size());
    clsDib dib;
    if (dib.SethMemDib(hInfo, hBits))
        fuzz::exerciseDib(dib, size ? data[size - 1] : 0);
    LocalFree(hInfo);
    LocalFree(hBits);
    return 0;
}
