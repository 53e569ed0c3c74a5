// The movable block: its address holds between a lock and its unlock, and
// locks count.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/Seams.h"
#include "platform/SystemMemory.h"

using namespace zyra::platform;

TEST(SystemMemory, AMovableBlockIsReachedThroughItsLocks) {
    MovableBlock* block = MovableAlloc(4096);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(MovableSize(block), 4096u);
    auto* bytes = static_cast<unsigned char*>(MovableLock(block));
    ASSERT_NE(bytes, nullptr);
    std::memset(bytes, 0x5A, 4096);
    EXPECT_EQ(MovableLock(block), bytes);
    EXPECT_TRUE(MovableUnlock(block));
    EXPECT_FALSE(MovableUnlock(block));
    // An unlock too many changes nothing.
    EXPECT_FALSE(MovableUnlock(block));
    bytes = static_cast<unsigned char*>(MovableLock(block));
    EXPECT_EQ(bytes[4095], 0x5A);
    EXPECT_FALSE(MovableUnlock(block));
    MovableFree(block);
    EXPECT_EQ(MovableLock(nullptr), nullptr);
    EXPECT_FALSE(MovableUnlock(nullptr));
    MovableFree(nullptr);
}

TEST(SystemMemory, AMovableBlockCanRunShort) {
    SeamGuard guard;
    FailCall(SystemCall::MemoryAlloc, 8);
    EXPECT_EQ(MovableAlloc(16), nullptr);
}
