// The DCAM wrapper against the simulated library: its open and refusals, the
// camera names, and the tracing variant's records.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CaptureListener.h"
#include "HamamatsuFixture.h"
#include "backends/hamamatsu/DriverHamamatsuDCAM.h"
#include "backends/hamamatsu/DriverHamamatsuDCAMDebug.h"
#include "backends/hamamatsu/TraceCallsHamamatsuDCAM.h"
#include "core/ModuleResources.h"

namespace zyra::test {
namespace {

// Checks the DCAM wrapper from two sides: what it reports through its status text, camera count
// and names, and what the simulated library recorded of the calls that reached it. The tracing
// tests add a listener read on a thread of its own, which collects the records sent by the debug
// variant. They call Start before opening the driver, make their calls, and use WaitFor before
// reading fields by byte offset with At, since records arrive asynchronously.
std::string Message(const Driver& driver) {
    wchar_t text[Driver::kStatusTextCapacity];
    driver.MessageGet(text, Driver::kStatusTextCapacity);
    std::wstring wide(text);
    // Each wide character is narrowed by itself, which holds for ASCII text such as the messages
    // compared here.
    return std::string(wide.begin(), wide.end());
}

std::string Name(Driver& driver, int index, bool* ok) {
    // Starts empty, so a refused name that writes nothing gives an empty string; ok tells the two
    // results apart.
    wchar_t text[64] = L"";
    *ok = driver.CameraNameGet(index, text, 64);
    std::wstring wide(text);
    return std::string(wide.begin(), wide.end());
}

class DriverHamamatsuDCAMTest : public HamamatsuFixture {
protected:
    // The drivers are given this member's address, and as part of the fixture it outlives the
    // drivers local to a test.
    ModuleResources resources_;
};

TEST_F(DriverHamamatsuDCAMTest, OpenInitialisesDcamForThisModuleAndNamesItsCameras) {
    // Only the address matters: it serves as the module handle and must turn up again in the
    // recorded dcam_init call.
    int marker = 0;
    resources_.module = &marker;
    DriverHamamatsuDCAM driver(&resources_);
    ASSERT_TRUE(driver.Open()) << Message(driver);
    EXPECT_EQ(Message(driver), "Working");
    EXPECT_TRUE(driver.IsDriverHamamatsuDCAM());
    EXPECT_EQ(driver.CameraCountGet(), 2);
    bool ok = false;
    EXPECT_EQ(Name(driver, 1, &ok), "HamamatsuDCAM,1");
    EXPECT_TRUE(ok);
    EXPECT_EQ(Message(driver), "");
    // With two cameras the valid indexes are 0 and 1, so 2 and -1 test just past both ends.
    Name(driver, 2, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Message(driver), "The requested camera is not available.");
    Name(driver, -1, &ok);
    EXPECT_FALSE(ok);
    const std::vector<std::string> init = Calls("dcam_init");
    ASSERT_EQ(init.size(), 1u);
    char instance[32];
    std::snprintf(instance, sizeof instance, "0x%llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&marker)));
    EXPECT_EQ(init[0], "dcam_init(" + std::string(instance) + ", &2, null) = 0");
    driver.Close();
    EXPECT_EQ(Calls("dcam_uninit").size(), 1u);
}

TEST_F(DriverHamamatsuDCAMTest, EachRefusalOfOpenHasItsText) {
    struct Case {
        const char* name;
        std::string folder;
        const char* failing;
        std::string text;
    } cases[] = {
        {"a library without dcam_getexposuretime", std::filesystem::path(DCAM_SIMULATOR_MISSING_PATH).parent_path().string(),
         nullptr, "Cannot locate function dcam_getexposuretime. The driver is not compatible with ZYRA!"},
        {"dcam_init refused", SimulatorFolder(), "dcam_init", "Driver initialization (dcam_init) failed."},
        {"no library", (dir_ / "none").string(), nullptr, "Cannot load Hamamatsu DCAM driver ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegistryWrite(c.folder);
        if (c.failing != nullptr) {
            // Armed before Open, because dcam_init is called inside it.
            ASSERT_EQ(sim_.FailNext(c.failing, DCAM_ERROR_NO_CAMERA, 1), 0);
        }
        DriverHamamatsuDCAM driver(&resources_);
        EXPECT_FALSE(driver.Open());
        // Only the beginning is compared: the text for the missing library stops at an opening
        // bracket, and what follows it is left open.
        EXPECT_EQ(Message(driver).substr(0, c.text.size()), c.text);
        EXPECT_EQ(driver.CameraCountGet(), 0);
    }
}

TEST_F(DriverHamamatsuDCAMTest, WithoutTheRegistryValueTheBareLibraryNameIsLoaded) {
    RegistryWrite("");
    DriverHamamatsuDCAM driver(&resources_);
    // The result is ignored, since it depends on whether the machine has such a library; the test
    // is about the path tried.
    driver.Open();
    ASSERT_NE(driver.LibraryPath(), nullptr);
    EXPECT_STREQ(driver.LibraryPath(), "dcamapi.dll");
}

// ---------------------------------------------------------------- tracing

class DriverHamamatsuDCAMDebugTest : public DriverHamamatsuDCAMTest {
protected:
    // The reader uses the listener, the mutex and the records, so it is joined before the listener
    // stops and the members go. Destroying a thread that is still joinable would end the program.
    // Without a Start there is no thread to join.
    void TearDown() override {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        listener_.Stop();
        DriverHamamatsuDCAMTest::TearDown();
    }
    bool Start() {
        if (!listener_.Start()) return false;
        reader_ = std::thread([this] {
            while (!stop_) {
                // The short wait lets the loop look at stop_ again when nothing arrives. The mutex
                // is taken only after a message is there, so WaitFor is not held up by an idle
                // listener.
                if (listener_.Next(10) != CaptureListener::Result::Message) continue;
                std::lock_guard<std::mutex> lock(mutex_);
                // Copies the bytes out, so that a stored record does not depend on what the
                // listener does with its buffer at the next call.
                records_.emplace_back(listener_.Record(), listener_.Record() + listener_.Held());
                arrived_.notify_all();
            }
        });
        return true;
    }
    std::vector<std::vector<unsigned char>> WaitFor(size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate is checked first, so records that came before the wait count too. On a
        // time-out whatever has arrived is returned, and the callers' size check reports the
        // shortage.
        arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return records_.size() >= count; });
        return records_;
    }
    template <class T>
    static T At(const std::vector<unsigned char>& record, size_t offset) {
        T value{};
        if (offset + sizeof value <= record.size()) std::memcpy(&value, record.data() + offset, sizeof value);
        return value;
    }

    CaptureListener listener_;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    // Guards records_, which the reader thread fills while the test thread waits and copies.
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::vector<unsigned char>> records_;
};

TEST_F(DriverHamamatsuDCAMDebugTest, RecordsHaveTheTableSizesHandlesInSixtyFourBitsAndTheBlockAsLeft) {
    ASSERT_TRUE(Start());
    DriverHamamatsuDCAMDebug driver(&resources_);
    ASSERT_TRUE(driver.Open());
    HDCAM camera = nullptr;
    ASSERT_TRUE(driver.dcam_open(&camera, 0, nullptr));
    DcamFeatureValue block{};
    // The header carries the block's own size, 28 bytes, the same number that the record must show
    // at offset 52.
    block.header = {static_cast<int32_t>(sizeof block), DCAM_ID_FEATURE_VALUE, 0, 0};
    block.feature = DCAM_FEATURE_OFFSET;
    ASSERT_TRUE(driver.dcam_extended(camera, DCAM_MESSAGE_GET, &block, sizeof block));
    double seconds = 0;
    ASSERT_TRUE(driver.dcam_getexposuretime(camera, &seconds));
    ASSERT_TRUE(driver.dcam_close(camera));
    driver.Close();

    // The library record, then one record a call: none for dcam_init or dcam_uninit.
    const auto records = WaitFor(5);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(At<uint32_t>(records[0], 8), kTraceSourceLibrary);
    const uint32_t calls[] = {5, 6, 25, 9};
    // Each size is the end of the last field: 40 + 8 for the new handle, 56 + 28 for the block, 40
    // + 8 for the exposure time and 32 + 8 for the handle alone.
    const uint32_t sizes[] = {48, 84, 48, 40};
    // Going through intptr_t sign-extends a 32-bit pointer to the 64 bits of the record.
    const int64_t handle = static_cast<int64_t>(reinterpret_cast<intptr_t>(camera));
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& record = records[i + 1];
        // The first word states the record's length, which must agree with the bytes received.
        EXPECT_EQ(At<uint32_t>(record, 0), sizes[i]);
        EXPECT_EQ(record.size(), sizes[i]);
        EXPECT_EQ(At<uint32_t>(record, 8), kTraceSourceHamamatsuDCAM);
        EXPECT_EQ(At<uint32_t>(record, 12), calls[i]);
        EXPECT_EQ(At<int32_t>(record, 24), 1) << "the call's success";
        const TraceCall* row = TraceCallFind(kTraceCallsHamamatsuDCAM, calls[i]);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(TraceCallSizeFits(*row, record.size()));
    }
    // dcam_open: the index at 28, the new handle sign-extended at 40.
    EXPECT_EQ(At<int32_t>(records[1], 28), 0);
    EXPECT_EQ(At<int64_t>(records[1], 40), handle);
    // dcam_extended: handle, block address, message, size, then the block as DCAM left it.
    EXPECT_EQ(At<int64_t>(records[2], 32), handle);
    EXPECT_EQ(At<int64_t>(records[2], 40), static_cast<int64_t>(reinterpret_cast<intptr_t>(&block)));
    EXPECT_EQ(At<uint32_t>(records[2], 48), static_cast<uint32_t>(DCAM_MESSAGE_GET));
    EXPECT_EQ(At<uint32_t>(records[2], 52), 28u);
    EXPECT_EQ(std::memcmp(records[2].data() + 56, &block, sizeof block), 0);
    // The value was zero before the call, so 100 here, with the equal bytes above, shows that the
    // block was recorded after DCAM filled it.
    EXPECT_EQ(block.value, 100.0f);
    EXPECT_DOUBLE_EQ(At<double>(records[3], 40), seconds);
    EXPECT_EQ(At<int64_t>(records[4], 32), handle);
}

TEST_F(DriverHamamatsuDCAMDebugTest, CaptureCallsPlaceTheirFieldsWhereTheTableSays) {
    ASSERT_TRUE(Start());
    DriverHamamatsuDCAMDebug driver(&resources_);
    ASSERT_TRUE(driver.Open());
    HDCAM camera = nullptr;
    ASSERT_TRUE(driver.dcam_open(&camera, 1, nullptr));
    int32_t bytes = 0;
    ASSERT_TRUE(driver.dcam_getdataframebytes(camera, &bytes));
    // The frame size is in bytes and the elements are two bytes wide, hence the half. Both buffers
    // stay alive until dcam_releasebuffer.
    std::vector<uint16_t> first(static_cast<size_t>(bytes) / 2), second(first.size());
    void* frames[2] = {first.data(), second.data()};
    ASSERT_TRUE(driver.dcam_precapture(camera, DCAM_CAPTURE_SEQUENCE));
    // The size passed is that of the pointer array in bytes, 16 with 64-bit pointers, and not the
    // number of frames.
    ASSERT_TRUE(driver.dcam_attachbuffer(camera, frames, sizeof frames));
    ASSERT_TRUE(driver.dcam_capture(camera));
    int32_t events = DCAM_EVENT_CYCLE_END;
    int marker = 0;
    // The time-out is 0 and the failure is wanted, so the result is not asserted; the record must
    // show it as 0 at offset 24.
    driver.dcam_wait(camera, &events, 0, &marker);
    int32_t newest = -1, count = -1;
    ASSERT_TRUE(driver.dcam_gettransferinfo(camera, &newest, &count));
    driver.dcam_idle(camera);
    ASSERT_TRUE(driver.dcam_releasebuffer(camera));
    driver.dcam_close(camera);
    driver.Close();

    // One library record and ten calls, in the order made: record 4 is dcam_attachbuffer, 6
    // dcam_wait and 7 dcam_gettransferinfo.
    const auto records = WaitFor(11);
    ASSERT_EQ(records.size(), 11u);
    for (size_t i = 1; i < records.size(); ++i) {
        const TraceCall* row = TraceCallFind(kTraceCallsHamamatsuDCAM, At<uint32_t>(records[i], 12));
        ASSERT_NE(row, nullptr) << i;
        EXPECT_TRUE(TraceCallSizeFits(*row, records[i].size())) << row->name;
    }
    const int64_t handle = static_cast<int64_t>(reinterpret_cast<intptr_t>(camera));
    const auto& frameBytes = records[2];
    EXPECT_EQ(At<int32_t>(frameBytes, 28), bytes);
    const auto& precapture = records[3];
    EXPECT_EQ(At<int32_t>(precapture, 28), DCAM_CAPTURE_SEQUENCE);
    // dcam_attachbuffer: the array's size, its first frame, then the handle.
    const auto& attach = records[4];
    EXPECT_EQ(At<uint32_t>(attach, 12), 8u);
    EXPECT_EQ(At<int32_t>(attach, 28), static_cast<int32_t>(sizeof frames));
    EXPECT_EQ(At<int64_t>(attach, 32), static_cast<int64_t>(reinterpret_cast<intptr_t>(first.data())));
    EXPECT_EQ(At<int64_t>(attach, 40), handle);
    // dcam_wait: handle, event handle, the mask after the call, the time-out; it failed.
    const auto& wait = records[6];
    EXPECT_EQ(At<uint32_t>(wait, 0), 56u);
    EXPECT_EQ(At<int32_t>(wait, 24), 0);
    EXPECT_EQ(At<int64_t>(wait, 32), handle);
    EXPECT_EQ(At<int64_t>(wait, 40), static_cast<int64_t>(reinterpret_cast<intptr_t>(&marker)));
    EXPECT_EQ(At<int32_t>(wait, 48), DCAM_EVENT_CYCLE_END);
    EXPECT_EQ(At<uint32_t>(wait, 52), 0u);
    const auto& transfer = records[7];
    EXPECT_EQ(At<int32_t>(transfer, 40), newest);
    EXPECT_EQ(At<int32_t>(transfer, 44), count);
}

TEST_F(DriverHamamatsuDCAMDebugTest, WithoutAListenerTheTracingWrapperDoesNotOpen) {
    DriverHamamatsuDCAMDebug driver(&resources_);
    // Start was not called, so Open must fail before anything reaches the library, as the call
    // count of 0 shows.
    EXPECT_FALSE(driver.Open());
    EXPECT_EQ(sim_.CallCount(), 0u);
}

}  // namespace
}  // namespace zyra::test
