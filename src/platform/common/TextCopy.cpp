/*
 * Formats and copies wide text into buffers the caller owns.
 */
#include "platform/Text.h"

#include <cstdarg>

namespace zyra::platform {

size_t FormatWide(wchar_t* buffer, size_t capacity, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    size_t n = FormatWideV(buffer, capacity, format, args);
    va_end(args);
    return n;
}

// Cuts to capacity - 1 characters and always ends with a zero: "hello" at capacity 4 gives "hel"
// and returns 3.
size_t CopyWide(wchar_t* buffer, size_t capacity, const wchar_t* text) {
    if (buffer == nullptr || capacity == 0) return 0;
    size_t i = 0;
    if (text != nullptr) {
        for (; i + 1 < capacity && text[i]; ++i) buffer[i] = text[i];
    }
    buffer[i] = 0;
    return i;
}

}  // namespace zyra::platform
