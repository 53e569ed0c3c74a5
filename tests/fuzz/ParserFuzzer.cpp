// Feeds arbitrary bytes to the settings parser of a real session, as a
// document (wide text and encoded bytes) and as an open string, and stops
// when the session is left in a state no caller may see: a refused document
// with a camera or wrapper still held, a success holding more than its one
// camera, or a camera that is not open.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzText.h"
#include "camera/Camera.h"
#include "session/Parser.h"
#include "session/Session.h"
#include "platform/MessageBox.h"

namespace {

using zyra::Camera;
using zyra::Parser;
using zyra::Session;
using zyra::Status;

void Check(bool condition) {
    if (!condition) std::abort();
}

void Quiet(const wchar_t*, const wchar_t*, uint32_t, void*) {}

// What every open path promises.
void CheckOutcome(const Session& session, Status status, const Camera* camera) {
    if (status != zyra::STATUS_NO_ERROR) {
        Check(camera == nullptr);
        Check(session.CamerasHeld() == 0);
        Check(session.DriversHeld() == 0);
        return;
    }
    Check(session.CamerasHeld() == (camera != nullptr ? 1u : 0u));
    if (camera != nullptr) {
        Check(session.CameraHeld(0) == camera);
        Check(camera->State() == zyra::CAMERA_OPEN);
    }
    wchar_t text[Session::kDetailCapacity];
    session.GetStatusText(session.LastStatus(), text, Session::kDetailCapacity);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No vendor library recorded, and an application-data folder of our own
    // (an empty input restores from its default file, which is not there).
    std::string pattern = (std::filesystem::temp_directory_path() / "zyra-parser-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    const std::filesystem::path dir = pattern;
    const auto registry = (dir / "registry.reg").string();
    std::ofstream(registry) << "Windows Registry Editor Version 5.00\n";
    setenv("ZYRA_REGISTRY", registry.c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    zyra::platform::MessageBoxSinkSet(Quiet, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<wchar_t> text = FuzzWideText(data, size);

    {
        Session session(nullptr, nullptr);
        Camera* camera = nullptr;
        const Status status = session.CameraOpenFromDocument(text.data(), &camera);
        CheckOutcome(session, status, camera);
    }
    {
        Session session(nullptr, nullptr);
        Parser parser(&session, data, size);
        const bool parsed = parser.Parse();
        CheckOutcome(session, parsed ? zyra::STATUS_NO_ERROR : zyra::STATUS_INVALID_FORMAT, parser.CameraGet());
    }
    if (text.size() <= 300 && text[0] != 0) {
        Session session(nullptr, nullptr);
        Camera* camera = nullptr;
        const Status status = session.CameraOpenFromString(text.data(), &camera);
        CheckOutcome(session, status, camera);
        Check(status != zyra::STATUS_NO_ERROR || camera != nullptr);
    }
    return 0;
}
