#pragma once
// Each test gets its own registry naming the simulated Spectral Instruments
// library's folder, a freshly reset controller on the device's manual clock,
// and the tick count on that clock: each reading of the tick moves the
// device a millisecond on, so the back-end's busy waits play out at once.
#include "SpecInstSimulatorControl.h"
#include "backends/VendorFixture.h"
#include "platform/Clock.h"

namespace zyra::test {

struct SpecInstControl {
#define ZYRA_SIM_CONTROL_FIELD(name) ZyraSimSpecInst_##name##Proc name = nullptr;
    ZYRA_SIM_CONTROL_FIELD(Reset)
    ZYRA_SIM_CONTROL_FIELD(FailNext)
    ZYRA_SIM_CONTROL_FIELD(CallCount)
    ZYRA_SIM_CONTROL_FIELD(CallCountNamed)
    ZYRA_SIM_CONTROL_FIELD(CallGet)
    ZYRA_SIM_CONTROL_FIELD(ClockAdvance)
    ZYRA_SIM_CONTROL_FIELD(ClockMilliseconds)
#define ZYRA_SIM_SPECINST_FIELD(name, result, parameters) ZYRA_SIM_CONTROL_FIELD(name)
    ZYRA_SIM_SPECINST_FUNCTIONS(ZYRA_SIM_SPECINST_FIELD)
#undef ZYRA_SIM_SPECINST_FIELD
#undef ZYRA_SIM_CONTROL_FIELD
};

class SpectralFixture : public VendorFixture {
protected:
    static void SetUpTestSuite() {
        library_ = new platform::DynamicLibrary;
        ASSERT_TRUE(library_->Load(SPECINST_SIMULATOR_PATH));
#define ZYRA_FIND(name) Find(*library_, "ZyraSimSpecInst_" #name, sim_.name);
        ZYRA_FIND(Reset)
        ZYRA_FIND(FailNext)
        ZYRA_FIND(CallCount)
        ZYRA_FIND(CallCountNamed)
        ZYRA_FIND(CallGet)
        ZYRA_FIND(ClockAdvance)
        ZYRA_FIND(ClockMilliseconds)
#define ZYRA_SIM_SPECINST_FIND(name, result, parameters) ZYRA_FIND(name)
        ZYRA_SIM_SPECINST_FUNCTIONS(ZYRA_SIM_SPECINST_FIND)
#undef ZYRA_SIM_SPECINST_FIND
#undef ZYRA_FIND
    }
    static void TearDownTestSuite() {
        delete library_;
        library_ = nullptr;
    }
    void SetUp() override {
        SandboxSetUp("SI_Driver_Path", SPECINST_SIMULATOR_PATH);
        sim_.Reset();
        platform::TickSourceSet(&Tick);
        platform::SleepSinkSet(&Sleep);
    }
    void TearDown() override {
        platform::SleepSinkSet(nullptr);
        platform::TickSourceSet(nullptr);
        sim_.Reset();
        SandboxTearDown();
    }

    static uint32_t Tick() {
        sim_.ClockAdvance(1);
        return static_cast<uint32_t>(sim_.ClockMilliseconds());
    }
    // A pause passes on the library's clock.
    static void Sleep(uint32_t milliseconds) { sim_.ClockAdvance(milliseconds); }

    std::vector<std::string> CallsNamed(const std::string& prefix) const {
        return CallsStarting(sim_.CallCount, sim_.CallGet, prefix);
    }
    std::string ByteLog() const {
        std::string text(sim_.ByteLogText(nullptr, 0) + 1, '\0');
        text.resize(sim_.ByteLogText(text.data(), text.size()));
        return text;
    }

    static inline platform::DynamicLibrary* library_ = nullptr;
    static inline SpecInstControl sim_;
};

}  // namespace zyra::test
