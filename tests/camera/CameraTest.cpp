/*
 * Checks what the Camera base class does for every camera, driven through a small test camera:
 * defaults, state checks, refusals and their texts, orientation, archives and thread reporting. A
 * test typically forces a state, makes a call and compares the status code, often with the status
 * text as well. A refusal may leave a detail message in the camera, and asking for the status text
 * uses it up, so the text has to be read right after the call and before any other reading. System
 * failures are injected and message boxes captured, so the affinity test opens no window.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestCamera.h"
#include "camera/Archive.h"
#include "core/HandleRegistry.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Seams.h"
#include "platform/SystemError.h"

using namespace zyra;
using zyra::test::TestCamera;

namespace {

// Reading has a side effect: the detail message is shown once, and a second call for the same code
// gives the fixed sentence alone.
std::wstring Text(Camera& camera, Status code) {
    wchar_t buffer[520];
    camera.GetStatusText(code, buffer, 520);
    return buffer;
}

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
    // The length test comes first because size() is unsigned: with a tail longer than the text the
    // subtraction would wrap round and compare would throw.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The closing space belongs to the text. A detail follows it directly, and it stays when there is
// no detail.
const std::wstring kInvalidOperation = L"ZYRA: the requested operation is invalid. ";

}  // namespace

TEST(Camera, NewCameraHasTheCommonDefaults) {
    TestCamera camera;
    EXPECT_EQ(camera.State(), CAMERA_CLOSED);
    // Owner 0 means that no thread has locked an acquisition yet.
    EXPECT_EQ(camera.OwnerThread(), 0u);
    EXPECT_EQ(camera.AcquisitionKindGet(), ACQUISITION_SEQUENCE);
    EXPECT_EQ(camera.Message()[0], L'\0');
    EXPECT_EQ(camera.MessageCapacity(), 256u);

    double minimum, maximum, resolution, value;
    EXPECT_EQ(camera.ExposureTimeGet(&value), 0u);
    EXPECT_DOUBLE_EQ(value, 0.01);
    camera.ExposureTimeGetRange(&minimum, &maximum, &resolution);
    EXPECT_DOUBLE_EQ(minimum, 0.0);
    EXPECT_DOUBLE_EQ(maximum, 65535.0);
    EXPECT_DOUBLE_EQ(resolution, 0.001);
    bool range = false;
    camera.TemperatureGetSetpoint(&value, &minimum, &maximum, &range);
    EXPECT_DOUBLE_EQ(value, 0.0);
    EXPECT_DOUBLE_EQ(minimum, -125.0);
    EXPECT_DOUBLE_EQ(maximum, 50.0);
    EXPECT_TRUE(range);
    camera.CameraServiceIntervalGet(&value);
    EXPECT_DOUBLE_EQ(value, 1.0);

    // Both start at -1, a value no orientation has, so an output left unwritten cannot pass for
    // the default 0.
    int mirror = -1, rotation = -1;
    camera.EffectiveOrientation(&mirror, &rotation);
    EXPECT_EQ(mirror, 0);
    EXPECT_EQ(rotation, 0);
    EXPECT_EQ(camera.GainIndex(), 0);
    EXPECT_EQ(camera.GainCount(), 0);
    EXPECT_EQ(camera.TransientBufferCount(), 0);
    EXPECT_EQ(camera.BufferGetDefaultCount(), 0);
    EXPECT_EQ(camera.ReadoutWaitFrame(), 0);
    EXPECT_FALSE(camera.GainEMDisabled());
    EXPECT_TRUE(camera.ROIIsSettable());
    EXPECT_TRUE(camera.BinningIsSettable());
    EXPECT_TRUE(camera.BinningAvailable(3, 5));
    EXPECT_EQ(camera.CameraOpen(), 0u);
    EXPECT_EQ(camera.CameraRefresh(), 0u);
    // Both calls must give the same table, since a detail message left in it by one call is
    // fetched through a later one.
    EXPECT_EQ(camera.SettingsGetTable(), camera.SettingsGetTable());
    int depth = 0;
    EXPECT_EQ(camera.SensorGetPixelDepth(&depth), 0u);
    EXPECT_EQ(depth, 4095);
}

// Runs each check through all five states. codes is indexed by the state number, and 0 lets the
// call through: RequireIdle, for example, passes in state 1 alone and answers 7 in state 3. The
// acquisition kind matters to RequireFramesReadable, where sequence and script frames can be read
// in state 4, but continuous and focus frames in state 3.
TEST(Camera, StateChecksFollowTheTable) {
    using Check = Status (Camera::*)();
    struct Row {
        const char* name;
        Check check;
        int kind;
        Status codes[5];
    } rows[] = {
        {"RequireOpen", &Camera::RequireOpen, 0, {4, 0, 0, 0, 0}},
        {"RequireIdle", &Camera::RequireIdle, 0, {4, 0, 5, 7, 5}},
        {"RequireUnlocked", &Camera::RequireUnlocked, 0, {4, 0, 5, 5, 5}},
        {"RequireLocked", &Camera::RequireLocked, 0, {4, 6, 0, 7, 0}},
        {"RequireRunning", &Camera::RequireRunning, 0, {4, 6, 8, 0, 8}},
        {"RequireFramesReadable sequence", &Camera::RequireFramesReadable, ACQUISITION_SEQUENCE, {4, 6, 8, 7, 0}},
        {"RequireFramesReadable continuous", &Camera::RequireFramesReadable, ACQUISITION_CONTINUOUS, {4, 6, 8, 0, 8}},
        {"RequireFramesReadable focus", &Camera::RequireFramesReadable, ACQUISITION_FOCUS, {4, 6, 8, 0, 8}},
        {"RequireFramesReadable script", &Camera::RequireFramesReadable, ACQUISITION_SCRIPT, {4, 6, 8, 7, 0}},
    };
    for (const Row& row : rows) {
        TestCamera camera;
        camera.KindSet(row.kind);
        for (int state = 0; state < 5; ++state) {
            camera.StateSet(state);
            EXPECT_EQ((camera.*row.check)(), row.codes[state]) << row.name << " in state " << state;
        }
        // Values just past both ends of the range and one far outside. None may fall into a
        // neighbouring case; the check has to report the state it found.
        for (int state : {5, -1, 1000}) {
            camera.StateSet(state);
            EXPECT_EQ((camera.*row.check)(), STATUS_INTERNAL_ERROR) << row.name << " in state " << state;
            // The text goes on with a source line number, which moves whenever the camera source
            // is edited, so the comparison covers what precedes it and the closing full stop.
            const std::wstring prefix =
                L"ZYRA error: Internal error! Camera state: " + std::to_wstring(state) + L". File: Source/Camera, line: ";
            const std::wstring text = Text(camera, STATUS_INTERNAL_ERROR);
            EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0) << row.name;
            EXPECT_TRUE(EndsWith(text, L".")) << row.name;
        }
    }
}

// Calls the typed gain functions on a camera that has none of these gains. The refusal must name
// the right gain family and the query function that belongs to it, and must touch no outputs but
// those listed in the row.
TEST(Camera, UnsupportedTypedGainsRefuseWithTheirFamilyTextOnce) {
    const std::wstring group =
        L"The camera does not support the discrete gain. Use ZYRAGainGetType to find out the gain type.";
    const std::wstring range =
        L"The camera does not support the gain of range type. Use ZYRAGainGetType to find out the gain type.";
    const std::wstring real =
        L"The camera does not support the gain of real type. Use ZYRAGainGetType to find out the gain type.";
    const std::wstring emGroup =
        L"The camera does not support the discrete EM gain. Use ZYRAGainEMGetType to find out the gain type.";
    const std::wstring emRange =
        L"The camera does not support the EM gain of range type. Use ZYRAGainEMGetType to find out the gain type.";
    const std::wstring intRange = L"The camera does not support the intensifier gain of range type. Use "
                                  L"ZYRAIntensifierGetType to find out the gain type.";
    const std::wstring intReal = L"The camera does not support the intensifier gain of real type. Use "
                                 L"ZYRAIntensifierGetType to find out the gain type.";

    // Outputs start at 7 so that the row can tell which ones the base clears.
    int i1 = 7, i2 = 7;
    double d1 = 7, d2 = 7, d3 = 7;
    // No label function may write here, although they all refuse; the content is compared once
    // after the loop.
    wchar_t label[32] = L"keep";
    // The lambdas write to the locals above, and the cleared lists hold addresses of the same
    // locals, so the loop can tell by address which outputs a call should have zeroed. The plain
    // group and range getters clear their numbers. The real, EM and intensifier getters leave
    // theirs alone, so a caller cannot count on a zero after a refusal.
    struct Row {
        const char* name;
        std::function<Status(Camera&)> call;
        const std::wstring* text;
        std::vector<int*> clearedInts;
        std::vector<double*> clearedDoubles;
    } rows[] = {
        {"GainGroupSet", [](Camera& c) { return c.GainGroupSet(1); }, &group, {}, {}},
        {"GainGroupGet", [&](Camera& c) { return c.GainGroupGet(&i1); }, &group, {&i1}, {}},
        {"GainGroupGetCount", [&](Camera& c) { return c.GainGroupGetCount(&i1); }, &group, {&i1}, {}},
        {"GainGroupGetLabel", [&](Camera& c) { return c.GainGroupGetLabel(0, label, 32); }, &group, {}, {}},
        {"GainGroupGetValue", [&](Camera& c) { return c.GainGroupGetValue(0, &d1); }, &group, {}, {&d1}},
        {"GainRangeSet", [](Camera& c) { return c.GainRangeSet(1); }, &range, {}, {}},
        {"GainRangeGet", [&](Camera& c) { return c.GainRangeGet(&i1); }, &range, {&i1}, {}},
        {"GainRangeGetLimit", [&](Camera& c) { return c.GainRangeGetLimit(&i1, &i2); }, &range, {&i1, &i2}, {}},
        {"GainRangeGetLabel", [&](Camera& c) { return c.GainRangeGetLabel(0, label, 32); }, &range, {}, {}},
        {"GainRealSet", [](Camera& c) { return c.GainRealSet(1.0); }, &real, {}, {}},
        {"GainRealGet", [&](Camera& c) { return c.GainRealGet(&d1); }, &real, {}, {}},
        {"GainRealGetLimit", [&](Camera& c) { return c.GainRealGetLimit(&d1, &d2, &d3); }, &real, {}, {}},
        {"GainEMGroupSet", [](Camera& c) { return c.GainEMGroupSet(1); }, &emGroup, {}, {}},
        {"GainEMGroupGet", [&](Camera& c) { return c.GainEMGroupGet(&i1); }, &emGroup, {}, {}},
        {"GainEMGroupGetCount", [&](Camera& c) { return c.GainEMGroupGetCount(&i1); }, &emGroup, {}, {}},
        {"GainEMGroupGetLabel", [&](Camera& c) { return c.GainEMGroupGetLabel(0, label, 32); }, &emGroup, {}, {}},
        {"GainEMGroupGetValue", [&](Camera& c) { return c.GainEMGroupGetValue(0, &d1); }, &emGroup, {}, {}},
        {"GainEMRangeSet", [](Camera& c) { return c.GainEMRangeSet(1); }, &emRange, {}, {}},
        {"GainEMRangeGet", [&](Camera& c) { return c.GainEMRangeGet(&i1); }, &emRange, {}, {}},
        {"GainEMRangeGetLimit", [&](Camera& c) { return c.GainEMRangeGetLimit(&i1); }, &emRange, {}, {}},
        {"GainEMRangeGetLabel", [&](Camera& c) { return c.GainEMRangeGetLabel(0, label, 32); }, &emRange, {}, {}},
        {"IntensifierRangeSet", [](Camera& c) { return c.IntensifierRangeSet(1); }, &intRange, {}, {}},
        {"IntensifierRangeGet", [&](Camera& c) { return c.IntensifierRangeGet(&i1); }, &intRange, {}, {}},
        {"IntensifierRangeGetLimit", [&](Camera& c) { return c.IntensifierRangeGetLimit(&i1); }, &intRange, {}, {}},
        {"IntensifierRangeGetLabel", [&](Camera& c) { return c.IntensifierRangeGetLabel(0, label, 32); }, &intRange,
         {}, {}},
        {"IntensifierRealSet", [](Camera& c) { return c.IntensifierRealSet(1.0); }, &intReal, {}, {}},
        {"IntensifierRealGet", [&](Camera& c) { return c.IntensifierRealGet(&d1); }, &intReal, {}, {}},
        {"IntensifierRealGetLimit", [&](Camera& c) { return c.IntensifierRealGetLimit(&d1, &d2, &d3); }, &intReal,
         {}, {}},
    };
    TestCamera camera;
    camera.CameraOpen();
    for (Row& row : rows) {
        // Without this a zero left by the row before would look like an output cleared by this
        // one.
        i1 = i2 = 7;
        d1 = d2 = d3 = 7;
        EXPECT_EQ(row.call(camera), STATUS_INVALID_OPERATION) << row.name;
        for (int* value : {&i1, &i2}) {
            const bool cleared = std::find(row.clearedInts.begin(), row.clearedInts.end(), value) != row.clearedInts.end();
            EXPECT_EQ(*value, cleared ? 0 : 7) << row.name;
        }
        for (double* value : {&d1, &d2, &d3}) {
            const bool cleared =
                std::find(row.clearedDoubles.begin(), row.clearedDoubles.end(), value) != row.clearedDoubles.end();
            EXPECT_EQ(*value, cleared ? 0.0 : 7.0) << row.name;
        }
        EXPECT_EQ(Text(camera, STATUS_INVALID_OPERATION), kInvalidOperation + *row.text) << row.name;
        // The first reading used up the detail, so the same code now gives the bare sentence. A
        // stale explanation must not stick to a later failure.
        EXPECT_EQ(Text(camera, STATUS_INVALID_OPERATION), kInvalidOperation) << row.name << ": shown twice";
    }
    EXPECT_STREQ(label, L"keep");

    // Asking for the type is allowed where using the gain is not: the queries succeed and report
    // 0. The 7 shows that they really write it.
    int type = 7;
    EXPECT_EQ(camera.GainGetType(&type), 0u);
    EXPECT_EQ(type, 0);
    type = 7;
    EXPECT_EQ(camera.GainEMGetType(&type), 0u);
    EXPECT_EQ(type, 0);
    type = 7;
    EXPECT_EQ(camera.IntensifierGetType(&type), 0u);
    EXPECT_EQ(type, 0);
}

// Refusals outside the gain families, in two groups: those that explain themselves with a text and
// those that return the code alone.
TEST(Camera, OtherBaseRefusals) {
    TestCamera camera;
    double value = 0;
    int count = 0;
    uint16_t frames[4];
    struct Row {
        const char* name;
        std::function<Status()> call;
        const wchar_t* text;
    } rows[] = {
        {"AcquisitionIntervalGet", [&] { return camera.AcquisitionIntervalGet(&value); },
         L"Cannot provide the information about the interval between images for the camera."},
        {"AcquisitionRead", [&] { return camera.AcquisitionRead(1, frames, &count); },
         L"The function ZYRAAcquisitionRead is not supported for the camera."},
        {"AcquisitionTimeAvailable", [&] { return camera.AcquisitionTimeAvailable(&count); },
         L"The function ZYRAAcquisitionTimeAvailable is not supported for the camera."},
        {"AcquisitionTimeGet", [&] { return camera.AcquisitionTimeGet(0, 1, &value, &count); },
         L"The function ZYRAAcquisitionTimeGet is not supported for the camera."},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.call(), STATUS_INVALID_OPERATION) << row.name;
        EXPECT_EQ(Text(camera, STATUS_INVALID_OPERATION), kInvalidOperation + row.text) << row.name;
    }

    // Refusals without a text of their own leave the detail message as it was.
    wchar_t text[16];
    // The lambda for AcquisitionPoll names Camera explicitly, which bypasses virtual dispatch and
    // reaches the base version even if the test camera overrides it.
    struct Bare {
        const char* name;
        std::function<Status()> call;
    } bare[] = {
        {"ModeGetCount", [&] { count = 7; return camera.ModeGetCount(&count); }},
        {"ModeGet", [&] { return camera.ModeGet(0, text, 16); }},
        {"ModeGetCurrent", [&] { return camera.ModeGetCurrent(&count); }},
        {"ModeSet", [&] { return camera.ModeSet(0); }},
        {"FrameRateGet", [&] { return camera.FrameRateGet(&value); }},
        {"AcquisitionPoll", [&] { return camera.Camera::AcquisitionPoll(); }},
    };
    for (const Bare& row : bare) {
        // Plants a message before each call; a refusal that set or cleared the detail would be
        // noticed by the comparison below.
        camera.Fail13(L"earlier");
        EXPECT_EQ(row.call(), STATUS_INVALID_OPERATION) << row.name;
        EXPECT_STREQ(camera.Message(), L"earlier") << row.name;
    }
    // The count is zeroed even though the call is refused, so a caller that loops up to it does
    // nothing.
    count = 7;
    camera.ModeGetCount(&count);
    EXPECT_EQ(count, 0);

    // Starts non-empty to show that the base writes an empty string instead of leaving the buffer
    // alone.
    wchar_t extra[8] = L"x";
    camera.ExtraTextGet(extra, 8);
    EXPECT_STREQ(extra, L"");
}

TEST(Camera, StatusTextAsksTheDeviceAndTheSettingsTable) {
    TestCamera camera;
    camera.CameraOpen();
    // 14 is the device's own text.
    EXPECT_EQ(Text(camera, STATUS_DEVICE_ERROR), L"device error 0");
    // 35 to 37 take the settings table's detail message.
    double temperature;
    bool locked, hardware;
    // This refusal is made on the settings table, not on the camera, so its explanation is kept in
    // the table. The assertion stops the test on another code, because the texts below depend on
    // this one.
    ASSERT_EQ(camera.SettingsGetTable()->TemperatureGet(&temperature, &locked, &hardware),
              STATUS_DRIVER_INVALID_OPERATION);
    EXPECT_EQ(Text(camera, STATUS_DRIVER_INVALID_OPERATION),
              kInvalidOperation + L"The temperature for the sensor cannot be controlled.");
    EXPECT_EQ(camera.Message()[0], L'\0');
    // Room for seven characters and the terminator. The table's message is still there after the
    // status text has shown it, unlike the camera's own detail, and it is cut to fit without an
    // error.
    wchar_t small[8];
    EXPECT_EQ(camera.DriverMessageGet(small, 8), 0u);
    EXPECT_STREQ(small, L"The tem");
}

TEST(Camera, ArchiveIsKeptWhileRunningAndReleasedOtherwise) {
    // Adds one to an outside counter when it is destroyed. The counter must outlive the archive,
    // which is why deleted is declared before the inner block.
    struct Counted : Archive {
        explicit Counted(int* deleted) : deleted_(deleted) {}
        ~Counted() override { ++*deleted_; }
        int* deleted_;
    };
    int deleted = 0;
    {
        // The block ends the camera's life before the last count, so that the release in its
        // destructor is included.
        TestCamera camera;
        EXPECT_EQ(camera.ArchiveClose(), 0u);  // no archive
        camera.ArchiveSet(new Counted(&deleted));
        camera.StateSet(CAMERA_RUNNING);
        // A running acquisition may still write to the archive, so closing is refused and the
        // archive stays attached and alive.
        EXPECT_EQ(camera.ArchiveClose(), STATUS_INVALID_OPERATION);
        EXPECT_EQ(Text(camera, STATUS_INVALID_OPERATION),
                  kInvalidOperation + L"The acquisition is still running, and the archive file cannot be closed.");
        EXPECT_EQ(deleted, 0);
        camera.StateSet(CAMERA_STOPPED);
        EXPECT_EQ(camera.AcquisitionEnd(), 0u);  // the base end closes the archive
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(camera.ArchiveGet(), nullptr);

        // A shared archive goes only with its last reference; the destructor drops one.
        auto* shared = new Counted(&deleted);
        // Follow the references: the test takes one here and ArchiveSet adds the camera's.
        // ArchiveClose drops the camera's, and the test's keeps the object alive, so the count
        // stays at 1. Setting it again gives the camera a new reference, Release gives up the
        // test's, and the camera's destructor drops the last, which brings the count to 2.
        shared->Retain();
        camera.ArchiveSet(shared);
        camera.StateSet(CAMERA_OPEN);
        camera.ArchiveClose();
        EXPECT_EQ(deleted, 1);
        camera.ArchiveSet(shared);
        Archive::Release(shared);
    }
    EXPECT_EQ(deleted, 2);
}

// The steps build on one another, so their order matters. RotateSet adds quarter turns modulo 4:
// from 0, -1 gives 3, then 6 gives 9 and so 1. INT_MIN is a multiple of 4 and changes nothing, but
// must not come out negative. The mirrors flip the mirror flag and turn rotation r into 1 - r for
// X and 3 - r for Y, modulo 4: from rotation 1, X gives 0 and Y gives 2. Either mirror applied
// twice restores the start.
TEST(Camera, OrientationOperations) {
    struct Step {
        const char* name;
        std::function<Status(Camera&)> call;
        int rotation, mirror;
    } steps[] = {
        {"RotateSet(-1)", [](Camera& c) { return c.RotateSet(-1); }, 3, 0},
        {"RotateSet(6)", [](Camera& c) { return c.RotateSet(6); }, 1, 0},
        {"RotateSet(INT_MIN)", [](Camera& c) { return c.RotateSet(INT32_MIN); }, 1, 0},
        {"RotateMirrorX", [](Camera& c) { return c.RotateMirrorX(); }, 0, 1},
        {"RotateMirrorX", [](Camera& c) { return c.RotateMirrorX(); }, 1, 0},
        {"RotateMirrorY", [](Camera& c) { return c.RotateMirrorY(); }, 2, 1},
        {"RotateMirrorY", [](Camera& c) { return c.RotateMirrorY(); }, 1, 0},
        {"RotateSet(2)", [](Camera& c) { return c.RotateSet(2); }, 3, 0},
        {"RotateMirrorX", [](Camera& c) { return c.RotateMirrorX(); }, 2, 1},
        {"RotateReset", [](Camera& c) { return c.RotateReset(); }, 0, 0},
        {"RotateMirrorY", [](Camera& c) { return c.RotateMirrorY(); }, 3, 1},
    };
    TestCamera camera;
    camera.CameraOpen();
    for (const Step& step : steps) {
        EXPECT_EQ(step.call(camera), 0u) << step.name;
        int mirror, rotation;
        camera.EffectiveOrientation(&mirror, &rotation);
        EXPECT_EQ(rotation, step.rotation) << step.name;
        EXPECT_EQ(mirror, step.mirror) << step.name;
    }

    // Orientation is fixed while an acquisition is locked.
    for (auto [state, code] : {std::pair{CAMERA_CLOSED, 4u}, {CAMERA_LOCKED, 5u}, {CAMERA_RUNNING, 7u}}) {
        // The refused steps include RotateReset. The orientation must remain 3 and 1, as the last
        // step of the first pass left it, so a check made after the change would be caught.
        camera.StateSet(state);
        for (const Step& step : steps) EXPECT_EQ(step.call(camera), code) << step.name << " in state " << state;
        int mirror, rotation;
        camera.EffectiveOrientation(&mirror, &rotation);
        EXPECT_EQ(rotation, 3);
        EXPECT_EQ(mirror, 1);
    }
}

// Covers all eight orientations. The sensor size is not square, so a missing or extra swap shows.
TEST(Camera, OrientedSizeSwapsTransposedLayouts) {
    TestCamera camera;
    camera.CameraOpen();
    for (int rotation = 0; rotation < 4; ++rotation) {
        for (int mirror = 0; mirror < 2; ++mirror) {
            camera.Orient(rotation, mirror);
            int x = 640, y = 480;
            camera.OrientedSize(&x, &y);
            // The mirror flag alone also exchanges the axes, so the two swaps cancel: rotation 1
            // without mirror gives 480 by 640, while rotation 1 with mirror sums to 2 and stays
            // 640 by 480.
            const bool transposed = (rotation + mirror) % 2 == 1;
            EXPECT_EQ(x, transposed ? 480 : 640) << rotation << "," << mirror;
            EXPECT_EQ(y, transposed ? 640 : 480) << rotation << "," << mirror;
        }
    }
}

TEST(Camera, ServiceIntervalMustBePositive) {
    TestCamera camera;
    EXPECT_EQ(camera.CameraServiceIntervalSet(0.0), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(Text(camera, STATUS_INVALID_PARAMETER),
              L"ZYRA: The parameter(s) specified is invalid. The service interval (0.000000s) is invalid. The value "
              L"should be greater than zero.");
    EXPECT_EQ(camera.CameraServiceIntervalSet(-2.5), STATUS_INVALID_PARAMETER);
    // NaN compares false with everything, so a test for "zero or less" would let it through; the
    // check has to ask for greater than zero.
    EXPECT_EQ(camera.CameraServiceIntervalSet(std::nan("")), STATUS_INVALID_PARAMETER);
    double interval = 0;
    camera.CameraServiceIntervalGet(&interval);
    // Three refusals later the default is still in place.
    EXPECT_DOUBLE_EQ(interval, 1.0);
    EXPECT_EQ(camera.CameraServiceIntervalSet(2.5), 0u);
    camera.CameraServiceIntervalGet(&interval);
    EXPECT_DOUBLE_EQ(interval, 2.5);
}

namespace {

// What the last message box said and how many were shown; the count reveals a box that appears
// twice or not at all.
struct Box {
    std::wstring text, caption;
    int shown = 0;
};

// context is the Box given along with the function when the sink was installed, so no global is
// needed.
void Capture(const wchar_t* text, const wchar_t* caption, uint32_t, void* context) {
    auto* box = static_cast<Box*>(context);
    box->text = text;
    box->caption = caption;
    ++box->shown;
}

// Installs the capture for one test and restores the default sink after it.
struct BoxCapture {
    Box box;
    BoxCapture() { platform::MessageBoxSinkSet(&Capture, &box); }
    // The destructor body runs before the members are destroyed, so the sink is gone before the
    // box it writes to.
    ~BoxCapture() { platform::MessageBoxSinkSet(nullptr, nullptr); }
};

}  // namespace

TEST(Camera, AffinityRefusalIsShownAndNeverFails) {
    platform::SeamGuard seams;
    // The system's own text for the number: "Invalid argument" on POSIX.
    wchar_t system[256];
    ASSERT_TRUE(platform::SystemErrorText(EINVAL, system, 256));
    // A number the system can describe gets that description in the text; 987654 has none and
    // takes the other wording. EINVAL appears as 22.
    struct Case {
        uint32_t error;
        std::wstring expected;
    } cases[] = {
        {EINVAL, L"ZYRA: a system error (22) occurred - " + std::wstring(system) +
                     L" Failed in setting thread affinity. ZYRA will continue."},
        {987654, L"ZYRA: a system error (987654) occurred and error when setting affinity. ZYRA will continue."},
    };
    for (const Case& c : cases) {
        // New for each case, so the count starts at zero and the default sink is back in between.
        BoxCapture capture;
        TestCamera camera(0x1);
        platform::FailCall(platform::SystemCall::ThreadAffinity, c.error);
        // The failure is shown to the user but not returned: affinity is a preference, and an
        // acquisition can go on without it.
        EXPECT_EQ(camera.ApplyThreadAffinity(), 0u);
        EXPECT_EQ(capture.box.shown, 1);
        EXPECT_EQ(capture.box.caption, L"ZYRA");
        EXPECT_EQ(capture.box.text, c.expected);
    }

    // Mask 0 leaves the thread alone; a mask the system accepts shows nothing.
    BoxCapture capture;
    // The failure is armed although the mask is 0. Had the camera asked the system at all, a box
    // would have been shown.
    platform::FailCall(platform::SystemCall::ThreadAffinity, EINVAL);
    EXPECT_EQ(TestCamera(0).ApplyThreadAffinity(), 0u);
    platform::FailNone();
    // The mask really takes effect here, so it is applied on a thread that ends at once; otherwise
    // the thread running the tests would stay bound to one processor.
    std::thread([] { EXPECT_EQ(TestCamera(0x1).ApplyThreadAffinity(), 0u); }).join();
    EXPECT_EQ(capture.box.shown, 0);
}

TEST(Camera, CallingThreadIsReportedOnlyWhileLocked) {
    TestCamera camera;
    camera.CameraOpen();
    char text[160] = "stale";
    // Before a lock there is no owner to differ from, so another thread passes too. The buffer is
    // emptied even then, so a caller may print it without looking at the result.
    std::thread([&] { EXPECT_TRUE(camera.CheckCallingThread(text, sizeof text)); }).join();
    EXPECT_STREQ(text, "");

    // Locking makes the calling thread the owner, and later checks compare against it.
    camera.LockAcquisition();
    EXPECT_EQ(camera.State(), CAMERA_LOCKED);
    EXPECT_EQ(camera.OwnerThread(), platform::CurrentThreadId());
    EXPECT_TRUE(camera.CheckCallingThread(text, sizeof text));
    uint32_t other = 0;
    std::thread([&] {
        // The id has to be taken inside the thread, as the expected text needs it. The join below
        // makes it readable here without further locking.
        other = platform::CurrentThreadId();
        EXPECT_FALSE(camera.CheckCallingThread(text, sizeof text));
    }).join();
    // The message prints the ids as signed numbers, so the casts are needed for an id above the
    // signed range to match.
    EXPECT_EQ(std::string(text), "The current calling thread (" + std::to_string(static_cast<int>(other)) +
                                     ") differs from the thread (" +
                                     std::to_string(static_cast<int>(camera.OwnerThread())) +
                                     ") which started the acquisition.\n");
    // Eight bytes take seven characters and the terminator; a long message is cut and never runs
    // past the buffer.
    char tiny[8];
    std::thread([&] { camera.CheckCallingThread(tiny, sizeof tiny); }).join();
    EXPECT_STREQ(tiny, "The cur");
}

TEST(Camera, CommonSettersKeepOldValuesOnRefusal) {
    TestCamera camera;
    camera.CameraOpen();
    // The values lie just outside either end of the 0 to 65535 seconds that the defaults announce.
    EXPECT_EQ(camera.ExposureTimeSet(70000.0), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera.ExposureTimeSet(-0.5), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera.ExposureTimeSet(0.5), 0u);
    double exposure = 0;
    camera.ExposureTimeGet(&exposure);
    EXPECT_DOUBLE_EQ(exposure, 0.5);

    // Half a degree below the minimum is refused, while 50.0 is exactly the maximum and accepted,
    // so the limits belong to the range.
    EXPECT_EQ(camera.TemperatureSetSetpoint(-125.5), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera.TemperatureSetSetpoint(50.0), 0u);

    EXPECT_EQ(camera.TriggerSet(3), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera.TriggerSet(2), 0u);
    int mode = 0;
    camera.TriggerGet(&mode);
    EXPECT_EQ(mode, 2);

    // Coordinates count from 0 and the end is included: column 4 is one past the last pixel, and
    // equal columns select a single one. The second call ends before it starts.
    EXPECT_EQ(camera.ROISet(1, 0, 4, 1), STATUS_INVALID_PARAMETER);  // beyond the 4-pixel sensor
    EXPECT_EQ(camera.ROISet(2, 1, 1, 1), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera.ROISet(1, 0, 1, 1), 0u);  // one pixel wide

    // A factor below 1 is refused, but the two directions need not be equal.
    EXPECT_EQ(camera.BinningSet(0, 1), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera.BinningSet(1, 2), 0u);
}

// The count is the service interval over the frame time, rounded up and at least 4. With 2
// seconds, 0.3 gives 6.67 and so 7, while 1.0 gives 2 and is raised to 4. A cap of 50 cuts 200
// down, and a cap of 0 means none. Zero and negative times fall back to 4, and the tiny time would
// overflow an int and stops at 1000000000.
TEST(Camera, DefaultTransientCount) {
    TestCamera camera;
    camera.CameraServiceIntervalSet(2.0);
    struct Case {
        double frameSeconds;
        int cap, expected;
    } cases[] = {
        {0.1, 0, 20}, {0.3, 0, 7}, {1.0, 0, 4}, {0.01, 50, 50}, {0.0, 0, 4}, {-1.0, 0, 4}, {1e-300, 0, 1000000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(camera.TransientCountForFrameTime(c.frameSeconds, c.cap), c.expected) << c.frameSeconds;
    // NaN must land on the minimum too; converting it to int would be undefined.
    EXPECT_EQ(camera.TransientCountForFrameTime(std::nan(""), 0), 4);
}

// Using a handle from a thread other than the one that locked the acquisition is allowed but
// leaves a line in the trace.
TEST(Camera, HandleRegistryTracesCallsFromAnotherThread) {
    TestCamera camera;
    camera.CameraOpen();
    HandleRegistry registry;
    std::FILE* trace = std::tmpfile();
    ASSERT_NE(trace, nullptr);
    registry.TraceStreamSet(trace);
    // The registry holds a pointer to a camera on the stack. Being declared later, it is destroyed
    // first.
    const int32_t handle = registry.AddCamera(&camera);
    camera.LockAcquisition();
    EXPECT_EQ(registry.TranslateCamera(handle), &camera);
    // The foreign thread still gets its camera. The join also ensures that its line is written
    // before the reading starts.
    std::thread([&] { EXPECT_EQ(registry.TranslateCamera(handle), &camera); }).join();
    // A stream that was written to must be repositioned before it is read.
    std::rewind(trace);
    std::string all;
    char line[256];
    while (std::fgets(line, sizeof line, trace)) all += line;
    EXPECT_NE(all.find("which started the acquisition."), std::string::npos);
    // The first and last finds coincide only if the phrase occurs once, so the owner's translation
    // added no line.
    EXPECT_EQ(all.find("which started"), all.rfind("which started")) << "only the foreign thread is reported";
    // Detached before the file is closed, so the registry is not left with a dead stream.
    registry.TraceStreamSet(nullptr);
    std::fclose(trace);
}
