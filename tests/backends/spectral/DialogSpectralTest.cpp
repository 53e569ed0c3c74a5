// The Spectral Instruments dialogs through the scripted window system: the
// settings dialog of the camera with controller files (502) and the
// hardware selection the bare family key shows (529).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DialogFixture.h"
#include "HelpInstalled.h"
#include "SpectralFixture.h"
#include "backends/spectral/CameraSpectralPDCI.h"
#include "backends/spectral/CameraSpectralPDCIG4.h"
#include "backends/spectral/DialogCameraSpectralIds.h"
#include "backends/spectral/DriverSpectralPDCI.h"
#include "core/ModuleResources.h"
#include "session/Session.h"
#include "session/SessionDialogsStandard.h"

namespace zyra::test {
namespace {

// Fixture for dialog tests: the driver is opened once per test over the simulated library, while
// each test opens the camera itself, because the str file decides which options the dialog offers.
// Tests then run the dialog by script and compare its recorded view, or the camera's state
// afterwards. In scripts the numbers are control ids: 1 is OK and 2 is Cancel.
class SpectralDialog : public DialogFixtureOn<SpectralFixture> {
protected:
    void SetUp() override {
        DialogFixtureOn<SpectralFixture>::SetUp();
        driver_ = std::make_unique<DriverSpectralPDCI>(&resources_);
        ASSERT_TRUE(driver_->Open());
    }
    // The camera holds a raw pointer to the driver, so it goes first, and both go before the base
    // fixture is torn down. Leaving this to the member destructors would run it only after the
    // base TearDown.
    void TearDown() override {
        camera_.reset();
        driver_.reset();
        DialogFixtureOn<SpectralFixture>::TearDown();
    }
    // The controller files beside the simulated library, named without a folder.
    Status Open(const wchar_t* str = L"SI-sample.str") {
        camera_ = std::make_unique<CameraSpectralPDCI>(&resources_, driver_.get(), L"SI-sample.bin", L"SI-sample.set",
                                                       str, 19200);
        return camera_->CameraOpen();
    }
    // Blocks until the script has closed the dialog. The tests rely on the result being 0 after OK
    // and 1 after Cancel.
    int Show(const std::string& answers) { return CameraDialogRun(*camera_, IDD_SPECTRAL, answers); }

    // Declared before the driver and the camera, which both take its address, so it is destroyed
    // after them.
    ModuleResources resources_;
    std::unique_ptr<DriverSpectralPDCI> driver_;
    std::unique_ptr<CameraSpectralPDCI> camera_;
};

// The speed and shutter are set to values that can be told apart from a first entry or a zero,
// then the dialog is cancelled: the view shows what was loaded, and the camera must still hold
// both values.
TEST_F(SpectralDialog, TheDialogShowsTheCameraAndWhatItsControllerOffers) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->SpeedModeSet(2), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ShutterSet(4), STATUS_NO_ERROR);
    EXPECT_EQ(Show("click 2\n"), 1);
    const DialogView& view = Created();
    // A search limited to position 0 is a "starts with" test. The decimals of both limits are left
    // open.
    EXPECT_EQ(view[IDC_SPECTRAL_RANGE].text.rfind(L"-273.", 0), 0u);
    EXPECT_NE(view[IDC_SPECTRAL_RANGE].text.find(L" to 136."), std::wstring::npos);
    // Mode 2 is the zero-based place in this list, so it shows "100 kHz, 1". The number after the
    // comma is not that place: the second entry ends in 3.
    EXPECT_EQ(view[IDC_SPECTRAL_SPEED].entries,
              (std::vector<std::string>{"1000 kHz, 0", "500 kHz, 3", "100 kHz, 1"}));
    // The speed in use is shown, so OK untouched keeps it.
    EXPECT_EQ(view[IDC_SPECTRAL_SPEED].selection, 2);
    EXPECT_EQ(view[IDC_SPECTRAL_SERIAL_SIZE].text, L"2048");
    EXPECT_EQ(view[IDC_SPECTRAL_SHIFT_DELAY].text, L"60");
    EXPECT_EQ(view[IDC_SPECTRAL_SHUTTER_MODE].selection, 0) << "mode 4 is Close";
    EXPECT_FALSE(view[IDC_SPECTRAL_MPP_DISABLED].checked);
    EXPECT_FALSE(view[IDC_SPECTRAL_CLEAR_DISABLED].checked);
    EXPECT_TRUE(view[IDC_SPECTRAL_AUTO_OFFSET].checked);
    EXPECT_FALSE(view[IDC_SPECTRAL_OFFSET].enabled);
    EXPECT_EQ(view[IDC_SPECTRAL_ADC_PORT].entries, (std::vector<std::string>{"ADC Offset 1", "ADC Offset 2"}));
    EXPECT_FALSE(view[IDC_SPECTRAL_CONTROL_OUTPUT].enabled) << "the str file has no control output";
    EXPECT_TRUE(view[IDC_SPECTRAL_TRIGGER_TYPE].enabled);
    EXPECT_TRUE(view[IDC_SPECTRAL_WINDOW_HEATER].enabled);
    EXPECT_TRUE(view[IDC_SPECTRAL_WINDOW_HEATER].checked);
    // Cancel changes nothing.
    EXPECT_EQ(camera_->SpeedChosen(), 2);
    int shutter = 0;
    camera_->ShutterGet(&shutter);
    EXPECT_EQ(shutter, 4);
}

// A script's "select" counts entries from one, while a view's selection counts from zero. "select
// 16 2" therefore takes the second shutter entry, which is mode 0, and "select 21 2" gives trigger
// type 1.
TEST_F(SpectralDialog, OkWritesOffsetsPerPortAndTheOtherFields) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ShutterSet(4), STATUS_NO_ERROR);
    // Control 13 turns the automatic offset off, which enables edit 15. The edit serves both
    // ports: 7 is typed for port 1, switching list 14 to port 2 shows that port's own 0, and 9 is
    // typed there. OK must store both, so the 7 has to survive the switch.
    EXPECT_EQ(Show("click 13\nexpect 15 enabled\nset 15 \"7\"\nselect 14 2\nexpect 15 \"0\"\nset 15 \"9\"\n"
                   "select 24 2\nset 25 \"300\"\n"
                   "click 5\nexpect 5 checked\nclick 17\nset 18 \"250\"\nselect 16 2\nselect 21 2\nselect 22 2\n"
                   "click 23\nset 12 \"100\"\nset 4 \"-40.0\"\nclick 1\n"),
              0);
    EXPECT_EQ(camera_->DigitalOffset(1), 7);
    EXPECT_EQ(camera_->DigitalOffset(2), 9);
    EXPECT_EQ(camera_->ADCOffset(2), 300);
    EXPECT_FALSE(camera_->AutomaticDigitalOffset());
    EXPECT_FALSE(camera_->MPP()) << "MPP disabled was checked";
    EXPECT_TRUE(camera_->ContinuousClear());
    EXPECT_EQ(camera_->ShutterCloseDelay(), 250);
    // Starts at -1 because the expected mode is 0; a read that wrote nothing would otherwise pass.
    int shutter = -1;
    camera_->ShutterGet(&shutter);
    EXPECT_EQ(shutter, 0) << "Normal";
    EXPECT_EQ(camera_->TriggerType(), 1);
    EXPECT_EQ(camera_->TriggerPole(), 1);
    EXPECT_EQ(camera_->ShutterControlOutput(), 2) << "absent stays absent";
    EXPECT_FALSE(camera_->WindowHeater());
    EXPECT_EQ(camera_->GeometryGet(CameraSpectralPDCI::Geometry::ShiftDelay), 100);
    double setPoint = 0, minimum = 0, maximum = 0;
    bool range = false;
    camera_->TemperatureGetSetpoint(&setPoint, &minimum, &maximum, &range);
    EXPECT_DOUBLE_EQ(setPoint, -40.0);
    uint32_t word = 0;
    // The word holds the set point in tenths of a kelvin: -40.0 degrees is about 233.1 K, hence
    // 2331.
    sim_.WordGet(0, -1, 14, &word);
    EXPECT_EQ(word, 2331u) << "the set point is written at once";
    // OK untouched leaves every value as it was.
    EXPECT_EQ(Show("click 1\n"), 0);
    // The MPP box is the inverse of the camera's value, so an untouched OK passes it through two
    // inversions, on loading and on storing.
    EXPECT_FALSE(camera_->MPP());
    EXPECT_TRUE(camera_->ContinuousClear());
    EXPECT_EQ(camera_->DigitalOffset(2), 9);
}

TEST_F(SpectralDialog, ValidationKeepsOkDisabled) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    struct Case {
        const char* actions;
        bool ok;
    };
    // Limits are tested in pairs where both sides matter: 4095 passes and 4096 fails, 65535 passes
    // while 0 and 65536 fail. The delay in edit 18 is tried with box 17 clicked first. Edit 25
    // accepts a negative number.
    const Case cases[] = {
        {"set 12 \"4096\"", false}, {"set 12 \"4095\"", true},   {"set 10 \"0\"", false},
        {"set 11 \"0\"", false},    {"set 27 \"-1\"", false},    {"set 8 \"x\"", false},
        {"set 4 \"137.0\"", false}, {"set 4 \"-273.0\"", true},  {"click 17\nset 18 \"0\"", false},
        {"click 17\nset 18 \"65536\"", false}, {"click 17\nset 18 \"65535\"", true},
        // Edit 15 counts only without the automatic offset.
        {"set 15 \"-1\"", true},    {"set 25 \"-1\"", true},
    };
    // Each case runs in a new dialog that ends with Cancel, so no value carries over and a click
    // on a box always starts from the same state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actions);
        const std::string actions = c.actions;
        // This row tests both states itself and does not read its ok field: with the automatic
        // offset off, -1 disables OK; clicking 13 again enables it although the -1 is still in the
        // edit.
        if (actions.rfind("set 15", 0) == 0) {
            EXPECT_EQ(Show("click 13\n" + actions + "\nexpect 1 disabled\nclick 13\nexpect 1 enabled\nclick 2\n"), 1);
            continue;
        }
        EXPECT_EQ(Show(actions + "\nexpect 1 " + (c.ok ? "enabled" : "disabled") + "\nclick 2\n"), 1);
    }
}

TEST_F(SpectralDialog, AControllerWithoutOptionsShowsThemDisabled) {
    // Parameters named Spare count as not offered. The stream is a temporary, so the file is
    // flushed and closed at the end of this statement, before the camera reads it.
    std::ofstream(dir_ / "plain.str")
        << "[Configuration]\nConfiguration Parameter 17=Spare\nConfiguration Parameter 18=Spare\n"
           "Configuration Parameter 19=Spare\nConfiguration Parameter 20=Spare\nConfiguration Parameter 21=Spare\n"
           "[Readout & Format]\nReadout & Format Parameter 12=A\nReadout & Format Parameter 13=Spare\n"
           "Readout & Format Parameter 14=Spare\nReadout & Format Parameter 15=Spare\n"
           "Readout & Format Parameter 28=Spare\nReadout & Format Parameter 29=Spare\n"
           "Readout & Format Parameter 30=Spare\nReadout & Format Parameter 31=Spare\n";
    ASSERT_EQ(Open((dir_ / "plain.str").wstring().c_str()), STATUS_NO_ERROR);
    EXPECT_EQ(Show("expect 23 disabled\nexpect 21 disabled\nexpect 22 disabled\nexpect 24 disabled\n"
                   "expect 25 disabled\nclick 1\n"),
              0);
    // OK on disabled lists must store 2, the value for an absent option, and not the first entry.
    EXPECT_EQ(camera_->TriggerType(), 2);
    EXPECT_EQ(camera_->TriggerPole(), 2);
    EXPECT_EQ(camera_->ADCOffset(1), 0);
}

TEST_F(SpectralDialog, HelpOpensTheFamilysPage) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    // The page is looked up in the same folder the recording used, so both calls must get the same
    // path.
    const std::filesystem::path folder = dir_ / "help";
    EXPECT_EQ(HelpRecordedInstalled(folder, [&] { Show("click 3\nclick 2\n"); }),
              HelpPageInstalled(folder, "ZYRACameraDialogSI.html"));
    EXPECT_TRUE(boxes_.empty());
}

// ---------------------------------------------------------------- hardware selection

TEST_F(SpectralDialog, TheHardwareSelectionDecidesTheModel) {
    // The baud serves twice: as the rate the simulated controller listens at and as the one the
    // session must report, even after Cancel.
    struct Case {
        const char* answers;
        Status status;
        bool withFiles;
        int baud;
    };
    // In this dialog control 3 is the box for controller files. Checked, it enables the file edits
    // and yields the camera with files; clicked twice, it is back to the G4.
    const Case cases[] = {
        {"click 2\n", STATUS_CANCELED, false, 19200},
        {"expect 4 disabled\nselect 7 3\nclick 1\n", STATUS_NO_ERROR, false, 38400},
        {"click 3\nexpect 3 checked\nexpect 4 enabled\nset 4 \"SI-sample.bin\"\nset 5 \"SI-sample.set\"\n"
         "set 6 \"SI-sample.str\"\nclick 1\n",
         STATUS_NO_ERROR, true, 19200},
        {"click 3\nclick 3\nexpect 3 unchecked\nexpect 5 disabled\nselect 7 4\nclick 1\n", STATUS_NO_ERROR, false, 57600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        // Clears what the previous row left in the simulator, so it has to come before the baud
        // rate is set.
        sim_.Reset();
        // The controller listens at the rate chosen: it is silent at any other.
        sim_.ControllerBaudSet(static_cast<uint32_t>(c.baud));
        Session session(nullptr, nullptr);
        session.DialogsSet(&SessionDialogsStandard::Instance());
        // The script must be queued before the open call, which shows the dialog and returns only
        // once it is answered.
        Answer("dialog 529\n" + std::string(c.answers));
        Camera* camera = nullptr;
        EXPECT_EQ(session.CameraOpenFromString(L"SpectralInstrumentsPDCI", &camera), c.status);
        EXPECT_EQ(Problem(), L"");
        EXPECT_EQ(session.ControllerDefaults().baudRate, c.baud);
        if (c.status != STATUS_NO_ERROR) {
            EXPECT_EQ(session.LastStatus(), STATUS_CANCELED);
            continue;
        }
        ASSERT_NE(camera, nullptr);
        // Both casts are checked, so the test also fails if one object passes as both models.
        EXPECT_EQ(dynamic_cast<CameraSpectralPDCI*>(camera) != nullptr, c.withFiles);
        EXPECT_EQ(dynamic_cast<CameraSpectralPDCIG4*>(camera) != nullptr, !c.withFiles);
        EXPECT_EQ(std::wstring(session.ControllerDefaults().binFile), c.withFiles ? L"SI-sample.bin" : L"");
    }
    const DialogView& view = Created();
    // This order is what "select 7 3" and "select 7 4" count through, from one: 38400 and 57600.
    EXPECT_EQ(view[IDC_SPECTRAL_BAUD].entries, (std::vector<std::string>{"9600", "19200", "38400", "57600"}));
}

}  // namespace
}  // namespace zyra::test
