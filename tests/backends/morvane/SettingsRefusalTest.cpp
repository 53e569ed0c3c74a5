// What a user reads when the default settings file cannot be saved, and the
// document a careless identifier leaves: the reason, and XML that stays XML.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "DemoFixture.h"
#include "TestSystem.h"
#include "camera/SettingsFile.h"
#include "core/StatusText.h"
#include "platform/SystemError.h"

namespace zyra::test {
namespace {

namespace fs = std::filesystem;

class SettingsRefusal : public DemoTest {
protected:
    explicit SettingsRefusal(const wchar_t* identifier = L"demo-1") : DemoTest(identifier) {}

    fs::path Folder() const { return appData_.Path() / "Morvane" / "ZYRA"; }
    std::wstring Text(Status code) {
        wchar_t text[520];
        camera_.GetStatusText(code, text, 520);
        return text;
    }
    static std::wstring SystemText(uint32_t error) {
        wchar_t text[260] = L"";
        platform::SystemErrorText(error, text, 260);
        return text;
    }

    TemporaryFolder appData_;
    UserFoldersSandbox folders_{appData_.Path(), appData_.Path()};
};

#if !defined(_WIN32)
// A file where the settings folder should be: the save fails, and says that
// the path is no folder rather than that something "exists".
TEST_F(SettingsRefusal, AFileWhereTheFolderShouldBeIsNamedAsSuch) {
    fs::create_directories(Folder().parent_path());
    FileWrite(Folder(), "not a folder");
    ASSERT_EQ(SettingsFileSave(camera_), STATUS_FILE_WRITE_FAILED);
    const std::wstring text = Text(STATUS_FILE_WRITE_FAILED);
    EXPECT_NE(text.find(SystemText(ENOTDIR)), std::wstring::npos) << text;
    EXPECT_EQ(text.find(SystemText(EEXIST)), std::wstring::npos) << text;
    EXPECT_EQ(FileRead(Folder()), "not a folder");
}
#endif

class CarelessIdentifier : public SettingsRefusal {
protected:
    CarelessIdentifier() : SettingsRefusal(L"cam\x01\x1b[0m\x7f-2\x0c") {}
};

// XML has no form for these characters; a document that held them would be
// refused by every reader but ours.
TEST_F(CarelessIdentifier, SavesAWellFormedDocumentWithoutTheControlCharacters) {
    ASSERT_EQ(SettingsFileSave(camera_), STATUS_NO_ERROR);
    const std::string bytes = FileRead(Folder() / "default.zyra");
    EXPECT_TRUE(WellFormedXML(bytes)) << bytes;
    EXPECT_NE(bytes.find("CameraID=\"cam[0m\x7f-2\""), std::string::npos) << bytes;
}

}  // namespace
}  // namespace zyra::test
