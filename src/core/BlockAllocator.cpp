/*
 * Serves memory from large regions taken from the system and recycles it through one free list.
 * Allocate searches that list from the front and cuts the block off the end of the first fit; when
 * nothing fits, it fetches a region, hands it to Insert and searches again. Release steps back to
 * the header in front of the memory, checks it and passes the block to Insert, which files it by
 * address and joins it to touching neighbours. Regions stay with the instance until its destructor
 * runs, even when all their blocks are free.
 */
#include "core/BlockAllocator.h"

#include <cstring>
#include <new>

#include "core/Assert.h"
#include "platform/SystemMemory.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZYRA_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define ZYRA_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define ZYRA_POISON(address, size) static_cast<void>(0)
#define ZYRA_UNPOISON(address, size) static_cast<void>(0)
#endif

namespace zyra {
namespace {

constexpr const char* kUnit = "Source/new";
using Header = BlockAllocator::BlockHeader;
// The names the assertion texts use.
constexpr uint32_t MEMORY_BLOCK_TYPE_FREE = BlockAllocator::kTypeFree;
constexpr uint32_t MEMORY_BLOCK_TYPE_ALLOCATED = BlockAllocator::kTypeAllocated;
constexpr uint32_t ALLOCATION_UNIT = BlockAllocator::kAllocationUnit;

// Ties a header to its own address, so one that was overwritten or copied elsewhere fails the
// signature checks in Allocate and Release.
size_t SignatureOf(const Header* block) { return ~reinterpret_cast<size_t>(block); }
char* EndOf(Header* block) { return reinterpret_cast<char*>(block) + block->length; }

// Under AddressSanitizer the bytes of free blocks behind their header are
// poisoned, so a use after release is reported even though the memory stays
// in our region.
void PoisonBody(Header* block) {
    ZYRA_POISON(reinterpret_cast<char*>(block) + BlockAllocator::kHeaderSize,
                block->length - BlockAllocator::kHeaderSize);
}

}  // namespace

BlockAllocator& BlockAllocator::Module() {
    // Never destroyed: objects may be released during static destruction.
    alignas(BlockAllocator) static unsigned char storage[sizeof(BlockAllocator)];
    // Placement new into static storage needs no heap, and a static pointer has no destructor to
    // run at exit.
    static BlockAllocator* allocator = new (storage) BlockAllocator;
    return *allocator;
}

// Gives back whole regions whatever is still allocated in them, so no memory of this instance may
// be used afterwards. The poison is lifted first because the system may hand out the same
// addresses again.
BlockAllocator::~BlockAllocator() {
    while (regions_ != nullptr) {
        Region* next = regions_->next;
        ZYRA_UNPOISON(regions_->memory, regions_->length);
        platform::SystemFree(regions_->memory);
        platform::SystemFree(regions_);
        regions_ = next;
    }
}

// Takes released blocks and fresh regions alike. With free blocks at 0x1000 and 0x1080, each 0x40
// long, inserting 0x1040 with length 0x40 first grows the block at 0x1000 to 0x80 and then, by
// absorbing the second, to 0xC0.
void BlockAllocator::Insert(Header* free_block, uint32_t length) {
    Header* previous_block = nullptr;
    Header* next_block = freeList_;
    while (next_block != nullptr && next_block < free_block) {
        previous_block = next_block;
        next_block = next_block->next;
    }
    free_block->type = kTypeFree;
    free_block->next = next_block;
    free_block->signature = SignatureOf(free_block);
    free_block->length = length;
    if (previous_block != nullptr) {
        char* previous_block_end = EndOf(previous_block);
        // A start before that end means the memory already lies inside a free block.
        ZYRA_ASSERT(reinterpret_cast<char*>(free_block) >= previous_block_end, kUnit);
        if (reinterpret_cast<char*>(free_block) == previous_block_end) {
            // The previous block already links to next_block, so only its length changes. Going on
            // with the merged block lets the test below join all three.
            previous_block->length += free_block->length;
            free_block = previous_block;
        } else {
            previous_block->next = free_block;
        }
    } else {
        freeList_ = free_block;
    }
    if (next_block != nullptr) {
        char* free_block_end = EndOf(free_block);
        ZYRA_ASSERT(reinterpret_cast<char*>(next_block) >= free_block_end, kUnit);
        if (reinterpret_cast<char*>(next_block) == free_block_end) {
            free_block->length += next_block->length;
            free_block->next = next_block->next;
        }
    }
    // Runs after both merges, so that absorbed headers are poisoned with the rest.
    PoisonBody(free_block);
}

void* BlockAllocator::Allocate(size_t bytes) {
    // Lengths are 32-bit; a request that cannot be described is simply refused.
    if (bytes > 0xFFFFFFFFu - 2 * kRegionUnit) return nullptr;
    // On a 64-bit build 100 bytes give 100 + 32 + 63 = 195, cut down to 192. A request of 0 still
    // takes one unit of 64.
    const size_t b = BlockLength(bytes);
    for (;;) {
        Header* previous = nullptr;
        for (Header* next_block = freeList_; next_block != nullptr; next_block = next_block->next) {
            ZYRA_ASSERT(next_block->type == MEMORY_BLOCK_TYPE_FREE, kUnit);
            ZYRA_ASSERT(next_block->signature == ~size_t(next_block), kUnit);
            if (next_block->length >= b) {
                // Carving from the end keeps the list order, so only a used-up
                // block has to be unlinked.
                next_block->length -= static_cast<uint32_t>(b);
                if (next_block->length == 0) {
                    if (previous != nullptr) {
                        previous->next = next_block->next;
                    } else {
                        freeList_ = next_block->next;
                    }
                }
                // For a used-up block the length is now 0 and this is next_block itself, so its
                // link had to be read before the new header overwrites it.
                auto* block = reinterpret_cast<Header*>(EndOf(next_block));
                ZYRA_UNPOISON(block, kHeaderSize + bytes);
                block->type = kTypeAllocated;
                block->length = static_cast<uint32_t>(b);
                block->next = nullptr;
                block->signature = SignatureOf(block);
                char* memory = reinterpret_cast<char*>(block) + kHeaderSize;
                std::memset(memory, 0x80, bytes);
                return memory;
            }
            previous = next_block;
        }
        // A block of 70080 bytes gives 135615 before the mask and a region of 131072. The limit at
        // the top keeps this sum within 32 bits.
        const size_t region = (b + kRegionUnit - 1) & ~size_t{kRegionUnit - 1};
        void* raw = platform::SystemAlloc(region);
        if (raw == nullptr) return nullptr;
        auto* record = static_cast<Region*>(platform::SystemAlloc(sizeof(Region)));
        if (record == nullptr) {
            // Without a record the destructor could not find the region, so it goes back at once.
            platform::SystemFree(raw);
            return nullptr;
        }
        *record = Region{raw, region, regions_};
        regions_ = record;
        // The region enters as one free block of at least b bytes, so the next pass finds a fit.
        Insert(static_cast<Header*>(raw), static_cast<uint32_t>(region));
    }
}

void BlockAllocator::Release(void* memory) {
    if (memory == nullptr) return;
    auto* target_block = reinterpret_cast<Header*>(static_cast<char*>(memory) - kHeaderSize);
    // Insert marks blocks free, so a second release stops here as long as the header has not been
    // reused.
    ZYRA_ASSERT(target_block->type == MEMORY_BLOCK_TYPE_ALLOCATED, kUnit);
    const uint32_t length = target_block->length;
    ZYRA_ASSERT(length >= ALLOCATION_UNIT, kUnit);
    ZYRA_ASSERT(target_block->signature == ~size_t(target_block), kUnit);
    Insert(target_block, length);
}

}  // namespace zyra
