// The QImaging settings dialog through the scripted window system, on the
// simulated library's cameras: what each field offers, what OK applies,
// what Cancel takes back, and input that keeps OK disabled.
#include "QImagingFixture.h"
#include "backends/qimaging/DialogCameraQImagingIds.h"
#include "platform/DialogWindow.h"

namespace zyra::test {
namespace {

// Each test hands a scripted list of answers to the window system, opens the settings dialog on a
// simulated camera and then reads the camera back to see what was applied. Show puts the dialog's
// number in front of the answers, so a script names just its fields, and it returns the canceled
// flag: 0 after a click on button 1, 1 after button 2. Expectations inside the script are checked
// while the dialog is up, and DialogProblem reports them afterwards. The script is shared by the
// whole process, so TearDown removes it before the fixture goes down.
class DialogCameraQImagingTest : public QImagingFixture {
protected:
    void TearDown() override {
        platform::DialogScriptSet(nullptr);
        QImagingFixture::TearDown();
    }
    // The dialog on the camera with these answers: its canceled flag; the
    // answers must all have been taken.
    int Show(CameraQImaging& camera, const std::string& answers) {
        EXPECT_TRUE(platform::DialogScriptSet(("dialog 535\n" + answers).c_str()));
        // Starts at a value that is neither outcome, so a dialog that leaves the flag unwritten
        // fails the caller's comparison with 0 or 1.
        int canceled = -1;
        const Status status = camera.DialogCamera(&canceled);
        EXPECT_EQ(status, STATUS_NO_ERROR) << Text(status);
        wchar_t problem[1024] = {};
        platform::DialogProblem(problem, 1024);
        EXPECT_EQ(std::wstring(problem), L"");
        return canceled;
    }
};

// The script counts list entries from one. Entry 3 of field 10 gives shutter value 4, so that
// value is not the list position, while entry 4 of field 19 gives fan index 3. Fields 15 and 16
// are disabled because the camera is in trigger mode 0.
TEST_F(DialogCameraQImagingTest, OkAppliesTheChosenShutterDelaysAndSwitches) {
    CameraQImaging& camera = Camera(kMono);
    const int canceled = Show(camera,
                              "expect 10 \"Open Pre Exposure\"\n"
                              "expect 12 \"0.00000 ~ 0.10000\"\n"
                              "expect 15 disabled\nexpect 16 disabled\n"
                              "expect 8 \"-100 ~ 100\"\n"
                              "select 10 3\n"
                              "set 11 \"0.002\"\nset 13 \"0.003\"\nset 7 \"-5\"\n"
                              "select 19 4\nuncheck 20\ncheck 21\n"
                              "click 1\n");
    EXPECT_EQ(canceled, 0);
    int shutter = -1;
    camera.ShutterGet(&shutter);
    EXPECT_EQ(shutter, 4) << "the third entry: Keep Close";
    EXPECT_DOUBLE_EQ(camera.OpenDelay(), 0.002);
    EXPECT_DOUBLE_EQ(camera.CloseDelay(), 0.003);
    EXPECT_EQ(camera.AdcOffset(), -5);
    EXPECT_EQ(camera.FanChoice().index, 3);
    EXPECT_FALSE(camera.CoolerOn());
    EXPECT_TRUE(camera.BlackoutOn());
    EXPECT_TRUE(camera.TriggerPulse()) << "trigger mode 0: the pulse flag is not applied";
}

TEST_F(DialogCameraQImagingTest, InputOutsideItsRangeKeepsOkDisabledAndCancelAppliesNothing) {
    CameraQImaging& camera = Camera(kMono);
    // Trigger mode 2 enables fields 15 and 16, which the script needs for its pulse box and its
    // unreadable number. Each bad input is corrected before the next one, so every disabled OK has
    // a single cause: 0.5 lies above the limit of 0.10000, and 1000 above 100.
    ASSERT_EQ(camera.TriggerSet(2), STATUS_NO_ERROR);
    EXPECT_EQ(Show(camera,
                   "expect 15 enabled\nexpect 15 checked\n"
                   "set 11 \"0.5\"\nexpect 1 disabled\n"
                   "set 11 \"0.05\"\nexpect 1 enabled\n"
                   "set 16 \"abc\"\nexpect 1 disabled\n"
                   "set 16 \"0.0001\"\nset 7 \"1000\"\nexpect 1 disabled\n"
                   "uncheck 15\nclick 2\n"),
              1);
    EXPECT_DOUBLE_EQ(camera.OpenDelay(), 0.0);
    EXPECT_TRUE(camera.TriggerPulse());
    EXPECT_EQ(camera.AdcOffset(), 0);
}

TEST_F(DialogCameraQImagingTest, APortChosenActsAtOnceAndCancelSetsPortAndSpeedBack) {
    CameraQImaging& camera = Camera(kEM);
    ASSERT_EQ(camera.ReadoutSpeedSet(2), STATUS_NO_ERROR);
    // Drops the sends made by opening and by the speed change, so the two counted below come from
    // the dialog alone.
    sim_.CallLogClear();
    EXPECT_EQ(Show(camera,
                   "expect 6 \"2.5 MHz\"\n"
                   "select 5 2\n"
                   "# The EM port's speeds, at the speed the stored settings hold.\n"
                   "expect 6 \"10 MHz\"\n"
                   "click 2\n"),
              1);
    EXPECT_EQ(CallsNamed("QCam_SendSettingsToCam").size(), 2u) << "to the EM port and back";
    EXPECT_EQ(camera.PortChoice().index, 0);
    EXPECT_EQ(camera.SpeedChoice().index, 2);
}

TEST_F(DialogCameraQImagingTest, FieldsTheCameraLacksAreDisabledAndHelpLeavesTheDialogOpen) {
    CameraQImaging& camera = Camera(kRolera);
    // Help is button 3. The expectation after it can be answered only if the dialog is still open,
    // and the click on 1 then ends it with 0.
    EXPECT_EQ(Show(camera,
                   "expect 10 disabled\nexpect 19 disabled\nexpect 12 \"0.00000 ~ 0.10000\"\n"
                   "click 3\n"
                   "expect 4 enabled\n"
                   "click 1\n"),
              0);
}

TEST_F(DialogCameraQImagingTest, WithoutACoolerItsBoxIsDisabledAndOkLeavesTheCoolerAlone) {
    const uint32_t models[] = {6};
    // The camera list is replaced before Camera opens one, since the test needs a camera without a
    // cooler from the start.
    ASSERT_EQ(sim_.CamerasSet(models, 1), 0);
    CameraQImaging& camera = Camera(kMono);
    sim_.CallLogClear();
    EXPECT_EQ(Show(camera, "expect 20 disabled\nexpect 20 unchecked\nclick 1\n"), 0);
    EXPECT_TRUE(CallsNamed("QCam_SendSettingsToCam").empty()) << "nothing was sent at once";
    EXPECT_EQ(camera.CoolerSet(1), STATUS_INVALID_OPERATION);
}

}  // namespace
}  // namespace zyra::test
