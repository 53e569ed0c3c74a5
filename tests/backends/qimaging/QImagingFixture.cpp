/*
 * Gives tests a simulated QImaging camera library whose clock, faults and call log they control.
 * The library is loaded once per suite and its control entry points are bound into sim_; both are
 * static, so a reset at both ends of a test keeps one test's state out of the next. SetUp points
 * the registry at the simulator's folder and routes sleeps to the simulated clock. Camera() then
 * builds the driver on first use and opens a camera on it, which FramesWait and FramesRead work
 * on. Teardown goes from the camera to the driver to the simulator.
 */
#include "QImagingFixture.h"

#include <sstream>

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"

namespace zyra::test {

platform::DynamicLibrary* QImagingFixture::library_ = nullptr;
QCamControl QImagingFixture::sim_;

namespace {

// ClockSink is a plain function with no context argument, so the entry point it forwards to has to
// sit at file level.
ZyraSimQCam_ClockAdvanceProc g_clockAdvance = nullptr;

void ClockSink(uint32_t milliseconds) {
    if (g_clockAdvance != nullptr) g_clockAdvance(milliseconds);
}

std::string Narrow(const wchar_t* text) {
    std::string narrow;
    // Characters from 128 up become '?', one for one, so the text stays plain ASCII for test
    // output.
    for (const wchar_t* c = text; *c; ++c) narrow += static_cast<char>(*c < 128 ? *c : '?');
    return narrow;
}

}  // namespace

void QImagingFixture::SetUpTestSuite() {
    library_ = new platform::DynamicLibrary;
    ASSERT_TRUE(library_->Load(QIMAGING_SIMULATOR_PATH));
// One word gives both the exported name and the field: ZYRA_FIND(Reset) looks up
// "ZyraSimQCam_Reset" for sim_.Reset.
#define ZYRA_FIND(name) ControlFind(*library_, "ZyraSimQCam_" #name, sim_.name);
    ZYRA_FIND(Reset)
    ZYRA_FIND(FailNext)
    ZYRA_FIND(FailNone)
    ZYRA_FIND(CallCount)
    ZYRA_FIND(CallCountNamed)
    ZYRA_FIND(CallGet)
    ZYRA_FIND(CallLogClear)
    ZYRA_FIND(ClockAdvance)
    ZYRA_FIND(CamerasSet)
    ZYRA_FIND(FrameFault)
    ZYRA_FIND(CallbackHold)
    ZYRA_FIND(CallbackHeld)
    ZYRA_FIND(CallbackRelease)
    ZYRA_FIND(CallbackThread)
    ZYRA_FIND(FramesCompleted)
#undef ZYRA_FIND
}

void QImagingFixture::TearDownTestSuite() {
    // Reset is still null when the load failed, because the assertion leaves SetUpTestSuite before
    // the lookups. The call has to come before the delete, since the pointer leads into the
    // library.
    if (sim_.Reset != nullptr) sim_.Reset();
    delete library_;
    library_ = nullptr;
}

std::string QImagingFixture::SimulatorFolder() {
    return std::filesystem::path(QIMAGING_SIMULATOR_PATH).parent_path().string();
}

void QImagingFixture::SetUp() {
    sandbox_.Begin("zyra-qimaging-");
    dir_ = sandbox_.Folder();
    RegistryWrite(SimulatorFolder());
    sim_.Reset();
    g_clockAdvance = sim_.ClockAdvance;
    platform::SleepSinkSet(ClockSink);
    platform::MessageBoxSinkSet([](const wchar_t*, const wchar_t*, uint32_t, void*) {}, nullptr);
}

void QImagingFixture::TearDown() {
    // The camera was built on driver_.get(), so it is closed and deleted before the driver goes.
    if (camera_ != nullptr) {
        camera_->CameraClose();
        delete camera_;
        camera_ = nullptr;
    }
    driver_.reset();
    platform::SleepSinkSet(nullptr);
    platform::MessageBoxSinkSet(nullptr, nullptr);
    sim_.Reset();
    sandbox_.End();
}

void QImagingFixture::RegistryWrite(const std::string& path) { sandbox_.DriverKeyWrite("QImaging_Driver_Path", path); }

std::vector<QCamCall> QImagingFixture::Calls(size_t from) const {
    std::vector<QCamCall> calls;
    const size_t count = sim_.CallCount();
    for (size_t i = from; i < count; ++i) {
        char text[1024];
        uint32_t thread = 0;
        if (sim_.CallGet(i, text, sizeof text, &thread, nullptr) < 0) break;
        calls.push_back({text, thread});
    }
    return calls;
}

std::vector<std::string> QImagingFixture::CallsNamed(const std::string& entryPoint, size_t from) const {
    std::vector<std::string> texts;
    for (const QCamCall& call : Calls(from)) {
        // The parenthesis is part of the comparison, so an entry point whose name merely begins
        // with the wanted one does not match.
        if (call.text.compare(0, entryPoint.size() + 1, entryPoint + "(") == 0) texts.push_back(call.text);
    }
    return texts;
}

CameraQImaging& QImagingFixture::Camera(uint32_t identifier) {
    if (driver_ == nullptr) {
        driver_ = std::make_unique<DriverQImaging>(&resources_);
        EXPECT_TRUE(driver_->Open()) << Message();
    }
    camera_ = new CameraQImaging(&resources_, driver_.get(), std::to_wstring(identifier).c_str());
    const Status status = camera_->CameraOpen();
    EXPECT_EQ(status, STATUS_NO_ERROR) << Text(status);
    if (status == STATUS_NO_ERROR) driver_->ReferenceIncrement();
    return *camera_;
}

std::string QImagingFixture::Text(Status status) {
    wchar_t text[1024];
    camera_->GetStatusText(status, text, 1024);
    return Narrow(text);
}

std::string QImagingFixture::Message() const {
    wchar_t text[Driver::kStatusTextCapacity];
    driver_->MessageGet(text, Driver::kStatusTextCapacity);
    return Narrow(text);
}

int QImagingFixture::FramesWait(uint32_t limit, uint32_t step) {
    int frames = 0;
    // Polls before it advances: the defaults give 401 polls, at 0, 50 and so on up to 20000 ms of
    // simulated time. A step of 0 would never end.
    for (uint32_t waited = 0; waited <= limit; waited += step) {
        const Status status = camera_->AcquisitionFramesAvailable(&frames);
        if (status != STATUS_NO_ERROR || frames > 0) return frames;
        sim_.ClockAdvance(step);
    }
    return frames;
}

std::vector<int> QImagingFixture::FramesRead(int frames, Status* status) {
    std::vector<int> first;
    int bytes = 0, x = 0, y = 0;
    *status = camera_->AcquisitionGetSize(0, &bytes, &x, &y);
    if (*status != STATUS_NO_ERROR || frames <= 0) return first;
    std::vector<uint16_t> buffer(static_cast<size_t>(bytes / 2) * static_cast<size_t>(frames));
    uint32_t elapsed = 0;
    int copied = 0;
    *status = camera_->AcquisitionGetFrames(frames, 0, buffer.data(), &elapsed, &copied);
    // A frame takes bytes / 2 elements of 16 bits, so at 256 bytes frame 2 starts at element 256.
    // Looping to copied keeps unfilled frames out of the result.
    for (int i = 0; i < copied; ++i) first.push_back(buffer[static_cast<size_t>(i) * static_cast<size_t>(bytes / 2)]);
    return first;
}

}  // namespace zyra::test
