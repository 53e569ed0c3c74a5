/*
 * Checks how a driver wrapper finds, loads and releases its vendor library, and what it reports
 * when a step fails. The wrapper defined here runs its steps in a fixed order: close what is open,
 * migrate older registry values if asked, read the folder, load the library, resolve the entry
 * points, then call the vendor. The registry tests store a registry of their own, open a wrapper
 * against it, and compare the message, the library path or the keys left behind. Some of them make
 * one system call fail for the length of a single Open.
 */
#include "drivers/Driver.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <string>

#include "RegistryFixture.h"
#include "TestVendorApi.h"
#include "backends/DriverPathValues.h"
#include "drivers/EntryPoints.h"
#include "platform/Seams.h"
#include "platform/SystemError.h"

#if defined(_WIN32)
#include <windows.h>
#endif

using namespace zyra;
using namespace zyra::platform;

namespace {

// A load failure's text: the family's, then the loader's reason for the
// calling thread's last failed load, which must be there.
std::wstring WithLoaderReason(const std::wstring& text) {
    // Other texts pass through unchanged, so the case tables can send every expected text through
    // here.
    if (text.rfind(L"Cannot load test driver", 0) != 0) return text;
    wchar_t reason[Driver::kStatusTextCapacity];
    // The reason belongs to the last failed load on this thread, so call this after the Open under
    // test and before another load can fail.
    EXPECT_GT(DynamicLibrary::LoadErrorText(reason, Driver::kStatusTextCapacity), 0u);
    return text + L" " + reason;
}

const std::string kFull = TEST_VENDOR_FULL_DIR;
const std::string kPartial = TEST_VENDOR_PARTIAL_DIR;
const char* const kDriverKey = "Software\\Morvane\\ZYRA\\Driver";

#if defined(_WIN32)
// The bare library name finds the complete build, as the run path does on POSIX.
const bool g_searchPath = [] {
    // Reads kFull during static initialisation, so it must stay below kFull in this file: objects
    // of one file are initialised in the order they are defined.
    char folder[MAX_PATH];
    return GetFullPathNameA(kFull.c_str(), MAX_PATH, folder, nullptr) > 0 && SetDllDirectoryA(folder) != 0;
}();
#endif

// A vendor wrapper as the back-ends write them, over the test library.
class DriverTestVendor : public Driver {
public:
    explicit DriverTestVendor(bool migrate = false, uint32_t access = kDriverKeyLegacy)
        : Driver(&resources_), migrate_(migrate), access_(access) {}
    // Closes here, while library_ still exists; by the time the base destructor runs, the members
    // of this class are gone.
    ~DriverTestVendor() override { Close(); }

    bool Open() override {
        // A failed Open can leave a path or even a loaded library behind, so both are tested
        // before starting over.
        if (LibraryPath() != nullptr || library_.Loaded()) Close();
        // Must come before the path lookup, which reads the key that the migration fills.
        if (migrate_ && !PathValuesMigrate(kDriverPathValuesMigrated)) return false;
        // directory_ receives the folder as stored, separators included, and is empty when there
        // is no value.
        if (!LibraryPathFind("Test_Driver_Path", "TestVnd32.dll", access_, directory_, sizeof directory_)) return false;
        if (!LibraryLoad(library_, L"Cannot load test driver (%s)!")) return false;
        // A failure here returns with the library still loaded; the next Open or Close unloads it.
        if (!EntryPointsResolve(library_, kTextEntryPointMissing, kEntryPointNames, entryPoints_)) return false;
        // The library stores 0 through this pointer now and 1 when it is unloaded. Null is allowed
        // and turns the report off.
        ZYRA_ENTRY_POINT(TestVendorInitialize)(unloaded_);
        cameraCount_ = ZYRA_ENTRY_POINT(TestVendorCameraCount)();
        StatusTextSet(L"Working!");
        return true;
    }
    bool Close() override { return CloseCommon(library_); }
    bool CameraNameGet(int index, wchar_t* buffer, int length) override { return false; }

    std::wstring Message() const {
        wchar_t text[kStatusTextCapacity];
        MessageGet(text, kStatusTextCapacity);
        return text;
    }
    bool Loaded() const { return library_.Loaded(); }
    std::string Directory() const { return directory_; }
    // Takes effect at the next Open. The int must outlive the loaded library, which writes to it
    // while unloading.
    void UnloadReportTo(int* flag) { unloaded_ = flag; }
    void Text(const wchar_t* text) { StatusTextSet(text); }

private:
    // Static, so its address can be handed to the base constructor, which runs before the members
    // of this object exist.
    static inline ModuleResources resources_;
    bool migrate_;
    uint32_t access_;
    DynamicLibrary library_;
    char directory_[kPathCapacity] = {0};
    int* unloaded_ = nullptr;
    // The resolved entry points only: the tests call them directly.
    ZYRA_ENTRY_POINT_STORAGE(ZYRA_TEST_VENDOR_ENTRY_POINTS);
};

// The values must already be complete lines, as Value makes them; the blank line at the end closes
// the section.
std::string Section(const std::string& key, const std::string& values = "") {
    return "[HKEY_LOCAL_MACHINE\\" + key + "]\n" + values + "\n";
}
std::string Value(const std::string& name, const std::string& data) {
    // Only the data is escaped: C:\SI is written as C:\\SI, while the name goes in as it is.
    return "\"" + name + "\"=\"" + RegistryFixture::Escaped(data) + "\"\n";
}

// Widens byte by byte, which is right for ASCII text such as the test folders are expected to be.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

TEST(DriverBase, ConstructedStateAndDefaultOperations) {
    DriverTestVendor driver;
    EXPECT_EQ(driver.Message(), L"Not available");
    EXPECT_EQ(driver.CameraCountGet(), 0);
    EXPECT_EQ(driver.LibraryPath(), nullptr);
    EXPECT_EQ(driver.ReferenceCount(), 0u);
    const Driver& base = driver;
    // Asked through the base type: a wrapper that overrides none of these must answer false to
    // each.
    bool anyType = base.IsDriverMorvaneDemo() || base.IsDriverRoperPVCAM() || base.IsDriverAndor() ||
                   base.IsDriverSpectralPDCI() || base.IsDriverEDTPCIDV() || base.IsDriverReserved8() ||
                   base.IsDriverHamamatsuDCAM() || base.IsDriverSciMeasure() || base.IsDriverCookePCOSensicam() ||
                   base.IsDriverDVC() || base.IsDriverCookePCOCamera() || base.IsDriverDigitalCamcorder() ||
                   base.IsDriverQImaging() || base.IsDriverCookePCOPixelFly() || base.IsDriverReserved17();
    EXPECT_FALSE(anyType);

    // Starts at 7 so that the zero written by the default operation can be seen.
    int16_t reserved = 7;
    driver.Reserved21(1, 2, &reserved, 3);
    EXPECT_EQ(reserved, 0);

    // The count goes 0, 1, 2, 1, 0, and the last decrement leaves it at 0 instead of wrapping the
    // unsigned value round.
    driver.ReferenceIncrement();
    driver.ReferenceIncrement();
    driver.ReferenceDecrement();
    EXPECT_EQ(driver.ReferenceCount(), 1u);
    driver.ReferenceDecrement();
    driver.ReferenceDecrement();
    EXPECT_EQ(driver.ReferenceCount(), 0u);

    // The base operation has no text for a vendor error, so "Not available" gives way to an empty
    // message.
    driver.ErrorMessageSet(20001, L"Initialize");
    EXPECT_EQ(driver.Message(), L"");
}

TEST(DriverBase, MessageGetCutsToTheCallersBuffer) {
    DriverTestVendor driver;
    // Longer than the status text can hold, so the cut happens when the text is set; the
    // 600-character buffer does not shorten it further.
    std::wstring longText(600, L'x');
    driver.Text(longText.c_str());
    wchar_t buffer[600];
    std::wmemset(buffer, L'#', 600);
    driver.MessageGet(buffer, 600);
    EXPECT_EQ(std::wcslen(buffer), 519u);  // the status text holds 519 characters at most

    driver.Text(L"Working!");
    std::wmemset(buffer, L'#', 600);
    // The length counts the terminating zero: 5 leaves room for "Work" and its zero at index 4,
    // and index 5 keeps its filler.
    driver.MessageGet(buffer, 5);
    EXPECT_EQ(std::wstring(buffer), L"Work");
    EXPECT_EQ(buffer[5], L'#');
    // A length of zero or a null buffer must write nothing, so the earlier "Work" is still there.
    driver.MessageGet(buffer, 0);
    driver.MessageGet(nullptr, 5);
    EXPECT_EQ(std::wstring(buffer), L"Work");
}

using DriverOpen = RegistryFixture;

// Where the library path comes from, and what the loader makes of it.
TEST_F(DriverOpen, LibraryPathFromTheDriverKey) {
    // A folder that exists but holds no library: the value is read well and the failure comes from
    // the loader.
    const std::string empty = (dir_ / "empty").string();
    std::filesystem::create_directory(empty);
    std::string backslashed = kFull;
    // Replaces each slash, to show that such a folder opens on POSIX too while LibraryPath still
    // reports it as stored.
    for (char& c : backslashed) c = c == '/' ? '\\' : c;
    // The expected path is the stored folder, one backslash and the library name, whatever the
    // folder ends with: "x/" gives "x/\TestVnd32.dll". Without a usable value it is the bare name,
    // which the system's search path resolves.
    struct Case {
        const char* what;
        std::string registry;  // none: no registry file at all
        std::string path;
        bool opens;
        std::wstring text;
    } cases[] = {
        {"no registry file", "", "TestVnd32.dll", true, L"Working!"},
        {"no driver key", Section("Software\\Morvane\\ZYRA"), "TestVnd32.dll", true, L"Working!"},
        {"no value", Section(kDriverKey, Value("Andor_Driver_Path", kPartial)), "TestVnd32.dll", true, L"Working!"},
        {"folder", Section(kDriverKey, Value("Test_Driver_Path", kFull)), kFull + "\\TestVnd32.dll", true,
         L"Working!"},
        {"trailing slash", Section(kDriverKey, Value("Test_Driver_Path", kFull + "/")), kFull + "/\\TestVnd32.dll",
         true, L"Working!"},
        {"trailing backslash", Section(kDriverKey, Value("test_driver_path", kFull + "\\")),
         kFull + "\\\\TestVnd32.dll", true, L"Working!"},
        {"Windows separators", Section(kDriverKey, Value("Test_Driver_Path", backslashed)),
         backslashed + "\\TestVnd32.dll", true, L"Working!"},
        {"older library", Section(kDriverKey, Value("Test_Driver_Path", kPartial)), kPartial + "\\TestVnd32.dll",
         false, L"Cannot locate function TestVendorCameraCount. The driver is not compatible with ZYRA!"},
        {"no library there", Section(kDriverKey, Value("Test_Driver_Path", empty)), empty + "\\TestVnd32.dll", false,
         L"Cannot load test driver (" + Wide(empty) + L"\\TestVnd32.dll)!"},
        // The value's type is not looked at; a DWORD's bytes read as text and end where the value ends.
        {"DWORD value", Section(kDriverKey, "\"Test_Driver_Path\"=dword:00414141\n"), "AAA\\TestVnd32.dll", false,
         L"Cannot load test driver (AAA\\TestVnd32.dll)!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clear removes the registry file on POSIX, so a case with an empty registry text really
        // runs without one.
        Clear();
        if (!c.registry.empty()) Store(c.registry);
        DriverTestVendor driver;
        EXPECT_EQ(driver.Open(), c.opens);
        EXPECT_EQ(driver.Message(), WithLoaderReason(c.text));
        // In all these cases the path outlives even a failed Open, until Close drops it.
        ASSERT_NE(driver.LibraryPath(), nullptr);
        EXPECT_EQ(std::string(driver.LibraryPath()), c.path);
        if (c.opens) {
            // The test library reports two cameras; the wrapper has the number only after the
            // entry points are resolved.
            EXPECT_EQ(driver.CameraCountGet(), 2);
        }
        // The older library does load and fails one step later, at the missing entry point, so it
        // stays loaded until Close.
        EXPECT_EQ(driver.Loaded(), c.opens || std::string(c.what) == "older library");
        driver.Close();
        EXPECT_EQ(driver.LibraryPath(), nullptr);
        EXPECT_FALSE(driver.Loaded());
    }
}

TEST_F(DriverOpen, DirectoryAsReadAndExplicitRights) {
    Store(Section(kDriverKey, Value("Test_Driver_Path", kFull + "/")));
    DriverTestVendor driver(false, kKeyQueryValue);
    ASSERT_TRUE(driver.Open());
    // The trailing slash survives: the directory is handed out as read, not tidied.
    EXPECT_EQ(driver.Directory(), kFull + "/");

    // The key stays but its value goes. Reopening the same wrapper must empty the directory
    // instead of keeping the last one.
    Store(Section(kDriverKey));
    ASSERT_TRUE(driver.Open());
    EXPECT_EQ(driver.Directory(), "");
    EXPECT_EQ(std::string(driver.LibraryPath()), "TestVnd32.dll");

    // Rights without the query right cannot read the value: the bare name is used.
    Store(Section(kDriverKey, Value("Test_Driver_Path", kPartial)));
    // The stored folder holds the older library, which cannot open. A successful Open therefore
    // proves that the value was not read.
    DriverTestVendor writeOnly(false, kKeySetValue);
    EXPECT_TRUE(writeOnly.Open());
    EXPECT_EQ(std::string(writeOnly.LibraryPath()), "TestVnd32.dll");
}

TEST_F(DriverOpen, FailingSystemCalls) {
    const std::string keyed = Section(kDriverKey, Value("Test_Driver_Path", kFull));
    const std::wstring loadFailed = L"Cannot load test driver (" + Wide(kFull) + L"\\TestVnd32.dll)!";
    // skip is the number of calls of that kind let through before the failure. For registry reads,
    // 0 hits the size query and 1 lets it pass and hits the read of the data. The two memory cases
    // differ only in whether the driver key exists, and each has its own text.
    struct Case {
        const char* what;
        std::string registry;
        SystemCall call;
        unsigned skip;
        bool opens;
        std::wstring text;
        const char* path;  // none: no path kept
    } cases[] = {
        {"string table", keyed, SystemCall::StringLoad, 0, false, Driver::kTextResourcesMissing, nullptr},
        {"memory without key", "", SystemCall::MemoryAlloc, 0, false, Driver::kTextInsufficientMemory, nullptr},
        {"memory with key", keyed, SystemCall::MemoryAlloc, 0, false, Driver::kTextInsufficientMemoryExit, nullptr},
        {"key cannot open", keyed, SystemCall::RegistryOpen, 0, true, L"Working!", "TestVnd32.dll"},
        {"size query fails", keyed, SystemCall::RegistryRead, 0, true, L"Working!", nullptr},
        {"read fails after the size", keyed, SystemCall::RegistryRead, 1, true, L"Working!", "TestVnd32.dll"},
        {"loader refuses", keyed, SystemCall::LibraryLoad, 0, false, loadFailed, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        if (!c.registry.empty()) Store(c.registry);
        DriverTestVendor driver;
        {
            // The block limits the guard to Open, so the checks below and the next case's Clear
            // and Store run outside it.
            SeamGuard guard;
            FailCall(c.call, ENOMEM, 1, c.skip);
            EXPECT_EQ(driver.Open(), c.opens);
        }
        EXPECT_EQ(driver.Message(), WithLoaderReason(c.text));
        // Rows without a path make no statement about LibraryPath.
        if (c.path != nullptr) {
            ASSERT_NE(driver.LibraryPath(), nullptr);
            EXPECT_STREQ(driver.LibraryPath(), c.path);
        }
    }
}

TEST_F(DriverOpen, TheLibraryIsUnloadedWithTheWrapper) {
    Store(Section(kDriverKey, Value("Test_Driver_Path", kFull)));
    // -1 is a value the library does not write: it stores 0 at initialisation and 1 at unloading,
    // so each step can be told apart.
    int first = -1, second = -1;
    // On the heap, so that the test decides when the destructor runs and can look at the flag
    // afterwards.
    auto* driver = new DriverTestVendor;
    ASSERT_NE(driver, nullptr);
    driver->UnloadReportTo(&first);
    ASSERT_TRUE(driver->Open());
    EXPECT_EQ(first, 0);
    // A second Open starts with Close.
    driver->UnloadReportTo(&second);
    // The loaded library still holds the address of first. Unloading it sets first to 1, and the
    // newly loaded one then sets second to 0.
    ASSERT_TRUE(driver->Open());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // No Close before this: the destructor alone must unload the library.
    delete driver;
    EXPECT_EQ(second, 1);
}

// ---------------------------------------------------------------- path-value migration

namespace {

// Keys of others beside the maker's: the machine has its own on Windows.
#if defined(_WIN32)
const std::string kOtherKeys;
#else
// Gives the "no maker key" case a registry file that is there and readable but has nothing of the
// maker's.
const std::string kOtherKeys = Section("Software\\Other");
#endif

// The values the migration copies; QImaging and DVC are not among them. The order matters on
// POSIX, where the copies are expected in this order.
const char* const kSeven[] = {"EDT_PDV_Driver_Path", "Roper_Driver_Path", "RoperPI_Driver_Path", "PCO_Driver_Path",
                              "SI_Driver_Path",      "Hamamatsu_Driver_Path", "Andor_Driver_Path"};

using ValueList = RegistryValueList;

}  // namespace

using DriverMigration = RegistryFixture;

TEST_F(DriverMigration, CopiesTheOlderLayoutOnce) {
    const std::string driverKey = Section(kDriverKey, Value("Test_Driver_Path", kFull));
    std::string allSeven;
    ValueList allSevenCopied;
    for (const char* name : kSeven) {
        // Each value's data contains its own name, so data copied under the wrong name would show.
        allSeven += Value(name, std::string("/old/") + name);
        allSevenCopied.emplace_back(name, std::string("/old/") + name);
    }
    // migrated means that the migration did not report failure, not that something was copied:
    // with another product first it ends well and creates no driver key. It fails when there is no
    // older key with a wanted value to copy and no driver key either.
    struct Case {
        const char* what;
        std::string registry;
        bool migrated;
        ValueList driver;  // the driver key afterwards (none: it does not exist)
    } cases[] = {
        {"driver key exists", driverKey + Section("Software\\Morvane\\ZYRA\\1.0\\Driver", Value("Andor_Driver_Path", "/old")),
         true, {{"Test_Driver_Path", kFull}}},
        {"only the Andor value", Section("Software\\Morvane\\ZYRA\\1.0\\Driver", Value("Andor_Driver_Path", "/old/andor") + Value("QImaging_Driver_Path", "/old/q")),
         true, {{"Andor_Driver_Path", "/old/andor"}}},
        {"seven values, after a version without any",
         Section("Software\\Morvane\\ZYRA\\1.0\\Driver", Value("QImaging_Driver_Path", "/q")) +
             Section("Software\\Morvane\\ZYRA\\2.0\\Driver", allSeven + Value("DVC_Driver_Path", "/d")),
         true, allSevenCopied},
        {"older product name", Section("Software\\Morvane\\Old ZYRA\\3\\Driver", Value("SI_Driver_Path", "C:\\SI")),
         true, {{"SI_Driver_Path", "C:\\SI"}}},
        // Values set since the migration are never overwritten by an older product.
        {"older product and a driver key",
         Section("Software\\Morvane\\Old ZYRA\\3\\Driver", Value("Andor_Driver_Path", "/old")) +
             Section(kDriverKey, Value("Andor_Driver_Path", "/new")),
         true, {{"Andor_Driver_Path", "/new"}}},
        // But what the driver key lacks, an older product gives it.
        {"older product and an empty driver key",
         Section("Software\\Morvane\\Old ZYRA\\3\\Driver", Value("Andor_Driver_Path", "/old")) + Section(kDriverKey),
         true, {{"Andor_Driver_Path", "/old"}}},
        {"older product and a driver key lacking a value",
         Section("Software\\Morvane\\Old ZYRA\\3\\Driver",
                 Value("SI_Driver_Path", "/old/si") + Value("Andor_Driver_Path", "/old/andor")) +
             Section(kDriverKey, Value("Andor_Driver_Path", "/new")),
         true, {{"Andor_Driver_Path", "/new"}, {"SI_Driver_Path", "/old/si"}}},
        // The first other product of the maker ends the migration.
        {"other product first",
         Section("Software\\Morvane\\Capture") + Section("Software\\Morvane\\ZYRA 2\\1\\Driver", Value("Andor_Driver_Path", "/old")),
         true, {}},
        {"no maker key", kOtherKeys, false, {}},
        {"maker key without subkeys", Section("Software\\Morvane"), false, {}},
        {"only values no copy wants", Section("Software\\Morvane\\ZYRA\\1.0\\Driver", Value("QImaging_Driver_Path", "/q")),
         false, {}},
        {"not exactly Driver", Section("Software\\Morvane\\ZYRA\\1.0\\driver", Value("Andor_Driver_Path", "/old")),
         false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store(c.registry);
        DriverTestVendor driver(true);
        // Most of the stored folders hold no library, so a migrated case may still fail to load.
        // That is why only the failure branch looks at this result.
        bool opened = driver.Open();
        if (c.migrated) {
            EXPECT_NE(driver.Message(), Driver::kTextRegistryUpdateFailed);
        } else {
            EXPECT_FALSE(opened);
            EXPECT_EQ(driver.Message(), Driver::kTextRegistryUpdateFailed);
            EXPECT_EQ(driver.LibraryPath(), nullptr);
        }
        // For the driver key that lacks a value, Andor keeps "/new" and SI follows as "/old/si",
        // in the order they were written.
        EXPECT_EQ(Values(kDriverKey), Ordered(c.driver));
        RegistryKey key = nullptr;
        // Values returns an empty list both for an empty key and for a missing one, so existence
        // needs a check of its own.
        bool exists = RegistryKeyOpen(RegistryLocalMachine(), kDriverKey, kKeyRead, &key) == 0;
        RegistryKeyClose(key);
        EXPECT_EQ(exists, !c.driver.empty() || std::string(c.what) == "driver key exists");
    }
}

#if !defined(_WIN32)
// Only a registry that cannot be read at all gets a reason after the text:
// an older layout that is simply not there needs none.
TEST_F(DriverMigration, ARegistryThatCannotBeReadSaysWhy) {
    Clear();
    // A folder in the place of the registry file makes reading it fail with EISDIR. Clear must
    // have removed the file first, or nothing is created.
    ASSERT_TRUE(std::filesystem::create_directory(store_));
    DriverTestVendor driver(true);
    EXPECT_FALSE(driver.Open());
    wchar_t folder[260];
    ASSERT_TRUE(SystemErrorText(EISDIR, folder, 260));
    EXPECT_EQ(driver.Message(), std::wstring(Driver::kTextRegistryUpdateFailed) + L" " + folder);

    // The folder has to go before Store can write a file under the same name.
    std::filesystem::remove(store_);
    Store(Section("Software\\Morvane"));
    // The same wrapper fails again, now without a reason, so the earlier one must not linger in
    // its text.
    EXPECT_FALSE(driver.Open());
    EXPECT_EQ(driver.Message(), Driver::kTextRegistryUpdateFailed);
}
#endif

TEST_F(DriverMigration, CopiedBytesAndAFailedWrite) {
    // A value of the old key is written again as a string with its bytes.
    const std::string old = Section("Software\\Morvane\\ZYRA\\1.0\\Driver", Value("Andor_Driver_Path", "C:\\Andor \"SDK\""));
    Store(old);
    DriverTestVendor driver(true);
    // The result is not checked: the copy is made before the library is looked for, and only the
    // copy matters here.
    driver.Open();
    RegistryKey key = nullptr;
    ASSERT_EQ(RegistryKeyOpen(RegistryLocalMachine(), kDriverKey, kKeyRead, &key), 0u);
    char data[64];
    uint32_t type = 0, size = sizeof data;
    // size goes in as the room in data and comes back as the number of bytes stored.
    ASSERT_EQ(RegistryValueQuery(key, "Andor_Driver_Path", &type, data, &size), 0u);
    RegistryKeyClose(key);
    EXPECT_EQ(type, uint32_t{kRegSz});
    // The text has 14 characters and the stored size counts its terminating zero, hence 15. The
    // quotes and the backslash are back to single characters.
    EXPECT_EQ(std::string(data, size), std::string("C:\\Andor \"SDK\"", 15));

    // The only value cannot be written: the new key is taken back and the migration fails.
    Store(old);
    {
        SeamGuard guard;
        FailCall(SystemCall::RegistryWrite, ENOSPC, 1, 1);  // the key is created, the value is not
        EXPECT_FALSE(driver.Open());
    }
    EXPECT_EQ(driver.Message(), Driver::kTextRegistryUpdateFailed);
    key = nullptr;
    // Checked outside the guard's block, so a failure to open means that the key is absent, not
    // that a call was made to fail.
    EXPECT_NE(RegistryKeyOpen(RegistryLocalMachine(), kDriverKey, kKeyRead, &key), 0u);
}
