// The Sensicam wrapper and camera against the simulated board library: board
// counting, the open's checks and what a failure leaves, what SET_COC is
// given for each setting, the tags, frames of every kind and the document.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SensicamFixture.h"
#include "DialogFixture.h"
#include "HelpInstalled.h"
#include "dialogs/ResourceIds.h"
#include "backends/CaptureRecords.h"
#include "backends/sensicam/DialogCameraCookePCOSensicamIds.h"
#include "backends/ZyrashScript.h"
#include "backends/sensicam/CameraCookePCOSensicam.h"
#include "backends/sensicam/DriverCookePCOSensicam.h"
#include "backends/sensicam/DriverCookePCOSensicamDebug.h"
#include "core/GuardedBuffer.h"
#include "core/ModuleResources.h"
#include "session/Session.h"

namespace zyra::test {
namespace {

// Characters from 128 up become a question mark, so the result is plain ASCII for messages and
// comparisons.
std::string Narrow(const wchar_t* text) {
    std::string narrow;
    for (; *text != 0; ++text) narrow += static_cast<char>(*text < 128 ? *text : '?');
    return narrow;
}

// Owns one wrapper and at most one camera on it. The camera keeps a bare pointer to the wrapper,
// so a test that replaces driver_ must call Close first.
class SensicamCameraTest : public SensicamFixture {
protected:
    void TearDown() override {
        Close();
        driver_.reset();
        SensicamFixture::TearDown();
    }

    // A refused camera stays in camera_, so that its status and device error texts can still be
    // asked for. A second Open overwrites the pointer, so Close has to come between. The wrapper
    // is made only when there is none and is reused otherwise.
    Status Open(const wchar_t* identifier = L"0") {
        if (driver_ == nullptr) {
            driver_ = std::make_unique<DriverCookePCOSensicam>(&resources_);
            EXPECT_TRUE(driver_->Open());
        }
        camera_ = new CameraCookePCOSensicam(&resources_, driver_.get(), identifier);
        const Status status = camera_->CameraOpen();
        if (status == STATUS_NO_ERROR) driver_->ReferenceIncrement();
        return status;
    }
    void Close() {
        // Clearing the pointer and testing it here lets a test close its camera itself and
        // TearDown call this again.
        if (camera_ == nullptr) return;
        camera_->CameraClose();
        delete camera_;
        camera_ = nullptr;
    }
    std::string Text(Status status) {
        wchar_t text[1024];
        camera_->GetStatusText(status, text, 1024);
        return Narrow(text);
    }
    // The tag's answer, with `input` in the value buffer; the status into *status.
    std::wstring Get(const wchar_t* tag, const wchar_t* input = L"", Status* status = nullptr) {
        // The buffer carries both question and answer. The tags ending in Name read a number from
        // it: an entry's index gives that entry, while 5000 brings the whole list.
        wchar_t value[512];
        std::wcsncpy(value, input, 511);
        // wcsncpy leaves no terminator when the input fills the room, so the last element is set
        // by hand.
        value[511] = 0;
        const Status result = camera_->SettingGet(tag, value, 512);
        if (status != nullptr) *status = result;
        // A refusal and an empty answer both come back as an empty string; pass a status to tell
        // them apart.
        return result == STATUS_NO_ERROR ? std::wstring(value) : std::wstring();
    }
    // Polls until `wanted` frames are available, moving the clock on.
    int WaitFrames(int wanted, Status* status) {
        int frames = 0;
        // The clock moves by 5 after each poll that falls short, 10000 at most. Running out is not
        // an error: the count is then below the wanted number with a good status, so callers have
        // to check both. The count may also be higher than wanted.
        for (int step = 0; step < 2000; ++step) {
            *status = camera_->AcquisitionFramesAvailable(&frames);
            if (*status != STATUS_NO_ERROR || frames >= wanted) break;
            sim_.ClockAdvance(5);
        }
        return frames;
    }
    std::string LastSetCoc() {
        const std::vector<std::string> calls = CallsNamed("SET_COC");
        return calls.empty() ? std::string() : calls.back();
    }

    ModuleResources resources_;
    std::unique_ptr<DriverCookePCOSensicam> driver_;
    CameraCookePCOSensicam* camera_ = nullptr;
};

TEST_F(SensicamFixture, BoardsAreCountedAndNamed) {
    for (int boards : {0, 1, 3}) {
        SCOPED_TRACE(boards);
        ASSERT_EQ(sim_.BoardsSet(boards, 3, 2), 0);
        ModuleResources resources;
        DriverCookePCOSensicam driver(&resources);
        ASSERT_TRUE(driver.Open());
        EXPECT_EQ(driver.CameraCountGet(), boards);
        wchar_t name[64] = {};
        for (int i = 0; i < boards; ++i) {
            ASSERT_TRUE(driver.CameraNameGet(i, name, 64));
            EXPECT_EQ(std::wstring(name), L"CookePCOSensicam," + std::to_wstring(i));
        }
        // Indices run from 0 to boards - 1, so the count itself is the first that must be refused.
        // With no boards that is index 0.
        EXPECT_FALSE(driver.CameraNameGet(boards, name, 64));
        driver.MessageGet(name, 64);
        EXPECT_EQ(std::wstring(name), L"The requested camera is not available.");
        // Counting leaves every board free for a camera to take.
        EXPECT_EQ(CallsNamed("SET_INIT(1)").size(), CallsNamed("SET_INIT(0)").size());
    }
}

TEST_F(SensicamFixture, LibraryWithoutAnEntryPointIsRefused) {
    // The registry now leads to a library without GET_COCTIME. Opening the wrapper has to fail and
    // name the function, not leave the gap to be met at its first use.
    RegistryWrite(std::filesystem::path(SENSICAM_SIMULATOR_MISSING_PATH).parent_path().string());
    ModuleResources resources;
    DriverCookePCOSensicam driver(&resources);
    EXPECT_FALSE(driver.Open());
    wchar_t text[256];
    driver.MessageGet(text, 256);
    EXPECT_EQ(std::wstring(text), L"Cannot locate function GET_COCTIME. The driver is not compatible with ZYRA!");
}

TEST_F(SensicamCameraTest, OpenReadsTheSensorAndRefusesWhatItCannotServe) {
    struct Case {
        int ccdType, cameraType;
        const char* inject;
        Status status;
        int width, height;
    };
    // Two kinds of refusal are told apart: codes the library reports but the camera does not serve
    // end in STATUS_OPEN_FAILED, while a failing library call ends in STATUS_DEVICE_ERROR and
    // keeps the library's text.
    const Case cases[] = {
        {3, 2, nullptr, STATUS_NO_ERROR, 1280, 1024}, {32, 8, nullptr, STATUS_NO_ERROR, 1024, 1002},
        {34, 1, nullptr, STATUS_NO_ERROR, 512, 512},  {6, 2, nullptr, STATUS_OPEN_FAILED, 0, 0},
        {3, 5, nullptr, STATUS_OPEN_FAILED, 0, 0},    {3, 2, "GET_CAMERA_CCD", STATUS_DEVICE_ERROR, 0, 0},
        {3, 2, "GET_CAMERA_TYP", STATUS_DEVICE_ERROR, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ccdType << "/" << c.cameraType << " " << (c.inject ? c.inject : ""));
        sim_.Reset();
        ASSERT_EQ(sim_.BoardsSet(1, c.ccdType, c.cameraType), 0);
        // The next Open then builds a new wrapper, which counts the boards just set. The old
        // camera was closed at the end of the previous pass.
        driver_.reset();
        if (c.inject != nullptr) {
            ASSERT_EQ(sim_.FailNext(c.inject, SENSICAM_TIMEOUT, 1), 0);
        }
        const Status status = Open();
        EXPECT_EQ(status, c.status) << Text(status);
        if (status == STATUS_NO_ERROR) {
            int w = 0, h = 0, depth = 0;
            camera_->SensorGetParameters(&w, &h, &depth);
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
            // The depth is given as the largest pixel value, 2^12 - 1, not as a number of bits.
            EXPECT_EQ(depth, 4095);
        } else {
            // A refused open leaves the board free.
            EXPECT_EQ(CallsNamed("SET_INIT(1)").size(), CallsNamed("SET_INIT(0)").size());
            if (status == STATUS_DEVICE_ERROR) {
                wchar_t text[128];
                camera_->DeviceErrorText(text, 128);
                EXPECT_EQ(Narrow(text), "Timeout");
            }
        }
        // The camera has to go before the next pass resets the wrapper it points to.
        Close();
    }
}

TEST_F(SensicamCameraTest, BoardsOpenSideBySideAndNameThemselves) {
    ASSERT_EQ(sim_.BoardsSet(2, 3, 2), 0);
    Session session(nullptr, nullptr);
    Camera* first = nullptr;
    Camera* second = nullptr;
    ASSERT_EQ(session.CameraOpenFromString(L"CookePCOSensicam,0", &first), STATUS_NO_ERROR);
    ASSERT_EQ(session.CameraOpenFromString(L"CookePCOSensicam,1", &second), STATUS_NO_ERROR);
    EXPECT_NE(first, second);
    wchar_t name[64];
    second->CameraGetName(name, 64);
    // The second camera answers with its own number, so the identifier after the comma reached it
    // and the two do not share one name.
    EXPECT_EQ(std::wstring(name), L"CookePCOSensicam,1");
}

TEST_F(SensicamCameraTest, SetCocCarriesTheRegionModeAndTable) {
    // One row is a sensor and camera type, the settings and the call they must produce. Regions
    // are passed as blocks of 32 pixels counted from 1: x from 64 starts at block 3, and x up to
    // 100 ends at block 4, which covers pixels 96 to 127. The 1002 rows of type 32 hold 31 whole
    // blocks.
    struct Case {
        int ccdType, cameraType, trigger, frameMode, signal, gain, edge;
        int x1, x2;
        const char* expected;
    };
    // Exposure 0.05 s, delay 0.002 s, set point -12.
    const Case cases[] = {
        {3, 2, 0, 0, 0, 0, 0, 0, 1279, "SET_COC(0, 0, 1, 40, 1, 32, 1, 1, \"2,50,-1,-1,pt-12\")"},
        {3, 2, 0, 0, 0, 0, 0, 0, 100, "SET_COC(0, 0, 1, 4, 1, 32, 1, 1, \"2,50,-1,-1,pt-12\")"},
        {3, 2, 0, 1, 1, 1, 0, 0, 1279, "SET_COC(196864, 0, 1, 40, 1, 32, 1, 1, \"0,50,-1,-1,pt-12\")"},
        {3, 7, 2, 0, 0, 2, 1, 64, 1279, "SET_COC(768, 2, 3, 40, 1, 32, 1, 1, \"2,50,-1,-1,pt-12\")"},
        {3, 8, 3, 0, 0, 0, 0, 0, 1279, "SET_COC(0, 256, 1, 40, 1, 32, 1, 1, \"2,50,-1,-1,pt-12\")"},
        {17, 1, 0, 0, 1, 1, 0, 0, 1375, "SET_COC(131329, 0, 1, 43, 1, 32, 1, 1, \"20,500,-1,-1,pt-12\")"},
        {32, 8, 0, 0, 0, 0, 0, 0, 1023, "SET_COC(0, 0, 1, 32, 1, 31, 1, 1, \"2,50,-1,-1,pt-12,mg4\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        sim_.Reset();
        ASSERT_EQ(sim_.BoardsSet(1, c.ccdType, c.cameraType), 0);
        driver_.reset();
        ASSERT_EQ(Open(), STATUS_NO_ERROR);
        int w = 0, h = 0, depth = 0;
        camera_->SensorGetParameters(&w, &h, &depth);
        // The height comes from the opened sensor, so each row of the table varies only the
        // columns.
        ASSERT_EQ(camera_->ROISet(c.x1, 0, c.x2, h - 1), STATUS_NO_ERROR);
        // Exposure and delay reach the table as whole numbers, 50 and 2 in milliseconds. The row
        // with sensor type 17 expects 500 and 20 for the same times, which is a unit of 0.1 ms.
        // With frame mode 1 the delay is sent as 0.
        ASSERT_EQ(camera_->ExposureTimeSet(0.05), STATUS_NO_ERROR);
        ASSERT_EQ(camera_->SettingSet(L"CookePCODelay", L"0.002"), STATUS_NO_ERROR);
        ASSERT_EQ(camera_->TemperatureSetSetpoint(-12), STATUS_NO_ERROR);
        // The trigger mode goes first because it decides which of the following settings are
        // offered; mode 2 also takes the signal output back to 0.
        ASSERT_EQ(camera_->TriggerSet(c.trigger), STATUS_NO_ERROR);
        if (c.trigger != 2) {
            ASSERT_EQ(camera_->SettingSet(L"CookePCOFrameModeCurrent", std::to_wstring(c.frameMode).c_str()),
                      STATUS_NO_ERROR);
        }
        // Signal output, frame mode and gain share the first argument. In the row with all three
        // at 1 it is 131072 + 65536 + 256 = 196864.
        if (c.signal != 0) {
            ASSERT_EQ(camera_->SettingSet(L"CookePCOSignalOutputCurrent", L"1"), STATUS_NO_ERROR);
        }
        // Without a trigger mode there are no edges to choose from, so the setting is left alone.
        if (c.trigger != 0) {
            ASSERT_EQ(camera_->SettingSet(L"CookePCOTriggerEdgeCurrent", std::to_wstring(c.edge).c_str()),
                      STATUS_NO_ERROR);
        }
        if (c.ccdType == 32) {
            // The setting counts from 0 and the table from 1, so index 3 appears as mg4.
            ASSERT_EQ(camera_->SettingSet(L"CookePCOEMGainCurrent", L"3"), STATUS_NO_ERROR);
        }
        ASSERT_EQ(camera_->GainSet(c.gain), STATUS_NO_ERROR);
        const Status status = camera_->AcquisitionBeginSequence(2);
        ASSERT_EQ(status, STATUS_NO_ERROR) << Text(status);
        // The log writes a call with its result, hence the added zero.
        EXPECT_EQ(LastSetCoc(), std::string(c.expected) + " = 0");
        camera_->AcquisitionEnd();
        Close();
    }
}

TEST_F(SensicamCameraTest, SettingsAnswerAndRefuseAsTheCameraAllows) {
    ASSERT_EQ(sim_.BoardsSet(1, 32, 2), 0);
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    EXPECT_EQ(Get(L"CookePCOEMGainName", L"5000"), L"0:2;1:5;2:10;3:20;4:50;5:100;6:200;7:500;8:1000");
    EXPECT_EQ(Get(L"CookePCOFrameModeName", L"5000"), L"0:Sequential;1:Simultaneous");
    // With an index in the buffer the same tag gives one bare name, without the number before it.
    EXPECT_EQ(Get(L"CookePCOEMGainName", L"4"), L"50");
    EXPECT_EQ(Get(L"CookePCOTriggerEdgeCount"), L"0");
    EXPECT_EQ(Get(L"CookePCODelay"), L"0.000");

    // Trigger mode 2 takes the signal output back to busy and offers no frame mode.
    ASSERT_EQ(camera_->SettingSet(L"CookePCOSignalOutputCurrent", L"1"), STATUS_NO_ERROR);
    // The order matters: the signal output was accepted as 1 just before, so the 0 read next can
    // only come from this change.
    ASSERT_EQ(camera_->TriggerSet(2), STATUS_NO_ERROR);
    EXPECT_EQ(Get(L"CookePCOSignalOutputCurrent"), L"0");
    Status status = STATUS_NO_ERROR;
    Get(L"CookePCOFrameModeCurrent", L"", &status);
    EXPECT_EQ(status, STATUS_INVALID_OPERATION);
    EXPECT_EQ(Get(L"CookePCOTriggerEdgeName", L"5000"), L"0:Rising;1:Falling");

    struct Refusal {
        const wchar_t* tag;
        const wchar_t* value;
        Status status;
        const char* text;
    };
    // The camera is still in trigger mode 2 here, which is why a signal output of 1 is refused
    // although it was accepted above. The Count tag is refused because it can be read but not set.
    const Refusal refusals[] = {
        {L"CookePCODelay", L"1000.5", STATUS_INVALID_PARAMETER, "The delay should be less than 1000s."},
        {L"CookePCODelay", L"soon", STATUS_INVALID_PARAMETER, "Cannot convert soon to double."},
        {L"CookePCOEMGainCurrent", L"9", STATUS_INVALID_PARAMETER, "The valid EM gain modes are between 0 and 8."},
        {L"CookePCOSignalOutputCurrent", L"1", STATUS_INVALID_PARAMETER,
         "The valid signal output mode should be 0 (busy)."},
        {L"CookePCOEMGainCount", L"3", STATUS_INVALID_PARAMETER, "\"CookePCOEMGainCount\" is not a valid tag value."},
        {L"CookePCOColour", L"1", STATUS_INVALID_PARAMETER, "\"CookePCOColour\" is not a valid tag value."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(Narrow(r.tag));
        const Status refused = camera_->SettingSet(r.tag, r.value);
        EXPECT_EQ(refused, r.status);
        // Only a part of the text is compared, so the status text may say more around the reason.
        EXPECT_NE(Text(refused).find(r.text), std::string::npos) << Text(refused);
    }
    Get(L"CookePCOColour", L"", &status);
    EXPECT_EQ(status, STATUS_INVALID_PARAMETER);
    EXPECT_NE(Text(status).find("\"CookePCOColour\" is an invalid tag."), std::string::npos);

    // The limit itself is allowed, and one millisecond more is not.
    EXPECT_EQ(camera_->ExposureTimeSet(1000.0), STATUS_NO_ERROR);
    EXPECT_EQ(camera_->ExposureTimeSet(1000.001), STATUS_INVALID_PARAMETER);
    bool valid = true;
    EXPECT_EQ(camera_->BinningYAvailable(32, &valid), STATUS_NO_ERROR);
    EXPECT_TRUE(valid);
    // An unsupported factor is an answer, not an error: the call succeeds and clears the flag.
    // Setting a factor that is not offered, as below, is refused.
    EXPECT_EQ(camera_->BinningYAvailable(64, &valid), STATUS_NO_ERROR);
    EXPECT_FALSE(valid);
    EXPECT_EQ(camera_->BinningSet(3, 1), STATUS_INVALID_PARAMETER);
}

// Every pixel of every frame: (n + X + Y) mod 4096 at its first unbinned pixel.
::testing::AssertionResult PatternHolds(const std::vector<uint16_t>& frames, int width, int height, int x0, int y0,
                                        int binX, int binY, int firstNumber) {
    const size_t pixels = static_cast<size_t>(width) * height;
    // The division drops an incomplete last frame and finds none in an empty vector, which then
    // passes. Callers must therefore check the number of frames themselves.
    for (size_t f = 0; f < frames.size() / pixels; ++f) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // With the region at (64, 32), binning 2x4 and frame number 1, pixel (0, 0) is 1 +
                // 64 + 32 = 97, its right neighbour 99 and the pixel below it 101. A shifted or
                // wrongly binned frame therefore shows at once.
                const int expected = (firstNumber + static_cast<int>(f) + x0 + x * binX + y0 + y * binY) % 4096;
                const uint16_t got = frames[f * pixels + static_cast<size_t>(y) * width + x];
                if (got != expected) {
                    return ::testing::AssertionFailure()
                           << "frame " << f << " pixel (" << x << ", " << y << "): " << got << " != " << expected;
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(SensicamCameraTest, FramesOfEveryKindKeepThePattern) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    // The region is 128 x 64 pixels, which binning 2 x 4 turns into the 64 x 16 checked below.
    ASSERT_EQ(camera_->ROISet(64, 32, 191, 95), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->BinningSet(2, 4), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ExposureTimeSet(0.01), STATUS_NO_ERROR);
    int bytes = 0, x = 0, y = 0;

    // A sequence hands its frames out once all are read.
    ASSERT_EQ(camera_->AcquisitionBeginSequence(5), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionGetSize(0, &bytes, &x, &y), STATUS_NO_ERROR);
    EXPECT_EQ(x, 64);
    EXPECT_EQ(y, 16);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    Status status = STATUS_NO_ERROR;
    EXPECT_EQ(WaitFrames(5, &status), 5);
    // The sequence stops by itself after its last frame, so AcquisitionEnd can follow without a
    // stop.
    EXPECT_EQ(camera_->State(), CAMERA_STOPPED);
    // There is room for six frames and six are asked for, but the run has five. The copy has to
    // report five and not fill up the request.
    std::vector<uint16_t> frames(static_cast<size_t>(x) * y * 6, 0xFFFF);
    int copied = 0;
    uint32_t elapsed = 0;
    ASSERT_EQ(camera_->AcquisitionGetFrames(6, 0, frames.data(), &elapsed, &copied), STATUS_NO_ERROR);
    EXPECT_EQ(copied, 5);
    // The unused sixth frame is cut off, because PatternHolds would check its filling as pixels.
    frames.resize(static_cast<size_t>(x) * y * 5);
    EXPECT_TRUE(PatternHolds(frames, x, y, 64, 32, 2, 4, 1));
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);

    // Continuous: frames in order across the ring's wrap; an unread ring overruns.
    ASSERT_EQ(camera_->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    // The number the next unread frame must carry. It starts at 1 again because the simulator
    // numbers each run anew, and it advances by the frames copied, so a lost or repeated frame
    // breaks the pattern.
    int next = 1;
    for (int round = 0; round < 20; ++round) {
        const int available = WaitFrames(3, &status);
        ASSERT_EQ(status, STATUS_NO_ERROR) << Text(status);
        // Sized by what is available, which can be more than the three waited for.
        std::vector<uint16_t> got(static_cast<size_t>(x) * y * available);
        ASSERT_EQ(camera_->AcquisitionGetFrames(available, 0, got.data(), &elapsed, &copied), STATUS_NO_ERROR);
        ASSERT_EQ(copied, available);
        ASSERT_TRUE(PatternHolds(got, x, y, 64, 32, 2, 4, next));
        next += copied;
    }
    // Nothing is read from here on, so the ring fills up. The loop ends at the first bad status;
    // if none came within 400 polls, the check below would fail.
    for (int polls = 0; polls < 400 && status == STATUS_NO_ERROR; ++polls) {
        int available = 0;
        status = camera_->AcquisitionFramesAvailable(&available);
        sim_.ClockAdvance(20);
    }
    EXPECT_EQ(status, STATUS_DEVICE_OVERRUN);
    // An overrun does not end the acquisition by itself; it still has to be stopped and ended in
    // the usual order.
    ASSERT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);

    // Focus: the newest frame, once.
    ASSERT_EQ(camera_->AcquisitionBeginFocus(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    EXPECT_EQ(WaitFrames(1, &status), 1);
    std::vector<uint16_t> one(static_cast<size_t>(x) * y);
    // Three frames are asked for with room for one. This relies on focus mode handing out no more
    // than its newest frame.
    ASSERT_EQ(camera_->AcquisitionGetFrames(3, 0, one.data(), &elapsed, &copied), STATUS_NO_ERROR);
    EXPECT_EQ(copied, 1);
    EXPECT_TRUE(PatternHolds(one, x, y, 64, 32, 2, 4, 1));
    // No clock step lies between the two reads, so no newer frame can have come and the one
    // already read must not be given again.
    ASSERT_EQ(camera_->AcquisitionGetFrames(3, 0, one.data(), &elapsed, &copied), STATUS_NO_ERROR);
    EXPECT_EQ(copied, 0);
    ASSERT_EQ(camera_->AcquisitionAbort(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
}

TEST_F(SensicamCameraTest, LibraryFailuresEndInDeviceErrorsWithTheirText) {
    struct Case {
        const char* entryPoint;
        int code;
        const char* text;
    };
    // The entry points are used at different stages between preparing a run and reading its first
    // frame. Each row pairs an injected code with the text the camera must show for it.
    const Case cases[] = {
        {"SET_COC", SENSICAM_TOO_MANY_VALUES, "to many values in COC"},
        {"GET_IMAGE_SIZE", -12, "Error in reading or writing data to board"},
        {"RUN_COC", SENSICAM_READOUT_RUNNING, "Readout is running"},
        {"GET_IMAGE_STATUS", -16, "DMA Timeout"},
        {"READ_IMAGE_12BIT", -2, "Timeout"},
    };
    // One camera serves all the rows, so each row also starts from whatever the failure before it
    // left behind.
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ROISet(0, 0, 63, 63), STATUS_NO_ERROR);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryPoint);
        ASSERT_EQ(sim_.FailNext(c.entryPoint, c.code, 1), 0);
        Status status = camera_->AcquisitionBeginContinuous();
        // Each stage runs only if the one before succeeded, so the status kept is that of the
        // stage where the injected failure came out.
        if (status == STATUS_NO_ERROR) status = camera_->AcquisitionStart();
        if (status == STATUS_NO_ERROR) WaitFrames(1, &status);
        EXPECT_EQ(status, STATUS_DEVICE_ERROR);
        wchar_t text[256];
        camera_->DeviceErrorText(text, 256);
        EXPECT_EQ(Narrow(text), c.text);
        // How far the run got depends on the row: a running one is aborted first, and one that
        // never left CAMERA_OPEN needs no end.
        if (camera_->State() == CAMERA_RUNNING) camera_->AcquisitionAbort();
        if (camera_->State() != CAMERA_OPEN) camera_->AcquisitionEnd();
        // The board takes the next run.
        sim_.FailNone();
        // A complete one-frame run shows that the failure left neither the camera nor the board
        // stuck.
        ASSERT_EQ(camera_->AcquisitionBeginSequence(1), STATUS_NO_ERROR);
        ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
        EXPECT_EQ(WaitFrames(1, &status), 1) << Text(status);
        camera_->AcquisitionEnd();
    }
}

TEST_F(SensicamCameraTest, DocumentRestoresEverySetting) {
    ASSERT_EQ(sim_.BoardsSet(1, 32, 8), 0);
    Session session(nullptr, nullptr);
    Camera* camera = nullptr;
    ASSERT_EQ(session.CameraOpenFromString(L"CookePCOSensicam,0", &camera), STATUS_NO_ERROR);
    ASSERT_EQ(camera->BinningSet(2, 8), STATUS_NO_ERROR);
    ASSERT_EQ(camera->SettingSet(L"CookePCODelay", L"0.125"), STATUS_NO_ERROR);
    ASSERT_EQ(camera->SettingSet(L"CookePCOEMGainCurrent", L"6"), STATUS_NO_ERROR);
    ASSERT_EQ(camera->ExposureTimeSet(0.25), STATUS_NO_ERROR);
    ASSERT_EQ(camera->SettingSet(L"CookePCOFrameModeCurrent", L"1"), STATUS_NO_ERROR);
    ASSERT_EQ(camera->GainSet(2), STATUS_NO_ERROR);
    ASSERT_EQ(camera->TemperatureSetSetpoint(12.5), STATUS_NO_ERROR);
    // The trigger mode has to precede the edge, which is not offered without one.
    ASSERT_EQ(camera->TriggerSet(3), STATUS_NO_ERROR);
    ASSERT_EQ(camera->SettingSet(L"CookePCOTriggerEdgeCurrent", L"1"), STATUS_NO_ERROR);
    wchar_t* document = nullptr;
    ASSERT_EQ(camera->SettingsGet(&document), STATUS_NO_ERROR);
    // The document is a buffer the caller must release, so its text is copied first and the copy
    // outlives both the buffer and the camera.
    const std::wstring saved = document;
    GuardedBuffer::Release(document);
    // The attributes are compared with their exact order and number format, such as 0.250 for an
    // exposure of 0.25. A change to either shows up here.
    EXPECT_NE(saved.find(L"<CookePCOSensicam>\n<Camera CameraID=\"0\"></Camera>\n<Acquisition BinningX=\"2\" "
                         L"BinningY=\"8\" Delay=\"0.125\" ElectronMultiplierGain=\"6\" Exposure=\"0.250\" "
                         L"FrameMode=\"1\" SignalOutput=\"0\" Gain=\"2\" Temperature=\"12.5\" TriggerMode=\"3\" "
                         L"TriggerEdge=\"1\">\n</Acquisition>\n</CookePCOSensicam>\n"),
              std::wstring::npos)
        << Narrow(saved.c_str());
    // The first camera gives up the board before the document opens it again; the pointer must not
    // be used after this.
    session.CameraDiscard(camera);

    Camera* restored = nullptr;
    ASSERT_EQ(session.CameraOpenFromDocument(saved.c_str(), &restored), STATUS_NO_ERROR);
    wchar_t* again = nullptr;
    ASSERT_EQ(restored->SettingsGet(&again), STATUS_NO_ERROR);
    // Equal texts mean that each setting written to the document was also read back, including the
    // camera's identifier.
    EXPECT_EQ(std::wstring(again), saved);
    GuardedBuffer::Release(again);
}


// SET_COC's record carries its eight arguments, the table's room and length,
// then the table text; a table longer than the room is refused before the library.
TEST_F(SensicamFixture, TracedCallsCarryTheirNumbersAndSetCocItsTable) {
    CaptureRecords capture;
    // The capture starts before the wrapper opens, so that the records of its board count are
    // included in the ten expected below.
    ASSERT_TRUE(capture.Start());
    ModuleResources resources;
    DriverCookePCOSensicamDebug driver(&resources);
    ASSERT_TRUE(driver.Open());
    ASSERT_EQ(driver.SET_BOARD(0), 0);
    ASSERT_EQ(driver.SET_INIT(1), 0);
    const char table[] = "2,50,-1,-1,pt-12";
    ASSERT_EQ(driver.SET_COC(0, 0, 1, 40, 1, 32, 1, 1, table), 0);
    const std::string tooLong(521, '1');
    // The count is taken before the oversized call. Finding it unchanged afterwards proves that
    // the wrapper refused the table itself, without reaching the library.
    const size_t calls = sim_.CallCount();
    EXPECT_EQ(driver.SET_COC(0, 0, 1, 40, 1, 32, 1, 1, tooLong.c_str()), SENSICAM_BUFFER_ERROR);
    EXPECT_EQ(sim_.CallCount(), calls);
    float seconds = 0;
    ASSERT_EQ(driver.GET_COCTIME(&seconds), 0);

    // Open's board count (SET_BOARD, SET_INIT twice, the refused SET_BOARD), the library record, then ours.
    const std::vector<CaptureRecords::Record> records = capture.WaitFor(10);
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records[4].source, 1u);
    // Pairs of call number and record size for the five calls made here. The table has 16
    // characters without its terminator, so the first SET_COC takes 584 + 16 = 600 bytes. The
    // refused one carries no text and stays at 584.
    const uint32_t expected[][2] = {{1, 32}, {3, 32}, {4, 584 + sizeof table - 1}, {4, 584}, {24, 40}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[5 + i].source, kTraceSourceSensicam);
        EXPECT_EQ(records[5 + i].call, expected[i][0]);
        EXPECT_EQ(records[5 + i].size, expected[i][1]);
        EXPECT_EQ(records[5 + i].bytes.size(), expected[i][1]);
        // The capture tool takes each at the size its table gives.
        const TraceCall* row = TraceCallFind(kTraceCallsSensicam, records[5 + i].call);
        ASSERT_NE(row, nullptr);
        // SET_COC varies in length, so the size is tested against the table's rule and not for
        // equality.
        EXPECT_TRUE(TraceCallSizeFits(*row, records[5 + i].size));
    }
    // Record 7 is the accepted SET_COC: five records from opening, then SET_BOARD and SET_INIT.
    // Its text length lies at byte 580 and the text follows from 584 without a terminator.
    const std::vector<unsigned char>& coc = records[7].bytes;
    uint32_t length = 0;
    std::memcpy(&length, coc.data() + 580, 4);
    EXPECT_EQ(length, sizeof table - 1);
    EXPECT_EQ(std::string(coc.begin() + 584, coc.end()), table);
    int32_t result = 0;
    // The refused call is recorded as well, with the wrapper's own error as its result at byte 24.
    std::memcpy(&result, records[8].bytes.data() + 24, 4);
    EXPECT_EQ(result, SENSICAM_BUFFER_ERROR);
}


// The simulated board in real time, as a user's script meets it.
TEST_F(SensicamFixture, AScriptListsOpensAndReadsASequence) {
    // The whole output is compared, so an extra message or a changed status fails the test as
    // surely as a wrong image size.
    EXPECT_EQ(ZyrashRun(dir_, kFirstCameraSequence),
              "cameras:\n2\nCookePCOSensicam,0\nopen:\n0\nframes:\n3\nread:\n0\nframes type=80 dims=1280,1024,3\n");
}


// Puts the dialog helpers on top of the camera fixture, so a test can open a camera, answer its
// dialog and read the settings back. Show gives 0 for OK and 1 for Cancel.
class SensicamDialog : public DialogFixtureOn<SensicamCameraTest> {
protected:
    int Show(const std::string& answers) { return CameraDialogRun(*camera_, 537, answers); }
};

TEST_F(SensicamDialog, ShowsTheChoicesTheTriggerModeOffersAndAppliesThemOnOk) {
    ASSERT_EQ(sim_.BoardsSet(1, 32, 2), 0);
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->SettingSet(L"CookePCOEMGainCurrent", L"3"), STATUS_NO_ERROR);
    // Canceling at once gives a look at the dialog as it was first filled, without touching the
    // camera.
    EXPECT_EQ(Show("click 2\n"), 1);
    const DialogView& view = Created();
    EXPECT_EQ(view.focus, IDOK);
    EXPECT_EQ(view[IDC_SENSICAM_DELAY].text, L"0.000");
    EXPECT_EQ(view[IDC_SENSICAM_EM_GAIN].entries.size(), 9u);
    // Selections in the view count from 0, whereas the script's select counts from 1: entry 7
    // below sets gain 6.
    EXPECT_EQ(view[IDC_SENSICAM_EM_GAIN].selection, 3);
    EXPECT_EQ(view[IDC_SENSICAM_FRAME_MODE].entries, (std::vector<std::string>{"Sequential", "Simultaneous"}));
    EXPECT_EQ(view[IDC_SENSICAM_SIGNAL_OUTPUT].entries, (std::vector<std::string>{"Busy", "Exposure"}));
    EXPECT_FALSE(view[IDC_SENSICAM_TRIGGER_EDGE].enabled) << "no edge without a trigger mode";

    // The same answers are given twice and differ only in the last click, so what the second run
    // changes is due to OK alone.
    EXPECT_EQ(Show("set 4 \"0.25\"\nselect 5 7\nselect 6 2\nselect 7 2\nclick 2\n"), 1);
    EXPECT_EQ(Get(L"CookePCODelay"), L"0.000") << "Cancel changes nothing";
    EXPECT_EQ(Show("set 4 \"0.25\"\nselect 5 7\nselect 6 2\nselect 7 2\nclick 1\n"), 0);
    EXPECT_EQ(Get(L"CookePCODelay"), L"0.250");
    EXPECT_EQ(Get(L"CookePCOEMGainCurrent"), L"6");
    EXPECT_EQ(Get(L"CookePCOFrameModeCurrent"), L"1");
    EXPECT_EQ(Get(L"CookePCOSignalOutputCurrent"), L"1");

    // In trigger mode 2 the frame mode goes and the edge comes.
    ASSERT_EQ(camera_->TriggerSet(2), STATUS_NO_ERROR);
    // The second edge entry is the falling one, stored as 1. The dialog is built anew for each
    // Show, so it picks up the trigger mode set just before.
    EXPECT_EQ(Show("select 8 2\nclick 1\n"), 0);
    EXPECT_FALSE(Created()[IDC_SENSICAM_FRAME_MODE].enabled);
    EXPECT_EQ(Created()[IDC_SENSICAM_SIGNAL_OUTPUT].entries, (std::vector<std::string>{"Busy"}));
    EXPECT_EQ(Get(L"CookePCOTriggerEdgeCurrent"), L"1");
}

TEST_F(SensicamDialog, ADelayOutOfRangeIsNamedAndOkWaits) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"2000", L"The delay should be less than 1000s."},
        {"-1", L"The delay should be greater than 0.0s."},
        {"soon", L"The delay should be a number of seconds."},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        // The step is both part of the script and the key under which After finds the dialog's
        // state right after it.
        const std::string set = std::string("set 4 \"") + text + "\"";
        // With OK disabled, Cancel is the way left to end the dialog.
        EXPECT_EQ(Show(set + "\nclick 2\n"), 1);
        EXPECT_EQ(After(set)[IDC_SENSICAM_MESSAGE].text, message);
        EXPECT_FALSE(After(set)[IDOK].enabled);
    }
    EXPECT_FALSE(Created()[IDC_SENSICAM_EM_GAIN].enabled) << "no EM gain without the EM sensor";
}


TEST_F(SensicamDialog, HelpOpensTheFamilysPage) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    const std::filesystem::path folder = dir_ / "help";
    // The help click leaves the dialog open, so the script cancels it afterwards. The recorded
    // call must be the one for this family's page.
    EXPECT_EQ(HelpRecordedInstalled(folder, [&] { Show("click 3\nclick 2\n"); }), HelpPageInstalled(folder, "ZYRACameraDialogPCO.html"));
    EXPECT_TRUE(boxes_.empty());
}

}  // namespace
}  // namespace zyra::test
