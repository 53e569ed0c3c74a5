#pragma once
// Each test gets its own registry file naming the simulated QImaging
// library's folder, its own pipe and user folders, and a freshly reset
// library on the test's clock (the frame callbacks due run before each
// advance returns). The fixture keeps a handle of its own on the library,
// so the device outlives every wrapper; Camera() opens one camera of the
// default list through a plain wrapper.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QCamSimulatorControl.h"
#include "TestSystem.h"
#include "backends/FamilySandbox.h"
#include "backends/qimaging/CameraQImaging.h"
#include "backends/qimaging/DriverQImaging.h"
#include "core/ModuleResources.h"
#include "platform/DynamicLibrary.h"

namespace zyra::test {

struct QCamControl {
#define ZYRA_SIM_CONTROL_FIELD(name) ZyraSimQCam_##name##Proc name = nullptr;
    ZYRA_SIM_CONTROL_FIELD(Reset)
    ZYRA_SIM_CONTROL_FIELD(FailNext)
    ZYRA_SIM_CONTROL_FIELD(FailNone)
    ZYRA_SIM_CONTROL_FIELD(CallCount)
    ZYRA_SIM_CONTROL_FIELD(CallCountNamed)
    ZYRA_SIM_CONTROL_FIELD(CallGet)
    ZYRA_SIM_CONTROL_FIELD(CallLogClear)
    ZYRA_SIM_CONTROL_FIELD(ClockAdvance)
    ZYRA_SIM_CONTROL_FIELD(CamerasSet)
    ZYRA_SIM_CONTROL_FIELD(FrameFault)
    ZYRA_SIM_CONTROL_FIELD(CallbackHold)
    ZYRA_SIM_CONTROL_FIELD(CallbackHeld)
    ZYRA_SIM_CONTROL_FIELD(CallbackRelease)
    ZYRA_SIM_CONTROL_FIELD(CallbackThread)
    ZYRA_SIM_CONTROL_FIELD(FramesCompleted)
#undef ZYRA_SIM_CONTROL_FIELD
};

// The default cameras' identifiers.
enum : uint32_t { kMono = 100, kRolera = 101, kEM = 102, kColour = 103 };

struct QCamCall {
    std::string text;
    uint32_t thread;
};

class QImagingFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The registry: the driver key with the QImaging value (none: no value).
    void RegistryWrite(const std::string& path);
    static std::string SimulatorFolder();

    std::vector<QCamCall> Calls(size_t from = 0) const;
    std::vector<std::string> CallsNamed(const std::string& entryPoint, size_t from = 0) const;

    // A camera of the default list through a plain wrapper, opened.
    CameraQImaging& Camera(uint32_t identifier = kMono);
    std::string Text(Status status);
    std::string Message() const;
    // Advances the clock until the camera announces frames, at most `limit` ms.
    int FramesWait(uint32_t limit = 20000, uint32_t step = 50);
    // Pixel (0, 0) of each frame read, in up to `frames` frames.
    std::vector<int> FramesRead(int frames, Status* status);

    static platform::DynamicLibrary* library_;
    static QCamControl sim_;
    std::filesystem::path dir_;
    FamilySandbox sandbox_;
    ModuleResources resources_;
    std::unique_ptr<DriverQImaging> driver_;
    CameraQImaging* camera_ = nullptr;
};

}  // namespace zyra::test
