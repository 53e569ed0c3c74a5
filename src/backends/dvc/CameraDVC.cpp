/*
 * Drives one DVC camera through the vendor library's handle, from finding it by name to running
 * its acquisitions. Opening resets the camera and fills the settings table, and most later calls
 * go to that table, while a few ask the library directly. An acquisition goes through Lock, which
 * reads the frame size anew and builds the readout that receives the frames, then
 * AcquisitionStart, which starts the library's sequence. AcquisitionStop halts the library but
 * keeps the readout; AcquisitionEnd also releases it. Library calls that return 0 on failure are
 * turned into a device error.
 */
#include "backends/dvc/CameraDVC.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "backends/dvc/DialogCameraDVC.h"
#include "backends/dvc/FamilyDVC.h"
#include "backends/dvc/ReadoutDVC.h"
#include "backends/dvc/ReadoutDVCSequence.h"
#include "platform/Clock.h"
#include "platform/Text.h"

namespace zyra {
namespace {

constexpr const wchar_t* kNotAvailable = L"Not Available";

}  // namespace

CameraDVC::CameraDVC(const ModuleResources* module, DriverDVC* driver, const wchar_t* identifier)
    : FamilyCamera(module, 0, kFamilyDVC, driver) {
    // The name is copied, so the caller's string need not outlive the constructor. A null name
    // becomes the empty one, which CameraOpen resolves to a real name.
    platform::CopyWide(identifier_, kIdentifierCapacity, identifier != nullptr ? identifier : L"");
}

// CameraClose returns early for a camera already closed, so an explicit close before destruction
// does not close the handle or drop the driver reference twice.
CameraDVC::~CameraDVC() { CameraDVC::CameraClose(); }

SettingsCamera* CameraDVC::SettingsGetTable() { return &settings_; }

// ---------------------------------------------------------------- life cycle

Status CameraDVC::CameraOpen() {
    // No name opens the library's first camera, as CameraMatches takes it.
    const int count = driver_->CameraCountGet();
    // Starts at 0 only for an empty name with at least one camera present. Otherwise it is -1 and
    // the loop searches; with no cameras at all the loop never runs and the open fails below.
    int position = identifier_[0] == 0 && count > 0 ? 0 : -1;
    for (int i = 0; position < 0 && i < count; ++i) {
        wchar_t name[kIdentifierCapacity] = {};
        if (driver_->CameraNameByIndex(i, name, kIdentifierCapacity) && std::wcscmp(name, identifier_) == 0) {
            position = i;
        }
    }
    if (position < 0) return Fail(STATUS_OPEN_FAILED, L"No DVC camera is named %s.", identifier_);
    // The empty name is replaced by the real one, so that CameraMatches and CameraGetName work
    // with what was actually opened.
    if (identifier_[0] == 0) driver_->CameraNameByIndex(position, identifier_, kIdentifierCapacity);
    // The library numbers cameras from 1 while names are indexed from 0, so the camera at position
    // 0 is opened as 1.
    const dvc_handle handle = driver_->dvcOpenCamera(position + 1);
    if (handle == -1) return STATUS_OPEN_FAILED;
    // From here on the library holds an open camera, so each failing path must close the handle
    // itself. handle_ and the state are set only once everything has succeeded.
    if (driver_->dvcResetCamera(handle) == 0) {
        driver_->dvcCloseCamera(handle);
        return STATUS_DEVICE_ERROR;
    }
    const Status status = settings_.Fill(driver_, handle, identifier_);
    if (status != STATUS_NO_ERROR) {
        driver_->dvcCloseCamera(handle);
        return status;
    }
    handle_ = handle;
    StateSet(CAMERA_OPEN);
    return STATUS_NO_ERROR;
}

void CameraDVC::CameraClose() {
    // Runs before the state check and before the handle is closed, since a running acquisition
    // still uses the handle.
    AcquisitionShutdown();
    if (State() == CAMERA_CLOSED) return;
    driver_->dvcCloseCamera(handle_);
    platform::CopyWide(identifier_, kIdentifierCapacity, kNotAvailable);
    // Comes after the last use of driver_ in this method, because the reference given back here
    // may be what keeps the driver alive.
    driver_->ReferenceDecrement();
    StateSet(CAMERA_CLOSED);
}

bool CameraDVC::CameraMatches(int vendorIndex, const wchar_t* identifier) {
    // A closed camera matches nothing, whatever its name, as its identifier has been overwritten
    // by then.
    if (vendorIndex != Family().matchesIndex || State() == CAMERA_CLOSED) return false;
    wchar_t first[kIdentifierCapacity] = {};
    // An empty request means the library's first camera at this moment, so it matches only if that
    // is the camera opened here.
    if (identifier == nullptr || identifier[0] == 0) {
        if (!driver_->CameraNameByIndex(0, first, kIdentifierCapacity)) return false;
        identifier = first;
    }
    return std::wcscmp(identifier, identifier_) == 0;
}

void CameraDVC::CameraGetName(wchar_t* text, size_t capacity) {
    if (text == nullptr || capacity == 0) return;
    platform::FormatWide(text, capacity, L"%s,%s", Family().key, identifier_);
    text[capacity - 1] = 0;
}

// canceled 0 after OK, with the status of what OK applied.
Status CameraDVC::DialogCamera(int* canceled) {
    wchar_t detail[kDetailCapacity];
    const Status status = DialogCameraDVC::Show(settings_, Module(), canceled, detail, kDetailCapacity);
    // A detail text from the dialog becomes this camera's message, together with the status the
    // dialog returned; without one the status is passed on alone.
    if (detail[0] != 0) return Refuse(status, detail);
    return status;
}

Status CameraDVC::CameraRefresh() {
    // Binning and region change the size of a frame, so these three values are only as fresh as
    // the last refresh. Lock refreshes them before it builds a readout.
    frameWidth_ = driver_->dvcGetXDim(handle_);
    frameHeight_ = driver_->dvcGetYDim(handle_);
    frameBytes_ = driver_->dvcGetImageBytes(handle_);
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- settings

Status CameraDVC::AttributeSet(int attribute, const wchar_t* value) { return settings_.AttributeApply(attribute, value); }

Status CameraDVC::SettingsGet(wchar_t** document) { return settings_.DocumentGet(document); }

Status CameraDVC::SettingsApplyDefaults() {
    return Refuse(STATUS_INVALID_OPERATION, L"Do not support save DVC camera default settings.");
}

Status CameraDVC::SettingSet(const wchar_t*, const wchar_t*) {
    return Refuse(STATUS_INVALID_OPERATION, L"Use ZYRASetting... functions to access the setting.");
}

Status CameraDVC::SettingGet(const wchar_t*, wchar_t* value, size_t capacity) {
    // Emptied before the refusal, so a caller that ignores the status does not read old text.
    if (value != nullptr && capacity > 0) value[0] = 0;
    return Refuse(STATUS_INVALID_OPERATION, L"Use ZYRASetting... functions to access the setting.");
}

Status CameraDVC::TemperaturePowerOnCooling() { return settings_.TemperaturePowerOnCooling(); }
Status CameraDVC::TemperaturePowerOffCooling() { return settings_.TemperaturePowerOffCooling(); }
Status CameraDVC::TemperatureGet(double* temperature, bool* locked, bool* hardware) {
    return settings_.TemperatureGet(temperature, locked, hardware);
}
Status CameraDVC::TemperatureSetSetpoint(double setPoint) { return settings_.TemperatureSetSetpoint(setPoint); }

Status CameraDVC::TemperatureGetSetpoint(double* setPoint, double* minimum, double* maximum, bool* range) {
    if (range != nullptr) *range = false;
    // The set point is read first; if that fails, minimum and maximum are left unwritten and only
    // the range flag has been set.
    const Status status = settings_.TemperatureGetSetpoint(setPoint);
    if (status != STATUS_NO_ERROR) return status;
    return settings_.TemperatureGetRange(minimum, maximum);
}

// ---------------------------------------------------------------- geometry

Status CameraDVC::ROIClear() {
    int width = 0, height = 0;
    // Region corners are inclusive: a sensor of 1000 by 800 gives (0, 0) to (999, 799).
    settings_.SensorGetSize(&width, &height);
    // The table's region only: the library keeps what it has until the next ROISet.
    settings_.SettingsCamera::ROISet(0, 0, width - 1, height - 1);
    return STATUS_NO_ERROR;
}

Status CameraDVC::ROISet(int x1, int y1, int x2, int y2) { return settings_.ROISet(x1, y1, x2, y2); }

// Checks inclusive corners against the full sensor without changing anything. On a sensor 1000
// pixels wide x2 may be 999 but not 1000, and x1 equal to x2 is a valid region one pixel wide.
Status CameraDVC::ROICheck(int x1, int y1, int x2, int y2, bool* valid) {
    *valid = x1 >= 0 && x2 >= x1 && y1 >= 0 && y2 >= y1 && y2 < driver_->dvcGetCCDHeight(handle_) &&
             x2 < driver_->dvcGetCCDWidth(handle_);
    if (*valid) return STATUS_NO_ERROR;
    return Fail(STATUS_INVALID_PARAMETER, L"ROI [(%d, %d), (%d, %d)] is invalid.", x1, y1, x2, y2);
}

Status CameraDVC::BinningXAvailable(int binning, bool* valid) {
    *valid = settings_.BinningXAvailable(binning);
    return STATUS_NO_ERROR;
}

Status CameraDVC::BinningYAvailable(int binning, bool* valid) {
    *valid = settings_.BinningYAvailable(binning);
    return STATUS_NO_ERROR;
}

// The table sends the binning: once.
Status CameraDVC::BinningSet(int x, int y) { return settings_.BinningSet(x, y); }

Status CameraDVC::ROIGetCount(int* count) {
    *count = 1;
    return STATUS_NO_ERROR;
}

Status CameraDVC::SensorGetParameters(int* width, int* height, int* pixelDepth) {
    // pixelDepth receives the largest pixel value, not the number of bits: 12 bits give 4095 and
    // 16 give 65535. A bit count of 0 or less gives 0, and the check for more than 16 keeps the
    // shift within range.
    const int bits = driver_->dvcGetNBits(handle_);
    if (bits > 16) {
        return Fail(STATUS_INTERNAL_ERROR,
                    L"Bit depth returned by the driver is %d. ZYRA cannot support bitdepth over 16.", bits);
    }
    *pixelDepth = static_cast<int>((1u << std::max(bits, 0)) - 1);
    return settings_.SensorGetSize(width, height);
}

bool CameraDVC::BinningAvailable(int x, int y) { return settings_.BinningYAvailable(y) && settings_.BinningXAvailable(x); }

// ---------------------------------------------------------------- exposure and gains

Status CameraDVC::ExposureTimeGet(double* seconds) {
    *seconds = settings_.ExposureStored();
    return STATUS_NO_ERROR;
}

Status CameraDVC::ExposureTimeSet(double seconds) { return settings_.ExposureTimeSet(seconds); }

Status CameraDVC::ExposureTimeGetRange(double* minimum, double* maximum, double* resolution) {
    return settings_.ExposureGetRange(minimum, nullptr, maximum, resolution);
}

Status CameraDVC::GainGet(int index, wchar_t* name, size_t capacity) {
    return settings_.GainGroupGetLabel(index, name, capacity);
}
Status CameraDVC::GainSet(int index) { return settings_.GainGroupSet(index); }
Status CameraDVC::GainGetCount(int* count) {
    *count = 0;
    return STATUS_NO_ERROR;
}

Status CameraDVC::GainGetType(int* type) {
    *type = 0;
    // Only the status matters here, so both limits are passed as null. Without a gain range the
    // type stays 0 and the failing status goes to the caller.
    const Status status = settings_.GainGetRange(nullptr, nullptr);
    if (status == STATUS_NO_ERROR) *type = 4;
    return status;
}

Status CameraDVC::GainRealSet(double value) { return settings_.GainSet(value); }

Status CameraDVC::GainRealGet(double* value) {
    *value = settings_.GainRequested();
    return STATUS_NO_ERROR;
}

Status CameraDVC::GainRealGetLimit(double* minimum, double* maximum, double* resolution) {
    const Status status = settings_.GainGetRange(minimum, maximum);
    if (status != STATUS_NO_ERROR) return status;
    if (resolution != nullptr) *resolution = settings_.GainInterval();
    return STATUS_NO_ERROR;
}

Status CameraDVC::IntensifierGetType(int* type) {
    *type = settings_.IntensifierGetRange(nullptr, nullptr) == STATUS_NO_ERROR ? 3 : 0;
    // A camera without an intensifier is an ordinary answer of 0, so the message a failed range
    // query may have left is removed and the call succeeds.
    settings_.MessageClear();
    return STATUS_NO_ERROR;
}

Status CameraDVC::IntensifierRangeSet(int value) { return settings_.IntensifierSet(value); }

Status CameraDVC::IntensifierRangeGet(int* value) {
    double gain = 0.0;
    const Status status = settings_.IntensifierGetValue(&gain);
    // The fraction is cut off, so a gain of 2.9 is returned as 2. On failure the caller's value is
    // left as it was.
    if (status == STATUS_NO_ERROR) *value = static_cast<int>(gain);
    return status;
}

Status CameraDVC::IntensifierRangeGetLimit(int* maximum) {
    double low = 0.0, high = 0.0;
    const Status status = settings_.IntensifierGetRange(&low, &high);
    if (status == STATUS_NO_ERROR) *maximum = static_cast<int>(high);
    return status;
}

Status CameraDVC::IntensifierRangeGetLabel(int, wchar_t* text, size_t capacity) {
    if (text != nullptr && capacity > 0) text[0] = 0;
    double gain = 0.0;
    // The label is the current gain as a whole number; the value asked about is ignored. If the
    // gain cannot be read, the text stays empty.
    const Status status = settings_.IntensifierGet(&gain);
    if (status != STATUS_NO_ERROR) return status;
    if (text != nullptr && capacity > 0) platform::FormatWide(text, capacity, L"%d", static_cast<int>(gain));
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- trigger, shutter, modes

Status CameraDVC::TriggerSet(int mode) {
    int index = 0;
    // The table sets triggers by position, so the mode is looked up first. If the lookup fails,
    // the trigger stays as it was.
    const Status status = settings_.TriggerGetIndex(mode, &index);
    if (status != STATUS_NO_ERROR) return status;
    return settings_.TriggerSetIndex(index);
}

Status CameraDVC::TriggerGet(int* mode) { return settings_.TriggerGet(mode); }
bool CameraDVC::TriggerModeAvailable(int mode) { return settings_.TriggerModeIsListed(mode); }

Status CameraDVC::ShutterSet(int) { return Refuse(STATUS_INVALID_OPERATION, L"No shutter available on the camera."); }
Status CameraDVC::ShutterGet(int*) { return Refuse(STATUS_INVALID_OPERATION, L"No shutter available on the camera."); }
bool CameraDVC::ShutterModeAvailable(int) { return false; }
Status CameraDVC::ModeGetCurrent(int*) { return STATUS_INVALID_OPERATION; }
Status CameraDVC::ModeSet(int) { return STATUS_INVALID_OPERATION; }
Status CameraDVC::FrameRateGet(double*) { return STATUS_INVALID_OPERATION; }

// ---------------------------------------------------------------- acquisition

Status CameraDVC::Lock(int kind, int frames) {
    // Nothing reaches the library for a camera that cannot lock.
    Status status = RequireUnlocked();
    if (status != STATUS_NO_ERROR) return status;
    // Must come before the readout is built and the ring is counted, since both use the frame size
    // stored here.
    CameraRefresh();
    // The offset chosen through the settings goes to the library now.
    status = settings_.OffsetApply();
    if (status != STATUS_NO_ERROR) return status;
    int mirror = 0, rotation = 0;
    EffectiveOrientation(&mirror, &rotation);
    ReadoutDVC* readout = nullptr;
    if (kind == ACQUISITION_SEQUENCE) {
        // A sequence readout is given the exact number of frames, while the other two kinds get a
        // ring whose length follows the frame time.
        readout = new ReadoutDVCSequence(driver_, rotation, mirror, frameWidth_, frameHeight_, frameBytes_, handle_,
                                         frames);
    } else {
        const int ring = BufferGetDefaultCount();
        readout = kind == ACQUISITION_FOCUS
                      ? new ReadoutDVCLast(driver_, rotation, mirror, frameWidth_, frameHeight_, frameBytes_, ring,
                                           handle_)
                      : new ReadoutDVC(driver_, rotation, mirror, frameWidth_, frameHeight_, frameBytes_, ring,
                                       handle_);
    }
    const AcquisitionForm form = kind == ACQUISITION_FOCUS ? AcquisitionForm::Direct : AcquisitionForm::ByTransientCount;
    status = AcquisitionPrepare(kind, kind == ACQUISITION_SEQUENCE ? frames : 0, readout, form);
    return status;
}

Status CameraDVC::AcquisitionBeginSequence(int frames) {
    if (frames < 1) {
        return Fail(STATUS_INVALID_PARAMETER, L"The images to acquire is %d. It should be as least one image.",
                    frames);
    }
    return Lock(ACQUISITION_SEQUENCE, frames);
}

Status CameraDVC::AcquisitionBeginContinuous() { return Lock(ACQUISITION_CONTINUOUS, 0); }
Status CameraDVC::AcquisitionBeginFocus() { return Lock(ACQUISITION_FOCUS, 0); }

Status CameraDVC::AcquisitionBeginScripting(const wchar_t*) {
    return Refuse(STATUS_INVALID_OPERATION, L"Acquisition cannot be started by a script.");
}

Status CameraDVC::AcquisitionEnd() {
    // No frame may arrive once the readout is gone: the run ends first, and
    // the readout withdraws its callback as it goes.
    driver_->dvcStopSequence(handle_);
    Camera::AcquisitionEnd();
    AcquisitionRelease();
    return STATUS_NO_ERROR;
}

Status CameraDVC::AcquisitionStart() {
    Status status = Camera::AcquisitionStart();
    if (status != STATUS_NO_ERROR) return status;
    int trigger = 0;
    settings_.TriggerGet(&trigger);
    // Trigger 2 starts each frame externally and trigger 4 only the start of the run; other
    // values, including the initial 0, run on the internal trigger.
    const dvc_i32 mode = trigger == 2 ? DVC_START_EXTERNAL_FRAME : trigger == 4 ? DVC_START_EXTERNAL_START : DVC_START_INTERNAL;
    // Ends a run the library may still have going before a new one is requested.
    driver_->dvcStopSequence(handle_);
    // On failure the camera is not marked running, so AcquisitionPoll does not take the run as
    // finished later.
    if (driver_->dvcStartSequenceEx(handle_, framesRequested_, mode) == 0) return STATUS_DEVICE_ERROR;
    AcquisitionMarkRunning();
    return STATUS_NO_ERROR;
}

Status CameraDVC::AcquisitionStop() {
    driver_->dvcStopSequence(handle_);
    StateSet(CAMERA_STOPPED);
    return STATUS_NO_ERROR;
}

Status CameraDVC::AcquisitionAbort() { return AcquisitionStop(); }

Status CameraDVC::AcquisitionPoll() {
    const Status status = CommonAcquisitionPoll();
    // A sequence that has all its frames has ended in the library too.
    if (status == STATUS_NO_ERROR && State() == CAMERA_RUNNING && AcquisitionKindGet() == ACQUISITION_SEQUENCE &&
        FramesAvailable() >= framesRequested_) {
        // With 10 frames requested, the first poll that finds 10 available changes the state.
        // Continuous and focus runs stay running until they are stopped.
        StateSet(CAMERA_STOPPED);
    }
    return status;
}

int CameraDVC::BufferGetDefaultCount() {
    // The library reports milliseconds and the ring is sized in seconds. The longer of readout and
    // exposure counts as the frame time: 80 ms and 50 ms give 0.08.
    const double read = driver_->dvcGetTimeToReadImage(handle_) * 0.001;
    const double expose = driver_->dvcGetExposeMsec(handle_) * 0.001;
    // Before the first refresh the frame size may still be 0; 1 avoids a division by zero.
    const size_t frame = frameBytes_ > 0 ? static_cast<size_t>(frameBytes_) : 1;
    // Frames of 2 MiB allow at most 128 in the ring. The floor of 4 outweighs the byte limit for
    // frames over 64 MiB, and the ceiling of 65536 takes effect for frames under 4096 bytes.
    const int cap = static_cast<int>(std::clamp<size_t>(kRingBytesMaximum / frame, 4, 65536));
    return TransientCountForFrameTime(std::max(read, expose), cap);
}

Status CameraDVC::CameraServiceGet(wchar_t* text, size_t capacity) {
    if (text != nullptr && capacity > 0) text[0] = 0;
    return STATUS_NO_ERROR;
}

}  // namespace zyra
