#pragma once
// Each test gets its own registry file naming the simulated DCAM library's
// folder, its own pipe and documents folders, and a freshly reset library on
// its manual clock. The fixture keeps a handle of its own on the library, so
// the device outlives every wrapper.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DcamSimulatorControl.h"
#include "backends/FamilySandbox.h"
#include "backends/hamamatsu/HamamatsuApi.h"
#include "platform/DynamicLibrary.h"
#include "TestSystem.h"

namespace zyra::test {

struct DcamControl {
#define ZYRA_SIM_CONTROL_FIELD(name) ZyraSimDcam_##name##Proc name = nullptr;
    ZYRA_SIM_CONTROL_FIELD(Reset)
    ZYRA_SIM_CONTROL_FIELD(CamerasSet)
    ZYRA_SIM_CONTROL_FIELD(CameraState)
    ZYRA_SIM_CONTROL_FIELD(TriggerPulse)
    ZYRA_SIM_CONTROL_FIELD(FailNext)
    ZYRA_SIM_CONTROL_FIELD(FailNone)
    ZYRA_SIM_CONTROL_FIELD(CallCount)
    ZYRA_SIM_CONTROL_FIELD(CallCountNamed)
    ZYRA_SIM_CONTROL_FIELD(CallGet)
    ZYRA_SIM_CONTROL_FIELD(CallLogClear)
    ZYRA_SIM_CONTROL_FIELD(ClockAdvance)
#undef ZYRA_SIM_CONTROL_FIELD
};

// The simulated library's models (DcamCameraModel.h).
inline constexpr int32_t kModelFullForTest = 0;
inline constexpr int32_t kModelMinimalForTest = 1;

// The text the simulated library gives for a code it answers.
inline std::string DcamText(int32_t code) {
    switch (code) {
        case DCAM_ERROR_BUSY: return "The camera is busy capturing.";
        case DCAM_ERROR_NOT_READY: return "The camera is not ready for this call.";
        case DCAM_ERROR_NO_MEMORY: return "Not enough memory.";
        case DCAM_ERROR_IN_USE: return "The camera is already open.";
        case DCAM_ERROR_DEVICE: return "The camera reported a device failure.";
        case DCAM_ERROR_INVALID_VALUE: return "Invalid value.";
        case DCAM_ERROR_OUT_OF_RANGE: return "Value out of range.";
        default: return "?";
    }
}

class HamamatsuFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The driver key naming this folder ("": the key without the value).
    void RegistryWrite(const std::string& folder);
    static std::string SimulatorFolder();
    // The cameras the library finds, by model.
    void Models(std::initializer_list<int32_t> models);
    // The texts of the call log from record `from` on, of one entry point when named.
    std::vector<std::string> Calls(const std::string& entryPoint = "", size_t from = 0) const;

    static platform::DynamicLibrary* library_;
    static DcamControl sim_;
    FamilySandbox sandbox_;
    std::filesystem::path dir_;
};

}  // namespace zyra::test
