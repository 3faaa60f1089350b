// The SWF still-image importer over any file: the shapes of the first frame
// with their placements and the bitmaps their fills use.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "import/vector/clsVector.h"

using namespace vantor;

VANTOR_FUZZ_TARGET(swf_shape)
{
    fuzz::quietMessages();
    clsVector vector;
    (void)vector.LoadFromFile(fuzz::scratchFile(QStringLiteral("image.swf"), fuzz::bytesOf(data, size)));
    return 0;
}
