#pragma once
// Each test gets its own registry naming the simulated Sensicam library's
// folder and a freshly reset board on the device's manual clock. The fixture
// keeps a handle of its own on the library, so the device outlives every
// wrapper.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "SensicamSimulatorControl.h"
#include "TestSystem.h"
#include "platform/DynamicLibrary.h"
#include "platform/Registry.h"

namespace zyra::test {

struct SensicamControl {
#define ZYRA_SIM_CONTROL_FIELD(name) ZyraSimSensicam_##name##Proc name = nullptr;
    ZYRA_SIM_CONTROL_FIELD(Reset)
    ZYRA_SIM_CONTROL_FIELD(FailNext)
    ZYRA_SIM_CONTROL_FIELD(FailNone)
    ZYRA_SIM_CONTROL_FIELD(CallCount)
    ZYRA_SIM_CONTROL_FIELD(CallGet)
    ZYRA_SIM_CONTROL_FIELD(ClockAdvance)
    ZYRA_SIM_CONTROL_FIELD(BoardsSet)
    ZYRA_SIM_CONTROL_FIELD(BoardSet)
#undef ZYRA_SIM_CONTROL_FIELD
};

class SensicamFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        library_ = new platform::DynamicLibrary;
        ASSERT_TRUE(library_->Load(SENSICAM_SIMULATOR_PATH));
#define ZYRA_FIND(name)                                                                                  \
    sim_.name = reinterpret_cast<decltype(sim_.name)>(library_->Find("ZyraSimSensicam_" #name)); \
    ASSERT_NE(sim_.name, nullptr) << #name;
        ZYRA_FIND(Reset)
        ZYRA_FIND(FailNext)
        ZYRA_FIND(FailNone)
        ZYRA_FIND(CallCount)
        ZYRA_FIND(CallGet)
        ZYRA_FIND(ClockAdvance)
        ZYRA_FIND(BoardsSet)
        ZYRA_FIND(BoardSet)
#undef ZYRA_FIND
    }
    static void TearDownTestSuite() {
        delete library_;
        library_ = nullptr;
    }
    void SetUp() override {
        dir_ = TemporaryFolderMake("zyra-sensicam-");
        registry_.emplace(dir_);
        platform::RegistryStoreSet(nullptr);
        runtime_.emplace("XDG_RUNTIME_DIR", dir_);
        std::filesystem::create_directory(dir_ / "Documents");
        std::filesystem::create_directory(dir_ / "appdata");
        folders_.emplace(dir_ / "appdata", dir_ / "Documents");
        RegistryWrite(std::filesystem::path(SENSICAM_SIMULATOR_PATH).parent_path().string());
        sim_.Reset();
    }
    void TearDown() override {
        sim_.Reset();
        platform::RegistryStoreSet(nullptr);
        folders_.reset();
        runtime_.reset();
        registry_.reset();
        std::filesystem::remove_all(dir_);
    }

    void RegistryWrite(const std::string& folder) {
        std::string escaped;
        for (char c : folder) {
            if (c == '\\' || c == '"') escaped += '\\';
            escaped += c;
        }
        std::ostringstream out;
        out << "[HKEY_LOCAL_MACHINE\\Software\\Morvane]\n\n[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA]\n\n"
            << "[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA\\Driver]\n"
            << "\"CookePCO_Sensicam_Driver_Path\"=\"" << escaped << "\"\n\n";
        registry_->Store(out.str());
    }

    // The texts of the calls of one entry point, oldest first.
    std::vector<std::string> CallsNamed(const std::string& entryPoint) const {
        std::vector<std::string> texts;
        for (size_t i = 0, count = sim_.CallCount(); i < count; ++i) {
            char text[600];
            if (sim_.CallGet(i, text, sizeof text, nullptr, nullptr) < 0) break;
            if (std::string(text).rfind(entryPoint + "(", 0) == 0) texts.emplace_back(text);
        }
        return texts;
    }

    static inline platform::DynamicLibrary* library_ = nullptr;
    static inline SensicamControl sim_;
    std::filesystem::path dir_;
    std::optional<RegistrySandbox> registry_;
    std::optional<UserFoldersSandbox> folders_;
    std::optional<EnvironmentSet> runtime_;
};

}  // namespace zyra::test
