#pragma once
// What the trace and driver-thread tests share: wrappers over the test vendor
// library written as the families write theirs (plain, ...Debug, ...Thread),
// an in-process capture tool, and a fixture that gives each test its own
// registry, pipe folder (POSIX) and documents folder.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CaptureListener.h"
#include "RegistryFixture.h"
#include "TestSystem.h"
#include "TestVendorApi.h"
#include "drivers/Driver.h"
#include "drivers/DriverDebug.h"
#include "drivers/DriverThread.h"
#include "drivers/EntryPoints.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/TracePipe.h"
#include "platform/Text.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace tracetest {

using Bytes = std::vector<unsigned char>;

// Full paths in the system's own form: a Windows path needs its drive to
// count as full in the library record.
inline std::string FolderFull(const char* folder) {
    return std::filesystem::absolute(folder).make_preferred().string();
}
inline const std::string kFull = FolderFull(TEST_VENDOR_FULL_DIR);
inline const std::string kPartial = FolderFull(TEST_VENDOR_PARTIAL_DIR);

// The rows name trace fields unqualified, as a family's rows do inside zyra.
using zyra::TraceOut;

// The test wrappers' policy NOTED: the thread of the call is noted.
#define ZYRA_ENTRY_POINT_OPERATION_NOTED(name, parameters, arguments) \
    ZYRA_ENTRY_POINT_OPERATION_WITH(Noted, name, parameters, arguments)

// The test library's entry points, one virtual operation each.
class DriverTestVendor : public zyra::Driver {
public:
    DriverTestVendor() : Driver(&resources_) {}
    ~DriverTestVendor() override { Close(); }

    bool Open() override {
        if (LibraryPath() != nullptr) Close();
        if (!LibraryPathFind("Test_Driver_Path", "TestVnd32.dll", kDriverKeyLegacy)) return false;
        if (!LibraryLoad(library_, L"Cannot load test driver (%s)!")) return false;
        if (!EntryPointsResolve(library_, kTextEntryPointMissing, kEntryPointNames, entryPoints_)) return false;
        // The library keeps this address until it is unloaded, which may be
        // after this wrapper is gone: it must outlive every wrapper.
        unloaded_ = 7;
        TestVendorInitialize(&unloaded_);
        cameraCount_ = TestVendorCameraCount();
        TestVendorVersion();
        StatusTextSet(L"Working!");
        return true;
    }
    bool Close() override { return CloseCommon(library_); }
    bool CameraNameGet(int, wchar_t* buffer, int length) override {
        zyra::platform::CopyWide(buffer, static_cast<size_t>(length), L"TestVendor");
        return true;
    }

    ZYRA_ENTRY_POINT_OPERATIONS(ZYRA_TEST_VENDOR_ENTRY_POINTS)

    std::wstring Message() const {
        wchar_t text[kStatusTextCapacity];
        MessageGet(text, kStatusTextCapacity);
        return text;
    }
    // The threads the vendor calls ran on, in order.
    std::vector<uint32_t> Threads() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return threads_;
    }
    static int Unloaded() { return unloaded_; }

private:
    int Noted(int result, const wchar_t*) {
        std::lock_guard<std::mutex> lock(mutex_);
        threads_.push_back(zyra::platform::CurrentThreadId());
        return result;
    }

    static inline zyra::ModuleResources resources_;
    static inline int unloaded_ = 0;
    zyra::platform::DynamicLibrary library_;
    ZYRA_ENTRY_POINT_STORAGE(ZYRA_TEST_VENDOR_ENTRY_POINTS);
    mutable std::mutex mutex_;
    std::vector<uint32_t> threads_;
};

// The one operation written by hand, as a family writes those with rules of their own.
inline int DriverTestVendor::TestVendorShutdown() { return Noted(ZYRA_ENTRY_POINT(TestVendorShutdown)(), nullptr); }

class DriverTestVendorDebug : public zyra::DriverDebug<DriverTestVendor, zyra::kTraceCallsTest> {
public:
    ZYRA_ENTRY_POINTS_TRACED(ZYRA_TEST_VENDOR_ENTRY_POINTS)

    bool Tracing() const { return TraceConnected(); }
    void Send(const Bytes& record) { TraceSend(record.data(), static_cast<uint32_t>(record.size())); }
};

class DriverTestVendorThread : public zyra::DriverThread<DriverTestVendor> {
public:
    explicit DriverTestVendorThread(uint32_t affinityMask) : DriverThread(affinityMask) {}

    ZYRA_ENTRY_POINTS_ON_THREAD(ZYRA_TEST_VENDOR_ENTRY_POINTS)
};

// The capture tool in-process: a thread takes every record as it comes.
class Collector {
public:
    ~Collector() { Stop(); }

    bool Start() {
        if (!listener_.Start()) return false;
        stop_ = false;
        thread_ = std::thread([this] { Loop(); });
        return true;
    }
    // Joins the thread and ends the listener: as if the tool had exited.
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        listener_.Stop();
    }
    // The records once count of them have come (or what came within 10 s).
    std::vector<Bytes> WaitFor(size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return records_.size() >= count; });
        return records_;
    }
    std::vector<Bytes> Records() {
        std::lock_guard<std::mutex> lock(mutex_);
        return records_;
    }
    // Whether the connected writers reach count within 10 s.
    bool WritersReach(size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return writers_ == count; });
    }

private:
    void Loop() {
        while (!stop_) {
            bool message = listener_.Next(10) == zyra::CaptureListener::Result::Message;
            std::lock_guard<std::mutex> lock(mutex_);
            if (message) records_.emplace_back(listener_.Record(), listener_.Record() + listener_.Held());
            writers_ = listener_.Writers();
            changed_.notify_all();
        }
    }

    zyra::CaptureListener listener_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Bytes> records_;
    size_t writers_ = 0;
};

template <class T>
T Field(const Bytes& record, size_t offset) {
    T value{};
    if (offset + sizeof value <= record.size()) std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

class TraceFixture : public RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        // The test's folder is the user's with mode 0700, as a runtime folder is.
        runtime_.emplace("XDG_RUNTIME_DIR", dir_);
        documents_ = dir_ / "Documents";
        std::filesystem::create_directory(documents_);
        std::filesystem::create_directory(dir_ / "appdata");
        folders_.emplace(dir_ / "appdata", documents_);
        LibraryUse(kFull);
    }
    void TearDown() override {
        collector_.Stop();
        zyra::platform::TracePipeWaitLimitSet(zyra::platform::TracePipe::kWaitDefault);
        zyra::platform::TraceUserSourceSet(nullptr);
        zyra::platform::MessageBoxSinkSet(nullptr, nullptr);
        folders_.reset();
        runtime_.reset();
        RegistryFixture::TearDown();
    }

    // The folder the registry names for the test library; none: no value.
    void LibraryUse(const std::string& folder) {
        const std::string value =
            folder.empty() ? "" : "\"Test_Driver_Path\"=\"" + RegistryFixture::Escaped(folder) + "\"\n";
        Store("[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA\\Driver]\n" + value + "\n");
    }
    // Where the capture tool's pipe is, and whether anything serves it.
    std::string PipePath() const {
#if defined(_WIN32)
        return zyra::Driver::kTracePipeName;
#else
        return (dir_ / "MorvaneCapture").string();
#endif
    }
    bool PipeServed() const { return PipeServed(PipePath()); }
    static bool PipeServed(const std::string& path) {
#if defined(_WIN32)
        // Any instance, free or busy, without taking one.
        SetLastError(0);
        return WaitNamedPipeA(path.c_str(), 1) || GetLastError() == ERROR_SEM_TIMEOUT;
#else
        return std::filesystem::exists(std::filesystem::symlink_status(path));
#endif
    }

    std::filesystem::path documents_;
    std::optional<zyra::test::EnvironmentSet> runtime_;
    std::optional<zyra::test::UserFoldersSandbox> folders_;
    Collector collector_;
};

}  // namespace tracetest
