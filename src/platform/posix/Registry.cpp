/*
 * Keeps a Windows-style registry in one text file in the registry export format. Nothing is
 * cached: a call that looks at or changes keys loads the whole file into a tree of Key objects,
 * and a change writes the whole tree back through a temporary file. Lookups run inside Read,
 * changes inside Modify, which holds a lock file from load to save. A handle holds a path and
 * access rights but no pointer into a tree, so it is resolved anew on each call and may outlive
 * its key. Errors are errno values, also left as the last system error.
 */
#include "platform/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileOpen.h"
#include "platform/FileWriter.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/Seams.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

namespace zyra::platform {

// What an open handle points to. The path is kept as names because each call builds and frees its
// own tree; Resolve finds the key again from them. A predefined handle has static storage, so
// RegistryKeyClose must not delete it.
struct RegistryKeyObject {
    std::vector<std::string> path;  // root name first
    uint32_t access = 0;
    bool predefined = false;
};

namespace {

constexpr const char* kHeader = "Windows Registry Editor Version 5.00";
constexpr const char* kHeaderOld = "REGEDIT4";
constexpr const char* kLocalMachine = "HKEY_LOCAL_MACHINE";
constexpr const char* kRoots[] = {kLocalMachine, "HKEY_CURRENT_USER", "HKEY_CLASSES_ROOT", "HKEY_USERS",
                                  "HKEY_CURRENT_CONFIG"};
constexpr size_t kValueNameMax = 16383;
constexpr size_t kDepthMax = 512;  // levels of a key path, root included
constexpr uint32_t kUnreadable = EBADMSG;
constexpr uint32_t kNoChange = 0xFFFFFFFFu;  // a change that leaves nothing to write

// Folds ASCII letters only. The bytes of UTF-8 sequences pass unchanged, so names that differ in
// the case of an accented letter are different names.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The registry's order: names compared in upper case, as Windows sorts them.
int CompareNames(std::string_view a, std::string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        // Unsigned, so that UTF-8 bytes from 0x80 up sort after ASCII; as negative chars they
        // would come before it.
        unsigned char x = static_cast<unsigned char>(Upper(a[i]));
        unsigned char y = static_cast<unsigned char>(Upper(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // When the common part is equal the shorter name comes first: Run before RunOnce.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameName(std::string_view a, std::string_view b) { return CompareNames(a, b) == 0; }

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Calls answer their error and leave it as the last system error; success
// leaves the last error alone, as the registry calls do.
uint32_t Fail(uint32_t error) {
    if (error != 0) LastErrorSet(error);
    return error;
}

// The data holds the bytes a query returns: text set as kRegSz carries its closing zero, so ab
// takes 3 bytes, and a dword parsed from the file lies low byte first.
struct Value {
    std::string name;
    uint32_t type = kRegNone;
    std::string data;
};

// One node of the tree, owning its subkeys. They stay sorted by CompareNames and free of
// duplicates, which the binary search in Position relies on, so new ones must go in through Add.
// Values keep the order in which they were first set. The top of a tree is a Key without a name
// whose subkeys are the roots.
struct Key {
    std::string name;
    std::vector<Value> values;
    std::vector<std::unique_ptr<Key>> subkeys;  // in the registry's order

    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    // A file may nest keys as deep as it likes before the depth is refused;
    // freeing them one level per stack frame would overflow the stack.
    ~Key() {
        std::vector<std::unique_ptr<Key>> pending = std::move(subkeys);
        while (!pending.empty()) {
            std::unique_ptr<Key> key = std::move(pending.back());
            pending.pop_back();
            // The children move to pending before their key is freed, so that key's own destructor
            // finds nothing left to descend into.
            for (auto& child : key->subkeys) pending.push_back(std::move(child));
            key->subkeys.clear();
        }
    }

    // Where child is or would go in the order.
    size_t Position(std::string_view child) const {
        // Binary search for the first subkey that is not less than child: among A, C and E, D
        // gives 2 and Z gives 3, the size. The answer does not tell whether child exists, so Find
        // and Add compare the name found there.
        size_t low = 0;
        size_t high = subkeys.size();
        while (low < high) {
            size_t middle = low + (high - low) / 2;
            if (CompareNames(subkeys[middle]->name, child) < 0) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low;
    }
    Key* Find(std::string_view child) const {
        size_t at = Position(child);
        return at < subkeys.size() && SameName(subkeys[at]->name, child) ? subkeys[at].get() : nullptr;
    }
    // The child, created in order when missing; created tells which.
    Key* Add(std::string_view child, bool* created = nullptr) {
        size_t at = Position(child);
        if (at < subkeys.size() && SameName(subkeys[at]->name, child)) {
            if (created) *created = false;
            return subkeys[at].get();
        }
        auto key = std::make_unique<Key>();
        key->name = std::string(child);
        // This pointer stays good through later inserts: the vector moves the owning pointers, not
        // the Key objects.
        Key* result = key.get();
        subkeys.insert(subkeys.begin() + static_cast<std::ptrdiff_t>(at), std::move(key));
        if (created) *created = true;
        return result;
    }
    Value* FindValue(std::string_view valueName) {
        for (Value& v : values) {
            if (SameName(v.name, valueName)) return &v;
        }
        return nullptr;
    }
    void SetValue(std::string_view valueName, uint32_t type, std::string data) {
        // An overwritten value keeps its place and the spelling of its name; a new one goes to the
        // end.
        Value* v = FindValue(valueName);
        if (v == nullptr) {
            values.push_back(Value{std::string(valueName), type, {}});
            v = &values.back();
        }
        v->type = type;
        v->data = std::move(data);
    }
};

// ---------------------------------------------------------------- key paths

bool ValidKeyName(std::string_view name) {
    // A line break would split the key's header line in the file, and a zero would end the name
    // early for callers that take C strings. Backslashes need no check, as SplitPath has already
    // cut at them.
    return !name.empty() && name.size() <= kRegistryKeyNameMax && !HasLineBreak(name) &&
           name.find('\0') == std::string_view::npos;
}

// A value name a caller can pass back: a zero would end it early.
bool ValidValueName(std::string_view name) {
    return name.size() <= kValueNameMax && !HasLineBreak(name) && name.find('\0') == std::string_view::npos;
}

// Splits a relative path onto pieces; "" is the key itself. A path deeper
// than the registry allows, root included, is refused as Windows does.
uint32_t SplitPath(std::string_view rest, std::vector<std::string>& pieces) {
    // pieces may already hold the parent's path, so the depth limit counts both. A\B added to a
    // lone root gives three pieces. A leading, trailing or doubled backslash makes an empty piece
    // and so EINVAL, with the pieces before it left in place.
    if (rest.empty()) return 0;
    while (true) {
        size_t cut = rest.find('\\');
        std::string_view piece = rest.substr(0, cut);
        if (!ValidKeyName(piece) || pieces.size() >= kDepthMax) return EINVAL;
        pieces.emplace_back(piece);
        if (cut == std::string_view::npos) return 0;
        rest.remove_prefix(cut + 1);
    }
}

// Walks down one name per level and answers null at the first missing one. The cast lets lookups
// and changes share the walk; a change belongs inside Modify, as a tree built by Read is thrown
// away unsaved.
Key* Resolve(const Key& top, const std::vector<std::string>& path) {
    const Key* key = &top;
    for (const std::string& piece : path) {
        key = key->Find(piece);
        if (key == nullptr) return nullptr;
    }
    return const_cast<Key*>(key);
}

// ---------------------------------------------------------------- the file format

void AppendQuoted(std::string& out, std::string_view text) {
    // Escapes exactly the two characters that ParseQuoted takes back, so C:\Data is written as
    // "C:\\Data".
    out += '"';
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
}

// A string value the export format can write as text: terminated once, one line.
bool PlainString(const std::string& data) {
    // find gives the first zero; when that is also the last byte, the text holds no other. Data
    // that fails here, such as a string without its closing zero, is written as hex and so keeps
    // its exact bytes.
    return !data.empty() && data.back() == 0 && data.find('\0') == data.size() - 1 && !HasLineBreak(data);
}

// Writes a value so that ParseData gets the same type and bytes back. The text and dword forms are
// used only where they lose nothing; the rest becomes a hex list that names its type, so even a
// dword that is not 4 bytes long survives.
void AppendValue(std::string& out, const Value& v) {
    if (v.name.empty()) {
        out += '@';
    } else {
        AppendQuoted(out, v.name);
    }
    out += '=';
    char scratch[32];
    if (v.type == kRegSz && PlainString(v.data)) {
        AppendQuoted(out, std::string_view(v.data.data(), v.data.size() - 1));
    } else if (v.type == kRegDword && v.data.size() == 4) {
        uint32_t word = 0;
        // Built from the top byte down, so the bytes 01 02 00 00 become dword:00000201 whatever
        // the host's byte order is.
        for (int i = 3; i >= 0; --i) word = (word << 8) | static_cast<unsigned char>(v.data[static_cast<size_t>(i)]);
        std::snprintf(scratch, sizeof scratch, "dword:%08x", word);
        out += scratch;
    } else {
        if (v.type == kRegBinary) {
            out += "hex:";
        } else {
            std::snprintf(scratch, sizeof scratch, "hex(%x):", v.type);
            out += scratch;
        }
        for (size_t i = 0; i < v.data.size(); ++i) {
            if (i > 0) out += ',';
            // Every 24 bytes the line goes on after a backslash; ParseData joins the lines again
            // and trims the indent.
            if (i > 0 && i % 24 == 0) out += "\\\n  ";
            std::snprintf(scratch, sizeof scratch, "%02x", static_cast<unsigned char>(v.data[i]));
            out += scratch;
        }
    }
    out += '\n';
}

// Every key below the roots gets its header, so that empty keys survive;
// a root only when it holds values. Depth first, without recursion.
std::string Serialize(const Key& top) {
    std::string out = kHeader;
    out += "\n\n";
    struct Visit {
        const Key* key;
        size_t pathLength;  // of the path above the key, in path
    };
    std::vector<Visit> pending;
    std::string path;
    // Pushed in reverse, because the stack hands out the last one first; the file then lists the
    // keys in their stored order. The children below are pushed the same way.
    for (auto root = top.subkeys.rbegin(); root != top.subkeys.rend(); ++root) pending.push_back({root->get(), 0});
    while (!pending.empty()) {
        Visit visit = pending.back();
        pending.pop_back();
        // Cutting back to the parent's length drops the branch visited before: with A\B\C in path,
        // visiting D below A has length 1, which leaves A and then gives A\D.
        path.resize(visit.pathLength);
        if (visit.pathLength > 0) path += '\\';
        path += visit.key->name;
        if (visit.pathLength > 0 || !visit.key->values.empty()) {
            out += '[';
            out += path;
            out += "]\n";
            for (const Value& v : visit.key->values) AppendValue(out, v);
            out += '\n';
        }
        const auto& children = visit.key->subkeys;
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            pending.push_back({child->get(), path.size()});
        }
    }
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A quoted text with the export format's escapes; pos moves past the closing quote.
bool ParseQuoted(std::string_view text, size_t& pos, std::string& out) {
    if (pos >= text.size() || text[pos] != '"') return false;
    for (++pos; pos < text.size();) {
        char c = text[pos++];
        if (c == '"') return true;
        if (c == '\\') {
            // A backslash may stand only before a backslash or a quote. Any other escape makes the
            // line invalid, so nothing is read differently from how AppendQuoted would write it.
            if (pos >= text.size() || (text[pos] != '\\' && text[pos] != '"')) return false;
            c = text[pos++];
        }
        out += c;
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Upper(c);
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexNumber(std::string_view text, uint32_t& number) {
    // Eight digits fill the 32 bits; with more, the shift below would push the first ones out. 1f
    // gives 1 * 16 + 15 = 31.
    if (text.empty() || text.size() > 8) return false;
    number = 0;
    for (char c : text) {
        int d = HexDigit(c);
        if (d < 0) return false;
        number = (number << 4) | static_cast<uint32_t>(d);
    }
    return true;
}

bool ParseHexBytes(std::string_view text, std::string& out) {
    // An empty list is valid and means no data, but a comma must have a byte after it: 01,02 is
    // taken and 01,02, is refused.
    text = Trim(text);
    if (text.empty()) return true;
    while (true) {
        size_t cut = text.find(',');
        std::string_view byte = Trim(text.substr(0, cut));
        if (byte.size() != 2 || HexDigit(byte[0]) < 0 || HexDigit(byte[1]) < 0) return false;
        out += static_cast<char>(HexDigit(byte[0]) * 16 + HexDigit(byte[1]));
        if (cut == std::string_view::npos) return true;
        text.remove_prefix(cut + 1);
    }
}

struct Line {
    std::string_view text;
    size_t number;
};

// The data after '=' of a value line. Hex data may go on over lines that end in '\'.
bool ParseData(std::string_view data, const std::vector<Line>& lines, size_t& next, uint32_t& type, std::string& out) {
    size_t pos = 0;
    if (!data.empty() && data[0] == '"') {
        if (!ParseQuoted(data, pos, out) || !Trim(data.substr(pos)).empty()) return false;
        type = kRegSz;
        // The quoted form leaves the closing zero out; it is put back so the bytes match what
        // RegistryValueSet stores.
        out += '\0';
        return true;
    }
    if (data.substr(0, 6) == "dword:") {
        uint32_t word;
        if (!ParseHexNumber(data.substr(6), word)) return false;
        type = kRegDword;
        for (int i = 0; i < 4; ++i) out += static_cast<char>((word >> (8 * i)) & 0xFF);
        return true;
    }
    if (data.substr(0, 4) == "hex:") {
        type = kRegBinary;
        pos = 4;
    } else if (data.substr(0, 4) == "hex(") {
        size_t close = data.find("):");
        // In hex(7):00 the bracket is found at 5, so the type is the one digit at 4 and the bytes
        // start at 7.
        if (close == std::string_view::npos || !ParseHexNumber(data.substr(4, close - 4), type)) return false;
        pos = close + 2;
    } else {
        return false;
    }
    std::string bytes(data.substr(pos));
    while (!bytes.empty() && bytes.back() == '\\') {
        bytes.pop_back();
        if (next >= lines.size()) return false;
        bytes += Trim(lines[next++].text);
    }
    return ParseHexBytes(bytes, out);
}

// A UTF-16LE export (as regedit writes it) becomes UTF-8 text.
bool FromUtf16(std::string_view bytes, std::string& text) {
    if (bytes.size() % 2 != 0) return false;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        uint32_t unit = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        uint32_t code = unit;
        if (unit >= 0xD800 && unit < 0xDC00) {
            if (i + 3 >= bytes.size()) return false;
            uint32_t low = static_cast<unsigned char>(bytes[i + 2]) | (static_cast<unsigned char>(bytes[i + 3]) << 8);
            if (low < 0xDC00 || low >= 0xE000) return false;
            // Each half of a pair carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
            // = 0x1F600. i then skips the second half here and the first in the loop's own step.
            code = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (unit >= 0xDC00 && unit < 0xE000) {
            return false;
        }
        // The size of the code decides the number of UTF-8 bytes, from one below 0x80 to four from
        // 0x10000 up; 0xE9 takes two and becomes C3 A9.
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return true;
}

// Parses the whole file into top, or answers the number of the first line
// that is not in the export format (top is then left empty). A file with
// nothing but blank lines is an empty registry, like a missing one.
size_t Parse(std::string_view file, Key& top) {
    // Declared out here because file, and with it each Line, may become a view into it and needs
    // it until the end.
    std::string converted;
    if (file.size() >= 2 && static_cast<unsigned char>(file[0]) == 0xFF && static_cast<unsigned char>(file[1]) == 0xFE) {
        if (!FromUtf16(file.substr(2), converted)) return 1;
        file = converted;
    }
    if (file.substr(0, 3) == "\xEF\xBB\xBF") file.remove_prefix(3);

    std::vector<Line> lines;
    // The empty rest after a final newline counts as a line too: a file of the letter a and a
    // newline gives two lines, then start is 3, past the size of 2.
    for (size_t start = 0, number = 1; start <= file.size(); ++number) {
        size_t end = file.find('\n', start);
        if (end == std::string_view::npos) end = file.size();
        lines.push_back(Line{file.substr(start, end - start), number});
        start = end + 1;
    }

    bool headerSeen = false;
    Key* current = nullptr;
    for (size_t next = 0; next < lines.size();) {
        const Line& line = lines[next++];
        std::string_view text = Trim(line.text);
        if (text.empty()) continue;
        if (!headerSeen) {
            if (text != kHeader && text != kHeaderOld) return line.number;
            headerSeen = true;
            continue;
        }
        if (text[0] == ';') continue;
        if (text[0] == '[') {
            // In this format [- asks for a key to be deleted, which makes no sense in a stored
            // state, so it is refused. Fewer than 3 characters means there is no name between the
            // brackets.
            if (text.back() != ']' || text.size() < 3 || text[1] == '-') return line.number;
            std::vector<std::string> pieces;
            if (SplitPath(text.substr(1, text.size() - 2), pieces) != 0) return line.number;
            const char* root = nullptr;
            // pieces has at least one entry here, since the brackets hold at least one character.
            // The root is added in the spelling of kRoots, whatever the case in the file.
            for (const char* r : kRoots) {
                if (SameName(r, pieces[0])) root = r;
            }
            if (root == nullptr) return line.number;
            current = top.Add(root);
            // Levels that have no header of their own are created on the way, and a key whose
            // header comes twice simply goes on collecting values.
            for (size_t i = 1; i < pieces.size(); ++i) current = current->Add(pieces[i]);
            continue;
        }
        if (current == nullptr || (text[0] != '"' && text[0] != '@')) return line.number;
        std::string name;
        size_t pos = 0;
        if (text[0] == '@') {
            pos = 1;
        } else if (!ParseQuoted(text, pos, name)) {
            return line.number;
        }
        if (pos >= text.size() || text[pos] != '=' || !ValidValueName(name)) return line.number;
        uint32_t type = kRegNone;
        std::string data;
        if (!ParseData(text.substr(pos + 1), lines, next, type, data)) return line.number;
        current->SetValue(name, type, std::move(data));
    }
    return 0;
}

// ---------------------------------------------------------------- the store

std::mutex g_mutex;
std::string g_storeOverride;
std::string g_lastReported;  // identity of the last unparsable file shown to the user

// The first of three wins: the path given to RegistryStoreSet, the ZYRA_REGISTRY variable, the
// file in the user's configuration folder. The override is copied under the lock, as another
// thread may replace it.
uint32_t StorePath(std::string& path) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_storeOverride.empty()) {
            path = g_storeOverride;
            return 0;
        }
    }
    const char* variable = std::getenv("ZYRA_REGISTRY");
    if (variable != nullptr && variable[0] != 0) {
        path = variable;
        return 0;
    }
    char folder[1024];
    if (!AppDataFolder(folder, sizeof folder)) return LastErrorGet();
    path = folder;
    // This folder need not exist yet: a lookup then takes the registry as empty, and Modify
    // creates the folder before the first write.
    path += "/zyra/registry.reg";
    return 0;
}

void ReportUnparsable(const std::string& path, const struct stat& info, size_t line) {
    char identity[64];
    // Device, inode, size and modification time stand for one state of the file. Each registry
    // call loads the file again, so without this the same message would come up at every call; an
    // edited file that is still bad is reported anew.
    std::snprintf(identity, sizeof identity, "|%llu|%llu|%lld|%lld.%ld", static_cast<unsigned long long>(info.st_dev),
                  static_cast<unsigned long long>(info.st_ino), static_cast<long long>(info.st_size),
                  static_cast<long long>(info.st_mtim.tv_sec), static_cast<long>(info.st_mtim.tv_nsec));
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        std::string key = path + identity;
        if (key == g_lastReported) return;
        g_lastReported = std::move(key);
    }
    wchar_t text[1400];
    FormatWide(text, sizeof text / sizeof text[0],
               L"ZYRA error: the registry file %S cannot be read: line %Id is not in the registry export format. "
               L"Its keys stay unavailable until the file is repaired.",
               path.c_str(), static_cast<intptr_t>(line));
    // Shown after g_mutex is released, because a sink that looks into the registry needs that
    // mutex in StorePath. The state was noted before, so such a lookup does not show the message
    // again.
    MessageBoxShow(text, L"ZYRA", kMessageBoxError);
}

// Reads the file into top; a missing file is an empty registry.
uint32_t Load(const std::string& path, Key& top) {
    // Not blocking: a FIFO in the file's place would wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Any other failure, such as a denied read, must not pass for an empty registry, or the
        // next save would replace the real one with almost nothing.
        if (errno != ENOENT) return Fail(static_cast<uint32_t>(errno));
    } else {
        struct stat info;
        std::string bytes;
        uint32_t error = 0;
        // Asked of the open descriptor, not of the path, so that the file checked is the file
        // read.
        if (fstat(fd, &info) != 0) {
            error = static_cast<uint32_t>(errno);
        } else if (!S_ISREG(info.st_mode)) {
            error = S_ISDIR(info.st_mode) ? EISDIR : kFileNotRegular;
        } else {
            char chunk[8192];
            while (true) {
                ssize_t got = ::read(fd, chunk, sizeof chunk);
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) error = static_cast<uint32_t>(errno);
                if (got <= 0) break;
                bytes.append(chunk, static_cast<size_t>(got));
            }
        }
        ::close(fd);
        if (error != 0) return Fail(error);
        size_t bad = Parse(bytes, top);
        if (bad != 0) {
            // The lines before the bad one may already have added keys; none of them may be used.
            top.subkeys.clear();
            ReportUnparsable(path, info, bad);
            return Fail(kUnreadable);
        }
    }
    // The predefined handle's path has to resolve even in an empty registry, since
    // RegistryKeyCreate adds the first keys below it.
    top.Add(kLocalMachine);
    return 0;
}

std::string Parent(const std::string& path) {
    size_t cut = path.rfind('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

// Holds an exclusive lock on the file path.lock for as long as the object lives; check Error
// before relying on it. The lock sits on a file of its own because Save renames a new file over
// the registry: a lock on the old one would not stop a writer that opens the new. It binds only
// those who take it, so lookups do not wait for it.
class WriteLock {
public:
    explicit WriteLock(const std::string& path) {
        std::string lockPath = path + ".lock";
        // Each object opens the file itself, and flock belongs to the open file, so threads of one
        // process keep each other out as well.
        descriptor_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (descriptor_ < 0) {
            error_ = static_cast<uint32_t>(errno);
            return;
        }
        while (flock(descriptor_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                error_ = static_cast<uint32_t>(errno);
                return;
            }
        }
    }
    ~WriteLock() {
        if (descriptor_ >= 0) ::close(descriptor_);  // closing releases the lock
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    uint32_t Error() const { return error_; }

private:
    int descriptor_ = -1;
    uint32_t error_ = 0;
};

uint32_t Save(const std::string& path, const Key& top) {
    // Only a writer holding the lock makes temporary files, so under the
    // lock every one found is a dead writer's.
    FileWriter::TemporariesRemove(path.c_str(), false);
    std::string text = Serialize(top);
    FileWriter writer;
    // The new text is complete in a temporary file before Commit renames it over the registry, so
    // a reader finds either the old or the new one, and a failure up to the rename leaves the old
    // in place.
    if (!writer.Create(path.c_str()) || !writer.Write(text.data(), text.size()) || !writer.Commit()) {
        return LastErrorGet();
    }
    // The rename itself becomes durable with its folder.
    int folder = ::open(Parent(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        ::close(folder);
    }
    return 0;
}

// Reads the registry as it stands, for the calls that only look.
template <class Look>
uint32_t Read(Look look) {
    // Takes no lock: Modify replaces the file by a rename, so the one opened here keeps its
    // contents while it is read. The tree is gone when look returns, so look has to copy out what
    // the caller needs.
    try {
        std::string path;
        Key top;
        uint32_t error = StorePath(path);
        if (error == 0) error = Load(path, top);
        if (error == 0) error = look(top);
        return Fail(error);
    } catch (const std::bad_alloc&) {
        return Fail(ENOMEM);
    }
}

// Read, change and replace the registry under the write lock, so no other
// writer's change is lost between our read and our rename.
template <class Change>
uint32_t Modify(Change change) {
    // change answers 0 to have the tree saved, kNoChange to succeed without a write, or an error
    // to drop the tree unsaved.
    if (ShouldFail(SystemCall::RegistryWrite)) return LastErrorGet();
    try {
        std::string path;
        uint32_t error = StorePath(path);
        if (error != 0) return Fail(error);
        // A registry file behind a link is replaced where it lives; the link stays.
        char resolved[PATH_MAX];
        // The lock's name is made from this path, so writers that come through the link and those
        // that use the real name wait for the same lock.
        if (realpath(path.c_str(), resolved) != nullptr) path = resolved;
        std::string folder = Parent(path);
        struct stat info;
        // Another process may create the folder between stat and mkdir, so finding it already
        // there is no failure.
        if (stat(folder.c_str(), &info) != 0 && errno == ENOENT && !FolderCreate(folder.c_str()) &&
            !ErrorIsAlreadyExists(LastErrorGet())) {
            return LastErrorGet();
        }
        WriteLock lock(path);
        if (lock.Error() != 0) return Fail(lock.Error());
        Key top;
        error = Load(path, top);
        if (error == 0) error = change(top);
        if (error == kNoChange) return Fail(0);
        if (error == 0) error = Save(path, top);
        return Fail(error);
    } catch (const std::bad_alloc&) {
        return Fail(ENOMEM);
    }
}

RegistryKeyObject g_localMachine{{kLocalMachine}, kKeyAllAccess, true};

// The store keeps no permissions per key; a handle is held to the access asked for when it was
// opened. All bits of right must be there, unless kKeyMaximumAllowed was asked for.
bool Allowed(RegistryKey key, uint32_t right) {
    return (key->access & kKeyMaximumAllowed) != 0 || (key->access & right) == right;
}

uint32_t NewHandle(std::vector<std::string> path, uint32_t access, RegistryKey* key) {
    auto* handle = new (std::nothrow) RegistryKeyObject;
    if (handle == nullptr) return Fail(ENOMEM);
    handle->path = std::move(path);
    handle->access = access;
    *key = handle;
    return 0;
}

// The full path of subKey below parent, validated.
uint32_t Below(RegistryKey parent, const char* subKey, std::vector<std::string>& path) {
    if (parent == nullptr) return EINVAL;
    // Starts from the parent's path, so a null or empty subKey names the parent itself.
    path = parent->path;
    return SplitPath(subKey ? subKey : "", path);
}

// The stored names of the key at path (their case as created).
std::vector<std::string> StoredPath(const Key& top, const std::vector<std::string>& path) {
    // path must already resolve in this tree: OpenExisting checks that first, and
    // RegistryKeyCreate has just added the pieces.
    std::vector<std::string> stored;
    const Key* key = &top;
    for (const std::string& piece : path) {
        key = key->Find(piece);
        stored.push_back(key->name);
    }
    return stored;
}

// Without a buffer only the size is answered. With one that is too small nothing is copied, the
// size needed is stored and EOVERFLOW returned: for 10 bytes of data and a size of 4, the size
// becomes 10.
uint32_t CopyOut(const std::string& bytes, void* data, uint32_t* size) {
    if (bytes.size() > 0xFFFFFFFFu) return EOVERFLOW;
    uint32_t needed = static_cast<uint32_t>(bytes.size());
    if (data != nullptr) {
        if (size == nullptr) return EINVAL;
        if (*size < needed) {
            *size = needed;
            return EOVERFLOW;
        }
        std::memcpy(data, bytes.data(), needed);
    }
    if (size != nullptr) *size = needed;
    return 0;
}

// The length counts the closing zero on the way in but not on the way out: Run needs 4 and answers
// 3. Unlike in CopyOut, a buffer too small leaves the length as it was.
uint32_t CopyName(const std::string& text, char* name, uint32_t* nameLength) {
    if (name == nullptr || nameLength == nullptr) return EINVAL;
    if (text.size() + 1 > *nameLength) return EOVERFLOW;
    std::memcpy(name, text.c_str(), text.size() + 1);
    *nameLength = static_cast<uint32_t>(text.size());
    return 0;
}

// A look at the key of an open handle that needs the given right.
template <class Look>
uint32_t ReadKey(RegistryKey key, uint32_t right, Look look) {
    // Queries and enumerations pass through here. The handle and its right are checked before the
    // file is read, and the path is resolved in the fresh tree, so a key deleted since it was
    // opened answers ENOENT.
    if (ShouldFail(SystemCall::RegistryRead)) return LastErrorGet();
    if (key == nullptr) return Fail(EINVAL);
    if (!Allowed(key, right)) return Fail(EACCES);
    return Read([&](const Key& top) -> uint32_t {
        Key* k = Resolve(top, key->path);
        return k == nullptr ? uint32_t{ENOENT} : look(*k);
    });
}

// A change of the values of an open handle's key.
template <class Change>
uint32_t ModifyValues(RegistryKey key, Change change) {
    // Unlike ReadKey this checks neither handle nor right, so callers do that first. A key deleted
    // meanwhile is not created again.
    return Modify([&](Key& top) -> uint32_t {
        Key* k = Resolve(top, key->path);
        return k == nullptr ? uint32_t{ENOENT} : change(*k);
    });
}

// The handle gets the names as the file spells them, not as the caller did, and the access as
// asked for, without comparing it to the parent's.
uint32_t OpenExisting(const std::vector<std::string>& path, uint32_t access, RegistryKey* key) {
    return Read([&](const Key& top) -> uint32_t {
        if (Resolve(top, path) == nullptr) return ENOENT;
        return NewHandle(StoredPath(top, path), access, key);
    });
}

// Without tree, a key that has subkeys is refused with ENOTEMPTY, while values do not hold a
// deletion up. With it, erasing the one owning pointer frees the whole branch.
uint32_t DeleteKey(RegistryKey parent, const char* subKey, bool tree) {
    std::vector<std::string> path;
    uint32_t error = Below(parent, subKey, path);
    if (error != 0) return Fail(error);
    if (path.size() == parent->path.size()) return Fail(EINVAL);  // the key itself is not a subkey
    return Modify([&](Key& top) -> uint32_t {
        // Copied before pop_back destroys it; what remains of path names the key whose list holds
        // the one to delete.
        std::string last = path.back();
        path.pop_back();
        Key* above = Resolve(top, path);
        Key* key = above ? above->Find(last) : nullptr;
        if (key == nullptr) return ENOENT;
        if (!tree && !key->subkeys.empty()) return ENOTEMPTY;
        for (size_t i = 0; i < above->subkeys.size(); ++i) {
            if (above->subkeys[i].get() == key) {
                above->subkeys.erase(above->subkeys.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        return 0;
    });
}

}  // namespace

RegistryKey RegistryLocalMachine() { return &g_localMachine; }

uint32_t RegistryKeyOpen(RegistryKey parent, const char* subKey, uint32_t access, RegistryKey* key) {
    if (ShouldFail(SystemCall::RegistryOpen)) return LastErrorGet();
    if (key == nullptr) return Fail(EINVAL);
    *key = nullptr;
    std::vector<std::string> path;
    uint32_t error = Below(parent, subKey, path);
    if (error != 0) return Fail(error);
    return OpenExisting(path, access, key);
}


uint32_t RegistryKeyCreate(RegistryKey parent, const char* subKey, uint32_t access, RegistryKey* key,
                           uint32_t* disposition) {
    if (ShouldFail(SystemCall::RegistryOpen)) return LastErrorGet();
    if (key == nullptr) return Fail(EINVAL);
    *key = nullptr;
    std::vector<std::string> path;
    uint32_t error = Below(parent, subKey, path);
    if (error != 0) return Fail(error);
    // An existing key needs no write (nor a writable folder).
    error = OpenExisting(path, access, key);
    if (error == 0) {
        if (disposition) *disposition = kRegOpenedExistingKey;
        return 0;
    }
    // Only a missing key leads on to a creation. With an unreadable file, for one, the error goes
    // back as it is.
    if (!RegistryErrorIsNotFound(error)) return error;
    // The parent's right matters only now: an existing key was opened above without it.
    if (!Allowed(parent, kKeyCreateSubKey)) return Fail(EACCES);
    bool created = false;
    std::vector<std::string> stored;
    error = Modify([&](Key& top) -> uint32_t {
        Key* k = Resolve(top, parent->path);
        if (k == nullptr) return ENOENT;  // the parent was deleted meanwhile
        for (size_t i = parent->path.size(); i < path.size(); ++i) {
            bool made = false;
            k = k->Add(path[i], &made);
            created = created || made;
        }
        stored = StoredPath(top, path);
        // Another writer may have created the whole path since OpenExisting looked. Then no level
        // was added, the write is skipped and the disposition tells of an opened key; one new
        // level is enough to count as created.
        return created ? 0 : kNoChange;
    });
    if (error != 0) return error;
    if (disposition) *disposition = created ? kRegCreatedNewKey : kRegOpenedExistingKey;
    return NewHandle(std::move(stored), access, key);
}

void RegistryKeyClose(RegistryKey key) {
    if (key != nullptr && !key->predefined) delete key;
}

// Each call reads the file afresh, so an index holds only while the keys stay the same: after
// subkey 0 is deleted the old 1 is the new 0, and a caller counting upwards skips it.
uint32_t RegistryKeyEnumerate(RegistryKey key, uint32_t index, char* name, uint32_t* nameLength) {
    return ReadKey(key, kKeyEnumerateSubKeys, [&](const Key& k) -> uint32_t {
        if (index >= k.subkeys.size()) return ENODATA;
        return CopyName(k.subkeys[index]->name, name, nameLength);
    });
}

uint32_t RegistryValueEnumerate(RegistryKey key, uint32_t index, char* name, uint32_t* nameLength, uint32_t* type,
                                void* data, uint32_t* size) {
    return ReadKey(key, kKeyQueryValue, [&](const Key& k) -> uint32_t {
        if (index >= k.values.size()) return ENODATA;
        const Value& v = k.values[index];
        if (name != nullptr || nameLength != nullptr) {
            uint32_t error = CopyName(v.name, name, nameLength);
            if (error != 0) return error;
        }
        if (type) *type = v.type;
        return CopyOut(v.data, data, size);
    });
}

uint32_t RegistryValueQuery(RegistryKey key, const char* name, uint32_t* type, void* data, uint32_t* size) {
    return ReadKey(key, kKeyQueryValue, [&](Key& k) -> uint32_t {
        const Value* v = k.FindValue(name ? name : "");
        if (v == nullptr) return ENOENT;
        // Set before CopyOut, so the type is answered even when the buffer turns out too small.
        if (type) *type = v->type;
        return CopyOut(v->data, data, size);
    });
}

uint32_t RegistryValueSet(RegistryKey key, const char* name, uint32_t type, const void* data, uint32_t size) {
    if (key == nullptr || (data == nullptr && size > 0)) return Fail(EINVAL);
    if (!Allowed(key, kKeySetValue)) return Fail(EACCES);
    std::string_view valueName(name ? name : "");
    if (!ValidValueName(valueName)) return Fail(EINVAL);
    const char* bytes = static_cast<const char*>(data);
    std::string stored;
    try {
        if (type == kRegSz) {
            std::string_view text(bytes, size);
            // Text ends at its first zero, or at size when it has none, and is stored with exactly
            // one: the 5 bytes a b 0 x y are kept as a b 0.
            text = text.substr(0, text.find('\0'));
            if (HasLineBreak(text)) return Fail(EINVAL);
            stored.assign(text);
            stored += '\0';
        } else {
            if (type == kRegDword && size != 4) return Fail(EINVAL);
            stored.assign(bytes ? bytes : "", size);
        }
    } catch (const std::bad_alloc&) {
        return Fail(ENOMEM);
    }
    return ModifyValues(key, [&](Key& k) -> uint32_t {
        // Moving is fine because Modify runs the change at most once.
        k.SetValue(valueName, type, std::move(stored));
        return 0;
    });
}

uint32_t RegistryValueDelete(RegistryKey key, const char* name) {
    if (key == nullptr) return Fail(EINVAL);
    if (!Allowed(key, kKeySetValue)) return Fail(EACCES);
    std::string_view valueName(name ? name : "");
    return ModifyValues(key, [&](Key& k) -> uint32_t {
        for (size_t i = 0; i < k.values.size(); ++i) {
            if (SameName(k.values[i].name, valueName)) {
                k.values.erase(k.values.begin() + static_cast<std::ptrdiff_t>(i));
                return 0;
            }
        }
        return ENOENT;
    });
}

// One view here: the view is ignored.
uint32_t RegistryKeyDelete(RegistryKey parent, const char* subKey, uint32_t) { return DeleteKey(parent, subKey, false); }
uint32_t RegistryTreeDelete(RegistryKey parent, const char* subKey, uint32_t) { return DeleteKey(parent, subKey, true); }

// Callers should ask through these four and not compare numbers: here EOVERFLOW means a buffer too
// small and ENODATA an index past the end.
bool RegistryErrorIsNotFound(uint32_t error) { return error == ENOENT; }
bool RegistryErrorIsMoreData(uint32_t error) { return error == EOVERFLOW; }
bool RegistryErrorIsNoMoreItems(uint32_t error) { return error == ENODATA; }
bool RegistryErrorIsUnreadable(uint32_t error) { return error == kUnreadable; }

// uname tells the system's machine, not how the program was built, so a 32-bit program on an
// x86_64 system normally gets the flag too.
uint32_t RegistryViewFlag() {
    struct utsname name;
    if (uname(&name) != 0) return 0;
    std::string_view machine(name.machine);
    return (machine == "x86_64" || machine == "amd64" || machine == "ia64") ? uint32_t{kKeyWow64_64Key} : 0u;
}

// Null or an empty path removes the override. Since no call keeps a tree, the new file counts from
// the next call on, and handles already open are then resolved in it.
bool RegistryStoreSet(const char* path) {
    try {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_storeOverride = path ? path : "";
        return true;
    } catch (const std::bad_alloc&) {
        LastErrorSet(ENOMEM);
        return false;
    }
}

bool RegistryStorePath(char* buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) {
        LastErrorSet(EINVAL);
        return false;
    }
    buffer[0] = 0;
    try {
        std::string path;
        uint32_t error = StorePath(path);
        if (error != 0) {
            LastErrorSet(error);
            return false;
        }
        // size leaves out the closing zero, so an equal capacity is already too small: 10
        // characters need 11.
        if (path.size() >= capacity) {
            LastErrorSet(ENAMETOOLONG);
            return false;
        }
        std::memcpy(buffer, path.c_str(), path.size() + 1);
        return true;
    } catch (const std::bad_alloc&) {
        LastErrorSet(ENOMEM);
        return false;
    }
}

}  // namespace zyra::platform
