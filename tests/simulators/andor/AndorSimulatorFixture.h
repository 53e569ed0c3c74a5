#pragma once
// The simulated Andor library loaded by path, every exported name found, and
// the device reset before each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AndorSimulatorControl.h"
#include "backends/andor/AndorApi.h"
#include "platform/DynamicLibrary.h"

namespace zyra::test {

#define ZYRA_SIM_ANDOR_TEST_CONTROL(X)                                                            \
    X(Reset)                                                                                      \
    X(CameraSet) X(FailNext) X(FailNone) X(CallCount) X(CallCountNamed) X(CallGet) X(CallLogText) \
        X(CallLogClear) X(ClockAdvance) X(ClockMilliseconds) X(ClockRealTime) X(ClockStepPerCall) \
            X(TriggerPulse) X(AcquisitionFault) X(TemperatureDisturb) X(CircularBufferSet)

struct AndorLibrary {
#define ZYRA_ANDOR_FIELD(name, ...) AndorProc##name name = nullptr;
    ZYRA_ANDOR_ENTRY_POINTS(ZYRA_ANDOR_FIELD)
#undef ZYRA_ANDOR_FIELD
#define ZYRA_SIM_FIELD(name) ZyraSimAndor_##name##Proc name = nullptr;
    ZYRA_SIM_ANDOR_TEST_CONTROL(ZYRA_SIM_FIELD)
#undef ZYRA_SIM_FIELD

    // The names the library lacks, in resolve order.
    std::vector<std::string> Resolve(const platform::DynamicLibrary& library);
};

// Where each output pixel of an image comes from on the sensor.
struct Layout {
    std::vector<int32_t> columns, rows;
    int32_t accumulations = 1;
    size_t Pixels() const { return columns.size() * rows.size(); }
};

// `count` values from `first` in steps of `step`.
std::vector<int32_t> Steps(int32_t first, int32_t step, int32_t count);

// Image `image` as the device draws it: ((7n + x + 3y) mod 4096) times the
// accumulations (at most 2^31 − 1), the first pixel the image number.
::testing::AssertionResult ImageMatches(const int32_t* pixels, int32_t image, const Layout& layout);

class AndorSimulatorTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // Chooses the camera and initialises the library.
    void Open(uint32_t type);
    int32_t Status();
    // The call log's record `index` from the end (0: the newest).
    std::string CallFromEnd(size_t index = 0);

    static platform::DynamicLibrary* library_;
    static AndorLibrary sdk_;
};

}  // namespace zyra::test
