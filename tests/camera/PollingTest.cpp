/*
 * Exercises the polling thread of a camera with a simulated driver. The thread calls
 * ReadoutWaitFrame, which fills the source with a computed frame and answers with a byte offset,
 * or ends the run with -1; the test thread meanwhile takes frames out through PollingCopy. The
 * write and read counts link the two sides, and tests wait by yielding until a count or status
 * changes. Settings of the simulated driver must be in place before StartPolling.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "TestCamera.h"
#include "platform/Seams.h"

using namespace zyra;
using zyra::test::TestCamera;
using zyra::test::TestReadout;

namespace {

// A driver that must be waited on: each wait makes the next frame in the
// polling source. With back-pressure it never laps the ring, as a driver with
// a queue of ring slots would not.
class PollingCamera : public TestCamera {
public:
    // The source is sized before the body runs and is not resized later, so the pointer handed to
    // PollingSourceSet stays valid.
    PollingCamera(int width, int height, uint64_t frames, bool backPressure)
        : TestCamera(0, width, height), frames_(frames), backPressure_(backPressure),
          source_(static_cast<size_t>(width) * height) {
        CameraOpen();
        FrameGeometryFromROI(2);
        PollingSourceSet(source_.data());
    }
    // Polling has to stop here, while this class's override and source_ still exist, because the
    // thread uses both. quit_ goes first: a thread waiting on a full ring that nobody reads has no
    // other way out.
    ~PollingCamera() override {
        quit_ = true;
        StopPolling();
    }

    // Polling thread.
    int ReadoutWaitFrame() override {
        // The write count doubles as the number of the next frame, so a restart begins again at
        // frame 0 without any reset here.
        const uint64_t frame = PollingWriteCount();
        if (frame >= frames_) {
            // The error code is set before the status, so a test that waits for the status finds
            // the code already there.
            DeviceErrorCodeSet(endError_);
            PollingStatusSet(endStatus_);
            return -1;
        }
        // With a ring of 3, three frames written and none read give 3 - 0 >= 3, so the fourth
        // waits until one is read.
        while (backPressure_ && frame - PollingReadCount() >= static_cast<uint64_t>(PollingRingCount())) {
            if (quit_) return -1;
            std::this_thread::yield();
        }
        for (size_t i = 0; i < source_.size(); ++i) source_[i] = TestReadout::Pixel(frame, static_cast<int>(i));
        // One slot past the end: a ring of 3 has slots 0 to 2, and this is the offset of slot 3.
        if (badOffset_) return PollingRingCount() * frameBytes_;
        return static_cast<int>(frame % static_cast<uint64_t>(PollingRingCount())) * frameBytes_;
    }

    // Spins for ever if asked for more frames than the camera makes, as there is no time limit.
    void WaitForFrames(uint64_t frames) const {
        while (PollingWriteCount() < frames) std::this_thread::yield();
    }

    using Camera::PollingCopy;
    using Camera::PollingRing;
    using Camera::PollingStatus;
    using Camera::StartPolling;
    using Camera::StopPolling;
    using Camera::Polling;

    // These three are plain fields read on the polling thread, so change them only before a start
    // or after the thread has reported its end.
    Status endStatus_ = STATUS_NO_ERROR;
    int endError_ = 0;
    bool badOffset_ = false;

private:
    const uint64_t frames_;
    const bool backPressure_;
    std::atomic<bool> quit_{false};
    std::vector<uint16_t> source_;
};

}  // namespace

TEST(Polling, ThreadMovesThousandsOfFramesInOrder) {
    constexpr uint64_t kFrames = 5000;
    constexpr int kWidth = 32, kHeight = 16, kPixels = kWidth * kHeight;
    PollingCamera camera(kWidth, kHeight, kFrames, true);
    ASSERT_EQ(camera.StartPolling(3), 0u);
    EXPECT_TRUE(camera.Polling());
    std::vector<uint16_t> frames(4 * kPixels);
    uint64_t seen = 0;
    while (seen < kFrames) {
        int copied = -1;
        ASSERT_EQ(camera.PollingCopy(4, frames.data(), &copied), 0u);
        for (int f = 0; f < copied; ++f, ++seen) {
            // A step of 97 checks six of the 512 pixels, each in a different column, which keeps
            // 5000 frames cheap.
            for (int i = 0; i < kPixels; i += 97) {
                ASSERT_EQ(frames[f * kPixels + i], TestReadout::Pixel(seen, i)) << "frame " << seen << " pixel " << i;
            }
        }
        if (copied == 0) std::this_thread::yield();
    }
    // Starting from -1 shows that the call itself stores the zero.
    int copied = -1;
    EXPECT_EQ(camera.PollingCopy(4, frames.data(), &copied), 0u);
    EXPECT_EQ(copied, 0);
    camera.StopPolling();
    EXPECT_FALSE(camera.Polling());
    EXPECT_EQ(camera.PollingRing(), nullptr);
    EXPECT_EQ(camera.PollingStatus(), 0u);
}

TEST(Polling, StartFailuresLeaveNothingRunning) {
    struct Case {
        const char* name;
        platform::SystemCall call;
        Status expected;
    } cases[] = {
        {"event", platform::SystemCall::EventCreate, STATUS_SYSTEM_ERROR},
        {"ring", platform::SystemCall::MemoryAlloc, STATUS_INSUFFICIENT_MEMORY},
        {"thread", platform::SystemCall::ThreadCreate, STATUS_SYSTEM_ERROR},
        {"priority", platform::SystemCall::ThreadPriority, STATUS_SYSTEM_ERROR},
    };
    for (const Case& c : cases) {
        platform::SeamGuard seams;
        // With no frames to make, a thread that does get started ends at its first wait.
        PollingCamera camera(4, 2, 0, false);
        platform::FailCall(c.call, EAGAIN);
        EXPECT_EQ(camera.StartPolling(2), c.expected) << c.name;
        EXPECT_FALSE(camera.Polling()) << c.name;
        EXPECT_EQ(camera.PollingRing(), nullptr) << c.name;
        if (c.expected == STATUS_SYSTEM_ERROR) {
            // The system's error survives the clean-up for the status text.
            wchar_t text[520];
            camera.GetStatusText(STATUS_SYSTEM_ERROR, text, 520);
            // The 11 is EAGAIN as Linux numbers it. rfind from position 0 tests only the beginning
            // of the text.
            EXPECT_EQ(std::wstring(text).rfind(L"ZYRA: a system error (11) occurred", 0), 0u) << c.name;
        }
    }
    PollingCamera camera(4, 2, 0, false);
    EXPECT_EQ(camera.StartPolling(0), STATUS_INVALID_PARAMETER);
    EXPECT_FALSE(camera.Polling());
}

TEST(Polling, HookEndsTheThreadWithItsStatus) {
    PollingCamera camera(4, 2, 3, false);
    camera.endStatus_ = STATUS_DEVICE_ERROR;
    camera.endError_ = 77;
    // Four slots hold all three frames, so nothing is lapped although back-pressure is off.
    ASSERT_EQ(camera.StartPolling(4), 0u);
    camera.WaitForFrames(3);
    while (camera.PollingStatus() == 0) std::this_thread::yield();
    EXPECT_EQ(camera.PollingStatus(), STATUS_DEVICE_ERROR);
    wchar_t text[520];
    camera.GetStatusText(STATUS_DEVICE_ERROR, text, 520);
    EXPECT_STREQ(text, L"device error 77");
    uint16_t frames[3 * 8];
    int copied = 0;
    // Frames made before the error can still be read after the thread has ended.
    EXPECT_EQ(camera.PollingCopy(3, frames, &copied), 0u);
    EXPECT_EQ(copied, 3);
    EXPECT_EQ(frames[2 * 8 + 5], TestReadout::Pixel(2, 5));

    // A new start joins the finished thread first and counts from zero.
    camera.endStatus_ = STATUS_NO_ERROR;
    ASSERT_EQ(camera.StartPolling(4), 0u);
    camera.WaitForFrames(3);
    // Eight are requested but only three exist, which is just what the array holds.
    EXPECT_EQ(camera.PollingCopy(8, frames, &copied), 0u);
    EXPECT_EQ(copied, 3);
    camera.StopPolling();
    camera.StopPolling();  // nothing left to stop
}

TEST(Polling, LappedRingAndBadOffsetAreReported) {
    PollingCamera lapped(4, 2, 10, false);
    ASSERT_EQ(lapped.StartPolling(3), 0u);
    lapped.WaitForFrames(10);
    uint16_t frames[3 * 8];
    int copied = -1;
    // Ten frames went through three slots unread, so the oldest ones are gone and no frame is
    // delivered.
    EXPECT_EQ(lapped.PollingCopy(3, frames, &copied), STATUS_DEVICE_OVERRUN);
    EXPECT_EQ(copied, 0);
    lapped.StopPolling();
    EXPECT_EQ(lapped.PollingCopy(3, frames, &copied), STATUS_INVALID_PARAMETER);  // no ring any more

    PollingCamera wild(4, 2, 10, false);
    wild.badOffset_ = true;
    ASSERT_EQ(wild.StartPolling(3), 0u);
    while (wild.PollingStatus() == 0) std::this_thread::yield();
    EXPECT_EQ(wild.PollingStatus(), STATUS_INTERNAL_ERROR);
    // The frame with the bad offset was not counted, so the ring is simply empty.
    EXPECT_EQ(wild.PollingCopy(3, frames, &copied), 0u);
    EXPECT_EQ(copied, 0);
}
