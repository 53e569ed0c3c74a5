// The Andor settings dialog against the simulated SDK, answered through the
// scripted window system as a user would answer it.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CameraFixture.h"
#include "DialogFixture.h"
#include "HelpInstalled.h"
#include "RecordingHandler.h"
#include "backends/andor/DialogCameraAndor.h"
#include "backends/andor/DialogCameraAndorIds.h"
#include "dialogs/ResourceIds.h"
#include "platform/DialogWindow.h"
#include "platform/Registry.h"

namespace zyra::test {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::string>;

// A camera type of the simulator that has the EM amplifier only. Its second channel also has
// speeds close enough together to need a second decimal in the refreshed list.
constexpr uint32_t kEMOneAmplifier = ZYRA_SIM_ANDOR_TYPE_EM_ONE_AMPLIFIER;
// The three kinetic series edits, which are enabled and disabled together: both frame transfer and
// Track mode disable them.
constexpr int kKineticEdits[] = {IDC_ANDOR_ACCUMULATIONS, IDC_ANDOR_ACCUMULATION_CYCLE, IDC_ANDOR_KINETIC_CYCLE};

// Each test opens a simulated camera, optionally changes tags through Setup, then runs one whole
// dialog session through Show. Afterwards it compares three things: the recorded views (Created()
// for the opening state, After(action) for the state following a script line), the camera's tags,
// and the simulator's record of SDK calls. Scripts address controls by number and count list
// entries from 1, while tags and view selections count from 0, so "select 7 2" is read back as
// speed "1".
class AndorDialog : public DialogFixtureOn<CameraFixture> {
protected:
    // Shows the dialog on the open camera with these answers; the canceled flag.
    int Show(const std::string& answers) {
        Answer("dialog 514\n" + answers);
        // Starts at -1, which is neither answer: 0 means closed with OK and 1 means canceled, so a
        // dialog that never writes the flag fails either comparison.
        int canceled = -1;
        const Status status = camera_->DialogCamera(&canceled);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
        // method that returns an int. Since both checks sit here, a test that ignores the returned
        // flag still verifies the run.
        EXPECT_EQ(status, STATUS_NO_ERROR) << Text(status);
        EXPECT_EQ(Problem(), L"") << Narrow(Problem());
        return canceled;
    }
    // A tag the test sets up with; it must be accepted.
    void Setup(const wchar_t* tag, const wchar_t* value) {
        const Status status = Set(tag, value);
        // ASSERT leaves only this helper; the calling test goes on after a refused tag, though it
        // is marked as failed.
        ASSERT_EQ(status, STATUS_NO_ERROR) << Text(status);
    }
    // The count includes calls made before the dialog was shown, so a test takes it before and
    // after and compares the two.
    size_t Count(const char* entryPoint) const { return sim_.CallCountNamed(entryPoint); }
};

// The labels outside ASCII come through the resource step whole, and the
// template fits a terminal of 80 x 24 with its frame and hint line.
TEST_F(AndorDialog, TheTemplateKeepsItsLabelsAndFitsATerminal) {
    const platform::DialogTemplate* dialog = platform::DialogTemplateFind(IDD_ANDOR);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->caption, L"Andor Camera");
    // Four template units make one column and the frame adds two. The division rounds down, so a
    // width of 315 gives 78 + 2 = 80 and passes, while 316 gives 81 and fails.
    EXPECT_LE(dialog->width / 4 + 2, 80);
    // Twelve units make one row, plus three for the frame and the hint line: a height of 263 gives
    // 21 + 3 = 24, and 264 is already too tall.
    EXPECT_LE(dialog->height / 12 + 3, 24);
    std::vector<std::wstring> labels;
    // Copied into strings so that the search below compares the text; raw pointers would compare
    // addresses.
    for (unsigned i = 0; i < dialog->controlCount; ++i) labels.emplace_back(dialog->controls[i].text);
    for (const wchar_t* label : {L"Speed (\u00b5s/pixel):", L"Temperature (\u00b0C):", L"(us/pixel):", L"Acquisition",
                                 L"Horizontal", L"Vertical", L"Shutter", L"Sensor", L"Kinetic series", L"Readout"}) {
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << Narrow(label);
    }
}

// The three tags set first differ from the first entry or usual value, so the selections and texts
// below show that the dialog reads the camera instead of opening with fixed defaults.
TEST_F(AndorDialog, OpensWithTheEMCameraSettingsAndTheFocusOnOk) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    Setup(L"AndorHorizontalSpeedCurrent", L"2");
    Setup(L"AndorFanModeCurrent", L"1");
    Setup(L"AndorShutterClosingTime", L"12");
    EXPECT_EQ(Show("click 2\n"), 1);
    const DialogView& view = Created();
    EXPECT_EQ(view.focus, IDOK);
    EXPECT_EQ(view[IDC_ANDOR_AD_CHANNEL].entries, (Entries{"1, 14 bits", "2, 16 bits"}));
    EXPECT_EQ(view[IDC_ANDOR_AD_CHANNEL].selection, 0);
    EXPECT_TRUE(view[IDC_ANDOR_EM_AMPLIFIER].checked);
    EXPECT_FALSE(view[IDC_ANDOR_CONVENTIONAL_AMPLIFIER].checked);
    EXPECT_TRUE(view[IDC_ANDOR_CONVENTIONAL_AMPLIFIER].enabled);
    EXPECT_EQ(view[IDC_ANDOR_SPEED_UNIT].text, L"(\u00b5s/pixel):");
    // The opening list shows six decimals; the shorter form appears only once the list is
    // refreshed by a channel or amplifier change.
    EXPECT_EQ(view[IDC_ANDOR_HORIZONTAL_SPEED].entries, (Entries{"0.100000", "0.200000", "0.333333"}));
    EXPECT_EQ(view[IDC_ANDOR_HORIZONTAL_SPEED].selection, 2);
    EXPECT_EQ(view[IDC_ANDOR_VERTICAL_SPEED].entries, (Entries{"0.3", "0.5", "0.9", "1.7", "3.3"}));
    EXPECT_EQ(view[IDC_ANDOR_CLOCK_VOLTAGE].entries, (Entries{"Normal", "+1", "+2", "+3", "+4"}));
    EXPECT_EQ(view[IDC_ANDOR_CLOCK_VOLTAGE].selection, 0);
    EXPECT_EQ(view[IDC_ANDOR_SHUTTER_MODE].entries, (Entries{"Open Pre Exposure", "Keep Open", "Keep Close"}));
    EXPECT_EQ(view[IDC_ANDOR_SHUTTER_TIME].text, L"12");
    EXPECT_EQ(view[IDC_ANDOR_TEMPERATURE_RANGE].text, L"-100.0 to 20.0");
    EXPECT_TRUE(view[IDC_ANDOR_TEMPERATURE].enabled);
    EXPECT_TRUE(view[IDC_ANDOR_BASELINE_CLAMP].enabled);
    EXPECT_EQ(view[IDC_ANDOR_FAN_MODE].entries, (Entries{"Full", "Low", "Off"}));
    EXPECT_EQ(view[IDC_ANDOR_FAN_MODE].selection, 1);
    EXPECT_TRUE(view[IDC_ANDOR_FRAME_TRANSFER].enabled);
    EXPECT_FALSE(view[IDC_ANDOR_FRAME_TRANSFER].checked);
    EXPECT_EQ(view[IDC_ANDOR_ACCUMULATIONS].text, L"1");
    // Compared as numbers with a tolerance, because the edit and the tag need not print the same
    // count of decimals.
    EXPECT_NEAR(std::stod(view[IDC_ANDOR_ACCUMULATION_CYCLE].text), std::stod(Get(L"AndorAccumulatedCycleTime")), 1e-5);
    EXPECT_EQ(view[IDC_ANDOR_READOUT_MODE].entries, (Entries{"Image", "Track"}));
    EXPECT_EQ(view[IDC_ANDOR_READOUT_MODE].selection, 0);
    // No track yet: the whole sensor, rows counted from 0.
    EXPECT_EQ(view[IDC_ANDOR_TRACK_BEGIN].text, L"0");
    // The sensor has 512 rows, so the last one is 511 when counted from 0. Both track edits are
    // filled in but disabled, since the readout mode is still Image.
    EXPECT_EQ(view[IDC_ANDOR_TRACK_END].text, L"511");
    EXPECT_FALSE(view[IDC_ANDOR_TRACK_BEGIN].enabled);
    EXPECT_FALSE(view[IDC_ANDOR_TRACK_END].enabled);
    for (int edit : kKineticEdits) EXPECT_TRUE(view[edit].enabled) << edit;
    EXPECT_EQ(view[IDC_ANDOR_MESSAGE].text, L"");
    EXPECT_TRUE(view[IDOK].enabled);
}

// What each simulated type has decides what can be used.
TEST_F(AndorDialog, EachTypeOffersWhatItHas) {
    struct Case {
        uint32_t type;
        bool emEnabled, conventionalEnabled, emChecked;
        bool frameTransfer, clockVoltage, clamp, temperature;
        Entries fans;
        const wchar_t* unit;
    };
    // Each row lists what must be enabled, then which amplifier is checked. An empty fan list
    // stands for a camera without fan control, whose fan box must be both empty and disabled.
    const Case cases[] = {
        {ANDOR_CAMERA_TYPE_IXON, true, true, true, true, true, true, true, {"Full", "Low", "Off"}, L"(\u00b5s/pixel):"},
        {ANDOR_CAMERA_TYPE_CLASSIC, false, true, false, false, false, false, true, {"Full", "Off"}, L"(MHz):"},
        {ANDOR_CAMERA_TYPE_ISTAR, false, true, false, false, false, true, true, {"Full", "Low", "Off"}, L"(MHz):"},
        {ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_11, true, true, true, true, true, false, false, {}, L"(MHz):"},
        {ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_9, false, true, false, false, false, false, false, {}, L"(MHz):"},
        // Only the EM amplifier: the conventional one cannot be chosen.
        {kEMOneAmplifier, true, false, true, false, false, false, true, {"Full", "Off"}, L"(MHz):"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Null on the first pass only. The previous camera is closed and deleted before another
        // type is opened, and the pointer is cleared so that nothing reaches the deleted object if
        // Open stops early. The wrapper is kept.
        if (camera_ != nullptr) {
            camera_->CameraClose();
            delete camera_;
            camera_ = nullptr;
        }
        Open(c.type);
        Show("click 2\n");
        const DialogView& view = Created();
        EXPECT_EQ(view[IDC_ANDOR_EM_AMPLIFIER].enabled, c.emEnabled);
        EXPECT_EQ(view[IDC_ANDOR_CONVENTIONAL_AMPLIFIER].enabled, c.conventionalEnabled);
        EXPECT_EQ(view[IDC_ANDOR_EM_AMPLIFIER].checked, c.emChecked);
        // The two amplifier buttons exclude each other, so exactly one is checked for each type,
        // even where the other one is disabled.
        EXPECT_EQ(view[IDC_ANDOR_CONVENTIONAL_AMPLIFIER].checked, !c.emChecked);
        EXPECT_EQ(view[IDC_ANDOR_FRAME_TRANSFER].enabled, c.frameTransfer);
        EXPECT_EQ(view[IDC_ANDOR_CLOCK_VOLTAGE].enabled, c.clockVoltage);
        EXPECT_EQ(view[IDC_ANDOR_BASELINE_CLAMP].enabled, c.clamp);
        EXPECT_EQ(view[IDC_ANDOR_TEMPERATURE].enabled, c.temperature);
        EXPECT_EQ(view[IDC_ANDOR_FAN_MODE].entries, c.fans);
        EXPECT_EQ(view[IDC_ANDOR_FAN_MODE].enabled, !c.fans.empty());
        EXPECT_EQ(view[IDC_ANDOR_SPEED_UNIT].text, c.unit);
        EXPECT_TRUE(view[IDOK].enabled) << Narrow(view[IDC_ANDOR_MESSAGE].text);
    }
}

// A channel change refills the speed list and resets the camera's speed at once, while the channel
// itself is written only on OK. Speed index 2 therefore becomes 0 and stays so after Cancel,
// although the channel tag still reads 0. The new list has a single entry, so the old index would
// not exist in it.
TEST_F(AndorDialog, CancelAfterAChannelChangeKeepsTheChannelButNotTheSpeed) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    Setup(L"AndorHorizontalSpeedCurrent", L"2");
    EXPECT_EQ(Show("select 4 2\nclick 2\n"), 1);
    EXPECT_EQ(After("select 4 2")[IDC_ANDOR_HORIZONTAL_SPEED].entries, Entries{"1.0"});
    EXPECT_EQ(After("select 4 2")[IDC_ANDOR_HORIZONTAL_SPEED].selection, 0);
    EXPECT_EQ(Get(L"AndorADChannelCurrent"), L"0");
    EXPECT_EQ(Get(L"AndorHorizontalSpeedCurrent"), L"0");
    EXPECT_TRUE(boxes_.empty());
}

// The amplifier, the speeds, frame transfer and the fan act when chosen;
// Cancel leaves them so.
TEST_F(AndorDialog, ChoicesThatActAtOnceOutliveCancel) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    // The amplifier comes before the speed because choosing it replaces the speed list: "select 7
    // 2" then picks the second of the conventional amplifier's two speeds, index 1. In the same
    // way the fourth vertical speed is index 3 and the third fan entry, Off, is index 2.
    EXPECT_EQ(Show("click 6\nselect 7 2\nselect 8 4\nselect 16 3\ncheck 10\nclick 2\n"), 1);
    EXPECT_EQ(Get(L"AndorAmplifierCurrent"), L"1");
    EXPECT_EQ(Get(L"AndorHorizontalSpeedCurrent"), L"1");
    EXPECT_EQ(Get(L"AndorVerticalSpeedCurrent"), L"3");
    EXPECT_EQ(Get(L"AndorFanModeCurrent"), L"2");
    EXPECT_EQ(Get(L"AndorFrameTransfer"), L"1");
    // The conventional amplifier's speeds, one decimal after a refresh.
    EXPECT_EQ(After("click 6")[IDC_ANDOR_HORIZONTAL_SPEED].entries, (Entries{"0.3", "1.0"}));
    EXPECT_TRUE(After("click 6")[IDC_ANDOR_CONVENTIONAL_AMPLIFIER].checked);
    EXPECT_FALSE(After("click 6")[IDC_ANDOR_EM_AMPLIFIER].checked);
    // Frame transfer off again: the kinetic series can be edited again.
    Show("uncheck 10\nclick 2\n");
    EXPECT_EQ(Get(L"AndorFrameTransfer"), L"0");
    for (int edit : kKineticEdits) EXPECT_TRUE(After("uncheck 10")[edit].enabled) << edit;
}

TEST_F(AndorDialog, FrameTransferActsAtOnceAndDisablesTheKineticSeries) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    // Taken after Open, so that calls made while opening the camera do not count. Exactly one more
    // is allowed: checking the box makes the call, and Cancel must neither repeat nor undo it.
    const size_t before = Count("SetFrameTransferMode");
    // The expect lines are evaluated while the dialog is still open, right after the box is
    // checked.
    Show("check 10\nexpect 18 disabled\nexpect 19 disabled\nexpect 20 disabled\nclick 2\n");
    EXPECT_EQ(Count("SetFrameTransferMode"), before + 1);
    EXPECT_TRUE(After("check 10")[IDC_ANDOR_FRAME_TRANSFER].checked);
    EXPECT_EQ(Get(L"AndorFrameTransfer"), L"1");
}

TEST_F(AndorDialog, OkAppliesTheFieldsAndTheTagsReadThemBack) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    // The values must satisfy each other before OK can be used: 3 accumulations of 0.2 s take 0.6
    // s, which is below the kinetic cycle of 1.5 s. The empty message is checked only after the
    // last edit, since the states in between may be invalid.
    EXPECT_EQ(Show("select 8 3\nselect 9 3\nselect 11 3\nuncheck 12\nset 13 \"25\"\nset 14 \"-50.0\"\n"
                   "check 17\nset 18 \"3\"\nset 19 \"0.2\"\nset 20 \"1.5\"\nexpect 25 \"\"\nclick 1\n"),
              0);
    EXPECT_EQ(Get(L"AndorVerticalSpeedCurrent"), L"2");
    EXPECT_EQ(Get(L"AndorVerticalClockVoltageCurrent"), L"2");
    int shutter = -1;
    camera_->ShutterGet(&shutter);
    // The shutter list position is not the value the camera reports: the third entry, Keep Close,
    // reads back as 4.
    EXPECT_EQ(shutter, 4);
    EXPECT_EQ(Get(L"AndorShutterTTLHigh"), L"0");
    EXPECT_EQ(Get(L"AndorShutterClosingTime"), L"25");
    EXPECT_EQ(Get(L"AndorBaselineClamp"), L"1");
    double setPoint = 0, minimum = 0, maximum = 0;
    bool range = false;
    camera_->TemperatureGetSetpoint(&setPoint, &minimum, &maximum, &range);
    EXPECT_EQ(setPoint, -50.0);
    EXPECT_EQ(Get(L"AndorAccumulationCount"), L"3");
    EXPECT_NEAR(std::stod(Get(L"AndorAccumulatedCycleTime")), 0.2, 1e-6);
    EXPECT_NEAR(std::stod(Get(L"AndorKineticCycleTime")), 1.5, 1e-6);
    EXPECT_EQ(Get(L"AndorReadoutMode"), L"0");
    // The TTL level went out once, with the closing time.
    const std::vector<std::string> shutters = CallsNamed("SetShutter");
    // Stops the test here when no call was recorded, because back() on an empty vector is
    // undefined.
    ASSERT_FALSE(shutters.empty());
    // Compares only the beginning of the recorded line. The single shutter time edit supplies both
    // the closing and the opening time, hence 25 twice; the leading 0 is the unchecked TTL box.
    EXPECT_EQ(shutters.back().rfind("SetShutter(0, 2, 25, 25)", 0), 0u) << shutters.back();

    // Track mode with one track: rows 10 to 19 counted from 0 are the camera's 11 to 20.
    EXPECT_EQ(Show("select 21 2\nset 22 \"10\"\nset 23 \"19\"\nclick 1\n"), 0);
    EXPECT_EQ(Get(L"AndorReadoutMode"), L"1");
    EXPECT_EQ(Get(L"AndorTrackCount"), L"1");
    // The dialog adds 1 to each row when it writes the track, so 10 and 19 become 11 and 20; on
    // opening it subtracts 1 again. Changing only one direction would shift the track on every OK.
    EXPECT_EQ(Get(L"AndorTrack", L"0"), L"11,20");
    EXPECT_EQ(Get(L"AndorAccumulationCount"), L"3");

    // Opened again, the dialog shows the camera's track in its own counting.
    Show("click 2\n");
    EXPECT_EQ(Created()[IDC_ANDOR_TRACK_BEGIN].text, L"10");
    EXPECT_EQ(Created()[IDC_ANDOR_TRACK_END].text, L"19");
    EXPECT_EQ(Created()[IDC_ANDOR_READOUT_MODE].selection, 1);
    EXPECT_TRUE(Created()[IDC_ANDOR_TRACK_BEGIN].enabled);
    // Track mode disables the kinetic edits just as frame transfer does, but the accumulation
    // count applied earlier stays at 3.
    for (int edit : kKineticEdits) EXPECT_FALSE(Created()[edit].enabled) << edit;
}

// The default track, the whole sensor, is what the camera takes in Track mode.
TEST_F(AndorDialog, TheDefaultTrackIsAcceptedInTrackMode) {
    Open(ANDOR_CAMERA_TYPE_CLASSIC);
    EXPECT_EQ(Show("select 21 2\nexpect 22 enabled\nexpect 18 disabled\nclick 1\n"), 0);
    EXPECT_EQ(Get(L"AndorReadoutMode"), L"1");
    // This sensor has 256 rows: the dialog's default of 0 to 255 becomes 1 to 256 for the camera.
    EXPECT_EQ(Get(L"AndorTrack", L"0"), L"1,256");
}

TEST_F(AndorDialog, InvalidEntriesNameTheFirstProblemAndHoldOkBack) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    struct Case {
        std::string answer;
        std::wstring message;
    };
    // The track cases select Track mode first, because the row edits are disabled in Image mode. A
    // reversed track, 20 to 19, gets the same message as a row outside the sensor. The kinetic
    // minimum is the count times the accumulated cycle: 4 x 0.5 = 2.0, so 1.99 is refused.
    // Trailing text, as in "0.1s", and "nan" do not count as numbers.
    const Case cases[] = {
        {"set 14 \"cold\"", L"Temperature value should be floating point."},
        {"set 14 \"-100.5\"", L"Valid temperature range [-100.000, 20.000]"},
        {"set 14 \"20.1\"", L"Valid temperature range [-100.000, 20.000]"},
        {"set 13 \"1.5\"", L"Shutter open/close time should be integer."},
        {"set 13 \"-1\"", L"Shutter open/close time should be greater than zero."},
        {"set 18 \"\"", L"Accumulation count should be integer."},
        {"set 18 \"0\"", L"Accumulation count should be greater than zero."},
        {"set 19 \"0.1s\"", L"Accumulation cycle time should be floating point."},
        {"set 20 \"nan\"", L"Kinetic cycle time should be floating point."},
        {"set 18 \"4\"\nset 19 \"0.5\"\nset 20 \"1.99\"", L"Kinetic cycle time should be greater than 2.00000."},
        {"select 21 2\nset 22 \"512\"", L"Track range is within CCD height (512)."},
        {"select 21 2\nset 23 \"512\"", L"Track range is within CCD height (512)."},
        {"select 21 2\nset 22 \"-1\"", L"Track range is within CCD height (512)."},
        {"select 21 2\nset 22 \"20\"\nset 23 \"19\"", L"Track range is within CCD height (512)."},
        {"select 21 2\nset 22 \"x\"", L"Track begin row should be integer."},
        {"select 21 2\nset 23 \"\"", L"Track end row should be integer."},
        // The first problem is the one shown.
        {"set 13 \"-1\"\nset 18 \"0\"", L"Shutter open/close time should be greater than zero."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // OK must be disabled while the entry stands, and Cancel then ends the run, so a refused
        // value is not applied and one open camera can serve all the cases.
        EXPECT_EQ(Show(c.answer + "\nexpect 1 disabled\nclick 2\n"), 1);
        EXPECT_EQ(After()[IDC_ANDOR_MESSAGE].text, c.message);
    }
    // Accepted at the edges: a zero shutter time, the range's ends, the last row.
    Show("set 13 \"0\"\nset 14 \"-100\"\nselect 21 2\nset 22 \"511\"\nset 23 \"511\"\nexpect 1 enabled\n"
         "set 14 \"20\"\nexpect 1 enabled\nexpect 25 \"\"\nclick 2\n");
}

// Cycle times below their least value by less than 10 us are accepted.
TEST_F(AndorDialog, TheAccumulatedCycleTimeMayFallShortByTheTolerance) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    // The exposure sets the least accumulated cycle time, 0.25 s here. 0.249995 is 5 us short and
    // passes; 0.2499 is 100 us short and is refused.
    ASSERT_EQ(camera_->ExposureTimeSet(0.25), STATUS_NO_ERROR);
    const struct {
        const char* value;
        bool accepted;
    } cases[] = {{"0.249995", true}, {"0.2499", false}, {"0.25", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A kinetic cycle of 10 s is far above its own minimum, so only the accumulated cycle time
        // can disable OK or fill the message.
        Show(std::string("set 20 \"10\"\nset 19 \"") + c.value + "\"\nclick 2\n");
        EXPECT_EQ(After()[IDOK].enabled, c.accepted);
        EXPECT_EQ(After()[IDC_ANDOR_MESSAGE].text,
                  c.accepted ? L"" : L"Valid accumulate cycle time should be greater than 0.25000.");
    }
}

TEST_F(AndorDialog, WithoutATemperatureRangeTheTemperatureIsShownAndNeverApplied) {
    Open(ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_11);
    const size_t before = Count("SetTemperature");
    // Closed with OK because that is what applies the fields; after Cancel, an unchanged call
    // count would prove nothing.
    EXPECT_EQ(Show("expect 14 disabled\nclick 1\n"), 0);
    double temperature = 0;
    bool locked = false, hardware = false;
    ASSERT_EQ(camera_->TemperatureGet(&temperature, &locked, &hardware), STATUS_NO_ERROR);
    // The expected text is built from the camera's own reading, cut to a whole number. It matches
    // only while the simulated temperature is whole and does not move between the opening of the
    // dialog and this read.
    EXPECT_EQ(Created()[IDC_ANDOR_TEMPERATURE].text, std::to_wstring(static_cast<int>(temperature)) + L".0");
    EXPECT_EQ(Created()[IDC_ANDOR_TEMPERATURE_RANGE].text, L"");
    EXPECT_EQ(Count("SetTemperature"), before);
}

// A user who chose the conventional amplifier and then another channel keeps
// that amplifier and the speed chosen from its list.
TEST_F(AndorDialog, OkKeepsTheChosenAmplifierAcrossAChannelChange) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    EXPECT_EQ(Show("click 6\nselect 4 2\nselect 7 2\nclick 1\n"), 0);
    // Two entries show that the conventional amplifier was kept: with the EM amplifier the same
    // channel offers only "1.0". The second entry, index 1, is then the 2.0 speed that OK must
    // leave in place.
    EXPECT_EQ(After("select 4 2")[IDC_ANDOR_HORIZONTAL_SPEED].entries, (Entries{"1.0", "2.0"}));
    EXPECT_EQ(Get(L"AndorADChannelCurrent"), L"1");
    EXPECT_EQ(Get(L"AndorAmplifierCurrent"), L"1");
    EXPECT_EQ(Get(L"AndorHorizontalSpeedCurrent"), L"1");
    EXPECT_EQ(Get(L"AndorHorizontalSpeedName", L"1"), L"2.000000");
}

// A refreshed list shows one decimal unless that makes two entries alike.
TEST_F(AndorDialog, RefreshedSpeedsTellTheirEntriesApart) {
    Open(kEMOneAmplifier);
    // Changes to the second channel and back, because only a refreshed list is shortened; the
    // first channel's list can then be compared in both forms.
    Show("select 4 2\nselect 4 1\nclick 2\n");
    EXPECT_EQ(Created()[IDC_ANDOR_HORIZONTAL_SPEED].entries, (Entries{"10.000000", "5.000000", "3.000000"}));
    // With one decimal, 0.10 and 0.08 would both read "0.1", so the whole list gets a second one,
    // including "1.00", which was not ambiguous.
    EXPECT_EQ(After("select 4 2")[IDC_ANDOR_HORIZONTAL_SPEED].entries, (Entries{"1.00", "0.10", "0.08"}));
    EXPECT_EQ(After("select 4 1")[IDC_ANDOR_HORIZONTAL_SPEED].entries, (Entries{"10.0", "5.0", "3.0"}));
}

// A speed refresh the SDK refuses says so; the list stays as it was or as
// far as it was filled, and the camera's speed is not reset.
TEST_F(AndorDialog, ARefusedSpeedRefreshShowsAMessageBox) {
    struct Case {
        const char* entryPoint;
        Entries entries;
        bool enabled;
    };
    // The two calls fail at different stages. When the number of speeds cannot be read, the old
    // list is still untouched and usable; when the first speed cannot be read, the list has
    // already been emptied and ends up disabled.
    const Case cases[] = {
        {"GetNumberHSSpeeds", {"0.100000", "0.200000", "0.333333"}, true},
        {"GetHSSpeed", {}, false},
    };
    Open(ANDOR_CAMERA_TYPE_IXON);
    Setup(L"AndorHorizontalSpeedCurrent", L"2");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryPoint);
        // Arms the failure in the middle of the run. Armed before Show, it could be used up by the
        // calls that fill the dialog on opening. The harmless shutter edit exists only as the
        // trigger just before the channel change, and its text must match the script line exactly.
        afterAction_ = [&](const std::string& action) {
            if (action == "set 13 \"0\"") sim_.FailNext(c.entryPoint, DRV_ACQUIRING, 1);
        };
        Show("set 13 \"0\"\nselect 4 2\nclick 2\n");
        // The hook is a member and captures locals of this loop by reference, so it must not
        // outlive the pass.
        afterAction_ = nullptr;
        // One box in each pass: the list holds the boxes of the latest run, not those of earlier
        // ones. ASSERT protects the index below.
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0], std::wstring(L"ZYRA: Cannot update horizontal speed. Error: Return code DRV_ACQUIRING "
                                          L"from driver call ") +
                                 std::wstring(c.entryPoint, c.entryPoint + std::strlen(c.entryPoint)) + L".");
        EXPECT_EQ(After("select 4 2")[IDC_ANDOR_HORIZONTAL_SPEED].entries, c.entries);
        EXPECT_EQ(After("select 4 2")[IDC_ANDOR_HORIZONTAL_SPEED].enabled, c.enabled);
        // Index 2 survives here, whereas a refresh that succeeds resets it to 0.
        EXPECT_EQ(Get(L"AndorHorizontalSpeedCurrent"), L"2");
    }
}

TEST_F(AndorDialog, HelpOpensThePageOrSaysWhyItCannot) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    constexpr const char* kInstallationKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ZYRA";
    const fs::path folder = dir_ / "help";
    fs::create_directories(folder);
    RecordingHandler handler(folder);
    {
        // Nothing installed, nor pages: the message box, and the dialog stays open.
        platform::RegistryTreeDelete(platform::RegistryLocalMachine(), kInstallationKey);
        // Both settings last only for this block; the next one relies on the page folder override
        // being gone again.
        const EnvironmentSet pages("ZYRA_HELP_DIR", folder / "no-pages");
        const EnvironmentSet program("ZYRA_OPEN_WITH", handler.Program());
        // Finding OK enabled after the message box shows that the dialog is still running; Cancel
        // then closes it normally.
        EXPECT_EQ(Show("click 3\nexpect 1 enabled\nclick 2\n"), 1);
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0], L"ZYRA: The installation path could not be found in the registry. Use the installer to "
                             L"install this program.");
    }
    {
        // The build's own page serves when nothing is installed.
        const EnvironmentSet program("ZYRA_OPEN_WITH", handler.Program());
        Show("click 3\nclick 2\n");
        EXPECT_TRUE(boxes_.empty());
        const std::string recorded = handler.Recorded();
        // The build's docs/help, or the pages installed below its prefix.
        const std::string page = "/ZYRACameraDialogAndor.html\n";
        EXPECT_EQ(recorded.rfind("1\nfile://", 0), 0u) << recorded;
        // The length is checked first because the subtraction is unsigned and would wrap around
        // for a recording shorter than the page name.
        EXPECT_TRUE(recorded.size() > page.size() && recorded.compare(recorded.size() - page.size(), page.size(), page) == 0)
            << recorded;
    }
    // The dialog run is passed as a callback, so the helper decides when Help is clicked, and the
    // recording it returns is compared whole.
    EXPECT_EQ(HelpRecordedInstalled(folder, [&] { Show("click 3\nclick 2\n"); }),
              HelpPageInstalled(folder, "ZYRACameraDialogAndor.html"));
    EXPECT_TRUE(boxes_.empty());
}

}  // namespace
}  // namespace zyra::test
