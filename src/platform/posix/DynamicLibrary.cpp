/*
 * Loads a shared library with dlopen, looks up its symbols and keeps the reason when a load fails.
 * An object holds at most one handle: Load drops the old one before trying the new, and the
 * destructor drops the last. The reason is kept per thread, so LoadErrorText has to be called on
 * the thread whose load failed, before another failed load there replaces it.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/FileOpen.h"
#include "platform/Seams.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

namespace zyra::platform {
namespace {

thread_local char t_loadError[512];

bool LoadFailed(uint32_t error, const char* why) {
    std::snprintf(t_loadError, sizeof t_loadError, "%s", why ? why : "");
    LastErrorSet(error);
    return false;
}

}  // namespace

DynamicLibrary::~DynamicLibrary() { Unload(); }

bool DynamicLibrary::Load(const char* path) {
    Unload();
    if (ShouldFail(SystemCall::LibraryLoad)) {
        uint32_t error = LastErrorGet();
        return LoadFailed(error, std::strerror(static_cast<int>(error)));
    }
    if (path == nullptr || path[0] == 0) return LoadFailed(EINVAL, "No library name");
    // Registry directories are written the Windows way; a doubled separator
    // (from a directory that ends in one) is harmless here.
    char native[PATH_MAX];
    size_t length = std::strlen(path);
    if (length >= sizeof native) return LoadFailed(ENAMETOOLONG, std::strerror(ENAMETOOLONG));
    for (size_t i = 0; i <= length; ++i) native[i] = path[i] == '\\' ? '/' : path[i];

    // The loader's open waits forever on a FIFO in the library's place.
    struct stat info;
    // A name without a separator skips this check, because dlopen looks for it along the library
    // search path and not in the current directory.
    if (std::strchr(native, '/') != nullptr && stat(native, &info) == 0 && !S_ISREG(info.st_mode)) {
        char why[512];
        std::snprintf(why, sizeof why, "%.480s: not a regular file", native);
        return LoadFailed(S_ISDIR(info.st_mode) ? EISDIR : kFileNotRegular, why);
    }
    handle_ = dlopen(native, RTLD_NOW | RTLD_LOCAL);
    if (handle_ != nullptr) return true;
    const char* why = dlerror();
    // dlopen leaves no error number; tell a missing file from a bad library.
    bool bare = std::strchr(native, '/') == nullptr;
    // A bare name was searched for in several places, so there is no one path whose existence
    // could be tested.
    uint32_t error = bare ? ELIBACC : (access(native, F_OK) != 0 ? static_cast<uint32_t>(errno) : ELIBBAD);
    return LoadFailed(error, why);
}

EntryPoint DynamicLibrary::Find(const char* name) const {
    if (handle_ == nullptr || name == nullptr) return nullptr;
    void* address = dlsym(handle_, name);
    EntryPoint entry;
    static_assert(sizeof entry == sizeof address);
    // Copied byte by byte because C++ does not guarantee a cast from an object pointer to a
    // function pointer; the assertion above keeps the sizes equal.
    std::memcpy(&entry, &address, sizeof entry);
    return entry;
}

bool DynamicLibrary::Unload() {
    if (handle_ == nullptr) return false;
    int result = dlclose(handle_);
    handle_ = nullptr;
    if (result != 0) {
        LastErrorSet(ELIBBAD);
        return false;
    }
    return true;
}

size_t DynamicLibrary::LoadErrorText(wchar_t* buffer, size_t capacity) { return AnsiToWide(buffer, capacity, t_loadError); }

}  // namespace zyra::platform
