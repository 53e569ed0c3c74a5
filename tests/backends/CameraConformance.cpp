/*
 * Drives a camera through its public interface and turns what it answers into test results, for
 * the typed suite that runs over each family. Some helpers return plain values, such as text, a
 * tag's answer or a delivery of frames, which the caller judges; others record failures
 * themselves. Reads go into buffers padded with known guard values, so that a write past the
 * stated size shows up afterwards. The state checks compare a camera with tables indexed by its
 * state and take the camera as the caller left it. Frames are read after a begin and a start, and,
 * for a sequence, a stop.
 */
#include "backends/CameraConformance.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "core/GuardedBuffer.h"

namespace zyra::test {

// One character comes out for each one that goes in: anything outside 1 to 127 becomes a question
// mark, so lengths still match but different texts can look alike.
std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text) narrow += static_cast<char>(c > 0 && c < 128 ? c : '?');
    return narrow;
}

std::string StatusText(Camera& camera, Status status) {
    wchar_t text[1024] = {};
    camera.GetStatusText(status, text, 1024);
    return Narrow(text);
}

// The text is copied before the camera's buffer is released, because the caller of SettingsGet has
// to give that buffer back.
std::wstring Document(Camera& camera) {
    wchar_t* document = nullptr;
    if (camera.SettingsGet(&document) != STATUS_NO_ERROR || document == nullptr) return {};
    std::wstring text = document;
    GuardedBuffer::Release(document);
    return text;
}

TagAnswer TagRead(Camera& camera, const std::wstring& tag, const std::wstring& input, size_t capacity) {
    constexpr wchar_t kGuard = L'#';
    constexpr size_t kGuards = 16;
    TagAnswer answer;
    // The input needs room for its terminator too: "5000" fits a capacity of 5 but not of 4.
    if (input.size() >= capacity) {
        ADD_FAILURE() << "the input does not fit the capacity " << capacity;
        return answer;
    }
    // With a capacity of 5 the buffer holds 21 elements, and 5 to 20 must still be guards after
    // the call. The camera is told of the 5 alone.
    std::vector<wchar_t> value(capacity + kGuards, kGuard);
    input.copy(value.data(), input.size());
    value[input.size()] = 0;
    answer.status = camera.SettingGet(tag.c_str(), value.data(), capacity);
    const auto end = value.begin() + static_cast<ptrdiff_t>(capacity);
    answer.overrun = std::any_of(end, value.end(), [](wchar_t c) { return c != kGuard; });
    // The search ends at the capacity, so without a terminator the text is the whole capacity and
    // no guard gets into it.
    const auto terminator = std::find(value.begin(), end, L'\0');
    answer.terminated = terminator != end;
    answer.text.assign(value.begin(), terminator);
    return answer;
}

::testing::AssertionResult SmallFrames(Camera& camera) {
    // A camera whose frame comes with its readout mode (or its whole sensor) keeps its own.
    if (!camera.ROIIsSettable()) return ::testing::AssertionSuccess();
    if (const Status status = camera.ROISet(0, 0, 31, 15); status != STATUS_NO_ERROR) {
        return ::testing::AssertionFailure() << "ROISet: " << StatusText(camera, status);
    }
    if (const Status status = camera.ExposureTimeSet(0.01); status != STATUS_NO_ERROR) {
        return ::testing::AssertionFailure() << "ExposureTimeSet: " << StatusText(camera, status);
    }
    return ::testing::AssertionSuccess();
}

// The frame count matters to a sequence alone, and any kind not named in the switch begins focus.
Status Begin(Camera& camera, int kind, int frames) {
    switch (kind) {
        case ACQUISITION_SEQUENCE: return camera.AcquisitionBeginSequence(frames);
        case ACQUISITION_CONTINUOUS: return camera.AcquisitionBeginContinuous();
        default: break;
    }
    return camera.AcquisitionBeginFocus();
}

namespace {

// The host's checks by state: closed, open, locked, running, stopped.
struct StateCheck {
    const char* name;
    Status (Camera::*check)();
    // Indexed by the state's own value, so the entries must stay in the order in which the states
    // are numbered.
    Status codes[5];
};
constexpr Status kNotOpen = STATUS_CAMERA_NOT_OPEN;
constexpr Status kLocked = STATUS_CAMERA_LOCKED;
constexpr Status kNotLocked = STATUS_CAMERA_NOT_LOCKED;
constexpr Status kRunning = STATUS_CAMERA_RUNNING;
constexpr Status kNotRunning = STATUS_CAMERA_NOT_RUNNING;
// A 0 is a check that passes. RequireIdle and RequireUnlocked differ while running: the first
// answers running, the second locked.
constexpr StateCheck kStateChecks[] = {
    {"RequireOpen", &Camera::RequireOpen, {kNotOpen, 0, 0, 0, 0}},
    {"RequireIdle", &Camera::RequireIdle, {kNotOpen, 0, kLocked, kRunning, kLocked}},
    {"RequireUnlocked", &Camera::RequireUnlocked, {kNotOpen, 0, kLocked, kLocked, kLocked}},
    {"RequireLocked", &Camera::RequireLocked, {kNotOpen, kNotLocked, 0, kRunning, 0}},
    {"RequireRunning", &Camera::RequireRunning, {kNotOpen, kNotLocked, kNotRunning, 0, kNotRunning}},
};
// Continuous and focus frames are read while running, sequence frames once stopped.
constexpr Status kStreamingReadable[5] = {kNotOpen, kNotLocked, kNotRunning, 0, kNotRunning};
constexpr Status kStoppedReadable[5] = {kNotOpen, kNotLocked, kNotRunning, kRunning, 0};

constexpr int kKinds[] = {ACQUISITION_SEQUENCE, ACQUISITION_CONTINUOUS, ACQUISITION_FOCUS};

}  // namespace

// A wrong state ends the checks here, but a fatal assertion leaves just this function and the
// caller goes on.
void ExpectState(Camera& camera, int state) {
    ASSERT_EQ(camera.State(), state);
    for (const StateCheck& row : kStateChecks) EXPECT_EQ((camera.*row.check)(), row.codes[state]) << row.name;
    const int kind = camera.AcquisitionKindGet();
    const bool streaming = kind == ACQUISITION_CONTINUOUS || kind == ACQUISITION_FOCUS;
    // The two tables differ in the running and stopped entries alone, so the kind a closed, open
    // or locked camera reports does not change what is expected.
    EXPECT_EQ(camera.RequireFramesReadable(), (streaming ? kStreamingReadable : kStoppedReadable)[state])
        << "RequireFramesReadable, kind " << kind;
    if (state == CAMERA_CLOSED || state == CAMERA_OPEN) {
        EXPECT_EQ(camera.AcquisitionGet(), nullptr) << "acquisition objects left over";
        EXPECT_EQ(camera.ReadoutGet(), nullptr) << "acquisition objects left over";
    }
    // An open camera would accept the begins below and leave this state.
    if (state == CAMERA_OPEN) return;
    // A begin the camera refuses itself leaves what there was as it was.
    const Acquisition* acquisition = camera.AcquisitionGet();
    for (int other : kKinds) {
        EXPECT_EQ(Begin(camera, other), state == CAMERA_CLOSED ? kNotOpen : kLocked) << "begin of kind " << other;
        EXPECT_EQ(camera.State(), state);
        EXPECT_EQ(camera.AcquisitionGet(), acquisition);
        EXPECT_EQ(camera.AcquisitionKindGet(), kind);
    }
}

ImageDialogOutcome ImageDialogRun(Camera& camera, double exposure, const std::string& leave) {
    // Takes the script away on every way out, so that no later dialog is answered by it.
    struct Restore {
        ~Restore() { platform::DialogScriptSet(nullptr); }
    } restore;
    char value[32];
    std::snprintf(value, sizeof value, "%g", exposure);
    const std::string script = "dialog " + std::to_string(IDD_IMAGE) + "\nset " + std::to_string(IDC_IMAGE_EXPOSURE) +
                               " \"" + value + "\"\n" + leave + "\n";
    ImageDialogOutcome outcome;
    if (!platform::DialogScriptSet(script.c_str())) {
        ADD_FAILURE() << "the script does not parse: " << script;
        return outcome;
    }
    outcome.status = camera.DialogImage(&outcome.canceled);
    // The script holds one dialog block, so none left means that the dialog took it up.
    outcome.shown = platform::DialogScriptBlocksLeft() == 0;
    wchar_t problem[512] = {};
    platform::DialogProblem(problem, 512);
    outcome.problem = problem;
    return outcome;
}

Delivery FramesRead(Camera& camera, int asked, FrameNumberFunction number) {
    Delivery delivery;
    int bytes = 0, x = 0, y = 0;
    delivery.status = camera.AcquisitionGetSize(0, &bytes, &x, &y);
    if (delivery.status != STATUS_NO_ERROR) return delivery;
    EXPECT_EQ(static_cast<size_t>(bytes), static_cast<size_t>(x) * static_cast<size_t>(y) * 2);
    const size_t pixels = static_cast<size_t>(x) * static_cast<size_t>(y);
    constexpr uint16_t kGuard = 0xBEEF;
    // For 512 pixels and 5 frames asked for, this makes 3072 elements, of which the last 512 must
    // stay guards.
    std::vector<uint16_t> frames(pixels * static_cast<size_t>(asked + 1), kGuard);
    uint32_t elapsed = 0;
    delivery.status = camera.AcquisitionGetFrames(asked, 0, frames.data(), &elapsed, &delivery.copied);
    EXPECT_GE(delivery.copied, 0);
    EXPECT_LE(delivery.copied, asked);
    const auto guard = [](uint16_t pixel) { return pixel == kGuard; };
    EXPECT_TRUE(std::all_of(frames.begin() + static_cast<ptrdiff_t>(pixels * static_cast<size_t>(asked)), frames.end(),
                            guard))
        << "written past the frames asked for";
    // The expectations above do not stop the function, so the count is clamped: a camera claiming
    // 7 frames of 5 is read for 5, within the buffer.
    for (int i = 0; i < std::clamp(delivery.copied, 0, asked); ++i) {
        const uint16_t* frame = frames.data() + pixels * static_cast<size_t>(i);
        // A frame counts as unwritten when every pixel is still the guard; single pixels of that
        // value do no harm.
        EXPECT_FALSE(std::all_of(frame, frame + pixels, guard)) << "frame " << i << " counted but not written";
        delivery.numbers.push_back(number(frame, x, y));
    }
    return delivery;
}

::testing::AssertionResult Consecutive(const std::vector<int>& numbers, int first) {
    // An empty list passes here as well, so callers check the count themselves.
    if (std::all_of(numbers.begin(), numbers.end(), [](int n) { return n == -1; })) {
        return ::testing::AssertionSuccess();
    }
    for (size_t i = 0; i < numbers.size(); ++i) {
        // With first 1, the numbers 1 2 4 fail at index 2, where 3 was due, and the message lists
        // the whole run.
        if (numbers[i] == first + static_cast<int>(i)) continue;
        auto failure = ::testing::AssertionFailure();
        failure << "frame " << i << " is number " << numbers[i] << ", not " << first + static_cast<int>(i) << ":";
        for (int n : numbers) failure << " " << n;
        return failure;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace zyra::test
