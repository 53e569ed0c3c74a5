#pragma once
// The module as the host loads it. Every test gets a folder of its own with
// what the module reads from the environment: an empty registry, an
// application-data folder and the handle trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Host.h"
#include "TestSystem.h"

namespace module_test {

namespace fs = std::filesystem;
using zyra::zyrash::Argument;
using zyra::zyrash::Host;

inline constexpr const char* kDemoCamera = "MorvaneCorporationDemonstration";

using zyra::test::FileContents;
inline std::string FileText(const fs::path& path) { return FileContents(path); }

inline size_t Occurrences(const std::string& text, const std::string& piece) {
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
    return count;
}

class Sandbox {
public:
    Sandbox()
        : directory(zyra::test::TemporaryFolderMake(std::string("zyra_module_") + TestName() + "_")),
          registry(directory / "registry.reg"),
          config(directory / "config"),
          documents(directory / "documents"),
          trace(directory / "trace.txt") {
        fs::create_directories(config);
        fs::create_directories(documents);
    }
    ~Sandbox() {
        Unexport();
        registryStore_.reset();
        fs::remove_all(directory);
    }

    // For this process: set before the module is loaded, since the handle
    // registry opens its trace when it is first used.
    void Export() {
        registryStore_.emplace(directory);
        folders_.emplace(config, documents);
        for (const auto& [name, value] : Environment()) zyra::test::EnvironmentPut(name.c_str(), value->c_str());
    }
    void Unexport() {
        folders_.reset();
        for (const auto& entry : Environment()) zyra::test::EnvironmentPut(entry.first.c_str(), nullptr);
    }
    // What a program started for this test needs in its environment. The
    // registry and the user's folders are the system's own on Windows, where
    // Export points them into the sandbox.
    zyra::test::ProgramEnvironment Environment() const {
        zyra::test::ProgramEnvironment environment = {
            {"ZYRA_HANDLE_TRACE", trace.string()},
            // No document handler: nothing is opened on the desktop.
            {"ZYRA_OPEN_WITH", (directory / "no-handler").string()}};
#if !defined(_WIN32)
        environment.push_back({"ZYRA_REGISTRY", registry.string()});
        environment.push_back({"XDG_CONFIG_HOME", config.string()});
#endif
        return environment;
    }

    // Read as text: the module writes it as a text file, whose lines end in
    // CR LF on Windows.
    std::string Trace() const {
        std::ifstream file(trace);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    fs::path SettingsFile() const { return config / "Morvane" / "ZYRA" / "default.zyra"; }

    fs::path directory, registry, config, documents, trace;

private:
    static std::string TestName() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string(info->test_suite_name()) + "_" + info->name();
    }
    std::optional<zyra::test::RegistrySandbox> registryStore_;
    std::optional<zyra::test::UserFoldersSandbox> folders_;
};

inline Argument Num(double value) { return Argument::OfNumber(value); }
inline Argument Str(std::string text) { return Argument::OfText(std::move(text)); }
inline Argument Var(std::string name) { return Argument::OfName(std::move(name)); }

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox = std::make_unique<Sandbox>();
        sandbox->Export();
        Load();
    }
    void TearDown() override {
        Unload();
        sandbox.reset();
    }

    void Load(int32_t version = Host::kDefaultVersion) {
        Unload();
        host = std::make_unique<Host>(version);
        std::string problem;
        ASSERT_TRUE(host->LoadModule(ZYRA_MODULE, &problem)) << problem;
    }

    // The operation's host error.
    int32_t Call(const std::string& name, std::vector<Argument> arguments) {
        const auto* operation = host->FindOperation(name);
        EXPECT_NE(operation, nullptr) << name;
        if (operation == nullptr) return -1;
        std::string problem;
        return host->Call(*operation, arguments, &problem);
    }
    // With the variable status appended: the status it stored. A host error
    // fails the test.
    double Status(const std::string& name, std::vector<Argument> arguments) {
        host->Vars().SetNumber("status", -1);
        arguments.push_back(Var("status"));
        EXPECT_EQ(Call(name, std::move(arguments)), 0) << name;
        return host->Vars().Number("status");
    }

    double Value(const std::string& variable) const { return host->Vars().Number(variable); }
    std::string Text(const std::string& variable) const { return host->Vars().Text(variable); }
    bool Exists(const std::string& variable) const {
        return host->Vars().KindOf(variable) != zyra::zyrash::Variables::Kind::None;
    }

    // Sessions opened here are closed before the module goes, as a user's
    // procedures would close them: the module leaves that to its user.
    int32_t OpenSession() {
        EXPECT_EQ(Status("ZYRAOpen", {Var("zyra")}), 0);
        sessions_.push_back(static_cast<int32_t>(Value("zyra")));
        return sessions_.back();
    }
    void Unload() {
        for (int32_t session : sessions_) Call("ZYRAClose", {Num(session)});
        sessions_.clear();
        host.reset();
    }
    int32_t OpenCamera(int32_t session) {
        EXPECT_EQ(Status("ZYRACameraOpen", {Num(session), Str(kDemoCamera), Var("cam")}), 0);
        return static_cast<int32_t>(Value("cam"));
    }
    // A camera of a fresh session in state 1, 2 (a sequence of frames), 3 or 4.
    int32_t CameraIn(int state, int frames = 1) {
        const int32_t camera = OpenCamera(OpenSession());
        if (state >= 2) {
            EXPECT_EQ(Status("ZYRAAcquisitionBeginSequence", {Num(camera), Num(frames)}), 0);
        }
        if (state >= 3) {
            EXPECT_EQ(Status("ZYRAAcquisitionStart", {Num(camera)}), 0);
        }
        if (state >= 4) {
            EXPECT_EQ(Call("ZYRAAcquisitionStop", {Num(camera)}), 0);
        }
        return camera;
    }

    // The trace written after mark (Trace().size() taken before).
    std::string Trace() const { return sandbox->Trace(); }
    std::string TraceSince(size_t mark) const { return sandbox->Trace().substr(mark); }

    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<Host> host;

private:
    std::vector<int32_t> sessions_;
};

}  // namespace module_test
