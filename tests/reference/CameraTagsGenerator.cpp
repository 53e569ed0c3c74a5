// Writes the table of the Andor setting tags for the camera guide from the
// family's tag rows and the words of docs/cameras/andor-tags.words, or with
// --check fails when the checked-in table differs. Only the rows' text is
// read: the expression forms say how each tag reads and writes its value.
// Either way the guide must give every family of the catalogue its row.
//
//   camera_tags_generator [--check] WORDS TABLE GUIDE
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "backends/andor/AndorSettings.h"
#include "session/FamilyCatalogue.h"

namespace {

// A search from the back that starts at position 0 can match only there, so this tests the prefix
// alone; a text shorter than the prefix gives false.
bool Starts(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

struct Row {
    const char* name;
    const char* get;
    const char* set;
};

// The # operator takes each argument as it is spelled, so get and set become the source text of
// the row's expressions and nothing in them is evaluated here. Reads and Writes then sort the rows
// by how that text begins.
#define ZYRA_TAG_TEXT(name, get, set) {#name, #get, #set},
constexpr Row kAndorRows[] = {ZYRA_ANDOR_TAGS(ZYRA_TAG_TEXT)};
#undef ZYRA_TAG_TEXT

struct Attribute {
    const char* name;
    const char* type;
    const char* written;
};
#define ZYRA_ATTRIBUTE_TEXT(name, type, written, apply) {#name, #type, #written},
constexpr Attribute kAndorAttributeRows[] = {ZYRA_ANDOR_ATTRIBUTES(ZYRA_ATTRIBUTE_TEXT)};
#undef ZYRA_ATTRIBUTE_TEXT

// Whatever begins with neither ALWAYS nor WHEN gets the last answer, so a new form of condition
// needs its own line here.
std::string Written(const std::string& written) {
    if (Starts(written, "ALWAYS")) return "always";
    if (Starts(written, "WHEN")) return "when the camera has the feature";
    return "never: read and ignored";
}

std::string Reads(const std::string& get) {
    if (Starts(get, "INT")) return "integer";
    if (Starts(get, "REAL")) return "real";
    if (Starts(get, "TEXT")) return "text";
    if (Starts(get, "INDEX")) return "entry i of a list";
    if (Starts(get, "CUSTOM")) return "text";
    return "nothing: the value stays as it was";
}

// SET is also the start of SET_INT and SET_REAL, so the bare SET has to be tested after both;
// tested first, it would call the integer and real setters text.
std::string Writes(const std::string& set) {
    if (Starts(set, "SET_INT")) return "integer";
    if (Starts(set, "SET_REAL")) return "real";
    if (Starts(set, "SET")) return "text";
    return "read only";
}

// Lets one line of words serve a whole group of tags: a tag without words of its own is cut into
// stem and suffix, and the stem's words are put into the pattern.
struct Suffix {
    const char* suffix;
    const char* pattern;  // %s: the stem's words
};
constexpr Suffix kSuffixes[] = {
    {"CurrentValue", "the value of the %s in use"}, {"Count", "the number of choices of the %s"},
    {"Current", "the index of the %s in use"},       {"Name", "the name of %s i"},
    {"Minimum", "the lowest value of the %s"},        {"Maximum", "the highest value of the %s"},
    {"Value", "the value of %s i"},
};

}  // namespace

std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; *text; ++text) out += static_cast<char>(*text);
    return out;
}

// Every family's report name starts a row of the guide's family table.
bool GuideCoversCatalogue(const std::string& guidePath) {
    // A guide that cannot be opened leaves the text empty, so its families are then reported as
    // having no row.
    std::ifstream in(guidePath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    bool covered = true;
    for (int position = 0; position < zyra::kCameraFamilyCount; ++position) {
        const zyra::CameraFamily* family = zyra::CameraFamilyAt(position);
        const std::string name = Narrow(family->reportName);
        // The newline ties the name to the first cell of a row, so a mention elsewhere in the
        // guide does not count. The loop goes on after a gap, so one run names each missing
        // family.
        if (text.str().find("\n| " + name + " ") == std::string::npos) {
            std::fprintf(stderr, "%s: no row for the family \"%s\" (catalogue position %d)\n", guidePath.c_str(),
                         name.c_str(), position);
            covered = false;
        }
    }
    return covered;
}

int main(int argc, char** argv) {
    const bool check = argc == 5 && std::string(argv[1]) == "--check";
    if (argc != 4 && !check) {
        std::fprintf(stderr, "usage: %s [--check] WORDS TABLE GUIDE\n", argv[0]);
        return 2;
    }
    const std::string wordsPath = argv[check ? 2 : 1];
    const std::string tablePath = argv[check ? 3 : 2];
    if (!GuideCoversCatalogue(argv[check ? 4 : 3])) return 1;
    std::map<std::string, std::string> words;
    std::map<std::string, int> lines;
    {
        std::ifstream in(wordsPath);
        if (!in) {
            std::fprintf(stderr, "%s: cannot be read\n", wordsPath.c_str());
            return 1;
        }
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (line.empty() || line[0] == '#') continue;
            // Only the first colon with a space after it splits the line, so the words themselves
            // may contain colons.
            const size_t colon = line.find(": ");
            if (colon == std::string::npos) {
                std::fprintf(stderr, "%s:%d: a line is \"Name: words\"\n", wordsPath.c_str(), number);
                return 1;
            }
            // A name given twice keeps the later words and the later line number.
            words[line.substr(0, colon)] = line.substr(colon + 2);
            lines[line.substr(0, colon)] = number;
        }
    }
    // Holds the names from the words file that some tag has drawn on, directly or as a stem; the
    // loop over lines below fails on a name that is not in it.
    std::set<std::string> used;
    std::ostringstream table;
    table << "<!-- Generated from the Andor tag rows (src/backends/andor/AndorSettings.h) and andor-tags.words "
             "by tests/reference: edit those. -->\n"
             "| Tag | Reads | Writes | Meaning |\n|---|---|---|---|\n";
    for (const Row& row : kAndorRows) {
        const std::string name = row.name;
        std::string meaning;
        if (words.count(name)) {
            meaning = words[name];
            used.insert(name);
        } else {
            for (const Suffix& s : kSuffixes) {
                const std::string suffix = s.suffix;
                // The size test keeps the subtraction from wrapping below zero and also refuses a
                // tag that is nothing but the suffix, which would leave an empty stem.
                if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix))
                    continue;
                const std::string stem = name.substr(0, name.size() - suffix.size());
                // A stem without words does not end the search. GainCurrentValue is tried as Gain
                // with CurrentValue first, and as GainCurrent with Value only when Gain has no
                // words.
                if (!words.count(stem)) continue;
                used.insert(stem);
                char text[512];
                // The pattern comes from kSuffixes and the words are only its argument, so a
                // percent sign in the words is copied as it is. With "gain" as the words of the
                // stem, GainCount reads "the number of choices of the gain".
                std::snprintf(text, sizeof text, s.pattern, words[stem].c_str());
                meaning = text;
                break;
            }
        }
        // Reached by a tag with neither words nor a known stem, and also by a tag whose own line
        // has nothing after the colon.
        if (meaning.empty()) {
            std::fprintf(stderr, "Andor%s: no words in %s\n", row.name, wordsPath.c_str());
            return 1;
        }
        table << "| `Andor" << name << "` | " << Reads(row.get) << " | " << Writes(row.set) << " | " << meaning
              << " |\n";
    }
    table << "\nThe attributes of the Andor camera's `Acquisition` element in its settings document, in the "
             "order they are written and restored:\n\n| Attribute | Value | Written |\n|---|---|---|\n";
    for (const Attribute& a : kAndorAttributeRows)
        table << "| `" << a.name << "` | " << (Starts(a.type, "REAL") ? "real" : "integer") << " | "
              << Written(a.written) << " |\n";
    // Catches words left behind when a tag is renamed or removed. The map is sorted by name, so
    // the first fault reported is the first by name, not by line.
    for (const auto& [name, line] : lines) {
        if (!used.count(name)) {
            std::fprintf(stderr, "%s:%d: %s is no tag and no stem of one\n", wordsPath.c_str(), line, name.c_str());
            return 1;
        }
    }
    // Both sides are compared byte for byte, and a table that cannot be opened reads as empty and
    // so counts as different.
    if (check) {
        std::ifstream in(tablePath, std::ios::binary);
        std::ostringstream old;
        old << in.rdbuf();
        if (old.str() != table.str()) {
            std::fprintf(stderr,
                         "%s differs from the Andor tag rows; rebuild it with "
                         "`cmake --build --preset default --target reference`\n",
                         tablePath.c_str());
            return 1;
        }
        return 0;
    }
    // The table is opened for writing only after the guide, the words and the rows have passed
    // their checks, so a fault in them leaves the old table as it was.
    std::ofstream out(tablePath, std::ios::binary);
    out << table.str();
    return out ? 0 : 1;
}
