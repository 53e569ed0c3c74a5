// INI files read as the system's profile functions read them: one table of
// cases that holds on POSIX and on Windows alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSystem.h"
#include "platform/InitializationFile.h"
#include "platform/SystemInformation.h"

using namespace zyra::platform;
using zyra::test::PathText;
using zyra::test::TemporaryFolderMake;
namespace fs = std::filesystem;

namespace {

// Writes small INI files into a temporary folder and reads them back through the section list, the
// key list and the single-value lookup. The name lists arrive packed in one buffer, which Split
// turns into strings for comparison, while the tables of cases check both the lookup result and
// the text left in the buffer. Further tests cover short buffers, a path with a backslash and a
// file that does not exist. Each test has its own folder, removed in TearDown.
class InitializationFile : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(dir_); }
    // Binary mode keeps the line ends exactly as given, so "\r\n" and "\n" both reach the reader
    // on every system. The file is closed before its path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return PathText(path);
    }
    const fs::path dir_ = TemporaryFolderMake("zyra_ini_");
};

// Each name ends with a zero and the next starts right after it: "Camera_1" has 8 characters, so
// the second name begins at offset 9. The count must come from the call that filled the list, as
// nothing here looks for the closing zero.
std::vector<std::string> Split(const char* list, size_t count) {
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) {
        names.emplace_back(list);
        list += names.back().size() + 1;
    }
    return names;
}

// A controller file and a vendor's camera list in one.
constexpr const char* kFile =
    "; written by the vendor's set-up\r\n"
    "[Camera_1]\r\n"
    "Name=PVCAM-EM512\r\n"
    "Type = 1 \r\n"
    "\r\n"
    "[camera_2]\n"
    "name=\"PVCAM-HQ2\"\n"
    "Type=0\n"
    "Empty=\n"
    "Quoted='a b'\n"
    ";Type=5\n"
    "Name=second\n"
    "[Timing]\n"
    "Shift=  10 us  \n";

}  // namespace

TEST_F(InitializationFile, SectionsKeysAndValues) {
    const std::string path = Write("PVCAM.ini", kFile);
    char list[256];
    const IniNames sections = IniSectionNames(path.c_str(), list, sizeof list);
    EXPECT_TRUE(sections.complete);
    EXPECT_EQ(Split(list, sections.count), (std::vector<std::string>{"Camera_1", "camera_2", "Timing"}));
    const IniNames keys = IniKeyNames(path.c_str(), "CAMERA_2", list, sizeof list);
    // The key list keeps the file's order and spelling and repeats a key that occurs twice,
    // whereas a lookup takes the first. The line starting with ';' is left out.
    EXPECT_EQ(Split(list, keys.count), (std::vector<std::string>{"name", "Type", "Empty", "Quoted", "Name"}));

    struct Case {
        const char* section;
        const char* key;
        IniLookup lookup;
        const char* value;
    };
    // An empty value and a missing key both leave "", so only the lookup result tells them apart.
    // A missing section is reported just as a missing key.
    const Case cases[] = {
        {"Camera_1", "Name", IniLookup::Found, "PVCAM-EM512"},
        {"camera_1", "TYPE", IniLookup::Found, "1"},             // case and spaces do not matter
        {"Camera_2", "Name", IniLookup::Found, "PVCAM-HQ2"},     // quotes dropped; the first of two
        {"Camera_2", "Empty", IniLookup::Found, ""},             // empty, yet there
        {"Camera_2", "Quoted", IniLookup::Found, "a b"},
        {"Camera_2", "Missing", IniLookup::KeyMissing, ""},
        {"Camera_3", "Name", IniLookup::KeyMissing, ""},
        {"Timing", "Shift", IniLookup::Found, "10 us"},
        {"Timing", ";Type", IniLookup::KeyMissing, ""},         // a comment is no key
    };
    for (const Case& c : cases) {
        // The starting text shows that a failed lookup writes an empty string and does not leave
        // the buffer as it was.
        char value[64] = "untouched";
        EXPECT_EQ(IniValueGet(path.c_str(), c.section, c.key, value, sizeof value), c.lookup) << c.section << c.key;
        EXPECT_STREQ(value, c.value) << c.section << "/" << c.key;
    }
}

TEST_F(InitializationFile, ShortBuffersKeepWholeNamesAndSayWhatIsMissing) {
    const std::string path = Write("short.ini", kFile);
    char list[20];
    // "Camera_1\0camera_2\0" and the closing zero fit; "Timing" does not.
    const IniNames sections = IniSectionNames(path.c_str(), list, sizeof list);
    EXPECT_FALSE(sections.complete);
    EXPECT_EQ(Split(list, sections.count), (std::vector<std::string>{"Camera_1", "camera_2"}));
    // Each of the two names takes 9 bytes with its zero, which puts the closing zero at index 18.
    // "Timing" would need 7 more bytes, and only one of the 20 is left.
    EXPECT_EQ(list[18], 0);
    char value[5];
    // Unlike a name in a list, a value is cut to fit: five bytes hold four characters and the
    // zero.
    EXPECT_EQ(IniValueGet(path.c_str(), "Camera_1", "Name", value, sizeof value), IniLookup::Truncated);
    EXPECT_STREQ(value, "PVCA");
}

TEST_F(InitializationFile, ControllerFilesNamedInTheWindowsForm) {
    std::string path = Write("600-206.set",
                             "[Readout Speed Info]\r\nReadout Speeds Available=2\r\nReadout Speed 0=500000\r\n"
                             "[Readout & Format]\r\nReadout & Format Parameter 12=Digital Offset A\r\n");
    // '\\' separates the folder on every system.
    path[path.find_last_of("/\\")] = '\\';
    struct Case {
        const char* section;
        const char* key;
        IniLookup lookup;
        const char* value;
    };
    const Case cases[] = {
        {"Readout Speed Info", "Readout Speeds Available", IniLookup::Found, "2"},
        {"readout speed info", "Readout Speed 0", IniLookup::Found, "500000"},
        {"Readout Speed Info", "Readout Speed 1", IniLookup::KeyMissing, ""},
        {"Readout & Format", "Readout & Format Parameter 12", IniLookup::Found, "Digital Offset A"},
        {"Readout & Format", "Readout & Format Parameter 13", IniLookup::KeyMissing, ""},
    };
    // Keys may hold spaces, digits and '&' and are matched whole, so parameter 13 is missing
    // although 12 exists.
    for (const Case& c : cases) {
        char value[64] = "untouched";
        EXPECT_EQ(IniValueGet(path.c_str(), c.section, c.key, value, sizeof value), c.lookup) << c.key;
        EXPECT_STREQ(value, c.value) << c.key;
    }
}

TEST_F(InitializationFile, AMissingFileHasNoSections) {
    const std::string path = PathText(dir_ / "absent.ini");
    // Filled beforehand so that the two zeros of an empty list must have been written by the call.
    char list[8] = "xxxxxxx";
    const IniNames sections = IniSectionNames(path.c_str(), list, sizeof list);
    EXPECT_EQ(sections.count, 0u);
    // Complete means that nothing was left out for lack of room, which also holds when there was
    // nothing to list.
    EXPECT_TRUE(sections.complete);
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[1], 0);
    char value[8];
    EXPECT_EQ(IniValueGet(path.c_str(), "Camera_1", "Name", value, sizeof value), IniLookup::KeyMissing);
}

#if !defined(_WIN32)
TEST_F(InitializationFile, TheWindowsFolderIsTheOneTheEnvironmentNames) {
    zyra::test::EnvironmentSet windows("ZYRA_WINDOWS_DIR", dir_);
    char folder[512];
    ASSERT_TRUE(WindowsFolder(folder, sizeof folder));
    EXPECT_EQ(std::string(folder), PathText(dir_));
    // Too small a buffer fails and is emptied; it never receives part of a path.
    EXPECT_FALSE(WindowsFolder(folder, 3));
    EXPECT_STREQ(folder, "");
    // Takes the place of the first setting while both objects live. A relative folder is refused,
    // though the buffer has room for it.
    zyra::test::EnvironmentSet relative("ZYRA_WINDOWS_DIR", "windows");
    EXPECT_FALSE(WindowsFolder(folder, sizeof folder));
}
#endif
