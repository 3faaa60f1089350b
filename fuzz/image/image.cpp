// The image decoders over any file: the bitmap buffer's load of the file
// under the name of the kind its contents show, what the program does with
// the bitmap, and the other decoders over the same bytes.
#include "DibWork.h"
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "media/clsDib.h"
#include "platform/imaging.h"

#include <QLoggingCategory>

using namespace vantor;

VANTOR_FUZZ_TARGET(image)
{
    // Qt's readers complain of every damaged file; millions of lines slow the run.
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
        return true;
    }();
    (void)quiet;
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString path = fuzz::scratchFile(QStringLiteral("image.bin"), bytes);
    // The decoder of the kind the contents show runs once, through the
    // bitmap buffer (other contents go to the JPEG decoder); the others
    // refuse the file at its first bytes.
    const int kind = imaging::GetFileInformation(path);
    if (kind != 0)
        (void)imaging::BMPtoDIB(bytes);
    if (kind != 1)
        (void)imaging::PNGtoDIB(path);
    if (kind != 3)
        (void)imaging::GIFtoDIB(bytes);

    static const char *const kNames[] = {"image.bmp", "image.png", "image.jpg", "image.gif"};
    const QString named = fuzz::scratchFile(QLatin1String(kNames[kind >= 0 && kind < 4 ? kind : 2]), bytes);
    clsDib dib;
    if (dib.LoadFromFile(named, false) && fuzz::exerciseDib(dib, size ? data[size / 2] : 0))
        (void)dib.SaveJpg(fuzz::scratchFolder() + QStringLiteral("/out.jpg"), 50);
    return 0;
}
