#pragma once
// Each test gets its own registry file naming the simulated DVC library's
// folder, its own pipe and documents folders, and a freshly reset library on
// the test's clock. The fixture keeps a handle of its own on the library, so
// the device outlives every wrapper.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include "CaptureListener.h"
#include "DVCSimulatorControl.h"
#include "TestSystem.h"
#include "backends/FamilySandbox.h"
#include "backends/dvc/DVCApi.h"
#include "camera/Camera.h"
#include "core/Status.h"
#include "session/Session.h"
#include "platform/DynamicLibrary.h"

namespace zyra::test {

struct DVCControl {
#define ZYRA_SIM_CONTROL_FIELD(name) ZyraSimDVC_##name##Proc name = nullptr;
    ZYRA_SIM_CONTROL_FIELD(Reset)
    ZYRA_SIM_CONTROL_FIELD(FailNext)
    ZYRA_SIM_CONTROL_FIELD(FailNone)
    ZYRA_SIM_CONTROL_FIELD(CallCount)
    ZYRA_SIM_CONTROL_FIELD(CallCountNamed)
    ZYRA_SIM_CONTROL_FIELD(CallGet)
    ZYRA_SIM_CONTROL_FIELD(CallLogClear)
    ZYRA_SIM_CONTROL_FIELD(ClockAdvance)
    ZYRA_SIM_CONTROL_FIELD(CamerasSet)
    ZYRA_SIM_CONTROL_FIELD(NameUnterminated)
    ZYRA_SIM_CONTROL_FIELD(FramesDeliver)
    ZYRA_SIM_CONTROL_FIELD(FramesWaitDue)
    ZYRA_SIM_CONTROL_FIELD(FreeRun)
    ZYRA_SIM_CONTROL_FIELD(TriggerPulse)
    ZYRA_SIM_CONTROL_FIELD(FrameNumberGap)
    ZYRA_SIM_CONTROL_FIELD(FrameSizeWrong)
    ZYRA_SIM_CONTROL_FIELD(CallbackLate)
    ZYRA_SIM_CONTROL_FIELD(FramesDelivered)
#undef ZYRA_SIM_CONTROL_FIELD
};

struct DVCCall {
    std::string text;
    uint32_t thread;
};

// Model numbers of the simulated library (DVCSimulatorControl.h).
enum DVCModel : int32_t {
    kModel1412 = 0,    // CCD type 10, axis binning, scan rates to 3, wheel, ROI
    kModel1500i = 1,   // CCD type 5, symmetric binning, scan rates to 1, intensifier
    kModel340 = 2,     // CCD type 9, scan rates to 1, no ROI
    kModel2000i = 3,   // CCD type 12, scan rates to 2, wheel and intensifier
    kModel710 = 4,     // CCD type 8, scan rates to 3
    kModelBadType = 5, kModelBadGain, kModelBadExposure, kModelBadIntensifier, kModelDeep, kModelBadMode,
};

class DVCFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    void RegistryWrite(const std::string& dvcPath);
    static std::string SimulatorFolder();
    void Cameras(std::vector<int32_t> models);

    // A session of the test's own, and a camera opened through it by its camera string.
    Session& SessionMake();
    Camera* Open(const wchar_t* name, Status* status = nullptr);

    std::vector<DVCCall> Calls(size_t from = 0) const;
    std::vector<std::string> CallsNamed(const std::string& entryPoint, size_t from = 0) const;

    static platform::DynamicLibrary* library_;
    static DVCControl sim_;
    std::filesystem::path dir_;
    FamilySandbox sandbox_;
    Session* session_ = nullptr;
};

std::string Text8(const std::wstring& text);

// The capture tool in-process: a thread takes every record as it comes,
// since each traced call waits until its record has been read.
class TraceCapture {
public:
    struct Record {
        uint32_t size = 0, source = 0, call = 0;
        int32_t result = 0;
        std::vector<unsigned char> bytes;
        uint32_t Word(size_t at) const {
            uint32_t v = 0;
            std::memcpy(&v, bytes.data() + at, 4);
            return v;
        }
    };
    ~TraceCapture() { Stop(); }
    bool Start();
    void Stop();
    // The records once `done` holds for them, or what came within 10 s.
    std::vector<Record> WaitUntil(const std::function<bool(const std::vector<Record>&)>& done);
    std::vector<Record> WaitFor(size_t count) {
        return WaitUntil([count](const std::vector<Record>& records) { return records.size() >= count; });
    }

private:
    CaptureListener listener_;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Record> records_;
};
// The camera's refusal as the host shows it.
std::string Explained(Camera& camera, Status status);

}  // namespace zyra::test
