#pragma once
// Each test gets its own registry naming the simulated grabber library's
// folder and a freshly reset library whose clock the test drives; the
// fixture keeps a handle of its own on the library, so the device outlives
// every wrapper. Camera() opens a Little Joe on unit 0 through a plain
// SciMeasure wrapper.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EdtSimulatorControl.h"
#include "TestSystem.h"
#include "backends/FamilySandbox.h"
#include "backends/scimeasure/CameraSciMeasureLittleJoe.h"
#include "backends/scimeasure/DriverSciMeasure.h"
#include "core/ModuleResources.h"
#include "platform/DynamicLibrary.h"

namespace zyra::test {

struct EdtControl {
#define ZYRA_SIM_FIELD(name) ZyraSimEdt_##name##Proc name = nullptr;
    ZYRA_SIM_FIELD(Reset)
    ZYRA_SIM_FIELD(FailNext)
    ZYRA_SIM_FIELD(CallCount)
    ZYRA_SIM_FIELD(CallGet)
    ZYRA_SIM_FIELD(CallLogClear)
    ZYRA_SIM_FIELD(ClockAdvance)
    ZYRA_SIM_FIELD(UnitsSet)
    ZYRA_SIM_FIELD(HeadSet)
    ZYRA_SIM_FIELD(ProgramSet)
    ZYRA_SIM_FIELD(SerialAnswer)
    ZYRA_SIM_FIELD(SerialFault)
    ZYRA_SIM_FIELD(ErrnoSet)
    ZYRA_SIM_FIELD(HeadValue)
    ZYRA_SIM_FIELD(GrabberValue)
    ZYRA_SIM_FIELD(ConfigurationsOutstanding)
#undef ZYRA_SIM_FIELD
};

class SciMeasureFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    void RegistryWrite(const std::string& folder);
    static std::string SimulatorFolder();
    // Opens the wrapper when needed, then a camera on unit 0; its status.
    Status Open();
    std::string Text(Status status);
    std::vector<std::string> Calls(size_t from = 0) const;
    // The serial commands sent, in order.
    std::vector<std::string> Commands(size_t from = 0) const;

    static platform::DynamicLibrary* library_;
    static EdtControl sim_;
    std::filesystem::path dir_;
    FamilySandbox sandbox_;
    ModuleResources resources_;
    std::unique_ptr<DriverSciMeasure> driver_;
    std::unique_ptr<CameraSciMeasureLittleJoe> camera_;
};

}  // namespace zyra::test
