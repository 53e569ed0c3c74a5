// The Andor wrapper against the simulated SDK: the open and its refusals, the
// return-code texts, the operations that read codes their own way, the
// tracing variant's records and the threaded variant's one thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "AndorFixture.h"
#include "backends/TraceCapture.h"
#include "backends/andor/DriverAndor.h"
#include "backends/andor/DriverAndorDebug.h"
#include "backends/andor/DriverAndorThread.h"
#include "backends/andor/TraceCallsAndor.h"
#include "core/ModuleResources.h"
#include "drivers/TraceCalls.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/WorkingDirectory.h"

namespace zyra::test {
namespace {

// Reads the wrapper's current status text, which the tests here compare whole. The buffer starts
// uninitialised, so the helper relies on MessageGet ending the text even when there is no message.
std::wstring Message(const Driver& driver) {
    wchar_t text[Driver::kStatusTextCapacity];
    driver.MessageGet(text, Driver::kStatusTextCapacity);
    return text;
}

// Widens one char at a time, so it gives the right text only for ASCII; the folder names put into
// expected messages have to stay within that.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Uses EXPECT because ASSERT returns without a value, which a function returning a string cannot
// do.
std::wstring WorkingDirectory() {
    wchar_t text[4096];
    EXPECT_TRUE(platform::WorkingDirectoryGet(text, 4096));
    return text;
}

class DriverAndorTest : public AndorFixture {
protected:
    // Each wrapper is built with a pointer to this. As a fixture member it outlives the drivers,
    // which are locals of the test bodies.
    ModuleResources resources_;
};

TEST_F(DriverAndorTest, OpenProbesTheSdkInItsFolderAndShutsItDownAgain) {
    const std::wstring before = WorkingDirectory();
    DriverAndor driver(&resources_);
    ASSERT_TRUE(driver.Open()) << std::string(Message(driver).begin(), Message(driver).end());
    EXPECT_EQ(Message(driver), L"Working!");
    EXPECT_EQ(driver.CameraCountGet(), 1);
    EXPECT_TRUE(driver.IsDriverAndor());
    // The working directory belongs to the whole process, and Open moves into the SDK's folder on
    // its way, so it has to put the old one back on success too.
    EXPECT_EQ(WorkingDirectory(), before);
    const std::vector<AndorCall> calls = Calls();
    // Open leaves just this pair behind: the SDK is started to see that it works, then ended. The
    // camera is therefore not initialised after Open, which is why the tests that operate it call
    // Initialize themselves.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "Initialize(\"" + SimulatorFolder() + "\") = 20002");
    EXPECT_EQ(calls[1].text, "ShutDown() = 20002");

    // The name does not depend on the index: 3 and -1 lie outside the one camera counted, yet give
    // the same answer as 0. The "x" put in first shows that the buffer is really written.
    for (int index : {0, 3, -1}) {
        wchar_t name[64] = L"x";
        EXPECT_TRUE(driver.CameraNameGet(index, name, 64));
        EXPECT_STREQ(name, L"AndorTechnology");
    }
    // The "Working!" of Open is gone by now, and no failure has taken its place.
    EXPECT_EQ(Message(driver), L"");
    // A second Open of an open wrapper starts afresh.
    EXPECT_TRUE(driver.Open());
    // One Initialize for each of the two opens: the second does not rely on the probe of the
    // first.
    EXPECT_EQ(sim_.CallCountNamed("Initialize"), 2u);
}

TEST_F(DriverAndorTest, RefusedOpensExplainThemselvesAndRestoreTheCurrentDirectory) {
    // The registry value names a folder, not a library file, hence the parent of the built
    // library's path.
    const std::string missing = std::filesystem::path(ANDOR_SIMULATOR_MISSING_PATH).parent_path().string();
    // Each row gets one step further through Open than the row before: the registry value, the
    // folder, the library, its entry points, and last the SDK's own Initialize. A new step in Open
    // would need its row at the matching place.
    struct Case {
        const char* name;
        std::string folder;
        uint32_t cameras;
        std::wstring text;
    } cases[] = {
        {"no folder value", "", 1,
         L"The version of Andor driver is not supported! Please report to the vendor."},
        {"folder missing", (dir_ / "absent").string(), 1,
         L"Cannot switch to Andor directory (" + Wide((dir_ / "absent").string()) +
             L", 2)! You may not have Andor software installed. If the directory exists, please report to the vendor."},
        {"no library in the folder", dir_.string(), 1,
         L"Cannot load Andor driver (" + Wide(dir_.string()) + L"\\Atmcd32d.dll)!"},
        {"older library", missing, 1,
         L"Cannot locate function PrepareAcquisition. Please update Andor driver to the latest."},
        {"no camera attached", SimulatorFolder(), 0,
         L"No camera available! Initialize (" + Wide(SimulatorFolder()) + L") failed with error 20990 (0x51FE)"},
    };
    const std::wstring before = WorkingDirectory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the registry value and the camera count are set before the driver is made, so no
        // row depends on what the previous one left.
        RegistryWrite(c.folder);
        ASSERT_EQ(sim_.CameraSet(1, c.cameras), 0);
        DriverAndor driver(&resources_);
        EXPECT_FALSE(driver.Open());
        // A library the loader refused is followed by the loader's reason.
        wchar_t reason[Driver::kStatusTextCapacity] = L"";
        // rfind with position 0 is a prefix test, so only the "no library" row asks for the
        // loader's text. That text comes from the system and differs between platforms, so it is
        // fetched at run time instead of being written into the table.
        if (c.text.rfind(L"Cannot load", 0) == 0) {
            ASSERT_GT(platform::DynamicLibrary::LoadErrorText(reason, Driver::kStatusTextCapacity), 0u);
        }
        EXPECT_EQ(Message(driver), reason[0] != 0 ? c.text + L" " + reason : c.text);
        // A refusal after the change of folder must restore the directory as well; otherwise the
        // next row would start from the wrong place.
        EXPECT_EQ(WorkingDirectory(), before);
        driver.Close();
    }
}

TEST_F(DriverAndorTest, FailingCodesNameThemselvesAndTheEntryPoint) {
    // Never opened: turning a code into a text needs no SDK.
    DriverAndor driver(&resources_);
    // Texts are compared letter for letter, the spelling UNKONWN included. Codes without a name,
    // here 20016 and 0, fall back to a different form that leaves the number out.
    struct Case {
        int code;
        const wchar_t* text;
    } cases[] = {
        {20002, L"No error from driver call SetShutter"},
        {20001, L"Return code DRV_ERROR_CODES from driver call SetShutter"},
        {20020, L"Return code DRV_PROC_UNKONWN_INSTRUCTION from driver call SetShutter"},
        {20072, L"Return code DRV_ACQUIRING from driver call SetShutter"},
        {20992, L"Return code DRV_NOT_AVAILABLE from driver call SetShutter"},
        {20016, L"Unknown error. SetShutter"},
        {0, L"Unknown error. SetShutter"},
    };
    for (const Case& c : cases) {
        driver.ErrorMessageSet(c.code, L"SetShutter");
        EXPECT_EQ(Message(driver), c.text) << c.code;
    }
}

TEST_F(DriverAndorTest, OperationsReturnTheSdkCodeAndExplainOnlyFailures) {
    DriverAndor driver(&resources_);
    ASSERT_TRUE(driver.Open());
    ASSERT_EQ(driver.Initialize(SimulatorFolder().c_str()), DRV_SUCCESS);
    // Plants a known text, "No error from driver call before". If it is still there after an
    // operation, that operation did not write a message.
    driver.ErrorMessageSet(DRV_SUCCESS, L"before");

    // The failure is injected for the next SetReadMode, so the code below comes from here and not
    // from the mode 4 passed in.
    ASSERT_EQ(sim_.FailNext("SetReadMode", DRV_P1INVALID, 1), 0);
    EXPECT_EQ(driver.SetReadMode(4), static_cast<andor_code>(DRV_P1INVALID));
    EXPECT_EQ(Message(driver), L"Return code DRV_P1INVALID from driver call SetReadMode");

    // Temperature states are answers, all but "not stabilised".
    struct Temperature {
        andor_code code;
        bool explained;
    } temperatures[] = {{DRV_TEMPERATURE_OFF, false},          {DRV_TEMPERATURE_STABILIZED, false},
                        {DRV_TEMPERATURE_NOT_REACHED, false},  {DRV_TEMPERATURE_DRIFT, false},
                        {DRV_TEMPERATURE_NOT_STABILIZED, true}, {DRV_NOT_INITIALIZED, true}};
    // The marker text is planted again on each pass, since a row that is explained leaves its own
    // message behind.
    for (const Temperature& t : temperatures) {
        driver.ErrorMessageSet(DRV_SUCCESS, L"before");
        ASSERT_EQ(sim_.FailNext("GetTemperature", t.code, 1), 0);
        andor_i32 degrees = 0;
        EXPECT_EQ(driver.GetTemperature(&degrees), t.code);
        // Any text other than the marker counts as an explanation; the wording itself is not
        // checked here.
        EXPECT_EQ(Message(driver) != L"No error from driver call before", t.explained) << t.code;
    }

    // No new data is an answer too; ShutDown never explains.
    driver.ErrorMessageSet(DRV_SUCCESS, L"before");
    andor_i32 first = -1, last = -1;
    ASSERT_EQ(sim_.FailNext("GetNumberNewImages", DRV_NO_NEW_DATA, 1), 0);
    EXPECT_EQ(driver.GetNumberNewImages(&first, &last), static_cast<andor_code>(DRV_NO_NEW_DATA));
    ASSERT_EQ(sim_.FailNext("ShutDown", DRV_ERROR_ACK, 1), 0);
    EXPECT_EQ(driver.ShutDown(), static_cast<andor_code>(DRV_ERROR_ACK));
    // One check covers both calls above: the marker has to survive GetNumberNewImages and ShutDown
    // alike.
    EXPECT_EQ(Message(driver), L"No error from driver call before");
}

TEST_F(DriverAndorTest, ADownFifoOverflowIsExplainedOnASuccessfulGetStatus) {
    DriverAndor driver(&resources_);
    ASSERT_TRUE(driver.Open());
    ASSERT_EQ(driver.Initialize(SimulatorFolder().c_str()), DRV_SUCCESS);
    ASSERT_EQ(driver.SetAcquisitionMode(ANDOR_ACQUISITION_RUN_TILL_ABORT), DRV_SUCCESS);
    ASSERT_EQ(driver.StartAcquisition(), DRV_SUCCESS);
    // The fault is raised while an acquisition runs, so the mode and the start have to come first.
    ASSERT_EQ(sim_.AcquisitionFault(DRV_ACQ_DOWNFIFO_FULL), 1);
    andor_i32 status = 0;
    // The call itself succeeds and the fault arrives only in the status value, so a caller that
    // looks at the return code alone would miss it. The message is written all the same.
    EXPECT_EQ(driver.GetStatus(&status), DRV_SUCCESS);
    EXPECT_EQ(status, DRV_ACQ_DOWNFIFO_FULL);
    EXPECT_EQ(Message(driver), L"The driver reported in GetStatus (status = 20019) (DRV_ACQ_DOWNFIFO_FULL).");
    driver.ShutDown();
}

// ---------------------------------------------------------------- tracing

// The capture tool in-process (TraceCapture), stopped before the fixture's end.
class DriverAndorDebugTest : public DriverAndorTest {
protected:
    using Record = TraceCapture::Record;
    void TearDown() override {
        capture_.Stop();
        DriverAndorTest::TearDown();
    }
    // Left to each test instead of SetUp, because one test needs the tracing wrapper to find no
    // listener.
    bool Start() { return capture_.Start(); }
    std::vector<Record> WaitFor(size_t count) { return capture_.WaitFor(count); }

    TraceCapture capture_;
};

TEST_F(DriverAndorDebugTest, WithoutAListenerTheTracingWrapperDoesNotOpen) {
    DriverAndorDebug driver(&resources_);
    EXPECT_FALSE(driver.Open());
    // The refusal comes before the probe: not even Initialize reaches the SDK.
    EXPECT_EQ(sim_.CallCount(), 0u);
}

TEST_F(DriverAndorDebugTest, EveryCallIsRecordedWithItsNumberAndSize) {
    ASSERT_TRUE(Start());
    DriverAndorDebug driver(&resources_);
    ASSERT_TRUE(driver.Open());
    ASSERT_EQ(driver.Initialize(SimulatorFolder().c_str()), DRV_SUCCESS);
    AndorCapabilities capabilities{};
    capabilities.size = ANDOR_CAPABILITIES_SIZE;
    ASSERT_EQ(driver.GetCapabilities(&capabilities), DRV_SUCCESS);
    andor_i32 low = 0, high = 0, count = 0;
    driver.GetEMGainRange(&low, &high);
    driver.GetNumberVSSpeeds(&count);
    float exposure = 0, accumulate = 0, kinetic = 0;
    driver.SetExposureTime(0.25f);
    driver.GetAcquisitionTimings(&exposure, &accumulate, &kinetic);
    driver.ShutDown();

    // Two records from the probe, one for the library and six for the seven calls from Initialize
    // to ShutDown. GetCapabilities is record 4 and SetExposureTime record 6, so GetEMGainRange and
    // GetNumberVSSpeeds leave one record between them.
    const std::vector<Record> records = WaitFor(9);
    ASSERT_EQ(records.size(), 9u);
    // The probe of Open, then the library record, then the calls that follow
    // starting with the camera's own Initialize.
    EXPECT_EQ(records[2].size, 492u);
    EXPECT_EQ(records[2].source, kTraceSourceLibrary);
    const uint32_t expected[] = {1, 15, 0, 1, 38, 57, 3, 9, 15};
    for (size_t i = 0; i < records.size(); ++i) {
        // Record 2 comes from the library source and was checked above; its 0 in the expected list
        // only keeps the indexes in step.
        if (i == 2) continue;
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].source, kTraceSourceAndor);
        EXPECT_EQ(records[i].call, expected[i]);
        // The call table is the reference for the size: both the size a record states and the
        // bytes that really arrived have to match it.
        const TraceCall* call = TraceCallFind(kTraceCallsAndor, records[i].call);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(records[i].size, call->size);
        EXPECT_EQ(records[i].bytes.size(), call->size);
    }
    // Initialize: 288 bytes, the folder as the payload.
    EXPECT_EQ(records[3].size, 288u);
    // The payload starts at byte 28, here and in the checks below, which leaves 260 of the 288
    // bytes for the folder.
    EXPECT_STREQ(reinterpret_cast<const char*>(records[3].bytes.data() + 28), SimulatorFolder().c_str());
    // GetCapabilities: the words as returned, then 8 zero bytes.
    EXPECT_EQ(std::memcmp(records[4].bytes.data() + 28, &capabilities, 44), 0);
    // 28 + 44 = 72 is where the returned words end, and the 8 zeros bring the record to 80 bytes.
    EXPECT_EQ(std::vector<unsigned char>(records[4].bytes.begin() + 72, records[4].bytes.end()),
              std::vector<unsigned char>(8, 0));
    // SetExposureTime: a pad, then the seconds as a double.
    double seconds = 0;
    // The pad takes bytes 28 to 31, so the double starts at 32. The value passed as a float, 0.25,
    // is exact in both types, so widening does not change it.
    std::memcpy(&seconds, records[6].bytes.data() + 32, 8);
    EXPECT_DOUBLE_EQ(seconds, 0.25);
    driver.Close();
}

// ---------------------------------------------------------------- driver thread

TEST_F(DriverAndorTest, TheThreadedWrapperRunsEverySdkCallOnItsOneThread) {
    DriverAndorThread driver(0, &resources_);
    ASSERT_TRUE(driver.Open());
    ASSERT_EQ(driver.Initialize(SimulatorFolder().c_str()), DRV_SUCCESS);
    andor_i32 width = 0, height = 0;
    ASSERT_EQ(driver.GetDetector(&width, &height), DRV_SUCCESS);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    // No failure is injected here: the simulator itself refuses mode 99. The message set for it
    // must still be readable from the test's thread.
    EXPECT_EQ(driver.SetReadMode(99), static_cast<andor_code>(DRV_P1INVALID));
    EXPECT_EQ(Message(driver), L"Return code DRV_P1INVALID from driver call SetReadMode");
    driver.ShutDown();

    const std::vector<AndorCall> calls = Calls();
    // Initialize and ShutDown from Open, then the four calls made above.
    ASSERT_EQ(calls.size(), 6u);
    for (const AndorCall& call : calls) EXPECT_EQ(call.thread, calls[0].thread) << call.text;
    // Equal thread ids alone would also hold if everything ran on the caller's thread; this rules
    // that out.
    EXPECT_NE(calls[0].thread, platform::CurrentThreadId());
    driver.Close();
}

TEST_F(DriverAndorTest, AfterAFailedOpenCloseEndsNothingTwiceAndTheWrapperOpensAgain) {
    ASSERT_EQ(sim_.CameraSet(1, 0), 0);
    DriverAndorThread driver(0, &resources_);
    EXPECT_FALSE(driver.Open());
    driver.Close();
    // A second Close with nothing open must do nothing.
    driver.Close();
    ASSERT_EQ(sim_.CameraSet(1, 1), 0);
    ASSERT_TRUE(driver.Open());
    const std::vector<AndorCall> calls = Calls();
    // The failed open leaves only its Initialize, with no ShutDown after it or from either Close.
    // The second open adds the usual pair, so calls 1 and 2 share a thread.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_NE(calls[0].thread, calls[2].thread) << "a fresh thread for the second open";
    EXPECT_EQ(calls[1].thread, calls[2].thread);
}

}  // namespace
}  // namespace zyra::test
