// The Hamamatsu camera against the simulated DCAM library through a session:
// the sub-array steps, binning, exposure, buffer counts, shutter words, tags,
// frames of every kind, overrun, and every injected DCAM failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HamamatsuFixture.h"
#include "backends/CameraConformance.h"
#include "backends/hamamatsu/CameraHamamatsuDCAM.h"
#include "backends/hamamatsu/DriverHamamatsuDCAM.h"
#include "core/ModuleResources.h"
#include "platform/Seams.h"
#include "session/Session.h"

namespace zyra::test {
namespace {

// Drives the Hamamatsu camera through its whole life against a simulated DCAM library: geometry,
// exposure, triggers and tags on an idle camera, then begin, start, read, stop and end of an
// acquisition, and last the ways each step can fail. Most tests open the camera through session_,
// while those about a refused open build the driver and camera themselves to question the object
// afterwards. Time moves through sim_.ClockAdvance, so frames are due at exact points.
// sim_.CameraState shows the library's side: 0 closed, 1 ready, 3 capturing.
class CameraHamamatsuDCAMTest : public HamamatsuFixture {
protected:
    void SetUp() override {
        HamamatsuFixture::SetUp();
        session_ = new Session(nullptr, nullptr);
        ASSERT_NE(session_, nullptr);
    }
    void TearDown() override {
        // The pointer is null if Restart stopped halfway, and deleting null does nothing. The
        // session goes before the base fixture is torn down.
        delete session_;
        HamamatsuFixture::TearDown();
    }
    // Reports a failed open with the session's own text, and the tests then stop on the null
    // pointer. The cast is unchecked, so the string must name a camera of this family.
    CameraHamamatsuDCAM* Open(const wchar_t* string = L"HamamatsuDCAM,0") {
        Camera* camera = nullptr;
        const Status status = session_->CameraOpenFromString(string, &camera);
        EXPECT_EQ(status, STATUS_NO_ERROR) << Narrow(session_->DetailMessage());
        return static_cast<CameraHamamatsuDCAM*>(camera);
    }
    // A new session over a library that finds these cameras.
    void Restart(std::initializer_list<int32_t> models) {
        // The old session goes before the models change, and its pointer is cleared so that
        // TearDown cannot delete it twice. A camera taken from the old session must be opened
        // again.
        delete session_;
        session_ = nullptr;
        Models(models);
        session_ = new Session(nullptr, nullptr);
        ASSERT_NE(session_, nullptr);
    }
    static std::string Detail(Camera& camera) { return Narrow(camera.Message()); }
    static std::string DeviceText(Camera& camera) {
        wchar_t text[520] = {};
        camera.DeviceErrorText(text, 520);
        return Narrow(text);
    }
    // The frames a read copies, with each one's first pixel.
    static std::vector<int> Read(Camera& camera, int frames, Status* status = nullptr) {
        int bytes = 0, x = 0, y = 0;
        camera.AcquisitionGetSize(0, &bytes, &x, &y);
        // Room for one frame more than asked for, at x × y pixels of 16 bits each.
        std::vector<uint16_t> wave(static_cast<size_t>(x) * y * (frames + 1));
        uint32_t elapsed = 0;
        int copied = 0;
        // The read may copy fewer frames than asked for, or none, so the loop below goes by the
        // copied count.
        const Status read = camera.AcquisitionGetFrames(frames, 0, wave.data(), &elapsed, &copied);
        if (status != nullptr) *status = read;
        std::vector<int> numbers;
        // Frame i starts at pixel i × x × y. The simulated frames carry their number there,
        // counted from 1, which is what lets the tests check order and gaps.
        for (int i = 0; i < copied; ++i) numbers.push_back(wave[static_cast<size_t>(i) * x * y]);
        return numbers;
    }

    Session* session_ = nullptr;
};

// ---------------------------------------------------------------- geometry

TEST_F(CameraHamamatsuDCAMTest, TheRegionIsFittedToTheSubArrayUnitsOfItsBinning) {
    // Both rectangles are x1, y1, x2, y2 in sensor pixels with the ends included. In the first row
    // y2 = 50 is binned row 25 and becomes (25 + 1) × 2 − 1 = 51. In the second, columns 1 to 10
    // are 10 wide and become 0 to 9, and rows 3 to 10 are 8 high and become 2 to 9.
    struct Case {
        int model, binning;
        int roi[4];
        int applied[4];
    } cases[] = {
        // Units 1 at binning 2: the binned end 50 becomes (50 + 1) × 2 − 1.
        {kModelFullForTest, 2, {0, 0, 100, 50}, {0, 0, 101, 51}},
        // Units 2 at binning 1: start rounded down, width rounded down to a unit.
        {kModelFullForTest, 1, {1, 3, 10, 10}, {0, 2, 9, 9}},
        // An end past the sensor is cut to it.
        {kModelFullForTest, 1, {1000, 0, 2000, 1023}, {1000, 0, 1023, 1023}},
        // A start too near the edge keeps one size unit.
        {kModelFullForTest, 4, {1023, 1023, 1023, 1023}, {1020, 1020, 1023, 1023}},
        // Without a horizontal sub-array the full width is taken.
        {3, 1, {0, 10, 319, 20}, {0, 10, 319, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "model " << c.model << " binning " << c.binning << " roi " << c.roi[0]
                                          << "," << c.roi[1] << "," << c.roi[2] << "," << c.roi[3]);
        // Each row gets a new session, so no binning or region carries over from the row before.
        Restart({c.model});
        CameraHamamatsuDCAM* camera = Open();
        ASSERT_NE(camera, nullptr);
        // Binning comes first because the region is fitted to the units of the binning in force.
        ASSERT_EQ(camera->BinningSet(c.binning, c.binning), STATUS_NO_ERROR) << Detail(*camera);
        ASSERT_EQ(camera->ROISet(c.roi[0], c.roi[1], c.roi[2], c.roi[3]), STATUS_NO_ERROR) << Detail(*camera);
        int got[4] = {};
        ASSERT_TRUE(camera->ROIApplied(&got[0], &got[1], &got[2], &got[3]));
        EXPECT_EQ(std::vector<int>(got, got + 4), std::vector<int>(c.applied, c.applied + 4));
        int bytes = 0, x = 0, y = 0;
        ASSERT_EQ(camera->AcquisitionGetSize(0, &bytes, &x, &y), STATUS_NO_ERROR);
        // Two bytes a pixel: the size DCAM gives must match the fitted region and not the one
        // asked for.
        EXPECT_EQ(bytes, x * y * 2) << "DCAM's frame is the region's";
    }
}

TEST_F(CameraHamamatsuDCAMTest, RegionsAndBinningsTheCameraCannotTakeAreRefused) {
    // The order of the models sets the camera numbers: model 3 is camera 0 and the full model is
    // camera 1.
    Restart({3, kModelFullForTest});
    CameraHamamatsuDCAM* minimal = Open(L"HamamatsuDCAM,0");
    ASSERT_NE(minimal, nullptr);
    // This model has no horizontal sub-array, so columns 10 to 99 are refused, while the full
    // width 0 to 319 passes with a reduced height.
    EXPECT_EQ(minimal->ROISet(10, 0, 99, 99), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(Detail(*minimal), "Sub arry: 0, x1: 10, x2: 99, image width: 320.");
    EXPECT_EQ(minimal->ROISet(0, 0, 319, 99), STATUS_NO_ERROR);
    EXPECT_EQ(minimal->BinningSet(2, 2), STATUS_NO_ERROR);
    Restart({kModelMinimalForTest, kModelFullForTest});
    minimal = Open(L"HamamatsuDCAM,0");
    ASSERT_NE(minimal, nullptr);
    EXPECT_EQ(minimal->BinningSet(2, 2), STATUS_INVALID_PARAMETER) << "no binning 2";
    // The end column 4 lies before the start column 5.
    EXPECT_EQ(minimal->ROISet(5, 5, 4, 9), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(Detail(*minimal), "Invalid ROI: (5, 5), (4, 9).");

    CameraHamamatsuDCAM* full = Open(L"HamamatsuDCAM,1");
    ASSERT_NE(full, nullptr);
    // The refusals are separate checks: unequal factors, a factor below 1, and then a factor of 3
    // that is equal and positive but not offered by the camera.
    EXPECT_EQ(full->BinningSet(2, 4), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(Detail(*full), "Binning x (2) and binning y (4) should be the same.");
    EXPECT_EQ(full->BinningSet(0, 0), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(Detail(*full), "Binning y (0) should be greater or equal to 1.");
    EXPECT_EQ(full->BinningSet(3, 3), STATUS_INVALID_PARAMETER);
    EXPECT_TRUE(full->BinningAvailable(8, 8));
    EXPECT_FALSE(full->BinningAvailable(16, 16));
    EXPECT_FALSE(full->BinningAvailable(2, 4));
}

TEST_F(CameraHamamatsuDCAMTest, DataRangesTheCameraModelDoesNotKnowAreAnInternalError) {
    Restart({kModelFullForTest, 3});
    int width = 0, height = 0, depth = 0;
    CameraHamamatsuDCAM* full = Open(L"HamamatsuDCAM,0");
    ASSERT_EQ(full->SensorGetParameters(&width, &height, &depth), STATUS_NO_ERROR);
    // The depth is given as the largest pixel value, 65535, and not as a number of bits.
    EXPECT_EQ(std::vector<int>({width, height, depth}), std::vector<int>({1024, 1024, 65535}));
    CameraHamamatsuDCAM* tenBits = Open(L"HamamatsuDCAM,1");
    ASSERT_NE(tenBits, nullptr);
    // A gain step of 0 ends the gain list at its minimum.
    int gains = 0;
    ASSERT_EQ(tenBits->GainGetCount(&gains), STATUS_NO_ERROR);
    EXPECT_EQ(gains, 1);
    // The largest value of this model is 1023. The camera opens and answers other questions, and
    // only this call fails, naming the value and the source file.
    EXPECT_EQ(tenBits->SensorGetParameters(&width, &height, &depth), STATUS_INTERNAL_ERROR);
    EXPECT_NE(Detail(*tenBits).find("1023"), std::string::npos) << Detail(*tenBits);
    EXPECT_NE(Detail(*tenBits).find("Source/CameraHamamatsuDCAM"), std::string::npos);
}

TEST_F(CameraHamamatsuDCAMTest, ACameraWithAnExternalTriggerButNoPolarityDoesNotOpen) {
    Restart({2});
    // Built without a session so that the refused camera can still be asked for its message and
    // state. As locals they go in reverse order: camera, driver, resources.
    ModuleResources resources;
    DriverHamamatsuDCAM driver(&resources);
    ASSERT_TRUE(driver.Open());
    CameraHamamatsuDCAM camera(&resources, &driver, L"0");
    EXPECT_EQ(camera.CameraOpen(), STATUS_INTERNAL_ERROR);
    // Compared only as a prefix, so the line number at the end of the message may change.
    EXPECT_EQ(Detail(camera).rfind("Inconsistant trigger capability setting. File: Source/CameraHamamatsuDCAM, line: ", 0),
              0u)
        << Detail(camera);
    EXPECT_EQ(camera.State(), CAMERA_CLOSED);
    EXPECT_EQ(sim_.CameraState(0), 0) << "the handle was closed again";
}

// ---------------------------------------------------------------- exposure, buffers, shutter

TEST_F(CameraHamamatsuDCAMTest, ExposureBelowTheMinimumSendsTheMinimumAndAboveTheMaximumIsRefused) {
    CameraHamamatsuDCAM* camera = Open();
    ASSERT_NE(camera, nullptr);
    // Zero is accepted and not refused: the camera is sent its minimum, and reading back gives
    // 0.0001 s. Only the upper end of 3600 s is an error.
    ASSERT_EQ(camera->ExposureTimeSet(0.0), STATUS_NO_ERROR) << Detail(*camera);
    double seconds = 0;
    ASSERT_EQ(camera->ExposureTimeGet(&seconds), STATUS_NO_ERROR);
    EXPECT_NEAR(seconds, 0.0001, 1e-9);
    EXPECT_EQ(camera->ExposureTimeSet(4000.0), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(Detail(*camera), "Exposure (4000.000000) should be within [.0, 3600.000000].");
}

TEST_F(CameraHamamatsuDCAMTest, TheDefaultBufferCountIsTheServiceIntervalOverAFrameAtLeastFour) {
    CameraHamamatsuDCAM* camera = Open();
    ASSERT_NE(camera, nullptr);
    // A readout of 0.1 s at full frame and scan speed 1.
    const struct {
        double exposure;
        int count;
    } cases[] = {{0.1, 25}, {2.0, 4}};
    // With the 0.1 s readout the first row takes 0.2 s a frame, and 25 frames fill a service
    // interval of 5 s. The second takes 2.1 s a frame, of which only 2 fit, so the floor of four
    // applies.
    for (const auto& c : cases) {
        ASSERT_EQ(camera->ExposureTimeSet(c.exposure), STATUS_NO_ERROR);
        EXPECT_EQ(camera->BufferGetDefaultCount(), c.count) << c.exposure;
    }
    // Without a readout time no ring is sized.
    ASSERT_EQ(sim_.FailNext("dcam_extended", DCAM_ERROR_DEVICE, 1), 0);
    // The floor of four does not hide a failure: 0 tells the caller that no count could be worked
    // out.
    EXPECT_EQ(camera->BufferGetDefaultCount(), 0);
}

TEST_F(CameraHamamatsuDCAMTest, TheShutterWordRoundTripsThroughTheDocument) {
    CameraHamamatsuDCAM* camera = Open();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->ShutterSet(4), STATUS_NO_ERROR);
    int mode = -1;
    ASSERT_EQ(camera->ShutterGet(&mode), STATUS_NO_ERROR);
    EXPECT_EQ(mode, 4);
    EXPECT_EQ(camera->ShutterSet(1), STATUS_INVALID_PARAMETER);
    // Range 10 is kept as the feature value 14, the number that the document shows below.
    ASSERT_EQ(camera->GainEMRangeSet(10), STATUS_NO_ERROR);
    ASSERT_EQ(camera->TriggerPolaritySet(2), STATUS_NO_ERROR);
    const std::wstring document = Document(*camera);
    // 16777218 is 0x01000002, the same word that the reopened camera is asked for further down.
    EXPECT_NE(document.find(L"ShutterMode=\"16777218\""), std::wstring::npos) << Narrow(document);
    EXPECT_NE(document.find(L"<Camera CameraID=\"0\"></Camera>"), std::wstring::npos);
    EXPECT_NE(document.find(L"Sensitivity=\"14\""), std::wstring::npos) << "the feature value";
    // Closed first, because the session refuses to open a camera that is already open.
    camera->CameraClose();
    Camera* restored = nullptr;
    ASSERT_EQ(session_->CameraOpenFromDocument(document.c_str(), &restored), STATUS_NO_ERROR)
        << Narrow(session_->DetailMessage());
    auto* again = static_cast<CameraHamamatsuDCAM*>(restored);
    EXPECT_EQ(again->ShutterWord(), 0x01000002u);
    // The document holds the feature value, so restoring must take 14 as it stands. Converting it
    // again as if it were a range would move it on each save and load.
    EXPECT_EQ(again->Sensitivity(), 14) << "a round trip does not shift the sensitivity";
    EXPECT_EQ(again->TriggerPolarity(), 2);
    // Saving the restored camera must give the same text, which also covers the attributes not
    // checked one by one.
    EXPECT_EQ(Document(*again), document);
    EXPECT_EQ(again->AttributeSet(7, L"5"), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(Detail(*again), "Shutter mode (5) is not supported.");
    EXPECT_EQ(again->AttributeSet(12, L"1"), STATUS_INVALID_PARAMETER);
    // Text that is not a number is a format error, unlike the well-formed but unsupported values
    // above.
    EXPECT_EQ(again->AttributeSet(9, L"cold"), STATUS_INVALID_FORMAT);
}

TEST_F(CameraHamamatsuDCAMTest, TriggerModesAndWordsReachDcamWithThePolarityAndSynchronousReadout) {
    CameraHamamatsuDCAM* camera = Open();
    ASSERT_NE(camera, nullptr);
    // Each row lists the trigger calls expected, in order. Mode 2 is sent as 1024 with synchronous
    // readout and as 2 without it. Polarity 1 goes out as 1 and polarity 2 as 0. Modes 4 and 0
    // send no polarity, and mode 0 is sent as 1.
    struct Case {
        bool synchronous;
        int polarity, mode;
        std::vector<std::string> calls;
    } cases[] = {
        {true, 1, 2, {"dcam_settriggermode(0x80001000, 1024) = 0", "dcam_settriggerpolarity(0x80001000, 1) = 0"}},
        {false, 2, 2, {"dcam_settriggermode(0x80001000, 2) = 0", "dcam_settriggerpolarity(0x80001000, 0) = 0"}},
        {false, 1, 4, {"dcam_settriggermode(0x80001000, 4) = 0"}},
        {false, 1, 0, {"dcam_settriggermode(0x80001000, 1) = 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(camera->SynchronousReadoutChoose(c.synchronous), STATUS_NO_ERROR);
        ASSERT_EQ(camera->TriggerPolaritySet(c.polarity), STATUS_NO_ERROR);
        // Marks the log here, so calls made by the readout and polarity setters above are left
        // out.
        const size_t from = sim_.CallCount();
        ASSERT_EQ(camera->TriggerSet(c.mode), STATUS_NO_ERROR) << Detail(*camera);
        std::vector<std::string> sent;
        for (const std::string& call : Calls("", from)) {
            // The shared prefix keeps both the mode and the polarity calls in the order they were
            // made and drops other DCAM calls.
            if (call.rfind("dcam_settrigger", 0) == 0) sent.push_back(call);
        }
        EXPECT_EQ(sent, c.calls);
    }
    EXPECT_EQ(camera->TriggerSet(3), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(Detail(*camera), "Trigger mode (3) is invalid.");
    EXPECT_EQ(camera->TriggerPolaritySet(3), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(Detail(*camera), "Polarity (3) should be either 1 or 2.");
}

// ---------------------------------------------------------------- tags

TEST_F(CameraHamamatsuDCAMTest, TagsAnswerAndRefuseWithTheirTokens) {
    CameraHamamatsuDCAM* camera = Open();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(CameraHamamatsuDCAM::TagsSorted());
    // The name is known here, but its token cannot be set. The message gives the token as well as
    // the tag.
    EXPECT_EQ(camera->SettingSet(L"HamamatsuNone", L"1"), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(Detail(*camera), "Parameter (HamamatsuNone: token 6) cannot be set.");
    EXPECT_EQ(camera->SettingSet(L"HamamatsuOffsetMaximum", L"1"), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(Detail(*camera), "Parameter (HamamatsuOffsetMaximum: token 21) cannot be set.");
    wchar_t value[32] = L"";
    // The offset is a tag that can be set but not read back through this call.
    EXPECT_EQ(camera->SettingGet(L"HamamatsuOffset", value, 32), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(Detail(*camera), "Getting parameter with invalid tag (HamamatsuOffset - token 20).\n");
    // Three kinds of bad value end differently: a number too large to hold is a format error, text
    // without a number counts as 0 and is accepted, and a readable number outside 0 to 255 is an
    // invalid parameter.
    EXPECT_EQ(camera->SettingSet(L"HamamatsuOffset", L"99999999999"), STATUS_INVALID_FORMAT);
    EXPECT_EQ(camera->SettingSet(L"HamamatsuOffset", L"abc"), STATUS_NO_ERROR) << "no number reads as 0";
    EXPECT_EQ(camera->Offset(), 0);
    EXPECT_EQ(camera->SettingSet(L"HamamatsuOffset", L"300"), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(Detail(*camera), "Offset (300) should be within [0, 255].");
    const struct {
        const wchar_t* tag;
        const char* answer;
    } reads[] = {{L"HamamatsuHorizontalIncrement", "2"}, {L"HamamatsuVerticalMaximum", "1024"},
                 {L"HamamatsuSensitivityMaximum", "251"}, {L"HamamatsuScanModeMaximum", "3"},
                 {L"HamamatsuSynchronousReadout", "1"}, {L"HamamatsuLightModeMaximum", "2"}};
    for (const auto& r : reads) {
        SCOPED_TRACE(Narrow(r.tag));
        wchar_t answer[32] = L"";
        ASSERT_EQ(camera->SettingGet(r.tag, answer, 32), STATUS_NO_ERROR) << Detail(*camera);
        EXPECT_EQ(Narrow(answer), r.answer);
    }
    // 3 is the maximum that the tag above reported, so it is the last mode accepted and 4 is
    // refused.
    ASSERT_EQ(camera->SettingSet(L"HamamatsuScanMode", L"3"), STATUS_NO_ERROR);
    EXPECT_EQ(camera->ScanMode(), 3);
    EXPECT_EQ(camera->SettingSet(L"HamamatsuScanMode", L"4"), STATUS_INVALID_PARAMETER);
}

// ---------------------------------------------------------------- frames

TEST_F(CameraHamamatsuDCAMTest, ASequenceIsPolledNeverWaitedForAndEndsReady) {
    CameraHamamatsuDCAM* camera = Open();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->ROISet(0, 0, 63, 63), STATUS_NO_ERROR);
    ASSERT_EQ(camera->ExposureTimeSet(0.01), STATUS_NO_ERROR);
    // An edge trigger that never comes: the host is never held.
    ASSERT_EQ(camera->TriggerSet(2), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionBeginSequence(3), STATUS_NO_ERROR) << Detail(*camera);
    ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
    int available = -1;
    // With no trigger yet the call succeeds with a count of 0 and does not wait for a first frame.
    EXPECT_EQ(camera->AcquisitionFramesAvailable(&available), STATUS_NO_ERROR);
    EXPECT_EQ(available, 0);
    // One pulse gives one frame, and the 100 ms step is long enough for the 10 ms exposure and the
    // readout of this small region.
    ASSERT_EQ(sim_.TriggerPulse(0), 1);
    sim_.ClockAdvance(100);
    EXPECT_EQ(Read(*camera, 3), std::vector<int>({1})) << "the frame done so far";
    for (int pulse = 0; pulse < 2; ++pulse) {
        ASSERT_EQ(sim_.TriggerPulse(0), 1);
        sim_.ClockAdvance(100);
    }
    ASSERT_EQ(camera->AcquisitionFramesAvailable(&available), STATUS_NO_ERROR);
    // For a sequence the count covers the frames done since the start, read or not: it is 3
    // although frame 1 was already copied.
    EXPECT_EQ(available, 3);
    ASSERT_EQ(camera->AcquisitionStop(), STATUS_NO_ERROR);
    // Frames done before the stop can still be read. Reading goes on after frame 1, and asking for
    // 5 gives just the 2 that are left.
    EXPECT_EQ(Read(*camera, 5), std::vector<int>({2, 3}));
    EXPECT_TRUE(Read(*camera, 5).empty());
    EXPECT_EQ(camera->AcquisitionEnd(), STATUS_NO_ERROR);
    EXPECT_EQ(sim_.CameraState(0), 1) << "ready, no buffers attached";
}

TEST_F(CameraHamamatsuDCAMTest, ASequenceStoppedEarlyIsIdledAndReleasedBeforeItsBuffersGo) {
    CameraHamamatsuDCAM* camera = Open();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->ROISet(0, 0, 31, 31), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionBeginSequence(20), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
    // Time for only part of the 20 frames, so the stop below comes in the middle of the sequence.
    sim_.ClockAdvance(30);
    ASSERT_EQ(camera->AcquisitionStop(), STATUS_NO_ERROR);
    EXPECT_EQ(sim_.CameraState(0), 3) << "a stopped sequence runs on";
    ASSERT_EQ(camera->AcquisitionEnd(), STATUS_NO_ERROR);
    // It is the end that idles the camera and takes its buffers away, so the library has let go of
    // them once they are freed.
    EXPECT_EQ(sim_.CameraState(0), 1);
    // Time passing writes into no freed buffer (ASan watches), and the next run begins.
    sim_.ClockAdvance(10000);
    ASSERT_EQ(camera->AcquisitionBeginSequence(2), STATUS_NO_ERROR) << Detail(*camera);
    const std::vector<std::string> attach = Calls("dcam_attachbuffer");
    ASSERT_FALSE(attach.empty());
    // The size passed is that of a list with one pointer for each frame: two frames give 16 bytes
    // where pointers have 8.
    EXPECT_NE(attach.back().find(", " + std::to_string(2 * sizeof(void*)) + ") = 0"), std::string::npos)
        << attach.back();
    // Closed straight from a begun sequence, without an end first.
    camera->CameraClose();
    EXPECT_EQ(sim_.CameraState(0), 0);
}

TEST_F(CameraHamamatsuDCAMTest, ContinuousFramesComeInOrderAndAWholeRingBehindIsAnOverrun) {
    CameraHamamatsuDCAM* camera = Open();
    ASSERT_NE(camera, nullptr);
    // 1 s exposure and 0.1 s readout over an 8.8 s service interval: an 8-frame ring.
    ASSERT_EQ(camera->ExposureTimeSet(1.0), STATUS_NO_ERROR);
    // Each frame takes 1.1 s, and 8.8 / 1.1 gives the 8 frames.
    ASSERT_EQ(camera->CameraServiceIntervalSet(8.8), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionBeginContinuous(), STATUS_NO_ERROR) << Detail(*camera);
    ASSERT_EQ(camera->FrameBufferCount(), 8);
    ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
    // Seven whole frames and 50 ms of the eighth, which keeps the count away from a frame
    // boundary.
    sim_.ClockAdvance(7 * 1100 + 50);
    int available = 0;
    ASSERT_EQ(camera->AcquisitionFramesAvailable(&available), STATUS_NO_ERROR);
    EXPECT_EQ(available, 7);
    EXPECT_EQ(Read(*camera, 3), std::vector<int>({1, 2, 3}));
    sim_.ClockAdvance(3 * 1100);
    // Ten frames are done and three were read. Frames 9 and 10 reuse the first two places of the
    // ring, whose old frames had been read by then.
    EXPECT_EQ(Read(*camera, 20), std::vector<int>({4, 5, 6, 7, 8, 9, 10})) << "round the ring";
    // Eight more frames with none read make the backlog as large as the ring, so the oldest unread
    // frame can no longer be relied on.
    sim_.ClockAdvance(8 * 1100);
    EXPECT_EQ(camera->AcquisitionFramesAvailable(&available), STATUS_DEVICE_OVERRUN);
    Status status = STATUS_NO_ERROR;
    EXPECT_TRUE(Read(*camera, 1, &status).empty());
    EXPECT_EQ(status, STATUS_DEVICE_OVERRUN);
    // An overrun is reported but does not end the run, so the caller still has to stop and end it.
    EXPECT_EQ(camera->State(), CAMERA_RUNNING);
    ASSERT_EQ(camera->AcquisitionStop(), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionEnd(), STATUS_NO_ERROR);
    EXPECT_EQ(sim_.CameraState(0), 1);
}

TEST_F(CameraHamamatsuDCAMTest, FocusCopiesTheNewestFrameOnce) {
    CameraHamamatsuDCAM* camera = Open();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->ROISet(0, 0, 15, 15), STATUS_NO_ERROR);
    ASSERT_EQ(camera->ExposureTimeSet(0.1), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionBeginFocus(), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
    sim_.ClockAdvance(1000);
    const std::vector<int> first = Read(*camera, 1);
    ASSERT_EQ(first.size(), 1u);
    // At 0.1 s a frame plus readout, about nine frames are done after 1 s. A read of the oldest
    // frame would give 1.
    EXPECT_GE(first[0], 9);
    sim_.ClockAdvance(1000);
    const std::vector<int> second = Read(*camera, 1);
    ASSERT_EQ(second.size(), 1u);
    // A jump of more than one shows that the frames in between were skipped and not queued.
    EXPECT_GT(second[0], first[0] + 1);
    ASSERT_EQ(camera->AcquisitionAbort(), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionEnd(), STATUS_NO_ERROR);
}

// ---------------------------------------------------------------- failures

TEST_F(CameraHamamatsuDCAMTest, EveryFailingDcamCallEndsWithDcamsTextAndLeavesNothingBehind) {
    struct Case {
        const char* entryPoint;
        int32_t code;
        // The step that meets the failure, from an open idle camera; its state after.
        Status (*step)(CameraHamamatsuDCAM&);
        // A failed setting or begin leaves the camera open, a failed start leaves it locked with
        // its buffers, and a failed query during a run leaves it running.
        int state;
    } cases[] = {
        {"dcam_setbinning", DCAM_ERROR_BUSY, [](CameraHamamatsuDCAM& c) { return c.BinningSet(2, 2); }, CAMERA_OPEN},
        {"dcam_extended", DCAM_ERROR_INVALID_VALUE, [](CameraHamamatsuDCAM& c) { return c.ROISet(0, 0, 9, 9); },
         CAMERA_OPEN},
        {"dcam_precapture", DCAM_ERROR_NOT_READY,
         [](CameraHamamatsuDCAM& c) { return c.AcquisitionBeginSequence(2); }, CAMERA_OPEN},
        {"dcam_getdataframebytes", DCAM_ERROR_DEVICE,
         [](CameraHamamatsuDCAM& c) { return c.AcquisitionBeginContinuous(); }, CAMERA_OPEN},
        {"dcam_attachbuffer", DCAM_ERROR_NO_MEMORY,
         [](CameraHamamatsuDCAM& c) { return c.AcquisitionBeginFocus(); }, CAMERA_OPEN},
        {"dcam_setexposuretime", DCAM_ERROR_OUT_OF_RANGE,
         [](CameraHamamatsuDCAM& c) { return c.AcquisitionBeginSequence(1); }, CAMERA_OPEN},
        {"dcam_capture", DCAM_ERROR_DEVICE,
         [](CameraHamamatsuDCAM& c) {
             // The failure is meant for the start, so a begin that fails is returned as it is and
             // shows up as the wrong state.
             const Status begun = c.AcquisitionBeginContinuous();
             return begun != STATUS_NO_ERROR ? begun : c.AcquisitionStart();
         },
         CAMERA_LOCKED},
        {"dcam_gettransferinfo", DCAM_ERROR_DEVICE,
         [](CameraHamamatsuDCAM& c) {
             Status s = c.AcquisitionBeginContinuous();
             if (s == STATUS_NO_ERROR) s = c.AcquisitionStart();
             int n = 0;
             return s != STATUS_NO_ERROR ? s : c.AcquisitionFramesAvailable(&n);
         },
         CAMERA_RUNNING},
        {"dcam_getexposuretime", DCAM_ERROR_DEVICE,
         [](CameraHamamatsuDCAM& c) {
             double s = 0;
             return c.ExposureTimeGet(&s);
         },
         CAMERA_OPEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryPoint);
        CameraHamamatsuDCAM* camera = Open();
        ASSERT_NE(camera, nullptr);
        ASSERT_EQ(camera->ROISet(0, 0, 31, 31), STATUS_NO_ERROR);
        // Armed after the region is set, since setting a region uses some of the same entry points
        // and would take the failure.
        ASSERT_EQ(sim_.FailNext(c.entryPoint, c.code, 1), 0);
        EXPECT_EQ(c.step(*camera), STATUS_DEVICE_ERROR);
        EXPECT_EQ(camera->State(), c.state);
        // The text must be DCAM's own for the injected code, so the reason has to come through
        // from the library and not just the general status.
        EXPECT_EQ(DeviceText(*camera), DcamText(c.code));
        // Only an open camera must be free of buffers at this point. A locked or running one keeps
        // them until the close below.
        if (c.state == CAMERA_OPEN) {
            EXPECT_EQ(camera->FrameBufferCount(), 0) << "no buffers left behind";
        }
        camera->CameraClose();
        EXPECT_EQ(sim_.CameraState(0), 0);
        // Discarded from the session so that the next row can open camera 0 afresh.
        session_->CameraDiscard(camera);
    }
}

TEST_F(CameraHamamatsuDCAMTest, MemoryShortAtALockOrAtOpenLeavesNothingBehind) {
    CameraHamamatsuDCAM* camera = Open();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->ROISet(0, 0, 31, 31), STATUS_NO_ERROR);
    {
        // The guard's block bounds the injected failure, so the second begin further down has
        // memory again.
        const platform::SeamGuard seams;
        // The list and two frames, then none.
        platform::FailCall(platform::SystemCall::MemoryAlloc, 12, 1, 3);
        // Four frames are asked for and the third cannot be allocated, so the list and the two
        // frames already made have to be given back.
        EXPECT_EQ(camera->AcquisitionBeginSequence(4), STATUS_INSUFFICIENT_MEMORY);
    }
    EXPECT_EQ(camera->State(), CAMERA_OPEN);
    EXPECT_EQ(camera->FrameBufferCount(), 0);
    EXPECT_EQ(sim_.CameraState(0), 1);
    ASSERT_EQ(camera->AcquisitionBeginSequence(4), STATUS_NO_ERROR) << "the next lock";
    // Camera 0 is closed here because the directly built camera below opens the same device.
    camera->CameraClose();

    ModuleResources resources;
    DriverHamamatsuDCAM driver(&resources);
    ASSERT_TRUE(driver.Open());
    CameraHamamatsuDCAM direct(&resources, &driver, L"0");
    {
        const platform::SeamGuard seams;
        // The gain list is the open's first allocation.
        platform::FailCall(platform::SystemCall::MemoryAlloc, 12, 1, 0);
        // At open the shortage comes out as a device error, not as the memory status that a begin
        // returns.
        EXPECT_EQ(direct.CameraOpen(), STATUS_DEVICE_ERROR);
    }
    EXPECT_EQ(direct.State(), CAMERA_CLOSED);
    EXPECT_EQ(sim_.CameraState(0), 0) << "the handle was closed again";
}

TEST_F(CameraHamamatsuDCAMTest, AFailedOpenExplainsItselfThroughTheLibrarysLastError) {
    {
        // The block ends the life of this driver and camera before the session opens the same
        // device.
        ModuleResources resources;
        DriverHamamatsuDCAM driver(&resources);
        ASSERT_TRUE(driver.Open());
        CameraHamamatsuDCAM camera(&resources, &driver, L"0");
        ASSERT_EQ(sim_.FailNext("dcam_open", DCAM_ERROR_IN_USE, 1), 0);
        EXPECT_EQ(camera.CameraOpen(), STATUS_DEVICE_ERROR);
        // DCAM's reason, asked for with no camera handle.
        EXPECT_EQ(DeviceText(camera), DcamText(DCAM_ERROR_IN_USE));
        EXPECT_EQ(Calls("dcam_getlasterror").back().rfind("dcam_getlasterror(null,", 0), 0u);
        // The failed open must give back its hold on the driver, or the count would stay above
        // zero.
        EXPECT_EQ(driver.ReferenceCount(), 0u);
    }
    // "HamamatsuDCAM" names camera 0: opening it twice is refused by the session.
    CameraHamamatsuDCAM* first = Open(L"HamamatsuDCAM");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Narrow(first->Identifier()), "0");
    Camera* twice = nullptr;
    // Both spellings lead to identifier 0, so the second open is recognised as the same camera.
    EXPECT_EQ(session_->CameraOpenFromString(L"HamamatsuDCAM,0", &twice), STATUS_ALREADY_OPEN);
    wchar_t name[64] = {};
    first->CameraGetName(name, 64);
    EXPECT_EQ(Narrow(name), "HamamatsuDCAM,0");
    EXPECT_TRUE(first->CameraIsVendor(4));
    // A null identifier matches whichever camera it is, while "1" does not match camera 0.
    EXPECT_TRUE(first->CameraMatches(7, nullptr));
    EXPECT_FALSE(first->CameraMatches(7, L"1"));
    first->CameraClose();
    // Closing takes the identifier away, so it has to be read while the camera is open.
    EXPECT_EQ(Narrow(first->Identifier()), "Not Available");
}

}  // namespace
}  // namespace zyra::test
