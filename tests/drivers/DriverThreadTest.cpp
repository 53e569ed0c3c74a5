// The threaded wrapper: every vendor call on its one driver thread, the log
// file, affinity, creation failures, and a thread ended by a failed Open that
// Close must not command again.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TraceFixture.h"
#include "platform/Seams.h"
#include "platform/SystemError.h"
#include "platform/Thread.h"

#if defined(_WIN32)
#include <windows.h>
#endif

using namespace zyra;
using namespace zyra::platform;
using namespace tracetest;
namespace fs = std::filesystem;

namespace {

// Must match what TestVendorVersion returns in the test library.
constexpr int kVersion = 0x0267;
constexpr uint32_t kNoText = 99999;  // an error number the system has no text for
#if defined(_WIN32)
// The same three roles on both systems: out of memory, no more threads, and a refused argument.
// The tests use these names so that their tables need no platform branches.
constexpr uint32_t kNoMemory = ERROR_NOT_ENOUGH_MEMORY, kTryAgain = ERROR_MAX_THRDS_REACHED,
                   kInvalid = ERROR_INVALID_PARAMETER;
#else
constexpr uint32_t kNoMemory = ENOMEM, kTryAgain = EAGAIN, kInvalid = EINVAL;
#endif

std::wstring SystemText(uint32_t code) {
    wchar_t text[256];
    EXPECT_TRUE(SystemErrorText(code, text, 256)) << code;
    return text;
}

// The code and its text as the creation failures show them.
std::wstring Reason(uint32_t code) { return std::to_wstring(code) + L") - " + SystemText(code) + L"."; }

// One message box as the sink received it, kept in place of being shown.
struct Box {
    std::wstring text;
    std::wstring caption;
    uint32_t flags;
};

class DriverThreadTest : public TraceFixture {
protected:
    void SetUp() override {
        TraceFixture::SetUp();
        // A lambda that captures nothing can serve as a plain callback, so the list reaches it
        // through the context pointer. The base SetUp goes first, since it prepares the registry
        // and folders.
        MessageBoxSinkSet(
            [](const wchar_t* text, const wchar_t* caption, uint32_t flags, void* context) {
                static_cast<std::vector<Box>*>(context)->push_back({text, caption, flags});
            },
            &boxes_);
    }
    fs::path Log() const { return documents_ / "logDriver.txt"; }

    // The sink holds this address until TraceFixture::TearDown clears it, which happens before the
    // member is destroyed.
    std::vector<Box> boxes_;
    // Lives as long as the fixture, so it spans every FailCall a test makes.
    SeamGuard seams_;
};

TEST_F(DriverThreadTest, EveryVendorCallRunsOnTheOneDriverThread) {
    // Content from an earlier run, so that a size of 0 later proves the file was emptied.
    std::ofstream(Log()) << "left from before";
    DriverTestVendorThread driver(0);
    ASSERT_TRUE(driver.Open()) << std::string(driver.Message().begin(), driver.Message().end());
    EXPECT_EQ(driver.Message(), L"Working!");
    EXPECT_EQ(driver.CameraCountGet(), 2);
    // Open sets the value to 7 before the vendor's initialisation, which overwrites it with 0.
    EXPECT_EQ(DriverTestVendor::Unloaded(), 0) << "the output written on the driver thread";
    EXPECT_EQ(driver.TestVendorVersion(), kVersion);
    EXPECT_EQ(driver.TestVendorShutdown(), 0);

    const std::vector<uint32_t> threads = driver.Threads();
    // Open makes three calls (initialise, camera count, version), and the two calls above make
    // five.
    ASSERT_EQ(threads.size(), 5u);
    for (uint32_t thread : threads) EXPECT_EQ(thread, threads[0]);
    EXPECT_NE(threads[0], CurrentThreadId());

    EXPECT_TRUE(fs::exists(Log()));
    EXPECT_EQ(fs::file_size(Log()), 0u) << "opened emptied, and nothing is written to it";
    EXPECT_TRUE(boxes_.empty());
    driver.Close();
}

TEST_F(DriverThreadTest, AFailedOpenEndsTheThreadOnceAndTheWrapperCanOpenAgain) {
    // This build lacks an entry point, so Open fails only after the driver thread has been
    // started.
    LibraryUse(kPartial);
    {
        DriverTestVendorThread driver(0);
        EXPECT_FALSE(driver.Open());
        EXPECT_EQ(driver.Message(),
                  L"Cannot locate function TestVendorCameraCount. The driver is not compatible with ZYRA!");
        // The thread has ended: neither Close nor the destructor may command it again.
        driver.Close();
        driver.Close();
    }
    DriverTestVendorThread driver(0);
    // Now the same wrapper fails first and then succeeds, so a failed Open must leave it able to
    // start another thread.
    EXPECT_FALSE(driver.Open());
    LibraryUse(kFull);
    ASSERT_TRUE(driver.Open());
    EXPECT_EQ(driver.TestVendorVersion(), kVersion);
    const std::vector<uint32_t> threads = driver.Threads();
    // The failed Open adds nothing, because it stops before the first vendor call: three calls
    // from the good Open and one version call.
    ASSERT_EQ(threads.size(), 4u);
    EXPECT_NE(threads.back(), CurrentThreadId());
}

TEST_F(DriverThreadTest, ARepeatedOpenRunsOnAFreshThread) {
    DriverTestVendorThread driver(0);
    ASSERT_TRUE(driver.Open());
    ASSERT_TRUE(driver.Open());
    EXPECT_EQ(driver.TestVendorVersion(), kVersion);
    const std::vector<uint32_t> threads = driver.Threads();
    // Two Opens of three calls each, and the version call. Index 3 is the first call of the second
    // Open. The first thread's id is not compared, as a system may reuse the id of a thread that
    // has ended.
    ASSERT_EQ(threads.size(), 7u);
    EXPECT_NE(threads[6], CurrentThreadId());
    EXPECT_EQ(threads[6], threads[3]);
}

TEST_F(DriverThreadTest, CreationFailuresExplainThemselvesAndLeaveNothing) {
    // skip 1 lets the first semaphore be created and fails the second, so the first must be
    // cleaned up. An error without a system text ends right after the number: "99999).".
    struct Case {
        SystemCall call;
        uint32_t error;
        unsigned skip;
        std::wstring text;
    };
    const std::wstring object = L"ZYRA: failed to create synchronization object (";
    const std::wstring thread = L"ZYRA: failed to create driver thread (";
    const Case cases[] = {
        {SystemCall::SemaphoreCreate, kNoMemory, 0, object + Reason(kNoMemory)},
        {SystemCall::SemaphoreCreate, kNoMemory, 1, object + Reason(kNoMemory)},
        {SystemCall::SemaphoreCreate, kNoText, 1, object + L"99999)."},
        {SystemCall::ThreadCreate, kTryAgain, 0, thread + Reason(kTryAgain)},
        {SystemCall::ThreadCreate, kNoText, 0, thread + L"99999)."},
    };
    for (const Case& c : cases) {
        DriverTestVendorThread driver(0);
        FailCall(c.call, c.error, 1, c.skip);
        EXPECT_FALSE(driver.Open());
        // Disarmed before the second Open below, which must meet no failure.
        FailNone();
        EXPECT_EQ(driver.Message(), c.text);
        // Creation fails before the folder is looked up and before any vendor call, so there is
        // neither a path nor a noted thread.
        EXPECT_EQ(driver.LibraryPath(), nullptr);
        EXPECT_TRUE(driver.Threads().empty());
        ASSERT_TRUE(driver.Open()) << "nothing half-made stands in the way";
        EXPECT_EQ(driver.TestVendorVersion(), kVersion);
    }
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(DriverThreadTest, ARefusedAffinityIsShownOnceAndTheWrapperOpens) {
    struct Case {
        uint32_t error;
        std::wstring text;
    };
    const Case cases[] = {
        {kInvalid, L"ZYRA: a system error (" + std::to_wstring(kInvalid) + L") occurred - " + SystemText(kInvalid) +
                       L" Failed in setting thread affinity. ZYRA will continue."},
        {kNoText, L"ZYRA: a system error (99999) occurred and error when setting affinity. ZYRA will continue."},
    };
    for (const Case& c : cases) {
        boxes_.clear();
        // Both the thread's own attempt and its owner's fail.
        FailCall(SystemCall::ThreadAffinity, c.error, 2);
        // A mask other than 0 is what makes the wrapper ask for an affinity at all.
        DriverTestVendorThread driver(1);
        ASSERT_TRUE(driver.Open());
        FailNone();
        // Two failed attempts, one box: the user is told once and Open still succeeds.
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, c.text);
        EXPECT_EQ(boxes_[0].caption, L"ZYRA");
        EXPECT_EQ(boxes_[0].flags, uint32_t{kMessageBoxOk});
        EXPECT_EQ(driver.TestVendorVersion(), kVersion);
    }
}

TEST_F(DriverThreadTest, WithoutAMaskNoAffinityIsSet) {
    FailCall(SystemCall::ThreadAffinity, kInvalid, 1);
    DriverTestVendorThread driver(0);
    ASSERT_TRUE(driver.Open());
    EXPECT_EQ(driver.TestVendorVersion(), kVersion);
    EXPECT_TRUE(boxes_.empty());
    // The one armed failure is used up by this call. Had Open asked for an affinity, it would have
    // taken the failure itself.
    EXPECT_FALSE(CurrentThreadAffinitySet(1)) << "the seam is still armed: nothing asked for an affinity";
}

}  // namespace
