#pragma once
// Each test gets its own registry file naming the simulated SC2 library's
// folder, its own pipe and user folders, and a freshly reset device whose
// clock the test moves. The fixture holds the library itself, so the device
// outlives every wrapper.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Sc2SimulatorControl.h"
#include "TestSystem.h"
#include "backends/FamilySandbox.h"
#include "backends/pcocamera/PcoCameraApi.h"
#include "platform/DynamicLibrary.h"

namespace zyra::test {

struct Sc2Control {
#define ZYRA_SC2_FIELD(name) ZyraSimSC2_##name##Proc name = nullptr;
    ZYRA_SC2_FIELD(Reset)
    ZYRA_SC2_FIELD(FailNext)
    ZYRA_SC2_FIELD(FailNone)
    ZYRA_SC2_FIELD(CallCount)
    ZYRA_SC2_FIELD(CallCountNamed)
    ZYRA_SC2_FIELD(CallGet)
    ZYRA_SC2_FIELD(ClockAdvance)
    ZYRA_SC2_FIELD(CamerasSet)
    ZYRA_SC2_FIELD(Trigger)
    ZYRA_SC2_FIELD(ImagesWritten)
    ZYRA_SC2_FIELD(BufferAwaited)
#undef ZYRA_SC2_FIELD
};

struct Sc2Call {
    std::string text;
    uint32_t thread;
};

class PcoCameraFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    void RegistryWrite(const std::string& folder);
    static std::string SimulatorFolder();
    std::vector<Sc2Call> Calls(size_t from = 0) const;
    std::vector<std::string> CallsNamed(const std::string& entryPoint, size_t from = 0) const;
    // Until done() holds or ten seconds passed, letting the polling thread run.
    static bool Eventually(const std::function<bool()>& done);

    static platform::DynamicLibrary* library_;
    static Sc2Control sim_;
    std::filesystem::path dir_;
    FamilySandbox sandbox_;
};

}  // namespace zyra::test
