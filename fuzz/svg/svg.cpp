// The SVG reader over any document: as an ".svgz" file when the input starts
// like a gzip or zlib stream, else as an ".svg" file.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "import/vector/clsVector.h"

using namespace vantor;

VANTOR_FUZZ_TARGET(svg)
{
    fuzz::quietMessages();
    const bool compressed = size >= 2 && ((data[0] == 0x1F && data[1] == 0x8B) || (data[0] & 0x0F) == 8);
    const QString path = fuzz::scratchFile(compressed ? QStringLiteral("image.svgz") : QStringLiteral("image.svg"),
                                           fuzz::bytesOf(data, size));
    clsVector vector;
    (void)vector.LoadFromFile(path);
    return 0;
}
