// The image settings dialog, answered as a user would answer it.
#include <algorithm>
#include <filesystem>
#include <string>

#include "DialogFixture.h"
#include "ImagingCamera.h"
#include "TestSystem.h"
#include "dialogs/DialogImaging.h"
#include "dialogs/ResourceIds.h"

namespace zyra::test {
namespace {

using Calls = std::vector<std::string>;

// Tests act on one ImagingCamera that lives through several dialogs. Its call list keeps growing,
// so a test clears it before a second dialog whose calls it checks.
class Imaging : public DialogFixture {
protected:
    // Shows the dialog on camera_ with these answers; the canceled flag.
    int Show(const std::string& answers) {
        Answer("dialog 508\n" + answers);
        // Neither 0 nor 1, so a dialog that leaves the flag unset fails the test's comparison.
        int canceled = -1;
        wchar_t detail[256] = {};
        EXPECT_EQ(DialogImaging::Show(camera_, &canceled, detail, 256), STATUS_NO_ERROR) << Narrow(detail);
        return canceled;
    }
    bool Called(const std::string& call) const {
        return std::find(camera_.calls.begin(), camera_.calls.end(), call) != camera_.calls.end();
    }
    // rfind from position 0 can match just at the start, so "GainSet" does not match a call such
    // as "GainRealSet 3.5".
    bool CalledStartingWith(const std::string& prefix) const {
        return std::any_of(camera_.calls.begin(), camera_.calls.end(),
                           [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    }

    ImagingCamera camera_;
};

TEST_F(Imaging, OpensWithTheCameraValuesAndTheFocusOnOk) {
    EXPECT_EQ(Show("click 2\n"), 1);
    EXPECT_TRUE(camera_.calls.empty()) << "Cancel applies nothing";
    const DialogView& view = Created();
    EXPECT_EQ(view.focus, IDOK);
    EXPECT_EQ(view[IDC_IMAGE_BINNING_X].text, L"1");
    EXPECT_EQ(view[IDC_IMAGE_BINNING_Y].text, L"1");
    const int corners[] = {IDC_IMAGE_X1, IDC_IMAGE_Y1, IDC_IMAGE_X2, IDC_IMAGE_Y2};
    // The corners are inclusive and start at 0. They are shown even though the full frame is
    // chosen, but cannot be edited.
    const wchar_t* values[] = {L"0", L"0", L"15", L"7"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(view[corners[i]].text, values[i]);
        EXPECT_FALSE(view[corners[i]].enabled);
    }
    EXPECT_TRUE(view[IDC_IMAGE_FULL_FRAME].checked);
    EXPECT_FALSE(view[IDC_IMAGE_ROI].checked);
    EXPECT_TRUE(view[IDC_IMAGE_ROI].enabled);
    EXPECT_EQ(view[IDC_IMAGE_EXPOSURE].text, L"0.010000");
    EXPECT_EQ(view[IDC_IMAGE_TRIGGER].entries, (std::vector<std::string>{"No Trigger", "Trigger Start Exposure"}));
    EXPECT_EQ(view[IDC_IMAGE_TRIGGER].selection, 0);
    EXPECT_EQ(view[IDC_IMAGE_GAIN_LIST].entries, std::vector<std::string>{"1"});
    EXPECT_EQ(view[IDC_IMAGE_GAIN_LIST].selection, 0) << "one gain entry is still listed";
    for (int off : {IDC_IMAGE_GAIN_REAL, IDC_IMAGE_EM_GROUP, IDC_IMAGE_EM_RANGE, IDC_IMAGE_INTENSIFIER})
        EXPECT_FALSE(view[off].enabled) << off;
    EXPECT_EQ(view[IDC_IMAGE_MESSAGE].text, L"");
    EXPECT_TRUE(view[IDOK].enabled);
}

TEST_F(Imaging, ExposureIsShownWithTheDigitsItsSizeNeeds) {
    // The value itself picks the number of decimals, not its rounded form: 0.0199999 still gets
    // six and shows as 0.020000, while 0.02 gets three. At 10 one decimal is left.
    const std::pair<double, const wchar_t*> cases[] = {
        {0.01, L"0.010000"}, {0.0199999, L"0.020000"}, {0.02, L"0.020"}, {9.5, L"9.500"}, {10, L"10.0"}};
    for (const auto& [seconds, text] : cases) {
        camera_.ExposureSet(seconds);
        Show("click 2\n");
        EXPECT_EQ(Created()[IDC_IMAGE_EXPOSURE].text, text) << seconds;
    }
}

TEST_F(Imaging, OnlyTriggerModesZeroTwoThreeAndFourAreOffered) {
    camera_.triggerModes = {0, 1, 2, 3, 4};
    camera_.TriggerModeSet(3);
    // Positions in a script count from 1, while the recorded selection counts from 0. The list
    // holds modes 0, 2, 3 and 4, so entry 4 is mode 4, and the current mode 3 shows as selection
    // 2.
    EXPECT_EQ(Show("select 14 4\nclick 1\n"), 0);
    EXPECT_EQ(Created()[IDC_IMAGE_TRIGGER].entries,
              (std::vector<std::string>{"No Trigger", "Trigger Start Exposure", "Trigger Start Sequence",
                                        "Trigger Start/Stop Exposure"}));
    EXPECT_EQ(Created()[IDC_IMAGE_TRIGGER].selection, 2);
    EXPECT_TRUE(Called("TriggerSet 4"));

    // The list maps back to the camera's modes, not to positions.
    camera_.triggerModes = {2, 4};
    camera_.calls.clear();
    Show("select 14 1\nclick 1\n");
    EXPECT_TRUE(Called("TriggerSet 2"));

    // A current mode the list lacks selects nothing, and OK leaves the mode.
    camera_.triggerModes = {0, 1, 2};
    camera_.TriggerModeSet(1);
    camera_.calls.clear();
    EXPECT_EQ(Show("click 1\n"), 0);
    EXPECT_EQ(Created()[IDC_IMAGE_TRIGGER].selection, -1);
    EXPECT_FALSE(CalledStartingWith("TriggerSet"));
}

TEST_F(Imaging, WithoutGainEntriesTheListIsOffAndGainIsNeverSet) {
    Show("select 13 1\nclick 1\n");
    // The camera takes the gain as an index from 0, so the first entry is 0.
    EXPECT_TRUE(Called("GainSet 0"));

    camera_.gains.clear();
    camera_.calls.clear();
    // An action on a disabled control ends the script and the dialog counts as canceled, hence 1.
    EXPECT_EQ(Show("select 13 1\n"), 1);
    EXPECT_FALSE(Created()[IDC_IMAGE_GAIN_LIST].enabled);
    EXPECT_NE(Problem().find(L"(select 13 1): the control is disabled"), std::wstring::npos) << Narrow(Problem());
    Show("click 1\n");
    EXPECT_FALSE(CalledStartingWith("GainSet"));
}

// A camera without exposure control, one with a fixed exposure and one whose
// range cannot be read all leave the field off and never hold OK back.
TEST_F(Imaging, AnExposureFieldThatIsOffNeverBlocksOk) {
    struct Case {
        Status status;
        double minimum, maximum;
    };
    for (const Case& c : {Case{STATUS_INVALID_OPERATION, 0, 0}, Case{STATUS_NO_ERROR, 0.1, 0.1},
                          Case{STATUS_DEVICE_ERROR, 0, 0}}) {
        camera_.exposureRangeStatus = c.status;
        camera_.exposureMinimum = c.minimum;
        camera_.exposureMaximum = c.maximum;
        camera_.calls.clear();
        // The binning edit makes the dialog check its fields again, so OK is tested after a check
        // and not just at opening. The BinningSet call below shows that the other settings are
        // still applied.
        EXPECT_EQ(Show("set 4 \"2\"\nexpect 1 enabled\nclick 1\n"), 0) << Narrow(Problem());
        EXPECT_FALSE(Created()[IDC_IMAGE_EXPOSURE].enabled);
        EXPECT_EQ(After()[IDC_IMAGE_MESSAGE].text, L"");
        EXPECT_FALSE(CalledStartingWith("ExposureTimeSet")) << "an empty field sets no exposure";
        EXPECT_TRUE(Called("BinningSet 2 1"));
    }
}

TEST_F(Imaging, ExposureIsCheckedAfterEveryEditAndOkFollows) {
    // Limits are in seconds but the message gives milliseconds: 0.0001 becomes 0.100ms. 70000 and
    // 0.00001 fall outside on either side, and "nan" counts as no number. 0.0005 lies inside the
    // range but below the resolution, which brings up a notice and leaves OK enabled.
    camera_.exposureMinimum = 0.0001;
    EXPECT_EQ(Show("set 12 \"abc\"\n"
                   "expect 15 \"Exposure should be a floating point value\"\n"
                   "expect 1 disabled\n"
                   "set 12 \"70000\"\n"
                   "expect 15 \"Exposure should be (0.100ms, 65535000.000ms)\"\n"
                   "set 12 \"0.00001\"\n"
                   "expect 1 disabled\n"
                   "set 12 \"nan\"\n"
                   "expect 15 \"Exposure should be a floating point value\"\n"
                   "set 12 \"0.0005\"\n"
                   "expect 15 \"Exposure resolution is 1.000ms.\"\n"
                   "expect 1 enabled\n"
                   "set 12 \"0.25\"\n"
                   "expect 15 \"\"\n"
                   "click 1\n"),
              0)
        << Narrow(Problem());
    EXPECT_EQ(Problem(), L"");
    EXPECT_TRUE(Called("ExposureTimeSet 0.25"));
}

TEST_F(Imaging, ARefusedOkCancelsAndAppliesNothing) {
    // The bad exposure disables OK, so the click is refused, the dialog is canceled and no setting
    // reaches the camera.
    EXPECT_EQ(Show("set 12 \"abc\"\nclick 1\n"), 1);
    EXPECT_TRUE(camera_.calls.empty());
    EXPECT_NE(Problem().find(L"(click 1): the control is disabled"), std::wstring::npos) << Narrow(Problem());
}

TEST_F(Imaging, IntensifierRangeAcceptsOneToItsMaximum) {
    // Type 3 takes whole numbers and ends in IntensifierRangeSet, type 4 in the next test takes
    // decimals and ends in IntensifierRealSet. 0 and 11 lie one step outside the limits, 1 and 10
    // on them.
    camera_.intensifierType = 3;
    EXPECT_EQ(Show("expect 21 \"3\"\nexpect 22 \"1 ~ 10\"\n"
                   "set 21 \"0\"\nexpect 15 \"Intensifer gain should be [1, 10]\"\n"
                   "set 21 \"11\"\nexpect 15 \"Intensifer gain should be [1, 10]\"\n"
                   "set 21 \"2.5\"\nexpect 15 \"Intensifier gain should be an integer value\"\n"
                   "set 21 \"1\"\nexpect 1 enabled\n"
                   "set 21 \"10\"\nexpect 1 enabled\n"
                   "click 1\n"),
              0)
        << Narrow(Problem());
    EXPECT_TRUE(Called("IntensifierRangeSet 10"));
    EXPECT_FALSE(CalledStartingWith("IntensifierRealSet"));
}

TEST_F(Imaging, IntensifierRealAcceptsItsLimits) {
    camera_.intensifierType = 4;
    EXPECT_EQ(Show("expect 21 \"1.50\"\nexpect 22 \"0.50 ~ 2.50\"\n"
                   "set 21 \"2.51\"\nexpect 15 \"Intensifer gain should be [0.50, 2.50]\"\n"
                   "set 21 \"x\"\nexpect 15 \"Intensifier gain should be a floating point value\"\n"
                   "set 21 \"0.5\"\nexpect 1 enabled\n"
                   "click 1\n"),
              0)
        << Narrow(Problem());
    EXPECT_TRUE(Called("IntensifierRealSet 0.5"));
}

TEST_F(Imaging, AnalogAndEMGainsByTheirTypes) {
    // The types decide which control is live: here analog type 4 edits a decimal gain and EM type
    // 3 a whole number, so the EM group list is off.
    camera_.gainType = 4;
    camera_.emType = 3;
    // The analog gain is put right again before the EM gain is spoiled, because both report
    // through the one message control.
    EXPECT_EQ(Show("expect 16 \"2.00\"\nexpect 17 \"1.00 ~ 8.00\"\nexpect 19 \"5\"\nexpect 20 \"1 ~ 100\"\n"
                   "expect 18 disabled\n"
                   "set 16 \"9\"\nexpect 15 \"Analog gain should be [1.00, 8.00]\"\n"
                   "set 16 \"x\"\nexpect 15 \"Analog gain should be a floating point value\"\n"
                   "set 16 \"3.5\"\n"
                   "set 19 \"101\"\nexpect 15 \"EM gain should be [1, 100]\"\n"
                   "set 19 \"x\"\nexpect 15 \"EM gain value has to be an integer\"\n"
                   "set 19 \"7\"\nclick 1\n"),
              0)
        << Narrow(Problem());
    EXPECT_TRUE(Called("GainRealSet 3.5"));
    EXPECT_TRUE(Called("GainEMRangeSet 7"));

    // EM type 2 swaps the two controls: the group list is live and the number field is off. Entry
    // 1 of the list, "Low", is group 0 for the camera.
    camera_.emType = 2;
    camera_.emGroups = {L"Low", L"High"};
    camera_.emGroup = 1;
    camera_.calls.clear();
    EXPECT_EQ(Show("expect 19 disabled\nselect 18 1\nclick 1\n"), 0) << Narrow(Problem());
    EXPECT_EQ(Created()[IDC_IMAGE_EM_GROUP].entries, (std::vector<std::string>{"Low", "High"}));
    EXPECT_EQ(Created()[IDC_IMAGE_EM_GROUP].selection, 1);
    EXPECT_TRUE(Called("GainEMGroupSet 0"));

    // The type and the groups stay as they were; the switch alone must turn both controls off and
    // keep OK from setting an EM gain.
    camera_.emDisabled = true;
    camera_.calls.clear();
    Show("expect 18 disabled\nexpect 19 disabled\nclick 1\n");
    EXPECT_EQ(Problem(), L"");
    EXPECT_FALSE(CalledStartingWith("GainEM"));
}

// The field shows the gain the labels name, and takes one: a range that
// starts at 0 opens acceptable, and the gain typed is the gain set.
TEST_F(Imaging, AnEMGainRangeIsEditedAsTheGainNotItsIndex) {
    camera_.emType = 3;
    // An index counted from 1, not a gain. With the lowest gain at 0, index 1 shows as 0 and the
    // highest index 256 as 255; a gain typed as 101 goes back as 101 - 0 + 1 = 102.
    camera_.emRange = 1;
    camera_.emRangeMaximum = 256;
    camera_.emRangeLowest = 0;
    EXPECT_EQ(Show("expect 19 \"0\"\nexpect 20 \"0 ~ 255\"\nexpect 1 enabled\n"
                   "set 19 \"256\"\nexpect 15 \"EM gain should be [0, 255]\"\nexpect 1 disabled\n"
                   "set 19 \"-1\"\nexpect 1 disabled\n"
                   "set 19 \"101\"\nexpect 1 enabled\nclick 1\n"),
              0)
        << Narrow(Problem());
    EXPECT_TRUE(Called("GainEMRangeSet 102")) << "index 102 is gain 101";
    EXPECT_FALSE(Called("GainEMRangeSet 101"));
}

TEST_F(Imaging, FullFrameClearsTheRegionAndROIClearsAndSetsIt) {
    Show("click 1\n");
    // Full frame is applied by clearing the region, not by setting one that spans the sensor.
    EXPECT_TRUE(Called("ROIClear"));
    EXPECT_FALSE(CalledStartingWith("ROISet"));

    camera_.calls.clear();
    // X2 may be at most 15, so 16 is out of range. It is still there when X1 becomes "a", and the
    // message about the integer comes first. The four edits after that give a valid region.
    EXPECT_EQ(Show("click 7\nexpect 8 enabled\n"
                   "set 10 \"16\"\nexpect 15 \"ROI setting is out of range\"\n"
                   "set 8 \"a\"\nexpect 15 \"X1 has to be an integer\"\n"
                   "set 8 \"2\"\nset 9 \"1\"\nset 10 \"9\"\nset 11 \"5\"\nclick 1\n"),
              0)
        << Narrow(Problem());
    const auto clear = std::find(camera_.calls.begin(), camera_.calls.end(), "ROIClear");
    const auto set = std::find(camera_.calls.begin(), camera_.calls.end(), "ROISet 2 1 9 5");
    // Without this stop the comparison below could pass against end(). If ROIClear is missing,
    // clear is end() itself and the comparison fails.
    ASSERT_NE(set, camera_.calls.end());
    EXPECT_LT(clear, set) << "cleared before it is set";

    // Back to the full frame: the region fields no longer count.
    camera_.calls.clear();
    // The "x" stays in X1, but choosing the full frame turns the field off and takes it out of the
    // check, so OK is enabled.
    Show("click 7\nset 8 \"x\"\nclick 6\nexpect 8 disabled\nexpect 1 enabled\nclick 1\n");
    EXPECT_TRUE(Called("ROIClear"));
    EXPECT_FALSE(CalledStartingWith("ROISet"));

    // With no settable region the choice itself is disabled, so the click is refused and the
    // dialog ends as canceled.
    camera_.roiSettable = false;
    EXPECT_EQ(Show("click 7\n"), 1);
    EXPECT_NE(Problem().find(L"(click 7): the control is disabled"), std::wstring::npos);
}

TEST_F(Imaging, BinningIsCheckedAxisByAxis) {
    // Each axis has its own messages for text that is no integer and for a value out of range. An
    // empty field counts as no integer, not as unchanged.
    EXPECT_EQ(Show("set 4 \"b\"\nexpect 15 \"X binning setting has to be an integer\"\n"
                   "set 4 \"0\"\nexpect 15 \"X binning setting is out of range\"\n"
                   "set 4 \"2\"\nset 5 \"-1\"\nexpect 15 \"Y binning setting is out of range\"\n"
                   "set 5 \"\"\nexpect 15 \"Y binning setting has to be an integer\"\n"
                   "set 5 \"3\"\nclick 1\n"),
              0)
        << Narrow(Problem());
    EXPECT_TRUE(Called("BinningSet 2 3"));

    camera_.binningSquare = true;
    // X alone is edited while Y holds another value, which a camera with square binning does not
    // accept.
    Show("set 4 \"2\"\nexpect 15 \"X and Y binning setting has to be the same\"\nclick 2\n");
    EXPECT_EQ(Problem(), L"");

    // The camera's own check now fails. The message is there before any edit, so the fields are
    // also checked when the dialog opens; 3 is the number of STATUS_INVALID_PARAMETER.
    camera_.binningStatus = STATUS_INVALID_PARAMETER;
    Show("expect 15 \"Cannot validate x binning: error 3.\"\nexpect 1 disabled\nclick 2\n");
    EXPECT_EQ(Problem(), L"");

    // The failing status is still set, yet OK is enabled, because binning fields that cannot be
    // edited are not checked.
    camera_.binningSettable = false;
    Show("expect 4 disabled\nexpect 5 disabled\nexpect 1 enabled\nclick 2\n");
    EXPECT_EQ(Problem(), L"");
}

TEST_F(Imaging, HelpWithoutAnInstallationSaysSoAndTheDialogStaysOpen) {
    const std::filesystem::path folder = TemporaryFolderMake("zyra_dialogs_help_");
    {
        // The sandbox and the variable are both scoped to this block, so they are gone before the
        // folder they refer to is removed.
        const RegistrySandbox registry(folder);
        // Nor pages of the build: the launcher looks in this folder only.
        const EnvironmentSet pages("ZYRA_HELP_DIR", folder / "no-pages");
        // Finding OK enabled after the Help click shows that the dialog outlived the message box;
        // Cancel then closes it.
        EXPECT_EQ(Show("click 3\nexpect 1 enabled\nclick 2\n"), 1) << Narrow(Problem());
    }
    std::filesystem::remove_all(folder);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0],
              L"ZYRA: The installation path could not be found in the registry. Use the installer to install this "
              L"program.");
}

TEST_F(Imaging, ADialogThatCannotBeShownIsAFailureAndNotConfirmed) {
    // An empty script holds no block for the dialog, which makes showing it fail. The fixture's
    // Show() is bypassed because it expects success.
    Answer("");
    // Starts as 0, so the 1 checked below must have been written by the failing call. A caller
    // that looks at the flag alone then does not take the failure for an OK.
    int canceled = 0;
    wchar_t detail[256];
    EXPECT_EQ(DialogImaging::Show(camera_, &canceled, detail, 256), STATUS_INTERNAL_ERROR);
    EXPECT_EQ(canceled, 1);
    EXPECT_NE(std::wstring(detail).find(L"The image settings dialog cannot be shown: The dialog answers have no "
                                        L"block left"),
              std::wstring::npos)
        << Narrow(detail);
    EXPECT_TRUE(camera_.calls.empty());
}

}  // namespace
}  // namespace zyra::test
