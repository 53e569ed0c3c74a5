/*
 * Drives a Hamamatsu camera through the DCAM library, from opening it by index to copying finished
 * frames to the caller. Opening probes which features answer and keeps their limits and current
 * values; many setters then just check and store a value, which BeginLock sends before it prepares
 * the capture, allocates buffers and attaches them. AcquisitionStart, AcquisitionFramesAvailable
 * and AcquisitionGetFrames run on that lock until AcquisitionEnd returns the camera to the open
 * state. roiList_[0] holds the region in unbinned sensor pixels with inclusive corners.
 * buffersAttached_ means DCAM still holds the frame buffers, which must not be freed until it
 * gives them back.
 */
#include "backends/hamamatsu/CameraHamamatsuDCAM.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

#include "backends/hamamatsu/DialogCameraHamamatsuDCAM.h"
#include "backends/hamamatsu/DriverHamamatsuDCAM.h"
#include "backends/hamamatsu/FamilyHamamatsuDCAM.h"
#include "core/GuardedBuffer.h"
#include "platform/Clock.h"
#include "platform/Text.h"

namespace zyra {
namespace {

constexpr const wchar_t* kSourceUnit = L"Source/CameraHamamatsuDCAM";
constexpr const wchar_t* kNotAvailable = L"Not Available";
// The vendor index that CameraMatches answers to.
constexpr int kVendorMatch = 7;
// Gain lists longer than this come from a step too small to count in.
constexpr int kGainEntriesMaximum = 4096;
// Size of the narrow error text, and also the upper bound on the capacity DeviceErrorText hands to
// the conversion.
constexpr size_t kErrorTextBytes = 520;

// Zeroes the whole block, so a field the caller does not set goes to DCAM as 0, then fills in the
// size and id. Request fields such as feature or binning must be set afterwards.
template <class Block>
Block BlockFor(uint32_t id) {
    Block block;
    std::memset(&block, 0, sizeof block);
    block.header.size = static_cast<int32_t>(sizeof block);
    block.header.id = id;
    return block;
}

// Converting a float outside the int range is undefined in C++, so such values become 0, and so
// does NaN, which fails both comparisons. 12.9 gives 12, -3.7 gives -3 and 3e9 gives 0.
int Truncated(float value) {
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
    return static_cast<int>(value);
}

}  // namespace

// Touches no hardware. A null identifier is stored as empty text, which CameraOpen reads as camera
// 0.
CameraHamamatsuDCAM::CameraHamamatsuDCAM(const ModuleResources* module, DriverHamamatsuDCAM* driver,
                                         const wchar_t* identifier)
    : FamilyCamera(module, 0, kFamilyHamamatsuDCAM, driver) {
    platform::CopyWide(identifier_, kIdentifierCapacity, identifier != nullptr ? identifier : L"");
    shutterMode_ = static_cast<int>(DCAM_SHUTTER_EXPOSURE);
    serviceInterval_ = kServiceInterval;
}

// CameraClose frees the ROI list only when it finds the camera open, so a list that is still held
// is released here.
CameraHamamatsuDCAM::~CameraHamamatsuDCAM() {
    CameraClose();
    CaptureRelease();
    BufferFree();
    if (roiList_ != nullptr) GuardedBuffer::Release(roiList_);
}

// The caller passes its own __LINE__, so the message names the failed check and not this helper.
// %Id is the Windows format for a pointer-sized integer, hence the casts to intptr_t.
Status CameraHamamatsuDCAM::Internal(const wchar_t* what, long long value, int line) {
    return Fail(STATUS_INTERNAL_ERROR, L"%s: %Id. File: %s, line: %Id.", what, static_cast<intptr_t>(value),
                kSourceUnit, static_cast<intptr_t>(line));
}

// ---------------------------------------------------------------- parameter blocks

Status CameraHamamatsuDCAM::FeatureInquiry(int feature, Limits* limits) {
    // Doubles as the test for whether a feature exists: the open steps take a failure for an
    // optional feature as "not there" and go on. limits is left untouched on failure.
    auto block = BlockFor<DcamFeatureInquiry>(DCAM_ID_FEATURE_INQUIRY);
    block.feature = feature;
    if (!driver_->dcam_extended(handle_, DCAM_MESSAGE_GET, &block, sizeof block)) return STATUS_DEVICE_ERROR;
    limits->minimum = block.minimum;
    limits->maximum = block.maximum;
    limits->step = block.step;
    return STATUS_NO_ERROR;
}

// Two flag words are in play: headerFlags goes out in the block header and selects what is read,
// while featureFlags comes back beside the value and may be null when the caller does not need it.
// Neither output is written on failure.
Status CameraHamamatsuDCAM::FeatureRead(int feature, uint32_t headerFlags, float* value, uint32_t* featureFlags) {
    auto block = BlockFor<DcamFeatureValue>(DCAM_ID_FEATURE_VALUE);
    block.header.flags = headerFlags;
    block.feature = feature;
    if (!driver_->dcam_extended(handle_, DCAM_MESSAGE_GET, &block, sizeof block)) return STATUS_DEVICE_ERROR;
    *value = block.value;
    if (featureFlags != nullptr) *featureFlags = block.featureFlags;
    return STATUS_NO_ERROR;
}

// Some features travel in featureFlags with a value of 0, such as the cooling switch and the
// shutter word; the others use the value with both flag words 0.
Status CameraHamamatsuDCAM::FeatureWrite(int feature, uint32_t headerFlags, uint32_t featureFlags, float value) {
    auto block = BlockFor<DcamFeatureValue>(DCAM_ID_FEATURE_VALUE);
    block.header.flags = headerFlags;
    block.feature = feature;
    block.featureFlags = featureFlags;
    block.value = value;
    return Dcam(driver_->dcam_extended(handle_, DCAM_MESSAGE_SET, &block, sizeof block));
}

// The maxima and units hold for the given binning, so they must be asked for again when it
// changes. The result is filled by position, which ties this code to the order of the fields in
// Subarray.
Status CameraHamamatsuDCAM::SubarrayInquiry(int binning, Subarray* subarray) {
    auto block = BlockFor<DcamSubarrayInquiry>(DCAM_ID_SUBARRAY_INQUIRY);
    block.binning = binning;
    if (!driver_->dcam_extended(handle_, DCAM_MESSAGE_GET, &block, sizeof block)) return STATUS_DEVICE_ERROR;
    *subarray = {block.horizontalMaximum,      block.verticalMaximum,    block.horizontalPositionUnit,
                 block.verticalPositionUnit,   block.horizontalSizeUnit, block.verticalSizeUnit};
    return STATUS_NO_ERROR;
}

// BufferGetDefaultCount adds this to the exposure to get the time of one frame.
Status CameraHamamatsuDCAM::ReadoutTimeGet(double* seconds) {
    auto block = BlockFor<DcamReadoutTime>(DCAM_ID_READOUT_TIME);
    if (!driver_->dcam_extended(handle_, DCAM_MESSAGE_GET, &block, sizeof block)) return STATUS_DEVICE_ERROR;
    *seconds = block.seconds;
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- open and close

void CameraHamamatsuDCAM::IdentifierSetFromIndex(int index) {
    // Writes the plain decimal form, so "03" becomes "3" and an empty identifier becomes "0".
    // CameraMatches compares text and depends on this.
    platform::FormatWide(identifier_, kIdentifierCapacity, L"%d", index);
}

// Opening a camera that is not closed succeeds without doing anything.
Status CameraHamamatsuDCAM::CameraOpen() {
    if (State() != CAMERA_CLOSED) return STATUS_NO_ERROR;
    char model[256] = {};
    driver_->dcam_getmodelinfo(0, DCAM_STRING_MODEL, model, sizeof model);
    char narrow[kIdentifierCapacity] = {};
    platform::WideToAnsi(narrow, sizeof narrow, identifier_);
    // The index is the identifier's leading number; none opens camera 0.
    const int index = static_cast<int>(std::strtol(narrow, nullptr, 10));
    handle_ = nullptr;
    // A null handle_ is what CaptureRelease takes as "no camera", so it is put back to null when
    // the open is refused.
    if (!driver_->dcam_open(&handle_, index, nullptr)) {
        handle_ = nullptr;
        return STATUS_DEVICE_ERROR;
    }
    const Status status = OpenSteps();
    // CameraClose closes the handle only in the open state, which is not reached yet, so a failed
    // step has to close it here. The identifier keeps the text it had.
    if (status != STATUS_NO_ERROR) {
        driver_->dcam_close(handle_);
        handle_ = nullptr;
        return status;
    }
    // The camera is known by the index it opened, so "HamamatsuDCAM" and
    // "HamamatsuDCAM,0" name the same camera.
    IdentifierSetFromIndex(index);
    // Set last, because CameraMatches treats any state but closed as a usable camera with its
    // final identifier.
    StateSet(CAMERA_OPEN);
    return STATUS_NO_ERROR;
}

// Temperature and scan speed are optional and skipped when their inquiry fails; exposure is
// required. A feature that answers the inquiry but cannot then be read fails the whole open.
Status CameraHamamatsuDCAM::OpenSteps() {
    Status status = GainListBuild();
    // Running out of memory for the gain list is reported as a device error; other failures keep
    // their own status.
    if (status != STATUS_NO_ERROR) return status == STATUS_INSUFFICIENT_MEMORY ? STATUS_DEVICE_ERROR : status;
    Limits limits{};
    float value = 0.0f;
    if (FeatureInquiry(DCAM_FEATURE_TEMPERATURE, &limits) == STATUS_NO_ERROR) {
        setPointMaximum_ = limits.maximum;
        setPointMinimum_ = limits.minimum;
        if ((status = FeatureRead(DCAM_FEATURE_TEMPERATURE, 0, &value)) != STATUS_NO_ERROR) return status;
        setPoint_ = value;
        // Set only once the limits and the set point are known, because FeaturesSend writes
        // setPoint_ whenever this flag is on. The availability flags in OpenOptional follow the
        // same order.
        temperatureAvailable_ = true;
    }
    if ((status = FeatureInquiry(DCAM_FEATURE_EXPOSURE_TIME, &limits)) != STATUS_NO_ERROR) return status;
    exposureMaximum_ = limits.maximum;
    exposureMinimum_ = limits.minimum;
    exposureResolution_ = limits.step;
    if ((status = FeatureRead(DCAM_FEATURE_EXPOSURE_TIME, 0, &value)) != STATUS_NO_ERROR) return status;
    exposureTime_ = value;
    auto speed = BlockFor<DcamScanSpeedInquiry>(DCAM_ID_SCAN_SPEED_INQUIRY);
    // The current speed is not read back: 1, the lowest value ScanSpeedSet accepts, is taken as
    // the starting point.
    if (driver_->dcam_extended(handle_, DCAM_MESSAGE_GET, &speed, sizeof speed)) {
        scanModeAvailable_ = true;
        scanMode_ = 1;
        scanModeMaximum_ = speed.maximum;
    }
    return OpenOptional();
}

// The flags are tried before the value. Clamping to 0 to 4.0e9 keeps the float inside uint32_t,
// since converting one outside it is undefined; with the arguments in this order NaN also ends as
// 0.
uint32_t CameraHamamatsuDCAM::ShutterWordFrom(float value, uint32_t featureFlags) {
    // The reply's flags name the shutter word; a value that is one serves too.
    // Anything else keeps the word that opens the shutter for each exposure.
    for (uint32_t word : {featureFlags, static_cast<uint32_t>(std::max(0.0f, std::min(value, 4.0e9f)))}) {
        if (word == DCAM_SHUTTER_EXPOSURE || word == DCAM_SHUTTER_CLOSED || word == DCAM_SHUTTER_OPEN) return word;
    }
    return DCAM_SHUTTER_EXPOSURE;
}

// Features that fail their inquiry are skipped, but the capability query and the sub-array inquiry
// must succeed. The geometry comes last because ROIClear needs the binning, the sensor size and
// both sub-array flags.
Status CameraHamamatsuDCAM::OpenOptional() {
    Status status = STATUS_NO_ERROR;
    Limits limits{};
    float value = 0.0f;
    if (FeatureInquiry(DCAM_FEATURE_SHUTTER, &limits) == STATUS_NO_ERROR) {
        uint32_t flags = 0;
        if ((status = FeatureRead(DCAM_FEATURE_SHUTTER, 0, &value, &flags)) != STATUS_NO_ERROR) return status;
        shutterAvailable_ = true;
        shutterMode_ = static_cast<int>(ShutterWordFrom(value, flags));
    }
    if (FeatureInquiry(DCAM_FEATURE_OFFSET, &limits) == STATUS_NO_ERROR) {
        // Offset, sensitivity and light mode are handled as whole numbers, so limits and values
        // lose their fraction: a maximum of 255.7 becomes 255.
        offsetMinimum_ = Truncated(static_cast<float>(limits.minimum));
        offsetMaximum_ = Truncated(static_cast<float>(limits.maximum));
        if ((status = FeatureRead(DCAM_FEATURE_OFFSET, 0, &value)) != STATUS_NO_ERROR) return status;
        offset_ = Truncated(value);
        offsetAvailable_ = true;
    }
    if (FeatureInquiry(DCAM_FEATURE_SENSITIVITY, &limits) == STATUS_NO_ERROR) {
        sensitivityMinimum_ = Truncated(static_cast<float>(limits.minimum));
        sensitivityMaximum_ = Truncated(static_cast<float>(limits.maximum));
        if ((status = FeatureRead(DCAM_FEATURE_SENSITIVITY, 0, &value)) != STATUS_NO_ERROR) return status;
        sensitivity_ = Truncated(value);
        sensitivityAvailable_ = true;
    }
    uint32_t capability = 0;
    if (!driver_->dcam_getcapability(handle_, &capability, DCAM_QUERY_CAPABILITY)) return STATUS_DEVICE_ERROR;
    // TriggerApply sends a polarity with each mode 2 trigger, so a camera that reports an external
    // trigger without polarity is refused here. Synchronous readout is recorded only together with
    // the external trigger.
    if ((capability & DCAM_CAPABILITY_TRIGGER_EXTERNAL) != 0) {
        if ((capability & DCAM_CAPABILITY_POLARITY) == 0) {
            return Fail(STATUS_INTERNAL_ERROR, L"Inconsistant trigger capability setting. File: %s, line: %Id.",
                        kSourceUnit, static_cast<intptr_t>(__LINE__));
        }
        externalTriggerAvailable_ = true;
        synchronousReadoutAvailable_ = (capability & DCAM_CAPABILITY_SYNCHRONOUS_READOUT) != 0;
    }
    if (FeatureInquiry(DCAM_FEATURE_LIGHT_MODE, &limits) == STATUS_NO_ERROR) {
        lightModeMinimum_ = Truncated(static_cast<float>(limits.minimum));
        lightModeMaximum_ = Truncated(static_cast<float>(limits.maximum));
        if ((status = FeatureRead(DCAM_FEATURE_LIGHT_MODE, 0, &value)) != STATUS_NO_ERROR) return status;
        lightMode_ = Truncated(value);
        lightModeAvailable_ = true;
    }
    // CoolingSwitch returns success without asking the camera when the wanted state equals
    // coolingOn_. Clearing it first makes the request really go out, so its answer shows whether
    // cooling can be controlled. Where it can, cooling is left on.
    coolingOn_ = false;
    coolingControllable_ = CoolingSwitch(true) == STATUS_NO_ERROR;
    // SubarrayApply divides by the binning, so it must be 1 here before ROIClear runs.
    binningX_ = binningY_ = 1;
    Subarray full{};
    if ((status = SubarrayInquiry(1, &full)) != STATUS_NO_ERROR) return status;
    sensorWidth_ = full.horizontalMaximum;
    sensorHeight_ = full.verticalMaximum;
    // A size unit as large as the sensor leaves no choice in that direction. With a maximum of
    // 2048, a unit of 2048 means no sub-array and a unit of 4 means there is one.
    horizontalSubarray_ = full.horizontalSize != full.horizontalMaximum;
    verticalSubarray_ = full.verticalSize != full.verticalMaximum;
    ROIClear();
    return STATUS_NO_ERROR;
}

// A camera without a gain feature gets an empty list and success. gainCount_ is then 0, which
// makes GainGroupSet refuse every index and BeginLock skip the gain.
Status CameraHamamatsuDCAM::GainListBuild() {
    Limits limits{};
    if (FeatureInquiry(DCAM_FEATURE_GAIN, &limits) != STATUS_NO_ERROR) {
        GainValuesRelease();
        gainCount_ = 0;
        return STATUS_NO_ERROR;
    }
    // Accumulated in floats, as DCAM steps its values. A step that does not
    // move the value on (zero, negative, NaN or below the float's grain)
    // leaves the minimum alone.
    double values[kGainEntriesMaximum];
    int count = 0;
    const float maximum = static_cast<float>(limits.maximum);
    const float step = static_cast<float>(limits.step);
    // A minimum of 1, a maximum of 3 and a step of 0.5 give 1, 1.5, 2, 2.5 and 3. A NaN limit
    // fails the comparison and gives no entries.
    for (float value = static_cast<float>(limits.minimum); value <= maximum && count < kGainEntriesMaximum;) {
        values[count++] = value;
        const float next = value + step;
        if (!(next > value)) break;
        value = next;
    }
    // The count is cleared along with the old values, so a failure in GainValuesSet leaves an
    // empty list and not a count without values behind it.
    GainValuesRelease();
    gainCount_ = 0;
    if (count == 0) return STATUS_NO_ERROR;
    const Status status = GainValuesSet(values, count);
    if (status != STATUS_NO_ERROR) return status;
    gainCount_ = count;
    // BeginLock indexes the values with gainIndex_ unchecked, so an index chosen for an earlier,
    // longer list must not survive.
    gainIndex_ = 0;
    return STATUS_NO_ERROR;
}

// Unwinds one stage at a time: running to stopped, locked to open, open to closed. Each StateSet
// is what lets the next test succeed, so the order matters. On a closed camera only BufferFree is
// left to run.
void CameraHamamatsuDCAM::CameraClose() {
    if (RequireRunning() == STATUS_NO_ERROR) {
        AcquisitionAbort();
        StateSet(CAMERA_STOPPED);
    }
    if (RequireLocked() == STATUS_NO_ERROR) {
        AcquisitionEnd();
        StateSet(CAMERA_OPEN);
    }
    if (State() == CAMERA_OPEN) {
        if (roiList_ != nullptr) GuardedBuffer::Release(roiList_);
        roiList_ = nullptr;
        roiCount_ = roiCapacity_ = 0;
        // Must come before dcam_close, because taking the buffers back from DCAM needs a handle
        // that is still valid.
        CaptureRelease();
        driver_->dcam_close(handle_);
        handle_ = nullptr;
        platform::CopyWide(identifier_, kIdentifierCapacity, kNotAvailable);
        // Reached once per opened camera: a second CameraClose finds the state closed and does not
        // drop the reference again.
        driver_->ReferenceDecrement();
        StateSet(CAMERA_CLOSED);
    }
    BufferFree();
}

// A missing or empty identifier means camera 0. The comparison is exact text, so "0" matches an
// open camera 0 but "00" does not.
bool CameraHamamatsuDCAM::CameraMatches(int vendorIndex, const wchar_t* identifier) {
    if (vendorIndex != kVendorMatch) return false;
    const wchar_t* wanted = identifier != nullptr && identifier[0] != 0 ? identifier : L"0";
    return std::wcscmp(wanted, identifier_) == 0 && State() != CAMERA_CLOSED;
}

void CameraHamamatsuDCAM::CameraGetName(wchar_t* text, size_t capacity) {
    if (text == nullptr || capacity == 0) return;
    platform::FormatWide(text, capacity, L"%s,%s", Family().key, identifier_);
}

// detail is not initialised here, so Show must write at least a terminator on every path. When it
// leaves a message, the dialog's status is returned together with that text.
Status CameraHamamatsuDCAM::DialogCamera(int* canceled) {
    wchar_t detail[kDetailCapacity];
    const Status status = DialogCameraHamamatsuDCAM::Show(*this, canceled, detail, kDetailCapacity);
    return detail[0] != 0 ? Refuse(status, detail) : status;
}

// The last byte is forced to 0, so the conversion stops inside the buffer even if the library
// filled it completely.
Status CameraHamamatsuDCAM::DeviceErrorText(wchar_t* text, size_t capacity) {
    if (text == nullptr || capacity == 0) return STATUS_INVALID_PARAMETER;
    char narrow[kErrorTextBytes] = {};
    driver_->dcam_getlasterror(handle_, narrow, sizeof narrow);
    narrow[sizeof narrow - 1] = 0;
    platform::AnsiToWide(text, std::min(capacity, kErrorTextBytes), narrow);
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::SettingsApplyDefaults() { return STATUS_INVALID_OPERATION; }

// Answers success with an empty text, so a caller sees that there is nothing to report and not an
// error.
Status CameraHamamatsuDCAM::CameraServiceGet(wchar_t* text, size_t capacity) {
    if (text != nullptr && capacity > 0) text[0] = 0;
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::FrameRateGet(double*) { return STATUS_INVALID_OPERATION; }

// ---------------------------------------------------------------- temperature

Status CameraHamamatsuDCAM::CoolingSwitch(bool on) {
    // The new state is remembered only when the camera accepted it, so a refused switch is sent
    // again on the next call. The switch uses the temperature feature's flag word, apart from the
    // set point that FeaturesSend writes as its value.
    if (on == coolingOn_) return STATUS_NO_ERROR;
    const Status status = FeatureWrite(DCAM_FEATURE_TEMPERATURE, 0,
                                       on ? DCAM_FEATURE_COOLING_ON : DCAM_FEATURE_COOLING_OFF, 0.0f);
    if (status == STATUS_NO_ERROR) coolingOn_ = on;
    return status;
}

// Both requests are refused; cooling is switched through CoolingSwitch during the open.
Status CameraHamamatsuDCAM::TemperaturePowerOnCooling() { return STATUS_INVALID_OPERATION; }
Status CameraHamamatsuDCAM::TemperaturePowerOffCooling() { return STATUS_INVALID_OPERATION; }

// The header flag sets this read apart from the one in OpenSteps, which passes 0 and keeps the
// answer as the set point. locked and hardware are constants here, not readings.
Status CameraHamamatsuDCAM::TemperatureGet(double* temperature, bool* locked, bool* hardware) {
    float value = 0.0f;
    const Status status = FeatureRead(DCAM_FEATURE_TEMPERATURE, DCAM_HEADER_TEMPERATURE, &value);
    if (status != STATUS_NO_ERROR) return status;
    *temperature = value;
    *locked = true;
    *hardware = true;
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::TemperatureSetSetpoint(double setPoint) {
    // Written as a negated range test so that NaN is refused too. An accepted value is only
    // stored; FeaturesSend writes it at the next lock.
    if (!(setPoint >= setPointMinimum_ && setPoint <= setPointMaximum_)) {
        return Fail(STATUS_INVALID_PARAMETER, L"Temperature value (%.6f) is outside of the range [%.6f, %.6f].",
                    setPoint, setPointMinimum_, setPointMaximum_);
    }
    setPoint_ = setPoint;
    return STATUS_NO_ERROR;
}

// range tells whether the camera has the temperature feature, and so whether the limits came from
// it.
Status CameraHamamatsuDCAM::TemperatureGetSetpoint(double* setPoint, double* minimum, double* maximum,
                                                   bool* range) {
    *setPoint = setPoint_;
    *minimum = setPointMinimum_;
    *maximum = setPointMaximum_;
    *range = temperatureAvailable_;
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- geometry

Status CameraHamamatsuDCAM::ROICheck(int x1, int y1, int x2, int y2, bool* valid) {
    *valid = false;
    // Corners are inclusive. An end past the sensor passes this check when the direction has a
    // sub-array, because SubarrayFit cuts it later.
    if (x1 < 0 || x2 < x1 || y1 < 0 || y2 < y1) {
        return Fail(STATUS_INVALID_PARAMETER, L"Invalid ROI: (%d, %d), (%d, %d).", x1, y1, x2, y2);
    }
    // Without a sub-array in this direction the region must span it exactly: on a sensor 2048 wide
    // only x1 = 0 with x2 = 2047 is accepted.
    if (!horizontalSubarray_ && (x1 != 0 || x2 + 1 != sensorWidth_)) {
        return Fail(STATUS_INVALID_PARAMETER, L"Sub arry: %X, x1: %d, x2: %d, image width: %d.", 0, x1, x2,
                    sensorWidth_);
    }
    if (!verticalSubarray_ && (y1 != 0 || y2 + 1 != sensorHeight_)) {
        return Fail(STATUS_INVALID_PARAMETER, L"Sub arry: %X, y1: %d, y2: %d, image height: %d.", 0, y1, y2,
                    sensorHeight_);
    }
    *valid = true;
    return STATUS_NO_ERROR;
}

// Allocated once and kept until CameraClose. It is zeroed because ROISet reads entry 0 before it
// first writes it.
Status CameraHamamatsuDCAM::ROIListEnsure() {
    if (roiList_ != nullptr) return STATUS_NO_ERROR;
    roiList_ = GuardedBuffer::AllocateArray<ROI>(kROICapacity);
    if (roiList_ == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    std::memset(roiList_, 0, sizeof(ROI) * kROICapacity);
    roiCapacity_ = kROICapacity;
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::ROISet(int x1, int y1, int x2, int y2) {
    bool valid = false;
    Status status = ROICheck(x1, y1, x2, y2, &valid);
    if (status != STATUS_NO_ERROR) return status;
    if ((status = ROIListEnsure()) != STATUS_NO_ERROR) return status;
    // SubarrayApply reads the request from entry 0 and overwrites it with the fitted region, so
    // the old one is saved to be put back on a refusal.
    const ROI before = roiList_[0];
    roiList_[0] = {x1, y1, x2, y2};
    roiCount_ = 1;
    status = SubarrayApply();
    // A sub-array DCAM refused leaves the region it had.
    if (status != STATUS_NO_ERROR) roiList_[0] = before;
    return status;
}

// Selects the whole sensor; the corners are inclusive, hence the - 1.
Status CameraHamamatsuDCAM::ROIClear() {
    const Status status = ROIListEnsure();
    if (status != STATUS_NO_ERROR) return status;
    roiList_[0] = {0, 0, sensorWidth_ - 1, sensorHeight_ - 1};
    roiCount_ = 1;
    return SubarrayApply();
}

Status CameraHamamatsuDCAM::ROIGetCount(int* count) {
    *count = roiCount_;
    return STATUS_NO_ERROR;
}

// One direction of the sub-array in binned pixels: the start rounded down to
// the position unit, the extent cut to the sensor and rounded down to the size
// unit, and at least one size unit.
void CameraHamamatsuDCAM::SubarrayFit(int& start, int& end, int maximum, int positionUnit, int sizeUnit) {
    // Leaves room for one size unit before the sensor edge. With a maximum of 1024 and units of 4,
    // a start of 1022 becomes 1020. The rounding on the next line can only lower a positive start,
    // so the room remains.
    start = std::min(maximum - sizeUnit, start);
    // A unit of 0 means no rounding here and below; without the test it would divide by zero.
    if (positionUnit != 0) start = start / positionUnit * positionUnit;
    // An end past the sensor is cut to it, which DCAM would otherwise refuse.
    end = std::min(end, maximum - 1);
    if (end - start + 1 > maximum) end = start + maximum - 1;
    // With units of 4, a request of 10 to 100 has its start rounded to 8; the extent of 93 is cut
    // to 92 and the end becomes 99.
    if (sizeUnit != 0 && (end - start + 1) % sizeUnit != 0) end = start + (end - start + 1) / sizeUnit * sizeUnit - 1;
    // An extent below one unit was rounded to nothing above and is brought back here. With a unit
    // of 4, 8 to 9 first becomes 8 to 7, then 8 to 11.
    if (end - start + 1 < sizeUnit) end = start + sizeUnit - 1;
}

// Turns the stored region into binned pixels, fits it to the camera's units, sends it and stores
// what was sent. With binning 2 and units of 4, x from 10 to 201 becomes 5 to 100, is fitted to 4
// to 99, goes out as position 4 with width 96, and is stored as 8 to 199.
Status CameraHamamatsuDCAM::SubarrayApply() {
    if (roiList_ == nullptr || roiCount_ < 1) return Internal(L"ROI count", roiCount_, __LINE__);
    const int bx = binningX_, by = binningY_;
    Subarray units{};
    const Status status = SubarrayInquiry(bx, &units);
    if (status != STATUS_NO_ERROR) return status;
    ROI& roi = roiList_[0];
    int l = roi.x1 / bx, r = roi.x2 / bx, t = roi.y1 / by, b = roi.y2 / by;
    // A direction without a sub-array takes its full extent from the inquiry at this binning and
    // ignores the stored corners.
    if (!horizontalSubarray_) {
        l = 0;
        r = units.horizontalMaximum - 1;
    }
    if (!verticalSubarray_) {
        t = 0;
        b = units.verticalMaximum - 1;
    }
    SubarrayFit(l, r, units.horizontalMaximum, units.horizontalPosition, units.horizontalSize);
    SubarrayFit(t, b, units.verticalMaximum, units.verticalPosition, units.verticalSize);
    auto block = BlockFor<DcamSubarray>(DCAM_ID_SUBARRAY);
    block.horizontalPosition = l;
    block.verticalPosition = t;
    block.width = r - l + 1;
    block.height = b - t + 1;
    if (!driver_->dcam_extended(handle_, DCAM_MESSAGE_SET_READ, &block, sizeof block)) return STATUS_DEVICE_ERROR;
    // Reached only when DCAM accepted the block. The stored extent is a whole multiple of the
    // binning, so the divisions in AcquisitionGetSize and BufferGetDefaultCount leave no
    // remainder.
    roi = {l * bx, t * by, (r + 1) * bx - 1, (b + 1) * by - 1};
    return STATUS_NO_ERROR;
}

// The factors 2 to 32 are powers of two and each is tested as its own bit of the capability word.
// A factor such as 3 is a valid question answered with false, while one below 1 is an error.
Status CameraHamamatsuDCAM::BinningXAvailable(int binning, bool* available) {
    *available = false;
    if (binning < 1) return Fail(STATUS_INVALID_PARAMETER, L"Binning x (%d) should be greater or equal to 1.", binning);
    uint32_t capability = 0;
    if (!driver_->dcam_getcapability(handle_, &capability, DCAM_QUERY_CAPABILITY)) return STATUS_DEVICE_ERROR;
    *available = binning == 1 || ((binning == 2 || binning == 4 || binning == 8 || binning == 16 || binning == 32) &&
                                  (capability & static_cast<uint32_t>(binning)) != 0);
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::BinningYAvailable(int binning, bool* available) {
    *available = false;
    // Checked here as well, so that the message names y; both axes then share one capability test.
    if (binning < 1) return Fail(STATUS_INVALID_PARAMETER, L"Binning y (%d) should be greater or equal to 1.", binning);
    return BinningXAvailable(binning, available);
}

// Each axis is checked on its own before the two are compared, so an unsupported factor is refused
// before a mismatch is reported.
Status CameraHamamatsuDCAM::BinningSet(int x, int y) {
    bool available = false;
    Status status = BinningYAvailable(y, &available);
    if (status != STATUS_NO_ERROR) return status;
    if (!available) return STATUS_INVALID_PARAMETER;
    if ((status = BinningXAvailable(x, &available)) != STATUS_NO_ERROR) return status;
    if (!available) return STATUS_INVALID_PARAMETER;
    if (x != y) return Fail(STATUS_INVALID_PARAMETER, L"Binning x (%d) and binning y (%d) should be the same.", x, y);
    if (!driver_->dcam_setbinning(handle_, x)) return STATUS_DEVICE_ERROR;
    // Changed only after DCAM accepted the factor. The region is then fitted again from its
    // stored, already fitted form, so going to a coarser binning and back may leave it smaller
    // than first requested.
    binningX_ = x;
    binningY_ = y;
    return SubarrayApply();
}

// pixelDepth receives the largest pixel value, not a number of bits: 4095, 16383 or 65535, which
// correspond to 12, 14 and 16 bits. Any other range is an internal error. BufferGetDefaultCount
// also depends on this check passing.
Status CameraHamamatsuDCAM::SensorGetParameters(int* width, int* height, int* pixelDepth) {
    int32_t maximum = 0, bits = 0;
    if (!driver_->dcam_getdatarange(handle_, &maximum, &bits)) return STATUS_DEVICE_ERROR;
    if (maximum != 4095 && maximum != 16383 && maximum != 65535) return Internal(L"Data range", maximum, __LINE__);
    *width = sensorWidth_;
    *height = sensorHeight_;
    *pixelDepth = maximum;
    return STATUS_NO_ERROR;
}

bool CameraHamamatsuDCAM::ROIIsSettable() { return true; }
bool CameraHamamatsuDCAM::BinningIsSettable() { return true; }

// A failed query counts as not available. Both factors must be offered and equal, the same
// conditions that BinningSet enforces.
bool CameraHamamatsuDCAM::BinningAvailable(int x, int y) {
    bool ax = false, ay = false;
    return BinningXAvailable(x, &ax) == STATUS_NO_ERROR && BinningYAvailable(y, &ay) == STATUS_NO_ERROR && ax && ay &&
           x == y;
}

// ---------------------------------------------------------------- exposure

Status CameraHamamatsuDCAM::ExposureTimeGet(double* seconds) {
    // Reads the camera's own value; BeginLock and the ring size use exposureTime_, the value last
    // requested.
    return Dcam(driver_->dcam_getexposuretime(handle_, seconds));
}

Status CameraHamamatsuDCAM::ExposureTimeSet(double seconds) {
    Limits limits{};
    // The limits are asked for again on each call; when the inquiry fails, the last known ones
    // stay in force.
    if (FeatureInquiry(DCAM_FEATURE_EXPOSURE_TIME, &limits) == STATUS_NO_ERROR) {
        exposureMaximum_ = limits.maximum;
        exposureMinimum_ = limits.minimum;
        exposureResolution_ = limits.step;
    }
    // Negated so that NaN is refused along with values that are too long.
    if (!(seconds <= exposureMaximum_)) {
        return Fail(STATUS_INVALID_PARAMETER, L"Exposure (%.6f) should be within [.0, %.6f].", seconds,
                    exposureMaximum_);
    }
    // A value below the minimum is raised, not refused: with a minimum of 0.001, a request of 0
    // becomes 0.001. The stored value is sent again by BeginLock.
    const double v = std::max(seconds, exposureMinimum_);
    exposureTime_ = v;
    return Dcam(driver_->dcam_setexposuretime(handle_, v));
}

// The minimum is reported as 0 and not as the camera's own, in step with ExposureTimeSet, which
// accepts 0 and raises it.
Status CameraHamamatsuDCAM::ExposureTimeGetRange(double* minimum, double* maximum, double* resolution) {
    Limits limits{};
    if (FeatureInquiry(DCAM_FEATURE_EXPOSURE_TIME, &limits) == STATUS_NO_ERROR) {
        exposureMaximum_ = limits.maximum;
        exposureMinimum_ = limits.minimum;
        exposureResolution_ = limits.step;
    }
    *minimum = 0.0;
    *maximum = exposureMaximum_;
    *resolution = exposureResolution_;
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- gains

Status CameraHamamatsuDCAM::GainGet(int index, wchar_t* name, size_t capacity) {
    // These gain calls are another name for the gain group: they pass straight on and share its
    // index and list.
    return GainGroupGetLabel(index, name, capacity);
}
Status CameraHamamatsuDCAM::GainSet(int index) { return GainGroupSet(index); }
Status CameraHamamatsuDCAM::GainGetCount(int* count) { return GainGroupGetCount(count); }

Status CameraHamamatsuDCAM::GainGetType(int* type) {
    *type = 2;
    return STATUS_NO_ERROR;
}

// Only the index is stored; BeginLock sends the value it selects. With an empty list every index
// is refused.
Status CameraHamamatsuDCAM::GainGroupSet(int index) {
    if (index < 0 || index >= gainCount_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Requested gain %d is outside the range [0, %d).", index, gainCount_);
    }
    gainIndex_ = index;
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::GainGroupGet(int* index) {
    *index = gainIndex_;
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::GainGroupGetCount(int* count) {
    *count = gainCount_;
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::GainGroupGetLabel(int index, wchar_t* text, size_t capacity) {
    if (index < 0 || index >= gainCount_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Requested gain %d is outside the range.", index);
    }
    // The label drops the fraction, so 1.5 reads "1" and neighbouring entries can share a label.
    // GainGroupGetValue gives the full number.
    platform::FormatWide(text, capacity, L"%d", static_cast<int>(GainValues()[index]));
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::GainGroupGetValue(int index, double* value) {
    if (index < 0 || index >= gainCount_) return STATUS_INVALID_OPERATION;
    *value = GainValues()[index];
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::GainEMGetType(int* type) {
    *type = sensitivityAvailable_ ? 3 : 0;
    return STATUS_NO_ERROR;
}

// Callers see the sensitivity as a range that starts at 1. With camera limits of 4 and 255 the
// range is 1 to 252, where 1 stores 4 and 252 stores 255. The stored value reaches the camera at
// the next lock.
Status CameraHamamatsuDCAM::GainEMRangeSet(int value) {
    if (!sensitivityAvailable_) return STATUS_INVALID_OPERATION;
    const int limit = sensitivityMaximum_ - sensitivityMinimum_ + 1;
    if (value < 1 || value > limit) {
        return Fail(STATUS_INVALID_PARAMETER, L"EM gain %d set is outside the range [1, %d].", value, limit);
    }
    sensitivity_ = value + sensitivityMinimum_ - 1;
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::GainEMRangeGet(int* value) {
    // Reverses the shift made by GainEMRangeSet: with a minimum of 4, a stored 4 reads as 1.
    if (!sensitivityAvailable_) return STATUS_INVALID_OPERATION;
    *value = sensitivity_ - sensitivityMinimum_ + 1;
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::GainEMRangeGetLimit(int* maximum) {
    if (!sensitivityAvailable_) return STATUS_INVALID_OPERATION;
    *maximum = sensitivityMaximum_ - sensitivityMinimum_ + 1;
    return STATUS_NO_ERROR;
}

// The label shows the camera's own sensitivity number, not the position in the range: with a
// minimum of 4, position 10 is labelled "13".
Status CameraHamamatsuDCAM::GainEMRangeGetLabel(int value, wchar_t* text, size_t capacity) {
    if (!sensitivityAvailable_) return STATUS_INVALID_OPERATION;
    const int limit = sensitivityMaximum_ - sensitivityMinimum_ + 1;
    if (value < 1 || value > limit) {
        return Fail(STATUS_INVALID_PARAMETER, L"EM gain %d set is outside the range [1, %d].", value, limit);
    }
    platform::FormatWide(text, capacity, L"%d", value + sensitivityMinimum_ - 1);
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- vendor values

Status CameraHamamatsuDCAM::LightModeSet(int mode) {
    // Like OffsetSet, this only checks and stores; FeaturesSend writes the value at the next lock.
    if (!lightModeAvailable_) return STATUS_INVALID_OPERATION;
    if (mode < lightModeMinimum_ || mode > lightModeMaximum_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Light mode (%d) should be within [%d, %d].", mode, lightModeMinimum_,
                    lightModeMaximum_);
    }
    lightMode_ = mode;
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::OffsetSet(int offset) {
    if (!offsetAvailable_) return STATUS_INVALID_OPERATION;
    if (offset < offsetMinimum_ || offset > offsetMaximum_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Offset (%d) should be within [%d, %d].", offset, offsetMinimum_,
                    offsetMaximum_);
    }
    offset_ = offset;
    return STATUS_NO_ERROR;
}

// Unlike the offset and light mode, the speed goes to the camera at once, and scanMode_ changes
// only when it was accepted.
Status CameraHamamatsuDCAM::ScanSpeedSet(int speed) {
    if (!scanModeAvailable_) return STATUS_INVALID_OPERATION;
    if (speed < 1 || speed > scanModeMaximum_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Scan speed (%d) should be within [1, %d].", speed, scanModeMaximum_);
    }
    auto block = BlockFor<DcamScanSpeed>(DCAM_ID_SCAN_SPEED);
    block.speed = speed;
    if (!driver_->dcam_extended(handle_, DCAM_MESSAGE_SET, &block, sizeof block)) return STATUS_DEVICE_ERROR;
    scanMode_ = speed;
    return STATUS_NO_ERROR;
}

// 1 selects positive and 2 negative polarity. The choice is only stored here; it reaches the
// camera the next time TriggerApply runs with mode 2.
Status CameraHamamatsuDCAM::TriggerPolaritySet(int polarity) {
    if (!externalTriggerAvailable_) return STATUS_INVALID_OPERATION;
    if (polarity != 1 && polarity != 2) {
        return Fail(STATUS_INVALID_PARAMETER, L"Polarity (%d) should be either %d or %d.", polarity, 1, 2);
    }
    triggerPolarity_ = polarity;
    return STATUS_NO_ERROR;
}

// Without the capability even switching it off is refused. Like the polarity, the choice takes
// effect in TriggerApply, where it replaces the edge trigger of mode 2.
Status CameraHamamatsuDCAM::SynchronousReadoutChoose(bool on) {
    if (!synchronousReadoutAvailable_) {
        return Refuse(STATUS_INVALID_OPERATION, L"The camera does not support synchronous readout mode.");
    }
    synchronousReadout_ = on;
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- trigger and shutter

bool CameraHamamatsuDCAM::TriggerModeAvailable(int mode) {
    // A failed query makes every mode unavailable, including the internal trigger. The cases must
    // stay in step with TriggerApply: 0 is internal, 2 is edge or synchronous readout, and 4 is
    // level.
    uint32_t capability = 0;
    if (!driver_->dcam_getcapability(handle_, &capability, DCAM_QUERY_CAPABILITY)) return false;
    switch (mode) {
        case 0: return true;
        case 2: return (capability & (DCAM_CAPABILITY_TRIGGER_EDGE | DCAM_CAPABILITY_SYNCHRONOUS_READOUT)) != 0;
        case 4: return (capability & DCAM_CAPABILITY_TRIGGER_LEVEL) != 0;
        default: return false;
    }
}

Status CameraHamamatsuDCAM::TriggerSet(int mode) {
    if (!TriggerModeAvailable(mode)) return Fail(STATUS_INVALID_PARAMETER, L"Trigger mode (%d) is invalid.", mode);
    triggerMode_ = mode;
    return TriggerApply();
}

Status CameraHamamatsuDCAM::TriggerGet(int* mode) {
    *mode = triggerMode_;
    return STATUS_NO_ERROR;
}

// On a camera without an external trigger nothing is sent and the call still succeeds.
Status CameraHamamatsuDCAM::TriggerApply() {
    if (!externalTriggerAvailable_) return STATUS_NO_ERROR;
    switch (triggerMode_) {
        case 0: return Dcam(driver_->dcam_settriggermode(handle_, DCAM_TRIGGER_INTERNAL));
        case 2: {
            const bool synchronous = synchronousReadoutAvailable_ && synchronousReadout_;
            if (!driver_->dcam_settriggermode(handle_, synchronous ? DCAM_TRIGGER_SYNCHRONOUS_READOUT : DCAM_TRIGGER_EDGE)) {
                return STATUS_DEVICE_ERROR;
            }
            // The polarity is sent for mode 2 only, and after the trigger mode has been accepted.
            return Dcam(driver_->dcam_settriggerpolarity(
                handle_, triggerPolarity_ == 1 ? DCAM_POLARITY_POSITIVE : DCAM_POLARITY_NEGATIVE));
        }
        case 4: return Dcam(driver_->dcam_settriggermode(handle_, DCAM_TRIGGER_LEVEL));
        default: return Internal(L"Trigger mode", triggerMode_, __LINE__);
    }
}

// Maps the caller's modes to DCAM's shutter words and stores the word; FeaturesSend sends it at
// the next lock. ShutterGet holds the reverse mapping, so the two must change together.
Status CameraHamamatsuDCAM::ShutterSet(int mode) {
    if (!shutterAvailable_) return STATUS_INVALID_OPERATION;
    switch (mode) {
        case 0: shutterMode_ = static_cast<int>(DCAM_SHUTTER_EXPOSURE); return STATUS_NO_ERROR;
        case 3: shutterMode_ = static_cast<int>(DCAM_SHUTTER_OPEN); return STATUS_NO_ERROR;
        case 4: shutterMode_ = static_cast<int>(DCAM_SHUTTER_CLOSED); return STATUS_NO_ERROR;
        default: return Fail(STATUS_INVALID_PARAMETER, L"Shutter mode (%d) is invalid.", mode);
    }
}

Status CameraHamamatsuDCAM::ShutterGet(int* mode) {
    if (!shutterAvailable_) return STATUS_INVALID_OPERATION;
    switch (static_cast<uint32_t>(shutterMode_)) {
        case DCAM_SHUTTER_EXPOSURE: *mode = 0; return STATUS_NO_ERROR;
        case DCAM_SHUTTER_CLOSED: *mode = 4; return STATUS_NO_ERROR;
        case DCAM_SHUTTER_OPEN: *mode = 3; return STATUS_NO_ERROR;
        // The constructor, ShutterWordFrom and ShutterSet store just the three words handled
        // above, so another value here is an internal error.
        default: return Internal(L"Shutter mode", shutterMode_, __LINE__);
    }
}

bool CameraHamamatsuDCAM::ShutterModeAvailable(int mode) {
    return shutterAvailable_ && (mode == 0 || mode == 3 || mode == 4);
}

Status CameraHamamatsuDCAM::ModeGetCurrent(int*) { return STATUS_INVALID_OPERATION; }
Status CameraHamamatsuDCAM::ModeSet(int) { return STATUS_INVALID_OPERATION; }

// ---------------------------------------------------------------- lock and buffers

Status CameraHamamatsuDCAM::AcquisitionBeginSequence(int frames) {
    // BeginLock makes the same test; doing it here first lets an existing lock be reported ahead
    // of a bad frame count.
    if (const Status state = RequireUnlocked(); state != STATUS_NO_ERROR) return state;
    if (frames <= 0) return Fail(STATUS_INVALID_PARAMETER, L"Requested frames (%d) should be greater than zero.", frames);
    return BeginLock(ACQUISITION_SEQUENCE, frames);
}

// The frame count of 1 carries no request: both kinds run on a ring sized by
// BufferGetDefaultCount.
Status CameraHamamatsuDCAM::AcquisitionBeginContinuous() { return BeginLock(ACQUISITION_CONTINUOUS, 1); }
Status CameraHamamatsuDCAM::AcquisitionBeginFocus() { return BeginLock(ACQUISITION_FOCUS, 1); }
Status CameraHamamatsuDCAM::AcquisitionBeginScripting(const wchar_t*) { return STATUS_INVALID_OPERATION; }
Status CameraHamamatsuDCAM::AcquisitionPoll() { return STATUS_INVALID_OPERATION; }
Status CameraHamamatsuDCAM::BufferAllocateScripting() { return STATUS_INVALID_OPERATION; }

// Sends the values the setters stored, or those read at open if nobody changed them. It stops at
// the first refusal, and the features before it stay sent.
Status CameraHamamatsuDCAM::FeaturesSend() {
    Status status = STATUS_NO_ERROR;
    if (temperatureAvailable_ &&
        (status = FeatureWrite(DCAM_FEATURE_TEMPERATURE, 0, 0, static_cast<float>(setPoint_))) != STATUS_NO_ERROR) {
        return status;
    }
    // The shutter word goes in the feature flags, so the value beside it is 0.
    if (shutterAvailable_ && (status = FeatureWrite(DCAM_FEATURE_SHUTTER, DCAM_HEADER_SHUTTER,
                                                    static_cast<uint32_t>(shutterMode_), 0.0f)) != STATUS_NO_ERROR) {
        return status;
    }
    if (offsetAvailable_ &&
        (status = FeatureWrite(DCAM_FEATURE_OFFSET, 0, 0, static_cast<float>(offset_))) != STATUS_NO_ERROR) {
        return status;
    }
    if (sensitivityAvailable_ &&
        (status = FeatureWrite(DCAM_FEATURE_SENSITIVITY, 0, 0, static_cast<float>(sensitivity_))) != STATUS_NO_ERROR) {
        return status;
    }
    if (lightModeAvailable_ &&
        (status = FeatureWrite(DCAM_FEATURE_LIGHT_MODE, 0, 0, static_cast<float>(lightMode_))) != STATUS_NO_ERROR) {
        return status;
    }
    return STATUS_NO_ERROR;
}

// The order matters: settings first, then the capture is prepared, buffers are allocated for the
// resulting frame size, checked and attached, and only then is the lock taken. Any failure returns
// with the camera unlocked.
Status CameraHamamatsuDCAM::BeginLock(int kind, int frames) {
    Status status = RequireUnlocked();
    if (status != STATUS_NO_ERROR) return status;
    if ((status = FeaturesSend()) != STATUS_NO_ERROR) return status;
    if (!driver_->dcam_setexposuretime(handle_, exposureTime_)) return STATUS_DEVICE_ERROR;
    if (gainCount_ > 0 &&
        (status = FeatureWrite(DCAM_FEATURE_GAIN, 0, 0, static_cast<float>(GainValues()[gainIndex_]))) !=
            STATUS_NO_ERROR) {
        return status;
    }
    // Buffers from an earlier lock are taken back from DCAM before a new capture is prepared.
    BufferFree();
    // Continuous and focus acquisitions both use DCAM's continuous capture; they differ in how
    // frames are counted and read.
    if (!driver_->dcam_precapture(handle_, kind == ACQUISITION_SEQUENCE ? DCAM_CAPTURE_SEQUENCE
                                                                        : DCAM_CAPTURE_CONTINUOUS)) {
        return STATUS_DEVICE_ERROR;
    }
    status = kind == ACQUISITION_SEQUENCE     ? BufferAllocateSequence(frames)
             : kind == ACQUISITION_CONTINUOUS ? BufferAllocateContinuous()
                                              : BufferAllocateFocus();
    if (status != STATUS_NO_ERROR) return status;
    // Frames are copied whole into a wave sized from the region and binning:
    // the two must agree.
    int bytes = 0, x = 0, y = 0;
    if ((status = AcquisitionGetSize(0, &bytes, &x, &y)) != STATUS_NO_ERROR) {
        BufferFree();
        return status;
    }
    // Each pixel takes 2 bytes, so a 512 by 512 region needs 524288 bytes. FramesCopy copies
    // frameBytes_ per frame, and a larger frame would run past the caller's memory.
    if (frameBytes_ != x * y * 2) {
        BufferFree();
        return Internal(L"Frame bytes differ from the region's", frameBytes_, __LINE__);
    }
    // DCAM takes the array's size in bytes: a pointer each.
    if (!driver_->dcam_attachbuffer(handle_, buffers_, static_cast<int32_t>(sizeof(void*)) * bufferCount_)) {
        BufferFree();
        return STATUS_DEVICE_ERROR;
    }
    // From here on BufferFree must get the buffers back from DCAM before it may release them.
    buffersAttached_ = true;
    acquisitionKind_ = kind;
    // AcquisitionStart requires at least this many buffers, so 1 lets a ring of any size through.
    framesRequested_ = kind == ACQUISITION_SEQUENCE ? frames : 1;
    LockAcquisition();
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::BuffersAllocate(int count) {
    BufferFree();
    // BufferFree keeps the old buffers when DCAM would not return them. Going on would overwrite
    // the pointers to memory that DCAM may still write to.
    if (buffersAttached_) return STATUS_DEVICE_ERROR;
    int32_t bytes = 0;
    // The frame size follows the current region and binning, so both must be set before buffers
    // are allocated.
    if (!driver_->dcam_getdataframebytes(handle_, &bytes)) return STATUS_DEVICE_ERROR;
    if (bytes <= 0 || count <= 0) return Internal(L"Frame bytes", bytes, __LINE__);
    frameBytes_ = bytes;
    buffers_ = GuardedBuffer::AllocateArray<void*>(static_cast<size_t>(count));
    if (buffers_ == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    bufferCount_ = count;
    // Every slot is cleared before the first allocation, so the BufferFree call below can tell
    // buffers that exist from those not yet made.
    for (int i = 0; i < count; ++i) buffers_[i] = nullptr;
    for (int i = 0; i < count; ++i) {
        buffers_[i] = GuardedBuffer::Allocate(static_cast<size_t>(bytes));
        if (buffers_[i] == nullptr) {
            BufferFree();
            return STATUS_INSUFFICIENT_MEMORY;
        }
    }
    return STATUS_NO_ERROR;
}

// One buffer for each requested frame, so a sequence does not overwrite its own frames.
Status CameraHamamatsuDCAM::BufferAllocateSequence(int frames) { return BuffersAllocate(frames); }

Status CameraHamamatsuDCAM::BufferAllocateContinuous() {
    const int count = BufferGetDefaultCount();
    // A count of 0 means the sensor data or the readout time could not be read.
    return count > 0 ? BuffersAllocate(count) : STATUS_DEVICE_ERROR;
}

Status CameraHamamatsuDCAM::BufferAllocateFocus() { return BufferAllocateContinuous(); }

// Sizes the ring from the frame time, within a limit set by memory. The answer 0 stands for
// failure.
int CameraHamamatsuDCAM::BufferGetDefaultCount() {
    int width = 0, height = 0, depth = 0;
    if (SensorGetParameters(&width, &height, &depth) != STATUS_NO_ERROR) return 0;
    double readout = 0.0;
    // Without a readout time no ring can be sized.
    if (ReadoutTimeGet(&readout) != STATUS_NO_ERROR) return 0;
    // A ring of at most a thousand frames and 256 MiB; never fewer than 4.
    int64_t frame = 1;
    if (roiList_ != nullptr) {
        const ROI& r = roiList_[0];
        frame = std::max<int64_t>(1, int64_t{(r.x2 - r.x1 + 1) / binningX_} * ((r.y2 - r.y1 + 1) / binningY_) * 2);
    }
    // A 2048 by 2048 frame takes 8388608 bytes, so 256 MiB hold 32 of them. For very large frames
    // the lower bound of 4 wins over the memory limit.
    const int cap = static_cast<int>(std::clamp<int64_t>(kRingBytesMaximum / frame, 4, kRingFramesMaximum));
    // The time for one frame is taken as the exposure plus the readout.
    return TransientCountForFrameTime(exposureTime_ + readout, cap);
}

void CameraHamamatsuDCAM::CaptureRelease() {
    // Does nothing without attached buffers or an open handle, so it can be called at any stage of
    // closing.
    if (!buffersAttached_ || handle_ == nullptr) return;
    // Idle first: a sequence left to run would go on filling the buffers.
    driver_->dcam_idle(handle_);
    // Only buffers DCAM gave back are freed; the others wait for dcam_close.
    if (driver_->dcam_releasebuffer(handle_)) buffersAttached_ = false;
}

// Returns success even when DCAM keeps the buffers and nothing is freed; a caller that needs to
// know must look at buffersAttached_, as BuffersAllocate does.
Status CameraHamamatsuDCAM::BufferFree() {
    if (AcquisitionKindGet() == ACQUISITION_SCRIPT) return STATUS_NO_ERROR;
    CaptureRelease();
    // While DCAM still holds the buffers it may write to them, so they and the list stay as they
    // are.
    if (buffersAttached_) return STATUS_NO_ERROR;
    if (buffers_ != nullptr) {
        // Slots may be null when an allocation stopped halfway.
        for (int i = 0; i < bufferCount_; ++i) {
            if (buffers_[i] != nullptr) GuardedBuffer::Release(buffers_[i]);
        }
        GuardedBuffer::Release(buffers_);
    }
    buffers_ = nullptr;
    bufferCount_ = 0;
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- running

Status CameraHamamatsuDCAM::AcquisitionEnd() {
    // The base class ends its part first, then the buffers go, then the state returns to open.
    Camera::AcquisitionEnd();
    BufferFree();
    StateSet(CAMERA_OPEN);
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::AcquisitionStart() {
    if (buffers_ == nullptr || bufferCount_ == 0) return STATUS_IMAGE_MEMORY;
    if (roiList_ == nullptr) return Refuse(STATUS_INVALID_PARAMETER, L"No ROI set.");
    // A sequence needs a buffer for each frame it asked for.
    if (bufferCount_ < framesRequested_) return STATUS_IMAGE_MEMORY;
    if (!driver_->dcam_capture(handle_)) return STATUS_DEVICE_ERROR;
    // Taken after the capture has started; AcquisitionGetFrames reports the time elapsed since
    // this point.
    startTime_ = platform::TickCount();
    framesDelivered_ = 0;
    StateSet(CAMERA_RUNNING);
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::AcquisitionStop() {
    StateSet(CAMERA_STOPPED);
    // A sequence ends by itself, so DCAM is left to finish it and is idled later by
    // CaptureRelease. AcquisitionAbort idles the camera for every kind.
    if (AcquisitionKindGet() == ACQUISITION_SEQUENCE) return STATUS_NO_ERROR;
    return Dcam(driver_->dcam_idle(handle_));
}

Status CameraHamamatsuDCAM::AcquisitionAbort() {
    StateSet(CAMERA_STOPPED);
    return Dcam(driver_->dcam_idle(handle_));
}

// newest is a slot in the buffer ring and count is the total transferred. Before the first frame
// the call succeeds with any set to false, so callers must test both.
Status CameraHamamatsuDCAM::TransferInfo(int* newest, int* count, bool* any) {
    int32_t index = -1, frames = 0;
    if (!driver_->dcam_gettransferinfo(handle_, &index, &frames)) return STATUS_DEVICE_ERROR;
    *newest = index;
    *count = frames;
    *any = frames >= 1 && index >= 0;
    return STATUS_NO_ERROR;
}

// With 25 frames transferred and 18 delivered, 7 are fresh. A count below the delivered number
// means the two counters disagree and is an internal error.
Status CameraHamamatsuDCAM::Undelivered(int count, int* fresh) {
    const int64_t undelivered = int64_t{count} - static_cast<int64_t>(framesDelivered_);
    if (undelivered < 0) {
        return Fail(STATUS_INTERNAL_ERROR, L"Frame count: %Id, frames delivered: %Id. File: %s, line: %Id.",
                    static_cast<intptr_t>(count), static_cast<intptr_t>(framesDelivered_), kSourceUnit,
                    static_cast<intptr_t>(__LINE__));
    }
    // A ring of 10 with 10 frames waiting already counts as overrun, because the next frame lands
    // on the oldest unread one.
    if (undelivered >= bufferCount_) return STATUS_DEVICE_OVERRUN;
    *fresh = static_cast<int>(undelivered);
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::AcquisitionFramesAvailable(int* frames) {
    *frames = 0;
    int newest = -1, count = 0, fresh = 0;
    bool any = false;
    Status status = STATUS_NO_ERROR;
    switch (AcquisitionKindGet()) {
        case ACQUISITION_SEQUENCE: {
            // Polled, never waited for: a sequence whose trigger never comes
            // must not hold the host. 0 until DCAM reports the sequence done.
            int32_t events = DCAM_EVENT_CYCLE_END;
            // With a timeout of 0 an unfinished sequence makes the wait fail. The timeout code is
            // therefore the normal "not yet" answer, a success with 0 frames; other codes are
            // device errors.
            if (!driver_->dcam_wait(handle_, &events, 0, nullptr)) {
                char text[8];
                return driver_->dcam_getlasterror(handle_, text, sizeof text) == DCAM_ERROR_TIMEOUT
                           ? STATUS_NO_ERROR
                           : STATUS_DEVICE_ERROR;
            }
            // A sequence is reported all at once: 0 until it has ended, then the full number
            // requested.
            if ((events & DCAM_EVENT_CYCLE_END) != 0) *frames = framesRequested_;
            return STATUS_NO_ERROR;
        }
        case ACQUISITION_CONTINUOUS:
            // Leaves with the error, or with success and 0 frames while nothing has arrived yet.
            if ((status = TransferInfo(&newest, &count, &any)) != STATUS_NO_ERROR || !any) return status;
            if ((status = Undelivered(count, &fresh)) != STATUS_NO_ERROR) return status;
            *frames = fresh;
            return STATUS_NO_ERROR;
        case ACQUISITION_FOCUS:
            if ((status = TransferInfo(&newest, &count, &any)) != STATUS_NO_ERROR || !any) return status;
            // Focus shows only the newest frame, so falling behind is no overrun here. Undelivered
            // is called just to report a count that went backwards.
            if (int64_t{count} < static_cast<int64_t>(framesDelivered_)) return Undelivered(count, &fresh);
            *frames = 1;
            return STATUS_NO_ERROR;
        default: return Internal(L"Acquisition kind", AcquisitionKindGet(), __LINE__);
    }
}

// Packs the frames one after another and wraps around the ring: with 10 buffers, starting at 8 for
// 4 frames, it copies slots 8, 9, 0 and 1. The destination must hold count times frameBytes_
// bytes.
void CameraHamamatsuDCAM::FramesCopy(int first, int count, uint16_t* destination) const {
    auto* out = reinterpret_cast<unsigned char*>(destination);
    for (int i = 0; i < count; ++i) {
        std::memcpy(out + static_cast<size_t>(i) * static_cast<size_t>(frameBytes_), buffers_[(first + i) % bufferCount_],
                    static_cast<size_t>(frameBytes_));
    }
}

Status CameraHamamatsuDCAM::AcquisitionGetFrames(int frames, int, uint16_t* destination, uint32_t* elapsed,
                                                 int* copied) {
    // Checked first, because the slot arithmetic below divides by bufferCount_.
    if (buffers_ == nullptr || bufferCount_ == 0) return STATUS_INVALID_OPERATION;
    *elapsed = platform::TickCount() - startTime_;
    *copied = 0;
    if (frames <= 0) return STATUS_NO_ERROR;
    int newest = -1, count = 0, fresh = 0;
    bool any = false;
    Status status = TransferInfo(&newest, &count, &any);
    if (status != STATUS_NO_ERROR || !any) return status;
    const int delivered = static_cast<int>(framesDelivered_);
    int n = 0;
    switch (AcquisitionKindGet()) {
        case ACQUISITION_SEQUENCE:
            // Only what DCAM has transferred: a read before the sequence
            // ended gets the frames done so far.
            n = std::min(frames, std::min(count, framesRequested_) - delivered);
            // Nothing new to read is a success with copied left at 0.
            if (n <= 0) return STATUS_NO_ERROR;
            break;
        case ACQUISITION_CONTINUOUS:
            // An overrun refuses the whole read, since some of the waiting frames may already have
            // been overwritten.
            if ((status = Undelivered(count, &fresh)) != STATUS_NO_ERROR) return status;
            n = std::min(frames, fresh);
            break;
        case ACQUISITION_FOCUS:
            if (int64_t{count} < static_cast<int64_t>(framesDelivered_)) return Undelivered(count, &fresh);
            FramesCopy(newest, 1, destination);
            *copied = 1;
            // Frames skipped on the way to the newest one count as delivered too.
            framesDelivered_ = static_cast<uint64_t>(count);
            return STATUS_NO_ERROR;
        default: return STATUS_INVALID_OPERATION;
    }
    // The delivered total gives the slot of the oldest unread frame: after 18 frames in a ring of
    // 10, reading goes on at slot 8.
    FramesCopy(delivered % bufferCount_, n, destination);
    *copied = n;
    // Advanced only after the copy and by the number really copied, so a smaller request leaves
    // the rest for the next call.
    framesDelivered_ += static_cast<uint64_t>(n);
    return STATUS_NO_ERROR;
}

// Width and height come from the region and binning, but bytes comes from DCAM. The two sources
// are independent, which gives the comparison in BeginLock its meaning.
Status CameraHamamatsuDCAM::AcquisitionGetSize(int roi, int* bytes, int* x, int* y) {
    *bytes = *x = *y = 0;
    if (AcquisitionKindGet() == ACQUISITION_SCRIPT) return STATUS_NO_ERROR;
    if (roi >= roiCount_) {
        return Fail(STATUS_INVALID_PARAMETER, L"ROI index (%Id) is beyond the available ROI count (%Id).",
                    static_cast<intptr_t>(roi), static_cast<intptr_t>(roiCount_));
    }
    if (roiList_ == nullptr) return Internal(L"ROI list", 0, __LINE__);
    const ROI& r = roiList_[0];
    const int width = (r.x2 - r.x1 + 1) / binningX_;
    const int height = (r.y2 - r.y1 + 1) / binningY_;
    int32_t frame = 0;
    if (!driver_->dcam_getdataframebytes(handle_, &frame)) return STATUS_DEVICE_ERROR;
    *x = width;
    *y = height;
    *bytes = frame;
    return STATUS_NO_ERROR;
}

}  // namespace zyra
