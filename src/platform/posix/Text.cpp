/*
 * Rewrites Windows-style wide printf formats for glibc and converts between wide text and UTF-8.
 * FormatWideV runs the format through TranslateWideFormat into a stack buffer and prints with the
 * result, while the converters go character by character through EncodeUtf8 and DecodeUtf8.
 * FormatWideV and the converters that fill a buffer take its capacity in elements, terminator
 * included, and return the length without it; a null buffer or zero capacity gives 0.
 */
#include "platform/Text.h"

#include <cwchar>

namespace zyra::platform {
namespace {

// Longest format the module writes is well below this; longer ones are refused.
constexpr size_t kFormatScratch = 1024;

// Copies text without its terminator and advances out. end is the slot kept for the terminator, so
// reaching it is a failure, though part of text may already be written.
bool Put(wchar_t*& out, const wchar_t* end, const wchar_t* text) {
    for (; *text; ++text) {
        if (out >= end) return false;
        *out++ = *text;
    }
    return true;
}

}  // namespace

// In a wide format %s means wide text on Windows but narrow text in glibc. So %s becomes %ls, %S
// and %hs become %s, and %I64d becomes %lld. On false, out is left without a terminator.
bool TranslateWideFormat(const wchar_t* format, wchar_t* out, size_t capacity) {
    if (capacity == 0) return false;
    const wchar_t* end = out + capacity - 1;
    const wchar_t* p = format;
    while (*p) {
        if (*p != L'%') {
            if (out >= end) return false;
            *out++ = *p++;
            continue;
        }
        if (out >= end) return false;
        *out++ = *p++;
        if (*p == L'%') {
            if (out >= end) return false;
            *out++ = *p++;
            continue;
        }
        // Flags, width and precision pass through unchanged.
        while (*p && std::wcschr(L"-+ #0123456789.*", *p)) {
            if (out >= end) return false;
            *out++ = *p++;
        }
        bool ok = true;
        if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
            ok = Put(out, end, L"ll");
            p += 3;
        } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
            // The prefix is dropped, since int already has 32 bits: %I32d becomes %d.
            p += 3;
        } else if (p[0] == L'I') {
            ok = Put(out, end, L"z");
            ++p;
        } else if (p[0] == L'h' && (p[1] == L's' || p[1] == L'c')) {
            // Narrow string or character in a wide format: plain %s / %c here.
            ++p;
            if (out >= end) return false;
            *out++ = *p++;
            // The letter is final here; falling through to the tests below would turn it into %ls.
            continue;
        } else if (p[0] == L'l' && (p[1] == L's' || p[1] == L'c')) {
            ok = Put(out, end, L"l");
            ++p;
            if (!ok || out >= end) return false;
            *out++ = *p++;
            continue;
        }
        if (!ok) return false;
        // Letters not handled here, such as the d of %5d, are left for the outer loop, which
        // copies them as ordinary text.
        if (*p == L's' || *p == L'c') {
            ok = Put(out, end, L"l");
            if (!ok || out >= end) return false;
            *out++ = *p++;
        } else if (*p == L'S' || *p == L'C') {
            if (out >= end) return false;
            *out++ = (*p == L'S') ? L's' : L'c';
            ++p;
        }
    }
    *out = 0;
    return true;
}

size_t FormatWideV(wchar_t* buffer, size_t capacity, const wchar_t* format, va_list args) {
    if (buffer == nullptr || capacity == 0) return 0;
    wchar_t local[kFormatScratch];
    // A format that does not fit is refused whole, because a cut one could end inside a conversion
    // and no longer match args.
    if (!TranslateWideFormat(format, local, kFormatScratch)) {
        buffer[0] = 0;
        return 0;
    }
    // glibc leaves a cut text unterminated and answers -1; the forced last
    // character makes both outcomes the documented one.
    int n = std::vswprintf(buffer, capacity, local, args);
    buffer[capacity - 1] = 0;
    if (n < 0) return std::wcslen(buffer);
    return static_cast<size_t>(n) < capacity ? static_cast<size_t>(n) : capacity - 1;
}

namespace {

// Writes one to four bytes and no terminator, so out needs room for four. For example, 0x20AC
// takes the three-byte branch and gives E2 82 AC.
size_t EncodeUtf8(uint32_t c, char* out) {
    if (c >= 0xD800 && c <= 0xDFFF) c = L'?';
    if (c > 0x10FFFF) c = L'?';
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// Decodes one character; malformed input yields the byte itself as a
// Latin-1 character so that no text is ever dropped on the floor.
uint32_t DecodeUtf8(const unsigned char*& p) {
    unsigned char b = *p++;
    if (b < 0x80) return b;
    // The lead byte tells how many bytes follow; -1 marks a stray continuation byte. Bytes from
    // 0xF8 up land in the 2 case and are caught by the next test.
    int extra = (b >= 0xF0 && b < 0xF8) ? 3 : (b >= 0xE0) ? 2 : (b >= 0xC0) ? 1 : -1;
    if (extra < 0 || b >= 0xF8) return b;
    uint32_t c = b & (0x3F >> extra);
    // The following bytes are checked before p moves, so a bad one costs just the lead byte. A
    // terminator fails the test too, which keeps the read inside the text.
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) return b;
    }
    // For C3 A9, c starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    for (int i = 0; i < extra; ++i) c = (c << 6) | (*p++ & 0x3F);
    return c;
}

}  // namespace

size_t WideToAnsi(char* buffer, size_t capacity, const wchar_t* text) {
    if (buffer == nullptr || capacity == 0) return 0;
    size_t n = 0;
    if (text != nullptr) {
        for (; *text; ++text) {
            char bytes[4];
            size_t len = EncodeUtf8(static_cast<uint32_t>(*text), bytes);
            // Stops before a character that does not fit whole, so the output never ends inside a
            // UTF-8 sequence.
            if (n + len > capacity - 1) break;
            for (size_t i = 0; i < len; ++i) buffer[n++] = bytes[i];
        }
    }
    buffer[n] = 0;
    return n;
}

// Counts the bytes WideToAnsi writes when nothing is cut; a buffer needs one more for the
// terminator.
size_t AnsiLength(const wchar_t* text) {
    size_t n = 0;
    char bytes[4];
    for (; text && *text; ++text) n += EncodeUtf8(static_cast<uint32_t>(*text), bytes);
    return n;
}

size_t AnsiToWide(wchar_t* buffer, size_t capacity, const char* text) {
    if (buffer == nullptr || capacity == 0) return 0;
    size_t n = 0;
    if (text != nullptr) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
        while (*p && n + 1 < capacity) buffer[n++] = static_cast<wchar_t>(DecodeUtf8(p));
    }
    buffer[n] = 0;
    return n;
}

// The ANSI code page is UTF-8 here.
size_t Utf8ToWide(wchar_t* buffer, size_t capacity, const char* text) { return AnsiToWide(buffer, capacity, text); }

}  // namespace zyra::platform
