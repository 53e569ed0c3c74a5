/*
 * Reads and changes the process's current directory; the setters return 0 or a Windows error code,
 * the getter a bool.
 */
#include "platform/WorkingDirectory.h"

#include <windows.h>

#include "platform/SystemMemory.h"
#include "platform/Text.h"

namespace zyra::platform {

bool WorkingDirectoryGet(wchar_t* buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) return false;
    buffer[0] = 0;
    DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(capacity), buffer);
    if (n == 0) return false;
    // Success returns the length without the terminator, a short buffer the size needed with it: a
    // path of 10 characters gives 10 at capacity 11, but 11 at capacity 10.
    if (n < capacity) return true;
    // The buffer is too small; the header promises the path cut to capacity.
    auto* whole = static_cast<wchar_t*>(SystemAlloc(n * sizeof(wchar_t)));
    if (whole == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    DWORD again = GetCurrentDirectoryW(n, whole);
    // Another thread may have switched to a longer directory between the two calls; whole then
    // holds no path to copy.
    const bool ok = again > 0 && again < n;
    if (ok) CopyWide(buffer, capacity, whole);
    SystemFree(whole);
    return ok;
}

uint32_t WorkingDirectorySet(const char* path) {
    if (path == nullptr || path[0] == 0) return ERROR_FILE_NOT_FOUND;
    return SetCurrentDirectoryA(path) ? 0 : GetLastError();
}

uint32_t WorkingDirectorySetWide(const wchar_t* path) {
    if (path == nullptr || path[0] == 0) return ERROR_FILE_NOT_FOUND;
    return SetCurrentDirectoryW(path) ? 0 : GetLastError();
}

}  // namespace zyra::platform
