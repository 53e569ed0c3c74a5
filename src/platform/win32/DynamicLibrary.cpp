/*
 * Loads a DLL into the object and hands out the addresses of its exports. The object owns one
 * module handle, freed by Unload, by the next Load and by the destructor, so addresses from Find
 * hold only while the library stays loaded. Load keeps its error per thread: LoadErrorText must
 * run on the thread whose Load failed.
 */
#include "platform/DynamicLibrary.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "platform/Seams.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

namespace zyra::platform {
namespace {

// The system error of the thread's last failed Load; its text is made on demand.
thread_local DWORD t_loadError = 0;

bool LoadFailed(DWORD error) {
    t_loadError = error;
    SetLastError(error);
    return false;
}

}  // namespace

DynamicLibrary::~DynamicLibrary() { Unload(); }

bool DynamicLibrary::Load(const char* path) {
    Unload();
    if (ShouldFail(SystemCall::LibraryLoad)) return LoadFailed(GetLastError());
    if (path == nullptr || path[0] == 0) return LoadFailed(ERROR_INVALID_PARAMETER);
    char native[4096];
    size_t length = std::strlen(path);
    // The terminator needs room too: 4095 characters fit, 4096 are refused.
    if (length >= sizeof native) return LoadFailed(ERROR_FILENAME_EXCED_RANGE);
    for (size_t i = 0; i <= length; ++i) native[i] = path[i] == '/' ? '\\' : path[i];

    // A library the host cannot load must not stop it with a system dialog.
    DWORD previous = 0;
    BOOL quiet = SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous);
    HMODULE module = LoadLibraryA(native);
    // Read before the error mode is restored, as that call may change the last error.
    DWORD error = module == nullptr ? GetLastError() : 0;
    if (quiet) SetThreadErrorMode(previous, nullptr);
    if (module == nullptr) return LoadFailed(error != 0 ? error : ERROR_MOD_NOT_FOUND);
    handle_ = module;
    return true;
}

EntryPoint DynamicLibrary::Find(const char* name) const {
    if (handle_ == nullptr || name == nullptr) return nullptr;
    FARPROC address = GetProcAddress(static_cast<HMODULE>(handle_), name);
    EntryPoint entry;
    static_assert(sizeof entry == sizeof address);
    // Copies the pointer's bits between the two function pointer types; a missing export stays
    // null.
    std::memcpy(&entry, &address, sizeof entry);
    return entry;
}

bool DynamicLibrary::Unload() {
    if (handle_ == nullptr) return false;
    BOOL freed = FreeLibrary(static_cast<HMODULE>(handle_));
    // Cleared even if FreeLibrary failed, so that a second Unload does not free the handle again.
    handle_ = nullptr;
    return freed != 0;
}

size_t DynamicLibrary::LoadErrorText(wchar_t* buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) return 0;
    buffer[0] = 0;
    if (t_loadError == 0) return 0;
    if (!SystemErrorText(t_loadError, buffer, capacity)) {
        FormatWide(buffer, capacity, L"System error %Iu", static_cast<uintptr_t>(t_loadError));
    }
    return std::wcslen(buffer);
}

}  // namespace zyra::platform
