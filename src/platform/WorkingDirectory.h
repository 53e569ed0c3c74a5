#pragma once
// The process's current directory (GetCurrentDirectoryW / SetCurrentDirectoryA).
// A vendor library that finds its files relative to the current directory is
// loaded and initialised with it switched to the library's folder.
#include <cstddef>
#include <cstdint>

namespace zyra::platform {

// The current directory, cut to capacity. False, with the last system error
// set, when the system cannot tell it.
bool WorkingDirectoryGet(wchar_t* buffer, size_t capacity);
// 0, or the system error code (2 for a missing folder). A path may use '\'
// or '/' between its pieces.
uint32_t WorkingDirectorySet(const char* path);
uint32_t WorkingDirectorySetWide(const wchar_t* path);

}  // namespace zyra::platform
