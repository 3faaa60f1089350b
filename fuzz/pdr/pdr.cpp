// The PDR vector reader over any file.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "import/vector/clsVector.h"

using namespace vantor;

VANTOR_FUZZ_TARGET(pdr)
{
    fuzz::quietMessages();
    clsVector vector;
    (void)vector.LoadFromFile(fuzz::scratchFile(QStringLiteral("image.pdr"), fuzz::bytesOf(data, size)));
    return 0;
}
