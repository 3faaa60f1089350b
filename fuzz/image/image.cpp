// The image decoders over any file: BMP and GIF from the bytes, PNG and JPEG
// from a file, then the bitmap buffer's load of the file under the name of
// the kind its contents show, and what the program does with the bitmap.
#include "DibWork.h"
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "media/clsDib.h"
#include "platform/imaging.h"

using namespace vantor;

VANTOR_FUZZ_TARGET(image)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    (void)imaging::BMPtoDIB(bytes);
    (void)imaging::GIFtoDIB(bytes);
    const QString path = fuzz::scratchFile(QStringLiteral("image.bin"), bytes);
    (void)imaging::PNGtoDIB(path);
    (void)imaging::JPGtoDIB(path);

    static const char *const kNames[] = {"image.bmp", "image.png", "image.jpg", "image.gif"};
    const int kind = imaging::GetFileInformation(path);
    const QString named = fuzz::scratchFile(QLatin1String(kNames[kind >= 0 && kind < 4 ? kind : 2]), bytes);
    clsDib dib;
    if (dib.LoadFromFile(named, false)) {
        fuzz::exerciseDib(dib, size ? data[size / 2] : 0);
        (void)dib.SaveJpg(fuzz::scratchFolder() + QStringLiteral("/out.jpg"), 50);
    }
    return 0;
}
