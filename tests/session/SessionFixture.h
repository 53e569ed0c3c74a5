#pragma once
// Each test gets a folder of its own: an empty registry (no vendor library is
// recorded anywhere), an application-data folder, a document handler that
// records what it was asked to open, and the message boxes it would show.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "camera/Camera.h"
#include "session/Session.h"
#include "session/SessionDialogs.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "TestSystem.h"

namespace zyra::test {

// A family's load-failure text as a wrapper leaves it: the family's own text,
// then, where the wrapper adds it, a space and the loader's reason (which
// differs between systems).
inline ::testing::AssertionResult FamilyText(const std::wstring& actual, const std::wstring& expected) {
    if (actual == expected || actual.rfind(expected + L" ", 0) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "'" << std::string(actual.begin(), actual.end()) << "' is not '"
                                         << std::string(expected.begin(), expected.end()) << "'";
}

class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TemporaryFolderMake("zyra-session-");
        registry_.emplace(dir_);
        platform::RegistryStoreSet(nullptr);
        appData_ = dir_ / "appdata";
        std::filesystem::create_directories(appData_);
        folders_.emplace(appData_, dir_ / "documents");
        // A handler that is not there: the report's path goes to the message box.
        handler_.emplace("ZYRA_OPEN_WITH", dir_ / "no-handler");
        // No video nodes, whatever the machine has: the camcorders' count is the same everywhere.
        videoDevices_.emplace("ZYRA_VIDEO_DEVICES", dir_ / "no-video");
        platform::MessageBoxSinkSet(&SessionFixture::Sink, this);
        session_ = new Session(nullptr, nullptr);
        ASSERT_NE(session_, nullptr);
    }
    void TearDown() override {
        delete session_;
        platform::MessageBoxSinkSet(nullptr, nullptr);
        handler_.reset();
        videoDevices_.reset();
        folders_.reset();
        registry_.reset();
        std::filesystem::remove_all(dir_);
    }

    static void Sink(const wchar_t* text, const wchar_t* caption, uint32_t, void* context) {
        static_cast<SessionFixture*>(context)->boxes_.push_back(std::wstring(caption) + L": " + text);
    }

    // The registry: the export header and these sections.
    void RegistryStore(const std::string& sections) { registry_->Store(sections); }

    std::filesystem::path SettingsFolder() const { return appData_ / "Morvane" / "ZYRA"; }
    std::filesystem::path SettingsFilePath() const { return SettingsFolder() / "default.zyra"; }
    void SettingsFileWrite(const std::string& bytes) {
        std::filesystem::create_directories(SettingsFolder());
        std::ofstream(SettingsFilePath(), std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string FileText(const std::filesystem::path& path) { return FileContents(path); }

    // Cameras of the session that are still open.
    size_t OpenCameras() const {
        size_t open = 0;
        for (size_t i = 0; i < session_->CamerasHeld(); ++i) {
            if (session_->CameraHeld(i)->State() != CAMERA_CLOSED) ++open;
        }
        return open;
    }

    std::wstring StatusText(Status code) const {
        wchar_t text[520];
        session_->GetStatusText(code, text, 520);
        return text;
    }

    std::filesystem::path dir_;
    std::filesystem::path appData_;
    std::optional<RegistrySandbox> registry_;
    std::optional<UserFoldersSandbox> folders_;
    std::optional<EnvironmentSet> handler_;
    std::optional<EnvironmentSet> videoDevices_;
    std::vector<std::wstring> boxes_;
    Session* session_ = nullptr;
};

// Dialogs that close the way a test chooses.
class ScriptedDialogs : public SessionDialogs {
public:
    uint32_t CameraSelectorRun(Session& session, int* closingControl) override {
        ++runs;
        if (error != 0) return error;
        int count = 0;
        session.CameraCount(&count);
        if (closing == kControlOk) session.ChosenCameraSet(choice.c_str());
        *closingControl = closing;
        return 0;
    }
    uint32_t ControllerSelectorRun(Session& session, int* closingControl) override {
        ++runs;
        if (error != 0) return error;
        if (closing == kControlOk) session.ControllerDefaultsSet(L"a.bin", L"", L"a.str", 57600);
        *closingControl = closing;
        return 0;
    }

    uint32_t error = 0;
    int closing = kControlCancel;
    std::wstring choice;
    int runs = 0;
};

}  // namespace zyra::test
