#include "platform/StringTable.h"

#include <windows.h>

#include "platform/Seams.h"
#include "platform/Text.h"

namespace zyra::platform {
namespace {

// The image this code is linked into carries the string table (zyra.rc
// through windres), whether that is the module or a program.
HMODULE ResourceModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ResourceModule), &module);
    return module;
}

// The string in the image, not terminated there; 0 characters when missing.
size_t Find(uint32_t id, const wchar_t** text) {
    if (ShouldFail(SystemCall::StringLoad)) return 0;
    const wchar_t* found = nullptr;
    int length = LoadStringW(ResourceModule(), id, reinterpret_cast<LPWSTR>(&found), 0);
    if (length <= 0 || found == nullptr) {
        if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    *text = found;
    return static_cast<size_t>(length);
}

}  // namespace

size_t StringLoad(uint32_t id, wchar_t* buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) return 0;
    const wchar_t* text = nullptr;
    size_t length = Find(id, &text);
    size_t n = length < capacity - 1 ? length : capacity - 1;
    for (size_t i = 0; i < n; ++i) buffer[i] = text[i];
    buffer[n] = 0;
    return n;
}

size_t StringLoadAnsi(uint32_t id, char* buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) return 0;
    wchar_t wide[4096];
    if (StringLoad(id, wide, sizeof wide / sizeof wide[0]) == 0) {
        buffer[0] = 0;
        return 0;
    }
    return WideToAnsi(buffer, capacity, wide);
}

}  // namespace zyra::platform
