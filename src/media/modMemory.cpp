/*
 * Wraps the Local* calls so that 0 and invalid handles give a plain failure answer. The low byte
 * of LocalFlags is the lock count, and a bit above the low 12 marks a handle as invalid.
 */
#include "media/modMemory.h"

namespace vantor {

namespace {
constexpr unsigned kHighBits = ~0xFFFu;
}

bool IsLocalHandleValid(HLOCAL h)
{
    return h != 0 && (LocalFlags(h) & kHighBits) == 0;
}

unsigned char *LockLocalHandle(HLOCAL h)
{
    return IsLocalHandleValid(h) ? LocalLock(h) : nullptr;
}

int UnlockLocalHandle(HLOCAL h)
{
    if (h == 0 || (LocalFlags(h) & 0xFF) == 0)
        return -1;
    return LocalUnlock(h);
}

qint64 GetLocalHandleSize(HLOCAL h)
{
    return IsLocalHandleValid(h) ? LocalSize(h) : -1;
}

bool FreeLocalHandle(HLOCAL &h)
{
    if (h == 0)
        return false;
    unsigned flags = LocalFlags(h);
    if ((flags & LMEM_DISCARDABLE) == LMEM_DISCARDABLE && (flags & kHighBits) == 0) {
        LocalFree(h);
        h = 0;
        return true;
    }
    if (flags & kHighBits) {
        h = 0;
        return false;
    }
    // A block locked three times gets up to three unlocks; the loop ends early once LocalUnlock
    // gives 0 or less.
    for (unsigned n = flags & 0xFF; n > 0; --n) {
        if (LocalUnlock(h) <= 0)
            break;
        if ((LocalFlags(h) & LMEM_DISCARDABLE) == LMEM_DISCARDABLE)
            break;
    }
    if (IsLocalHandleValid(h))
        LocalFree(h);
    if (!IsLocalHandleValid(h)) {
        h = 0;
        return true;
    }
    return false;
}

} // namespace vantor
