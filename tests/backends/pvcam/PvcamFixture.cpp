/*
 * Loads the simulated PVCAM library once for a suite and rebuilds around each test what that test
 * may change: the sandbox, a Windows folder, the registry value and the simulator's state.
 * SetUpTestSuite fills the static table sim_, through which the other methods reach the simulator,
 * so it has to run before them. Open builds the driver first and the camera on top of it; Get,
 * Text, WaitForFrames and Read use camera_ without checking it and so need Open first.
 * WaitForFrames moves the simulator's clock itself instead of sleeping.
 */
#include "PvcamFixture.h"

#include <fstream>
#include <sstream>

#include "platform/MessageBox.h"
#include "platform/Registry.h"

namespace zyra::test {

platform::DynamicLibrary* PvcamFixture::library_ = nullptr;
PvcamControl PvcamFixture::sim_;

void PvcamFixture::SetUpTestSuite() {
    library_ = new platform::DynamicLibrary;
    ASSERT_TRUE(library_->Load(PVCAM_SIMULATOR_PATH));
// The one name serves twice: ZYRA_FIND(Reset) looks up "ZyraSimPvcam_Reset" and hands over
// sim_.Reset. A new control therefore needs a field in PvcamControl as well as a line here.
#define ZYRA_FIND(name) ControlFind(*library_, "ZyraSimPvcam_" #name, sim_.name);
    ZYRA_FIND(Reset)
    ZYRA_FIND(FailNext)
    ZYRA_FIND(FailNone)
    ZYRA_FIND(CallCount)
    ZYRA_FIND(CallCountNamed)
    ZYRA_FIND(CallGet)
    ZYRA_FIND(CallLogClear)
    ZYRA_FIND(ClockAdvance)
    ZYRA_FIND(CamerasSet)
    ZYRA_FIND(ChipNameSet)
    ZYRA_FIND(ParameterSet)
    ZYRA_FIND(ParameterEnumerate)
    ZYRA_FIND(VersionSet)
    ZYRA_FIND(ReadoutFault)
#undef ZYRA_FIND
}

void PvcamFixture::TearDownTestSuite() {
    delete library_;
    library_ = nullptr;
}

std::string PvcamFixture::SimulatorFolder() {
    return std::filesystem::path(PVCAM_SIMULATOR_PATH).parent_path().string();
}

void PvcamFixture::SetUp() {
    sandbox_.Begin("zyra-pvcam-");
    dir_ = sandbox_.Folder();
    // IniWrite opens its file in this folder, and an ofstream does not create missing directories.
    std::filesystem::create_directory(dir_ / "windows");
    windows_.emplace("ZYRA_WINDOWS_DIR", dir_ / "windows");
    RegistryWrite(SimulatorFolder());
    sim_.Reset();
    platform::MessageBoxSinkSet([](const wchar_t*, const wchar_t*, uint32_t, void*) {}, nullptr);
}

void PvcamFixture::TearDown() {
    // The camera was built on driver_.get(), so it is closed and deleted before the driver goes.
    if (camera_ != nullptr) {
        camera_->CameraClose();
        delete camera_;
        camera_ = nullptr;
    }
    driver_.reset();
    platform::MessageBoxSinkSet(nullptr, nullptr);
    sim_.Reset();
    windows_.reset();
    sandbox_.End();
}

void PvcamFixture::RegistryWrite(const std::string& folder) { sandbox_.DriverKeyWrite("Roper_Driver_Path", folder); }

void PvcamFixture::IniWrite(const std::string& text) { std::ofstream(dir_ / "windows" / "PVCAM.ini") << text; }

std::vector<std::string> PvcamFixture::Calls(size_t from) const {
    std::vector<std::string> calls;
    const size_t count = sim_.CallCount();
    for (size_t i = from; i < count; ++i) {
        char text[1024];
        if (sim_.CallGet(i, text, sizeof text, nullptr, nullptr) < 0) break;
        calls.emplace_back(text);
    }
    return calls;
}

std::vector<std::string> PvcamFixture::CallsNamed(const std::string& entryPoint, size_t from) const {
    std::vector<std::string> texts;
    for (const std::string& call : Calls(from)) {
        // The parenthesis is part of the comparison, so "abc" finds "abc(1)" but not "abcd(1)".
        if (call.compare(0, entryPoint.size() + 1, entryPoint + "(") == 0) texts.push_back(call);
    }
    return texts;
}

void PvcamFixture::Open(const char* name) {
    // A driver that is already there is kept, so a test can prepare its own before it calls Open.
    if (!driver_) {
        driver_ = std::make_unique<DriverRoperPVCAM>(&resources_);
        ASSERT_TRUE(driver_->Open());
    }
    std::wstring wide(name, name + std::strlen(name));
    camera_ = new CameraRoperPVCAM(&resources_, driver_.get(), wide.c_str());
    ASSERT_EQ(camera_->CameraOpen(), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
}

std::string PvcamFixture::Text(Status status) {
    wchar_t text[1024];
    camera_->GetStatusText(status, text, 1024);
    std::string narrow;
    for (const wchar_t* c = text; *c; ++c) narrow += static_cast<char>(*c);
    return narrow;
}

std::wstring PvcamFixture::Get(const wchar_t* tag, const wchar_t* input) {
    wchar_t value[2048];
    // The buffer carries the input in and the answer out. wcsncpy writes no terminator when it
    // fills its limit, hence the explicit zero. A failing status 14 comes back as "<14>".
    std::wcsncpy(value, input, 2047);
    value[2047] = 0;
    const Status status = camera_->SettingGet(tag, value, 2048);
    return status == STATUS_NO_ERROR ? std::wstring(value) : L"<" + std::to_wstring(status) + L">";
}

int PvcamFixture::WaitForFrames(uint32_t limit, uint32_t step) {
    // The step must be above zero or the loop cannot end. With the defaults it polls at 0, 10, 20
    // and so on up to 60000; 0 means that time ran out, -1 that a poll failed.
    for (uint32_t waited = 0; waited <= limit; waited += step) {
        int frames = 0;
        if (camera_->AcquisitionFramesAvailable(&frames) != STATUS_NO_ERROR) return -1;
        if (frames > 0) return frames;
        sim_.ClockAdvance(step);
    }
    return 0;
}

std::vector<uint16_t> PvcamFixture::Read(int frames, int* copied, Status* status, int* width, int* height) {
    int bytes = 0, x = 0, y = 0;
    *copied = 0;
    *status = camera_->AcquisitionGetSize(0, &bytes, &x, &y);
    if (*status != STATUS_NO_ERROR) return {};
    if (width != nullptr) *width = x;
    if (height != nullptr) *height = y;
    // Pattern stays below 4096 for all but a frame's first pixel, so a pixel still holding 0xBEEF
    // (48879) there was not written.
    std::vector<uint16_t> pixels(static_cast<size_t>(x) * y * frames, 0xBEEF);
    uint32_t elapsed = 0;
    *status = camera_->AcquisitionGetFrames(frames, 0, pixels.data(), &elapsed, copied);
    // Cuts the buffer to what was delivered: two of three 16 x 8 frames leave 256 pixels, and a
    // negative count leaves none.
    pixels.resize(static_cast<size_t>(x) * y * std::max(0, *copied));
    return pixels;
}

}  // namespace zyra::test
