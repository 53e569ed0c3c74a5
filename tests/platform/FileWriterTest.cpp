/*
 * Checks that a saved file is replaced as a whole or not at all: what is written between Create
 * and Commit goes to a temporary file, and the target changes only when Commit succeeds. Failures
 * come from seams that make a chosen system call fail, or from real permissions and limits. The
 * tests then read the target and count the folder's entries, because a forgotten temporary file
 * would raise the count. The remaining tests cover the folders around such files: creating them,
 * spelling their paths and finding the user's own.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TestSystem.h"
#include "platform/FileWriter.h"
#include "platform/Folders.h"
#include "platform/Seams.h"
#include "platform/SystemError.h"

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace zyra::platform;
using zyra::test::EnvironmentSet;
using zyra::test::PathText;
using zyra::test::TemporaryFolderMake;
using zyra::test::UserFoldersSandbox;
namespace fs = std::filesystem;

namespace {

// Every test starts with an empty folder of its own, so Entries counts only what the test and its
// writers have put there.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override { dir_ = TemporaryFolderMake("zyra_files_"); }
    void TearDown() override { fs::remove_all(dir_); }
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an
    // empty string, so compare with the expected content and not just for emptiness.
    std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Counts the folder's direct entries, links and leftovers included, without going into
    // subfolders.
    size_t Entries() { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator())); }
    fs::path dir_;
};

}  // namespace

using FileWriterTest = TempDir;

TEST_F(FileWriterTest, CommitReplacesAndFailureKeepsTheOldFile) {
    const std::string target = (dir_ / "default.zyra").string();
    {
        FileWriter w;
        ASSERT_TRUE(w.Create(target.c_str()));
        ASSERT_TRUE(w.Write("old", 3));
        ASSERT_TRUE(w.Commit());
    }
    EXPECT_EQ(Read(target), "old");

    // The skip is the number of calls let through before the failure. With a skip of 1 the first
    // write succeeds and a later one fails, so the temporary file already holds part of the
    // content; the last case fails when all of it is written.
    struct Case {
        SystemCall call;
        unsigned skip;
    } failures[] = {{SystemCall::FileWrite, 0}, {SystemCall::FileWrite, 1}, {SystemCall::FileRename, 0}};
    for (const Case& c : failures) {
        SeamGuard guard;
        FailCall(c.call, ENOSPC, 1, c.skip);
        FileWriter w;
        ASSERT_TRUE(w.Create(target.c_str()));
        // The chain stops at the first step that fails, so the error read below is that step's and
        // no later call has covered it. It is also read before Abort.
        bool ok = w.Write("new ", 4) && w.Write("content", 7) && w.Commit();
        EXPECT_FALSE(ok);
        EXPECT_EQ(LastErrorGet(), static_cast<uint32_t>(ENOSPC));
        w.Abort();
        EXPECT_EQ(Read(target), "old");
        EXPECT_EQ(Entries(), 1u) << "no temporary file is left behind";
    }
    {
        // Neither Commit nor Abort is called here: the destructor alone has to drop the temporary
        // file and leave the target as it was.
        FileWriter abandoned;
        ASSERT_TRUE(abandoned.Create(target.c_str()));
        abandoned.Write("half", 4);
    }
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Entries(), 1u);
}

#if !defined(_WIN32)
// The replacement gets the old file's mode and owner before it holds a byte;
// a file marked read-only is not replaced, even by the superuser.
TEST_F(FileWriterTest, AReplacedFileKeepsItsProtection) {
    const fs::path target = dir_ / "default.zyra";
    struct Case {
        const char* name;
        fs::perms mode;
        bool replaced;
    } cases[] = {
        {"read-only", fs::perms::owner_read | fs::perms::group_read, false},
        {"nobody may write", fs::perms::none, false},
        {"private", fs::perms::owner_read | fs::perms::owner_write, true},
        {"shared with the group", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(target);
        // The content goes in before the mode is set, since two of the modes would keep the file
        // from being opened for writing.
        std::ofstream(target) << "old";
        fs::permissions(target, c.mode);
        FileWriter w;
        const bool done = w.Create(PathText(target).c_str()) && w.Write("new", 3) && w.Commit();
        EXPECT_EQ(done, c.replaced);
        if (!c.replaced) {
            EXPECT_EQ(LastErrorGet(), uint32_t{EACCES});
        }
        // The mode is compared first; the next line then opens the file up, without which Read
        // could not see the content of a file with no rights at all.
        EXPECT_EQ(fs::status(target).permissions(), c.mode);
        fs::permissions(target, fs::perms::owner_all);
        EXPECT_EQ(Read(target), c.replaced ? "new" : "old");
        EXPECT_EQ(Entries(), 1u);
    }
    // Only the superuser may give a file away, so other users skip this part. The number 4321
    // needs no account behind it.
    if (geteuid() == 0) {
        // Another user's file, saved by the superuser, stays theirs.
        ASSERT_EQ(chown(PathText(target).c_str(), 4321, 4321), 0);
        FileWriter w;
        ASSERT_TRUE(w.Create(PathText(target).c_str()) && w.Write("theirs", 6) && w.Commit());
        struct stat info;
        ASSERT_EQ(stat(PathText(target).c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 4321u);
        EXPECT_EQ(info.st_gid, 4321u);
    }
}

// The temporary files of writers that died before their rename go with the
// next writer; a living writer's stay.
TEST_F(FileWriterTest, ADeadWritersTemporaryFilesGoWithTheNextWriter) {
    const fs::path target = dir_ / "default.zyra";
    // A child that has ended gives a process number that was real and is now dead. The wait
    // matters: until it is collected, an ended child still counts as an existing process.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    // A temporary file is named by its target, the writer's process number, a further number and
    // .tmp. The second name carries this process's own number, so its writer is alive; the third
    // has no number and is no writer's file.
    const std::string dead = PathText(target) + "." + std::to_string(child) + ".3.tmp";
    const std::string living = PathText(target) + "." + std::to_string(getpid()) + ".999999.tmp";
    const std::string other = PathText(target) + ".notes.tmp";
    for (const std::string& path : {dead, living, other}) std::ofstream(path) << "torn";
    FileWriter w;
    ASSERT_TRUE(w.Create(PathText(target).c_str()) && w.Write("new", 3) && w.Commit());
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(living));
    EXPECT_TRUE(fs::exists(other));
}

// A write past the file size limit is a failed write; the process lives.
TEST_F(FileWriterTest, AWriteBeyondTheFileSizeLimitFails) {
    const fs::path target = dir_ / "default.zyra";
    std::ofstream(target) << "old";
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. Lowering the hard one could not be undone without special
    // rights.
    struct rlimit limit = saved;
    limit.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const std::string content(4096, 'x');
    FileWriter w;
    // Results are kept in variables and checked after the limit is restored, because a failing
    // check prints a message, and output sent to a file would run into the same limit of 16 bytes.
    const bool created = w.Create(PathText(target).c_str());
    const bool written = created && w.Write(content.data(), content.size());
    const uint32_t error = LastErrorGet();
    w.Abort();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_TRUE(created);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, uint32_t{EFBIG});
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(FileWriterTest, ATargetBehindALinkIsReplacedWhereItLives) {
    const fs::path real = dir_ / "real.zyra";
    const fs::path link = dir_ / "default.zyra";
    std::ofstream(real) << "old";
    fs::create_symlink(real, link);
    FileWriter w;
    ASSERT_TRUE(w.Create(PathText(link).c_str()) && w.Write("new", 3) && w.Commit());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(real), "new");
    // The two entries are the link and the real file; the temporary file is gone.
    EXPECT_EQ(Entries(), 2u);
}
#endif

TEST_F(FileWriterTest, MissingFolderIsPathNotFound) {
    FileWriter w;
    // Create makes no folders: with Morvane and ZYRA both missing, it fails.
    EXPECT_FALSE(w.Create(PathText(dir_ / "Morvane" / "ZYRA" / "default.zyra").c_str()));
    EXPECT_TRUE(ErrorIsPathNotFound(LastErrorGet()));
    EXPECT_TRUE(FolderCreate(PathText(dir_ / "Morvane").c_str()));
    // The second call finds the folder in place and fails with a code of its own, so a caller can
    // tell this from a real failure. FolderCreate makes one level only, which is why no/parent
    // fails below.
    EXPECT_FALSE(FolderCreate(PathText(dir_ / "Morvane").c_str()));
    EXPECT_TRUE(ErrorIsAlreadyExists(LastErrorGet()));
    EXPECT_FALSE(FolderCreate(PathText(dir_ / "no" / "parent").c_str()));
    EXPECT_TRUE(ErrorIsPathNotFound(LastErrorGet()));
}

TEST_F(FileWriterTest, NativeSeparators) {
    // An array and not a pointer to a literal, since the text is changed in place.
    char piece[] = "\\Morvane\\ZYRA";
    NativeSeparators(piece);
#if defined(_WIN32)
    EXPECT_STREQ(piece, "\\Morvane\\ZYRA");
#else
    EXPECT_STREQ(piece, "/Morvane/ZYRA");
#endif
}

#if defined(_WIN32)
// The shell's folders, which users (and here the sandbox) can move.
TEST_F(FileWriterTest, UserFoldersComeFromTheShell) {
    const fs::path fresh = dir_ / "fresh";
    fs::create_directory(dir_ / "documents");
    // The folder is passed with a separator at its end to show that the answer comes without it.
    UserFoldersSandbox folders(PathText(fresh) + "\\", dir_ / "documents");
    char path[260];
    ASSERT_TRUE(AppDataFolder(path, sizeof path)) << LastErrorGet();
    EXPECT_EQ(path, PathText(fresh)) << "no trailing separator";
    EXPECT_TRUE(fs::is_directory(fresh)) << "a missing folder is created";
    ASSERT_TRUE(DocumentsFolder(path, sizeof path)) << LastErrorGet();
    EXPECT_EQ(path, PathText(dir_ / "documents"));
    // Unlike the application-data folder, the documents folder is not made.
    fs::remove(dir_ / "documents");
    EXPECT_FALSE(DocumentsFolder(path, sizeof path));
    EXPECT_TRUE(ErrorIsPathNotFound(LastErrorGet())) << LastErrorGet();
    // Three characters and a zero cannot hold the path: the call fails and empties the buffer.
    EXPECT_FALSE(AppDataFolder(path, 4));
    EXPECT_STREQ(path, "");
}
#else
TEST_F(FileWriterTest, AppDataFolderFromEnvironmentOrHome) {
    char path[260];
    const std::string fresh = (dir_ / "fresh").string();
    // The slash at the end is there on purpose; the answer must come without it.
    EnvironmentSet config("XDG_CONFIG_HOME", (fresh + "/").c_str());
    ASSERT_TRUE(AppDataFolder(path, sizeof path));
    EXPECT_EQ(path, fresh);
    EXPECT_TRUE(fs::is_directory(fresh)) << "a missing folder is created";
    // Only the last level of a missing folder is created. Here its parent is missing as well, so
    // the call fails.
    zyra::test::EnvironmentPut("XDG_CONFIG_HOME", (dir_ / "no" / "parent").c_str());
    EXPECT_FALSE(AppDataFolder(path, sizeof path));
    zyra::test::EnvironmentPut("XDG_CONFIG_HOME", "relative");  // not absolute: ignored
    ASSERT_TRUE(AppDataFolder(path, sizeof path));
    // With the variable ignored, the answer is built from HOME, which must be set for this test: a
    // string cannot be made from a null pointer.
    EXPECT_EQ(std::string(path), std::string(std::getenv("HOME")) + "/.config");
    EXPECT_FALSE(AppDataFolder(path, 4));
}
#endif
