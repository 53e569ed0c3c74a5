/*
 * Runs the DVC tests against a simulated library that is loaded once per suite and steered through
 * the function pointers in sim_. Each test gets a reset simulator, a sandbox whose driver key
 * points at the simulator's folder, and at most one session at a time, made on first use. Tests
 * act through that session and its cameras, then read the simulator's call log to see what reached
 * the library. TraceCapture stands apart: it collects trace records on a thread of its own until a
 * test's condition holds.
 */
#include "DVCFixture.h"

#include <sstream>

#include "camera/Camera.h"
#include "platform/MessageBox.h"
#include "session/Session.h"
#include "platform/Registry.h"

namespace zyra::test {

// Shared by the tests of a suite. The pointers in sim_ are usable only while library_ stays
// loaded.
platform::DynamicLibrary* DVCFixture::library_ = nullptr;
DVCControl DVCFixture::sim_;

void DVCFixture::SetUpTestSuite() {
    library_ = new platform::DynamicLibrary;
    ASSERT_TRUE(library_->Load(DVC_SIMULATOR_PATH));
// ZYRA_FIND(Reset) looks up "ZyraSimDVC_Reset" and stores it in sim_.Reset, so export and member
// must share their name.
#define ZYRA_FIND(name) ControlFind(*library_, "ZyraSimDVC_" #name, sim_.name);
    ZYRA_FIND(Reset)
    ZYRA_FIND(FailNext)
    ZYRA_FIND(FailNone)
    ZYRA_FIND(CallCount)
    ZYRA_FIND(CallCountNamed)
    ZYRA_FIND(CallGet)
    ZYRA_FIND(CallLogClear)
    ZYRA_FIND(ClockAdvance)
    ZYRA_FIND(CamerasSet)
    ZYRA_FIND(NameUnterminated)
    ZYRA_FIND(FramesDeliver)
    ZYRA_FIND(FramesWaitDue)
    ZYRA_FIND(FreeRun)
    ZYRA_FIND(TriggerPulse)
    ZYRA_FIND(FrameNumberGap)
    ZYRA_FIND(FrameSizeWrong)
    ZYRA_FIND(CallbackLate)
    ZYRA_FIND(FramesDelivered)
#undef ZYRA_FIND
}

void DVCFixture::TearDownTestSuite() {
    delete library_;
    library_ = nullptr;
}

std::string DVCFixture::SimulatorFolder() {
    return std::filesystem::path(DVC_SIMULATOR_PATH).parent_path().string();
}

void DVCFixture::SetUp() {
    // The sandbox comes first, because RegistryWrite writes into it.
    sandbox_.Begin("zyra-dvc-");
    dir_ = sandbox_.Folder();
    RegistryWrite(SimulatorFolder());
    sim_.Reset();
    // Swallows message boxes, which would otherwise halt an unattended run.
    platform::MessageBoxSinkSet([](const wchar_t*, const wchar_t*, uint32_t, void*) {}, nullptr);
}

void DVCFixture::TearDown() {
    // The session goes first, while the simulator and the sandbox it uses are still in place.
    delete session_;
    session_ = nullptr;
    platform::MessageBoxSinkSet(nullptr, nullptr);
    sim_.Reset();
    sandbox_.End();
}

void DVCFixture::RegistryWrite(const std::string& dvcPath) { sandbox_.DriverKeyWrite("DVC_Driver_Path", dvcPath); }

Session& DVCFixture::SessionMake() {
    // Made late so that a test can call Cameras first.
    if (session_ == nullptr) session_ = new Session(nullptr, nullptr);
    return *session_;
}

Camera* DVCFixture::Open(const wchar_t* name, Status* status) {
    Camera* camera = nullptr;
    const Status opened = SessionMake().CameraOpenFromString(name, &camera);
    if (status != nullptr) *status = opened;
    return opened == STATUS_NO_ERROR ? camera : nullptr;
}

std::string Text8(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text) narrow += c < 128 ? static_cast<char>(c) : '?';
    return narrow;
}

std::string Explained(Camera& camera, Status status) {
    wchar_t text[1024] = {};
    camera.GetStatusText(status, text, 1024);
    wchar_t detail[256] = {};
    camera.DriverMessageGet(detail, 256);
    return Text8(text) + " / " + Text8(detail);
}

void DVCFixture::Cameras(std::vector<int32_t> models) {
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(sim_.CamerasSet(models.data(), static_cast<uint32_t>(models.size())), 0);
}

std::vector<DVCCall> DVCFixture::Calls(size_t from) const {
    std::vector<DVCCall> calls;
    const size_t count = sim_.CallCount();
    for (size_t i = from; i < count; ++i) {
        char text[512];
        uint32_t thread = 0;
        if (sim_.CallGet(i, text, sizeof text, &thread, nullptr) < 0) break;
        calls.push_back({text, thread});
    }
    return calls;
}

std::vector<std::string> DVCFixture::CallsNamed(const std::string& entryPoint, size_t from) const {
    std::vector<std::string> texts;
    for (const DVCCall& call : Calls(from)) {
        // The bracket is part of the comparison, so "dvcSetRoi" cannot match a longer name that
        // begins the same way.
        if (call.text.compare(0, entryPoint.size() + 1, entryPoint + "(") == 0) texts.push_back(call.text);
    }
    return texts;
}

bool TraceCapture::Start() {
    if (!listener_.Start()) return false;
    reader_ = std::thread([this] {
        while (!stop_) {
            // The short wait lets the loop look at stop_ even when no record arrives.
            if (listener_.Next(10) != CaptureListener::Result::Message) continue;
            Record r;
            std::memcpy(&r.size, listener_.Record(), 4);
            std::memcpy(&r.source, listener_.Record() + 8, 4);
            std::memcpy(&r.call, listener_.Record() + 12, 4);
            std::memcpy(&r.result, listener_.Record() + 24, 4);
            r.bytes.assign(listener_.Record(), listener_.Record() + listener_.Held());
            std::lock_guard<std::mutex> lock(mutex_);
            records_.push_back(std::move(r));
            arrived_.notify_all();
        }
    });
    return true;
}

void TraceCapture::Stop() {
    stop_ = true;
    // Joined before the listener stops, so the reader never uses a stopped listener.
    if (reader_.joinable()) reader_.join();
    listener_.Stop();
}

std::vector<TraceCapture::Record> TraceCapture::WaitUntil(
    const std::function<bool(const std::vector<Record>&)>& done) {
    std::unique_lock<std::mutex> lock(mutex_);
    // After ten seconds the records so far are returned even if done is still false, so callers
    // must check them.
    arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return done(records_); });
    return records_;
}

}  // namespace zyra::test
