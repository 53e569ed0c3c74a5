#pragma once
// Each test gets its own registry naming the simulated Sensicam library's
// folder and a freshly reset board on the device's manual clock.
#include "SensicamSimulatorControl.h"
#include "backends/VendorFixture.h"

namespace zyra::test {

struct SensicamControl {
#define ZYRA_SIM_CONTROL_FIELD(name) ZyraSimSensicam_##name##Proc name = nullptr;
    ZYRA_SIM_CONTROL_FIELD(Reset)
    ZYRA_SIM_CONTROL_FIELD(FailNext)
    ZYRA_SIM_CONTROL_FIELD(FailNone)
    ZYRA_SIM_CONTROL_FIELD(CallCount)
    ZYRA_SIM_CONTROL_FIELD(CallGet)
    ZYRA_SIM_CONTROL_FIELD(ClockAdvance)
    ZYRA_SIM_CONTROL_FIELD(BoardsSet)
    ZYRA_SIM_CONTROL_FIELD(BoardSet)
#undef ZYRA_SIM_CONTROL_FIELD
};

class SensicamFixture : public VendorFixture {
protected:
    static void SetUpTestSuite() {
        library_ = new platform::DynamicLibrary;
        ASSERT_TRUE(library_->Load(SENSICAM_SIMULATOR_PATH));
#define ZYRA_FIND(name) Find(*library_, "ZyraSimSensicam_" #name, sim_.name);
        ZYRA_FIND(Reset)
        ZYRA_FIND(FailNext)
        ZYRA_FIND(FailNone)
        ZYRA_FIND(CallCount)
        ZYRA_FIND(CallGet)
        ZYRA_FIND(ClockAdvance)
        ZYRA_FIND(BoardsSet)
        ZYRA_FIND(BoardSet)
#undef ZYRA_FIND
    }
    static void TearDownTestSuite() {
        delete library_;
        library_ = nullptr;
    }
    void SetUp() override {
        SandboxSetUp("CookePCO_Sensicam_Driver_Path", SENSICAM_SIMULATOR_PATH);
        sim_.Reset();
    }
    void TearDown() override {
        sim_.Reset();
        SandboxTearDown();
    }

    // The texts of the calls of one entry point (or that begin so), oldest first.
    std::vector<std::string> CallsNamed(const std::string& prefix) const {
        return CallsStarting(sim_.CallCount, sim_.CallGet, prefix);
    }

    static inline platform::DynamicLibrary* library_ = nullptr;
    static inline SensicamControl sim_;
};

}  // namespace zyra::test
