// The simulated DCAM-API library against its own header: what it finds,
// capture into the caller's buffers, the frame content, and failures with
// their last error.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DcamSimulatorControl.h"
#include "backends/hamamatsu/HamamatsuApi.h"
#include "platform/DynamicLibrary.h"

namespace zyra::test {
namespace {

// Gives each test a reset library with camera 0 already open. The library is loaded once for the
// suite, while the entry points are looked up anew for each test object.
class DcamSimulator : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        library_ = new platform::DynamicLibrary;
        ASSERT_TRUE(library_->Load(DCAM_SIMULATOR_PATH));
    }
    static void TearDownTestSuite() {
        delete library_;
        library_ = nullptr;
    }
    // Casts the entry to the type the caller names, so that type must match the export. A missing
    // name fails the test but still returns null.
    template <class F>
    static F Find(const char* name) {
        auto entry = reinterpret_cast<F>(library_->Find(name));
        EXPECT_NE(entry, nullptr) << name;
        return entry;
    }
    void SetUp() override {
        // Must come before dcam_init, so that both cameras are there to be found and the call log
        // starts empty: dcam_init becomes record 0 and dcam_open record 1.
        Find<ZyraSimDcam_ResetProc>("ZyraSimDcam_Reset")();
        int32_t count = 0;
        ASSERT_TRUE(init_(nullptr, &count, nullptr));
        ASSERT_EQ(count, 2);
        ASSERT_TRUE(open_(&camera_, 0, nullptr));
    }
    void TearDown() override { Find<ZyraSimDcam_ResetProc>("ZyraSimDcam_Reset")(); }
    void Advance(uint32_t ms) { Find<ZyraSimDcam_ClockAdvanceProc>("ZyraSimDcam_ClockAdvance")(ms); }
    int32_t State() { return Find<ZyraSimDcam_CameraStateProc>("ZyraSimDcam_CameraState")(0); }
    // Returns the text and stores the code through the pointer. A null camera asks for the error
    // of the library itself.
    std::string LastError(HDCAM camera, int32_t* code) {
        char text[128] = {};
        *code = lastError_(camera, text, sizeof text);
        return text;
    }
    // A 4 × 2 sub-array, which the full camera's units allow.
    void Small() {
        DcamSubarray block{};
        block.header = {static_cast<int32_t>(sizeof block), DCAM_ID_SUBARRAY, 0, 0};
        block.horizontalPosition = 2;
        block.verticalPosition = 4;
        block.width = 4;
        block.height = 2;
        ASSERT_TRUE(extended_(camera_, DCAM_MESSAGE_SET_READ, &block, sizeof block));
        ASSERT_TRUE(exposure_(camera_, 0.01));
    }

    static platform::DynamicLibrary* library_;
    // These initialisers run when the test object is built, after SetUpTestSuite has loaded the
    // library and before SetUp calls through them.
    decltype(&::dcam_init) init_ = Find<decltype(&::dcam_init)>("dcam_init");
    decltype(&::dcam_open) open_ = Find<decltype(&::dcam_open)>("dcam_open");
    decltype(&::dcam_extended) extended_ = Find<decltype(&::dcam_extended)>("dcam_extended");
    decltype(&::dcam_getlasterror) lastError_ = Find<decltype(&::dcam_getlasterror)>("dcam_getlasterror");
    decltype(&::dcam_setexposuretime) exposure_ = Find<decltype(&::dcam_setexposuretime)>("dcam_setexposuretime");
    decltype(&::dcam_precapture) precapture_ = Find<decltype(&::dcam_precapture)>("dcam_precapture");
    decltype(&::dcam_attachbuffer) attach_ = Find<decltype(&::dcam_attachbuffer)>("dcam_attachbuffer");
    decltype(&::dcam_releasebuffer) release_ = Find<decltype(&::dcam_releasebuffer)>("dcam_releasebuffer");
    decltype(&::dcam_capture) capture_ = Find<decltype(&::dcam_capture)>("dcam_capture");
    decltype(&::dcam_idle) idle_ = Find<decltype(&::dcam_idle)>("dcam_idle");
    decltype(&::dcam_gettransferinfo) transfer_ = Find<decltype(&::dcam_gettransferinfo)>("dcam_gettransferinfo");
    decltype(&::dcam_wait) wait_ = Find<decltype(&::dcam_wait)>("dcam_wait");
    HDCAM camera_ = nullptr;
};

platform::DynamicLibrary* DcamSimulator::library_ = nullptr;

TEST_F(DcamSimulator, ASequenceFillsTheBuffersRoundRobinAndEndsAfterItsCount) {
    Small();
    // Eight pixels hold one 4 x 2 frame. The fill value differs from every value checked below, so
    // a buffer that was never written is noticed.
    std::vector<std::vector<uint16_t>> frames(3, std::vector<uint16_t>(8, 0xFFFF));
    void* pointers[3] = {frames[0].data(), frames[1].data(), frames[2].data()};
    ASSERT_TRUE(precapture_(camera_, DCAM_CAPTURE_SEQUENCE));
    // The size is that of the pointer table in bytes, not the number of buffers or the size of a
    // frame.
    ASSERT_TRUE(attach_(camera_, pointers, sizeof pointers));
    ASSERT_TRUE(capture_(camera_));
    // State() answers 3 while capturing, 2 with buffers attached but no capture running, and 1
    // once they are released.
    EXPECT_EQ(State(), 3);
    // Goes in as the event to wait for and comes back as the one that happened.
    int32_t events = DCAM_EVENT_CYCLE_END, code = 0;
    // A time-out of 0 lets no device time pass, so the sequence cannot have ended yet.
    EXPECT_FALSE(wait_(camera_, &events, 0, nullptr)) << "not done yet";
    EXPECT_EQ(LastError(camera_, &code), "The wait timed out.");
    // A wait with a time-out passes the device's time up to the sequence's end.
    ASSERT_TRUE(wait_(camera_, &events, 10000, nullptr));
    EXPECT_EQ(events, DCAM_EVENT_CYCLE_END);
    int32_t newest = -1, count = 0;
    ASSERT_TRUE(transfer_(camera_, &newest, &count));
    EXPECT_EQ(count, 3);
    // The newest buffer is counted from 0, so the third frame lies in buffer 2.
    EXPECT_EQ(newest, 2);
    EXPECT_EQ(State(), 2) << "ended, buffers still attached";
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const std::vector<uint16_t>& f = frames[static_cast<size_t>(n - 1)];
        EXPECT_EQ(f[0], n);
        // (7n + x + 3y) mod 65536 at sensor position (x, y) = (2 + i, 4 + j).
        EXPECT_EQ(f[1], 7 * n + 3 + 12);
        // Index 4 + 3 is row 1, column 3, which is sensor position (5, 5). Frame 1 gives 7 + 5 +
        // 15 = 27.
        EXPECT_EQ(f[4 + 3], 7 * n + 5 + 15);
    }
    Advance(1000);
    ASSERT_TRUE(transfer_(camera_, &newest, &count));
    EXPECT_EQ(count, 3) << "no frame after the sequence's count";
    ASSERT_TRUE(release_(camera_));
    EXPECT_EQ(State(), 1);
}

TEST_F(DcamSimulator, ContinuousCaptureRunsUntilIdleAndRefusesReleaseMeanwhile) {
    Small();
    std::vector<uint16_t> a(8), b(8);
    void* pointers[2] = {a.data(), b.data()};
    ASSERT_TRUE(precapture_(camera_, DCAM_CAPTURE_CONTINUOUS));
    ASSERT_TRUE(attach_(camera_, pointers, sizeof pointers));
    ASSERT_TRUE(capture_(camera_));
    Advance(1000);
    int32_t newest = -1, count = 0, code = 0;
    ASSERT_TRUE(transfer_(camera_, &newest, &count));
    // More frames than buffers, so the capture must have wrapped round to the first buffer.
    EXPECT_GT(count, 2);
    // Frame n goes to buffer (n - 1) mod 2: after 5 frames the newest is in buffer 0, after 6 in
    // buffer 1.
    EXPECT_EQ(newest, (count - 1) % 2);
    // The first pixel holds the frame number in 16 bits, so this comparison needs a count below
    // 65536.
    EXPECT_EQ((newest == 0 ? a : b)[0], count) << "the newest frame is in the newest buffer";
    // The buffers belong to the test but the capture still writes to them, so they can be released
    // only after dcam_idle.
    EXPECT_FALSE(release_(camera_));
    EXPECT_EQ(LastError(camera_, &code), "The camera is busy capturing.");
    EXPECT_EQ(code, DCAM_ERROR_BUSY);
    ASSERT_TRUE(idle_(camera_));
    // Kept apart because the next transfer call overwrites count.
    const int32_t stopped = count;
    Advance(1000);
    ASSERT_TRUE(transfer_(camera_, &newest, &count));
    EXPECT_EQ(count, stopped);
    EXPECT_TRUE(release_(camera_));
}

TEST_F(DcamSimulator, AnArmedFailureAnswersFalseWithItsCodeAndText) {
    auto failNext = Find<ZyraSimDcam_FailNextProc>("ZyraSimDcam_FailNext");
    ASSERT_EQ(failNext("dcam_idle", DCAM_ERROR_DEVICE, 1), 0);
    // A name that is no entry point is refused with -1 and arms nothing.
    EXPECT_EQ(failNext("dcam_nothing", DCAM_ERROR_DEVICE, 1), -1);
    EXPECT_FALSE(idle_(camera_));
    int32_t code = 0;
    EXPECT_EQ(LastError(camera_, &code), "The camera reported a device failure.");
    EXPECT_EQ(code, DCAM_ERROR_DEVICE);
    // The failure was armed for one call and is used up.
    EXPECT_TRUE(idle_(camera_));
    // Without a camera: the library's own last error.
    HDCAM second = nullptr;
    ASSERT_TRUE(open_(&second, 1, nullptr));
    // The first open of camera 1 holds it, so the second fails. No new handle comes from it, hence
    // the null camera in the query below.
    EXPECT_FALSE(open_(&second, 1, nullptr));
    EXPECT_EQ(LastError(nullptr, &code), "The camera is already open.");
    char log[256] = {};
    // Record 2 follows the dcam_init and dcam_open of SetUp; the control functions take no place
    // in the log.
    Find<ZyraSimDcam_CallGetProc>("ZyraSimDcam_CallGet")(2, log, sizeof log, nullptr, nullptr);
    // The log writes the error code as a signed decimal number, which is why it is negative.
    EXPECT_STREQ(log, "dcam_idle(0x80001000) = -2147482879 (injected)");
    // Records 3 and 4 are the error query and the second dcam_idle, so 5 is the first open of
    // camera 1.
    Find<ZyraSimDcam_CallGetProc>("ZyraSimDcam_CallGet")(5, log, sizeof log, nullptr, nullptr);
    // The & marks an output argument, shown with the handle that the call stored there.
    EXPECT_STREQ(log, "dcam_open(&0x80001100, 1, null) = 0");
}

TEST_F(DcamSimulator, TheOlderBuildLacksOnlyGetExposureTime) {
    platform::DynamicLibrary missing;
    ASSERT_TRUE(missing.Load(DCAM_SIMULATOR_MISSING_PATH));
    EXPECT_EQ(missing.Find("dcam_getexposuretime"), nullptr);
    // A second name that must be found shows that the null above comes from the one absent export
    // and not from a lookup that fails for everything.
    EXPECT_NE(missing.Find("dcam_getdatarange"), nullptr);
}

}  // namespace
}  // namespace zyra::test
