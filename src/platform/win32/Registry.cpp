#include "platform/Registry.h"

#include <windows.h>

#include <cstring>
#include <new>
#include <string>

#include "platform/Seams.h"
#include "platform/SystemInformation.h"

namespace zyra::platform {
namespace {

// A key handle is the system's own: nothing to allocate, nothing to lose.
HKEY Native(RegistryKey key) { return reinterpret_cast<HKEY>(key); }
RegistryKey Ours(HKEY key) { return reinterpret_cast<RegistryKey>(key); }

bool Predefined(RegistryKey key) {
    auto value = reinterpret_cast<uintptr_t>(key);
    return value >= reinterpret_cast<uintptr_t>(HKEY_CLASSES_ROOT) &&
           value <= reinterpret_cast<uintptr_t>(HKEY_CURRENT_USER_LOCAL_SETTINGS);
}

// The registry calls answer their error without setting the thread's last
// error; the platform's callers expect both.
uint32_t Answer(LONG result) {
    auto error = static_cast<uint32_t>(result);
    if (error != ERROR_SUCCESS) SetLastError(error);
    return error;
}

// The seams leave their error as the last error.
uint32_t Seamed() { return static_cast<uint32_t>(GetLastError()); }

// Only the view bits of an access mask, for the calls that take nothing else.
REGSAM ViewOf(uint32_t view) { return view & (KEY_WOW64_64KEY | KEY_WOW64_32KEY); }

const char* OrEmpty(const char* text) { return text ? text : ""; }

uint32_t TreeDelete(HKEY parent, const char* subKey, REGSAM view) {
    HKEY key = nullptr;
    LONG result = RegOpenKeyExA(parent, subKey, 0, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | DELETE | view, &key);
    if (result != ERROR_SUCCESS) return static_cast<uint32_t>(result);
    // Always the first subkey: each deletion moves the next one to the front.
    char name[kRegistryKeyNameMax + 1];
    while (result == ERROR_SUCCESS) {
        DWORD length = sizeof name;
        result = RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_SUCCESS) result = static_cast<LONG>(TreeDelete(key, name, view));
    }
    RegCloseKey(key);
    if (result != ERROR_NO_MORE_ITEMS) return static_cast<uint32_t>(result);
    return static_cast<uint32_t>(RegDeleteKeyExA(parent, subKey, view, 0));
}

}  // namespace

RegistryKey RegistryLocalMachine() { return Ours(HKEY_LOCAL_MACHINE); }

uint32_t RegistryKeyOpen(RegistryKey parent, const char* subKey, uint32_t access, RegistryKey* key) {
    if (ShouldFail(SystemCall::RegistryOpen)) return Seamed();
    if (key == nullptr || parent == nullptr) return Answer(ERROR_INVALID_PARAMETER);
    *key = nullptr;
    HKEY opened = nullptr;
    LONG result = RegOpenKeyExA(Native(parent), OrEmpty(subKey), 0, access, &opened);
    if (result == ERROR_SUCCESS) *key = Ours(opened);
    return Answer(result);
}

uint32_t RegistryKeyCreate(RegistryKey parent, const char* subKey, uint32_t access, RegistryKey* key,
                           uint32_t* disposition) {
    if (ShouldFail(SystemCall::RegistryOpen)) return Seamed();
    if (key == nullptr || parent == nullptr) return Answer(ERROR_INVALID_PARAMETER);
    *key = nullptr;
    // An existing key is only opened, which writes nothing and needs no right
    // to create on the parent.
    HKEY opened = nullptr;
    DWORD how = REG_OPENED_EXISTING_KEY;
    LONG result = RegOpenKeyExA(Native(parent), OrEmpty(subKey), 0, access, &opened);
    if (RegistryErrorIsNotFound(static_cast<uint32_t>(result))) {
        if (ShouldFail(SystemCall::RegistryWrite)) return Seamed();
        result = RegCreateKeyExA(Native(parent), OrEmpty(subKey), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                                 &opened, &how);
    }
    if (result != ERROR_SUCCESS) return Answer(result);
    *key = Ours(opened);
    if (disposition) *disposition = how;
    return 0;
}

void RegistryKeyClose(RegistryKey key) {
    if (key != nullptr && !Predefined(key)) RegCloseKey(Native(key));
}

uint32_t RegistryKeyEnumerate(RegistryKey key, uint32_t index, char* name, uint32_t* nameLength) {
    if (ShouldFail(SystemCall::RegistryRead)) return Seamed();
    if (key == nullptr || name == nullptr || nameLength == nullptr) return Answer(ERROR_INVALID_PARAMETER);
    DWORD length = *nameLength;
    LONG result = RegEnumKeyExA(Native(key), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_SUCCESS) *nameLength = length;
    return Answer(result);
}

uint32_t RegistryValueEnumerate(RegistryKey key, uint32_t index, char* name, uint32_t* nameLength, uint32_t* type,
                                void* data, uint32_t* size) {
    if (ShouldFail(SystemCall::RegistryRead)) return Seamed();
    if (key == nullptr || (name != nullptr) != (nameLength != nullptr) || (data != nullptr && size == nullptr)) {
        return Answer(ERROR_INVALID_PARAMETER);
    }
    // The system always wants the name; one that is not asked for lands here.
    char scratch[16384];
    char* into = name ? name : scratch;
    DWORD length = name ? *nameLength : sizeof scratch;
    DWORD kind = 0;
    DWORD bytes = size ? *size : 0;
    LONG result = RegEnumValueA(Native(key), index, into, &length, nullptr, &kind, static_cast<BYTE*>(data),
                                size ? &bytes : nullptr);
    if (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) {
        if (size) *size = bytes;
    }
    if (result == ERROR_SUCCESS) {
        if (nameLength) *nameLength = length;
        if (type) *type = kind;
    }
    return Answer(result);
}

uint32_t RegistryValueQuery(RegistryKey key, const char* name, uint32_t* type, void* data, uint32_t* size) {
    if (ShouldFail(SystemCall::RegistryRead)) return Seamed();
    if (key == nullptr || (data != nullptr && size == nullptr)) return Answer(ERROR_INVALID_PARAMETER);
    DWORD kind = 0;
    DWORD bytes = size ? *size : 0;
    LONG result = RegQueryValueExA(Native(key), OrEmpty(name), nullptr, &kind, static_cast<BYTE*>(data),
                                   size ? &bytes : nullptr);
    if (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) {
        if (size) *size = bytes;
    }
    if (result == ERROR_SUCCESS && type) *type = kind;
    return Answer(result);
}

uint32_t RegistryValueSet(RegistryKey key, const char* name, uint32_t type, const void* data, uint32_t size) {
    if (ShouldFail(SystemCall::RegistryWrite)) return Seamed();
    if (key == nullptr || (data == nullptr && size > 0)) return Answer(ERROR_INVALID_PARAMETER);
    if (type == kRegDword && size != 4) return Answer(ERROR_INVALID_PARAMETER);
    const char* bytes = static_cast<const char*>(data);
    if (type != kRegSz) {
        return Answer(RegSetValueExA(Native(key), OrEmpty(name), 0, type, reinterpret_cast<const BYTE*>(bytes), size));
    }
    // Text up to its first zero, stored terminated whatever the caller counted.
    size_t length = bytes ? strnlen(bytes, size) : 0;
    std::string text;
    try {
        text.assign(bytes ? bytes : "", length);
    } catch (const std::bad_alloc&) {
        return Answer(ERROR_NOT_ENOUGH_MEMORY);
    }
    return Answer(RegSetValueExA(Native(key), OrEmpty(name), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>(length + 1)));
}

uint32_t RegistryValueDelete(RegistryKey key, const char* name) {
    if (ShouldFail(SystemCall::RegistryWrite)) return Seamed();
    if (key == nullptr) return Answer(ERROR_INVALID_PARAMETER);
    return Answer(RegDeleteValueA(Native(key), OrEmpty(name)));
}

// The key itself is not one of its subkeys: the system would delete it.
uint32_t RegistryKeyDelete(RegistryKey parent, const char* subKey, uint32_t view) {
    if (ShouldFail(SystemCall::RegistryWrite)) return Seamed();
    if (parent == nullptr || subKey == nullptr || subKey[0] == 0) return Answer(ERROR_INVALID_PARAMETER);
    return Answer(RegDeleteKeyExA(Native(parent), subKey, ViewOf(view), 0));
}

uint32_t RegistryTreeDelete(RegistryKey parent, const char* subKey, uint32_t view) {
    if (ShouldFail(SystemCall::RegistryWrite)) return Seamed();
    if (parent == nullptr || subKey == nullptr || subKey[0] == 0) return Answer(ERROR_INVALID_PARAMETER);
    return Answer(static_cast<LONG>(TreeDelete(Native(parent), subKey, ViewOf(view))));
}

// A handle whose key was deleted meanwhile finds nothing either.
bool RegistryErrorIsNotFound(uint32_t error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_KEY_DELETED;
}
bool RegistryErrorIsMoreData(uint32_t error) { return error == ERROR_MORE_DATA; }
bool RegistryErrorIsNoMoreItems(uint32_t error) { return error == ERROR_NO_MORE_ITEMS; }
bool RegistryErrorIsUnreadable(uint32_t error) {
    switch (error) {
    case ERROR_BADDB:
    case ERROR_BADKEY:
    case ERROR_CANTOPEN:
    case ERROR_CANTREAD:
    case ERROR_REGISTRY_CORRUPT:
    case ERROR_REGISTRY_IO_FAILED:
        return true;
    default:
        return false;
    }
}

// The machine's architecture, not the one a 32-bit process is shown: the
// 64-bit view exists wherever the machine is 64-bit.
uint32_t RegistryViewFlag() {
    const uint32_t architecture = ProcessorInformationGet().architecture;
    const bool wide = architecture == kProcessorArchitectureAmd64 || architecture == kProcessorArchitectureIa64;
    return wide ? uint32_t{kKeyWow64_64Key} : 0u;
}

// The system keeps the registry; there is no file to choose or name.
bool RegistryStoreSet(const char*) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

bool RegistryStorePath(char* buffer, size_t capacity) {
    if (buffer != nullptr && capacity > 0) buffer[0] = 0;
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

}  // namespace zyra::platform
