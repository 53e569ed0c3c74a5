#include "camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "camera/Acquisition.h"
#include "camera/AcquisitionBuffered.h"
#include "camera/AcquisitionDeferred.h"
#include "camera/AcquisitionDirect.h"
#include "camera/Readout.h"
#include "core/GuardedBuffer.h"
#include "core/StatusText.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

namespace zyra {
namespace {

// Goes into the internal error texts together with a line number.
constexpr const wchar_t* kUnit = L"Source/Camera";

// One text for each form of gain, shared by the calls of that form. Each names the query that
// tells the caller which form to use instead.
constexpr const wchar_t* kGainGroupText =
    L"The camera does not support the discrete gain. Use ZYRAGainGetType to find out the gain type.";
constexpr const wchar_t* kGainRangeText =
    L"The camera does not support the gain of range type. Use ZYRAGainGetType to find out the gain type.";
constexpr const wchar_t* kGainRealText =
    L"The camera does not support the gain of real type. Use ZYRAGainGetType to find out the gain type.";
constexpr const wchar_t* kGainEMGroupText =
    L"The camera does not support the discrete EM gain. Use ZYRAGainEMGetType to find out the gain type.";
constexpr const wchar_t* kGainEMRangeText =
    L"The camera does not support the EM gain of range type. Use ZYRAGainEMGetType to find out the gain type.";
constexpr const wchar_t* kIntensifierRangeText =
    L"The camera does not support the intensifier gain of range type. Use ZYRAIntensifierGetType to find out the "
    L"gain type.";
constexpr const wchar_t* kIntensifierRealText =
    L"The camera does not support the intensifier gain of real type. Use ZYRAIntensifierGetType to find out the "
    L"gain type.";

// The camera's answers for the status codes that other objects explain.
class Explainer final : public StatusExplainer {
public:
    explicit Explainer(Camera& camera) : camera_(camera) {}
    void ExplainDeviceError(wchar_t* buffer, size_t capacity) override { camera_.DeviceErrorText(buffer, capacity); }
    void ExplainDriverMessage(wchar_t* buffer, size_t capacity) override {
        camera_.DriverMessageGet(buffer, capacity);
    }

private:
    Camera& camera_;
};

// Leaves an empty string where there is room for one; a null buffer or a capacity of 0 is left
// alone.
void EmptyText(wchar_t* text, size_t capacity) {
    if (text != nullptr && capacity > 0) text[0] = 0;
}

// State codes by state 0..4.
constexpr Status kRequireOpen[5] = {4, 0, 0, 0, 0};
// Only state 1 passes. A running camera answers 7, a locked or stopped one 5.
constexpr Status kRequireIdle[5] = {4, 0, 5, 7, 5};
// Passes the same state as kRequireIdle, but a running camera answers 5 here as well.
constexpr Status kRequireUnlocked[5] = {4, 0, 5, 5, 5};
// Passes both before the start and after the stop (states 2 and 4), but not while running.
constexpr Status kRequireLocked[5] = {4, 6, 0, 7, 0};
// Only state 3 passes; locked and stopped cameras both answer 8.
constexpr Status kRequireRunning[5] = {4, 6, 8, 0, 8};
// Continuous and focus frames are read while running, sequence and script
// frames once stopped.
constexpr Status kReadableStreaming[5] = {4, 6, 8, 0, 8};
// Only state 4 passes; a camera that is still running answers 7.
constexpr Status kReadableStopped[5] = {4, 6, 8, 7, 0};

}  // namespace

// The module pointer is only stored; the destructor does not delete it.
Camera::Camera(const ModuleResources* module, uint32_t affinityMask) : module_(module), affinityMask_(affinityMask) {}

Camera::~Camera() {
    // A thread still polling would run on a camera that is going away.
    StopPolling();
    // The acquisition goes before the readout, because it holds a pointer to the readout it does
    // not own.
    GainValuesRelease();
    if (acquisition_ != nullptr) acquisition_->Release();
    delete acquisition_;
    delete readout_;
}

// --- Identity and life cycle -----------------------------------------------------

Status Camera::CameraOpen() { return STATUS_NO_ERROR; }

Status Camera::ArchiveClose() {
    // Tested before the state, so that without an archive the call succeeds even while running.
    if (ArchiveGet() == nullptr) return STATUS_NO_ERROR;
    if (state_ == CAMERA_RUNNING) {
        return Refuse(STATUS_INVALID_OPERATION,
                      L"The acquisition is still running, and the archive file cannot be closed.");
    }
    return Device::ArchiveClose();
}

void Camera::ExtraTextGet(wchar_t* text, size_t capacity) { EmptyText(text, capacity); }

// Takes the message from the settings table. Without a table the text is empty and the call still
// succeeds.
Status Camera::DriverMessageGet(wchar_t* text, size_t capacity) {
    const SettingsCamera* table = SettingsGetTable();
    if (table == nullptr) {
        EmptyText(text, capacity);
        return STATUS_NO_ERROR;
    }
    return table->MessageGet(text, capacity);
}

Status Camera::CameraRefresh() { return STATUS_NO_ERROR; }

// --- Settings ------------------------------------------------------------------------

SettingsCamera* Camera::SettingsGetTable() { return &settings_; }

// --- Geometry ------------------------------------------------------------------------

bool Camera::ROIIsSettable() { return true; }

bool Camera::BinningIsSettable() { return true; }

bool Camera::BinningAvailable(int, int) { return true; }

// Asks for all three sensor parameters and passes on the depth alone. On a failure pixelDepth
// keeps the caller's value.
Status Camera::SensorGetPixelDepth(int* pixelDepth) {
    int width = 0;
    int height = 0;
    int depth = 0;
    const Status status = SensorGetParameters(&width, &height, &depth);
    if (status == STATUS_NO_ERROR) *pixelDepth = depth;
    return status;
}

// --- Gains -----------------------------------------------------------------------------

Status Camera::GainGetType(int* type) {
    *type = 0;
    // Type 0 comes with success, unlike the gain calls below, which refuse and send the caller to
    // this query.
    return STATUS_NO_ERROR;
}

Status Camera::GainGroupSet(int) { return Refuse(STATUS_INVALID_OPERATION, kGainGroupText); }

// The output is cleared before the refusal, so a caller that ignores the status reads 0.
Status Camera::GainGroupGet(int* index) {
    *index = 0;
    return Refuse(STATUS_INVALID_OPERATION, kGainGroupText);
}

Status Camera::GainGroupGetCount(int* count) {
    *count = 0;
    return Refuse(STATUS_INVALID_OPERATION, kGainGroupText);
}

Status Camera::GainGroupGetLabel(int, wchar_t*, size_t) { return Refuse(STATUS_INVALID_OPERATION, kGainGroupText); }

Status Camera::GainGroupGetValue(int, double* value) {
    *value = 0.0;
    return Refuse(STATUS_INVALID_OPERATION, kGainGroupText);
}

Status Camera::GainRangeSet(int) { return Refuse(STATUS_INVALID_OPERATION, kGainRangeText); }

Status Camera::GainRangeGet(int* value) {
    *value = 0;
    return Refuse(STATUS_INVALID_OPERATION, kGainRangeText);
}

Status Camera::GainRangeGetLimit(int* minimum, int* maximum) {
    *minimum = 0;
    *maximum = 0;
    return Refuse(STATUS_INVALID_OPERATION, kGainRangeText);
}

Status Camera::GainRangeGetLabel(int, wchar_t*, size_t) { return Refuse(STATUS_INVALID_OPERATION, kGainRangeText); }

Status Camera::GainRealSet(double) { return Refuse(STATUS_INVALID_OPERATION, kGainRealText); }

// Unlike the group and range getters above, this one leaves the caller's value untouched when it
// refuses.
Status Camera::GainRealGet(double*) { return Refuse(STATUS_INVALID_OPERATION, kGainRealText); }

Status Camera::GainRealGetLimit(double*, double*, double*) { return Refuse(STATUS_INVALID_OPERATION, kGainRealText); }

Status Camera::GainEMGetType(int* type) {
    *type = 0;
    // As with GainGetType, the query itself succeeds with type 0 while the EM gain calls refuse.
    return STATUS_NO_ERROR;
}

Status Camera::GainEMGroupSet(int) { return Refuse(STATUS_INVALID_OPERATION, kGainEMGroupText); }

// The EM getters leave their outputs as they were, so the caller must look at the status first.
Status Camera::GainEMGroupGet(int*) { return Refuse(STATUS_INVALID_OPERATION, kGainEMGroupText); }

Status Camera::GainEMGroupGetCount(int*) { return Refuse(STATUS_INVALID_OPERATION, kGainEMGroupText); }

Status Camera::GainEMGroupGetLabel(int, wchar_t*, size_t) {
    return Refuse(STATUS_INVALID_OPERATION, kGainEMGroupText);
}

Status Camera::GainEMGroupGetValue(int, double*) { return Refuse(STATUS_INVALID_OPERATION, kGainEMGroupText); }

Status Camera::GainEMRangeSet(int) { return Refuse(STATUS_INVALID_OPERATION, kGainEMRangeText); }

Status Camera::GainEMRangeGet(int*) { return Refuse(STATUS_INVALID_OPERATION, kGainEMRangeText); }

Status Camera::GainEMRangeGetLimit(int*) { return Refuse(STATUS_INVALID_OPERATION, kGainEMRangeText); }

Status Camera::GainEMRangeGetLabel(int, wchar_t*, size_t) {
    return Refuse(STATUS_INVALID_OPERATION, kGainEMRangeText);
}

Status Camera::IntensifierGetType(int* type) {
    *type = 0;
    // Succeeds with type 0, while the intensifier calls below refuse.
    return STATUS_NO_ERROR;
}

Status Camera::IntensifierRangeSet(int) { return Refuse(STATUS_INVALID_OPERATION, kIntensifierRangeText); }

// The output is not written here either, nor in the other intensifier getters below.
Status Camera::IntensifierRangeGet(int*) { return Refuse(STATUS_INVALID_OPERATION, kIntensifierRangeText); }

Status Camera::IntensifierRangeGetLimit(int*) { return Refuse(STATUS_INVALID_OPERATION, kIntensifierRangeText); }

Status Camera::IntensifierRangeGetLabel(int, wchar_t*, size_t) {
    return Refuse(STATUS_INVALID_OPERATION, kIntensifierRangeText);
}

Status Camera::IntensifierRealSet(double) { return Refuse(STATUS_INVALID_OPERATION, kIntensifierRealText); }

Status Camera::IntensifierRealGet(double*) { return Refuse(STATUS_INVALID_OPERATION, kIntensifierRealText); }

Status Camera::IntensifierRealGetLimit(double*, double*, double*) {
    return Refuse(STATUS_INVALID_OPERATION, kIntensifierRealText);
}

bool Camera::GainEMDisabled() { return false; }

// --- Trigger, shutter and modes ---------------------------------------------------------
// Unsupported without a text of their own: the detail message stays as it is.

Status Camera::ModeGetCount(int* count) {
    *count = 0;
    // The count is 0 although the call is refused, so a loop over the modes runs no turn.
    return STATUS_INVALID_OPERATION;
}

Status Camera::ModeGet(int, wchar_t*, size_t) { return STATUS_INVALID_OPERATION; }

Status Camera::ModeGetCurrent(int*) { return STATUS_INVALID_OPERATION; }

Status Camera::ModeSet(int) { return STATUS_INVALID_OPERATION; }

// --- Acquisition -----------------------------------------------------------------------

Status Camera::AcquisitionEnd() {
    // The answer is dropped: ending an acquisition succeeds even when the archive refuses to
    // close.
    ArchiveClose();
    return STATUS_NO_ERROR;
}

// Clears what the last poll found and restarts the counters. It leaves the state alone;
// AcquisitionMarkRunning is what sets the camera running. Without an acquisition object there is
// nothing to restart, and the call succeeds.
Status Camera::AcquisitionStart() {
    framesAvailable_ = 0;
    if (acquisition_ == nullptr) return STATUS_NO_ERROR;
    return acquisition_->Restart();
}

// CommonAcquisitionFramesAvailable polls through this name, so with this answer it fails and
// reports 0 frames. CommonAcquisitionPoll is the working version.
Status Camera::AcquisitionPoll() { return STATUS_INVALID_OPERATION; }

Status Camera::AcquisitionIntervalGet(double*) {
    return Refuse(STATUS_INVALID_OPERATION,
                  L"Cannot provide the information about the interval between images for the camera.");
}

Status Camera::AcquisitionRead(int, uint16_t*, int*) {
    return Refuse(STATUS_INVALID_OPERATION, L"The function ZYRAAcquisitionRead is not supported for the camera.");
}

Status Camera::AcquisitionTimeAvailable(int*) {
    return Refuse(STATUS_INVALID_OPERATION,
                  L"The function ZYRAAcquisitionTimeAvailable is not supported for the camera.");
}

Status Camera::AcquisitionTimeGet(int, int, double*, int*) {
    return Refuse(STATUS_INVALID_OPERATION, L"The function ZYRAAcquisitionTimeGet is not supported for the camera.");
}

int Camera::BufferGetDefaultCount() { return 0; }

// PollingLoop takes the answer as a byte offset into its ring, so 0 stands for the first slot and
// not for "no frame"; a negative number ends the thread.
int Camera::ReadoutWaitFrame() { return 0; }

Status Camera::FrameRateGet(double*) { return STATUS_INVALID_OPERATION; }

// --- Service -----------------------------------------------------------------------------

Status Camera::CameraServiceIntervalSet(double seconds) {
    // Written so that a NaN is refused too.
    if (!(seconds > 0.0)) {
        return Fail(STATUS_INVALID_PARAMETER,
                    L"The service interval (%.6fs) is invalid. The value should be greater than zero.", seconds);
    }
    // TransientCountForFrameTime divides this by the frame time, so a longer interval asks for a
    // larger ring.
    serviceInterval_ = seconds;
    return STATUS_NO_ERROR;
}

Status Camera::CameraServiceIntervalGet(double* seconds) {
    *seconds = serviceInterval_;
    return STATUS_NO_ERROR;
}

// --- State machine -------------------------------------------------------------------------

Status Camera::StateCheck(const Status (&codes)[5], int line) {
    // The state is the index into the table, so one outside 0 to 4 must be caught before the
    // lookup.
    if (state_ < CAMERA_CLOSED || state_ > CAMERA_STOPPED) {
        return Fail(STATUS_INTERNAL_ERROR, L"Camera state: %Id. File: %s, line: %Id.", static_cast<intptr_t>(state_),
                    kUnit, static_cast<intptr_t>(line));
    }
    // The table's code is returned bare: unlike the error above, it sets no detail message.
    return codes[state_];
}

// __LINE__ is expanded in each Require method rather than in StateCheck, so the internal error
// text tells which check met the bad state.
Status Camera::RequireOpen() { return StateCheck(kRequireOpen, __LINE__); }

Status Camera::RequireIdle() { return StateCheck(kRequireIdle, __LINE__); }

Status Camera::RequireUnlocked() { return StateCheck(kRequireUnlocked, __LINE__); }

Status Camera::RequireLocked() { return StateCheck(kRequireLocked, __LINE__); }

Status Camera::RequireRunning() { return StateCheck(kRequireRunning, __LINE__); }

Status Camera::RequireFramesReadable() {
    // The kind comes from the last AcquisitionPrepare. For a continuous or focus acquisition
    // frames are readable in state 3, for the other kinds in state 4.
    const bool streaming = acquisitionKind_ == ACQUISITION_CONTINUOUS || acquisitionKind_ == ACQUISITION_FOCUS;
    return StateCheck(streaming ? kReadableStreaming : kReadableStopped, __LINE__);
}

// Records the calling thread as the owner, which CheckCallingThread compares against for as long
// as the camera is locked, running or stopped.
void Camera::LockAcquisition() {
    state_ = CAMERA_LOCKED;
    ownerThread_ = platform::CurrentThreadId();
}

bool Camera::CheckCallingThread(char* text, size_t capacity) const {
    const uint32_t caller = platform::CurrentThreadId();
    // A closed or open camera has no acquisition, so the owner recorded for an earlier one does
    // not count and any thread passes.
    if (state_ == CAMERA_CLOSED || state_ == CAMERA_OPEN || caller == ownerThread_) {
        if (text != nullptr && capacity > 0) text[0] = 0;
        return true;
    }
    // The text is optional: without a buffer the answer is still false.
    if (text != nullptr && capacity > 0) {
        std::snprintf(text, capacity,
                      "The current calling thread (%d) differs from the thread (%d) which started the acquisition.\n",
                      static_cast<int>(caller), static_cast<int>(ownerThread_));
        text[capacity - 1] = 0;
    }
    return false;
}

// A failure here is shown in a message box but never stops the caller, since both ways out return
// success. A mask of 0 means the thread's affinity is left as it is.
Status Camera::ApplyThreadAffinity() {
    if (affinityMask_ == 0 || platform::CurrentThreadAffinitySet(affinityMask_)) return STATUS_NO_ERROR;
    // Fetched first, because the calls that build the text could replace the thread's last error.
    const uint32_t error = platform::LastErrorGet();
    wchar_t systemText[520];
    wchar_t text[1024];
    // The second wording serves when the system has no text for the error; the number is given
    // either way.
    if (platform::SystemErrorText(error, systemText, 520)) {
        platform::FormatWide(text, 1024,
                             L"ZYRA: a system error (%Id) occurred - %s Failed in setting thread affinity. ZYRA will "
                             L"continue.",
                             static_cast<intptr_t>(error), systemText);
    } else {
        platform::FormatWide(text, 1024,
                             L"ZYRA: a system error (%Id) occurred and error when setting affinity. ZYRA will continue.",
                             static_cast<intptr_t>(error));
    }
    platform::MessageBoxShow(text, L"ZYRA", platform::kMessageBoxOk);
    return STATUS_NO_ERROR;
}

// --- Orientation ---------------------------------------------------------------------------

void Camera::EffectiveOrientation(int* mirror, int* rotation) const {
    *mirror = mirror_;
    *rotation = rotation_;
}

// Width and height change places when rotation and mirror differ in their lowest bit. A quarter
// turn alone (1, 0) swaps them; the pair (1, 1), which RotateMirrorX makes from (0, 0), does not.
bool Camera::Transposed(int rotation, int mirror) { return ((rotation ^ mirror) & 1) != 0; }

// Uses the camera's current orientation. CommonAcquisitionGetSize uses the readout's instead.
void Camera::OrientedSize(int* x, int* y) const {
    if (Transposed(rotation_, mirror_)) std::swap(*x, *y);
}

// Flips the lowest bit of both fields, so rotation 0 and 1 change places, as do 2 and 3.
// Transposed gives the same answer before and after, and a second call restores the old
// orientation.
Status Camera::RotateMirrorX() {
    const Status status = RequireIdle();
    if (status != STATUS_NO_ERROR) return status;
    rotation_ ^= 1;
    mirror_ ^= 1;
    return STATUS_NO_ERROR;
}

Status Camera::RotateMirrorY() {
    const Status status = RequireIdle();
    if (status != STATUS_NO_ERROR) return status;
    // Exchanges 0 with 3 and 1 with 2, which is two quarter turns away from what RotateMirrorX
    // gives. The lowest bit still flips along with the mirror's, so the frame's width and height
    // stay in place.
    rotation_ = 3 - rotation_;
    mirror_ ^= 1;
    return STATUS_NO_ERROR;
}

Status Camera::RotateReset() {
    const Status status = RequireIdle();
    if (status != STATUS_NO_ERROR) return status;
    rotation_ = 0;
    mirror_ = 0;
    return STATUS_NO_ERROR;
}

// Turns on from the present rotation rather than setting it outright, and count may be negative.
// From rotation 1 a count of -6 gives 1 - 2 + 4 = 3.
Status Camera::RotateSet(int count) {
    const Status status = RequireIdle();
    if (status != STATUS_NO_ERROR) return status;
    // count % 4 first, so that no count overflows the sum.
    rotation_ = (rotation_ + count % 4 + 4) % 4;
    return STATUS_NO_ERROR;
}

// --- Status text ------------------------------------------------------------------------------

Status Camera::GetStatusText(Status code, wchar_t* buffer, size_t capacity) {
    // Code 2 takes a detail only from a refusal that gave one with it, never
    // one some other refusal left unread.
    if (code == STATUS_INSUFFICIENT_MEMORY && MessageStatus() != code) MessageClear();
    // Holds a reference to this camera and lives only for this call.
    Explainer explainer(*this);
    CameraStatusText(code, buffer, capacity, MessageBuffer(), explainer);
    return STATUS_NO_ERROR;
}

// --- Gain values ---------------------------------------------------------------------------------

Status Camera::GainValuesSet(const double* values, int count) {
    // The old values go first, so values must not point into the array held now. A count of 0 or
    // less just clears the table, and a failed allocation leaves it empty too.
    GainValuesRelease();
    if (count <= 0) return STATUS_NO_ERROR;
    double* copy = GuardedBuffer::AllocateArray<double>(static_cast<size_t>(count));
    if (copy == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    std::memcpy(copy, values, static_cast<size_t>(count) * sizeof(double));
    gainValues_ = copy;
    gainCount_ = count;
    return STATUS_NO_ERROR;
}

// The pointer and the count are reset together, so a repeated call finds nothing to free.
void Camera::GainValuesRelease() {
    if (gainValues_ != nullptr) GuardedBuffer::Release(gainValues_);
    gainValues_ = nullptr;
    gainCount_ = 0;
}

// --- Common implementations ---------------------------------------------------------------------

Status Camera::CommonTemperatureSetSetpoint(double setPoint) {
    // Both limits are allowed values. The test is negated as a whole so that a NaN, which fails
    // each comparison, is refused.
    if (!(setPoint >= setPointMinimum_ && setPoint <= setPointMaximum_)) return Refuse(STATUS_INVALID_PARAMETER, L"");
    setPoint_ = setPoint;
    return STATUS_NO_ERROR;
}

Status Camera::CommonTemperatureGetSetpoint(double* setPoint, double* minimum, double* maximum, bool* range) {
    *setPoint = setPoint_;
    *minimum = setPointMinimum_;
    *maximum = setPointMaximum_;
    *range = true;
    return STATUS_NO_ERROR;
}

// The four corners are stored only after the check has passed, so a refused region leaves the
// earlier one in force.
Status Camera::CommonROISet(int x1, int y1, int x2, int y2) {
    bool valid = false;
    const Status status = ROICheck(x1, y1, x2, y2, &valid);
    if (status != STATUS_NO_ERROR) return status;
    // A check may succeed as a call and still find the region invalid, so both answers are looked
    // at.
    if (!valid) return STATUS_INVALID_PARAMETER;
    roiX1_ = x1;
    roiY1_ = y1;
    roiX2_ = x2;
    roiY2_ = y2;
    return STATUS_NO_ERROR;
}

// Corners are inclusive and count from 0: on a sensor 1392 pixels wide, x2 may be 1391 but not
// 1392. A sensor width or height of 0 or less switches off the upper limit for that axis.
Status Camera::CommonROICheck(int x1, int y1, int x2, int y2, int sensorWidth, int sensorHeight, bool* valid) {
    *valid = x1 >= 0 && x2 >= x1 && y1 >= 0 && y2 >= y1 && (sensorWidth <= 0 || x2 < sensorWidth) &&
             (sensorHeight <= 0 || y2 < sensorHeight);
    return *valid ? STATUS_NO_ERROR : Refuse(STATUS_INVALID_PARAMETER, L"");
}

Status Camera::CommonBinningSet(int x, int y) {
    bool valid = false;
    // Both axes are checked before either is stored, so a bad y does not leave a new x behind.
    Status status = BinningXAvailable(x, &valid);
    if (status != STATUS_NO_ERROR) return status;
    if (!valid) return STATUS_INVALID_PARAMETER;
    status = BinningYAvailable(y, &valid);
    if (status != STATUS_NO_ERROR) return status;
    if (!valid) return STATUS_INVALID_PARAMETER;
    binningX_ = x;
    binningY_ = y;
    return STATUS_NO_ERROR;
}

Status Camera::CommonExposureTimeGet(double* seconds) {
    *seconds = exposureTime_;
    return STATUS_NO_ERROR;
}

Status Camera::CommonExposureTimeSet(double seconds) {
    // Written as a negated range so that a NaN is refused too.
    if (!(seconds >= exposureMinimum_ && seconds <= exposureMaximum_)) return STATUS_INVALID_PARAMETER;
    exposureTime_ = seconds;
    return STATUS_NO_ERROR;
}

Status Camera::CommonExposureTimeGetRange(double* minimum, double* maximum, double* resolution) {
    *minimum = exposureMinimum_;
    *maximum = exposureMaximum_;
    *resolution = exposureResolution_;
    return STATUS_NO_ERROR;
}

Status Camera::CommonTriggerSet(int mode) {
    // An unavailable mode is refused and the present one stays set.
    if (!TriggerModeAvailable(mode)) return STATUS_INVALID_PARAMETER;
    triggerMode_ = mode;
    return STATUS_NO_ERROR;
}

Status Camera::CommonTriggerGet(int* mode) {
    *mode = triggerMode_;
    return STATUS_NO_ERROR;
}

Status Camera::CommonShutterGet(int* mode) {
    *mode = shutterMode_;
    return STATUS_NO_ERROR;
}

// --- The acquisition pattern ----------------------------------------------------------------------

Status Camera::FrameGeometryFromROI(int bytesPerPixel) {
    // Rules out a division by zero below.
    if (binningX_ < 1 || binningY_ < 1 || bytesPerPixel < 1) {
        return Fail(STATUS_INVALID_PARAMETER, L"Binning: %Id x %Id, bytes per pixel: %Id.",
                    static_cast<intptr_t>(binningX_), static_cast<intptr_t>(binningY_),
                    static_cast<intptr_t>(bytesPerPixel));
    }
    // Both corners belong to the region, hence the + 1, and pixels that do not fill a whole bin
    // are dropped: columns 0 to 1392 at binning 2 give 1393 / 2 = 696. The 64-bit type keeps the
    // difference of two ints from overflowing.
    const int64_t width = (static_cast<int64_t>(roiX2_) - roiX1_ + 1) / binningX_;
    const int64_t height = (static_cast<int64_t>(roiY2_) - roiY1_ + 1) / binningY_;
    // Reached when the binning is larger than the region, as with 3 columns at binning 4, or when
    // the corners are reversed.
    if (width < 1 || height < 1) {
        return Fail(STATUS_INVALID_PARAMETER,
                    L"The binning (%Id x %Id) leaves no pixel of the region of interest (%Id, %Id, %Id, %Id).",
                    static_cast<intptr_t>(binningX_), static_cast<intptr_t>(binningY_),
                    static_cast<intptr_t>(roiX1_), static_cast<intptr_t>(roiY1_), static_cast<intptr_t>(roiX2_),
                    static_cast<intptr_t>(roiY2_));
    }
    const int64_t bytes = width * height * bytesPerPixel;
    // The frame size is kept in an int, so a larger one must be refused before the conversion.
    if (bytes > INT32_MAX) return STATUS_INSUFFICIENT_MEMORY;
    frameWidth_ = static_cast<int>(width);
    frameHeight_ = static_cast<int>(height);
    frameBytes_ = static_cast<int>(bytes);
    return STATUS_NO_ERROR;
}

Status Camera::RingTooLarge(Status status, int frames) {
    // A ring no buffer can hold was never asked of the system: the text says
    // how large it is rather than that the system ran out of memory.
    const uint64_t bytes = static_cast<uint64_t>(std::max(frames, 1)) * static_cast<uint64_t>(std::max(frameBytes_, 0));
    // Any other status, and a code 2 for a size that a buffer could have held, goes back
    // unchanged. Two int factors cannot overflow the 64-bit product.
    if (status != STATUS_INSUFFICIENT_MEMORY || bytes <= GuardedBuffer::kLargest) return status;
    return Fail(STATUS_INSUFFICIENT_MEMORY,
                L"%Id frames of %Id bytes need %.0f bytes, more than one frame buffer can hold (%.0f bytes).",
                static_cast<intptr_t>(frames), static_cast<intptr_t>(frameBytes_), static_cast<double>(bytes),
                static_cast<double>(GuardedBuffer::kLargest));
}

Status Camera::AcquisitionPrepare(int kind, int frames, Readout* readout, AcquisitionForm form, int capacity) {
    if (readout == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    Status status = RequireUnlocked();
    if (status == STATUS_NO_ERROR && (acquisition_ != nullptr || readout_ != nullptr)) {
        status = Fail(STATUS_INTERNAL_ERROR, L"Acquisition objects left over. File: %s, line: %Id.", kUnit,
                      static_cast<intptr_t>(__LINE__));
    }
    readout->RingStoreSet(&internalRings_);
    readout->CopyCrewSet(&copyCrew_);
    if (status == STATUS_NO_ERROR) status = readout->Allocate();
    if (status != STATUS_NO_ERROR) {
        delete readout;
        return RingTooLarge(status, frames);
    }
    const bool buffered =
        form == AcquisitionForm::Buffered || (form == AcquisitionForm::ByTransientCount && transientBufferCount_ != 0);
    Acquisition* acquisition = nullptr;
    if (form == AcquisitionForm::Deferred) {
        acquisition = new AcquisitionDeferred(readout, capacity);
    } else if (buffered) {
        // The ring's size in the refusal below is the one asked for.
        if (capacity <= 0) capacity = transientBufferCount_;
        acquisition = new AcquisitionBuffered(readout, capacity, &transientRings_);
    } else {
        acquisition = new AcquisitionDirect(readout);
    }
    status = acquisition != nullptr ? acquisition->Allocate() : STATUS_INSUFFICIENT_MEMORY;
    if (status != STATUS_NO_ERROR) {
        delete acquisition;
        delete readout;
        return RingTooLarge(status, std::max(frames, capacity));
    }
    // Threads are made here, before the start.
    copyCrew_.Prepare(readout->Width(), readout->Height());
    acquisitionKind_ = kind;
    framesRequested_ = frames;
    framesAvailable_ = 0;
    acquisition_ = acquisition;
    readout_ = readout;
    LockAcquisition();
    return STATUS_NO_ERROR;
}

// Estimates how many frames arrive in one service interval, to size a transient ring. An interval
// of 1 s and frames of 0.03 s give 33.3, rounded to 33. An unknown frame time (0 or less, or a
// NaN) gives the minimum of 4.
int Camera::TransientCountForFrameTime(double frameSeconds, int cap) const {
    constexpr int kMinimum = 4;
    double frames = frameSeconds > 0.0 ? serviceInterval_ / frameSeconds : 0.0;
    // Also catches a NaN; a huge ratio must not overflow the conversion.
    if (!(frames < 1e9)) frames = frameSeconds > 0.0 ? 1e9 : 0.0;
    int count = std::max(kMinimum, static_cast<int>(std::lround(frames)));
    // Applied after the minimum, so a cap below 4 wins; a cap of 0 or less means no cap.
    if (cap > 0) count = std::min(count, cap);
    return count;
}

// Sets the start that CommonAcquisitionGetFrames measures its elapsed time from. It does not check
// the state, so the caller has to.
void Camera::AcquisitionMarkRunning() {
    startTime_ = platform::TickCount();
    state_ = CAMERA_RUNNING;
}

// Keeps the result in framesAvailable_, where CommonAcquisitionFramesAvailable picks it up.
Status Camera::CommonAcquisitionPoll() {
    if (acquisition_ == nullptr) return STATUS_CAMERA_NOT_LOCKED;
    return acquisition_->Poll(&framesAvailable_);
}

Status Camera::CommonAcquisitionFramesAvailable(int* frames) {
    *frames = 0;
    const Status status = AcquisitionPoll();
    // On a failed poll the caller sees 0, whatever framesAvailable_ holds.
    if (status == STATUS_NO_ERROR) *frames = framesAvailable_;
    return status;
}

Status Camera::CommonAcquisitionGetFrames(int frames, uint16_t* destination, uint32_t* elapsed, int* copied) {
    *copied = 0;
    *elapsed = platform::TickCount() - startTime_;
    // By now elapsed is filled in: it is the time of this call since the start, not the time of a
    // frame, and it is set even when the camera turns out not to be locked.
    if (acquisition_ == nullptr) return STATUS_CAMERA_NOT_LOCKED;
    return acquisition_->Read(frames, destination, copied);
}

Status Camera::CommonAcquisitionGetSize(int* bytes, int* x, int* y) {
    if (readout_ == nullptr) return STATUS_CAMERA_NOT_LOCKED;
    // The readout's own geometry and orientation: exactly what it delivers.
    *x = readout_->Width();
    *y = readout_->Height();
    *bytes = static_cast<int>(readout_->FrameBytes());
    // The byte count stays the same, since a turned frame has the same number of pixels.
    if (Transposed(readout_->Rotation(), readout_->Mirror())) std::swap(*x, *y);
    return STATUS_NO_ERROR;
}

// Both pointers must return to null, or the next AcquisitionPrepare would answer that objects were
// left over. The state becomes open whatever it was before, and nothing is aborted here, so a
// running acquisition has to be stopped first.
void Camera::AcquisitionRelease() {
    if (acquisition_ != nullptr) acquisition_->Release();
    delete acquisition_;
    acquisition_ = nullptr;
    delete readout_;
    readout_ = nullptr;
    state_ = CAMERA_OPEN;
}

// Brings the camera from running, locked or stopped back to open, and does nothing in the other
// states. The answers of the abort and end calls are ignored so that the shutdown always goes
// through.
void Camera::AcquisitionShutdown() {
    if (RequireRunning() == STATUS_NO_ERROR) {
        AcquisitionAbort();
        // Set before the second check, which passes a stopped camera but not a running one. It
        // also lets ArchiveClose through, which refuses while running.
        state_ = CAMERA_STOPPED;
    }
    if (RequireLocked() == STATUS_NO_ERROR) {
        AcquisitionEnd();
        state_ = CAMERA_OPEN;
    }
}

// --- Polling thread ----------------------------------------------------------------------------------

Status Camera::StartPolling(int count) {
    // A finished or forgotten thread of an earlier run is joined first.
    StopPolling();
    // The ring is sized from the stored frame geometry, so that has to be set before polling
    // starts.
    if (count < 1 || frameBytes_ <= 0) return STATUS_INVALID_PARAMETER;
    const size_t frames = static_cast<size_t>(count);
    const size_t bytes = static_cast<size_t>(frameBytes_);
    if (frames > SIZE_MAX / bytes) return STATUS_INSUFFICIENT_MEMORY;
    // The event also marks that polling is set up: StopPolling does nothing without it. Each
    // failure below therefore closes it again.
    if (!pollingStop_.Create(true, false)) return STATUS_SYSTEM_ERROR;
    pollingRingCount_ = count;
    pollingRing_ = static_cast<unsigned char*>(GuardedBuffer::Allocate(frames * bytes));
    if (pollingRing_ == nullptr) {
        pollingStop_.Close();
        return STATUS_INSUFFICIENT_MEMORY;
    }
    // The sizes and counters must be in place before the thread starts, as PollingLoop reads the
    // sizes once at its beginning.
    pollingFrameBytes_ = bytes;
    pollingWriteCount_.store(0, std::memory_order_relaxed);
    pollingReadCount_.store(0, std::memory_order_relaxed);
    if (!pollingThread_.Start(&Camera::PollingLoop, this)) {
        // Kept across the cleanup, which could replace the error that the caller is to see. There
        // is no thread to join yet, so the ring and the event are freed directly.
        const uint32_t error = platform::LastErrorGet();
        GuardedBuffer::Release(pollingRing_);
        pollingRing_ = nullptr;
        pollingStop_.Close();
        platform::LastErrorSet(error);
        return STATUS_SYSTEM_ERROR;
    }
    if (!pollingThread_.PrioritySet(pollingPriority_)) {
        const uint32_t error = platform::LastErrorGet();
        // The thread is already running here and may be writing into the ring, so it has to be
        // stopped and joined, not just cleaned up after.
        StopPolling();
        platform::LastErrorSet(error);
        return STATUS_SYSTEM_ERROR;
    }
    return STATUS_NO_ERROR;
}

void Camera::StopPolling() {
    // Without an event there is no thread and no ring, so a repeated call returns at once.
    if (!pollingStop_.Valid()) return;
    pollingStop_.Set();
    // The ring may be freed only after this. The loop looks at the event between frames, so the
    // join lasts until a pending ReadoutWaitFrame returns.
    pollingThread_.Join();
    pollingStop_.Close();
    if (pollingRing_ != nullptr) GuardedBuffer::Release(pollingRing_);
    pollingRing_ = nullptr;
}

// Runs on the polling thread and copies one frame per turn from pollingSource_ into the ring.
// PollingCopy looks for frame n in slot n % count, so ReadoutWaitFrame has to give out the slots
// in that order.
void Camera::PollingLoop(void* raw) {
    auto* camera = static_cast<Camera*>(raw);
    // Fixed from StartPolling until the join in StopPolling.
    unsigned char* const ring = camera->pollingRing_;
    const size_t frameBytes = camera->pollingFrameBytes_;
    const size_t ringBytes = frameBytes * static_cast<size_t>(camera->pollingRingCount_);
    for (;;) {
        // The offset is in bytes: with 4 slots of 1000 bytes the last one allowed is 3000.
        const int offset = camera->ReadoutWaitFrame();
        if (offset < 0) break;
        // An offset outside the ring would write past it.
        if (static_cast<size_t>(offset) > ringBytes - frameBytes) {
            camera->PollingStatusSet(STATUS_INTERNAL_ERROR);
            break;
        }
        std::memcpy(ring + offset, camera->pollingSource_, frameBytes);
        // Published only now that the frame is complete in its slot.
        camera->pollingWriteCount_.fetch_add(1, std::memory_order_release);
        // A wait of 0 only looks at the event and does not hold up the next frame.
        if (camera->pollingStop_.Wait(0)) break;
    }
}

// Copies the oldest unread frames in order. Having nothing to read is a success with 0 copied;
// having fallen more than a full ring behind is an overrun, and the read count then stays where it
// was.
Status Camera::PollingCopy(int frames, void* destination, int* copied) {
    *copied = 0;
    if (pollingRing_ == nullptr || pollingRingCount_ < 1) return STATUS_INVALID_PARAMETER;
    const uint64_t count = static_cast<uint64_t>(pollingRingCount_);
    // The polling thread never touches this count, so the relaxed order is enough.
    const uint64_t read = pollingReadCount_.load(std::memory_order_relaxed);
    const uint64_t written = PollingWriteCount();
    if (written <= read || frames <= 0) return STATUS_NO_ERROR;
    if (written - read > count) return STATUS_DEVICE_OVERRUN;
    const uint64_t take = std::min<uint64_t>(static_cast<uint64_t>(frames), written - read);
    const uint64_t first = read % count;
    // Splits the copy at the ring's end: with 4 slots, 6 frames read and 9 written, a request for
    // 3 takes slots 2 and 3 first and then slot 0.
    const uint64_t head = std::min(take, count - first);
    auto* target = static_cast<unsigned char*>(destination);
    std::memcpy(target, pollingRing_ + first * pollingFrameBytes_, head * pollingFrameBytes_);
    if (take > head) std::memcpy(target + head * pollingFrameBytes_, pollingRing_, (take - head) * pollingFrameBytes_);
    // The thread may have lapped the ring while we copied.
    if (PollingWriteCount() - read > count) return STATUS_DEVICE_OVERRUN;
    // Moves on only after the second overrun check, so frames from a failed copy are not counted
    // as read.
    pollingReadCount_.store(read + take, std::memory_order_release);
    *copied = static_cast<int>(take);
    return STATUS_NO_ERROR;
}

}  // namespace zyra
