#include "PcoCameraFixture.h"

#include <chrono>
#include <sstream>
#include <thread>

#include "platform/MessageBox.h"
#include "platform/Registry.h"

namespace zyra::test {

platform::DynamicLibrary* PcoCameraFixture::library_ = nullptr;
Sc2Control PcoCameraFixture::sim_;

void PcoCameraFixture::SetUpTestSuite() {
    library_ = new platform::DynamicLibrary;
    ASSERT_TRUE(library_->Load(SC2_SIMULATOR_PATH));
#define ZYRA_FIND(name) ControlFind(*library_, "ZyraSimSC2_" #name, sim_.name);
    ZYRA_FIND(Reset)
    ZYRA_FIND(FailNext)
    ZYRA_FIND(FailNone)
    ZYRA_FIND(CallCount)
    ZYRA_FIND(CallCountNamed)
    ZYRA_FIND(CallGet)
    ZYRA_FIND(ClockAdvance)
    ZYRA_FIND(CamerasSet)
    ZYRA_FIND(Trigger)
    ZYRA_FIND(ImagesWritten)
    ZYRA_FIND(BufferAwaited)
#undef ZYRA_FIND
}

void PcoCameraFixture::TearDownTestSuite() {
    delete library_;
    library_ = nullptr;
}

std::string PcoCameraFixture::SimulatorFolder() {
    return std::filesystem::path(SC2_SIMULATOR_PATH).parent_path().string();
}

void PcoCameraFixture::SetUp() {
    sandbox_.Begin("zyra-pcocamera-");
    dir_ = sandbox_.Folder();
    RegistryWrite(SimulatorFolder());
    sim_.Reset();
    platform::MessageBoxSinkSet([](const wchar_t*, const wchar_t*, uint32_t, void*) {}, nullptr);
}

void PcoCameraFixture::TearDown() {
    platform::MessageBoxSinkSet(nullptr, nullptr);
    sim_.Reset();
    sandbox_.End();
}

void PcoCameraFixture::RegistryWrite(const std::string& folder) { sandbox_.DriverKeyWrite("CookePCO_Camera_Driver_Path", folder); }

std::vector<Sc2Call> PcoCameraFixture::Calls(size_t from) const {
    std::vector<Sc2Call> calls;
    const size_t count = sim_.CallCount();
    for (size_t i = from; i < count; ++i) {
        char text[512];
        uint32_t thread = 0;
        if (sim_.CallGet(i, text, sizeof text, &thread, nullptr) < 0) break;
        calls.push_back({text, thread});
    }
    return calls;
}

std::vector<std::string> PcoCameraFixture::CallsNamed(const std::string& entryPoint, size_t from) const {
    std::vector<std::string> texts;
    for (const Sc2Call& call : Calls(from)) {
        if (call.text.compare(0, entryPoint.size() + 1, entryPoint + "(") == 0) texts.push_back(call.text);
    }
    return texts;
}

bool PcoCameraFixture::Eventually(const std::function<bool()>& done) {
    // Not a sleep: the other thread's progress is what is waited for.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace zyra::test
