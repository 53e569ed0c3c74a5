#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/FileWriter.h"
#include "platform/Folders.h"
#include "platform/Seams.h"
#include "platform/SystemError.h"

using namespace zyra::platform;
namespace fs = std::filesystem;

namespace {

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zyra-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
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
    EXPECT_FALSE(w.Create((dir_ / "Morvane" / "ZYRA" / "default.zyra").c_str()));
    EXPECT_TRUE(ErrorIsPathNotFound(LastErrorGet()));
    EXPECT_TRUE(FolderCreate((dir_ / "Morvane").c_str()));
    EXPECT_FALSE(FolderCreate((dir_ / "Morvane").c_str()));
    EXPECT_TRUE(ErrorIsAlreadyExists(LastErrorGet()));
}

TEST_F(FileWriterTest, AppDataFolderFromEnvironmentOrHome) {
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    std::string saved = savedConfig ? savedConfig : "";
    char path[260];
    const std::string fresh = (dir_ / "fresh").string();
    setenv("XDG_CONFIG_HOME", (fresh + "/").c_str(), 1);
    ASSERT_TRUE(AppDataFolder(path, sizeof path));
    EXPECT_EQ(path, fresh);
    EXPECT_TRUE(fs::is_directory(fresh)) << "a missing folder is created";
    setenv("XDG_CONFIG_HOME", (dir_ / "no" / "parent").c_str(), 1);
    EXPECT_FALSE(AppDataFolder(path, sizeof path));
    setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    ASSERT_TRUE(AppDataFolder(path, sizeof path));
    EXPECT_EQ(std::string(path), std::string(std::getenv("HOME")) + "/.config");
    EXPECT_FALSE(AppDataFolder(path, 4));
    if (savedConfig) {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    char piece[] = "\\Morvane\\ZYRA";
    NativeSeparators(piece);
    EXPECT_STREQ(piece, "/Morvane/ZYRA");
}
