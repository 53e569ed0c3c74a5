/*
 * Runs a camera through the library calls of driver_. Opening copies its limits from the
 * description; most setters then only store a choice, and Begin sends them all through Program,
 * which arms the camera and reads back the frame size, before one library buffer is allocated.
 * Sequence and continuous acquisitions fill a ring from a polling thread that queues this buffer
 * and waits for its event in ReadoutWaitFrame, while focus queues and reads the buffer on the
 * caller's side. The buffer and the handle must outlive the thread, so StopPolling comes before
 * either is released.
 */
#include "backends/pcocamera/CameraCookePCOCamera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backends/pcocamera/DialogCameraCookePCOCamera.h"
#include "backends/pcocamera/FamilyCookePCOCamera.h"
#include "backends/pcocamera/PcoErrorText.h"
#include "camera/SettingTags.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/VendorEvent.h"

namespace zyra {
namespace {

// A time in seconds as the library takes it: a value and its time base.
void TimeProgrammed(double seconds, sc2_dword* value, sc2_word* base) {
    // Picks the finest unit that suits the size: nanoseconds with base 0 below 1 µs, microseconds
    // with base 1 below 1 ms, milliseconds with base 2 from there on. 0.0005 s becomes 500 with
    // base 1. A fraction of the chosen unit is cut, so 0.0125 s becomes 12 with base 2.
    double scaled;
    if (seconds < 1e-6) {
        scaled = seconds * 1e9;
        *base = 0;
    } else if (seconds < 0.001) {
        scaled = seconds * 1e6;
        *base = 1;
    } else {
        scaled = seconds * 1000.0;
        *base = 2;
    }
    // Converting a double outside the range of the unsigned type is undefined, so the limits come
    // before the cast. The 1e-6 added afterwards cannot carry the upper limit to the next whole
    // number.
    scaled = std::clamp(scaled, 0.0, 4294967295.0);
    // The products of decimal fractions fall just short of whole numbers.
    *value = static_cast<sc2_dword>(scaled + 1e-6);
}

// Subtracting 1 flips the lowest set bit and the zeros below it, so the product is zero when there
// was only one: 4 & 3 is 0, but 6 & 5 is 4. Zero would pass that test and is excluded first.
bool PowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

}  // namespace

CameraCookePCOCamera::CameraCookePCOCamera(const ModuleResources* module, DriverCookePCOCamera* driver,
                                           const wchar_t* identifier)
    : FamilyCamera(module, 0, kFamilyCookePCOCamera, driver) {
    platform::CopyWide(identifier_, kIdentifierCapacity, identifier != nullptr ? identifier : L"");
    // The longest wait for one image in milliseconds: five seconds on top of the exposure.
    // ExposureTimeSet works it out again for each new time.
    frameWait_ = 5000 + static_cast<uint32_t>(exposureTime_ * 1000.0);
    StateSet(CAMERA_CLOSED);
}

CameraCookePCOCamera::~CameraCookePCOCamera() {
    // The thread has to be gone while this class is still whole, because it uses the override of
    // ReadoutWaitFrame and the members here. CameraClose then does little if the camera was closed
    // before.
    StopPolling();
    CameraCookePCOCamera::CameraClose();
}

// Turns a library code into a status and keeps the code for DeviceErrorText. Success leaves an
// earlier code in place, and anything other than SC2_NOERROR, a warning included, counts as a
// device error.
Status CameraCookePCOCamera::Library(sc2_code code) {
    if (code == SC2_NOERROR) return STATUS_NO_ERROR;
    DeviceErrorCodeSet(code);
    return STATUS_DEVICE_ERROR;
}

// ---------------------------------------------------------------- open and close

Status CameraCookePCOCamera::CameraOpen() {
    // Opening an open camera succeeds without touching it.
    if (State() != CAMERA_CLOSED) return STATUS_NO_ERROR;
    int number = 0;
    if (identifier_[0] != 0) {
        // A given identifier must be a camera number from 0 to SC2_CAMERA_NUMBERS - 1; text that
        // does not parse ends the open before the library is called.
        if (!TagValue::ParseInteger(identifier_, &number) || number < 0 || number >= SC2_CAMERA_NUMBERS)
            return STATUS_OPEN_FAILED;
    } else {
        if (!driver_->FirstFreeCamera(&number)) return STATUS_OPEN_FAILED;
        // The camera is known by its number from now on, so a second open of
        // it is seen as the same camera.
        platform::FormatWide(identifier_, kIdentifierCapacity, L"%d", number);
    }
    sc2_handle handle = nullptr;
    // This form of if, used throughout, relies on STATUS_NO_ERROR being zero: any other status is
    // returned as it is.
    if (const Status opened = Library(driver_->PCO_OpenCamera(&handle, static_cast<sc2_word>(number))))
        return opened;
    // From here on each failure has to close the handle itself. handle_ is not set yet and the
    // state is still closed, so CameraClose would return without closing it. The code is recorded
    // after the closing call and so remains the device error.
    auto failed = [&](sc2_code code) {
        driver_->PCO_CloseCamera(handle);
        return Library(code);
    };
    // The library reads the size fields to tell which layout it may fill, so they are set before
    // the queries, in the nested structures too.
    general_ = {};
    general_.wSize = SC2_GENERAL_SIZE;
    general_.strCamType.wSize = SC2_CAMERA_TYPE_SIZE;
    cameraType_ = {};
    cameraType_.wSize = SC2_CAMERA_TYPE_SIZE;
    sensor_ = {};
    sensor_.wSize = SC2_SENSOR_SIZE;
    sensor_.strDescription.wSize = SC2_DESCRIPTION_SIZE;
    description_ = {};
    description_.wSize = SC2_DESCRIPTION_SIZE;
    timing_ = {};
    timing_.wSize = SC2_TIMING_SIZE;
    recording_ = {};
    recording_.wSize = SC2_RECORDING_SIZE;
    if (sc2_code code = driver_->PCO_GetGeneral(handle, &general_)) return failed(code);
    if (sc2_code code = driver_->PCO_GetCameraType(handle, &cameraType_)) return failed(code);
    if (sc2_code code = driver_->PCO_GetSensorStruct(handle, &sensor_)) return failed(code);
    if (sc2_code code = driver_->PCO_GetCameraDescription(handle, &description_)) return failed(code);
    // A colour sensor is refused although the library reported no error, so the handle is closed
    // here and not through failed().
    if ((description_.wSensorType & SC2_SENSOR_COLOR) != 0) {
        driver_->PCO_CloseCamera(handle);
        return Refuse(STATUS_COLOR_NOT_SUPPORTED, L"");
    }
    // All three become seconds: the minimum and the step come in nanoseconds, the maximum in
    // milliseconds. A maximum of 10000 gives 10 s.
    exposureMinimum_ = description_.dwMinExposure * 1e-9;
    exposureMaximum_ = description_.dwMaxExposure * 0.001;
    exposureResolution_ = description_.dwMinExposureStep * 1e-9;
    pixelRate_ = description_.dwPixelRate[0];
    setPointMaximum_ = description_.sMaxCoolSet;
    setPointMinimum_ = description_.sMinCoolSet;
    setPoint_ = description_.sDefaultCoolSet;
    width_ = description_.wMaxHorzResStd;
    height_ = description_.wMaxVertResStd;
    adcCount_ = description_.wNumADCs;
    if (sc2_code code = driver_->PCO_GetTimingStruct(handle, &timing_)) return failed(code);
    if (sc2_code code = driver_->PCO_GetRecordingStruct(handle, &recording_)) return failed(code);
    // A camera that is not recording may answer that stopping is done already;
    // every other code, warnings with error bits among them, fails.
    const sc2_code stopped = driver_->PCO_SetRecordingState(handle, 0);
    if (stopped != SC2_NOERROR && stopped != SC2_WARNING_FIRMWARE_ALREADY_OFF) return failed(stopped);
    if (sc2_code code = driver_->PCO_SetBitAlignment(handle, 1)) return failed(code);
    // Stored only when every library step has succeeded, so a failed open leaves no closed handle
    // in the member.
    handle_ = handle;
    // Counts the conversion factors up to the first zero, four at most: {100, 46, 0, 0} gives two
    // gains. With none, Program leaves the conversion factor alone.
    gainCount_ = 0;
    while (gainCount_ < 4 && description_.wConvFact[gainCount_] != 0) ++gainCount_;
    gainIndex_ = 0;
    // Needs the width and height taken from the description above.
    ROIClear();
    StateSet(CAMERA_OPEN);
    return STATUS_NO_ERROR;
}

void CameraCookePCOCamera::CameraClose() {
    AcquisitionShutdown();
    if (State() == CAMERA_CLOSED) return;
    // Freeing the buffer needs the open handle, so it comes before PCO_CloseCamera.
    BufferFree();
    platform::CopyWide(identifier_, kIdentifierCapacity, L"Not Available");
    driver_->PCO_CloseCamera(handle_);
    // The closed state tested above keeps the destructor, or a second close, from giving the
    // reference back twice.
    driver_->ReferenceDecrement();
    handle_ = nullptr;
    StateSet(CAMERA_CLOSED);
}

// An empty or null identifier matches this camera whenever it is open and the vendor index is its
// family's; otherwise the text must equal the stored number exactly.
bool CameraCookePCOCamera::CameraMatches(int vendorIndex, const wchar_t* identifier) {
    if (vendorIndex != Family().matchesIndex || State() == CAMERA_CLOSED) return false;
    return identifier == nullptr || identifier[0] == 0 || std::wcscmp(identifier, identifier_) == 0;
}

void CameraCookePCOCamera::CameraGetName(wchar_t* text, size_t capacity) {
    platform::FormatWide(text, capacity, L"%s,%s", Family().key, identifier_);
}

Status CameraCookePCOCamera::DeviceErrorText(wchar_t* text, size_t capacity) {
    if (text == nullptr || capacity == 0) return STATUS_INVALID_PARAMETER;
    text[0] = 0;
    // A buffer below 40 characters receives nothing.
    if (capacity < 40) return STATUS_NO_ERROR;
    char narrow[260] = {};
    PcoErrorTextCompose(DeviceErrorCode(), narrow, sizeof narrow);
    platform::AnsiToWide(text, capacity, narrow);
    return STATUS_NO_ERROR;
}

Status CameraCookePCOCamera::CameraServiceGet(wchar_t* text, size_t capacity) {
    if (text != nullptr && capacity > 0) text[0] = 0;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOCamera::SettingsApplyDefaults() { return Refuse(STATUS_INVALID_OPERATION, L""); }
Status CameraCookePCOCamera::AcquisitionBeginScripting(const wchar_t*) { return Refuse(STATUS_INVALID_OPERATION, L""); }
Status CameraCookePCOCamera::AcquisitionPoll() { return Refuse(STATUS_INVALID_OPERATION, L""); }
Status CameraCookePCOCamera::FrameRateGet(double*) { return Refuse(STATUS_INVALID_OPERATION, L""); }
// The frame count is not needed here: one library buffer serves image after image, and the frames
// of a sequence are kept in the polling ring.
Status CameraCookePCOCamera::BufferAllocateSequence(int) { return ImageBufferAllocate(); }
Status CameraCookePCOCamera::BufferAllocateScripting() { return Refuse(STATUS_INVALID_OPERATION, L""); }

// ---------------------------------------------------------------- temperature, geometry, exposure, gain

Status CameraCookePCOCamera::TemperaturePowerOnCooling() { return Refuse(STATUS_INVALID_OPERATION, L""); }
Status CameraCookePCOCamera::TemperaturePowerOffCooling() { return Refuse(STATUS_INVALID_OPERATION, L""); }

Status CameraCookePCOCamera::TemperatureGet(double* temperature, bool* locked, bool* hardware) {
    // acquisitionKind_ is not cleared when an acquisition ends, so this holds between preparing
    // and starting a continuous one and again after its stop. The set point is then answered
    // without a library call, and hardware = false tells the caller that nothing was measured.
    if (State() != CAMERA_RUNNING && acquisitionKind_ == ACQUISITION_CONTINUOUS) {
        *temperature = setPoint_;
        *locked = false;
        *hardware = false;
        return STATUS_NO_ERROR;
    }
    DeviceErrorCodeSet(0);
    // The library counts the sensor temperature in tenths of a degree: 251 is reported as 25.1.
    // The other two readings are taken but not passed on.
    sc2_short ccd = 0, housing = 0, power = 0;
    if (const Status status = Library(driver_->PCO_GetTemperature(handle_, &ccd, &housing, &power))) return status;
    *temperature = ccd * 0.1;
    *locked = true;
    *hardware = true;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOCamera::TemperatureSetSetpoint(double setPoint) {
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(setPoint >= setPointMinimum_ && setPoint <= setPointMaximum_)) return Refuse(STATUS_INVALID_PARAMETER, L"");
    if (const Status status =
            Library(driver_->PCO_SetCoolingSetpointTemperature(handle_, static_cast<sc2_short>(setPoint))))
        return status;
    // Kept only after the library has accepted it. The library receives whole degrees, so 5.7 is
    // sent as 5 while the member holds 5.7.
    setPoint_ = setPoint;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOCamera::ROIClear() {
    // Both corners are inclusive, hence the - 1 at the far ends.
    roiX1_ = 0;
    roiY1_ = 0;
    roiX2_ = width_ - 1;
    roiY2_ = height_ - 1;
    return STATUS_NO_ERROR;
}

// The comparisons are strict, so a region must span at least two columns and two rows. A refusal
// sets valid to false and returns an error status too, unlike the binning checks.
Status CameraCookePCOCamera::ROICheck(int x1, int y1, int x2, int y2, bool* valid) {
    *valid = x1 >= 0 && y1 >= 0 && x2 < width_ && y2 < height_ && x1 < x2 && y1 < y2;
    return *valid ? STATUS_NO_ERROR : Refuse(STATUS_INVALID_PARAMETER, L"");
}

Status CameraCookePCOCamera::ROISet(int x1, int y1, int x2, int y2) {
    bool valid = false;
    if (const Status status = ROICheck(x1, y1, x2, y2, &valid)) return status;
    // The distance between the inclusive corners has to be a whole number of these steps. Zero is
    // refused because the rounding below divides by them.
    const int h = sensor_.strDescription.wRoiHorSteps;
    const int v = sensor_.strDescription.wRoiVertSteps;
    if (h == 0 || v == 0) return Fail(STATUS_DRIVER_ERROR, L"Horizontal step (%d) or vertical step (%d) is invalid.", h, v);
    // An end rounded up to a whole step may pass the sensor's edge; then the
    // whole steps that fit are taken, and a start with no step left refused.
    auto round = [](int start, int end, int step, int size, int* rounded) {
        // Rounds the end down to a whole step, or up to one step if nothing would be left. With a
        // step of 16, 0 to 100 becomes 0 to 96 and 0 to 10 becomes 0 to 16. On a size of 1000, 990
        // to 999 first becomes 1006, then falls back to 990 and is refused.
        if ((end - start) % step != 0) {
            end = start + step * ((end - start) / step);
            if (end <= start) end = start + step;
        }
        if (end > size - 1) end = start + step * ((size - 1 - start) / step);
        *rounded = end;
        return end > start;
    };
    int rx2 = 0, ry2 = 0;
    if (!round(x1, x2, h, width_, &rx2) || !round(y1, y2, v, height_, &ry2))
        return Fail(STATUS_INVALID_PARAMETER, L"The region from (%d, %d) holds no whole step of %d x %d pixels on the sensor.",
                    x1, y1, h, v);
    // Written only when both directions were accepted, so a refused region leaves the old one
    // whole.
    roiX1_ = x1;
    roiY1_ = y1;
    roiX2_ = rx2;
    roiY2_ = ry2;
    return STATUS_NO_ERROR;
}

// A stepping other than zero allows each whole number up to the maximum, zero only powers of two:
// with a maximum of 8 that is 1, 2, 4 and 8. The status is success either way, so the caller has
// to read valid.
Status CameraCookePCOCamera::BinningXAvailable(int binning, bool* valid) {
    *valid = binning >= 1 && binning <= description_.wMaxBinHorz &&
             (description_.wBinHorzStepping != 0 || PowerOfTwo(binning));
    return STATUS_NO_ERROR;
}

Status CameraCookePCOCamera::BinningYAvailable(int binning, bool* valid) {
    *valid = binning >= 1 && binning <= description_.wMaxBinVert &&
             (description_.wBinVertStepping != 0 || PowerOfTwo(binning));
    return STATUS_NO_ERROR;
}

Status CameraCookePCOCamera::ROIGetCount(int* count) {
    *count = 1;
    return STATUS_NO_ERROR;
}

// Reports the largest pixel value and not the number of bits: 12 bits give 4095, 16 bits 65535.
// The limit of 31 bits keeps the result within an int.
Status CameraCookePCOCamera::SensorGetParameters(int* width, int* height, int* pixelDepth) {
    *width = width_;
    *height = height_;
    *pixelDepth = static_cast<int>((1u << std::min<int>(description_.wDynRes, 31)) - 1);
    return STATUS_NO_ERROR;
}

Status CameraCookePCOCamera::ExposureTimeSet(double seconds) {
    if (!(seconds >= exposureMinimum_ && seconds <= exposureMaximum_)) return Refuse(STATUS_INVALID_PARAMETER, L"");
    exposureTime_ = seconds;
    // The polling thread's time limit has to grow with the exposure, or a long one would be taken
    // for a lost image: 2 s gives 7000 ms.
    frameWait_ = 5000 + static_cast<uint32_t>(seconds * 1000.0);
    return STATUS_NO_ERROR;
}

Status CameraCookePCOCamera::GainGetType(int* type) {
    *type = 1;
    return STATUS_NO_ERROR;
}
Status CameraCookePCOCamera::GainGroupGetCount(int* count) {
    *count = gainCount_;
    return STATUS_NO_ERROR;
}
Status CameraCookePCOCamera::GainGroupGet(int* index) {
    *index = gainIndex_;
    return STATUS_NO_ERROR;
}
Status CameraCookePCOCamera::GainGroupSet(int index) {
    if (index < 0 || index >= gainCount_)
        return Fail(STATUS_INVALID_PARAMETER, L"Gain %d is outside the range [0. %d).", index, gainCount_);
    gainIndex_ = index;
    return STATUS_NO_ERROR;
}
Status CameraCookePCOCamera::GainGroupGetLabel(int index, wchar_t* text, size_t capacity) {
    if (index < 0 || index >= gainCount_)
        return Fail(STATUS_INVALID_PARAMETER, L"Requested gain %d is outside the range [0, %d).", index, gainCount_);
    // The label is the conversion factor as the camera describes it, whereas GainGroupGetValue
    // answers the position counted from 1.
    platform::FormatWide(text, capacity, L"%d", static_cast<int>(description_.wConvFact[index]));
    return STATUS_NO_ERROR;
}
Status CameraCookePCOCamera::GainGroupGetValue(int index, double* value) {
    if (index < 0 || index >= gainCount_) return Refuse(STATUS_INVALID_OPERATION, L"");
    *value = index + 1;
    return STATUS_NO_ERROR;
}
Status CameraCookePCOCamera::GainGet(int index, wchar_t* name, size_t capacity) {
    return GainGroupGetLabel(index, name, capacity);
}
Status CameraCookePCOCamera::GainSet(int index) { return GainGroupSet(index); }
Status CameraCookePCOCamera::GainGetCount(int* count) { return GainGroupGetCount(count); }

// The same three modes have a case in Program's switch. A mode admitted here without a case there
// would make the next Begin fail with an internal error.
bool CameraCookePCOCamera::TriggerModeAvailable(int mode) { return mode == 0 || mode == 2 || mode == 4; }
Status CameraCookePCOCamera::ShutterSet(int) { return Refuse(STATUS_INVALID_OPERATION, L""); }
Status CameraCookePCOCamera::ShutterGet(int*) { return Refuse(STATUS_INVALID_OPERATION, L""); }
bool CameraCookePCOCamera::ShutterModeAvailable(int) { return false; }

// ---------------------------------------------------------------- programming

Status CameraCookePCOCamera::Program(int kind) {
    // Sends the stored settings one by one and returns at the first failure, with those already
    // sent left in the camera. The frame size members change only at the very end, when arming has
    // succeeded.
    const sc2_handle h = handle_;
    sc2_word segment = 0;
    if (Status s = Library(driver_->PCO_GetActiveRamSegment(h, &segment))) return s;
    if (Status s = Library(driver_->PCO_SetBinning(h, static_cast<sc2_word>(binningX_), static_cast<sc2_word>(binningY_))))
        return s;
    if (adcCount_ > 1) {
        if (Status s = Library(driver_->PCO_SetADCOperation(h, static_cast<sc2_word>(adcOperation_)))) return s;
    }
    if (Status s = Library(driver_->PCO_SetSensorFormat(h, static_cast<sc2_word>(sensorFormat_)))) return s;
    // Turns the zero-based region into the library's one-based, binned one. With a binning of 2,
    // columns 0 to 2047 become 1 to 1024: (0 + 1) / 2 is 0 and is raised to 1, and 2048 / 2 is
    // 1024.
    const int left = std::max(1, (roiX1_ + 1) / binningX_);
    const int top = std::max(1, (roiY1_ + 1) / binningY_);
    const int bottom = std::max(top, (roiY2_ + 1) / binningY_);
    int right = (roiX2_ + 1) / binningX_;
    if (right < left) {
        // Binning can shrink a narrow region to nothing; one column is kept then.
        right = left;
    } else if (adcOperation_ == 2) {
        // With both converters in use the right edge mirrors the left, so the same margin is cut
        // on each side. For a width of 2048 without binning, a left edge of 101 gives 1948, which
        // leaves 100 columns out at both ends.
        right = width_ / binningX_ - left + 1;
    }
    if (Status s = Library(driver_->PCO_SetROI(h, static_cast<sc2_word>(left), static_cast<sc2_word>(top),
                                               static_cast<sc2_word>(right), static_cast<sc2_word>(bottom))))
        return s;
    sc2_word trigger = 0, acquire = 0;
    switch (triggerMode_) {
        case 0: break;
        case 2: trigger = 2; acquire = 1; break;
        case 4: trigger = 3; acquire = 1; break;
        default:
            return Fail(STATUS_INTERNAL_ERROR, L"Trigger mode to set: %Id. File: %Id, line: %Id.",
                        static_cast<intptr_t>(triggerMode_), static_cast<intptr_t>(0), static_cast<intptr_t>(__LINE__));
    }
    if (Status s = Library(driver_->PCO_SetTriggerMode(h, trigger))) return s;
    if (Status s = Library(driver_->PCO_SetAcquireMode(h, acquire))) return s;
    sc2_dword delay = 0, exposure = 0;
    sc2_word delayBase = 0, exposureBase = 0;
    // Each time gets a base of its own, so a delay of 0 can go out as 0 with base 0 next to an
    // exposure of 10 with base 2.
    TimeProgrammed(exposureDelay_, &delay, &delayBase);
    TimeProgrammed(exposureTime_, &exposure, &exposureBase);
    if (Status s = Library(driver_->PCO_SetDelayExposureTime(h, delay, exposure, delayBase, exposureBase))) return s;
    // Without a gain there is no factor to send, and gainIndex_ would point at an empty entry.
    if (gainCount_ > 0) {
        if (Status s = Library(driver_->PCO_SetConversionFactor(h, description_.wConvFact[gainIndex_]))) return s;
    }
    // This and the optional settings below go only to a camera that has them, so a feature it
    // lacks cannot fail the whole programming.
    if ((description_.dwGeneralCaps & SC2_CAPS_NOISE_FILTER) != 0) {
        if (Status s = Library(driver_->PCO_SetNoiseFilterMode(h, static_cast<sc2_word>(noiseFilter_)))) return s;
    }
    if (pixelRate_ != 0) {
        if (Status s = Library(driver_->PCO_SetPixelRate(h, pixelRate_))) return s;
    }
    if (HasDoubleImage()) {
        if (Status s = Library(driver_->PCO_SetDoubleImageMode(h, doubleImage_ ? 1 : 0))) return s;
    }
    if (HasIRSensitivity()) {
        if (Status s = Library(driver_->PCO_SetIRSensitivity(h, irSensitivity_ ? 1 : 0))) return s;
    }
    if (HasOffsetRegulation()) {
        // The sense is turned round: offset_ switched on is sent as mode 0.
        if (Status s = Library(driver_->PCO_SetOffsetMode(h, offset_ ? 0 : 1))) return s;
    }
    sc2_word recordingState = 0;
    if (Status s = Library(driver_->PCO_GetRecordingState(h, &recordingState))) return s;
    // Only a recording camera is told to stop. An idle one may answer with the warning that
    // CameraOpen tolerates, and Library would count that as a failure here.
    if (recordingState == 1) {
        if (Status s = Library(driver_->PCO_SetRecordingState(h, 0))) return s;
    }
    // Sequence and focus share a storage mode and differ in the recorder submode; continuous uses
    // the other storage mode and sets no submode.
    switch (kind) {
        case kProgramSequence:
            if (Status s = Library(driver_->PCO_SetStorageMode(h, 0))) return s;
            if (Status s = Library(driver_->PCO_SetRecorderSubmode(h, 0))) return s;
            break;
        case kProgramFocus:
            if (Status s = Library(driver_->PCO_SetStorageMode(h, 0))) return s;
            if (Status s = Library(driver_->PCO_SetRecorderSubmode(h, 1))) return s;
            break;
        case kProgramContinuous:
            if (Status s = Library(driver_->PCO_SetStorageMode(h, 1))) return s;
            break;
        default:
            return Fail(STATUS_INTERNAL_ERROR, L"Acquisition mode: %Id. File: %Id, line: %Id.",
                        static_cast<intptr_t>(acquisitionKind_), static_cast<intptr_t>(0),
                        static_cast<intptr_t>(__LINE__));
    }
    if (Status s = Library(driver_->PCO_ClearRamSegment(h))) return s;
    // Arming makes the camera take over the settings sent above, so the sizes are asked for
    // afterwards and belong to the new region and binning.
    if (Status s = Library(driver_->PCO_ArmCamera(h))) return s;
    sc2_word widthMaximum = 0, heightMaximum = 0;
    if (Status s = Library(driver_->PCO_GetSizes(h, &imageWidth_, &imageHeight_, &widthMaximum, &heightMaximum)))
        return s;
    frameWidth_ = imageWidth_;
    frameHeight_ = imageHeight_;
    // Two bytes for each 16-bit pixel: 1024 × 1024 gives 2097152. The buffer size, the ring
    // offsets and the copies all build on this value.
    frameBytes_ = imageWidth_ * imageHeight_ * 2;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOCamera::ImageBufferAllocate() {
    BufferFree();
    // A number of -1 with null pointers asks the library for a new buffer together with its memory
    // and its event.
    bufferNumber_ = -1;
    bufferEvent_ = nullptr;
    bufferAddress_ = nullptr;
    // Whole pages of 4096 bytes with more than one page to spare: 5000 bytes give (1 + 2) × 4096 =
    // 12288.
    const sc2_dword size = static_cast<sc2_dword>((static_cast<uint32_t>(frameBytes_) / 4096 + 2) * 4096);
    const sc2_code code = driver_->PCO_AllocateBuffer(handle_, &bufferNumber_, size, &bufferAddress_, &bufferEvent_);
    if (code != SC2_NOERROR) {
        BufferFree();
        return Library(code);
    }
    // The polling copies images from this address, so it has to be set again after each
    // allocation.
    PollingSourceSet(bufferAddress_);
    return STATUS_NO_ERROR;
}

Status CameraCookePCOCamera::BufferAllocateContinuous() { return ImageBufferAllocate(); }
Status CameraCookePCOCamera::BufferAllocateFocus() { return ImageBufferAllocate(); }

Status CameraCookePCOCamera::BufferFree() {
    // Buffer numbers start at 0 and -1 means none, so a repeated call frees nothing twice.
    if (bufferNumber_ >= 0) driver_->PCO_FreeBuffer(handle_, bufferNumber_);
    bufferNumber_ = -1;
    bufferEvent_ = nullptr;
    bufferAddress_ = nullptr;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOCamera::Begin(int programming, int kind, int frames) {
    // The order matters: a locked acquisition must not be reprogrammed, Program yields the
    // frameBytes_ that sizes the buffer, and the lock comes last so that a failed step leaves the
    // camera unlocked.
    if (Status s = RequireUnlocked()) return s;
    if (Status s = Program(programming)) return s;
    if (Status s = ImageBufferAllocate()) return s;
    acquisitionKind_ = kind;
    focusFrames_ = 0;
    framesRequested_ = frames;
    LockAcquisition();
    return STATUS_NO_ERROR;
}

Status CameraCookePCOCamera::AcquisitionBeginSequence(int frames) {
    if (frames < 1) return Refuse(STATUS_INVALID_PARAMETER, L"");
    return Begin(kProgramSequence, ACQUISITION_SEQUENCE, frames);
}
Status CameraCookePCOCamera::AcquisitionBeginContinuous() {
    return Begin(kProgramContinuous, ACQUISITION_CONTINUOUS, 1);
}
Status CameraCookePCOCamera::AcquisitionBeginFocus() { return Begin(kProgramFocus, ACQUISITION_FOCUS, 1); }

// Hands the single buffer to the library for the next image. Its content may change from then on,
// so the previous image has to be copied before this is called again.
sc2_code CameraCookePCOCamera::QueueImage() {
    return driver_->PCO_AddBufferEx(handle_, 0, 0, bufferNumber_, imageWidth_, imageHeight_, description_.wDynRes);
}

// ---------------------------------------------------------------- running

int CameraCookePCOCamera::BufferGetDefaultCount() {
    // Sizes the ring to hold the frames of one service interval, within 4 to 50. At an interval of
    // 1 s, a runtime of 0.04 s per image gives 25, 0.5 s gives 4 and 0.001 s gives 50. A result of
    // 0 can only mean that the query failed.
    sc2_dword seconds = 0, nanoseconds = 0;
    const sc2_code code = driver_->PCO_GetCOCRuntime(handle_, &seconds, &nanoseconds);
    if (code != SC2_NOERROR) {
        DeviceErrorCodeSet(code);
        return 0;
    }
    const double runtime = seconds + nanoseconds * 1e-9;
    // A runtime of nothing is as fast as the ring allows.
    if (!(runtime > 0.0)) return 50;
    return static_cast<int>(std::clamp(std::trunc(serviceInterval_ / runtime), 4.0, 50.0));
}

Status CameraCookePCOCamera::AcquisitionStart() {
    // Cleared before the recording and the thread start, so a request left by the previous stop
    // does not carry over into this run.
    ending_.store(false, std::memory_order_release);
    if (Status s = Library(driver_->PCO_SetRecordingState(handle_, 1))) return s;
    framesAvailable_ = 0;
    Status started = STATUS_NO_ERROR;
    switch (acquisitionKind_) {
        case ACQUISITION_SEQUENCE:
            PollingStatusSet(STATUS_NO_ERROR);
            // The ring has one place for each requested frame, so a sequence fills it once and
            // overwrites nothing.
            started = StartPolling(framesRequested_);
            break;
        case ACQUISITION_CONTINUOUS: {
            PollingStatusSet(STATUS_NO_ERROR);
            const int count = BufferGetDefaultCount();
            // No runtime, no ring: the query's failure is the start's.
            started = count > 0 ? StartPolling(count) : STATUS_DEVICE_ERROR;
            break;
        }
        case ACQUISITION_FOCUS: {
            // Focus has no thread: the first image is queued here and each later one by
            // AcquisitionGetFrames.
            const sc2_code code = QueueImage();
            if (code != SC2_NOERROR) {
                driver_->PCO_SetRecordingState(handle_, 0);
                return Library(code);
            }
            break;
        }
        default:
            driver_->PCO_SetRecordingState(handle_, 0);
            return Fail(STATUS_INTERNAL_ERROR, L"Acquisition mode: %Id. File: %Id, line: %Id.",
                        static_cast<intptr_t>(acquisitionKind_), static_cast<intptr_t>(0),
                        static_cast<intptr_t>(__LINE__));
    }
    if (started != STATUS_NO_ERROR) {
        // The query's code stays the device error; a stop's would hide it.
        const int error = DeviceErrorCode();
        driver_->PCO_SetRecordingState(handle_, 0);
        DeviceErrorCodeSet(error);
        return started;
    }
    startTime_ = platform::TickCount();
    // Starts below zero, so that AcquisitionGetFrames delivers no focus image until
    // AcquisitionFramesAvailable has seen one and raised this to 0.
    focusFrames_ = -1;
    StateSet(CAMERA_RUNNING);
    return STATUS_NO_ERROR;
}

int CameraCookePCOCamera::ReadoutWaitFrame() {
    // Runs on the polling thread: queues the buffer, waits for its image and returns the byte
    // offset of the image's place in the ring, or -1 to end the thread. A sequence ends once every
    // place has been written.
    const uint64_t written = PollingWriteCount();
    if (acquisitionKind_ == ACQUISITION_SEQUENCE && written >= static_cast<uint64_t>(PollingRingCount())) return -1;
    const sc2_code queued = QueueImage();
    if (queued != SC2_NOERROR) {
        // A stop cancels the images and can make the queueing fail; that is an orderly end and is
        // not reported as a device error.
        if (EndAsked()) return -1;
        DeviceErrorCodeSet(queued);
        PollingStatusSet(STATUS_DEVICE_ERROR);
        return -1;
    }
    // In slices, so a stop is seen at once: the image may never come.
    const uint32_t start = platform::TickCount();
    for (;;) {
        // Unsigned subtraction gives the right time even when the tick counter wraps round to zero
        // between the two readings.
        const uint32_t waited = platform::TickCount() - start;
        const uint32_t left = waited >= frameWait_ ? 0 : frameWait_ - waited;
        const platform::VendorWait result =
            platform::VendorEventWait(bufferEvent_, std::min(left, kWaitSliceMs));
        // Tested before the stop request, so an image that has already arrived is still delivered.
        if (result == platform::VendorWait::Signalled) break;
        if (EndAsked()) return -1;
        // Once the time is used up, left is 0 and the last wait only looks at the event. A failed
        // wait ends in the same way, with the timeout code.
        if (result == platform::VendorWait::Failed || left == 0) {
            DeviceErrorCodeSet(SC2_APPLICATION_TIMEOUT);
            PollingStatusSet(STATUS_DEVICE_ERROR);
            return -1;
        }
    }
    // Has to come before the buffer is queued again; a signal left over would end the next wait at
    // once with the old image.
    platform::VendorEventReset(bufferEvent_);
    // The count runs on while the place wraps: with 7 frames written, a ring of 5 and 2000 bytes a
    // frame, the next goes to place 2 at offset 4000.
    return static_cast<int>(written % static_cast<uint64_t>(PollingRingCount())) * frameBytes_;
}

Status CameraCookePCOCamera::AcquisitionFramesAvailable(int* frames) {
    *frames = 0;
    switch (acquisitionKind_) {
        case ACQUISITION_SEQUENCE: {
            if (Status s = PollingStatus()) return s;
            // A sequence is reported all at once: the caller sees 0 until the last frame is in the
            // ring. Only then are the remaining requests cancelled and the recording stopped.
            if (PollingWriteCount() - PollingReadCount() < static_cast<uint64_t>(framesRequested_)) return STATUS_NO_ERROR;
            if (Status s = Library(driver_->PCO_CancelImages(handle_))) return s;
            driver_->PCO_SetRecordingState(handle_, 0);
            *frames = framesRequested_;
            focusFrames_ = 0;
            return STATUS_NO_ERROR;
        }
        case ACQUISITION_CONTINUOUS: {
            const uint64_t unread = PollingWriteCount() - PollingReadCount();
            // More unread frames than places means that some were overwritten: with a ring of 4,
            // 10 written and 5 read, one of the 5 unread is gone.
            if (unread > static_cast<uint64_t>(PollingRingCount())) return STATUS_DEVICE_OVERRUN;
            *frames = static_cast<int>(unread);
            // The count is set even if the thread has ended with an error, which the status then
            // carries.
            return PollingStatus();
        }
        case ACQUISITION_FOCUS: {
            sc2_dword libraryStatus = 0, driverStatus = 0;
            const sc2_code code = driver_->PCO_GetBufferStatus(handle_, bufferNumber_, &libraryStatus, &driverStatus);
            if (code != SC2_NOERROR) return Library(code);
            // The query itself can succeed while the image's transfer failed, so the driver's code
            // is examined separately and becomes the device error.
            if (driverStatus != 0) return Library(static_cast<sc2_code>(driverStatus));
            if ((libraryStatus & SC2_BUFFER_EVENT_SET) != 0) {
                *frames = 1;
                ++focusFrames_;
            }
            return STATUS_NO_ERROR;
        }
        default:
            return Refuse(STATUS_INVALID_OPERATION, L"");
    }
}

Status CameraCookePCOCamera::AcquisitionGetFrames(int frames, int, uint16_t* destination, uint32_t* elapsed,
                                                  int* copied) {
    *copied = 0;
    // Without a buffer no acquisition is prepared, and elapsed is left unwritten.
    if (bufferAddress_ == nullptr) return Refuse(STATUS_INVALID_PARAMETER, L"");
    *elapsed = platform::TickCount() - startTime_;
    switch (acquisitionKind_) {
        case ACQUISITION_FOCUS:
            if (focusFrames_ < 0 || frames < 1) return STATUS_NO_ERROR;
            // Copied before the buffer is queued again below, since the next image lands in the
            // same memory.
            std::memcpy(destination, bufferAddress_, static_cast<size_t>(frameBytes_));
            // After a stop the last image can still be read, but no new one is asked for.
            if (State() == CAMERA_RUNNING) {
                if (Status s = Library(QueueImage())) return s;
            }
            *copied = 1;
            return STATUS_NO_ERROR;
        case ACQUISITION_SEQUENCE:
        case ACQUISITION_CONTINUOUS:
            if (PollingRing() == nullptr) return Refuse(STATUS_INVALID_PARAMETER, L"");
            return PollingCopy(frames, destination, copied);
        default:
            return Refuse(STATUS_INVALID_OPERATION, L"");
    }
}

Status CameraCookePCOCamera::AcquisitionGetSize(int, int* bytes, int* x, int* y) {
    *bytes = frameBytes_;
    *x = imageWidth_;
    *y = imageHeight_;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOCamera::RecordingEnd() {
    // Both calls are made even if the first fails, so the recording is stopped in any case; the
    // first error is the one returned.
    const sc2_code cancelled = driver_->PCO_CancelImages(handle_);
    const sc2_code stopped = driver_->PCO_SetRecordingState(handle_, 0);
    if (cancelled != SC2_NOERROR) return Library(cancelled);
    return Library(stopped);
}

Status CameraCookePCOCamera::AcquisitionStop() {
    // A sequence's thread may still wait: its frames so far stay readable.
    ending_.store(true, std::memory_order_release);
    // Only a continuous acquisition joins its thread here; that of a sequence is joined by
    // AcquisitionEnd at the latest.
    if (acquisitionKind_ == ACQUISITION_CONTINUOUS) StopPolling();
    StateSet(CAMERA_STOPPED);
    sc2_word recordingState = 0;
    // If the camera cannot tell whether it records, both are stopped on suspicion and the results
    // ignored.
    if (driver_->PCO_GetRecordingState(handle_, &recordingState) != SC2_NOERROR) {
        driver_->PCO_CancelImages(handle_);
        driver_->PCO_SetRecordingState(handle_, 0);
        return STATUS_NO_ERROR;
    }
    // A finished sequence was already stopped in AcquisitionFramesAvailable, so there is often
    // nothing left to end.
    return recordingState != 0 ? RecordingEnd() : STATUS_NO_ERROR;
}

Status CameraCookePCOCamera::AcquisitionAbort() {
    ending_.store(true, std::memory_order_release);
    // Unlike a stop, an abort joins a sequence's thread as well and ends the recording without
    // asking for its state.
    if (acquisitionKind_ == ACQUISITION_SEQUENCE || acquisitionKind_ == ACQUISITION_CONTINUOUS) StopPolling();
    StateSet(CAMERA_STOPPED);
    return RecordingEnd();
}

Status CameraCookePCOCamera::AcquisitionEnd() {
    // The thread reads the buffer until it is joined.
    StopPolling();
    BufferFree();
    StateSet(CAMERA_OPEN);
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- the setters

Status CameraCookePCOCamera::AdcOperationSet(int choice) {
    if (adcCount_ < 2) return Refuse(STATUS_INVALID_OPERATION, L"");
    if (choice != 0 && choice != 1) return Refuse(STATUS_INVALID_PARAMETER, L"");
    // The choices 0 and 1 are kept as the library's 1 and 2; 2 is the value for which Program
    // mirrors the region.
    adcOperation_ = choice + 1;
    return STATUS_NO_ERROR;
}

// Shared by the three on/off settings: a camera without the feature is refused and the flag keeps
// its value. Any number other than 0 switches on.
Status CameraCookePCOCamera::SwitchSet(bool available, bool* flag, int on) {
    if (!available) return Refuse(STATUS_INVALID_OPERATION, L"");
    *flag = on != 0;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOCamera::DoubleImageSet(int on) { return SwitchSet(HasDoubleImage(), &doubleImage_, on); }
Status CameraCookePCOCamera::IRSensitivitySet(int on) { return SwitchSet(HasIRSensitivity(), &irSensitivity_, on); }
Status CameraCookePCOCamera::OffsetSet(int on) { return SwitchSet(HasOffsetRegulation(), &offset_, on); }

Status CameraCookePCOCamera::NoiseFilterSet(int choice) {
    if ((description_.dwGeneralCaps & SC2_CAPS_NOISE_FILTER) == 0) return Refuse(STATUS_INVALID_OPERATION, L"");
    // Maps the caller's choice to the library's mode. NoiseFilterIndex is the way back and has to
    // change along with this table.
    static constexpr int kModes[] = {0, 1, 257};
    if (choice < 0 || choice > 2) return Refuse(STATUS_INVALID_PARAMETER, L"");
    noiseFilter_ = kModes[choice];
    return STATUS_NO_ERROR;
}

int CameraCookePCOCamera::NoiseFilterIndex() const { return noiseFilter_ == 257 ? 2 : noiseFilter_ == 1 ? 1 : 0; }

// Counts the rates up to the first zero, four at most, which is also the range that PixelRateSet
// accepts.
int CameraCookePCOCamera::PixelRateCount() const {
    int count = 0;
    while (count < 4 && description_.dwPixelRate[count] != 0) ++count;
    return count;
}

int CameraCookePCOCamera::PixelRateIndex() const {
    for (int i = 0; i < 4; ++i) {
        if (description_.dwPixelRate[i] == pixelRate_) return i;
    }
    return 0;
}

Status CameraCookePCOCamera::PixelRateSet(int index) {
    if (index < 0 || index >= PixelRateCount()) return Refuse(STATUS_INVALID_PARAMETER, L"");
    pixelRate_ = description_.dwPixelRate[index];
    return STATUS_NO_ERROR;
}

Status CameraCookePCOCamera::SensorFormatSet(int format) {
    if (format != 0 && format != 1) return Refuse(STATUS_INVALID_PARAMETER, L"");
    // The format decides the sensor size, so a region that passes the new edge is cut back: going
    // from 2080 to 2048 columns moves an end at 2079 to 2047. A larger format leaves the region as
    // it is.
    sensorFormat_ = format;
    width_ = format == 0 ? description_.wMaxHorzResStd : description_.wMaxHorzResExt;
    height_ = format == 0 ? description_.wMaxVertResStd : description_.wMaxVertResExt;
    if (roiX2_ > width_ - 1) roiX2_ = std::max(roiX1_, width_ - 1);
    if (roiY2_ > height_ - 1) roiY2_ = std::max(roiY1_, height_ - 1);
    return STATUS_NO_ERROR;
}

Status CameraCookePCOCamera::ExposureDelaySet(double seconds) {
    // The negated test refuses NaN as well as negative delays. The value reaches the camera with
    // the next Program.
    if (!(seconds >= 0.0)) return Refuse(STATUS_INVALID_PARAMETER, L"");
    exposureDelay_ = seconds;
    return STATUS_NO_ERROR;
}

}  // namespace zyra

namespace zyra {

Status CameraCookePCOCamera::DialogCamera(int* canceled) {
    // Receives the dialog's explanation, which is passed on only when it failed.
    wchar_t detail[kDetailCapacity];
    const Status status = DialogCameraCookePCOCamera::Show(*this, canceled, detail, kDetailCapacity);
    return status == STATUS_NO_ERROR ? status : Refuse(status, detail);
}

}  // namespace zyra
