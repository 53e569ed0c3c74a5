#pragma once
// Test helpers shared by the XML tests: documents in each encoding, and
// 16-bit text made readable in failure messages.
#include <cstdio>
#include <string>
#include <string_view>

namespace zyra::XML::test {

enum class Encoding { UTF8, UTF16LE, UTF16BE };

inline const char* Name(Encoding encoding) {
    switch (encoding) {
        case Encoding::UTF8: return "UTF-8";
        case Encoding::UTF16LE: return "UTF-16LE";
        case Encoding::UTF16BE: return "UTF-16BE";
    }
    return "?";
}

// The bytes of text in `encoding`, optionally after a byte-order mark, with a
// zero character at the end unless told otherwise. UTF-8 takes each unit as
// a character of its own, as the reader does.
inline std::string Encode(std::u16string_view text, Encoding encoding, bool mark = false, bool terminate = true) {
    std::string out;
    auto put = [&](char16_t c) {
        switch (encoding) {
            case Encoding::UTF8:
                if (c < 0x80) {
                    out += static_cast<char>(c);
                } else if (c < 0x800) {
                    out += static_cast<char>(0xC0 | (c >> 6));
                    out += static_cast<char>(0x80 | (c & 0x3F));
                } else {
                    out += static_cast<char>(0xE0 | (c >> 12));
                    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (c & 0x3F));
                }
                break;
            case Encoding::UTF16LE:
                out += static_cast<char>(c & 0xFF);
                out += static_cast<char>(c >> 8);
                break;
            case Encoding::UTF16BE:
                out += static_cast<char>(c >> 8);
                out += static_cast<char>(c & 0xFF);
                break;
        }
    };
    if (mark) put(0xFEFF);
    for (char16_t c : text) put(c);
    if (terminate) {
        if (encoding == Encoding::UTF8) out += '\0';
        else out.append(2, '\0');
    }
    return out;
}

inline std::string Printable(const char16_t* text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) {
        if (*text >= 0x20 && *text < 0x7F) {
            out += static_cast<char>(*text);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(*text));
            out += hex;
        }
    }
    return out;
}

}  // namespace zyra::XML::test
