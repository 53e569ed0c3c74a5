// The profile functions' reading of INI files, written out: Windows has them
// in the system.
#include "platform/InitializationFile.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Folders.h"
#include "platform/common/IniNameList.h"

namespace zyra::platform {
namespace {

struct Entry {
    std::string key;
    std::string value;
};
struct Section {
    std::string name;
    std::vector<Entry> entries;
};

// The result is a view into the argument, so it must not outlive the text it was cut from.
// Carriage returns count as blanks, which takes care of Windows line ends. In "  a b\r\n" the
// first kept character is at 2 and the last at 4, giving the three characters "a b".
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Folds only the letters A to Z, whatever the locale. Other bytes, such as those of accented
// letters, must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Reads the whole file anew on each call and keeps the order of the lines, duplicates included. A
// path that is null, too long or cannot be opened gives an empty list, just as an empty file does.
std::vector<Section> Parse(const char* path) {
    std::vector<Section> sections;
    if (path == nullptr) return sections;
    // Names in the Windows form: '\\' separates here too.
    char native[4096];
    if (std::snprintf(native, sizeof native, "%s", path) >= static_cast<int>(sizeof native)) return sections;
    NativeSeparators(native);
    std::FILE* file = std::fopen(native, "rb");
    if (file == nullptr) return sections;
    std::string line;
    char chunk[512];
    bool more = true;
    while (more) {
        line.clear();
        more = false;
        // A line longer than the chunk arrives in several pieces, which are joined until one ends
        // in a newline.
        while (std::fgets(chunk, sizeof chunk, file) != nullptr) {
            line += chunk;
            if (!line.empty() && line.back() == '\n') {
                more = true;
                break;
            }
        }
        // A last line without a newline leaves more false but has text, so it is still handled.
        // The next round then reads nothing and ends the loop here.
        if (!more && line.empty()) break;
        more = true;
        const std::string_view text = Trimmed(line);
        if (text.empty() || text[0] == ';') continue;
        if (text[0] == '[') {
            const size_t close = text.find(']');
            // For "[ab]" close is 3, so two characters are taken from position 1. Without a
            // closing bracket the rest of the line is the name.
            const std::string_view name = Trimmed(text.substr(1, close == std::string_view::npos ? text.npos : close - 1));
            sections.push_back(Section{std::string(name), {}});
            continue;
        }
        const size_t equals = text.find('=');
        if (sections.empty() || equals == std::string_view::npos) continue;
        std::string_view value = Trimmed(text.substr(equals + 1));
        // One matching pair is removed after trimming, so blanks inside the quotes survive. The
        // size test keeps a lone quote as it is.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        sections.back().entries.push_back(Entry{std::string(Trimmed(text.substr(0, equals))), std::string(value)});
    }
    std::fclose(file);
    return sections;
}

// The first section of that name wins. The pointer goes into the vector passed, which must stay
// alive and unchanged while it is used.
const Section* SectionFind(const std::vector<Section>& sections, const char* name) {
    if (name == nullptr) return nullptr;
    for (const Section& s : sections) {
        if (SameName(s.name, name)) return &s;
    }
    return nullptr;
}

}  // namespace

IniNames IniSectionNames(const char* path, char* buffer, size_t capacity) {
    IniNameList list(buffer, capacity);
    for (const Section& s : Parse(path)) list.Add(s.name);
    return list.Names();
}

IniNames IniKeyNames(const char* path, const char* section, char* buffer, size_t capacity) {
    IniNameList list(buffer, capacity);
    const std::vector<Section> sections = Parse(path);
    if (const Section* s = SectionFind(sections, section)) {
        for (const Entry& e : s->entries) list.Add(e.key);
    }
    return list.Names();
}

IniLookup IniValueGet(const char* path, const char* section, const char* key, char* value, size_t capacity) {
    // Emptied first, so a missing section or key leaves an empty string.
    if (value != nullptr && capacity > 0) value[0] = 0;
    const std::vector<Section> sections = Parse(path);
    const Section* s = SectionFind(sections, section);
    if (s == nullptr || key == nullptr) return IniLookup::KeyMissing;
    for (const Entry& e : s->entries) {
        if (SameName(e.key, key)) return IniValueCopy(e.value, value, capacity);
    }
    return IniLookup::KeyMissing;
}

}  // namespace zyra::platform
