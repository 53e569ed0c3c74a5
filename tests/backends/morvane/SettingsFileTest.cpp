/*
 * Saves the default settings file into a real folder tree and checks what is then on disk: the
 * bytes, the folders, the permissions and what a failed save leaves. The fixture redirects the
 * user's folders to a temporary one and composes the expected paths itself, so they must agree
 * with those the save derives. Failures come from system calls made to fail at a chosen use, and
 * from real conditions such as a read-only file, a file size limit or missing environment
 * variables.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "DemoFixture.h"
#include "TestSystem.h"
#include "camera/SettingsFile.h"
#include "platform/Seams.h"

namespace zyra::test {
namespace {

namespace fs = std::filesystem;
using platform::FailCall;
using platform::SeamGuard;
using platform::SystemCall;

// A demonstration camera whose identifier needs more than one byte per
// character in the file, saving into an application-data folder of its own.
class SettingsFileTest : public DemoTest {
protected:
    // The micro sign is one wide character but two bytes in UTF-8, so a save that took the
    // character count for the byte count would cut the file short.
    SettingsFileTest() : DemoTest(L"Kamera \u00b5-7") {}

    fs::path Maker() const { return appData_.Path() / "Morvane"; }
    fs::path Folder() const { return Maker() / "ZYRA"; }
    fs::path File() const { return Folder() / "default.zyra"; }
    // Counts whatever lies in the folder, so a temporary file left under any name shows as a
    // second entry. The folder must exist, or the iterator throws.
    size_t FolderEntries() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()));
    }

    // Must stay declared before folders_, whose initializer uses its path. Destruction runs in
    // reverse, so the sandbox ends before the folder it points to is removed.
    TemporaryFolder appData_;
    UserFoldersSandbox folders_{appData_.Path(), appData_.Path()};
};

TEST_F(SettingsFileTest, PathsAreTheApplicationDataFolderWithLocalSeparators) {
    // Both buffers must have the full kPathCapacity; Paths gets no length to check them against.
    char folder[SettingsFile::kPathCapacity];
    char file[SettingsFile::kPathCapacity];
    ASSERT_TRUE(SettingsFile::Paths(folder, file));
    EXPECT_EQ(fs::path(folder), Folder());
    EXPECT_EQ(fs::path(file), File());
}

TEST_F(SettingsFileTest, SavesTheConvertedDocumentAloneIntoNewFolders) {
    ASSERT_FALSE(fs::exists(Maker()));
    ASSERT_EQ(SettingsFileSave(camera_), STATUS_NO_ERROR);
    ASSERT_TRUE(fs::is_directory(Folder()));

    const std::wstring document = Document();
    const std::string bytes = FileRead(File());
    EXPECT_EQ(bytes, Ansi(document)) << "the whole conversion, no byte-order mark, no terminator";
    // Every character but the micro sign takes one byte. With UTF-8 that sign takes two, so the
    // file is one byte longer than the document has characters.
    EXPECT_EQ(bytes.size(), document.size() + Ansi(L"\u00b5").size() - 1) << "µ as the code page holds it";
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_EQ(bytes.find('\0'), std::string::npos);
    // The closing tag is 7 bytes long, so finding it at size - 7 means that nothing follows it,
    // not even a line end.
    EXPECT_EQ(bytes.rfind("</ZYRA>"), bytes.size() - 7);
    EXPECT_TRUE(WellFormedXML(bytes));
    EXPECT_EQ(FolderEntries(), 1u) << "no temporary file left";

    // Saving again replaces the file in the folders that now exist.
    ASSERT_EQ(camera_.CameraOpen(), STATUS_NO_ERROR);
    FileWrite(File(), "older and much longer content than the document that replaces it ...............");
    ASSERT_EQ(SettingsFileSave(camera_), STATUS_NO_ERROR);
    // The document was read before the camera was opened again, so this also requires that opening
    // leaves the settings text unchanged.
    EXPECT_EQ(FileRead(File()), Ansi(document));
    EXPECT_EQ(FolderEntries(), 1u);
}

// "Morvane/ZYRA" is made at once; only when that fails, "Morvane" first.
TEST_F(SettingsFileTest, FoldersAreCreatedInTheirOrder) {
    // skip is the number of calls let through before one is refused, and a creation that fails by
    // itself counts too. Without the maker folder the first creation fails for lack of a parent,
    // so skip 1 refuses the maker folder and skip 2 the folder made after it. Skip 2 on the
    // strings refuses the third load; that nothing exists afterwards shows that the strings are
    // loaded before any folder is made.
    struct Case {
        const char* name;
        bool makerExists;
        SystemCall call;
        unsigned skip;
        Status status;
        bool makerAfter;
        bool folderAfter;
    } cases[] = {
        {"maker folder there: one creation", true, SystemCall::FolderCreate, 1, STATUS_NO_ERROR, true, true},
        {"maker folder there, its folder refused", true, SystemCall::FolderCreate, 0, STATUS_FILE_WRITE_FAILED,
         true, false},
        {"first creation refused for any reason: maker then folder", false, SystemCall::FolderCreate, 0,
         STATUS_NO_ERROR, true, true},
        {"maker folder refused", false, SystemCall::FolderCreate, 1, STATUS_FILE_WRITE_FAILED, false, false},
        {"folder refused after the maker folder", false, SystemCall::FolderCreate, 2, STATUS_FILE_WRITE_FAILED,
         true, false},
        {"string 1023 missing", false, SystemCall::StringLoad, 2, STATUS_FILE_WRITE_FAILED, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without either folder; otherwise the folders of the case before would
        // hide a creation that did not happen.
        fs::remove_all(Maker());
        if (c.makerExists) fs::create_directory(Maker());
        {
            // Only the save belongs inside this scope. The first case does not use up its injected
            // failure, which must not reach the next case.
            SeamGuard guard;
            FailCall(c.call, EACCES, 1, c.skip);
            EXPECT_EQ(SettingsFileSave(camera_), c.status);
        }
        EXPECT_EQ(fs::exists(Maker()), c.makerAfter);
        EXPECT_EQ(fs::exists(Folder()), c.folderAfter);
        EXPECT_EQ(fs::exists(File()), c.status == STATUS_NO_ERROR);
    }
}

TEST_F(SettingsFileTest, AFailedSaveLeavesTheOldFileAsItWas) {
    const std::string old = "<?xml version=\"1.0\"?>\n<!-- the settings saved last time -->\n<ZYRA/>";
    fs::create_directories(Folder());
    FileWrite(File(), old);
    // The cases follow a save through its steps. Lack of memory has a status of its own, while the
    // strings and the file calls share the file status. The first allocation belongs to the
    // document and the second to its conversion.
    struct Case {
        const char* name;
        SystemCall call;
        unsigned skip;
        Status status;
    } cases[] = {
        {"strings", SystemCall::StringLoad, 0, STATUS_FILE_WRITE_FAILED},
        {"second string", SystemCall::StringLoad, 1, STATUS_FILE_WRITE_FAILED},
        {"create", SystemCall::FileCreate, 0, STATUS_FILE_WRITE_FAILED},
        {"document memory", SystemCall::MemoryAlloc, 0, STATUS_INSUFFICIENT_MEMORY},
        {"conversion memory", SystemCall::MemoryAlloc, 1, STATUS_INSUFFICIENT_MEMORY},
        {"write", SystemCall::FileWrite, 0, STATUS_FILE_WRITE_FAILED},
        {"rename", SystemCall::FileRename, 0, STATUS_FILE_WRITE_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SeamGuard guard;
            FailCall(c.call, ENOSPC, 1, c.skip);
            EXPECT_EQ(SettingsFileSave(camera_), c.status);
        }
        // The rename is the last step refused here. Even then the old bytes must still be in place
        // and the temporary file gone, so the one entry is the old file.
        EXPECT_EQ(FileRead(File()), old);
        EXPECT_EQ(FolderEntries(), 1u) << "no temporary file left";
    }
    // With no call refused the same camera saves normally, so the failed attempts left nothing
    // behind that blocks a later one.
    ASSERT_EQ(SettingsFileSave(camera_), STATUS_NO_ERROR);
    EXPECT_EQ(FileRead(File()), Ansi(Document()));
}

TEST_F(SettingsFileTest, FileFailuresTellTheSystemError) {
    SeamGuard guard;
    FailCall(SystemCall::FileWrite, ENOSPC);
    ASSERT_EQ(SettingsFileSave(camera_), STATUS_FILE_WRITE_FAILED);
    wchar_t text[520];
    camera_.GetStatusText(STATUS_FILE_WRITE_FAILED, text, 520);
    // The number in parentheses is the errno of the refused call; where ENOSPC is 28, the text
    // must contain "file writing failed (28)".
    EXPECT_NE(std::wstring(text).find(L"file writing failed (" + std::to_wstring(ENOSPC) + L")"), std::wstring::npos)
        << text;
}

#if !defined(_WIN32)
// A saved file keeps what protects it: read-only refuses the save, a private
// file stays private, a link keeps pointing at the file it names.
TEST_F(SettingsFileTest, SavingKeepsWhatProtectsTheFile) {
    const std::string old = "<ZYRA/>";
    const fs::path real = appData_.Path() / "kept.zyra";
    struct Case {
        const char* name;
        fs::perms mode;
        bool linked;
        Status status;
    } cases[] = {
        {"read-only", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, false,
         STATUS_FILE_WRITE_FAILED},
        {"private", fs::perms::owner_read | fs::perms::owner_write, false, STATUS_NO_ERROR},
        {"behind a link", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, true,
         STATUS_NO_ERROR},
        {"read-only behind a link", fs::perms::owner_read, true, STATUS_FILE_WRITE_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the folder removes a link in it but not the file the link names, so that file
        // is removed separately on the next line.
        fs::remove_all(Folder());
        fs::remove(real);
        fs::create_directories(Folder());
        // From here on file is the one that holds the bytes, also behind a link, so contents and
        // mode are checked where the data really lies.
        const fs::path file = c.linked ? real : File();
        FileWrite(file, old);
        // The mode is set only after the writing, since a read-only file could not be filled by
        // the test itself.
        fs::permissions(file, c.mode);
        if (c.linked) fs::create_symlink(real, File());

        EXPECT_EQ(SettingsFileSave(camera_), c.status);
        EXPECT_EQ(FileRead(file), c.status == STATUS_NO_ERROR ? Ansi(Document()) : old);
        EXPECT_EQ(fs::status(file).permissions(), c.mode);
        // is_symlink looks at the link and not at its target, so it notices a save that renamed a
        // plain file over the link.
        EXPECT_EQ(fs::is_symlink(File()), c.linked);
        EXPECT_EQ(FolderEntries(), 1u) << "no temporary file left";
        if (c.status != STATUS_NO_ERROR) {
            wchar_t text[520];
            camera_.GetStatusText(c.status, text, 520);
            EXPECT_NE(std::wstring(text).find(L"file writing failed (" + std::to_wstring(EACCES) + L")"),
                      std::wstring::npos)
                << text;
        }
        fs::permissions(file, fs::perms::owner_all);
    }
}

// Beyond the file size limit a save fails with status 20; the host lives,
// the old file stays and a dead writer's temporary file is cleared away.
TEST_F(SettingsFileTest, ASaveBeyondTheFileSizeLimitFailsAndLeavesNoLitter) {
    fs::create_directories(Folder());
    FileWrite(File(), "<ZYRA/>");
    // The child ends at once and is waited for, which leaves a process number that belongs to no
    // running process. _exit skips the exit handlers and stream buffers copied from the test
    // program.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    // For child 4242 the name is default.zyra.4242.0.tmp. The process number in it is what marks
    // the file as left by a dead writer. It is written before the limit is lowered.
    FileWrite(fs::path(File().string() + "." + std::to_string(child) + ".0.tmp"), "<ZYRA");
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limit = saved;
    // Only the soft limit is lowered, to 16 bytes, less than the document needs. The hard limit
    // stays, so the process may raise the soft one again without privileges.
    limit.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The status is kept and compared only after the limit is back, because the test's own output
    // may go to a file and would meet the same limit. Writing past the limit also raises SIGXFSZ,
    // which by default ends the process.
    const Status status = SettingsFileSave(camera_);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_EQ(status, STATUS_FILE_WRITE_FAILED);
    EXPECT_EQ(FileRead(File()), "<ZYRA/>");
    EXPECT_EQ(FolderEntries(), 1u);
    ASSERT_EQ(SettingsFileSave(camera_), STATUS_NO_ERROR);
    EXPECT_EQ(FileRead(File()), Ansi(Document()));
}
#endif

TEST_F(SettingsFileTest, NoApplicationDataFolderIsAFileFailure) {
    {
#if defined(_WIN32)
        // A folder the system cannot make, below a file.
        FileWrite(appData_.Path() / "file", "");
        UserFoldersSandbox folders(appData_.Path() / "file" / "AppData", appData_.Path());
#else
        // With both variables unset there is no place from which to derive a settings folder. The
        // save must refuse rather than choose one.
        EnvironmentSet config("XDG_CONFIG_HOME", nullptr);
        EnvironmentSet home("HOME", nullptr);
#endif
        EXPECT_EQ(SettingsFileSave(camera_), STATUS_FILE_WRITE_FAILED);
    }
#if !defined(_WIN32)
    // Too long for a path: refused, not cut. (Windows keeps the folder within
    // MAX_PATH and answers its default for a longer one.)
    EnvironmentSet config("XDG_CONFIG_HOME", appData_.Path() / std::string(SettingsFile::kPathCapacity, 'd'));
    EXPECT_EQ(SettingsFileSave(camera_), STATUS_FILE_WRITE_FAILED);
#endif
    // Neither attempt may fall back to the sandbox folder that the fixture set up.
    EXPECT_FALSE(fs::exists(Maker()));
}

// The reader of the checks above must see faults, not only fail to run.
TEST(WellFormedXMLCheck, RefusesWhatIsNotXml) {
    EXPECT_TRUE(WellFormedXML("<?xml version=\"1.0\"?>\n<ZYRA version=\"2\"></ZYRA>"));
    // An element left open, an attribute value without quotes and an empty document: each is
    // refused for a different reason, and the last also covers a reader that got no input.
    for (const char* broken : {"<?xml version=\"1.0\"?>\n<ZYRA version=\"2\">", "<ZYRA a=1/>", ""}) {
        EXPECT_FALSE(WellFormedXML(broken)) << broken;
    }
}

}  // namespace
}  // namespace zyra::test
