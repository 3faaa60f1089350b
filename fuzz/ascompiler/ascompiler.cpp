// The ActionScript compiler over arbitrary source: the first byte picks the
// movie version (4, 6, 7 or 8), the rest is the script as the front end
// hands it. Every script either compiles or is refused with an error text.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "ascompiler/ActionCompiler.h"

#include <cstdlib>

using namespace vantor;

VANTOR_FUZZ_TARGET(ascompiler)
{
    if (size < 1)
        return 0;
    static const int kVersions[] = {4, 6, 7, 8};
    const int version = kVersions[data[0] % 4];
    const ActionCodeResult result = compileSWFActionCode(fuzz::bytesOf(data + 1, size - 1), version);
    if (!result.ok && !result.errorText.startsWith(QLatin1String("Error:")))
        std::abort();
    return 0;
}
