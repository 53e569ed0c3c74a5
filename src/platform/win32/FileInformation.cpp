#include "platform/FileInformation.h"

#include <windows.h>

#include <cstring>

namespace zyra::platform {
namespace {

uint64_t FileTime(const FILETIME& time) {
    // Widened before the shift, which would be undefined on 32 bits: high 1 and low 5 give
    // 0x100000005.
    return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

}  // namespace

uint32_t FileAttributesGet(const char* path, FileAttributeData* data) {
    // Cleared first, so a failed call leaves zeros; data must not be null.
    std::memset(data, 0, sizeof *data);
    if (path == nullptr || path[0] == 0) return ERROR_FILE_NOT_FOUND;
    WIN32_FILE_ATTRIBUTE_DATA information;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &information)) return GetLastError();
    data->attributes = information.dwFileAttributes;
    data->sizeHigh = information.nFileSizeHigh;
    data->sizeLow = information.nFileSizeLow;
    data->creationTime = FileTime(information.ftCreationTime);
    data->lastAccessTime = FileTime(information.ftLastAccessTime);
    data->lastWriteTime = FileTime(information.ftLastWriteTime);
    return 0;
}

// A drive ("C:\", "C:/") or a UNC share ("\\server\share"); "C:file" is
// relative to that drive's current folder and "\file" to the current drive.
bool PathIsFull(const char* path) {
    if (path == nullptr) return false;
    auto separator = [](char c) { return c == '\\' || c == '/'; };
    const unsigned char letter = static_cast<unsigned char>(path[0]);
    // Setting 0x20 folds 'C' (0x43) to 'c' (0x63). The tests stop at the first mismatch, so a
    // short path is not read past its terminator.
    if (((letter | 0x20) >= 'a' && (letter | 0x20) <= 'z') && path[1] == ':' && separator(path[2])) return true;
    return separator(path[0]) && separator(path[1]);
}

bool PathHasFolder(const char* path) {
    if (path == nullptr) return false;
    const unsigned char letter = static_cast<unsigned char>(path[0]);
    if (((letter | 0x20) >= 'a' && (letter | 0x20) <= 'z') && path[1] == ':') return true;
    return std::strpbrk(path, "\\/") != nullptr;
}

uint64_t SystemTimeAsFileTime() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return FileTime(now);
}

}  // namespace zyra::platform
