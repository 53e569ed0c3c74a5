#pragma once
// Bounded wide-text formatting and conversion between wide and 8-bit text.
//
// Formats are written once, in the Windows convention the module's messages
// use: in a wide format "%s" takes a wide string, "%S"/"%hs" a narrow one,
// "%c" a wide character, "%Id"/"%Iu"/"%Ix" a pointer-sized integer and
// "%I64d"/"%I64u" a 64-bit one. The helpers translate that to the local C
// library, so callers never spell the platform differences.
#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace zyra::platform {

// Formats into buffer[capacity]. Output longer than capacity - 1 characters is
// cut; buffer[capacity - 1] is always 0 afterwards (when capacity > 0). Returns
// the number of characters written before the terminator.
size_t FormatWide(wchar_t* buffer, size_t capacity, const wchar_t* format, ...);
size_t FormatWideV(wchar_t* buffer, size_t capacity, const wchar_t* format, va_list args);

// Copies at most capacity - 1 characters and terminates. Returns characters copied.
size_t CopyWide(wchar_t* buffer, size_t capacity, const wchar_t* text);

// Wide text to the host's 8-bit text (the ANSI code page; UTF-8 here) and back.
// Both cut at a character boundary to fit capacity - 1 units and terminate.
// They return the number of units written before the terminator.
size_t WideToAnsi(char* buffer, size_t capacity, const wchar_t* text);
size_t AnsiToWide(wchar_t* buffer, size_t capacity, const char* text);
// UTF-8 text (the encoding a byte-order mark declares, whatever the code
// page), cut and terminated as AnsiToWide.
size_t Utf8ToWide(wchar_t* buffer, size_t capacity, const char* text);
// Bytes that WideToAnsi needs for text, terminator excluded.
size_t AnsiLength(const wchar_t* text);

// Rewrites a Windows-convention wide format for the local wide printf family.
// Exposed for tests; returns false when the result would not fit.
bool TranslateWideFormat(const wchar_t* format, wchar_t* out, size_t capacity);

}  // namespace zyra::platform
