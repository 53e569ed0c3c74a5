#pragma once
// Fixed memory from the system (GlobalAlloc on Windows). Answers none when the
// system has no more; never throws.
#include <cstddef>

namespace zyra::platform {

void* SystemAlloc(size_t bytes);
void SystemFree(void* block);

// A movable block (GlobalAlloc with GMEM_MOVEABLE on Windows): its address is
// good only between a lock and the matching unlock; locks count.
struct MovableBlock;
// None when the system has no more.
MovableBlock* MovableAlloc(size_t bytes);
// The block's address, one more lock; none for no block.
void* MovableLock(MovableBlock* block);
// One lock less; whether the block is still locked.
bool MovableUnlock(MovableBlock* block);
size_t MovableSize(const MovableBlock* block);
void MovableFree(MovableBlock* block);

}  // namespace zyra::platform
