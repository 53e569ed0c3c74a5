#include <gtest/gtest.h>

#include <string>

#include "Progress.h"
#include "platform/Clock.h"

using zyra::zyrash::Progress;

namespace {

uint32_t g_now = 0;
uint32_t FakeNow() {
    return g_now;
}

class ProgressLine : public ::testing::Test {
  protected:
    void SetUp() override {
        g_now = 0xfffffe00;  // the tick counter wraps during the run
        zyra::platform::TickSourceSet(FakeNow);
    }
    void TearDown() override { zyra::platform::TickSourceSet(nullptr); }

    // What a terminal shows after the written text: carriage return goes
    // back to the start of the line, characters overwrite.
    std::string Screen() const {
        std::string line;
        size_t column = 0;
        for (char c : written) {
            if (c == '\r') {
                column = 0;
                continue;
            }
            if (column == line.size())
                line += c;
            else
                line[column] = c;
            ++column;
        }
        return line.substr(0, line.find_last_not_of(' ') + 1);
    }

    std::string written;
    Progress::Sink sink = [this](std::string_view text) { written += text; };
};

}  // namespace

TEST(ProgressFormat, LineTotalAndFrames) {
    EXPECT_EQ(Progress::Format(3, 10, 42), "line 3 of 10, 42 frames copied");
    EXPECT_EQ(Progress::Format(1, 1, 1), "line 1 of 1, 1 frame copied");
    EXPECT_EQ(Progress::Format(7, 0, 0), "line 7, 0 frames copied");
}

TEST_F(ProgressLine, AppearsAfterASecondAndStepsAsideForOutput) {
    Progress progress(true, sink);
    progress.Show(1, 300, 0);
    g_now += Progress::kDelayMilliseconds - 1;
    progress.Show(2, 300, 0);
    EXPECT_EQ(written, "");  // a short run shows nothing

    g_now += 1;
    progress.Show(3, 300, 5);
    EXPECT_EQ(Screen(), "line 3 of 300, 5 frames copied");
    progress.Show(4, 300, 5);  // within a tenth of a second: not redrawn
    EXPECT_EQ(Screen(), "line 3 of 300, 5 frames copied");
    g_now += Progress::kRedrawMilliseconds;
    progress.Show(5, 300, 9);
    EXPECT_EQ(Screen(), "line 5 of 300, 9 frames copied");

    progress.Clear();
    EXPECT_EQ(Screen(), "");
    EXPECT_EQ(written.back(), '\r');  // output goes to the start of the line
    progress.Clear();                 // twice is once
    const size_t length = written.size();
    progress.Show(6, 300, 9);  // redrawn at once after other output
    EXPECT_EQ(Screen(), "line 6 of 300, 9 frames copied");

    // A shorter text covers the longer one.
    g_now += Progress::kRedrawMilliseconds;
    progress.Show(100, 0, 1000);
    g_now += Progress::kRedrawMilliseconds;
    progress.Show(101, 0, 1);
    EXPECT_EQ(Screen(), "line 101, 1 frame copied");
    EXPECT_GT(written.size(), length);
}

TEST_F(ProgressLine, OffWritesNothingAndTheEndErases) {
    {
        Progress progress(false, sink);
        g_now += 5000;
        progress.Show(1, 2, 3);
        progress.Clear();
    }
    EXPECT_EQ(written, "");
    {
        Progress progress(true, sink);
        g_now += 5000;
        progress.Show(1, 2, 3);
        EXPECT_EQ(Screen(), "line 1 of 2, 3 frames copied");
    }
    EXPECT_EQ(Screen(), "");
}
