#pragma once
// Fixed memory from the system (GlobalAlloc on Windows). Answers none when the
// system has no more; never throws.
#include <cstddef>

namespace zyra::platform {

void* SystemAlloc(size_t bytes);
void SystemFree(void* block);

}  // namespace zyra::platform
