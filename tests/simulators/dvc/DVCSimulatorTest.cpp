// The simulated DVC library against its own header: the camera list, the
// frame thread and its three start modes, withdrawal and stop, armed
// failures and the call log.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "DVCSimulatorControl.h"
#include "backends/dvc/DVCApi.h"
#include "platform/Clock.h"
#include "platform/DynamicLibrary.h"

namespace zyra::test {
namespace {

// The control functions by short name. The list is expanded once for the fields and once for the
// lookups, so a name added here gets both.
#define ZYRA_SIM_DVC_TEST_CONTROL(X)                                                                         \
    X(Reset) X(FailNext) X(CallCount) X(CallGet) X(ClockAdvance) X(CamerasSet) X(FramesDeliver)              \
        X(FramesWaitDue) X(TriggerPulse) X(FramesDelivered)

struct DVCLibrary {
// The leading :: picks the function declared in the header, not the member of the same name, so
// each pointer has exactly the declared signature.
#define ZYRA_DVC_FIELD(name, ...) decltype(&::name) name = nullptr;
    ZYRA_DVC_ENTRY_POINTS(ZYRA_DVC_FIELD)
#undef ZYRA_DVC_FIELD
#define ZYRA_SIM_FIELD(name) ZyraSimDVC_##name##Proc name = nullptr;
    ZYRA_SIM_DVC_TEST_CONTROL(ZYRA_SIM_FIELD)
#undef ZYRA_SIM_FIELD

    // The names the library lacks, in resolve order.
    std::vector<std::string> Resolve(const platform::DynamicLibrary& library) {
        std::vector<std::string> missing;
// A name not found leaves a null pointer and is noted, and the lookup carries on with the next
// one.
#define ZYRA_DVC_FIND(name, ...)                                                  \
    name = reinterpret_cast<decltype(name)>(library.Find(#name));                 \
    if (name == nullptr) missing.push_back(#name);
        ZYRA_DVC_ENTRY_POINTS(ZYRA_DVC_FIND)
#undef ZYRA_DVC_FIND
#define ZYRA_SIM_FIND(name)                                                              \
    name = reinterpret_cast<ZyraSimDVC_##name##Proc>(library.Find("ZyraSimDVC_" #name)); \
    if (name == nullptr) missing.push_back("ZyraSimDVC_" #name);
        ZYRA_SIM_DVC_TEST_CONTROL(ZYRA_SIM_FIND)
#undef ZYRA_SIM_FIND
        return missing;
    }
};

// What the callback saw, frame by frame; `inside` tells whether one runs.
struct Seen {
    // Guards the vectors and pixelsMatch, which the library's frame thread writes and the test
    // thread reads.
    std::mutex mutex;
    std::vector<int32_t> numbers;
    // In microseconds of the device clock: a frame due at 10 ms carries 10000.
    std::vector<uint64_t> stamps;
    std::vector<uint16_t> first;
    std::vector<uint32_t> threads;
    std::atomic<int> inside{0};
    bool pixelsMatch = true;
};

Seen g_seen;

// Pixel (0, 0) the number, the others (7n + x + 3y) mod 4096 on an unbinned, unshifted region.
void ZYRA_DVC_CALL Record(const DvcFrameRecord* record) {
    // Counted before the lock is taken, so a callback still waiting for the mutex also counts as
    // running.
    g_seen.inside.fetch_add(1);
    std::lock_guard<std::mutex> lock(g_seen.mutex);
    const auto* pixels = static_cast<const uint16_t*>(record->pixels);
    const uint32_t n = static_cast<uint32_t>(record->frameNumber);
    for (int32_t y = 0; y < record->yDim; ++y) {
        // Row 0 starts at column 1 because pixel (0, 0) holds the frame number instead of the
        // pattern. In frame 2, pixel (3, 1) must be 14 + 3 + 3 = 20.
        for (int32_t x = (y == 0 ? 1 : 0); x < record->xDim; ++x) {
            if (pixels[y * record->xDim + x] != (7 * n + static_cast<uint32_t>(x) + 3 * static_cast<uint32_t>(y)) % 4096) {
                // Only noted here, since the callback runs on the library's thread; the test
                // checks the flag later on its own.
                g_seen.pixelsMatch = false;
            }
        }
    }
    g_seen.numbers.push_back(record->frameNumber);
    g_seen.stamps.push_back(record->stamp);
    g_seen.first.push_back(pixels[0]);
    g_seen.threads.push_back(platform::CurrentThreadId());
    g_seen.inside.fetch_sub(1);
}

// One loaded library serves the whole suite, and a reset before and after each test keeps the
// tests apart.
class DVCSimulatorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        library_ = new platform::DynamicLibrary;
        ASSERT_TRUE(library_->Load(DVC_SIMULATOR_PATH));
        // Comparing with an empty list, instead of testing for emptiness, makes a failure print
        // the missing names.
        ASSERT_EQ(dvc_.Resolve(*library_), std::vector<std::string>{});
    }
    static void TearDownTestSuite() {
        delete library_;
        library_ = nullptr;
    }
    void SetUp() override {
        // Reset is called before the mutex is taken: a callback needs that mutex to finish, so a
        // call that waits for callbacks must not be made while holding it.
        dvc_.Reset();
        std::lock_guard<std::mutex> lock(g_seen.mutex);
        g_seen.numbers.clear();
        g_seen.stamps.clear();
        g_seen.first.clear();
        g_seen.threads.clear();
        g_seen.pixelsMatch = true;
    }
    // Runs after a failed test too, so a sequence it left running does not reach into the next
    // one.
    void TearDown() override { dvc_.Reset(); }

    // Camera 1 with a 16 x 8 region and a 10 ms exposure, the callback registered.
    dvc_handle Ready() {
        DvcCameraList list{};
        // EXPECT and not ASSERT, because a fatal assertion can only return from a function without
        // a result.
        EXPECT_EQ(dvc_.dvcGetListOfCameras(&list), 1);
        const dvc_handle handle = dvc_.dvcOpenCamera(1);
        EXPECT_NE(handle, -1);
        const DvcRect region{0, 0, 16, 8};
        EXPECT_EQ(dvc_.dvcSetRoi(handle, 1, &region), 1);
        EXPECT_EQ(dvc_.dvcSetExposeMsec(handle, 10.0), 10.0);
        EXPECT_EQ(dvc_.dvcSetCallback(handle, Record, &g_seen), 1);
        return handle;
    }
    // Returns a copy made under the lock, so the caller can compare it while frames still arrive.
    std::vector<int32_t> Numbers() {
        std::lock_guard<std::mutex> lock(g_seen.mutex);
        return g_seen.numbers;
    }

    static platform::DynamicLibrary* library_;
    static DVCLibrary dvc_;
};

platform::DynamicLibrary* DVCSimulatorTest::library_ = nullptr;
DVCLibrary DVCSimulatorTest::dvc_;

TEST_F(DVCSimulatorTest, TheOlderBuildLacksOnlyTheLastEntryPoint) {
    platform::DynamicLibrary missing;
    ASSERT_TRUE(missing.Load(DVC_SIMULATOR_MISSING_PATH));
    DVCLibrary older;
    EXPECT_EQ(older.Resolve(missing), std::vector<std::string>{"dvcGetScanRate"});
}

TEST_F(DVCSimulatorTest, AFreshLibraryListsTwoCamerasThatOpenOnce) {
    DvcCameraList list{};
    ASSERT_EQ(dvc_.dvcGetListOfCameras(&list), 1);
    ASSERT_EQ(list.count, 2);
    EXPECT_STREQ(list.cameras[0].name, "DVC-1412m");
    EXPECT_STREQ(list.cameras[1].name, "DVC-1500i");
    const dvc_handle handle = dvc_.dvcOpenCamera(1);
    ASSERT_NE(handle, -1);
    // The camera is held by the first open; a second one answers -1 and leaves the reason for
    // dvcGetLastErr.
    EXPECT_EQ(dvc_.dvcOpenCamera(1), -1);
    EXPECT_EQ(dvc_.dvcGetLastErr(), DVC_ERR_RESOURCE);
    EXPECT_EQ(dvc_.dvcOpenCamera(3), -1);
    EXPECT_EQ(dvc_.dvcGetCameraType(handle), 10);
    // Two bytes for each pixel.
    EXPECT_EQ(dvc_.dvcGetImageBytes(handle), dvc_.dvcGetXDim(handle) * dvc_.dvcGetYDim(handle) * 2);
    // The first camera: exposures from well under 5 ms to under a day, a frame read in under 0.5 s.
    double line = 0, frame = 0, maximum = 0;
    ASSERT_EQ(dvc_.dvcGetLineFrameTime(handle, &line, &frame), 1);
    ASSERT_EQ(dvc_.dvcGetExposeMax(handle, -1, -1, -1, &maximum), 1);
    EXPECT_LE(line, 5.0);
    EXPECT_LT(maximum, 86400000.0);
    EXPECT_LT(dvc_.dvcGetTimeToReadImage(handle), 500.0);
    // A handle no camera has is refused.
    EXPECT_EQ(dvc_.dvcResetCamera(0), 0);
    EXPECT_EQ(dvc_.dvcGetLastErr(), DVC_ERR_HANDLE);
    // An armed failure answers the failure value and leaves its code.
    ASSERT_EQ(dvc_.FailNext("dvcSetHVBin", DVC_ERR_BINNING, 1), 0);
    EXPECT_EQ(dvc_.dvcSetHVBin(handle, 1, 1), 0);
    EXPECT_EQ(dvc_.dvcGetLastErr(), DVC_ERR_BINNING);
    EXPECT_EQ(dvc_.dvcSetHVBin(handle, 1, 1), 1);
    char text[256];
    uint32_t thread = 0;
    // Records count from the oldest. The last three are the failed dvcSetHVBin, dvcGetLastErr and
    // the successful dvcSetHVBin, so count - 3 is the failed one.
    ASSERT_GT(dvc_.CallGet(dvc_.CallCount() - 3, text, sizeof text, &thread, nullptr), 0);
    EXPECT_STREQ(text, "dvcSetHVBin(257, 1, 1) = 0 (injected)");
    EXPECT_EQ(thread, platform::CurrentThreadId());
}

TEST_F(DVCSimulatorTest, ARunDeliversItsFramesOnTheLibraryThreadOnePeriodApart) {
    const dvc_handle handle = Ready();
    ASSERT_EQ(dvc_.dvcStartSequenceEx(handle, 5, DVC_START_INTERNAL), 1);
    // With a period of 10 ms, frames fall due at 10 and 20 ms, so 25 ms gives two.
    dvc_.ClockAdvance(25);
    EXPECT_EQ(dvc_.FramesWaitDue(1), 2);
    // Time enough for far more than five frames, which shows that the requested count ends the
    // run.
    dvc_.ClockAdvance(1000);
    EXPECT_EQ(dvc_.FramesWaitDue(1), 5) << "n frames, then the run ends";
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    // Taken only after Numbers() has returned: it locks the same mutex, which is not recursive.
    std::lock_guard<std::mutex> lock(g_seen.mutex);
    EXPECT_TRUE(g_seen.pixelsMatch);
    EXPECT_EQ(g_seen.first, (std::vector<uint16_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(g_seen.stamps[0], 10000u);
    EXPECT_EQ(g_seen.stamps[1], 20000u);
    EXPECT_NE(g_seen.threads[0], platform::CurrentThreadId());
}

TEST_F(DVCSimulatorTest, TheStartModesWaitForTheirTriggers) {
    const dvc_handle handle = Ready();
    // A count of 0 sets no limit; the run lasts until dvcStopSequence.
    ASSERT_EQ(dvc_.dvcStartSequenceEx(handle, 0, DVC_START_EXTERNAL_START), 1);
    dvc_.ClockAdvance(100);
    EXPECT_EQ(dvc_.FramesWaitDue(1), 0);
    ASSERT_EQ(dvc_.TriggerPulse(1), 1);
    // One pulse starts the whole run, which then keeps its own pace: 30 ms at 10 ms a frame gives
    // three.
    dvc_.ClockAdvance(30);
    EXPECT_EQ(dvc_.FramesWaitDue(1), 3);
    ASSERT_EQ(dvc_.dvcStopSequence(handle), 1);
    ASSERT_EQ(dvc_.dvcStartSequenceEx(handle, 0, DVC_START_EXTERNAL_FRAME), 1);
    dvc_.ClockAdvance(100);
    EXPECT_EQ(dvc_.FramesWaitDue(1), 0);
    // In this mode each pulse brings one frame, so two pulses give two however much time went by
    // before them.
    ASSERT_EQ(dvc_.TriggerPulse(1), 1);
    ASSERT_EQ(dvc_.TriggerPulse(1), 1);
    EXPECT_EQ(dvc_.FramesWaitDue(1), 2);
    ASSERT_EQ(dvc_.dvcStopSequence(handle), 1);
    EXPECT_EQ(dvc_.dvcStartSequenceEx(handle, 0, 3), 0);
    EXPECT_EQ(dvc_.dvcGetLastErr(), DVC_ERR_MODE);
}

TEST_F(DVCSimulatorTest, StopReturnsOnceNoCallbackRunsAndAWithdrawnCallbackIsNotCalled) {
    const dvc_handle handle = Ready();
    ASSERT_EQ(dvc_.dvcStartSequenceEx(handle, 0, DVC_START_INTERNAL), 1);
    // FramesDeliver needs no clock advance from the test and answers the run's total so far, not
    // the number just added.
    EXPECT_EQ(dvc_.FramesDeliver(1, 3), 3);
    ASSERT_EQ(dvc_.dvcStopSequence(handle), 1);
    EXPECT_EQ(g_seen.inside.load(), 0);
    EXPECT_EQ(dvc_.FramesDeliver(1, 3), 3) << "stopped: nothing more";
    ASSERT_EQ(dvc_.dvcStartSequenceEx(handle, 0, DVC_START_INTERNAL), 1);
    // The total starts again with each run: 1 here, not 4.
    EXPECT_EQ(dvc_.FramesDeliver(1, 1), 1);
    ASSERT_EQ(dvc_.dvcSetCallback(handle, nullptr, nullptr), 1);
    // The library goes on counting frames without a callback: 1 before the withdrawal and 2 after
    // it make 3.
    EXPECT_EQ(dvc_.FramesDeliver(1, 2), 3);
    // Three frames from the first run and one from the second.
    EXPECT_EQ(Numbers().size(), 4u) << "the frames after the withdrawal went to no callback";
    ASSERT_EQ(dvc_.dvcStopSequence(handle), 1);
    EXPECT_EQ(dvc_.dvcCloseCamera(handle), 1);
}

TEST_F(DVCSimulatorTest, AListOfMoreThan64CamerasReportsItsCountWith64Records) {
    std::vector<int32_t> models(70, 2);
    ASSERT_EQ(dvc_.CamerasSet(models.data(), 70), 0);
    DvcCameraList list{};
    ASSERT_EQ(dvc_.dvcGetListOfCameras(&list), 1);
    // The count may exceed the 64 records the list has room for, so a caller must bound its loop
    // by the records and not by the count alone.
    EXPECT_EQ(list.count, 70);
    EXPECT_STREQ(list.cameras[63].name, "DVC-340m");
    const int32_t unknown = 99;
    // One unknown model makes the call answer -1.
    EXPECT_EQ(dvc_.CamerasSet(&unknown, 1), -1);
}

}  // namespace
}  // namespace zyra::test
