#pragma once
// Each test gets its own registry naming the simulated PVCAM libraries'
// folder, its own pipe, documents and Windows folders, and freshly reset
// cameras on the device's manual clock. The fixture holds the library itself,
// so the device outlives every wrapper; a camera opened on a plain wrapper
// gets helpers to run acquisitions on that clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PvcamSimulatorControl.h"
#include "TestSystem.h"
#include "backends/FamilySandbox.h"
#include "backends/pvcam/CameraRoperPVCAM.h"
#include "backends/pvcam/DriverRoperPVCAM.h"
#include "core/ModuleResources.h"
#include "platform/DynamicLibrary.h"

namespace zyra::test {

struct PvcamControl {
#define ZYRA_SIM_CONTROL_FIELD(name) ZyraSimPvcam_##name##Proc name = nullptr;
    ZYRA_SIM_CONTROL_FIELD(Reset)
    ZYRA_SIM_CONTROL_FIELD(FailNext)
    ZYRA_SIM_CONTROL_FIELD(FailNone)
    ZYRA_SIM_CONTROL_FIELD(CallCount)
    ZYRA_SIM_CONTROL_FIELD(CallCountNamed)
    ZYRA_SIM_CONTROL_FIELD(CallGet)
    ZYRA_SIM_CONTROL_FIELD(CallLogClear)
    ZYRA_SIM_CONTROL_FIELD(ClockAdvance)
    ZYRA_SIM_CONTROL_FIELD(CamerasSet)
    ZYRA_SIM_CONTROL_FIELD(ChipNameSet)
    ZYRA_SIM_CONTROL_FIELD(ParameterSet)
    ZYRA_SIM_CONTROL_FIELD(ParameterEnumerate)
    ZYRA_SIM_CONTROL_FIELD(VersionSet)
    ZYRA_SIM_CONTROL_FIELD(ReadoutFault)
#undef ZYRA_SIM_CONTROL_FIELD
};

class PvcamFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The registry's "Roper_Driver_Path"; none: no value.
    void RegistryWrite(const std::string& folder);
    static std::string SimulatorFolder();
    // "PVCAM.ini" in the test's Windows folder.
    void IniWrite(const std::string& text);

    // The call log from record `from` on, and the calls of one entry point.
    std::vector<std::string> Calls(size_t from = 0) const;
    std::vector<std::string> CallsNamed(const std::string& entryPoint, size_t from = 0) const;

    // A camera of the default list (its PVCAM name) on a plain wrapper.
    void Open(const char* name);
    std::string Text(Status status);
    std::wstring Get(const wchar_t* tag, const wchar_t* input = L"0");
    Status Set(const wchar_t* tag, const wchar_t* value) { return camera_->SettingSet(tag, value); }
    // Polls, moving the clock on, until the camera announces a frame; the count.
    int WaitForFrames(uint32_t limit = 60000, uint32_t step = 10);
    // One GetFrames of up to `frames`; the delivered pixels.
    std::vector<uint16_t> Read(int frames, int* copied, Status* status, int* width = nullptr, int* height = nullptr);

    static platform::DynamicLibrary* library_;
    static PvcamControl sim_;
    std::filesystem::path dir_;
    std::optional<EnvironmentSet> windows_;
    FamilySandbox sandbox_;
    ModuleResources resources_;
    std::unique_ptr<DriverRoperPVCAM> driver_;
    CameraRoperPVCAM* camera_ = nullptr;
};

// The simulator's pattern: what pixel (x, y) of frame n holds, (x, y) its
// first sensor column and row.
inline uint16_t Pattern(uint32_t n, uint32_t x, uint32_t y) {
    return x == 0 && y == 0 ? static_cast<uint16_t>(n % 65536) : static_cast<uint16_t>((7 * n + x + 3 * y) % 4096);
}

}  // namespace zyra::test
