// What the system tells about files, the machine and the current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestSystem.h"
#include "platform/FileInformation.h"
#include "platform/Folders.h"
#include "platform/SystemInformation.h"
#include "platform/WorkingDirectory.h"

using namespace zyra::platform;
using zyra::test::PathText;
using zyra::test::TemporaryFolderMake;
namespace fs = std::filesystem;

namespace {

// Checks the platform's answers about files, paths, the machine and the current directory against
// facts each test sets up or knows. The fixture gives every test a fresh temporary folder when it
// is built and removes it in TearDown, so files made under dir_ need no clean-up of their own. The
// path tests only compare strings from tables, part of which depend on the system. The last test
// changes state of the whole process, the current directory, and has to put it back before
// TearDown removes the folder.
class FileInformation : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(dir_); }
    const fs::path dir_ = TemporaryFolderMake("zyra_information_");
};

// File times count in steps of 100 nanoseconds, so a second is ten million of them.
constexpr uint64_t kFileTimeSecond = 10000000ull;

}  // namespace

TEST_F(FileInformation, AttributesSizeAndTimesOfFilesAndFolders) {
    const uint64_t before = SystemTimeAsFileTime();
    const fs::path file = dir_ / "camera.dll";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its size is asked for.
    std::ofstream(file, std::ios::binary) << std::string(1234, 'x');
    FileAttributeData data;
    ASSERT_EQ(FileAttributesGet(PathText(file).c_str(), &data), 0u);
    EXPECT_EQ(data.attributes & kFileAttributeDirectory, 0u);
    EXPECT_EQ(data.sizeHigh, 0u);
    EXPECT_EQ(data.sizeLow, 1234u);
    // File systems keep coarser times than the clock; a few seconds cover them.
    EXPECT_GE(data.lastWriteTime + 2 * kFileTimeSecond, before);
    EXPECT_LE(data.lastWriteTime, SystemTimeAsFileTime() + 2 * kFileTimeSecond);
    EXPECT_NE(data.creationTime, 0u);

    ASSERT_EQ(FileAttributesGet(PathText(dir_).c_str(), &data), 0u);
    EXPECT_NE(data.attributes & kFileAttributeDirectory, 0u);

    // A missing name, a missing folder and an empty path may give different codes, so the check
    // accepts the whole group. The 7 planted first proves that a failure clears the data.
    for (const std::string& missing : {PathText(dir_ / "missing.dll"), PathText(dir_ / "no" / "file"), std::string()}) {
        data.sizeLow = 7;
        const uint32_t error = FileAttributesGet(missing.c_str(), &data);
        EXPECT_TRUE(ErrorIsPathNotFound(error)) << missing << ": " << error;
        EXPECT_EQ(data.sizeLow, 0u);
    }
}

TEST_F(FileInformation, FullPaths) {
    struct Case {
        const char* path;
        bool full;
    } cases[] = {
#if defined(_WIN32)
        {"C:\\Windows\\system32\\x.dll", true},
        {"d:/drivers/x.dll", true},
        {"\\\\server\\share\\x.dll", true},
        {"C:x.dll", false},
        {"\\x.dll", false},
        {"/x.dll", false},
#else
        {"/usr/lib/x.so", true},
        {"C:\\x.dll", false},
#endif
        {"x.dll", false},
        {"drivers\\x.dll", false},
        {"", false},
    };
    // On Windows a drive without a slash, or a slash without a drive, still depends on the current
    // directory or drive, so neither is full.
    for (const Case& c : cases) EXPECT_EQ(PathIsFull(c.path), c.full) << c.path;
    EXPECT_FALSE(PathIsFull(nullptr));
}

TEST_F(FileInformation, AFolderPartKeepsANameFromBeingJoined) {
    struct Case {
        const char* path;
        bool folder;
    } cases[] = {
        {"c:\\program files\\SI Image\\2239a.bin", true},
        {"images\\2239a.bin", true},
        {"/opt/si/2239a.bin", true},
        {"si/2239a.bin", true},
#if defined(_WIN32)
        {"c:2239a.bin", true},
#endif
        {"2239a.bin", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PathHasFolder(c.path), c.folder) << c.path;
    EXPECT_FALSE(PathHasFolder(nullptr));
}

TEST_F(FileInformation, TheMachine) {
    const auto processor = ProcessorInformationGet();
    EXPECT_GE(processor.count, 1u);
    EXPECT_NE(processor.architecture, static_cast<uint32_t>(kProcessorArchitectureUnknown));
    char folder[260];
#if defined(_WIN32)
    ASSERT_TRUE(WindowsFolder(folder, sizeof folder));
    EXPECT_TRUE(PathIsFull(folder)) << folder;
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
    // Even "C:\" needs four characters with its zero; a failure must also empty the buffer.
    EXPECT_FALSE(WindowsFolder(folder, 3));
    EXPECT_STREQ(folder, "");
#else
    EXPECT_FALSE(WindowsFolder(folder, sizeof folder));
    EXPECT_STREQ(folder, "");
#endif
}

TEST_F(FileInformation, TheCurrentDirectoryChangesAndComesBack) {
    wchar_t saved[1024];
    ASSERT_TRUE(WorkingDirectoryGet(saved, 1024));
    const fs::path inner = dir_ / "sdk folder";
    fs::create_directory(inner);
    EXPECT_EQ(WorkingDirectorySet(PathText(inner).c_str()), 0u);
    wchar_t now[1024];
    ASSERT_TRUE(WorkingDirectoryGet(now, 1024));
    // Compares the folders themselves, since a link in the temporary path can give one folder two
    // spellings.
    EXPECT_TRUE(fs::equivalent(fs::path(now), inner));
    // Cut to the capacity, not refused.
    wchar_t small[4];
    ASSERT_TRUE(WorkingDirectoryGet(small, 4));
    EXPECT_EQ(std::wstring(small), std::wstring(now).substr(0, 3));

    EXPECT_EQ(WorkingDirectorySet(PathText(dir_ / "missing").c_str()), 2u);
    EXPECT_EQ(WorkingDirectorySet(""), 2u);
    // Going back also frees the inner folder for removal, which Windows refuses while it is
    // current.
    EXPECT_EQ(WorkingDirectorySetWide(saved), 0u);
    ASSERT_TRUE(WorkingDirectoryGet(now, 1024));
    EXPECT_EQ(std::wstring(now), std::wstring(saved));
}
