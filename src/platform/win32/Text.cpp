#include "platform/Text.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

namespace zyra::platform {

// The module's formats follow the system's own wide convention (%s wide,
// %S and %hs narrow, %Id), which the C runtime's _vsnwprintf speaks as is.
size_t FormatWideV(wchar_t* buffer, size_t capacity, const wchar_t* format, va_list args) {
    if (buffer == nullptr || capacity == 0) return 0;
    int n = _vsnwprintf(buffer, capacity, format, args);
    buffer[capacity - 1] = 0;
    if (n < 0) return std::wcslen(buffer);
    return static_cast<size_t>(n) < capacity ? static_cast<size_t>(n) : capacity - 1;
}

namespace {

// Converts into buffer, cut at a character boundary so no partial
// multi-byte or surrogate sequence is left behind.
size_t Narrow(char* buffer, size_t capacity, const wchar_t* text) {
    size_t length = std::wcslen(text);
    while (length > 0) {
        int n = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), buffer,
                                    static_cast<int>(capacity - 1), nullptr, nullptr);
        if (n > 0) return static_cast<size_t>(n);
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return 0;
        // Too long: drop characters until it fits, keeping surrogate pairs whole.
        length = length > capacity ? capacity : length - 1;
        if (length > 0 && IS_HIGH_SURROGATE(text[length - 1])) --length;
    }
    return 0;
}

}  // namespace

size_t WideToAnsi(char* buffer, size_t capacity, const wchar_t* text) {
    if (buffer == nullptr || capacity == 0) return 0;
    size_t n = (text != nullptr && *text) ? Narrow(buffer, capacity, text) : 0;
    buffer[n] = 0;
    return n;
}

size_t AnsiLength(const wchar_t* text) {
    if (text == nullptr || *text == 0) return 0;
    int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    return n > 0 ? static_cast<size_t>(n - 1) : 0;
}

namespace {

size_t Widen(unsigned codePage, wchar_t* buffer, size_t capacity, const char* text) {
    if (buffer == nullptr || capacity == 0) return 0;
    size_t n = 0;
    if (text != nullptr && *text) {
        size_t length = std::strlen(text);
        while (length > 0) {
            int done = MultiByteToWideChar(codePage, 0, text, static_cast<int>(length), buffer,
                                           static_cast<int>(capacity - 1));
            if (done > 0) {
                n = static_cast<size_t>(done);
                break;
            }
            if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
            // Too long: drop bytes until it fits, never inside a character.
            length = length > capacity ? capacity - 1 : length - 1;
            if (codePage == CP_UTF8) {
                while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
            } else {
                while (length > 0 && IsDBCSLeadByte(static_cast<BYTE>(text[length - 1])) &&
                       (length < 2 || !IsDBCSLeadByte(static_cast<BYTE>(text[length - 2]))))
                    --length;
            }
        }
    }
    buffer[n] = 0;
    return n;
}

}  // namespace

size_t AnsiToWide(wchar_t* buffer, size_t capacity, const char* text) { return Widen(CP_ACP, buffer, capacity, text); }

size_t Utf8ToWide(wchar_t* buffer, size_t capacity, const char* text) { return Widen(CP_UTF8, buffer, capacity, text); }

}  // namespace zyra::platform
