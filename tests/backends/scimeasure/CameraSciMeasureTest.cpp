// The Little Joe on the simulated grabber, through the C++ interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SciMeasureFixture.h"
#include "backends/scimeasure/FamilySciMeasure.h"
#include "camera/AttributeTable.h"
#include "core/GuardedBuffer.h"
#include <algorithm>

namespace zyra::test {
namespace {

using LittleJoe = SciMeasureFixture;

// Head kinds for the second argument of HeadSet. Kind 0 is the head the other tests go back to.
constexpr int kHeadTypeA = 2;
constexpr int kHeadTypeE = 6;
constexpr int kHeadSilent = 8;

// The one buffer carries the input in and the answer out: for the gain description, "2" goes in
// and "3.5 dB" comes back.
std::wstring Get(CameraSciMeasureLittleJoe& camera, const wchar_t* tag, const wchar_t* input, Status* status) {
    wchar_t value[400];
    platform::CopyWide(value, 400, input);
    *status = camera.SettingGet(tag, value, 400);
    return value;
}

// Reads up to `wanted` frames; checks each is the n-th of the run (from `next`).
int ReadChecked(CameraSciMeasureLittleJoe& camera, int wanted, uint32_t* next, int width, int height, int depth) {
    // Sized for the frames wanted, although fewer may arrive; only the copied ones are checked.
    std::vector<uint16_t> frames(static_cast<size_t>(wanted) * width * height);
    uint32_t elapsed = 0;
    int copied = 0;
    EXPECT_EQ(camera.AcquisitionGetFrames(wanted, 0, frames.data(), &elapsed, &copied), STATUS_NO_ERROR);
    // For a depth of 14 this is 16383, so expected values wrap as 14-bit pixels do.
    const uint32_t mask = (1u << depth) - 1u;
    // next moves on with the frames checked, so a following call expects the run to continue where
    // this one ended.
    for (int f = 0; f < copied; ++f, ++*next) {
        const uint16_t* frame = frames.data() + static_cast<size_t>(f) * width * height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // In frame 1 of width 80, the pixel at x 3, y 2 must be 1 + 3 + 160 = 164. A
                // skipped, repeated or shifted frame therefore shows at its first pixel.
                const uint32_t expected = (*next + x + static_cast<uint32_t>(width) * y) & mask;
                if (frame[y * width + x] != expected) {
                    ADD_FAILURE() << "frame " << *next << " pixel " << x << "," << y << ": " << frame[y * width + x]
                                  << " for " << expected;
                    // Stops at the first wrong pixel, so a bad frame gives one failure and not
                    // thousands. next then still names the bad frame.
                    return copied;
                }
            }
    }
    return copied;
}

TEST_F(LittleJoe, OpensWithItsCommandsInOrderAndReadsTheHeadsSettings) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    // The whole exchange is fixed: three commands, 32 numbered queries and six more, 41 in all. A
    // command added to the opening or moved within it fails here.
    std::vector<std::string> expected = {"@BAU 38400", "@CTF?", "@JOE?"};
    for (int i = 0; i < 32; ++i) expected.push_back("@USR? " + std::to_string(i));
    for (const char* c : {"@RCL 0", "@OAC?", "@REP?", "@AAM?", "@DCA?", "@DSA?"}) expected.emplace_back(c);
    EXPECT_EQ(Commands(), expected);
    EXPECT_EQ(camera_->ChannelCount(), 4);
    Status status = STATUS_NO_ERROR;
    // The same four offsets appear as Offset0 to Offset3 in the settings document that a later
    // test checks.
    EXPECT_EQ(Get(*camera_, L"SciMeasureChannelOffset", L"5000", &status), L"0:496;1:512;2:300;3:1023");
    EXPECT_EQ(camera_->ModuleCount(), 2);
    EXPECT_FALSE(camera_->OldFirmware());
    EXPECT_EQ(sim_.ConfigurationsOutstanding(), 1) << "only the record the grabber runs on is kept";
    wchar_t name[64];
    camera_->CameraGetName(name, 64);
    EXPECT_STREQ(name, L"SciMeasure/RedShirtImaging,,0");
}

TEST_F(LittleJoe, FastProgramsPackFramesAndSizeTheRingForTheServiceInterval) {
    ASSERT_EQ(sim_.HeadSet(0, kHeadTypeA), 0);
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    // The shift is a power of two: 3 means 8 frames to a buffer, so the grabber's 640 lines are 8
    // frames of 80 rows.
    EXPECT_EQ(camera_->PackingShift(), 3);
    EXPECT_EQ(sim_.GrabberValue(0, "height"), 640);
    EXPECT_EQ(camera_->BufferGetDefaultCount(), 125);
    ASSERT_EQ(camera_->ProgramSelect(5), STATUS_NO_ERROR);
    // Selecting another program works the packing out again: a shift of 4 is 16 frames to a
    // buffer.
    EXPECT_EQ(camera_->PackingShift(), 4);
    // The camera is let go before the head is exchanged, because the head's settings are read
    // while opening.
    camera_.reset();
    ASSERT_EQ(sim_.HeadSet(0, kHeadTypeE), 0);
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ProgramSelect(3), STATUS_NO_ERROR);
    // A shift of 0 means one frame to a buffer, and the default ring shrinks from 125 buffers to
    // 5.
    EXPECT_EQ(camera_->PackingShift(), 0);
    EXPECT_EQ(camera_->BufferGetDefaultCount(), 5);
}

TEST_F(LittleJoe, SequencesInEveryLayoutLandAsTheHeadsImage) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    for (int program = 0; program < 12; ++program) {
        SCOPED_TRACE(program);
        ASSERT_EQ(camera_->ProgramSelect(program), STATUS_NO_ERROR);
        const ProgramEntry& p = *camera_->Program(program);
        ASSERT_EQ(camera_->AcquisitionBeginSequence(10), STATUS_NO_ERROR);
        ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
        int frames = 0;
        // Time moves only through ClockAdvance, so right after the start there can be no frame
        // yet.
        EXPECT_EQ(camera_->AcquisitionFramesAvailable(&frames), STATUS_NO_ERROR);
        EXPECT_EQ(frames, 0);
        sim_.ClockAdvance(3000);
        ASSERT_EQ(camera_->AcquisitionFramesAvailable(&frames), STATUS_NO_ERROR);
        EXPECT_EQ(frames, 10);
        ASSERT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
        int bytes = 0, x = 0, y = 0;
        ASSERT_EQ(camera_->AcquisitionGetSize(0, &bytes, &x, &y), STATUS_NO_ERROR);
        // The size is that of a single frame, even where several are packed into one buffer.
        EXPECT_EQ(x, p.width);
        EXPECT_EQ(y, p.height);
        uint32_t next = 1;
        // The reads come after the stop and must share out the ten frames as 4, 6 and 0: buffered
        // frames outlive the stop, and none is delivered twice.
        EXPECT_EQ(ReadChecked(*camera_, 4, &next, p.width, p.height, p.depth), 4);
        EXPECT_EQ(ReadChecked(*camera_, 20, &next, p.width, p.height, p.depth), 6) << "the rest of the run, once";
        EXPECT_EQ(ReadChecked(*camera_, 20, &next, p.width, p.height, p.depth), 0);
        ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
        EXPECT_EQ(sim_.GrabberValue(0, "running"), 0);
    }
}

TEST_F(LittleJoe, ContinuousFramesComeInOrderAcrossPackedBuffersAndPartialReads) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);  // program 0: 80 × 80 at 1000 frames a second, 8 a buffer
    ASSERT_EQ(camera_->PackingShift(), 3);
    ASSERT_EQ(camera_->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    uint32_t next = 1;
    for (int step = 0; step < 200; ++step) {
        // The uneven steps add up to 67 × 11 + 133 × 3 = 1136 ms, or about as many frames at 1000
        // a second. The amount waiting thus varies from poll to poll.
        sim_.ClockAdvance(step % 3 == 0 ? 11 : 3);
        int frames = 0;
        ASSERT_EQ(camera_->AcquisitionFramesAvailable(&frames), STATUS_NO_ERROR);
        if (frames > 0) {
            const uint32_t before = next;
            // Reads of at most 5 frames from buffers of 8 end in the middle of a buffer, so the
            // next read has to resume there.
            ASSERT_EQ(ReadChecked(*camera_, std::min(frames, 5), &next, 80, 80, 14), std::min(frames, 5));
            ASSERT_GT(next, before);
        }
    }
    // With at most 5 frames in each of 200 steps the reader can reach 1000 frames; 500 is a loose
    // lower bound that shows the loop did real work.
    EXPECT_GT(next, 500u);
    // A reader that falls a ring behind hears of it.
    sim_.ClockAdvance(2000);
    int frames = 0;
    EXPECT_EQ(camera_->AcquisitionFramesAvailable(&frames), STATUS_DEVICE_OVERRUN);
    // An overrun does not block the way out: stop and end must still succeed.
    ASSERT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
    EXPECT_EQ(sim_.GrabberValue(0, "running"), 0);
}

TEST_F(LittleJoe, FailuresEndWithTheirStepsTextAndLeaveNothingOpen) {
    // An entry point called while the camera opens, and the text its failure must leave in the
    // status message.
    struct Case {
        const char* entryPoint;
        const char* text;
    } cases[] = {
        {"pdv_open", "pdv_open failed."},
        {"pdv_alloc_dependent", "pdv_alloc_dependent failed."},
        {"pdv_initcam", "pdv_initcam failed."},
    };
    // The driver is opened before a failure is armed, so the failure meets the opening of the
    // camera.
    driver_ = std::make_unique<DriverSciMeasure>(&resources_);
    ASSERT_TRUE(driver_->Open());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryPoint);
        // The simulated errno has to come back as the driver error code in the text, hence a
        // number that is easy to recognise.
        sim_.ErrnoSet(42);
        ASSERT_EQ(sim_.FailNext(c.entryPoint, -1, 1), 0);
        const Status status = Open();
        ASSERT_EQ(status, STATUS_DEVICE_ERROR);
        EXPECT_NE(Text(status).find(std::string("Driver error code: 42. ") + c.text), std::string::npos) << Text(status);
        // Whichever of the three steps fails, the opening must give back what it had acquired: no
        // grabber handle and no configuration record stays behind.
        EXPECT_EQ(camera_->State(), CAMERA_CLOSED);
        EXPECT_EQ(sim_.GrabberValue(0, "handles"), 0);
        EXPECT_EQ(sim_.ConfigurationsOutstanding(), 0);
    }
    // With this head the grabber itself opens, and the failure comes only when the head's reply is
    // read over the serial line.
    ASSERT_EQ(sim_.HeadSet(0, kHeadSilent), 0);
    Status status = Open();
    EXPECT_EQ(status, STATUS_DEVICE_ERROR);
    EXPECT_NE(Text(status).find("pdv_serial_read failed."), std::string::npos) << Text(status);
    // With the first head back, the same grabber must open normally after four failed attempts.
    ASSERT_EQ(sim_.HeadSet(0, 0), 0);
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    sim_.ErrnoSet(7);
    ASSERT_EQ(sim_.FailNext("pdv_multibuf", -1, 1), 0);
    status = camera_->AcquisitionBeginContinuous();
    EXPECT_EQ(status, STATUS_DEVICE_ERROR);
    EXPECT_NE(Text(status).find("Driver error code: 7. pdv_multibuf failed."), std::string::npos) << Text(status);
    // A failure while the buffers are set up returns the camera to open, not to locked, so another
    // acquisition can be tried.
    EXPECT_EQ(camera_->State(), CAMERA_OPEN);
}

TEST_F(LittleJoe, LateAndMalformedRepliesNeverPassForTheNextCommands) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    // "@TMP?" answered a second late: empty, then its late reply must not pass for "@JOE?"'s.
    ASSERT_EQ(sim_.SerialFault(0, 3, 1), 0);
    double celsius = 0;
    EXPECT_EQ(camera_->TemperatureGet(&celsius, nullptr, nullptr), STATUS_DEVICE_ERROR);
    // Lets the late reply arrive before the next command is sent, which is the moment when the two
    // could be confused.
    sim_.ClockAdvance(1000);
    Status status = STATUS_NO_ERROR;
    EXPECT_EQ(Get(*camera_, L"SciMeasureLittleJoeA", L"@JOE?", &status), L"@JOE! 3.1.0\r\n");
    // The repeated query shows that the exchange is back in step after the lost reply.
    EXPECT_EQ(camera_->TemperatureGet(&celsius, nullptr, nullptr), STATUS_NO_ERROR);
    EXPECT_NEAR(celsius, -29.95, 0.01);
    // Puts a prepared reply in place of the head's own. It arrives in time, yet the call has to
    // fail, because no temperature follows from it.
    ASSERT_EQ(sim_.SerialAnswer(0, "@TMP?", "@TMP! #0:0; #1:0; #2:128; #3:0\r\n", 1), 0);
    EXPECT_EQ(camera_->TemperatureGet(&celsius, nullptr, nullptr), STATUS_DEVICE_ERROR) << "no temperature for 0";
}

TEST_F(LittleJoe, TagsAnswerAndRefuseAsTheirRowsSay) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    EXPECT_TRUE(CameraSciMeasureLittleJoe::TagsSorted());
    // A fixed count: adding or removing a tag means changing this number too.
    EXPECT_EQ(CameraSciMeasureLittleJoe::TagCount(), 76);
    Status status = STATUS_NO_ERROR;
    EXPECT_EQ(Get(*camera_, L"SciMeasureGainDescription", L"2", &status), L"3.5 dB");
    Get(*camera_, L"SciMeasureGainDescription", L"4", &status);
    EXPECT_EQ(status, STATUS_INVALID_PARAMETER);
    Get(*camera_, L"SciMeasureInverted", L"", &status);
    EXPECT_EQ(status, STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera_->SettingSet(L"SciMeasureInverted", L"1"), STATUS_NO_ERROR);
    // The two refusals differ: 0 is a readable number outside the range, while 99999999999 does
    // not fit in 32 bits and counts as a format error.
    EXPECT_EQ(camera_->SettingSet(L"SciMeasureAccumulationCount", L"0"), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera_->SettingSet(L"SciMeasureAccumulationCount", L"99999999999"), STATUS_INVALID_FORMAT);
    // Without a module number the value goes to both modules, as DelayClamp0 and DelayClamp1 in
    // the document below show.
    EXPECT_EQ(camera_->SettingSet(L"SciMeasureDelayClamp", L"12"), STATUS_NO_ERROR);
    EXPECT_EQ(camera_->SettingSet(L"SciMeasureDelayClamp1", L"300"), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera_->SettingSet(L"SciMeasureDelaySample-1", L"5"), STATUS_INVALID_PARAMETER) << "no module";
    EXPECT_EQ(camera_->SettingSet(L"SciMeasureDelaySample2", L"5"), STATUS_INVALID_PARAMETER) << "two modules";
    // Programs come in gain groups of 8. Program 13 is mode 5 of group 1, and choosing mode 3
    // keeps the group: 8 + 3 = 11.
    ASSERT_EQ(camera_->SettingSet(L"SciMeasureProgramMode", L"13"), STATUS_NO_ERROR);
    EXPECT_EQ(camera_->SettingSet(L"SciMeasureModeCurrent", L"3"), STATUS_NO_ERROR);
    EXPECT_EQ(camera_->ProgramIndex(), 11);
    EXPECT_EQ(camera_->ProgramSelect(32), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera_->AttributeSet(47, L"5"), STATUS_NO_ERROR) << "Offset19 on four channels changes nothing";
    // The document after "<Acquisition ", in its order.
    wchar_t* document = nullptr;
    ASSERT_EQ(camera_->SettingsGet(&document), STATUS_NO_ERROR);
    const std::wstring text(document);
    // The caller owns the document and has to release it, so the text is copied first.
    GuardedBuffer::Release(document);
    const size_t at = text.find(L"<Acquisition ");
    ASSERT_NE(at, std::wstring::npos);
    // The accepted settings show up here, and the refused ones left no trace: the accumulation
    // count is still 1 and the sample delays are still 56 and 78.
    EXPECT_EQ(text.substr(at, text.find(L">", at) - at + 1),
              L"<Acquisition AccumulationCount=\"1\" Inverted=\"1\" ProgramMode=\"11\" Gain=\"1\" Temperature=\"0.00\" "
              L"Trigger=\"0\" Offset0=\"496\" Offset1=\"512\" Offset2=\"300\" Offset3=\"1023\" DelayClamp0=\"12\" "
              L"DelayClamp1=\"12\" DelaySample0=\"56\" DelaySample1=\"78\">");
}

TEST_F(LittleJoe, WithoutDelaysTheDelayTagsAnswerThatTheyCannot) {
    // Set before Open, because "@DCA?" is one of the queries sent while opening.
    ASSERT_EQ(sim_.SerialAnswer(0, "@DCA?", "@ERR!\r\n", 0), 0);
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    EXPECT_EQ(camera_->SettingSet(L"SciMeasureDelayClamp", L"12"), STATUS_INVALID_OPERATION);
    // The value 300 makes no difference: the answer is the same invalid operation as for 12 above.
    EXPECT_EQ(camera_->SettingSet(L"SciMeasureDelaySample1", L"300"), STATUS_INVALID_OPERATION);
    const size_t from = sim_.CallCount();
    ASSERT_EQ(camera_->AcquisitionBeginSequence(1), STATUS_NO_ERROR);
    // rfind with position 0 tests only the beginning of the text. Setting up an acquisition must
    // send no command starting with "@D" to a head that refused the delay query.
    for (const std::string& command : Commands(from)) EXPECT_NE(command.rfind("@D", 0), 0u) << command;
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
}

TEST_F(LittleJoe, NamingAUnitInUseLeavesItsGrabberAndUseCountAlone) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    // Taken while the camera is running, so that a second initialisation caused by asking for the
    // name would change the count.
    const int initialised = sim_.GrabberValue(0, "initialised");
    wchar_t name[64];
    EXPECT_TRUE(driver_->CameraNameGet(0, name, 64));
    EXPECT_STREQ(name, L"SciMeasure/RedShirtImaging,0");
    EXPECT_EQ(sim_.GrabberValue(0, "initialised"), initialised);
    EXPECT_EQ(sim_.GrabberValue(0, "running"), 1);
    EXPECT_EQ(driver_->ReferenceCount(), 1u);
    // Closing the camera gives its use of the driver back, which leaves the unit free for the
    // second query.
    camera_->CameraClose();
    EXPECT_EQ(driver_->ReferenceCount(), 0u);
    // A unit nobody holds is probed by opening it; the use count comes back where it was.
    EXPECT_TRUE(driver_->CameraNameGet(0, name, 64));
    EXPECT_EQ(driver_->ReferenceCount(), 0u);
}

}  // namespace
}  // namespace zyra::test

namespace zyra::test {
namespace {

constexpr int kHeadOld = 1;

// The attribute rows come from the family's own entry, so the restore test below follows the order
// of that table.
const AttributeTable* FamilyRowAttributes() { return kFamilySciMeasure.attributes; }

TEST_F(LittleJoe, HeadsWithoutProgramsGetTheSetOfTheirType) {
    // Expected values for one head: the outcome of opening it, the image size and vertical binning
    // of program 6, and the frame rate of program 0.
    struct Case {
        int head;
        Status status;
        int width, height, binningY;  // of program 6
        double rate0;
    } cases[] = {
        {5, STATUS_NO_ERROR, 26, 26, 3, 1000.0},    // 1.4 with the letter s: set D
        {4, STATUS_NO_ERROR, 26, 26, 31, 1000.0},   // 6.0: set C, binning 3 × 31
        {3, STATUS_NO_ERROR, 80, 80, 1, 2000.0},    // 1.5c: set B
        {6, STATUS_NO_ERROR, 64, 64, 4, 100.0},     // 1.7: set E
        {7, STATUS_OPEN_FAILED, 0, 0, 0, 0.0},      // 1.4x: no set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        camera_.reset();
        ASSERT_EQ(sim_.HeadSet(0, c.head), 0);
        ASSERT_EQ(Open(), c.status);
        // A head without a set must fail to open, so there are no programs to compare.
        if (c.status != STATUS_NO_ERROR) continue;
        const ProgramEntry& six = *camera_->Program(6);
        EXPECT_EQ(six.width, c.width);
        EXPECT_EQ(six.height, c.height);
        EXPECT_EQ(six.binningY, c.binningY);
        EXPECT_EQ(camera_->Program(0)->frameRate, c.rate0);
        // Program 30 is 3 × 8 + 6, that is program 6 in the last of the four gain groups.
        EXPECT_EQ(camera_->Program(30)->width, camera_->Program(6)->width) << "the set repeats in every gain group";
        EXPECT_TRUE(camera_->OldFirmware());
    }
}

TEST_F(LittleJoe, OldFirmwareTakesItsGainGroupApartFromTheProgram) {
    ASSERT_EQ(sim_.HeadSet(0, kHeadOld), 0);
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    ASSERT_TRUE(camera_->OldFirmware());
    int count = 0;
    EXPECT_EQ(camera_->GainGroupGetCount(&count), STATUS_NO_ERROR);
    EXPECT_EQ(count, 4);
    ASSERT_EQ(camera_->ProgramSelect(5), STATUS_NO_ERROR);
    const size_t from = sim_.CallCount();
    EXPECT_EQ(camera_->GainGroupSet(2), STATUS_NO_ERROR);
    // Group 2 with mode 5 gives 2 × 8 + 5 = 21: the mode survives the change of group.
    EXPECT_EQ(camera_->ProgramIndex(), 21);
    EXPECT_TRUE(Commands(from).empty()) << "the group travels with the next acquisition setup";
    // Four groups are numbered 0 to 3, so 4 is the first value refused.
    EXPECT_EQ(camera_->GainGroupSet(4), STATUS_INVALID_PARAMETER);
    EXPECT_NE(Text(STATUS_INVALID_PARAMETER).find("Gain 4 set is outside the range [0, 3]."), std::string::npos);
    // Program 13 splits into group 1 and mode 5. Only the mode goes out at once, as "@RCL 5".
    ASSERT_EQ(camera_->SettingSet(L"SciMeasureProgramMode", L"13"), STATUS_NO_ERROR);
    EXPECT_EQ(Commands(from).back(), "@RCL 5") << "old heads recall the mode";
    const size_t begin = sim_.CallCount();
    ASSERT_EQ(camera_->AcquisitionBeginSequence(1), STATUS_NO_ERROR);
    const std::vector<std::string> setup = Commands(begin);
    // The group part of program 13 is sent here, during the setup, as "@AAM 1".
    EXPECT_NE(std::find(setup.begin(), setup.end(), "@AAM 1"), setup.end());
    EXPECT_EQ(sim_.HeadValue(0, "program", 0), 13) << "the head's mode 5 in group 1";
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);

    // A current head refuses the group operations.
    camera_.reset();
    ASSERT_EQ(sim_.HeadSet(0, 0), 0);
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    EXPECT_EQ(camera_->GainGroupGetCount(&count), STATUS_INVALID_OPERATION);
    EXPECT_EQ(camera_->GainGroupSet(1), STATUS_INVALID_OPERATION);
}

TEST_F(LittleJoe, ASequenceOfFiveInBuffersOfFourUsesTwoBuffersAndDeliversFive) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    // 1000 frames a second with a 4 ms minimum interval: 4 frames a buffer.
    ASSERT_EQ(camera_->SettingSet(L"SciMeasureFrameIntervalMin", L"0.004"), STATUS_NO_ERROR);
    // Going to program 1 and back to 0 selects the program anew, after which the packing reflects
    // the interval set above: 1000 × 0.004 = 4 frames, a shift of 2.
    ASSERT_EQ(camera_->ProgramSelect(1), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->ProgramSelect(0), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->PackingShift(), 2);
    const size_t from = sim_.CallCount();
    ASSERT_EQ(camera_->AcquisitionBeginSequence(5), STATUS_NO_ERROR);
    // Five frames in buffers of four round up to two buffers, which have room for eight.
    EXPECT_EQ(camera_->SequenceBuffers(), 2);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    bool started = false;
    for (const std::string& call : Calls(from)) {
        // Looks in the call log for a start whose last argument is 2. The flag keeps a match found
        // in any of the calls.
        started |= call.rfind("pdv_start_images(", 0) == 0 && call.find(", 2)") != std::string::npos;
    }
    EXPECT_TRUE(started) << "as many images as buffers: one more would lap the ring";
    sim_.ClockAdvance(4);
    int frames = 0;
    ASSERT_EQ(camera_->AcquisitionFramesAvailable(&frames), STATUS_NO_ERROR);
    EXPECT_EQ(frames, 0);
    sim_.ClockAdvance(10);
    ASSERT_EQ(camera_->AcquisitionFramesAvailable(&frames), STATUS_NO_ERROR);
    // After 14 ms there has been time for both buffers to fill with eight frames, but only the
    // five asked for may be announced.
    EXPECT_EQ(frames, 5);
    ASSERT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
    uint32_t next = 1;
    // Asks for eight, so the three surplus frames of the second buffer would show up if they were
    // delivered.
    EXPECT_EQ(ReadChecked(*camera_, 8, &next, 80, 80, 14), 5);
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
}

TEST_F(LittleJoe, AnAbortedRunLeavesTheGrabberReadyForTheNext) {
    ASSERT_EQ(Open(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    sim_.ClockAdvance(50);
    const size_t from = sim_.CallCount();
    ASSERT_EQ(camera_->AcquisitionAbort(), STATUS_NO_ERROR);
    // The list is compared whole: an abort sends this one command to the head and nothing else.
    EXPECT_EQ(Commands(from), std::vector<std::string>{"@SEQ 0"});
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
    EXPECT_EQ(sim_.GrabberValue(0, "running"), 0);
    ASSERT_EQ(camera_->AcquisitionBeginSequence(3), STATUS_NO_ERROR);
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    sim_.ClockAdvance(100);
    ASSERT_EQ(camera_->AcquisitionStop(), STATUS_NO_ERROR);
    uint32_t next = 1;
    EXPECT_EQ(ReadChecked(*camera_, 3, &next, 80, 80, 14), 3) << "the new run counts its frames from 1";
    ASSERT_EQ(camera_->AcquisitionEnd(), STATUS_NO_ERROR);
    // A failing start leaves the camera locked and nothing running.
    ASSERT_EQ(camera_->AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(sim_.FailNext("pdv_start_images", -1, 1), 0);
    EXPECT_EQ(camera_->AcquisitionStart(), STATUS_DEVICE_ERROR);
    EXPECT_NE(Text(STATUS_DEVICE_ERROR).find("pdv_start_images failed."), std::string::npos);
    EXPECT_EQ(camera_->State(), CAMERA_LOCKED);
    // Armed before the start, which must still succeed; the failure is meant for the poll that
    // follows.
    ASSERT_EQ(sim_.FailNext("edt_done_count", -1, 1), 0);
    // The camera stayed locked after the failed start, so it can be started again without a new
    // Begin call.
    ASSERT_EQ(camera_->AcquisitionStart(), STATUS_NO_ERROR);
    int frames = 0;
    EXPECT_EQ(camera_->AcquisitionFramesAvailable(&frames), STATUS_DEVICE_ERROR);
    EXPECT_NE(Text(STATUS_DEVICE_ERROR).find("edt_done_count failed."), std::string::npos);
}

TEST_F(LittleJoe, DocumentsRestoreOnBothFirmwareKinds) {
    for (int head : {0, kHeadOld}) {
        SCOPED_TRACE(head);
        camera_.reset();
        ASSERT_EQ(sim_.HeadSet(0, head), 0);
        ASSERT_EQ(Open(), STATUS_NO_ERROR);
        // These values differ from those an opened head reports, so a setting that is not restored
        // shows in the comparison. The current head and the old one go through the same steps.
        ASSERT_EQ(camera_->SettingSet(L"SciMeasureProgramMode", L"13"), STATUS_NO_ERROR);
        ASSERT_EQ(camera_->SettingSet(L"SciMeasureAccumulationCount", L"7"), STATUS_NO_ERROR);
        ASSERT_EQ(camera_->SettingSet(L"SciMeasureOffset2", L"44"), STATUS_NO_ERROR);
        ASSERT_EQ(camera_->SettingSet(L"SciMeasureDelaySample1", L"99"), STATUS_NO_ERROR);
        ASSERT_EQ(camera_->SettingSet(L"SciMeasureTrigger", L"2"), STATUS_NO_ERROR);
        ASSERT_EQ(camera_->SettingSet(L"SciMeasureInverted", L"1"), STATUS_NO_ERROR);
        wchar_t* written = nullptr;
        ASSERT_EQ(camera_->SettingsGet(&written), STATUS_NO_ERROR);
        const std::wstring document(written);
        GuardedBuffer::Release(written);

        // A fresh camera takes the attributes back in the restore's order.
        camera_.reset();
        ASSERT_EQ(Open(), STATUS_NO_ERROR);
        const AttributeTable& table = *FamilyRowAttributes();
        for (int row = 0; row < table.count; ++row) {
            // The leading space and the =" make the match cover a whole attribute name, so that
            // Offset1 is not found inside Offset10.
            const std::wstring name = std::wstring(L" ") + table.rows[row].name + L"=\"";
            const size_t at = document.find(name);
            // The table also has rows for channels this head lacks, such as Offset19; the document
            // does not contain them.
            if (at == std::wstring::npos) continue;
            const size_t begin = at + name.size();
            const std::wstring value = document.substr(begin, document.find(L'"', begin) - begin);
            // AttributeSet takes the number that Find gives for the name, which is not assumed to
            // equal the row's position.
            const int number = table.Find(table.rows[row].name);
            camera_->AttributeSet(number, value.c_str());
        }
        wchar_t* again = nullptr;
        ASSERT_EQ(camera_->SettingsGet(&again), STATUS_NO_ERROR);
        // The statuses of the single calls are not checked; an attribute that was refused or
        // changed on the way shows up here as a difference in the text.
        EXPECT_EQ(std::wstring(again), document);
        GuardedBuffer::Release(again);
        EXPECT_EQ(camera_->ProgramIndex(), 13) << "the gain group comes back with the program";
    }
}

}  // namespace
}  // namespace zyra::test
