/*
 * Feeds command lines to an interpreter that sits on a host with the test module loaded, and
 * compares the printed output and the problem messages with exact texts. A line passes through the
 * interpreter to a built-in command or to a module operation, whose results land in host variables
 * that later lines can print. State lasts through a test: variables, open blocks and collected
 * output carry over from line to line, so the order of the lines matters and output is cleared
 * between steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "HostTestSupport.h"
#include "Interpreter.h"

using namespace host_test;
using zyra::zyrash::Interpreter;

namespace {

// Adds an interpreter to the loaded host. The interpreter refers to the host, so it is created
// after the base SetUp and, as a member of the derived class, destroyed before it.
class Commands : public LoadedHost {
  protected:
    void SetUp() override {
        LoadedHost::SetUp();
        // Printed text is appended to output, which grows until a test clears it.
        interpreter = std::make_unique<Interpreter>(*host, [this](std::string_view text) { output += text; });
    }
    // Runs lines; answers the first problem, "" when all ran.
    std::string Run(std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            std::string problem;
            // An empty string means success to the callers, so a failure without a message gets a
            // text of its own. The lines after a failing one are not run.
            if (!interpreter->Run(line, &problem)) return problem.empty() ? "(no message)" : problem;
        }
        return "";
    }

    std::unique_ptr<Interpreter> interpreter;
    std::string output;
};

}  // namespace

TEST_F(Commands, VariablesAndPrint) {
    struct Case {
        const char* line;
        const char* printed;
    };
    // The cases declare the same two variables again and again. A declaration without a value
    // resets the variable: after Inf, a bare Variable v prints 0. Numbers are printed with up to
    // 15 significant digits, and an unknown escape such as \q keeps its backslash.
    const Case numbers[] = {
        {"Variable v = 0.1", "0.1\n"},
        {"Variable v = 1e20", "1e+20\n"},
        {"Variable v = 0.333333333333333314829616256247", "0.333333333333333\n"},
        {"Variable v = 123456789012345678", "1.23456789012346e+17\n"},
        {"Variable v = -0", "-0\n"},
        {"Variable v = +12.5e-3", "0.0125\n"},
        {"Variable v = .5", "0.5\n"},
        {"Variable v = NaN", "NaN\n"},
        {"Variable v = -inf", "-Inf\n"},
        {"Variable v = Inf", "Inf\n"},
        {"Variable v", "0\n"},
        {"String s = \"a\\\"b\\\\c\\td\\ne\"", "a\"b\\c\td\ne\n"},
        {"String s = \"\\q\\\\.\\pipe\"", "\\q\\.\\pipe\n"},
        {"String s = \"// not a comment\"  // a comment", "// not a comment\n"},
        {"String s", "\n"},
    };
    for (const Case& c : numbers) {
        output.clear();
        // A search that may match only at position 0 works as a test for the prefix, and it picks
        // which variable to print.
        const bool isString = std::string(c.line).rfind("String", 0) == 0;
        EXPECT_EQ(Run({c.line, isString ? "print s" : "print v"}), "") << c.line;
        EXPECT_EQ(output, c.printed) << c.line;
    }
    output.clear();
    // Keywords and names ignore case, one line may declare several variables, and a later one may
    // use an earlier one, so B becomes 2. Empty lines and lines with only a comment run without
    // effect.
    EXPECT_EQ(Run({"variable a = 2, B = a", "String t = \"x\", u = t", "", "   // only a comment",
                   "PRINT b, T, u, 7, \"lit\""}),
              "");
    EXPECT_EQ(output, "2\nx\nx\n7\nlit\n");
}

TEST_F(Commands, OperationsWithEveryArgumentForm) {
    EXPECT_EQ(
        Run({"Variable a = 2", "String text = \"from a variable\"", "hosttestadd a, -0.5, Sum", "print SUM"}),
        "");
    // The variable's value is passed as the text, and its 15 characters give the length.
    EXPECT_EQ(Run({"HostTestText text, copy, length", "print copy, length"}), "");
    // The escape counts as one character, so four letters and a carriage return make 5.
    EXPECT_EQ(Run({"HostTestText \"line\\r\", copy, length", "print length"}), "");
    EXPECT_EQ(Run({"HostTestFetch text, fetched", "print fetched"}), "");
    EXPECT_EQ(Run({"HostTestFrames 2, 2, 1, root:f:w, made", "HostTestFrames 2, 2, 1, root:f:w, made",
                   "print made"}),
              "");
    // The first number is 2 - 0.5 = 1.5, and the last is what the second HostTestFrames call left
    // in made.
    EXPECT_EQ(output, "1.5\nfrom a variable\n15\n5\nfrom a variable\n0\n");
    EXPECT_NE(host->Data().FindWave("root:f:w"), nullptr);
    EXPECT_EQ(Run({"HostTestNotice"}), "");
}

TEST_F(Commands, Refusals) {
    struct Case {
        const char* line;
        const char* problem;
    };
    // The cases run in order on one interpreter and build on each other: the line that declares n
    // makes it numeric, which the later refusals of n as a string need. An empty problem marks a
    // line that has to run.
    const Case cases[] = {
        {"@", "unexpected character '@'"},
        {"1, 2", "a line starts with an operation or a command, not the number 1"},
        {"root:x 1", "a line starts with an operation or a command, not 'root:x'"},
        {"NoSuchOperation 1", "unknown operation NoSuchOperation"},
        {"Variable", "expected a variable name after 'Variable'"},
        {"Variable 2 = 1", "expected a variable name after 'Variable'"},
        {"Variable x =", "expected a value after '='"},
        {"Variable x = \"s\"", "expected a number, not a string"},
        {"Variable x = 1 2", "expected ',' before the number 2"},
        {"Variable x = 1x", "malformed number '1x'"},
        {"Variable x = 1.2.3", "malformed number '1.2.3'"},
        {"Variable x = -y", "a sign before 'y'"},
        {"String s = 3", "expected a string, not the number 3"},
        {"String s = \"open", "a string without its closing quote"},
        {"Variable n = 1", ""},
        {"String n = \"x\"", "n: the name belongs to a numeric variable"},
        {"String t = n", "n is a numeric variable, not a string"},
        {"print", "print needs a name"},
        {"print nothing", "unknown variable nothing"},
        {"print n,", "argument 2 is empty"},
        {"HostTestAdd 1, 2", "HostTestAdd: missing argument for sum (varName)"},
        {"HostTestAdd", "HostTestAdd: missing argument for a (number)"},
        {"HostTestAdd 1, 2, s, 4", "HostTestAdd: too many arguments (3 expected)"},
        {"HostTestAdd 1,, s", "HostTestAdd: argument 2 is empty"},
        {"HostTestAdd 1 2, s", "HostTestAdd: expected ',' before the number 2"},
        {"HostTestAdd \"x\", 2, s", "HostTestAdd: a: expected a number, not a string"},
        {"HostTestAdd unknown, 2, s", "HostTestAdd: a: unknown variable unknown"},
        {"HostTestAdd 1, 2, root:s", "HostTestAdd: sum: expected a variable name, not 'root:s'"},
        {"HostTestAdd 1, 2, NameOfThirtyTwoCharactersLongXYZ", "HostTestAdd: sum: expected a variable name"},
        {"HostTestText n, c, l", "HostTestText: text: n is a numeric variable, not a string"},
        {"HostTestFrames 2, 2, 1, \"w\", m",
         "HostTestFrames: wave: expected a wave name or root:folder:name"},
        {"HostTestFrames 2, 2, 1, data:w, m", "HostTestFrames: wave: a data folder path starts with root:"},
        {"HostTestFrames 2, 2, 1, root:1a:w, m",
         "HostTestFrames: wave: '1a' is not a valid data folder name"},
        {"HostTestFrames 2, 2, 1, root:a:, m", "HostTestFrames: wave: '' is not a valid name"},
        {"HostTestError 94", "HostTestError: host error 94: a needed parameter is absent"},
        {"HostTestError 185", "HostTestError: host error 185: a string handle is missing"},
        {"HostTestError 2006", "HostTestError: host error 2006: a string is longer than its buffer"},
        {"HostTestError 1", "HostTestError: host error 1: out of memory"},
        {"HostTestError 163", "HostTestError: host error 163: not possible for this host version"},
        {"HostTestError 77777", "HostTestError: host error 77777"},
        {"HostTestAdd 1, 2, n", ""},
        {"HostTestText \"t\", n, l",
         "HostTestText: host error 10008: the name belongs to a numeric variable"},
    };
    for (const Case& c : cases) {
        std::string problem;
        const bool ran = interpreter->Run(c.line, &problem);
        if (!*c.problem) {
            EXPECT_TRUE(ran) << c.line << ": " << problem;
            continue;
        }
        EXPECT_FALSE(ran) << c.line;
        // Only the start of the message is compared, so an entry may leave off its end.
        EXPECT_EQ(problem.substr(0, std::string(c.problem).size()), c.problem) << c.line;
    }
    // No refused line printed anything, not even the one that names the valid variable n before
    // its empty argument.
    EXPECT_EQ(output, "");
}

TEST_F(Commands, RepeatRunsItsBlockTheGivenNumberOfTimes) {
    // Blocks nest, and End is matched without regard to case. Each of the two outer passes adds 1
    // to sum and prints it twice, which gives 1, 1, 2, 2, and the line after the block prints the
    // last 2.
    EXPECT_EQ(Run({"Variable n = 2, sum = 0", "Repeat n", "HostTestAdd sum, 1, sum", "repeat 2", "print sum",
                   "END", "End", "print sum"}),
              "");
    EXPECT_EQ(output, "1\n1\n2\n2\n2\n");
    // Zero passes: the block is read, not run, so a line in it may be wrong.
    output.clear();
    EXPECT_EQ(Run({"Repeat 0", "no such operation", "End", "print 7"}), "");
    EXPECT_EQ(output, "7\n");

    // A failing line ends the block; the next lines run as usual.
    output.clear();
    EXPECT_EQ(Run({"Repeat 3", "print 1", "HostTestAd 1, 2, sum", "End"}),
              "Repeat pass 1, line 2 of the block: unknown operation HostTestAd (did you mean HostTestAdd?)");
    // The failure also closes the block; otherwise the next print would be taken as part of it.
    EXPECT_FALSE(interpreter->InBlock());
    EXPECT_EQ(Run({"print 2"}), "");
    EXPECT_EQ(output, "1\n2\n");

    // Input that ends inside a block.
    EXPECT_EQ(Run({"Repeat 2", "print 3"}), "");
    EXPECT_TRUE(interpreter->InBlock());
    std::string problem;
    // Finish reports the open block and discards it, so a second Finish has nothing left to
    // report.
    EXPECT_FALSE(interpreter->Finish(&problem));
    EXPECT_EQ(problem, "Repeat without End");
    EXPECT_FALSE(interpreter->InBlock());
    EXPECT_TRUE(interpreter->Finish(&problem));
}

TEST_F(Commands, QuitEndsTheInputEvenInsideABlock) {
    // Lines given after quit are accepted without a problem but have no effect, so neither 2 nor 3
    // is printed and the remaining passes do not happen.
    EXPECT_EQ(Run({"Repeat 3", "print 1", "quit", "print 2", "End", "print 3"}), "");
    EXPECT_TRUE(interpreter->Finished());
    EXPECT_EQ(output, "1\n");
}

TEST_F(Commands, HostCommandsRefuseWhatTheyCannotDo) {
    // A suggestion appears only for a name close to a known one: printt leads to print, while Zzz
    // gets none. Suggestions cover both commands and module operations, and use the registered
    // spelling.
    const std::pair<const char*, const char*> cases[] = {
        {"End", "End without Repeat"},
        {"Repeat", "expected Repeat n"},
        {"Repeat 1, 2", "expected Repeat n"},
        {"Repeat -1", "Repeat: -1 is not a whole number from 0 on"},
        {"Repeat 1.5", "Repeat: 1.5 is not a whole number from 0 on"},
        {"Repeat NaN", "Repeat: NaN is not a whole number from 0 on"},
        {"Repeat missing", "Repeat: unknown variable missing"},
        {"Sleep", "expected Sleep seconds"},
        {"Sleep -0.5", "Sleep: -0.5 is not a number of seconds from 0 to 86400"},
        {"Sleep Inf", "Sleep: Inf is not a number of seconds from 0 to 86400"},
        {"Sleep \"1\"", "Sleep: expected a number, not a string"},
        {"quit now", "quit takes nothing after it"},
        {"help a, b", "expected help or help name"},
        {"help hosttestadx", "help: no operation or command hosttestadx (did you mean HostTestAdd?)"},
        {"help nothing_like_it", "help: no operation or command nothing_like_it"},
        {"printt 1", "unknown operation printt (did you mean print?)"},
        {"HostTestLok \"a\", r", "unknown operation HostTestLok (did you mean HostTestLock?)"},
        {"Zzz 1", "unknown operation Zzz"},
    };
    // Here the whole message has to match, not just its start.
    for (const auto& [line, problem] : cases) EXPECT_EQ(Run({line}), problem) << line;
    // A refused Repeat opens no block, and a refused quit does not end the input.
    EXPECT_FALSE(interpreter->InBlock());
    EXPECT_FALSE(interpreter->Finished());
    // 0 is the lowest time allowed, and a numeric variable works as well as a literal.
    EXPECT_EQ(Run({"Sleep 0", "Variable s = 0.01", "Sleep s"}), "");
}

TEST_F(Commands, HelpShowsTheOperationFromItsTemplate) {
    // The name is found without regard to case, and the help shows it as it was registered.
    EXPECT_EQ(Run({"help hosttestframes"}), "");
    // The usage line and the parameter rows come from the template: each type becomes a phrase
    // that says whether the operation reads or sets the parameter, and the names are padded to the
    // longest one, frames.
    EXPECT_EQ(output,
              "HostTestFrames x, y, frames, wave, made\n"
              "  x       number, read\n"
              "  y       number, read\n"
              "  frames  number, read\n"
              "  wave    wave (name or root:folder:name), made or filled by the operation\n"
              "  made    variable name, set by the operation (Variable or String)\n"
              "Template: \"HostTestFrames number:x,number:y,number:frames,dataFolderAndName:wave,varName:made\"\n");
    output.clear();
    EXPECT_EQ(Run({"help HostTestText"}), "");
    EXPECT_NE(output.find("  text    text, read\n"), std::string::npos) << output;
    output.clear();
    // Asking for exit shows the entry that it shares with quit.
    EXPECT_EQ(Run({"help exit", "help SavePNG"}), "");
    EXPECT_EQ(output,
              "quit or exit   ends the script or the prompt (so does Ctrl-D)\n"
              "SavePNG wave, \"file.png\"[, layer]\n");
    output.clear();
    EXPECT_EQ(Run({"help"}), "");
    // The general help has to list built-in commands and module operations alike. The spaces
    // around HostTestAdd make it match as a separate word, and the order of the entries is not
    // checked.
    for (const char* name : {"Repeat n ... End", "Sleep seconds", "WaveInfo wave", " HostTestAdd ", " HostTestNotice"})
        EXPECT_NE(output.find(name), std::string::npos) << name << "\n" << output;
}
