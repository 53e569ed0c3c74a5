#include "platform/InitializationFile.h"

#include <windows.h>

#include <string_view>
#include <vector>

#include "platform/common/IniNameList.h"

namespace zyra::platform {
namespace {

// The largest list or value the profile functions hand out.
constexpr DWORD kProfileMaximum = 32767;

// The system's list into whole names of the caller's buffer.
IniNames NamesCopy(const std::vector<char>& all, DWORD length, char* buffer, size_t capacity) {
    IniNameList list(buffer, capacity);
    for (DWORD at = 0; at < length && all[at] != 0;) {
        const std::string_view name(&all[at]);
        list.Add(name);
        at += static_cast<DWORD>(name.size()) + 1;
    }
    return list.Names();
}

bool KeyListed(const std::vector<char>& all, DWORD length, const char* key) {
    for (DWORD at = 0; at < length && all[at] != 0;) {
        const char* name = &all[at];
        if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name, -1, key, -1) == CSTR_EQUAL) return true;
        at += static_cast<DWORD>(std::string_view(name).size()) + 1;
    }
    return false;
}

}  // namespace

IniNames IniSectionNames(const char* path, char* buffer, size_t capacity) {
    std::vector<char> all(kProfileMaximum + 2, 0);
    const DWORD length = path != nullptr ? GetPrivateProfileSectionNamesA(all.data(), kProfileMaximum, path) : 0;
    return NamesCopy(all, length, buffer, capacity);
}

IniNames IniKeyNames(const char* path, const char* section, char* buffer, size_t capacity) {
    std::vector<char> all(kProfileMaximum + 2, 0);
    DWORD length = 0;
    if (path != nullptr && section != nullptr) {
        length = GetPrivateProfileStringA(section, nullptr, "", all.data(), kProfileMaximum, path);
    }
    return NamesCopy(all, length, buffer, capacity);
}

IniLookup IniValueGet(const char* path, const char* section, const char* key, char* value, size_t capacity) {
    if (value != nullptr && capacity > 0) value[0] = 0;
    if (path == nullptr || section == nullptr || key == nullptr) return IniLookup::KeyMissing;
    // The value alone cannot tell a missing key from an empty value: the
    // section's key list can.
    std::vector<char> all(kProfileMaximum + 2, 0);
    const DWORD length = GetPrivateProfileStringA(section, nullptr, "", all.data(), kProfileMaximum, path);
    if (!KeyListed(all, length, key)) return IniLookup::KeyMissing;
    const DWORD size = GetPrivateProfileStringA(section, key, "", all.data(), kProfileMaximum, path);
    return IniValueCopy(std::string_view(all.data(), size), value, capacity);
}

}  // namespace zyra::platform
