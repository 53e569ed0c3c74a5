// The camcorders' wrapper over fake capture devices: what each step's answer
// makes of the count and the status text, and that every walk ends its
// apartment and releases what it created.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "FakeCaptureDevices.h"
#include "backends/camcorder/DriverDigitalCamcorder.h"
#include "core/ModuleResources.h"

namespace zyra::test {
namespace {

// 0x00000001 is S_FALSE, the fake's default end of the list. The text closes every scan that runs
// to its end, even one that counted cameras, so many expectations below append it.
const std::wstring kNeverFound =
    L"Video capture device enumerator never found a camera (0x00000001). Restart the camera.";

// Tests change system_ by assigning to it. The factory keeps that object's address, so an
// assignment configures the next walk and clears the counters without installing anything again.
// scope_ is declared last and so goes first, while system_ still exists.
class Camcorder : public ::testing::Test {
protected:
    // The buffer is 8 characters larger than the driver's capacity, so a text that ran past its
    // limit would show up as too long and not be cut to fit by this helper.
    std::wstring Message(const Driver& driver) const {
        wchar_t text[Driver::kStatusTextCapacity + 8];
        driver.MessageGet(text, Driver::kStatusTextCapacity + 8);
        return text;
    }
    // Opens a wrapper over system_; what Open answered, with the count and the text.
    struct Outcome {
        bool opened;
        int count;
        std::wstring text;
    };
    // Runs one whole life of a wrapper and checks the balance twice: while it is open and after
    // Close. The count and text are taken before Close, which sets the count back to 0.
    Outcome OpenClose() {
        DriverDigitalCamcorder driver(&resources_);
        Outcome outcome{driver.Open(), 0, L""};
        outcome.count = driver.CameraCountGet();
        outcome.text = Message(driver);
        // After a successful Open the enumerators and the device objects must be gone already,
        // leaving one object, the graph. A refused Open must leave none.
        EXPECT_EQ(system_.held, outcome.opened ? 1 : 0) << "only the graph stays while open";
        // Close is called after a refused Open too, and must neither end the apartment a second
        // time nor release anything twice; either would drive a counter below 0.
        driver.Close();
        EXPECT_EQ(system_.apartments, 0);
        EXPECT_EQ(system_.held, 0);
        EXPECT_EQ(system_.walks, 0);
        return outcome;
    }

    ModuleResources resources_;
    FakeCaptureSystem system_;
    FakeCaptureScope scope_{system_};
};

// Each case changes one step and leaves the others at their successful defaults, so a differing
// count or text points at that step.
TEST_F(Camcorder, EachStepsAnswerGivesItsCountAndText) {
    struct Case {
        const char* name;
        FakeCaptureSystem system;
        bool opened;
        int count;
        std::wstring text;
    };
    FakeCaptureSystem failedCom;
    failedCom.apartment = {kOutOfMemory};
    // The fake sets this as the thread's last error only when the apartment's answer is negative;
    // the message must carry both numbers, 0x8007000E and 8.
    failedCom.apartmentLastError = 8;
    FakeCaptureSystem graph;
    graph.graph = kFail;
    FakeCaptureSystem enumerator;
    enumerator.deviceEnumerator = kFail;
    FakeCaptureSystem category;
    // kFalse is a success code by its sign, yet it brings no enumerator. The wrapper must
    // therefore test for more than a negative answer; the refused category beside it gives the
    // same text.
    category.category = kFalse;
    FakeCaptureSystem refusedCategory;
    refusedCategory.category = kFail;
    FakeCaptureSystem none;
    FakeCaptureSystem bind;
    // The first device fails to bind, the second has the defaults and is a video keyer. The scan
    // records the failure, goes on and counts 1.
    bind.devices = {{.bind = kFail}, {}};
    FakeCaptureSystem extended;
    extended.devices = {{.extended = kNoInterface}, {.type = 4110}};
    FakeCaptureSystem capability;
    // The second device would count, but is not reached: the count stays 0, and the text lacks the
    // closing sentence because the list was not walked to its end.
    capability.devices = {{.capability = kFail}, {}};
    FakeCaptureSystem endAnswer;
    // The closing sentence prints whatever ended the list, here 0x80004005 where it is usually
    // 0x00000001, and the camera found before it still counts.
    endAnswer.end = kFail;
    endAnswer.devices = {{}};
    // Only a failed apartment or graph makes Open answer false. From the device enumerator on, a
    // failure leaves the wrapper open, with the cameras found so far and a text that tells why.
    const Case cases[] = {
        {"COM", failedCom, false, 0,
         L"Could not initialize COM library, CoInitializeEx return value: 0x8007000E, last error: 8."},
        {"graph", graph, false, 0, L"Could not create the Filter Graph Builder."},
        {"device enumerator", enumerator, true, 0, L"Could not create the system device enumerator."},
        {"no category", category, true, 0,
         L"Could not create the video capture device enumerator. The camera may be in hibernate mode. Restart the "
         L"camera."},
        {"refused category", refusedCategory, true, 0,
         L"Could not create the video capture device enumerator. The camera may be in hibernate mode. Restart the "
         L"camera."},
        {"no device", none, true, 0, kNeverFound},
        {"bind goes on", bind, true, 1, L"Failed to create capture filter (0x80004005).Device: Video keyer." + kNeverFound},
        {"interface goes on", extended, true, 1,
         L"Failed to create IAMExtDevice (0x80004002).Device: Video mixer." + kNeverFound},
        // The scan stops at the first device whose type cannot be read.
        {"capability stops", capability, true, 0, L"Failed to get capability (0x80004005)."},
        {"the end's answer", endAnswer, true, 1,
         L"Device: Video keyer.Video capture device enumerator never found a camera (0x80004005). Restart the camera."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system_ = c.system;
        const Outcome outcome = OpenClose();
        EXPECT_EQ(outcome.opened, c.opened);
        EXPECT_EQ(outcome.count, c.count);
        EXPECT_EQ(outcome.text, c.text);
    }
}

// An apartment of the other kind: the multithreaded one is begun instead,
// and every success is ended once, on the thread that began it.
TEST_F(Camcorder, TheApartmentIsBegunAndEndedOnce) {
    // Two direct successes, 0 and kFalse, and two where the first request meets the other kind of
    // apartment. kFalse means COM was already initialized on the thread, and it must be balanced
    // by an end just as 0 must.
    const std::vector<int32_t> cases[] = {{0}, {kFalse}, {platform::kCaptureChangedMode, kFalse},
                                          {platform::kCaptureChangedMode, 0}};
    for (const std::vector<int32_t>& answers : cases) {
        SCOPED_TRACE(answers.front());
        system_ = {};
        system_.apartment = answers;
        // The number of answers also picks the path: two answers go through a full open and close,
        // one answer goes through an Open that fails at the graph.
        system_.graph = answers.size() == 2 ? 0 : kFail;  // a failed open ends it too
        OpenClose();
        EXPECT_EQ(system_.requests.size(), answers.size());
        // The single-threaded kind is asked for first; a second request, if there is one, asks for
        // the multithreaded kind.
        EXPECT_FALSE(system_.requests.front());
        if (answers.size() == 2) {
            EXPECT_TRUE(system_.requests.back());
        }
        // One end even where two requests were made, since the refused first request began
        // nothing. ASSERT guards the index on the next check.
        ASSERT_EQ(system_.endThreads.size(), 1u);
        EXPECT_EQ(system_.endThreads[0], platform::CurrentThreadId());
    }
    // Closed on another thread, the apartment stays: it is not that thread's.
    system_ = {};
    DriverDigitalCamcorder driver(&resources_);
    ASSERT_TRUE(driver.Open());
    // Closing elsewhere still releases the graph, so held drops to 0, but skips ApartmentEnd: COM
    // initialization belongs to a thread, and an end here would unbalance the closing thread.
    std::thread([&] { driver.Close(); }).join();
    EXPECT_EQ(system_.apartments, 1);
    EXPECT_EQ(system_.held, 0);
    EXPECT_TRUE(system_.endThreads.empty());
}

TEST_F(Camcorder, EveryDeviceTypeIsDescribedAndAllButTheVcrCounted) {
    // 4104 to 4119 have names of their own. 4103 lies just below that range and -7 far outside;
    // both fall back to the text with the number, and both are still counted.
    const std::pair<int32_t, std::wstring> cases[] = {
        {4104, L"Device: VCR."},
        {4105, L"Device: Laserdisc."},
        {4106, L"Device: Audio tape recorder."},
        {4107, L"Device: Digital disk recorder."},
        {4108, L"Device: Video router."},
        {4109, L"Device: Video keyer."},
        {4110, L"Device: Video mixer."},
        {4111, L"Device: Digital video effects unit."},
        {4112, L"Device: Video wipe generator."},
        {4113, L"Device: Audio mixer."},
        {4114, L"Device: Character generator."},
        {4115, L"Device: Timebase corrector."},
        {4116, L"Device: Timecode generator/reader."},
        {4117, L"Device: General purpose interface trigger."},
        {4118, L"Device: Joystick."},
        {4119, L"Device: Keyboard."},
        {4103, L"Device type unknown: 4103."},
        {-7, L"Device type unknown: -7."},
    };
    for (const auto& [type, description] : cases) {
        SCOPED_TRACE(type);
        system_ = {};
        system_.devices = {{.type = type}};
        const Outcome outcome = OpenClose();
        EXPECT_EQ(outcome.count, type == 4104 ? 0 : 1);
        // The cut applies to each device's description alone, before the closing sentence is
        // appended. A description shorter than the limit passes substr unchanged.
        EXPECT_EQ(outcome.text, description.substr(0, DriverDigitalCamcorder::kDescriptionLength) + kNeverFound);
    }
    // A named device (a V4L2 node) is described by its name, cut the same way.
    system_ = {};
    // Both nodes carry the same name, but the second has the no-capture type: it is described like
    // the first and left out of the count.
    system_.devices = {{.type = platform::kCaptureDeviceVideo, .name = L"Integrated Camera: Integrated C"},
                       {.type = platform::kCaptureDeviceNoCapture, .name = L"Integrated Camera: Integrated C"}};
    const Outcome outcome = OpenClose();
    EXPECT_EQ(outcome.count, 1);
    // Each description stops after 31 characters: the 8 of "Device: " and 23 of the name. The two
    // follow each other directly, as no separator is added.
    EXPECT_EQ(outcome.text, L"Device: Integrated Camera: Inte" L"Device: Integrated Camera: Inte" + kNeverFound);
}

TEST_F(Camcorder, TheTextKeepsItsFirst519Characters) {
    // One failure text is 45 characters, so 30 of them make 1350, far more than the status text
    // holds.
    system_.devices.assign(30, FakeDevice{.bind = kFail});
    const Outcome outcome = OpenClose();
    EXPECT_EQ(outcome.count, 0);
    const std::wstring one = L"Failed to create capture filter (0x80004005).";
    std::wstring expected;
    while (expected.size() < Driver::kStatusTextCapacity) expected += one;
    // One place of the capacity goes to the terminator. With the 519 characters of the test's
    // name, 11 whole messages (495) stay and 24 characters of the twelfth; later text is dropped
    // and does not push out the start.
    EXPECT_EQ(outcome.text, expected.substr(0, Driver::kStatusTextCapacity - 1));
}

TEST_F(Camcorder, CamerasAreNamedByIndexAndTheLibraryIsOle32) {
    // The default keyer and the joystick count, the VCR between them does not. Camera indexes run
    // over the counted devices, so the third device is camera 1.
    system_.devices = {{}, {.type = 4104}, {.type = 4118}};
    DriverDigitalCamcorder driver(&resources_);
    EXPECT_TRUE(driver.IsDriverDigitalCamcorder());
    EXPECT_FALSE(driver.IsDriverAndor());
    // The library path exists only while the wrapper is open: null here, set after Open, and null
    // again after Close.
    EXPECT_EQ(driver.LibraryPath(), nullptr);
    ASSERT_TRUE(driver.Open());
    ASSERT_NE(driver.LibraryPath(), nullptr);
    EXPECT_STREQ(driver.LibraryPath(), "ole32.dll");
    ASSERT_EQ(driver.CameraCountGet(), 2);
    wchar_t name[64];
    for (int index = 0; index < 2; ++index) {
        ASSERT_TRUE(driver.CameraNameGet(index, name, 64));
        EXPECT_EQ(std::wstring(name), L"DigitalCamcorder," + std::to_wstring(index));
        // After Open the text still held the scan's descriptions; a successful name request leaves
        // it empty.
        EXPECT_EQ(Message(driver), L"");
    }
    // One index on each side of the valid 0 and 1. Index 2 would fit the device list, which has
    // three entries, but not the two cameras.
    for (int index : {-1, 2}) {
        EXPECT_FALSE(driver.CameraNameGet(index, name, 64)) << index;
        EXPECT_EQ(Message(driver), L"Invalid index for the camcorder.");
    }
    driver.Close();
    EXPECT_EQ(driver.LibraryPath(), nullptr);
    EXPECT_EQ(driver.CameraCountGet(), 0);
    EXPECT_EQ(system_.apartments, 0);
    EXPECT_EQ(system_.held, 0);
}

}  // namespace
}  // namespace zyra::test
