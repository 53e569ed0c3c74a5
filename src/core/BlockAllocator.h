#pragma once
// The module's first-fit allocator: 64-byte units carved from 64 KiB regions,
// an address-ordered free list with neighbour merging, headers checked on
// every operation. Not locked: only the host thread allocates. Tests may
// run private instances; the module uses Module().
#include <cstddef>
#include <cstdint>

namespace zyra {

class BlockAllocator {
public:
    static constexpr uint32_t kAllocationUnit = 64;
    static constexpr uint32_t kRegionUnit = 65536;
    static constexpr uint32_t kTypeFree = 0x8080;
    static constexpr uint32_t kTypeAllocated = 0x8081;

    struct alignas(16) BlockHeader {
        size_t signature;  // ~address of the header itself
        uint32_t length;   // whole block, header included
        BlockHeader* next; // next free block (free blocks only)
        uint32_t type;
    };
    // 16 bytes on a 32-bit build; 32 on a 64-bit one (wider link and signature).
    static constexpr size_t kHeaderSize = sizeof(BlockHeader);

    // Block length used for a request of `bytes`.
    static constexpr size_t BlockLength(size_t bytes) {
        return (bytes + kHeaderSize + kAllocationUnit - 1) & ~size_t{kAllocationUnit - 1};
    }

    // The allocator behind the module's new and delete.
    static BlockAllocator& Module();

    BlockAllocator() = default;
    // A private instance gives its regions back; the module's instance lives
    // as long as the process and never does.
    ~BlockAllocator();
    BlockAllocator(const BlockAllocator&) = delete;
    BlockAllocator& operator=(const BlockAllocator&) = delete;

    // None when the system has no more memory; fresh memory reads 0x80.
    void* Allocate(size_t bytes);
    void Release(void* memory);

    // The free list as it stands, for tests.
    const BlockHeader* FreeListHead() const { return freeList_; }

private:
    void Insert(BlockHeader* block, uint32_t length);

    struct Region {
        void* memory;
        size_t length;
        Region* next;
    };

    BlockHeader* freeList_ = nullptr;
    Region* regions_ = nullptr;
};

}  // namespace zyra
