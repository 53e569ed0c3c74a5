#pragma once
// The fuzzers' wide text: each input byte one character, and 0x01 escapes a
// raw 24-bit value, so surrogates and values beyond the code space reach the
// conversions too. Terminated.
#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<wchar_t> FuzzWideText(const uint8_t* data, size_t size) {
    std::vector<wchar_t> text;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0x01 && i + 3 < size) {
            text.push_back(static_cast<wchar_t>((data[i + 1] << 16) | (data[i + 2] << 8) | data[i + 3]));
            i += 3;
        } else {
            text.push_back(static_cast<wchar_t>(data[i]));
        }
    }
    text.push_back(0);
    return text;
}
