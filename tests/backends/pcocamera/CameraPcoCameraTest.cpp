// The PCO SC2 wrapper and camera through the C++ interface, on the simulated
// library's manual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "backends/CaptureRecords.h"
#include "PcoCameraFixture.h"
#include "backends/pcocamera/DriverCookePCOCameraDebug.h"
#include "backends/pcocamera/PcoErrorText.h"
#include "backends/pcocamera/TraceCallsCookePCOCamera.h"
#include "backends/pcocamera/CameraCookePCOCamera.h"
#include "backends/pcocamera/DriverCookePCOCamera.h"
#include "core/GuardedBuffer.h"
#include "core/ModuleResources.h"
#include "platform/DialogWindow.h"
#include "platform/Seams.h"
#include "platform/Text.h"
#include "session/Session.h"

namespace zyra::test {
namespace {

// Holds one driver and one camera for the PCO tests. The camera keeps a raw pointer to the driver,
// so any code that replaces or drops the driver must drop the camera first.
class PcoCamera : public PcoCameraFixture {
protected:
    // The order matters: the camera goes while its driver is still open, the driver is closed
    // before it is deleted, and the base comes last because it holds the simulator these closes
    // call into. driver_ is null in tests that build their own driver or never call Open.
    void TearDown() override {
        camera_.reset();
        if (driver_) driver_->Close();
        driver_.reset();
        PcoCameraFixture::TearDown();
    }

    // Gives the simulated library one camera for each entry; an entry's position is the camera's
    // number, so {0, 1, 3} makes cameras 0, 1 and 2. A failed ASSERT here leaves only this helper,
    // not the test that called it.
    void Models(std::vector<int32_t> models) {
        ASSERT_EQ(sim_.CamerasSet(static_cast<uint32_t>(models.size()), models.data()), 0);
    }
    // The driver is made on the first call and shared by later ones. Each call puts a new camera
    // in camera_, which destroys the former one before CameraOpen runs; a test that needs two open
    // cameras has to move the first one out beforehand. After a refusal camera_ still exists, so
    // its state and error text can be read.
    Status Open(const wchar_t* identifier = L"0") {
        if (!driver_) {
            driver_ = std::make_unique<DriverCookePCOCamera>(&resources_);
            if (!driver_->Open()) return STATUS_OPEN_FAILED;
        }
        camera_ = std::make_unique<CameraCookePCOCamera>(&resources_, driver_.get(), identifier);
        return camera_->CameraOpen();
    }
    // Narrowed so that the tests can compare with plain string literals.
    std::string ErrorText() {
        wchar_t text[300];
        camera_->DeviceErrorText(text, 300);
        char narrow[300];
        platform::WideToAnsi(narrow, sizeof narrow, text);
        return narrow;
    }
    // A small region so frames stay cheap: 64 x 16 at the sensor's origin.
    void Small() {
        // Region ends are inclusive: 0 to 63 is 64 columns and 0 to 15 is 16 rows, so a frame has
        // 1024 pixels. The readers below size their buffers by this.
        ASSERT_EQ(camera_->ROISet(0, 0, 63, 15), STATUS_NO_ERROR);
        ASSERT_EQ(camera_->ExposureTimeSet(0.001), STATUS_NO_ERROR);
    }
    // Pixel (0, 0) of a frame at the origin is the frame's number modulo 2^bits.
    static int Number(const std::vector<uint16_t>& frames, int index, int pixels) {
        // Frames lie back to back without headers, so with 1024 pixels each, frame 3 starts at
        // element 3072.
        return frames[static_cast<size_t>(index * pixels)];
    }

    // Moves the clock a millisecond at a time until done() holds: each image
    // waits for its buffer, so time has to pass between them.
    bool Pump(const std::function<bool()>& done) {
        // The condition is tested before the clock moves, so no time passes once it holds. done()
        // runs once per round and may poll the camera itself.
        return Eventually([&] {
            if (done()) return true;
            sim_.ClockAdvance(1);
            return false;
        });
    }

    // The driver and the camera both take the address of resources_; declared first, it is
    // destroyed last.
    ModuleResources resources_;
    std::unique_ptr<DriverCookePCOCamera> driver_;
    std::unique_ptr<CameraCookePCOCamera> camera_;
};

// Names are asked for by a number from 0: of three cameras, 2 is the last, and 3 is refused with a
// reason that MessageGet then hands out.
TEST_F(PcoCamera, DriverCountsTheCamerasAndNamesThemByNumber) {
    Models({0, 1, 3});
    DriverCookePCOCamera driver(&resources_);
    ASSERT_TRUE(driver.Open());
    EXPECT_EQ(driver.CameraCountGet(), 3);
    wchar_t name[64];
    ASSERT_TRUE(driver.CameraNameGet(2, name, 64));
    EXPECT_STREQ(name, L"CookePCOCamera,2");
    EXPECT_FALSE(driver.CameraNameGet(3, name, 64));
    driver.MessageGet(name, 64);
    EXPECT_STREQ(name, L"The requested camera is not available.");
    // Counting leaves every camera closed.
    int first = -1;
    // Camera 0 can only be the first free one if the count did not leave it open; starting from -1
    // shows that the call wrote the number.
    EXPECT_TRUE(driver.FirstFreeCamera(&first));
    EXPECT_EQ(first, 0);
}

TEST_F(PcoCamera, OlderLibraryWithoutCloseNamesItsPluralName) {
    // The registry entry holds the library's folder, hence parent_path, and is written before the
    // driver opens.
    RegistryWrite(std::filesystem::path(SC2_SIMULATOR_MISSING_PATH).parent_path().string());
    DriverCookePCOCamera driver(&resources_);
    EXPECT_FALSE(driver.Open());
    wchar_t text[200];
    driver.MessageGet(text, 200);
    EXPECT_STREQ(text, L"Cannot locate function PCO_CloseCameras. The driver is not compatible with ZYRA!");
}

TEST_F(PcoCamera, OpenRefusals) {
    // Camera 2 is the one refused for color. Number 7 lies beyond the three cameras and fails with
    // the library's own code, while "x" is no number at all and gives STATUS_OPEN_FAILED.
    Models({0, 0, 2});
    EXPECT_EQ(Open(L"2"), STATUS_COLOR_NOT_SUPPORTED);
    EXPECT_EQ(camera_->State(), CAMERA_CLOSED);
    EXPECT_EQ(Open(L"7"), STATUS_DEVICE_ERROR);
    EXPECT_EQ(ErrorText(), "Driver error 800b2001 at device 'SC2 Driver': Initialization failed; no camera connected.");
    EXPECT_EQ(Open(L"x"), STATUS_OPEN_FAILED);
    ASSERT_EQ(Open(L"0"), STATUS_NO_ERROR);
    // Keeps camera 0 open while Open replaces camera_, so the first free camera is number 1. The
    // local holder is destroyed at the end of the test body, before TearDown closes the driver
    // they share.
    auto holder = std::move(camera_);
    // An empty identifier takes the first free camera and is known by its
    // number, once: "CookePCOCamera," and the number.
    ASSERT_EQ(Open(L""), STATUS_NO_ERROR);
    wchar_t name[64];
    camera_->CameraGetName(name, 64);
    EXPECT_STREQ(name, L"CookePCOCamera,1");
    EXPECT_TRUE(camera_->CameraMatches(3, L"1"));
    EXPECT_FALSE(camera_->CameraMatches(3, L"0"));
    EXPECT_FALSE(camera_->CameraMatches(2, nullptr));
    EXPECT_TRUE(camera_->CameraIsVendor(9));
    EXPECT_FALSE(camera_->CameraIsVendor(3));
    // Camera 1 is still held by camera_, so a second object for the same number must be refused by
    // the library, not share the camera.
    auto second = std::make_unique<CameraCookePCOCamera>(&resources_, driver_.get(), L"1");
    EXPECT_EQ(second->CameraOpen(), STATUS_DEVICE_ERROR);
    // The number belongs to the open camera only: after the close the name falls back to "Not
    // Available".
    camera_->CameraClose();
    camera_->CameraGetName(name, 64);
    EXPECT_STREQ(name, L"CookePCOCamera,Not Available");
}

// Stopping the recording at open tolerates the already-off warning only.
TEST_F(PcoCamera, OpenToleratesOnlyTheAlreadyOffWarning) {
    struct Case {
        sc2_code code;
        Status status;
    } cases[] = {{SC2_WARNING_FIRMWARE_ALREADY_OFF, STATUS_NO_ERROR},
                 {SC2_APPLICATION_TIMEOUT, STATUS_DEVICE_ERROR},
                 {SC2_ERROR_FIRMWARE_TIMEOUT, STATUS_DEVICE_ERROR}};
    for (const Case& c : cases) {
        // The previous camera is gone before the failure is armed, so no call made by its closing
        // can use the failure up.
        camera_.reset();
        sim_.FailNext("PCO_SetRecordingState", c.code, 1);
        EXPECT_EQ(Open(), c.status) << std::hex << c.code;
        EXPECT_EQ(camera_->State(), c.status == STATUS_NO_ERROR ? CAMERA_OPEN : CAMERA_CLOSED);
        if (c.status != STATUS_NO_ERROR) {
            // Every camera opened is closed again; counting tried one number more.
            EXPECT_EQ(sim_.CallCountNamed("PCO_CloseCamera") + 1, sim_.CallCountNamed("PCO_OpenCamera"));
        }
    }
}

TEST_F(PcoCamera, ErrorTexts) {
    Models({0});
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    // The cases show how a code is split. In 80031001 the digit 1 before the last three selects
    // the firmware layer and the 3 before it the device 'SC2 Main uP'; 800a3001 has layer 3 and
    // device a, the SDK DLL. A leading c makes it a warning. A number outside a known layer's
    // table and an unknown layer, as in 80005001, get different fallback texts.
    struct Case {
        uint32_t code;
        const char* text;
    } cases[] = {
        {0, "No error."},
        {0xA0004005, "Application error a0004005 at device 'Undefined device': Timeout in function."},
        {0xC0001001, "Firmware warning c0001001 at device 'Undefined device': Function is already on."},
        {0x80031001, "Firmware error 80031001 at device 'SC2 Main uP': Timeout in telegram."},
        {0x800A3001, "SDK DLL error 800a3001 at device 'SC2 SDK DLL': wSize of an embedded buffer is to small."},
        {0x80004001, "Application error 80004001 at device 'Undefined device': Error while waiting for a picture."},
        {0x800A3010, "SDK DLL error 800a3010 at device 'SC2 SDK DLL': Error code out of range."},
        {0x80005001, "Undefined layer error 80005001 at device 'Undefined device': No error text available!"},
    };
    for (const Case& c : cases) {
        // The temperature query serves only as a call that reaches the library; its results are
        // ignored, as the text kept from the failure is what counts.
        sim_.FailNext("PCO_GetTemperature", static_cast<sc2_code>(c.code), 1);
        double t = 0;
        bool locked = false, hardware = false;
        camera_->TemperatureGet(&t, &locked, &hardware);
        if (c.code == 0) continue;
        EXPECT_EQ(ErrorText(), c.text);
    }
    // A buffer too small for the whole text is answered with an empty string, not with a cut one.
    // The "x" beforehand proves that the buffer was written.
    wchar_t shortText[39] = L"x";
    camera_->DeviceErrorText(shortText, 39);
    EXPECT_STREQ(shortText, L"");
}

// What a begin programs: the entry point's record in the call log after a
// focus begin with the settings of the case.
TEST_F(PcoCamera, ProgrammingTranslatesTheSettings) {
    Models({1});
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    // The cases share one camera and build on each other, so their order matters: "delay 3 ms"
    // expects the 200 ns of the case before it, and "696 x 520" the binning set just above. A case
    // inserted or moved changes what the later ones must expect.
    struct Case {
        const char* what;
        std::function<Status(CameraCookePCOCamera&)> set;
        const char* entryPoint;
        // The tail of the logged call, up to its closing bracket. For the times it reads delay,
        // exposure, delay unit, exposure unit, with units 0, 1 and 2 for ns, µs and ms: 0.5 ms
        // goes out as 500 with unit 1, 2 s as 2000 with unit 2. Region ends count from 1: x2 100
        // holds three steps of 32, so 96 + 1 = 97; x2 20 holds none, is raised to one step and
        // gives 33.
        const char* programmed;
    } cases[] = {
        {"0.5 ms", [](auto& c) { return c.ExposureTimeSet(0.0005); }, "PCO_SetDelayExposureTime", ", 0, 500, 0, 1)"},
        {"2 s", [](auto& c) { return c.ExposureTimeSet(2.0); }, "PCO_SetDelayExposureTime", ", 0, 2000, 0, 2)"},
        {"200 ns", [](auto& c) { return c.ExposureTimeSet(200e-9); }, "PCO_SetDelayExposureTime", ", 0, 200, 0, 0)"},
        {"delay 3 ms", [](auto& c) { return c.SettingSet(L"CookePCOCameraExposureDelay", L"0.003"); },
         "PCO_SetDelayExposureTime", ", 3, 200, 2, 0)"},
        // ROI steps of 32: an end rounds down to whole steps, or up to one.
        {"x2 100", [](auto& c) { return c.ROISet(0, 0, 100, 1039); }, "PCO_SetROI", ", 1, 1, 97, 1033)"},
        {"x2 20", [](auto& c) { return c.ROISet(0, 0, 20, 1039); }, "PCO_SetROI", ", 1, 1, 33, 1033)"},
        {"binning 2", [](auto& c) { c.ROIClear(); return c.BinningSet(2, 2); }, "PCO_SetROI", ", 1, 1, 696, 520)"},
        {"696 x 520", [](auto&) { return STATUS_NO_ERROR; }, "PCO_AllocateBuffer", ", 729088, "},
        {"dual ADC", [](auto& c) {
             // With this choice the programmed columns lie symmetrically on the sensor: binned by
             // 2, the start 100 becomes 50, and 50 to 647 leaves out 49 of the 696 columns on
             // either side. The next case checks that choice 1 reaches the library as 2.
             c.SettingSet(L"CookePCOCameraADCOperation", L"1");
             return c.ROISet(100, 0, 1391, 1039);
         }, "PCO_SetROI", ", 50, 1, 647, 516)"},
        {"ADC", [](auto&) { return STATUS_NO_ERROR; }, "PCO_SetADCOperation", ", 2)"},
        {"trigger 4", [](auto& c) { return c.TriggerSet(4); }, "PCO_SetTriggerMode", ", 3)"},
        {"acquire", [](auto&) { return STATUS_NO_ERROR; }, "PCO_SetAcquireMode", ", 1)"},
        {"noise filter", [](auto& c) { return c.SettingSet(L"CookePCOCameraNoiseFilter", L"2"); },
         "PCO_SetNoiseFilterMode", ", 257)"},
        {"offset", [](auto& c) { return c.SettingSet(L"CookePCOCameraOffset", L"1"); }, "PCO_SetOffsetMode", ", 0)"},
        {"gain", [](auto& c) { return c.GainSet(2); }, "PCO_SetConversionFactor", ", 200)"},
        {"pixel rate", [](auto& c) { return c.SettingSet(L"CookePCOCameraPixelRate", L"3"); }, "PCO_SetPixelRate",
         ", 48000000)"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.set(*camera_), STATUS_NO_ERROR) << c.what;
        // Taken after the setter and before the begin, so that only this begin's calls are
        // searched; the size check below then also shows that the begin programs the value exactly
        // once.
        const size_t from = sim_.CallCount();
        ASSERT_EQ(camera_->AcquisitionBeginFocus(), STATUS_NO_ERROR) << c.what;
        const auto calls = CallsNamed(c.entryPoint, from);
        ASSERT_EQ(calls.size(), 1u) << c.what;
        EXPECT_NE(calls[0].find(c.programmed), std::string::npos) << c.what << ": " << calls[0];
        ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
    }
    // The settings of the cases still hold for these refusals. With binning 2, columns 1380 to
    // 1391 become 690 to 695, less than one step of 32, and a whole step from there would end
    // beyond column 696.
    EXPECT_EQ(camera_->TriggerSet(3), STATUS_INVALID_PARAMETER);
    // Rounding up must not pass the sensor's edge.
    EXPECT_EQ(camera_->ROISet(1380, 0, 1391, 1039), STATUS_INVALID_PARAMETER);
    // Columns count from 0, so 1391 is the last of 1392 and an end of 1392 is already outside.
    EXPECT_EQ(camera_->ROISet(0, 0, 1392, 1039), STATUS_INVALID_PARAMETER);
}

TEST_F(PcoCamera, FullFrameBufferSizes) {
    Models({0});
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    // 707 pages would hold the image, since 2,895,360 / 4096 is about 706.9; the request is one
    // page larger than that. The binned 696 x 520 image above follows the same pattern: 723,840
    // bytes fit in 177 pages, and 178 pages, 729,088 bytes, are asked for.
    const size_t from = sim_.CallCount();
    ASSERT_EQ(camera_->AcquisitionBeginFocus(), STATUS_NO_ERROR);
    // 1392 x 1040 x 2 = 2,895,360 bytes: 708 pages of 4096 bytes asked for.
    EXPECT_NE(CallsNamed("PCO_AllocateBuffer", from).at(0).find(", 2899968, "), std::string::npos);
    // The size reported to the caller is that of the image alone, without the padding of the
    // allocated buffer.
    int bytes = 0, x = 0, y = 0;
    ASSERT_EQ(camera_->AcquisitionGetSize(0, &bytes, &x, &y), STATUS_NO_ERROR);
    EXPECT_EQ(bytes, 2895360);
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
}

TEST_F(PcoCamera, TagsNameTheirEntries) {
    Models({0, 3});
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    // The buffer is input as well as output: it carries the index of the wanted entry in and the
    // text out. An index past the end, such as 5000, asks for the whole list, and "1" for the name
    // of entry 1. It must therefore be filled again before each such query.
    wchar_t value[200] = L"5000";
    ASSERT_EQ(camera_->SettingGet(L"CookePCOCameraNoiseFilter", value, 200), STATUS_NO_ERROR);
    EXPECT_STREQ(value, L"0:OFF;1:ON;2:ON + Hotpixel");
    wcscpy(value, L"1");
    ASSERT_EQ(camera_->SettingGet(L"CookePCOCameraNoiseFilter", value, 200), STATUS_NO_ERROR);
    EXPECT_STREQ(value, L"ON");
    wcscpy(value, L"5000");
    ASSERT_EQ(camera_->SettingGet(L"CookePCOCameraPixelRate", value, 200), STATUS_NO_ERROR);
    EXPECT_STREQ(value, L"0:10000000;1:40000000");
    wcscpy(value, L"abc");
    EXPECT_EQ(camera_->SettingGet(L"CookePCOCameraSensorFormat", value, 200), STATUS_INVALID_FORMAT);
    // A feature this model lacks gives STATUS_INVALID_OPERATION, whether read or set; a bad value
    // for a feature it has, or setting a count, gives STATUS_INVALID_PARAMETER.
    EXPECT_EQ(camera_->SettingGet(L"CookePCOCameraDoubleImage", value, 200), STATUS_INVALID_OPERATION);
    EXPECT_EQ(camera_->SettingSet(L"CookePCOCameraADCOperation", L"1"), STATUS_INVALID_OPERATION);
    EXPECT_EQ(camera_->SettingSet(L"CookePCOCameraExposureDelay", L"-1"), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera_->SettingSet(L"CookePCOCameraPixelRateCount", L"1"), STATUS_INVALID_PARAMETER);
    ASSERT_EQ(camera_->SettingSet(L"CookePCOCameraExposureDelay", L"0.25"), STATUS_NO_ERROR);
    // The delay is read back as a number with six decimals, so 0.25 returns as "0.250000".
    ASSERT_EQ(camera_->SettingGet(L"CookePCOCameraExposureDelay", value, 200), STATUS_NO_ERROR);
    EXPECT_STREQ(value, L"0.250000");
    // A camera whose ROI steps are 0 refuses every region.
    camera_.reset();
    ASSERT_EQ(Open(L"1"), STATUS_NO_ERROR);
    // The region itself would be valid; the refusal comes from the step size of 0, which leaves
    // nothing to round to.
    EXPECT_EQ(camera_->ROISet(0, 0, 10, 10), STATUS_DRIVER_ERROR);
}

TEST_F(PcoCamera, SequenceReportsNothingUntilEveryFrameIsIn) {
    Models({0});
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    Small();
    ASSERT_EQ(camera_->AcquisitionBeginSequence(10), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    // Starts at -1 so that the 0 expected below must have been written by the query, at a time
    // when at least three images have already arrived.
    int frames = -1;
    sim_.ClockAdvance(5);
    ASSERT_TRUE(Pump([&] { return sim_.ImagesWritten(0) >= 3; }));
    ASSERT_EQ(camera_->AcquisitionFramesAvailable(&frames), STATUS_NO_ERROR);
    EXPECT_EQ(frames, 0);
    ASSERT_TRUE(Pump([&] {
        camera_->AcquisitionFramesAvailable(&frames);
        return frames == 10;
    }));
    // The frames are read only after the stop, so a stop must keep what the sequence has
    // collected.
    ASSERT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
    std::vector<uint16_t> out(64 * 16 * 10);
    uint32_t elapsed = 0;
    int copied = 0;
    ASSERT_EQ(camera_->AcquisitionGetFrames(10, 0, out.data(), &elapsed, &copied), STATUS_NO_ERROR);
    ASSERT_EQ(copied, 10);
    for (int i = 0; i < 10; ++i) {
        // Pixel (0, 0) is the frame's number, so this catches a lost, repeated or misplaced frame.
        EXPECT_EQ(Number(out, i, 64 * 16), i);
        // (n + x + y): the last pixel of the first row and of the last row.
        EXPECT_EQ(out[static_cast<size_t>(i * 64 * 16 + 63)], i + 63);
        // The two corner pixels catch a wrong row length or a frame cut short. For frame 9 the
        // index is 9 * 1024 + 15 * 64 + 63 = 10239, the last element of the buffer, and the value
        // 9 + 63 + 15 = 87.
        EXPECT_EQ(out[static_cast<size_t>(i * 64 * 16 + 15 * 64 + 63)], i + 63 + 15);
    }
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
}

TEST_F(PcoCamera, ContinuousTenThousandFramesInRandomReads) {
    Models({0});
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    Small();
    ASSERT_EQ(camera_->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    // A fixed seed, so that a failing pattern of steps and reads comes back on the next run.
    std::mt19937 random(31);
    const int pixels = 64 * 16;
    std::vector<uint16_t> out(static_cast<size_t>(pixels) * 50);
    int next = 0;
    while (next < 10000) {
        // A few runtimes at a time, fewer than the ring holds.
        sim_.ClockAdvance(static_cast<uint32_t>(1 + random() % 3) * 2);
        int frames = 0;
        ASSERT_EQ(camera_->AcquisitionFramesAvailable(&frames), STATUS_NO_ERROR) << next;
        // Asks for 1 to 7 frames whether or not that many are ready; the read succeeds with fewer,
        // even none, and copied tells how many came. The buffer has room for 50.
        const int want = 1 + static_cast<int>(random() % 7);
        uint32_t elapsed = 0;
        int copied = 0;
        ASSERT_EQ(camera_->AcquisitionGetFrames(want, 0, out.data(), &elapsed, &copied), STATUS_NO_ERROR);
        // next runs on across the reads and advances only by frames really copied, so a gap, a
        // repeat or a swap anywhere stops the test at once. 16384 is the wrap of 14-bit pixels,
        // which lies beyond the frames read here.
        for (int i = 0; i < copied; ++i) ASSERT_EQ(Number(out, i, pixels), next++ % 16384);
    }
    ASSERT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
}

TEST_F(PcoCamera, FocusFindsEachImageInTheBuffer) {
    Models({0});
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    Small();
    ASSERT_EQ(camera_->AcquisitionBeginFocus(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    std::vector<uint16_t> out(64 * 16);
    // In focus mode the poll itself looks for the image on the host's thread, so advancing the
    // clock once before each poll is enough and no Pump is needed. Each round must find exactly
    // one new image, numbered 0, 1 and 2.
    for (int n = 0; n < 3; ++n) {
        int frames = 0;
        sim_.ClockAdvance(3);
        ASSERT_EQ(camera_->AcquisitionFramesAvailable(&frames), STATUS_NO_ERROR);
        ASSERT_EQ(frames, 1);
        uint32_t elapsed = 0;
        int copied = 0;
        ASSERT_EQ(camera_->AcquisitionGetFrames(1, 0, out.data(), &elapsed, &copied), STATUS_NO_ERROR);
        ASSERT_EQ(copied, 1);
        EXPECT_EQ(out[0], n);
    }
    ASSERT_EQ(camera_->AcquisitionAbort(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
}

TEST_F(PcoCamera, FailuresOnThePollingThreadEndItWithTheirStatus) {
    Models({0});
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    Small();
    // The failure is armed between begin and start, so that it meets the polling thread's calls
    // and not the programming done by the begin.
    struct Case {
        const char* name;
        bool timeout;
        std::string text;
    } cases[] = {
        {"queue", false, "SDK DLL error 800a3002 at device 'SC2 SDK DLL': No description is available for this code."},
        {"wait", true, "Application error a0004005 at device 'Undefined device': Timeout in function."},
    };
    for (const Case& c : cases) {
        platform::SeamGuard guard;
        ASSERT_EQ(camera_->AcquisitionBeginSequence(5), STATUS_NO_ERROR);
        if (c.timeout) {
            platform::FailCall(platform::SystemCall::VendorEventWait, 0, 1);
        } else {
            sim_.FailNext("PCO_AddBufferEx", SC2_ERROR_SDKDLL_BUFFER, 1);
        }
        ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
        int frames = 0;
        // Eventually is enough here, without moving the clock: neither failure needs an image to
        // arrive, only the polling thread to run.
        ASSERT_TRUE(Eventually([&] { return camera_->AcquisitionFramesAvailable(&frames) != STATUS_NO_ERROR; }))
            << c.name;
        // The failure stays: a further query reports it again, and it is not cleared by being read
        // once. Abort and End must still succeed after it.
        EXPECT_EQ(camera_->AcquisitionFramesAvailable(&frames), STATUS_DEVICE_ERROR);
        EXPECT_EQ(ErrorText(), c.text);
        ASSERT_EQ(camera_->AcquisitionAbort(), STATUS_NO_ERROR);
        ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
    }
    // The camera is ready for the next run.
    ASSERT_EQ(camera_->AcquisitionBeginSequence(2), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    int frames = 0;
    ASSERT_TRUE(Pump([&] { return camera_->AcquisitionFramesAvailable(&frames) == STATUS_NO_ERROR && frames == 2; }));
    ASSERT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
}

TEST_F(PcoCamera, StopAbortAndEndDoNotWaitForATriggerThatNeverComes) {
    Models({0});
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    Small();
    ASSERT_EQ(camera_->TriggerSet(2), STATUS_NO_ERROR);
    // The three passes are a continuous run that is stopped, a sequence that is aborted and a
    // sequence that is stopped. With trigger mode 2 and no trigger given, no image ever ends the
    // wait.
    for (int way = 0; way < 3; ++way) {
        ASSERT_EQ(way == 0 ? camera_->AcquisitionBeginContinuous() : camera_->AcquisitionBeginSequence(3),
                  STATUS_NO_ERROR);
        ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
        sim_.ClockAdvance(1000);
        ASSERT_TRUE(Eventually([&] { return sim_.CallCountNamed("PCO_AddBufferEx") > 0; }));
        platform::SeamGuard guard;
        if (way == 1) {
            EXPECT_EQ(camera_->AcquisitionAbort(), STATUS_NO_ERROR);
        } else {
            EXPECT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
        }
        // A wait that fails now belongs to the stop (a sequence's thread runs on).
        platform::FailCall(platform::SystemCall::VendorEventWait, 0, 1000);
        // After its stop a sequence may still be queried; the forced wait failure must not turn up
        // as its status.
        if (way == 2) {
            int frames = -1;
            EXPECT_EQ(camera_->AcquisitionFramesAvailable(&frames), STATUS_NO_ERROR);
        }
        EXPECT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
        // Nothing of the wait's own end is left behind.
        EXPECT_EQ(ErrorText(), "No error.") << way;
    }
}

TEST_F(PcoCamera, ContinuousStartFailsWhenTheRuntimeQueryFails) {
    Models({0});
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    Small();
    ASSERT_EQ(camera_->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    // Armed after the begin, so the failure falls into the start.
    sim_.FailNext("PCO_GetCOCRuntime", SC2_ERROR_FIRMWARE_TIMEOUT, 1);
    const size_t from = sim_.CallCount();
    EXPECT_EQ(camera_->AcquisitionStart(), STATUS_DEVICE_ERROR);
    EXPECT_EQ(ErrorText(), "Firmware error 80031001 at device 'SC2 Main uP': Timeout in telegram.");
    // Two calls are expected from the start: one that turns recording on, and one that turns it
    // off again once the query has failed. In the log ", 0) = 0" is the argument for off followed
    // by the library's success code.
    const auto states = CallsNamed("PCO_SetRecordingState", from);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_NE(states[1].find(", 0) = 0"), std::string::npos);
    // A failed start does not undo the begin: the camera stays locked until AcquisitionEnd.
    EXPECT_EQ(camera_->State(), CAMERA_LOCKED);
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
}

}  // namespace
}  // namespace zyra::test

// ---------------------------------------------------------------- tracing

namespace zyra::test {
namespace {

// The capture tool in-process: a thread takes every record as it comes,
// since each traced call waits until its record has been read.
class PcoCameraTracing : public PcoCameraFixture {
protected:
    using Record = CaptureRecords::Record;
    // The capture stops only after the camera and the driver are closed, because their closing
    // calls are traced too and each would wait for its reader.
    void TearDown() override {
        camera_.reset();
        if (driver_) driver_->Close();
        driver_.reset();
        capture_.Stop();
        PcoCameraFixture::TearDown();
    }
    bool Start() { return capture_.Start(); }
    std::vector<Record> Records() { return capture_.Records(); }

    CaptureRecords capture_;

    ModuleResources resources_;
    std::unique_ptr<DriverCookePCOCameraDebug> driver_;
    std::unique_ptr<CameraCookePCOCamera> camera_;
};

TEST_F(PcoCameraTracing, EveryCallOfBothThreadsIsRecordedWholeWithItsNumberAndSize) {
    // The reader has to run before the driver makes its first traced call; otherwise the calls
    // could not be matched one to one with the simulator's log.
    ASSERT_TRUE(Start());
    driver_ = std::make_unique<DriverCookePCOCameraDebug>(&resources_);
    ASSERT_TRUE(driver_->Open());
    camera_ = std::make_unique<CameraCookePCOCamera>(&resources_, driver_.get(), L"0");
    ASSERT_EQ(camera_->CameraOpen(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ROISet(0, 0, 31, 7), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionBeginSequence(3), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    int frames = 0;
    ASSERT_TRUE(Eventually([&] {
        sim_.ClockAdvance(1);
        return camera_->AcquisitionFramesAvailable(&frames) == STATUS_NO_ERROR && frames == 3;
    }));
    ASSERT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);

    const size_t calls = sim_.CallCount();
    // The reader may lag behind the last call. One record more than the calls is awaited because
    // the capture also holds records of another source, which the loop below leaves out.
    ASSERT_TRUE(Eventually([&] { return Records().size() >= calls + 1; }));
    const std::vector<Record> records = Records();
    size_t traced = 0, general = 0, queued = 0;
    for (const Record& r : records) {
        if (r.source == kTraceSourceLibrary) continue;
        ++traced;
        EXPECT_EQ(r.source, kTraceSourceCookePCOCamera);
        // Looks the record's number up in the call table and checks the size twice: the one the
        // record states and the bytes that really arrived.
        const TraceCall* call = TraceCallFind(kTraceCallsCookePCOCamera, r.call);
        ASSERT_NE(call, nullptr) << r.call;
        EXPECT_EQ(r.size, call->size) << call->name;
        EXPECT_EQ(r.bytes.size(), call->size) << call->name;
        if (r.call == 1) {
            ++general;
            // The general record's bytes, its size word first.
            uint16_t size = 0;
            // The structure starts 32 bytes into the record. memcpy reads the word without
            // requiring the byte buffer to be aligned for it.
            std::memcpy(&size, r.bytes.data() + 32, 2);
            EXPECT_EQ(size, SC2_GENERAL_SIZE);
            EXPECT_EQ(r.size, 1504u);
        }
        // 90 is the table's number for PCO_AddBufferEx, as the comparison with the simulator's log
        // below relies on.
        if (r.call == 90) ++queued;
    }
    EXPECT_EQ(traced, calls);
    EXPECT_EQ(general, 1u);
    // The polling thread's calls are traced as the host's are.
    const auto adds = CallsNamed("PCO_AddBufferEx");
    EXPECT_EQ(queued, adds.size());
    std::set<uint32_t> threads;
    // One thread is the test's own, which makes the host calls, the other the camera's polling
    // thread.
    for (const Sc2Call& call : Calls()) threads.insert(call.thread);
    EXPECT_EQ(threads.size(), 2u);
}

}  // namespace
}  // namespace zyra::test

// ---------------------------------------------------------------- the settings dialog

namespace zyra::test {
namespace {

// Drives the camera's settings dialog from a script in place of a user; controls are addressed by
// their numbers.
class PcoCameraDialog : public PcoCamera {
protected:
    void TearDown() override {
        // The script is process-wide, not part of the fixture, so it is removed before anything
        // else is torn down and cannot answer a later test's dialog.
        platform::DialogScriptSet(nullptr);
        PcoCamera::TearDown();
    }
    // The dialog answered by the script: canceled, and the problem if any.
    int Answer(const std::string& actions) {
        // The script has to be in place before DialogCamera, which returns only once the dialog is
        // closed. An expectation that fails inside the script shows up as the problem text, so an
        // empty one means that all of them held. The result is 0 after OK and 1 after Cancel or
        // Escape.
        EXPECT_TRUE(platform::DialogScriptSet(("dialog 533\n" + actions).c_str()));
        int canceled = -1;
        EXPECT_EQ(camera_->DialogCamera(&canceled), STATUS_NO_ERROR);
        wchar_t problem[1024];
        platform::DialogProblem(problem, 1024);
        EXPECT_STREQ(problem, L"");
        return canceled;
    }
};

TEST_F(PcoCameraDialog, OkAppliesEveryFieldAndAClickTogglesOnce) {
    Models({1});
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    // "click" toggles a box and "check" sets it: one click leaves 9 checked, two leave 10 as it
    // was.
    ASSERT_EQ(Answer("expect 6 \"0.000000\"\n"
                     "select 4 2\nselect 5 2\nset 6 \"0.125\"\nselect 7 2\nselect 8 3\n"
                     "click 9\nexpect 9 checked\nclick 10\nclick 10\nexpect 10 unchecked\ncheck 11\nexpect 11 checked\n"
                     "click 1\n"),
              0);
    // The script counts list entries from 1 and the camera from 0, so "select 4 2" gives index 1
    // and "select 8 3" gives index 2.
    EXPECT_EQ(camera_->PixelRateIndex(), 1);
    EXPECT_EQ(camera_->AdcChoice(), 1);
    EXPECT_DOUBLE_EQ(camera_->ExposureDelay(), 0.125);
    EXPECT_EQ(camera_->SensorFormat(), 1);
    EXPECT_EQ(camera_->NoiseFilterIndex(), 2);
    EXPECT_TRUE(camera_->DoubleImage());
    EXPECT_FALSE(camera_->IRSensitivity());
    EXPECT_TRUE(camera_->Offset());
    // The dialog shows what the camera has now; Cancel changes nothing.
    ASSERT_EQ(Answer("expect 6 \"0.125000\"\nexpect 9 checked\nset 6 \"2\"\nclick 9\nescape\n"), 1);
    EXPECT_DOUBLE_EQ(camera_->ExposureDelay(), 0.125);
    EXPECT_TRUE(camera_->DoubleImage());
}

TEST_F(PcoCameraDialog, FeaturesTheCameraLacksAreDisabled) {
    Models({0, 3});
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    ASSERT_EQ(Answer("expect 9 disabled\nexpect 10 disabled\nexpect 11 enabled\nexpect 5 enabled\nclick 2\n"), 1);
    // Camera 0 is released before the second one is opened; the driver stays and is used again.
    camera_.reset();
    ASSERT_EQ(Open(L"1"), STATUS_NO_ERROR);
    // No pixel rates, no noise filter: a refused choice leaves the camera as it was.
    ASSERT_EQ(Answer("expect 4 disabled\nexpect 11 disabled\nselect 8 2\nset 6 \"x\"\nclick 1\n"), 0);
    // OK still closes the dialog with 0 when single fields are refused; the filter choice and the
    // delay "x", which is no number, leave the old values in place.
    EXPECT_EQ(camera_->NoiseFilterIndex(), 0);
    EXPECT_DOUBLE_EQ(camera_->ExposureDelay(), 0.0);
}

}  // namespace
}  // namespace zyra::test

// ---------------------------------------------------------------- the settings document

namespace zyra::test {
namespace {

using PcoCameraDocument = PcoCameraFixture;

// The document is a buffer from SettingsGet that the caller must give back through
// GuardedBuffer::Release, so the text is copied first. A failure gives an empty string.
std::wstring DocumentOf(Camera& camera) {
    wchar_t* document = nullptr;
    if (camera.SettingsGet(&document) != STATUS_NO_ERROR || document == nullptr) return L"";
    std::wstring text(document);
    GuardedBuffer::Release(document);
    return text;
}

TEST_F(PcoCameraDocument, EveryAttributeRoundTripsThroughTheSession) {
    const int32_t models[] = {1};
    ASSERT_EQ(sim_.CamerasSet(1, models), 0);
    Session session(nullptr, nullptr);
    Camera* camera = nullptr;
    ASSERT_EQ(session.CameraOpenFromString(L"CookePCOCamera,0", &camera), STATUS_NO_ERROR);
    const std::pair<const wchar_t*, const wchar_t*> tags[] = {
        {L"CookePCOCameraADCOperation", L"1"}, {L"CookePCOCameraDoubleImage", L"1"},
        {L"CookePCOCameraExposureDelay", L"0.003"}, {L"CookePCOCameraIRSensitivity", L"1"},
        {L"CookePCOCameraNoiseFilter", L"2"}, {L"CookePCOCameraOffset", L"1"},
        {L"CookePCOCameraPixelRate", L"3"}, {L"CookePCOCameraSensorFormat", L"1"},
    };
    for (const auto& [tag, value] : tags) ASSERT_EQ(camera->SettingSet(tag, value), STATUS_NO_ERROR) << tag;
    ASSERT_EQ(camera->ExposureTimeSet(0.02), STATUS_NO_ERROR);
    ASSERT_EQ(camera->GainSet(2), STATUS_NO_ERROR);
    ASSERT_EQ(camera->TemperatureSetSetpoint(-25), STATUS_NO_ERROR);
    ASSERT_EQ(camera->TriggerSet(4), STATUS_NO_ERROR);
    // The numbers are written in fixed forms, whatever was typed: the delay "0.003" as 0.003000
    // and the setpoint -25 as -25.00. CameraID holds only the number, since the element's name
    // already tells the family.
    const std::wstring written = DocumentOf(*camera);
    EXPECT_NE(written.find(L"<CookePCOCamera>\n<Camera CameraID=\"0\"></Camera>\n<Acquisition ADCOperation=\"1\" "
                           L"DoubleImage=\"1\" Exposure=\"0.020000\" ExposureDelay=\"0.003000\" Gain=\"2\" "
                           L"IRSensitivity=\"1\" NoiseFilter=\"2\" Offset=\"1\" PixelRate=\"3\" SensorFormat=\"1\" "
                           L"Temperature=\"-25.00\" TriggerMode=\"4\">\n</Acquisition>\n</CookePCOCamera>\n"),
              std::wstring::npos)
        << std::string(written.begin(), written.end());
    // The document names the same camera, and the library refuses one that is still open, so it is
    // closed before it is opened again.
    camera->CameraClose();
    Camera* restored = nullptr;
    ASSERT_EQ(session.CameraOpenFromDocument(written.c_str(), &restored), STATUS_NO_ERROR);
    ASSERT_NE(restored, nullptr);
    // Writing the restored camera's settings must give the identical text, so an attribute that is
    // written but not read back shows up as a difference.
    EXPECT_EQ(DocumentOf(*restored), written);
    restored->CameraClose();
}

}  // namespace
}  // namespace zyra::test

// ---------------------------------------------------------------- injected failures

namespace zyra::test {
namespace {

// Takes the names out of the ZYRA_SC2_CODES list, one array element for each entry, so a code
// added there is tested below without further change.
constexpr sc2_code kInjectable[] = {
#define ZYRA_SC2_INJECTABLE(name, code) name,
    ZYRA_SC2_CODES(ZYRA_SC2_INJECTABLE)
#undef ZYRA_SC2_INJECTABLE
};

// Each failing step of the open closes the camera again and reports its code.
TEST_F(PcoCamera, EveryFailingStepOfTheOpenClosesTheCamera) {
    const char* steps[] = {"PCO_OpenCamera",        "PCO_GetGeneral",         "PCO_GetCameraType",
                           "PCO_GetSensorStruct",   "PCO_GetCameraDescription", "PCO_GetTimingStruct",
                           "PCO_GetRecordingStruct", "PCO_SetRecordingState",  "PCO_SetBitAlignment"};
    // Opened before the loop, because opening the driver counts the cameras: inside the loop those
    // calls would be added to the counts and could use up the failure meant for
    // CameraCookePCOCamera.
    driver_ = std::make_unique<DriverCookePCOCamera>(&resources_);
    ASSERT_TRUE(driver_->Open());
    for (const char* step : steps) {
        camera_.reset();
        const size_t opened = sim_.CallCountNamed("PCO_OpenCamera");
        const size_t closed = sim_.CallCountNamed("PCO_CloseCamera");
        sim_.FailNext(step, SC2_ERROR_FIRMWARE_TIMEOUT, 1);
        ASSERT_EQ(Open(), STATUS_DEVICE_ERROR) << step;
        EXPECT_EQ(camera_->State(), CAMERA_CLOSED) << step;
        EXPECT_EQ(ErrorText(), "Firmware error 80031001 at device 'SC2 Main uP': Timeout in telegram.") << step;
        // Every camera that opened is closed again.
        const size_t failedOpens = std::string(step) == "PCO_OpenCamera" ? 1 : 0;
        // When PCO_OpenCamera itself fails, the attempt is logged but nothing is open, so 1 - 1 =
        // 0 closes are due; after any later step it is 1 - 0 = 1.
        EXPECT_EQ(sim_.CallCountNamed("PCO_OpenCamera") - opened - failedOpens,
                  sim_.CallCountNamed("PCO_CloseCamera") - closed)
            << step;
    }
}

// Any code of the library, on the host thread (at a begin, a start, a focus
// poll) or on the polling thread, ends in 14 with the code's text.
TEST_F(PcoCamera, EveryCodeOnEitherThreadEndsInItsStatusAndText) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    Small();
    for (sc2_code code : kInjectable) {
        // The list also holds the success code, which would make no call fail.
        if (code == SC2_NOERROR) continue;
        SCOPED_TRACE(::testing::Message() << std::hex << code);
        char expected[260];
        // The expected text comes from the function that composes the library's messages, so this
        // test checks that the right code is carried through; the wording itself is fixed by the
        // ErrorTexts test.
        PcoErrorTextCompose(code, expected, sizeof expected);
        sim_.FailNext("PCO_ArmCamera", code, 1);
        EXPECT_EQ(camera_->AcquisitionBeginSequence(2), STATUS_DEVICE_ERROR);
        EXPECT_EQ(ErrorText(), expected);
        // A begin that fails takes the lock back, which is why the next begin needs no
        // AcquisitionEnd before it.
        EXPECT_EQ(camera_->State(), CAMERA_OPEN);
        ASSERT_EQ(camera_->AcquisitionBeginFocus(), STATUS_NO_ERROR);
        sim_.FailNext("PCO_SetRecordingState", code, 1);
        EXPECT_EQ(camera_->AcquisitionStart(), STATUS_DEVICE_ERROR);
        EXPECT_EQ(ErrorText(), expected);
        // The failed start left the begin in force, so a second start works without programming
        // the camera again.
        ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
        // The focus poll asks for the buffer's status on the calling thread, so the very next
        // query reports the failure.
        sim_.FailNext("PCO_GetBufferStatus", code, 1);
        int frames = 0;
        EXPECT_EQ(camera_->AcquisitionFramesAvailable(&frames), STATUS_DEVICE_ERROR);
        EXPECT_EQ(ErrorText(), expected);
        ASSERT_EQ(camera_->AcquisitionAbort(), STATUS_NO_ERROR);
        ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
        // The polling thread: the second queueing fails.
        ASSERT_EQ(camera_->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
        ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
        sim_.FailNext("PCO_AddBufferEx", code, 1);
        ASSERT_TRUE(Pump([&] { return camera_->AcquisitionFramesAvailable(&frames) != STATUS_NO_ERROR; }));
        EXPECT_EQ(camera_->AcquisitionFramesAvailable(&frames), STATUS_DEVICE_ERROR);
        EXPECT_EQ(ErrorText(), expected);
        // A stop whose recording query fails still stops, and succeeds.
        sim_.FailNext("PCO_GetRecordingState", code, 1);
        EXPECT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
        ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
    }
}

}  // namespace
}  // namespace zyra::test
