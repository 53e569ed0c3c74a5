#include "platform/SystemMemory.h"

#include <windows.h>

#include <malloc.h>

#include "platform/Seams.h"

namespace zyra::platform {

void* SystemAlloc(size_t bytes) {
    if (ShouldFail(SystemCall::MemoryAlloc)) return nullptr;
    // 16-byte alignment keeps every carved block suitably aligned for SSE2.
    void* block = _aligned_malloc(bytes == 0 ? 1 : bytes, 16);
    if (block == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return block;
}

void SystemFree(void* block) { _aligned_free(block); }

// The handle is the block.
MovableBlock* MovableAlloc(size_t bytes) {
    if (ShouldFail(SystemCall::MemoryAlloc)) return nullptr;
    return reinterpret_cast<MovableBlock*>(GlobalAlloc(GMEM_MOVEABLE, bytes == 0 ? 1 : bytes));
}

void* MovableLock(MovableBlock* block) {
    return block != nullptr ? GlobalLock(reinterpret_cast<HGLOBAL>(block)) : nullptr;
}

bool MovableUnlock(MovableBlock* block) {
    return block != nullptr && GlobalUnlock(reinterpret_cast<HGLOBAL>(block)) != 0;
}

size_t MovableSize(const MovableBlock* block) {
    return block != nullptr ? GlobalSize(reinterpret_cast<HGLOBAL>(const_cast<MovableBlock*>(block))) : 0;
}

void MovableFree(MovableBlock* block) {
    if (block != nullptr) GlobalFree(reinterpret_cast<HGLOBAL>(block));
}

}  // namespace zyra::platform
