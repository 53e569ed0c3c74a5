/*
 * Puts the registry calls through creating, reading, enumerating and deleting, on Windows over the
 * system's registry and elsewhere over a text file in the registry export format. The fixture's
 * helpers wrap the calls, and message boxes are collected in g_boxes instead of being shown. Tests
 * for both platforms judge by returned codes and by what a second handle reads. Those for Windows
 * compare with the native API; those for POSIX also place store files by hand and compare their
 * text, as a change must either rewrite the file whole or leave it alone.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestSystem.h"
#include "platform/FileOpen.h"
#include "platform/MessageBox.h"
#include "platform/Seams.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

using namespace zyra::platform;
namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)
// One failure has a different code on each platform; the shared tests use these names so that each
// check is written once.
constexpr uint32_t kDenied = ERROR_ACCESS_DENIED;
constexpr uint32_t kInvalid = ERROR_INVALID_PARAMETER;
constexpr uint32_t kHasSubkeys = ERROR_ACCESS_DENIED;  // what RegDeleteKey answers
constexpr uint32_t kDiskFull = ERROR_DISK_FULL;
constexpr uint32_t kIoFailed = ERROR_REGISTRY_IO_FAILED;
#else
constexpr uint32_t kDenied = EACCES;
constexpr uint32_t kInvalid = EINVAL;
constexpr uint32_t kHasSubkeys = ENOTEMPTY;
constexpr uint32_t kDiskFull = ENOSPC;
constexpr uint32_t kIoFailed = EIO;
#endif

constexpr const char* kHeader = "Windows Registry Editor Version 5.00\n\n";

// A literal with the zeros inside it.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
    // The array's size includes the closing zero, so N - 1 keeps just the content. For "[\0]\n" N
    // is 5 and the result has 4 characters; a string made from the bare pointer would end after
    // the bracket.
    return std::string(text, N - 1);
}

#if !defined(_WIN32)
// levels key names, each after a separator.
std::string Nested(size_t levels) {
    // Nested(2) gives \k\k. Paths below a root must not start with a separator, so callers drop it
    // with substr(1); a section name in the file needs it after the root's name and keeps it.
    std::string path;
    for (size_t i = 0; i < levels; ++i) path += "\\k";
    return path;
}
#endif

// Global because the sink is a plain function. It holds the texts in the order the boxes came;
// SetUp empties it, and a test that counts boxes per case clears it between cases.
std::vector<std::wstring> g_boxes;
void CollectBox(const wchar_t* text, const wchar_t*, uint32_t, void*) { g_boxes.emplace_back(text); }

// A registry of the test's own: a store file in a fresh folder on POSIX, the
// machine's registry without the maker's tree on Windows.
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        g_boxes.clear();
        // Set before the store, so that a complaint about the store ends up in g_boxes and no test
        // waits for someone to close a box.
        MessageBoxSinkSet(CollectBox, nullptr);
        dir_ = zyra::test::TemporaryFolderMake("zyra-registry-");
#if defined(_WIN32)
        sandbox_.emplace(dir_);
#else
        store_ = (dir_ / "registry.reg").string();
        ASSERT_TRUE(RegistryStoreSet(store_.c_str()));
#endif
    }
    // The registry is let go before its folder is removed: the sandbox is torn down, or the store
    // path dropped, while dir_ still exists.
    void TearDown() override {
        MessageBoxSinkSet(nullptr, nullptr);
#if defined(_WIN32)
        sandbox_.reset();
#else
        RegistryStoreSet(nullptr);
#endif
        fs::remove_all(dir_);
    }
    // Replaces the file behind the registry's back, as an editor would. Binary mode brings line
    // ends and zeros through unchanged. store_ is filled in on POSIX only, so Store and Text are
    // for the tests there.
    void Store(const std::string& text) { std::ofstream(store_, std::ios::binary | std::ios::trunc) << text; }
    std::string Text() const { return zyra::test::FileContents(store_); }
    size_t Entries() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    // Makes the missing keys along the path as well. A failure is reported but does not stop the
    // test, so a caller that cannot go on without the key checks for null. The caller closes the
    // handle.
    static RegistryKey Create(const char* path, uint32_t access = kKeyAllAccess) {
        RegistryKey key = nullptr;
        uint32_t disposition = 0;
        EXPECT_EQ(RegistryKeyCreate(RegistryLocalMachine(), path, access, &key, &disposition), 0u) << path;
        return key;
    }
    // Hands the code back without judging it, since many tests expect the open to fail. Without a
    // third argument the handle can only read.
    static uint32_t Open(const char* path, RegistryKey* key, uint32_t access = kKeyRead) {
        return RegistryKeyOpen(RegistryLocalMachine(), path, access, key);
    }
    static uint32_t SetText(RegistryKey key, const char* name, const char* text) {
        // The size counts the closing zero: "/new" is stored as 5 bytes.
        return RegistryValueSet(key, name, kRegSz, text, static_cast<uint32_t>(std::strlen(text) + 1));
    }
    static std::string Get(RegistryKey key, const char* name, uint32_t* type = nullptr) {
        // Returns the bytes as stored, closing zero included, which is why the tests compare with
        // strings of a given length such as ("/new", 5). Every error gives "<missing>", a refused
        // read as well as an absent value; data beyond 512 bytes would too.
        char data[512];
        uint32_t size = sizeof data;
        if (RegistryValueQuery(key, name, type, data, &size) != 0) return "<missing>";
        return std::string(data, size);
    }
    static std::vector<std::string> Subkeys(RegistryKey key) {
        std::vector<std::string> names;
        char name[kRegistryKeyNameMax + 1];
        for (uint32_t i = 0;; ++i) {
            // Goes in as the buffer's capacity and comes out as the name's length without the
            // zero, so it has to be set again in each round. Left alone, a short name would shrink
            // the room for the next one.
            uint32_t length = sizeof name;
            uint32_t error = RegistryKeyEnumerate(key, i, name, &length);
            if (error != 0) {
                // Any error ends the loop, but only the one for the end of the list is accepted;
                // another would otherwise pass for a short list.
                EXPECT_TRUE(RegistryErrorIsNoMoreItems(error));
                break;
            }
            EXPECT_EQ(length, std::strlen(name));
            names.emplace_back(name);
        }
        return names;
    }
    // The stored name of the value named name in any case; "" when there is none.
    static std::string StoredName(RegistryKey key, const char* name) {
        char found[64];
        for (uint32_t i = 0;; ++i) {
            uint32_t length = sizeof found;
            if (RegistryValueEnumerate(key, i, found, &length, nullptr, nullptr, nullptr) != 0) return "";
            // The lengths are compared first, so SameText never reads past the end of the shorter
            // name.
            if (length == std::strlen(name) && SameText(found, name, length)) return found;
        }
    }
    static bool SameText(const char* a, const char* b, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            // The casts are needed because tolower is undefined for negative values, which a plain
            // char above 127 can have.
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
        }
        return true;
    }
    // The driver key with one value of each kind the module writes.
    static RegistryKey DriverValuesWrite() {
        // Leaves five values: two strings, a number, raw bytes and the default value, whose name
        // is empty. The strings include backslashes and quotes, which need escaping in the store
        // file. The caller closes the returned handle.
        RegistryKey driver = Create("Software\\Morvane\\ZYRA\\Driver");
        if (driver == nullptr) return nullptr;
        EXPECT_EQ(SetText(driver, "Andor_Driver_Path", "/opt/andor/lib"), 0u);
        EXPECT_EQ(SetText(driver, "SI_Driver_Path", "C:\\Program Files\\SI \"Image\""), 0u);
        uint32_t word = 0x1A2B;
        EXPECT_EQ(RegistryValueSet(driver, "Count", kRegDword, &word, 4), 0u);
        // The cast is required: 255 does not fit a signed char, and a braced list refuses to
        // narrow it.
        const char raw[] = {1, 0, static_cast<char>(0xFF)};
        EXPECT_EQ(RegistryValueSet(driver, "Raw", kRegBinary, raw, 3), 0u);
        EXPECT_EQ(SetText(driver, "", "default"), 0u);
        return driver;
    }

    fs::path dir_;
    std::string store_;
#if defined(_WIN32)
    // Optional, because the sandbox can be built only after SetUp has made the folder and must end
    // in TearDown before the folder goes.
    std::optional<zyra::test::RegistrySandbox> sandbox_;  // the maker's tree removed before and after
#endif
};

}  // namespace

TEST_F(Registry, ValuesRoundTrip) {
    RegistryKey driver = DriverValuesWrite();
    ASSERT_NE(driver, nullptr);
    // Read back through a second handle, as another process would.
    RegistryKey again = nullptr;
    // The path is spelled in another case on purpose: key names match without regard to case, and
    // so do the value names below.
    ASSERT_EQ(Open("software\\MORVANE\\zyra\\driver", &again), 0u);
    uint32_t type = 0;
    // The text has 27 characters; the 28th byte is the closing zero.
    EXPECT_EQ(Get(again, "si_driver_path", &type), std::string("C:\\Program Files\\SI \"Image\"", 28));
    EXPECT_EQ(type, uint32_t{kRegSz});
    // A number is stored with its low byte first, so 0x1A2B reads as 2b 1a 00 00.
    EXPECT_EQ(Get(again, "Count", &type), std::string("\x2b\x1a\0\0", 4));
    EXPECT_EQ(type, uint32_t{kRegDword});
    EXPECT_EQ(Get(again, "Raw", &type), std::string("\x01\x00\xFF", 3));
    EXPECT_EQ(type, uint32_t{kRegBinary});
    // A null name and an empty one both mean the key's default value.
    EXPECT_EQ(Get(again, nullptr), std::string("default", 8));
    EXPECT_EQ(Get(again, ""), std::string("default", 8));

    // Size alone, then a buffer one byte short.
    uint32_t size = 0;
    // Without a buffer the call succeeds and only reports the size: 14 characters of
    // /opt/andor/lib and the zero make 15.
    EXPECT_EQ(RegistryValueQuery(again, "Andor_Driver_Path", nullptr, nullptr, &size), 0u);
    EXPECT_EQ(size, 15u);
    char small[14];
    size = sizeof small;
    // With 14 bytes the call fails, yet size still comes back as 15, so a caller knows how much to
    // allocate for a second try.
    EXPECT_TRUE(RegistryErrorIsMoreData(RegistryValueQuery(again, "Andor_Driver_Path", nullptr, small, &size)));
    EXPECT_EQ(size, 15u);
    const uint32_t missing = RegistryValueQuery(again, "Missing", nullptr, nullptr, &size);
    EXPECT_TRUE(RegistryErrorIsNotFound(missing));
    EXPECT_EQ(LastErrorGet(), missing);

    // Overwriting keeps the value's first name.
    EXPECT_EQ(SetText(driver, "ANDOR_DRIVER_PATH", "/new"), 0u);
    EXPECT_EQ(StoredName(again, "andor_driver_path"), "Andor_Driver_Path");
    EXPECT_EQ(Get(again, "Andor_Driver_Path"), std::string("/new", 5));

    // Enumerating with and without the name, and the data's size alone.
    uint32_t count = 0;
    while (RegistryValueEnumerate(again, count, nullptr, nullptr, nullptr, nullptr, nullptr) == 0) ++count;
    // Five and not six: the overwrite under another spelling added no value.
    EXPECT_EQ(count, 5u);
    char name[64];
    uint32_t length = sizeof name;
    EXPECT_TRUE(RegistryErrorIsNoMoreItems(RegistryValueEnumerate(again, 5, name, &length, nullptr, nullptr, nullptr)));
    for (uint32_t i = 0; i < count; ++i) {
        length = sizeof name;
        size = 0;
        ASSERT_EQ(RegistryValueEnumerate(again, i, name, &length, &type, nullptr, &size), 0u);
        EXPECT_EQ(length, std::strlen(name));
        // The order is not assumed; instead both conditions must agree for each value. Only
        // Andor_Driver_Path, now "/new" with its zero, is a string of 5 bytes; the others have 28,
        // 4, 3 and 8.
        EXPECT_EQ(std::string(name, length) == "Andor_Driver_Path", size == 5u && type == kRegSz) << name;
        char tiny[2];
        uint32_t tinySize = sizeof tiny;
        length = sizeof name;
        uint32_t error = RegistryValueEnumerate(again, i, name, &length, nullptr, tiny, &tinySize);
        // The smallest value, Raw, has 3 bytes, so two bytes are too few for all five. The size
        // reported on failure must be the same as the one asked for without a buffer.
        if (size > sizeof tiny) {
            EXPECT_TRUE(RegistryErrorIsMoreData(error)) << name;
            EXPECT_EQ(tinySize, size) << name;
        }
    }

    EXPECT_EQ(RegistryValueDelete(driver, "raw"), 0u);
    EXPECT_TRUE(RegistryErrorIsNotFound(RegistryValueDelete(driver, "raw")));
    // The other handle sees the deletion at once; handles keep no copy of the values.
    EXPECT_EQ(Get(again, "Raw"), "<missing>");
    RegistryKeyClose(again);
    RegistryKeyClose(driver);
}

#if !defined(_WIN32)
TEST_F(Registry, ValuesAreWrittenInTheExportFormat) {
    RegistryKey driver = DriverValuesWrite();
    ASSERT_NE(driver, nullptr);
    // Each key along the path gets a section, even without values. Backslashes and quotes in
    // strings are escaped, numbers take eight hex digits, raw bytes are listed in hex, and the
    // default value is written as @.
    EXPECT_EQ(Text(), std::string(kHeader) +
                          "[HKEY_LOCAL_MACHINE\\Software]\n\n"
                          "[HKEY_LOCAL_MACHINE\\Software\\Morvane]\n\n"
                          "[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA]\n\n"
                          "[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA\\Driver]\n"
                          "\"Andor_Driver_Path\"=\"/opt/andor/lib\"\n"
                          "\"SI_Driver_Path\"=\"C:\\\\Program Files\\\\SI \\\"Image\\\"\"\n"
                          "\"Count\"=dword:00001a2b\n"
                          "\"Raw\"=hex:01,00,ff\n"
                          "@=\"default\"\n\n");
    // An overwritten value keeps its place; the file has values in the order first written.
    EXPECT_EQ(SetText(driver, "ANDOR_DRIVER_PATH", "/new"), 0u);
    char name[64];
    uint32_t length = sizeof name;
    EXPECT_EQ(RegistryValueEnumerate(driver, 0, name, &length, nullptr, nullptr, nullptr), 0u);
    EXPECT_STREQ(name, "Andor_Driver_Path");
    RegistryKeyClose(driver);
}
#endif

TEST_F(Registry, KeysCreateEnumerateAndDelete) {
    // Created out of order and in mixed case, to show that enumeration sorts without regard to
    // case. A name that begins another comes first, so zyra stands before ZYRA 2.
    for (const char* name : {"b", "A", "ZYRA 2", "Capture", "zyra", "c"}) {
        RegistryKeyClose(Create((std::string("Software\\Morvane\\") + name).c_str()));
    }
    RegistryKey maker = nullptr;
    ASSERT_EQ(Open("Software\\Morvane", &maker), 0u);
    EXPECT_EQ(Subkeys(maker), (std::vector<std::string>{"A", "b", "c", "Capture", "zyra", "ZYRA 2"}));
    char tiny[4];
    uint32_t length = sizeof tiny;
    // Index 3 is Capture, whose seven letters do not fit in four bytes.
    EXPECT_TRUE(RegistryErrorIsMoreData(RegistryKeyEnumerate(maker, 3, tiny, &length)));

    RegistryKey key = nullptr, writable = nullptr;
    uint32_t disposition = 0;
    ASSERT_EQ(Open("Software\\Morvane", &writable, kKeyAllAccess), 0u);
    // The path is relative to the given handle. The key zyra exists already under another
    // spelling; the disposition speaks of the last key, Driver, which is new.
    EXPECT_EQ(RegistryKeyCreate(writable, "ZYRA\\Driver", kKeyAllAccess, &key, &disposition), 0u);
    EXPECT_EQ(disposition, uint32_t{kRegCreatedNewKey});
    RegistryKeyClose(key);
    RegistryKeyClose(writable);
    // Opening what exists needs no right to create on the parent; creating
    // does (the system's own rule on Windows, which Wine does not keep).
    EXPECT_EQ(RegistryKeyCreate(maker, "zyra\\DRIVER", kKeyAllAccess, &key, &disposition), 0u);
    EXPECT_EQ(disposition, uint32_t{kRegOpenedExistingKey});
    RegistryKeyClose(key);
#if !defined(_WIN32)
    EXPECT_EQ(RegistryKeyCreate(maker, "New", kKeyAllAccess, &key, &disposition), kDenied);
    // key still held the handle closed just above. A failed creation sets it to null, so a stale
    // handle cannot be used by mistake.
    EXPECT_EQ(key, nullptr);
#endif

    // A key with subkeys is not deleted by this call; Driver has to go first. Only Driver is
    // deleted here, so zyra still shows up in the list below.
    EXPECT_EQ(RegistryKeyDelete(RegistryLocalMachine(), "Software\\Morvane\\zyra"), kHasSubkeys);
    EXPECT_EQ(RegistryKeyDelete(RegistryLocalMachine(), "Software\\Morvane\\zyra\\driver"), 0u);
    EXPECT_TRUE(RegistryErrorIsNotFound(RegistryKeyDelete(RegistryLocalMachine(), "Software\\Morvane\\zyra\\driver")));
    RegistryKeyClose(Create("Software\\Morvane\\c\\d\\e"));
    RegistryKeyClose(Create("Software\\Morvane\\c\\d\\f"));
    RegistryKeyClose(Create("Software\\Morvane\\c\\g"));
    // Takes c with everything beneath it, d, e, f and g, though the name is given in the other
    // case. Capture, which starts with the same letter, stays.
    EXPECT_EQ(RegistryTreeDelete(RegistryLocalMachine(), "Software\\Morvane\\C"), 0u);
    EXPECT_EQ(Subkeys(maker), (std::vector<std::string>{"A", "b", "Capture", "zyra", "ZYRA 2"}));
    EXPECT_TRUE(RegistryErrorIsNotFound(RegistryTreeDelete(RegistryLocalMachine(), "Software\\Morvane\\C")));

    // A handle outlives its key: it then finds nothing.
    RegistryKey doomed = Create("Software\\Morvane\\A", kKeyAllAccess);
    EXPECT_EQ(RegistryTreeDelete(RegistryLocalMachine(), "Software\\Morvane\\A"), 0u);
    EXPECT_TRUE(RegistryErrorIsNotFound(SetText(doomed, "x", "y")));
    EXPECT_TRUE(RegistryErrorIsNotFound(RegistryKeyEnumerate(doomed, 0, tiny, &length)));
    RegistryKeyClose(doomed);
    RegistryKeyClose(maker);
}

TEST_F(Registry, RightsNamesAndDataAreChecked) {
    RegistryKeyClose(Create("Software\\Morvane"));
    RegistryKey reader = nullptr, writer = nullptr, legacy = nullptr;
    // The view flag travels in the same mask as the rights and must not count as one: this handle
    // still may not write.
    ASSERT_EQ(Open("Software\\Morvane", &reader, kKeyRead | RegistryViewFlag()), 0u);
    ASSERT_EQ(Open("Software\\Morvane", &writer, kKeySetValue), 0u);
    // Asks for whatever rights can be had; the handle can then both write and read below.
    ASSERT_EQ(Open("Software\\Morvane", &legacy, kKeyMaximumAllowed), 0u);
    EXPECT_EQ(SetText(reader, "A", "1"), kDenied);
    EXPECT_EQ(LastErrorGet(), kDenied);
    EXPECT_EQ(SetText(writer, "A", "1"), 0u);
    uint32_t size = 0;
    // The right to set values brings no right to read them, so even asking for the size is denied.
    EXPECT_EQ(RegistryValueQuery(writer, "A", nullptr, nullptr, &size), kDenied);
    char name[8];
    uint32_t length = sizeof name;
    EXPECT_EQ(RegistryKeyEnumerate(writer, 0, name, &length), kDenied);
    EXPECT_EQ(SetText(legacy, "B", "2"), 0u);
    EXPECT_EQ(Get(legacy, "A"), std::string("1", 2));

    uint32_t word = 1;
    // A number must have exactly 4 bytes. Two are refused, and the check for C below shows that
    // nothing was stored.
    EXPECT_EQ(RegistryValueSet(legacy, "C", kRegDword, &word, 2), kInvalid);
    EXPECT_EQ(RegistryKeyDelete(legacy, ""), kInvalid);  // the key itself is not a subkey
    EXPECT_EQ(RegistryTreeDelete(legacy, nullptr), kInvalid);
    EXPECT_EQ(Get(legacy, "C"), "<missing>");
    // A string keeps its text up to the first zero, and is stored terminated
    // however its size was counted.
    EXPECT_EQ(RegistryValueSet(legacy, "D", kRegSz, "ab\0cd", 5), 0u);
    EXPECT_EQ(Get(legacy, "D"), std::string("ab", 3));
    EXPECT_EQ(RegistryValueSet(legacy, "E", kRegSz, "abc", 3), 0u);
    EXPECT_EQ(Get(legacy, "E"), std::string("abc", 4));
    EXPECT_EQ(RegistryValueSet(legacy, "F", kRegSz, nullptr, 0), 0u);
    EXPECT_EQ(Get(legacy, "F"), std::string("", 1));
    RegistryKeyClose(reader);
    RegistryKeyClose(writer);
    RegistryKeyClose(legacy);
}

TEST_F(Registry, FailingCallsAnswerTheSeamsError) {
    RegistryKey key = Create("Software\\Morvane\\ZYRA\\Driver");
    ASSERT_EQ(SetText(key, "Andor_Driver_Path", "/old"), 0u);
    SeamGuard guard;
    RegistryKey other = nullptr;
    FailCall(SystemCall::RegistryOpen, kDenied);
    EXPECT_EQ(Open("Software", &other), kDenied);
    FailCall(SystemCall::RegistryOpen, kDenied);
    // Creating a key passes through the same seam as opening one, so one kind of failure covers
    // both. The handle stays null.
    EXPECT_EQ(RegistryKeyCreate(RegistryLocalMachine(), "Software\\Morvane\\New", kKeyAllAccess, &other, nullptr), kDenied);
    EXPECT_EQ(other, nullptr);
    FailCall(SystemCall::RegistryRead, kIoFailed);
    EXPECT_EQ(RegistryValueQuery(key, "Andor_Driver_Path", nullptr, nullptr, nullptr), kIoFailed);
    FailCall(SystemCall::RegistryWrite, kDiskFull);
    EXPECT_EQ(SetText(key, "Andor_Driver_Path", "/new"), kDiskFull);
    EXPECT_EQ(LastErrorGet(), kDiskFull);
    // Clears the seams so that the reading below is a real one. It finds the old text: the failed
    // write changed nothing.
    FailNone();
    EXPECT_EQ(Get(key, "Andor_Driver_Path"), std::string("/old", 5));
    RegistryKeyClose(key);
}

#if defined(_WIN32)
// The platform's keys are the system's: what one side writes the other reads.
TEST_F(Registry, KeysAreTheSystemsOwn) {
    RegistryKey key = Create("Software\\Morvane\\ZYRA\\Driver");
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(SetText(key, "Andor_Driver_Path", "C:\\Andor"), 0u);
    HKEY native = nullptr;
    // Opened through the native API, so the value is read without any help from the platform's own
    // calls.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Morvane\\ZYRA\\Driver", 0, KEY_READ | KEY_SET_VALUE, &native),
              ERROR_SUCCESS);
    char data[64];
    DWORD type = 0, size = sizeof data;
    ASSERT_EQ(RegQueryValueExA(native, "Andor_Driver_Path", nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD{REG_SZ});
    EXPECT_EQ(std::string(data, size), std::string("C:\\Andor", 9));
    const char expand[] = "%SystemRoot%\\x";
    // A string type with a variable in it, written by the native side. Get must return its 15
    // bytes as they are, closing zero included, together with the type.
    ASSERT_EQ(RegSetValueExA(native, "Expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand), sizeof expand),
              ERROR_SUCCESS);
    RegCloseKey(native);
    uint32_t kind = 0;
    EXPECT_EQ(Get(key, "Expand", &kind), std::string(expand, sizeof expand));  // never expanded
    EXPECT_EQ(kind, uint32_t{kRegExpandSz});
    RegistryKeyClose(key);

    // The system keeps the store; there is no file to name.
    char path[64] = "x";
    EXPECT_FALSE(RegistryStorePath(path, sizeof path));
    EXPECT_STREQ(path, "");
    EXPECT_FALSE(RegistryStoreSet("C:\\registry.reg"));
}

// The view flag follows the machine, not the process, and reaches the system
// on opens, creations and deletions.
TEST_F(Registry, TheViewFlagReachesTheSystem) {
    SYSTEM_INFO machine;
    // GetNativeSystemInfo describes the machine itself even to a 32-bit process on 64-bit Windows,
    // where GetSystemInfo would answer with the emulated processor.
    GetNativeSystemInfo(&machine);
    const bool wide = machine.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
                      machine.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
    EXPECT_EQ(RegistryViewFlag(), wide ? uint32_t{kKeyWow64_64Key} : 0u);
    BOOL wow64 = FALSE;
    ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &wow64));

    RegistryKey key = nullptr;
    // The flag puts the key in the 64-bit view whatever the width of this process; the native open
    // below, with the same flag, confirms where it went.
    ASSERT_EQ(RegistryKeyCreate(RegistryLocalMachine(), "Software\\Morvane\\View", kKeyAllAccess | kKeyWow64_64Key, &key,
                                nullptr),
              0u);
    ASSERT_EQ(SetText(key, "In", "64"), 0u);
    RegistryKeyClose(key);
    HKEY native = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Morvane\\View", 0, KEY_READ | KEY_WOW64_64KEY, &native),
              ERROR_SUCCESS);
    RegCloseKey(native);
    // A 32-bit process on a 64-bit machine has two views; elsewhere there is one.
    const uint32_t plain = Open("Software\\Morvane\\View", &key);
    // Without the flag a 32-bit process is led to the 32-bit view, where this key was never made.
    if (wow64) {
        EXPECT_TRUE(RegistryErrorIsNotFound(plain));
    } else {
        EXPECT_EQ(plain, 0u);
        RegistryKeyClose(key);
    }
    ASSERT_EQ(Open("Software\\Morvane\\View", &key, kKeyRead | kKeyWow64_64Key), 0u);
    EXPECT_EQ(Get(key, "In"), std::string("64", 3));
    RegistryKeyClose(key);
    // Only for a 32-bit process, which looks in the other view and finds nothing. Elsewhere the
    // same call would delete the key and make the next check fail.
    if (wow64) {
        EXPECT_TRUE(RegistryErrorIsNotFound(RegistryTreeDelete(RegistryLocalMachine(), "Software\\Morvane\\View")));
    }
    EXPECT_EQ(RegistryTreeDelete(RegistryLocalMachine(), "Software\\Morvane\\View", kKeyWow64_64Key), 0u);
    EXPECT_TRUE(RegistryErrorIsNotFound(Open("Software\\Morvane\\View", &key, kKeyRead | kKeyWow64_64Key)));
}
#endif

#if !defined(_WIN32)
// The rest is the POSIX store file: its format, its folder, its writers.

TEST_F(Registry, TheFileRefusesWhatItCannotHold) {
    RegistryKey legacy = Create("Software\\Morvane");
    ASSERT_NE(legacy, nullptr);
    const std::string before = Text();
    RegistryKey none = nullptr;
    // The calls run while the array is being filled, in the order of its entries; the loop
    // afterwards only compares the codes they returned.
    struct Refusal {
        const char* what;
        uint32_t error;
    } refusals[] = {
        {"line break in a string", SetText(legacy, "C", "a\nb")},
        {"line break in a name", SetText(legacy, "C\r", "x")},
        {"empty key piece", RegistryKeyCreate(RegistryLocalMachine(), "Software\\\\X", kKeyAllAccess, &none, nullptr)},
        {"long key name", RegistryKeyCreate(RegistryLocalMachine(), std::string(256, 'k').c_str(), kKeyAllAccess, &none, nullptr)},
        {"key deeper than the registry",
         RegistryKeyCreate(RegistryLocalMachine(), Nested(512).substr(1).c_str(), kKeyAllAccess, &none, nullptr)},
        {"open deeper than the registry", Open(Nested(20000).substr(1).c_str(), &none)},
    };
    for (const Refusal& r : refusals) EXPECT_EQ(r.error, uint32_t{EINVAL}) << r.what;
    // Not one of the refused calls has touched the file. The creation limit lies between 511
    // levels below the root, which the next test stores, and the 512 refused here.
    EXPECT_EQ(Text(), before);
    RegistryKeyClose(legacy);
}

// The deepest key the registry holds, root included, is written and read
// back like any other.
TEST_F(Registry, TheDeepestKeyRoundTrips) {
    // 511 levels and the root make 512 keys, the most a path may have; the first separator is
    // dropped because the path starts below the root.
    const std::string path = Nested(511).substr(1);
    RegistryKeyClose(Create(path.c_str()));
    RegistryKey key = nullptr;
    ASSERT_EQ(Open(path.c_str(), &key, kKeyAllAccess), 0u);
    EXPECT_EQ(SetText(key, "A", "1"), 0u);
    EXPECT_EQ(Get(key, "A"), std::string("1", 2));
    RegistryKeyClose(key);
    // The section name is the root followed directly by Nested(511), whose first separator joins
    // the two.
    EXPECT_NE(Text().find("[HKEY_LOCAL_MACHINE" + Nested(511) + "]\n\"A\"=\"1\"\n"), std::string::npos);
}

TEST_F(Registry, AMissingFileIsAnEmptyRegistry) {
    RegistryKey key = nullptr;
    EXPECT_TRUE(RegistryErrorIsNotFound(Open("Software", &key)));
    EXPECT_EQ(Subkeys(RegistryLocalMachine()), std::vector<std::string>{});
    EXPECT_EQ(Open("", &key), 0u);  // the root itself
    RegistryKeyClose(key);
    RegistryKeyClose(RegistryLocalMachine());  // predefined: ignored
    EXPECT_EQ(Entries(), 0u);                  // looking writes nothing

    // An empty file (a user emptied it, or a tool created it) reads the same.
    Store("\n  \n");
    EXPECT_TRUE(RegistryErrorIsNotFound(Open("Software", &key)));
    EXPECT_EQ(Subkeys(RegistryLocalMachine()), std::vector<std::string>{});

    // The first write makes the folder of the file as well.
    const std::string nested = (dir_ / "zyra" / "registry.reg").string();
    // Neither the folder zyra nor the file exists yet, and setting the path does not need them.
    ASSERT_TRUE(RegistryStoreSet(nested.c_str()));
    RegistryKeyClose(Create("Software"));
    EXPECT_TRUE(fs::exists(nested));
}

TEST_F(Registry, ExportsFromElsewhereAreRead) {
    // Writes the mark FF FE and then each character followed by a zero, which is UTF-16 with the
    // low byte first. This works for ASCII text only.
    auto utf16 = [](const std::string& text) {
        std::string out = "\xFF\xFE";
        for (char c : text) {
            out += c;
            out += '\0';
        }
        return out;
    };
    // The same key and value go into each file below; only the encoding, line ends, header or
    // neighbouring sections differ, so one check fits all the cases.
    const std::string body =
        "[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA\\Driver]\r\n"
        "\"Andor_Driver_Path\"=\"C:\\\\Andor\"\r\n";
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"regedit, CRLF", std::string(kHeader) + body},
        {"UTF-8 mark", "\xEF\xBB\xBF" + std::string(kHeader) + body},
        {"UTF-16 as regedit writes", utf16(std::string(kHeader) + body)},
        {"REGEDIT4 and comments", "REGEDIT4\n; by hand\n" + body},
        {"sections merge", std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA\\Driver]\n\"Other\"=\"1\"\n\n" + body},
        {"continued hex and others' roots",
         std::string(kHeader) + "[HKEY_CURRENT_USER\\Software\\X]\n\"Path\"=hex(2):25,00,\\\n  41,00\n\n" + body},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store(c.file);
        RegistryKey key = nullptr;
        ASSERT_EQ(Open("Software\\Morvane\\ZYRA\\Driver", &key), 0u);
        EXPECT_EQ(Get(key, "Andor_Driver_Path"), std::string("C:\\Andor", 9));
        RegistryKeyClose(key);
    }
    // No variant was taken for a broken file, not even the one that holds another root.
    EXPECT_TRUE(g_boxes.empty());

    // Values of other types and other roots survive a rewrite unchanged.
    RegistryKey key = nullptr;
    // Works on the file of the last case, which the loop left in place. Its hex value was
    // continued over two lines and comes back on one with the same bytes, so the content is kept
    // but not the layout.
    ASSERT_EQ(Open("Software\\Morvane\\ZYRA\\Driver", &key, kKeyAllAccess), 0u);
    EXPECT_EQ(SetText(key, "New", "n"), 0u);
    RegistryKeyClose(key);
    EXPECT_NE(Text().find("[HKEY_CURRENT_USER\\Software\\X]\n\"Path\"=hex(2):25,00,41,00\n"), std::string::npos) << Text();

    // Long raw values are wrapped as regedit wraps them, and read back whole.
    std::string bytes(60, '\x5A');
    ASSERT_EQ(Open("Software\\Morvane\\ZYRA\\Driver", &key, kKeyAllAccess), 0u);
    EXPECT_EQ(RegistryValueSet(key, "Long", kRegBinary, bytes.data(), 60), 0u);
    // Sixty bytes are too many for one line. A wrapped line ends in a comma and a backslash, and
    // the next starts with two spaces.
    EXPECT_NE(Text().find(",\\\n  5a,"), std::string::npos);
    EXPECT_EQ(Get(key, "Long"), bytes);
    RegistryKeyClose(key);
}

TEST_F(Registry, AFileThatDoesNotParseIsReportedOnceAndLeftAlone) {
    struct Case {
        const char* what;
        std::string file;
        int line;
    } cases[] = {
        {"no header", "[HKEY_LOCAL_MACHINE\\Software]\n", 1},
        {"value before a key", std::string(kHeader) + "\"A\"=\"B\"\n", 3},
        {"unknown root", std::string(kHeader) + "[HKEY_NOWHERE\\Software]\n", 3},
        {"deletion entry", std::string(kHeader) + "[-HKEY_LOCAL_MACHINE\\Software]\n", 3},
        {"single backslash", std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\Software]\n\"A\"=\"C:\\Andor\"\n", 4},
        {"open quote", std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\Software]\n\"A\"=\"x\n", 4},
        {"bad dword", std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\Software]\n\n\"A\"=dword:123456789\n", 5},
        {"bad hex", std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\Software]\n\"A\"=hex:1,zz\n", 4},
        {"hex continued past the end", std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\Software]\n\"A\"=hex:01,\\\n", 4},
        {"text after the string", std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\Software]\n\"A\"=\"x\" y\n", 4},
        {"a name that starts with a zero", std::string(kHeader) + Bytes("[\0]\n"), 3},
        {"a zero inside a name", std::string(kHeader) + Bytes("[HKEY_LOCAL_MACHINE\\A\0B]\n"), 3},
        {"a zero inside a value name",
         std::string(kHeader) + Bytes("[HKEY_LOCAL_MACHINE\\A]\n\"B\0C\"=\"x\"\n"), 4},
        {"a key deeper than the registry", std::string(kHeader) + "[HKEY_LOCAL_MACHINE" + Nested(300000) + "]\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_boxes.clear();
        Store(c.file);
        RegistryKey key = nullptr;
        // Four calls meet the same broken file, opening the root among them, and each gets the
        // error, but only one box appears for all.
        EXPECT_TRUE(RegistryErrorIsUnreadable(Open("", &key)));
        EXPECT_TRUE(RegistryErrorIsUnreadable(Open("Software", &key)));
        EXPECT_TRUE(RegistryErrorIsUnreadable(RegistryKeyCreate(RegistryLocalMachine(), "Software\\New", kKeyAllAccess, &key, nullptr)));
        EXPECT_TRUE(RegistryErrorIsUnreadable(SetText(RegistryLocalMachine(), "A", "B")));
        EXPECT_EQ(key, nullptr);
        // Byte for byte the same, though two of the calls wanted to write: a file that cannot be
        // read is not overwritten, so whoever repairs it loses nothing.
        EXPECT_EQ(Text(), c.file);
        // Must stop the case on failure, since the text of the first box is read below.
        ASSERT_EQ(g_boxes.size(), 1u);
        wchar_t expected[1200];
        FormatWide(expected, 1200,
                   L"ZYRA error: the registry file %S cannot be read: line %d is not in the registry export format. "
                   L"Its keys stay unavailable until the file is repaired.",
                   store_.c_str(), c.line);
        EXPECT_EQ(g_boxes[0], expected);
    }
    // Repaired, it reads again; broken anew, it is reported anew.
    Store(std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\Software]\n");
    RegistryKey key = nullptr;
    EXPECT_EQ(Open("Software", &key), 0u);
    RegistryKeyClose(key);
    g_boxes.clear();
    Store("broken\n");
    EXPECT_TRUE(RegistryErrorIsUnreadable(Open("Software", &key)));
    EXPECT_EQ(g_boxes.size(), 1u);
}

TEST_F(Registry, AFailedWriteLeavesTheOldFile) {
    RegistryKey key = Create("Software\\Morvane\\ZYRA\\Driver");
    ASSERT_EQ(SetText(key, "Andor_Driver_Path", "/old"), 0u);
    const std::string before = Text();
    const size_t entries = Entries();  // the file and its lock
    // Each call fails at a different stage: the registry's own write, then making, filling and
    // renaming the temporary file. After every one the old text stands and no file is left over.
    for (SystemCall call : {SystemCall::RegistryWrite, SystemCall::FileCreate, SystemCall::FileWrite, SystemCall::FileRename}) {
        SeamGuard guard;
        FailCall(call, ENOSPC);
        EXPECT_EQ(SetText(key, "Andor_Driver_Path", "/new"), uint32_t{ENOSPC});
        EXPECT_EQ(Text(), before);
        EXPECT_EQ(Entries(), entries);
    }
    // The temporary file of a writer that died before its rename goes with the next write.
    std::ofstream(store_ + ".4242.0.tmp") << "torn";
    std::ofstream(store_ + ".notes") << "kept";
    EXPECT_EQ(SetText(key, "Andor_Driver_Path", "/new"), 0u);
    EXPECT_FALSE(fs::exists(store_ + ".4242.0.tmp"));
    EXPECT_TRUE(fs::exists(store_ + ".notes"));
    EXPECT_EQ(Get(key, "Andor_Driver_Path"), std::string("/new", 5));
    RegistryKeyClose(key);
}

TEST_F(Registry, AFileBehindALinkIsReplacedWhereItLives) {
    const std::string real = (dir_ / "real.reg").string();
    Store(std::string(kHeader));
    // The store moves to another name and a link takes its place, so a rename onto the link itself
    // would leave a plain file there and the old content in real.reg.
    fs::rename(store_, real);
    fs::create_symlink(real, store_);
    RegistryKeyClose(Create("Software\\Morvane"));
    EXPECT_TRUE(fs::is_symlink(store_));
    EXPECT_NE(Text().find("[HKEY_LOCAL_MACHINE\\Software\\Morvane]"), std::string::npos);
}

// What stands in the store file's place and is no file is refused at once:
// a FIFO would keep every call waiting for a writer.
TEST_F(Registry, AStoreThatIsNoFileIsRefusedAtOnce) {
    ASSERT_EQ(mkfifo(store_.c_str(), 0600), 0);
    RegistryKey key = nullptr;
    EXPECT_EQ(Open("Software", &key), uint32_t{kFileNotRegular});
    // Creating is the riskier call, as a rename would put a plain file in the FIFO's place; the
    // last check shows that the FIFO is still there.
    EXPECT_EQ(RegistryKeyCreate(RegistryLocalMachine(), "Software\\New", kKeyAllAccess, &key, nullptr),
              uint32_t{kFileNotRegular});
    EXPECT_EQ(key, nullptr);
    EXPECT_TRUE(fs::is_fifo(store_));
}

// A store file marked read-only is left alone; a private one stays private.
TEST_F(Registry, AWriteKeepsWhatProtectsTheFile) {
    RegistryKey key = Create("Software\\Morvane");
    ASSERT_NE(key, nullptr);
    const std::string before = Text();
    fs::permissions(store_, fs::perms::owner_read | fs::perms::group_read);
    // Replacing a file by a rename needs rights on the folder, not on the file, so the system
    // alone would not refuse this. The mode of the file itself has to be checked first.
    EXPECT_EQ(SetText(key, "A", "1"), kDenied);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(fs::status(store_).permissions(), fs::perms::owner_read | fs::perms::group_read);
    fs::permissions(store_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(SetText(key, "A", "1"), 0u);
    EXPECT_EQ(Get(key, "A"), std::string("1", 2));
    // The file is a new one after the write, so its mode had to be carried over; a default mode
    // could have opened it to other users.
    EXPECT_EQ(fs::status(store_).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    RegistryKeyClose(key);
}

// Writers that overlap each lose nothing of the other's work: every change
// rereads the file under the lock.
TEST_F(Registry, ConcurrentWritersLoseNoChange) {
    RegistryKeyClose(Create("Software\\Morvane"));
    auto writer = [](int id) {
        RegistryKey key = nullptr;
        // Each thread opens its own handle. The assertion may stand here because the lambda
        // returns nothing; it leaves this writer only.
        ASSERT_EQ(RegistryKeyOpen(RegistryLocalMachine(), "Software\\Morvane", kKeyAllAccess, &key), 0u);
        for (int i = 0; i < 25; ++i) {
            // The thread's number is part of the name, W0_0 to W3_24, so no two writers set the
            // same value and each lost write lowers the count.
            std::string name = "W" + std::to_string(id) + "_" + std::to_string(i);
            EXPECT_EQ(SetText(key, name.c_str(), "x"), 0u);
        }
        RegistryKeyClose(key);
    };
    std::vector<std::thread> threads;
    for (int id = 0; id < 4; ++id) threads.emplace_back(writer, id);
    for (auto& t : threads) t.join();
    RegistryKey key = nullptr;
    ASSERT_EQ(Open("Software\\Morvane", &key), 0u);
    uint32_t count = 0;
    while (RegistryValueEnumerate(key, count, nullptr, nullptr, nullptr, nullptr, nullptr) == 0) ++count;
    // Four writers with 25 values each make 100. A writer that worked from an older copy of the
    // file would have dropped names added since, and the count would be lower.
    EXPECT_EQ(count, 100u);
    RegistryKeyClose(key);
}

TEST_F(Registry, TheStoreComesFromTheEnvironment) {
    char path[1024];
    ASSERT_TRUE(RegistryStorePath(path, sizeof path));
    EXPECT_EQ(std::string(path), store_);
    char tiny[4];
    EXPECT_FALSE(RegistryStorePath(tiny, sizeof tiny));

    // The path set by SetUp goes before the environment; null drops it so that the variables
    // decide. TearDown may pass null again.
    RegistryStoreSet(nullptr);
    {
        zyra::test::EnvironmentSet registry("ZYRA_REGISTRY", "/somewhere/my.reg");
        ASSERT_TRUE(RegistryStorePath(path, sizeof path));
        EXPECT_STREQ(path, "/somewhere/my.reg");
    }
    // Null stands for a variable that is not set. With ZYRA_REGISTRY out of the way the path is
    // built from the configuration folder, which need not exist, since nothing is opened here.
    zyra::test::EnvironmentSet registry("ZYRA_REGISTRY", static_cast<const char*>(nullptr));
    zyra::test::EnvironmentSet config("XDG_CONFIG_HOME", "/config");
    ASSERT_TRUE(RegistryStorePath(path, sizeof path));
    EXPECT_STREQ(path, "/config/zyra/registry.reg");
}

#endif
