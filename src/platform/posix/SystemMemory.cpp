#include "platform/SystemMemory.h"

#include <cerrno>
#include <cstdlib>

#include "platform/Seams.h"

namespace zyra::platform {

void* SystemAlloc(size_t bytes) {
    if (ShouldFail(SystemCall::MemoryAlloc)) return nullptr;
    // 16-byte alignment keeps every carved block suitably aligned for SSE2.
    void* block = nullptr;
    if (posix_memalign(&block, 16, bytes == 0 ? 1 : bytes) != 0) {
        errno = ENOMEM;
        return nullptr;
    }
    return block;
}

void SystemFree(void* block) { std::free(block); }

}  // namespace zyra::platform
