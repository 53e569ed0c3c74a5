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

}  // namespace zyra::platform
