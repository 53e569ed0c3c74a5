#pragma once
// Reading initialisation (INI) files as the system's profile functions do
// (GetPrivateProfileSectionNamesA, GetPrivateProfileStringA): "[section]"
// lines open sections, "key=value" lines inside them give values, lines
// starting with ';' are comments. Section names and keys match without
// regard to ASCII case; spaces and tabs around names, keys and values are
// dropped, and a value enclosed in a matching pair of quotes (" or ') loses
// them. A file that is missing or cannot be read has no sections. Paths are
// full 8-bit paths in the host's code page.
#include <cstddef>

namespace zyra::platform {

// A list of names in the system's form: each name zero-terminated, in file
// order, and one more zero after the last (two zeros for no name).
struct IniNames {
    size_t count;   // names in the buffer, each whole
    bool complete;  // false when further names did not fit
};

IniNames IniSectionNames(const char* path, char* buffer, size_t capacity);
// The keys of the first section of that name.
IniNames IniKeyNames(const char* path, const char* section, char* buffer, size_t capacity);

enum class IniLookup {
    Found,       // value holds the whole value
    KeyMissing,  // no such section, no such key in it, or no file; value empty
    Truncated,   // value holds as much of the value as fits, zero-terminated
};

// The value of key in the first section of that name; a key given twice
// answers its first value.
IniLookup IniValueGet(const char* path, const char* section, const char* key, char* value, size_t capacity);

}  // namespace zyra::platform
