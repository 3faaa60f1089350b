#pragma once
// Local memory blocks as the image plug-ins hand them over (a picture's
// BITMAPINFO and bits, an archive's member list, an extracted member) and as
// the program hands memory images to them: numbered handles over blocks the
// host owns, with a lock count. A handle is never reused, so a stale handle
// is recognised as invalid instead of reaching freed memory.
#include <QtGlobal>

namespace vantor {

using HLOCAL = quintptr;

// Flag bits of LocalFlags: the low byte is the lock count.
constexpr unsigned LMEM_DISCARDABLE = 0x0F00;
constexpr unsigned LMEM_INVALID_HANDLE = 0x8000;

// A new zero-filled block (0 when size is negative or too large to hold).
HLOCAL LocalAlloc(qint64 size);
// A new block holding a copy of the bytes.
HLOCAL LocalAllocCopy(const void *data, qint64 size);
// The lock count, or LMEM_INVALID_HANDLE for a handle that names no block.
unsigned LocalFlags(HLOCAL h);
// Locks the block and gives its address; nullptr for an invalid handle.
unsigned char *LocalLock(HLOCAL h);
// Unlocks once; non-zero while the block stays locked, 0 otherwise.
int LocalUnlock(HLOCAL h);
// Bytes in the block, 0 for an invalid handle.
qint64 LocalSize(HLOCAL h);
// Frees the block; 0 on success, the handle when it names no block.
HLOCAL LocalFree(HLOCAL h);

} // namespace vantor
