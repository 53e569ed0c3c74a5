#pragma once
// The system registry: keys holding named string, DWORD and raw values, with
// the semantics of the Windows registry calls (RegOpenKeyExA, RegCreateKeyExA,
// RegEnumKeyExA, RegQueryValueExA, ...). Names are 8-bit text in the host's
// code page and compare case-insensitively; a path joins names with '\'.
//
// On POSIX the registry is one text file in the Windows registry export
// format: $ZYRA_REGISTRY, else $XDG_CONFIG_HOME/zyra/registry.reg (~/.config
// when unset). Every call sees the file as it stands; changes replace it whole
// under a file lock, so a crash or a second process never tears it. A file that
// does not parse is reported once on the message-box sink and leaves every key
// unavailable until it is repaired; it is never half-read nor overwritten.
// On Windows every call is the system's own, over the real registry.
#include <cstddef>
#include <cstdint>

namespace zyra::platform {

struct RegistryKeyObject;
using RegistryKey = RegistryKeyObject*;

// HKEY_LOCAL_MACHINE. Predefined: RegistryKeyClose ignores it.
RegistryKey RegistryLocalMachine();

enum RegistryAccess : uint32_t {
    kKeyQueryValue = 0x0001,
    kKeySetValue = 0x0002,
    kKeyCreateSubKey = 0x0004,
    kKeyEnumerateSubKeys = 0x0008,
    kKeyWow64_64Key = 0x0100,  // the 64-bit view; no meaning where there is one view
    kKeyWow64_32Key = 0x0200,  // the 32-bit view; likewise
    kKeyRead = 0x20019,
    kKeyWrite = 0x20006,
    kKeyAllAccess = 0xF003F,
    kKeyMaximumAllowed = 0x02000000,  // what the legacy RegOpenKeyA grants
};

enum RegistryType : uint32_t {
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDword = 4,
    kRegMultiSz = 7,
    kRegQword = 11,
};

enum RegistryDisposition : uint32_t { kRegCreatedNewKey = 1, kRegOpenedExistingKey = 2 };

// Longest key name (one path piece), terminator excluded.
constexpr uint32_t kRegistryKeyNameMax = 255;

// Every call answers 0 or a system error number, which is also left as the
// calling thread's last system error. subKey may be none or "" for the key itself.
uint32_t RegistryKeyOpen(RegistryKey parent, const char* subKey, uint32_t access, RegistryKey* key);
// Opens the key or creates it with the missing keys above it; disposition (may
// be none) tells which. Creating needs kKeyCreateSubKey on parent.
uint32_t RegistryKeyCreate(RegistryKey parent, const char* subKey, uint32_t access, RegistryKey* key,
                           uint32_t* disposition);
void RegistryKeyClose(RegistryKey key);

// The index-th subkey name, in the registry's stable order (case-insensitive
// alphabetical). nameLength: in, the capacity with the terminator; out, the
// length without it. Past the last subkey the answer is "no more items".
uint32_t RegistryKeyEnumerate(RegistryKey key, uint32_t index, char* name, uint32_t* nameLength);
// The index-th value, in the order the values were first written (on Windows,
// the system's order). Any out parameter may be none, but name and nameLength
// go together; data and size follow RegistryValueQuery.
uint32_t RegistryValueEnumerate(RegistryKey key, uint32_t index, char* name, uint32_t* nameLength, uint32_t* type,
                                void* data, uint32_t* size);

// Reads value name ("" or none: the default value). size: in, the capacity of
// data; out, the bytes of the value. With no data only the size is answered;
// a data buffer that is too small gives "more data" with the size needed.
// String values are stored with their terminating zero.
uint32_t RegistryValueQuery(RegistryKey key, const char* name, uint32_t* type, void* data, uint32_t* size);
// Writes value name. A string value keeps its text up to the first zero and is
// stored terminated; a DWORD takes exactly 4 bytes. The POSIX file holds a
// value on one line, so there a line break in a string or a name is refused.
uint32_t RegistryValueSet(RegistryKey key, const char* name, uint32_t type, const void* data, uint32_t size);
uint32_t RegistryValueDelete(RegistryKey key, const char* name);
// Deletes a key that has no subkeys; RegistryTreeDelete deletes it with all below it.
// subKey must name a subkey. view (kKeyWow64_64Key or kKeyWow64_32Key) picks
// the registry view the path is followed in, as the access of an open does.
uint32_t RegistryKeyDelete(RegistryKey parent, const char* subKey, uint32_t view = 0);
uint32_t RegistryTreeDelete(RegistryKey parent, const char* subKey, uint32_t view = 0);

// The error numbers the callers distinguish.
bool RegistryErrorIsNotFound(uint32_t error);
bool RegistryErrorIsMoreData(uint32_t error);
bool RegistryErrorIsNoMoreItems(uint32_t error);
// The store cannot be read: it does not parse, or the file is unreadable.
bool RegistryErrorIsUnreadable(uint32_t error);

// kKeyWow64_64Key when the machine's processor is AMD64 or IA64, else 0; a
// 32-bit process on a 64-bit machine gets it too. Callers that open keys with
// explicit rights add it.
uint32_t RegistryViewFlag();

// The file that holds the registry. An explicit path (tools, tests) replaces
// the environment's choice; none restores it. The path is copied. Both answer
// false on Windows, where the system keeps the registry.
bool RegistryStoreSet(const char* path);
// The file in use. False (last system error set) when it cannot be determined.
bool RegistryStorePath(char* buffer, size_t capacity);

}  // namespace zyra::platform
