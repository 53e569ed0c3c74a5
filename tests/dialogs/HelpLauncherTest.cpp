// The help launcher: the installation path from the registry, the page from
// the string table, the desktop's handler, and the message that collects
// what went wrong.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "TestFolder.h"
#include "dialogs/HelpLauncher.h"
#include "dialogs/ResourceContext.h"
#include "dialogs/ResourceIds.h"
#include "platform/Registry.h"

namespace zyra::test {
namespace {

namespace fs = std::filesystem;
using kelpfin::HelpLauncher;
using kelpfin::ResourceContext;

constexpr const wchar_t* kPage = L"Help/Reference/C_VisualBasic_IGORPRO/ZYRADialogImage.html";

class Help : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TestFolder();
        std::ofstream(dir_ / "registry.reg") << "Windows Registry Editor Version 5.00\n";
        ASSERT_TRUE(platform::RegistryStoreSet((dir_ / "registry.reg").c_str()));
        setenv("ZYRA_OPEN_WITH", (dir_ / "no-handler").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("ZYRA_OPEN_WITH");
        platform::RegistryStoreSet(nullptr);
        fs::remove_all(dir_);
    }

    static void Install(const std::string& path) {
        using namespace platform;
        RegistryKey key = nullptr;
        ASSERT_EQ(RegistryKeyCreate(RegistryLocalMachine(), "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ZYRA",
                                    kKeyAllAccess, &key, nullptr),
                  0u);
        ASSERT_EQ(RegistryValueSet(key, "Path", kRegSz, path.c_str(), static_cast<uint32_t>(path.size() + 1)), 0u);
        RegistryKeyClose(key);
    }
    // A handler that records its arguments, one a line.
    fs::path Handler(const std::string& body) {
        const fs::path handler = dir_ / "handler";
        std::ofstream(handler) << body;
        fs::permissions(handler, fs::perms::owner_all);
        setenv("ZYRA_OPEN_WITH", handler.c_str(), 1);
        return handler;
    }
    std::string Recorded() const {
        const fs::path out = dir_ / "arguments";
        for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::wstring Failed(const std::wstring& address) {
        return L"No such file or directory\r\nUnable to open the help file \"file://" + address + L"\".\"\"";
    }

    fs::path dir_;
    ResourceContext resources_{nullptr};
};

TEST_F(Help, TheMessageCollectsAdditionsWithinItsCapacity) {
    const size_t room = HelpLauncher::kMessageCapacity - 1;
    struct Case {
        std::vector<std::wstring> additions;
        std::wstring message;
    };
    const std::wstring nearlyFull(room - 3, L'a');
    const Case cases[] = {
        {{L"one"}, L"one"},
        {{L"one", L"two", L"three"}, L"one\r\ntwo\r\nthree"},
        {{L"", L"two"}, L"\r\ntwo"},
        // Three left: the separator and one character of the addition.
        {{nearlyFull, L"xyz", L"more"}, nearlyFull + L"\r\nx"},
        // Two left: dropped.
        {{std::wstring(room - 2, L'a'), L"xyz"}, std::wstring(room - 2, L'a')},
        {{std::wstring(room + 50, L'b')}, std::wstring(room, L'b')},
    };
    for (const Case& c : cases) {
        HelpLauncher launcher(resources_);
        for (const std::wstring& addition : c.additions) launcher.MessageAdd(addition.c_str());
        EXPECT_EQ(launcher.Message(), c.message);
    }
}

TEST_F(Help, SystemErrorsWithAndWithoutTheirText) {
    HelpLauncher launcher(resources_);
    launcher.SystemErrorAdd(ENOENT);
    launcher.SystemErrorAdd(123456);
    EXPECT_STREQ(launcher.Message(), L"No such file or directory\r\nA system error, 123456, has occurred.");
}

TEST_F(Help, WithoutAnInstallationPathTheInstallerIsNamed) {
    HelpLauncher launcher(resources_);
    EXPECT_FALSE(launcher.Open(IDS_HELP_PAGE_IMAGE, IDS_HELP_PRODUCT));
    EXPECT_STREQ(launcher.Message(),
                 L"The installation path could not be found in the registry. Use the installer to install this program.");
}

// The address is formed from the path, one separator and the help folder.
TEST_F(Help, WithoutAHandlerTheAddressIsNamed) {
    const std::pair<std::string, std::wstring> cases[] = {
        {"/opt/zyra", L"/opt/zyra/"},
        {"/opt/zyra/", L"/opt/zyra/"},
        {"C:\\Program Files\\ZYRA\\", L"C:/Program Files/ZYRA/"},
        {"C:\\Program Files\\ZYRA", L"C:/Program Files/ZYRA/"},
    };
    for (const auto& [path, address] : cases) {
        Install(path);
        HelpLauncher launcher(resources_);
        EXPECT_FALSE(launcher.Open(IDS_HELP_PAGE_IMAGE, IDS_HELP_PRODUCT));
        EXPECT_EQ(launcher.Message(), Failed(address + kPage)) << path;
    }
}

TEST_F(Help, AHandlerThatCannotStartIsReported) {
    Install("/opt/zyra");
    Handler("#!/nonexistent/interpreter\n");
    HelpLauncher launcher(resources_);
    EXPECT_FALSE(launcher.Open(IDS_HELP_PAGE_IMAGE, IDS_HELP_PRODUCT));
    EXPECT_EQ(launcher.Message(), Failed(std::wstring(L"/opt/zyra/") + kPage));
}

TEST_F(Help, TheHandlerGetsTheAddressAsOneArgumentWithoutQuotes) {
    const std::string installation = (dir_ / "My ZYRA #2").string();
    Install(installation);
    const fs::path out = dir_ / "arguments";
    Handler("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + out.string() + ".part\"\nmv \"" + out.string() +
            ".part\" \"" + out.string() + "\"\n");
    HelpLauncher launcher(resources_);
    ASSERT_TRUE(launcher.Open(IDS_HELP_PAGE_IMAGE, IDS_HELP_PRODUCT)) << std::string(
        launcher.Message(), launcher.Message() + std::wcslen(launcher.Message()));
    EXPECT_STREQ(launcher.Message(), L"");
    std::string encoded = dir_.string() + "/My%20ZYRA%20%232/Help/Reference/C_VisualBasic_IGORPRO/ZYRADialogImage.html";
    EXPECT_EQ(Recorded(), "1\nfile://" + encoded + "\n");
}

}  // namespace
}  // namespace zyra::test
