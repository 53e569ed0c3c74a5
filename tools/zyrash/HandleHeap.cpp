/*
 * Allocates zeroed blocks and keeps a table of them, so a handle or pointer it did not make is
 * found missing by lookup and not dereferenced. Allocate and Release keep liveBytes_ in step with
 * the blocks, and the limit is measured against that sum. The non-const Find also sets lastError_,
 * so methods built on it start from its verdict and overwrite it when they refuse.
 */
#include "HandleHeap.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace zyra::zyrash {

namespace {
// Beyond this a request is a fault of the caller, not a wish for memory.
constexpr size_t kLargestBlock = static_cast<size_t>(PTRDIFF_MAX) / 2;
}  // namespace

// Frees what is still in the tables. Blocks given away by TakeBlock are no longer there and stay
// with their new owner.
HandleHeap::~HandleHeap() {
    for (auto& [handle, block] : handles_) std::free(block->data);
    for (auto& [pointer, size] : pointers_) std::free(pointer);
}

// Compares by subtraction because liveBytes_ + size could overflow; the size > limit_ test before
// it keeps limit_ - size from wrapping. With a limit of 100 and 60 live bytes, a request for 40
// passes (60 > 60 is false) and one for 41 is refused.
char* HandleHeap::Allocate(size_t size) {
    if (size > kLargestBlock || size > limit_ || liveBytes_ > limit_ - size) return nullptr;
    // One byte at least, so *h of an empty handle is still a block.
    char* data = static_cast<char*>(std::calloc(size ? size : 1, 1));
    if (data) liveBytes_ += size;
    return data;
}

void HandleHeap::Release(char* data, size_t size) {
    std::free(data);
    liveBytes_ -= size;
}

HandleHeap::Block* HandleHeap::Find(xop::Handle handle) {
    auto found = handles_.find(handle);
    if (found == handles_.end()) {
        lastError_ = xop::kErrorNotAHandle;
        return nullptr;
    }
    lastError_ = xop::kErrorNone;
    return found->second.get();
}

// Unlike the other Find this leaves lastError_ alone, so IsHandle and IsLocked do not disturb the
// outcome of an earlier call.
const HandleHeap::Block* HandleHeap::Find(xop::Handle handle) const {
    auto found = handles_.find(handle);
    return found == handles_.end() ? nullptr : found->second.get();
}

xop::Handle HandleHeap::NewHandle(xop::HostCount size) {
    // Set in advance, so each early return below reports no memory, a negative size included.
    lastError_ = xop::kErrorNoMemory;
    if (size < 0) return nullptr;
    auto block = std::unique_ptr<Block>(new (std::nothrow) Block{nullptr, static_cast<size_t>(size), false});
    if (!block) return nullptr;
    char* data = Allocate(block->size);
    if (!data) return nullptr;
    block->data = data;
    // The handle points into the Block itself, which stays at its address when the unique_ptr
    // moves into the table.
    xop::Handle handle = &block->data;
    try {
        handles_.emplace(handle, std::move(block));
    } catch (const std::bad_alloc&) {
        // Block does not free its data when destroyed, so the bytes must be released here, through
        // the saved pointer since block may have been moved from.
        Release(data, static_cast<size_t>(size));
        return nullptr;
    }
    lastError_ = xop::kErrorNone;
    return handle;
}

void HandleHeap::DisposeHandle(xop::Handle handle) {
    auto found = handles_.find(handle);
    if (found == handles_.end()) {
        lastError_ = xop::kErrorNotAHandle;
        return;
    }
    // The size and data live in the entry, so they are used before it is erased. A lock does not
    // prevent disposal.
    Release(found->second->data, found->second->size);
    handles_.erase(found);
    lastError_ = xop::kErrorNone;
}

bool HandleHeap::IsHandle(xop::Handle handle) const {
    return Find(handle) != nullptr;
}

bool HandleHeap::IsLocked(xop::Handle handle) const {
    const Block* block = Find(handle);
    return block && block->locked;
}

xop::HandleState HandleHeap::GetState(xop::Handle handle) {
    const Block* block = Find(handle);
    return block && block->locked ? xop::kHandleLocked : 0;
}

void HandleHeap::SetState(xop::Handle handle, xop::HandleState state) {
    if (Block* block = Find(handle)) block->locked = (state & xop::kHandleLocked) != 0;
}

void HandleHeap::Lock(xop::Handle handle) {
    if (Block* block = Find(handle)) block->locked = true;
}

// Takes the new block before giving up the old, so a failure leaves the contents untouched, but
// both count against the limit for a moment: at a limit of 100, a 60-byte block cannot move to a
// second 60. Bytes past the old size are zero from Allocate.
bool HandleHeap::Relocate(Block& block, size_t size) {
    char* moved = Allocate(size);
    if (!moved) {
        lastError_ = xop::kErrorNoMemory;
        return false;
    }
    std::memcpy(moved, block.data, size < block.size ? size : block.size);
    Release(block.data, block.size);
    block.data = moved;
    block.size = size;
    return true;
}

void HandleHeap::MoveHigh(xop::Handle handle) {
    Block* block = Find(handle);
    if (!block) return;
    if (block->locked) {
        lastError_ = xop::kErrorHandleLocked;
        return;
    }
    if (keepInPlace_) return;
    Relocate(*block, block->size);  // when memory is short the block simply stays
}

xop::HostCount HandleHeap::Size(xop::Handle handle) {
    const Block* block = Find(handle);
    return block ? static_cast<xop::HostCount>(block->size) : 0;
}

void HandleHeap::Resize(xop::Handle handle, xop::HostCount size) {
    Block* block = Find(handle);
    if (!block) return;
    if (size < 0) {
        lastError_ = xop::kErrorNoMemory;
        return;
    }
    // Comes before the lock test, so asking a locked handle for the size it has succeeds.
    if (static_cast<size_t>(size) == block->size) return;
    if (block->locked) {
        lastError_ = xop::kErrorHandleLocked;
        return;
    }
    Relocate(*block, static_cast<size_t>(size));
}

char* HandleHeap::TakeBlock(xop::Handle handle) {
    Block* block = Find(handle);
    if (!block) return nullptr;
    if (block->locked) {
        lastError_ = xop::kErrorHandleLocked;
        return nullptr;
    }
    char* data = block->data;
    // Only the count goes down; the bytes are not freed, as the caller now owns them.
    liveBytes_ -= block->size;
    handles_.erase(handle);
    return data;
}

xop::Ptr HandleHeap::NewPointer(xop::HostCount size) {
    lastError_ = xop::kErrorNoMemory;
    if (size < 0) return nullptr;
    char* data = Allocate(static_cast<size_t>(size));
    if (!data) return nullptr;
    try {
        pointers_.emplace(data, static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        Release(data, static_cast<size_t>(size));
        return nullptr;
    }
    lastError_ = xop::kErrorNone;
    return data;
}

void HandleHeap::DisposePointer(void* pointer) {
    auto found = pointers_.find(pointer);
    if (found == pointers_.end()) {
        lastError_ = pointer ? xop::kErrorNotAHandle : xop::kErrorNone;  // disposing 0 is allowed
        return;
    }
    Release(static_cast<char*>(pointer), found->second);
    pointers_.erase(found);
    lastError_ = xop::kErrorNone;
}

}  // namespace zyra::zyrash
