/*
 * Runs the Andor tests against a simulated library that is loaded once per suite and reset around
 * each test. The suite's set-up fills sim_ with the library's control functions, which the
 * per-test steps and the call-log readers then use. Each test gets its own sandbox, whose registry
 * names the simulator's folder, and sleeps are passed to the simulator's clock.
 */
#include "AndorFixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"

namespace zyra::test {

platform::DynamicLibrary* AndorFixture::library_ = nullptr;
AndorControl AndorFixture::sim_;

namespace {

// The device's clock for the sleep seam, which takes a plain function.
ZyraSimAndor_ClockAdvanceProc g_clockAdvance = nullptr;

void ClockSink(uint32_t milliseconds) {
    if (g_clockAdvance != nullptr) g_clockAdvance(milliseconds);
}

}  // namespace

void AndorFixture::SetUpTestSuite() {
    library_ = new platform::DynamicLibrary;
    ASSERT_TRUE(library_->Load(ANDOR_SIMULATOR_PATH));
// The name serves as both symbol suffix and member: ZYRA_FIND(Reset) looks up "ZyraSimAndor_Reset"
// and stores it in sim_.Reset.
#define ZYRA_FIND(name) ControlFind(*library_, "ZyraSimAndor_" #name, sim_.name);
    ZYRA_FIND(Reset)
    ZYRA_FIND(CameraSet)
    ZYRA_FIND(FailNext)
    ZYRA_FIND(FailNone)
    ZYRA_FIND(CallCount)
    ZYRA_FIND(CallCountNamed)
    ZYRA_FIND(CallGet)
    ZYRA_FIND(CallLogClear)
    ZYRA_FIND(ClockAdvance)
    ZYRA_FIND(ClockMilliseconds)
    ZYRA_FIND(ClockStepPerCall)
    ZYRA_FIND(AcquisitionFault)
    ZYRA_FIND(CircularBufferSet)
#undef ZYRA_FIND
}

void AndorFixture::TearDownTestSuite() {
    delete library_;
    library_ = nullptr;
}

std::string AndorFixture::SimulatorFolder() {
    return std::filesystem::path(ANDOR_SIMULATOR_PATH).parent_path().string();
}

void AndorFixture::SetUp() {
    sandbox_.Begin("zyra-andor-");
    dir_ = sandbox_.Folder();
    RegistryWrite(SimulatorFolder());
    sim_.Reset();
    // Set before the sink is installed, since ClockSink drops the milliseconds while this pointer
    // is null.
    g_clockAdvance = sim_.ClockAdvance;
    platform::SleepSinkSet(ClockSink);
    platform::MessageBoxSinkSet([](const wchar_t*, const wchar_t*, uint32_t, void*) {}, nullptr);
}

void AndorFixture::TearDown() {
    platform::SleepSinkSet(nullptr);
    platform::MessageBoxSinkSet(nullptr, nullptr);
    sim_.Reset();
    sandbox_.End();
}

// An empty andorPath leaves the driver key without its value; driverKey false leaves out the key
// itself.
void AndorFixture::RegistryWrite(const std::string& andorPath, bool driverKey) {
    sandbox_.DriverKeyWrite("Andor_Driver_Path", andorPath, driverKey);
}

// Passing a CallCount() taken earlier as `from` yields just the calls logged since; a `from` at or
// past the count yields an empty list.
std::vector<AndorCall> AndorFixture::Calls(size_t from) const {
    std::vector<AndorCall> calls;
    const size_t count = sim_.CallCount();
    for (size_t i = from; i < count; ++i) {
        char text[512];
        uint32_t thread = 0;
        if (sim_.CallGet(i, text, sizeof text, &thread, nullptr) < 0) break;
        calls.push_back({text, thread});
    }
    return calls;
}

std::vector<std::string> AndorFixture::CallsNamed(const std::string& entryPoint, size_t from) const {
    std::vector<std::string> texts;
    for (const AndorCall& call : Calls(from)) {
        // The bracket makes the match exact: "Get" compares four characters with "Get(", so
        // "GetX(" is not taken.
        if (call.text.compare(0, entryPoint.size() + 1, entryPoint + "(") == 0) texts.push_back(call.text);
    }
    return texts;
}

}  // namespace zyra::test
