// The DVC camera and its settings table through the Camera interface and the
// session: the open-time checks, binning, the eight settings, the document
// and its restore.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DVCFixture.h"
#include "backends/dvc/CameraDVC.h"
#include "backends/dvc/SettingsCameraDVC.h"
#include "camera/Camera.h"
#include "core/GuardedBuffer.h"
#include "session/Session.h"

namespace zyra::test {
namespace {

using S = SettingsCameraDVC;

// Hands back the camera's settings document, or an empty string when the camera refuses or gives
// no text, so that a failure shows up as a mismatch in the caller. The text is copied into the
// wstring first, because the buffer from SettingsGet is the caller's to release and must not be
// read after that.
std::wstring DocumentOf(Camera& camera) {
    wchar_t* text = nullptr;
    if (camera.SettingsGet(&text) != STATUS_NO_ERROR || text == nullptr) return L"";
    std::wstring document(text);
    GuardedBuffer::Release(text);
    return document;
}

// The driver's last message for the camera. The buffer starts zeroed, so a call that writes
// nothing reads as an empty text.
std::wstring Detail(Camera& camera) {
    wchar_t text[256] = {};
    camera.DriverMessageGet(text, 256);
    return text;
}

using CameraDVCTest = DVCFixture;

TEST_F(CameraDVCTest, TheCatalogueListsEachLibraryCameraBesideTheDemonstration) {
    int count = 0;
    ASSERT_EQ(SessionMake().CameraCount(&count), STATUS_NO_ERROR);
    ASSERT_EQ(count, 3);
    std::vector<std::wstring> names;
    for (int i = 0; i < count; ++i) {
        wchar_t name[300];
        // session_ can be used directly from here on, because the SessionMake call above has
        // filled it in.
        ASSERT_EQ(session_->CameraName(i, name, 300), STATUS_NO_ERROR);
        names.emplace_back(name);
    }
    // Comparing the whole vector pins the order as well as the names: the library's cameras come
    // first and the demonstration last.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"DVCCompany,DVC-1412m", L"DVCCompany,DVC-1500i",
                                                 L"MorvaneCorporationDemonstration"}));
    Camera* camera = Open(L"DVCCompany,DVC-1500i");
    ASSERT_NE(camera, nullptr);
    wchar_t name[300];
    camera->CameraGetName(name, 300);
    EXPECT_STREQ(name, L"DVCCompany,DVC-1500i");
    EXPECT_TRUE(camera->CameraIsVendor(3));
    EXPECT_TRUE(camera->CameraMatches(5, L"DVC-1500i"));
    // The open camera is the second in the library's list, so a match without a name, which stands
    // for the first one, has to be false here.
    EXPECT_FALSE(camera->CameraMatches(5, nullptr)) << "no name means the first camera";
    // The object stays usable after CameraClose. Only the identifier is lost: the name keeps its
    // key and reads "Not Available" after the comma.
    camera->CameraClose();
    camera->CameraGetName(name, 300);
    EXPECT_STREQ(name, L"DVCCompany,Not Available");
}

// Each row simulates a single camera with one fault, opens it by name and expects the session's
// refusal, the camera's own message inside the detail, and no library handle left open.
TEST_F(CameraDVCTest, CamerasTheCameraCannotWorkWithAreRefusedAtOpenAndClosedAgain) {
    struct Case {
        int32_t model;
        const wchar_t* name;
        Status status;  // the camera's
        const wchar_t* detail;
    };
    const Case cases[] = {
        {kModelBadType, L"DVCCompany,DVC-Prototype", STATUS_DRIVER_INVALID_OPERATION,
         L"The camera is not supported (CCD type: 25)."},
        {kModelBadGain, L"DVCCompany,DVC-GainFault", STATUS_DRIVER_INTERNAL_ERROR,
         L"Analog gain range [12.000, 0.000] or interval [0.500] is invalid."},
        {kModelBadExposure, L"DVCCompany,DVC-ExposureFault", STATUS_DRIVER_INTERNAL_ERROR,
         L"Exposure range [0.000, 60.000] or interval [0.000] is invalid."},
        {kModelBadIntensifier, L"DVCCompany,DVC-IntensifierFault", STATUS_DRIVER_INTERNAL_ERROR,
         L"Intensifier gain range [0, 100] or interval [0] is invalid."},
        {kModelBadMode, L"DVCCompany,DVC-ModeFault", STATUS_DRIVER_INTERNAL_ERROR, L"Invalid Intensifier mode: 9."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(Text8(test.name));
        // The simulated list is replaced while no session exists, so the session that Open creates
        // meets only this row's model.
        Cameras({test.model});
        // The session answers 10 and keeps the camera's own refusal as its detail.
        Status status = STATUS_NO_ERROR;
        EXPECT_EQ(Open(test.name, &status), nullptr);
        EXPECT_EQ(status, STATUS_OPEN_FAILED);
        // A substring search, because the session's detail may hold more than the camera's own
        // message.
        EXPECT_EQ(std::wstring(session_->DetailMessage()).find(test.detail) != std::wstring::npos, true)
            << Text8(session_->DetailMessage());
        // Equal counts show that a refusal after the library's open also goes through its close.
        EXPECT_EQ(sim_.CallCountNamed("dvcOpenCamera"), sim_.CallCountNamed("dvcCloseCamera"));
        // The session goes before the simulator is reset. The pointer must be cleared as well:
        // SessionMake returns whatever session_ holds, so the next row would work on a deleted
        // session, and TearDown would delete it a second time.
        delete session_;
        session_ = nullptr;
        sim_.Reset();
    }
}

// The entry points are all called while a camera opens. Failing them one at a time shows that a
// refusal at each of these steps ends the open, closes the handle and is reported under the right
// function name.
TEST_F(CameraDVCTest, ALibraryRefusalAtOpenIs14NamingItsEntryPoint) {
    const char* entryPoints[] = {"dvcResetCamera", "dvcGetOffsetFSRange", "dvcGetGaindBRange", "dvcGetExposeMax",
                                 "dvcSetFilterWheelPosition"};
    for (const char* entryPoint : entryPoints) {
        SCOPED_TRACE(entryPoint);
        // Armed before Open, since the call that has to fail happens inside it. The last argument
        // is how many calls fail, here one.
        ASSERT_EQ(sim_.FailNext(entryPoint, DVC_ERR_TIMEOUT, 1), 0);
        Status status = STATUS_NO_ERROR;
        EXPECT_EQ(Open(L"DVCCompany,DVC-1412m", &status), nullptr);
        EXPECT_EQ(status, STATUS_OPEN_FAILED);
        // For dvcResetCamera the text looked for is "DVC driver error: DVC_ERR_TIMEOUT. (Function
        // - dvcResetCamera).".
        const std::string expected = std::string("DVC driver error: DVC_ERR_TIMEOUT. (Function - ") + entryPoint + ").";
        EXPECT_NE(Text8(session_->DetailMessage()).find(expected), std::string::npos) << Text8(session_->DetailMessage());
        EXPECT_EQ(sim_.CallCountNamed("dvcOpenCamera"), sim_.CallCountNamed("dvcCloseCamera"));
        delete session_;
        session_ = nullptr;
        sim_.Reset();
    }
    // A name the library does not list opens nothing.
    Status status = STATUS_NO_ERROR;
    EXPECT_EQ(Open(L"DVCCompany,DVC-9999", &status), nullptr);
    EXPECT_EQ(status, STATUS_OPEN_FAILED);
    // The count can be zero only because the Reset at the end of the last pass emptied the call
    // log, which held the opens made in the loop.
    EXPECT_EQ(sim_.CallCountNamed("dvcOpenCamera"), 0u);
}

// The DVC-1412m takes a separate factor for each axis, the DVC-1500i only equal ones. Both are
// open in one session, so the rule has to come from each camera and not from the family as a
// whole.
TEST_F(CameraDVCTest, BinningFollowsTheCcdType) {
    Cameras({kModel1412, kModel1500i});
    Camera* axis = Open(L"DVCCompany,DVC-1412m");
    Camera* symmetric = Open(L"DVCCompany,DVC-1500i");
    ASSERT_NE(axis, nullptr);
    ASSERT_NE(symmetric, nullptr);
    EXPECT_EQ(axis->BinningSet(3, 7), STATUS_NO_ERROR) << Explained(*axis, 0);
    // CallsNamed reads the log from its start and does not tell cameras apart, so this has to
    // stand before the symmetric camera is binned. A count of one also shows that opening the
    // cameras sends no binning of its own.
    EXPECT_EQ(CallsNamed("dvcSetHVBin").size(), 1u) << "sent once";
    // 7 was accepted vertically just above while 5 is refused horizontally, so each axis has its
    // own limit.
    EXPECT_EQ(axis->BinningSet(5, 1), STATUS_DRIVER_INVALID_PARAMETER);
    EXPECT_EQ(symmetric->BinningSet(2, 2), STATUS_NO_ERROR);
    EXPECT_EQ(symmetric->BinningSet(4, 4), STATUS_NO_ERROR);
    EXPECT_EQ(symmetric->BinningSet(2, 1), STATUS_DRIVER_INVALID_PARAMETER);
    // A library refusal is 14 with the library's reason.
    ASSERT_EQ(sim_.FailNext("dvcSetHVBin", DVC_ERR_BINNING, 1), 0);
    // 2 x 2 is valid for this camera, so the request passes the camera's own check and meets the
    // armed refusal in the library. That is why the answer is a device error here and an invalid
    // parameter above.
    EXPECT_EQ(axis->BinningSet(2, 2), STATUS_DEVICE_ERROR);
    wchar_t text[600];
    axis->DeviceErrorText(text, 600);
    EXPECT_STREQ(text, L"DVC driver error: DVC_ERR_BINNING. (Function - dvcSetHVBin).");
}

TEST_F(CameraDVCTest, TheEightSettingsAnswerByNameAndHandle) {
    Camera* camera = Open(L"DVCCompany,DVC-1412m");
    ASSERT_NE(camera, nullptr);
    SettingsCamera& table = *camera->SettingsGetTable();
    EXPECT_EQ(table.SettingGetCount(), 8);
    int handle = 0;
    ASSERT_EQ(table.SettingGetHandle(L"Offset", &handle), STATUS_NO_ERROR);
    // Written as a plain number on purpose of the check: a comparison with S::kHandleOffset would
    // still pass if the handles were renumbered.
    EXPECT_EQ(handle, 13);
    // Gain is an attribute of the document but not a setting of this table; GainRealSet on the
    // camera is the way to it.
    EXPECT_EQ(table.SettingGetHandle(L"Gain", &handle), STATUS_DRIVER_INVALID_PARAMETER);
    EXPECT_EQ(Detail(*camera), L"Unknown setting/action name: Gain.");
    wchar_t text[64];
    ASSERT_EQ(table.SettingGetText(S::kHandleOverlappedExposure, text, 64), STATUS_NO_ERROR);
    EXPECT_STREQ(text, L"1");
    // 70000 lies above the upper bound of 65535. The detail has to name both the setting and its
    // range.
    EXPECT_EQ(table.SettingRealSet(S::kHandlePreamplifierExposure, 70000.0), STATUS_DRIVER_INVALID_PARAMETER);
    EXPECT_NE(Detail(*camera).find(L"Preamplifier disable exposure"), std::wstring::npos);
    EXPECT_NE(Detail(*camera).find(L"[0.000000, 65535.000000]"), std::wstring::npos) << Text8(Detail(*camera));
    // Scan rates: type 10 with a maximum of 3 offers four.
    int count = 0;
    ASSERT_EQ(table.SettingChoiceGetCount(S::kHandleScanRate, &count), STATUS_NO_ERROR);
    ASSERT_EQ(count, 4);
    const wchar_t* labels[] = {L"20 MHz", L"40 MHz", L"2x20 MHz", L"2x40 MHz"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(table.SettingChoiceGetLabel(S::kHandleScanRate, i, text, 64), STATUS_NO_ERROR);
        EXPECT_STREQ(text, labels[i]);
    }
    EXPECT_EQ(table.SettingChoiceSet(S::kHandleScanRate, 3), STATUS_NO_ERROR);
    // The choice index goes to the library unchanged, as the last argument. The log writes a call
    // as name, arguments and result, which is why the line ends in "= 1".
    EXPECT_EQ(CallsNamed("dvcSetScanRate").back(), "dvcSetScanRate(257, 3) = 1");
    // Indexes run from 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(table.SettingChoiceSet(S::kHandleScanRate, 4), STATUS_DRIVER_INVALID_PARAMETER);
    // Each typed operation refuses the handles of the other types.
    EXPECT_EQ(table.SettingChoiceSet(S::kHandleOffset, 0), STATUS_DRIVER_INVALID_PARAMETER);
    bool on = false;
    EXPECT_EQ(table.SettingBooleanGet(S::kHandleScanRate, &on), STATUS_DRIVER_INVALID_PARAMETER);
    // SettingGetText serves boolean, choice and real settings alike in this test, so handle 19 is
    // refused for itself and not for its type.
    EXPECT_EQ(table.SettingGetText(19, text, 64), STATUS_DRIVER_INVALID_PARAMETER);
    // The filter wheel, the strobe.
    ASSERT_EQ(table.SettingChoiceGetLabel(S::kHandleFilterWheelPosition, 0, text, 64), STATUS_NO_ERROR);
    EXPECT_STREQ(text, L"Reset");
    ASSERT_EQ(table.SettingGetText(S::kHandleFilterWheelPosition, text, 64), STATUS_NO_ERROR);
    EXPECT_STREQ(text, L"Position 1");
    EXPECT_EQ(table.SettingChoiceSet(S::kHandleStrobeState, 2), STATUS_NO_ERROR);
    ASSERT_EQ(table.SettingGetText(S::kHandleStrobeState, text, 64), STATUS_NO_ERROR);
    EXPECT_STREQ(text, L"Low exposure");
    // The offset is kept and goes to the library when an acquisition is locked.
    EXPECT_EQ(table.SettingRealSet(S::kHandleOffset, 2.5), STATUS_NO_ERROR);
    // The log still covers the open, so neither opening the camera nor setting the value has sent
    // an offset. The single call after AcquisitionBeginContinuous is therefore the one made by the
    // lock.
    EXPECT_TRUE(CallsNamed("dvcSetOffsetFS").empty());
    ASSERT_EQ(camera->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    EXPECT_EQ(CallsNamed("dvcSetOffsetFS").size(), 1u);
    ASSERT_EQ(table.SettingGetText(S::kHandleOffset, text, 64), STATUS_NO_ERROR);
    // The setting's text has three decimals, whereas the document writes real values with six.
    EXPECT_STREQ(text, L"2.500");
    // Ended here so that TearDown does not delete the session in the middle of an acquisition.
    camera->AcquisitionEnd();
}

TEST_F(CameraDVCTest, ChoicesACameraLacksAreRefused) {
    Cameras({kModel710, kModel340});
    Camera* type8 = Open(L"DVCCompany,DVC-710m");
    ASSERT_NE(type8, nullptr);
    SettingsCamera& table = *type8->SettingsGetTable();
    // count and type start at -1 because 0 is the expected answer for both; a call that wrote
    // nothing would otherwise pass.
    int count = -1, index = 0, type = -1;
    ASSERT_EQ(table.SettingChoiceGetCount(S::kHandleScanRate, &count), STATUS_NO_ERROR);
    // Asking for the number of choices succeeds with zero, so a caller that lists them simply gets
    // an empty list. Reading the current choice is what is refused.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(table.SettingChoiceGet(S::kHandleScanRate, &index), STATUS_DRIVER_INVALID_PARAMETER);
    EXPECT_EQ(Detail(*type8), L"Scan rate cannot be controlled on the camera.");
    // For the missing filter wheel, reading and setting are refused with different codes: an
    // invalid operation for the read, an invalid parameter for the set.
    EXPECT_EQ(table.SettingChoiceGet(S::kHandleFilterWheelPosition, &index), STATUS_DRIVER_INVALID_OPERATION);
    EXPECT_EQ(table.SettingChoiceSet(S::kHandleFilterWheelPosition, 1), STATUS_DRIVER_INVALID_PARAMETER);
    EXPECT_EQ(table.SettingChoiceSet(S::kHandleIntensifierMode, 0), STATUS_DRIVER_INVALID_PARAMETER);
    ASSERT_EQ(table.SettingGetType(S::kHandleIntensifierMode, &type), STATUS_NO_ERROR);
    EXPECT_EQ(type, 0);
    // A camera without ROI keeps its whole sensor.
    Camera* noRoi = Open(L"DVCCompany,DVC-340m");
    ASSERT_NE(noRoi, nullptr);
    // The region is small and starts at the origin, so the refusal is about the missing ROI
    // support and not about the coordinates.
    EXPECT_EQ(noRoi->ROISet(0, 0, 15, 15), STATUS_DRIVER_INVALID_OPERATION);
    EXPECT_EQ(noRoi->AcquisitionBeginSequence(0), STATUS_INVALID_PARAMETER);
    EXPECT_NE(Explained(*noRoi, STATUS_INVALID_PARAMETER).find("The images to acquire is 0."), std::string::npos);
}

TEST_F(CameraDVCTest, ARoiTheLibraryRefusesTwiceLeavesTheLibrarysRegionAsTheDefault) {
    Camera* camera = Open(L"DVCCompany,DVC-1412m");
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->BinningSet(2, 2), STATUS_NO_ERROR);
    // Two refusals are armed because ROISet tries the library a second time. The call count below
    // shows that there is no third try.
    ASSERT_EQ(sim_.FailNext("dvcSetRoi", DVC_ERR_ROI, 2), 0);
    EXPECT_EQ(camera->ROISet(10, 20, 109, 219), STATUS_NO_ERROR);
    EXPECT_EQ(CallsNamed("dvcSetRoi").size(), 2u);
    SettingsCamera& table = *camera->SettingsGetTable();
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    table.ROIGet(&x1, &y1, &x2, &y2);
    // The request is kept as the camera's ROI even though the library took neither try; only the
    // default ROI tells the two outcomes apart.
    EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{10, 20, 109, 219}));
    table.DefaultROIGet(&x1, &y1, &x2, &y2);
    // Corners are inclusive, so 0 to 1391 and 0 to 1039 is the whole sensor of 1392 x 1040 pixels,
    // the region the library still has.
    EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{0, 0, 1391, 1039}));
    // Accepted at the second try, the request is the library's region.
    ASSERT_EQ(sim_.FailNext("dvcSetRoi", DVC_ERR_ROI, 1), 0);
    EXPECT_EQ(camera->ROISet(10, 20, 109, 219), STATUS_NO_ERROR);
    table.DefaultROIGet(&x1, &y1, &x2, &y2);
    EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{10, 20, 109, 219}));
    // The library gets exclusive ends: 109 and 219 go out as 110 and 220. The coordinates are not
    // divided by the 2 x 2 binning set above.
    EXPECT_EQ(CallsNamed("dvcSetRoi").back(), "dvcSetRoi(257, 1, 10, 20, 110, 220) = 1");
}

TEST_F(CameraDVCTest, TheDocumentCarriesWhatTheCameraHas) {
    Cameras({kModel340, kModel1412});
    Camera* plain = Open(L"DVCCompany,DVC-340m");
    ASSERT_NE(plain, nullptr);
    // The full text is compared, which pins the order of the attributes, the six decimals and the
    // absence of filter wheel, preamplifier and intensifier attributes on a camera that has none
    // of them.
    EXPECT_EQ(DocumentOf(*plain),
              L"<?xml version=\"1.0\"?>\n<!DOCTYPE zyra>\n<ZYRA version=\"2\">\n<DVCCompany>\n"
              L"<Camera CameraID=\"DVC-340m\"></Camera>\n"
              L"<Acquisition BinningX=\"1\" BinningY=\"1\" Gain=\"0.000000\" Offset=\"0.000000\" ScanRate=\"0\" "
              L"Exposure=\"0.010000\" OverlappedExposure=\"1\" StrobeState=\"0\" Trigger=\"0\">\n"
              L"</Acquisition>\n</DVCCompany>\n</ZYRA>");
    Camera* wheel = Open(L"DVCCompany,DVC-1412m");
    ASSERT_NE(wheel, nullptr);
    SettingsCamera& table = *wheel->SettingsGetTable();
    ASSERT_EQ(table.SettingBooleanSet(S::kHandlePreamplifierEnable, 0), STATUS_NO_ERROR);
    const std::wstring document = DocumentOf(*wheel);
    EXPECT_NE(document.find(L"FilterWheelPosition=\"1\""), std::wstring::npos);
    // The test sets no preamplifier exposure, so 10 is the value the camera starts with.
    EXPECT_NE(document.find(L"PreamplifierExposure=\"10.000000\""), std::wstring::npos);
    // Searching for the bare prefix rules out each attribute that begins with Intensifier, such as
    // its gain and its mode.
    EXPECT_EQ(document.find(L"Intensifier"), std::wstring::npos);
}

// Every attribute the camera writes comes back through the session's restore.
TEST_F(CameraDVCTest, SaveAndRestoreRoundTripEveryAttribute) {
    Cameras({kModel2000i, kModel1500i});
    Camera* camera = Open(L"DVCCompany,DVC-2000i");
    ASSERT_NE(camera, nullptr);
    SettingsCamera& table = *camera->SettingsGetTable();
    // The values are kept away from the starting ones, for example overlapped exposure 0 where a
    // fresh camera has 1. An attribute lost in the restore then changes the second document.
    ASSERT_EQ(camera->BinningSet(2, 3), STATUS_NO_ERROR);
    ASSERT_EQ(camera->GainRealSet(12.5), STATUS_NO_ERROR);
    ASSERT_EQ(table.SettingRealSet(S::kHandleOffset, -3.5), STATUS_NO_ERROR);
    ASSERT_EQ(camera->ExposureTimeSet(0.0002), STATUS_NO_ERROR);
    ASSERT_EQ(table.SettingChoiceSet(S::kHandleFilterWheelPosition, 3), STATUS_NO_ERROR);
    ASSERT_EQ(camera->IntensifierRangeSet(250), STATUS_NO_ERROR);
    ASSERT_EQ(table.SettingChoiceSet(S::kHandleIntensifierMode, 4), STATUS_NO_ERROR);
    ASSERT_EQ(table.SettingRealSet(S::kHandlePreamplifierExposure, 2.25), STATUS_NO_ERROR);
    ASSERT_EQ(table.SettingBooleanSet(S::kHandlePreamplifierEnable, 0), STATUS_NO_ERROR);
    ASSERT_EQ(table.SettingBooleanSet(S::kHandleOverlappedExposure, 0), STATUS_NO_ERROR);
    ASSERT_EQ(table.SettingChoiceSet(S::kHandleStrobeState, 3), STATUS_NO_ERROR);
    ASSERT_EQ(camera->TriggerSet(2), STATUS_NO_ERROR);
    const std::wstring saved = DocumentOf(*camera);
    // Checked before the round trip, because comparing two documents would not notice an attribute
    // missing from both.
    for (const wchar_t* attribute : {L"BinningX=\"2\"", L"BinningY=\"3\"", L"Gain=\"12.500000\"", L"Offset=\"-3.500000\"",
                                     L"Exposure=\"0.000200\"", L"FilterWheelPosition=\"3\"", L"IntensifierGain=\"250.000000\"",
                                     L"IntensifierMode=\"4\"", L"PreamplifierExposure=\"2.250000\"",
                                     L"OverlappedExposure=\"0\"", L"StrobeState=\"3\"", L"Trigger=\"2\""}) {
        EXPECT_NE(saved.find(attribute), std::wstring::npos) << Text8(attribute) << "\n" << Text8(saved);
    }
    // The camera, the session and the simulator's state all go, so whatever the restored camera
    // shows can come only from the saved text. Reset also puts back the simulator's own camera
    // list, which is why Cameras is called again.
    camera->CameraClose();
    delete session_;
    session_ = nullptr;
    sim_.Reset();
    Cameras({kModel2000i, kModel1500i});
    Camera* restored = nullptr;
    ASSERT_EQ(SessionMake().CameraOpenFromDocument(saved.c_str(), &restored), STATUS_NO_ERROR)
        << Text8(session_->DetailMessage());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(DocumentOf(*restored), saved);
    // A symmetric camera's 2 x 2 survives the attributes coming one at a time.
    restored->CameraClose();
    Camera* symmetric = Open(L"DVCCompany,DVC-1500i");
    ASSERT_NE(symmetric, nullptr);
    // BinningX and BinningY are separate attributes. Applied singly, the first would ask for 2 x
    // 1, which this camera refuses, so the restore must not treat the state between them as an
    // error.
    ASSERT_EQ(symmetric->BinningSet(2, 2), STATUS_NO_ERROR);
    const std::wstring binned = DocumentOf(*symmetric);
    symmetric->CameraClose();
    Camera* again = nullptr;
    // The same session is used again, so this also needs the closed camera to be free for a second
    // open.
    ASSERT_EQ(session_->CameraOpenFromDocument(binned.c_str(), &again), STATUS_NO_ERROR);
    EXPECT_EQ(DocumentOf(*again), binned);
}

// The DVC-1500i does have an intensifier, so it is the delay attribute itself that is refused. The
// rest of the document has the form the camera writes.
TEST_F(CameraDVCTest, ADocumentWithAnIntensifierDelayIsRefused) {
    Cameras({kModel1500i});
    const wchar_t* document =
        L"<?xml version=\"1.0\"?>\n<!DOCTYPE zyra>\n<ZYRA version=\"2\">\n<DVCCompany>\n"
        L"<Camera CameraID=\"DVC-1500i\"></Camera>\n<Acquisition IntensifierDelay=\"5\">\n</Acquisition>\n"
        L"</DVCCompany>\n</ZYRA>";
    Camera* camera = nullptr;
    // Only the failure is pinned, not its code.
    EXPECT_NE(SessionMake().CameraOpenFromDocument(document, &camera), STATUS_NO_ERROR);
}

}  // namespace
}  // namespace zyra::test
