#pragma once
// A help page opened from a dialog as an installed product opens it: the
// installation path recorded in the registry, the recording handler as the
// desktop's handler for web pages. What the handler was started with.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "RecordingHandler.h"
#include "TestSystem.h"
#include "platform/Registry.h"

namespace zyra::test {

// Runs `press` (which shows a dialog and presses its Help button) with
// `folder` recorded as the installation path; the installation is removed again.
inline std::string HelpRecordedInstalled(const std::filesystem::path& folder, const std::function<void()>& press) {
    using namespace platform;
    constexpr const char* kInstallationKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ZYRA";
    std::filesystem::create_directories(folder);
    RecordingHandler handler(folder);
    RegistryKey key = nullptr;
    EXPECT_EQ(RegistryKeyCreate(RegistryLocalMachine(), kInstallationKey, kKeyAllAccess, &key, nullptr), 0u);
    const std::string path = PathText(folder);
    EXPECT_EQ(RegistryValueSet(key, "Path", kRegSz, path.c_str(), static_cast<uint32_t>(path.size() + 1)), 0u);
    RegistryKeyClose(key);
    {
        const EnvironmentSet program("ZYRA_OPEN_WITH", handler.Program());
        press();
    }
    RegistryTreeDelete(RegistryLocalMachine(), kInstallationKey);
    return handler.Recorded();
}

// What the handler records for an installed page of that name.
inline std::string HelpPageInstalled(const std::filesystem::path& folder, const std::string& page) {
    return "1\nfile://" + folder.generic_string() + "/Help/Reference/C_VisualBasic_IGORPRO/" + page + "\n";
}

}  // namespace zyra::test
