#pragma once
// A library loaded at run time (LoadLibraryA / GetProcAddress / FreeLibrary).
// A path may use '\' or '/' between its pieces; a bare file name goes through
// the system loader's search path. Entry points are found by exported name.
#include <cstddef>

namespace zyra::platform {

// An entry point as found; callers cast it to its real function type.
using EntryPoint = void (*)();

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    // A library still loaded is unloaded.
    ~DynamicLibrary();

    // Loads path, unloading what this object held before. False with the last
    // system error set; LoadErrorText then tells why.
    bool Load(const char* path);
    bool Loaded() const { return handle_ != nullptr; }
    // None when the library exports no such name (or nothing is loaded).
    EntryPoint Find(const char* name) const;
    // False when nothing was loaded or the system refuses.
    bool Unload();

    // The loader's explanation of the calling thread's last failed Load.
    static size_t LoadErrorText(wchar_t* buffer, size_t capacity);

private:
    void* handle_ = nullptr;
};

}  // namespace zyra::platform
