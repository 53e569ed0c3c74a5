// QImaging frames through the library's own thread: sequence, continuous and
// focus readouts, the library's frame faults, stop then read, a second
// start, and an end while a callback is in flight.
#include <thread>

#include "QImagingFixture.h"
#include "camera/Readout.h"
#include "platform/Clock.h"

namespace zyra::test {
namespace {

class AcquisitionQImagingTest : public QImagingFixture {
protected:
    // A small region of the cooled camera: 16 × 8 pixels, 10 ms a frame.
    CameraQImaging& Small() {
        // Camera() supplies the opened camera, and the region's corners are inclusive. The check
        // is an EXPECT because a fatal ASSERT returns without a value and cannot stand in a
        // function that returns a reference.
        CameraQImaging& camera = Camera();
        EXPECT_EQ(camera.ROISet(0, 0, 15, 7), STATUS_NO_ERROR);
        return camera;
    }
};

// Frame n of a run carries n in its first pixel.
std::vector<int> Numbers(int first, int count) {
    // Numbers(1, 3) is 1, 2, 3, and a count of 0 gives an empty list, ready to compare with what
    // FramesRead returns.
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) numbers.push_back(first + i);
    return numbers;
}

TEST_F(AcquisitionQImagingTest, ASequenceWaitsForAllItsFramesThenDeliversEachOnce) {
    CameraQImaging& camera = Small();
    // A count of zero is refused without touching the camera's state, so the valid begin that
    // follows still succeeds.
    ASSERT_EQ(camera.AcquisitionBeginSequence(0), STATUS_INVALID_PARAMETER);
    ASSERT_EQ(camera.AcquisitionBeginSequence(2), STATUS_NO_ERROR);
    // Two frames were asked for, yet the readout holds four slots, and all four are queued with
    // the library by the start.
    EXPECT_EQ(camera.ReadoutGet()->InternalFrameCount(), 4);
    ASSERT_EQ(camera.AcquisitionStart(), STATUS_NO_ERROR);
    EXPECT_EQ(CallsNamed("QCam_QueueFrame").size(), 4u);
    int available = -1;
    // At 15 ms one 10 ms frame is complete, but a sequence reports nothing until it has all its
    // frames. Ten more milliseconds complete the second, and the count goes from 0 straight to 2.
    sim_.ClockAdvance(15);
    ASSERT_EQ(camera.AcquisitionFramesAvailable(&available), STATUS_NO_ERROR);
    EXPECT_EQ(available, 0) << "one frame of two";
    sim_.ClockAdvance(10);
    ASSERT_EQ(camera.AcquisitionFramesAvailable(&available), STATUS_NO_ERROR);
    EXPECT_EQ(available, 2);
    ASSERT_EQ(camera.AcquisitionStop(), STATUS_NO_ERROR);
    Status status = STATUS_NO_ERROR;
    EXPECT_EQ(FramesRead(2, &status), Numbers(1, 2));
    // A delivered frame is not handed out again, so the second read comes back empty although the
    // slots still exist.
    EXPECT_TRUE(FramesRead(2, &status).empty());
    EXPECT_EQ(CallsNamed("QCam_QueueFrame").size(), 4u) << "a sequence gives no slot back";
    ASSERT_EQ(camera.AcquisitionEnd(), STATUS_NO_ERROR);
    EXPECT_EQ(CallsNamed("QCam_Abort").size(), 1u);
    EXPECT_EQ(CallsNamed("QCam_SetStreaming").back(), "QCam_SetStreaming(20736, 0) = 0");
    EXPECT_EQ(camera.State(), CAMERA_OPEN);
}

TEST_F(AcquisitionQImagingTest, ContinuousFramesArriveInOrderWithThePatternAndTheirSlotsGoBack) {
    CameraQImaging& camera = Small();
    // Replaces the region of Small() with columns 2 to 17 and rows 1 to 8. The size is still 16 x
    // 8, but the offset now shows in the pattern, so a region sent wrongly would be noticed.
    ASSERT_EQ(camera.ROISet(2, 1, 17, 8), STATUS_NO_ERROR);
    ASSERT_EQ(camera.AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    const int slots = camera.ReadoutGet()->InternalFrameCount();
    ASSERT_EQ(camera.AcquisitionStart(), STATUS_NO_ERROR);
    std::vector<int> numbers;
    int bytes = 0, x = 0, y = 0;
    ASSERT_EQ(camera.AcquisitionGetSize(0, &bytes, &x, &y), STATUS_NO_ERROR);
    // The size is in bytes and the buffer in 16-bit pixels: 256 bytes are 128 pixels, and three
    // frames need 384.
    std::vector<uint16_t> buffer(static_cast<size_t>(bytes / 2) * 3);
    // A frame takes a little over 10 ms.
    for (int round = 0; round < 10; ++round) {
        // Each round gives time for three frames, as many as the buffer takes; ten rounds make the
        // 30 frames expected at the end.
        sim_.ClockAdvance(31);
        int available = 0;
        ASSERT_EQ(camera.AcquisitionFramesAvailable(&available), STATUS_NO_ERROR);
        uint32_t elapsed = 0;
        int copied = 0;
        ASSERT_EQ(camera.AcquisitionGetFrames(3, 0, buffer.data(), &elapsed, &copied), STATUS_NO_ERROR);
        for (int i = 0; i < copied; ++i) {
            const uint16_t* pixels = buffer.data() + static_cast<size_t>(i) * (bytes / 2);
            const int n = pixels[0];
            numbers.push_back(n);
            // Pixel (3, 2) sits at sensor column 5 and row 3.
            EXPECT_EQ(pixels[2 * x + 3], (7 * n + 5 + 3 * 3) % 4096);
        }
    }
    EXPECT_EQ(numbers, Numbers(1, 30));
    // Every slot is queued once by the start, and one more call follows for each of the 30
    // delivered frames as its slot goes back.
    EXPECT_EQ(CallsNamed("QCam_QueueFrame").size(), static_cast<size_t>(slots) + 30);
    ASSERT_EQ(camera.AcquisitionEnd(), STATUS_NO_ERROR);
}

TEST_F(AcquisitionQImagingTest, FocusCopiesTheNewestFrameAndGivesEverySlotBack) {
    CameraQImaging& camera = Small();
    // A service interval of one frame: the fewest slots.
    ASSERT_EQ(camera.CameraServiceIntervalSet(0.01), STATUS_NO_ERROR);
    ASSERT_EQ(camera.AcquisitionBeginFocus(), STATUS_NO_ERROR);
    ASSERT_EQ(camera.ReadoutGet()->InternalFrameCount(), 4);
    ASSERT_EQ(camera.AcquisitionStart(), STATUS_NO_ERROR);
    // The library fills only the slots it holds: the host reads between.
    int available = 0;
    Status status = STATUS_NO_ERROR;
    // Each round adds no more frames than the four slots can hold: 41 ms for four, 41 ms for four
    // more, then 21 ms for two. Only the newest is copied, so the reads give 4, 8 and 10.
    const struct {
        uint32_t milliseconds;
        int newest;
    } rounds[] = {{41, 4}, {41, 8}, {21, 10}};
    for (const auto& round : rounds) {
        sim_.ClockAdvance(round.milliseconds);
        ASSERT_EQ(camera.AcquisitionFramesAvailable(&available), STATUS_NO_ERROR);
        EXPECT_EQ(FramesRead(1, &status), std::vector<int>{round.newest});
    }
    // Delivered counts the skipped frames too: 10, although three were copied. With four slots
    // used in turn from 0, the tenth frame is in slot 9 % 4 = 1.
    EXPECT_EQ(camera.ReadoutGet()->Delivered(), 10u) << "every slot not given back went back, the tenth from slot 1";
    EXPECT_EQ(CallsNamed("QCam_QueueFrame").size(), 4u + 10u);
    ASSERT_EQ(camera.AcquisitionEnd(), STATUS_NO_ERROR);
}

TEST_F(AcquisitionQImagingTest, TheLibrarysFrameFaultsEndInTheirStatusesNeverInAFrameLostSilently) {
    // The code, flags and twice go to the simulator as the fault; poll and counted are what the
    // next AcquisitionFramesAvailable must answer. The count is compared only where the poll
    // succeeds.
    struct Case {
        const char* name;
        uint32_t code;
        uint32_t flags;
        int twice;
        Status poll;
        int counted;  // of 3 frames, each with the fault
    };
    const Case cases[] = {
        {"black fill counts", qerrBlackFill, 1, 0, STATUS_NO_ERROR, 3},
        {"no completion flag: not counted", qerrSuccess, 0, 0, STATUS_NO_ERROR, 0},
        {"a failed frame", qerrHardwareFault, 1, 0, STATUS_DEVICE_ERROR, 0},
        {"a completion reported twice", qerrSuccess, 1, 1, STATUS_DEVICE_OVERRUN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraQImaging& camera = Small();
        ASSERT_EQ(camera.AcquisitionBeginContinuous(), STATUS_NO_ERROR);
        ASSERT_EQ(camera.AcquisitionStart(), STATUS_NO_ERROR);
        // The fault is set for three frames and must be in place before the clock moves. 35 ms
        // completes just these three, at a little over 10 ms each.
        sim_.FrameFault(c.code, c.flags, c.twice, 3);
        sim_.ClockAdvance(35);
        int available = 0;
        const Status status = camera.AcquisitionFramesAvailable(&available);
        EXPECT_EQ(status, c.poll) << Text(status);
        if (c.poll == STATUS_NO_ERROR) {
            EXPECT_EQ(available, c.counted);
        }
        if (c.poll == STATUS_DEVICE_ERROR) {
            wchar_t text[Driver::kStatusTextCapacity];
            camera.DeviceErrorText(text, Driver::kStatusTextCapacity);
            EXPECT_EQ(std::wstring(text),
                      L"Return code qerrHardwareFault from call CallbackFunction with frame: 2, error: 13, flags: 1");
            // The next good frame clears it.
            sim_.ClockAdvance(10);
            // By now 45 ms have passed, enough for a fourth frame, the first one without the
            // fault.
            EXPECT_EQ(camera.AcquisitionFramesAvailable(&available), STATUS_NO_ERROR);
        }
        if (c.poll == STATUS_DEVICE_OVERRUN) {
            // An overrun is not cleared by polling: the read that follows delivers nothing and
            // answers the same status.
            Status read = STATUS_NO_ERROR;
            EXPECT_TRUE(FramesRead(4, &read).empty());
            EXPECT_EQ(read, STATUS_DEVICE_OVERRUN);
        }
        ASSERT_EQ(camera.AcquisitionEnd(), STATUS_NO_ERROR);
        // Every case starts from a newly opened camera, so an overrun or error text cannot leak
        // into the next. The pointer is set to null because the camera has been deleted here; the
        // reference must not be used past this point.
        camera.CameraClose();
        delete camera_;
        camera_ = nullptr;
    }
}

TEST_F(AcquisitionQImagingTest, StopThenReadAndASecondStartCountOnlyTheirOwnFrames) {
    CameraQImaging& camera = Small();
    ASSERT_EQ(camera.AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(camera.AcquisitionStart(), STATUS_NO_ERROR);
    // 25 ms completes two frames. Stopping does not discard them: asking for five afterwards gives
    // the two that exist.
    sim_.ClockAdvance(25);
    ASSERT_EQ(camera.AcquisitionStop(), STATUS_NO_ERROR);
    int available = 0;
    Status status = STATUS_NO_ERROR;
    ASSERT_EQ(camera.AcquisitionFramesAvailable(&available), STATUS_NO_ERROR);
    EXPECT_EQ(FramesRead(5, &status), Numbers(1, 2));
    // The library still fills what it holds; a second start takes it back first.
    sim_.ClockAdvance(20);
    ASSERT_EQ(camera.AcquisitionStart(), STATUS_NO_ERROR);
    ASSERT_EQ(camera.AcquisitionFramesAvailable(&available), STATUS_NO_ERROR);
    EXPECT_EQ(available, 0) << "the first run's late frames are not this run's";
    sim_.ClockAdvance(25);
    ASSERT_EQ(camera.AcquisitionFramesAvailable(&available), STATUS_NO_ERROR);
    const std::vector<int> second = FramesRead(5, &status);
    // Two frames fit into the 25 ms after the second start. Their numbers need only follow each
    // other; the first of them is not tied to 1.
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1], second[0] + 1);
    ASSERT_EQ(camera.AcquisitionEnd(), STATUS_NO_ERROR);
}

TEST_F(AcquisitionQImagingTest, EndWaitsForACallbackInFlightAndNoneComesAfter) {
    CameraQImaging& camera = Small();
    ASSERT_EQ(camera.AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(camera.AcquisitionStart(), STATUS_NO_ERROR);
    // Holds the next callback inside the library. At 15 ms the first frame is complete, so exactly
    // one callback is in flight when the acquisition is ended.
    sim_.CallbackHold(1);
    sim_.ClockAdvance(15);
    ASSERT_EQ(sim_.CallbackHeld(), 1);
    // Written by the ending thread and read by this one while both run, so it has to be atomic.
    std::atomic<bool> ended{false};
    std::thread ending([&] {
        camera.AcquisitionEnd();
        ended = true;
    });
    // Whatever the ending thread has reached, it cannot have passed the abort.
    EXPECT_FALSE(ended.load());
    // The release must come before the join: AcquisitionEnd waits for the held callback, and
    // joining first would leave both threads waiting for good.
    sim_.CallbackRelease();
    ending.join();
    EXPECT_TRUE(ended.load());
    EXPECT_EQ(camera.State(), CAMERA_OPEN);
    // Counted once the end has returned. Another 100 ms would be time for about nine frames, so an
    // unchanged count shows that the library stopped filling.
    const uint64_t completed = sim_.FramesCompleted();
    sim_.ClockAdvance(100);
    EXPECT_EQ(sim_.FramesCompleted(), completed);
    EXPECT_NE(sim_.CallbackThread(), platform::CurrentThreadId()) << "callbacks come from the library's thread";
}

TEST_F(AcquisitionQImagingTest, AFailedBeginOrStartLeavesNothingHeldAndARefusedTransferStillLocks) {
    CameraQImaging& camera = Small();
    // The camera refuses the block: the begin still locks with the old settings.
    sim_.FailNext("QCam_SendSettingsToCam", qerrBadSettings, 1);
    ASSERT_EQ(camera.AcquisitionBeginSequence(1), STATUS_NO_ERROR);
    ASSERT_EQ(camera.AcquisitionEnd(), STATUS_NO_ERROR);
    // The failure is set for one call. Streaming is switched on within the begin, so the begin
    // itself fails, and no readout may remain behind.
    sim_.FailNext("QCam_SetStreaming", qerrCameraFault, 1);
    EXPECT_EQ(camera.AcquisitionBeginContinuous(), STATUS_DEVICE_ERROR);
    EXPECT_EQ(camera.State(), CAMERA_OPEN);
    EXPECT_EQ(camera.ReadoutGet(), nullptr);
    // Frames are queued by the start and not by the begin, so here the begin succeeds and the
    // start fails. The acquisition is still begun at that point and needs its AcquisitionEnd.
    sim_.FailNext("QCam_QueueFrame", qerrQueueFull, 1);
    ASSERT_EQ(camera.AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    EXPECT_EQ(camera.AcquisitionStart(), STATUS_DEVICE_ERROR);
    ASSERT_EQ(camera.AcquisitionEnd(), STATUS_NO_ERROR);
    EXPECT_EQ(camera.AcquisitionBeginScripting(L""), STATUS_INVALID_OPERATION);
}

TEST_F(AcquisitionQImagingTest, ABeginWithoutA16BitImageIsRefused) {
    // The list of cameras is replaced before Small() opens one, so that the camera opened is of
    // this model.
    const uint32_t models[] = {5};
    ASSERT_EQ(sim_.CamerasSet(models, 1), 0);
    CameraQImaging& camera = Small();
    // Its frames would be half the bytes the 16-bit copy reads.
    const Status status = camera.AcquisitionBeginContinuous();
    EXPECT_EQ(status, STATUS_DRIVER_ERROR);
    EXPECT_NE(Text(status).find("16-bit"), std::string::npos) << Text(status);
    EXPECT_EQ(camera.State(), CAMERA_OPEN);
    // The refusal comes before streaming is switched on, so there is nothing to undo and the
    // camera just stays open.
    EXPECT_EQ(CallsNamed("QCam_SetStreaming").size(), 0u);
}

}  // namespace
}  // namespace zyra::test
