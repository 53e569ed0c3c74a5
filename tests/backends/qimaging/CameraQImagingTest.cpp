// The QImaging camera against the simulated library: open and its failures,
// the models' capabilities, the setting rules and tags, the values one
// transfer sends, and the settings document.
#include <cmath>

#include "QImagingFixture.h"
#include "core/GuardedBuffer.h"
#include "backends/qimaging/QImagingSettings.h"

namespace zyra::test {
namespace {

using CameraQImagingTest = QImagingFixture;

// The buffer carries the input in and the answer out. For list settings an index such as L"1"
// gives that entry's name, while L"5000", beyond the end, gives the whole list as "0:...;1:...".
// When the status is an error, the returned text is not a value to rely on.
std::wstring Get(Camera& camera, const wchar_t* tag, const wchar_t* input, Status* status) {
    wchar_t value[1024];
    std::wcsncpy(value, input, 1023);
    value[1023] = 0;
    *status = camera.SettingGet(tag, value, 1024);
    return value;
}

// The value a transfer's QCam_SetParam gave the key, from the call log.
std::string Sent(const std::vector<std::string>& calls, int key) {
    std::string found;
    // The comma and space after the key belong to the prefix, so key 1 does not match a call for
    // key 12.
    const std::string prefix = "QCam_SetParam(buffer, " + std::to_string(key) + ", ";
    for (const std::string& call : calls) {
        // Cuts out what stands between the prefix and the closing parenthesis:
        // "QCam_SetParam(buffer, 3, 500) = 0" gives "500" for key 3. The loop goes on, so the last
        // such call wins, and a key that was not sent gives an empty string.
        if (call.compare(0, prefix.size(), prefix) == 0) found = call.substr(prefix.size(), call.find(')') - prefix.size());
    }
    return found;
}

TEST_F(CameraQImagingTest, AColourCameraIsRefusedAndItsHandleClosed) {
    driver_ = std::make_unique<DriverQImaging>(&resources_);
    ASSERT_TRUE(driver_->Open());
    // The camera is built by hand because its opening is meant to fail. The refusal comes after
    // the library has given out a handle, which is why one close call is expected.
    camera_ = new CameraQImaging(&resources_, driver_.get(), L"103");
    EXPECT_EQ(camera_->CameraOpen(), STATUS_CAMERA_NOT_SUPPORTED);
    EXPECT_EQ(camera_->State(), CAMERA_CLOSED);
    EXPECT_EQ(CallsNamed("QCam_CloseCamera").size(), 1u);
}

TEST_F(CameraQImagingTest, EveryFailingCallOfOpenAnswers14ClosesTheCameraAndLeavesTheDriversText) {
    driver_ = std::make_unique<DriverQImaging>(&resources_);
    ASSERT_TRUE(driver_->Open());
    // Each pass makes one of these calls fail once, at a different depth of the opening, and
    // expects the same clean retreat from all of them.
    const char* entryPoints[] = {"QCam_OpenCamera",    "QCam_ReadDefaultSettings", "QCam_GetInfo",
                                 "QCam_GetParam64Min", "QCam_GetParamS32Max",      "QCam_GetParamSparseTable",
                                 "QCam_GetParamMax",   "QCam_GetParam"};
    for (const char* entryPoint : entryPoints) {
        SCOPED_TRACE(entryPoint);
        // Clears the log so that the open and close calls counted below belong to this pass alone.
        sim_.CallLogClear();
        sim_.FailNext(entryPoint, qerrCameraFault, 1);
        CameraQImaging camera(&resources_, driver_.get(), L"100");
        const Status status = camera.CameraOpen();
        EXPECT_EQ(status, STATUS_DEVICE_ERROR);
        EXPECT_EQ(camera.State(), CAMERA_CLOSED);
        const size_t opened = CallsNamed("QCam_OpenCamera").size();
        // Every handle that was opened has to be closed again. When QCam_OpenCamera itself fails,
        // its call is in the log but gave no handle, so no close may follow.
        EXPECT_EQ(CallsNamed("QCam_CloseCamera").size(), std::string(entryPoint) == "QCam_OpenCamera" ? 0u : opened);
        wchar_t text[Driver::kStatusTextCapacity];
        camera.DeviceErrorText(text, Driver::kStatusTextCapacity);
        const std::wstring expected = L"Return code qerrCameraFault from call " +
                                      std::wstring(entryPoint, entryPoint + std::strlen(entryPoint));
        // rfind with position 0 tests for a prefix: the text has to begin with the error and the
        // failing call, and more may follow.
        EXPECT_EQ(std::wstring(text).rfind(expected, 0), 0u);
    }
    // And nothing was left open: the camera opens.
    Camera();
}

TEST_F(CameraQImagingTest, TheModelsOfferWhatTheirListsAndRangesHold) {
    CameraQImaging& mono = Camera(kMono);
    wchar_t name[32];
    mono.CameraGetName(name, 32);
    EXPECT_EQ(std::wstring(name), L"100");
    EXPECT_TRUE(mono.CameraIsVendor(5));
    // A null name accepts any camera name, but the first argument still has to fit: 12 with null
    // matches, 1 with null does not.
    EXPECT_TRUE(mono.CameraMatches(12, L"100"));
    EXPECT_TRUE(mono.CameraMatches(12, nullptr));
    EXPECT_FALSE(mono.CameraMatches(12, L"101"));
    EXPECT_FALSE(mono.CameraMatches(1, nullptr));
    int type = -1;
    mono.GainGetType(&type);
    EXPECT_EQ(type, 4);
    double minimum = 0, maximum = 0, resolution = 0;
    ASSERT_EQ(mono.GainRealGetLimit(&minimum, &maximum, &resolution), STATUS_NO_ERROR);
    EXPECT_DOUBLE_EQ(minimum, 0.5);
    EXPECT_DOUBLE_EQ(maximum, 10.0);
    EXPECT_DOUBLE_EQ(resolution, 0.001);
    mono.ExposureTimeGetRange(&minimum, &maximum, &resolution);
    // The largest 32-bit count is 4294967295 microseconds, or 4294.967295 s, so the 5000 s tried
    // next cannot be sent and is refused.
    EXPECT_NEAR(maximum, 4294.967295, 1e-6) << "what the 32-bit microseconds can carry";
    EXPECT_EQ(mono.ExposureTimeSet(5000.0), STATUS_INVALID_PARAMETER);
    EXPECT_TRUE(mono.ShutterModeAvailable(3));
    EXPECT_FALSE(mono.ShutterModeAvailable(1));
    EXPECT_TRUE(mono.TriggerModeAvailable(2));
    EXPECT_FALSE(mono.TriggerModeAvailable(3));
    EXPECT_TRUE(mono.BinningAvailable(4, 4));
    // Unequal factors are not offered: 4 by 4 is available, 2 by 4 is not.
    EXPECT_FALSE(mono.BinningAvailable(2, 4));
    Status status = STATUS_NO_ERROR;
    EXPECT_EQ(Get(mono, L"QImagingFanMode", L"5000", &status),
              L"0:One quarter speed;1:Half speed;2:Three quarter speed;3:Full speed");
    EXPECT_EQ(Get(mono, L"QImagingCameraMode", L"5000", &status), L"0:Standard;1:Real time viewing");
    EXPECT_EQ(Get(mono, L"QImagingCameraMode", L"1", &status), L"Real time viewing");
    EXPECT_EQ(Get(mono, L"QImagingImageFormat", L"5000", &status), L"0:16 bits") << "only the 16-bit format";
    EXPECT_EQ(Get(mono, L"QImagingNormalizedGainMaximum", L"", &status), L"10.000");

    // A second camera on the same driver while the first stays open. It is local, so the test
    // closes it itself at the end.
    CameraQImaging rolera(&resources_, driver_.get(), L"101");
    ASSERT_EQ(rolera.CameraOpen(), STATUS_NO_ERROR);
    rolera.GainGetType(&type);
    EXPECT_EQ(type, 2);
    wchar_t label[16];
    ASSERT_EQ(rolera.GainGroupGetLabel(1, label, 16), STATUS_NO_ERROR);
    EXPECT_EQ(std::wstring(label), L"2");
    EXPECT_EQ(rolera.GainGroupSet(8), STATUS_INVALID_PARAMETER);
    EXPECT_FALSE(rolera.ShutterModeAvailable(0)) << "no shutter list";
    // Without a fan to set, the answer is an invalid operation, even for mode 0, which is in range
    // on the other camera.
    EXPECT_EQ(rolera.FanModeSet(0), STATUS_INVALID_OPERATION);
    rolera.CameraClose();
}

TEST_F(CameraQImagingTest, SettingRulesAnswerTheirStatusesAndTexts) {
    CameraQImaging& camera = Camera();
    // The text is searched for within the full status text, so it need not be complete; null
    // leaves the text unchecked.
    struct Case {
        const wchar_t* tag;
        const wchar_t* value;
        Status status;
        const char* text;
    };
    // All cases run on one camera, so the order matters: the trigger edge is refused because no
    // fitting trigger mode has been set yet. Ranges written with a closing parenthesis exclude
    // their end, so fan mode 4 is the first one refused by [0, 4). 99999999999 does not fit a
    // 32-bit integer and is a format error, not a range error.
    const Case cases[] = {
        {L"QImagingShutterCloseDelay", L"0.2", STATUS_INVALID_PARAMETER,
         "Shutter close delay (0.200000) is outside of range [0.000000, 0.100000]."},
        {L"QImagingShutterCloseDelay", L"0.05", STATUS_NO_ERROR, nullptr},
        {L"QImagingADCOffset", L"101", STATUS_INVALID_PARAMETER, "ADC offset value (101) is outside of the range [-100, 100]."},
        {L"QImagingADCOffset", L"99999999999", STATUS_INVALID_FORMAT, nullptr},
        {L"QImagingTriggerDelay", L"abc", STATUS_INVALID_PARAMETER, nullptr},
        {L"QImagingTriggerEdgeHigh", L"1", STATUS_INVALID_OPERATION,
         "Set the trigger mode to either trigger exposure (2) or trigger start and stop (4) before setting trigger pulse."},
        {L"QImagingFanMode", L"4", STATUS_INVALID_PARAMETER, "Fan mode (4) is outside of range [0, 4)."},
        {L"QImagingReadoutPort", L"1", STATUS_INVALID_PARAMETER, "Readout port (1) is outside of range [0, 1)."},
        {L"QImagingNoSuchTag", L"1", STATUS_INVALID_PARAMETER, "Unknown attribute: 6."},
        {L"QImagingADCOffsetMaximum", L"1", STATUS_INVALID_PARAMETER, "Unknown attribute: 12."},
        {L"QImagingEMGain", L"300", STATUS_INVALID_PARAMETER, "Gain value (300) is outside of range [1, 255]."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag, c.tag + std::wcslen(c.tag)));
        const Status status = camera.SettingSet(c.tag, c.value);
        EXPECT_EQ(status, c.status);
        if (c.text != nullptr) {
            EXPECT_NE(Text(status).find(c.text), std::string::npos) << Text(status);
        }
    }
    Status status = STATUS_NO_ERROR;
    Get(camera, L"QImagingTriggerEdgeHigh", L"", &status);
    EXPECT_EQ(status, STATUS_INVALID_OPERATION);
    // Mode 2 is one of the two modes that have a trigger edge, so the tag refused before can now
    // be set and read.
    ASSERT_EQ(camera.TriggerSet(2), STATUS_NO_ERROR);
    EXPECT_EQ(camera.SettingSet(L"QImagingTriggerEdgeHigh", L"0"), STATUS_NO_ERROR);
    EXPECT_EQ(Get(camera, L"QImagingTriggerEdgeHigh", L"", &status), L"0");
    // The ADC offset can be set, as the table shows, but its tag has no reading side. Unknown tags
    // are reported as attribute 11 when read and as 6 when set.
    Get(camera, L"QImagingADCOffset", L"", &status);
    EXPECT_EQ(status, STATUS_INVALID_PARAMETER);
    EXPECT_EQ(Text(status).find("Unknown attribute: 11.") != std::string::npos, true);
    EXPECT_EQ(camera.SettingGet(nullptr, nullptr, 0), STATUS_INVALID_PARAMETER);
    // The on and off tags read what was chosen.
    EXPECT_EQ(Get(camera, L"QImagingBlackoutOn", L"", &status), L"0");
    ASSERT_EQ(camera.SettingSet(L"QImagingBlackoutOn", L"1"), STATUS_NO_ERROR);
    EXPECT_EQ(Get(camera, L"QImagingBlackoutOn", L"", &status), L"1");
}

TEST_F(CameraQImagingTest, ATransferSendsEveryChosenValueFromTheStoredBlock) {
    CameraQImaging& camera = Camera();
    // Times are given in seconds and sent as integers of different units: the exposure of 0.5
    // becomes 500000 microseconds, the trigger delay of 0.0000015 becomes 1500 nanoseconds.
    ASSERT_EQ(camera.ExposureTimeSet(0.5), STATUS_NO_ERROR);
    ASSERT_EQ(camera.SettingSet(L"QImagingTriggerDelay", L"0.0000015"), STATUS_NO_ERROR);
    ASSERT_EQ(camera.TriggerSet(4), STATUS_NO_ERROR);
    ASSERT_EQ(camera.SettingSet(L"QImagingTriggerEdgeHigh", L"0"), STATUS_NO_ERROR);
    // The shutter mode is translated on the way, 4 being sent as 1, while trigger mode 4 is sent
    // unchanged.
    ASSERT_EQ(camera.ShutterSet(4), STATUS_NO_ERROR);
    ASSERT_EQ(camera.BinningSet(2, 2), STATUS_NO_ERROR);
    // The region is given in sensor pixels with inclusive corners: 100 columns from 10 and 200
    // rows from 20. It is sent in binned pixels, so 2 x 2 binning makes it 5, 10, 50 and 100.
    ASSERT_EQ(camera.ROISet(10, 20, 109, 219), STATUS_NO_ERROR);
    ASSERT_EQ(camera.SettingSet(L"QImagingReadoutSpeed", L"2"), STATUS_NO_ERROR);
    ASSERT_EQ(camera.SettingSet(L"QImagingCooler", L"0"), STATUS_NO_ERROR);
    // Some settings, such as the cooler, reach the camera as soon as they are set. Clearing the
    // log leaves only the calls of the transfer to search.
    sim_.CallLogClear();
    ASSERT_EQ(camera.SettingsTransfer(), STATUS_NO_ERROR);
    const std::vector<std::string> calls = CallsNamed("QCam_SetParam");
    EXPECT_EQ(Sent(calls, qprmExposure), "500000");
    EXPECT_EQ(Sent(calls, qprmTriggerDelay), "1500");
    EXPECT_EQ(Sent(calls, qprmTriggerType), "4");
    EXPECT_EQ(Sent(calls, qprmShutterState), "1");
    EXPECT_EQ(Sent(calls, qprmBinning), "2");
    EXPECT_EQ(Sent(calls, qprmRoiX), "5");
    EXPECT_EQ(Sent(calls, qprmRoiY), "10");
    EXPECT_EQ(Sent(calls, qprmRoiWidth), "50");
    EXPECT_EQ(Sent(calls, qprmRoiHeight), "100");
    EXPECT_EQ(Sent(calls, qprmReadoutSpeed), "2");
    EXPECT_EQ(Sent(calls, qprmCoolerActive), "0") << "the cooler as it was last sent at once";
    int x = 0, y = 0, bytes = 0;
    ASSERT_EQ(camera.AcquisitionGetSize(0, &bytes, &x, &y), STATUS_NO_ERROR);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 100);
    // The size follows the binned region, with two bytes for each pixel: 10000 bytes.
    EXPECT_EQ(bytes, 50 * 100 * 2);

    // A refused value leaves its text and the transfer goes on; a refused
    // block answers 14.
    sim_.FailNext("QCam_SendSettingsToCam", qerrBadSettings, 1);
    EXPECT_EQ(camera.SettingsTransfer(), STATUS_DEVICE_ERROR);
}

TEST_F(CameraQImagingTest, TheFrameTimeGivesTheDefaultBufferCount) {
    CameraQImaging& camera = Camera(kEM);
    // The EM camera's normal port offers 10, 5 and 2.5 MHz.
    ASSERT_EQ(camera.SettingSet(L"QImagingReadoutSpeed", L"2"), STATUS_NO_ERROR);
    ASSERT_EQ(camera.ExposureTimeSet(0.1), STATUS_NO_ERROR);
    ASSERT_EQ(camera.ROISet(0, 0, 999, 999), STATUS_NO_ERROR);
    ASSERT_EQ(camera.SettingsTransfer(), STATUS_NO_ERROR);
    // Reading 1000 x 1000 pixels at 2.5 MHz takes 0.4 s, and the exposure adds 0.1 s.
    EXPECT_NEAR(camera.FrameTime(), 0.5, 1e-9);
    // An interval of 1 s covers only two frames of 0.5 s, but the count does not go below four.
    // The interval read back is that of the buffers in use, 4 * 0.5 = 2 s, not the 1 s that was
    // set.
    ASSERT_EQ(camera.CameraServiceIntervalSet(1.0), STATUS_NO_ERROR);
    EXPECT_EQ(camera.BufferGetDefaultCount(), 4);
    double interval = 0;
    camera.CameraServiceIntervalGet(&interval);
    EXPECT_NEAR(interval, 2.0, 1e-9);
}

TEST_F(CameraQImagingTest, APortChangeReachesTheCameraAtOnceAndReadsTheSpeedsAgain) {
    CameraQImaging& camera = Camera(kEM);
    Status status = STATUS_NO_ERROR;
    // Speeds are indices into the current port's list. After the port change below, index 1 stands
    // for 10 MHz where it stood for 5 MHz.
    EXPECT_EQ(Get(camera, L"QImagingReadoutSpeed", L"5000", &status), L"0:10 MHz;1:5 MHz;2:2.5 MHz");
    sim_.CallLogClear();
    ASSERT_EQ(camera.SettingSet(L"QImagingReadoutPort", L"1"), STATUS_NO_ERROR);
    EXPECT_EQ(CallsNamed("QCam_SendSettingsToCam").size(), 1u);
    EXPECT_EQ(Get(camera, L"QImagingReadoutPort", L"1", &status), L"EM port");
    EXPECT_EQ(Get(camera, L"QImagingReadoutSpeed", L"5000", &status), L"0:20 MHz;1:10 MHz");
    sim_.CallLogClear();
    EXPECT_EQ(camera.SettingSet(L"QImagingReadoutPort", L"1"), STATUS_NO_ERROR);
    EXPECT_TRUE(Calls().empty()) << "the current port is not sent again";
}

TEST_F(CameraQImagingTest, TheDocumentHoldsWhatTheCameraOffersAndRestoresIt) {
    CameraQImaging& camera = Camera(kEM);
    // The port goes first because the speed index is looked up in that port's list.
    ASSERT_EQ(camera.SettingSet(L"QImagingReadoutPort", L"1"), STATUS_NO_ERROR);
    ASSERT_EQ(camera.SettingSet(L"QImagingReadoutSpeed", L"1"), STATUS_NO_ERROR);
    ASSERT_EQ(camera.SettingSet(L"QImagingADCOffset", L"-7"), STATUS_NO_ERROR);
    ASSERT_EQ(camera.SettingSet(L"QImagingTriggerDelay", L"0.0000015"), STATUS_NO_ERROR);
    ASSERT_EQ(camera.SettingSet(L"QImagingShutterOpenDelay", L"0.00002"), STATUS_NO_ERROR);
    ASSERT_EQ(camera.SettingSet(L"QImagingHighSensitivityOn", L"1"), STATUS_NO_ERROR);
    ASSERT_EQ(camera.SettingSet(L"QImagingEMGain", L"500"), STATUS_NO_ERROR);
    ASSERT_EQ(camera.TriggerSet(2), STATUS_NO_ERROR);
    ASSERT_EQ(camera.SettingSet(L"QImagingTriggerEdgeHigh", L"0"), STATUS_NO_ERROR);
    wchar_t* document = nullptr;
    ASSERT_EQ(camera.SettingsGet(&document), STATUS_NO_ERROR);
    // The document is a buffer handed to the caller, to be given back through
    // GuardedBuffer::Release. The text is copied first because it is compared again at the end.
    const std::wstring text = document;
    GuardedBuffer::Release(document);
    EXPECT_NE(text.find(L"<QImagingQCam>\n<Camera CameraID=\"102\"></Camera>\n<Acquisition ADOffset=\"-7\""),
              std::wstring::npos)
        << std::string(text.begin(), text.end());
    EXPECT_NE(text.find(L" TriggerDelay=\"0.000001500\""), std::wstring::npos);
    // The order within the document counts: whoever restores it from front to back must meet the
    // port before the speed.
    EXPECT_LT(text.find(L"ReadoutPort=\"1\""), text.find(L"ReadoutSpeed=\"1\""));
    EXPECT_NE(text.find(L"TriggerMode=\"2\" TriggerPulse=\"0\""), std::wstring::npos);
    // The document spells this attribute differently from the setting's tag, and the search has to
    // follow the document.
    EXPECT_NE(text.find(L"HighSensivityOn=\"1\""), std::wstring::npos);
    EXPECT_NE(text.find(L"EMGain=\"500\""), std::wstring::npos);
    EXPECT_EQ(text.find(L"IntensifierGain"), std::wstring::npos) << "the EM camera has no intensifier";

    // Restored in table order on a fresh camera: the port before the speed.
    CameraQImaging again(&resources_, driver_.get(), L"102");
    // The first camera is closed before the second object opens the same camera, number 102.
    camera.CameraClose();
    ASSERT_EQ(again.CameraOpen(), STATUS_NO_ERROR);
    // Attributes are addressed by table number: 12 is the port, 13 the speed, 19 the trigger mode
    // and 20 its pulse flag. The mode has to come before the flag, because the flag is ignored
    // while the mode has none.
    const struct {
        int attribute;
        const wchar_t* value;
    } restores[] = {{12, L"1"}, {13, L"1"}, {0, L"-7"}, {18, L"0.000001500"}, {19, L"2"}, {20, L"0"}, {8, L"1"}, {6, L"500"}, {16, L"0.00002"}};
    for (const auto& r : restores) EXPECT_EQ(again.AttributeSet(r.attribute, r.value), STATUS_NO_ERROR) << r.attribute;
    // The camera's identity is in the document but cannot be set, not even to the value it already
    // has.
    EXPECT_EQ(again.AttributeSet(2, L"102"), STATUS_INVALID_PARAMETER);
    wchar_t* restored = nullptr;
    ASSERT_EQ(again.SettingsGet(&restored), STATUS_NO_ERROR);
    // Comparing the whole text also catches an attribute that the restoring calls changed by
    // accident.
    EXPECT_EQ(std::wstring(restored), text);
    GuardedBuffer::Release(restored);
    again.CameraClose();
}

TEST_F(CameraQImagingTest, ALimitWrittenRoundedIsTakenBackAsTheLimit) {
    CameraQImaging& camera = Camera();
    // The pulse flag of a trigger mode without one is left as it is.
    EXPECT_EQ(camera.AttributeSet(20, L"0"), STATUS_NO_ERROR);
    // The call above answers no error and yet changes nothing, unlike SettingSet, which answers an
    // invalid operation for the same flag. A document saved in another trigger mode can thus be
    // restored without failing.
    EXPECT_TRUE(camera.TriggerPulse());
    // 0.1 s written with five decimals is the maximum itself; beyond the
    // rounding it is refused.
    EXPECT_EQ(camera.AttributeSet(14, L"0.100004"), STATUS_NO_ERROR);
    // 0.100004 exceeds the maximum by less than the fifth decimal can show, so it is taken as 0.1
    // exactly. 0.10001 exceeds it by a whole unit of that decimal and is refused.
    EXPECT_DOUBLE_EQ(camera.CloseDelay(), 0.1);
    EXPECT_EQ(camera.AttributeSet(14, L"0.10001"), STATUS_INVALID_PARAMETER);
}

TEST_F(CameraQImagingTest, TemperatureIsTheSetpointAndLockedFollowsTheCooler) {
    CameraQImaging& camera = Camera();
    ASSERT_EQ(camera.TemperatureSetSetpoint(-20.0), STATUS_NO_ERROR);
    double temperature = 0;
    bool locked = false, hardware = false;
    ASSERT_EQ(camera.CoolerSet(1), STATUS_NO_ERROR);
    ASSERT_EQ(camera.TemperatureGet(&temperature, &locked, &hardware), STATUS_NO_ERROR);
    // The value given back is the setpoint of -20, with no wait for the sensor to reach it.
    EXPECT_DOUBLE_EQ(temperature, -20.0);
    EXPECT_TRUE(hardware);
    // Locked follows the cooler's switch: true as soon as the cooler is on, false after it is
    // turned off, with the setpoint unchanged.
    EXPECT_TRUE(locked);
    ASSERT_EQ(camera.CoolerSet(0), STATUS_NO_ERROR);
    ASSERT_EQ(camera.TemperatureGet(&temperature, &locked, &hardware), STATUS_NO_ERROR);
    EXPECT_FALSE(locked);
    EXPECT_EQ(camera.TemperaturePowerOnCooling(), STATUS_INVALID_OPERATION);
}

}  // namespace
}  // namespace zyra::test
