/*
 * Exercises the start of a program with one argument and the lookup of the programs that open
 * documents and show text. A recording handler stands in for a real viewer: the lookup writes its
 * path into the caller's buffer, ProgramStart passes it a target, and its record shows what
 * arrived. Tests that need a particular program name it in ZYRA_OPEN_WITH. Failures are told apart
 * by LastErrorGet, read before another platform call can change it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RecordingHandler.h"
#include "TestSystem.h"
#include "platform/FileInformation.h"
#include "platform/Folders.h"
#include "platform/Shell.h"
#include "platform/SystemError.h"

#if defined(_WIN32)
#include <windows.h>
#endif

using namespace zyra::platform;
using zyra::test::EnvironmentSet;
using zyra::test::PathText;
using zyra::test::RecordingHandler;
using zyra::test::TemporaryFolderMake;
namespace fs = std::filesystem;

namespace {

class Shell : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(dir_); }
    // The framework builds a new fixture object for each test, so no test sees files that another
    // one left.
    const fs::path dir_ = TemporaryFolderMake("zyra_shell_");
};

}  // namespace

TEST_F(Shell, StartsTheHandlerWithTheTargetAsOneArgument) {
    RecordingHandler handler(dir_);
    EnvironmentSet chosen("ZYRA_OPEN_WITH", handler.Program());
    char program[1024];
    ASSERT_TRUE(DocumentHandlerFind(program, sizeof program));
    EXPECT_EQ(fs::path(program), handler.Program());
    // Characters a shell or a command-line parser would act on reach the
    // handler unchanged.
    const std::string targets[] = {
        PathText(dir_ / "a b;$(touch pwned)`x`&echo %PATH%.txt"),
        "C:\\a b\\\"quoted\" \\\\\"",
        "ends in backslashes\\\\",
        "",
    };
    for (const std::string& target : targets) {
        ASSERT_TRUE(ProgramStart(program, target.c_str())) << target;
        // The record holds the argument count and then the argument. The empty target must give
        // "1\n\n", which shows that it arrives as an empty argument and is not dropped.
        EXPECT_EQ(handler.Recorded(), "1\n" + target + "\n");
    }
    // Had a shell acted on "$(touch pwned)", the file would lie in the current folder or beside
    // the target.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
}

TEST_F(Shell, MissingProgramsAreRefused) {
    const std::string missing = PathText(dir_ / "missing");
    EXPECT_FALSE(ProgramStart(missing.c_str(), "x"));
    EXPECT_TRUE(ErrorIsPathNotFound(LastErrorGet())) << LastErrorGet();
    EnvironmentSet chosen("ZYRA_OPEN_WITH", missing.c_str());
    char program[260];
    // A choice that does not exist is an error; the lookup does not fall back to another program.
    EXPECT_FALSE(DocumentHandlerFind(program, sizeof program));
    EXPECT_TRUE(ErrorIsPathNotFound(LastErrorGet())) << LastErrorGet();
}

#if defined(_WIN32)
// A batch file would run through the command interpreter, whose syntax then
// applies to the target.
TEST_F(Shell, BatchFilesAreNotStarted) {
    // The upper-case extension shows that the refusal ignores case.
    for (const char* name : {"handler.bat", "handler.CMD"}) {
        const fs::path batch = dir_ / name;
        // The temporary stream closes at the end of this statement, so the batch file is complete
        // on disk before the start is tried. Running it would create "ran".
        std::ofstream(batch) << "@echo %1 > \"" << PathText(dir_ / "ran") << "\"\r\n";
        EXPECT_FALSE(ProgramStart(PathText(batch).c_str(), "x&echo y"));
        EXPECT_EQ(LastErrorGet(), static_cast<uint32_t>(ERROR_BAD_EXE_FORMAT));
    }
    EXPECT_FALSE(fs::exists(dir_ / "ran"));
}

// The classes give the program of ".html" pages; a prefix without
// one has none, which is an error of its own.
TEST_F(Shell, WithoutAChoiceTheHtmlHandlerIsFound) {
    EnvironmentSet chosen("ZYRA_OPEN_WITH", nullptr);
    HKEY existing = nullptr;
    // The test writes the .html key and deletes it with all its subkeys, so it goes on only where
    // no such key can be opened.
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L".html", 0, KEY_READ, &existing) == ERROR_SUCCESS) {
        RegCloseKey(existing);
        GTEST_SKIP() << "the user's own choice for .html pages stays untouched";
    }
    char program[1024];
    const bool any = DocumentHandlerFind(program, sizeof program);
    // Either result is accepted here, since the system may know a program by other means; only the
    // error number of a failure is fixed.
    if (!any) {
        EXPECT_EQ(LastErrorGet(), static_cast<uint32_t>(ERROR_NO_ASSOCIATION));
    }

    RecordingHandler handler(dir_);
    const std::wstring command = L"\"" + handler.Program().wstring() + L"\" \"%1\"";
    auto set = [](const wchar_t* key, const std::wstring& value) {
        HKEY created = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &created, nullptr),
                  ERROR_SUCCESS);
        // The size is in bytes and includes the terminator: "ZyraTestPage" has 12 characters, so
        // 13 * 2 = 26 bytes are stored.
        RegSetValueExW(created, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(created);
    };
    set(L".html", L"ZyraTestPage");
    set(L"ZyraTestPage\\shell\\open\\command", command);
    // Result and error are kept until the keys are deleted. A failing ASSERT returns at once and
    // would leave the test classes in the registry.
    const bool found = DocumentHandlerFind(program, sizeof program);
    const uint32_t error = LastErrorGet();
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"ZyraTestPage");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L".html");
    ASSERT_TRUE(found) << error;
    // Compares the files rather than the spelling, as the path found may be written differently.
    EXPECT_TRUE(fs::equivalent(program, handler.Program())) << program;
}

TEST_F(Shell, WithoutAChoiceTextIsShownWithNotepad) {
    EnvironmentSet chosen("ZYRA_OPEN_WITH", nullptr);
    char program[1024];
    ASSERT_TRUE(TextViewerFind(program, sizeof program)) << LastErrorGet();
    EXPECT_TRUE(PathIsFull(program));
    EXPECT_EQ(fs::path(program).filename(), "notepad.exe");
    EXPECT_TRUE(fs::is_regular_file(program)) << program;
    // Eight bytes cannot hold even "notepad.exe", so the lookup must fail rather than give a cut
    // path.
    EXPECT_FALSE(TextViewerFind(program, 8));
}
#endif

TEST_F(Shell, TheChosenHandlerShowsTextToo) {
    RecordingHandler handler(dir_);
    EnvironmentSet chosen("ZYRA_OPEN_WITH", handler.Program());
    char program[1024];
    ASSERT_TRUE(TextViewerFind(program, sizeof program));
    EXPECT_EQ(fs::path(program), handler.Program());
    EnvironmentSet missing("ZYRA_OPEN_WITH", PathText(dir_ / "missing").c_str());
    EXPECT_FALSE(TextViewerFind(program, sizeof program));
}
