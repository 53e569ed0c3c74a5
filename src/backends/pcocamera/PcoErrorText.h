#pragma once
// Error texts of PCO libraries whose codes carry a device, a layer and an
// index (bits 16-23, 12-15 and 0-11) with warning and common flags (bits 30
// and 29): a table per layer of fixed size, entry 0 "No error.". Entries
// without a published text of ours are null and read as a neutral text.
#include <cstddef>
#include <cstdint>

namespace zyra {

struct PcoErrorTable {
    const char* const* texts;
    int count;

    // The entry's text, or the neutral text when it has none; "Error code
    // out of range." beyond the table.
    const char* At(int index) const;
};

// The SC2 libraries' text for code, into a narrow buffer: nothing below 40
// characters, "No error." for 0, else "<layer> error|warning <hex> at device
// '<device>': <message>", or "Error buffer too short. err: <hex>".
void PcoErrorTextCompose(int32_t code, char* buffer, size_t capacity);

}  // namespace zyra
