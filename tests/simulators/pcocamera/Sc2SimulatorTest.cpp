// The simulated SC2 library against its own header: records and their size
// words, camera numbers, arming, the images written into queued buffers at
// the pace of the runtime with their status bit and event, and the control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sc2SimulatorControl.h"
#include "backends/pcocamera/PcoCameraApi.h"
#include "platform/Clock.h"
#include "platform/DynamicLibrary.h"
#include "platform/VendorEvent.h"

namespace zyra::test {
namespace {

// One pointer per entry point, declared from the same ZYRA_SC2_ENTRY_POINTS list that
// SetUpTestSuite later walks to fill them, so an entry added to that list gets both its member and
// its lookup. The pointers stay null until the suite has loaded the library.
struct Library {
// The leading :: takes the type from the header's global declaration and not from the member of
// the same name, so a call through the pointer is checked against the real signature.
#define ZYRA_SC2_POINTER(name, call, size, policy, parameters, ...) decltype(&::name) name = nullptr;
    ZYRA_SC2_ENTRY_POINTS(ZYRA_SC2_POINTER)
#undef ZYRA_SC2_POINTER
    ZyraSimSC2_ResetProc Reset = nullptr;
    ZyraSimSC2_CamerasSetProc CamerasSet = nullptr;
    ZyraSimSC2_ClockAdvanceProc ClockAdvance = nullptr;
    ZyraSimSC2_FailNextProc FailNext = nullptr;
    ZyraSimSC2_CallGetProc CallGet = nullptr;
    ZyraSimSC2_CallCountProc CallCount = nullptr;
    ZyraSimSC2_ImagesWrittenProc ImagesWritten = nullptr;
};

class Sc2Simulator : public ::testing::Test {
protected:
    // Loads the library once for all tests of the suite. The entry points are looked up under
    // their own names, the control functions under the prefix ZyraSimSC2_, which the second macro
    // puts before the member name.
    static void SetUpTestSuite() {
        library_ = new platform::DynamicLibrary;
        ASSERT_TRUE(library_->Load(SC2_SIMULATOR_PATH));
#define ZYRA_SC2_FIND(name, ...) sc2_.name = reinterpret_cast<decltype(sc2_.name)>(library_->Find(#name));
        ZYRA_SC2_ENTRY_POINTS(ZYRA_SC2_FIND)
#undef ZYRA_SC2_FIND
#define ZYRA_SC2_CONTROL(name) sc2_.name = reinterpret_cast<decltype(sc2_.name)>(library_->Find("ZyraSimSC2_" #name));
        ZYRA_SC2_CONTROL(Reset)
        ZYRA_SC2_CONTROL(CamerasSet)
        ZYRA_SC2_CONTROL(ClockAdvance)
        ZYRA_SC2_CONTROL(FailNext)
        ZYRA_SC2_CONTROL(CallGet)
        ZYRA_SC2_CONTROL(CallCount)
        ZYRA_SC2_CONTROL(ImagesWritten)
#undef ZYRA_SC2_CONTROL
    }
    static void TearDownTestSuite() {
        delete library_;
        library_ = nullptr;
    }
    // Resets the simulator before a test as well as after it, so a camera left open by a test that
    // ended at a failed ASSERT does not carry over into the next one.
    void SetUp() override {
        ASSERT_NE(sc2_.PCO_CamLinkSetImageParameters, nullptr);
        ASSERT_NE(sc2_.ImagesWritten, nullptr);
        sc2_.Reset();
    }
    void TearDown() override { sc2_.Reset(); }

    // Camera 0 open and armed on a region of the binned sensor, recording.
    void Armed(sc2_word bin, sc2_word x0, sc2_word y0, sc2_word x1, sc2_word y1) {
        // The order matters: the region is given in binned pixels, so binning comes first, and the
        // sizes are read after arming because the buffer is allocated from them. A failed ASSERT
        // leaves only this helper, which is why the caller checks width_ and height_ before it
        // goes on.
        ASSERT_EQ(sc2_.PCO_OpenCamera(&camera_, 0), SC2_NOERROR);
        ASSERT_EQ(sc2_.PCO_SetBinning(camera_, bin, bin), SC2_NOERROR);
        ASSERT_EQ(sc2_.PCO_SetROI(camera_, x0, y0, x1, y1), SC2_NOERROR);
        // Delay 0 and exposure 2, both in time base 2. The pace test reads a runtime of 2 ms back
        // from this setting.
        ASSERT_EQ(sc2_.PCO_SetDelayExposureTime(camera_, 0, 2, 2, 2), SC2_NOERROR);
        ASSERT_EQ(sc2_.PCO_ArmCamera(camera_), SC2_NOERROR);
        sc2_word w = 0, h = 0, wm = 0, hm = 0;
        ASSERT_EQ(sc2_.PCO_GetSizes(camera_, &w, &h, &wm, &hm), SC2_NOERROR);
        width_ = w;
        height_ = h;
        // Two bytes per pixel: a region of 8 by 4 needs 8 * 4 * 2 = 64 bytes. The call also fills
        // in the buffer number, the image address and the event that the tests use later.
        ASSERT_EQ(sc2_.PCO_AllocateBuffer(camera_, &buffer_, w * h * 2u, &address_, &event_), SC2_NOERROR);
        ASSERT_EQ(sc2_.PCO_SetRecordingState(camera_, 1), SC2_NOERROR);
    }
    // Hands the one buffer in again with the sizes read after arming; a width other than the armed
    // one is refused.
    sc2_code Queue() { return sc2_.PCO_AddBufferEx(camera_, 0, 0, buffer_, width_, height_, 14); }
    // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. If the call
    // fails, the failure is reported and the test still goes on.
    sc2_dword Status() {
        sc2_dword library = 0, driver = 0;
        EXPECT_EQ(sc2_.PCO_GetBufferStatus(camera_, buffer_, &library, &driver), SC2_NOERROR);
        return library;
    }

    // Static because SetUpTestSuite fills them before a fixture object exists. The members below
    // them start afresh, since googletest builds a new fixture for each test.
    static platform::DynamicLibrary* library_;
    static Library sc2_;
    sc2_handle camera_ = nullptr;
    sc2_short buffer_ = -1;
    sc2_word* address_ = nullptr;
    sc2_event event_ = nullptr;
    sc2_word width_ = 0, height_ = 0;
};

platform::DynamicLibrary* Sc2Simulator::library_ = nullptr;
Library Sc2Simulator::sc2_;

TEST_F(Sc2Simulator, RecordsAreReadOnlyWithTheirSizeWords) {
    ASSERT_EQ(sc2_.PCO_OpenCamera(&camera_, 0), SC2_NOERROR);
    Sc2General general{};
    general.wSize = SC2_GENERAL_SIZE;
    // Only the outer size word is set here. The embedded one is still 0 from the braces, and that
    // alone must be enough for a refusal.
    EXPECT_EQ(sc2_.PCO_GetGeneral(camera_, &general), SC2_ERROR_SDKDLL_WRONGSIZE) << "embedded camera type unsized";
    general.strCamType.wSize = SC2_CAMERA_TYPE_SIZE;
    EXPECT_EQ(sc2_.PCO_GetGeneral(camera_, &general), SC2_NOERROR);
    Sc2Sensor sensor{};
    sensor.wSize = SC2_SENSOR_SIZE;
    EXPECT_EQ(sc2_.PCO_GetSensorStruct(camera_, &sensor), SC2_ERROR_SDKDLL_WRONGSIZE);
    sensor.strDescription.wSize = SC2_DESCRIPTION_SIZE;
    ASSERT_EQ(sc2_.PCO_GetSensorStruct(camera_, &sensor), SC2_NOERROR);
    EXPECT_EQ(sensor.strDescription.wMaxHorzResStd, 1392);
    Sc2Description description{};
    // Four bytes short here and two bytes too many for the recording record below: a size word
    // must match exactly, so a larger one is no better than a smaller one.
    description.wSize = SC2_DESCRIPTION_SIZE - 4;
    EXPECT_EQ(sc2_.PCO_GetCameraDescription(camera_, &description), SC2_ERROR_SDKDLL_WRONGSIZE);
    Sc2Timing timing{};
    timing.wSize = SC2_TIMING_SIZE;
    EXPECT_EQ(sc2_.PCO_GetTimingStruct(camera_, &timing), SC2_NOERROR);
    Sc2Recording recording{};
    recording.wSize = SC2_RECORDING_SIZE + 2;
    EXPECT_EQ(sc2_.PCO_GetRecordingStruct(camera_, &recording), SC2_ERROR_SDKDLL_WRONGSIZE);
}

TEST_F(Sc2Simulator, CamerasByNumberEachOpenOnce) {
    const int32_t models[] = {0, 1};
    ASSERT_EQ(sc2_.CamerasSet(2, models), 0);
    sc2_handle a = nullptr, b = nullptr;
    ASSERT_EQ(sc2_.PCO_OpenCamera(&a, 0), SC2_NOERROR);
    EXPECT_EQ(sc2_.PCO_OpenCamera(&b, 0), SC2_ERROR_DRIVER_INUSE);
    // Two cameras are set, numbered 0 and 1, so 2 is the first number without a camera.
    EXPECT_EQ(sc2_.PCO_OpenCamera(&b, 2), SC2_ERROR_DRIVER_NOCAMERA);
    EXPECT_EQ(sc2_.CamerasSet(1, models), -1) << "not while a camera is open";
    ASSERT_EQ(sc2_.PCO_OpenCamera(&b, 1), SC2_NOERROR);
    EXPECT_NE(a, b);
    EXPECT_EQ(sc2_.PCO_CloseCamera(a), SC2_NOERROR);
    EXPECT_EQ(sc2_.PCO_CloseCamera(a), SC2_ERROR_COMMON_HANDLE);
    EXPECT_EQ(sc2_.PCO_CloseCamera(b), SC2_NOERROR);
    // Both cameras are closed by now, so this refusal comes from the count of 65 and not from an
    // open camera.
    std::vector<int32_t> many(65, 0);
    EXPECT_EQ(sc2_.CamerasSet(65, many.data()), -1);
}

TEST_F(Sc2Simulator, ImagesComeIntoQueuedBuffersAtTheRuntimesPace) {
    // Binning 2 by 2, columns 3 to 10 and rows 2 to 5. Both ends belong to the region, so it is 10
    // - 3 + 1 = 8 wide and 5 - 2 + 1 = 4 high.
    Armed(2, 3, 2, 10, 5);
    ASSERT_EQ(width_, 8);
    ASSERT_EQ(height_, 4);
    sc2_dword seconds = 0, nanoseconds = 0;
    ASSERT_EQ(sc2_.PCO_GetCOCRuntime(camera_, &seconds, &nanoseconds), SC2_NOERROR);
    const uint32_t runtimeMs = static_cast<uint32_t>(seconds * 1000 + nanoseconds / 1000000);
    EXPECT_EQ(runtimeMs, 2u);
    ASSERT_EQ(Queue(), SC2_NOERROR);
    EXPECT_EQ(platform::VendorEventWait(event_, 0), platform::VendorWait::TimedOut);
    // Stops one millisecond short of the runtime, so the status bit must still be clear.
    sc2_.ClockAdvance(runtimeMs - 1);
    EXPECT_EQ(Status() & SC2_BUFFER_EVENT_SET, 0u);
    // Ten runtimes with one buffer: one image, and the next when the buffer
    // comes back; none is skipped.
    sc2_.ClockAdvance(10 * runtimeMs);
    EXPECT_EQ(Status() & SC2_BUFFER_EVENT_SET, static_cast<sc2_dword>(SC2_BUFFER_EVENT_SET));
    EXPECT_EQ(platform::VendorEventWait(event_, 0), platform::VendorWait::Signalled);
    EXPECT_EQ(sc2_.ImagesWritten(0), 1);
    // (n + X + Y), X and Y of the first unbinned pixel: (3 - 1) * 2 = 4, (2 - 1) * 2 = 2.
    EXPECT_EQ(address_[0], 0 + 4 + 2);
    // Row 1, column 7. Each binned step covers two unbinned pixels, so X is 4 + 7 * 2 = 18 and Y
    // is 2 + 1 * 2 = 4, which gives 22 for image 0.
    EXPECT_EQ(address_[1 * 8 + 7], 0 + (4 + 14) + (2 + 2));
    ASSERT_EQ(Queue(), SC2_NOERROR);
    // The clock has not moved since the buffer was queued again, so this image was already due and
    // is written at once.
    EXPECT_EQ(platform::VendorEventWait(event_, 0), platform::VendorWait::Signalled) << "an image held back";
    // Image number 1 and not a later one, although many runtimes have passed: 1 + 4 + 2 = 7.
    EXPECT_EQ(address_[0], 1 + 4 + 2);
    // Cancelled buffers get no image.
    ASSERT_EQ(Queue(), SC2_NOERROR);
    ASSERT_EQ(sc2_.PCO_CancelImages(camera_), SC2_NOERROR);
    // 100 ms are 50 runtimes, yet the count must stay at the two images already written.
    sc2_.ClockAdvance(100);
    EXPECT_EQ(sc2_.ImagesWritten(0), 2);
    // Cleared by hand first, so that a signal left over from the second image cannot pass for one
    // of the cancelled buffer.
    EXPECT_TRUE(platform::VendorEventReset(event_));
    EXPECT_EQ(platform::VendorEventWait(event_, 0), platform::VendorWait::TimedOut);
    // Nothing queues while not recording, or with another size.
    ASSERT_EQ(sc2_.PCO_SetRecordingState(camera_, 0), SC2_NOERROR);
    EXPECT_EQ(Queue(), SC2_ERROR_SDKDLL_NOTARMED);
    // Recording is off here too, but the answer is the parameter error: the size is checked ahead
    // of the recording state.
    EXPECT_EQ(sc2_.PCO_AddBufferEx(camera_, 0, 0, buffer_, 9, 4, 14), SC2_ERROR_COMMON_PARAMETER);
    EXPECT_EQ(sc2_.PCO_FreeBuffer(camera_, buffer_), SC2_NOERROR);
    EXPECT_EQ(sc2_.PCO_CloseCamera(camera_), SC2_NOERROR);
}

TEST_F(Sc2Simulator, ArmedFailuresAnswerTheirCodeAndTheLogNamesTheThread) {
    ASSERT_EQ(sc2_.PCO_OpenCamera(&camera_, 0), SC2_NOERROR);
    // The last argument is the number of calls to fail, so the first arming below fails and the
    // second succeeds.
    ASSERT_EQ(sc2_.FailNext("PCO_ArmCamera", SC2_ERROR_FIRMWARE_TIMEOUT, 1), 0);
    EXPECT_EQ(sc2_.FailNext("PCO_NoSuchThing", SC2_ERROR_FIRMWARE_TIMEOUT, 1), -1);
    EXPECT_EQ(sc2_.PCO_ArmCamera(camera_), SC2_ERROR_FIRMWARE_TIMEOUT);
    EXPECT_EQ(sc2_.PCO_ArmCamera(camera_), SC2_NOERROR);
    const size_t count = sc2_.CallCount();
    ASSERT_GE(count, 2u);
    char text[200];
    uint32_t thread = 0;
    // The two armings are the last calls in the log, so count - 2 is the failed one. The check
    // above keeps the unsigned subtraction from wrapping.
    ASSERT_GT(sc2_.CallGet(count - 2, text, sizeof text, &thread, nullptr), 0);
    const std::string record(text);
    EXPECT_EQ(record.rfind("PCO_ArmCamera(", 0), 0u) << record;
    EXPECT_NE(record.find(") = " + std::to_string(static_cast<int32_t>(SC2_ERROR_FIRMWARE_TIMEOUT)) + " (injected)"),
              std::string::npos)
        << record;
    EXPECT_EQ(thread, platform::CurrentThreadId());
    // A setting the head refuses while recording, and one it does not take.
    EXPECT_EQ(sc2_.PCO_SetBinning(camera_, 3, 1), SC2_ERROR_FIRMWARE_VALUE) << "binning steps in powers of two";
    // One column past the sensor's width of 1392.
    EXPECT_EQ(sc2_.PCO_SetROI(camera_, 1, 1, 1393, 1040), SC2_ERROR_FIRMWARE_VALUE);
}

}  // namespace
}  // namespace zyra::test
