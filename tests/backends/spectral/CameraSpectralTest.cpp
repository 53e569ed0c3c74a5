// Both Spectral Instruments cameras against the simulated interface library
// and its controller, with controller files of our own.
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SpectralFixture.h"
#include "backends/spectral/CameraSpectralPDCI.h"
#include "backends/spectral/CameraSpectralPDCIG4.h"
#include "backends/spectral/DriverSpectralPDCI.h"
#include "core/GuardedBuffer.h"
#include "core/ModuleResources.h"
#include "session/Session.h"

namespace zyra::test {
namespace {

// Mode 1 reappears in the tests as the label "500 kHz, 3" and as words 10 and 11 of the readout
// block, 40 and 3. A change here must be followed there.
constexpr const char* kSetFile =
    "[Readout Speed Info]\r\nReadout Speeds Available=2\r\n"
    "Readout Speed 0=1000000\r\nDSI Sample Time 0=10\r\nAttenuation 0=0\r\n"
    "Readout Speed 1=500000\r\nDSI Sample Time 1=40\r\nAttenuation 1=3\r\n";
// The numbers in the keys are word positions: parameter 21 here is word 21 of the configuration
// block. Digital Offset D stands behind the Spare at 14 on purpose for the port count: the camera
// reports two digital ports, so a gap in the run ends it. The ADC offsets end at 29 in the same
// way, since 30 is Not Used.
constexpr const char* kStrFile =
    "[Configuration]\r\nConfiguration Parameter 17=Multiple Ports\r\nConfiguration Parameter 18=Window Heater\r\n"
    "Configuration Parameter 19=Shutter Control Output\r\nConfiguration Parameter 20=Trigger Type\r\n"
    "Configuration Parameter 21=Trigger Pole\r\n"
    "[Readout & Format]\r\nReadout & Format Parameter 12=Digital Offset A\r\n"
    "Readout & Format Parameter 13=Digital Offset B\r\nReadout & Format Parameter 14=Spare\r\n"
    "Readout & Format Parameter 15=Digital Offset D\r\nReadout & Format Parameter 28=ADC Offset 1\r\n"
    "Readout & Format Parameter 29=ADC Offset 2\r\nReadout & Format Parameter 30=Not Used\r\n"
    "Readout & Format Parameter 31=Not Used\r\n";

class SpectralCameraTest : public SpectralFixture {
protected:
    // The base comes first because it prepares the folder and the simulator that the rest relies
    // on. The driver must be open before a test builds a camera, as the cameras receive its raw
    // pointer.
    void SetUp() override {
        SpectralFixture::SetUp();
        driver_ = std::make_unique<DriverSpectralPDCI>(&resources_);
        ASSERT_TRUE(driver_->Open());
        Write("camera.bin", "firmware");
        Write("camera.set", kSetFile);
        Write("camera.str", kStrFile);
    }
    // Reverse order of building: the camera holds plain pointers to the driver and the resources,
    // so it goes before the driver, and both go before the base takes the simulated environment
    // down.
    void TearDown() override {
        camera_.reset();
        driver_.reset();
        SpectralFixture::TearDown();
    }
    std::wstring Path(const std::string& name) const { return (dir_ / name).wstring(); }
    // Binary mode keeps the \r\n of the texts as written instead of turning \n into \r\n once more
    // on Windows. The temporary stream closes at the end of the statement, so the file is complete
    // when the call returns.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    // The returned pointer is borrowed: camera_ owns the object, and the next call of Pdci or G4,
    // or TearDown, deletes it. The new camera is constructed before the previous one is destroyed.
    // Only the constructor runs here; the test calls CameraOpen itself, after arming any fault.
    CameraSpectralPDCI* Pdci(const std::string& set = "camera.set", const std::string& str = "camera.str") {
        auto* camera = new CameraSpectralPDCI(&resources_, driver_.get(), Path("camera.bin").c_str(),
                                              Path(set).c_str(), Path(str).c_str(), 19200);
        camera_.reset(camera);
        return camera;
    }
    CameraSpectralPDCIG4* G4(int baud = 19200) {
        auto* camera = new CameraSpectralPDCIG4(&resources_, driver_.get(), baud);
        camera_.reset(camera);
        return camera;
    }
    // An empty string stands both for an empty value and for a refused read, so a test that
    // expects a refusal passes status and checks that instead.
    std::wstring Get(const wchar_t* tag, Status* status = nullptr) {
        wchar_t value[1024] = {};
        const Status result = camera_->SettingGet(tag, value, 1024);
        if (status != nullptr) *status = result;
        return result == STATUS_NO_ERROR ? std::wstring(value) : std::wstring();
    }
    std::wstring ErrorText() {
        wchar_t text[600] = {};
        camera_->DeviceErrorText(text, 600);
        return text;
    }
    // Reads back what the controller holds, as opposed to what the camera object has stored. Block
    // 0 is the configuration and block 1 the readout parameters. The word starts at 0, so that is
    // also the answer if the simulator writes nothing.
    uint32_t Written(int block, int index) const {
        uint32_t word = 0;
        sim_.WordGet(block, -1, index, &word);
        return word;
    }
    // Polls until the frame is there or the camera fails.
    Status WaitFrame(int* frames) {
        // The clock is manual, so the waiting has to move it. The limit is 20000 steps of 5 ms,
        // 100 simulated seconds; running into it returns STATUS_NO_ERROR with *frames still 0, so
        // a caller that cares must look at both.
        Status status = STATUS_NO_ERROR;
        for (int step = 0; step < 20000; ++step) {
            status = camera_->AcquisitionFramesAvailable(frames);
            if (status != STATUS_NO_ERROR || *frames > 0) break;
            // The step comes after the poll, so a frame that is already there costs no simulated
            // time. Small steps also keep time limits measurable to about 5 ms.
            sim_.ClockAdvance(5);
        }
        return status;
    }
    // One frame through lock, start, the DMA and the copy.
    std::vector<uint16_t> Acquire(Status* status) {
        // An empty vector means failure. After a failed start or wait the acquisition is left
        // locked, and the caller has to abort and end it, as the DMA fault test does.
        std::vector<uint16_t> frame;
        *status = camera_->AcquisitionBeginSequence(1);
        if (*status != STATUS_NO_ERROR) return frame;
        *status = camera_->AcquisitionStart();
        if (*status != STATUS_NO_ERROR) return frame;
        int frames = 0;
        *status = WaitFrame(&frames);
        if (*status != STATUS_NO_ERROR) return frame;
        int bytes = 0, x = 0, y = 0;
        // The size is asked while the acquisition is still set up; x and y are the binned
        // dimensions, so a 64 by 64 region binned 2 by 2 gives 32 by 32 pixels.
        camera_->AcquisitionGetSize(0, &bytes, &x, &y);
        camera_->AcquisitionStop();
        frame.resize(static_cast<size_t>(x) * static_cast<size_t>(y));
        uint32_t elapsed = 0;
        int copied = 0;
        *status = camera_->AcquisitionGetFrames(1, 0, frame.data(), &elapsed, &copied);
        // A missing copy would leave a buffer of zeros of the right size; clearing it makes both
        // the size check and PatternHolds fail.
        if (copied != 1) frame.clear();
        // Ending comes after the copy, because the frames are read out of the acquisition's own
        // buffer.
        camera_->AcquisitionEnd();
        return frame;
    }
    // Every pixel holds (frame + X + Y) mod 4096 for its first unbinned pixel.
    static bool PatternHolds(const std::vector<uint16_t>& frame, int columns, int x0, int y0, int bx, int by,
                             int number) {
        // Without this the loop would have nothing to compare and an empty frame would pass.
        if (frame.empty()) return false;
        for (size_t i = 0; i < frame.size(); ++i) {
            // The parameter columns is the binned width. With 32 columns, origin (10, 20) and 2 by
            // 2 binning, pixel 33 is column 1, row 1, and must hold 0 + 10 + 2 + 20 + 2 = 34 in
            // frame 0.
            const int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
            if (frame[i] != (number + x0 + c * bx + y0 + r * by) % 4096) return false;
        }
        return true;
    }

    // Declared first and so destroyed last: the driver and the camera both keep a pointer to it.
    ModuleResources resources_;
    std::unique_ptr<DriverSpectralPDCI> driver_;
    // Held as the base class so that Get, ErrorText, WaitFrame and Acquire serve both models; the
    // concrete pointer comes from Pdci or G4.
    std::unique_ptr<Camera> camera_;
};

// ---------------------------------------------------------------- G4

TEST_F(SpectralCameraTest, TheG4OpensOnModeZeroAndListsItsModes) {
    CameraSpectralPDCIG4* camera = G4();
    ASSERT_EQ(camera->CameraOpen(), STATUS_NO_ERROR) << ErrorText();
    // Neither start value is an expected result, so the checks below prove that the calls wrote
    // them.
    int count = 0, current = -2;
    EXPECT_EQ(camera->ModeGetCount(&count), STATUS_NO_ERROR);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(camera->ModeGetCurrent(&current), STATUS_NO_ERROR);
    EXPECT_EQ(current, 0);
    wchar_t label[64];
    ASSERT_EQ(camera->ModeGet(1, label, 64), STATUS_NO_ERROR);
    // The 40 in the label is word 10 of that mode's readout block, which is checked again below
    // once the mode is selected.
    EXPECT_EQ(std::wstring(label), L"DSI: 40 * 100ns, 1");
    EXPECT_EQ(camera->ModeGet(2, label, 64), STATUS_INVALID_PARAMETER);
    int width = 0, height = 0, depth = 0;
    camera->SensorGetParameters(&width, &height, &depth);
    EXPECT_EQ(width, 2048);
    EXPECT_EQ(height, 2048);
    // The depth is the highest pixel value, not a number of bits: 4095 is the top of the pattern's
    // modulo 4096.
    EXPECT_EQ(depth, 4095);
    // Selecting the current mode sends nothing; one past the last is refused.
    const size_t before = sim_.CallCount();
    EXPECT_EQ(camera->ModeSet(0), STATUS_NO_ERROR);
    EXPECT_EQ(sim_.CallCount(), before);
    EXPECT_EQ(camera->ModeSet(2), STATUS_INVALID_PARAMETER);
    ASSERT_EQ(camera->ModeSet(1), STATUS_NO_ERROR);
    EXPECT_EQ(camera->FormatStored()[10], 40u);
    EXPECT_EQ(camera->DialogCamera(nullptr), STATUS_NO_ERROR);
    // The G4 refuses both trigger modes that the camera with controller files accepts.
    EXPECT_EQ(camera->TriggerSet(0), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera->TriggerSet(2), STATUS_INVALID_PARAMETER);
}

TEST_F(SpectralCameraTest, TheModeSearchEndsAtTheFirstMissingMode) {
    // Three modes are 0, 1 and 2, so the search has to ask for mode 3 to learn that it is missing.
    ASSERT_EQ(sim_.ModesSet(3), 0);
    CameraSpectralPDCIG4* camera = G4();
    ASSERT_EQ(camera->CameraOpen(), STATUS_NO_ERROR);
    int count = 0;
    camera->ModeGetCount(&count);
    EXPECT_EQ(count, 3);
    // The check at open asks for mode 0, the search for modes 0 to 3; mode 4 never.
    size_t queries = 0;
    const std::string log = ByteLog();
    // In the log ">" marks a byte sent and "<" one received, in hexadecimal. The pattern is the
    // command with its echo and a first argument of 2; the mode number follows as four more bytes,
    // highest first. Leaving it out of the pattern counts the queries for all modes.
    for (size_t at = log.find(">56<56>00>00>00>02"); at != std::string::npos; at = log.find(">56<56>00>00>00>02", at + 1))
        ++queries;
    // One check at open plus the queries for modes 0, 1, 2 and 3.
    EXPECT_EQ(queries, 5u);
    EXPECT_EQ(log.find(">56<56>00>00>00>02>00>00>00>04"), std::string::npos);
}

TEST_F(SpectralCameraTest, ASingleModeControllerStillHasItsBlocksRead) {
    ASSERT_EQ(sim_.ModesSet(1), 0);
    // Set before the open and different from the usual 2048, so finding 512 in the stored blocks
    // shows that they were read from the controller even though there is just one mode.
    ASSERT_EQ(sim_.WordSet(1, 0, 1, 512), 0);
    ASSERT_EQ(sim_.WordSet(0, 0, 5, 512), 0);
    CameraSpectralPDCIG4* camera = G4();
    ASSERT_EQ(camera->CameraOpen(), STATUS_NO_ERROR);
    EXPECT_EQ(camera->FormatStored()[1], 512u);
    EXPECT_EQ(camera->ConfigurationStored()[5], 512u);
    int width = 0, height = 0, depth = 0;
    camera->SensorGetParameters(&width, &height, &depth);
    EXPECT_EQ(width, 512);
}

TEST_F(SpectralCameraTest, TheG4AcquiresAFrameWithThePatternIntact) {
    CameraSpectralPDCIG4* camera = G4();
    ASSERT_EQ(camera->CameraOpen(), STATUS_NO_ERROR);
    ASSERT_EQ(camera->ExposureTimeSet(0.25), STATUS_NO_ERROR);
    // Both corners belong to the region: 10 to 73 and 20 to 83 are 64 pixels each way, which the
    // binning turns into 32.
    ASSERT_EQ(camera->ROISet(10, 20, 73, 83), STATUS_NO_ERROR);
    ASSERT_EQ(camera->BinningSet(2, 2), STATUS_NO_ERROR);
    Status status = STATUS_NO_ERROR;
    const std::vector<uint16_t> frame = Acquire(&status);
    ASSERT_EQ(status, STATUS_NO_ERROR) << ErrorText();
    ASSERT_EQ(frame.size(), 32u * 32u);
    EXPECT_TRUE(PatternHolds(frame, 32, 10, 20, 2, 2, 0));
    // The exposure is sent in milliseconds, 0.25 s as 250.
    EXPECT_EQ(Written(1, 8), 250u);
    // Words 0, 1 and 3 describe a sensor line: 10 columns skipped, 32 binned columns read, and the
    // 1974 unbinned columns that remain to the right of the region.
    EXPECT_EQ(Written(1, 0), 10u);
    EXPECT_EQ(Written(1, 1), 32u);
    EXPECT_EQ(Written(1, 3), 2048u - 64u - 10u);
    // The second frame carries the next frame number.
    const std::vector<uint16_t> second = Acquire(&status);
    EXPECT_TRUE(PatternHolds(second, 32, 10, 20, 2, 2, 1));
}

TEST_F(SpectralCameraTest, TheG4TagsShowTheBlocksAsTheyWouldBeSent) {
    CameraSpectralPDCIG4* camera = G4();
    ASSERT_EQ(camera->CameraOpen(), STATUS_NO_ERROR);
    ASSERT_EQ(camera->TemperatureSetSetpoint(-100.0), STATUS_NO_ERROR);
    // The setpoint travels in tenths of a kelvin without the fraction: -100 °C is 173.15 K, which
    // gives 1731.
    EXPECT_EQ(Written(0, 14), 1731u);
    ASSERT_EQ(camera->ExposureTimeSet(0.25), STATUS_NO_ERROR);
    EXPECT_NE(Get(L"SIConfiguration").find(L"value14=1731;"), std::wstring::npos);
    EXPECT_NE(Get(L"SIReadoutParameter").find(L"value8=250;"), std::wstring::npos);
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(Get(L"SIReadoutParameter").rfind(L"value0=0;value1=2048;", 0), 0u);
    EXPECT_EQ(Get(L"SIBackplateTemperature"), L"25.05");
    EXPECT_EQ(Get(L"SIVacuumPressure"), L"0.003");
    struct Case {
        const wchar_t* tag;
        const wchar_t* value;
        Status set;
    };
    // A number that parses but is out of range, such as -1, is an invalid parameter; 99999999999
    // does not fit 32 bits and counts as a format error. The successful prescan of 5 is the one
    // whose effect is checked below.
    for (const Case& c : {Case{L"SIPrescanSerial", L"-1", STATUS_INVALID_PARAMETER},
                          Case{L"SIPrescanSerial", L"5", STATUS_NO_ERROR},
                          Case{L"SIPrescanParallel", L"99999999999", STATUS_INVALID_FORMAT},
                          Case{L"SIBaudRate", L"9600", STATUS_INVALID_PARAMETER},
                          Case{L"SIConfiguration", L"1", STATUS_INVALID_PARAMETER},
                          Case{L"SIUnknown", L"1", STATUS_INVALID_PARAMETER}}) {
        EXPECT_EQ(camera->SettingSet(c.tag, c.value), c.set) << c.tag;
    }
    Status status = STATUS_NO_ERROR;
    Get(L"SIBaudRate", &status);
    EXPECT_EQ(status, STATUS_INVALID_PARAMETER);
    // On the G4 this tag can be written but not read, so the value set above shows up only through
    // the readout block, as value0.
    Get(L"SIPrescanSerial", &status);
    EXPECT_EQ(status, STATUS_INVALID_PARAMETER);
    EXPECT_NE(Get(L"SIReadoutParameter").find(L"value0=5;"), std::wstring::npos);
    double temperature = 0;
    // Both flags start opposite to the expected result, so an untouched output fails.
    bool locked = false, hardware = true;
    ASSERT_EQ(camera->TemperatureGet(&temperature, &locked, &hardware), STATUS_NO_ERROR);
    // The rounding down of the setpoint comes back here: 173.1 K is -100.05 °C.
    EXPECT_NEAR(temperature, -100.05, 1e-9);
    EXPECT_TRUE(locked);
    EXPECT_FALSE(hardware);
}

TEST_F(SpectralCameraTest, AStalledReadoutDisconnectsTheG4UntilItIsReopened) {
    CameraSpectralPDCIG4* camera = G4();
    ASSERT_EQ(camera->CameraOpen(), STATUS_NO_ERROR);
    ASSERT_EQ(camera->ROISet(0, 0, 63, 63), STATUS_NO_ERROR);
    // The stall is armed after the open, so that only the readout meets it.
    sim_.DmaStallSet(1);
    ASSERT_EQ(camera->AcquisitionBeginSequence(1), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
    const uint64_t start = sim_.ClockMilliseconds();
    int frames = 0;
    EXPECT_EQ(WaitFrame(&frames), STATUS_DEVICE_ERROR);
    // Exposure 0.01 s: the watch gives up 2.01 s after the last progress.
    EXPECT_LT(sim_.ClockMilliseconds() - start, 2400u);
    EXPECT_EQ(camera->ErrorKind(), kSpectralDisconnected);
    EXPECT_EQ(ErrorText(), L"No communication with the camera! Please reopen the camera.");
    EXPECT_FALSE(camera->Connected());
    // From here on the connection is marked as lost. The count shows that the temperature query
    // fails without reaching the library.
    const size_t before = sim_.CallCount();
    double temperature = 0;
    bool locked = false, hardware = false;
    EXPECT_EQ(camera->TemperatureGet(&temperature, &locked, &hardware), STATUS_DEVICE_ERROR);
    EXPECT_EQ(camera->ErrorKind(), kSpectralDisconnected);
    // The abort's "O" is refused, yet the DMA engine is stopped before the buffer goes.
    EXPECT_EQ(camera->AcquisitionAbort(), STATUS_DEVICE_ERROR);
    // The single call since then is end_dma, made by the abort; neither the temperature query nor
    // the refused stop command added one.
    EXPECT_EQ(sim_.CallCount(), before + 1);
    EXPECT_EQ(CallsNamed("end_dma").size(), 1u);
    camera->AcquisitionEnd();
    sim_.DmaStallSet(0);
    // Removing the stall alone does not restore the connection; it takes a close and a new open to
    // clear the disconnected state.
    camera->CameraClose();
    ASSERT_EQ(camera->CameraOpen(), STATUS_NO_ERROR);
    EXPECT_EQ(camera->TemperatureGet(&temperature, &locked, &hardware), STATUS_NO_ERROR);
}

TEST_F(SpectralCameraTest, OpenFailuresReleaseTheInterruptHandler) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing: sim_ is a static
        // member.
        void (*arm)();
        Status status;
        uint16_t kind;
        const wchar_t* text;
    };
    // The first two rows fail while the handler is being installed, the last two after it, when
    // the controller does not answer intelligibly. An install code of 3 keeps its number as the
    // kind, while the unlisted 9 becomes kind 7. A controller at 57600 baud looks to a camera at
    // 19200 the same as a silent one, kind 11.
    const Case cases[] = {
        {"no IRQ", [] { sim_.FailNext("install_isr", 3, 1); }, STATUS_DEVICE_ERROR, 3, L"Cannot get IRQ number!"},
        {"odd code", [] { sim_.FailNext("install_isr", 9, 1); }, STATUS_DEVICE_ERROR, 7,
         L"Spectral Instruments undefined error!"},
        {"silence", [] { sim_.SilenceSet(1); }, STATUS_OPEN_FAILED, 11, nullptr},
        {"another baud", [] { sim_.ControllerBaudSet(57600); }, STATUS_OPEN_FAILED, 11, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset drops the previous row's fault and call log, so it has to come before arming
        // the new one.
        sim_.Reset();
        c.arm();
        CameraSpectralPDCIG4* camera = G4();
        EXPECT_EQ(camera->CameraOpen(), c.status);
        EXPECT_EQ(camera->ErrorKind(), c.kind);
        if (c.text != nullptr) {
            EXPECT_EQ(ErrorText(), c.text);
        }
        // Kinds 3 and 7 mean that the handler was never installed, so there is nothing to remove;
        // after the other failures the open has to give it back exactly once.
        EXPECT_EQ(CallsNamed("remove_isr").size(), c.kind == 3 || c.kind == 7 ? 0u : 1u);
        EXPECT_EQ(camera->State(), CAMERA_CLOSED);
    }
}

// ---------------------------------------------------------------- the camera with controller files

TEST_F(SpectralCameraTest, ControllerFilesConfigureTheCamera) {
    CameraSpectralPDCI* camera = Pdci();
    ASSERT_EQ(camera->CameraOpen(), STATUS_NO_ERROR) << ErrorText();
    EXPECT_EQ(CallsNamed("sendfile").size(), 1u);
    EXPECT_EQ(Get(L"SISpeedModeCount"), L"2");
    // The label is built from the set file: 500000 as 500 kHz, then the attenuation of 3.
    EXPECT_EQ(Get(L"SISpeedMode1"), L"500 kHz, 3");
    EXPECT_EQ(Get(L"SISpeedMode0"), L"1000 kHz, 0");
    EXPECT_EQ(Get(L"SIDigitalPortCount"), L"2");
    EXPECT_EQ(Get(L"SIADCPortCount"), L"2");
    EXPECT_EQ(Get(L"SIMultiplePorts"), L"1");
    EXPECT_EQ(Get(L"SIWindowHeater"), L"1");
    EXPECT_EQ(Get(L"SITriggerType"), L"1");
    EXPECT_EQ(Get(L"SINumberOfPorts"), L"1");
    EXPECT_EQ(Get(L"SIRegisterSerialSize"), L"2048");
    struct Case {
        const wchar_t* tag;
        const wchar_t* value;
        Status set;
    };
    // The rows cover both sides of the limits: a third digital or ADC offset is refused because
    // the str file yields two ports of each kind, 4095 is the largest shift delay, and speed mode
    // 2 is one past the last. The accepted values are looked up in the controller further down, so
    // changing one here means changing it there.
    for (const Case& c : {Case{L"SIDigitalOffset3", L"5", STATUS_INVALID_PARAMETER},
                          Case{L"SIDigitalOffset2", L"-5", STATUS_NO_ERROR},
                          Case{L"SIDigitalOffset1", L"-32769", STATUS_INVALID_PARAMETER},
                          Case{L"SIADCOffset2", L"65535", STATUS_NO_ERROR},
                          Case{L"SIADCOffset3", L"1", STATUS_INVALID_PARAMETER},
                          Case{L"SIPrescanSerial", L"-1", STATUS_INVALID_PARAMETER},
                          Case{L"SIParallelShiftDelay", L"4096", STATUS_INVALID_PARAMETER},
                          Case{L"SIParallelShiftDelay", L"4095", STATUS_NO_ERROR},
                          Case{L"SIShutterCloseDelay", L"0", STATUS_INVALID_PARAMETER},
                          Case{L"SITriggerPole", L"2", STATUS_INVALID_PARAMETER},
                          Case{L"SITriggerPole", L"1", STATUS_NO_ERROR},
                          Case{L"SIBaudRate", L"9600", STATUS_INVALID_PARAMETER},
                          Case{L"SISpeedMode", L"2", STATUS_INVALID_PARAMETER},
                          Case{L"SISpeedMode", L"1", STATUS_NO_ERROR},
                          Case{L"SIReadoutSpare17", L"77", STATUS_NO_ERROR},
                          Case{L"SIConfigurationSpare31", L"99", STATUS_NO_ERROR},
                          Case{L"SIMPP", L"0", STATUS_NO_ERROR},
                          Case{L"SIContinuousClearDisabled", L"1", STATUS_NO_ERROR},
                          Case{L"SIMPP", L"x", STATUS_INVALID_FORMAT}}) {
        EXPECT_EQ(camera->SettingSet(c.tag, c.value), c.set) << c.tag << " " << c.value;
    }
    Status status = STATUS_NO_ERROR;
    Get(L"SIBaudRate", &status);
    EXPECT_EQ(status, STATUS_INVALID_PARAMETER);
    Get(L"SISpeedMode7", &status);
    EXPECT_EQ(status, STATUS_INVALID_PARAMETER);
    ASSERT_EQ(camera->ExposureTimeSet(0.25), STATUS_NO_ERROR);
    ASSERT_EQ(camera->ROISet(0, 0, 31, 31), STATUS_NO_ERROR);
    // A sequence of two frames is refused, but only after the blocks have gone out. That lets the
    // test inspect them without an acquisition to end afterwards.
    EXPECT_EQ(camera->AcquisitionBeginSequence(2), STATUS_INVALID_PARAMETER);
    // Both blocks were written first.
    EXPECT_EQ(Written(1, 8), 250u);
    // Selecting speed mode 1 puts its sample time and its attenuation into words 10 and 11.
    EXPECT_EQ(Written(1, 10), 40u);
    EXPECT_EQ(Written(1, 11), 3u);
    // Offsets count from 1 and the words from the str file's first entry: digital offset 2 lands
    // in word 13, ADC offset 2 in word 29. The negative value is sent as its 32-bit two's
    // complement, 4294967291.
    EXPECT_EQ(Written(1, 13), static_cast<uint32_t>(-5));
    EXPECT_EQ(Written(1, 29), 65535u);
    EXPECT_EQ(Written(1, 17), 77u);
    EXPECT_EQ(Written(1, 9), 0u);
    EXPECT_EQ(Written(0, 16), 0u);
    EXPECT_EQ(Written(0, 9), 4095u);
    EXPECT_EQ(Written(0, 21), 1u);
    EXPECT_EQ(Written(0, 31), 99u);
}

TEST_F(SpectralCameraTest, TheStartCommandFollowsTriggerAndShutter) {
    CameraSpectralPDCI* camera = Pdci();
    ASSERT_EQ(camera->CameraOpen(), STATUS_NO_ERROR);
    ASSERT_EQ(camera->ROISet(0, 0, 15, 15), STATUS_NO_ERROR);
    struct Case {
        int trigger, shutter;
        const char* letter;
    };
    // The letters are ASCII codes: "D" for the internal start with shutter setting 0, "E" with
    // setting 4, and "U" for trigger 2, where the shutter setting makes no difference.
    for (const Case& c : {Case{0, 0, ">44"}, Case{0, 4, ">45"}, Case{2, 0, ">55"}, Case{2, 4, ">55"}}) {
        ASSERT_EQ(camera->TriggerSet(c.trigger), STATUS_NO_ERROR);
        ASSERT_EQ(camera->ShutterSet(c.shutter), STATUS_NO_ERROR);
        ASSERT_EQ(camera->AcquisitionBeginSequence(1), STATUS_NO_ERROR);
        // Beginning the sequence talks to the controller too; clearing the log after it makes the
        // start command the first entry, three characters long.
        sim_.ByteLogClear();
        ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
        EXPECT_EQ(ByteLog().substr(0, 3), c.letter) << c.trigger << "/" << c.shutter;
        // Ends the row's acquisition so that the next row can change trigger and shutter again.
        EXPECT_EQ(camera->AcquisitionAbort(), STATUS_NO_ERROR);
        camera->AcquisitionEnd();
    }
    EXPECT_EQ(camera->TriggerSet(1), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera->ShutterSet(1), STATUS_INVALID_PARAMETER);
}

TEST_F(SpectralCameraTest, TheCameraWithFilesAcquiresAFrame) {
    CameraSpectralPDCI* camera = Pdci();
    ASSERT_EQ(camera->CameraOpen(), STATUS_NO_ERROR);
    ASSERT_EQ(camera->ROISet(4, 6, 35, 37), STATUS_NO_ERROR);
    // Unequal binning tells the axes apart: 32 columns stay 32 and 32 rows become 16. Pixel 32,
    // the first of the second row, must hold 4 + 6 + 2 = 12.
    ASSERT_EQ(camera->BinningSet(1, 2), STATUS_NO_ERROR);
    Status status = STATUS_NO_ERROR;
    const std::vector<uint16_t> frame = Acquire(&status);
    ASSERT_EQ(status, STATUS_NO_ERROR) << ErrorText();
    ASSERT_EQ(frame.size(), 32u * 16u);
    EXPECT_TRUE(PatternHolds(frame, 32, 4, 6, 1, 2, 0));
}

TEST_F(SpectralCameraTest, DmaFaultsEndInTheirKinds) {
    struct Case {
        const char* name;
        void (*arm)();
        uint16_t kind;
    };
    // A stall is a plain timeout for this camera, whereas the G4 reports the same fault as a lost
    // connection.
    const Case cases[] = {
        {"stall", [] { sim_.DmaStallSet(1); }, kSpectralTimeout},
        {"overflow", [] { sim_.DmaOverflowSet(1); }, kSpectralFifoOverflow},
        {"readout status", [] { sim_.ReadoutStatusErrorSet(5); }, kSpectralReadoutStatus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim_.Reset();
        CameraSpectralPDCI* camera = Pdci();
        ASSERT_EQ(camera->CameraOpen(), STATUS_NO_ERROR);
        ASSERT_EQ(camera->ROISet(0, 0, 63, 63), STATUS_NO_ERROR);
        c.arm();
        Status status = STATUS_NO_ERROR;
        // The returned frame is of no interest. Acquire stops at the failed wait and leaves the
        // acquisition locked, which is why the abort and the end follow below.
        Acquire(&status);
        EXPECT_EQ(status, STATUS_DEVICE_ERROR);
        EXPECT_EQ(camera->ErrorKind(), c.kind);
        camera->AcquisitionAbort();
        camera->AcquisitionEnd();
    }
}

TEST_F(SpectralCameraTest, MissingControllerFilesAndKeysNameTheFile) {
    // Two speeds are announced but the second has no attenuation, so the file is found and the key
    // is not.
    Write("no-attenuation.set",
          "[Readout Speed Info]\r\nReadout Speeds Available=2\r\nReadout Speed 0=1000000\r\nDSI Sample Time 0=10\r\n"
          "Attenuation 0=0\r\nReadout Speed 1=500000\r\nDSI Sample Time 1=40\r\n");
    Write("no-speeds.set", "[Readout Speed Info]\r\nReadout Speeds Available=0\r\n");
    Write("short.str", "[Configuration]\r\nConfiguration Parameter 17=Multiple Ports\r\n");
    struct Case {
        const char* set;
        const char* str;
        Status status;
        uint16_t kind;
        const char* named;
        size_t removes;
    };
    // The last column tells when the fault is noticed: an absent set or str file before the
    // interrupt handler is installed, a missing key after it, so that the handler must be removed.
    // A missing key has the same error kind as a missing file, and the text names the file in both
    // cases.
    const Case cases[] = {
        {"absent.set", "camera.str", STATUS_DEVICE_ERROR, kSpectralSetFileNotFound, "absent.set", 0},
        {"camera.set", "absent.str", STATUS_DEVICE_ERROR, kSpectralStrFileNotFound, "absent.str", 0},
        {"no-attenuation.set", "camera.str", STATUS_DEVICE_ERROR, kSpectralSetFileNotFound, "no-attenuation.set", 1},
        {"camera.set", "short.str", STATUS_DEVICE_ERROR, kSpectralStrFileNotFound, "short.str", 1},
        // No speed to read out with: refused, and the handler given back.
        {"no-speeds.set", "camera.str", STATUS_INVALID_PARAMETER, 0, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set + std::string("/") + c.str);
        sim_.Reset();
        CameraSpectralPDCI* camera = Pdci(c.set, c.str);
        EXPECT_EQ(camera->CameraOpen(), c.status);
        EXPECT_EQ(camera->ErrorKind(), c.kind);
        if (c.named != nullptr) {
            const std::wstring text = ErrorText();
            EXPECT_EQ(text.rfind(c.kind == kSpectralSetFileNotFound ? L"Cannot find the set file (" : L"Cannot find the str file (", 0), 0u) << std::string(text.begin(), text.end());
            // The names are plain ASCII, so widening them character by character is enough.
            // Including the closing ")!" pins the name to the end of the reported path.
            EXPECT_NE(text.find(std::wstring(c.named, c.named + std::strlen(c.named)) + L")!"), std::wstring::npos);
        }
        EXPECT_EQ(CallsNamed("remove_isr").size(), c.removes);
        EXPECT_EQ(camera->State(), CAMERA_CLOSED);
    }
    // A missing bin file is found before the download.
    std::filesystem::remove(dir_ / "camera.bin");
    sim_.Reset();
    CameraSpectralPDCI* camera = Pdci();
    EXPECT_EQ(camera->CameraOpen(), STATUS_DEVICE_ERROR);
    EXPECT_EQ(camera->ErrorKind(), kSpectralBinFileNotFound);
    EXPECT_EQ(CallsNamed("sendfile").size(), 0u);
    EXPECT_EQ(CallsNamed("remove_isr").size(), 1u);
}

TEST_F(SpectralCameraTest, SplitRegistersDoubleTheSensorAndBinningStaysInside) {
    // The words must be in place before the open, which derives the sensor size from them: two
    // halves of 1024 make a width of 2048, while the 100 rows are not doubled.
    ASSERT_EQ(sim_.WordSet(0, 0, 4, 1), 0);     // serial split
    ASSERT_EQ(sim_.WordSet(1, 0, 1, 1024), 0);  // serial length
    ASSERT_EQ(sim_.WordSet(1, 0, 5, 100), 0);   // parallel length
    CameraSpectralPDCI* camera = Pdci();
    ASSERT_EQ(camera->CameraOpen(), STATUS_NO_ERROR);
    int width = 0, height = 0, depth = 0;
    camera->SensorGetParameters(&width, &height, &depth);
    EXPECT_EQ(width, 2048);
    EXPECT_EQ(height, 100);
    camera->ROIClear();
    bool valid = true;
    // With the serial register split, horizontal binning is limited by one half, 1024, and not by
    // the full width of 2048.
    camera->BinningXAvailable(1025, &valid);
    EXPECT_FALSE(valid);
    camera->BinningXAvailable(1024, &valid);
    EXPECT_TRUE(valid);
    // Rows are checked against the parallel length.
    camera->BinningYAvailable(101, &valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(camera->BinningSet(1, 101), STATUS_INVALID_PARAMETER);
    // The split sends half the width on each port.
    ASSERT_EQ(camera->AcquisitionBeginSequence(1), STATUS_NO_ERROR);
    // The full width of 2048 is halved to 1024 per port, which uses up the whole serial length and
    // leaves 0 columns for word 3.
    EXPECT_EQ(Written(1, 1), 1024u);
    EXPECT_EQ(Written(1, 3), 0u);
    camera->AcquisitionEnd();
}

TEST_F(SpectralCameraTest, CloseEndsWhateverRunsAndGivesTheHandlerBackOnce) {
    struct Case {
        const char* name;
        bool lock, start;
        size_t stops;  // "O" sent
    };
    for (const Case& c : {Case{"open", false, false, 0}, Case{"locked", true, false, 0},
                          Case{"running", true, true, 1}}) {
        SCOPED_TRACE(c.name);
        sim_.Reset();
        CameraSpectralPDCIG4* camera = G4();
        ASSERT_EQ(camera->CameraOpen(), STATUS_NO_ERROR);
        ASSERT_EQ(camera->ROISet(0, 0, 15, 15), STATUS_NO_ERROR);
        if (c.lock) {
            ASSERT_EQ(camera->AcquisitionBeginSequence(1), STATUS_NO_ERROR);
        }
        if (c.start) {
            ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
        }
        // Cleared last, so that a stop command found below can come only from the close.
        sim_.ByteLogClear();
        camera->CameraClose();
        EXPECT_EQ(camera->State(), CAMERA_CLOSED);
        EXPECT_EQ(ByteLog().find(">4F") != std::string::npos ? 1u : 0u, c.stops);
        EXPECT_EQ(CallsNamed("remove_isr").size(), 1u);
        EXPECT_FALSE(camera->Connected());
        // A second close must do nothing; a second removal would show in the count.
        camera->CameraClose();
        EXPECT_EQ(CallsNamed("remove_isr").size(), 1u);
    }
}

// ---------------------------------------------------------------- through the session

TEST_F(SpectralCameraTest, SaveAndRestoreReopenTheSameModelWithItsSettings) {
    // The ampersand has to be escaped in the saved document, so this name tests both the writing
    // and the reading back of a file path.
    Write("a&b.str", kStrFile);
    struct Case {
        std::wstring open;
        const wchar_t* element;
    };
    // Both strings start with the same name; the number of fields after it selects the model,
    // three files and a baud rate or the baud rate alone. The element in the document is what
    // distinguishes them when it is opened again.
    const Case cases[] = {
        {L"SpectralInstrumentsPDCI," + Path("camera.bin") + L"," + Path("camera.set") + L"," + Path("a&b.str") +
             L",19200",
         L"<SpectralInstrumentsPDCI>"},
        {L"SpectralInstrumentsPDCI,19200", L"<SpectralInstrumentsPDCIG4>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.open.begin(), c.open.end()));
        sim_.Reset();
        std::wstring document;
        {
            // The inner scope ends this session, and with it the camera, before the second session
            // opens the same board.
            Session session(nullptr, nullptr);
            Camera* camera = nullptr;
            ASSERT_EQ(session.CameraOpenFromString(c.open.c_str(), &camera), STATUS_NO_ERROR)
                << std::wstring(session.DetailMessage()).size();
            ASSERT_EQ(camera->ExposureTimeSet(0.5), STATUS_NO_ERROR);
            ASSERT_EQ(camera->ShutterSet(4), STATUS_NO_ERROR);
            // These three statuses are not checked, as the same lines run for both models.
            // Whatever took effect ends up in the document and is compared after the reopening.
            camera->SettingSet(L"SISpeedMode", L"1");
            camera->SettingSet(L"SIShutterControlOutput", L"0");
            camera->ModeSet(1);
            wchar_t* text = nullptr;
            ASSERT_EQ(camera->SettingsGet(&text), STATUS_NO_ERROR);
            document = text;
            // The text belongs to the caller and is given back through GuardedBuffer, after the
            // copy into document.
            GuardedBuffer::Release(text);
        }
        EXPECT_NE(document.find(c.element), std::wstring::npos);
        EXPECT_EQ(document.find(L"a&b"), std::wstring::npos);
        Session session(nullptr, nullptr);
        Camera* camera = nullptr;
        ASSERT_EQ(session.CameraOpenFromDocument(document.c_str(), &camera), STATUS_NO_ERROR);
        ASSERT_NE(camera, nullptr);
        double exposure = 0;
        camera->ExposureTimeGet(&exposure);
        EXPECT_DOUBLE_EQ(exposure, 0.5);
        wchar_t* again = nullptr;
        ASSERT_EQ(camera->SettingsGet(&again), STATUS_NO_ERROR);
        // Comparing the whole text covers all the settings the document holds, not just the
        // exposure read above.
        EXPECT_EQ(std::wstring(again), document);
        GuardedBuffer::Release(again);
    }
}

}  // namespace
}  // namespace zyra::test
