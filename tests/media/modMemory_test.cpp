/*
 * Checks that the handle helpers answer null and freed handles with fixed failure values, and that
 * freeing clears the caller's variable and works on a block that is still locked.
 */
#include "media/modMemory.h"

#include <gtest/gtest.h>

using namespace vantor;

TEST(modMemory, NullAndStaleHandles)
{
    HLOCAL zero = 0;
    EXPECT_FALSE(IsLocalHandleValid(0));
    EXPECT_EQ(LockLocalHandle(0), nullptr);
    EXPECT_EQ(GetLocalHandleSize(0), -1);
    EXPECT_EQ(UnlockLocalHandle(0), -1);
    EXPECT_FALSE(FreeLocalHandle(zero));
    EXPECT_EQ(zero, 0u);

    HLOCAL h = LocalAlloc(10);
    HLOCAL copy = h;
    EXPECT_EQ(UnlockLocalHandle(h), -1); // not locked: LocalUnlock is not called
    EXPECT_TRUE(FreeLocalHandle(h));
    EXPECT_EQ(h, 0u);
    EXPECT_FALSE(IsLocalHandleValid(copy));
    EXPECT_EQ(GetLocalHandleSize(copy), -1);
    EXPECT_FALSE(FreeLocalHandle(copy)); // already freed: False, variable cleared
    EXPECT_EQ(copy, 0u);
}

TEST(modMemory, FreeUnlocksAsOftenAsLocked)
{
    HLOCAL h = LocalAlloc(4);
    ASSERT_NE(LockLocalHandle(h), nullptr);
    ASSERT_NE(LockLocalHandle(h), nullptr);
    // The low byte of the flags is the lock count, 2 after two locks.
    EXPECT_EQ(LocalFlags(h) & 0xFF, 2u);
    EXPECT_EQ(GetLocalHandleSize(h), 4);
    // Freeing sets h to 0, so a copy is needed to query the old handle.
    HLOCAL seen = h;
    EXPECT_TRUE(FreeLocalHandle(h));
    EXPECT_EQ(h, 0u);
    EXPECT_EQ(LocalFlags(seen), LMEM_INVALID_HANDLE);
}
