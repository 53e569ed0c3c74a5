#pragma once
// Each test gets its own registry file naming the simulated Andor library's
// folder, its own pipe and documents folders, and a freshly reset device
// whose clock the settle waits advance instead of sleeping. The fixture keeps
// a handle of its own on the library, so the device outlives every wrapper.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "AndorSimulatorControl.h"
#include "backends/FamilySandbox.h"
#include "backends/andor/AndorApi.h"
#include "platform/DynamicLibrary.h"
#include "TestSystem.h"

namespace zyra::test {

struct AndorControl {
#define ZYRA_SIM_CONTROL_FIELD(name) ZyraSimAndor_##name##Proc name = nullptr;
    ZYRA_SIM_CONTROL_FIELD(Reset)
    ZYRA_SIM_CONTROL_FIELD(CameraSet)
    ZYRA_SIM_CONTROL_FIELD(FailNext)
    ZYRA_SIM_CONTROL_FIELD(FailNone)
    ZYRA_SIM_CONTROL_FIELD(CallCount)
    ZYRA_SIM_CONTROL_FIELD(CallCountNamed)
    ZYRA_SIM_CONTROL_FIELD(CallGet)
    ZYRA_SIM_CONTROL_FIELD(CallLogClear)
    ZYRA_SIM_CONTROL_FIELD(ClockAdvance)
    ZYRA_SIM_CONTROL_FIELD(ClockMilliseconds)
    ZYRA_SIM_CONTROL_FIELD(ClockStepPerCall)
    ZYRA_SIM_CONTROL_FIELD(AcquisitionFault)
    ZYRA_SIM_CONTROL_FIELD(CircularBufferSet)
#undef ZYRA_SIM_CONTROL_FIELD
};

struct AndorCall {
    std::string text;
    uint32_t thread;
};

class AndorFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The registry: the driver key with these values (none: no key at all).
    void RegistryWrite(const std::string& andorPath, bool driverKey = true);
    static std::string SimulatorFolder();

    // The call log from record `from` on.
    std::vector<AndorCall> Calls(size_t from = 0) const;
    // The texts of the calls of one entry point, in order.
    std::vector<std::string> CallsNamed(const std::string& entryPoint, size_t from = 0) const;

    static platform::DynamicLibrary* library_;
    static AndorControl sim_;
    FamilySandbox sandbox_;
    std::filesystem::path dir_;
};

}  // namespace zyra::test
