#pragma once
// The checks every camera family passes, through the Camera interface and the
// session alone: the tag table, lists in short buffers, the settings document
// through the session's restore paths, the state machine and its refusals,
// what CameraClose leaves from every state, the image dialog's cancel path,
// and sequence, continuous and focus frames through AcquisitionGetFrames.
//
// A family joins with a traits class and one line in its test folder:
//
//   INSTANTIATE_TYPED_TEST_SUITE_P(Andor, CameraConformance, AndorConformance);
//
// The traits class is the family's test fixture: it derives from
// ::testing::Test (through the family's own fixture) and from
// ConformanceDefaults, whose members it replaces where the family differs.
// Its SetUp readies everything a camera of the family needs (simulator,
// registry sandbox, folders, a session). It supplies:
//
//   static const CameraFamily& FamilyRow();        the family's catalogue row
//   static constexpr const wchar_t* kCameraString; what the session opens
//   Session& CameraSession();                      the session of the test
//
// and, where the defaults do not fit: Tags(), the list index, the unknown-tag and
// overflow codes, ListsFill(), ClockAdvance(), FrameNumber(), kFirstFrame and
// NotApplicable(), which names the checks that do not apply and why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "camera/Camera.h"
#include "camera/CameraFamily.h"
#include "camera/Readout.h"
#include "camera/SettingTags.h"
#include "camera/SettingsFile.h"
#include "core/Status.h"
#include "dialogs/ResourceIds.h"
#include "platform/DialogWindow.h"
#include "session/Session.h"

namespace zyra::test {

// The checks a family may declare not to apply.
enum class Check {
    Tags,
    Lists,
    Document,
    States,
    Close,
    Identity,
    DialogImageCancel,
    DialogImageOk,
    Sequence,
    Continuous,
    Focus,
};

// What a family has unless its traits say otherwise.
struct ConformanceDefaults {
    // The tag table in the order the family keeps it.
    static std::vector<std::wstring> Tags() { return {}; }
    static constexpr const wchar_t* kListIndex = L"5000";
    static constexpr Status kUnknownTagRead = STATUS_INVALID_FORMAT;
    static constexpr Status kUnknownTagWrite = STATUS_INVALID_PARAMETER;
    static constexpr Status kListOverflow = STATUS_BUFFER_TOO_SMALL;
    // Settings that give the lists entries (tracks, modes), on an open camera.
    void ListsFill(Camera&) {}

    // Moves the device's time on; a device that makes a frame at every poll needs none.
    void ClockAdvance(uint32_t) {}
    // The number the device put in a delivered frame of x × y pixels; -1
    // when its frames carry none (only their count is checked then).
    static int FrameNumber(const uint16_t*, int, int) { return -1; }
    // The number of the first frame of a run.
    static constexpr int kFirstFrame = 1;

    // Why a check does not apply to the family (or is kept off for a fault
    // of the library, named here); none when it applies.
    static const char* NotApplicable(Check) { return nullptr; }
};

// --- Helpers that need no family -------------------------------------------------------

std::string Narrow(const std::wstring& text);
std::string StatusText(Camera& camera, Status status);
// The settings document; empty when SettingsGet refuses.
std::wstring Document(Camera& camera);

// What SettingGet answered for a tag with its input in the value buffer, as
// the host passes it, in a buffer of `capacity` with guard elements after it.
struct TagAnswer {
    Status status = STATUS_NO_ERROR;
    std::wstring text;
    // Something was written past the capacity.
    bool overrun = false;
    // A terminator within the capacity.
    bool terminated = false;
};
TagAnswer TagRead(Camera& camera, const std::wstring& tag, const std::wstring& input, size_t capacity);

// A small region and a short exposure: frames stay cheap on every sensor.
::testing::AssertionResult SmallFrames(Camera& camera);

// Each AcquisitionBegin… by kind; a sequence of `frames`.
Status Begin(Camera& camera, int kind, int frames = 3);

// The state, what each of the host's checks answers in it, and what the
// camera itself refuses there.
void ExpectState(Camera& camera, int state);

using FrameNumberFunction = int (*)(const uint16_t* frame, int x, int y);

struct Delivery {
    Status status = STATUS_NO_ERROR;
    int copied = 0;
    // One entry per frame copied, -1 where frames carry no number.
    std::vector<int> numbers;
};

struct ImageDialogOutcome {
    Status status = STATUS_NO_ERROR;
    int canceled = -1;
    // The scripted answers were taken up by the dialog.
    bool shown = false;
    // What the scripted answers could not do; empty when a user could do it all.
    std::wstring problem;
};

// DialogImage answered by a script: the exposure edited, then `leave` (one
// or more scripted lines) closes the dialog.
ImageDialogOutcome ImageDialogRun(Camera& camera, double exposure, const std::string& leave);

// One AcquisitionGetFrames of up to `asked` frames as the host makes it: sized
// by AcquisitionGetSize, with a spare frame after them that must stay as it was.
Delivery FramesRead(Camera& camera, int asked, FrameNumberFunction number);

// In order, none twice and none lost: first, first + 1, ... Frames that
// carry no number (-1) pass: their count is all there is to check.
::testing::AssertionResult Consecutive(const std::vector<int>& numbers, int first);

// --- The suite ---------------------------------------------------------------------------

template <class Family>
class CameraConformance : public Family {
protected:
    static const CameraFamily& Row() { return Family::FamilyRow(); }

    // A camera of the family opened through the session, which owns it.
    Camera* Open() {
        Session& session = this->CameraSession();
        Camera* camera = nullptr;
        const Status status = session.CameraOpenFromString(Family::kCameraString, &camera);
        EXPECT_EQ(status, STATUS_NO_ERROR) << Narrow(session.DetailMessage());
        if (camera != nullptr) {
            EXPECT_EQ(camera->State(), CAMERA_OPEN);
        }
        return camera;
    }

    // A camera of the family running an acquisition of that kind (a sequence
    // of `frames`) over small frames; none after a failure, which is reported.
    Camera* Running(int kind, int frames = 1) {
        Camera* camera = Open();
        if (camera == nullptr) return nullptr;
        const ::testing::AssertionResult small = SmallFrames(*camera);
        EXPECT_TRUE(small);
        if (!small) return nullptr;
        Status status = Begin(*camera, kind, frames);
        if (status == STATUS_NO_ERROR) status = camera->AcquisitionStart();
        EXPECT_EQ(status, STATUS_NO_ERROR) << StatusText(*camera, status);
        return status == STATUS_NO_ERROR ? camera : nullptr;
    }

    // Polls until the device has produced `frames`, moving its time on, or
    // until it stopped by itself; the host polls only while running.
    void FramesWait(Camera& camera, int frames) {
        for (int step = 0; step < kSteps && camera.RequireRunning() == STATUS_NO_ERROR; ++step) {
            int available = 0;
            const Status status = camera.AcquisitionFramesAvailable(&available);
            ASSERT_EQ(status, STATUS_NO_ERROR) << StatusText(camera, status);
            // A family without a readout object (its frames move on the
            // polling thread) counts what the poll announced.
            const Readout* readout = camera.ReadoutGet();
            if (readout == nullptr ? available >= frames : readout->Produced() >= static_cast<uint64_t>(frames)) return;
            this->ClockAdvance(kStepMilliseconds);
        }
    }

    // Reads at least `total` frames of a running acquisition as the host
    // does: all that a poll announced, in reads of at most `wave`, before the
    // next poll; `step` milliseconds pass after a poll that found none. Stops
    // early at a read that copies nothing.
    Delivery Stream(Camera& camera, int total, int wave, uint32_t step = kStepMilliseconds) {
        Delivery all;
        for (int poll = 0; poll < kSteps && all.copied < total; ++poll) {
            int available = 0;
            all.status = camera.AcquisitionFramesAvailable(&available);
            if (all.status != STATUS_NO_ERROR) return all;
            if (available == 0) this->ClockAdvance(step);
            while (available > 0) {
                const Delivery read = FramesRead(camera, std::min(wave, available), &Family::FrameNumber);
                all.status = read.status;
                if (read.status != STATUS_NO_ERROR || read.copied == 0) return all;
                all.numbers.insert(all.numbers.end(), read.numbers.begin(), read.numbers.end());
                all.copied += read.copied;
                available -= read.copied;
            }
        }
        return all;
    }

    static constexpr int kSteps = 10000;
    static constexpr uint32_t kStepMilliseconds = 10;
};

TYPED_TEST_SUITE_P(CameraConformance);

#define ZYRA_CONFORMANCE_APPLIES(check)                                             \
    do {                                                                            \
        if (const char* why = TypeParam::NotApplicable(check)) GTEST_SKIP() << why; \
    } while (0)

// --- Tags --------------------------------------------------------------------------------

TYPED_TEST_P(CameraConformance, TagsAreSortedForTheSearchAndUnknownTagsAreRefused) {
    ZYRA_CONFORMANCE_APPLIES(Check::Tags);
    const std::vector<std::wstring> tags = TypeParam::Tags();
    ASSERT_FALSE(tags.empty());
    for (size_t i = 1; i < tags.size(); ++i) {
        EXPECT_LT(WideCompare(tags[i - 1].c_str(), tags[i].c_str()), 0)
            << Narrow(tags[i - 1]) << " before " << Narrow(tags[i]);
    }
    Camera* camera = this->Open();
    ASSERT_NE(camera, nullptr);
    // Before the first, after the last and between two: what a broken search misses.
    const std::wstring unknown[] = {tags.front().substr(0, tags.front().size() - 1), tags.back() + L"~",
                                    tags[tags.size() / 2] + L"0"};
    for (const std::wstring& tag : unknown) {
        SCOPED_TRACE(Narrow(tag));
        ASSERT_EQ(std::find(tags.begin(), tags.end(), tag), tags.end());
        wchar_t value[64] = L"0";
        EXPECT_EQ(camera->SettingGet(tag.c_str(), value, 64), TypeParam::kUnknownTagRead);
        EXPECT_EQ(camera->SettingSet(tag.c_str(), L"0"), TypeParam::kUnknownTagWrite);
    }
}

TYPED_TEST_P(CameraConformance, EveryTagAnswers) {
    ZYRA_CONFORMANCE_APPLIES(Check::Tags);
    Camera* camera = this->Open();
    ASSERT_NE(camera, nullptr);
    for (const std::wstring& tag : TypeParam::Tags()) {
        for (const wchar_t* input : {L"0", TypeParam::kListIndex}) {
            SCOPED_TRACE(Narrow(tag) + " with " + Narrow(input));
            const TagAnswer answer = TagRead(*camera, tag, input, 1024);
            EXPECT_TRUE(answer.status == STATUS_NO_ERROR || answer.status == STATUS_INVALID_PARAMETER ||
                        answer.status == STATUS_INVALID_OPERATION)
                << StatusText(*camera, answer.status);
            EXPECT_FALSE(answer.overrun);
        }
    }
    EXPECT_EQ(camera->State(), CAMERA_OPEN);
}

// Every tag keeps to the capacity it is given; a list that does not fit is
// refused whole, one that fits comes whole, and any other answer is cut.
TYPED_TEST_P(CameraConformance, ListsNeverWritePastTheCallersBuffer) {
    ZYRA_CONFORMANCE_APPLIES(Check::Lists);
    Camera* camera = this->Open();
    ASSERT_NE(camera, nullptr);
    this->ListsFill(*camera);
    const std::wstring index = TypeParam::kListIndex;
    // The index itself fills the smallest buffer.
    const size_t capacities[] = {index.size() + 1, index.size() + 3};
    int overflows = 0;
    for (const std::wstring& tag : TypeParam::Tags()) {
        const TagAnswer whole = TagRead(*camera, tag, index, 1024);
        // A tag answers a list when its answer for the list index is not that
        // of entry 0; the others take no index.
        const TagAnswer first = TagRead(*camera, tag, L"0", 1024);
        const bool list =
            whole.status == STATUS_NO_ERROR && (first.status != STATUS_NO_ERROR || first.text != whole.text);
        for (size_t capacity : capacities) {
            SCOPED_TRACE(Narrow(tag) + " in " + std::to_string(capacity));
            const TagAnswer answer = TagRead(*camera, tag, index, capacity);
            EXPECT_FALSE(answer.overrun) << "written past the capacity";
            if (answer.status == STATUS_NO_ERROR) {
                EXPECT_TRUE(answer.terminated);
            }
            if (whole.status != STATUS_NO_ERROR) continue;
            if (list && whole.text.size() >= capacity) {
                ++overflows;
                EXPECT_EQ(answer.status, TypeParam::kListOverflow) << StatusText(*camera, answer.status);
            } else if (list) {
                EXPECT_EQ(answer.status, STATUS_NO_ERROR) << StatusText(*camera, answer.status);
                EXPECT_EQ(Narrow(answer.text), Narrow(whole.text));
            } else if (answer.status == STATUS_NO_ERROR) {
                EXPECT_EQ(Narrow(whole.text.substr(0, answer.text.size())), Narrow(answer.text)) << "cut, not changed";
            }
        }
    }
    EXPECT_GT(overflows, 0) << "no list was long enough to overflow";
}

// --- The settings document -------------------------------------------------------------

TYPED_TEST_P(CameraConformance, TheDocumentRestoresThroughTheSessionAsItWasWritten) {
    ZYRA_CONFORMANCE_APPLIES(Check::Document);
    Session& session = this->CameraSession();
    // What a path keeps of the open camera, and how the session opens a camera from it.
    struct Path {
        const char* name;
        Status (*keep)(Camera& camera);
        Status (*restore)(Session& session, const std::wstring& document, Camera** restored);
    } paths[] = {
        {"a settings document", [](Camera&) -> Status { return STATUS_NO_ERROR; },
         [](Session& s, const std::wstring& document, Camera** restored) -> Status {
             return s.CameraOpenFromDocument(document.c_str(), restored);
         }},
        {"the default settings file", [](Camera& camera) -> Status { return SettingsFileSave(camera); },
         [](Session& s, const std::wstring&, Camera** restored) -> Status { return s.CameraRestore(restored); }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        Camera* camera = this->Open();
        ASSERT_NE(camera, nullptr);
        // Away from the defaults wherever the camera takes it.
        camera->ExposureTimeSet(0.25);
        camera->BinningSet(2, 2);
        camera->TemperatureSetSetpoint(-30.0);
        const std::wstring written = Document(*camera);
        ASSERT_FALSE(written.empty());
        ASSERT_EQ(path.keep(*camera), STATUS_NO_ERROR);
        // Closed first: a device opens once.
        camera->CameraClose();
        Camera* restored = nullptr;
        ASSERT_EQ(path.restore(session, written, &restored), STATUS_NO_ERROR) << Narrow(session.DetailMessage());
        ASSERT_NE(restored, nullptr);
        EXPECT_NE(restored, camera);
        EXPECT_EQ(restored->State(), CAMERA_OPEN);
        EXPECT_EQ(Document(*restored), written);
        restored->CameraClose();
    }
}

// --- The state machine -------------------------------------------------------------------

// Every transition by the family's own operations, and in each state what the
// host's checks answer and which begin the camera refuses itself.
TYPED_TEST_P(CameraConformance, EveryTransitionReachesItsStateAndEachStateRefusesWhatItMust) {
    ZYRA_CONFORMANCE_APPLIES(Check::States);
    Camera* camera = this->Open();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(SmallFrames(*camera));
    ExpectState(*camera, CAMERA_OPEN);
    for (int frames : {0, -1}) {
        EXPECT_EQ(camera->AcquisitionBeginSequence(frames), STATUS_INVALID_PARAMETER) << frames;
        ExpectState(*camera, CAMERA_OPEN);
    }
    for (int kind : {ACQUISITION_SEQUENCE, ACQUISITION_CONTINUOUS, ACQUISITION_FOCUS}) {
        SCOPED_TRACE(::testing::Message() << "kind " << kind);
        ASSERT_EQ(Begin(*camera, kind), STATUS_NO_ERROR) << StatusText(*camera, STATUS_DEVICE_ERROR);
        EXPECT_EQ(camera->AcquisitionKindGet(), kind);
        ExpectState(*camera, CAMERA_LOCKED);
        ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR) << StatusText(*camera, STATUS_DEVICE_ERROR);
        ExpectState(*camera, CAMERA_RUNNING);
        // Aborted first: a sequence that was only stopped may still run on in the device.
        EXPECT_EQ(camera->AcquisitionAbort(), STATUS_NO_ERROR);
        ExpectState(*camera, CAMERA_STOPPED);
        ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR) << "again from stopped";
        ExpectState(*camera, CAMERA_RUNNING);
        EXPECT_EQ(camera->AcquisitionStop(), STATUS_NO_ERROR);
        ExpectState(*camera, CAMERA_STOPPED);
        EXPECT_EQ(camera->AcquisitionEnd(), STATUS_NO_ERROR);
        ExpectState(*camera, CAMERA_OPEN);
    }
    camera->CameraClose();
    ExpectState(*camera, CAMERA_CLOSED);
}

// --- CameraClose -------------------------------------------------------------------------

// From every state: the acquisition ended, the device and the wrapper's
// reference given back once, the camera closed for good.
TYPED_TEST_P(CameraConformance, CloseEndsWhateverRunsAndGivesTheDeviceBackOnce) {
    ZYRA_CONFORMANCE_APPLIES(Check::Close);
    Session& session = this->CameraSession();
    struct From {
        const char* name;
        int kind;
        bool start;
        bool stop;
    } cases[] = {
        {"open", -1, false, false},
        {"a locked sequence", ACQUISITION_SEQUENCE, false, false},
        {"a running sequence", ACQUISITION_SEQUENCE, true, false},
        {"a running continuous acquisition", ACQUISITION_CONTINUOUS, true, false},
        {"a stopped focus acquisition", ACQUISITION_FOCUS, true, true},
    };
    for (const From& from : cases) {
        SCOPED_TRACE(from.name);
        ASSERT_EQ(session.DriversHeld(), 0u);
        Camera* camera = this->Open();
        ASSERT_NE(camera, nullptr);
        ASSERT_TRUE(SmallFrames(*camera));
        if (from.kind >= 0) {
            ASSERT_EQ(Begin(*camera, from.kind), STATUS_NO_ERROR);
        }
        if (from.start) {
            ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
        }
        if (from.stop) {
            ASSERT_EQ(camera->AcquisitionStop(), STATUS_NO_ERROR);
        }
        camera->CameraClose();
        ExpectState(*camera, CAMERA_CLOSED);
        EXPECT_FALSE(camera->CameraMatches(this->Row().matchesIndex, nullptr)) << "a closed camera matches nothing";
        camera->CameraClose();
        ExpectState(*camera, CAMERA_CLOSED);

        // The device is free for the next camera, which shares the wrapper.
        Camera* next = this->Open();
        ASSERT_NE(next, nullptr);
        // Closes the first camera a third time: the wrapper must stay for the next.
        session.CameraDiscard(camera);
        ASSERT_EQ(session.DriversHeld(), 1u) << "a closed camera gave the wrapper back twice";
        int width = 0, height = 0, depth = 0;
        EXPECT_EQ(next->SensorGetParameters(&width, &height, &depth), STATUS_NO_ERROR);
        next->CameraClose();
        session.CameraDiscard(next);
        EXPECT_EQ(session.DriversHeld(), 0u) << "a closed camera kept its wrapper";
    }
}

TYPED_TEST_P(CameraConformance, TheCameraAnswersWithItsFamilyRow) {
    ZYRA_CONFORMANCE_APPLIES(Check::Identity);
    Camera* camera = this->Open();
    ASSERT_NE(camera, nullptr);
    wchar_t name[Session::kNameCapacity] = {};
    camera->CameraGetName(name, Session::kNameCapacity);
    EXPECT_EQ(std::wstring(name), std::wstring(this->Row().key));
    for (int vendor = -1; vendor <= 16; ++vendor) {
        EXPECT_EQ(camera->CameraIsVendor(vendor), vendor == this->Row().vendor) << "vendor " << vendor;
    }
    for (int index = -1; index <= 16; ++index) {
        EXPECT_EQ(camera->CameraMatches(index, nullptr), index == this->Row().matchesIndex) << "index " << index;
    }
}

// --- The image dialog ----------------------------------------------------------------------

// Whatever was edited, Cancel and the Escape key leave the camera as it was.
TYPED_TEST_P(CameraConformance, TheImageDialogLeftWithCancelChangesNothing) {
    ZYRA_CONFORMANCE_APPLIES(Check::DialogImageCancel);
    Camera* camera = this->Open();
    ASSERT_NE(camera, nullptr);
    for (const std::string& leave : {"click " + std::to_string(IDCANCEL), std::string("escape")}) {
        SCOPED_TRACE(leave);
        double before = 0.0;
        ASSERT_EQ(camera->ExposureTimeGet(&before), STATUS_NO_ERROR);
        const std::wstring document = Document(*camera);
        const ImageDialogOutcome outcome = ImageDialogRun(*camera, 0.5, leave);
        ASSERT_EQ(outcome.status, STATUS_NO_ERROR) << StatusText(*camera, outcome.status);
        EXPECT_EQ(outcome.canceled, 1);
        EXPECT_TRUE(outcome.shown);
        EXPECT_EQ(Narrow(outcome.problem), "");
        double after = 0.0;
        ASSERT_EQ(camera->ExposureTimeGet(&after), STATUS_NO_ERROR);
        EXPECT_EQ(after, before);
        EXPECT_EQ(Document(*camera), document);
        EXPECT_EQ(camera->State(), CAMERA_OPEN);
    }
}

// OK applies the edit that Cancel drops.
TYPED_TEST_P(CameraConformance, TheImageDialogConfirmedAppliesItsFields) {
    ZYRA_CONFORMANCE_APPLIES(Check::DialogImageOk);
    Camera* camera = this->Open();
    ASSERT_NE(camera, nullptr);
    // The message line names the first field the dialog refuses.
    const std::string leave = "expect " + std::to_string(IDC_IMAGE_MESSAGE) + " \"\"\nclick " + std::to_string(IDOK);
    const ImageDialogOutcome outcome = ImageDialogRun(*camera, 0.5, leave);
    ASSERT_EQ(outcome.status, STATUS_NO_ERROR) << StatusText(*camera, outcome.status);
    EXPECT_EQ(outcome.canceled, 0);
    EXPECT_TRUE(outcome.shown);
    EXPECT_EQ(Narrow(outcome.problem), "") << "a dialog the camera's own values do not satisfy";
    double exposure = 0.0;
    ASSERT_EQ(camera->ExposureTimeGet(&exposure), STATUS_NO_ERROR);
    EXPECT_NEAR(exposure, 0.5, 1e-3);
}

// --- Frames ------------------------------------------------------------------------------

TYPED_TEST_P(CameraConformance, ASequenceDeliversEachOfItsFramesOnceInOrder) {
    ZYRA_CONFORMANCE_APPLIES(Check::Sequence);
    constexpr int kFrames = 8;
    Camera* camera = this->Running(ACQUISITION_SEQUENCE, kFrames);
    ASSERT_NE(camera, nullptr);
    this->FramesWait(*camera, kFrames);
    // Sequence frames are read once stopped; the host stops a camera that still runs.
    if (camera->RequireRunning() == STATUS_NO_ERROR) {
        ASSERT_EQ(camera->AcquisitionStop(), STATUS_NO_ERROR);
    }
    ASSERT_EQ(camera->RequireFramesReadable(), STATUS_NO_ERROR);
    const Delivery all = FramesRead(*camera, kFrames, &TypeParam::FrameNumber);
    EXPECT_EQ(all.status, STATUS_NO_ERROR) << StatusText(*camera, all.status);
    EXPECT_EQ(all.copied, kFrames);
    EXPECT_TRUE(Consecutive(all.numbers, TypeParam::kFirstFrame));
    const Delivery again = FramesRead(*camera, kFrames, &TypeParam::FrameNumber);
    EXPECT_EQ(again.status, STATUS_NO_ERROR);
    EXPECT_EQ(again.copied, 0) << "a frame handed out twice";
    EXPECT_EQ(camera->AcquisitionEnd(), STATUS_NO_ERROR);
}

TYPED_TEST_P(CameraConformance, ContinuousDeliversEveryFrameOnceInOrder) {
    ZYRA_CONFORMANCE_APPLIES(Check::Continuous);
    constexpr int kFrames = 12;
    Camera* camera = this->Running(ACQUISITION_CONTINUOUS);
    ASSERT_NE(camera, nullptr);
    // Time enough for more frames between polls than one read takes.
    const Delivery all = this->Stream(*camera, kFrames, 5, 200);
    EXPECT_EQ(all.status, STATUS_NO_ERROR) << StatusText(*camera, all.status);
    EXPECT_GE(all.copied, kFrames);
    EXPECT_TRUE(Consecutive(all.numbers, TypeParam::kFirstFrame));
    EXPECT_EQ(FramesRead(*camera, 1, &TypeParam::FrameNumber).copied, 0) << "a frame no poll announced";
    EXPECT_EQ(camera->AcquisitionStop(), STATUS_NO_ERROR);
    EXPECT_EQ(camera->AcquisitionEnd(), STATUS_NO_ERROR);
}

TYPED_TEST_P(CameraConformance, FocusDeliversOnlyFramesNewerThanTheLast) {
    ZYRA_CONFORMANCE_APPLIES(Check::Focus);
    Camera* camera = this->Running(ACQUISITION_FOCUS);
    ASSERT_NE(camera, nullptr);
    // Time for several frames, one poll, one frame asked for: the newest.
    int last = -1;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        this->ClockAdvance(1000);
        int available = 0;
        ASSERT_EQ(camera->AcquisitionFramesAvailable(&available), STATUS_NO_ERROR);
        EXPECT_GE(available, 1);
        const Delivery latest = FramesRead(*camera, 1, &TypeParam::FrameNumber);
        ASSERT_EQ(latest.status, STATUS_NO_ERROR) << StatusText(*camera, latest.status);
        ASSERT_EQ(latest.copied, 1);
        if (latest.numbers[0] != -1) {
            EXPECT_GT(latest.numbers[0], last + 1) << "older frames were handed out before the newest";
            last = latest.numbers[0];
        }
    }
    EXPECT_EQ(camera->AcquisitionStop(), STATUS_NO_ERROR);
    EXPECT_EQ(camera->AcquisitionEnd(), STATUS_NO_ERROR);
}

REGISTER_TYPED_TEST_SUITE_P(CameraConformance, TagsAreSortedForTheSearchAndUnknownTagsAreRefused, EveryTagAnswers,
                            ListsNeverWritePastTheCallersBuffer, TheDocumentRestoresThroughTheSessionAsItWasWritten,
                            EveryTransitionReachesItsStateAndEachStateRefusesWhatItMust,
                            CloseEndsWhateverRunsAndGivesTheDeviceBackOnce, TheCameraAnswersWithItsFamilyRow,
                            TheImageDialogLeftWithCancelChangesNothing,
                            TheImageDialogConfirmedAppliesItsFields, ASequenceDeliversEachOfItsFramesOnceInOrder,
                            ContinuousDeliversEveryFrameOnceInOrder, FocusDeliversOnlyFramesNewerThanTheLast);

}  // namespace zyra::test
