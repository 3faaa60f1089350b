#pragma once
// Helpers over local memory handles that never fail on a stale or null
// handle: the plug-ins' results are freed by whoever receives them.
#include "platform/LocalMemory.h"

namespace vantor {

// Not 0 and no flag bit above the low 12.
bool IsLocalHandleValid(HLOCAL h);
// The locked address; nullptr (the -1 of the handle functions) for 0 or an
// invalid handle.
unsigned char *LockLocalHandle(HLOCAL h);
// The answer of LocalUnlock; -1 for 0 or a block that is not locked.
int UnlockLocalHandle(HLOCAL h);
// The block's size; -1 for a handle that is not valid, 0 included.
qint64 GetLocalHandleSize(HLOCAL h);
// Unlocks as often as the lock count says and frees the block; the variable
// becomes 0 and the answer is True when the handle is gone afterwards. A
// variable holding 0 gives False; an already invalid handle gives False and
// sets the variable to 0.
bool FreeLocalHandle(HLOCAL &h);

} // namespace vantor
