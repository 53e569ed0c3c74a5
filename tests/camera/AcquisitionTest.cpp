/*
 * Drives the acquisition engines with a synthetic readout whose frames exist as soon as a test
 * raises the driver's frame count. A poll turns that count into frames available, and a read
 * copies the oldest unread ones and advances the read count. Most tests go through a camera in the
 * order begin, start, produce, poll, read, then stop or end, often once with the direct form and
 * once with a transient ring. The deferred engine and the ring store are tested on their own,
 * without a camera. Frame numbers are encoded in the pixels, so lost, repeated or reordered frames
 * show up in what is read.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "TestCamera.h"
#include "camera/Acquisition.h"
#include "camera/AcquisitionBuffered.h"
#include "camera/AcquisitionDeferred.h"
#include "camera/RingStore.h"
#include "core/GuardedBuffer.h"
#include "core/BlockAllocator.h"
#include "platform/Seams.h"

using namespace zyra;
using zyra::test::TestCamera;
using zyra::test::TestReadout;

namespace {

// The operand is made 64 bits wide before the shift, since shifting a 32-bit int by 32 is
// undefined.
constexpr uint64_t k2To32 = uint64_t{1} << 32;

// An open 4 × 2 test camera; transient count 0 selects the direct form.
struct Rig {
    TestCamera camera;
    explicit Rig(int transientCount = 0, int rotation = 0, int mirror = 0) {
        camera.CameraOpen();
        camera.TransientBufferCountSet(transientCount);
        camera.Orient(rotation, mirror);
    }
    // Kinds other than focus and sequence begin a continuous acquisition, and a sequence asks for
    // 10 frames. A failed begin is returned as it is, without trying to start.
    Status BeginAndStart(int kind = ACQUISITION_CONTINUOUS) {
        Status status = kind == ACQUISITION_FOCUS ? camera.AcquisitionBeginFocus()
                        : kind == ACQUISITION_SEQUENCE ? camera.AcquisitionBeginSequence(10)
                                                       : camera.AcquisitionBeginContinuous();
        return status != STATUS_NO_ERROR ? status : camera.AcquisitionStart();
    }
    TestReadout& Source() { return *camera.Source(); }
    // Sets the driver's running total, not an increment: Produce(2) after Produce(1) adds one
    // frame.
    void Produce(uint32_t driverCount) { Source().DriverCountStore(driverCount); }
    int Available(Status expected = STATUS_NO_ERROR) {
        // Starts at -1 so that a poll which leaves its output unwritten cannot pass for one that
        // found 0 frames.
        int frames = -1;
        EXPECT_EQ(camera.AcquisitionFramesAvailable(&frames), expected);
        return frames;
    }
    // Reads and answers the frame numbers found in the first pixel of each frame.
    std::vector<uint64_t> Read(int frames, uint64_t base = 0) {
        // One frame of 8 pixels more than asked for, filled with a marker. First pixels are
        // multiples of 4 (k * 100 modulo 2^16) and 0xEEEE is not, so the check below cannot
        // mistake a frame for the marker.
        std::vector<uint16_t> memory(static_cast<size_t>(frames) * 8 + 8, 0xEEEE);
        uint32_t elapsed = 0;
        int copied = -1;
        EXPECT_EQ(camera.AcquisitionGetFrames(frames, 0, memory.data(), &elapsed, &copied), 0u);
        EXPECT_EQ(memory[static_cast<size_t>(copied) * 8], 0xEEEE) << "written past the frames copied";
        std::vector<uint64_t> numbers;
        for (int i = 0; i < copied; ++i) {
            // Frame k's first pixel is k * 100 modulo 2^16; base recovers k.
            for (uint64_t k = base; k < base + 100000; ++k) {
                if (TestReadout::Pixel(k, 0) == memory[static_cast<size_t>(i) * 8]) {
                    numbers.push_back(k);
                    base = k + 1;
                    break;
                }
            }
        }
        return numbers;
    }
    // The engine exists between a successful begin and the end or close; outside that span the
    // pointer is null and this must not be called.
    Acquisition& Engine() { return *camera.AcquisitionGet(); }
};

using Frames = std::vector<uint64_t>;

}  // namespace

// Pixel i of frame 0 holds i, so the output shows directly where each pixel went. The mirror is a
// transpose and is applied before the clockwise quarter turns: for {3, 1} the transpose gives rows
// 0 4, 1 5, 2 6, 3 7, and three turns make 4 5 6 7 over 0 1 2 3. In the other order the first row
// would be 3 2 1 0.
TEST(Acquisition, FourByTwoFrameInEachOrientation) {
    struct Case {
        int rotation, mirror, x, y;
        std::vector<uint16_t> pixels;
    } cases[] = {
        {0, 0, 4, 2, {0, 1, 2, 3, 4, 5, 6, 7}},
        {1, 0, 2, 4, {4, 0, 5, 1, 6, 2, 7, 3}},
        {3, 1, 4, 2, {4, 5, 6, 7, 0, 1, 2, 3}},
        {0, 1, 2, 4, {0, 4, 1, 5, 2, 6, 3, 7}},
        {2, 0, 4, 2, {7, 6, 5, 4, 3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        // Both forms must orient alike, although one converts during the read and the other during
        // the poll.
        for (int transient : {0, 2}) {
            Rig rig(transient, c.rotation, c.mirror);
            ASSERT_EQ(rig.BeginAndStart(), 0u);
            int bytes = 0, x = 0, y = 0;
            ASSERT_EQ(rig.camera.AcquisitionGetSize(0, &bytes, &x, &y), 0u);
            // 8 pixels of 2 bytes, whatever the orientation; only width and height trade places.
            EXPECT_EQ(bytes, 16);
            EXPECT_EQ(x, c.x) << c.rotation << "," << c.mirror;
            EXPECT_EQ(y, c.y) << c.rotation << "," << c.mirror;
            rig.Produce(1);
            EXPECT_EQ(rig.Available(), 1);
            std::vector<uint16_t> frame(8);
            uint32_t elapsed;
            int copied = 0;
            ASSERT_EQ(rig.camera.AcquisitionGetFrames(1, 0, frame.data(), &elapsed, &copied), 0u);
            EXPECT_EQ(copied, 1);
            EXPECT_EQ(frame, c.pixels) << c.rotation << "," << c.mirror << " transient " << transient;
        }
    }
}

TEST(Acquisition, BufferedCapacityOneRefusesASecondUnreadFrame) {
    Rig rig(1);
    ASSERT_EQ(rig.BeginAndStart(), 0u);
    rig.Produce(1);
    EXPECT_EQ(rig.Available(), 1);
    EXPECT_EQ(rig.Read(1), Frames{0});
    rig.Produce(2);
    EXPECT_EQ(rig.Available(), 1);
    EXPECT_EQ(rig.Read(1), Frames{1});

    rig.Produce(3);
    EXPECT_EQ(rig.Available(), 1);
    // Frame 3 would need a second slot while frame 2 is still unread. The poll fails without
    // moving or overwriting anything, so the counts stay at 3 written and 2 read.
    rig.Produce(4);
    EXPECT_EQ(rig.Available(STATUS_BUFFER_TOO_SMALL), 0);
    EXPECT_EQ(rig.Engine().WriteCount(), 3u);
    EXPECT_EQ(rig.Engine().ReadCount(), 2u);
    wchar_t text[520];
    rig.camera.GetStatusText(STATUS_BUFFER_TOO_SMALL, text, 520);
    EXPECT_STREQ(text, L"ZYRA error: Transient buffer is too small! Use ZYRABufferSetCount to increase the transient "
                       L"buffer size.");
    // Nothing was lost: reading makes room and the next poll moves the frame.
    EXPECT_EQ(rig.Read(1), Frames{2});
    EXPECT_EQ(rig.Available(), 1);
    EXPECT_EQ(rig.Read(5), Frames{3});
}

TEST(Acquisition, BufferedReadCopiesOnlyPendingFramesAndWrapsInOrder) {
    Rig rig(3);
    ASSERT_EQ(rig.BeginAndStart(), 0u);
    rig.Produce(2);
    EXPECT_EQ(rig.Available(), 2);
    EXPECT_EQ(rig.Read(5), (Frames{0, 1}));  // more asked than pending
    EXPECT_EQ(rig.Read(5), Frames{});

    // Ring positions 2, 0, 1: the poll and the read each go in two pieces.
    rig.Produce(5);
    EXPECT_EQ(rig.Available(), 3);
    EXPECT_EQ(rig.Read(3), (Frames{2, 3, 4}));
    rig.Produce(7);
    EXPECT_EQ(rig.Available(), 2);
    EXPECT_EQ(rig.Read(1), Frames{5});
    // Frame 7 goes to slot 7 mod 3 = 1. The poll reports what it moved, not the backlog: frame 6
    // is still unread, yet the answer is 1, and the read after it returns both.
    rig.Produce(8);
    EXPECT_EQ(rig.Available(), 1);
    EXPECT_EQ(rig.Read(3), (Frames{6, 7}));
}

TEST(Acquisition, DriverCountCarriesIntoTheHighHalf) {
    // The driver counts in 32 bits and the readout extends this to 64. A count lower than the one
    // before adds 2^32, so 1000 followed by 5 gives 2^32 + 5, while an equal or higher count
    // replaces just the low half.
    TestReadout readout(0, 0, 4, 2);
    struct Step {
        uint32_t count;
        uint64_t produced;
    } steps[] = {
        {1000, 1000},
        {5, k2To32 + 5},  // dropped: the driver restarted its numbering
        {0x7FFFFFFF, k2To32 + 0x7FFFFFFF},
        {0x80000000u, k2To32 + 0x80000000u},  // past 2^31 is no restart
        {0xFFFFFFFFu, k2To32 + 0xFFFFFFFFu},
        {3, 2 * k2To32 + 3},  // wrapped
    };
    for (const Step& step : steps) {
        readout.DriverCountStore(step.count);
        // This call does the extension and stores the result, which Produced() then returns; the
        // two lines cannot be swapped.
        EXPECT_EQ(readout.ProducedFromDriverCount(), step.produced) << step.count;
        EXPECT_EQ(readout.Produced(), step.produced);
    }
    // The total and the driver's count are cleared together. If the old count stayed, the first
    // small count of the next run would be taken for a wrap.
    EXPECT_EQ(readout.Restart(), 0u);
    EXPECT_EQ(readout.Produced(), 0u);
    EXPECT_EQ(readout.DriverCount(), 0u);

    // Through the camera: the direct poll reports every frame not yet taken.
    Rig rig;
    ASSERT_EQ(rig.BeginAndStart(ACQUISITION_FOCUS), 0u);
    rig.Produce(1000);
    EXPECT_EQ(rig.Available(), 1000);
    rig.Produce(5);
    EXPECT_EQ(rig.Available(), INT32_MAX);  // 2^32 + 5 frames pending, clamped to the output
    EXPECT_EQ(rig.Source().Produced(), k2To32 + 5);
}

TEST(Acquisition, CountersBeyondTwoToThe32) {
    for (int transient : {0, 3}) {
        Rig rig(transient);
        ASSERT_EQ(rig.BeginAndStart(), 0u);
        const uint64_t start = k2To32 - 1;
        // Readout and engine are seeded alike so that nothing is pending at first. The driver's
        // next count of 1 is below the seeded low half, so the total becomes 2^32 + 1, two frames
        // past the start.
        rig.Source().Seed(start, start);
        rig.Engine().CountsSeed(start, start);
        rig.Produce(1);  // the driver's count wrapped: frames 2^32 - 1 and 2^32
        EXPECT_EQ(rig.Available(), 2) << "transient " << transient;
        // The search begins just below the expected frame. From base 0 the first pixel of frame
        // 2^32 - 1 would be decoded as 16383, which has the same value.
        EXPECT_EQ(rig.Read(2, start - 10), (Frames{start, start + 1})) << "transient " << transient;
        EXPECT_EQ(rig.Engine().WriteCount(), k2To32 + 1);
        EXPECT_EQ(rig.Engine().ReadCount(), k2To32 + 1);
        EXPECT_EQ(rig.Available(), 0);
    }
}

TEST(Acquisition, RestartCountsFromZero) {
    for (int transient : {0, 4}) {
        Rig rig(transient);
        ASSERT_EQ(rig.BeginAndStart(), 0u);
        rig.Produce(3);
        EXPECT_EQ(rig.Available(), 3);
        EXPECT_EQ(rig.Read(1), Frames{0});
        // Frames 1 and 2 are still unread here; the new start drops them, and the next frame read
        // is number 0 of the new run.
        ASSERT_EQ(rig.camera.AcquisitionStop(), 0u);
        ASSERT_EQ(rig.camera.AcquisitionStart(), 0u);
        EXPECT_EQ(rig.camera.State(), CAMERA_RUNNING);
        EXPECT_EQ(rig.camera.FramesAvailable(), 0);
        EXPECT_EQ(rig.Engine().WriteCount(), 0u);
        EXPECT_EQ(rig.Engine().ReadCount(), 0u);
        EXPECT_EQ(rig.Source().Produced(), 0u);
        EXPECT_EQ(rig.Available(), 0);
        rig.Produce(1);
        EXPECT_EQ(rig.Available(), 1);
        EXPECT_EQ(rig.Read(2), Frames{0});
    }
}

TEST(Acquisition, ReadoutStatusPassesThrough) {
    for (int transient : {0, 2}) {
        Rig rig(transient);
        ASSERT_EQ(rig.BeginAndStart(), 0u);
        rig.Produce(1);
        // A failed poll reports 0 frames and leaves the produced frame uncounted, so clearing the
        // status lets the next step try again.
        rig.Source().pollStatus = STATUS_DEVICE_OVERRUN;
        EXPECT_EQ(rig.Available(STATUS_DEVICE_OVERRUN), 0);
        rig.Source().pollStatus = STATUS_NO_ERROR;
        rig.Source().readStatus = STATUS_DEVICE_ERROR;
        uint16_t frame[8];
        uint32_t elapsed;
        int copied = -1;
        // The direct form touches the pixels when frames are fetched, so that is where a read
        // error appears. With a ring the poll does the copying and fails instead.
        if (transient == 0) {
            EXPECT_EQ(rig.camera.AcquisitionGetFrames(1, 0, frame, &elapsed, &copied), STATUS_DEVICE_ERROR);
            EXPECT_EQ(copied, 0);
        } else {
            EXPECT_EQ(rig.Available(STATUS_DEVICE_ERROR), 0);  // the buffered poll reads
        }
        EXPECT_EQ(rig.Engine().WriteCount(), 0u);
    }
}

TEST(Acquisition, TraceLines) {
    Rig rig;
    ASSERT_EQ(rig.BeginAndStart(), 0u);
    std::FILE* trace = std::tmpfile();
    ASSERT_NE(trace, nullptr);
    rig.Engine().TraceStreamSet(trace);
    // Both trace lines give the counts from before their call took effect: the poll shows 0
    // written with 2 in the driver, and the read shows 0 read although it took 2 of the 3
    // requested.
    rig.Produce(2);
    EXPECT_EQ(rig.Available(), 2);
    EXPECT_EQ(rig.Read(3).size(), 2u);
    // A stream that was written to must be repositioned or flushed before it is read.
    std::rewind(trace);
    char line[256];
    std::vector<std::string> lines;
    while (std::fgets(line, sizeof line, trace)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Readout polled:\tresult (0)\twrite count (0)\tread count (0)\tdriver write count (2)\n");
    EXPECT_EQ(lines[1],
              "Readout read:\tresult (0)\twrite count (2)\tread count (0)\trequested count (3)\timages read (2)\n");
    // The acquisition closes its stream when it ends.
    rig.camera.AcquisitionEnd();
}

TEST(Acquisition, NothingIsAllocatedBetweenStartAndEnd) {
    // Sums the free list of the module's allocator. The sum grows when objects are handed back,
    // which is how the release at the end is observed.
    auto freeBytes = [] {
        uint64_t total = 0;
        for (auto* block = BlockAllocator::Module().FreeListHead(); block != nullptr; block = block->next)
            total += block->length;
        return total;
    };
    for (int transient : {0, 2}) {
        platform::SeamGuard seams;
        Rig rig(transient);
        ASSERT_EQ(rig.camera.AcquisitionBeginContinuous(), 0u);
        const uint64_t before = freeBytes();
        // Armed after the begin, which is where memory may be taken. From here on a system
        // allocation would fail with ENOMEM, and the counter started next records allocations that
        // succeed.
        platform::FailCall(platform::SystemCall::MemoryAlloc, ENOMEM, 1u << 30);
        test::AllocationCountStart();
        // The second run shows that a restart reuses the memory of the first.
        for (int run = 0; run < 2; ++run) {
            EXPECT_EQ(rig.camera.AcquisitionStart(), 0u);
            for (uint32_t produced = 1; produced <= 5; ++produced) {
                rig.Produce(produced);
                EXPECT_EQ(rig.Available(), 1);
                // An array on the stack, because a vector as in Rig::Read would itself allocate
                // inside the counted span.
                uint16_t frame[8];
                uint32_t elapsed;
                int copied = 0, bytes, x, y;
                EXPECT_EQ(rig.camera.AcquisitionGetFrames(1, 0, frame, &elapsed, &copied), 0u);
                EXPECT_EQ(copied, 1);
                EXPECT_EQ(rig.camera.AcquisitionGetSize(0, &bytes, &x, &y), 0u);
            }
            EXPECT_EQ(rig.camera.AcquisitionStop(), 0u);
        }
        EXPECT_EQ(rig.camera.AcquisitionEnd(), 0u);
        EXPECT_EQ(test::AllocationCountStop(), 0) << "transient " << transient;
        EXPECT_GT(freeBytes(), before) << "the end released the objects";
        EXPECT_EQ(rig.camera.State(), CAMERA_OPEN);
    }
}

TEST(Acquisition, FailedBeginLeavesNothingBehind) {
    for (int transient : {0, 2}) {
        int failures = 0;
        // Lets skip allocations succeed and fails the one after them, so each pass breaks the
        // begin one step later. Once skip reaches the number of allocations the begin makes, it
        // succeeds and the loop ends.
        for (unsigned skip = 0; skip < 8; ++skip) {
            platform::SeamGuard seams;
            Rig rig(transient);
            // Armed after the rig is built, so that opening the camera is not what fails, and
            // disarmed right after the begin, so that an unused failure cannot strike later.
            platform::FailCall(platform::SystemCall::MemoryAlloc, ENOMEM, 1, skip);
            const Status status = rig.camera.AcquisitionBeginContinuous();
            platform::FailNone();
            if (status == STATUS_NO_ERROR) {
                EXPECT_EQ(rig.camera.State(), CAMERA_LOCKED);
                break;
            }
            ++failures;
            EXPECT_EQ(status, STATUS_INSUFFICIENT_MEMORY);
            EXPECT_EQ(rig.camera.State(), CAMERA_OPEN);
            EXPECT_EQ(rig.camera.AcquisitionGet(), nullptr);
            EXPECT_EQ(rig.camera.ReadoutGet(), nullptr);
        }
        // The readout's ring, and with a transient buffer its ring too.
        EXPECT_GE(failures, transient == 0 ? 1 : 2);
    }

    Rig rig(-1);  // a transient count below 1 has no ring to build
    EXPECT_EQ(rig.camera.AcquisitionBeginContinuous(), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(rig.camera.State(), CAMERA_OPEN);
    EXPECT_EQ(rig.camera.ReadoutGet(), nullptr);

    ASSERT_EQ(rig.camera.BinningSet(8, 1), 0u);  // wider than the 4-pixel ROI
    EXPECT_EQ(rig.camera.AcquisitionBeginFocus(), STATUS_INVALID_PARAMETER);
    ASSERT_EQ(rig.camera.BinningSet(1, 1), 0u);
    // Beginning works once the binning is restored, so the refused attempts left the camera
    // usable.
    ASSERT_EQ(rig.camera.AcquisitionBeginFocus(), 0u);
    // A second begin on a locked camera keeps the first acquisition.
    Acquisition* first = rig.camera.AcquisitionGet();
    EXPECT_EQ(rig.camera.AcquisitionBeginFocus(), STATUS_CAMERA_LOCKED);
    EXPECT_EQ(rig.camera.AcquisitionGet(), first);
}

TEST(Acquisition, CloseAbortsAndEndsARunningAcquisition) {
    Rig rig(2);
    ASSERT_EQ(rig.BeginAndStart(ACQUISITION_SEQUENCE), 0u);
    EXPECT_EQ(rig.camera.AcquisitionKindGet(), ACQUISITION_SEQUENCE);
    EXPECT_EQ(rig.camera.RequireFramesReadable(), STATUS_CAMERA_RUNNING);
    // Closed while running, with no stop or end before it: the close has to take down the engine
    // and the readout itself.
    rig.camera.CameraClose();
    EXPECT_EQ(rig.camera.State(), CAMERA_CLOSED);
    EXPECT_EQ(rig.camera.AcquisitionGet(), nullptr);
    EXPECT_EQ(rig.camera.ReadoutGet(), nullptr);
}

// Polls count and reads convert: the counts are a never-filling ring's, and
// each read takes the oldest unread frames straight from the readout.
TEST(Acquisition, DeferredCountsAtPollAndConvertsAtRead) {
    TestReadout readout(0, 0, 4, 2);
    ASSERT_EQ(readout.Allocate(), STATUS_NO_ERROR);
    // The engine keeps a pointer to the readout, so the readout is declared first and outlives it.
    AcquisitionDeferred acquisition(&readout);
    ASSERT_EQ(acquisition.Allocate(), STATUS_NO_ERROR);
    ASSERT_EQ(acquisition.Restart(), STATUS_NO_ERROR);
    const auto read = [&](int frames) {
        std::vector<uint16_t> memory(static_cast<size_t>(frames) * 8 + 8, 0xEEEE);
        int copied = -1;
        EXPECT_EQ(acquisition.Read(frames, memory.data(), &copied), STATUS_NO_ERROR);
        EXPECT_EQ(memory[static_cast<size_t>(copied) * 8], 0xEEEE) << "written past the frames copied";
        Frames numbers;
        // Dividing by 100 is enough here because the frame numbers are small; from frame 656 on,
        // the pixel value would wrap.
        for (int i = 0; i < copied; ++i) numbers.push_back(memory[static_cast<size_t>(i) * 8] / 100);
        return numbers;
    };
    const auto poll = [&] {
        int frames = -1;
        EXPECT_EQ(acquisition.Poll(&frames), STATUS_NO_ERROR);
        return frames;
    };
    EXPECT_EQ(read(3), Frames{}) << "nothing polled";
    readout.DriverCountStore(2);
    // Reads go by the count taken at the last poll, so a frame the driver has finished stays out
    // of reach until it is polled.
    EXPECT_EQ(read(3), Frames{}) << "produced, not yet polled";
    EXPECT_EQ(poll(), 2);
    // Nothing was produced since the last poll, so the answer is 0 although two frames are still
    // unread.
    EXPECT_EQ(poll(), 0);
    readout.DriverCountStore(5);
    EXPECT_EQ(poll(), 3);
    EXPECT_EQ(acquisition.WriteCount(), 5u);
    EXPECT_EQ(read(1), Frames{0});
    EXPECT_EQ(read(10), (Frames{1, 2, 3, 4}));
    EXPECT_EQ(acquisition.ReadCount(), 5u);
    EXPECT_EQ(read(1), Frames{});
    ASSERT_EQ(acquisition.Restart(), STATUS_NO_ERROR);
    // The restart has also cleared the readout's count. Had it stayed at 5, this 1 would be taken
    // for a wrap and add almost 2^32 frames.
    readout.DriverCountStore(1);
    EXPECT_EQ(poll(), 1);
    EXPECT_EQ(read(2), Frames{0}) << "counted from 0 again";

    // Bounded as a ring of two: a poll whose frames would not fit beside the
    // unread ones takes none, and takes them once a read made room.
    AcquisitionDeferred bounded(&readout, 2);
    // This engine shares the readout with the one above, and its restart sets the shared count
    // back to 0 before new frames are stored.
    ASSERT_EQ(bounded.Restart(), STATUS_NO_ERROR);
    readout.DriverCountStore(2);
    int frames = -1;
    EXPECT_EQ(bounded.Poll(&frames), STATUS_NO_ERROR);
    EXPECT_EQ(frames, 2);
    readout.DriverCountStore(3);
    // Two unread frames and one new one make 3, over the bound of 2, so the poll takes none and
    // the write count stays at 2. After one read, 1 + 1 fits.
    EXPECT_EQ(bounded.Poll(&frames), STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(bounded.WriteCount(), 2u);
    std::vector<uint16_t> memory(3 * 8, 0);
    int copied = -1;
    ASSERT_EQ(bounded.Read(1, memory.data(), &copied), STATUS_NO_ERROR);
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(bounded.Poll(&frames), STATUS_NO_ERROR);
    EXPECT_EQ(frames, 1);
    ASSERT_EQ(bounded.Read(3, memory.data(), &copied), STATUS_NO_ERROR);
    // Three were asked for but frames 1 and 2 are all that is pending.
    EXPECT_EQ(copied, 2);
    EXPECT_EQ(memory[0] / 100, 1);
    EXPECT_EQ(memory[8] / 100, 2);
}

TEST(RingStore, KeepsARingForTheNextRunThatFits) {
    RingStore store;
    unsigned char* first = store.Take(1000);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(store.Take(10), nullptr) << "one ring out at a time";
    std::memset(first, 0x5A, 1000);
    store.Give(first);
    EXPECT_EQ(store.KeptBytes(), 1000u);
    // A kept ring is used again if the request fits and is at least half its size: 500 of 1000 is
    // reused, but 499 is under half and gets a new ring. The last 500 no longer fits into the kept
    // 499.
    struct Case {
        size_t bytes;
        bool same;
        size_t kept;
    } cases[] = {{1000, true, 1000}, {500, true, 1000}, {499, false, 499}, {499, true, 499}, {500, false, 500}};
    unsigned char* last = first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        unsigned char* ring = store.Take(c.bytes);
        ASSERT_NE(ring, nullptr);
        // Only reuse can be checked by address. A newly allocated ring may happen to land where
        // the old one was, so a different address is not demanded.
        if (c.same) {
            EXPECT_EQ(ring, last);
        }
        // The size is that of the ring and not of the request: after taking 500 bytes from the
        // 1000-byte ring it is still 1000.
        EXPECT_EQ(store.KeptBytes(), c.kept);
        std::memset(ring, 0x3C, c.bytes);  // all of it is the caller's, guards intact
        store.Give(ring);
        last = ring;
    }
    // A ring it did not hand out goes back to the system.
    store.Give(static_cast<unsigned char*>(GuardedBuffer::Allocate(16)));
    // The foreign 16-byte buffer did not replace the kept ring of 500 bytes.
    EXPECT_EQ(store.KeptBytes(), 500u);
    store.Clear();
    EXPECT_EQ(store.KeptBytes(), 0u);
    {
        platform::SeamGuard guard;
        // Fails a single allocation. The take after it must succeed, which it could not if the
        // failed one had been marked as a ring given out.
        platform::FailCall(platform::SystemCall::MemoryAlloc, 12, 1);
        EXPECT_EQ(store.Take(64), nullptr);
    }
    unsigned char* ring = store.Take(64);
    EXPECT_NE(ring, nullptr) << "a refused take holds nothing out";
    store.Give(ring);
}

// A transient ring no frame buffer can hold is refused before the system is
// asked: its text tells the size, where "running out memory" would send the
// user closing programs for nothing.
TEST(Acquisition, ATransientRingTooLargeForAnyBufferSaysHowLarge) {
    // The largest int as frame count, at 16 bytes a frame, asks for 34359738352 bytes.
    Rig rig(0x7FFFFFFF);
    EXPECT_EQ(rig.camera.AcquisitionBeginContinuous(), STATUS_INSUFFICIENT_MEMORY);
    EXPECT_EQ(rig.camera.AcquisitionGet(), nullptr);
    wchar_t text[520];
    // The status is the same one a real shortage of memory gives, so the text alone tells the two
    // cases apart.
    rig.camera.GetStatusText(STATUS_INSUFFICIENT_MEMORY, text, 520);
    const std::wstring said = text;
    EXPECT_NE(said.find(L"2147483647 frames of 16 bytes"), std::wstring::npos) << said;
    EXPECT_EQ(said.find(L"running out"), std::wstring::npos) << said;
}
