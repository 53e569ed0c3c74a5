/*
 * Exercises a heap that hands out handles, which are pointers to a block's address, so the heap
 * can move a block while its handle stays valid. Each test builds its own heap and drives it
 * through allocation, locking, resizing and disposal. Failures show up in LastError, which a later
 * successful call puts back to 0, so it is read right after the call it belongs to. The live
 * counts of handles and bytes prove that nothing is left behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "HandleHeap.h"

namespace xop = zyra::xop;
using zyra::zyrash::HandleHeap;

TEST(HandleHeap, ALockedHandleNeitherMovesNorChangesSize) {
    HandleHeap heap;
    xop::Handle h = heap.NewHandle(16);
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, "0123456789abcdef", 16);
    EXPECT_EQ(heap.GetState(h), 0);

    // Unlocked, moving high really moves the block; the contents follow.
    char* before = *h;
    heap.MoveHigh(h);
    EXPECT_EQ(heap.LastError(), 0);
    EXPECT_NE(*h, before);
    EXPECT_EQ(std::memcmp(*h, "0123456789abcdef", 16), 0);

    // This saved state and the one saved under the lock are the two values that SetState puts back
    // later.
    const xop::HandleState unlocked = heap.GetState(h);
    heap.Lock(h);
    EXPECT_EQ(heap.GetState(h), xop::kHandleLocked);
    char* locked = *h;
    heap.MoveHigh(h);
    EXPECT_EQ(heap.LastError(), xop::kErrorHandleLocked);
    // Growing and shrinking are both refused under a lock, even though 8 bytes would fit in the 16
    // already there.
    heap.Resize(h, 32);
    EXPECT_EQ(heap.LastError(), xop::kErrorHandleLocked);
    heap.Resize(h, 8);
    EXPECT_EQ(heap.LastError(), xop::kErrorHandleLocked);
    EXPECT_EQ(*h, locked);
    EXPECT_EQ(heap.Size(h), 16);
    heap.Resize(h, 16);  // the same size is no change
    EXPECT_EQ(heap.LastError(), 0);

    // Nested lock and restore: the inner restore keeps the outer lock.
    const xop::HandleState outer = heap.GetState(h);
    // A lock is a state and not a count: after this second Lock, putting back outer still leaves
    // the handle locked, and a single SetState with unlocked opens it.
    heap.Lock(h);
    heap.SetState(h, outer);
    EXPECT_TRUE(heap.IsLocked(h));
    heap.SetState(h, unlocked);
    EXPECT_FALSE(heap.IsLocked(h));

    // Growing from 16 to 24 keeps the old bytes and fills the 8 new ones with zeros.
    heap.Resize(h, 24);
    EXPECT_EQ(heap.LastError(), 0);
    EXPECT_EQ(heap.Size(h), 24);
    EXPECT_EQ(std::memcmp(*h, "0123456789abcdef\0\0\0\0\0\0\0\0", 24), 0);
    heap.Resize(h, 4);
    EXPECT_EQ(std::memcmp(*h, "0123", 4), 0);
    heap.DisposeHandle(h);
    EXPECT_EQ(heap.LiveHandles(), 0u);
    EXPECT_EQ(heap.LiveBytes(), 0u);
}

TEST(HandleHeap, ForeignAndDisposedHandlesAreRefused) {
    HandleHeap heap;
    char block[8] = {};
    // The address of master has the type of a handle but did not come from this heap.
    char* master = block;
    xop::Handle disposed = heap.NewHandle(4);
    heap.DisposeHandle(disposed);
    for (xop::Handle h : {static_cast<xop::Handle>(nullptr), &master, disposed}) {
        // 0 is also the state of an unlocked handle, as a size of 0 is that of an empty block, so
        // only LastError tells a refusal from a real answer.
        EXPECT_EQ(heap.GetState(h), 0);
        EXPECT_EQ(heap.LastError(), xop::kErrorNotAHandle);
        EXPECT_EQ(heap.Size(h), 0);
        EXPECT_EQ(heap.LastError(), xop::kErrorNotAHandle);
        // The unary plus turns each lambda into a plain function pointer, which gives the list one
        // element type to loop over.
        for (auto call : {+[](HandleHeap&p, xop::Handle x) { p.Lock(x); },
                          +[](HandleHeap&p, xop::Handle x) { p.MoveHigh(x); },
                          +[](HandleHeap&p, xop::Handle x) { p.Resize(x, 64); },
                          +[](HandleHeap&p, xop::Handle x) { p.SetState(x, xop::kHandleLocked); },
                          +[](HandleHeap&p, xop::Handle x) { p.DisposeHandle(x); }}) {
            call(heap, h);
            EXPECT_EQ(heap.LastError(), xop::kErrorNotAHandle);
        }
        EXPECT_FALSE(heap.IsHandle(h));
    }
    // The foreign pointer still holds its old value after MoveHigh, Resize and DisposeHandle were
    // tried on it.
    EXPECT_EQ(master, block);
    heap.DisposePointer(block);
    EXPECT_EQ(heap.LastError(), xop::kErrorNotAHandle);
    // Disposing a null pointer counts as success, unlike disposing a null handle above.
    heap.DisposePointer(nullptr);
    EXPECT_EQ(heap.LastError(), 0);
}

TEST(HandleHeap, MemoryRunsOutAtTheLimit) {
    HandleHeap heap;
    heap.SetLimit(100);
    xop::Ptr p = heap.NewPointer(60);
    ASSERT_NE(p, nullptr);
    // 60 bytes are in use, so 50 more would make 110 and pass the limit of 100; pointers and
    // handles draw on the same limit.
    EXPECT_EQ(heap.NewPointer(50), nullptr);
    EXPECT_EQ(heap.LastError(), xop::kErrorNoMemory);
    EXPECT_EQ(heap.NewHandle(50), nullptr);
    EXPECT_EQ(heap.LastError(), xop::kErrorNoMemory);
    xop::Handle h = heap.NewHandle(20);
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, "kept", 4);
    // Growing needs the new block beside the old one; when it fails nothing changes.
    heap.Resize(h, 30);
    // 60 + 20 bytes are live and the new block of 30 would make 110 for a moment, although only 90
    // would remain once the old block was gone.
    EXPECT_EQ(heap.LastError(), xop::kErrorNoMemory);
    EXPECT_EQ(heap.Size(h), 20);
    EXPECT_EQ(std::memcmp(*h, "kept", 4), 0);
    heap.DisposePointer(p);
    EXPECT_EQ(heap.LastError(), 0);
    // With the pointer gone, 20 + 30 = 50 fits, and 30 bytes stay live afterwards.
    heap.Resize(h, 30);
    EXPECT_EQ(heap.LastError(), 0);
    EXPECT_EQ(heap.LiveBytes(), 30u);
    // Negative sizes give no block, and Resize reports them as lack of memory.
    EXPECT_EQ(heap.NewPointer(-1), nullptr);
    EXPECT_EQ(heap.NewHandle(-1), nullptr);
    heap.Resize(h, -1);
    EXPECT_EQ(heap.LastError(), xop::kErrorNoMemory);
    // Empty blocks exist and can be dereferenced.
    xop::Handle empty = heap.NewHandle(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(*empty, nullptr);
    EXPECT_EQ(heap.Size(empty), 0);
    EXPECT_EQ(heap.LiveHandles(), 2u);
}

TEST(HandleHeap, ATakenBlockLeavesTheHeapWithItsContents) {
    HandleHeap heap;
    xop::Handle h = heap.NewHandle(8);
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, "lent out", 8);
    heap.Lock(h);
    // A locked block cannot be taken, and the refusal leaves the handle valid.
    EXPECT_EQ(heap.TakeBlock(h), nullptr);
    EXPECT_EQ(heap.LastError(), xop::kErrorHandleLocked);
    EXPECT_TRUE(heap.IsHandle(h));
    heap.SetState(h, 0);
    // Taking the block ends the handle and passes ownership to the caller, who releases the memory
    // with std::free.
    char* block = heap.TakeBlock(h);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, "lent out", 8), 0);
    EXPECT_FALSE(heap.IsHandle(h));
    EXPECT_EQ(heap.LiveHandles(), 0u);
    EXPECT_EQ(heap.LiveBytes(), 0u);
    EXPECT_EQ(heap.TakeBlock(h), nullptr);
    EXPECT_EQ(heap.LastError(), xop::kErrorNotAHandle);
    std::free(block);  // the heap's destructor must not free it again
}

TEST(HandleHeap, BlocksKeptInPlaceMoveOnlyToGrow) {
    HandleHeap heap;
    heap.KeepBlocksInPlace(true);
    xop::Handle h = heap.NewHandle(16);
    ASSERT_NE(h, nullptr);
    char* before = *h;
    // With blocks kept in place MoveHigh still reports success but leaves the address as it was.
    heap.MoveHigh(h);
    EXPECT_EQ(heap.LastError(), 0);
    EXPECT_EQ(*h, before);
    // The address is not compared here, because growing may still need another block.
    heap.Resize(h, 1024);
    EXPECT_EQ(heap.LastError(), 0);
    EXPECT_EQ(heap.Size(h), 1024);
}
