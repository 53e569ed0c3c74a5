// Camcorders in the catalogue: listed before the demonstration camera,
// named, never opened; and the enumeration report through zyrash on the
// system's own capture devices (none on the test machine's view).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FakeCaptureDevices.h"
#include "SessionFixture.h"

namespace zyra::test {
namespace {

namespace fs = std::filesystem;

using CamcorderCatalogue = SessionFixture;

// Checks both ends of the same enumeration: the session's camera list, and the report text that
// records what each device answered on the way to that list.
TEST_F(CamcorderCatalogue, CamcordersAreListedBeforeTheDemonstrationAndNotOpened) {
    FakeCaptureSystem system;
    // Three devices, one camcorder: type 4109 is counted, 4104 is a VCR and is not, and the third
    // refuses the extended interface, so its type is never asked for.
    system.devices = {{.type = 4109}, {.type = 4104}, {.extended = kNoInterface}};
    {
        // The inner block withdraws the fake factory before the counters below are read; system
        // itself is declared outside so that it outlives the scope pointing at it.
        FakeCaptureScope scope(system);
        int count = 0;
        ASSERT_EQ(session_->CameraCount(&count), STATUS_NO_ERROR);
        // One camcorder plus the demonstration camera makes 2.
        ASSERT_EQ(count, 2);
        wchar_t name[260];
        ASSERT_EQ(session_->CameraName(0, name, 260), STATUS_NO_ERROR);
        EXPECT_STREQ(name, L"DigitalCamcorder,0");
        ASSERT_EQ(session_->CameraName(1, name, 260), STATUS_NO_ERROR);
        EXPECT_STREQ(name, L"MorvaneCorporationDemonstration");
        // The first call has no buffer and serves only for its return value, the length without
        // the terminator; the second passes size() + 1 so that the terminator fits as well.
        std::wstring report(session_->EnumerationReportText(nullptr, 0), L'\0');
        session_->EnumerationReportText(report.data(), report.size() + 1);
        // The driver text is the three devices' answers in list order, joined without separators.
        // 0x80004002 is the third device's kNoInterface, and 0x00000001 is the kFalse that ends
        // the list.
        EXPECT_NE(report.find(L"Vendor: Digital camcorder\r\n\tDriver - Device: Video keyer.Device: VCR.Failed to "
                              L"create IAMExtDevice (0x80004002).Video capture device enumerator never found a camera "
                              L"(0x00000001). Restart the camera.\r\n\tCamera: DigitalCamcorder,0"),
                  std::wstring::npos)
            << std::string(report.begin(), report.end());
        // The camera strings name no family that opens.
        Camera* camera = nullptr;
        // A name taken from the list is refused as a format error, and the out pointer stays null.
        EXPECT_EQ(session_->CameraOpenFromString(L"DigitalCamcorder,0", &camera), STATUS_INVALID_FORMAT);
        EXPECT_EQ(camera, nullptr);
    }
    // The probe left nothing begun or held.
    EXPECT_EQ(system.apartments, 0);
    // The filter graph counts as held while a wrapper is open, so 0 also shows that the wrapper
    // was closed again while the session lives on.
    EXPECT_EQ(system.held, 0);
    EXPECT_EQ(system.walks, 0);
}

// zyrash's camera selector writes the report with its Details button.
TEST_F(CamcorderCatalogue, TheReportThroughZyrashOnTheSystemsDevices) {
    std::ofstream(dir_ / "answers.txt", std::ios::binary) << "dialog 524\nclick 3\nclick 2\n";
    std::ofstream(dir_ / "script.zyra", std::ios::binary)
        << "Variable zyra, status, count, canceled, cam\nString name\n"
           "ZYRAOpen zyra, status\n"
           "ZYRAGetCameraCount zyra, count, status\n"
           "ZYRAGetCameraName zyra, 0, name, status\n"
           "print count, name\n"
           "ZYRADialogCameraSelector zyra, canceled, cam, status\n"
           "ZYRAClose zyra\n";
    ProgramEnvironment environment = {{"ZYRA_DIALOGS", std::nullopt},
                                      {"ZYRA_OPEN_WITH", (dir_ / "no-handler").string()},
                                      {"ZYRA_VIDEO_DEVICES", (dir_ / "no-video").string()}};
#if !defined(_WIN32)
    // Away from Windows the program is pointed at the fixture's registry file and settings folder,
    // which is why the report can be looked for below appData_ afterwards.
    environment.push_back({"ZYRA_REGISTRY", registry_->File().string()});
    environment.push_back({"XDG_CONFIG_HOME", appData_.string()});
#endif
    const ProgramOutcome outcome = ProgramRun(
        ZYRASH_PROGRAM, {"--dialogs", (dir_ / "answers.txt").string(), (dir_ / "script.zyra").string()}, "",
        environment, dir_);
    // A failed run shows both output streams here, and the assertion stops the test before it
    // looks for a report that may not have been written.
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out, "1\nMorvaneCorporationDemonstration\n") << outcome.err;
    std::ifstream file(appData_ / "Morvane" / "ZYRA" / "ZYRACameraEnumeration.txt", std::ios::binary);
    std::stringstream report;
    report << file.rdbuf();
    // This is the wrapper's text for a category enumerator that could not be had, so the walk
    // ended before asking for a first device.
    EXPECT_NE(report.str().find("Vendor: Digital camcorder\r\n\tDriver - Could not create the video capture device "
                                "enumerator. The camera may be in hibernate mode. Restart the camera.\r\n\tCamera: No "
                                "camera available\r\n"),
              std::string::npos)
        << report.str();
}

}  // namespace
}  // namespace zyra::test
