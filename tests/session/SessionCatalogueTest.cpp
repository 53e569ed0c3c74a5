// The catalogue and the enumeration report on a machine where no vendor
// library is recorded: only the demonstration family is available, and every
// other family says what its wrapper would have loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "SessionFixture.h"
#include "platform/DynamicLibrary.h"
#include "session/FamilyCatalogue.h"

namespace zyra::test {
namespace {

// Catalogue positions the tests look at.
constexpr int kCamcorder = 5;
constexpr int kDVC = 6;
constexpr int kHamamatsu = 7;
constexpr int kSciMeasure = 11;
constexpr int kMorvane = 13;

TEST(FamilyCatalogue, EveryPositionHasItsOwnRowWithADistinctKey) {
    std::set<std::wstring> keys;
    for (int position = 0; position < kCameraFamilyCount; ++position) {
        const CameraFamily* family = CameraFamilyAt(position);
        ASSERT_NE(family, nullptr);
        EXPECT_EQ(family->position, position);
        if (family->key != nullptr) {
            EXPECT_TRUE(keys.insert(family->key).second) << position;
        }
    }
    EXPECT_EQ(CameraFamilyAt(-1), nullptr);
    EXPECT_EQ(CameraFamilyAt(kCameraFamilyCount), nullptr);
}

const wchar_t* const kDemoBlock =
    L"Vendor: Morvane Corporation\r\n\tDriver - Working\r\n\tCamera: MorvaneCorporationDemonstration \r\n\r\n";

// The driver texts of an empty registry, in catalogue order.
const wchar_t* const kEmptyRegistryTexts[kCameraFamilyCount] = {
    // Andor and QImaging migrate the path values first, which needs the maker key.
    L"Failed in updating the registry!",
    L"Not supported.",
    L"Cannot load PCO Sensicam driver (senntcam.dll)!",
    L"Cannot load PCO Sensicam driver (SC2_Cam.dll)!",
    L"Failed in updating the registry!",
    // Neither a video node nor a DirectShow capture device.
    L"Could not create the video capture device enumerator. The camera may be in hibernate mode. Restart the camera.",
    L"Cannot load DVC driver (dvcAPI.dll)!",
    L"Cannot load Hamamatsu DCAM driver (dcamapi.dll)!",
    L"Not supported.",
    L"Failed in updating the registry!",
    L"Cannot load Photometrics PVCAM driver (Pvcam32.dll)!",
    L"Cannot load EDT driver (pdvlib.dll)!",
    L"Failed in updating the registry!",
    L"Working",
};


std::wstring Report(const Session& session) {
    std::wstring text(session.EnumerationReportText(nullptr, 0), L'\0');
    session.EnumerationReportText(text.data(), text.size() + 1);
    return text;
}

// A family whose back-end is built adds the system loader's reason after
// its load-failure text; that reason is the system's, not the catalogue's.
std::wstring WithoutLoaderReasons(std::wstring text) {
    for (size_t at = text.find(L"driver ("); at != std::wstring::npos; at = text.find(L"driver (", at + 1)) {
        const size_t bang = text.find(L")!", at);
        const size_t end = text.find(L"\r\n", at);
        if (bang != std::wstring::npos && end != std::wstring::npos && bang + 2 < end) {
            text.erase(bang + 2, end - bang - 2);
        }
    }
    return text;
}

using SessionCatalogue = SessionFixture;

TEST_F(SessionCatalogue, OnlyTheDemonstrationCameraWithoutVendorLibraries) {
    int count = -1;
    ASSERT_EQ(session_->CameraCount(&count), STATUS_NO_ERROR);
    EXPECT_EQ(count, 1);
    wchar_t name[260];
    ASSERT_EQ(session_->CameraName(0, name, 260), STATUS_NO_ERROR);
    EXPECT_STREQ(name, L"MorvaneCorporationDemonstration");
    EXPECT_EQ(session_->CameraName(-1, name, 260), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(session_->CameraName(1, name, 260), STATUS_INVALID_PARAMETER);
    // Cut to the caller's capacity.
    ASSERT_EQ(session_->CameraName(0, name, 8), STATUS_NO_ERROR);
    EXPECT_STREQ(name, L"Morvane");

    std::wstring expected;
    for (int position = 0; position < kCameraFamilyCount; ++position) {
        if (position == kMorvane) break;
        const std::wstring driverText = session_->Catalogue(position).driverText;
        EXPECT_TRUE(FamilyText(driverText, kEmptyRegistryTexts[position])) << position;
        expected += std::wstring(L"Vendor: ") + CameraFamilyAt(position)->reportName + L"\r\n\tDriver - " +
                    driverText + L"\r\n\tCamera: No camera available\r\n\r\n";
        // The camcorders' wrapper opens without a vendor library; it finds none.
        EXPECT_EQ(session_->Catalogue(position).available, position == kCamcorder ? 1 : 0) << position;
    }
    expected += kDemoBlock;
    EXPECT_EQ(Report(*session_), expected);
    EXPECT_EQ(session_->Catalogue(kMorvane).available, 1);
    EXPECT_TRUE(boxes_.empty());
    // A probe leaves no wrapper behind.
    EXPECT_EQ(session_->DriversHeld(), 0u);
}

TEST_F(SessionCatalogue, ReportNamesThePathTheRegistryGives) {
    RegistryStore(
        "[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA\\Driver]\n"
        "\"Hamamatsu_Driver_Path\"=\"C:\\\\DCAM\"\n"
        "\"EDT_PDV_Driver_Path\"=\"C:\\\\EDT\\\\\"\n");
    int count = 0;
    ASSERT_EQ(session_->CameraCount(&count), STATUS_NO_ERROR);
    EXPECT_TRUE(FamilyText(session_->Catalogue(kHamamatsu).driverText,
                           L"Cannot load Hamamatsu DCAM driver (C:\\DCAM\\dcamapi.dll)!"));
    EXPECT_TRUE(FamilyText(session_->Catalogue(kSciMeasure).driverText, L"Cannot load EDT driver (C:\\EDT\\\\pdvlib.dll)!"));
    // A family without a value loads its bare file name.
    EXPECT_EQ(WithoutLoaderReasons(std::wstring(session_->Catalogue(kDVC).driverText) + L"\r\n"),
              L"Cannot load DVC driver (dvcAPI.dll)!\r\n");
}

TEST_F(SessionCatalogue, HeldWrapperIsReportedWorkingAndRefreshReplacesTheNames) {
    Camera* camera = nullptr;
    ASSERT_EQ(session_->CameraOpenFromString(L"Morvane", &camera), STATUS_NO_ERROR);
    int count = 0;
    for (int refresh = 0; refresh < 2; ++refresh) {
        ASSERT_EQ(session_->CameraCount(&count), STATUS_NO_ERROR);
        EXPECT_EQ(count, 1);
    }
    EXPECT_STREQ(session_->Catalogue(kMorvane).driverText, L"Working");
    EXPECT_NE(Report(*session_).find(kDemoBlock), std::wstring::npos);
    EXPECT_EQ(session_->DriversHeld(), 1u);
}

TEST_F(SessionCatalogue, ReportFileIsCreatedWithItsFoldersAndShownByPath) {
    int count = 0;
    ASSERT_EQ(session_->CameraCount(&count), STATUS_NO_ERROR);
    session_->WriteEnumerationReport();
    const auto path = SettingsFolder() / "ZYRACameraEnumeration.txt";
    std::string expected;
    for (wchar_t c : Report(*session_)) expected += static_cast<char>(c);
    EXPECT_EQ(FileText(path), expected);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], L"ZYRA: " + path.wstring());
}

// The handler is a shell script here; the Windows start of a handler is
// tested with the platform's shell.
#if !defined(_WIN32)
TEST_F(SessionCatalogue, ReportIsOpenedWithTheHandlerGivenThePathAsItsOneArgument) {
    // A folder name a shell would act on: the handler must still get it whole.
    const auto appData = dir_ / "app $(touch pwned); data";
    std::filesystem::create_directories(appData);
    folders_.reset();
    folders_.emplace(appData, dir_ / "documents");
    const auto handler = dir_ / "handler.sh";
    const auto record = dir_ / "opened.txt";
    std::ofstream(handler) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string() << ".part'\nmv '"
                           << record.string() << ".part' '" << record.string() << "'\n";
    std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
    handler_.reset();
    handler_.emplace("ZYRA_OPEN_WITH", handler);

    session_->WriteEnumerationReport();
    for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    const auto path = appData / "Morvane" / "ZYRA" / "ZYRACameraEnumeration.txt";
    EXPECT_EQ(FileText(record), "1|" + path.string());
    EXPECT_TRUE(boxes_.empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
}
#endif

TEST_F(SessionCatalogue, ReportFolderFailuresAreShown) {
    // The application-data folder is a file: no folder can be made in it.
    const auto file = dir_ / "not-a-folder";
    std::ofstream(file).close();
    folders_.reset();
    folders_.emplace(file, dir_ / "documents");
    session_->WriteEnumerationReport();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].rfind(L"ZYRA: CreateDirectoryA error: ", 0), 0u) << boxes_[0];
}

}  // namespace
}  // namespace zyra::test
