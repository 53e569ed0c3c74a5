// The Andor camera through the C++ interface against the simulated SDK: open
// on every simulated type, the tag table, settings and their refusals, track
// and image geometry, fast kinetics, and frames in waves in every readout form.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cwchar>
#include <string>
#include <vector>

#include "CameraFixture.h"
#include "backends/andor/AndorSettings.h"
#include "core/GuardedBuffer.h"

namespace zyra::test {
namespace {

// Tests that loop over the camera types walk this list in order, opening, closing and deleting a
// camera on each, so a type added here joins both loops. The dialog test takes just the first
// entry.
constexpr uint32_t kTypes[] = {ANDOR_CAMERA_TYPE_CLASSIC, ANDOR_CAMERA_TYPE_IXON, ANDOR_CAMERA_TYPE_ISTAR,
                               ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_9, ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_11,
                               ZYRA_SIM_ANDOR_TYPE_EM_ONE_AMPLIFIER};

// Matches the whole log text, arguments and returned code included, so a call that went out with
// other values or was answered with another code does not count. Other calls before or after it do
// no harm.
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Each frame's first pixel is its image number: in order, none twice, none lost.
void ExpectConsecutive(const std::vector<int>& numbers, size_t count) {
    // A fatal failure here leaves this helper but not the test that called it, so callers go on to
    // stop and end their acquisition.
    ASSERT_EQ(numbers.size(), count);
    // The first number is free and the rest are measured from it, since a run need not begin at 1
    // here: 5, 6, 7 passes, while 5, 7, 8 fails at index 1 and again at 2.
    for (size_t i = 1; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], numbers[0] + static_cast<int>(i)) << i;
}

using CameraAndorTest = CameraFixture;

// A lookup that relies on sorted order would miss tags silently if one were inserted out of place.
// The count is pinned as well, so adding or removing a tag has to be acknowledged here.
TEST_F(CameraAndorTest, TheTagTableIsSortedForItsSearch) {
    EXPECT_TRUE(CameraAndor::TagsSorted());
    EXPECT_EQ(CameraAndor::TagCount(), 57);
}

// The numbers AttributeSet takes: the sorted places of the 32 names, with
// CameraID and Gain keeping theirs though the document never holds them.
TEST_F(CameraAndorTest, TheDocumentsAttributesKeepTheirNumbers) {
    ASSERT_EQ(kAndorAttributes.count, 32);
    // The order is by character code, capitals before small letters: ADChannel comes before
    // AccumulatedCycleTime and TTLLevel before Temperature. Sorting without regard to case would
    // renumber them. The last entry is 31, one less than the count.
    const struct {
        const wchar_t* name;
        int number;
    } expected[] = {{L"ADChannel", 0}, {L"AccumulatedCycleTime", 1}, {L"Binning", 5}, {L"CameraID", 6},
                    {L"ElectronMultiplierGain", 7}, {L"Gain", 14}, {L"HorizontalSpeed", 15},
                    {L"PhotonCounting", 19}, {L"TTLLevel", 27}, {L"Temperature", 28}, {L"VerticalSpeed", 31}};
    for (const auto& e : expected) EXPECT_EQ(kAndorAttributes.Find(e.name), e.number);
    Open(ANDOR_CAMERA_TYPE_IXON);
    // CameraID has a number, yet setting it through the document's attributes is refused: having a
    // place in the table does not make a name settable.
    EXPECT_EQ(camera_->AttributeSet(6, L"0"), STATUS_INVALID_PARAMETER);
    EXPECT_STREQ(camera_->Message(), L"Unknown attibute (6) from the settings file.");
    EXPECT_EQ(camera_->AttributeSet(5, L"2"), STATUS_NO_ERROR);
    int x = 0, y = 0;
    EXPECT_EQ(camera_->SettingsGetTable()->BinningGet(&x, &y), STATUS_NO_ERROR);
    // Both axes are folded into one number: binning 2 by 2 gives 2 * 10 + 2 = 22, while a binning
    // that reached x alone would give 21.
    EXPECT_EQ(x * 10 + y, 22) << "Binning applies to both axes";
}

// Walks the types with one camera at a time: open, ask each tag, write the document, close. The
// test closes and deletes the camera itself because the SDK serves one camera a process, and the
// next type could not open beside it.
TEST_F(CameraAndorTest, EveryTypeOpensAnswersEveryTagAndWritesItsDocument) {
    for (uint32_t type : kTypes) {
        SCOPED_TRACE(type);
        Open(type);
        EXPECT_EQ(camera_->State(), CAMERA_OPEN);
        int width = 0, height = 0, depth = 0;
        EXPECT_EQ(camera_->SensorGetParameters(&width, &height, &depth), STATUS_NO_ERROR);
        EXPECT_GT(width, 0);
        EXPECT_GT(depth, 0);
        int shutter = -1;
        EXPECT_EQ(camera_->ShutterGet(&shutter), STATUS_NO_ERROR) << "the shutter mode the camera opened with";
        EXPECT_EQ(shutter, type == ANDOR_CAMERA_TYPE_IXON ? 3 : 0) << "an iXon opens with its shutter open";
        for (int i = 0; i < CameraAndor::TagCount(); ++i) {
            // The buffer carries a request in and the answer out. For a list such as AndorTrack,
            // "0" asks for the entry at that index and "5000" for the whole list, so both kinds of
            // request are tried on each tag.
            for (const wchar_t* input : {L"0", L"5000"}) {
                wchar_t value[1024];
                // The request is written afresh for each call, since the previous answer overwrote
                // it.
                std::wcscpy(value, input);
                const Status status = camera_->SettingGet(CameraAndor::TagName(i), value, 1024);
                // A tag may refuse the request or not apply to this type, but a device error or
                // any other status means that asking for a setting broke something on this camera.
                EXPECT_TRUE(status == STATUS_NO_ERROR || status == STATUS_INVALID_PARAMETER ||
                            status == STATUS_INVALID_OPERATION)
                    << std::string(CameraAndor::TagName(i), CameraAndor::TagName(i) + std::wcslen(CameraAndor::TagName(i)))
                    << " " << Text(status);
            }
        }
        // The camera allocates the document and the caller owns it from here on. It goes back
        // through GuardedBuffer::Release, not delete.
        wchar_t* document = nullptr;
        ASSERT_EQ(camera_->SettingsGet(&document), STATUS_NO_ERROR);
        // The camera's number sits in an element of its own, ahead of the acquisition settings,
        // whose attributes begin with ADChannel.
        EXPECT_NE(std::wcsstr(document, L"<AndorTechnology>\n<Camera CameraID=\"0\"></Camera>\n<Acquisition ADChannel="),
                  nullptr);
        EXPECT_NE(std::wcsstr(document, L">\n</Acquisition>\n</AndorTechnology>\n</ZYRA>"), nullptr);
        EXPECT_EQ(std::wcsstr(document, L"\" >"), nullptr) << "no space before the end of the start tag";
        GuardedBuffer::Release(document);
        camera_->CameraClose();
        delete camera_;
        // The pointer is cleared because the object is gone: whatever looks at camera_ afterwards
        // must find none, not a freed one.
        camera_ = nullptr;
    }
}

// Two tracks are set first so that the track list, "0:1,2;1:5,9", has 11 characters and cannot fit
// the 6 that the call below is told it has.
TEST_F(CameraAndorTest, ListsNeverWritePastTheCallersBuffer) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    ASSERT_EQ(Set(L"AndorReadoutMode", L"1"), STATUS_NO_ERROR);
    ASSERT_EQ(Set(L"AndorTrack", L"1,2"), STATUS_NO_ERROR);
    ASSERT_EQ(Set(L"AndorTrack", L"5,9"), STATUS_NO_ERROR);
    for (const wchar_t* tag : {L"AndorADChannelName", L"AndorAmplifierName", L"AndorEMGainMode", L"AndorHorizontalSpeedName",
                               L"AndorPreAmplifierGainName", L"AndorTrack", L"AndorVerticalClockVoltageName",
                               L"AndorVerticalSpeedName"}) {
        SCOPED_TRACE(std::string(tag, tag + std::wcslen(tag)));
        // The array is larger than the size passed on, so a write past the sixth character lands
        // on the '#' marks, where it can be seen, instead of on other memory of the test.
        wchar_t value[16];
        std::fill(std::begin(value), std::end(value), L'#');
        std::wcscpy(value, L"5000");
        const Status status = camera_->SettingGet(tag, value, 6);
        // Either answer is fine, because a short list may fit in six characters. What matters is
        // that the marks from index 6 on survive in both cases.
        EXPECT_TRUE(status == STATUS_BUFFER_TOO_SMALL || status == STATUS_NO_ERROR) << Text(status);
        for (int i = 6; i < 16; ++i) EXPECT_EQ(value[i], L'#') << i;
        // The same request through the fixture's own buffer must bring something back, which shows
        // that the tag does have a list to give.
        EXPECT_FALSE(Get(tag, L"5000").empty());
    }
}

TEST_F(CameraAndorTest, SettingsFollowTheirRules) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    EXPECT_EQ(Get(L"AndorAmplifierName", L"5000"), L"0:Electron Multiplication;1:Conventional");
    EXPECT_EQ(Get(L"AndorPhotonCountingMaximum"), L"65355");
    // The limit is 65355, so 65535 is out of range. The message shows the pair as it would have
    // become, the present minimum 1 with the refused maximum, because the two thresholds are
    // checked together.
    EXPECT_EQ(Set(L"AndorPhotonCountingMaximum", L"65535"), STATUS_INVALID_PARAMETER);
    EXPECT_STREQ(camera_->Message(), L"Invalid photon counting threshold (1, 65535). Range is [1, 65355].");
    EXPECT_EQ(Set(L"AndorPhotonCountingMaximum", L"65355"), STATUS_NO_ERROR);
    EXPECT_EQ(Set(L"AndorPhotonCountingMinimum", L"0"), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(Set(L"AndorBaselineClamp", L"1"), STATUS_NO_ERROR);
    EXPECT_EQ(Get(L"AndorBaselineClamp"), L"1");
    EXPECT_EQ(Set(L"AndorBaselineClamp", L"2"), STATUS_INVALID_PARAMETER);
    // Text that is no number is a format error, while a number outside the range, such as the 2
    // above, is a parameter error.
    EXPECT_EQ(Set(L"AndorAccumulationCount", L"x"), STATUS_INVALID_FORMAT);
    EXPECT_STREQ(camera_->Message(), L"Invalid value (x) for tag (AndorAccumulationCount).");
    EXPECT_EQ(Set(L"AndorNoSuchTag", L"1"), STATUS_INVALID_PARAMETER);
    wchar_t value[8] = L"";
    // An unknown tag answers differently by direction: a read gives an invalid format, where the
    // write above gives an invalid parameter. Scripts can see the difference, so keep both.
    EXPECT_EQ(camera_->SettingGet(L"AndorNoSuchTag", value, 8), STATUS_INVALID_FORMAT);
    EXPECT_EQ(Set(L"AndorAmplifierCount", L"7"), STATUS_NO_ERROR) << "a read-only tag ignores writes";

    // Two set points of the same whole degree: one SDK call.
    EXPECT_EQ(camera_->TemperatureSetSetpoint(-20.0), STATUS_NO_ERROR);
    EXPECT_EQ(camera_->TemperatureSetSetpoint(-20.4), STATUS_NO_ERROR);
    // Counted from the start of the log, so this also shows that opening the camera sent no set
    // point of its own.
    EXPECT_EQ(CallsNamed("SetTemperature").size(), 1u);
    EXPECT_EQ(camera_->TemperatureSetSetpoint(-500.0), STATUS_INVALID_PARAMETER);

    // The conventional amplifier: EM gain 0 at once, the settle wait before the next acquisition.
    const size_t before = sim_.CallCount();
    // The log position is taken before the switch, so the checks below cover both what the switch
    // sends at once and what the next begin sends.
    ASSERT_EQ(Set(L"AndorAmplifierCurrent", L"1"), STATUS_NO_ERROR);
    EXPECT_TRUE(Contains(CallsNamed("SetEMCCDGain", before), "SetEMCCDGain(0) = 20002"));
    ASSERT_EQ(camera_->ExposureTimeSet(0.2), STATUS_NO_ERROR);
    // The clock is read after the exposure time is set and right before the begin, so the
    // difference is the time the begin itself took. Settle waits advance the simulated clock, so
    // the three seconds cost the test nothing.
    const uint64_t clock = sim_.ClockMilliseconds();
    ASSERT_EQ(camera_->AcquisitionBeginSequence(1), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
    EXPECT_TRUE(Contains(CallsNamed("SetPhotonCountingThreshold", before), "SetPhotonCountingThreshold(1, 65355) = 20002"))
        << "the SDK takes the threshold the camera allows";
    EXPECT_GE(sim_.ClockMilliseconds() - clock, 3000u);
    camera_->AcquisitionEnd();
    // A fresh reading for the second begin: with no amplifier change in between, the settle wait
    // must not be repeated.
    const uint64_t again = sim_.ClockMilliseconds();
    ASSERT_EQ(camera_->AcquisitionBeginSequence(1), STATUS_NO_ERROR);
    EXPECT_LT(sim_.ClockMilliseconds() - again, 3000u) << "the wait is once per change";
    camera_->AcquisitionEnd();
}

TEST_F(CameraAndorTest, TheFirstSetPointGoesOutEvenAtTheTemperatureReadAtOpen) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    double setPoint = 0, minimum = 0, maximum = 0;
    bool range = false;
    ASSERT_EQ(camera_->TemperatureGetSetpoint(&setPoint, &minimum, &maximum, &range), STATUS_NO_ERROR);
    EXPECT_TRUE(range);
    // The value just read goes back unchanged. Repeats of a set point are normally held back, so
    // the camera has to compare with what it last sent, not with what it read at open; otherwise
    // the cooler would never be given this target.
    ASSERT_EQ(camera_->TemperatureSetSetpoint(setPoint), STATUS_NO_ERROR);
    EXPECT_EQ(CallsNamed("SetTemperature").size(), 1u);
}

// Cooling is refused by the camera class itself, before the SDK is involved: the log must hold no
// SetTemperature at the end. Reading the set point still succeeds and reports that there is no
// range to choose from.
TEST_F(CameraAndorTest, AFixedTemperatureCameraRefusesCooling) {
    Open(ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_11);
    EXPECT_EQ(camera_->TemperatureSetSetpoint(-20.0), STATUS_INVALID_OPERATION);
    EXPECT_EQ(camera_->TemperaturePowerOnCooling(), STATUS_INVALID_OPERATION);
    EXPECT_EQ(camera_->TemperaturePowerOffCooling(), STATUS_INVALID_OPERATION);
    double setPoint = 0, minimum = 0, maximum = 0;
    // Starts as true so that the false expected below has to come from the call.
    bool range = true;
    ASSERT_EQ(camera_->TemperatureGetSetpoint(&setPoint, &minimum, &maximum, &range), STATUS_NO_ERROR);
    EXPECT_FALSE(range);
    EXPECT_EQ(setPoint, -20.0);
    EXPECT_TRUE(CallsNamed("SetTemperature").empty());
}

// The shutter settings and skip cleaning answer 0 on a refusal, since every
// document carries them; everything else answers 14. Either way the driver's
// text names the refusal and nothing refused is stored.
TEST_F(CameraAndorTest, SdkRefusalsAreDeviceErrorsWithTheDriversText) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    // The operations are stored as functions because each must run after its failure has been
    // armed; calling them while the table is built would be too early.
    struct Case {
        const char* entryPoint;
        std::function<Status()> run;
        Status expected;
    } cases[] = {
        {"SetShutter", [&] { return camera_->ShutterSet(4); }, STATUS_NO_ERROR},
        {"SetShutter", [&] { return Set(L"AndorShutterClosingTime", L"20"); }, STATUS_NO_ERROR},
        {"SetShutter", [&] { return Set(L"AndorShutterTTLHigh", L"0"); }, STATUS_NO_ERROR},
        {"SetFastExtTrigger", [&] { return Set(L"AndorSkipCleaning", L"1"); }, STATUS_NO_ERROR},
        {"SetReadMode", [&] { return Set(L"AndorReadoutMode", L"1"); }, STATUS_DEVICE_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryPoint);
        // Arms one failure for the next call of this entry point. It is used up by the case's own
        // call, so it does not spill into the next case.
        ASSERT_EQ(sim_.FailNext(c.entryPoint, DRV_ERROR_ACK, 1), 0);
        EXPECT_EQ(c.run(), c.expected);
        // The driver's text is asked for under the device error even where the operation answered
        // success, since that is the only trace such a refusal leaves for the caller.
        const std::string text = Text(STATUS_DEVICE_ERROR);
        EXPECT_NE(text.find(std::string("Return code DRV_ERROR_ACK from driver call ") + c.entryPoint),
                  std::string::npos)
            << text;
    }
    // Each value tried above differs from the one the camera opened with, for instance shutter 4
    // against 3 and TTL high 0 against 1, so a refused value that had been stored would show here.
    int shutter = -1;
    EXPECT_EQ(camera_->ShutterGet(&shutter), STATUS_NO_ERROR);
    EXPECT_EQ(shutter, 3);
    EXPECT_EQ(Get(L"AndorShutterClosingTime"), L"0");
    EXPECT_EQ(Get(L"AndorShutterTTLHigh"), L"1");
    EXPECT_EQ(Get(L"AndorSkipCleaning"), L"0");
    EXPECT_EQ(Get(L"AndorReadoutMode"), L"0");
    // What the SDK accepts is stored.
    ASSERT_EQ(Set(L"AndorShutterClosingTime", L"20"), STATUS_NO_ERROR);
    EXPECT_EQ(Get(L"AndorShutterClosingTime"), L"20");
}

// Follows the read mode as tracks come and go: one track goes out as a single track, and a second
// or a gap changes the form. The frame gets one row per track, so its height counts the tracks.
TEST_F(CameraAndorTest, TracksBecomeTheReadModeTheCameraOffers) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    EXPECT_EQ(Set(L"AndorTrack", L"10,13"), STATUS_INVALID_OPERATION) << "track mode first";
    ASSERT_EQ(Set(L"AndorReadoutMode", L"1"), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
    size_t before = sim_.CallCount();
    ASSERT_EQ(Set(L"AndorTrack", L"10,13"), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
    // Rows 10 to 13 are four rows, but the call takes a centre and a height, and an even height
    // has no middle row: it goes out as centre 12 and height 5.
    EXPECT_TRUE(Contains(CallsNamed("SetSingleTrack", before), "SetSingleTrack(12, 5) = 20002"));
    EXPECT_EQ(camera_->FrameHeight(), 1);
    // Rows 12 and 13 belong to both tracks. After the three refusals here the next valid track
    // becomes the second, so nothing refused was added to the list.
    EXPECT_EQ(Set(L"AndorTrack", L"12,20"), STATUS_INVALID_PARAMETER) << "overlaps the first";
    EXPECT_EQ(Set(L"AndorTrack", L"30"), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(Set(L"AndorTrack", L"a,b"), STATUS_INVALID_FORMAT);
    ASSERT_EQ(Set(L"AndorTrack", L"20,29"), STATUS_NO_ERROR);
    EXPECT_EQ(camera_->FrameHeight(), 2);
    EXPECT_EQ(Get(L"AndorTrack", L"5000"), L"0:10,13;1:20,29");
    ASSERT_EQ(Set(L"AndorTrackClear", L""), STATUS_NO_ERROR);
    EXPECT_EQ(Get(L"AndorTrackCount"), L"0");
    // The list is cleared first because the gap repeats a single track down the sensor.
    ASSERT_EQ(Set(L"AndorTrack", L"1,8"), STATUS_NO_ERROR);
    ASSERT_EQ(Set(L"AndorTrackGap", L"8"), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
    // Track and gap together take 8 + 8 = 16 rows, so 512 rows give 32 tracks, one frame row each.
    EXPECT_EQ(camera_->FrameHeight(), 512 / 16);
}

// The SDK answers where it put the tracks; the user's track and gap stay as
// asked, so the geometry applied again at the next begin is the same.
TEST_F(CameraAndorTest, ATrackGapKeepsTheTrackAndTheGapAsAsked) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    ASSERT_EQ(Set(L"AndorReadoutMode", L"1"), STATUS_NO_ERROR);
    ASSERT_EQ(Set(L"AndorTrack", L"10,20"), STATUS_NO_ERROR);
    size_t before = sim_.CallCount();
    // A track is counted with its gap: 11 + 100 = 111 rows, and 512 / 111 is 4 in whole numbers.
    // The logged 156 is the SDK's answer, the three spaces left between four tracks: (512 - 44) /
    // 3.
    ASSERT_EQ(Set(L"AndorTrackGap", L"100"), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
    // 512 rows hold 4 tracks of 11 rows 100 apart; the SDK spreads them further.
    EXPECT_EQ(CallsNamed("SetMultiTrack", before), std::vector<std::string>{"SetMultiTrack(4, 11, 0, &1, &156) = 20002"});
    EXPECT_EQ(camera_->FrameHeight(), 4);
    EXPECT_EQ(Get(L"AndorTrack", L"0"), L"10,20");
    before = sim_.CallCount();
    // Had the SDK's 156 replaced the gap asked for, this begin would compute 512 / (11 + 156) = 3
    // tracks, and the frame height the caller sized its buffers by would change under it.
    ASSERT_EQ(camera_->AcquisitionBeginSequence(2), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
    EXPECT_EQ(CallsNamed("SetMultiTrack", before), std::vector<std::string>{"SetMultiTrack(4, 11, 0, &1, &156) = 20002"});
    EXPECT_EQ(camera_->FrameHeight(), 4);
    camera_->AcquisitionEnd();
}

TEST_F(CameraAndorTest, WithoutTracksEveryTypeReadsTheWholeSensorAsOne) {
    for (uint32_t type : kTypes) {
        SCOPED_TRACE(type);
        Open(type);
        const Status status = Set(L"AndorReadoutMode", L"1");
        // Not a fatal check, so that a type that fails is still closed and deleted below and the
        // remaining types are tried.
        EXPECT_EQ(status, STATUS_NO_ERROR) << Text(status);
        if (status == STATUS_NO_ERROR) {
            EXPECT_EQ(camera_->FrameHeight(), 1);
            EXPECT_EQ(camera_->AcquisitionBeginSequence(2), STATUS_NO_ERROR);
            camera_->AcquisitionEnd();
        }
        camera_->CameraClose();
        delete camera_;
        camera_ = nullptr;
    }
}

// On this type the second track is refused and the first stays as it was; the iXon accepts the
// same kind of request in the track test above.
TEST_F(CameraAndorTest, ASecondTrackNeedsRandomTracks) {
    Open(ANDOR_CAMERA_TYPE_ISTAR);
    ASSERT_EQ(Set(L"AndorReadoutMode", L"1"), STATUS_NO_ERROR);
    ASSERT_EQ(Set(L"AndorTrack", L"10,13"), STATUS_NO_ERROR);
    EXPECT_EQ(Set(L"AndorTrack", L"20,23"), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(Get(L"AndorTrackCount"), L"1");
}

// Fast kinetics when the series fits the sensor in binned rows and the
// exposed window, from the window offset on, stays on it; a kinetic series
// otherwise, which reads the ROI again.
TEST_F(CameraAndorTest, ShortSequencesOfFewRowsRunAsFastKinetics) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    int width = 0, height = 0, depth = 0;
    ASSERT_EQ(camera_->SensorGetParameters(&width, &height, &depth), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ExposureTimeSet(0.01), STATUS_NO_ERROR);
    // The ROI is 100 by 10 in each case. Five frames need 50 rows; sixty need 600, more than the
    // sensor's 512, but binned by 2 only 300. The window must end on the sensor too: offset 502 +
    // 10 rows is exactly 512, and 503 is one too many. Fast rows state the final frame size, the
    // others the size before binning.
    struct Case {
        const char* what;
        int frames, binning, offset;
        bool fast;
        int frameWidth, frameHeight;
    } cases[] = {
        {"5 x 10 rows", 5, 1, 0, true, width, 10},
        {"60 x 10 rows exceed the sensor", 60, 1, 0, false, 100, 10},
        {"60 x 10 rows binned 2 fit it", 60, 2, 0, true, width / 2, 5},
        {"a window that ends on the last row", 5, 1, 502, true, width, 10},
        {"a window that leaves the sensor", 5, 1, 503, false, 100, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Binning, ROI and offset are all set again in each round, because the camera keeps them
        // from the case before.
        ASSERT_EQ(camera_->BinningSet(c.binning, c.binning), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
        ASSERT_EQ(camera_->ROISet(100, 20, 199, 29), STATUS_NO_ERROR);
        ASSERT_EQ(Set(L"AndorFastKineticWindowOffset", std::to_wstring(c.offset).c_str()), STATUS_NO_ERROR);
        const size_t before = sim_.CallCount();
        ASSERT_EQ(camera_->AcquisitionBeginSequence(c.frames), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
        EXPECT_TRUE(Contains(CallsNamed("SetAcquisitionMode", before),
                             c.fast ? "SetAcquisitionMode(4) = 20002" : "SetAcquisitionMode(3) = 20002"));
        // Fast kinetics reads the full sensor width whatever the ROI's columns are, so its frames
        // are wider than the 100 columns asked for.
        EXPECT_EQ(camera_->FrameWidth(), c.fast ? c.frameWidth : c.frameWidth / c.binning);
        EXPECT_EQ(camera_->FrameHeight(), c.frameHeight / (c.fast ? 1 : c.binning));
        if (c.fast) {
            ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
            Status status = STATUS_NO_ERROR;
            const std::vector<int> numbers = ReadWaves(c.frames, 7, &status);
            EXPECT_EQ(status, STATUS_NO_ERROR) << Text(status);
            ExpectConsecutive(numbers, static_cast<size_t>(c.frames));
        }
        camera_->AcquisitionEnd();
    }
}

TEST_F(CameraAndorTest, ASequenceArrivesWholeInWavesOnce) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    ASSERT_EQ(camera_->ROISet(0, 0, 63, 31), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ExposureTimeSet(0.01), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionBeginSequence(8), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    // The whole series is there before the first read, so the waves below are cut by the reader
    // and not by the camera's timing.
    EXPECT_EQ(WaitForFrames(), 8);
    Status status = STATUS_NO_ERROR;
    const std::vector<int> numbers = ReadWaves(8, 3, &status);
    EXPECT_EQ(status, STATUS_NO_ERROR) << Text(status);
    ExpectConsecutive(numbers, 8);
    EXPECT_EQ(sim_.CallCountNamed("GetAcquiredData"), 1u) << "the series is fetched once";
    int frames = -1;
    // Starts at -1 so that the 0 has to come from the call: images already handed out are not
    // offered again.
    EXPECT_EQ(camera_->AcquisitionFramesAvailable(&frames), STATUS_NO_ERROR);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
}

// Two runs on one camera with opposite promises: continuous hands out each image in turn, focus
// drops whatever is older than the newest. The first must be stopped and ended before the second
// can begin.
TEST_F(CameraAndorTest, ContinuousAndFocusDeliverInOrder) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    ASSERT_EQ(camera_->ROISet(0, 0, 31, 15), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ExposureTimeSet(0.01), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionBeginContinuous(), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    Status status = STATUS_NO_ERROR;
    const std::vector<int> numbers = ReadWaves(12, 5, &status);
    EXPECT_EQ(status, STATUS_NO_ERROR) << Text(status);
    ExpectConsecutive(numbers, 12);
    EXPECT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
    EXPECT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);

    ASSERT_EQ(camera_->AcquisitionBeginFocus(), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    int last = -1;
    for (int wave = 0; wave < 4; ++wave) {
        // Far longer than the 10 ms exposure, so several images pass between two reads. In the
        // first round, with last at -1, any number above 0 will do; after that at least one image
        // must have been skipped.
        sim_.ClockAdvance(200);
        const std::vector<int> latest = ReadWaves(1, 3, &status);
        ASSERT_EQ(status, STATUS_NO_ERROR) << Text(status);
        ASSERT_EQ(latest.size(), 1u) << "focus hands out the newest image only";
        EXPECT_GT(latest[0], last + 1) << "older images were skipped";
        last = latest[0];
    }
    EXPECT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
    EXPECT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
}

TEST_F(CameraAndorTest, ATransientBufferKeepsTheOrderOfEveryForm) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    // Set before the begins that use it. Four places hold the series of four exactly, while the
    // nine continuous images have to go round the ring more than twice.
    camera_->TransientBufferCountSet(4);
    ASSERT_EQ(camera_->ROISet(0, 0, 31, 15), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ExposureTimeSet(0.01), STATUS_NO_ERROR);
    Status status = STATUS_NO_ERROR;
    // The whole series arrives at once: it must fit the buffer.
    ASSERT_EQ(camera_->AcquisitionBeginSequence(4), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    ExpectConsecutive(ReadWaves(4, 3, &status), 4);
    EXPECT_EQ(status, STATUS_NO_ERROR) << Text(status);
    camera_->AcquisitionEnd();
    ASSERT_EQ(camera_->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    ExpectConsecutive(ReadWaves(9, 2, &status), 9);
    EXPECT_EQ(status, STATUS_NO_ERROR) << Text(status);
    camera_->AcquisitionStop();
    camera_->AcquisitionEnd();
}

// The camera keeps its rings (the internal ring of a sequence, the transient
// ring) between acquisitions: runs of other sizes and kinds back to back,
// smaller ones in the same memory, deliver only their own images, every
// pixel as the library made it, numbered from 1 again.
TEST_F(CameraAndorTest, RingsKeptBetweenRunsOfOtherSizesHoldOnlyTheirOwnImages) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    camera_->TransientBufferCountSet(8);
    ASSERT_EQ(camera_->ExposureTimeSet(0.01), STATUS_NO_ERROR);
    // The sequences need 560, 544, 600 and 560 rows against the sensor's 512, which keeps them off
    // fast kinetics. When changing a run, keep rows times frames above 512, or the frames take the
    // full sensor width and the size checks below fail.
    struct Run {
        bool sequence;
        int x1, y1, x2, y2, frames;
    } runs[] = {
        // Sequences of more rows than fast kinetics takes; each smaller run but
        // the last fits the ring of the one before.
        {true, 0, 0, 63, 69, 8},  {true, 2, 1, 61, 68, 8},   {false, 0, 0, 63, 31, 6},
        {false, 5, 3, 54, 30, 5}, {true, 1, 0, 40, 199, 3}, {true, 0, 0, 63, 139, 4},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(testing::Message() << (r.sequence ? "sequence" : "continuous") << " ROI " << r.x1 << ", " << r.y1
                                        << ", " << r.x2 << ", " << r.y2);
        ASSERT_EQ(camera_->ROISet(r.x1, r.y1, r.x2, r.y2), STATUS_NO_ERROR);
        ASSERT_EQ(r.sequence ? camera_->AcquisitionBeginSequence(r.frames) : camera_->AcquisitionBeginContinuous(),
                  STATUS_NO_ERROR)
            << Text(STATUS_DEVICE_ERROR);
        ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
        int bytes = 0, x = 0, y = 0;
        ASSERT_EQ(camera_->AcquisitionGetSize(0, &bytes, &x, &y), STATUS_NO_ERROR);
        ASSERT_EQ(x, r.x2 - r.x1 + 1);
        ASSERT_EQ(y, r.y2 - r.y1 + 1);
        const size_t pixels = static_cast<size_t>(x) * static_cast<size_t>(y);
        // Room for the whole run, though each call writes from the start again; frames are checked
        // before the next call overwrites them.
        std::vector<uint16_t> buffer(pixels * static_cast<size_t>(r.frames));
        int delivered = 0;
        // The guard turns a camera that stops delivering into a failed count after the loop
        // instead of a test that hangs. The simulated clock moves only when nothing is waiting.
        for (int guard = 0; delivered < r.frames && guard < 10000; ++guard) {
            int available = 0;
            ASSERT_EQ(camera_->AcquisitionFramesAvailable(&available), STATUS_NO_ERROR);
            if (available == 0) {
                sim_.ClockAdvance(10);
                continue;
            }
            uint32_t elapsed = 0;
            int copied = 0;
            // A continuous run can have more images waiting than the run still wants, so the
            // request is cut to what is missing; that also keeps it inside the buffer.
            ASSERT_EQ(camera_->AcquisitionGetFrames(std::min(available, r.frames - delivered), 0, buffer.data(), &elapsed,
                                                    &copied),
                      STATUS_NO_ERROR);
            for (int f = 0; f < copied; ++f) {
                const uint16_t* frame = buffer.data() + static_cast<size_t>(f) * pixels;
                const int n = frame[0];
                // For a continuous run the number is not compared with the count; it just feeds
                // the pixel pattern below.
                if (r.sequence) {
                    EXPECT_EQ(n, delivered + f + 1) << "the run's own images, from 1";
                }
                size_t wrong = 0;
                // Each pixel but the first, which holds the image number, follows from that number
                // and its place on the sensor. In the second run, image 1, row 0, column 1: 7 * 1
                // + 2 + 1 + 3 * 1 = 13. Pixels left over from another image or ROI break the
                // pattern. Mismatches are counted so that a bad image fails once, not per pixel.
                for (int row = 0; row < y; ++row)
                    for (int column = 0; column < x; ++column)
                        if (row + column > 0)
                            wrong += frame[static_cast<size_t>(row) * x + column] !=
                                     (7 * n + r.x1 + column + 3 * (r.y1 + row)) % 4096;
                EXPECT_EQ(wrong, 0u) << "image " << n;
            }
            delivered += copied;
        }
        EXPECT_EQ(delivered, r.frames);
        camera_->AcquisitionStop();
        ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
    }
}

TEST_F(CameraAndorTest, ImagesOverwrittenUnreadAreAnOverrun) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    // Four places in the library's own buffer, against two seconds of 10 ms exposures below: most
    // images are overwritten before anybody reads.
    sim_.CircularBufferSet(4);
    ASSERT_EQ(camera_->ExposureTimeSet(0.01), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    sim_.ClockAdvance(2000);
    int frames = 0;
    camera_->AcquisitionFramesAvailable(&frames);
    // No ROI is set, so the frames are the full 512 by 512 and the four asked for need all of
    // this.
    std::vector<uint16_t> buffer(512 * 512 * 4);
    uint32_t elapsed = 0;
    int copied = 0;
    EXPECT_EQ(camera_->AcquisitionGetFrames(4, 0, buffer.data(), &elapsed, &copied), STATUS_DEVICE_OVERRUN);
    // The run is over for the caller, not for the camera: ended as usual, even
    // without a stop, it is free for the next.
    EXPECT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
    EXPECT_EQ(camera_->State(), CAMERA_OPEN);
    ASSERT_EQ(camera_->AcquisitionBeginContinuous(), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
    camera_->AcquisitionStop();
    camera_->AcquisitionEnd();
}

TEST_F(CameraAndorTest, ASequenceEndedEarlyLeavesTheSdkReadyForTheNext) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    ASSERT_EQ(camera_->ExposureTimeSet(0.05), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionBeginSequence(50), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    // Fifty exposures of 50 ms take at least 2.5 seconds, so after 100 ms the series is far from
    // done when it is stopped.
    sim_.ClockAdvance(100);
    EXPECT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
    // Marked after the stop, so the one abort counted below is the one the end makes. Without it
    // the SDK could still be busy with the old series when the next begins.
    const size_t before = sim_.CallCount();
    EXPECT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
    EXPECT_EQ(CallsNamed("AbortAcquisition", before).size(), 1u);
    ASSERT_EQ(camera_->AcquisitionBeginSequence(2), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
    Status status = STATUS_NO_ERROR;
    ExpectConsecutive(ReadWaves(2, 2, &status), 2);
    camera_->AcquisitionEnd();
}

TEST_F(CameraAndorTest, PixelShiftFollowsDepthAndAccumulations) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    EXPECT_EQ(camera_->PixelShift(), 0) << "14 bits, one accumulation";
    ASSERT_EQ(Set(L"AndorADChannelCurrent", L"1"), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
    ASSERT_EQ(Set(L"AndorAccumulationCount", L"4"), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
    // Four 16-bit readings add up to at most 4 * 65535 = 262140, and a shift by 3 brings that to
    // 32767. A single 14-bit reading, at most 16383, is below that already and needs no shift.
    EXPECT_EQ(camera_->PixelShift(), 3) << "16 bits, four accumulations";
}

TEST_F(CameraAndorTest, DialogsThatCannotBeShownAreCanceledWithTheirReason) {
    // Under the test runner there is neither a terminal nor a dialog script.
    Open(kTypes[0]);
    struct Case {
        Status (CameraAndor::*dialog)(int*);
        const char* name;
    } cases[] = {{&CameraAndor::DialogImage, "image"}, {&CameraAndor::DialogCamera, "camera"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int canceled = 0;
        // The inner parentheses are required: a call binds tighter than ->*, so the member pointer
        // has to be applied to the camera first.
        EXPECT_EQ((camera_->*c.dialog)(&canceled), STATUS_INTERNAL_ERROR);
        // Callers that look only at the canceled flag must not take a dialog that never appeared
        // for a confirmed one, so it is set along with the error.
        EXPECT_EQ(canceled, 1);
        const std::string text = Text(STATUS_INTERNAL_ERROR);
        EXPECT_NE(text.find("shown"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace zyra::test
