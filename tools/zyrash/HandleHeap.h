#pragma once
// The host's memory: relocatable handles with a lock bit, and plain blocks.
// An unlocked block really moves when it is moved high or resized, so a
// pointer kept across either is caught (by a sanitizer, or by wrong data);
// a locked one neither moves nor changes size. Every call leaves its outcome
// for MemError. Handles and blocks the heap did not make are refused, not
// dereferenced.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "host/HostInterface.h"

namespace zyra::zyrash {

class HandleHeap {
  public:
    HandleHeap() = default;
    HandleHeap(const HandleHeap&) = delete;
    HandleHeap& operator=(const HandleHeap&) = delete;
    ~HandleHeap();

    // A zero-filled handle of size bytes; 0 when memory is short.
    xop::Handle NewHandle(xop::HostCount size);
    void DisposeHandle(xop::Handle handle);
    bool IsHandle(xop::Handle handle) const;

    xop::HandleState GetState(xop::Handle handle);
    void SetState(xop::Handle handle, xop::HandleState state);
    void Lock(xop::Handle handle);
    void MoveHigh(xop::Handle handle);
    bool IsLocked(xop::Handle handle) const;
    xop::HostCount Size(xop::Handle handle);
    // New bytes are zero. Refused for a locked handle unless the size stays.
    void Resize(xop::Handle handle, xop::HostCount size);

    // Hands the block of an unlocked handle over to the caller, who releases
    // it with std::free; the handle is gone. None for a locked or unknown one.
    char* TakeBlock(xop::Handle handle);

    xop::Ptr NewPointer(xop::HostCount size);
    void DisposePointer(void* pointer);

    int32_t LastError() const { return lastError_; }

    // Live bytes the heap may hold at once; allocations beyond fail as a
    // real host's would when memory runs out.
    void SetLimit(size_t bytes) { limit_ = bytes; }
    // Moving a block high leaves it where it is, as a host with room to spare
    // does; by default every unlocked block moves, to catch stale pointers.
    void KeepBlocksInPlace(bool keep) { keepInPlace_ = keep; }
    size_t LiveBytes() const { return liveBytes_; }
    size_t LiveHandles() const { return handles_.size(); }
    size_t LivePointers() const { return pointers_.size(); }

  private:
    struct Block {
        char* data;  // first: the handle is the address of this field
        size_t size;
        bool locked;
    };

    Block* Find(xop::Handle handle);
    const Block* Find(xop::Handle handle) const;
    char* Allocate(size_t size);  // counts against the limit; 0 when refused
    void Release(char* data, size_t size);
    bool Relocate(Block& block, size_t size);

    std::unordered_map<xop::Handle, std::unique_ptr<Block>> handles_;
    std::unordered_map<void*, size_t> pointers_;
    size_t liveBytes_ = 0;
    size_t limit_ = SIZE_MAX;
    bool keepInPlace_ = false;
    int32_t lastError_ = xop::kErrorNone;
};

}  // namespace zyra::zyrash
