/*
 * Gives out aligned memory and builds movable blocks on it. A movable block is a small header that
 * owns its data; the data stays at one address here, so locking only counts and returns that
 * address.
 */
#include "platform/SystemMemory.h"

#include <cerrno>
#include <cstdlib>

#include "platform/Seams.h"

namespace zyra::platform {

void* SystemAlloc(size_t bytes) {
    if (ShouldFail(SystemCall::MemoryAlloc)) return nullptr;
    // 16-byte alignment keeps every carved block suitably aligned for SSE2.
    void* block = nullptr;
    // A request for 0 bytes takes 1, so null only means failure. The call returns its error
    // instead of setting errno, hence the assignment.
    if (posix_memalign(&block, 16, bytes == 0 ? 1 : bytes) != 0) {
        errno = ENOMEM;
        return nullptr;
    }
    return block;
}

void SystemFree(void* block) { std::free(block); }

struct MovableBlock {
    void* data;
    size_t size;
    unsigned locks;
};

MovableBlock* MovableAlloc(size_t bytes) {
    void* data = SystemAlloc(bytes);
    if (data == nullptr) return nullptr;
    auto* block = static_cast<MovableBlock*>(std::malloc(sizeof(MovableBlock)));
    if (block == nullptr) {
        SystemFree(data);
        errno = ENOMEM;
        return nullptr;
    }
    *block = {data, bytes, 0};
    return block;
}

void* MovableLock(MovableBlock* block) {
    if (block == nullptr) return nullptr;
    ++block->locks;
    return block->data;
}

// True while locks remain: after two locks the first unlock gives true, the second false.
bool MovableUnlock(MovableBlock* block) {
    if (block == nullptr || block->locks == 0) return false;
    return --block->locks > 0;
}

size_t MovableSize(const MovableBlock* block) { return block != nullptr ? block->size : 0; }

void MovableFree(MovableBlock* block) {
    if (block == nullptr) return;
    SystemFree(block->data);
    std::free(block);
}

}  // namespace zyra::platform
