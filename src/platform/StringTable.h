#pragma once
// The module's string table, built from resources/zyra.rc.
#include <cstddef>
#include <cstdint>

namespace zyra::platform {

struct StringTableEntry {
    uint32_t id;
    const wchar_t* text;
};

// Copies string id into buffer (truncated, terminated). Returns the number of
// characters, or 0 with an empty buffer and the last system error set when the
// string does not exist (as LoadString answers).
size_t StringLoad(uint32_t id, wchar_t* buffer, size_t capacity);
// The same in the host's 8-bit text.
size_t StringLoadAnsi(uint32_t id, char* buffer, size_t capacity);

}  // namespace zyra::platform
