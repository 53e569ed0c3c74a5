// The EDT and SciMeasure wrappers against the simulated grabber library: the
// units they find, what a library that is missing or incomplete gives, and
// the trace records of the tracing variants.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "backends/CaptureRecords.h"
#include "SciMeasureFixture.h"
#include "backends/scimeasure/DriverEDTPCIDV.h"
#include "backends/scimeasure/TraceCallsEDTPCIDV.h"

namespace zyra::test {
namespace {

using DriverSciMeasureTest = SciMeasureFixture;

std::wstring Message(const Driver& driver) {
    wchar_t text[Driver::kStatusTextCapacity];
    driver.MessageGet(text, Driver::kStatusTextCapacity);
    return text;
}

TEST_F(DriverSciMeasureTest, EachUnitIsACameraNamedByOpeningIt) {
    ASSERT_EQ(sim_.UnitsSet(2), 0);
    DriverEDTPCIDV grabber(&resources_);
    ASSERT_TRUE(grabber.Open());
    EXPECT_EQ(grabber.CameraCountGet(), 2);
    wchar_t name[64];
    ASSERT_TRUE(grabber.CameraNameGet(1, name, 64));
    EXPECT_STREQ(name, L"EDTPCIDV,1");
    EXPECT_FALSE(grabber.CameraNameGet(2, name, 64));
    EXPECT_EQ(Message(grabber), L"The requested camera is not available.");
    grabber.Close();

    DriverSciMeasure driver(&resources_);
    ASSERT_TRUE(driver.Open());
    ASSERT_EQ(driver.CameraCountGet(), 2);
    for (int unit : {0, 1}) {
        sim_.CallLogClear();
        ASSERT_TRUE(driver.CameraNameGet(unit, name, 64));
        EXPECT_EQ(std::wstring(name), L"SciMeasure/RedShirtImaging," + std::to_wstring(unit));
        EXPECT_EQ(Commands().front(), "@BAU 38400") << "named by opening the camera";
        EXPECT_EQ(sim_.GrabberValue(unit, "handles"), 0) << "and closing it again";
    }
    ASSERT_EQ(sim_.HeadSet(1, 8), 0);
    EXPECT_FALSE(driver.CameraNameGet(1, name, 64));
    EXPECT_EQ(Message(driver).rfind(L"Cannot comminucate to the camera. ", 0), 0u);
    EXPECT_EQ(driver.ReferenceCount(), 0u);
}

TEST_F(DriverSciMeasureTest, WithoutCardsOrWithAnIncompleteLibraryTheWrapperDoesNotOpen) {
    ASSERT_EQ(sim_.UnitsSet(0), 0);
    DriverSciMeasure driver(&resources_);
    EXPECT_FALSE(driver.Open());
    EXPECT_EQ(Message(driver), L"There is no interface card found.");
    ASSERT_EQ(sim_.UnitsSet(1), 0);
    EXPECT_TRUE(driver.Open()) << "a failed open holds nothing and the next loads afresh";
    driver.Close();

    RegistryWrite(std::filesystem::path(EDT_SIMULATOR_MISSING_PATH).parent_path().string());
    EXPECT_FALSE(driver.Open());
    EXPECT_EQ(Message(driver), L"Cannot locate function pdv_flush_fifo. The driver is not compatible with ZYRA!");

    RegistryWrite((dir_ / "nowhere").string());
    EXPECT_FALSE(driver.Open());
    const std::wstring path = (dir_ / "nowhere").wstring() + L"\\pdvlib.dll";
    EXPECT_EQ(Message(driver), L"Cannot load EDT driver (" + path + L")!");
}

// The capture tool in-process: a thread takes every record as it comes,
// since each traced call waits until its record has been read.
class DriverSciMeasureDebugTest : public SciMeasureFixture {
protected:
    using Record = CaptureRecords::Record;
    void TearDown() override {
        capture_.Stop();
        SciMeasureFixture::TearDown();
    }
    bool Start() { return capture_.Start(); }
    // Every record the calls so far sent: each send waits for its read, so all have come.
    std::vector<Record> Records() { return capture_.Records(); }

    CaptureRecords capture_;

};

TEST_F(DriverSciMeasureDebugTest, WithoutAListenerTheTracingWrapperDoesNotOpen) {
    DriverSciMeasureDebug driver(&resources_);
    EXPECT_FALSE(driver.Open());
    EXPECT_EQ(sim_.CallCount(), 0u);
}

TEST_F(DriverSciMeasureDebugTest, EveryGrabberCallIsRecordedWithItsNumberAndSizeButThePolls) {
    ASSERT_TRUE(Start());
    driver_ = std::make_unique<DriverSciMeasureDebug>(&resources_);
    ASSERT_TRUE(driver_->Open());
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    sim_.ClockAdvance(100);
    int frames = 0;
    ASSERT_EQ(camera_->AcquisitionFramesAvailable(&frames), STATUS_NO_ERROR);
    ASSERT_GT(frames, 0);
    ASSERT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
    camera_->CameraClose();
    driver_->Close();

    const std::vector<Record> records = Records();
    ASSERT_GT(records.size(), 100u);
    // The unit count's pdv_open, pdv_close and the pdv_open that finds no unit 1, then the library record.
    EXPECT_EQ(records[0].call, 1u);
    EXPECT_EQ(records[1].call, 2u);
    EXPECT_EQ(records[2].call, 1u);
    EXPECT_EQ(records[3].source, kTraceSourceLibrary);
    EXPECT_EQ(records[3].size, 492u);
    int configurations = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        if (i == 3) continue;
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].source, kTraceSourceEDTPCIDV);
        const TraceCall* call = TraceCallFind(kTraceCallsEDTPCIDV, records[i].call);
        ASSERT_NE(call, nullptr);
        EXPECT_NE(call->size, kTraceNotTraced) << call->name;
        EXPECT_EQ(records[i].size, call->size) << call->name;
        EXPECT_EQ(records[i].bytes.size(), call->size) << call->name;
        if (records[i].call == kTraceCallEDTConfiguration) {
            ++configurations;
            int32_t width = 0;
            std::memcpy(&width, records[i].bytes.data() + 28, 4);
            EXPECT_EQ(width, 80);
        }
    }
    // The open's first configuration and program 0's.
    EXPECT_EQ(configurations, 2);
    // pdv_open's record holds the device name and the unit.
    EXPECT_STREQ(reinterpret_cast<const char*>(records[0].bytes.data() + 28), "pdv");
    // The polls ran, and left no record.
    size_t polls = 0;
    for (const std::string& call : Calls()) polls += call.rfind("edt_done_count(", 0) == 0 ? 1 : 0;
    EXPECT_GT(polls, 0u);
    for (const Record& record : records) EXPECT_NE(record.call, 41u);
}

}  // namespace
}  // namespace zyra::test
