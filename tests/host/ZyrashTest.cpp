// Drives the zyrash program as a user would, with the test module.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestSystem.h"

namespace {

namespace fs = std::filesystem;

using Outcome = zyra::test::ProgramOutcome;

// Each Run starts a new process, so variables and waves last for one run only; what a test needs
// later must be in the same script or -c lines.
class Zyrash : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Another build's suite may run the same test beside this one.
        directory = zyra::test::TemporaryFolderMake(std::string("zyrash_") + info->name() + "_");
    }
    void TearDown() override { fs::remove_all(directory); }

    // The file name is fixed, so a second call replaces the first script. Binary mode keeps line
    // ends as written, and the stream closes before the path is returned.
    fs::path Script(const std::string& text) {
        const fs::path path = directory / "script.txt";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Runs zyrash with arguments (quoted here) and standard input.
    Outcome Run(const std::vector<std::string>& arguments, const std::string& input = "",
                bool withModule = true) {
        std::vector<std::string> all;
        // The module option goes before the test's arguments. Tests that choose their own module,
        // or want the default one, pass false.
        if (withModule) all = {"--module", HOST_TEST_MODULE};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return zyra::test::ProgramRun(ZYRASH_PROGRAM, all, input, {}, directory);
    }

    // Scratch folder of one test, removed with all its content in TearDown.
    fs::path directory;
};

}  // namespace

// The order is that of kOperations in the test module, and the text is compared whole, so a change
// to that table must be repeated here.
TEST_F(Zyrash, ListPrintsTheTemplatesInRegistrationOrder) {
    const Outcome outcome = Run({"--list"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "HostTestAdd number:a,number:b,varName:sum\n"
              "HostTestText string:text,varName:copy,varName:length\n"
              "HostTestFetch varName:source,varName:copy\n"
              "HostTestFrames number:x,number:y,number:frames,dataFolderAndName:wave,varName:made\n"
              "HostTestError number:error\n"
              "HostTestLock string:text,varName:result\n"
              "HostTestAllocate number:bytes,varName:result\n"
              "HostTestIdentity varName:module,varName:program,varName:window,varName:version\n"
              "HostTestNotice\n");
    EXPECT_EQ(outcome.err, "");
}

TEST_F(Zyrash, AScriptStopsAtItsFirstFailingLine) {
    const fs::path script = Script(
        "// a script\r\n"
        "Variable a = 1.25\n"
        "\n"
        "HostTestAdd a, 2, sum  // stores 3.25\n"
        "print sum\n"
        "HostTestNotice\n"
        "HostTestError 2006\n"
        "print a\n");
    Outcome outcome = Run({script.string()});
    EXPECT_EQ(outcome.status, 1);
    // Output from before the failure stays, and the last print does not run. The module ends its
    // notice with a carriage return, which the program writes as a newline.
    EXPECT_EQ(outcome.out, "3.25\nHostTestNotice ran\n");
    // HostTestError returns its argument as its own error code, so a script can call up the
    // message for a chosen code.
    EXPECT_EQ(outcome.err, "line 7: HostTestError: host error 2006: a string is longer than its buffer\n");

    struct Case {
        const char* script;
        const char* err;
    };
    // Each script fails at a known line; the last one has no final newline and its last line must
    // still run.
    const Case cases[] = {
        {"print 1\nHostTestAdd 1, 2\n", "line 2: HostTestAdd: missing argument for sum (varName)\n"},
        {"\n\n\nString s = \"open\n", "line 4: a string without its closing quote\n"},
        {"Frobnicate 1\n", "line 1: unknown operation Frobnicate\n"},
        {"HostTestError 94\n", "line 1: HostTestError: host error 94: a needed parameter is absent\n"},
        {"HostTestError 185\n", "line 1: HostTestError: host error 185: a string handle is missing\n"},
        {"HostTestError 1\n", "line 1: HostTestError: host error 1: out of memory\n"},
        {"print 1\nprint nothing", "line 2: unknown variable nothing\n"},
    };
    for (const Case& c : cases) {
        outcome = Run({Script(c.script).string()});
        EXPECT_EQ(outcome.status, 1) << c.script;
        EXPECT_EQ(outcome.err, c.err) << c.script;
    }
    // From standard input the same.
    outcome = Run({}, "print 5\nbad line\nprint 6\n");
    // With neither a script nor -c lines the program reads standard input; "-" below asks for it
    // by name.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "5\n");
    EXPECT_EQ(outcome.err, "line 2: unknown operation bad\n");
    outcome = Run({"-"}, "Variable x = 3\nprint x\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "3\n");
}

TEST_F(Zyrash, LinesFromTheCommandLine) {
    Outcome outcome =
        Run({"-c", "String s = \"two words\"", "-cprint s", "-c", "HostTestText s, c, n", "-c", "print n"});
    // The -c lines run in one session, so later ones see s, and the text may follow -c directly.
    // HostTestText stores the length of "two words", 9, in n.
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "two words\n9\n");
    // -c lines alone: standard input is not read.
    outcome = Run({"-c", "print 1", "-c", "HostTestAdd 1", "-c", "print 2"}, "print 3\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "1\n");
    EXPECT_EQ(outcome.err, "line 2: HostTestAdd: missing argument for b (number)\n");
    // With a script, the -c lines run first.
    outcome = Run({"-c", "Variable x = 4", Script("print x\n").string()});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "4\n");
}

TEST_F(Zyrash, QuitAndBlocksAcrossTheInput) {
    // quit ends the -c lines and leaves the script unread.
    Outcome outcome = Run({"-c", "print 1", "-c", "exit", "-c", "print 2", Script("print 3\n").string()});
    // Leaving early is not a failure: the status is 0, and neither the later -c line nor the
    // script runs.
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "1\n");
    // The body runs twice once End is read, and quit then stops the input before "print 5".
    outcome = Run({}, "Repeat 2\nprint 4\nEnd\nquit\nprint 5\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "4\n4\n");
    // A block without its End is a failing script, reported at its last line.
    outcome = Run({Script("print 6\nRepeat 2\nprint 7\n").string()});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "6\n");
    EXPECT_EQ(outcome.err, "line 3: Repeat without End\n");
    outcome = Run({"-c", "Repeat 1"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "line 1: Repeat without End\n");
    // Piped input gets no banner: the output stays the script's own.
    outcome = Run({"-c", "help HostTestAdd"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // rfind with start 0 can match only at the beginning, so this checks how the help text starts
    // and leaves the rest open.
    EXPECT_EQ(outcome.out.rfind("HostTestAdd a, b, sum\n", 0), 0u) << outcome.out;
}

TEST_F(Zyrash, HostVersionSelectsTheWaveMessages) {
    Outcome outcome = Run({"-c", "HostTestIdentity m, p, w, v", "-c", "print m, p, w, v"});
    // The module and program handles are set, there is no window, and 621 is the version when no
    // option names one.
    EXPECT_EQ(outcome.out, "1\n1\n0\n621\n");
    // The two equal trace calls show that the second keeps the wave, so "made" prints 0. The sixth
    // -c line asks for two dimensions, which version 250 refuses.
    outcome = Run({"--host-version", "250", "-c", "HostTestIdentity m, p, w, v", "-c", "print v", "-c",
                   "HostTestFrames 8, 0, 1, trace, made", "-c", "HostTestFrames 8, 0, 1, trace, made", "-c",
                   "print made", "-c", "HostTestFrames 4, 3, 1, image, made"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "250\n0\n");
    EXPECT_EQ(outcome.err, "line 6: HostTestFrames: host error 163: not possible for this host version\n");
    // The same kind of request works at 621, inside a data folder, and the option also takes its
    // value after an equals sign.
    outcome = Run(
        {"--host-version=621", "-c", "HostTestFrames 4, 3, 1, root:frames:image, made", "-c", "print made"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "1\n");
}

TEST_F(Zyrash, ModulesThatCannotBeLoaded) {
    // A bare name (Windows) is the module beside the program.
    const fs::path byDefault = fs::path(ZYRASH_DEFAULT_MODULE).has_parent_path()
                                   ? fs::path(ZYRASH_DEFAULT_MODULE)
                                   : fs::path(ZYRASH_PROGRAM).parent_path() / ZYRASH_DEFAULT_MODULE;
    // The message for a missing default module can be checked only where that module is not
    // present; with it in place the program would load it.
    if (!fs::exists(byDefault)) {
        const Outcome outcome = Run({"--list"}, "", false);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.err.find(std::string("cannot load the module ") + ZYRASH_DEFAULT_MODULE),
                  std::string::npos)
            << outcome.err;
        // The message must also tell the user which option names another module.
        EXPECT_NE(outcome.err.find("--module PATH"), std::string::npos) << outcome.err;
    }
    Outcome outcome = Run({"--module", (directory / "missing.so").string(), "--list"}, "", false);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("cannot load the module"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    // This build of the module gives its third operation a block size 8 bytes too large, so
    // registration stops there and the entry point hands back the error.
    outcome = Run({"--module", HOST_TEST_MODULE_BROKEN, "--list"}, "", false);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("failed to load: error 10004"), std::string::npos) << outcome.err;
    // Two operations were registered before the failure, but the list must not show them.
    EXPECT_EQ(outcome.out, "");
}

// Status 2 means the command line was wrong, status 1 that a run failed. The cases are an unknown
// option, versions that are not a number or are negative, options without their value, and two
// scripts.
TEST_F(Zyrash, UsageErrors) {
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--frobnicate"},
                                               {"--host-version", "x"},
                                               {"--host-version", "-1"},
                                               {"--host-version"},
                                               {"-c"},
                                               {"a", "b"}}) {
        const Outcome outcome = Run(arguments);
        EXPECT_EQ(outcome.status, 2) << arguments[0];
        EXPECT_NE(outcome.err.find("usage: zyrash"), std::string::npos) << outcome.err;
    }
    Outcome outcome = Run({"--help"});
    // Help that was asked for goes to standard output with status 0; after a usage error the same
    // text goes to standard error.
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find("usage: zyrash"), std::string::npos);
    outcome = Run({(directory / "no-script").string()});
    // The command line is well formed here, so a script that cannot be opened counts as a failed
    // run, not as a usage error.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("cannot open"), std::string::npos) << outcome.err;
}
