// The wave commands and the progress line as a user of the zyrash program
// meets them, with the test module.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

#include "WaveFileReaders.h"

// zyrash in shell pipelines and on a terminal (script(1)): POSIX shells only.
#if !defined(_WIN32)

using namespace wave_files;

namespace {

const auto Quote = zyra::test::ShellQuoted;

class ZyrashWaves : public Scratch {
  protected:
    std::string InQuotes(const std::string& file) const { return "\"" + At(file) + "\""; }
    std::string Zyrash() const { return Quote(ZYRASH_PROGRAM) + " --module " + Quote(HOST_TEST_MODULE); }

    // Runs a shell command line from a file in the scratch folder; answers its
    // exit status.
    int Shell(const std::string& command, bool onTerminal = false) {
        std::ofstream(At("run.sh")) << command << "\n";
        const std::string run = "sh " + Quote(At("run.sh")) + "; echo $? >" + Quote(At("status"));
        const std::string line =
            onTerminal ? "script -q -e -c " + Quote(run) + " /dev/null >" + Quote(At("tty")) + " </dev/null"
                       : run + " </dev/null";
        if (std::system(line.c_str()) != 0) return -1;
        return std::atoi(Slurp(At("status")).c_str());
    }
    // Runs zyrash on a script; answers its exit status, with out and err read.
    int RunScript(const std::string& script, const std::string& options = "") {
        std::ofstream(At("script.txt")) << script;
        const int status = Shell(Zyrash() + " " + options + " " + Quote(At("script.txt")) + " >" +
                                 Quote(At("out")) + " 2>" + Quote(At("err")));
        out = Slurp(At("out"));
        err = Slurp(At("err"));
        return status;
    }

    std::string out, err;
};

}  // namespace

TEST_F(ZyrashWaves, FilesFromAScriptAndTheFirstFailureEndsIt) {
    // clang-format off
    const std::string script = "HostTestFrames 4, 3, 2, root:cam:stack, made\n"
                               "SaveWave root:cam:stack, " + InQuotes("stack.ibw") + "\n"
                               "SavePNG root:cam:stack, " + InQuotes("layer.png") + ", 1\n"
                               "WaveInfo root:cam:stack\n"
                               "SavePNG root:cam:stack, " + InQuotes("bad.png") + ", 2\n"
                               "print made\n";
    // clang-format on
    EXPECT_EQ(RunScript(script), 1);
    EXPECT_EQ(out, "stack type=80 dims=4,3,2\n");
    EXPECT_EQ(err, "line 5: SavePNG: layer 2 is out of range: stack has 2 layers (0 to 1)\n");
    IgorFile wave;
    ASSERT_TRUE(ReadIgorFile(At("stack.ibw"), &wave));
    EXPECT_EQ(wave.name, "stack");
    EXPECT_EQ(wave.data.size(), 4u * 3 * 2 * 2);
    PngFile image;
    ASSERT_TRUE(ReadPngFile(At("layer.png"), &image));
    EXPECT_EQ(image.pixels.front(), 1012);  // the module's first call counts from 1000
    EXPECT_FALSE(fs::exists(At("bad.png")));

    struct Case {
        std::string line;
        std::string err;
    };
    const std::string missing = At("missing/x.ibw");
    const Case cases[] = {
        {"WaveInfo nothing", "line 2: WaveInfo: no wave nothing\n"},
        {"SaveWave w, \"" + missing + "\"",
         "line 2: SaveWave: cannot write '" + missing + "': No such file or directory\n"},
        {"SavePNG w, \"" + At("x.png") + "\", 1",
         "line 2: SavePNG: layer 1 is out of range: w has 1 layer (0)\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunScript("HostTestFrames 4, 3, 1, w, made\n" + c.line + "\nprint made\n"), 1) << c.line;
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(out, "");
    }
    // -c lines count the same way.
    EXPECT_EQ(RunScript("", "-c 'WaveInfo root:cam:stack'"), 1);
    EXPECT_EQ(err, "line 1: WaveInfo: no wave root:cam:stack\n");
}

// A run that takes over a second: its output goes into a pipe that is read
// only after a while, so the lines after the first 64 KB wait for it.
class SlowRun : public ZyrashWaves {
  protected:
    static constexpr int kPrints = 1500;
    void SetUp() override {
        ZyrashWaves::SetUp();
        std::string script = "HostTestFrames 4, 3, 1, w, made\nString s = \"" + std::string(99, 'z') + "\"\n";
        for (int i = 0; i < kPrints; ++i) script += "print s\n";
        std::ofstream(At("script.txt")) << script;
    }
    std::string Pipeline(const std::string& errorTo) const {
        return Zyrash() + " " + Quote(At("script.txt")) + " 2>" + errorTo + " | (sleep 1.5; cat >" +
               Quote(At("out")) + ")";
    }
    void ExpectOutputWhole() const {
        std::string lines;
        for (int i = 0; i < kPrints; ++i) lines += std::string(99, 'z') + "\n";
        EXPECT_TRUE(Slurp(At("out")) == lines) << "standard output differs";
    }
};

TEST_F(SlowRun, NoProgressLineWhenStandardErrorIsNoTerminal) {
    ASSERT_EQ(Shell(Pipeline(Quote(At("err")))), 0);
    EXPECT_EQ(Slurp(At("err")), "");
    ExpectOutputWhole();
}

TEST_F(SlowRun, AProgressLineOnATerminal) {
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "script(1) is not installed";
    // The last drawing, "\rline N of 1502, 1 frame copied".
    const std::string tail = " of 1502, 1 frame copied";
    std::string terminal;
    size_t last = std::string::npos, end = 0;
    int shown = 0;
    // script(1) and a loaded scheduler can spoil one run (script ends early,
    // or the run never takes a second); three chances keep the test about
    // zyrash rather than about the machine.
    for (int attempt = 0; attempt < 3 && (last == std::string::npos || shown <= 2); ++attempt) {
        last = std::string::npos;
        shown = 0;
        if (Shell(Pipeline("&2"), true) != 0) continue;
        terminal = Slurp(At("tty"));
        for (size_t at = terminal.find("\rline "); at != std::string::npos;
             at = terminal.find("\rline ", at + 1)) {
            size_t digits = at + 6;
            const int number = std::atoi(terminal.c_str() + digits);
            while (digits < terminal.size() && std::isdigit(static_cast<unsigned char>(terminal[digits])))
                ++digits;
            if (terminal.compare(digits, tail.size(), tail) != 0) continue;
            last = at;
            end = digits + tail.size();
            shown = number;
        }
    }
    ASSERT_NE(last, std::string::npos) << terminal.substr(0, 200);
    EXPECT_GT(shown, 2);  // drawn once the run had taken a second
    // Each drawing is erased before output goes on; the last one too.
    EXPECT_EQ(terminal.substr(end), "\r" + std::string(end - last - 1, ' ') + "\r");
    ExpectOutputWhole();
}

#endif  // !_WIN32
