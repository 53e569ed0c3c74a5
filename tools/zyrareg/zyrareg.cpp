// Records where the vendor libraries live, the way the Windows "reg" tool
// does: zyrareg add 'HKLM\Software\Morvane\ZYRA\Driver' /v Andor_Driver_Path
// /d /opt/andor/lib. Exit status 0 on success, 1 on failure. On Windows it
// works on the system's registry, in the view /reg:32 or /reg:64 names.
#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

namespace {

using namespace zyra::platform;

constexpr const char* kUsage =
    "Usage:\n"
    "  zyrareg add    KEY [/v NAME [/t REG_SZ|REG_DWORD] [/d DATA]] [/f]\n"
    "  zyrareg query  KEY [/v NAME]\n"
    "  zyrareg delete KEY [/v NAME] [/f]\n"
    "\n"
    "  KEY   HKLM\\Software\\Morvane\\ZYRA\\Driver: the root HKLM (or HKEY_LOCAL_MACHINE)\n"
    "        and the key's names, joined by '\\' (quote KEY for the shell).\n"
    "  /v    the value's name. Without it add creates the key, query lists the key\n"
    "        and delete removes the key with everything below it.\n"
    "  /t    the value's type: REG_SZ (text, the default) or REG_DWORD (a number\n"
    "        from 0 to 4294967295, decimal or 0x hexadecimal).\n"
    "  /d    the value's data.\n"
    "  /f    overwrite or delete without asking.\n"
#if defined(_WIN32)
    "  /reg:32, /reg:64  the registry view of 32-bit or 64-bit programs (default: this\n"
    "        program's own, the 32-bit one). On 64-bit Windows ZYRA reads the Andor and\n"
    "        Spectral Instruments folders in the 64-bit view, the others in the 32-bit one.\n"
    "\n"
    "Example: record the folder of the Andor library\n"
    "  zyrareg add HKLM\\Software\\Morvane\\ZYRA\\Driver /v Andor_Driver_Path /d \"C:\\Program Files\\Andor SDK\" /reg:64\n";
#else
    "  /reg:32, /reg:64  accepted and ignored: this registry has a single view.\n"
    "\n"
    "Example: record the folder of the Andor library\n"
    "  zyrareg add 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v Andor_Driver_Path /d /opt/andor/lib\n"
    "\n"
    "The registry is the file $ZYRA_REGISTRY, else $XDG_CONFIG_HOME/zyra/registry.reg\n"
    "(~/.config/zyra/registry.reg when XDG_CONFIG_HOME is unset).\n";
#endif

// The parsed command line. The has flags are kept apart from the texts because an empty text is a
// valid choice: /v "" names the key's default value, and /d "" stores an empty text.
struct Command {
    std::string verb;
    std::string key;   // below HKEY_LOCAL_MACHINE, without trailing separators
    std::string shown; // the key as printed
    bool hasValue = false;
    std::string value;
    bool hasType = false;
    uint32_t type = kRegSz;
    bool hasData = false;
    std::string data;
    bool force = false;
    uint32_t view = 0;  // kKeyWow64_32Key or kKeyWow64_64Key, added to every open
};

// Returns the exit status, so callers can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "ERROR: %s\n", message.c_str());
    return 1;
}

int Syntax(const std::string& detail) {
    std::fprintf(stderr, "ERROR: Invalid syntax. %s\nType \"zyrareg /?\" for usage.\n", detail.c_str());
    return 1;
}

// Folds only the ASCII letters, so the result does not depend on the locale: 'v' (118) becomes 'V'
// (86), and other bytes must match exactly.
bool Same(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
        char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

// Accepts '/' and '-' alike, in either case: "/v", "-V" and "/REG:64" are all recognised.
bool IsOption(const std::string& arg, const char* name) {
    return arg.size() >= 2 && (arg[0] == '/' || arg[0] == '-') && Same(arg.substr(1), name);
}

// The registry file, where the registry is one; "" where the system keeps it.
std::string StorePath() {
    char path[4096];
    return RegistryStorePath(path, sizeof path) ? path : "";
}

// The registry's answer in words, for an error line.
int RegistryFailure(uint32_t error, const std::string& what) {
    // A missing key or value gets its own fixed wording, before the system's text is looked up.
    if (RegistryErrorIsNotFound(error)) return Fail("The system was unable to find the specified registry key or value.");
    const std::string store = StorePath();
    wchar_t wide[256];
    char text[512];
    if (!SystemErrorText(error, wide, 256)) FormatWide(wide, 256, L"system error %u", error);
    WideToAnsi(text, sizeof text, wide);
    // An unreadable registry is reported without what, since the trouble lies in the store and not
    // in the single operation.
    if (RegistryErrorIsUnreadable(error)) {
        if (store.empty()) return Fail(std::string("The registry cannot be read: ") + text);
        return Fail("The registry file " + store + " is not in the registry export format; repair or remove it.");
    }
    return Fail(what + ": " + text + (store.empty() ? "." : " (registry file " + store + ")."));
}

// Takes "26" and "0x1A" as the same number. "0x" alone is too short for the prefix test, stays
// decimal and fails on the 'x'. word changes only on success.
bool ParseDword(const std::string& text, uint32_t& word) {
    if (text.empty()) return false;
    const char* digits = text.c_str();
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        digits += 2;
        base = 16;
    }
    // Each character is checked first because strtoull would also take leading spaces and signs,
    // so "-1" would otherwise wrap instead of failing.
    for (const char* p = digits; *p; ++p) {
        bool ok = base == 16 ? std::strchr("0123456789abcdefABCDEF", *p) != nullptr : (*p >= '0' && *p <= '9');
        if (!ok) return false;
    }
    errno = 0;
    unsigned long long n = std::strtoull(digits, nullptr, base);
    // The value is read in 64 bits so that 4294967296 can be seen as too large; errno covers
    // numbers that do not fit even there.
    if (errno != 0 || n > 0xFFFFFFFFull) return false;
    word = static_cast<uint32_t>(n);
    return true;
}

// A "Yes" from the user; anything else, or no input at all, is a no.
bool Confirm(const std::string& question) {
    std::printf("%s (Yes/No)? ", question.c_str());
    // The question has no line end, so it must be flushed to show before the wait for input.
    std::fflush(stdout);
    char answer[64];
    if (std::fgets(answer, sizeof answer, stdin) == nullptr) {
        std::printf("\n");
        return false;
    }
    // Only the first character is looked at, so "y" and "Yes" both agree.
    return answer[0] == 'y' || answer[0] == 'Y';
}

// Fills command from the arguments after main has put the verb in lower case. Answers 0, or the
// exit status once the error has been printed. The key is checked first, then the options one by
// one, and last the combinations, which can be judged only when all options are known.
int Parse(int argc, char** argv, Command& command) {
    command.verb = argv[1];
    if (argc < 3) return Syntax("KEY is missing.");
    std::string key = argv[2];
    // Without a separator cut is npos: root is then the whole text, and the key below it stays
    // empty, meaning the root itself.
    size_t cut = key.find('\\');
    std::string root = key.substr(0, cut);
    if (!Same(root, "HKLM") && !Same(root, "HKEY_LOCAL_MACHINE")) {
        return Fail("Invalid key name \"" + key + "\": it must begin with HKLM or HKEY_LOCAL_MACHINE.");
    }
    command.key = cut == std::string::npos ? "" : key.substr(cut + 1);
    while (!command.key.empty() && command.key.back() == '\\') command.key.pop_back();
    // The same names on every system, whatever its registry would make of them.
    for (size_t begin = 0; !command.key.empty() && begin <= command.key.size();) {
        // The last name has no separator after it, so npos is brought down to the length. For
        // "A\B" the ends are 1 and 3, and begin goes from 0 to 2 to 4, past the length of 3, which
        // ends the loop.
        size_t end = std::min(command.key.find('\\', begin), command.key.size());
        // Trailing separators are gone by now, so an empty name here is a leading or doubled '\',
        // as in "HKLM\\A".
        if (end == begin) return Fail("Invalid key name \"" + key + "\": it has an empty name between two '\\'.");
        if (end - begin > kRegistryKeyNameMax) {
            return Fail("Invalid key name \"" + key + "\": a name is longer than 255 characters.");
        }
        begin = end + 1;
    }
    command.shown = "HKEY_LOCAL_MACHINE" + (command.key.empty() ? "" : "\\" + command.key);

    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the following argument whatever it looks like, because data may itself begin with
        // '/', as in /d /opt/andor/lib. Moving i keeps it from being read as an option afterwards.
        auto next = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (IsOption(arg, "v")) {
            // A repeated /v is refused rather than letting the last one win; /d and /t follow the
            // same rule.
            if (command.hasValue || !next(command.value)) return Syntax("/v needs one value name.");
            command.hasValue = true;
        } else if (IsOption(arg, "d")) {
            if (command.hasData || !next(command.data)) return Syntax("/d needs the data.");
            command.hasData = true;
        } else if (IsOption(arg, "t")) {
            std::string type;
            if (command.hasType || !next(type)) return Syntax("/t needs a type.");
            if (Same(type, "REG_SZ")) {
                command.type = kRegSz;
            } else if (Same(type, "REG_DWORD")) {
                command.type = kRegDword;
            } else {
                return Fail("Unsupported type \"" + type + "\": use REG_SZ or REG_DWORD.");
            }
            command.hasType = true;
        } else if (IsOption(arg, "f")) {
            command.force = true;
        } else if (IsOption(arg, "reg:32") || IsOption(arg, "reg:64")) {
            uint32_t view = IsOption(arg, "reg:32") ? kKeyWow64_32Key : kKeyWow64_64Key;
            // Naming the same view twice is harmless; only two different ones conflict. Zero means
            // that none has been named.
            if (command.view != 0 && command.view != view) return Syntax("/reg:32 and /reg:64 exclude each other.");
            command.view = view;
        } else {
            return Syntax("Unknown argument \"" + arg + "\".");
        }
    }
    bool add = command.verb == "add";
    // From here the options are checked against the verb, so the functions that carry out the
    // command need not repeat it.
    if (!add && (command.hasType || command.hasData)) return Syntax("/t and /d belong to add.");
    if (command.verb == "query" && command.force) return Syntax("/f belongs to add and delete.");
    if (add && !command.hasValue && (command.hasType || command.hasData)) return Syntax("/t and /d need /v.");
    // A number has no natural empty form, whereas REG_SZ without /d writes an empty text.
    if (add && command.type == kRegDword && command.hasValue && !command.hasData) return Syntax("REG_DWORD needs /d.");
    return 0;
}

// An unknown type is shown by its number, such as REG_42, so a listing never fails on it.
std::string TypeName(uint32_t type) {
    switch (type) {
    case kRegNone: return "REG_NONE";
    case kRegSz: return "REG_SZ";
    case kRegExpandSz: return "REG_EXPAND_SZ";
    case kRegBinary: return "REG_BINARY";
    case kRegDword: return "REG_DWORD";
    case kRegMultiSz: return "REG_MULTI_SZ";
    case kRegQword: return "REG_QWORD";
    default: return "REG_" + std::to_string(type);
    }
}

// Chooses the form by type and size together. A REG_DWORD that does not hold exactly 4 bytes falls
// through to the hexadecimal dump, so damaged data is still shown.
std::string DataText(uint32_t type, const std::vector<char>& data) {
    char scratch[32];
    if (type == kRegDword && data.size() == 4) {
        uint32_t word;
        // Copied rather than read through a cast pointer, which avoids alignment and aliasing
        // trouble. The bytes are in the machine's own order, as Add stores them.
        std::memcpy(&word, data.data(), 4);
        std::snprintf(scratch, sizeof scratch, "0x%" PRIx32, word);
        return scratch;
    }
    if (type == kRegQword && data.size() == 8) {
        uint64_t word;
        std::memcpy(&word, data.data(), 8);
        std::snprintf(scratch, sizeof scratch, "0x%" PRIx64, word);
        return scratch;
    }
    if (type == kRegSz || type == kRegExpandSz || type == kRegMultiSz) {
        std::string text(data.begin(), data.end());
        while (!text.empty() && text.back() == 0) text.pop_back();
        std::string shown;
        // Terminators at the end have been dropped, so a zero byte left here separates the texts
        // of a REG_MULTI_SZ: a, 0, b, 0, 0 is shown as a\0b.
        for (char c : text) shown += c == 0 ? std::string("\\0") : std::string(1, c);
        return shown;
    }
    std::string hex;
    for (char c : data) {
        // The cast keeps a negative char from being widened with its sign: the byte FF prints as
        // "FF", not "FFFFFFFF".
        std::snprintf(scratch, sizeof scratch, "%02X", static_cast<unsigned char>(c));
        hex += scratch;
    }
    return hex;
}

void PrintValue(const std::string& name, uint32_t type, const std::vector<char>& data) {
    std::printf("    %s    %s    %s\n", name.empty() ? "(Default)" : name.c_str(), TypeName(type).c_str(),
                DataText(type, data).c_str());
}

// Prints one value, or the values of the key followed by the full names of its direct subkeys.
// Once the key is open, each path runs on to the close at the end, with failures kept in result.
int Query(const Command& command) {
    RegistryKey key = nullptr;
    uint32_t error = RegistryKeyOpen(RegistryLocalMachine(), command.key.c_str(), kKeyRead | command.view, &key);
    if (error != 0) return RegistryFailure(error, "Cannot open " + command.shown);
    int result = 0;
    std::printf("\n%s\n", command.shown.c_str());
    if (command.hasValue) {
        uint32_t type = 0, size = 0;
        // The first call has no buffer and only asks for the size; the second fetches the data.
        // size is then what was delivered, and data is trimmed to it.
        error = RegistryValueQuery(key, command.value.c_str(), &type, nullptr, &size);
        std::vector<char> data(size);
        if (error == 0) error = RegistryValueQuery(key, command.value.c_str(), &type, data.data(), &size);
        if (error == 0) {
            data.resize(size);
            PrintValue(command.value, type, data);
        } else {
            result = RegistryFailure(error, "Cannot read " + command.value);
        }
    } else {
        // One buffer serves the value names and the subkey names.
        std::vector<char> name(16384);
        for (uint32_t i = 0;; ++i) {
            uint32_t length = static_cast<uint32_t>(name.size()), type = 0, size = 0;
            error = RegistryValueEnumerate(key, i, name.data(), &length, &type, nullptr, &size);
            if (error != 0) break;
            std::vector<char> data(size);
            // length goes in as the buffer's capacity and comes back as the name's length, so it
            // must be set again before the second call.
            length = static_cast<uint32_t>(name.size());
            error = RegistryValueEnumerate(key, i, name.data(), &length, &type, data.data(), &size);
            if (error != 0) break;
            data.resize(size);
            PrintValue(std::string(name.data(), length), type, data);
        }
        // Running out of items is the normal end of the values, and only then are the subkeys
        // listed. After another error they are skipped, and that error reaches the check below
        // unchanged.
        if (RegistryErrorIsNoMoreItems(error)) {
            std::printf("\n");
            for (uint32_t i = 0;; ++i) {
                uint32_t length = static_cast<uint32_t>(name.size());
                error = RegistryKeyEnumerate(key, i, name.data(), &length);
                if (error != 0) break;
                std::printf("%s\\%s\n", command.shown.c_str(), name.data());
            }
        }
        // error comes from whichever listing ran last, so this one check covers both.
        if (!RegistryErrorIsNoMoreItems(error)) result = RegistryFailure(error, "Cannot list " + command.shown);
    }
    RegistryKeyClose(key);
    return result;
}

// Creates the key if needed and then, with /v, sets the value. The data is converted before the
// registry is touched, so an invalid number does not leave a new, empty key behind.
int Add(const Command& command) {
    if (command.key.empty()) return Fail("Cannot add to the root key itself; name a key below HKLM.");
    std::string bytes = command.data;
    if (command.type == kRegDword && command.hasValue) {
        uint32_t word = 0;
        if (!ParseDword(command.data, word)) {
            return Fail("Invalid REG_DWORD data \"" + command.data +
                        "\": give a number from 0 to 4294967295, decimal or 0x hexadecimal.");
        }
        // The number's 4 bytes as they lie in memory, without a terminator.
        bytes.assign(reinterpret_cast<const char*>(&word), 4);
    } else {
#if !defined(_WIN32)
        // The registry file holds a value on one line.
        if (bytes.find_first_of("\r\n") != std::string::npos) return Fail("A REG_SZ value cannot hold a line break.");
#endif
        // The terminator belongs to the stored data: "ab" is written as 3 bytes, and an empty text
        // as 1.
        bytes += '\0';
    }
    RegistryKey key = nullptr;
    uint32_t error =
        RegistryKeyCreate(RegistryLocalMachine(), command.key.c_str(), kKeyAllAccess | command.view, &key, nullptr);
    if (error != 0) return RegistryFailure(error, "Cannot create " + command.shown);
    if (command.hasValue) {
        uint32_t size = 0;
        // Asks only whether the value is there, so neither its type nor its data is requested.
        bool exists = RegistryValueQuery(key, command.value.c_str(), nullptr, nullptr, &size) == 0;
        // /f is tested first, so a forced overwrite never waits for input. If the value exists,
        // its key did too, and refusing here leaves both as they were.
        if (exists && !command.force && !Confirm("Value " + command.value + " exists, overwrite")) {
            RegistryKeyClose(key);
            return Fail("The operation was cancelled; nothing was changed.");
        }
        error = RegistryValueSet(key, command.value.c_str(), command.type, bytes.data(),
                                 static_cast<uint32_t>(bytes.size()));
    }
    RegistryKeyClose(key);
    // Without /v nothing was written and error is still 0 from the creation, so creating just a
    // key ends in success.
    if (error != 0) return RegistryFailure(error, "Cannot write " + command.value);
    std::printf("The operation completed successfully.\n");
    return 0;
}

// Makes sure that the target exists before it asks, so the user is not questioned about a key or
// value that cannot be found.
int Delete(const Command& command) {
    // Only the root key itself is protected; a value directly below it may be deleted.
    if (!command.hasValue && command.key.empty()) return Fail("The root key HKEY_LOCAL_MACHINE cannot be deleted.");
    RegistryKey key = nullptr;
    const uint32_t access = kKeyAllAccess | command.view;
    uint32_t error = RegistryKeyOpen(RegistryLocalMachine(), command.key.c_str(), access, &key);
    if (error != 0) return RegistryFailure(error, "Cannot open " + command.shown);
    if (command.hasValue) {
        uint32_t size = 0;
        error = RegistryValueQuery(key, command.value.c_str(), nullptr, nullptr, &size);
    }
    // No handle stays open while the user decides. Deleting a value opens the key again, and
    // deleting a tree works from the root by name.
    RegistryKeyClose(key);
    if (error != 0) return RegistryFailure(error, "Cannot read " + command.value);

    std::string question = command.hasValue ? "Delete the registry value " + command.value
                                            : "Permanently delete the registry key " + command.shown;
    if (!command.force && !Confirm(question)) return Fail("The operation was cancelled; nothing was changed.");
    if (command.hasValue) {
        error = RegistryKeyOpen(RegistryLocalMachine(), command.key.c_str(), access, &key);
        if (error == 0) error = RegistryValueDelete(key, command.value.c_str());
        RegistryKeyClose(key);
    } else {
        // Takes the view alone, without the access rights that the opens combine with it.
        error = RegistryTreeDelete(RegistryLocalMachine(), command.key.c_str(), command.view);
    }
    if (error != 0) return RegistryFailure(error, "Cannot delete");
    std::printf("The operation completed successfully.\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    std::string verb = argv[1];
    if (verb == "/?" || verb == "-?" || verb == "-h" || verb == "--help" || verb == "help") {
        // Requested help goes to standard output with status 0; a call without arguments gets the
        // same text on standard error with status 1.
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Operations are accepted in any case, so "ADD" works; the comparisons here and in Parse
    // expect lower case.
    for (char& c : verb) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    // Parse reads the verb from argv, so it is pointed at the lowered copy, which lives until main
    // returns.
    argv[1] = verb.data();
    if (verb != "add" && verb != "query" && verb != "delete") return Syntax("Unknown operation \"" + verb + "\".");
    Command command;
    // A nonzero answer means that the error is already printed, so it goes straight out as the
    // exit status.
    if (int failed = Parse(argc, argv, command)) return failed;
    if (command.verb == "add") return Add(command);
    if (command.verb == "query") return Query(command);
    return Delete(command);
}
