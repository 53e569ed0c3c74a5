/*
 * Reads and changes the process's working directory, taking Windows-style paths and reporting
 * Windows-style codes. Both setters end in ChangeTo, the wide one after a conversion to UTF-8. The
 * directory belongs to the whole process, so a change affects relative paths on all threads.
 */
#include "platform/WorkingDirectory.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/SystemError.h"
#include "platform/Text.h"

namespace zyra::platform {
namespace {

// ENOENT is the Windows ERROR_FILE_NOT_FOUND (2) already; ENOTDIR stands for
// ERROR_PATH_NOT_FOUND (3), as a file in place of a folder is there.
uint32_t WindowsCodeOf(int error) { return error == ENOTDIR ? 3u : static_cast<uint32_t>(error); }

uint32_t ChangeTo(const char* path) {
    if (path == nullptr || path[0] == 0) return ENOENT;
    char native[PATH_MAX];
    const size_t length = std::strlen(path);
    // Equal is too long as well, since the terminator needs a place.
    if (length >= sizeof native) return ENAMETOOLONG;
    // Runs through the terminator, so native ends properly; data\maps becomes data/maps.
    for (size_t i = 0; i <= length; ++i) native[i] = path[i] == '\\' ? '/' : path[i];
    if (chdir(native) == 0) return 0;
    // Taken at once, before another call can change errno.
    const uint32_t code = WindowsCodeOf(errno);
    LastErrorSet(code);
    return code;
}

}  // namespace

bool WorkingDirectoryGet(wchar_t* buffer, size_t capacity) {
    char path[PATH_MAX];
    if (getcwd(path, sizeof path) == nullptr) {
        LastErrorSet(static_cast<uint32_t>(errno));
        return false;
    }
    AnsiToWide(buffer, capacity, path);
    return true;
}

uint32_t WorkingDirectorySet(const char* path) { return ChangeTo(path); }

uint32_t WorkingDirectorySetWide(const wchar_t* path) {
    char narrow[PATH_MAX];
    WideToAnsi(narrow, sizeof narrow, path != nullptr ? path : L"");
    return ChangeTo(narrow);
}

}  // namespace zyra::platform
