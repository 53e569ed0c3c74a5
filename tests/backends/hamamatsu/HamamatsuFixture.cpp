#include "HamamatsuFixture.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"

namespace zyra::test {

platform::DynamicLibrary* HamamatsuFixture::library_ = nullptr;
DcamControl HamamatsuFixture::sim_;

void HamamatsuFixture::SetUpTestSuite() {
    library_ = new platform::DynamicLibrary;
    ASSERT_TRUE(library_->Load(DCAM_SIMULATOR_PATH));
#define ZYRA_FIND(name) ControlFind(*library_, "ZyraSimDcam_" #name, sim_.name);
    ZYRA_FIND(Reset)
    ZYRA_FIND(CamerasSet)
    ZYRA_FIND(CameraState)
    ZYRA_FIND(TriggerPulse)
    ZYRA_FIND(FailNext)
    ZYRA_FIND(FailNone)
    ZYRA_FIND(CallCount)
    ZYRA_FIND(CallCountNamed)
    ZYRA_FIND(CallGet)
    ZYRA_FIND(CallLogClear)
    ZYRA_FIND(ClockAdvance)
#undef ZYRA_FIND
}

void HamamatsuFixture::TearDownTestSuite() {
    delete library_;
    library_ = nullptr;
}

std::string HamamatsuFixture::SimulatorFolder() {
    return std::filesystem::path(DCAM_SIMULATOR_PATH).parent_path().string();
}

void HamamatsuFixture::SetUp() {
    sandbox_.Begin("zyra-dcam-");
    dir_ = sandbox_.Folder();
    RegistryWrite(SimulatorFolder());
    sim_.Reset();
    platform::MessageBoxSinkSet([](const wchar_t*, const wchar_t*, uint32_t, void*) {}, nullptr);
}

void HamamatsuFixture::TearDown() {
    platform::MessageBoxSinkSet(nullptr, nullptr);
    sim_.Reset();
    sandbox_.End();
}

void HamamatsuFixture::RegistryWrite(const std::string& folder) {
    sandbox_.DriverKeyWrite("Hamamatsu_Driver_Path", folder);
}

void HamamatsuFixture::Models(std::initializer_list<int32_t> models) {
    ASSERT_EQ(sim_.CamerasSet(models.begin(), static_cast<uint32_t>(models.size())), 0);
}

std::vector<std::string> HamamatsuFixture::Calls(const std::string& entryPoint, size_t from) const {
    std::vector<std::string> texts;
    const size_t count = sim_.CallCount();
    for (size_t i = from; i < count; ++i) {
        char text[512];
        if (sim_.CallGet(i, text, sizeof text, nullptr, nullptr) < 0) break;
        const std::string call = text;
        if (entryPoint.empty() || call.compare(0, entryPoint.size() + 1, entryPoint + "(") == 0) texts.push_back(call);
    }
    return texts;
}

}  // namespace zyra::test
