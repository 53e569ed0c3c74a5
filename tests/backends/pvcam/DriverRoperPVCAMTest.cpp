// The PVCAM wrapper against the simulated libraries: the open and each of its
// refusals, the camera names, the reported texts, the optional script
// library, and the tracing variant's records.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backends/CaptureRecords.h"
#include "PvcamFixture.h"
#include "backends/pvcam/DriverRoperPVCAM.h"
#include "backends/pvcam/DriverRoperPVCAMDebug.h"
#include "backends/pvcam/TraceCallsRoperPVCAM.h"
#include "drivers/TraceCalls.h"

namespace zyra::test {
namespace {

// Judges the wrapper by its return values, by the text it leaves and by the calls the simulator
// logged. Failures, versions and the library folder in the registry are set before Open, because
// Open loads the library and runs the start-up calls. Message reads the driver's current text, so
// it has to follow the call under test directly: later calls replace the text, and a successful
// CameraNameGet empties it. The tracing test adds a capture that must run before the driver opens.
// Message narrows by a plain cast, which suits ASCII texts only.
std::string Message(const Driver& driver) {
    wchar_t text[Driver::kStatusTextCapacity];
    driver.MessageGet(text, Driver::kStatusTextCapacity);
    std::string narrow;
    for (const wchar_t* c = text; *c; ++c) narrow += static_cast<char>(*c);
    return narrow;
}

using DriverRoperPVCAMTest = PvcamFixture;

TEST_F(DriverRoperPVCAMTest, OpenInitialisesPvcamCountsItsCamerasAndCloseUninitialisesIt) {
    DriverRoperPVCAM driver(&resources_);
    ASSERT_TRUE(driver.Open()) << Message(driver);
    EXPECT_EQ(Message(driver), "Working");
    EXPECT_TRUE(driver.IsDriverRoperPVCAM());
    EXPECT_TRUE(driver.ScriptsAvailable());
    ASSERT_EQ(driver.CameraCountGet(), 3);
    const char* names[] = {"PVCAM-EM512", "PVCAM-HQ2", "PVCAM-ICCD"};
    for (int i = 0; i < 3; ++i) {
        wchar_t name[64] = {};
        ASSERT_TRUE(driver.CameraNameGet(i, name, 64));
        EXPECT_EQ(std::wstring(name), L"RoperScientificIncPVCAM," + std::wstring(names[i], names[i] + std::strlen(names[i])));
        EXPECT_EQ(Message(driver), "");
    }
    // Three cameras have the indexes 0 to 2, so 7 is refused by PVCAM itself and its error code
    // appears in the text. After Close the refusal comes with the wrapper's own text instead.
    wchar_t name[64] = {};
    EXPECT_FALSE(driver.CameraNameGet(7, name, 64));
    EXPECT_EQ(Message(driver), "Cannot get the camera name. The error code from pl_cam_get_name is 3.");
    // pl_pvcam_init was called directly: the log shows the library's view.
    const std::vector<std::string> calls = Calls();
    // The log starts with Open's three steps in their order: initialise, read the version, count
    // the cameras. The version prints in decimal, 768 being 0x0300.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "pl_pvcam_init() = 0");
    EXPECT_EQ(calls[1], "pl_pvcam_get_ver(&768) = 0");
    EXPECT_EQ(calls[2], "pl_cam_get_total(&3) = 0");
    driver.Close();
    EXPECT_EQ(CallsNamed("pl_pvcam_uninit").size(), 1u);
    EXPECT_FALSE(driver.CameraNameGet(0, name, 64));
    EXPECT_EQ(Message(driver), "ZYRA internal error (try to get the camera name while PVCAM driver is not avaiable). "
                               "Please report the problem to support@morvane.com.");
}

// Each refusal of Open: its text, the library unloaded, and PVCAM, once
// initialised, uninitialised first, so nothing calls into a library that is gone.
TEST_F(DriverRoperPVCAMTest, EachRefusedStepOfOpenSaysWhyAndLeavesNothingInitialised) {
    // A null entryPoint marks the version case and a null text the case of the refused text
    // lookup. uninits is 0 where pl_pvcam_init itself fails and 1 where a later step does, since
    // only an initialised PVCAM may be uninitialised.
    struct Case {
        const char* entryPoint;
        int16_t code;
        uint16_t version;
        const char* text;
        size_t uninits;
    };
    const Case cases[] = {
        {"pl_pvcam_init", PVC_ERROR_DEVICE, 0x0300,
         "Driver initialization (pl_pvcam_init) failed, error code: 19 (The camera does not answer).", 0},
        {"pl_pvcam_get_ver", PVC_ERROR_NOT_INITIALISED, 0x0300,
         "Failed in getting the driver version (pl_pvcam_get_ver), error code: 1 (PVCAM is not initialised).", 1},
        {"pl_cam_get_total", PVC_ERROR_DEVICE, 0x0300,
         "Failed in getting camera count (pl_cam_get_total), error code: 19 (The camera does not answer).", 1},
        {nullptr, 0, 0x0266, "The version of PVCAM on the system is not supported. Please update the driver PVCAM to "
                             "the latest.", 1},
        {"pl_error_message", PVC_ERROR_DEVICE, 0x0300, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryPoint != nullptr ? c.entryPoint : "version");
        // Each case needs a fresh simulator, because the uninit count below is taken from the call
        // log and must not include the case before.
        sim_.Reset();
        sim_.VersionSet(c.version);
        if (c.text == nullptr) {
            // The text lookup refused: the code stands with PVCAM's undefined text.
            ASSERT_EQ(sim_.FailNext("pl_pvcam_init", PVC_ERROR_DEVICE, 1), 0);
            // Both calls have to fail: the lookup is reached only when Open needs a text for the
            // refused pl_pvcam_init.
            ASSERT_EQ(sim_.FailNext("pl_error_message", PVC_ERROR_DEVICE, 1), 0);
        } else if (c.entryPoint != nullptr) {
            ASSERT_EQ(sim_.FailNext(c.entryPoint, c.code, 1), 0);
        }
        DriverRoperPVCAM driver(&resources_);
        EXPECT_FALSE(driver.Open());
        EXPECT_EQ(Message(driver), c.text != nullptr ? c.text
                                                     : "Driver initialization (pl_pvcam_init) failed, error code: 19 "
                                                       "(Undefined PVCAM error).");
        EXPECT_EQ(CallsNamed("pl_pvcam_uninit").size(), c.uninits);
        // Counted after the refused Open, so that any call Close makes shows up as a difference.
        const size_t calls = sim_.CallCount();
        driver.Close();
        EXPECT_EQ(sim_.CallCount(), calls) << "Close called into an unloaded library";
    }
    sim_.Reset();
    // The table refuses 0x0266, so together the two cases fix the lowest accepted version from
    // both sides.
    sim_.VersionSet(0x0267);
    DriverRoperPVCAM driver(&resources_);
    EXPECT_TRUE(driver.Open()) << "0x0267 is the first version taken";
}

TEST_F(DriverRoperPVCAMTest, ALibraryWithoutANameIsRefusedAndOneWithoutScriptsOpensWithoutThem) {
    // The registry entry holds the folder, not the library file, hence parent_path. It has to be
    // written before Open reads it.
    RegistryWrite(std::filesystem::path(PVCAM_SIMULATOR_MISSING_PATH).parent_path().string());
    DriverRoperPVCAM missing(&resources_);
    EXPECT_FALSE(missing.Open());
    EXPECT_EQ(Message(missing), "Cannot locate function pl_cam_get_total. The driver is not compatible with ZYRA!");
    missing.Close();

    RegistryWrite(std::filesystem::path(PVCAM_SIMULATOR_MISSINGSCRIPT_PATH).parent_path().string());
    DriverRoperPVCAM scriptless(&resources_);
    ASSERT_TRUE(scriptless.Open()) << Message(scriptless);
    EXPECT_FALSE(scriptless.ScriptsAvailable());
    // With no script library loaded, the wrapper returns false and leaves its own text, naming the
    // function that was asked for.
    EXPECT_FALSE(scriptless.pl_exp_init_script());
    EXPECT_EQ(Message(scriptless),
              "The PVCAM script library (pv_icl32.dll) is not loaded (function - pl_exp_init_script).");
    EXPECT_FALSE(scriptless.Close()) << "no script library to unload";

    // A folder whose "Pvcam32.dll" path just fits 260 bytes while its script
    // library's does not: PVCAM opens, without scripts, and no cut name is loaded.
    std::string folder = dir_.string();
    while (folder.size() < 247) folder += "/" + std::string(std::min<size_t>(100, 246 - folder.size()), 'd');
    // Also stops the test where the temporary folder is already longer than 247, a length the loop
    // cannot shorten.
    ASSERT_EQ(folder.size(), 247u);
    std::filesystem::create_directories(folder);
    const std::filesystem::path simulator(PVCAM_SIMULATOR_PATH);
    std::filesystem::copy_file(simulator, std::filesystem::path(folder) / "Pvcam32.dll");
    // The script library is really there, so its absence from the opened driver can only come from
    // the length of its path.
    std::filesystem::copy_file(simulator.parent_path() / "pv_icl32.dll", std::filesystem::path(folder) / "pv_icl32.dll");
    RegistryWrite(folder);
    DriverRoperPVCAM longPath(&resources_);
    ASSERT_TRUE(longPath.Open()) << Message(longPath);
    EXPECT_FALSE(longPath.ScriptsAvailable());
}

TEST_F(DriverRoperPVCAMTest, ARefusedCallLeavesPvcamsTextWithTheEntryPointNamed) {
    DriverRoperPVCAM driver(&resources_);
    ASSERT_TRUE(driver.Open());
    pvc_i16 hcam = -1;
    ASSERT_TRUE(driver.pl_cam_open("PVCAM-EM512", &hcam, 0));
    pvc_i32 value = 0;
    EXPECT_FALSE(driver.pl_get_param(hcam, PARAM_INTENSIFIER_GAIN, ATTR_MAX, &value));
    EXPECT_EQ(Message(driver), "The camera does not have this parameter (function - pl_get_param with identification "
                               "16908504 & attribute 4).");
    // A value outside the range of the clear mode, so PVCAM refuses it. The identification in the
    // text is the parameter's number in decimal.
    value = 99;
    EXPECT_FALSE(driver.pl_set_param(hcam, PARAM_CLEAR_MODE, &value));
    EXPECT_EQ(Message(driver), "The value is out of range (function - pl_set_param with identification 151126539).");
    // The second open is refused while the first stays valid: hcam still closes the camera at the
    // end of the test.
    EXPECT_FALSE(driver.pl_cam_open("PVCAM-EM512", &hcam, 0));
    EXPECT_EQ(Message(driver), "The camera is open already (function - pl_cam_open).");
    // A refused text lookup reports itself once and ends.
    ASSERT_EQ(sim_.FailNext("pl_error_message", PVC_ERROR_DEVICE, 2), 0);
    char text[PVC_ERROR_MESSAGE_LENGTH];
    EXPECT_FALSE(driver.pl_error_message(5, text));
    EXPECT_EQ(Message(driver), "Undefined PVCAM error (function - pl_error_message).");
    EXPECT_TRUE(driver.pl_cam_close(hcam));
}

// ---------------------------------------------------------------- tracing

// The capture tool in-process (CaptureRecords), stopped before the fixture's end.
class DriverRoperPVCAMDebugTest : public PvcamFixture {
protected:
    using Record = CaptureRecords::Record;
    void TearDown() override {
        capture_.Stop();
        PvcamFixture::TearDown();
    }
    bool Start() { return capture_.Start(); }
    std::vector<Record> WaitFor(size_t count) { return capture_.WaitFor(count); }

    CaptureRecords capture_;
};

TEST_F(DriverRoperPVCAMDebugTest, EveryPvcamCallIsRecordedAsSourceFiveWithItsNumberAndSize) {
    // The capture runs before the driver exists, otherwise the records made during Open would be
    // missed and every index below would shift.
    ASSERT_TRUE(Start());
    DriverRoperPVCAMDebug driver(&resources_);
    ASSERT_TRUE(driver.Open());
    pvc_i16 hcam = -1;
    ASSERT_TRUE(driver.pl_cam_open("PVCAM-EM512", &hcam, 0));
    pvc_i32 width = 0;
    ASSERT_TRUE(driver.pl_get_param(hcam, PARAM_SER_SIZE, ATTR_CURRENT, &width));
    char name[PVC_CAMERA_NAME_LENGTH] = {};
    ASSERT_TRUE(driver.pl_cam_get_name(1, name));
    ASSERT_TRUE(driver.pl_exp_init_seq());
    // Columns 0 to 15 and rows 0 to 7, both ends included, with binning 1: a frame of 16 by 8
    // pixels.
    const PvcamRegion region{0, 15, 1, 0, 7, 1};
    pvc_u32 bytes = 0;
    ASSERT_TRUE(driver.pl_exp_setup_seq(hcam, 2, 1, &region, TIMED_MODE, 10, &bytes));
    driver.pl_exp_uninit_seq();
    driver.pl_cam_close(hcam);

    // Open's version and count (its init is direct), the library record, then the calls.
    const std::vector<Record> records = WaitFor(10);
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records[2].size, 492u);
    EXPECT_EQ(records[2].source, kTraceSourceLibrary);
    // One call number per record, in the order of the calls. The 0 at index 2 only holds the place
    // of the library record, which the loop skips.
    const uint32_t expected[] = {3, 23, 0, 5, 27, 24, 7, 8, 11, 6};
    for (size_t i = 0; i < records.size(); ++i) {
        if (i == 2) continue;
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].source, kTraceSourceRoperPVCAM);
        EXPECT_EQ(records[i].call, expected[i]);
        // The size comes from the trace table, so the header's size and the bytes received are
        // both held to the same entry.
        const TraceCall* call = TraceCallFind(kTraceCallsRoperPVCAM, records[i].call);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(records[i].size, call->size);
        EXPECT_EQ(records[i].bytes.size(), call->size);
    }
    // pl_cam_open: the name, then the handle PVCAM gave.
    EXPECT_STREQ(reinterpret_cast<const char*>(records[3].bytes.data() + 28), "PVCAM-EM512");
    int32_t handle = 0;
    // The name field runs from byte 28 for 260 bytes, which puts the handle at 288. It is copied
    // out with memcpy because a byte buffer promises no alignment for an int32_t.
    std::memcpy(&handle, records[3].bytes.data() + 288, 4);
    EXPECT_EQ(handle, hcam);
    // pl_get_param: the value read after the call.
    int32_t value = 0;
    std::memcpy(&value, records[4].bytes.data() + 44, 4);
    EXPECT_EQ(value, 512);
    // pl_cam_get_name: PVCAM's 32 bytes of name.
    EXPECT_STREQ(reinterpret_cast<const char*>(records[5].bytes.data() + 32), "PVCAM-HQ2");
    // pl_exp_setup_seq: the region's six fields, then mode, exposure and the stream size.
    uint32_t fields[9];
    // Nine fields of 4 bytes from byte 44: indexes 0 to 5 are the region, 6 the mode, 7 the
    // exposure and 8 the stream size. Index 1 is thus the last column and index 4 the last row.
    std::memcpy(fields, records[7].bytes.data() + 44, sizeof fields);
    EXPECT_EQ(fields[1], 15u);
    EXPECT_EQ(fields[4], 7u);
    // Two exposures of 16 by 8 pixels at 2 bytes each make 512 bytes, the size PVCAM wrote during
    // the call, so the record must be taken after it returns.
    EXPECT_EQ(fields[8], 2u * 16 * 8 * 2);
    driver.Close();
}

}  // namespace
}  // namespace zyra::test
