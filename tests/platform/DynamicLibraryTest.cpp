/*
 * Runs shared libraries through loading, lookup, calling and unloading against the system's own
 * loader. A load that fails is checked from two sides: the code that LastErrorGet returns and the
 * sentence that LoadError fetches from DynamicLibrary. Codes differ by platform, so the shared
 * tests compare with constants chosen at compile time. Both answers belong to the calling thread's
 * last failure, so a test reads them before it starts the next load.
 */
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>

#include "TestSystem.h"
#include "platform/FileOpen.h"
#include "platform/Seams.h"
#include "platform/SystemError.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

using namespace zyra::platform;

namespace {

#if defined(_WIN32)
constexpr const char* kSystemLibrary = "msvcrt.dll";
constexpr uint32_t kNameTooLong = ERROR_FILENAME_EXCED_RANGE;
constexpr uint32_t kOutOfMemory = ERROR_NOT_ENOUGH_MEMORY;
#else
// The versioned name is needed: a plain libm.so can be a linker script, which the loader cannot
// open.
constexpr const char* kSystemLibrary = "libm.so.6";
constexpr uint32_t kNameTooLong = ENAMETOOLONG;
constexpr uint32_t kOutOfMemory = ENOMEM;
#endif

// The string is built from the buffer up to its first zero, so this relies on LoadErrorText ending
// the text within 512 characters.
std::wstring LoadError() {
    wchar_t text[512];
    DynamicLibrary::LoadErrorText(text, 512);
    return text;
}

// Fetches the sentence straight from the system, so a test can compare it whole with LoadError and
// needs no wording of its own, which would vary with the system's language.
std::wstring SystemText(uint32_t error) {
    wchar_t text[512];
    SystemErrorText(error, text, 512);
    return text;
}

}  // namespace

// A bare name goes through the loader's search path, as the system library does.
TEST(DynamicLibrary, LoadsByBareNameAndFindsEntryPoints) {
    DynamicLibrary library;
    EXPECT_FALSE(library.Loaded());
    EXPECT_EQ(library.Find("cos"), nullptr);
    ASSERT_TRUE(library.Load(kSystemLibrary)) << LoadError().size();
    EXPECT_TRUE(library.Loaded());
    auto cosine = reinterpret_cast<double (*)(double)>(library.Find("cos"));
    ASSERT_NE(cosine, nullptr);
    // The call proves that the address is the real function: the cosine of 0 is 1.
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(library.Find("NoSuchEntryPoint"), nullptr);
    EXPECT_EQ(library.Find(nullptr), nullptr);
    EXPECT_TRUE(library.Unload());
    // Nothing is left to release the second time, and Unload says so with false.
    EXPECT_FALSE(library.Unload());
    EXPECT_EQ(library.Find("cos"), nullptr);
}

#if defined(_WIN32)
// Paths written the POSIX way reach the loader with Windows separators.
TEST(DynamicLibrary, LoadsByAPathWithEitherSeparator) {
    char folder[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryA(folder, MAX_PATH), 0u);
    std::string slashed = std::string(folder) + "\\msvcrt.dll";
    for (char& c : slashed) c = c == '\\' ? '/' : c;
    DynamicLibrary library;
    ASSERT_TRUE(library.Load(slashed.c_str())) << slashed;
    EXPECT_NE(library.Find("cos"), nullptr);
}
#endif

TEST(DynamicLibrary, FailedLoadsExplainThemselves) {
    DynamicLibrary library;
    EXPECT_FALSE(library.Load("\\nonexistent\\folder\\Atmcd32d.dll"));
    EXPECT_FALSE(library.Loaded());
#if defined(_WIN32)
    // The system's own sentence for its error; it names no file.
    const uint32_t missing = LastErrorGet();
    // Both the folder and the file are missing, so either code is a right answer.
    EXPECT_TRUE(missing == ERROR_MOD_NOT_FOUND || missing == ERROR_PATH_NOT_FOUND) << missing;
    EXPECT_EQ(LoadError(), SystemText(missing));
    EXPECT_FALSE(LoadError().empty());
    EXPECT_FALSE(library.Load("NoSuchVendorLibrary.dll"));
    EXPECT_EQ(LastErrorGet(), uint32_t{ERROR_MOD_NOT_FOUND});
    EXPECT_EQ(LoadError(), SystemText(ERROR_MOD_NOT_FOUND));
#else
    // Windows separators become the local ones before the loader sees the path.
    EXPECT_EQ(LastErrorGet(), uint32_t{ENOENT});
    EXPECT_NE(LoadError().find(L"/nonexistent/folder/Atmcd32d.dll"), std::wstring::npos) << LoadError();
    EXPECT_FALSE(library.Load("NoSuchVendorLibrary.dll"));
    EXPECT_NE(LoadError().find(L"NoSuchVendorLibrary.dll"), std::wstring::npos) << LoadError();
#endif
    EXPECT_FALSE(library.Load(""));
    EXPECT_FALSE(LoadError().empty());
    // 5000 characters exceed both MAX_PATH (260) and Linux's PATH_MAX (4096), so the name fails
    // for its length and not as a missing file.
    EXPECT_FALSE(library.Load(std::string(5000, 'a').c_str()));
    EXPECT_EQ(LastErrorGet(), kNameTooLong);

    SeamGuard guard;
    // The library is known to load, so the code and the sentence checked below can come only from
    // the injected failure.
    FailCall(SystemCall::LibraryLoad, kOutOfMemory);
    EXPECT_FALSE(library.Load(kSystemLibrary));
    EXPECT_EQ(LastErrorGet(), kOutOfMemory);
    EXPECT_EQ(LoadError(), SystemText(kOutOfMemory));
    EXPECT_TRUE(library.Load(kSystemLibrary));  // the seam failed one load only
}

#if !defined(_WIN32)
// The loader would wait forever on a FIFO in the library's place.
TEST(DynamicLibrary, ALibraryThatIsNoFileIsRefusedAtOnce) {
    const auto dir = zyra::test::TemporaryFolderMake("zyra-library-");
    const std::string fifo = (dir / "libandor.so").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    DynamicLibrary library;
    EXPECT_FALSE(library.Load(fifo.c_str()));
    EXPECT_EQ(LastErrorGet(), kFileNotRegular);
    // Widening byte by byte is enough for a path of plain ASCII characters.
    EXPECT_EQ(LoadError(), std::wstring(fifo.begin(), fifo.end()) + L": not a regular file");
    // A folder is refused too, but with its own code rather than kFileNotRegular.
    EXPECT_FALSE(library.Load(dir.string().c_str()));
    EXPECT_EQ(LastErrorGet(), uint32_t{EISDIR});
    std::filesystem::remove_all(dir);
}
#endif

// Each thread reads the explanation of its own last failure.
TEST(DynamicLibrary, TheLoadErrorIsTheCallingThreads) {
    DynamicLibrary library;
    EXPECT_FALSE(library.Load("NoSuchVendorLibrary.dll"));
    const std::wstring mine = LoadError();
    // The mark shows that the thread did write here: without a failure of its own it must read an
    // empty text, not this one.
    std::wstring theirs = L"unset";
    std::thread other([&] {
        theirs = LoadError();
        DynamicLibrary elsewhere;
        // This failure comes after the thread's own reading; it must not replace the text that the
        // main thread compares after the join.
        elsewhere.Load("");
    });
    other.join();
    EXPECT_EQ(theirs, L"");
    EXPECT_EQ(LoadError(), mine);
}
