#include <gtest/gtest.h>

#include <string>

#include "HostTestSupport.h"
#include "Interpreter.h"

using namespace host_test;
using zyra::zyrash::Interpreter;

namespace {

class Commands : public LoadedHost {
  protected:
    void SetUp() override {
        LoadedHost::SetUp();
        interpreter = std::make_unique<Interpreter>(*host, [this](std::string_view text) { output += text; });
    }
    // Runs lines; answers the first problem, "" when all ran.
    std::string Run(std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            std::string problem;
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
        const bool isString = std::string(c.line).rfind("String", 0) == 0;
        EXPECT_EQ(Run({c.line, isString ? "print s" : "print v"}), "") << c.line;
        EXPECT_EQ(output, c.printed) << c.line;
    }
    output.clear();
    EXPECT_EQ(Run({"variable a = 2, B = a", "String t = \"x\", u = t", "", "   // only a comment",
                   "PRINT b, T, u, 7, \"lit\""}),
              "");
    EXPECT_EQ(output, "2\nx\nx\n7\nlit\n");
}

TEST_F(Commands, OperationsWithEveryArgumentForm) {
    EXPECT_EQ(
        Run({"Variable a = 2", "String text = \"from a variable\"", "hosttestadd a, -0.5, Sum", "print SUM"}),
        "");
    EXPECT_EQ(Run({"HostTestText text, copy, length", "print copy, length"}), "");
    EXPECT_EQ(Run({"HostTestText \"line\\r\", copy, length", "print length"}), "");
    EXPECT_EQ(Run({"HostTestFetch text, fetched", "print fetched"}), "");
    EXPECT_EQ(Run({"HostTestFrames 2, 2, 1, root:f:w, made", "HostTestFrames 2, 2, 1, root:f:w, made",
                   "print made"}),
              "");
    EXPECT_EQ(output, "1.5\nfrom a variable\n15\n5\nfrom a variable\n0\n");
    EXPECT_NE(host->Data().FindWave("root:f:w"), nullptr);
    EXPECT_EQ(Run({"HostTestNotice"}), "");
}

TEST_F(Commands, Refusals) {
    struct Case {
        const char* line;
        const char* problem;
    };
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
        EXPECT_EQ(problem.substr(0, std::string(c.problem).size()), c.problem) << c.line;
    }
    EXPECT_EQ(output, "");
}
