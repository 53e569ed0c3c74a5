// The module's dialogs as zyrash shows them: answered from a file
// (zyrash --dialogs) and as a form on a terminal, driven through tmux.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const char* kOpenCamera =
    "Variable zyra, cam, status, canceled, t\n"
    "ZYRAOpen zyra, status\n"
    "ZYRACameraOpen zyra, \"MorvaneCorporationDemonstration\", cam, status\n";

class ZyrashDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = zyra::test::TestFolder();
        fs::create_directories(dir_ / "config");
        std::ofstream(dir_ / "registry.reg") << "Windows Registry Editor Version 5.00\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The sandbox's environment for zyrash, as a command prefix.
    std::string Environment() const {
        return "env -u ZYRA_DIALOGS -u TMUX ZYRA_REGISTRY=" + Quote((dir_ / "registry.reg").string()) +
               " XDG_CONFIG_HOME=" + Quote((dir_ / "config").string()) +
               " ZYRA_OPEN_WITH=" + Quote((dir_ / "no-handler").string()) + " ";
    }

    struct Outcome {
        int status = -1;
        std::string out, err;
    };
    // zyrash --dialogs with these answers runs script, without a terminal.
    Outcome Run(const std::string& answers, const std::string& script) {
        std::ofstream(dir_ / "answers.txt") << answers;
        std::ofstream(dir_ / "script.zyra") << script;
        const std::string command = Environment() + Quote(ZYRASH_PROGRAM) + " --dialogs " +
                                    Quote((dir_ / "answers.txt").string()) + " " +
                                    Quote((dir_ / "script.zyra").string()) + " </dev/null >" +
                                    Quote((dir_ / "out").string()) + " 2>" + Quote((dir_ / "err").string()) +
                                    "; echo $? >" + Quote((dir_ / "status").string());
        Outcome outcome;
        if (std::system(command.c_str()) != 0) return outcome;
        outcome.status = std::stoi(FileText(dir_ / "status"));
        outcome.out = FileText(dir_ / "out");
        outcome.err = FileText(dir_ / "err");
        return outcome;
    }

    fs::path dir_;
};

TEST_F(ZyrashDialogs, TheImageDialogIsAnsweredFromTheFile) {
    const Outcome outcome = Run(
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
    const Outcome outcome = Run("dialog 524\nselect 4 1\nclick 1\n",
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
    const Outcome outcome = Run("dialog 508\nset 12 \"abc\"\nclick 1\n",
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
    const std::string command = Environment() + Quote(ZYRASH_PROGRAM) + " --dialogs " +
                                Quote((dir_ / "missing.txt").string()) + " -c 'print 1' >/dev/null 2>" +
                                Quote((dir_ / "err").string());
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_NE(FileText(dir_ / "err").find("cannot open"), std::string::npos);
}

// --- On a terminal --------------------------------------------------------------------------

// A tmux server of the test's own, answering within a time limit.
class Terminal {
public:
    explicit Terminal(const fs::path& socket) : socket_(socket) {}
    ~Terminal() { Tmux("kill-server"); }

    bool Tmux(const std::string& arguments, std::string* out = nullptr) const {
        const std::string command = "env -u TMUX timeout 10 tmux -S " + Quote(socket_.string()) + " " + arguments;
        if (out == nullptr) return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
        std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
        if (pipe == nullptr) return false;
        char chunk[4096];
        out->clear();
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out->append(chunk, n);
        return pclose(pipe) == 0;
    }
    std::string Screen() const {
        std::string screen;
        Tmux("capture-pane -p", &screen);
        return screen;
    }
    void Type(const std::string& text) const { Tmux("send-keys -l " + Quote(text)); }
    void Keys(const std::string& keys) const { Tmux("send-keys " + keys); }
    void Line(const std::string& text) const {
        Type(text);
        Keys("Enter");
    }
    // Waits up to 15 s for the screen to satisfy shows.
    bool WaitFor(const std::function<bool(const std::string&)>& shows, std::string* last) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        do {
            *last = Screen();
            if (shows(*last)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    bool WaitFor(const std::string& text, std::string* last) const {
        return WaitFor([&](const std::string& screen) { return screen.find(text) != std::string::npos; }, last);
    }

private:
    fs::path socket_;
};

constexpr const char* kOkEnabled = "<   OK   > < Cancel >";
constexpr const char* kOkDisabled = "    OK     < Cancel >";

TEST_F(ZyrashDialogs, TheImageDialogOnATerminal) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    Terminal terminal(dir_ / "tmux.socket");
    ASSERT_TRUE(terminal.Tmux("new-session -d -x 80 -y 24 " + Quote(Environment() + Quote(ZYRASH_PROGRAM))));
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

}  // namespace
