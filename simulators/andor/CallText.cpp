/*
 * Builds the log text of one call piece by piece: the constructor opens the parenthesis, each
 * argument method adds one piece through Append, and Finish closes the text with the code. The
 * methods return the same object, so calls chain in argument order. Output pointers are read only
 * when the caller says they were written.
 */
#include "CallText.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace zyra::simulators::andor {

CallText& CallText::Append(const char* piece) {
    if (!first_) text_ += ", ";
    first_ = false;
    text_ += piece;
    return *this;
}

CallText& CallText::In(andor_i32 value) {
    return Append(std::to_string(value).c_str());
}
CallText& CallText::In(andor_u32 value) {
    return Append(std::to_string(value).c_str());
}

CallText& CallText::In(float value) {
    char piece[32];
    std::snprintf(piece, sizeof piece, "%g", value);
    return Append(piece);
}

CallText& CallText::Text(const char* value) {
    if (value == nullptr) return Append("null");
    return Append(("\"" + std::string(value) + "\"").c_str());
}

CallText& CallText::Buffer(const void* pixels) {
    return Append(pixels != nullptr ? "buffer" : "null");
}

template <typename Value>
CallText& CallText::Output(const Value* value, bool written, const char* format) {
    if (value == nullptr) return Append("null");
    if (!written) return Append("&?");
    char piece[40];
    std::snprintf(piece, sizeof piece, format, *value);
    return Append(piece);
}

CallText& CallText::Out(const andor_i32* value, bool written) {
    return Output(value, written, "&%" PRId32);
}
CallText& CallText::Out(const andor_u32* value, bool written) {
    return Output(value, written, "&%" PRIu32);
}

CallText& CallText::Out(const float* value, bool written) {
    return Output(value, written, "&%g");
}

// Limits are read as pairs, so the array must hold 2 * count values. A count of 2 with 1, 10, 21,
// 30 gives "[1-10 21-30]".
CallText& CallText::Tracks(andor_i32 count, const andor_i32* limits, bool read) {
    if (limits == nullptr) return Append("null");
    if (!read) return Append("[?]");
    std::string list = "[";
    char pair[32];
    for (andor_i32 i = 0; i < count; ++i) {
        std::snprintf(pair, sizeof pair, "%s%" PRId32 "-%" PRId32, i == 0 ? "" : " ", limits[2 * i],
                      limits[2 * i + 1]);
        list += pair;
    }
    return Append((list + "]").c_str());
}

CallText& CallText::Capabilities(const AndorCapabilities* capabilities, bool written) {
    if (capabilities == nullptr) return Append("null");
    andor_u32 words[ANDOR_CAPABILITIES_SIZE / 4];
    // Before the call has written the record only its first word is copied, and the other words
    // stay uninitialised; the loop below must use the same condition.
    std::memcpy(words, capabilities, written ? sizeof words : sizeof words[0]);
    char piece[16];
    std::string list = "{";
    // The first word prints in decimal and the rest in hex, so an unwritten record starting with
    // 48 gives "{48, ...}". The longest piece, ", 0x" with eight digits, takes 13 bytes with its
    // terminator.
    for (int i = 0; i < (written ? 12 : 1); ++i) {
        std::snprintf(piece, sizeof piece, i == 0 ? "%" PRIu32 : ", 0x%" PRIx32, words[i]);
        list += piece;
    }
    return Append((list + (written ? "}" : ", ...}")).c_str());
}

std::string CallText::Finish(andor_code code, bool injected) {
    char piece[40];
    std::snprintf(piece, sizeof piece, ") = %" PRIu32 "%s", code, injected ? " (injected)" : "");
    return text_ + piece;
}

}  // namespace zyra::simulators::andor
