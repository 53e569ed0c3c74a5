#include "platform/FileOpen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zyra::platform {

const uint32_t kFileNotRegular = EINVAL;

std::FILE* FileOpen(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    const bool update = std::strchr(mode, '+') != nullptr;
    int flags = update ? O_RDWR : O_WRONLY;
    switch (mode[0]) {
        case 'r': flags = update ? O_RDWR : O_RDONLY; break;
        case 'w': flags |= O_CREAT | O_TRUNC; break;
        case 'a': flags |= O_CREAT | O_APPEND; break;
        default: errno = EINVAL; return nullptr;
    }
    // Without O_NONBLOCK a FIFO's open waits for its other end; the type is
    // known only once it is open. A regular file is not truncated before it
    // is known to be one.
    int descriptor = ::open(path, (flags & ~O_TRUNC) | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        // What a FIFO without a reader answers to a writer; never a regular file.
        if (errno == ENXIO) errno = static_cast<int>(kFileNotRegular);
        return nullptr;
    }
    struct stat info;
    int error = 0;
    if (fstat(descriptor, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : static_cast<int>(kFileNotRegular);
    } else if (fcntl(descriptor, F_SETFL, flags & O_APPEND) != 0 ||
               ((flags & O_TRUNC) != 0 && ftruncate(descriptor, 0) != 0)) {
        error = errno;
    }
    std::FILE* file = error == 0 ? fdopen(descriptor, mode) : nullptr;
    if (file == nullptr) {
        if (error == 0) error = errno;
        ::close(descriptor);
        errno = error;
    }
    return file;
}

}  // namespace zyra::platform
