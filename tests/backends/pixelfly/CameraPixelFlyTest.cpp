// The PixelFly wrapper and camera against the simulated board library: board
// counting, what SETMODE is given, the picture buffers of every kind of run,
// what a failure leaves and the document.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PixelFlyFixture.h"
#include "DialogFixture.h"
#include "HelpInstalled.h"
#include "dialogs/ResourceIds.h"
#include "backends/CaptureRecords.h"
#include "backends/pixelfly/DialogCameraCookePCOPixelFlyIds.h"
#include "backends/ZyrashScript.h"
#include "backends/pixelfly/CameraCookePCOPixelFly.h"
#include "backends/pixelfly/DriverCookePCOPixelFly.h"
#include "backends/pixelfly/DriverCookePCOPixelFlyDebug.h"
#include "core/GuardedBuffer.h"
#include "core/ModuleResources.h"

namespace zyra::test {
namespace {

// A character of 128 or more becomes a question mark instead of being cut to its low byte, so it
// can't pass for an ASCII letter: 0x141 would otherwise turn into "A". The text must end in a
// zero.
std::string Narrow(const wchar_t* text) {
    std::string narrow;
    for (; *text != 0; ++text) narrow += static_cast<char>(*text < 128 ? *text : '?');
    return narrow;
}

// The camera is given pointers to the driver and the resources, and the driver one to the
// resources, so they go in the order camera, driver, base fixture. A test that opens twice calls
// Close in between.
class PixelFlyCameraTest : public PixelFlyFixture {
protected:
    // Runs after a failed ASSERT too, which only leaves the test body. Close goes first because
    // the camera was built on the driver, and the base fixture comes last because both still use
    // what it set up.
    void TearDown() override {
        Close();
        driver_.reset();
        PixelFlyFixture::TearDown();
    }
    // Puts one board of the given model in the simulator, then builds a new driver and a camera on
    // it. The checks are EXPECT because ASSERT needs a function that returns void. camera_ is set
    // even when CameraOpen fails, so that its error text can be read; Close must then run before
    // the next Open, or that camera leaks and loses its driver.
    Status Open(int model = 0) {
        EXPECT_EQ(sim_.BoardsSet(1, model), 0);
        driver_ = std::make_unique<DriverCookePCOPixelFly>(&resources_);
        EXPECT_TRUE(driver_->Open());
        camera_ = new CameraCookePCOPixelFly(&resources_, driver_.get(), L"0");
        const Status status = camera_->CameraOpen();
        // Only an open that succeeded adds a reference to the driver; a refused one leaves the
        // count as it was.
        if (status == STATUS_NO_ERROR) driver_->ReferenceIncrement();
        return status;
    }
    // May be called at any time and more than once: a null camera_ means there is nothing to
    // close. TearDown depends on this after tests that already closed their camera.
    void Close() {
        if (camera_ == nullptr) return;
        camera_->CameraClose();
        delete camera_;
        camera_ = nullptr;
    }
    // The text of the last device error, which the tests compare whole with a library message and
    // the name of its entry point.
    std::string DeviceText() {
        wchar_t text[600];
        camera_->DeviceErrorText(text, 600);
        return Narrow(text);
    }
    // The text for a given status, which the tests search for a phrase or add to a failure
    // message.
    std::string Detail(Status status) {
        wchar_t text[1024];
        camera_->GetStatusText(status, text, 1024);
        return Narrow(text);
    }
    // Polls until enough frames are there, moving the simulated clock by step milliseconds between
    // polls. At 3000 polls and the default step it gives up after 30 seconds of simulated time,
    // without waiting in real time. The result can be above wanted, or below it after a failure or
    // the last poll, so callers check both it and *status.
    int WaitFrames(int wanted, Status* status, uint32_t step = 10) {
        int frames = 0;
        for (int i = 0; i < 3000; ++i) {
            *status = camera_->AcquisitionFramesAvailable(&frames);
            // The check stands before the clock moves, so frames that are already there cost no
            // time and a failed poll leaves the clock where it failed.
            if (*status != STATUS_NO_ERROR || frames >= wanted) break;
            sim_.ClockAdvance(step);
        }
        return frames;
    }
    // Counts the logged calls that returned 0. A refused ALLOCATE_BUFFER is logged as well but
    // leaves no buffer to free, so comparing plain call counts would be wrong once failures are
    // injected.
    size_t Succeeded(const std::string& entryPoint) {
        const std::vector<std::string> calls = CallsNamed(entryPoint);
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [](const std::string& text) {
            // The length is tested first because size() - 4 would wrap round on a shorter text and
            // compare would then throw.
            return text.size() >= 4 && text.compare(text.size() - 4, 4, " = 0") == 0;
        }));
    }
    // The log keeps earlier calls, so the newest one is at the back. With no call yet the result
    // is an empty string, which fails a comparison readably, where back() on an empty vector would
    // be undefined.
    std::string LastSetMode() {
        const std::vector<std::string> calls = CallsNamed("SETMODE(");
        return calls.empty() ? std::string() : calls.back();
    }

    // Declared before driver_, so it is destroyed after it: the driver keeps a pointer to it.
    ModuleResources resources_;
    std::unique_ptr<DriverCookePCOPixelFly> driver_;
    // Owned by the fixture: Open creates it and Close deletes it. Null means that no camera
    // exists.
    CameraCookePCOPixelFly* camera_ = nullptr;
};

// Uses the base fixture because each case needs a driver of its own, opened after the number of
// boards is set.
TEST_F(PixelFlyFixture, BoardsAreCountedUpToTwo) {
    struct Case {
        int boards, counted;
    };
    // No board at all still gives a driver that opens and says "Working!". Four boards are counted
    // as two, so the names stop at index 1.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{4, 2}}) {
        SCOPED_TRACE(c.boards);
        ASSERT_EQ(sim_.BoardsSet(c.boards, 0), 0);
        ModuleResources resources;
        DriverCookePCOPixelFly driver(&resources);
        ASSERT_TRUE(driver.Open());
        wchar_t text[64];
        driver.MessageGet(text, 64);
        EXPECT_EQ(std::wstring(text), L"Working!");
        EXPECT_EQ(driver.CameraCountGet(), c.counted);
        for (int i = 0; i < c.counted; ++i) {
            ASSERT_TRUE(driver.CameraNameGet(i, text, 64));
            EXPECT_EQ(std::wstring(text), L"CookePCOPixelFly," + std::to_wstring(i));
        }
        // The count itself is the first index refused. With four boards that is index 2, a board
        // the simulator has but the driver doesn't count.
        EXPECT_FALSE(driver.CameraNameGet(c.counted, text, 64));
        // Each board counted is closed again.
        EXPECT_EQ(CallsNamed("CLOSEBOARD(").size(), CallsNamed("INITBOARD(").size());
    }
}

// The registry value names the library's folder, not the file, hence parent_path. It is written
// before the driver opens, which then finds a library without SETBUFFER_EVENT and names that
// function in its message.
TEST_F(PixelFlyFixture, LibraryWithoutAnEntryPointIsRefused) {
    RegistryWrite(std::filesystem::path(PIXELFLY_SIMULATOR_MISSING_PATH).parent_path().string());
    ModuleResources resources;
    DriverCookePCOPixelFly driver(&resources);
    EXPECT_FALSE(driver.Open());
    wchar_t text[256];
    driver.MessageGet(text, 256);
    EXPECT_EQ(std::wstring(text), L"Cannot locate function SETBUFFER_EVENT. The driver is not compatible with ZYRA!");
}

TEST_F(PixelFlyCameraTest, AFailedOpenGivesTheBoardBack) {
    for (const char* entryPoint : {"GETBOARDPAR", "GETSIZES"}) {
        SCOPED_TRACE(entryPoint);
        // Set before Open, which calls BoardsSet itself, so the injected failure has to outlast
        // that call. A count of 1 lets the second Open of the round succeed.
        ASSERT_EQ(sim_.FailNext(entryPoint, -12, 1), 0);
        EXPECT_EQ(Open(), STATUS_DEVICE_ERROR);
        EXPECT_EQ(DeviceText(), "Error in reading or writing data to board - function " + std::string(entryPoint));
        // Close deletes the camera whose open failed; without it the next Open would overwrite the
        // pointer.
        Close();
        // The board is free: the next open takes it.
        EXPECT_EQ(Open(), STATUS_NO_ERROR);
        Close();
    }
}

TEST_F(PixelFlyCameraTest, SetModeFollowsExposureModeTriggerAndDoubleShutter) {
    struct Case {
        int exposureMode, trigger, doubleShutter, frames;
        double exposure;
        const char* expected;
    };
    // The second argument follows the mode, and trigger 0 gives one more than trigger 2 or 3: 33
    // and 32, 17 and 16, 49 and 48. With the double shutter on, a run of one frame gives 33 and a
    // run of two gives 17, the value also sent with it off. The fourth argument is the exposure:
    // 0.004 s is sent as 4000 microseconds in exposure mode 1 and as 4 milliseconds in mode 0.
    const Case cases[] = {
        {1, 0, 1, 1, 0.004, "SETMODE(20736, 33, 0, 4000, 0, 0, 0, 0, 12, 0) = 0"},
        {1, 2, 1, 1, 0.004, "SETMODE(20736, 32, 0, 4000, 0, 0, 0, 0, 12, 0) = 0"},
        {1, 0, 1, 2, 0.004, "SETMODE(20736, 17, 0, 4000, 0, 0, 0, 0, 12, 0) = 0"},
        {1, 2, 1, 2, 0.004, "SETMODE(20736, 16, 0, 4000, 0, 0, 0, 0, 12, 0) = 0"},
        {1, 0, 0, 1, 0.004, "SETMODE(20736, 17, 0, 4000, 0, 0, 0, 0, 12, 0) = 0"},
        {0, 0, 0, 1, 0.004, "SETMODE(20736, 49, 0, 4, 0, 0, 0, 0, 12, 0) = 0"},
        {0, 3, 0, 1, 0.004, "SETMODE(20736, 48, 0, 4, 0, 0, 0, 0, 12, 0) = 0"},
    };
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both exposure modes offer trigger 0, so it is a neutral value to hold while the mode
        // changes. The row's own trigger is set after the mode, since the mode decides which
        // triggers there are.
        ASSERT_EQ(camera_->TriggerSet(0), STATUS_NO_ERROR);
        ASSERT_EQ(camera_->SettingSet(L"CookePCOPixelFlyExposureMode", std::to_wstring(c.exposureMode).c_str()),
                  STATUS_NO_ERROR);
        ASSERT_EQ(camera_->TriggerSet(c.trigger), STATUS_NO_ERROR);
        ASSERT_EQ(camera_->SettingSet(L"CookePCOPixelFlyDoubleShutter", std::to_wstring(c.doubleShutter).c_str()),
                  STATUS_NO_ERROR);
        ASSERT_EQ(camera_->ExposureTimeSet(c.exposure), STATUS_NO_ERROR);
        // The begin alone sends SETMODE, so the run need not be started for the call to be in the
        // log.
        const Status status = camera_->AcquisitionBeginSequence(c.frames);
        ASSERT_EQ(status, STATUS_NO_ERROR) << Detail(status);
        EXPECT_EQ(LastSetMode(), c.expected);
        camera_->AcquisitionEnd();
    }
    // The trigger modes each exposure mode offers, and one left over from the other mode.
    ASSERT_EQ(camera_->SettingSet(L"CookePCOPixelFlyExposureMode", L"0"), STATUS_NO_ERROR);
    EXPECT_TRUE(camera_->TriggerModeAvailable(0) && camera_->TriggerModeAvailable(3));
    EXPECT_FALSE(camera_->TriggerModeAvailable(2));
    // Trigger 3 is set while mode 0 offers it, and the change to mode 1 is accepted with it still
    // in place. The conflict comes out only at the begin, which refuses.
    ASSERT_EQ(camera_->TriggerSet(3), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->SettingSet(L"CookePCOPixelFlyExposureMode", L"1"), STATUS_NO_ERROR);
    EXPECT_TRUE(camera_->TriggerModeAvailable(0) && camera_->TriggerModeAvailable(2));
    EXPECT_FALSE(camera_->TriggerModeAvailable(3));
    const Status refused = camera_->AcquisitionBeginSequence(1);
    EXPECT_EQ(refused, STATUS_INTERNAL_ERROR);
    EXPECT_NE(Detail(refused).find("Trigger mode (3) is not supported under the condition."), std::string::npos);
    // A refused begin leaves the camera open, not half set up, so another begin can follow.
    EXPECT_EQ(camera_->State(), CAMERA_OPEN);
}

TEST_F(PixelFlyCameraTest, BuffersFollowTheExposureAndBinningFollowsTheBoard) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ExposureTimeSet(0.01), STATUS_NO_ERROR);
    EXPECT_EQ(camera_->BufferGetDefaultCount(), 18);
    // The log runs from the start of the test, so the begin's own allocations are the difference
    // from this count.
    const size_t before = CallsNamed("ALLOCATE_BUFFER(").size();
    ASSERT_EQ(camera_->AcquisitionBeginFocus(), STATUS_NO_ERROR);
    // One buffer more than the default count of 18 is allocated for focus.
    EXPECT_EQ(CallsNamed("ALLOCATE_BUFFER(").size() - before, 19u);
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
    // Whole totals can be compared here because no failure is injected: each logged allocation
    // gave a buffer that must be freed.
    EXPECT_EQ(CallsNamed("FREE_BUFFER(").size(), CallsNamed("ALLOCATE_BUFFER(").size());
    EXPECT_EQ(camera_->BinningSet(2, 4), STATUS_NO_ERROR);
    Close();

    // Model 1 refuses a binning of 4 in either direction, while model 0 took 2 by 4 above. The two
    // directions are tried apart, so one refusal can't hide the other.
    ASSERT_EQ(Open(1), STATUS_NO_ERROR);
    const Status status = camera_->BinningSet(2, 4);
    EXPECT_EQ(status, STATUS_INVALID_PARAMETER);
    EXPECT_NE(Detail(status).find("Y binning value 4 is not valid."), std::string::npos);
    EXPECT_EQ(camera_->BinningSet(4, 2), STATUS_INVALID_PARAMETER);
}

::testing::AssertionResult PatternHolds(const std::vector<uint16_t>& frames, int width, int height, int binX, int binY,
                                        int bits, int firstNumber) {
    // Width and height must be at least 1, since the frame count below is a division by this
    // product. An empty vector passes with nothing compared, so callers check the number of frames
    // copied themselves.
    const size_t pixels = static_cast<size_t>(width) * height;
    const int mask = (1 << bits) - 1;
    for (size_t f = 0; f < frames.size() / pixels; ++f) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The simulated pixel is the frame number plus its sensor column and row, kept to
                // the given bits. At binning 2 by 4, pixel (3, 2) of frame 1 is 1 + 6 + 8 = 15. A
                // lost or repeated frame shifts the values by one and shows up at its first pixel.
                const int expected = (firstNumber + static_cast<int>(f) + x * binX + y * binY) & mask;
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

TEST_F(PixelFlyCameraTest, FramesOfEveryKindKeepThePattern) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    // The 640 by 480 sensor then gives frames of 320 by 120. Binning and region stay the same for
    // the whole test, so x and y are read once and serve the later runs too.
    ASSERT_EQ(camera_->BinningSet(2, 4), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ExposureTimeSet(0.005), STATUS_NO_ERROR);
    int bytes = 0, x = 0, y = 0;
    uint32_t elapsed = 0;
    int copied = 0;
    Status status = STATUS_NO_ERROR;

    ASSERT_EQ(camera_->AcquisitionBeginSequence(4), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionGetSize(0, &bytes, &x, &y), STATUS_NO_ERROR);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 120);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    EXPECT_EQ(WaitFrames(4, &status), 4);
    ASSERT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
    std::vector<uint16_t> frames(static_cast<size_t>(x) * y * 4);
    // Asks for nine frames with room for four. The call must stop at the four acquired, or it
    // would write past the buffer.
    ASSERT_EQ(camera_->AcquisitionGetFrames(9, 0, frames.data(), &elapsed, &copied), STATUS_NO_ERROR);
    EXPECT_EQ(copied, 4);
    EXPECT_TRUE(PatternHolds(frames, x, y, 2, 4, 12, 1));
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);

    // Continuous: read in pieces across the ring's wrap, then left unread.
    ASSERT_EQ(camera_->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    // The number of the next frame due, which starts at 1 again with each run. It moves on by the
    // frames copied, so a frame lost or read twice between two pieces fails the next comparison.
    int next = 1;
    while (next < 60) {
        const int available = WaitFrames(3, &status);
        ASSERT_EQ(status, STATUS_NO_ERROR) << Detail(status);
        // The poll may report more than the three waited for, so the buffer is sized from what it
        // reported.
        std::vector<uint16_t> got(static_cast<size_t>(x) * y * available);
        ASSERT_EQ(camera_->AcquisitionGetFrames(available, 0, got.data(), &elapsed, &copied), STATUS_NO_ERROR);
        ASSERT_EQ(copied, available);
        ASSERT_TRUE(PatternHolds(got, x, y, 2, 4, 12, next));
        next += copied;
    }
    int available = 0;
    // Up to 200 polls, 100 ms apart, make 20 seconds without a read. The loop ends at the first
    // failed poll, and that status is the one checked.
    for (int i = 0; i < 200 && status == STATUS_NO_ERROR; ++i) {
        status = camera_->AcquisitionFramesAvailable(&available);
        sim_.ClockAdvance(100);
    }
    // Every buffer full and none read: the next poll finds the ring lapped.
    EXPECT_EQ(status, STATUS_DEVICE_OVERRUN);
    ASSERT_EQ(camera_->AcquisitionAbort(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);

    // Focus: polls without a read count no buffer twice, and the read queues each once.
    ASSERT_EQ(camera_->AcquisitionBeginFocus(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    // Each round lets 6 seconds pass without a read. Unread frames are no overrun in focus, so
    // each poll must succeed where the continuous run above failed.
    for (int round = 0; round < 3; ++round) {
        for (int poll = 0; poll < 60; ++poll) {
            ASSERT_EQ(camera_->AcquisitionFramesAvailable(&available), STATUS_NO_ERROR) << Detail(status);
            sim_.ClockAdvance(100);
        }
        std::vector<uint16_t> one(static_cast<size_t>(x) * y);
        status = camera_->AcquisitionGetFrames(1, 0, one.data(), &elapsed, &copied);
        ASSERT_EQ(status, STATUS_NO_ERROR) << DeviceText();
        EXPECT_EQ(copied, 1);
    }
    ASSERT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
}

TEST_F(PixelFlyCameraTest, ASequenceStoppedEarlyHandsOutOnlyItsCompleteFrames) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ExposureTimeSet(0.1), STATUS_NO_ERROR);
    // Ten exposures of 100 ms need at least a second, so 450 ms stops the run well before its end.
    ASSERT_EQ(camera_->AcquisitionBeginSequence(10), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    int available = 0;
    sim_.ClockAdvance(450);
    ASSERT_EQ(camera_->AcquisitionFramesAvailable(&available), STATUS_NO_ERROR);
    // The poll still reports nothing here; the frames that were completed can be read only after
    // the stop.
    EXPECT_EQ(available, 0);
    ASSERT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
    int bytes = 0, x = 0, y = 0;
    ASSERT_EQ(camera_->AcquisitionGetSize(0, &bytes, &x, &y), STATUS_NO_ERROR);
    std::vector<uint16_t> frames(static_cast<size_t>(x) * y * 10);
    uint32_t elapsed = 0;
    int copied = 0;
    ASSERT_EQ(camera_->AcquisitionGetFrames(10, 0, frames.data(), &elapsed, &copied), STATUS_NO_ERROR);
    // Three frames are handed out, although 450 ms would hold four bare exposures: the unfinished
    // one is left out.
    EXPECT_EQ(copied, 3);
    // The rest of the buffer is still zero and would fail the pattern, which expects 4 in the
    // first pixel of the fourth frame.
    frames.resize(static_cast<size_t>(x) * y * 3);
    EXPECT_TRUE(PatternHolds(frames, x, y, 1, 1, 12, 1));
}

TEST_F(PixelFlyCameraTest, LibraryFailuresNameTheirCodeAndEntryPoint) {
    struct Case {
        const char* entryPoint;
        int code;
        const char* text;
    };
    // The expected text is the message for the code, then the entry point. The last row uses a
    // code the camera has no message for, which gives the general text but still names the
    // function.
    const Case cases[] = {
        {"SETMODE", -112, "wrong parameter sent - function SETMODE"},
        {"ALLOCATE_BUFFER", -136, "no memory left for picture buffer - function ALLOCATE_BUFFER"},
        {"MAP_BUFFER", -166, "locking of pages failed - function MAP_BUFFER"},
        {"START_CAMERA", -113, "head is disconnected - function START_CAMERA"},
        {"ADD_BUFFER_TO_LIST", -131, "picture buffer in use - function ADD_BUFFER_TO_LIST"},
        {"GETBUFFER_STATUS", -164, "timeout in DMA - function GETBUFFER_STATUS"},
        {"TRIGGER_CAMERA", -999, "Unknown driver error - function TRIGGER_CAMERA"},
    };
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryPoint);
        ASSERT_EQ(sim_.FailNext(c.entryPoint, c.code, 1), 0);
        // The injected failure may strike in the begin, the start or a poll. Each step runs only
        // while the status is good, so the first failure is kept and no later call can replace its
        // text.
        Status status = camera_->AcquisitionBeginContinuous();
        if (status == STATUS_NO_ERROR) status = camera_->AcquisitionStart();
        int available = 0;
        for (int i = 0; i < 20 && status == STATUS_NO_ERROR; ++i) {
            status = camera_->AcquisitionFramesAvailable(&available);
            sim_.ClockAdvance(50);
        }
        EXPECT_EQ(status, STATUS_DEVICE_ERROR);
        EXPECT_EQ(DeviceText(), c.text);
        // A run that failed after its begin must still be ended to give its buffers back. A camera
        // that is already open has nothing to end.
        if (camera_->State() != CAMERA_OPEN) camera_->AcquisitionEnd();
        // Every buffer went back to the library.
        EXPECT_EQ(Succeeded("ALLOCATE_BUFFER("), Succeeded("FREE_BUFFER("));
        // Clears the injection, so the short sequence that follows shows that the camera recovered
        // from the failure.
        sim_.FailNone();
        ASSERT_EQ(camera_->AcquisitionBeginSequence(1), STATUS_NO_ERROR);
        ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
        EXPECT_EQ(WaitFrames(1, &status), 1) << Detail(status);
        camera_->AcquisitionEnd();
    }
}

TEST_F(PixelFlyCameraTest, DocumentRestoresModeExposureAndDoubleShutter) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->SettingSet(L"CookePCOPixelFlyExposureMode", L"1"), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ExposureTimeSet(0.0125), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->SettingSet(L"CookePCOPixelFlyDoubleShutter", L"1"), STATUS_NO_ERROR);
    wchar_t* document = nullptr;
    ASSERT_EQ(camera_->SettingsGet(&document), STATUS_NO_ERROR);
    // SettingsGet hands over a buffer the caller must release, so the text is copied before
    // Release.
    const std::wstring saved = document;
    GuardedBuffer::Release(document);
    // The exposure is written with six decimals, so 0.0125 becomes 0.012500. The search leaves
    // room for other text around this block.
    EXPECT_NE(saved.find(L"<CookePCOPixelFly>\n<Camera CameraID=\"0\"></Camera>\n<Acquisition ExposureMode=\"1\" "
                         L"Exposure=\"0.012500\" DoubleShutter=\"1\" >\n</Acquisition>\n</CookePCOPixelFly>\n"),
              std::wstring::npos)
        << Narrow(saved.c_str());
    Close();

    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    // The values go to a freshly opened camera by attribute number, as text in the form the
    // document uses. Number 2 is the exposure in seconds.
    const std::pair<int, const wchar_t*> values[] = {{3, L"1"}, {2, L"0.012500"}, {1, L"1"}};
    for (const auto& [number, text] : values) ASSERT_EQ(camera_->AttributeSet(number, text), STATUS_NO_ERROR);
    // Number 0 can't be set, and 70 seconds is beyond the exposure's range. The document compared
    // next must still equal the saved one, so these refusals may not change a value either.
    EXPECT_EQ(camera_->AttributeSet(0, L"0"), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera_->AttributeSet(2, L"70"), STATUS_INVALID_PARAMETER);
    ASSERT_EQ(camera_->SettingsGet(&document), STATUS_NO_ERROR);
    EXPECT_EQ(std::wstring(document), saved);
    GuardedBuffer::Release(document);
    Close();

    // Without the feature the tag is refused and the document leaves it out.
    ASSERT_EQ(Open(1), STATUS_NO_ERROR);
    EXPECT_EQ(camera_->SettingSet(L"CookePCOPixelFlyDoubleShutter", L"1"), STATUS_INVALID_OPERATION);
    ASSERT_EQ(camera_->SettingsGet(&document), STATUS_NO_ERROR);
    EXPECT_EQ(std::wstring(document).find(L"DoubleShutter"), std::wstring::npos);
    GuardedBuffer::Release(document);
}


// Every record has the size its table gives; GETBOARDPAR's carries the block.
TEST_F(PixelFlyFixture, TracedCallsCarryTheirSizesAndTheBoardBlock) {
    // Started before the driver opens, because the calls made by Open are the first records
    // checked below.
    CaptureRecords capture;
    ASSERT_TRUE(capture.Start());
    ModuleResources resources;
    DriverCookePCOPixelFlyDebug driver(&resources);
    ASSERT_TRUE(driver.Open());
    pixelfly_handle handle = 0;
    // The calls from here to CLOSEBOARD must keep the order of the expected table, which is
    // compared by position.
    ASSERT_EQ(driver.INITBOARD(0, &handle), 0);
    unsigned char block[PIXELFLY_BOARD_BLOCK_SIZE] = {};
    ASSERT_EQ(driver.GETBOARDPAR(handle, block, sizeof block), 0);
    ASSERT_EQ(driver.SETMODE(handle, 49, 0, 10, 0, 0, 0, 0, 12, 0), 0);
    pixelfly_i32 w = 0, h = 0, iw = 0, ih = 0, bits = 0;
    ASSERT_EQ(driver.GETSIZES(handle, &w, &h, &iw, &ih, &bits), 0);
    pixelfly_i32 buffer = -1, size = 1000;
    ASSERT_EQ(driver.ALLOCATE_BUFFER(handle, &buffer, &size), 0);
    pixelfly_address address = 0;
    ASSERT_EQ(driver.MAP_BUFFER(handle, buffer, 1000, 0, &address), 0);
    driver.CLOSEBOARD(handle);

    // Open counts one board (INITBOARD, CLOSEBOARD, then the second board's
    // refused INITBOARD and its CLOSEBOARD), the library record, then ours.
    const std::vector<CaptureRecords::Record> records = capture.WaitFor(12);
    // Four records of the open, one for the library and seven calls make 12. This is an ASSERT
    // because the records are indexed below.
    ASSERT_EQ(records.size(), 12u);
    EXPECT_EQ(records[4].source, 1u);
    // Each pair is a call number and its record size in bytes. INITBOARD and CLOSEBOARD take 40;
    // GETBOARDPAR takes 40 and then the whole block, which is why the last comparison starts at
    // byte 40.
    const uint32_t expected[][2] = {{1, 40}, {4, 40 + PIXELFLY_BOARD_BLOCK_SIZE}, {5, 72}, {9, 56},
                                    {14, 48}, {17, 56}, {2, 40}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[5 + i].source, kTraceSourcePixelFly);
        EXPECT_EQ(records[5 + i].call, expected[i][0]);
        EXPECT_EQ(records[5 + i].size, expected[i][1]);
        const TraceCall* row = TraceCallFind(kTraceCallsPixelFly, records[5 + i].call);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(TraceCallSizeFits(*row, records[5 + i].size));
    }
    // Record 5 is INITBOARD, so record 6 is GETBOARDPAR. The traced block must be the one the
    // caller got.
    EXPECT_EQ(std::memcmp(records[6].bytes.data() + 40, block, sizeof block), 0);
}


// The simulated board in real time, as a user's script meets it.
TEST_F(PixelFlyFixture, AScriptListsOpensAndReadsASequence) {
    // The output is compared whole, so a missing or extra line fails as well as a wrong value.
    EXPECT_EQ(ZyrashRun(dir_, kFirstCameraSequence),
              "cameras:\n2\nCookePCOPixelFly,0\nopen:\n0\nframes:\n3\nread:\n0\nframes type=80 dims=640,480,3\n");
}


class PixelFlyDialog : public DialogFixtureOn<PixelFlyCameraTest> {
protected:
    // The answers are one action to a line and must end by closing the dialog: "click 1" is OK and
    // returns 0, "click 2" is Cancel and returns 1. A camera must be open.
    int Show(const std::string& answers) { return CameraDialogRun(*camera_, 536, answers); }
    std::wstring Tag(const wchar_t* tag) {
        wchar_t value[64] = {};
        EXPECT_EQ(camera_->SettingGet(tag, value, 64), STATUS_NO_ERROR);
        return value;
    }
};

TEST_F(PixelFlyDialog, OneClickTogglesTheDoubleShutterAndOkKeepsAnUnchangedExposure) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ExposureTimeSet(0.25), STATUS_NO_ERROR);
    // Click 4 is the double shutter's box. Its new state shows in the dialog at once, and the
    // camera has it after OK.
    EXPECT_EQ(Show("click 4\nclick 1\n"), 0);
    EXPECT_EQ(Created()[IDC_PIXELFLY_EXPOSURE_MODE].entries, (std::vector<std::string>{"Video", "Async"}));
    EXPECT_EQ(Created()[IDC_PIXELFLY_EXPOSURE_MODE].selection, 0);
    EXPECT_TRUE(After("click 4")[IDC_PIXELFLY_DOUBLE_SHUTTER].checked);
    EXPECT_EQ(Tag(L"CookePCOPixelFlyDoubleShutter"), L"1");
    double exposure = 0;
    ASSERT_EQ(camera_->ExposureTimeGet(&exposure), STATUS_NO_ERROR);
    EXPECT_EQ(exposure, 0.25) << "OK with the mode unchanged keeps the exposure";

    // Changes the box and the mode, then cancels: neither may reach the camera.
    EXPECT_EQ(Show("click 4\nselect 5 2\nclick 2\n"), 1);
    EXPECT_EQ(Tag(L"CookePCOPixelFlyDoubleShutter"), L"1") << "Cancel changes nothing";
    EXPECT_EQ(Tag(L"CookePCOPixelFlyExposureMode"), L"0");
    EXPECT_EQ(Show("select 5 2\nclick 1\n"), 0);
    EXPECT_EQ(Tag(L"CookePCOPixelFlyExposureMode"), L"1");
    ASSERT_EQ(camera_->ExposureTimeGet(&exposure), STATUS_NO_ERROR);
    // Changing the mode replaces the 0.25 s with 5 microseconds, unlike the OK above that left the
    // mode alone.
    EXPECT_EQ(exposure, 5e-6);
    Close();

    ASSERT_EQ(Open(1), STATUS_NO_ERROR);
    EXPECT_EQ(Show("click 1\n"), 0);
    // Model 1 has no double shutter, so its box is there but can't be used.
    EXPECT_FALSE(Created()[IDC_PIXELFLY_DOUBLE_SHUTTER].enabled);
}


TEST_F(PixelFlyDialog, HelpOpensTheFamilysPage) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    const std::filesystem::path folder = dir_ / "help";
    // Click 3 asks for help and leaves the dialog open, so Cancel has to follow to end it.
    EXPECT_EQ(HelpRecordedInstalled(folder, [&] { Show("click 3\nclick 2\n"); }), HelpPageInstalled(folder, "ZYRACameraDialogPCOPixelFly.html"));
    EXPECT_TRUE(boxes_.empty());
}

}  // namespace
}  // namespace zyra::test
