/*
 * Writes pointer arguments of a call as short text, with null for a null pointer and a mark in
 * place of memory the flag says not to read.
 */
#include "AndorCallText.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

namespace zyra::simulators::andor {

CallText& TracksAppend(CallText& text, andor_i32 count, const andor_i32* limits, bool read) {
    if (limits == nullptr) return text.Append("null");
    if (!read) return text.Append("[?]");
    std::string list = "[";
    char pair[32];
    for (andor_i32 i = 0; i < count; ++i) {
        // Limits 1, 100, 201, 300 with count 2 give [1-100 201-300]. Two full-width negative
        // numbers need 25 bytes with the terminator, which pair holds.
        std::snprintf(pair, sizeof pair, "%s%" PRId32 "-%" PRId32, i == 0 ? "" : " ", limits[2 * i],
                      limits[2 * i + 1]);
        list += pair;
    }
    return text.Append(list + "]");
}

CallText& CapabilitiesAppend(CallText& text, const AndorCapabilities* capabilities, bool written) {
    if (capabilities == nullptr) return text.Append("null");
    andor_u32 words[ANDOR_CAPABILITIES_SIZE / 4];
    // Without written, only the first word is copied and shown.
    std::memcpy(words, capabilities, written ? sizeof words : sizeof words[0]);
    char piece[16];
    std::string list = "{";
    for (int i = 0; i < (written ? 12 : 1); ++i) {
        std::snprintf(piece, sizeof piece, i == 0 ? "%" PRIu32 : ", 0x%" PRIx32, words[i]);
        list += piece;
    }
    return text.Append(list + (written ? "}" : ", ...}"));
}

}  // namespace zyra::simulators::andor
