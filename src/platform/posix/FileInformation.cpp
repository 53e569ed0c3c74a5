/*
 * Describes files and the current time in the Windows form: attribute bits, split sizes, and times
 * in 100-nanosecond steps since 1601. Both kinds of time go through FileTime, so they compare
 * directly.
 */
#include "platform/FileInformation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Folders.h"

namespace zyra::platform {
namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr uint64_t kEpochDifference = 11644473600ull;

uint64_t FileTime(const struct statx_timestamp& time) {
    // Earlier times would wrap round as unsigned, so they become 0. The start of 1970 gives
    // 116444736000000000.
    if (time.tv_sec < -static_cast<int64_t>(kEpochDifference)) return 0;
    return (static_cast<uint64_t>(time.tv_sec + static_cast<int64_t>(kEpochDifference))) * 10000000ull +
           time.tv_nsec / 100;
}

}  // namespace

uint32_t FileAttributesGet(const char* path, FileAttributeData* data) {
    // Cleared first, so a failed call leaves zeros.
    std::memset(data, 0, sizeof *data);
    if (path == nullptr || path[0] == 0) return ENOENT;
    char native[4096];
    // A cut path could name another file, so it is refused.
    if (std::snprintf(native, sizeof native, "%s", path) >= static_cast<int>(sizeof native)) return ENAMETOOLONG;
    NativeSeparators(native);
    struct statx status;
    if (statx(AT_FDCWD, native, 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) return static_cast<uint32_t>(errno);
    if (S_ISDIR(status.stx_mode)) data->attributes |= kFileAttributeDirectory;
    // Looks at the owner's write bit only, not at whether this process may write.
    if ((status.stx_mode & S_IWUSR) == 0) data->attributes |= kFileAttributeReadOnly;
    // Normal is set only when no other attribute is.
    if (data->attributes == 0) data->attributes = kFileAttributeNormal;
    // A file of 5368709120 bytes gives 1 here and 1073741824 in the low half.
    data->sizeHigh = static_cast<uint32_t>(status.stx_size >> 32);
    data->sizeLow = static_cast<uint32_t>(status.stx_size);
    // File systems that keep no birth time give the last change of the contents instead.
    data->creationTime = FileTime((status.stx_mask & STATX_BTIME) != 0 ? status.stx_btime : status.stx_mtime);
    data->lastAccessTime = FileTime(status.stx_atime);
    data->lastWriteTime = FileTime(status.stx_mtime);
    return 0;
}

bool PathIsFull(const char* path) { return path != nullptr && path[0] == '/'; }

bool PathHasFolder(const char* path) { return path != nullptr && std::strpbrk(path, "\\/") != nullptr; }

uint64_t SystemTimeAsFileTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    statx_timestamp time{};
    time.tv_sec = now.tv_sec;
    time.tv_nsec = static_cast<uint32_t>(now.tv_nsec);
    return FileTime(time);
}

}  // namespace zyra::platform
