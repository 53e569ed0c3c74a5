// DVC acquisitions: frames from the library's callback thread into the
// readouts, through the Camera interface, on the library's manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "DVCFixture.h"
#include "backends/CameraConformance.h"
#include "backends/dvc/SettingsCameraDVC.h"
#include "backends/dvc/TraceCallsDVC.h"
#include "camera/Camera.h"
#include "session/Session.h"

namespace zyra::test {
namespace {

// The simulated library writes the frame's number into its first pixel. This reader suits
// unrotated frames; the size is unused.
int Number(const uint16_t* frame, int, int) { return frame[0]; }

// Both ends are included: Range(1, 3) is 1, 2, 3. A last below first gives an empty list.
std::vector<int> Range(int first, int last) {
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
}

// Each test opens its own camera and drives the simulated library by hand: sim_ delivers frames,
// the camera is polled, and FramesRead turns the copied frames into their numbers.
class AcquisitionDVCTest : public DVCFixture {
protected:
    // The first camera with a small region; an exposure of 0.125 s gives a ring of 8.
    Camera* Ready(double exposure = 0.125) {
        Camera* camera = Open(L"DVCCompany,DVC-1412m");
        if (camera == nullptr) return nullptr;
        // The corners are inclusive, so the region is 32 by 16, or 512 pixels; the trace and
        // orientation tests below rely on these sizes.
        EXPECT_EQ(camera->ROISet(0, 0, 31, 15), STATUS_NO_ERROR);
        EXPECT_EQ(camera->ExposureTimeSet(exposure), STATUS_NO_ERROR);
        return camera;
    }
    // Starts from -1, so a call that reports success without writing a count is noticed. Tests
    // also call it just before a read when they do not need the count itself.
    int Available(Camera& camera) {
        int frames = -1;
        EXPECT_EQ(camera.AcquisitionFramesAvailable(&frames), STATUS_NO_ERROR);
        return frames;
    }
};

TEST_F(AcquisitionDVCTest, ContinuousFramesComeInOrderFromTheRing) {
    Camera* camera = Ready();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    EXPECT_EQ(camera->BufferGetDefaultCount(), 8);
    ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
    // The return value is the number of frames delivered since the start of the run, not by this
    // call: 5 here, 14 after nine more.
    EXPECT_EQ(sim_.FramesDeliver(1, 5), 5);
    EXPECT_EQ(Available(*camera), 5);
    Delivery first = FramesRead(*camera, 3, Number);
    EXPECT_EQ(first.numbers, Range(1, 3));
    Delivery rest = FramesRead(*camera, 10, Number);
    // Ten are asked for but two are left; a read returns what there is, without waiting and
    // without an error.
    EXPECT_EQ(rest.numbers, Range(4, 5));
    // More frames than the ring holds since the last read: an overrun, nothing copied.
    EXPECT_EQ(sim_.FramesDeliver(1, 9), 14);
    Available(*camera);
    Delivery lapped = FramesRead(*camera, 10, Number);
    EXPECT_EQ(lapped.status, STATUS_DEVICE_OVERRUN);
    EXPECT_EQ(lapped.copied, 0);
    EXPECT_EQ(camera->AcquisitionStop(), STATUS_NO_ERROR);
    EXPECT_EQ(camera->AcquisitionEnd(), STATUS_NO_ERROR);
    // The library is ready for the next run, whose numbers start again at 1.
    ASSERT_EQ(camera->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
    // The count is 2 and not 16: numbering belongs to a run, and the overrun of the previous run
    // is gone as well.
    EXPECT_EQ(sim_.FramesDeliver(1, 2), 2);
    Available(*camera);
    EXPECT_EQ(FramesRead(*camera, 5, Number).numbers, Range(1, 2));
    camera->AcquisitionStop();
    camera->AcquisitionEnd();
}

TEST_F(AcquisitionDVCTest, AGapInTheNumbersIsAnOverrunAndAWrongSizeIsDropped) {
    Camera* camera = Ready();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
    // Affects the next frame only; the one delivered after it arrives with the right size and is
    // stored.
    sim_.FrameSizeWrong(1);
    EXPECT_EQ(sim_.FramesDeliver(1, 1), 1);
    EXPECT_EQ(Available(*camera), 0) << "a frame of another size is not stored";
    EXPECT_EQ(sim_.FramesDeliver(1, 1), 2);
    // The library has sent two frames and the readout holds one, so the two counts part as soon as
    // a frame is dropped.
    EXPECT_EQ(Available(*camera), 1);
    // Makes the next frame skip a number, as if the library had lost a frame that the readout has
    // no other way to notice.
    sim_.FrameNumberGap(1, 1);
    EXPECT_EQ(sim_.FramesDeliver(1, 1), 3);
    EXPECT_EQ(Available(*camera), 2) << "the frame after the gap is still stored";
    // The gap is reported although two stored frames are waiting: the read gives the overrun in
    // place of data whose sequence is broken.
    EXPECT_EQ(FramesRead(*camera, 5, Number).status, STATUS_DEVICE_OVERRUN);
    EXPECT_EQ(FramesRead(*camera, 5, Number).status, STATUS_DEVICE_OVERRUN) << "until the next start";
    camera->AcquisitionStop();
    camera->AcquisitionEnd();
}

TEST_F(AcquisitionDVCTest, FocusHandsOutTheNewestFrame) {
    Camera* camera = Ready();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->AcquisitionBeginFocus(), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
    EXPECT_EQ(sim_.FramesDeliver(1, 6), 6);
    EXPECT_EQ(Available(*camera), 6);
    // Six frames wait and one is read: the newest, not the oldest as in a continuous run.
    EXPECT_EQ(FramesRead(*camera, 1, Number).numbers, std::vector<int>{6});
    // The five passed over count as delivered too, so they are not offered by a later read.
    EXPECT_EQ(camera->ReadoutGet()->Delivered(), 6u);
    EXPECT_EQ(sim_.FramesDeliver(1, 20), 26);
    Available(*camera);
    const Delivery later = FramesRead(*camera, 1, Number);
    ASSERT_EQ(later.copied, 1);
    // Twenty frames run through the ring of eight more than twice without an overrun. Only
    // progress is required here, not a particular number.
    EXPECT_GT(later.numbers[0], 6);
    camera->AcquisitionStop();
    camera->AcquisitionEnd();
}

TEST_F(AcquisitionDVCTest, ASequenceReportsAllItsFramesAtOnceHoweverManyTheRingHolds) {
    Camera* camera = Ready();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->AcquisitionBeginSequence(3), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
    // The second argument is the number of frames, 3 for this sequence and 0 for a continuous run;
    // the third is the start mode that goes with the trigger.
    EXPECT_EQ(CallsNamed("dvcStartSequenceEx").back(), "dvcStartSequenceEx(257, 3, 0) = 1");
    EXPECT_EQ(sim_.FramesDeliver(1, 2), 2);
    // Two of three frames have arrived, but a sequence reports nothing until it is complete; the
    // count then goes from 0 to 3 in one step.
    EXPECT_EQ(Available(*camera), 0);
    EXPECT_EQ(sim_.FramesDeliver(1, 1), 3);
    EXPECT_EQ(Available(*camera), 3);
    // The last frame stops the camera by itself, so AcquisitionEnd follows below with no
    // AcquisitionStop before it.
    EXPECT_EQ(camera->State(), CAMERA_STOPPED);
    EXPECT_EQ(FramesRead(*camera, 3, Number).numbers, Range(1, 3));
    EXPECT_EQ(camera->AcquisitionEnd(), STATUS_NO_ERROR);
    // Forty frames with a ring of eight, read only at the end, and rotated.
    ASSERT_EQ(camera->RotateSet(2), STATUS_NO_ERROR);
    // Five times the ring's eight frames. In a continuous run this would be an overrun; a sequence
    // must keep them all until they are read.
    ASSERT_EQ(camera->AcquisitionBeginSequence(40), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
    // Of the 50 frames asked for, the library delivers 40, because the start gave it the length of
    // the sequence.
    EXPECT_EQ(sim_.FramesDeliver(1, 50), 40) << "a sequence ends in the library";
    EXPECT_EQ(Available(*camera), 40);
    // After the half turn the library's first pixel is the last one of the frame, so the number is
    // read at index 32 * 16 - 1 = 511.
    const Delivery all = FramesRead(*camera, 40, [](const uint16_t* frame, int x, int y) {
        return static_cast<int>(frame[static_cast<size_t>(x) * static_cast<size_t>(y) - 1]);
    });
    EXPECT_EQ(all.status, STATUS_NO_ERROR);
    EXPECT_EQ(all.numbers, Range(1, 40));
    camera->AcquisitionEnd();
}

TEST_F(AcquisitionDVCTest, TheTriggerModeChoosesTheStartMode) {
    Camera* camera = Ready();
    ASSERT_NE(camera, nullptr);
    // Pairs of the camera's trigger mode and the start mode expected in the library call. The two
    // numberings differ: mode 4 starts with 1.
    const int modes[][2] = {{0, 0}, {2, 2}, {4, 1}};
    for (const auto& mode : modes) {
        ASSERT_EQ(camera->TriggerSet(mode[0]), STATUS_NO_ERROR);
        ASSERT_EQ(camera->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
        ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
        EXPECT_EQ(CallsNamed("dvcStartSequenceEx").back(),
                  "dvcStartSequenceEx(257, 0, " + std::to_string(mode[1]) + ") = 1");
        camera->AcquisitionStop();
        camera->AcquisitionEnd();
    }
    // A mode outside the supported ones is refused when it is set, before any acquisition begins.
    EXPECT_EQ(camera->TriggerSet(3), STATUS_DRIVER_INVALID_PARAMETER);
    // Frame by frame, one trigger one frame.
    ASSERT_EQ(camera->TriggerSet(2), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
    sim_.ClockAdvance(5000);
    // In trigger mode 2, letting time pass produces no frame; the one that follows is owed to the
    // pulse alone.
    EXPECT_EQ(sim_.FramesWaitDue(1), 0);
    ASSERT_EQ(sim_.TriggerPulse(1), 1);
    EXPECT_EQ(sim_.FramesWaitDue(1), 1);
    camera->AcquisitionStop();
    camera->AcquisitionEnd();
}

TEST_F(AcquisitionDVCTest, RefusalsOfTheLibraryEndTheStartWith14) {
    Camera* camera = Ready();
    ASSERT_NE(camera, nullptr);
    // The two library calls that starting makes. Each turn refuses one of them, and the second
    // turn also shows that the camera can begin again after the first failure.
    for (const char* entryPoint : {"dvcSetCallback", "dvcStartSequenceEx"}) {
        SCOPED_TRACE(entryPoint);
        ASSERT_EQ(camera->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
        // Armed after the begin, so that the failure falls into AcquisitionStart.
        ASSERT_EQ(sim_.FailNext(entryPoint, DVC_ERR_START_STREAM, 1), 0);
        EXPECT_EQ(camera->AcquisitionStart(), STATUS_DEVICE_ERROR);
        wchar_t text[600];
        camera->DeviceErrorText(text, 600);
        // The status alone does not say which call failed; the error text has to name the entry
        // point.
        EXPECT_NE(Text8(text).find(entryPoint), std::string::npos) << Text8(text);
        // An acquisition that was begun is ended even if its start failed, and ending it must
        // succeed.
        EXPECT_EQ(camera->AcquisitionEnd(), STATUS_NO_ERROR);
    }
}

// The readout withdraws its callback when it goes; a library that calls
// back late anyway finds nothing to write into.
TEST_F(AcquisitionDVCTest, ACallbackAfterTheEndTouchesNothing) {
    Camera* camera = Ready();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
    EXPECT_EQ(sim_.FramesDeliver(1, 2), 2);
    camera->AcquisitionStop();
    camera->AcquisitionEnd();
    // The last registration carries null for both the function and its context, so the library
    // holds no address of the readout.
    EXPECT_EQ(CallsNamed("dvcSetCallback").back(), "dvcSetCallback(257, null, null) = 1");
    // The library keeps the last registration it was given and calls it.
    EXPECT_EQ(sim_.CallbackLate(1), 0) << "withdrawn";
    ASSERT_EQ(camera->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
    camera->AcquisitionStop();
    // Without the withdrawal: end the run, keep a registration in the library.
    ASSERT_EQ(sim_.FailNext("dvcSetCallback", DVC_ERR_HANDLE, 1), 0);
    camera->AcquisitionEnd();
    // One late call was really made, unlike the 0 above, so this reaches the callback after its
    // readout is gone.
    EXPECT_EQ(sim_.CallbackLate(1), 1);
    EXPECT_EQ(camera->ReadoutGet(), nullptr);
}

TEST_F(AcquisitionDVCTest, AFreeRunningLibraryThreadAndThePollingHostShareOnlyAnnouncedFrames) {
    // The very short exposure lets the library's thread produce frames quickly enough to press on
    // the polling loop.
    Camera* camera = Ready(0.0001);
    ASSERT_NE(camera, nullptr);
    for (int kind : {ACQUISITION_CONTINUOUS, ACQUISITION_FOCUS}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(Begin(*camera, kind), STATUS_NO_ERROR);
        ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
        sim_.FreeRun(1, 1);
        // The thread is running once it has handed out one frame more.
        EXPECT_GE(sim_.FramesDeliver(1, 1), 1);
        std::vector<int> numbers;
        // Ends after 200 numbers or 100000 rounds, whichever comes first, so a thread that
        // delivers nothing cannot hang the test.
        for (int round = 0; round < 100000 && numbers.size() < 200; ++round) {
            int available = 0;
            camera->AcquisitionFramesAvailable(&available);
            const Delivery read = FramesRead(*camera, 4, Number);
            // An overrun is a legitimate end for the continuous run, as the polling loop cannot be
            // sure to keep up; any other failure is an error.
            if (read.status == STATUS_DEVICE_OVERRUN) break;
            ASSERT_EQ(read.status, STATUS_NO_ERROR) << Explained(*camera, read.status);
            numbers.insert(numbers.end(), read.numbers.begin(), read.numbers.end());
        }
        // Continuous: each frame once, in order, until the library outruns the
        // host (an overrun, nothing torn); focus: never an older one.
        if (kind == ACQUISITION_CONTINUOUS && !numbers.empty()) {
            // Skipped when nothing was read, because an overrun may come before the first
            // successful read.
            EXPECT_EQ(numbers[0], 1);
        }
        if (kind == ACQUISITION_FOCUS) {
            EXPECT_FALSE(numbers.empty());
        }
        for (size_t i = 1; i < numbers.size(); ++i) {
            if (kind == ACQUISITION_CONTINUOUS) {
                EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
            } else {
                // Equal numbers are allowed in focus, a smaller one is not: the picture may repeat
                // but must not go back in time.
                EXPECT_GE(numbers[i], numbers[i - 1]);
            }
        }
        // Stops the library's free-running thread before the camera is stopped and the readout is
        // taken down.
        sim_.FreeRun(1, 0);
        EXPECT_EQ(camera->AcquisitionStop(), STATUS_NO_ERROR);
        EXPECT_EQ(camera->AcquisitionEnd(), STATUS_NO_ERROR);
    }
}

TEST_F(AcquisitionDVCTest, WithACaptureToolEachFrameIsNotedFromTheCallbackThread) {
    TraceCapture capture;
    // Capturing begins before the camera is opened, so the calls made while opening are recorded
    // as well.
    ASSERT_TRUE(capture.Start());
    const auto isNote = [](const TraceCapture::Record& r) {
        return r.source == kTraceSourceDVC && r.call == kTraceCallFrameNote;
    };
    Camera* camera = Ready();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
    EXPECT_EQ(sim_.FramesDeliver(1, 3), 3);
    // Records may arrive after FramesDeliver has returned, so the test waits for three notes. It
    // works on the returned copy; whatever the later stop and close add is not in it.
    const std::vector<TraceCapture::Record> records = capture.WaitUntil([&](const auto& all) {
        return std::count_if(all.begin(), all.end(), isNote) >= 3;
    });
    camera->AcquisitionStop();
    camera->AcquisitionEnd();
    camera->CameraClose();
    capture.Stop();
    std::vector<std::vector<unsigned char>> notes;
    size_t lists = 0;
    for (const TraceCapture::Record& r : records) {
        if (r.source == kTraceSourceDVC && r.call == 1 && r.size == 17440) ++lists;
        if (isNote(r)) notes.push_back(r.bytes);
    }
    EXPECT_GE(lists, 1u);
    // Exactly three, one for each frame delivered; ASSERT, because the loop below reads into each
    // note's bytes.
    ASSERT_EQ(notes.size(), 3u);
    for (size_t i = 0; i < notes.size(); ++i) {
        uint32_t size = 0, width = 0, length = 0, frame = 0;
        // The fields are copied out by offset, as a byte vector promises no alignment for reading
        // them in place.
        std::memcpy(&size, notes[i].data(), 4);
        std::memcpy(&width, notes[i].data() + 28, 4);
        std::memcpy(&length, notes[i].data() + 36, 4);
        std::memcpy(&frame, notes[i].data() + 40, 4);
        // The pixels start at offset 56, and 56 + 512 = 568 is the size the note gives for itself.
        // The 512 is the length checked below, equal to the 32 * 16 pixels of the region.
        EXPECT_EQ(size, 568u);
        EXPECT_EQ(width, 32u);
        EXPECT_EQ(length, 512u);
        // Notes come in the order of the frames: the first, with i = 0, belongs to frame 1.
        EXPECT_EQ(frame, i + 1);
        uint16_t first = 0;
        std::memcpy(&first, notes[i].data() + 56, 2);
        EXPECT_EQ(first, i + 1) << "the frame's first pixel";
    }
}

}  // namespace
}  // namespace zyra::test

namespace zyra::test {
namespace {

// Built from the backend's own list of entry points, of which the macro keeps just the name as a
// string. An entry point added to that list is tested below without a change here.
constexpr const char* kEntryPointNames[] = {
#define ZYRA_DVC_TEST_NAME(name, ...) #name,
    ZYRA_DVC_ENTRY_POINTS(ZYRA_DVC_TEST_NAME)
#undef ZYRA_DVC_TEST_NAME
};

// Each entry point failing once, somewhere in a whole session of use: the
// camera answers with a status, a 14 names the failing entry point, and
// nothing crashes or hangs.
TEST_F(AcquisitionDVCTest, AnyOneFailingCallEndsInAStatusNeverACrash) {
    for (const char* entryPoint : kEntryPointNames) {
        SCOPED_TRACE(entryPoint);
        // Clears what the last round left, including a failure that was armed but not used up
        // because its entry point was not called.
        sim_.Reset();
        ASSERT_EQ(sim_.FailNext(entryPoint, DVC_ERR_TIMEOUT, 1), 0);
        Status status = STATUS_NO_ERROR;
        Camera* camera = Open(L"DVCCompany,DVC-1412m", &status);
        if (camera == nullptr) {
            // If the failing call belongs to opening, there is no camera, and one of these two
            // statuses must say so.
            EXPECT_TRUE(status == STATUS_OPEN_FAILED || status == STATUS_DRIVER_ACCESS_FAILED) << status;
        } else {
            // Answers are collected first and judged together at the end: the failure may strike
            // at any step, and the steps after it must still run without harm.
            std::vector<Status> answers;
            SettingsCamera& table = *camera->SettingsGetTable();
            answers.push_back(camera->BinningSet(2, 2));
            answers.push_back(camera->ROISet(0, 0, 63, 31));
            answers.push_back(camera->ExposureTimeSet(0.02));
            answers.push_back(camera->GainRealSet(6.0));
            answers.push_back(table.SettingChoiceSet(SettingsCameraDVC::kHandleFilterWheelPosition, 2));
            answers.push_back(table.SettingBooleanSet(SettingsCameraDVC::kHandleOverlappedExposure, 0));
            answers.push_back(table.SettingBooleanSet(SettingsCameraDVC::kHandlePreamplifierEnable, 0));
            double offset = 0.0;
            answers.push_back(table.SettingRealRead(SettingsCameraDVC::kHandleOffset, &offset));
            answers.push_back(camera->AcquisitionBeginContinuous());
            // A refused begin leaves nothing to start, read or end, so the run is left out and the
            // answers so far are judged.
            if (answers.back() == STATUS_NO_ERROR) {
                answers.push_back(camera->AcquisitionStart());
                // The return value is ignored on purpose: if the start failed, there is no run to
                // deliver into, and that is no error of this test.
                sim_.FramesDeliver(1, 2);
                int available = 0;
                answers.push_back(camera->AcquisitionFramesAvailable(&available));
                answers.push_back(FramesRead(*camera, 2, Number).status);
                answers.push_back(camera->AcquisitionStop());
                answers.push_back(camera->AcquisitionEnd());
            }
            // A getter's failure is the value it answers (no wheel, no ROI, an
            // empty frame), which the table then refuses to work with.
            const std::vector<Status> expected = {STATUS_NO_ERROR, STATUS_DEVICE_ERROR, STATUS_INVALID_PARAMETER,
                                                  STATUS_DRIVER_INVALID_OPERATION, STATUS_DRIVER_INVALID_PARAMETER};
            for (Status answer : answers) {
                EXPECT_NE(std::find(expected.begin(), expected.end(), answer), expected.end()) << answer;
                // Only a device error promises a text about the library. One failure was armed for
                // the round, so the text read here must name that entry point, in brackets after
                // "Function - ".
                if (answer == STATUS_DEVICE_ERROR) {
                    wchar_t text[600];
                    camera->DeviceErrorText(text, 600);
                    EXPECT_NE(Text8(text).find(std::string("(Function - ") + entryPoint + ")."), std::string::npos)
                        << Text8(text);
                }
            }
            camera->CameraClose();
        }
        // Each round uses a new session, so no state survives from the failed one; the null keeps
        // a deleted pointer from being used again.
        delete session_;
        session_ = nullptr;
    }
}

}  // namespace
}  // namespace zyra::test

namespace zyra::test {
namespace {

// The frame's number whatever its orientation: the library's corner (0, 0)
// holds n, the other three corners 7n plus something, so n is the least.
int AnyOrientationNumber(const uint16_t* frame, int x, int y) {
    // Turning or mirroring moves corners onto corners, so the four candidates are enough. For a 32
    // by 16 frame they are the indexes 0, 31, 480 and 511; for 16 by 32 they are 0, 15, 496 and
    // 511.
    const size_t w = static_cast<size_t>(x), h = static_cast<size_t>(y);
    return std::min({frame[0], frame[w - 1], frame[(h - 1) * w], frame[h * w - 1]});
}

// Covers 2 mirrors, 4 rotations and 3 kinds of run, 24 runs on one camera, each begun, read and
// ended before the next orientation is set.
TEST_F(AcquisitionDVCTest, EveryKindOfRunInEveryOrientationDeliversItsFramesInOrder) {
    Camera* camera = Ready();
    ASSERT_NE(camera, nullptr);
    std::vector<int> widths;
    for (int mirror = 0; mirror < 2; ++mirror) {
        for (int rotation = 0; rotation < 4; ++rotation) {
            // Returns to the plain orientation first, so that each combination is built from the
            // same start and not on top of the one before.
            ASSERT_EQ(camera->RotateReset(), STATUS_NO_ERROR);
            if (mirror == 1) {
                ASSERT_EQ(camera->RotateMirrorY(), STATUS_NO_ERROR);
            }
            ASSERT_EQ(camera->RotateSet(rotation), STATUS_NO_ERROR);
            for (int kind : {ACQUISITION_SEQUENCE, ACQUISITION_CONTINUOUS, ACQUISITION_FOCUS}) {
                SCOPED_TRACE(::testing::Message() << "mirror " << mirror << " rotation " << rotation << " kind " << kind);
                // Four frames fit the ring of eight, so no overrun can occur in any of the three
                // kinds and a wrong number points at the orientation.
                ASSERT_EQ(Begin(*camera, kind, 4), STATUS_NO_ERROR);
                int bytes = 0, x = 0, y = 0;
                ASSERT_EQ(camera->AcquisitionGetSize(0, &bytes, &x, &y), STATUS_NO_ERROR);
                // A transposed frame is 16 wide; the mirror keeps it 32.
                EXPECT_TRUE(x == 32 || x == 16);
                // Whatever the orientation, the 512 pixels are only rearranged, so neither a crop
                // nor padding is allowed.
                EXPECT_EQ(x * y, 32 * 16);
                widths.push_back(x);
                ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
                EXPECT_EQ(sim_.FramesDeliver(1, 4), 4);
                int available = 0;
                ASSERT_EQ(camera->AcquisitionFramesAvailable(&available), STATUS_NO_ERROR);
                const Delivery read = FramesRead(*camera, 4, AnyOrientationNumber);
                camera->AcquisitionStop();
                EXPECT_EQ(read.status, STATUS_NO_ERROR);
                // Four frames are asked for each time; focus gives just the newest, number 4,
                // while the other two kinds give 1 to 4.
                EXPECT_EQ(read.numbers, kind == ACQUISITION_FOCUS ? std::vector<int>{4} : Range(1, 4));
                EXPECT_EQ(camera->AcquisitionEnd(), STATUS_NO_ERROR);
            }
        }
    }
    // Two mirrors, two rotations that swap the sides and three kinds of run make 2 * 2 * 3 = 12
    // frames 16 pixels wide, out of 24. This catches a rotation that is ignored, which the number
    // check alone would let pass.
    EXPECT_EQ(std::count(widths.begin(), widths.end(), 16), 12) << "half the orientations transpose";
}

}  // namespace
}  // namespace zyra::test
