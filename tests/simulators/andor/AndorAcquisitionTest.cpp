// Acquisitions of the simulated Andor library: every mode delivers its images
// in order with the pattern of their geometry, paced by the simulated clock;
// the circular buffer overruns; triggers, faults and busy refusals.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "AndorSimulatorFixture.h"

namespace zyra::test {
namespace {

// Shared base of the acquisition tests. It reads images as a client would and leaves the clock
// alone, so the tests themselves decide when images appear.
class AndorAcquisitionTest : public AndorSimulatorTest {
  protected:
    // Reads every new image one GetImages call at a time, as a continuous
    // readout does, and notes the indices.
    ::testing::AssertionResult DrainNewImages(const Layout& layout, std::vector<int32_t>& seen) {
        // Having nothing new counts as success, because callers poll more often than images
        // arrive. The range is inclusive and is read once, as the clock does not advance in this
        // loop.
        int32_t first = 0, last = 0;
        andor_code code = sdk_.GetNumberNewImages(&first, &last);
        if (code == DRV_NO_NEW_DATA) return ::testing::AssertionSuccess();
        if (code != DRV_SUCCESS) return ::testing::AssertionFailure() << "GetNumberNewImages " << code;
        // Room for exactly one image: GetImages wants the size to fit the number of images asked
        // for.
        std::vector<int32_t> pixels(layout.Pixels());
        for (int32_t image = first; image <= last; ++image) {
            int32_t validFirst = 0, validLast = 0;
            code = sdk_.GetImages(image, image, pixels.data(), static_cast<andor_u32>(pixels.size()),
                                  &validFirst, &validLast);
            if (code != DRV_SUCCESS)
                return ::testing::AssertionFailure() << "GetImages(" << image << ") " << code;
            // The first wrong image ends the loop and its message goes to the caller. An index is
            // noted only after the pixels have matched, so seen lists checked images only.
            if (auto matches = ImageMatches(pixels.data(), image, layout); !matches) return matches;
            seen.push_back(image);
        }
        return ::testing::AssertionSuccess();
    }

    // Returns the number of finished images in the running or last series. If the query fails,
    // that is recorded as a test failure and the result is 0.
    int32_t Produced() {
        int32_t accumulations = 0, series = 0;
        EXPECT_EQ(sdk_.GetAcquisitionProgress(&accumulations, &series), DRV_SUCCESS);
        return series;
    }

    // Positions count from zero, unlike the coordinates passed to the library: a width of 16 gives
    // columns 0 to 15 in steps of 1.
    Layout FullImage(int32_t width, int32_t height) { return {Steps(0, 1, width), Steps(0, 1, height)}; }
};

// OneTo(3) is {1, 2, 3} and OneTo(0) is empty. The count must not be negative, as it is cast to an
// unsigned size.
std::vector<int32_t> OneTo(int32_t count) {
    std::vector<int32_t> values(static_cast<size_t>(count));
    std::iota(values.begin(), values.end(), 1);
    return values;
}

// The layout lists the sensor columns and rows expected in the image, counted from zero, and after
// them the number of scans summed into each image where that is more than one.
struct ModeCase {
    const char* name;
    uint32_t type;
    std::function<void(AndorLibrary&)> setup;
    int32_t images;  // 0: run till abort
    Layout layout;
};

class AndorModeTest : public AndorAcquisitionTest, public ::testing::WithParamInterface<ModeCase> {};

// Runs one mode from start to end while polling, then reads the same series again in a single
// call. Both ways must yield the same numbered images with the pattern of the layout.
TEST_P(AndorModeTest, DeliversEveryImageOnceInOrderWithItsPattern) {
    const ModeCase& c = GetParam();
    Open(c.type);
    ASSERT_EQ(sdk_.SetExposureTime(0.01f), DRV_SUCCESS);
    c.setup(sdk_);
    // The setup functions use EXPECT, which does not end the test. This stops it before an
    // acquisition runs with settings that were refused.
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(sdk_.PrepareAcquisition(), DRV_SUCCESS);
    ASSERT_EQ(sdk_.StartAcquisition(), DRV_SUCCESS);
    float exposure = 0, accumulate = 0, kinetic = 0;
    ASSERT_EQ(sdk_.GetAcquisitionTimings(&exposure, &accumulate, &kinetic), DRV_SUCCESS);
    // A third of the kinetic cycle, so that images are picked up as they appear: 0.5 s gives steps
    // of 166 ms. The lower limit of 1 ms matters because a step of 0 would leave the clock
    // standing.
    auto step = static_cast<uint32_t>(std::max(1.0f, kinetic * 1000 / 3));

    std::vector<int32_t> seen;
    // The limit keeps a series that does not finish from looping forever; the idle check after the
    // loop then fails.
    for (int i = 0; i < 10000; ++i) {
        sdk_.ClockAdvance(step);
        ASSERT_TRUE(DrainNewImages(c.layout, seen));
        // The status is looked at only after draining, so the last image has been taken when the
        // loop ends.
        if (c.images > 0 && Status() == DRV_IDLE) break;
        // This mode has no end of its own. The test aborts it after at least 12 images and drains
        // once more for anything not yet read.
        if (c.images == 0 && seen.size() >= 12) {
            ASSERT_EQ(sdk_.AbortAcquisition(), DRV_SUCCESS);
            ASSERT_TRUE(DrainNewImages(c.layout, seen));
            break;
        }
    }
    EXPECT_EQ(Status(), DRV_IDLE);
    // When running till abort the number of images is not known beforehand, so the camera's own
    // count is used. Comparing it with seen still shows any image that was lost or read twice.
    int32_t expected = c.images > 0 ? c.images : Produced();
    EXPECT_EQ(seen, OneTo(expected));
    EXPECT_EQ(Produced(), expected);

    // The whole series in one call; run till abort hands over its newest image.
    int32_t whole = c.images > 0 ? c.images : 1;
    std::vector<int32_t> pixels(c.layout.Pixels() * static_cast<size_t>(whole));
    // The size must be exact. One pixel more than the series holds is refused, even though a
    // larger size would seem harmless.
    EXPECT_EQ(sdk_.GetAcquiredData(pixels.data(), static_cast<andor_u32>(pixels.size() + 1)), DRV_P2INVALID);
    ASSERT_EQ(sdk_.GetAcquiredData(pixels.data(), static_cast<andor_u32>(pixels.size())), DRV_SUCCESS);
    // Images lie one after another in the buffer: the one at offset k has number k + 1 in a
    // series. When running till abort the only image is the newest, with the number expected.
    for (int32_t k = 0; k < whole; ++k)
        EXPECT_TRUE(
            ImageMatches(pixels.data() + k * c.layout.Pixels(), c.images > 0 ? k + 1 : expected, c.layout));
    std::vector<int32_t> recent(c.layout.Pixels());
    ASSERT_EQ(sdk_.GetMostRecentImage(recent.data(), static_cast<andor_u32>(recent.size())), DRV_SUCCESS);
    EXPECT_TRUE(ImageMatches(recent.data(), expected, c.layout));
}

// Sets no cycle time, so unless the caller adds one the series runs as fast as exposure and
// readout allow.
void Kinetics(AndorLibrary& sdk, int32_t images) {
    EXPECT_EQ(sdk.SetAcquisitionMode(ANDOR_ACQUISITION_KINETICS), DRV_SUCCESS);
    EXPECT_EQ(sdk.SetNumberKinetics(images), DRV_SUCCESS);
}

// Rows and offset are in sensor rows before binning. With 20 rows, binning 2 and offset 30 each
// image has 10 rows, starting at sensor rows 30, 32 and so on to 48.
void FastKinetics(AndorLibrary& sdk, int32_t rows, int32_t images, int32_t binning, int32_t offset) {
    EXPECT_EQ(sdk.SetFastKineticsEx(rows, images, 0.001f, ANDOR_READ_IMAGE, binning, binning, offset),
              DRV_SUCCESS);
    EXPECT_EQ(sdk.SetAcquisitionMode(ANDOR_ACQUISITION_FAST_KINETICS), DRV_SUCCESS);
}

void ReadMode(AndorLibrary& sdk, int32_t mode) {
    EXPECT_EQ(sdk.SetReadMode(mode), DRV_SUCCESS);
}

// clang-format off
const ModeCase kModeCases[] = {
    {"SingleScanBinnedSubImage", ANDOR_CAMERA_TYPE_IXON,
     [](AndorLibrary& sdk) { EXPECT_EQ(sdk.SetImage(2, 2, 11, 110, 21, 60), DRV_SUCCESS); },
     1, {Steps(10, 2, 50), Steps(20, 2, 20)}},
    {"KineticSeriesOfAccumulations", ANDOR_CAMERA_TYPE_CLASSIC,
     [](AndorLibrary& sdk) {
         // Five images of three scans each. The 3 at the end of the layout makes the pattern check
         // expect the sum of the scans.
         Kinetics(sdk, 5);
         EXPECT_EQ(sdk.SetNumberAccumulations(3), DRV_SUCCESS);
         EXPECT_EQ(sdk.SetAccumulationCycleTime(0.1f), DRV_SUCCESS);
         EXPECT_EQ(sdk.SetKineticCycleTime(0.5f), DRV_SUCCESS);
     },
     5, {Steps(0, 1, 1024), Steps(0, 1, 256), 3}},
    {"FastKinetics", ANDOR_CAMERA_TYPE_IXON,
     [](AndorLibrary& sdk) {
         // Ten rows from offset 100 give sensor rows 100 to 109, the same ones for all five
         // images.
         FastKinetics(sdk, 10, 5, 1, 100);
         EXPECT_EQ(sdk.SetFKVShiftSpeed(1), DRV_SUCCESS);
     },
     5, {Steps(0, 1, 512), Steps(100, 1, 10)}},
    {"FastKineticsBinned", ANDOR_CAMERA_TYPE_CLASSIC,
     [](AndorLibrary& sdk) { FastKinetics(sdk, 20, 4, 2, 30); },
     4, {Steps(0, 2, 512), Steps(30, 2, 10)}},
    {"FullVerticalBinning", ANDOR_CAMERA_TYPE_CLASSIC,
     [](AndorLibrary& sdk) {
         // All rows are summed into one, so the layout has a single row entry and each image is
         // 1024 pixels long.
         ReadMode(sdk, ANDOR_READ_FULL_VERTICAL_BINNING);
         Kinetics(sdk, 4);
     },
     4, {Steps(0, 1, 1024), {0}}},
    {"SingleTrack", ANDOR_CAMERA_TYPE_CLASSIC,
     [](AndorLibrary& sdk) {
         // The track is given by its centre and height. Its first row, 10 counted from one, is the
         // 9 in the layout.
         EXPECT_EQ(sdk.SetSingleTrack(12, 5), DRV_SUCCESS);  // rows 10 to 14
         ReadMode(sdk, ANDOR_READ_SINGLE_TRACK);
         Kinetics(sdk, 3);
     },
     3, {Steps(0, 1, 1024), {9}}},
    {"MultiTrack", ANDOR_CAMERA_TYPE_CLASSIC,
     [](AndorLibrary& sdk) {
         int32_t bottom = 0, gap = 0;
         EXPECT_EQ(sdk.SetMultiTrack(3, 4, 10, &bottom, &gap), DRV_SUCCESS);
         // The bottom row counts from one, the layout from zero. The tracks start at rows 11, 11 +
         // 4 + 117 = 132 and 253, which are 10, 131 and 252 in the layout. The last one ends on
         // row 256, the edge of the sensor.
         EXPECT_EQ(bottom, 11);
         EXPECT_EQ(gap, 117);  // (256 - 10 - 3 * 4) / 2
         ReadMode(sdk, ANDOR_READ_MULTI_TRACK);
         Kinetics(sdk, 3);
     },
     3, {Steps(0, 1, 1024), {10, 131, 252}}},
    {"RandomTracks", ANDOR_CAMERA_TYPE_IXON,
     [](AndorLibrary& sdk) {
         // The numbers are pairs of first and last row, counted from one: rows 5 to 9 and 100 to
         // 120. The layout holds only the first row of each, counted from zero.
         const int32_t tracks[] = {5, 9, 100, 120};
         EXPECT_EQ(sdk.SetRandomTracks(2, tracks), DRV_SUCCESS);
         ReadMode(sdk, ANDOR_READ_RANDOM_TRACK);
         Kinetics(sdk, 6);
     },
     6, {Steps(0, 1, 512), {4, 99}}},
    {"FlippedSubImage", ANDOR_CAMERA_TYPE_IXON,
     [](AndorLibrary& sdk) {
         // Both directions are flipped, so columns run from 7 down to 0 and rows from 3 down to 0.
         EXPECT_EQ(sdk.SetImageFlip(1, 1), DRV_SUCCESS);
         EXPECT_EQ(sdk.SetImage(1, 1, 1, 8, 1, 4), DRV_SUCCESS);
         Kinetics(sdk, 3);
     },
     3, {Steps(7, -1, 8), Steps(3, -1, 4)}},
    // Sums of that many scans leave 32 bits: the brightest pixels saturate.
    {"SaturatedAccumulations", ANDOR_CAMERA_TYPE_CLASSIC,
     [](AndorLibrary& sdk) {
         EXPECT_EQ(sdk.SetImage(1, 1, 1001, 1024, 21, 24), DRV_SUCCESS);
         Kinetics(sdk, 2);
         // The limit of a signed 32-bit pixel is 2147483647. With 2000000 scans a pixel stays
         // below it at 1073 a scan (2146000000) and passes it at 1074 (2148000000), so the sum
         // must be held at the limit and not wrap round.
         EXPECT_EQ(sdk.SetNumberAccumulations(2000000), DRV_SUCCESS);
     },
     2, {Steps(1000, 1, 24), Steps(20, 1, 4), 2000000}},
    // Columns three apart, right to left: rows that are not windows of one ramp.
    {"FlippedBinnedSubImage", ANDOR_CAMERA_TYPE_IXON,
     [](AndorLibrary& sdk) {
         EXPECT_EQ(sdk.SetImageFlip(1, 0), DRV_SUCCESS);
         // Columns 4 to 33 in groups of three give ten values, whose groups start at 3, 6 and so
         // on to 30 counted from zero. The flip reverses them, hence a start of 30 and a step of
         // -3. The rows are not flipped.
         EXPECT_EQ(sdk.SetImage(3, 2, 4, 33, 1, 8), DRV_SUCCESS);
         Kinetics(sdk, 3);
     },
     3, {Steps(30, -3, 10), Steps(0, 2, 4)}},
    {"FrameTransferSeries", ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_11,
     [](AndorLibrary& sdk) {
         EXPECT_EQ(sdk.SetFrameTransferMode(1), DRV_SUCCESS);
         Kinetics(sdk, 3);
     },
     3, {Steps(0, 1, 658), Steps(0, 1, 496)}},
    {"RunTillAbort", ANDOR_CAMERA_TYPE_IXON,
     [](AndorLibrary& sdk) {
         // The small area keeps the readout short, so the cycle of 0.05 s can be held.
         EXPECT_EQ(sdk.SetImage(1, 1, 1, 64, 1, 64), DRV_SUCCESS);
         EXPECT_EQ(sdk.SetAcquisitionMode(ANDOR_ACQUISITION_RUN_TILL_ABORT), DRV_SUCCESS);
         EXPECT_EQ(sdk.SetKineticCycleTime(0.05f), DRV_SUCCESS);
     },
     0, {Steps(0, 1, 64), Steps(0, 1, 64)}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Modes, AndorModeTest, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AndorAcquisitionTest, TimingsFollowExposureCyclesFrameTransferAndShutter) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    // Full 512 x 512 frame at 0.1 us a pixel and 0.5 us a row.
    constexpr double kReadout = 512 * 0.5e-6 + 512 * 512 * 0.1e-6;
    // Expected times are in seconds, as the library returns them.
    struct Case {
        const char* what;
        std::function<void()> setup;
        double accumulate, kinetic;
    };
    // The readout is 0.256 ms for shifting 512 rows plus 26.2144 ms for the pixels, together
    // 26.4704 ms. The shortest cycle is thus about 126.47 ms with the exposure of 100 ms. Under
    // frame transfer only the row shifts remain, which makes 100.256 ms, and the shutter adds its
    // 20 and 30 ms.
    const Case cases[] = {
        {"minimum", [] {}, 0.1 + kReadout, 0.1 + kReadout},
        {"frame transfer overlaps exposure and readout",
         [&] { EXPECT_EQ(sdk_.SetFrameTransferMode(1), DRV_SUCCESS); }, 0.1 + 512 * 0.5e-6,
         0.1 + 512 * 0.5e-6},
        {"automatic shutter opens and closes each scan",
         [&] { EXPECT_EQ(sdk_.SetShutter(1, ANDOR_SHUTTER_AUTO, 20, 30), DRV_SUCCESS); }, 0.15 + kReadout,
         0.15 + kReadout},
        {"accumulations",
         [&] {
             // Four scans at 0.2 s fill 0.8 s, so the kinetic cycle follows from the accumulations
             // although none was set.
             EXPECT_EQ(sdk_.SetNumberAccumulations(4), DRV_SUCCESS);
             EXPECT_EQ(sdk_.SetAccumulationCycleTime(0.2f), DRV_SUCCESS);
         },
         0.2, 0.8},
        {"kinetic cycle", [&] { EXPECT_EQ(sdk_.SetKineticCycleTime(0.5f), DRV_SUCCESS); }, 0.1 + kReadout,
         0.5},
    };
    for (const Case& c : cases) {
        // A fresh library for each case: shut down first, as a second Initialize is refused.
        ASSERT_EQ(sdk_.ShutDown(), DRV_SUCCESS);
        ASSERT_EQ(sdk_.Initialize("/opt/andor"), DRV_SUCCESS);
        ASSERT_EQ(sdk_.SetExposureTime(0.1f), DRV_SUCCESS);
        // Kinetics mode is set before the case's own setup, so that the cycle times it chooses
        // apply to a series.
        ASSERT_EQ(sdk_.SetAcquisitionMode(ANDOR_ACQUISITION_KINETICS), DRV_SUCCESS);
        c.setup();
        float exposure = 0, accumulate = 0, kinetic = 0;
        ASSERT_EQ(sdk_.GetAcquisitionTimings(&exposure, &accumulate, &kinetic), DRV_SUCCESS);
        EXPECT_FLOAT_EQ(exposure, 0.1f) << c.what;
        // The library returns floats while the expected values are doubles, hence the tolerance of
        // a microsecond.
        EXPECT_NEAR(accumulate, c.accumulate, 1e-6) << c.what;
        EXPECT_NEAR(kinetic, c.kinetic, 1e-6) << c.what;
    }

    // The last case paces a series: first image after exposure and readout,
    // then one every kinetic cycle.
    ASSERT_EQ(sdk_.SetNumberKinetics(3), DRV_SUCCESS);
    ASSERT_EQ(sdk_.StartAcquisition(), DRV_SUCCESS);
    // Rounded down to 126 ms, the last whole millisecond before the first image is complete at
    // about 126.47 ms.
    auto firstMs = static_cast<uint32_t>(std::floor((0.1 + kReadout) * 1000));
    struct Step {
        uint32_t advanceMs;
        int32_t produced;
        andor_code status;
    };
    // The steps stop just before and just after each image. The clock stands at 126, 127, 626, 627
    // and 1127 ms, while the images are complete at about 126.47, 626.47 and 1126.47 ms. The third
    // one ends the series, so the status turns idle with it.
    for (Step s : {Step{firstMs, 0, DRV_ACQUIRING}, Step{1, 1, DRV_ACQUIRING}, Step{499, 1, DRV_ACQUIRING},
                   Step{1, 2, DRV_ACQUIRING}, Step{500, 3, DRV_IDLE}}) {
        sdk_.ClockAdvance(s.advanceMs);
        EXPECT_EQ(Produced(), s.produced) << sdk_.ClockMilliseconds() << " ms";
        EXPECT_EQ(Status(), static_cast<int32_t>(s.status)) << sdk_.ClockMilliseconds() << " ms";
    }
}

TEST_F(AndorAcquisitionTest, CircularBufferIsSizedByTheFrameAndOverwritesUnreadImages) {
    // Names a camera type, a setup and the number of images the buffer must then hold.
    struct Size {
        uint32_t type;
        std::function<void()> setup;
        int32_t images;
    };
    // A pixel takes 4 bytes and the buffer 64 MiB. An image of 64 x 64 pixels is 16 KiB, so 4096
    // fit; a binned row of 1024 pixels is 4 KiB, so 16384 fit.
    const Size sizes[] = {
        {ANDOR_CAMERA_TYPE_IXON, [] {}, 64},  // 64 MiB of 1 MiB images
        {ANDOR_CAMERA_TYPE_IXON, [&] { EXPECT_EQ(sdk_.SetImage(1, 1, 1, 64, 1, 64), DRV_SUCCESS); }, 4096},
        {ANDOR_CAMERA_TYPE_ISTAR, [] {}, 16},
        {ANDOR_CAMERA_TYPE_CLASSIC, [&] { ReadMode(sdk_, ANDOR_READ_FULL_VERTICAL_BINNING); }, 16384},
    };
    for (const Size& s : sizes) {
        // Each row may open another camera type, so the simulator is put back to its start first.
        sdk_.Reset();
        Open(s.type);
        s.setup();
        int32_t images = 0;
        ASSERT_EQ(sdk_.GetSizeOfCircularBuffer(&images), DRV_SUCCESS);
        EXPECT_EQ(images, s.images) << s.type;
    }

    sdk_.Reset();
    Open(ANDOR_CAMERA_TYPE_IXON);
    // The size is forced to 8 images. By the rule above, images of 16 x 16 pixels would need 65536
    // to fill the buffer, far too many to show an overrun here.
    sdk_.CircularBufferSet(8);
    ASSERT_EQ(sdk_.SetImage(1, 1, 1, 16, 1, 16), DRV_SUCCESS);
    ASSERT_EQ(sdk_.SetAcquisitionMode(ANDOR_ACQUISITION_RUN_TILL_ABORT), DRV_SUCCESS);
    ASSERT_EQ(sdk_.SetKineticCycleTime(0.01f), DRV_SUCCESS);
    ASSERT_EQ(sdk_.StartAcquisition(), DRV_SUCCESS);
    int32_t images = 0;
    ASSERT_EQ(sdk_.GetSizeOfCircularBuffer(&images), DRV_SUCCESS);
    EXPECT_EQ(images, 8);
    Layout layout = FullImage(16, 16);
    std::vector<int32_t> pixels(layout.Pixels());
    auto size = static_cast<andor_u32>(pixels.size());

    sdk_.ClockAdvance(25);  // images 1 to 3, one every 10 ms, one every 10 ms
    int32_t first = 0, last = 0, validFirst = 0, validLast = 0;
    ASSERT_EQ(sdk_.GetNumberNewImages(&first, &last), DRV_SUCCESS);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
    ASSERT_EQ(sdk_.GetImages(1, 1, pixels.data(), size, &validFirst, &validLast), DRV_SUCCESS);
    // The size passed covers one image while the range asks for two, so the call is refused by its
    // size argument.
    EXPECT_EQ(sdk_.GetImages(1, 2, pixels.data(), size, &validFirst, &validLast), DRV_P4INVALID);
    // A read ahead of the camera gets nothing, its valid range what is there.
    std::vector<int32_t> two(2 * layout.Pixels());
    // Image 4 does not exist yet. The call fails as a whole, but the valid range says that image 3
    // could be read.
    EXPECT_EQ(sdk_.GetImages(3, 4, two.data(), size * 2, &validFirst, &validLast), DRV_NO_NEW_DATA);
    EXPECT_EQ(validFirst, 3);
    EXPECT_EQ(validLast, 3);

    sdk_.ClockAdvance(200);  // 23 images: 16 to 23 still held
    ASSERT_EQ(sdk_.GetNumberNewImages(&first, &last), DRV_SUCCESS);
    // The buffer holds the last 8 of 23 images, so the oldest one left is 23 - 8 + 1 = 16.
    EXPECT_EQ(first, 16);
    EXPECT_EQ(last, 23);
    // A reader finds out about the loss by comparing the first new image with the last one it
    // took. Here 15 is greater than 1, so images 2 to 15 are gone.
    EXPECT_GT(first - 1, 1) << "a reader that took image 1 sees images lost";
    EXPECT_EQ(sdk_.GetImages(2, 2, pixels.data(), size, &validFirst, &validLast), DRV_NO_NEW_DATA);
    EXPECT_LT(validLast, validFirst) << "an overwritten image leaves an empty valid range";
    ASSERT_EQ(sdk_.GetImages(16, 16, pixels.data(), size, &validFirst, &validLast), DRV_SUCCESS);
    EXPECT_TRUE(ImageMatches(pixels.data(), 16, layout));
    // The newest image taken marks everything before it as read.
    ASSERT_EQ(sdk_.GetMostRecentImage(pixels.data(), size), DRV_SUCCESS);
    EXPECT_TRUE(ImageMatches(pixels.data(), 23, layout));
    // Images 17 to 22 were not read and are still in the buffer, yet they no longer count as new.
    EXPECT_EQ(sdk_.GetNumberNewImages(&first, &last), DRV_NO_NEW_DATA);
    sdk_.ClockAdvance(10);
    ASSERT_EQ(sdk_.GetNumberNewImages(&first, &last), DRV_SUCCESS);
    EXPECT_EQ(first, 24);
    EXPECT_EQ(last, 24);
}

TEST_F(AndorAcquisitionTest, ExternalTriggersStartScansTheInternalClockDoesNot) {
    Open(ANDOR_CAMERA_TYPE_CLASSIC);
    ASSERT_EQ(sdk_.SetExposureTime(0.01f), DRV_SUCCESS);
    Kinetics(sdk_, 3);
    // The capability differs between camera types: the same mode is accepted further down after
    // the other camera is opened.
    ASSERT_EQ(sdk_.SetTriggerMode(ANDOR_TRIGGER_EXTERNAL_EXPOSURE), DRV_P1INVALID) << "not on this camera";
    ASSERT_EQ(sdk_.SetTriggerMode(ANDOR_TRIGGER_EXTERNAL), DRV_SUCCESS);
    // The result tells whether the edge had an effect, 1 if it started something and 0 if it was
    // ignored.
    EXPECT_EQ(sdk_.TriggerPulse(0), 0) << "no acquisition";
    ASSERT_EQ(sdk_.StartAcquisition(), DRV_SUCCESS);
    // Five seconds would be plenty for three images under the internal clock, so a count of 0
    // shows that the camera really waits.
    sdk_.ClockAdvance(5000);
    EXPECT_EQ(Produced(), 0);
    EXPECT_EQ(Status(), DRV_ACQUIRING);
    // Each edge one image (exposure 10 ms, readout about 107 ms); an edge
    // while the camera is still busy is lost.
    for (int32_t image = 1; image <= 3; ++image) {
        EXPECT_EQ(sdk_.TriggerPulse(0), 1);
        EXPECT_EQ(sdk_.TriggerPulse(0), 0);
        // Exposure and readout take about 117 ms together. After 100 ms the image is still being
        // made, after 200 ms it is complete and the camera can take the next edge.
        sdk_.ClockAdvance(100);
        EXPECT_EQ(Produced(), image - 1);
        sdk_.ClockAdvance(100);
        EXPECT_EQ(Produced(), image);
    }
    EXPECT_EQ(Status(), DRV_IDLE);

    // External start: one edge, then the internal pacing.
    ASSERT_EQ(sdk_.SetTriggerMode(ANDOR_TRIGGER_EXTERNAL_START), DRV_SUCCESS);
    // A cycle of 1 s is far longer than one scan, so the images after the first are paced by it.
    ASSERT_EQ(sdk_.SetKineticCycleTime(1.0f), DRV_SUCCESS);
    ASSERT_EQ(sdk_.StartAcquisition(), DRV_SUCCESS);
    sdk_.ClockAdvance(3000);
    EXPECT_EQ(Produced(), 0);
    EXPECT_EQ(sdk_.TriggerPulse(0), 1);
    EXPECT_EQ(sdk_.TriggerPulse(0), 0);
    // The three images are complete about 0.12, 1.12 and 2.12 s after the edge, so 2200 ms is
    // enough for all of them.
    sdk_.ClockAdvance(2200);
    EXPECT_EQ(Produced(), 3);

    // External exposure: the edge's width is the exposure.
    ASSERT_EQ(sdk_.ShutDown(), DRV_SUCCESS);
    Open(ANDOR_CAMERA_TYPE_IXON);
    ASSERT_EQ(sdk_.SetTriggerMode(ANDOR_TRIGGER_EXTERNAL_EXPOSURE), DRV_SUCCESS);
    ASSERT_EQ(sdk_.SetImage(1, 1, 1, 16, 1, 16), DRV_SUCCESS);
    ASSERT_EQ(sdk_.StartAcquisition(), DRV_SUCCESS);
    // The width is in microseconds: 300000 is an exposure of 300 ms. At exactly 300 ms the readout
    // is still to come, and for 256 pixels it takes less than the one millisecond added next.
    EXPECT_EQ(sdk_.TriggerPulse(300000), 1);
    sdk_.ClockAdvance(300);
    EXPECT_EQ(Produced(), 0);
    sdk_.ClockAdvance(1);
    EXPECT_EQ(Produced(), 1);

    // The internal trigger ignores edges.
    ASSERT_EQ(sdk_.SetTriggerMode(ANDOR_TRIGGER_INTERNAL), DRV_SUCCESS);
    ASSERT_EQ(sdk_.SetAcquisitionMode(ANDOR_ACQUISITION_RUN_TILL_ABORT), DRV_SUCCESS);
    ASSERT_EQ(sdk_.StartAcquisition(), DRV_SUCCESS);
    EXPECT_EQ(sdk_.TriggerPulse(0), 0);
}

TEST_F(AndorAcquisitionTest, RunningAcquisitionRefusesChangesButNotGainsOrCooling) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    ASSERT_EQ(sdk_.SetAcquisitionMode(ANDOR_ACQUISITION_RUN_TILL_ABORT), DRV_SUCCESS);
    ASSERT_EQ(sdk_.StartAcquisition(), DRV_SUCCESS);
    int32_t i = 0, j = 0;
    // Each call is wrapped in a lambda so that one loop can check them all. The last one passes a
    // size of 1, far from a full image, and still gets DRV_ACQUIRING, so the running acquisition
    // is checked before the size.
    const std::function<andor_code()> refused[] = {
        [&] { return sdk_.SetExposureTime(0.2f); },
        [&] { return sdk_.SetImage(1, 1, 1, 512, 1, 512); },
        [&] { return sdk_.SetReadMode(ANDOR_READ_IMAGE); },
        [&] { return sdk_.SetAcquisitionMode(ANDOR_ACQUISITION_KINETICS); },
        [&] { return sdk_.SetHSSpeed(0, 1); },
        [&] { return sdk_.SetOutputAmplifier(1); },
        [&] { return sdk_.SetADChannel(1); },
        [&] { return sdk_.SetShutter(1, 0, 0, 0); },
        [&] { return sdk_.SetTriggerMode(ANDOR_TRIGGER_EXTERNAL); },
        [&] { return sdk_.SetMultiTrack(1, 10, 0, &i, &j); },
        [&] { return sdk_.StartAcquisition(); },
        [&] { return sdk_.PrepareAcquisition(); },
        [&] { return sdk_.GetAcquiredData(&i, 1); },
    };
    for (const auto& call : refused) EXPECT_EQ(call(), DRV_ACQUIRING);
    // Gain, temperature, cooler and fan may change while images are taken, and the acquisition
    // must go on undisturbed.
    EXPECT_EQ(sdk_.SetEMCCDGain(100), DRV_SUCCESS);
    EXPECT_EQ(sdk_.SetTemperature(-50), DRV_SUCCESS);
    EXPECT_EQ(sdk_.CoolerON(), DRV_SUCCESS);
    EXPECT_EQ(sdk_.SetFanMode(ANDOR_FAN_LOW), DRV_SUCCESS);
    EXPECT_EQ(Status(), DRV_ACQUIRING);
    // Shutting down ends the acquisition.
    ASSERT_EQ(sdk_.ShutDown(), DRV_SUCCESS);
    // The camera opened again must start idle, with nothing left of the acquisition that was cut
    // off.
    Open(ANDOR_CAMERA_TYPE_IXON);
    EXPECT_EQ(Status(), DRV_IDLE);
}

TEST_F(AndorAcquisitionTest, AbortedSeriesHandsOverTheImagesTakenAndZeros) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    ASSERT_EQ(sdk_.SetImage(1, 1, 1, 16, 1, 8), DRV_SUCCESS);
    Kinetics(sdk_, 5);
    ASSERT_EQ(sdk_.SetKineticCycleTime(0.1f), DRV_SUCCESS);
    ASSERT_EQ(sdk_.StartAcquisition(), DRV_SUCCESS);
    sdk_.ClockAdvance(150);
    // With a cycle of 100 ms two images are complete after 150 ms. The abort thus falls in the
    // middle of the series of five.
    ASSERT_EQ(Produced(), 2);
    ASSERT_EQ(sdk_.AbortAcquisition(), DRV_SUCCESS);
    // The first abort has ended the acquisition already, so a second one finds nothing to stop and
    // says so.
    EXPECT_EQ(sdk_.AbortAcquisition(), DRV_IDLE);
    sdk_.ClockAdvance(1000);
    EXPECT_EQ(Produced(), 2) << "nothing more after the abort";
    Layout layout = FullImage(16, 8);
    // Filled with -1 so that the zeros found later must have been written by the call. The buffer
    // covers all five images, since the size asked for follows the series as set and not the
    // images taken.
    std::vector<int32_t> pixels(layout.Pixels() * 5, -1);
    ASSERT_EQ(sdk_.GetAcquiredData(pixels.data(), static_cast<andor_u32>(pixels.size())), DRV_SUCCESS);
    EXPECT_TRUE(ImageMatches(pixels.data(), 1, layout));
    EXPECT_TRUE(ImageMatches(pixels.data() + layout.Pixels(), 2, layout));
    // One image has 16 x 8 = 128 pixels, so of the 640 values those from 256 on belong to images
    // that were not taken.
    EXPECT_TRUE(std::all_of(pixels.begin() + 2 * static_cast<long>(layout.Pixels()), pixels.end(),
                            [](int32_t p) { return p == 0; }));
}

TEST_F(AndorAcquisitionTest, FaultStopsTheAcquisitionAndStaysInTheStatusUntilTheNextPreparation) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    // A fault can hit only a running acquisition. The result 0 means that it was not applied.
    EXPECT_EQ(sdk_.AcquisitionFault(DRV_ACQ_DOWNFIFO_FULL), 0) << "nothing running";
    ASSERT_EQ(sdk_.SetAcquisitionMode(ANDOR_ACQUISITION_RUN_TILL_ABORT), DRV_SUCCESS);
    ASSERT_EQ(sdk_.StartAcquisition(), DRV_SUCCESS);
    sdk_.ClockAdvance(100);
    int32_t before = Produced();
    // Some images must exist before the fault, or the unchanged count further down would also hold
    // for a camera that produced nothing at all.
    ASSERT_GT(before, 0);
    EXPECT_EQ(sdk_.AcquisitionFault(DRV_ACQ_DOWNFIFO_FULL), 1);
    EXPECT_EQ(Status(), DRV_ACQ_DOWNFIFO_FULL);
    // The fault has stopped the camera, so there is nothing to abort. The abort does not clear the
    // fault either, as the status below still shows it.
    EXPECT_EQ(sdk_.AbortAcquisition(), DRV_IDLE);
    sdk_.ClockAdvance(100);
    EXPECT_EQ(Produced(), before);
    EXPECT_EQ(Status(), DRV_ACQ_DOWNFIFO_FULL);
    // Preparing the next acquisition is what clears the fault, without a need to shut down.
    ASSERT_EQ(sdk_.PrepareAcquisition(), DRV_SUCCESS);
    EXPECT_EQ(Status(), DRV_IDLE);
}

TEST_F(AndorAcquisitionTest, FrameTransferRefusesReadModesItCannotCarry) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    AndorCapabilities caps{};
    // The caller states the size of the structure before the call, which is how the library knows
    // its layout.
    caps.size = ANDOR_CAPABILITIES_SIZE;
    ASSERT_EQ(sdk_.GetCapabilities(&caps), DRV_SUCCESS);
    // Checks the ground of the test: if this camera could carry random tracks under frame
    // transfer, the refusals below would be wrong.
    ASSERT_EQ(caps.ftReadModes & ANDOR_READMODE_RANDOMTRACK, 0u);
    ASSERT_EQ(sdk_.SetFrameTransferMode(1), DRV_SUCCESS);
    // Setting the mode is accepted by itself. The conflict with frame transfer shows only when the
    // acquisition is prepared or started, when both settings are known.
    ReadMode(sdk_, ANDOR_READ_RANDOM_TRACK);
    EXPECT_EQ(sdk_.PrepareAcquisition(), DRV_INVALID_MODE);
    EXPECT_EQ(sdk_.StartAcquisition(), DRV_INVALID_MODE);
    ReadMode(sdk_, ANDOR_READ_MULTI_TRACK);
    // Another read mode is enough to make the start succeed, with frame transfer still on. The
    // refusal depends on the combination and leaves nothing behind.
    EXPECT_EQ(sdk_.StartAcquisition(), DRV_SUCCESS);
}

}  // namespace
}  // namespace zyra::test
