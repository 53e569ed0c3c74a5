/*
 * Loads the simulated grabber library once per suite and resolves its control functions into a
 * shared table, through which the tests steer and inspect the device. Each test starts with a
 * registry entry pointing at the simulator's folder and a reset device, and ends by checking that
 * no configuration record or grabber handle is left. Open builds the wrapper and then the camera
 * on it, so they are torn down in reverse. Calls and Commands read the library's call log back as
 * text.
 */
#include "SciMeasureFixture.h"

#include <sstream>

#include "platform/Registry.h"

namespace zyra::test {

platform::DynamicLibrary* SciMeasureFixture::library_ = nullptr;
EdtControl SciMeasureFixture::sim_;

void SciMeasureFixture::SetUpTestSuite() {
    library_ = new platform::DynamicLibrary;
    ASSERT_TRUE(library_->Load(EDT_SIMULATOR_PATH));
// The control name is pasted into the exported symbol and also picks the table's field, so each
// name must exist in both places.
#define ZYRA_FIND(name) ControlFind(*library_, "ZyraSimEdt_" #name, sim_.name);
    ZYRA_FIND(Reset)
    ZYRA_FIND(FailNext)
    ZYRA_FIND(CallCount)
    ZYRA_FIND(CallGet)
    ZYRA_FIND(CallLogClear)
    ZYRA_FIND(ClockAdvance)
    ZYRA_FIND(UnitsSet)
    ZYRA_FIND(HeadSet)
    ZYRA_FIND(ProgramSet)
    ZYRA_FIND(SerialAnswer)
    ZYRA_FIND(SerialFault)
    ZYRA_FIND(ErrnoSet)
    ZYRA_FIND(HeadValue)
    ZYRA_FIND(GrabberValue)
    ZYRA_FIND(ConfigurationsOutstanding)
#undef ZYRA_FIND
}

void SciMeasureFixture::TearDownTestSuite() {
    delete library_;
    library_ = nullptr;
}

void SciMeasureFixture::SetUp() {
    sandbox_.Begin("zyra-scimeasure-");
    dir_ = sandbox_.Folder();
    // The test's own trace pipe and user folders: no capture tool or settings file of the user's.
    RegistryWrite(SimulatorFolder());
    sim_.Reset();
}

void SciMeasureFixture::TearDown() {
    // The camera holds a bare pointer to the wrapper, so it goes first. The leak checks follow
    // once both are gone, and before the reset that would clear the evidence.
    camera_.reset();
    driver_.reset();
    EXPECT_EQ(sim_.ConfigurationsOutstanding(), 0) << "configuration records left";
    EXPECT_EQ(sim_.GrabberValue(0, "handles"), 0) << "grabber handles left open";
    sim_.Reset();
    sandbox_.End();
}

std::string SciMeasureFixture::SimulatorFolder() {
    return std::filesystem::path(EDT_SIMULATOR_PATH).parent_path().string();
}

void SciMeasureFixture::RegistryWrite(const std::string& folder) { sandbox_.DriverKeyWrite("EDT_PDV_Driver_Path", folder); }

Status SciMeasureFixture::Open() {
    // A wrapper already in place is kept, which lets a test put in the tracing variant before it
    // calls Open.
    if (!driver_) {
        driver_ = std::make_unique<DriverSciMeasure>(&resources_);
        if (!driver_->Open()) return STATUS_DRIVER_ACCESS_FAILED;
    }
    camera_ = std::make_unique<CameraSciMeasureLittleJoe>(&resources_, driver_.get(), L"0");
    const Status status = camera_->CameraOpen();
    // Only an opened camera counts as a reference on the wrapper.
    if (status == STATUS_NO_ERROR) driver_->ReferenceIncrement();
    return status;
}

std::string SciMeasureFixture::Text(Status status) {
    wchar_t text[600];
    camera_->GetStatusText(status, text, 600);
    std::string narrow;
    for (const wchar_t* c = text; *c != 0; ++c) narrow += static_cast<char>(*c);
    return narrow;
}

std::vector<std::string> SciMeasureFixture::Calls(size_t from) const {
    std::vector<std::string> calls;
    for (size_t i = from, count = sim_.CallCount(); i < count; ++i) {
        char text[1024];
        if (sim_.CallGet(i, text, sizeof text, nullptr, nullptr) < 0) break;
        calls.emplace_back(text);
    }
    return calls;
}

std::vector<std::string> SciMeasureFixture::Commands(size_t from) const {
    std::vector<std::string> commands;
    for (const std::string& call : Calls(from)) {
        // Searching backwards from position 0 matches only at the start, so this passes over every
        // call but the serial ones.
        if (call.rfind("pdv_serial_command(", 0) != 0) continue;
        // First and last quote bound the command, so quotes inside it stay part of it.
        const size_t open = call.find('"'), close = call.rfind('"');
        commands.push_back(call.substr(open + 1, close - open - 1));
    }
    return commands;
}

}  // namespace zyra::test
