#include <gtest/gtest.h>

#include "OrientationMapping.h"

#include <cstdint>
#include <string>
#include <vector>

#include "DemoFixture.h"
#include "camera/Readout.h"
#include "platform/Clock.h"
#include "platform/Seams.h"

namespace zyra::test {
namespace {

using AcquisitionMorvaneDemoTest = DemoTest;

enum class Begin { Sequence, Continuous, Focus };

Status BeginWith(DemoCamera& camera, Begin begin, int frames = 1) {
    switch (begin) {
        case Begin::Sequence: return camera.AcquisitionBeginSequence(frames);
        case Begin::Continuous: return camera.AcquisitionBeginContinuous();
        case Begin::Focus: break;
    }
    return camera.AcquisitionBeginFocus();
}

// Frames as the host takes them: sized by AcquisitionGetSize, one after another.
struct Delivery {
    Status status = STATUS_NO_ERROR;
    int copied = -1;
    uint32_t elapsed = 0;
    int x = 0;
    int y = 0;
    std::vector<uint16_t> pixels;
    // Pixel (column, row) of frame f.
    uint16_t At(int f, int column, int row) const {
        return pixels[static_cast<size_t>(f) * x * y + static_cast<size_t>(row) * x + column];
    }
};

Delivery Read(DemoCamera& camera, int frames) {
    Delivery d;
    int bytes = 0;
    EXPECT_EQ(camera.AcquisitionGetSize(0, &bytes, &d.x, &d.y), STATUS_NO_ERROR);
    EXPECT_EQ(static_cast<size_t>(bytes), static_cast<size_t>(d.x) * d.y * 2);
    // One spare frame, filled with a mark, shows that nothing is written past the frames asked for.
    d.pixels.assign(static_cast<size_t>(d.x) * d.y * (frames + 1), 0xBEEF);
    d.status = camera.AcquisitionGetFrames(frames, 0, d.pixels.data(), &d.elapsed, &d.copied);
    for (size_t i = static_cast<size_t>(d.x) * d.y * frames; i < d.pixels.size(); ++i) {
        if (d.pixels[i] != 0xBEEF) {
            ADD_FAILURE() << "written past the frames asked for";
            break;
        }
    }
    return d;
}

int Available(DemoCamera& camera, Status expected = STATUS_NO_ERROR) {
    int frames = -1;
    EXPECT_EQ(camera.AcquisitionFramesAvailable(&frames), expected);
    return frames;
}

// The ramp as the demonstration camera defines it, for sensor columns
// step × (first + c).
uint16_t Ramp(int gain, int first, int step, int c) { return static_cast<uint16_t>((gain * step * (first + c)) % 4095); }

TEST_F(AcquisitionMorvaneDemoTest, EveryRowIsTheRampOfTheBinnedROI) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2, binX, binY, gainIndex;
        int width, height;
        std::vector<uint16_t> rowStart;
    } cases[] = {
        {"whole sensor", 0, 0, 1649, 1649, 1, 1, 0, 1650, 1650, {0, 1, 2, 3, 4}},
        {"binning 2 x 2", 0, 0, 1649, 1649, 2, 2, 0, 825, 825, {0, 2, 4, 6}},
        {"ROI (100, 0, 199, 9), gain 1000", 100, 0, 199, 9, 1, 1, 1, 100, 10, {1720, 2720, 3720, 625}},
        {"binning 3 x 1 off the corner", 10, 5, 30, 6, 3, 1, 0, 7, 2, {9, 12, 15, 18, 21, 24, 27}},
        {"gain 1000, binning 2 x 1", 0, 0, 9, 1, 2, 1, 1, 5, 2, {0, 2000, 4000, 1905, 3905}},
        {"one pixel", 1649, 1649, 1649, 1649, 1, 1, 0, 1, 1, {1649}},
        {"ramp wraps at 4095", 0, 0, 1649, 0, 1, 1, 1, 1650, 1, {0, 1000, 2000, 3000, 4000, 905}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(camera_.BinningSet(c.binX, c.binY), STATUS_NO_ERROR);
        ASSERT_EQ(camera_.ROISet(c.x1, c.y1, c.x2, c.y2), STATUS_NO_ERROR);
        ASSERT_EQ(camera_.GainSet(c.gainIndex), STATUS_NO_ERROR);
        ASSERT_EQ(camera_.AcquisitionBeginSequence(1), STATUS_NO_ERROR);
        ASSERT_EQ(camera_.State(), CAMERA_LOCKED);
        ASSERT_EQ(camera_.AcquisitionStart(), STATUS_NO_ERROR);
        EXPECT_EQ(Available(camera_), 1);
        ASSERT_EQ(camera_.AcquisitionStop(), STATUS_NO_ERROR);

        const Delivery d = Read(camera_, 1);
        EXPECT_EQ(d.status, STATUS_NO_ERROR);
        EXPECT_EQ(d.copied, 1);
        ASSERT_EQ(d.x, c.width);
        ASSERT_EQ(d.y, c.height);
        for (size_t i = 0; i < c.rowStart.size(); ++i) EXPECT_EQ(d.At(0, static_cast<int>(i), 0), c.rowStart[i]) << i;
        const int gain = c.gainIndex == 0 ? 1 : 1000;
        int wrong = 0;
        for (int row = 0; row < d.y; ++row) {
            for (int column = 0; column < d.x; ++column) {
                wrong += d.At(0, column, row) != Ramp(gain, c.x1 / c.binX, c.binX, column);
            }
        }
        EXPECT_EQ(wrong, 0);
        ASSERT_EQ(camera_.AcquisitionEnd(), STATUS_NO_ERROR);
        EXPECT_EQ(camera_.State(), CAMERA_OPEN);
    }
}

// The camera keeps its rings between acquisitions; a later run of another
// size, gain and kind must deliver only its own pixels, every one of them,
// and count from 0 again.
TEST_F(AcquisitionMorvaneDemoTest, RingsKeptBetweenRunsOfOtherSizesHoldOnlyTheirOwnFrames) {
    struct Run {
        Begin begin;
        int x1, y1, x2, y2, binX, gainIndex, frames;
    } runs[] = {
        {Begin::Continuous, 0, 0, 1649, 1649, 1, 0, 2},
        {Begin::Continuous, 3, 1, 1300, 1400, 1, 1, 2},  // smaller, in the same rings
        {Begin::Sequence, 0, 0, 1649, 1649, 1, 1, 3},
        {Begin::Sequence, 5, 0, 1004, 1199, 2, 0, 2},
        {Begin::Continuous, 0, 0, 1649, 1649, 1, 1, 1},  // larger again
        {Begin::Focus, 1, 0, 1200, 1100, 1, 0, 1},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(testing::Message() << "ROI " << r.x1 << ", " << r.y1 << ", " << r.x2 << ", " << r.y2);
        ASSERT_EQ(camera_.BinningSet(r.binX, 1), STATUS_NO_ERROR);
        ASSERT_EQ(camera_.ROISet(r.x1, r.y1, r.x2, r.y2), STATUS_NO_ERROR);
        ASSERT_EQ(camera_.GainSet(r.gainIndex), STATUS_NO_ERROR);
        ASSERT_EQ(BeginWith(camera_, r.begin, r.frames), STATUS_NO_ERROR);
        ASSERT_EQ(camera_.AcquisitionStart(), STATUS_NO_ERROR);
        const int gain = r.gainIndex == 0 ? 1 : 1000;
        int delivered = 0;
        while (delivered < r.frames) {
            EXPECT_EQ(Available(camera_), 1) << "frame " << delivered;
            const Delivery d = Read(camera_, r.begin == Begin::Sequence ? r.frames : 1);
            ASSERT_EQ(d.status, STATUS_NO_ERROR);
            ASSERT_EQ(d.x, (r.x2 - r.x1 + 1) / r.binX);
            ASSERT_EQ(d.y, r.y2 - r.y1 + 1);
            if (r.begin == Begin::Sequence && d.copied == 0) continue;  // the rest not yet polled
            ASSERT_GE(d.copied, 1);
            size_t wrong = 0;
            for (int f = 0; f < d.copied; ++f)
                for (int row = 0; row < d.y; ++row)
                    for (int column = 0; column < d.x; ++column)
                        wrong += d.At(f, column, row) != Ramp(gain, r.x1 / r.binX, r.binX, column);
            EXPECT_EQ(wrong, 0u) << "frame " << delivered;
            delivered += d.copied;
        }
        EXPECT_EQ(delivered, r.frames);
        ASSERT_EQ(camera_.AcquisitionStop(), STATUS_NO_ERROR);
        ASSERT_EQ(camera_.AcquisitionEnd(), STATUS_NO_ERROR);
    }
}

TEST_F(AcquisitionMorvaneDemoTest, WholeSensorFrameSize) {
    ASSERT_EQ(camera_.AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    int bytes = 0, x = 0, y = 0;
    ASSERT_EQ(camera_.AcquisitionGetSize(0, &bytes, &x, &y), STATUS_NO_ERROR);
    EXPECT_EQ(x, 1650);
    EXPECT_EQ(y, 1650);
    EXPECT_EQ(bytes, 5445000);
    EXPECT_EQ(camera_.ReadoutGet()->SourceFrameBytes(), 1650 * 1650 * 4);
    EXPECT_EQ(camera_.ReadoutGet()->InternalFrameCount(), 1);
}

TEST_F(AcquisitionMorvaneDemoTest, FocusDeliversAsManyCopiesAsAskedWhateverWasPolled) {
    ASSERT_EQ(camera_.ROISet(0, 0, 9, 3), STATUS_NO_ERROR);
    ASSERT_EQ(camera_.AcquisitionBeginFocus(), STATUS_NO_ERROR);
    EXPECT_EQ(camera_.AcquisitionKindGet(), ACQUISITION_FOCUS);
    ASSERT_EQ(camera_.AcquisitionStart(), STATUS_NO_ERROR);
    EXPECT_EQ(Available(camera_), 1);
    EXPECT_EQ(Available(camera_), 2);
    const Delivery d = Read(camera_, 3);
    EXPECT_EQ(d.status, STATUS_NO_ERROR);
    EXPECT_EQ(d.copied, 3);
    for (int f = 0; f < 3; ++f) {
        for (int column = 0; column < 10; ++column) EXPECT_EQ(d.At(f, column, 3), column) << "frame " << f;
    }
    EXPECT_EQ(Available(camera_), 0) << "three frames out after two produced";
    EXPECT_EQ(Available(camera_), 1);
}

TEST_F(AcquisitionMorvaneDemoTest, SequenceHoldsAllItsFramesAndEndsAfterTheLast) {
    ASSERT_EQ(camera_.ROISet(0, 0, 7, 1), STATUS_NO_ERROR);
    ASSERT_EQ(BeginWith(camera_, Begin::Sequence, 5), STATUS_NO_ERROR);
    ASSERT_EQ(camera_.AcquisitionStart(), STATUS_NO_ERROR);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Available(camera_), 1) << i;
    EXPECT_EQ(Available(camera_), 0) << "no sixth frame";
    ASSERT_EQ(camera_.AcquisitionStop(), STATUS_NO_ERROR);
    const Delivery d = Read(camera_, 6);
    EXPECT_EQ(d.copied, 5);
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(d.At(frame, 7, 1), 7) << frame;
}

TEST_F(AcquisitionMorvaneDemoTest, ContinuousHoldsOneFrameBetweenReads) {
    for (Begin begin : {Begin::Continuous}) {
        ASSERT_EQ(camera_.ROISet(0, 0, 7, 1), STATUS_NO_ERROR);
        ASSERT_EQ(BeginWith(camera_, begin, 5), STATUS_NO_ERROR);
        ASSERT_EQ(camera_.AcquisitionStart(), STATUS_NO_ERROR);
        EXPECT_EQ(Read(camera_, 1).copied, 0) << "nothing polled yet";
        // Read after every poll, it runs on.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Available(camera_), 1);
            const Delivery d = Read(camera_, 2);
            EXPECT_EQ(d.copied, 1) << "only the frame the ring holds";
            EXPECT_EQ(d.At(0, 7, 1), 7);
        }
        EXPECT_EQ(Available(camera_), 1);
        Available(camera_, STATUS_BUFFER_TOO_SMALL);
        EXPECT_EQ(Read(camera_, 1).copied, 1) << "the refused poll moved nothing";
        ASSERT_EQ(camera_.AcquisitionStop(), STATUS_NO_ERROR);
        EXPECT_EQ(camera_.State(), CAMERA_STOPPED);

        // Started again, counting starts again and the ring is free.
        ASSERT_EQ(camera_.AcquisitionStart(), STATUS_NO_ERROR);
        EXPECT_EQ(camera_.FramesAvailable(), 0);
        EXPECT_EQ(Available(camera_), 1);
        EXPECT_EQ(Read(camera_, 1).copied, 1);
        ASSERT_EQ(camera_.AcquisitionAbort(), STATUS_NO_ERROR);
        EXPECT_EQ(camera_.State(), CAMERA_STOPPED);
        ASSERT_EQ(camera_.AcquisitionEnd(), STATUS_NO_ERROR);
    }
}

TEST_F(AcquisitionMorvaneDemoTest, EveryOrientationThroughTheReadout) {
    // 5 × 3 with columns 2..6: rows alike, so the column order is what shows.
    ASSERT_EQ(camera_.ROISet(2, 0, 6, 2), STATUS_NO_ERROR);
    constexpr int w = 5;
    constexpr int h = 3;
    auto destination = [](int rotation, int mirror, int x, int y) {
        return static_cast<int>(zyra::reference::OrientedIndex(rotation, mirror, x, y, w, h));
    };
    for (int rotation = 0; rotation < 4; ++rotation) {
        for (int mirror = 0; mirror < 2; ++mirror) {
            SCOPED_TRACE(testing::Message() << "rotation " << rotation << ", mirror " << mirror);
            ASSERT_EQ(camera_.RotateReset(), STATUS_NO_ERROR);
            if (mirror) {
                ASSERT_EQ(camera_.RotateMirrorX(), STATUS_NO_ERROR);
            }
            ASSERT_EQ(camera_.RotateSet(rotation - mirror), STATUS_NO_ERROR);
            int m = -1, r = -1;
            camera_.EffectiveOrientation(&m, &r);
            ASSERT_EQ(m, mirror);
            ASSERT_EQ(r, rotation);

            ASSERT_EQ(camera_.AcquisitionBeginFocus(), STATUS_NO_ERROR);
            ASSERT_EQ(camera_.AcquisitionStart(), STATUS_NO_ERROR);
            EXPECT_EQ(Available(camera_), 1);
            const Delivery d = Read(camera_, 1);
            ASSERT_EQ(d.copied, 1);
            const bool transposed = ((rotation ^ mirror) & 1) != 0;
            EXPECT_EQ(d.x, transposed ? h : w);
            EXPECT_EQ(d.y, transposed ? w : h);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) EXPECT_EQ(d.pixels[destination(rotation, mirror, x, y)], 2 + x);
            }
            ASSERT_EQ(camera_.AcquisitionEnd(), STATUS_NO_ERROR);
        }
    }
}

uint32_t g_tick = 0;
uint32_t TestTick() { return g_tick; }

TEST_F(AcquisitionMorvaneDemoTest, ElapsedTimeSinceTheStartWraps) {
    struct Restore {
        ~Restore() { platform::TickSourceSet(nullptr); }
    } restore;
    platform::TickSourceSet(&TestTick);
    struct Case {
        uint32_t start;
        uint32_t read;
        uint32_t elapsed;
    } cases[] = {{1000, 1250, 250}, {0xFFFFFF00u, 0x100u, 0x200u}};
    ASSERT_EQ(camera_.ROISet(0, 0, 3, 3), STATUS_NO_ERROR);
    ASSERT_EQ(camera_.AcquisitionBeginFocus(), STATUS_NO_ERROR);
    for (const Case& c : cases) {
        g_tick = c.start;
        ASSERT_EQ(camera_.AcquisitionStart(), STATUS_NO_ERROR);
        g_tick = c.read;
        const Delivery d = Read(camera_, 1);
        EXPECT_EQ(d.elapsed, c.elapsed);
    }
}

TEST_F(AcquisitionMorvaneDemoTest, BinningThatLeavesNoPixelIsRefusedBeforeAnythingIsMade) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2, binX, binY;
    } cases[] = {
        {"wider than the sensor", 0, 0, 1649, 1649, 1651, 1},
        {"higher than the ROI", 0, 0, 0, 0, 1, 2},
        {"both", 10, 10, 12, 12, 4, 4},
        {"huge", 0, 0, 1649, 1649, 0x7FFFFFFF, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        for (Begin begin : {Begin::Sequence, Begin::Continuous, Begin::Focus}) {
            SCOPED_TRACE(testing::Message() << c.name << ", begin " << static_cast<int>(begin));
            ASSERT_EQ(camera_.ROISet(c.x1, c.y1, c.x2, c.y2), STATUS_NO_ERROR);
            ASSERT_EQ(camera_.BinningSet(c.binX, c.binY), STATUS_NO_ERROR);
            platform::SeamGuard guard;
            // Not one allocation may be tried for such a frame.
            platform::FailCall(platform::SystemCall::MemoryAlloc, 12, 1000);
            EXPECT_EQ(BeginWith(camera_, begin, 2), STATUS_INVALID_PARAMETER);
            const std::wstring message = camera_.Message();
            EXPECT_NE(message.find(L"binning"), std::wstring::npos) << message;
            EXPECT_NE(message.find(L"leaves no pixel"), std::wstring::npos) << message;
            EXPECT_EQ(camera_.State(), CAMERA_OPEN);
            EXPECT_EQ(camera_.ReadoutGet(), nullptr);
            EXPECT_EQ(camera_.AcquisitionGet(), nullptr);
            platform::FailNone();
            ASSERT_EQ(camera_.BinningSet(1, 1), STATUS_NO_ERROR);
            EXPECT_EQ(BeginWith(camera_, begin, 2), STATUS_NO_ERROR) << "the same ROI unbinned";
            ASSERT_EQ(camera_.AcquisitionEnd(), STATUS_NO_ERROR);
        }
    }
}

// Each kind on a larger frame than the last, so that no ring kept from the
// run before fits and every allocation is asked for.
TEST_F(AcquisitionMorvaneDemoTest, BeginWithoutMemoryLeavesNothingBehind) {
    for (Begin begin : {Begin::Sequence, Begin::Continuous, Begin::Focus}) {
        const int side = begin == Begin::Sequence ? 100 : begin == Begin::Continuous ? 400 : 1650;
        ASSERT_EQ(camera_.ROISet(0, 0, side - 1, side - 1), STATUS_NO_ERROR);
        int failures = 0;
        for (unsigned skip = 0;; ++skip) {
            platform::SeamGuard guard;
            platform::FailCall(platform::SystemCall::MemoryAlloc, 12, 1, skip);
            const Status status = BeginWith(camera_, begin, 3);
            platform::FailNone();
            if (status == STATUS_NO_ERROR) break;
            ++failures;
            EXPECT_EQ(status, STATUS_INSUFFICIENT_MEMORY) << "allocation " << skip;
            EXPECT_EQ(camera_.State(), CAMERA_OPEN);
            EXPECT_EQ(camera_.ReadoutGet(), nullptr);
            EXPECT_EQ(camera_.AcquisitionGet(), nullptr);
            ASSERT_LT(skip, 10u);
        }
        EXPECT_GE(failures, 1) << "the prepared frame";
        EXPECT_EQ(camera_.State(), CAMERA_LOCKED);
        ASSERT_EQ(camera_.AcquisitionEnd(), STATUS_NO_ERROR);
    }
}

// The camera holds no ring of its own (frames are converted as they are
// read), so a sequence of any length begins; a real shortage, of the
// prepared frame, keeps the system's text. A continuous run without a
// transient frame is refused.
TEST_F(AcquisitionMorvaneDemoTest, NoRingLimitsASequenceAndAShortageSaysSo) {
    wchar_t text[520];
    {
        platform::SeamGuard guard;
        platform::FailCall(platform::SystemCall::MemoryAlloc, 12, 1000);
        EXPECT_EQ(camera_.AcquisitionBeginSequence(2), STATUS_INSUFFICIENT_MEMORY);
    }
    EXPECT_EQ(camera_.State(), CAMERA_OPEN);
    camera_.GetStatusText(STATUS_INSUFFICIENT_MEMORY, text, 520);
    EXPECT_STREQ(text, L"ZYRA: insufficient memory. The system is running out memory. Existing some other "
                       L"application(s) may help.");
    for (int frames : {1000, 0x7FFFFFFF}) {
        ASSERT_EQ(camera_.AcquisitionBeginSequence(frames), STATUS_NO_ERROR) << frames;
        ASSERT_EQ(camera_.AcquisitionEnd(), STATUS_NO_ERROR);
    }
    const int transient = camera_.TransientBufferCount();
    camera_.TransientBufferCountSet(0);
    EXPECT_EQ(camera_.AcquisitionBeginContinuous(), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera_.State(), CAMERA_OPEN);
    EXPECT_EQ(camera_.ReadoutGet(), nullptr);
    camera_.TransientBufferCountSet(0x7FFFFFFF);
    ASSERT_EQ(camera_.AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_.AcquisitionEnd(), STATUS_NO_ERROR);
    camera_.TransientBufferCountSet(transient);
}

TEST_F(AcquisitionMorvaneDemoTest, RunsWithoutAllocatingAndRefusesASecondBegin) {
    ASSERT_EQ(camera_.ROISet(0, 0, 99, 99), STATUS_NO_ERROR);
    ASSERT_EQ(camera_.AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    EXPECT_EQ(camera_.AcquisitionBeginFocus(), STATUS_CAMERA_LOCKED);
    {
        platform::SeamGuard guard;
        platform::FailCall(platform::SystemCall::MemoryAlloc, 12, 1000000);
        ASSERT_EQ(camera_.AcquisitionStart(), STATUS_NO_ERROR);
        for (int i = 0; i < 50; ++i) {
            ASSERT_EQ(Available(camera_), 1);
            ASSERT_EQ(Read(camera_, 1).copied, 1);
        }
        ASSERT_EQ(camera_.AcquisitionStop(), STATUS_NO_ERROR);
        EXPECT_EQ(camera_.AcquisitionBeginSequence(1), STATUS_CAMERA_LOCKED);
    }
    ASSERT_EQ(camera_.AcquisitionEnd(), STATUS_NO_ERROR);
    EXPECT_EQ(camera_.State(), CAMERA_OPEN);
    EXPECT_EQ(camera_.ReadoutGet(), nullptr);
}

}  // namespace
}  // namespace zyra::test
