#include "platform/FileOpen.h"

#include <io.h>
#include <windows.h>

#include <cerrno>

namespace zyra::platform {

const uint32_t kFileNotRegular = ERROR_BAD_FILE_TYPE;

// A path in a folder cannot be a pipe here, but a device name (CON, COM1, ...)
// opens a device wherever it stands.
std::FILE* FileOpen(const char* path, const char* mode) {
    std::FILE* file = std::fopen(path, mode);
    if (file == nullptr) return nullptr;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        std::fclose(file);
        SetLastError(kFileNotRegular);
        errno = EINVAL;
        return nullptr;
    }
    return file;
}

}  // namespace zyra::platform
