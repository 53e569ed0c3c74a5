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

using namespace zyra::platform;
using zyra::test::EnvironmentSet;
using zyra::test::PathText;
using zyra::test::TemporaryFolderMake;
using zyra::test::UserFoldersSandbox;
namespace fs = std::filesystem;

namespace {

class TempDir : public ::testing::Test {
protected:
    void SetUp() override { dir_ = TemporaryFolderMake("zyra_files_"); }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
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

    struct Case {
        SystemCall call;
        unsigned skip;
    } failures[] = {{SystemCall::FileWrite, 0}, {SystemCall::FileWrite, 1}, {SystemCall::FileRename, 0}};
    for (const Case& c : failures) {
        SeamGuard guard;
        FailCall(c.call, ENOSPC, 1, c.skip);
        FileWriter w;
        ASSERT_TRUE(w.Create(target.c_str()));
        bool ok = w.Write("new ", 4) && w.Write("content", 7) && w.Commit();
        EXPECT_FALSE(ok);
        EXPECT_EQ(LastErrorGet(), static_cast<uint32_t>(ENOSPC));
        w.Abort();
        EXPECT_EQ(Read(target), "old");
        EXPECT_EQ(Entries(), 1u) << "no temporary file is left behind";
    }
    {
        FileWriter abandoned;
        ASSERT_TRUE(abandoned.Create(target.c_str()));
        abandoned.Write("half", 4);
    }
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(FileWriterTest, MissingFolderIsPathNotFound) {
    FileWriter w;
    EXPECT_FALSE(w.Create(PathText(dir_ / "Morvane" / "ZYRA" / "default.zyra").c_str()));
    EXPECT_TRUE(ErrorIsPathNotFound(LastErrorGet()));
    EXPECT_TRUE(FolderCreate(PathText(dir_ / "Morvane").c_str()));
    EXPECT_FALSE(FolderCreate(PathText(dir_ / "Morvane").c_str()));
    EXPECT_TRUE(ErrorIsAlreadyExists(LastErrorGet()));
    EXPECT_FALSE(FolderCreate(PathText(dir_ / "no" / "parent").c_str()));
    EXPECT_TRUE(ErrorIsPathNotFound(LastErrorGet()));
}

TEST_F(FileWriterTest, NativeSeparators) {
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
    EXPECT_FALSE(AppDataFolder(path, 4));
    EXPECT_STREQ(path, "");
}
#else
TEST_F(FileWriterTest, AppDataFolderFromEnvironmentOrHome) {
    char path[260];
    const std::string fresh = (dir_ / "fresh").string();
    EnvironmentSet config("XDG_CONFIG_HOME", (fresh + "/").c_str());
    ASSERT_TRUE(AppDataFolder(path, sizeof path));
    EXPECT_EQ(path, fresh);
    EXPECT_TRUE(fs::is_directory(fresh)) << "a missing folder is created";
    zyra::test::EnvironmentPut("XDG_CONFIG_HOME", (dir_ / "no" / "parent").c_str());
    EXPECT_FALSE(AppDataFolder(path, sizeof path));
    zyra::test::EnvironmentPut("XDG_CONFIG_HOME", "relative");  // not absolute: ignored
    ASSERT_TRUE(AppDataFolder(path, sizeof path));
    EXPECT_EQ(std::string(path), std::string(std::getenv("HOME")) + "/.config");
    EXPECT_FALSE(AppDataFolder(path, 4));
}
#endif
