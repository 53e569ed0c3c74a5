// The help launcher: the installation path from the registry, the page from
// the string table, the desktop's handler, and the message that collects
// what went wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "RecordingHandler.h"
#include "TestFolder.h"
#include "TestSystem.h"
#include "dialogs/HelpLauncher.h"
#include "dialogs/ResourceContext.h"
#include "dialogs/ResourceIds.h"
#include "platform/Registry.h"
#include "platform/SystemError.h"

namespace zyra::test {
namespace {

namespace fs = std::filesystem;
using kelpfin::HelpLauncher;
using kelpfin::ResourceContext;

constexpr const wchar_t* kPage = L"Help/Reference/C_VisualBasic_IGORPRO/ZYRADialogImage.html";
constexpr const char* kInstallationKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ZYRA";
// What starting a file that is not a program gives.
#if defined(_WIN32)
constexpr uint32_t kNotAProgram = 193;  // ERROR_BAD_EXE_FORMAT
#else
constexpr uint32_t kNotAProgram = ENOENT;  // its interpreter is missing
#endif

class Help : public ::testing::Test {
protected:
    // The installation key is the machine's own on Windows: removed before
    // and after each test.
    void SetUp() override {
        registry_.emplace(dir_);
        platform::RegistryTreeDelete(platform::RegistryLocalMachine(), kInstallationKey);
    }
    void TearDown() override {
        platform::RegistryTreeDelete(platform::RegistryLocalMachine(), kInstallationKey);
        handler_.reset();
        registry_.reset();
        fs::remove_all(dir_);
    }

    static void Install(const std::string& path) {
        using namespace platform;
        RegistryKey key = nullptr;
        ASSERT_EQ(RegistryKeyCreate(RegistryLocalMachine(), kInstallationKey, kKeyAllAccess, &key, nullptr), 0u);
        ASSERT_EQ(RegistryValueSet(key, "Path", kRegSz, path.c_str(), static_cast<uint32_t>(path.size() + 1)), 0u);
        RegistryKeyClose(key);
    }
    void HandlerChoose(const fs::path& program) {
        handler_.reset();
        handler_.emplace("ZYRA_OPEN_WITH", program);
    }
    static std::wstring SystemText(uint32_t error) {
        wchar_t text[512];
        EXPECT_TRUE(platform::SystemErrorText(error, text, 512)) << error;
        return text;
    }
    static std::wstring Failed(uint32_t error, const std::wstring& address) {
        return SystemText(error) + L"\r\nUnable to open the help file \"file://" + address + L"\".\"\"";
    }

    const fs::path dir_ = TestFolder();
    std::optional<RegistrySandbox> registry_;
    std::optional<EnvironmentSet> handler_{std::in_place, "ZYRA_OPEN_WITH", dir_ / "no-handler"};
    // The build's own pages are found when nothing is installed: a folder
    // without pages keeps them out of the tests that need none.
    std::optional<EnvironmentSet> pages_{std::in_place, "ZYRA_HELP_DIR", dir_ / "no-pages"};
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
    launcher.SystemErrorAdd(2);
    launcher.SystemErrorAdd(123456);
    EXPECT_EQ(launcher.Message(), SystemText(2) + L"\r\nA system error, 123456, has occurred.");
}

TEST_F(Help, WithoutAnInstallationPathTheInstallerIsNamed) {
    HelpLauncher launcher(resources_);
    EXPECT_FALSE(launcher.Open(IDS_HELP_PAGE_IMAGE, IDS_HELP_PRODUCT));
    EXPECT_STREQ(launcher.Message(),
                 L"The installation path could not be found in the registry. Use the installer to install this program.");
}

// Without an installation the build's pages serve, from the folder that
// holds the page; an installation recorded in the registry comes first.
TEST_F(Help, WithoutAnInstallationTheBuildsPagesServe) {
    const fs::path pages = dir_ / "pages";
    fs::create_directories(pages);
    std::ofstream(pages / "ZYRADialogImage.html") << "<html></html>\n";
    fs::create_directories(dir_ / "folder" / "ZYRADialogImage.html");
    struct Case {
        fs::path folder;
        std::string installation;
        std::wstring failure;
    };
    const Case cases[] = {
        {pages, "", Failed(2, pages.generic_wstring() + L"/ZYRADialogImage.html")},
        {pages.string() + "/", "", Failed(2, pages.generic_wstring() + L"/ZYRADialogImage.html")},
        {pages, "/opt/zyra", Failed(2, std::wstring(L"/opt/zyra/") + kPage)},
        // A folder by the page's name is no page.
        {dir_ / "folder", "",
         L"The installation path could not be found in the registry. Use the installer to install this program."},
    };
    for (const Case& c : cases) {
        platform::RegistryTreeDelete(platform::RegistryLocalMachine(), kInstallationKey);
        if (!c.installation.empty()) Install(c.installation);
        pages_.reset();
        pages_.emplace("ZYRA_HELP_DIR", c.folder);
        HelpLauncher launcher(resources_);
        EXPECT_FALSE(launcher.Open(IDS_HELP_PAGE_IMAGE, IDS_HELP_PRODUCT));
        EXPECT_EQ(launcher.Message(), c.failure) << c.folder << " " << c.installation;
    }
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
        EXPECT_EQ(launcher.Message(), Failed(2, address + kPage)) << path;
    }
}

TEST_F(Help, AHandlerThatCannotStartIsReported) {
    Install("/opt/zyra");
    const fs::path handler = dir_ / "handler";
    std::ofstream(handler) << "#!/nonexistent/interpreter\n";
    fs::permissions(handler, fs::perms::owner_all);
    HandlerChoose(handler);
    HelpLauncher launcher(resources_);
    EXPECT_FALSE(launcher.Open(IDS_HELP_PAGE_IMAGE, IDS_HELP_PRODUCT));
    EXPECT_EQ(launcher.Message(), Failed(kNotAProgram, std::wstring(L"/opt/zyra/") + kPage));
}

TEST_F(Help, TheHandlerGetsTheAddressAsOneArgumentWithoutQuotes) {
    Install(PathText(dir_ / "My ZYRA #2"));
    RecordingHandler handler(dir_);
    HandlerChoose(handler.Program());
    HelpLauncher launcher(resources_);
    ASSERT_TRUE(launcher.Open(IDS_HELP_PAGE_IMAGE, IDS_HELP_PRODUCT)) << std::string(
        launcher.Message(), launcher.Message() + std::wcslen(launcher.Message()));
    EXPECT_STREQ(launcher.Message(), L"");
    // The test folder's own path holds no character that needs encoding.
    const std::string encoded =
        dir_.generic_string() + "/My%20ZYRA%20%232/Help/Reference/C_VisualBasic_IGORPRO/ZYRADialogImage.html";
    EXPECT_EQ(handler.Recorded(), "1\nfile://" + encoded + "\n");
}

}  // namespace
}  // namespace zyra::test
