#include <gtest/gtest.h>

#include <cstring>

#include "core/BlockAllocator.h"
#include "core/ModuleObject.h"
#include "platform/Seams.h"

using zyra::BlockAllocator;

namespace {

constexpr size_t H = BlockAllocator::kHeaderSize;

const BlockAllocator::BlockHeader* HeaderOf(void* p) {
    return reinterpret_cast<const BlockAllocator::BlockHeader*>(static_cast<char*>(p) - H);
}

size_t FreeBlocks(const BlockAllocator& a, size_t* total = nullptr) {
    size_t n = 0, bytes = 0;
    for (auto* b = a.FreeListHead(); b; b = b->next) {
        ++n;
        bytes += b->length;
    }
    if (total) *total = bytes;
    return n;
}

}  // namespace

TEST(BlockAllocator, BlockLengths) {
    // With the 16-byte header of a 32-bit build: 1 and 48 bytes take one unit,
    // 49 bytes two. The rule is the same for the wider 64-bit header.
    struct Case {
        size_t request, length;
    } cases[] = {{1, 64}, {64 - H, 64}, {64 - H + 1, 128}, {0, 64}, {128 - H, 128}};
    for (const Case& c : cases) EXPECT_EQ(BlockAllocator::BlockLength(c.request), c.length) << c.request;
    if (sizeof(void*) == 4) {
        EXPECT_EQ(H, 16u);
    }
}

TEST(BlockAllocator, FirstAllocationIsTheRegionsLastUnit) {
    BlockAllocator a;
    void* p = a.Allocate(1);
    ASSERT_NE(p, nullptr);
    auto* region = a.FreeListHead();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->length, 65536u - 64);
    EXPECT_EQ(reinterpret_cast<const char*>(HeaderOf(p)), reinterpret_cast<const char*>(region) + 65536 - 64);
    EXPECT_EQ(HeaderOf(p)->type, BlockAllocator::kTypeAllocated);
    EXPECT_EQ(HeaderOf(p)->length, 64u);
    EXPECT_EQ(static_cast<unsigned char*>(p)[0], 0x80);
    a.Release(p);
    EXPECT_EQ(FreeBlocks(a), 1u);
    EXPECT_EQ(a.FreeListHead()->length, 65536u);
}

TEST(BlockAllocator, LargeRequestTakesALargerRegion) {
    BlockAllocator a;
    void* p = a.Allocate(70000);
    ASSERT_NE(p, nullptr);
    size_t total = 0;
    EXPECT_EQ(FreeBlocks(a, &total), 1u);
    EXPECT_EQ(total + HeaderOf(p)->length, 131072u);
    std::memset(p, 1, 70000);
    a.Release(p);
}

TEST(BlockAllocator, NeighboursMergeInEitherOrder) {
    for (bool forward : {true, false}) {
        BlockAllocator a;
        void* anchor = a.Allocate(10);  // keeps the region split
        void* x = a.Allocate(100);
        void* y = a.Allocate(100);
        ASSERT_EQ(static_cast<size_t>(static_cast<char*>(x) - static_cast<char*>(y)), BlockAllocator::BlockLength(100));
        size_t before = FreeBlocks(a);
        a.Release(forward ? x : y);
        a.Release(forward ? y : x);
        // x and y lie just below the anchor and merge with the free remainder.
        EXPECT_EQ(FreeBlocks(a), before);
        a.Release(anchor);
        EXPECT_EQ(FreeBlocks(a), 1u);
        EXPECT_EQ(a.FreeListHead()->length, 65536u);
    }
}

TEST(BlockAllocator, HoleInTheMiddleIsReusedFirstFit) {
    BlockAllocator a;
    void* top = a.Allocate(10);
    void* hole = a.Allocate(10);
    void* bottom = a.Allocate(10);
    a.Release(hole);
    EXPECT_EQ(FreeBlocks(a), 2u);
    // First fit walks from the lowest address: the remainder comes first.
    void* again = a.Allocate(10);
    EXPECT_NE(again, hole);
    a.Release(again);
    a.Release(top);
    a.Release(bottom);
    EXPECT_EQ(FreeBlocks(a), 1u);
}

TEST(BlockAllocator, SystemShortageAnswersNone) {
    zyra::platform::SeamGuard guard;
    BlockAllocator a;
    zyra::platform::FailCall(zyra::platform::SystemCall::MemoryAlloc, 12);
    EXPECT_EQ(a.Allocate(10), nullptr);
    EXPECT_EQ(a.FreeListHead(), nullptr);
    a.Release(nullptr);
    EXPECT_EQ(a.Allocate(size_t{0xFFFFFFFFu}), nullptr);
}

namespace {
struct Widget : zyra::ModuleObject {
    int value = 7;
};
}  // namespace

TEST(BlockAllocator, ModuleObjectsAnswerNoneInsteadOfThrowing) {
    Widget* w = new Widget;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->value, 7);
    delete w;
    zyra::platform::SeamGuard guard;
    // Big enough that no region already held can serve it.
    struct Huge : zyra::ModuleObject {
        char bytes[1 << 20];
    };
    zyra::platform::FailCall(zyra::platform::SystemCall::MemoryAlloc, 12);
    Huge* h = new Huge;
    EXPECT_EQ(h, nullptr);
}

using BlockAllocatorDeathTest = ::testing::Test;

TEST(BlockAllocatorDeathTest, CorruptionStopsWithTheBrokenInvariant) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            BlockAllocator a;
            void* p = a.Allocate(10);
            a.Release(p);
            a.Release(p);
        },
#if defined(_WIN32)
        // GoogleTest's simple expressions there: no classes, no alternatives.
        "target_block->type == MEMORY_BLOCK_TYPE_ALLOCATED, file Source/new, line \\d+");
#else
        // Under AddressSanitizer the poisoned free block is reported first.
        "target_block->type == MEMORY_BLOCK_TYPE_ALLOCATED, file Source/new, line [0-9]+|use-after-poison");
#endif
    EXPECT_DEATH(
        {
            BlockAllocator a;
            char* p = static_cast<char*>(a.Allocate(10));
            *reinterpret_cast<size_t*>(p - H) = 0;
            a.Release(p);
        },
        "target_block->signature == ~size_t\\(target_block\\)");
    EXPECT_DEATH(
        {
            BlockAllocator a;
            char* p = static_cast<char*>(a.Allocate(10));
            void* q = a.Allocate(10);
            // Forge the free remainder's signature, as a stray write would.
            auto* head = const_cast<BlockAllocator::BlockHeader*>(a.FreeListHead());
            head->signature = 1;
            a.Allocate(10);
            (void)p;
            (void)q;
        },
        "next_block->signature == ~size_t\\(next_block\\)");
}
