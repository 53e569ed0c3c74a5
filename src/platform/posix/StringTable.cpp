/*
 * Looks up strings by numeric id in the kModuleStrings table and copies them out as wide or narrow
 * text. Both loaders go through Find and differ only in the final copy.
 */
#include "platform/StringTable.h"

#include <cerrno>

#include "platform/Seams.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

namespace zyra::platform {

extern const StringTableEntry kModuleStrings[];
extern const unsigned kModuleStringCount;

namespace {
// ERROR_RESOURCE_NAME_NOT_FOUND has no errno twin; ENOENT reads the same.
const wchar_t* Find(uint32_t id) {
    if (ShouldFail(SystemCall::StringLoad)) return nullptr;
    // A linear scan, so the first entry wins if an id occurs twice.
    for (unsigned i = 0; i < kModuleStringCount; ++i) {
        if (kModuleStrings[i].id == id) return kModuleStrings[i].text;
    }
    LastErrorSet(ENOENT);
    return nullptr;
}
}  // namespace

size_t StringLoad(uint32_t id, wchar_t* buffer, size_t capacity) {
    const wchar_t* text = Find(id);
    if (text == nullptr) {
        // A failed lookup leaves an empty string, so a caller that ignores the 0 result still has
        // terminated text.
        if (buffer && capacity) buffer[0] = 0;
        return 0;
    }
    return CopyWide(buffer, capacity, text);
}

size_t StringLoadAnsi(uint32_t id, char* buffer, size_t capacity) {
    const wchar_t* text = Find(id);
    if (text == nullptr) {
        if (buffer && capacity) buffer[0] = 0;
        return 0;
    }
    return WideToAnsi(buffer, capacity, text);
}

}  // namespace zyra::platform
