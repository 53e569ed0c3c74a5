/*
 * Keeps the last error in errno itself, so it is per thread and a later library call may overwrite
 * it. SystemErrorText turns such a code into wide text.
 */
#include "platform/SystemError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Text.h"

namespace zyra::platform {

uint32_t LastErrorGet() { return static_cast<uint32_t>(errno); }

void LastErrorSet(uint32_t code) { errno = static_cast<int>(code); }

bool SystemErrorText(uint32_t code, wchar_t* buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) return false;
    buffer[0] = 0;
    if (code == 0) return false;
    char text[256];
    // GNU strerror_r answers a pointer that may or may not be text.
    const char* message = strerror_r(static_cast<int>(code), text, sizeof text);
    // An unlisted code yields "Unknown error" plus its number, which counts as having no text; 13
    // is the length of that prefix.
    if (message == nullptr || std::strncmp(message, "Unknown error", 13) == 0) return false;
    AnsiToWide(buffer, capacity, message);
    return buffer[0] != 0;
}

}  // namespace zyra::platform
