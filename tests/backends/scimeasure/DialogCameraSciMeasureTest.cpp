// The Little Joe's settings dialog answered through the scripted window
// system, on a camera of the simulated grabber.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SciMeasureFixture.h"
#include "platform/DialogWindow.h"
#include "platform/MessageBox.h"

namespace zyra::test {
namespace {

// The fixture hands itself to the message box sink, so each box a dialog would raise ends up as a
// text in boxes_ instead of on the screen.
class DialogLittleJoe : public SciMeasureFixture {
protected:
    void SetUp() override {
        SciMeasureFixture::SetUp();
        platform::MessageBoxSinkSet(
            [](const wchar_t* text, const wchar_t*, uint32_t, void* context) {
                static_cast<DialogLittleJoe*>(context)->boxes_.emplace_back(text);
            },
            this);
        ASSERT_EQ(Open(), STATUS_NO_ERROR);
    }
    // Script and sink go before the base teardown, because the sink still holds this fixture as
    // its context.
    void TearDown() override {
        platform::DialogScriptSet(nullptr);
        platform::MessageBoxSinkSet(nullptr, nullptr);
        SciMeasureFixture::TearDown();
    }
    // Runs the dialog on the script; canceled, or -1 when it was not shown.
    int Run(const std::string& script) {
        // The leading line names the dialog the answers are for, so each test writes only its own
        // steps.
        EXPECT_TRUE(platform::DialogScriptSet(("dialog 516\n" + script).c_str()));
        // The dialog reports 0 for OK and 1 for Cancel, so a -1 that survives the call shows that
        // it never ran.
        int canceled = -1;
        EXPECT_EQ(camera_->DialogCamera(&canceled), STATUS_NO_ERROR);
        wchar_t problem[1024];
        platform::DialogProblem(problem, 1024);
        EXPECT_STREQ(problem, L"") << "the script could not be answered";
        return canceled;
    }
    std::vector<std::wstring> boxes_;
};

TEST_F(DialogLittleJoe, OkWithThirteenDecibelsAndTheThirdModeSelectsProgramTen) {
    // Selections count from 1 while programs count from 0. The second gain's third mode is program
    // 10, so that gain's modes begin at 8, and the third gain's begin at 16.
    EXPECT_EQ(Run("expect 4 \"1\"\nexpect 8 \"496\"\nexpect 9 unchecked\nselect 5 2\nselect 6 3\nclick 1\n"), 0);
    EXPECT_EQ(camera_->ProgramIndex(), 10);
    EXPECT_EQ(sim_.HeadValue(0, "program", 0), 10) << "the head was told at once";
}

TEST_F(DialogLittleJoe, AnotherGainGroupOffersItsOwnModesFromTheFirst) {
    // The fourth mode is chosen before the gain changes. A dialog that kept that position would
    // end at program 19, not 16.
    EXPECT_EQ(Run("select 6 4\nselect 5 3\nexpect 6 \"80x80 1000.0 fps\"\nclick 1\n"), 0);
    EXPECT_EQ(camera_->ProgramIndex(), 16);
}

TEST_F(DialogLittleJoe, ValuesOutOfRangeKeepOkDisabled) {
    // Both limits are inclusive: 65536 accumulations and an offset of 1023 bring OK back. The
    // script then cancels, so the camera must still hold its old values.
    EXPECT_EQ(Run("set 4 \"0\"\nexpect 1 disabled\nset 4 \"65537\"\nexpect 1 disabled\nset 4 \"65536\"\n"
                  "expect 1 enabled\nset 8 \"1024\"\nexpect 1 disabled\nset 8 \"1023\"\nexpect 1 enabled\nclick 2\n"),
              1);
    EXPECT_EQ(camera_->AccumulationCount(), 1);
    EXPECT_EQ(camera_->ChannelOffset(0), 496);
}

TEST_F(DialogLittleJoe, CancelKeepsTheOffsetsAndOkAppliesEveryChannelsAndTheRest) {
    EXPECT_EQ(Run("select 7 2\nset 8 \"7\"\nclick 2\n"), 1);
    EXPECT_EQ(camera_->ChannelOffset(1), 512);
    // Entry 2 of the channel list is channel 1. Its pending 7 must survive a visit to channel 2,
    // so the dialog has to keep one edit per channel until OK.
    EXPECT_EQ(Run("select 7 2\nset 8 \"7\"\nselect 7 3\nexpect 8 \"300\"\nset 8 \"9\"\nselect 7 2\nexpect 8 \"7\"\n"
                  "check 9\nset 4 \"16\"\nclick 1\n"),
              0);
    EXPECT_EQ(camera_->ChannelOffset(0), 496);
    EXPECT_EQ(camera_->ChannelOffset(1), 7);
    EXPECT_EQ(camera_->ChannelOffset(2), 9);
    EXPECT_EQ(camera_->AccumulationCount(), 16);
    EXPECT_TRUE(camera_->Inverted());
    EXPECT_EQ(camera_->ProgramIndex(), 0);
    EXPECT_EQ(sim_.HeadValue(0, "offset", 1), 512) << "offsets reach the head with the next acquisition";
}

TEST_F(DialogLittleJoe, HelpThatCannotOpenItsPageSaysSoAndTheDialogStays) {
    EnvironmentSet pages("ZYRA_HELP_DIR", dir_ / "no-pages");
    EnvironmentSet handler("ZYRA_OPEN_WITH", dir_ / "no-handler");
    // A failed help click does not end the dialog; the second click cancels it, which gives the 1.
    EXPECT_EQ(Run("click 3\nclick 2\n"), 1);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_FALSE(boxes_[0].empty()) << "the reason is shown";
}

}  // namespace
}  // namespace zyra::test
