#include "platform/SystemError.h"

#include <windows.h>

namespace zyra::platform {

uint32_t LastErrorGet() { return GetLastError(); }

void LastErrorSet(uint32_t code) { SetLastError(code); }

bool SystemErrorText(uint32_t code, wchar_t* buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) return false;
    buffer[0] = 0;
    if (code == 0) return false;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                             static_cast<DWORD>(capacity), nullptr);
    if (n == 0) {
        buffer[0] = 0;
        return false;
    }
    // The system ends its texts with a line break, which the module's own
    // forms do not expect.
    while (n > 0 && (buffer[n - 1] == L'\n' || buffer[n - 1] == L'\r')) buffer[--n] = 0;
    return n > 0;
}

}  // namespace zyra::platform
