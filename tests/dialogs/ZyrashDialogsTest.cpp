// The module's dialogs as zyrash shows them: answered from a file
// (zyrash --dialogs) and as a form on a terminal, driven through tmux.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "TestSystem.h"
#if !defined(_WIN32)
#include "TmuxTerminal.h"
#endif

namespace {

namespace fs = std::filesystem;

using zyra::test::ProgramOutcome;

const char* kOpenCamera =
    "Variable zyra, cam, status, canceled, t\n"
    "ZYRAOpen zyra, status\n"
    "ZYRACameraOpen zyra, \"MorvaneCorporationDemonstration\", cam, status\n";

// zyrash in a sandbox of the test's own: an empty registry, its own user
// folders, and a document handler that is not there.
class ZyrashDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = zyra::test::TemporaryFolderMake("zyra_dialogs_zyrash_");
        fs::create_directories(dir_ / "config");
        fs::create_directories(dir_ / "documents");
        registry_.emplace(dir_);
        folders_.emplace(dir_ / "config", dir_ / "documents");
    }
    void TearDown() override {
        folders_.reset();
        registry_.reset();
        fs::remove_all(dir_);
    }

    zyra::test::ProgramEnvironment Environment() const {
        return {{"ZYRA_DIALOGS", std::nullopt},
                {"TMUX", std::nullopt},
                {"ZYRA_OPEN_WITH", (dir_ / "no-handler").string()},
                {"XDG_STATE_HOME", (dir_ / "state").string()}};
    }

    // zyrash --dialogs with these answers runs script, without a terminal.
    ProgramOutcome Run(const std::string& answers, const std::string& script) {
        std::ofstream(dir_ / "answers.txt", std::ios::binary) << answers;
        std::ofstream(dir_ / "script.zyra", std::ios::binary) << script;
        return zyra::test::ProgramRun(
            ZYRASH_PROGRAM, {"--dialogs", (dir_ / "answers.txt").string(), (dir_ / "script.zyra").string()}, "",
            Environment(), dir_);
    }

    fs::path dir_;
    std::optional<zyra::test::RegistrySandbox> registry_;
    std::optional<zyra::test::UserFoldersSandbox> folders_;
};

TEST_F(ZyrashDialogs, TheImageDialogIsAnsweredFromTheFile) {
    const ProgramOutcome outcome = Run(
        "dialog 508\n"
        "set 12 \"abc\"\n"
        "expect 1 disabled\n"
        "set 12 \"0.25\"\n"
        "expect 1 enabled\n"
        "click 1\n",
        std::string(kOpenCamera) +
            "ZYRADialogImage cam, canceled, status\n"
            "print canceled, status\n"
            "ZYRAExposureTimeGet cam, t, status\n"
            "print t\n"
            "ZYRADialogImage cam, canceled, status\n"
            "print status\n"
            "ZYRAClose zyra\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "0\n0\n0.25\n32\n");
    // The second dialog had no answers: it could not be shown, and zyrash said why.
    EXPECT_NE(outcome.err.find("The dialog answers have no block left for dialog 508 \"Image\"."), std::string::npos)
        << outcome.err;
}

TEST_F(ZyrashDialogs, TheSelectorOpensTheChosenCamera) {
    const ProgramOutcome outcome = Run("dialog 524\nselect 4 1\nclick 1\n",
                                       "Variable zyra, cam, status, canceled\nString name\n"
                                       "ZYRAOpen zyra, status\n"
                                       "ZYRADialogCameraSelector zyra, canceled, cam, status\n"
                                       "print canceled, status\n"
                                       "ZYRACameraGetName cam, name, status\n"
                                       "print name, status\n"
                                       "ZYRAClose zyra\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "0\n0\nMorvaneCorporationDemonstration\n0\n") << outcome.err;
}

TEST_F(ZyrashDialogs, AnActionAUserCouldNotTakeCancelsTheDialog) {
    const ProgramOutcome outcome = Run("dialog 508\nset 12 \"abc\"\nclick 1\n",
                                       std::string(kOpenCamera) +
                                           "ZYRADialogImage cam, canceled, status\n"
                                           "print canceled, status\n"
                                           "ZYRAExposureTimeGet cam, t, status\n"
                                           "print t\n"
                                           "ZYRAClose zyra\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "1\n0\n0.01\n");
    EXPECT_NE(outcome.err.find("line 3 (click 1): the control is disabled; the dialog was cancelled."),
              std::string::npos)
        << outcome.err;
}

TEST_F(ZyrashDialogs, AnswersThatCannotBeReadStopZyrash) {
    const ProgramOutcome outcome = zyra::test::ProgramRun(
        ZYRASH_PROGRAM, {"--dialogs", (dir_ / "missing.txt").string(), "-c", "print 1"}, "", Environment(), dir_);
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.err.find("cannot open"), std::string::npos) << outcome.err;
}

#if !defined(_WIN32)
// A FIFO in the answers' place would keep zyrash, or the module that reads
// the file named in its environment, waiting for a writer.
TEST_F(ZyrashDialogs, AnswersInAFifoAreRefusedAndSaySo) {
    const fs::path fifo = dir_ / "answers.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const ProgramOutcome outcome = zyra::test::ProgramRun(
        ZYRASH_PROGRAM, {"--dialogs", fifo.string(), "-c", "print 1"}, "", Environment(), dir_);
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.err.find("cannot open " + fifo.string() + ": not a regular file"), std::string::npos)
        << outcome.err;

    std::ofstream(dir_ / "script.zyra", std::ios::binary) << std::string(kOpenCamera) +
                                                                 "ZYRADialogImage cam, canceled, status\n"
                                                                 "print status\n"
                                                                 "ZYRAClose zyra\n";
    zyra::test::ProgramEnvironment environment = Environment();
    environment[0].second = fifo.string();
    const ProgramOutcome module = zyra::test::ProgramRun(ZYRASH_PROGRAM, {(dir_ / "script.zyra").string()}, "",
                                                         environment, dir_);
    EXPECT_EQ(module.status, 0) << module.err;
    EXPECT_NE(module.err.find("The dialog answers in " + fifo.string() + " cannot be used: it is not a regular file."),
              std::string::npos)
        << module.err;
}

// Nor does a FIFO named as the handle trace hold up the module: it goes
// without its trace.
TEST_F(ZyrashDialogs, AHandleTraceInAFifoIsLeftAlone) {
    const fs::path fifo = dir_ / "trace.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    zyra::test::ProgramEnvironment environment = Environment();
    environment.push_back({"ZYRA_HANDLE_TRACE", fifo.string()});
    const ProgramOutcome outcome = zyra::test::ProgramRun(
        ZYRASH_PROGRAM, {"-c", "Variable zyra, status", "-c", "ZYRAOpen zyra, status", "-c", "print status"}, "",
        environment, dir_);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "0\n");
}
#endif

// --- On a terminal --------------------------------------------------------------------------

// The terminal form is POSIX's (ncurses); Windows shows real windows instead.
#if !defined(_WIN32)

using zyra::test::kOkDisabled;
using zyra::test::kOkEnabled;
using zyra::test::Terminal;

bool StartZyrash(const Terminal& terminal, const zyra::test::ProgramEnvironment& variables, int width, int height) {
    return zyra::test::StartZyrash(terminal, ZYRASH_PROGRAM, variables, width, height);
}

TEST_F(ZyrashDialogs, TheImageDialogOnATerminal) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    Terminal terminal(dir_ / "tmux.socket");
    ASSERT_TRUE(StartZyrash(terminal, Environment(), 80, 24));
    std::string screen;
    ASSERT_TRUE(terminal.WaitFor("zyrash>", &screen)) << screen;
    std::istringstream lines(kOpenCamera);
    for (std::string line; std::getline(lines, line);) terminal.Line(line);
    terminal.Line("ZYRADialogImage cam, canceled, status");
    ASSERT_TRUE(terminal.WaitFor(
        [](const std::string& s) {
            return s.find("Exposure (s): [0.010000") != std::string::npos && s.find(kOkEnabled) != std::string::npos;
        },
        &screen))
        << screen;

    // The focus starts on OK; the exposure field is the seventh stop after it.
    for (int i = 0; i < 7; ++i) terminal.Keys("Tab");
    terminal.Type("x");
    ASSERT_TRUE(terminal.WaitFor(
        [](const std::string& s) {
            return s.find("Exposure should be a floating point value") != std::string::npos &&
                   s.find(kOkDisabled) != std::string::npos;
        },
        &screen))
        << screen;

    terminal.Keys("BSpace");
    terminal.Type("0.25");
    ASSERT_TRUE(terminal.WaitFor(
        [](const std::string& s) {
            return s.find("Exposure (s): [0.25 ") != std::string::npos && s.find(kOkEnabled) != std::string::npos &&
                   s.find("Exposure should be") == std::string::npos;
        },
        &screen))
        << screen;

    // From the exposure field past the two lists to OK, and Enter on it.
    for (int i = 0; i < 3; ++i) terminal.Keys("Tab");
    terminal.Keys("Enter");
    ASSERT_TRUE(terminal.WaitFor("zyrash> ZYRADialogImage cam, canceled, status", &screen)) << screen;
    terminal.Line("print canceled, status");
    terminal.Line("ZYRAExposureTimeGet cam, t, status");
    terminal.Line("print t");
    ASSERT_TRUE(terminal.WaitFor("zyrash> print t\n0.25\n", &screen)) << screen;
    EXPECT_NE(screen.find("zyrash> print canceled, status\n0\n0\n"), std::string::npos) << screen;
    terminal.Line("ZYRAClose zyra");
    terminal.Keys("C-d");
}

// Below the form's size the terminal says what it needs, and no key but
// Escape acts: Enter must not press a button the user cannot see.
TEST_F(ZyrashDialogs, ATerminalTooSmallForTheFormSaysWhatItNeeds) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    Terminal terminal(dir_ / "tmux.socket");
    ASSERT_TRUE(StartZyrash(terminal, Environment(), 60, 24));
    std::string screen;
    ASSERT_TRUE(terminal.WaitFor("zyrash>", &screen)) << screen;
    std::istringstream lines(kOpenCamera);
    for (std::string line; std::getline(lines, line);) terminal.Line(line);
    terminal.Line("ZYRADialogImage cam, canceled, status");
    ASSERT_TRUE(terminal.WaitFor("it needs 80 x 18,\nthis one is 60 x 24.", &screen)) << screen;
    EXPECT_EQ(screen.find("OK"), std::string::npos) << screen;
    terminal.Keys("Enter");
    terminal.Keys("Space");
    // Enlarged, the form shows as it was: the keys above pressed nothing.
    ASSERT_TRUE(terminal.Tmux("resize-window -x 80 -y 24"));
    ASSERT_TRUE(terminal.WaitFor(kOkEnabled, &screen)) << screen;
    ASSERT_TRUE(terminal.Tmux("resize-window -x 80 -y 10"));
    ASSERT_TRUE(terminal.WaitFor("this one is 80 x 10.", &screen)) << screen;
    terminal.Keys("Escape");
    ASSERT_TRUE(terminal.WaitFor("zyrash> ZYRADialogImage cam, canceled, status", &screen)) << screen;
    ASSERT_TRUE(terminal.Tmux("resize-window -x 80 -y 24"));
    terminal.Line("print canceled, status");
    ASSERT_TRUE(terminal.WaitFor("zyrash> print canceled, status\n1\n0\n", &screen)) << screen;
    terminal.Line("ZYRAClose zyra");
    terminal.Keys("C-d");
}

// The prompt for a person: a banner, help, a name completed with Tab, a
// slip answered with the name meant, and the history of the last run.
TEST_F(ZyrashDialogs, ThePromptHelpsAPerson) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    {
        Terminal terminal(dir_ / "tmux.socket");
        ASSERT_TRUE(StartZyrash(terminal, Environment(), 100, 40));
        std::string screen;
        ASSERT_TRUE(terminal.WaitFor("quit, exit or Ctrl-D leaves.", &screen)) << screen;
        EXPECT_NE(screen.find("zyrash: module "), std::string::npos) << screen;
        terminal.Type("help ZYRAAcquisitionGetF");
        terminal.Keys("Tab");  // only the first word completes
        terminal.Keys("Enter");
        ASSERT_TRUE(terminal.WaitFor("help: no operation or command ZYRAAcquisitionGetF", &screen)) << screen;
        terminal.Type("ZYRAAcquisitionGetF");
        terminal.Keys("Tab");
        ASSERT_TRUE(terminal.WaitFor("zyrash> ZYRAAcquisitionGetFrames", &screen)) << screen;
        terminal.Keys("C-u");
        terminal.Line("ZYRAOpn z, s");
        ASSERT_TRUE(terminal.WaitFor("unknown operation ZYRAOpn (did you mean ZYRAOpen?)", &screen)) << screen;
        terminal.Line("quit");
        // zyrash leaves, and writes its history as it goes.
        const fs::path history = dir_ / "state" / "zyra" / "zyrash_history";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (zyra::test::FileContents(history).find("ZYRAOpn") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The line editor writes its own encoding of the lines (a space as \040).
    EXPECT_NE(zyra::test::FileContents(dir_ / "state" / "zyra" / "zyrash_history").find("ZYRAOpn"),
              std::string::npos);
    Terminal terminal(dir_ / "tmux2.socket");
    ASSERT_TRUE(StartZyrash(terminal, Environment(), 100, 40));
    std::string screen;
    ASSERT_TRUE(terminal.WaitFor("quit, exit or Ctrl-D leaves.", &screen)) << screen;
    terminal.Keys("Up");
    terminal.Keys("Up");
    ASSERT_TRUE(terminal.WaitFor("zyrash> ZYRAOpn z, s", &screen)) << screen;
    terminal.Keys("C-u");
    terminal.Keys("C-d");
}

#endif  // !defined(_WIN32)

}  // namespace
