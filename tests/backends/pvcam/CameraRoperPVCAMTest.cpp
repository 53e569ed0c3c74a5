// The PVCAM camera through the C++ interface against the simulated cameras:
// the probe, ports and speed entries, the tags' rules, the document with the
// values the restore used to lose, the begin's fitting and its exposure
// value, every kind of acquisition with its frames checked pixel by pixel,
// and every refused PVCAM call of a begin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PvcamFixture.h"
#include "backends/pvcam/PvcamSettings.h"
#include "camera/AttributeTable.h"
#include "core/GuardedBuffer.h"

namespace zyra::test {
namespace {

using CameraRoperPVCAMTest = PvcamFixture;

// Cuts each character to a char, which is enough for the ASCII names and values it puts into
// failure messages. No comparison depends on it.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Every pixel of `frames` frames of a region read at binning (bx, by), frame
// numbers from `first`.
::testing::AssertionResult FramesMatch(const std::vector<uint16_t>& pixels, int frames, int x1, int y1, int width,
                                       int height, int bx, int by, uint32_t first, int rowOffset = 0) {
    // Checked first, so that the indexing below stays within the vector and a short or empty read
    // fails instead of passing with little compared.
    if (pixels.size() != static_cast<size_t>(frames) * width * height) {
        return ::testing::AssertionFailure() << "pixels: " << pixels.size();
    }
    for (int f = 0; f < frames; ++f) {
        for (int j = 0; j < height; ++j) {
            for (int i = 0; i < width; ++i) {
                // The first pixel of a frame holds the frame's number modulo 65536, and the others
                // hold the pattern for that number at the sensor position they were read from.
                // With x1 = 10 and binning 2, i = 3 stands for column 16. A frame out of order
                // therefore fails at its very first pixel.
                const uint32_t n = first + static_cast<uint32_t>(f);
                const uint16_t expected =
                    i == 0 && j == 0 ? static_cast<uint16_t>(n % 65536)
                                     : Pattern(n, x1 + i * bx, y1 + j * by - rowOffset) ;
                // The cast comes first, so the whole index is worked out in size_t and can't
                // overflow an int.
                const uint16_t got = pixels[(static_cast<size_t>(f) * height + j) * width + i];
                if (got != expected) {
                    return ::testing::AssertionFailure()
                           << "frame " << f << " pixel (" << i << ", " << j << "): " << got << " not " << expected;
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(CameraRoperPVCAMTest, OpenProbesPortsSpeedsGainsAndTheChip) {
    Open("PVCAM-EM512");
    wchar_t name[128];
    camera_->CameraGetName(name, 128);
    EXPECT_EQ(std::wstring(name), L"RoperScientificIncPVCAM,PVCAM-EM512");
    // A null name matches whichever camera of this kind is open; a given name must be the camera's
    // own.
    EXPECT_TRUE(camera_->CameraMatches(9, nullptr));
    EXPECT_TRUE(camera_->CameraMatches(9, L"PVCAM-EM512"));
    EXPECT_FALSE(camera_->CameraMatches(9, L"PVCAM-HQ2"));
    int width = 0, height = 0, depth = 0;
    ASSERT_EQ(camera_->SensorGetParameters(&width, &height, &depth), STATUS_NO_ERROR);
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 512);
    // The depth is the largest pixel value, not a number of bits: 65535 for the 16 bits of the
    // current speed entry.
    EXPECT_EQ(depth, 65535);
    EXPECT_EQ(Get(L"RoperReadoutPortCount"), L"2");
    EXPECT_EQ(Get(L"RoperSpeedEntryCount"), L"3");
    // The value passed in selects what is read: 0 to 2 would give one entry, 5000 gives the whole
    // list. Each item is the entry's index, then its port, bits and pixel rate.
    EXPECT_EQ(Get(L"RoperSpeedEntry", L"5000"), L"0:Port 0, 16, 10MHz;1:Port 0, 16, 5MHz;2:Port 0, 14, 1MHz");
    // Port 0 has entries 0 to 2, so 3 is the first index refused. Get shows a failed read as its
    // status number in angle brackets.
    EXPECT_EQ(Get(L"RoperSpeedEntry", L"3"), L"<3>");
    EXPECT_EQ(Get(L"RoperGainMultiplicationFactorMax"), L"1000");
    EXPECT_FALSE(camera_->GainEMDisabled());
    // The chip "CCD97B" takes binning 1 to 6.
    bool valid = false;
    // Both sides of the limit are asked with the same variable, so the call for 8 must write false
    // over the true left by 6.
    camera_->BinningXAvailable(6, &valid);
    EXPECT_TRUE(valid);
    camera_->BinningXAvailable(8, &valid);
    EXPECT_FALSE(valid);

    // Another port: its own speeds, speed entry 0, its gains.
    ASSERT_EQ(Set(L"RoperReadoutPort", L"1"), STATUS_NO_ERROR);
    // The list now holds the one speed of port 1, numbered from 0 again.
    EXPECT_EQ(Get(L"RoperSpeedEntry", L"5000"), L"0:Port 1, 12, 1MHz");
    int gains = 0;
    camera_->GainGroupGetCount(&gains);
    EXPECT_EQ(gains, 2);
    ASSERT_EQ(camera_->SensorGetParameters(&width, &height, &depth), STATUS_NO_ERROR);
    // The entry of port 1 has 12 bits, so the largest value falls to 4095. Code that scales pixels
    // has to ask again after a change of port.
    EXPECT_EQ(depth, 4095);
    // With two ports the valid numbers are 0 and 1. The message gives both the refused value and
    // the range.
    EXPECT_EQ(Set(L"RoperReadoutPort", L"2"), STATUS_INVALID_PARAMETER);
    EXPECT_NE(Text(STATUS_INVALID_PARAMETER).find("Invalid readout port (2). The valid range is [0, 1]."),
              std::string::npos);
}

TEST_F(CameraRoperPVCAMTest, AnHQ2ChipOnOnePortHasNoEMGainAndAFixedSetpoint) {
    Open("PVCAM-HQ2");
    EXPECT_TRUE(camera_->GainEMDisabled());
    // Starts at -1, so that the 0 checked below must have been written by the call.
    int type = -1;
    camera_->GainEMGetType(&type);
    EXPECT_EQ(type, 0);
    // Status tells the reason: a feature the camera doesn't have is an invalid operation, whatever
    // the value, while an invalid parameter is a value out of range.
    EXPECT_EQ(camera_->GainEMRangeSet(2), STATUS_INVALID_OPERATION);
    EXPECT_EQ(camera_->TemperatureSetSetpoint(-20), STATUS_INVALID_OPERATION);
    // "285": binning 1, 2, 3, 4 and 8.
    for (int b : {1, 2, 3, 4, 5, 8}) {
        // Set to false for each binning, so a true result can't be left over from the one before.
        bool valid = false;
        camera_->BinningXAvailable(b, &valid);
        EXPECT_EQ(valid, b != 5) << b;
    }
}

TEST_F(CameraRoperPVCAMTest, TagsFollowTheirRules) {
    Open("PVCAM-ICCD");
    struct Case {
        const wchar_t* tag;
        const wchar_t* value;
        Status status;
    };
    // The rows run in order on one camera and some depend on earlier ones. A shift time of 200 is
    // a multiple of 100, yet it is refused while custom timing is off; once that is on, 250 is
    // refused for its value and 300 is taken. The number 99999999999 doesn't fit 32 bits, so it
    // fails as a format before any range is looked at.
    const Case cases[] = {
        {L"RoperClearMode", L"5", STATUS_NO_ERROR},
        {L"RoperClearMode", L"6", STATUS_INVALID_PARAMETER},
        {L"RoperClearCycles", L"-1", STATUS_INVALID_PARAMETER},
        {L"RoperClockingMode", L"4", STATUS_NO_ERROR},
        {L"RoperClockingMode", L"9", STATUS_INVALID_PARAMETER},
        {L"RoperIntensifierGain", L"256", STATUS_INVALID_PARAMETER},
        {L"RoperIntensifierMode", L"2", STATUS_NO_ERROR},
        {L"RoperMinimumBlockSize", L"257", STATUS_INVALID_PARAMETER},
        {L"RoperCCDHeight", L"100", STATUS_INVALID_OPERATION},        // custom chip off
        {L"RoperParallelShiftTime", L"200", STATUS_INVALID_OPERATION}, // custom timing off
        {L"RoperCustomTiming", L"1", STATUS_NO_ERROR},
        {L"RoperParallelShiftTime", L"250", STATUS_INVALID_PARAMETER}, // not a multiple of 100
        {L"RoperParallelShiftTime", L"300", STATUS_NO_ERROR},
        {L"RoperLogicOutput", L"2", STATUS_INVALID_PARAMETER},
        {L"RoperGainMultiplicationFactor", L"2", STATUS_INVALID_OPERATION},
        {L"RoperGainMultiplicationFactorMax", L"0", STATUS_INVALID_FORMAT},
        {L"RoperSpectra", L"1", STATUS_INVALID_OPERATION},
        {L"RoperClearMode", L"99999999999", STATUS_INVALID_FORMAT},
        {L"RoperUnknown", L"1", STATUS_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Set(c.tag, c.value), c.status) << Narrow(c.tag) << "=" << Narrow(c.value);
    }
    // A tag that can be written need not be readable. This failure has a different status from
    // that of an unknown tag, shown in the next check.
    EXPECT_EQ(Get(L"RoperClearMode"), L"<3>") << "written only";
    EXPECT_EQ(Get(L"RoperUnknown"), L"<15>");
    EXPECT_EQ(Get(L"RoperParallelPixelDistance"), L"1600");
    // Refused for its value, so this camera's setpoint can be changed, unlike the fixed one of
    // PVCAM-HQ2.
    EXPECT_EQ(camera_->TemperatureSetSetpoint(-40.5), STATUS_INVALID_PARAMETER);
    // The height refused in the table above is taken now, and the sensor size follows it at once.
    ASSERT_EQ(Set(L"RoperCustomChip", L"1"), STATUS_NO_ERROR);
    EXPECT_EQ(Set(L"RoperCCDHeight", L"100"), STATUS_NO_ERROR);
    int width = 0, height = 0, depth = 0;
    camera_->SensorGetParameters(&width, &height, &depth);
    EXPECT_EQ(height, 100);
    ASSERT_EQ(Set(L"RoperCustomChip", L"0"), STATUS_NO_ERROR);
    camera_->SensorGetParameters(&width, &height, &depth);
    EXPECT_EQ(height, 256) << "the default comes back with the custom chip off";
}

// The document holds what the camera would apply; restored, every value
// comes back, the setpoint's decimals and a trigger edge of 3 among them.
TEST_F(CameraRoperPVCAMTest, TheDocumentRestoresEveryValueItWrites) {
    Open("PVCAM-EM512");
    // The tag and the document count differently: 0 written to the tag is 3 in PVCAM and in the
    // document. Restoring has to use the document's number, as the table below does.
    ASSERT_EQ(Set(L"RoperEdgeTrigger", L"0"), STATUS_NO_ERROR);      // PVCAM's 3
    ASSERT_EQ(Set(L"RoperAntiBlooming", L"0"), STATUS_NO_ERROR);     // PVCAM's 1
    ASSERT_EQ(camera_->TemperatureSetSetpoint(-12.5), STATUS_NO_ERROR);
    // The new port also decides the speed entry, which the document below shows as 0.
    ASSERT_EQ(Set(L"RoperReadoutPort", L"1"), STATUS_NO_ERROR);
    ASSERT_EQ(Set(L"RoperClearCycles", L"7"), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ExposureTimeSet(0.25), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->GainEMRangeSet(40), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ShutterSet(2), STATUS_NO_ERROR);
    wchar_t* document = nullptr;
    ASSERT_EQ(camera_->SettingsGet(&document), STATUS_NO_ERROR);
    // Copied before the release, since SettingsGet hands over a buffer that the caller must give
    // back.
    const std::wstring written = document;
    GuardedBuffer::Release(document);
    EXPECT_NE(written.find(L"<RoperScientificIncPVCAM>\n<Camera CameraID=\"PVCAM-EM512\"></Camera>\n<Acquisition "
                           L"TriggerMode=\"0\" AntiBlooming=\"1\" ReadoutPort=\"1\" SpeedEntry=\"0\""),
              std::wstring::npos)
        << Narrow(written);
    // The half degree must survive: a setpoint kept as a whole number would be lost here.
    EXPECT_NE(written.find(L" Temperature=\"-12.5\""), std::wstring::npos);
    EXPECT_NE(written.find(L" TriggerEdge=\"3\""), std::wstring::npos);

    // A second camera of the same kind restores the values one by one, as the parser does.
    camera_->CameraClose();
    delete camera_;
    // Cleared at once, so the pointer doesn't dangle if the next open fails.
    camera_ = nullptr;
    Open("PVCAM-EM512");
    const AttributeTable& table = kRoperPVCAMAttributes;
    // The names are those of the document, not the tags. The temperature comes with six decimals
    // here and as -12.5 in the document, and both must give the same setpoint.
    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } restores[] = {{L"AntiBlooming", L"1"},  {L"ReadoutPort", L"1"}, {L"Temperature", L"-12.500000"},
                    {L"TriggerEdge", L"3"},   {L"ClearCycles", L"7"}, {L"Exposure", L"0.250000"},
                    {L"GainMultiplicationFactor", L"40"}, {L"ShutterMode", L"2"}};
    for (const auto& r : restores) {
        // Find turns the name into the number AttributeSet takes. EXPECT lets the other values be
        // tried when one is refused.
        EXPECT_EQ(camera_->AttributeSet(table.Find(r.name), r.value), STATUS_NO_ERROR) << Narrow(r.name);
    }
    ASSERT_EQ(camera_->SettingsGet(&document), STATUS_NO_ERROR);
    // Compared whole, so a value that was lost, rounded or written in another form is found, even
    // one not named in the list above.
    EXPECT_EQ(std::wstring(document), written);
    GuardedBuffer::Release(document);
    // Text that is no number and an attribute number outside the table are both refused with a
    // status.
    EXPECT_EQ(camera_->AttributeSet(table.Find(L"Exposure"), L"soon"), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera_->AttributeSet(99, L"1"), STATUS_INVALID_PARAMETER);
}

// A sequence at binning 2 over a region of odd binned size: widened, and
// every pixel of every frame is the device's.
TEST_F(CameraRoperPVCAMTest, ASequenceDeliversItsFramesPixelForPixel) {
    Open("PVCAM-EM512");
    ASSERT_EQ(camera_->BinningSet(2, 2), STATUS_NO_ERROR);
    // Columns 10 to 15 are 6 pixels, or 3 at binning 2. Widening to 4 takes in columns up to 17,
    // while rows 20 to 25 stay at 3.
    ASSERT_EQ(camera_->ROISet(10, 20, 15, 25), STATUS_NO_ERROR);  // 3 x 3 binned: widened to 4 columns
    ASSERT_EQ(camera_->ExposureTimeSet(0.01), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionBeginSequence(5), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
    // The expected size follows from the widened region: 4 by 3 pixels of 2 bytes in 5 frames are
    // 120 bytes.
    const std::vector<std::string> setup = CallsNamed("pl_exp_setup_seq");
    ASSERT_EQ(setup.size(), 1u);
    // 0.01 s with the microsecond resolution listed: 10000 of them.
    EXPECT_EQ(setup[0], "pl_exp_setup_seq(1, 5, 1, {(10..17/2 20..25/2)}, 0, 10000, &120) = 0");
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    double temperature = 0;
    bool locked = false, hardware = false;
    // Refused while the run is going on, so callers that show the temperature must expect this
    // status and not treat it as a broken camera.
    EXPECT_EQ(camera_->TemperatureGet(&temperature, &locked, &hardware), STATUS_INVALID_OPERATION);
    EXPECT_NE(Text(STATUS_INVALID_OPERATION).find("The sensor temperature cannot be obtained during acquisition."),
              std::string::npos);
    EXPECT_EQ(WaitForFrames(), 5);
    ASSERT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
    int copied = 0, width = 0, height = 0;
    Status status = STATUS_NO_ERROR;
    // Eight frames are asked for and five exist. FramesMatch needs the vector to hold exactly the
    // five, so Read has to return no more than was copied.
    const std::vector<uint16_t> pixels = Read(8, &copied, &status, &width, &height);
    ASSERT_EQ(status, STATUS_NO_ERROR);
    ASSERT_EQ(copied, 5);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);
    // The origin is the region's first sensor pixel and the binning gives the step, so the widened
    // column is checked against sensor columns 16 and 17 like the rest.
    EXPECT_TRUE(FramesMatch(pixels, 5, 10, 20, 4, 3, 2, 2, 1));
    EXPECT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
    // One begin, one release: a second call, or none, would mean that the end and the stop don't
    // agree on who gives the sequence back.
    EXPECT_EQ(CallsNamed("pl_exp_uninit_seq").size(), 1u);

    // 0.1 s is beyond the microseconds' range: 100 milliseconds.
    ASSERT_EQ(camera_->ExposureTimeSet(0.1), STATUS_NO_ERROR);
    // Cleared so that the first setup call found below is the one of this begin.
    sim_.CallLogClear();
    ASSERT_EQ(camera_->AcquisitionBeginSequence(1), STATUS_NO_ERROR);
    EXPECT_NE(CallsNamed("pl_exp_setup_seq")[0].find(", 0, 100, &"), std::string::npos);
    // The resolution is the last parameter the begin sets. The exposure count means nothing
    // without it: 100 is 100 milliseconds here and would be 100 microseconds otherwise.
    EXPECT_EQ(CallsNamed("pl_set_param")[CallsNamed("pl_set_param").size() - 1],
              "pl_set_param(1, 100859908, *0) = 0") << "the millisecond resolution chosen";
    EXPECT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
}

// Ten windows of 50 rows from row 0 on a 512-row sensor: one exposure in
// kinetics clocking, each window a frame of its own.
TEST_F(CameraRoperPVCAMTest, AShortSequenceOfTopRowsRunsInKineticsWhereTheIniAllowsIt) {
#if defined(_WIN32)
    // "PVCAM.ini" lives in the system's own Windows folder there, which a test
    // does not write; the INI reading itself is tested on both systems.
    GTEST_SKIP() << "the Windows folder is the system's";
#endif
    // Written before the camera opens; the loop below likewise opens a new camera for each
    // content.
    IniWrite("[Camera_1]\nName=PVCAM-EM512\nType=1\n");
    Open("PVCAM-EM512");
    // Rows 0 to 49 make windows of 50 rows, and ten of them take 500 of the 512 rows. An eleventh
    // would no longer fit.
    ASSERT_EQ(camera_->ROISet(0, 0, 31, 49), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionBeginSequence(10), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
    // PVCAM is asked for one exposure over the full height instead of ten. The 32000 bytes are ten
    // windows of 32 by 50 pixels at 2 bytes; the full 512 rows would be 32768.
    EXPECT_EQ(CallsNamed("pl_exp_setup_seq")[0], "pl_exp_setup_seq(1, 1, 1, {(0..31/1 0..511/1)}, 0, 10000, &32000) = 0");
    const std::vector<std::string> sets = CallsNamed("pl_set_param");
    // Searched for anywhere in the list, since the test fixes the values and not their place. The
    // 50 in the next check is the number of rows in a window.
    EXPECT_NE(std::find(sets.begin(), sets.end(), "pl_set_param(1, 151126540, *9) = 0"), sets.end());
    EXPECT_NE(std::find(sets.begin(), sets.end(), "pl_set_param(1, 100794494, *50) = 0"), sets.end());
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    EXPECT_EQ(WaitForFrames(), 10);
    int copied = 0;
    Status status = STATUS_NO_ERROR;
    const std::vector<uint16_t> pixels = Read(10, &copied, &status);
    ASSERT_EQ(copied, 10);
    // Each window is compared as a frame of its own, with rows 0 to 49 and the numbers 1 to 10,
    // although one exposure delivered them together.
    EXPECT_TRUE(FramesMatch(pixels, 10, 0, 0, 32, 50, 1, 1, 1));
    EXPECT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);

    // Without a section for it, or with another type, the camera clocks normally.
    for (const char* ini : {"", "[Camera_1]\nName=PVCAM-EM512\nType=0\n"}) {
        camera_->CameraClose();
        delete camera_;
        camera_ = nullptr;
        // The empty text has no section for the camera, the other has one with a different type.
        // Both must lead to normal clocking.
        IniWrite(ini);
        Open("PVCAM-EM512");
        ASSERT_EQ(camera_->ROISet(0, 0, 31, 49), STATUS_NO_ERROR);
        sim_.CallLogClear();
        ASSERT_EQ(camera_->AcquisitionBeginSequence(10), STATUS_NO_ERROR);
        // Only the start of the call is compared: ten exposures of one region, where kinetics had
        // one exposure.
        EXPECT_EQ(CallsNamed("pl_exp_setup_seq")[0].find("pl_exp_setup_seq(1, 10, 1,"), 0u) << ini;
        EXPECT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
    }
}

// What a begin sends besides the regions: the stored speed entry (a query
// left PVCAM on another) and the ADC offset.
TEST_F(CameraRoperPVCAMTest, ABeginAppliesTheStoredSpeedEntryAndTheADCOffset) {
    Open("PVCAM-EM512");
    ASSERT_EQ(Set(L"RoperADCOffset", L"-25"), STATUS_NO_ERROR);
    // Reading an entry's text moves PVCAM to that entry as a side effect, while the camera's
    // stored choice is still entry 0. Without a new setting at the begin the run would use the
    // wrong speed.
    EXPECT_EQ(Get(L"RoperSpeedEntry", L"1"), L"Port 0, 16, 5MHz");  // PVCAM is on entry 1 now
    // Drops the calls made by the query, so sets[0] below is the begin's first.
    sim_.CallLogClear();
    ASSERT_EQ(camera_->AcquisitionBeginSequence(1), STATUS_NO_ERROR);
    const std::vector<std::string> sets = CallsNamed("pl_set_param");
    ASSERT_FALSE(sets.empty());
    // The speed entry is set before the other parameters; the offset may come anywhere after it.
    EXPECT_EQ(sets[0], "pl_set_param(1, 16908801, *0) = 0");
    EXPECT_NE(std::find(sets.begin(), sets.end(), "pl_set_param(1, 16908483, *-25) = 0"), sets.end());
    EXPECT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
}

// Every PVCAM call a begin makes, refused: 14 with PVCAM's text, nothing
// locked, the sequence uninitialised, and the next begin runs.
TEST_F(CameraRoperPVCAMTest, EveryRefusedCallOfABeginEndsIt14AndTheNextBeginRuns) {
    Open("PVCAM-EM512");
    ASSERT_EQ(camera_->ROISet(0, 0, 15, 7), STATUS_NO_ERROR);
    struct Case {
        int kind;
        const char* entryPoint;
    };
    // The sequence rows cover the calls a plain begin and start make, the continuous rows the two
    // calls of their own, and the focus row shows that this kind fails the same way.
    const Case cases[] = {
        {ACQUISITION_SEQUENCE, "pl_set_param"},       {ACQUISITION_SEQUENCE, "pl_exp_init_seq"},
        {ACQUISITION_SEQUENCE, "pl_exp_setup_seq"},   {ACQUISITION_SEQUENCE, "pl_get_param"},
        {ACQUISITION_SEQUENCE, "pl_exp_start_seq"},   {ACQUISITION_CONTINUOUS, "pl_exp_setup_cont"},
        {ACQUISITION_CONTINUOUS, "pl_exp_start_cont"}, {ACQUISITION_FOCUS, "pl_exp_init_seq"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryPoint);
        sim_.CallLogClear();
        // Fails the next call of that name once, so the begin at the end of the loop meets a
        // working library without any clearing.
        ASSERT_EQ(sim_.FailNext(c.entryPoint, PVC_ERROR_DEVICE, 1), 0);
        Status status = c.kind == ACQUISITION_SEQUENCE  ? camera_->AcquisitionBeginSequence(2)
                        : c.kind == ACQUISITION_FOCUS ? camera_->AcquisitionBeginFocus()
                                                        : camera_->AcquisitionBeginContinuous();
        // A good begin means that the refused call belongs to the start. The camera is then locked
        // and has to be ended, whereas a refused begin must have cleaned up after itself.
        if (status == STATUS_NO_ERROR) {
            status = camera_->AcquisitionStart();
            EXPECT_EQ(camera_->State(), CAMERA_LOCKED);
            camera_->AcquisitionEnd();
        } else {
            EXPECT_EQ(camera_->State(), CAMERA_OPEN);
            // The simulator marks a refused call in the log with "(injected)", so this is true
            // only if the sequence was really initialised. It must then be released exactly once;
            // if it wasn't, it must not be released at all.
            const bool initialised = !CallsNamed("pl_exp_init_seq").empty() &&
                                     CallsNamed("pl_exp_init_seq")[0].find("(injected)") == std::string::npos;
            EXPECT_EQ(CallsNamed("pl_exp_uninit_seq").size(), initialised ? 1u : 0u);
        }
        EXPECT_EQ(status, STATUS_DEVICE_ERROR);
        // The closing bracket is left out, because only the message and the function's name are
        // fixed here.
        EXPECT_NE(Text(STATUS_DEVICE_ERROR).find("The camera does not answer (function - " + std::string(c.entryPoint)),
                  std::string::npos)
            << Text(STATUS_DEVICE_ERROR);
        ASSERT_EQ(camera_->AcquisitionBeginSequence(1), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
        ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
        EXPECT_EQ(WaitForFrames(), 1);
        EXPECT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
    }
}

// Continuous frames come oldest first, each given back; a host too slow for
// the circular buffer learns of the overrun instead of missing frames.
TEST_F(CameraRoperPVCAMTest, ContinuousFramesComeInOrderAndAnOverrunIsReported) {
    Open("PVCAM-ICCD");
    ASSERT_EQ(camera_->ROISet(8, 4, 23, 11), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ExposureTimeSet(0.01), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionBeginContinuous(), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    // The number of the frame due next. It grows by what was copied, so a gap or a repeat between
    // two reads fails the next comparison.
    uint32_t next = 1;
    for (int round = 0; round < 5; ++round) {
        ASSERT_GT(WaitForFrames(), 0);
        int copied = 0;
        Status status = STATUS_NO_ERROR;
        // Takes up to three frames even when more are waiting. The rest must stay in the buffer,
        // in order, for the next round.
        const std::vector<uint16_t> pixels = Read(3, &copied, &status);
        ASSERT_EQ(status, STATUS_NO_ERROR);
        ASSERT_GT(copied, 0);
        EXPECT_TRUE(FramesMatch(pixels, copied, 8, 4, 16, 8, 1, 1, next));
        next += static_cast<uint32_t>(copied);
    }
    // Far more frames than the buffer holds, unread.
    sim_.ClockAdvance(60000);
    int frames = 0;
    // A minute at 10 ms a frame is up to 6000 frames, none of them read. The poll must fail,
    // because the oldest frames have been written over and the numbering would have a gap.
    EXPECT_EQ(camera_->AcquisitionFramesAvailable(&frames), STATUS_READOUT_FAILED);
    // The overrun doesn't end the run by itself: it is stopped and ended as usual, and both calls
    // succeed.
    EXPECT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
    EXPECT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
    // The camera is ready for the next run.
    ASSERT_EQ(camera_->AcquisitionBeginFocus(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    // Lets a second pass unread, so that the newest frame is far from the first.
    sim_.ClockAdvance(1000);
    int copied = 0;
    Status status = STATUS_NO_ERROR;
    ASSERT_GT(WaitForFrames(), 0);
    const std::vector<uint16_t> latest = Read(1, &copied, &status);
    ASSERT_EQ(copied, 1);
    // The first pixel is the frame's number, so it tells which frame was delivered. Focus gives
    // the latest one and passes over the older, where continuous keeps them in order.
    EXPECT_GT(latest[0], 10) << "the newest frame, not the first";
    EXPECT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
    EXPECT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
}

TEST_F(CameraRoperPVCAMTest, AScriptDeliversEachOfItsFramesInItsOwnSize) {
    Open("PVCAM-EM512");
    // A semicolon or a line break separates the regions and the text after # is ignored. Each is
    // x1 y1 x2 y2, then the binning if it isn't 1: 4 8 11 15 at 2 by 2 is 8 by 8 sensor pixels, or
    // 4 by 4 in the frame.
    ASSERT_EQ(camera_->AcquisitionBeginScripting(L"0 0 15 7; 4 8 11 15 2 2 # binned\n"), STATUS_NO_ERROR)
        << Text(STATUS_DEVICE_ERROR);
    int bytes = 0, x = 0, y = 0;
    ASSERT_EQ(camera_->AcquisitionGetSize(1, &bytes, &x, &y), STATUS_NO_ERROR);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 4);
    // Two regions give frames 0 and 1, so 2 is the first index refused.
    EXPECT_EQ(camera_->AcquisitionGetSize(2, &bytes, &x, &y), STATUS_INVALID_PARAMETER);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    EXPECT_EQ(WaitForFrames(), 2);
    // The frames lie one after the other without padding, each in its own size: 128 pixels and
    // then 16.
    std::vector<uint16_t> pixels(16 * 8 + 4 * 4, 0);
    uint32_t elapsed = 0;
    int copied = 0;
    ASSERT_EQ(camera_->AcquisitionGetFrames(2, 0, pixels.data(), &elapsed, &copied), STATUS_NO_ERROR);
    ASSERT_EQ(copied, 2);
    EXPECT_TRUE(FramesMatch(std::vector<uint16_t>(pixels.begin(), pixels.begin() + 128), 1, 0, 0, 16, 8, 1, 1, 1));
    // The second frame starts at pixel 128 and has the number 2. Its size and binning differ from
    // the first, so the two are compared apart.
    EXPECT_TRUE(FramesMatch(std::vector<uint16_t>(pixels.begin() + 128, pixels.end()), 1, 4, 8, 4, 4, 2, 2, 2));
    EXPECT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
    EXPECT_EQ(CallsNamed("pl_exp_uninit_script").size(), 1u);
    // A script PVCAM refuses: its text, the script's error list read, nothing left set up.
    sim_.CallLogClear();
    // The first region is valid and the second goes beyond the sensor, so the script as a whole is
    // refused.
    EXPECT_EQ(camera_->AcquisitionBeginScripting(L"0 0 15 7\n0 0 9999 1"), STATUS_DEVICE_ERROR);
    EXPECT_EQ(Text(STATUS_DEVICE_ERROR), "The script has an error (function - pl_exp_setup_script).");
    EXPECT_EQ(CallsNamed("pl_exp_listerr_script").size(), 1u);
    EXPECT_EQ(CallsNamed("pl_exp_listerr_script")[0].find("pl_exp_listerr_script(1, &2, &1, "), 0u)
        << CallsNamed("pl_exp_listerr_script")[0];
    // The log was cleared before this begin, so the one release of the script and the one of the
    // sequence both belong to the refused begin.
    EXPECT_EQ(CallsNamed("pl_exp_uninit_script").size(), 1u);
    EXPECT_EQ(CallsNamed("pl_exp_uninit_seq").size(), 1u);
    EXPECT_EQ(camera_->State(), CAMERA_OPEN);
}

TEST_F(CameraRoperPVCAMTest, WithoutTheScriptLibraryTheCameraOpensAndScriptingIsRefused) {
    // Names the folder of a driver library that comes without its script part. It has to be
    // written before the driver opens.
    RegistryWrite(std::filesystem::path(PVCAM_SIMULATOR_MISSINGSCRIPT_PATH).parent_path().string());
    driver_ = std::make_unique<DriverRoperPVCAM>(&resources_);
    ASSERT_TRUE(driver_->Open());
    camera_ = new CameraRoperPVCAM(&resources_, driver_.get(), L"PVCAM-HQ2");
    ASSERT_EQ(camera_->CameraOpen(), STATUS_NO_ERROR);
    // The missing part costs only the scripting: the camera has opened, and the refusal is a
    // status, not a call into a function that isn't there.
    EXPECT_EQ(camera_->AcquisitionBeginScripting(L"0 0 15 7"), STATUS_INVALID_OPERATION);
}

TEST_F(CameraRoperPVCAMTest, TheCameraWithoutANameIsPvcamsFirst) {
    driver_ = std::make_unique<DriverRoperPVCAM>(&resources_);
    ASSERT_TRUE(driver_->Open());
    // With a null name the camera asks PVCAM for its first camera. The name read after the open is
    // that camera's real one.
    camera_ = new CameraRoperPVCAM(&resources_, driver_.get(), nullptr);
    ASSERT_EQ(camera_->CameraOpen(), STATUS_NO_ERROR) << Text(STATUS_DEVICE_ERROR);
    wchar_t name[128];
    camera_->CameraGetName(name, 128);
    EXPECT_EQ(std::wstring(name), L"RoperScientificIncPVCAM,PVCAM-EM512");
    camera_->CameraClose();
    // The call still works on a closed camera and says that no name is available, so callers must
    // not keep using the text as an identifier.
    camera_->CameraGetName(name, 128);
    EXPECT_EQ(std::wstring(name), L"RoperScientificIncPVCAM,Not Available");
}

// The circular buffer holds the service interval's frames, at least 4; a
// frame that takes no time asks for the least, not for endless frames.
TEST(CameraRoperPVCAMBuffer, TheCircularBufferCountsFramesOfTheServiceInterval) {
    struct Case {
        double pixelTimeNs, exposure;
        int width, height, frames;
    };
    // A frame takes its pixels' time plus the exposure. For 512 by 512 pixels at 100 ns that is
    // 0.0262 s, and with 0.01 s more 0.5 / 0.0362 gives 13. An exposure of 0.5 s doesn't fit the
    // interval once, so the least of 4 holds. For 10 by 10 pixels at 1 ns the division gives about
    // five million, which is held to 1024.
    const Case cases[] = {
        {0, 0, 512, 512, 4},           {100, 0.0, 0, 0, 4},          {100, 0.01, 512, 512, 13},
        {100, 0.5, 512, 512, 4},       {1, 0.0, 10, 10, 1024},
    };
    for (const Case& c : cases) {
        // A static function of plain numbers, so neither a camera nor the simulator is needed. The
        // two zero-time rows show that it doesn't divide by zero.
        EXPECT_EQ(CameraRoperPVCAM::CircularFrames(0.5, c.pixelTimeNs, c.width, c.height, c.exposure), c.frames)
            << c.pixelTimeNs << " " << c.exposure;
    }
}

}  // namespace
}  // namespace zyra::test
