#pragma once
// What the system tells about a file (GetFileAttributesExA), and the system
// time in the form of file times: FILETIME values, 100-ns units since
// 1601-01-01 UTC.
#include <cstdint>

namespace zyra::platform {

enum FileAttribute : uint32_t {
    kFileAttributeReadOnly = 0x01,
    kFileAttributeDirectory = 0x10,
    kFileAttributeNormal = 0x80,
};

struct FileAttributeData {
    uint32_t attributes;
    uint32_t sizeHigh;
    uint32_t sizeLow;
    uint64_t creationTime;
    uint64_t lastAccessTime;
    uint64_t lastWriteTime;
};

// 0, or the system error number (then data is zero). path may use '\' or '/'.
uint32_t FileAttributesGet(const char* path, FileAttributeData* data);

// Whether path leads from the root of a file system (a drive on Windows).
bool PathIsFull(const char* path);

// Whether a file name has a folder part: a '\\' or '/' in it (on Windows
// also a drive), so it is not to be joined to another folder.
bool PathHasFolder(const char* path);

// GetSystemTimeAsFileTime.
uint64_t SystemTimeAsFileTime();

}  // namespace zyra::platform
