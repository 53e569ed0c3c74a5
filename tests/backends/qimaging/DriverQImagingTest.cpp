// The QImaging wrapper against the simulated library: Open's steps and
// texts, the camera list, the status texts of failing calls, and the traced
// records of the tracing wrapper, callbacks included.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include "backends/CaptureRecords.h"
#include "QImagingFixture.h"
#include "backends/qimaging/DriverQImagingDebug.h"
#include "backends/qimaging/TraceCallsQImaging.h"

namespace zyra::test {
namespace {

using DriverQImagingTest = QImagingFixture;

// These tests drive the wrapper directly against the simulated library and compare three things:
// returned codes, the status text left behind, and the library's call log. FailNext arms a named
// entry point to fail with a given code a given number of times, so each failure is set up just
// before the call that meets it. The tracing tests put a recording wrapper in the driver's place,
// run a short acquisition through a real camera object and check the captured records one by one.
// There the capture has to start before the driver is made and stop after it is closed.
std::wstring Name(DriverQImaging& driver, int index, bool* ok) {
    // Filled beforehand, so a refused index has to clear the buffer: if it were left untouched,
    // the result would be "x" and not the empty text the tests expect.
    wchar_t name[64] = L"x";
    *ok = driver.CameraNameGet(index, name, 64);
    return name;
}

TEST_F(DriverQImagingTest, OpenListsTheCamerasByIdentifier) {
    driver_ = std::make_unique<DriverQImaging>(&resources_);
    ASSERT_TRUE(driver_->Open()) << Message();
    EXPECT_EQ(Message(), "Working!");
    ASSERT_EQ(driver_->CameraCountGet(), 4);
    bool ok = false;
    EXPECT_EQ(Name(*driver_, 0, &ok), L"QImagingQCam,100");
    EXPECT_TRUE(ok);
    EXPECT_EQ(Name(*driver_, 3, &ok), L"QImagingQCam,103");
    EXPECT_EQ(Name(*driver_, 4, &ok), L"");
    EXPECT_FALSE(ok);
    EXPECT_EQ(Message(), "Invalid index (4) requested. The index should be [0, 4].");
    EXPECT_EQ(CallsNamed("QCam_LoadDriver").size(), 1u);
    driver_->Close();
    EXPECT_EQ(CallsNamed("QCam_ReleaseDriver").size(), 1u);
    // Index 0 was valid a moment ago. After Close the list is gone, so the refusal has its own
    // text and not the one for a bad index.
    EXPECT_EQ(Name(*driver_, 0, &ok), L"");
    EXPECT_EQ(Message(), "No camera available!");
}

TEST_F(DriverQImagingTest, ElevenCamerasAreListedAgainInAListOfTheirSize) {
    // Eleven cameras do not fit the list of the first call, so the wrapper asks again with a
    // larger one. Both log lines show 11, the number found, and the last camera, index 10, has
    // identifier 110.
    const std::vector<uint32_t> models(11, 1);
    ASSERT_EQ(sim_.CamerasSet(models.data(), 11), 0);
    driver_ = std::make_unique<DriverQImaging>(&resources_);
    ASSERT_TRUE(driver_->Open()) << Message();
    ASSERT_EQ(driver_->CameraCountGet(), 11);
    EXPECT_EQ(CallsNamed("QCam_ListCameras"),
              (std::vector<std::string>{"QCam_ListCameras(buffer, &11) = 0", "QCam_ListCameras(buffer, &11) = 0"}));
    bool ok = false;
    EXPECT_EQ(Name(*driver_, 10, &ok), L"QImagingQCam,110");
}

TEST_F(DriverQImagingTest, EachFailingStepOfOpenSaysWhy) {
    struct Case {
        const char* entryPoint;
        uint32_t code;
        const char* text;
    };
    const Case cases[] = {
        {"QCam_LoadDriver", 16, "Cannot load the driver. Error code: 16."},
        {"QCam_ListCameras", 13, "Cannot find out the available cameras. Error code: 13."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryPoint);
        sim_.FailNext(c.entryPoint, c.code, 1);
        // A new driver for each case, so neither the text nor the camera count can be left over
        // from the case before.
        DriverQImaging driver(&resources_);
        EXPECT_FALSE(driver.Open());
        wchar_t text[Driver::kStatusTextCapacity];
        driver.MessageGet(text, Driver::kStatusTextCapacity);
        // The expected text is widened character by character, which is enough because it is plain
        // ASCII.
        EXPECT_EQ(std::wstring(text), std::wstring(c.text, c.text + std::strlen(c.text)));
        EXPECT_EQ(driver.CameraCountGet(), 0);
    }
    // The library that lacks the last entry point loads and is refused.
    RegistryWrite(std::filesystem::path(QIMAGING_SIMULATOR_MISSING_PATH).parent_path().string());
    DriverQImaging missing(&resources_);
    EXPECT_FALSE(missing.Open());
    wchar_t text[Driver::kStatusTextCapacity];
    missing.MessageGet(text, Driver::kStatusTextCapacity);
    EXPECT_EQ(std::wstring(text), L"Cannot locate function QCam_WhiteBalance. The driver is not compatible with ZYRA!");
}

TEST_F(DriverQImagingTest, WithoutARegistryValueTheLibraryIsLoadedByItsBareName) {
    RegistryWrite("");
    // The result of Open is ignored on purpose, as it depends on what the loader finds. The test
    // is about the path that was tried.
    DriverQImaging driver(&resources_);
    // The loader finds the bare name among the libraries loaded already.
    driver.Open();
    ASSERT_NE(driver.LibraryPath(), nullptr);
    EXPECT_STREQ(driver.LibraryPath(), "QCamDriver.dll");
}

TEST_F(DriverQImagingTest, AFailingCallLeavesItsCodeAndContextAndStreamingOffLeavesTheTextAlone) {
    CameraQImaging& camera = Camera();
    const qcam_handle handle = camera.Handle();
    struct Case {
        const char* entryPoint;
        uint32_t code;
        std::function<qcam_code()> call;
        const wchar_t* text;
    };
    QCamSettings block{};
    // The size is filled in before the library sees the block, and the defaults are read into it
    // so that the SetParam case below works on a complete block.
    block.size = QCAM_SETTINGS_SIZE;
    ASSERT_EQ(driver_->QCam_ReadDefaultSettings(handle, &block), qerrSuccess);
    uint32_t value = 0;
    // Each text joins the code's meaning with the call's own context: the key for GetInfo, key and
    // value for SetParam, the user data for QueueFrame. Code 99 has no name and gets the general
    // text. The lambdas capture by reference, so handle, block and value must outlive the table.
    const Case cases[] = {
        {"QCam_Abort", 26, [&] { return driver_->QCam_Abort(handle); }, L"Return code qerrBlackFill from call QCam_Abort"},
        {"QCam_Abort", 99, [&] { return driver_->QCam_Abort(handle); }, L"Unknown error.QCam_Abort"},
        {"QCam_GetInfo", 1, [&] { return driver_->QCam_GetInfo(handle, 29, &value); },
         L"Not supported (qerrNotSupported) of call QCam_GetInfo with key: 29"},
        {"QCam_SetParam", 2, [&] { return driver_->QCam_SetParam(&block, 6, 7); },
         L"Invalid parameter value (qerrInvalidValue) for call QCam_SetParam with key: 6, value: 7"},
        {"QCam_QueueFrame", 22, [&] { return driver_->QCam_QueueFrame(handle, nullptr, nullptr, 1, nullptr, 5); },
         L"Return code qerrQueueFull from call QCam_QueueFrame with user data: 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryPoint);
        sim_.FailNext(c.entryPoint, c.code, 1);
        EXPECT_EQ(c.call(), c.code);
        wchar_t text[Driver::kStatusTextCapacity];
        driver_->MessageGet(text, Driver::kStatusTextCapacity);
        EXPECT_EQ(std::wstring(text), c.text);
    }
    // Puts a known text in place, so the checks below can tell a text that was kept from one that
    // was written anew.
    driver_->ErrorMessageSet(7, L"x");
    wchar_t text[Driver::kStatusTextCapacity];
    driver_->MessageGet(text, Driver::kStatusTextCapacity);
    EXPECT_EQ(std::wstring(text), L"To many calls to load driver (qerrDriverAlreadyLoaded) from call x");
    // Armed for two calls: switching streaming off uses the first failure and switching it on the
    // second. Both return 13, but only the second replaces the text.
    sim_.FailNext("QCam_SetStreaming", 13, 2);
    EXPECT_EQ(driver_->QCam_SetStreaming(handle, 0), 13u);
    driver_->MessageGet(text, Driver::kStatusTextCapacity);
    EXPECT_EQ(std::wstring(text), L"To many calls to load driver (qerrDriverAlreadyLoaded) from call x");
    EXPECT_EQ(driver_->QCam_SetStreaming(handle, 1), 13u);
    driver_->MessageGet(text, Driver::kStatusTextCapacity);
    EXPECT_EQ(std::wstring(text), L"Return code qerrHardwareFault from call QCam_SetStreaming");
}

// ---------------------------------------------------------------- tracing

class DriverQImagingDebugTest : public QImagingFixture {
protected:
    using Record = CaptureRecords::Record;
    // The camera holds a pointer to the traced driver, so it is closed and deleted first. The
    // driver closes while the capture still runs, and is destroyed after it has stopped. A test
    // that ran to its end has closed both already, so both closes must bear being called twice.
    // Clearing camera_ leaves the fixture's own TearDown no deleted camera to touch.
    void TearDown() override {
        if (camera_ != nullptr) {
            camera_->CameraClose();
            delete camera_;
            camera_ = nullptr;
        }
        if (traced_ != nullptr) traced_->Close();
        capture_.Stop();
        traced_.reset();
        QImagingFixture::TearDown();
    }
    bool Start() { return capture_.Start(); }
    std::vector<Record> Records() { return capture_.Records(); }

    CaptureRecords capture_;

    std::unique_ptr<DriverQImagingDebug> traced_;
};

TEST_F(DriverQImagingDebugTest, EveryCallAndEveryFrameCallbackIsRecordedWithItsNumberAndSize) {
    // The capture runs before the driver exists, so the calls made by Open are recorded as well.
    ASSERT_TRUE(Start());
    traced_ = std::make_unique<DriverQImagingDebug>(&resources_);
    ASSERT_TRUE(traced_->Open());
    camera_ = new CameraQImaging(&resources_, traced_.get(), L"100");
    ASSERT_EQ(camera_->CameraOpen(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ROISet(0, 0, 15, 7), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionBeginSequence(2), STATUS_NO_ERROR);
    sim_.FrameFault(13, 1, 0, 1);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    // Frames are filled on the simulator's clock, so without this step the acquisition would end
    // with no completed frames to call back.
    sim_.ClockAdvance(200);
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
    camera_->CameraClose();
    traced_->Close();
    // The last record is the library's last call, sent before Close returned.
    const std::vector<Record> records = Records();
    // Stops here on a short capture, before records[0] is read.
    ASSERT_GT(records.size(), 10u);
    EXPECT_EQ(records[0].source, kTraceSourceQImaging);
    int callbacks = 0;
    bool library = false, list = false, table = false;
    for (const Record& r : records) {
        SCOPED_TRACE(r.call);
        // Records of the library source are just noted. Their call numbers are not looked up in
        // the QImaging table.
        if (r.source == kTraceSourceLibrary) {
            library = true;
            continue;
        }
        ASSERT_EQ(r.source, kTraceSourceQImaging);
        EXPECT_EQ(r.bytes.size(), r.size);
        const TraceCall* call = TraceCallFind(kTraceCallsQImaging, r.call);
        ASSERT_NE(call, nullptr);
        if (r.call == 51) {
            list = true;
            // With the four simulated cameras this is 32 + 224 = 256 bytes.
            EXPECT_EQ(r.size, 32u + 56u * 4u) << "the count, then each camera's entry";
        } else if (r.call == 22) {
            table = true;
            uint32_t count = 0;
            // This record's length depends on its content: a count at byte 292, then four bytes
            // for each entry from byte 296, rounded up to a multiple of eight. A count of 3 gives
            // 308 and so 312, while a count of 2 gives 304 and stays there.
            std::memcpy(&count, r.bytes.data() + 292, 4);
            EXPECT_EQ(r.size, (296u + 4u * count + 7u) / 8u * 8u);
        } else if (call->size != kTraceSizeAny) {
            EXPECT_EQ(r.size, call->size);
        }
        if (r.call == kTraceCallQImagingCallback) {
            ++callbacks;
            EXPECT_EQ(r.size, 56u);
        }
    }
    // The size checks for the list and the table sit in branches, so these flags prove that such
    // records came at all.
    EXPECT_TRUE(library);
    EXPECT_TRUE(list);
    EXPECT_TRUE(table);
    EXPECT_EQ(callbacks, 4) << "every ring slot of the sequence called back once, the failed one too";
}

}  // namespace
}  // namespace zyra::test
