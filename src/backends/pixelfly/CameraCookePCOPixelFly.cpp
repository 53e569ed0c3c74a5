/*
 * Drives a PixelFly board through its driver library behind the common camera interface. The
 * setters for exposure, gain, binning and trigger check and store values; Begin turns them into
 * one SETMODE call, allocates mapped driver buffers and locks the acquisition. AcquisitionStart
 * queues the buffers, AcquisitionFramesAvailable polls their status and advances polled_, and
 * AcquisitionGetFrames copies out frames between handedOut_ and polled_. A read therefore finds
 * nothing new until AcquisitionFramesAvailable has run. AcquisitionEnd stops a running camera and
 * frees the buffers.
 */
#include "backends/pixelfly/CameraCookePCOPixelFly.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backends/pixelfly/DialogCameraCookePCOPixelFly.h"
#include "backends/pixelfly/FamilyPixelFly.h"
#include "camera/SettingTags.h"
#include "core/GuardedBuffer.h"
#include "platform/Clock.h"
#include "platform/Text.h"

namespace zyra {
namespace {

// Indexed by gainIndex_; the value found there is what Begin passes to SETMODE, and
// GainGroupGetLabel knows names for just these two values.
constexpr double kGainValues[] = {0.0, 1.0};
constexpr const wchar_t* kNotAvailable = L"Not Available";

// Copies the bytes because the offset in the block need not be aligned for a 32-bit read. The
// caller must keep offset + 4 within the block.
uint32_t WordAt(const unsigned char* block, size_t offset) {
    uint32_t word = 0;
    std::memcpy(&word, block + offset, sizeof word);
    return word;
}

}  // namespace

CameraCookePCOPixelFly::CameraCookePCOPixelFly(const ModuleResources* module, DriverCookePCOPixelFly* driver,
                                               const wchar_t* identifier)
    : FamilyCamera(module, 0, kFamilyCookePCOPixelFly, driver) {
    platform::CopyWide(identifier_, kIdentifierCapacity, identifier != nullptr ? identifier : L"");
    exposureMinimum_ = 0.001;
    exposureMaximum_ = 65.0;
    exposureResolution_ = 0.001;
}

// The qualified name makes plain that this class's own CameraClose runs, as virtual dispatch in a
// destructor would not reach a derived override.
CameraCookePCOPixelFly::~CameraCookePCOPixelFly() { CameraCookePCOPixelFly::CameraClose(); }

// ---------------------------------------------------------------- identity and life cycle

Status CameraCookePCOPixelFly::BoardParametersRead() {
    // PIXELFLY_WRONG_PARAMETER is accepted like PIXELFLY_OK; any other code becomes a device
    // error. The result stays in boardParameters_, where CameraOpen reads the features and
    // AcquisitionStart the mode word.
    const pixelfly_i32 code = driver_->GETBOARDPAR(handle_, boardParameters_, PIXELFLY_BOARD_BLOCK_SIZE);
    return code == PIXELFLY_OK || code == PIXELFLY_WRONG_PARAMETER ? STATUS_NO_ERROR : STATUS_DEVICE_ERROR;
}

// Opening an open camera succeeds without touching the board. The members describing the sensor
// are filled in after the last call that can fail, and the state changes to CAMERA_OPEN at the
// very end, so a failed open leaves the camera closed.
Status CameraCookePCOPixelFly::CameraOpen() {
    if (State() != CAMERA_CLOSED) return STATUS_NO_ERROR;
    int board = 0;
    // An identifier with no characters selects board 0; otherwise it has to parse as the board
    // number.
    if (identifier_[0] != 0 && !TagValue::ParseInteger(identifier_, &board, TagValue::Rest::Nothing)) {
        return Fail(STATUS_OPEN_FAILED, L"\"%s\" does not name a PixelFly board.", identifier_);
    }
    pixelfly_handle handle = 0;
    if (driver_->INITBOARD(board, &handle) != PIXELFLY_OK) return STATUS_DEVICE_ERROR;
    handle_ = handle;
    // From here every failure gives the board back.
    Status status = BoardParametersRead();
    if (status == STATUS_NO_ERROR) status = GainValuesSet(kGainValues, 2);
    pixelfly_i32 sensorWidth = 0, sensorHeight = 0, width = 0, height = 0, bits = 0;
    if (status == STATUS_NO_ERROR) {
        status = Library(driver_->GETSIZES(handle_, &sensorWidth, &sensorHeight, &width, &height, &bits));
    }
    if (status != STATUS_NO_ERROR) {
        // CameraClose does nothing to the board while the state is CAMERA_CLOSED, so the handle
        // and the gain values have to be given back here.
        driver_->CLOSEBOARD(handle_);
        handle_ = 0;
        GainValuesRelease();
        return status;
    }
    // Starts in video mode, which also sets the exposure limits and puts the exposure time at
    // 0.001 s.
    ExposureModeSet(0);
    // Bit 0 of the features byte reports the double shutter; Begin uses it only together with
    // doubleShutterOn_ and a sequence of one frame.
    doubleShutterAvailable_ = (boardParameters_[PIXELFLY_BOARD_FEATURES_OFFSET] & 1) != 0;
    // Decides whether BinningYAvailable offers a vertical binning of 4: a class of 15 allows it,
    // 16 does not.
    verticalBinning4_ = WordAt(boardParameters_, PIXELFLY_BOARD_CCD_CLASS_OFFSET) < 16;
    gainIndex_ = 0;
    sensorWidth_ = sensorWidth;
    sensorHeight_ = sensorHeight;
    bitDepth_ = bits;
    StateSet(CAMERA_OPEN);
    return STATUS_NO_ERROR;
}

// The acquisition and its buffers go first, because unmapping and freeing them needs a valid
// handle_. On a camera that is already closed the state check keeps the board, the driver
// reference and the gain values from being released twice, which matters as the destructor calls
// this too.
void CameraCookePCOPixelFly::CameraClose() {
    AcquisitionShutdown();
    BufferFree();
    if (State() == CAMERA_CLOSED) return;
    platform::CopyWide(identifier_, kIdentifierCapacity, kNotAvailable);
    driver_->CLOSEBOARD(handle_);
    handle_ = 0;
    driver_->ReferenceDecrement();
    GainValuesRelease();
    StateSet(CAMERA_CLOSED);
}

// A closed camera matches nothing. A null identifier matches any open camera of this vendor index;
// otherwise the comparison is exact, including case.
bool CameraCookePCOPixelFly::CameraMatches(int vendorIndex, const wchar_t* identifier) {
    if (vendorIndex != Family().matchesIndex || State() == CAMERA_CLOSED) return false;
    return identifier == nullptr || std::wcscmp(identifier, identifier_) == 0;
}

void CameraCookePCOPixelFly::CameraGetName(wchar_t* text, size_t capacity) {
    platform::CopyWide(text, capacity, identifier_);
}

Status CameraCookePCOPixelFly::DialogCamera(int* canceled) {
    wchar_t detail[kDetailCapacity];
    const Status status = DialogCameraCookePCOPixelFly::Show(*this, canceled, detail, kDetailCapacity);
    return status == STATUS_NO_ERROR ? status : Refuse(status, detail);
}

Status CameraCookePCOPixelFly::CameraServiceGet(wchar_t* text, size_t capacity) {
    if (text != nullptr && capacity > 0) text[0] = 0;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOPixelFly::SettingsApplyDefaults() {
    return Refuse(STATUS_INVALID_OPERATION, L"The PixelFly camera has no default settings to apply.");
}

// ---------------------------------------------------------------- temperature

Status CameraCookePCOPixelFly::TemperatureGet(double* temperature, bool* locked, bool* hardware) {
    pixelfly_i32 celsius = 0;
    if (driver_->READTEMPERATURE(handle_, &celsius) != PIXELFLY_OK) return STATUS_DEVICE_ERROR;
    *temperature = celsius;
    // The set point just follows the last reading, since the calls that would set one are refused.
    setPoint_ = celsius;
    *locked = false;
    *hardware = true;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOPixelFly::TemperatureSetSetpoint(double) {
    return Refuse(STATUS_INVALID_OPERATION, L"The PixelFly camera has no temperature control.");
}

Status CameraCookePCOPixelFly::TemperatureGetSetpoint(double*, double*, double*, bool*) {
    return Refuse(STATUS_INVALID_OPERATION, L"The PixelFly camera has no temperature control.");
}

Status CameraCookePCOPixelFly::TemperaturePowerOnCooling() {
    return Refuse(STATUS_INVALID_OPERATION, L"The PixelFly camera has no temperature control.");
}

Status CameraCookePCOPixelFly::TemperaturePowerOffCooling() { return TemperaturePowerOnCooling(); }

// ---------------------------------------------------------------- geometry

Status CameraCookePCOPixelFly::ROIClear() { return STATUS_NO_ERROR; }

// Used by ROICheck as well, so that checking a region and setting it give the same refusal.
Status CameraCookePCOPixelFly::ROISet(int, int, int, int) {
    return Refuse(STATUS_INVALID_OPERATION, L"The PixelFly camera reads its whole sensor.");
}

Status CameraCookePCOPixelFly::ROICheck(int, int, int, int, bool* valid) {
    *valid = false;
    return ROISet(0, 0, 0, 0);
}

Status CameraCookePCOPixelFly::ROIGetCount(int* count) {
    *count = 1;
    return STATUS_NO_ERROR;
}

bool CameraCookePCOPixelFly::ROIIsSettable() { return false; }

// Horizontal binning stops at 2 whatever the sensor; the factor 4 exists for the vertical
// direction alone.
Status CameraCookePCOPixelFly::BinningXAvailable(int binning, bool* valid) {
    *valid = binning == 1 || binning == 2;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOPixelFly::BinningYAvailable(int binning, bool* valid) {
    *valid = binning == 1 || binning == 2 || (binning == 4 && verticalBinning4_);
    return STATUS_NO_ERROR;
}

// Both factors are checked before either is stored, so a refused pair such as 4 by 1 leaves the
// previous binning in force. The hardware sees the new values at the next Begin.
Status CameraCookePCOPixelFly::BinningSet(int x, int y) {
    bool valid = false;
    BinningYAvailable(y, &valid);
    if (!valid) return Fail(STATUS_INVALID_PARAMETER, L"Y binning value %d is not valid.", y);
    BinningXAvailable(x, &valid);
    if (!valid) return Fail(STATUS_INVALID_PARAMETER, L"X binning value %d is not valid.", x);
    binningX_ = x;
    binningY_ = y;
    return STATUS_NO_ERROR;
}

// The depth is returned as the largest pixel value, not as a bit count: 12 bits give (1 << 12) - 1
// = 4095. Bit counts outside 1 to 30 give 0, which keeps the shift within a signed int.
Status CameraCookePCOPixelFly::SensorGetParameters(int* width, int* height, int* pixelDepth) {
    pixelfly_i32 sensorWidth = 0, sensorHeight = 0, imageWidth = 0, imageHeight = 0, bits = 0;
    if (driver_->GETSIZES(handle_, &sensorWidth, &sensorHeight, &imageWidth, &imageHeight, &bits) != PIXELFLY_OK) {
        return STATUS_DEVICE_ERROR;
    }
    *width = sensorWidth;
    *height = sensorHeight;
    *pixelDepth = bits > 0 && bits < 31 ? (1 << bits) - 1 : 0;
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- exposure and gain

Status CameraCookePCOPixelFly::ExposureTimeSet(double seconds) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // The limits are those of the current exposure mode, so the mode has to be set before the
    // time.
    if (!(seconds >= exposureMinimum_ && seconds <= exposureMaximum_)) {
        return Fail(STATUS_INVALID_PARAMETER, L"Exposure value %.6f is outside of the valid range.", seconds);
    }
    exposureTime_ = seconds;
    return STATUS_NO_ERROR;
}

// Mode 0 is video, with times in milliseconds up to 65 s; mode 1 is async, in microseconds up to
// 65535. Each switch resets the exposure time to the new minimum, because the old one may lie
// outside the new range: 2 s is valid in video but not in async. An unknown mode changes nothing.
// The trigger mode is kept, so it may no longer suit the exposure mode, and Begin then refuses to
// start.
Status CameraCookePCOPixelFly::ExposureModeSet(int mode) {
    switch (mode) {
        case 0:
            exposureMaximum_ = 65.0;
            exposureResolution_ = 0.001;
            exposureMinimum_ = exposureTime_ = 0.001;
            break;
        case 1:
            exposureMaximum_ = 0.065535;
            exposureResolution_ = 1e-6;
            exposureMinimum_ = exposureTime_ = 5e-6;
            break;
        default:
            return Fail(STATUS_INVALID_PARAMETER,
                        L"Invalid exposure mode (%d). Exposure mode should be either 0 for video or 1 for async.", mode);
    }
    exposureMode_ = mode;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOPixelFly::GainGetType(int* type) {
    *type = 2;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOPixelFly::GainGroupGetCount(int* count) {
    *count = GainCount();
    return STATUS_NO_ERROR;
}

Status CameraCookePCOPixelFly::GainGroupGet(int* index) {
    *index = gainIndex_;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOPixelFly::GainGroupSet(int index) {
    if (index < 0 || index >= GainCount()) {
        return Fail(STATUS_INVALID_PARAMETER, L"Requested gain %d is outside the range [0, %d).", index, GainCount());
    }
    gainIndex_ = index;
    return STATUS_NO_ERROR;
}

// The label comes from the gain's value, not from its index, so a value added to kGainValues needs
// a label here or it ends in the internal error.
Status CameraCookePCOPixelFly::GainGroupGetLabel(int index, wchar_t* text, size_t capacity) {
    if (index < 0 || index >= GainCount()) {
        return Fail(STATUS_INVALID_PARAMETER, L"Requested gain %d is outside the range [0, %d).", index, GainCount());
    }
    const int value = static_cast<int>(GainValues()[index]);
    if (value != 0 && value != 1) {
        return Fail(STATUS_INTERNAL_ERROR, L"Gain (%d) with value (%d) unsupported. File: %d, line: %d.", index, value,
                    0, __LINE__);
    }
    platform::CopyWide(text, capacity, value == 0 ? L"Low" : L"High");
    return STATUS_NO_ERROR;
}

// Gives the position counted from 1, so index 0 reads as 1 and index 1 as 2; these are not the
// values of kGainValues that go to the driver.
Status CameraCookePCOPixelFly::GainGroupGetValue(int index, double* value) {
    if (index < 0 || index >= GainCount()) return Refuse(STATUS_INVALID_OPERATION, L"No such gain.");
    *value = index + 1;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOPixelFly::GainGet(int index, wchar_t* name, size_t capacity) {
    return GainGroupGetLabel(index, name, capacity);
}

// Single gains and gain groups share one index here, so the GainGet and GainSet calls forward to
// the group versions and keep their range checks.
Status CameraCookePCOPixelFly::GainSet(int index) { return GainGroupSet(index); }

Status CameraCookePCOPixelFly::GainGetCount(int* count) { return GainGroupGetCount(count); }

// ---------------------------------------------------------------- trigger and shutter

bool CameraCookePCOPixelFly::TriggerModeAvailable(int mode) {
    // Mode 0 is the software trigger and works in both exposure modes. The hardware trigger is
    // mode 2 in async and mode 3 in video. Begin accepts the same pairs, so the two have to change
    // together.
    return mode == 0 || (mode == 2 && exposureMode_ == 1) || (mode == 3 && exposureMode_ == 0);
}

Status CameraCookePCOPixelFly::TriggerSet(int mode) {
    if (!TriggerModeAvailable(mode)) {
        return Fail(STATUS_INVALID_PARAMETER,
                    L"Requested trigger mode %d is invalid. Use ZYRATriggerModeAvailable to query possible trigger "
                    L"mode.",
                    mode);
    }
    triggerMode_ = mode;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOPixelFly::ShutterSet(int) {
    return Refuse(STATUS_INVALID_OPERATION, L"The PixelFly camera has no shutter control.");
}

Status CameraCookePCOPixelFly::ShutterGet(int*) {
    return Refuse(STATUS_INVALID_OPERATION, L"The PixelFly camera has no shutter control.");
}

bool CameraCookePCOPixelFly::ShutterModeAvailable(int) { return false; }

// ---------------------------------------------------------------- acquisition

Status CameraCookePCOPixelFly::Begin(int kind, int frames) {
    // Programs the board for one acquisition and prepares its buffers. The lock is taken last, so
    // a failure on the way leaves the acquisition unlocked and Begin can be called again.
    if (const Status status = RequireUnlocked(); status != STATUS_NO_ERROR) return status;
    if (kind == ACQUISITION_SEQUENCE && frames <= 0) {
        return Fail(STATUS_INVALID_PARAMETER, L"The frames %d to acquire is invalid.", frames);
    }
    // Continuous and focus acquisitions count as 0 frames, which keeps the double shutter to
    // sequences of exactly one.
    const int f = kind == ACQUISITION_SEQUENCE ? frames : 0;
    const bool doubleShutter = doubleShutterAvailable_ && doubleShutterOn_ && f == 1;
    int mode = 0;
    int value = 0;
    // The exposure goes to the driver as an integer whose unit depends on the mode: microseconds
    // in async, milliseconds in video. An exposure of 0.25 s in video becomes 250.
    if (exposureMode_ == 1 && (triggerMode_ == 0 || triggerMode_ == 2)) {
        mode = triggerMode_ == 0 ? (doubleShutter ? PIXELFLY_MODE_DOUBLE_SOFTWARE : PIXELFLY_MODE_ASYNC_SOFTWARE)
                                 : (doubleShutter ? PIXELFLY_MODE_DOUBLE_HARDWARE : PIXELFLY_MODE_ASYNC_HARDWARE);
        value = static_cast<int>(exposureTime_ * 1e6);
    } else if (exposureMode_ == 0 && (triggerMode_ == 0 || triggerMode_ == 3)) {
        mode = triggerMode_ == 0 ? PIXELFLY_MODE_VIDEO_SOFTWARE : PIXELFLY_MODE_VIDEO_HARDWARE;
        value = static_cast<int>(exposureTime_ * 1000);
    } else {
        // Reached when the exposure mode was changed after the trigger was chosen, for example
        // trigger 3 set in video and then a switch to async.
        return Fail(STATUS_INTERNAL_ERROR, L"Trigger mode (%d) is not supported under the condition. File: %d, line: %d.",
                    triggerMode_, 0, __LINE__);
    }
    // The driver takes a code in place of the factor: 1, 2 and 4 become 0, 1 and 2, with 4
    // accepted vertically only. The -1 catches a stored factor that has no code.
    const int binX = binningX_ == 1 ? 0 : binningX_ == 2 ? 1 : -1;
    const int binY = binningY_ == 1 ? 0 : binningY_ == 2 ? 1 : binningY_ == 4 ? 2 : -1;
    if (binX < 0) return Fail(STATUS_INTERNAL_ERROR, L"X binning to set: %d. File: %d, line: %d.", binningX_, 0, __LINE__);
    if (binY < 0) return Fail(STATUS_INTERNAL_ERROR, L"Y binning to set: %d. File: %d, line: %d.", binningY_, 0, __LINE__);
    const int gain = static_cast<int>(GainValues() != nullptr ? GainValues()[gainIndex_] : 0.0);
    if (driver_->SETMODE(handle_, mode, 0, value, binX, binY, gain, 0, 12, 0) != PIXELFLY_OK) return STATUS_DEVICE_ERROR;
    pixelfly_i32 sensorWidth = 0, sensorHeight = 0, width = 0, height = 0, bits = 0;
    // Asked for after SETMODE, so the frame size is the one the driver reports with this binning
    // and mode in place.
    if (driver_->GETSIZES(handle_, &sensorWidth, &sensorHeight, &width, &height, &bits) != PIXELFLY_OK) {
        return STATUS_DEVICE_ERROR;
    }
    frameWidth_ = width;
    frameHeight_ = height;
    // Two bytes for each pixel, as AcquisitionGetFrames delivers uint16_t: 640 by 480 makes 614400
    // bytes. Buffers, queueing and copying all use this size.
    frameBytes_ = width * height * 2;
    const int count = kind == ACQUISITION_SEQUENCE   ? frames
                      : kind == ACQUISITION_FOCUS ? BufferGetDefaultCount() + 1
                                                  : BufferGetDefaultCount();
    // A sequence gets one buffer for each frame, because its buffers are not queued again after
    // reading. Continuous and focus reuse theirs, so the default count, plus one for focus, is
    // enough.
    if (const Status status = BuffersAllocate(count); status != STATUS_NO_ERROR) return status;
    acquisitionKind_ = kind;
    framesRequested_ = kind == ACQUISITION_SEQUENCE ? frames : 1;
    LockAcquisition();
    return STATUS_NO_ERROR;
}

Status CameraCookePCOPixelFly::AcquisitionBeginSequence(int frames) { return Begin(ACQUISITION_SEQUENCE, frames); }
Status CameraCookePCOPixelFly::AcquisitionBeginContinuous() { return Begin(ACQUISITION_CONTINUOUS, 0); }
Status CameraCookePCOPixelFly::AcquisitionBeginFocus() { return Begin(ACQUISITION_FOCUS, 0); }

Status CameraCookePCOPixelFly::AcquisitionBeginScripting(const wchar_t*) {
    return Refuse(STATUS_INVALID_OPERATION, L"The camera cannot perform acquisition from a script.");
}

// Replaces any earlier set of buffers. bufferCount_ grows only once a buffer is both allocated and
// mapped, so on a failure BufferFree releases exactly the finished ones.
Status CameraCookePCOPixelFly::BuffersAllocate(int count) {
    BufferFree();
    bufferNumbers_ = GuardedBuffer::AllocateArray<pixelfly_i32>(static_cast<size_t>(count));
    bufferAddresses_ = GuardedBuffer::AllocateArray<pixelfly_address>(static_cast<size_t>(count));
    if (bufferNumbers_ == nullptr || bufferAddresses_ == nullptr) {
        BufferFree();
        return Refuse(STATUS_INSUFFICIENT_MEMORY, L"No memory for the list of picture buffers.");
    }
    for (int i = 0; i < count; ++i) {
        pixelfly_i32 number = -1;
        // Passed by address, so a local copy keeps frameBytes_ out of the driver's reach.
        pixelfly_i32 size = frameBytes_;
        if (driver_->ALLOCATE_BUFFER(handle_, &number, &size) != PIXELFLY_OK) {
            BufferFree();
            return STATUS_DEVICE_ERROR;
        }
        pixelfly_address address = 0;
        if (driver_->MAP_BUFFER(handle_, number, frameBytes_, 0, &address) != PIXELFLY_OK) {
            // This buffer is not yet counted in bufferCount_, so BufferFree would miss it.
            driver_->FREE_BUFFER(handle_, number);
            BufferFree();
            return STATUS_DEVICE_ERROR;
        }
        bufferNumbers_[i] = number;
        bufferAddresses_[i] = address;
        ++bufferCount_;
    }
    return STATUS_NO_ERROR;
}

// Takes each buffer off the driver's list if it is still queued, then unmaps it and frees it, in
// the reverse order of their setup. Driver errors are ignored so that one bad buffer does not keep
// the rest from being released. With the pointers null and the count 0 afterwards, a second call
// does nothing.
Status CameraCookePCOPixelFly::BufferFree() {
    for (int i = 0; i < bufferCount_; ++i) {
        pixelfly_i32 status = 0;
        if (driver_->GETBUFFER_STATUS(handle_, bufferNumbers_[i], 0, &status, 4) == PIXELFLY_OK &&
            (status & PIXELFLY_BUFFER_QUEUED) != 0) {
            driver_->REMOVE_BUFFER_FROM_LIST(handle_, bufferNumbers_[i]);
        }
        driver_->UNMAP_BUFFER(handle_, bufferNumbers_[i]);
        driver_->FREE_BUFFER(handle_, bufferNumbers_[i]);
    }
    if (bufferNumbers_ != nullptr) GuardedBuffer::Release(bufferNumbers_);
    if (bufferAddresses_ != nullptr) GuardedBuffer::Release(bufferAddresses_);
    bufferNumbers_ = nullptr;
    bufferAddresses_ = nullptr;
    bufferCount_ = 0;
    return STATUS_NO_ERROR;
}

// Nothing is left to do in these four: Begin has already allocated the buffers, as their size is
// known only after SETMODE.
Status CameraCookePCOPixelFly::BufferAllocateSequence(int) { return STATUS_NO_ERROR; }
Status CameraCookePCOPixelFly::BufferAllocateContinuous() { return STATUS_NO_ERROR; }
Status CameraCookePCOPixelFly::BufferAllocateFocus() { return STATUS_NO_ERROR; }
Status CameraCookePCOPixelFly::BufferAllocateScripting() { return STATUS_NO_ERROR; }

// Follows the expected time of one frame, exposure plus readout, so a changed exposure time
// affects the count at the next Begin.
int CameraCookePCOPixelFly::BufferGetDefaultCount() { return TransientCountForFrameTime(exposureTime_ + kReadoutSeconds); }

// Hands a buffer back to the driver for another picture. It joins the list before the trigger, so
// that the exposure the trigger starts finds a buffer waiting. If the trigger fails, the buffer
// stays queued.
Status CameraCookePCOPixelFly::Requeue(int slot, bool trigger) {
    if (driver_->ADD_BUFFER_TO_LIST(handle_, bufferNumbers_[slot], frameBytes_, 0, 0) != PIXELFLY_OK) {
        return STATUS_DEVICE_ERROR;
    }
    return trigger ? Library(driver_->TRIGGER_CAMERA(handle_)) : STATUS_NO_ERROR;
}

// Starts the camera, then queues every buffer, with one software trigger for each when the board
// is in a software mode. Begin must have run first, as it provides the buffers.
Status CameraCookePCOPixelFly::AcquisitionStart() {
    if (bufferCount_ == 0) return Refuse(STATUS_IMAGE_MEMORY, L"No picture buffers for the acquisition.");
    if (driver_->START_CAMERA(handle_) != PIXELFLY_OK) return STATUS_DEVICE_ERROR;
    Status status = BoardParametersRead();
    // Taken from the board's own mode word, read after START_CAMERA, and not from triggerMode_,
    // which AcquisitionGetFrames uses when it queues buffers again.
    const bool softwareTrigger = (WordAt(boardParameters_, PIXELFLY_BOARD_MODE_OFFSET) & 1) != 0;
    // A start after a stop finds buffers still in the list: they stay there.
    for (int slot = 0; status == STATUS_NO_ERROR && slot < bufferCount_; ++slot) {
        pixelfly_i32 bufferStatus = 0;
        status = BufferStatus(slot, &bufferStatus);
        if (status != STATUS_NO_ERROR) break;
        if ((bufferStatus & PIXELFLY_BUFFER_QUEUED) == 0) {
            status = Requeue(slot, softwareTrigger);
        } else if (softwareTrigger) {
            // The buffer is already in the list and must not be added again, but it still needs
            // its trigger.
            status = Library(driver_->TRIGGER_CAMERA(handle_));
        }
    }
    if (status != STATUS_NO_ERROR) {
        // The camera is not left running for a start that failed.
        driver_->STOP_CAMERA(handle_);
        return status;
    }
    // Both counters run on from the start without wrapping at the buffer count; a slot is the
    // counter modulo bufferCount_. Frames from handedOut_ up to polled_ are complete and unread,
    // so handedOut_ must not pass polled_.
    polled_ = handedOut_ = 0;
    heldBack_ = false;
    framesAvailable_ = 0;
    AcquisitionMarkRunning();
    return STATUS_NO_ERROR;
}

// The buffers stay allocated and the counters keep their values, so frames already counted can
// still be read until AcquisitionEnd or a new start.
Status CameraCookePCOPixelFly::AcquisitionStop() {
    driver_->STOP_CAMERA(handle_);
    StateSet(CAMERA_STOPPED);
    return STATUS_NO_ERROR;
}

Status CameraCookePCOPixelFly::AcquisitionAbort() { return AcquisitionStop(); }

Status CameraCookePCOPixelFly::AcquisitionEnd() {
    // Stops the camera before the buffers go, so that it is not still filling memory that
    // BufferFree unmaps.
    if (State() == CAMERA_RUNNING) AcquisitionAbort();
    BufferFree();
    Camera::AcquisitionEnd();
    AcquisitionRelease();
    return STATUS_NO_ERROR;
}

// The status is cleared first, so a failed query leaves neither the done nor the queued bit set
// from an earlier slot.
Status CameraCookePCOPixelFly::BufferStatus(int slot, pixelfly_i32* status) {
    *status = 0;
    return Library(driver_->GETBUFFER_STATUS(handle_, bufferNumbers_[slot], 0, status, 4));
}

Status CameraCookePCOPixelFly::AcquisitionFramesAvailable(int* frames) {
    *frames = 0;
    if (bufferCount_ == 0) return Refuse(STATUS_CAMERA_NOT_LOCKED, L"No acquisition is locked.");
    const uint64_t n = static_cast<uint64_t>(bufferCount_);
    pixelfly_i32 status = 0;
    // Polling goes in slot order and stops at the first unfinished buffer, so the counted frames
    // are always consecutive. What is counted, and what happens to a frame with an error, depends
    // on the kind of acquisition.
    switch (acquisitionKind_) {
        case ACQUISITION_SEQUENCE:
            // Each buffer holds one frame of the sequence: none is counted twice.
            for (uint64_t i = 0; i < n && polled_ < n; ++i) {
                if (BufferStatus(static_cast<int>(polled_ % n), &status) != STATUS_NO_ERROR) return STATUS_DEVICE_ERROR;
                if ((status & PIXELFLY_BUFFER_DONE) == 0) break;
                // A single picture that failed is taken again: the camera stops, waits 5 ms and
                // starts anew, which resets polled_, and the caller sees 0 frames so far. In
                // longer sequences an errored frame is counted like the others.
                if ((status & PIXELFLY_BUFFER_ERROR) != 0 && n == 1) {
                    AcquisitionAbort();
                    platform::SleepMilliseconds(5);
                    return AcquisitionStart();
                }
                ++polled_;
            }
            *frames = polled_ >= n ? static_cast<int>(n) : 0;
            return STATUS_NO_ERROR;
        case ACQUISITION_CONTINUOUS:
            // The count is not held at n unread frames, and that is how an overrun shows. With 4
            // buffers all counted and none read, a first slot that still reads as done moves
            // polled_ to at least 5, and 5 - 0 > 4 is refused. Only a new start resets the
            // counters, so the refusal lasts until then.
            for (uint64_t i = 0; i < n; ++i) {
                if (BufferStatus(static_cast<int>(polled_ % n), &status) != STATUS_NO_ERROR) return STATUS_DEVICE_ERROR;
                if ((status & PIXELFLY_BUFFER_DONE) == 0) break;
                ++polled_;
            }
            if (polled_ - handedOut_ > n) {
                return Refuse(STATUS_DEVICE_OVERRUN, L"The picture buffers were not read fast enough.");
            }
            *frames = static_cast<int>(polled_ - handedOut_);
            return STATUS_NO_ERROR;
        case ACQUISITION_FOCUS: {
            // Buffers not queued again since they were counted are not counted twice.
            uint64_t scan = polled_ + (heldBack_ ? 1 : 0);
            // A frame with an error is held back until the next one completes, and then both are
            // counted together, so the newest counted frame is the later one. With 4 buffers and
            // both counters at 4, an errored slot 0 sets heldBack_ and leaves polled_ at 4; a
            // finished slot 1 then moves it to 6. If the next frame has an error as well, the pair
            // is counted all the same.
            for (uint64_t i = 0; i < n && scan - handedOut_ < n; ++i) {
                if (BufferStatus(static_cast<int>(scan % n), &status) != STATUS_NO_ERROR) return STATUS_DEVICE_ERROR;
                if ((status & PIXELFLY_BUFFER_DONE) == 0) break;
                ++scan;
                if ((status & PIXELFLY_BUFFER_ERROR) != 0 && !heldBack_) {
                    heldBack_ = true;
                    continue;
                }
                polled_ += heldBack_ ? 2 : 1;
                heldBack_ = false;
            }
            *frames = polled_ > handedOut_ ? 1 : 0;
            return STATUS_NO_ERROR;
        }
        default:
            return Fail(STATUS_INTERNAL_ERROR, L"Acquisition mode: %d. File: %d, line: %d.", acquisitionKind_, 0,
                        __LINE__);
    }
}

// The mapped address is read directly, so the slot must be below bufferCount_ and the destination
// must hold frameBytes_ bytes.
void CameraCookePCOPixelFly::CopyFrame(int slot, uint16_t* destination) const {
    std::memcpy(destination, reinterpret_cast<const void*>(bufferAddresses_[slot]), static_cast<size_t>(frameBytes_));
}

Status CameraCookePCOPixelFly::AcquisitionGetFrames(int frames, int, uint16_t* destination, uint32_t* elapsed,
                                                    int* copied) {
    *elapsed = platform::TickCount() - StartTime();
    *copied = 0;
    // The elapsed time is already set at this point, so the caller gets it even when the call is
    // refused or nothing is ready.
    if (bufferCount_ == 0) return Refuse(STATUS_CAMERA_NOT_LOCKED, L"No acquisition is locked.");
    const uint64_t n = static_cast<uint64_t>(bufferCount_);
    const uint64_t available = polled_ - handedOut_;
    // No frame ready is not an error: the call succeeds with *copied at 0.
    if (available < 1 || frames <= 0) return STATUS_NO_ERROR;
    const size_t pixels = static_cast<size_t>(frameWidth_) * static_cast<size_t>(frameHeight_);
    const bool trigger = triggerMode_ == 0;
    switch (acquisitionKind_) {
        // Slots are used without the modulo, since a sequence has one buffer for each frame. With
        // 10 buffers, polled_ at 6, handedOut_ at 4 and 5 frames asked for, the smallest of 5, 6
        // and 2 is copied: slots 4 and 5.
        case ACQUISITION_SEQUENCE: {
            // Only the buffers found complete: a sequence stopped early has unfilled ones.
            const uint64_t k = std::min({static_cast<uint64_t>(frames), n - handedOut_, available});
            for (uint64_t i = 0; i < k; ++i) CopyFrame(static_cast<int>(handedOut_ + i), destination + pixels * i);
            handedOut_ += k;
            *copied = static_cast<int>(k);
            return STATUS_NO_ERROR;
        }
        case ACQUISITION_CONTINUOUS: {
            if (available > n) return Refuse(STATUS_DEVICE_OVERRUN, L"The picture buffers were not read fast enough.");
            const uint64_t m = std::min(static_cast<uint64_t>(frames), available);
            for (uint64_t i = 0; i < m; ++i) {
                const int slot = static_cast<int>(handedOut_ % n);
                // Copied before the buffer is queued again, because the driver may overwrite it
                // from then on. The counts move before Requeue too, so after a failure *copied
                // still matches what lies in the destination.
                CopyFrame(slot, destination + pixels * i);
                ++*copied;
                ++handedOut_;
                if (Requeue(slot, trigger) != STATUS_NO_ERROR) return STATUS_DEVICE_ERROR;
            }
            return STATUS_NO_ERROR;
        }
        case ACQUISITION_FOCUS: {
            // Focus delivers the newest counted frame and skips older ones, so the destination
            // receives one frame however many were asked for.
            CopyFrame(static_cast<int>((polled_ - 1) % n), destination);
            *copied = 1;
            // Each buffer counted since the last read goes back once.
            const uint64_t back = std::min(available, n);
            // Buffers go back oldest first, which keeps the list in slot order for the next poll.
            // With 4 buffers, polled_ at 6 and handedOut_ at 4, two go back: slots 4 % 4 = 0 and 5
            // % 4 = 1.
            for (uint64_t i = 0; i < back; ++i) {
                if (Requeue(static_cast<int>((polled_ - back + i) % n), trigger) != STATUS_NO_ERROR) {
                    // The counted frames are given up even on failure, so a later read does not
                    // queue the same buffers a second time.
                    handedOut_ = polled_;
                    return STATUS_DEVICE_ERROR;
                }
            }
            handedOut_ = polled_;
            return STATUS_NO_ERROR;
        }
        default:
            return Refuse(STATUS_INVALID_OPERATION, L"No frames can be read in this acquisition mode.");
    }
}

Status CameraCookePCOPixelFly::AcquisitionGetSize(int, int* bytes, int* x, int* y) {
    *bytes = *x = *y = 0;
    // Asks the driver instead of using the sizes Begin stored, so it also answers before an
    // acquisition; the outputs are 0 when the query fails.
    pixelfly_i32 sensorWidth = 0, sensorHeight = 0, width = 0, height = 0, bits = 0;
    if (driver_->GETSIZES(handle_, &sensorWidth, &sensorHeight, &width, &height, &bits) != PIXELFLY_OK) {
        return STATUS_DEVICE_ERROR;
    }
    *x = width;
    *y = height;
    *bytes = width * height * 2;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOPixelFly::AcquisitionPoll() {
    return Refuse(STATUS_INVALID_OPERATION, L"The PixelFly camera is polled through the frames available.");
}

Status CameraCookePCOPixelFly::FrameRateGet(double*) {
    return Refuse(STATUS_INVALID_OPERATION, L"The PixelFly camera does not report its frame rate.");
}

}  // namespace zyra
