#pragma once
// std::fopen for the files users name or place: only a regular file is
// opened, and the open never waits. A FIFO, a device or a socket in the
// file's place would block the caller for as long as nobody writes or reads
// its other end; those are refused with kFileNotRegular as the last system
// error (a folder with the system's "is a folder" error).
#include <cstdint>
#include <cstdio>

namespace zyra::platform {

// mode as for std::fopen: "rb", "a", "w+", ...
std::FILE* FileOpen(const char* path, const char* mode);

// The error of a path that is not a regular file.
extern const uint32_t kFileNotRegular;

}  // namespace zyra::platform
