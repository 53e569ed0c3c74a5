// The DVC wrapper and its tracing variant against the simulated library.
#include <gtest/gtest.h>

#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "DVCFixture.h"
#include "backends/dvc/DriverDVC.h"
#include "backends/dvc/DriverDVCDebug.h"
#include "backends/dvc/TraceCallsDVC.h"
#include "core/ModuleResources.h"

namespace zyra::test {
namespace {

// Checks the DVC wrapper below the session: opening the library and reading its camera list, the
// status text left by a failed call, and the records its tracing variant sends. The tests build
// driver objects directly and steer the simulated library through sim_, arming a failure just
// before the call that should meet it. The tracing tests read their records back through a
// capture, which must be started before the driver is opened.
std::wstring Message(const Driver& driver) {
    wchar_t text[Driver::kStatusTextCapacity];
    driver.MessageGet(text, Driver::kStatusTextCapacity);
    return text;
}

// Widens one char at a time, so the text must be plain ASCII.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

class DriverDVCTest : public DVCFixture {
protected:
    // A fixture member, so it outlives the drivers, which are locals of the test bodies.
    ModuleResources resources_;
};

TEST_F(DriverDVCTest, OpenReadsTheCameraListAndNamesEachCamera) {
    DriverDVC driver(&resources_);
    ASSERT_TRUE(driver.Open()) << std::string(Message(driver).begin(), Message(driver).end());
    EXPECT_TRUE(driver.IsDriverDVC());
    EXPECT_EQ(Message(driver), L"Working!");
    ASSERT_EQ(driver.CameraCountGet(), 2);
    wchar_t name[300];
    ASSERT_TRUE(driver.CameraNameGet(1, name, 300));
    EXPECT_STREQ(name, L"DVCCompany,DVC-1500i");
    // Cut to the caller's buffer.
    ASSERT_TRUE(driver.CameraNameGet(0, name, 8));
    // The capacity counts the terminator: 8 leaves room for 7 characters.
    EXPECT_STREQ(name, L"DVCComp");
    EXPECT_FALSE(driver.CameraNameGet(2, name, 300));
    EXPECT_FALSE(driver.CameraNameGet(-1, name, 300));
    // The two lookups differ on a bad index: CameraNameGet only returns false, while
    // CameraNameByIndex also replaces the status text. Their names differ too, since only the
    // first carries the "DVCCompany," prefix.
    EXPECT_EQ(Message(driver), L"Working!") << "the status text stays";
    ASSERT_TRUE(driver.CameraNameByIndex(0, name, 300));
    EXPECT_STREQ(name, L"DVC-1412m");
    EXPECT_FALSE(driver.CameraNameByIndex(2, name, 300));
    EXPECT_EQ(Message(driver), L"The requested camera is not available.");
}

TEST_F(DriverDVCTest, OpenFailuresSayWhatWentWrong) {
    {
        // The first list call may come too early: a second one is made.
        ASSERT_EQ(sim_.FailNext("dvcGetListOfCameras", DVC_ERR_IOCTL_READ, 1), 0);
        DriverDVC driver(&resources_);
        EXPECT_TRUE(driver.Open());
        EXPECT_EQ(driver.CameraCountGet(), 2);
        EXPECT_EQ(sim_.CallCountNamed("dvcGetListOfCameras"), 2u);
    }
    {
        // The last argument is the number of calls that fail. One failure is covered by the second
        // try, while two use up both tries and the open gives up.
        ASSERT_EQ(sim_.FailNext("dvcGetListOfCameras", DVC_ERR_IOCTL_READ, 2), 0);
        DriverDVC driver(&resources_);
        EXPECT_FALSE(driver.Open());
        EXPECT_EQ(Message(driver), L"There is no camera found.");
        EXPECT_EQ(driver.CameraCountGet(), 0);
    }
    {
        // The folder is recorded before the driver is built and opened, and it holds a library
        // that lacks one of the needed functions.
        RegistryWrite(std::filesystem::path(DVC_SIMULATOR_MISSING_PATH).parent_path().string());
        DriverDVC driver(&resources_);
        EXPECT_FALSE(driver.Open());
        EXPECT_EQ(Message(driver), L"Cannot locate function dvcGetScanRate. The driver is not compatible with ZYRA!");
    }
    {
        RegistryWrite((dir_ / "nowhere").string());
        DriverDVC driver(&resources_);
        EXPECT_FALSE(driver.Open());
        // A search limited to position 0 is a prefix test. It fixes the message up to the folder
        // and leaves the rest open.
        EXPECT_EQ(Message(driver).rfind(L"Cannot load DVC driver (" + Wide((dir_ / "nowhere").string()), 0), 0u)
            << std::string(Message(driver).begin(), Message(driver).end());
    }
}

TEST_F(DriverDVCTest, AListBeyondItsRecordsOrANameWithoutEndIsReadOnlyAsFarAsItGoes) {
    // With 70 cameras reported, the count must stop at the 64 records of the list: index 63 is the
    // last that answers and 64 is refused.
    std::vector<int32_t> many(70, kModel340);
    Cameras(many);
    ASSERT_EQ(sim_.NameUnterminated(63), 0);
    DriverDVC driver(&resources_);
    ASSERT_TRUE(driver.Open());
    EXPECT_EQ(driver.CameraCountGet(), DVC_CAMERA_MAXIMUM);
    wchar_t name[400];
    ASSERT_TRUE(driver.CameraNameByIndex(63, name, 400));
    // The caller's buffer of 400 is larger than the name field, so the cut comes from the field's
    // own size and not from the buffer.
    EXPECT_EQ(std::wcslen(name), static_cast<size_t>(DVC_CAMERA_NAME_SIZE));
    EXPECT_FALSE(driver.CameraNameByIndex(64, name, 400));
}

TEST_F(DriverDVCTest, AReportedFailureNamesTheLastErrorAndItsOwnEntryPoint) {
    DriverDVC driver(&resources_);
    ASSERT_TRUE(driver.Open());
    const dvc_handle handle = driver.dvcOpenCamera(1);
    ASSERT_NE(handle, -1);
    struct Case {
        const char* entryPoint;
        int32_t code;
        std::function<dvc_i32()> call;
        const wchar_t* text;
    };
    dvc_i32 a = 0, b = 0, c = 0, d = 0;
    const DvcRect rect{0, 0, 8, 8};
    // Code 99 has no name of its own and falls back to "Unknown error". dvcOpenCamera reports
    // failure as -1 where the others return 0, so its row turns -1 into 0 and one check in the
    // loop fits every row.
    const std::vector<Case> cases = {
        {"dvcSetHVBin", DVC_ERR_BINNING, [&] { return driver.dvcSetHVBin(handle, 2, 2); },
         L"DVC driver error: DVC_ERR_BINNING. (Function - dvcSetHVBin)."},
        {"dvcGetParmRange", DVC_ERR_ILLEGAL_PARAM, [&] { return driver.dvcGetParmRange(handle, 3, &a, &b, &c, &d); },
         L"DVC driver error: DVC_ERR_ILLEGAL_PARAM. (Function - dvcGetParmRange)."},
        {"dvcSetRoi", DVC_ERR_ROI, [&] { return driver.dvcSetRoi(handle, 1, &rect); },
         L"DVC driver error: DVC_ERR_ROI. (Function - dvcSetRoi)."},
        {"dvcStartSequenceEx", 99, [&] { return driver.dvcStartSequenceEx(handle, 1, 0); },
         L"DVC driver error: Unknown error. (Function - dvcStartSequenceEx)."},
        {"dvcOpenCamera", DVC_ERR_RESOURCE, [&] { return driver.dvcOpenCamera(2) == -1 ? 0 : 1; },
         L"DVC driver error: DVC_ERR_RESOURCE. (Function - dvcOpenCamera)."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.entryPoint);
        // Armed for a single call right before the call under test, so nothing else uses the
        // failure up.
        ASSERT_EQ(sim_.FailNext(test.entryPoint, test.code, 1), 0);
        EXPECT_EQ(test.call(), 0);
        EXPECT_EQ(Message(driver), test.text);
    }
}

// ---------------------------------------------------------------- tracing

class DriverDVCDebugTest : public DriverDVCTest {
protected:
    using Record = TraceCapture::Record;
    bool Start() { return capture_.Start(); }
    std::vector<Record> WaitFor(size_t count) { return capture_.WaitFor(count); }
    // Lives in the fixture, so it still takes records while a driver local to the test body is
    // being destroyed.
    TraceCapture capture_;
};

TEST_F(DriverDVCDebugTest, WithoutAListenerTheTracingWrapperDoesNotOpen) {
    DriverDVCDebug driver(&resources_);
    EXPECT_FALSE(driver.Open());
    // The refusal comes before any call into the library.
    EXPECT_EQ(sim_.CallCount(), 0u);
}

TEST_F(DriverDVCDebugTest, EachCallIsOneRecordOfItsSizeWithTheLayoutOfTheCapturedLibrary) {
    ASSERT_TRUE(Start());
    DriverDVCDebug driver(&resources_);
    ASSERT_TRUE(driver.Open());
    const dvc_handle handle = driver.dvcOpenCamera(2);
    ASSERT_NE(handle, -1);
    EXPECT_EQ(driver.dvcGetCCDWidth(handle), 1024);
    EXPECT_EQ(driver.dvcSetHVBin(handle, 2, 2), 1);
    double gain = 0.0;
    EXPECT_EQ(driver.dvcGetGaindB(handle, &gain), 1);
    EXPECT_EQ(driver.dvcOpenCamera(9), -1);
    // The array holds 300 pixels, which is 600 bytes, but the note is told of 256 bytes, so a copy
    // that ignored the length would show up in the record.
    const uint16_t pixels[300] = {7, 8, 9};
    driver.FrameNote(0x1122334455667788ull, 16, 8, 5, 0, pixels, 256);
    // The nine are the camera list, the library record, the first open, the width, the binning,
    // the gain, the error query, the failed open and the frame note.
    const std::vector<Record> records = WaitFor(9);
    ASSERT_EQ(records.size(), 9u);
    // The list, then the library record, then the calls in order.
    EXPECT_EQ(records[0].size, 17440u);
    EXPECT_EQ(records[0].source, kTraceSourceDVC);
    EXPECT_EQ(records[0].call, 1u);
    EXPECT_EQ(records[0].Word(28), 2u) << "the camera count";
    // The list starts at byte 32 with 272 bytes for each camera, and the name sits 12 bytes into
    // its entry. This reads the second camera, and 32 + 64 × 272 gives the record size of 17440.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(records[0].bytes.data()) + 32 + 272 + 12), "DVC-1500i");
    EXPECT_EQ(records[1].size, 492u);
    EXPECT_EQ(records[1].source, 1u);
    // dvcOpenCamera: the handle as 64 bits from the result word on, then the camera number.
    EXPECT_EQ(records[2].size, 40u);
    EXPECT_EQ(records[2].result, handle);
    EXPECT_EQ(records[2].Word(28), 0u);
    EXPECT_EQ(records[2].Word(32), 2u);
    // A getter: result 1, the value, the handle.
    EXPECT_EQ(records[3].call, 14u);
    EXPECT_EQ(records[3].result, 1);
    EXPECT_EQ(records[3].Word(28), 1024u);
    EXPECT_EQ(records[3].Word(32), static_cast<uint32_t>(handle));
    EXPECT_EQ(records[4].call, 20u);
    EXPECT_EQ(records[4].size, 48u);
    EXPECT_EQ(records[4].Word(40), 2u);
    EXPECT_EQ(records[4].Word(44), 2u);
    EXPECT_EQ(records[5].call, 39u);
    double traced = -1.0;
    // Word reads four bytes, so the eight-byte gain is copied out whole.
    std::memcpy(&traced, records[5].bytes.data() + 40, 8);
    EXPECT_EQ(traced, gain);
    // A failed open: the handle -1 over both words, and the reason asked for.
    EXPECT_EQ(records[6].call, 17u) << "dvcGetLastErr";
    EXPECT_EQ(records[6].size, 32u);
    EXPECT_EQ(records[7].call, 2u);
    EXPECT_EQ(records[7].result, -1);
    EXPECT_EQ(records[7].Word(28), 0xFFFFFFFFu);
    // The frame note.
    EXPECT_EQ(records[8].call, kTraceCallFrameNote);
    EXPECT_EQ(records[8].size, 568u);
    EXPECT_EQ(records[8].Word(28), 16u);
    EXPECT_EQ(records[8].Word(32), 8u);
    EXPECT_EQ(records[8].Word(36), 256u);
    EXPECT_EQ(records[8].Word(40), 5u);
    // The 64-bit value is stored with its low half first, at 48, and its high half at 52.
    EXPECT_EQ(records[8].Word(48), 0x55667788u);
    EXPECT_EQ(records[8].Word(52), 0x11223344u);
    // Two 16-bit pixels share a word, 7 in the low half and 8 in the high half.
    EXPECT_EQ(records[8].Word(56), 0x00080007u);
    EXPECT_EQ(records[8].Word(56 + 256), 0u) << "no more than the data length";
    for (const Record& record : records) {
        // The library record has another source and no row in the DVC call table.
        if (record.source != kTraceSourceDVC) continue;
        const TraceCall* row = TraceCallFind(kTraceCallsDVC, record.call);
        ASSERT_NE(row, nullptr) << record.call;
        EXPECT_EQ(record.size, row->size) << row->name;
    }
    // Closed after the wait, so its own record is not among the nine.
    driver.dvcCloseCamera(handle);
}

}  // namespace
}  // namespace zyra::test
