// ZYRA-Setup.exe as a user on a fresh machine meets it: installed silently
// into folders of the test's own, the installed module driven through
// zyrash, then uninstalled. Runs in a Wine prefix made for the run alone
// (fresh-prefix.sh), 32-bit or 64-bit; on 64-bit Windows this 32-bit program
// sees the registry's two views as the module does.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "RecordingHandler.h"
#include "TestSystem.h"

namespace zyra::test {
namespace {

namespace fs = std::filesystem;

const fs::path kInstaller = ZYRA_INSTALLER;
const fs::path kBuiltModule = ZYRA_MODULE;
const fs::path kExamples = ZYRA_EXAMPLES;

constexpr const char* kAppPathsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ZYRA";
constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZYRA";
constexpr const char* kMakerKey = "Software\\Morvane";
constexpr const char* kDriverKey = "Software\\Morvane\\ZYRA\\Driver";
constexpr const char* kHelpFolder = "Help\\Reference\\C_VisualBasic_IGORPRO";
// What the installer answers when it leaves a newer module in place.
constexpr int kRefusedDowngrade = 3;

bool SixtyFourBitWindows() {
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

// The registry views the module reads through: the 32-bit one, and on 64-bit
// Windows the 64-bit one too.
std::vector<REGSAM> Views() {
    if (SixtyFourBitWindows()) return {KEY_WOW64_32KEY, KEY_WOW64_64KEY};
    return {KEY_WOW64_32KEY};
}
const char* ViewName(REGSAM view) { return view == KEY_WOW64_64KEY ? "64-bit view" : "32-bit view"; }

// A key of HKEY_LOCAL_MACHINE with its values and subkeys, as lines of
// text; "" when it does not exist.
std::string KeyText(const std::string& path, REGSAM view) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) return "";
    std::string text = "[" + path + "]\n";
    for (DWORD i = 0;; ++i) {
        char name[256];
        BYTE data[2048];
        DWORD nameLength = sizeof name, type = 0, size = sizeof data;
        if (RegEnumValueA(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
        text += std::string(name, nameLength) + " " + std::to_string(type) + " " +
                std::string(reinterpret_cast<const char*>(data), size) + "\n";
    }
    std::vector<std::string> subkeys;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD length = sizeof name;
        if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subkeys.emplace_back(name, length);
    }
    RegCloseKey(key);
    for (const std::string& subkey : subkeys) text += KeyText(path + "\\" + subkey, view);
    return text;
}

std::optional<std::string> StringValue(const char* path, const char* name, REGSAM view) {
    char data[1024] = {};
    DWORD size = sizeof data - 1;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, path, name, RRF_RT_REG_SZ | (view == KEY_WOW64_64KEY ? RRF_SUBKEY_WOW6464KEY
                                                                                              : RRF_SUBKEY_WOW6432KEY),
                     nullptr, data, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(data);
}

// Every file and folder below folder, with each file's contents.
std::map<std::string, std::string> Tree(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    if (!fs::exists(folder)) return tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).generic_string();
        tree[name] = entry.is_directory() ? std::string("<folder>") : FileContents(entry.path());
    }
    return tree;
}

// What the installer may touch: its keys in every view and the test's folders.
struct Machine {
    std::map<std::string, std::string> keys;
    std::map<std::string, std::string> files;
};

// Runs a command line as written, without quoting, as a user types it: the
// installer takes /D= unquoted and last. Answers the exit code, -1 when it
// could not start.
int CommandRun(const std::string& line) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::vector<char> command(line.begin(), line.end());
    command.push_back(0);
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        ADD_FAILURE() << "cannot start " << line << " (system error " << GetLastError() << ")";
        return -1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// The demonstration camera's first-frames example, as a scientist runs it.
constexpr const char* kFirstFramesOutput =
    "camera opened, status:\n0\n"
    "region and gain set, status:\n0\n"
    "one frame is x, y, bytes:\n100\n10\n2000\n"
    "frames ready in the last poll:\n1\n"
    "ten frames read, status:\n0\n"
    "frames type=80 dims=100,10,10\n"
    "focus frame read, status:\n0\n"
    "focus type=80 dims=100,10\n"
    "written: frames.ibw frame.png focus.ibw\n";

class Installer : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = TemporaryFolderMake("zyra-installer-");
        // The installer's folders below machine_; what the test writes itself beside it.
        machine_ = root_ / "machine";
        // Spaces, as in the folders users install into.
        folder_ = machine_ / "ZYRA test" / "ZYRA";
        // The host's folder exists, with a module of someone else's.
        extensions_ = machine_ / "Host Extensions";
        fs::create_directories(extensions_);
        std::ofstream(extensions_ / "Other.xop") << "another module";
        before_ = Snapshot();
    }
    void TearDown() override {
        if (fs::exists(folder_ / "Uninstall.exe")) Uninstall("/REMOVEDRIVERS");
        // Whatever a failed test left, so the next one starts from a clean machine.
        for (REGSAM view : Views()) {
            for (const char* path : {kMakerKey, kAppPathsKey, kUninstallKey}) {
                HKEY key = nullptr;
                if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS | view, &key) != ERROR_SUCCESS) continue;
                RegDeleteTreeA(key, nullptr);
                RegCloseKey(key);
                RegDeleteKeyExA(HKEY_LOCAL_MACHINE, path, view, 0);
            }
        }
        fs::remove_all(root_);
    }

    Machine Snapshot() const {
        Machine machine;
        for (REGSAM view : Views())
            for (const char* key : {kMakerKey, kAppPathsKey, kUninstallKey})
                machine.keys[std::string(ViewName(view)) + " " + key] = KeyText(key, view);
        machine.files = Tree(machine_);
        return machine;
    }
    void ExpectAsBefore() const {
        const Machine now = Snapshot();
        EXPECT_EQ(now.keys, before_.keys);
        EXPECT_EQ(now.files, before_.files);
    }

    int Install(const std::string& options = "") const {
        return CommandRun(Quoted(kInstaller) + " /S /EXTENSIONS=" + Quoted(extensions_) + " " + options +
                          " /D=" + folder_.string());
    }
    void InstallOrFail() const { ASSERT_EQ(Install(), 0); }

    // The uninstaller the way scripts wait for it: a copy run in place of
    // the installed one, which it then removes with everything else.
    int Uninstall(const std::string& options = "") const {
        const fs::path copy = root_ / "uninstall-copy.exe";
        fs::copy_file(folder_ / "Uninstall.exe", copy, fs::copy_options::overwrite_existing);
        const int code = CommandRun(Quoted(copy) + " /S " + options + " _?=" + folder_.string());
        fs::remove(copy);
        return code;
    }

    fs::path Module() const { return extensions_ / "ZYRA.xop"; }

    // zyrash over the installed module, in a folder of its own.
    ProgramOutcome Zyrash(const std::vector<std::string>& arguments, const ProgramEnvironment& environment = {}) {
        const fs::path work = root_ / "work";
        fs::create_directories(work);
        std::vector<std::string> all = {"--module", Module().string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        ProgramEnvironment withHandler = {{"ZYRA_OPEN_WITH", (root_ / "no-handler").string()}};
        withHandler.insert(withHandler.end(), environment.begin(), environment.end());
        return ProgramRun(ZYRASH_PROGRAM, all, "", withHandler, root_, work);
    }
    ProgramOutcome ZyrashScript(const std::string& script, const std::vector<std::string>& options = {},
                                const ProgramEnvironment& environment = {}) {
        std::ofstream(root_ / "script.zyra", std::ios::binary) << script;
        std::vector<std::string> arguments = options;
        arguments.push_back((root_ / "script.zyra").string());
        return Zyrash(arguments, environment);
    }

    // The installed zyrareg, as the README tells users to record a folder.
    int Record(const std::string& value, const fs::path& folder, const char* view) const {
        return CommandRun(Quoted(folder_ / "zyrareg.exe") + " add HKLM\\" + kDriverKey + " /v " + value + " /d " +
                          Quoted(folder) + " /f " + view);
    }

    fs::path root_, machine_, folder_, extensions_;
    Machine before_;
};

TEST_F(Installer, PutsTheModuleTheToolsAndTheHelpPagesInTheChosenFolders) {
    InstallOrFail();
    EXPECT_EQ(FileContents(Module()), FileContents(kBuiltModule));
    EXPECT_EQ(FileContents(extensions_ / "Other.xop"), "another module");
    for (const char* tool : {"zyrareg.exe", "zyracapture.exe", "zyrastatus.exe", "Uninstall.exe"})
        EXPECT_TRUE(fs::is_regular_file(folder_ / tool)) << tool;
    for (const char* page : {"ZYRADialogImage.html", "ZYRADialogCameraSelector.html", "ZYRAHelp.css",
                             "ZYRACameraDialogAndor.html", "ZYRAOperations.html", "ZYRAOperations.txt"})
        EXPECT_TRUE(fs::is_regular_file(folder_ / kHelpFolder / page)) << page;
    // Nothing of the module's beside the tools.
    EXPECT_FALSE(fs::exists(folder_ / "ZYRA.xop"));
    const ProgramOutcome status = ProgramRun((folder_ / "zyrastatus.exe").string(), {}, "", {}, root_);
    EXPECT_EQ(status.status, 0);
    EXPECT_NE(status.out.find("STATUS_NO_ERROR"), std::string::npos) << status.out;
}

TEST_F(Installer, WritesTheKeysWhereTheModuleReadsThem) {
    InstallOrFail();
    // The help launcher reads the installation folder in the 32-bit
    // module's own view.
    EXPECT_EQ(StringValue(kAppPathsKey, "Path", KEY_WOW64_32KEY), folder_.string());
    // The driver key is empty in every view a wrapper reads it through: the
    // migrating wrappers need it to exist, the values are the user's.
    for (REGSAM view : Views())
        EXPECT_EQ(KeyText(kDriverKey, view), std::string("[") + kDriverKey + "]\n") << ViewName(view);
}

TEST_F(Installer, TheFirstFramesExampleRunsAgainstTheInstalledModule) {
    InstallOrFail();
    const ProgramOutcome outcome = Zyrash({(kExamples / "01-first-frames.zyra").string()});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, kFirstFramesOutput) << outcome.err;
    for (const char* file : {"frames.ibw", "frame.png", "focus.ibw"})
        EXPECT_TRUE(fs::is_regular_file(root_ / "work" / file)) << file;
}

TEST_F(Installer, TheImageDialogsHelpButtonOpensTheInstalledPage) {
    InstallOrFail();
    RecordingHandler handler(root_);
    std::ofstream(root_ / "answers.txt", std::ios::binary) << "dialog 508\nclick 3\nclick 2\n";
    const ProgramOutcome outcome = ZyrashScript(
        "Variable zyra, cam, status, canceled\n"
        "ZYRAOpen zyra, status\n"
        "ZYRACameraOpen zyra, \"MorvaneCorporationDemonstration\", cam, status\n"
        "ZYRADialogImage cam, canceled, status\n"
        "print canceled, status\n"
        "ZYRAClose zyra\n",
        {"--dialogs", (root_ / "answers.txt").string()}, {{"ZYRA_OPEN_WITH", handler.Program().string()}});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "1\n0\n") << outcome.err;

    // The handler is this program started afresh, which a busy machine
    // takes its time over.
    const std::string recorded = handler.Recorded(std::chrono::seconds(60));
    const std::string prefix = "1\nfile://";
    ASSERT_EQ(recorded.rfind(prefix, 0), 0u) << recorded << outcome.err;
    ASSERT_EQ(recorded.back(), '\n');
    std::string address = recorded.substr(prefix.size(), recorded.size() - prefix.size() - 1), page;
    for (size_t i = 0; i < address.size(); ++i) {
        if (address[i] == '%' && i + 2 < address.size()) {
            page += static_cast<char>(std::stoi(address.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            page += address[i];
        }
    }
    const fs::path installed = folder_ / kHelpFolder / "ZYRADialogImage.html";
    ASSERT_TRUE(fs::exists(page)) << address;
    EXPECT_TRUE(fs::equivalent(page, installed)) << address;
}

// The Andor wrapper migrates old path values and reads its folder through
// the 64-bit view on 64-bit Windows: with the installer's keys alone it gets
// as far as loading the library, and with the folder recorded as the README
// says it opens the camera.
TEST_F(Installer, TheDriverWrappersOpenOnTheInstalledKeys) {
    InstallOrFail();
    const std::string script =
        "Variable zyra, cam, status\nString message\n"
        "ZYRAOpen zyra, status\n"
        "ZYRACameraOpen zyra, \"AndorTechnology\", cam, status\n"
        "ZYRAGetStatusText zyra, status, message\n"
        "print status, message\n"
        "ZYRAClose zyra\n";
    // No library in the folder it looks in, but past the migration.
    ProgramOutcome outcome = ZyrashScript(script);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out.rfind("12\n", 0), 0u) << outcome.out;
    EXPECT_EQ(outcome.out.find("Failed in updating the registry!"), std::string::npos) << outcome.out;
#if defined(ANDOR_SIMULATOR_PATH)
    ASSERT_EQ(Record("Andor_Driver_Path", fs::path(ANDOR_SIMULATOR_PATH).parent_path(), "/reg:64"), 0);
    outcome = ZyrashScript(script);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out.rfind("0\n", 0), 0u) << outcome.out;
#endif
}

TEST_F(Installer, UninstallingRemovesWhatItAddedAndNothingElse) {
    InstallOrFail();
    // The user's settings file, in their application-data folder.
    char appData[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, appData), S_OK);
    const fs::path settings = fs::path(appData) / "Morvane" / "ZYRA" / "default.zyra";
    const bool hadSettings = fs::exists(settings);
    if (!hadSettings) {
        fs::create_directories(settings.parent_path());
        std::ofstream(settings) << "<ZYRA/>";
    }
    const std::string settingsText = FileContents(settings);

    ASSERT_EQ(Uninstall(), 0);
    ExpectAsBefore();
    for (REGSAM view : Views()) EXPECT_EQ(KeyText(kMakerKey, view), "") << ViewName(view);
    EXPECT_EQ(FileContents(settings), settingsText);
    if (!hadSettings) fs::remove_all(fs::path(appData) / "Morvane");
}

TEST_F(Installer, FilesOfTheUsersOwnKeepTheirFolders) {
    InstallOrFail();
    std::ofstream(folder_ / "notes.txt") << "mine";
    ASSERT_EQ(Uninstall(), 0);
    EXPECT_EQ(FileContents(folder_ / "notes.txt"), "mine");
    EXPECT_FALSE(fs::exists(folder_ / "zyrareg.exe"));
    EXPECT_FALSE(fs::exists(folder_ / "Help"));
    EXPECT_FALSE(fs::exists(Module()));
    EXPECT_TRUE(fs::exists(extensions_ / "Other.xop"));
}

TEST_F(Installer, RecordedDriverFoldersStayUnlessTheUserAsks) {
    InstallOrFail();
    const fs::path vendor = root_ / "Vendor SDK";
    for (REGSAM view : Views())
        ASSERT_EQ(Record("Andor_Driver_Path", vendor, view == KEY_WOW64_64KEY ? "/reg:64" : "/reg:32"), 0);
    ASSERT_EQ(Uninstall(), 0);
    for (REGSAM view : Views())
        EXPECT_EQ(StringValue(kDriverKey, "Andor_Driver_Path", view), vendor.string()) << ViewName(view);
    EXPECT_EQ(KeyText(kAppPathsKey, KEY_WOW64_32KEY), "");
    EXPECT_EQ(KeyText(kUninstallKey, KEY_WOW64_32KEY), "");

    // Asked, the uninstaller takes them too, and the keys above them that
    // an installation made.
    InstallOrFail();
    ASSERT_EQ(Uninstall("/REMOVEDRIVERS"), 0);
    for (REGSAM view : Views()) EXPECT_EQ(KeyText(kMakerKey, view), "") << ViewName(view);
}

// The built module with a higher file version, as a later release would be.
std::string NewerModule() {
    std::string bytes = FileContents(kBuiltModule);
    const std::string signature("\xBD\x04\xEF\xFE", 4);
    const size_t at = bytes.find(signature);
    if (at == std::string::npos) {
        ADD_FAILURE() << "the module has no version resource";
        return bytes;
    }
    const uint32_t version = 99u << 16;  // 99.0
    std::memcpy(&bytes[at + 8], &version, sizeof version);
    return bytes;
}

TEST_F(Installer, ANewerModuleIsReplacedOnlyWhenTheUserSaysSo) {
    const std::string newer = NewerModule();
    std::ofstream(Module(), std::ios::binary) << newer;
    EXPECT_EQ(Install(), kRefusedDowngrade);
    EXPECT_EQ(FileContents(Module()), newer);
    EXPECT_FALSE(fs::exists(folder_));
    EXPECT_EQ(KeyText(kUninstallKey, KEY_WOW64_32KEY), "");

    ASSERT_EQ(Install("/DOWNGRADE"), 0);
    EXPECT_EQ(FileContents(Module()), FileContents(kBuiltModule));
    // An older module, or one of the same version, is replaced without asking.
    ASSERT_EQ(Install(), 0);
}

TEST_F(Installer, AReinstallIntoAnotherExtensionsFolderTakesTheModuleAlong) {
    InstallOrFail();
    const fs::path first = extensions_;
    extensions_ = machine_ / "Other Extensions";
    ASSERT_EQ(Install(), 0);
    EXPECT_TRUE(fs::is_regular_file(Module()));
    EXPECT_FALSE(fs::exists(first / "ZYRA.xop"));
    EXPECT_TRUE(fs::exists(first / "Other.xop"));
    ASSERT_EQ(Uninstall(), 0);
    EXPECT_FALSE(fs::exists(extensions_));
    extensions_ = first;
    ExpectAsBefore();
}

}  // namespace
}  // namespace zyra::test
