// zyrastatus as its users run it: the whole table, or the codes asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSystem.h"

namespace {

namespace fs = std::filesystem;

// Runs the built program in a temporary folder named after the current test, so tests do not share
// files.
class Zyrastatus : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() /
            ("zyrastatus-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed never reached TearDown, so leftovers are removed before the folder
        // is made.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    zyra::test::ProgramOutcome Tool(const std::vector<std::string>& arguments) {
        zyra::test::ProgramOutcome run = zyra::test::ProgramRun(ZYRASTATUS_PATH, arguments, "", {}, folder_);
        std::string plain;
        // Drops carriage returns, so the comparisons hold for either line ending. The error text
        // is left as it came.
        for (char c : run.out)
            if (c != '\r') plain += c;
        run.out = plain;
        return run;
    }
    // Counts line ends, so a last line without one is not counted.
    static size_t Lines(const std::string& text) {
        return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    }

    fs::path folder_;
};

TEST_F(Zyrastatus, PrintsEveryCodeOrOnlyTheCodesAskedFor) {
    const zyra::test::ProgramOutcome all = Tool({});
    ASSERT_EQ(all.status, 0) << all.err;
    // A heading, two lines for each library code, one for each host code.
    EXPECT_EQ(Lines(all.out), 1u + 2 * 39 + 7);

    const zyra::test::ProgramOutcome some = Tool({"1003", "3"});
    ASSERT_EQ(some.status, 0) << some.err;
    // The heading, one line for host code 1003 and two for library code 3: four lines.
    EXPECT_EQ(Lines(some.out), 1u + 1 + 2);
    const size_t host = some.out.find("1003  STATUS_XOP_INSUFFICIENT_MEMORY");
    // The code column is padded to a fixed width, so this text cannot match inside the line for
    // 1003.
    const size_t library = some.out.find("3     STATUS_INVALID_PARAMETER");
    ASSERT_NE(host, std::string::npos) << some.out;
    ASSERT_NE(library, std::string::npos) << some.out;
    EXPECT_LT(host, library) << "in the order asked";
    EXPECT_EQ(some.out.find("STATUS_NO_ERROR"), std::string::npos);
}

TEST_F(Zyrastatus, RefusesWhatIsNoCodeAndPrintsNothing) {
    for (const char* refused : {"x", "39", "999", "1007", "-1", "+3", "3x", "", "99999999999999999999"}) {
        // The valid 0 comes first, so empty output proves that all arguments are checked before
        // anything is printed. 39, 999 and 1007 border the valid ranges, and the long number
        // overflows 64 bits.
        const zyra::test::ProgramOutcome run = Tool({"0", refused});
        EXPECT_EQ(run.status, 2) << refused;
        EXPECT_EQ(run.out, "") << refused;
        EXPECT_NE(run.err.find("\"" + std::string(refused) + "\" is no status code"), std::string::npos)
            << refused << ": " << run.err;
    }
    const zyra::test::ProgramOutcome help = Tool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: zyrastatus [code ...]"), std::string::npos);
}

}  // namespace
