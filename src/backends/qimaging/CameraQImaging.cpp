/*
 * Drives a QImaging camera through the QCam library. Opening reads the default settings block into
 * stored_ and runs a row of steps that find out which features the camera has and their ranges;
 * the setters then change fields of this object and send nothing. Begin turns those fields into a
 * settings block, sends it, reads back the image size and creates the readout for the kind of
 * acquisition. AcquisitionEnd stops the library before the readout goes, and CameraClose ends any
 * acquisition before it closes the handle. A feature that is absent keeps an empty list or equal
 * limits, and the transfer leaves it out.
 */
#include "backends/qimaging/CameraQImaging.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>

#include "backends/qimaging/DialogCameraQImaging.h"
#include "backends/qimaging/FamilyQImaging.h"
#include "backends/qimaging/ReadoutQImagingLast.h"
#include "backends/qimaging/ReadoutQImagingSequence.h"
#include "core/GuardedBuffer.h"
#include "platform/Clock.h"
#include "platform/Text.h"

namespace zyra {
namespace {

constexpr const wchar_t* kUnit = L"Source/CameraQImaging";
constexpr const wchar_t* kNotAvailableIdentifier = L"Not Available";
constexpr double kExposureDefault = 0.01;
// Gains are held in millionths, so this is a gain of 1.0.
constexpr uint64_t kUnitGain = 1000000;
// The exposure the 32-bit microsecond key can carry.
constexpr double kExposureLargest = UINT32_MAX * 1e-6;

// Seconds as the driver's unsigned integers of `perSecond`, cut; negative
// values and what does not fit are held at the ends.
uint32_t Units(double seconds, double perSecond) {
    // 2.5 microseconds at 1e6 per second give 2.5 units, cut to 2. The test below is written as a
    // negation so that NaN gives 0 too, and the upper test comes before the cast because a double
    // beyond the range cannot be converted.
    const double units = seconds * perSecond;
    if (!(units > 0.0)) return 0;
    return units >= static_cast<double>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(units);
}

}  // namespace

// A null identifier is stored as an empty text; CameraOpen later reads the text as a decimal
// camera number.
CameraQImaging::CameraQImaging(const ModuleResources* module, DriverQImaging* driver, const wchar_t* identifier)
    : FamilyCamera(module, 0, kFamilyQImaging, driver) {
    platform::CopyWide(identifier_, kIdentifierCapacity, identifier != nullptr ? identifier : L"");
    transientBufferCount_ = 0;
}

// The qualified call names this class's own CameraClose, as virtual calls in a destructor do not
// reach a derived class anyway. It has no effect on the device when the camera is already closed.
CameraQImaging::~CameraQImaging() { CameraQImaging::CameraClose(); }

// Maps a library result to the status of this program: any code but success becomes
// STATUS_DEVICE_ERROR, so callers can pass a fixed error code to get that same answer.
Status CameraQImaging::Vendor(qcam_code code) {
    if (code == qerrSuccess) return STATUS_NO_ERROR;
    MessageClear();
    return STATUS_DEVICE_ERROR;
}

// ---------------------------------------------------------------- opening and closing

Status CameraQImaging::CameraOpen() {
    if (State() != CAMERA_CLOSED) return STATUS_NO_ERROR;
    wchar_t* end = nullptr;
    // The text is parsed wider than the id needs, then held at UINT32_MAX, so a number too large
    // for 32 bits does not wrap round to another camera's id.
    const unsigned long long parsed = std::wcstoull(identifier_, &end, 10);
    const auto cameraId = static_cast<uint32_t>(std::min<unsigned long long>(parsed, UINT32_MAX));
    qcam_handle handle = 0;
    if (driver_->QCam_OpenCamera(cameraId, &handle) != qerrSuccess) return Vendor(qerrInvalidCameraId);
    handle_ = handle;
    // The block starts from zero and carries its own size, which has to be set before the library
    // is asked to fill it.
    stored_ = QCamSettings{};
    stored_.size = QCAM_SETTINGS_SIZE;
    Status status = Vendor(driver_->QCam_ReadDefaultSettings(handle_, &stored_));
    uint32_t ccd = 0;
    if (status == STATUS_NO_ERROR) status = InfoRead(qinfCcdType, &ccd);
    // A sensor type of 0 passes; any other is refused here, before the steps that read the
    // features.
    if (status == STATUS_NO_ERROR && ccd != 0) {
        status = Fail(STATUS_CAMERA_NOT_SUPPORTED, L"Only monochrome cameras are supported (sensor type %d).",
                      static_cast<int>(ccd));
    }
    if (status == STATUS_NO_ERROR) status = OpenSteps();
    // The state is still CAMERA_CLOSED here, so CameraClose would skip its device branch. The
    // handle is therefore closed first by hand, and CameraClose then frees the binning and gain
    // lists the steps may have made.
    if (status != STATUS_NO_ERROR) {
        driver_->QCam_CloseCamera(handle_);
        handle_ = 0;
        CameraClose();
        return status;
    }
    // The session counts the opened camera on the wrapper; CameraClose gives it back.
    StateSet(CAMERA_OPEN);
    return STATUS_NO_ERROR;
}

// May run more than once: the state guards the handle and the driver's reference count, so both
// are given back once per opening, while the list releases also serve an opening that failed
// halfway.
void CameraQImaging::CameraClose() {
    // The acquisition goes first, while the handle its readout was made with is still open.
    AcquisitionShutdown();
    if (State() != CAMERA_CLOSED) {
        driver_->QCam_CloseCamera(handle_);
        handle_ = 0;
        platform::CopyWide(identifier_, kIdentifierCapacity, kNotAvailableIdentifier);
        driver_->ReferenceDecrement();
        StateSet(CAMERA_CLOSED);
    }
    BinningRelease();
    GainValuesRelease();
}

// A null identifier matches whichever camera is open here; otherwise the texts must be equal, case
// included. A closed camera matches nothing.
bool CameraQImaging::CameraMatches(int vendorIndex, const wchar_t* identifier) {
    if (vendorIndex != Family().matchesIndex || State() == CAMERA_CLOSED) return false;
    return identifier == nullptr || std::wcscmp(identifier, identifier_) == 0;
}

void CameraQImaging::CameraGetName(wchar_t* text, size_t capacity) { platform::CopyWide(text, capacity, identifier_); }

Status CameraQImaging::DialogCamera(int* canceled) {
    wchar_t detail[kDetailCapacity];
    // The dialog writes its reason into detail, which Refuse attaches to the status when the
    // dialog fails.
    const Status status = DialogCameraQImaging::Show(*this, canceled, detail, kDetailCapacity);
    return status == STATUS_NO_ERROR ? status : Refuse(status, detail);
}

// Runs the readers one after the other and stops at the first that fails, whose status fails the
// opening. Readers for optional features answer success when the feature is absent, so a camera
// without a shutter or a fan still opens.
Status CameraQImaging::OpenSteps() {
    using Step = Status (CameraQImaging::*)();
    static constexpr Step kSteps[] = {
        &CameraQImaging::ExposureRead,  &CameraQImaging::AdcOffsetRead,   &CameraQImaging::SensorRead,
        &CameraQImaging::IntensifierRead, &CameraQImaging::TriggerDelayRead, &CameraQImaging::NormalizedGainRead,
        &CameraQImaging::CoolerRead,    &CameraQImaging::ShutterRead,     &CameraQImaging::SyncBRead,
        &CameraQImaging::BinningRead,   &CameraQImaging::TriggerRead,     &CameraQImaging::FormatRead,
        &CameraQImaging::CameraModeRead, &CameraQImaging::FanRead,        &CameraQImaging::SensitivityRead,
        &CameraQImaging::PortRead,      &CameraQImaging::SpeedRead,       &CameraQImaging::EMGainRead,
        &CameraQImaging::DelaysRead,    &CameraQImaging::ClearingRead,
    };
    // Everything is reset first because a reader that finds its feature absent may return without
    // writing its fields. ExposureRead also relies on the preset exposure of 0.01 s, which it
    // keeps when the camera's range allows it.
    Clear();
    for (const Step step : kSteps) {
        const Status status = (this->*step)();
        if (status != STATUS_NO_ERROR) return status;
    }
    return STATUS_NO_ERROR;
}

// Sensor size, the full sensor as ROI, and the image as the defaults give it.
Status CameraQImaging::SensorRead() {
    uint32_t width = 0, height = 0;
    Status status = InfoRead(qinfCcdWidth, &width);
    if (status == STATUS_NO_ERROR) status = InfoRead(qinfCcdHeight, &height);
    // The library counts in unsigned 32 bits; the limit keeps a huge value from turning negative
    // in an int.
    sensorWidth_ = static_cast<int>(std::min<uint32_t>(width, INT_MAX));
    sensorHeight_ = static_cast<int>(std::min<uint32_t>(height, INT_MAX));
    if (status == STATUS_NO_ERROR) ROIClear();
    // Its status is not passed on. A failed query leaves the frame fields as they were, and Begin
    // tests the size again before it makes a readout.
    GeometryRefresh();
    return status;
}

// Answers success in each case: a query that fails means there is no cooler. A cooler that can be
// switched is taken to be on, and SettingsTransfer sends that state.
Status CameraQImaging::CoolerRead() {
    uint32_t value = 0;
    coolerPresent_ = driver_->QCam_GetInfo(handle_, qinfCooled, &value) == qerrSuccess;
    coolerOn_ = coolerPresent_ && HasList(qprmCoolerActive);
    return STATUS_NO_ERROR;
}

Status CameraQImaging::SensitivityRead() {
    uint32_t blackout = 0, high = 0;
    // Unlike the cooler query, a failure here is an error and ends the opening; a camera without
    // the mode has to answer with 0.
    Status status = InfoRead(qinfBlackoutMode, &blackout);
    if (status == STATUS_NO_ERROR) status = InfoRead(qinfHighSensitivityMode, &high);
    blackoutAvailable_ = blackout != 0;
    highSensitivityAvailable_ = high != 0;
    return status;
}

// Both delays go through DelayRead with their own keys and message. The close delay is not read
// when the open delay fails.
Status CameraQImaging::DelaysRead() {
    const Status status = DelayRead(qinfOpenDelay, qprmOpenDelay, L"Open delay range is invalid ([%d, %d]).",
                                    &openDelayMinimum_, &openDelayMaximum_, &openDelay_);
    if (status != STATUS_NO_ERROR) return status;
    return DelayRead(qinfCloseDelay, qprmCloseDelay, L"Close delay range is invalid ([%d, %d]).", &closeDelayMinimum_,
                     &closeDelayMaximum_, &closeDelay_);
}

// Puts each feature into its absent state. Equal limits stand for no adjustable range and a count
// of 0 for no list; SettingsTransfer tests just these to decide what to send, so a new feature
// needs its reset here as well.
void CameraQImaging::Clear() {
    exposureMinimum_ = exposureMaximum_ = 0.0;
    exposureTime_ = kExposureDefault;
    exposureResolution_ = 1e-9;
    adcMinimum_ = adcMaximum_ = adcOffset_ = 0;
    intensifierMinimum_ = intensifierMaximum_ = intensifierValue_ = 0;
    triggerDelayMinimum_ = triggerDelayMaximum_ = triggerDelay_ = 0.0;
    normalizedMinimum_ = normalizedMaximum_ = normalizedValue_ = 0;
    coolerPresent_ = coolerOn_ = false;
    shutterCount_ = triggerCount_ = 0;
    triggerPulse_ = true;
    blackoutAvailable_ = blackoutOn_ = highSensitivityAvailable_ = highSensitivityOn_ = false;
    emMinimum_ = emMaximum_ = emGain_ = 0;
    openDelayMinimum_ = openDelayMaximum_ = openDelay_ = 0.0;
    closeDelayMinimum_ = closeDelayMaximum_ = closeDelay_ = 0.0;
    cameraMode_ = clearing_ = fan_ = format_ = port_ = speed_ = syncB_ = Choice{};
    gainIndex_ = 0;
    // The gain and binning lists are on the heap, so they are released here and not merely counted
    // as empty.
    GainValuesRelease();
    BinningRelease();
}

// Reads the list of values the library allows for a key. n goes in as the room in codes and comes
// back as the number of entries; on failure the count is 0, so callers can loop over it without a
// test.
Status CameraQImaging::ListRead(uint32_t key, int room, uint32_t* codes, int* count) {
    int32_t n = room;
    const Status status = Vendor(driver_->QCam_GetParamSparseTable(&stored_, key, codes, &n));
    // A library that reports more than the room it was given wrote no more than that.
    *count = status == STATUS_NO_ERROR ? std::clamp<int32_t>(n, 0, room) : 0;
    return status;
}

// A mode list whose codes the camera model does not know is the driver's fault.
Status CameraQImaging::ModesRead(uint32_t key, int room, uint32_t* codes, int* count, uint32_t lowest,
                                 uint32_t highest, const wchar_t* what) {
    // The lowest and highest codes are inclusive. For the shutter they are 0 and 2, so a code of 3
    // ends the opening with a driver error. The status stands in the loop condition so that a
    // failed read checks nothing.
    const Status status = ListRead(key, room, codes, count);
    for (int i = 0; status == STATUS_NO_ERROR && i < *count; ++i) {
        if (codes[i] < lowest || codes[i] > highest) {
            return Fail(STATUS_DRIVER_ERROR, L"An unknown %s mode (%d) set in the driver.", what,
                        static_cast<int>(codes[i]));
        }
    }
    return status;
}

// Reads the size of the image the camera will deliver, which depends on the ROI and binning last
// sent. The fields are written after all three queries succeed, so they describe one image and a
// failure keeps the previous one.
Status CameraQImaging::GeometryRefresh() {
    uint32_t width = 0, height = 0, bytes = 0;
    Status status = InfoRead(qinfImageWidth, &width);
    if (status == STATUS_NO_ERROR) status = InfoRead(qinfImageHeight, &height);
    if (status == STATUS_NO_ERROR) status = InfoRead(qinfImageSize, &bytes);
    if (status != STATUS_NO_ERROR) return status;
    frameWidth_ = static_cast<int>(std::min<uint32_t>(width, INT_MAX));
    frameHeight_ = static_cast<int>(std::min<uint32_t>(height, INT_MAX));
    frameBytes_ = static_cast<int>(std::min<uint32_t>(bytes, INT_MAX));
    return STATUS_NO_ERROR;
}

Status CameraQImaging::ExposureRead() {
    // Exposure is not optional: a camera without a 64-bit exposure range cannot be opened.
    if (driver_->QCam_IsRangeTable64(&stored_, qprm64Exposure) != qerrSuccess) return Vendor(qerrNotSupported);
    uint64_t minimum = 0, maximum = 0;
    Status status = Vendor(driver_->QCam_GetParam64Min(&stored_, qprm64Exposure, &minimum));
    if (status == STATUS_NO_ERROR) status = Vendor(driver_->QCam_GetParam64Max(&stored_, qprm64Exposure, &maximum));
    if (status != STATUS_NO_ERROR) return status;
    // Equal limits are refused too, as an exposure has to be adjustable.
    if (maximum <= minimum) {
        return Fail(STATUS_DRIVER_ERROR, L"Exposure range is invalid [%I64d, %I64d].", static_cast<long long>(minimum),
                    static_cast<long long>(maximum));
    }
    // This key counts nanoseconds, so 10000 becomes 0.00001 s. The transfer uses another key, in
    // microseconds.
    exposureMinimum_ = static_cast<double>(minimum) * 1e-9;
    // The transfer sends microseconds in 32 bits: longer exposures cannot be sent.
    exposureMaximum_ = std::min(static_cast<double>(maximum) * 1e-9, kExposureLargest);
    if (exposureTime_ < exposureMinimum_ || exposureTime_ > exposureMaximum_) exposureTime_ = exposureMinimum_;
    return STATUS_NO_ERROR;
}

Status CameraQImaging::AdcOffsetRead() {
    // No range means no adjustable offset: the limits stay 0 and 0 from Clear and the transfer
    // skips the offset.
    if (driver_->QCam_IsRangeTableS32(&stored_, qprmS32AbsoluteOffset) != qerrSuccess) return STATUS_NO_ERROR;
    int32_t minimum = 0, maximum = 0;
    Status status = Vendor(driver_->QCam_GetParamS32Max(&stored_, qprmS32AbsoluteOffset, &maximum));
    if (status == STATUS_NO_ERROR) status = Vendor(driver_->QCam_GetParamS32Min(&stored_, qprmS32AbsoluteOffset, &minimum));
    if (status != STATUS_NO_ERROR) return status;
    // The limits are checked as local values and stored afterwards, so a bad range leaves the
    // fields in their absent state.
    if (minimum >= maximum) return Fail(STATUS_DRIVER_ERROR, L"ADC offset range is invalid [%d, %d].", minimum, maximum);
    adcMinimum_ = minimum;
    adcMaximum_ = maximum;
    // 0 is what the camera starts with; outside the range it takes the nearer end.
    adcOffset_ = std::clamp(0, minimum, maximum);
    return STATUS_NO_ERROR;
}

Status CameraQImaging::IntensifierRead() {
    if (driver_->QCam_IsRangeTable64(&stored_, qprm64IntensifierGain) != qerrSuccess) return STATUS_NO_ERROR;
    uint64_t minimum = 0, maximum = 0;
    Status status = Vendor(driver_->QCam_GetParam64Max(&stored_, qprm64IntensifierGain, &maximum));
    if (status == STATUS_NO_ERROR) status = Vendor(driver_->QCam_GetParam64Min(&stored_, qprm64IntensifierGain, &minimum));
    if (status != STATUS_NO_ERROR) return status;
    if (minimum >= maximum) {
        return Fail(STATUS_DRIVER_ERROR, L"Intensifier gain range is invalid [%I64d, %I64d].",
                    static_cast<long long>(minimum), static_cast<long long>(maximum));
    }
    // The gain starts at 1.0, so a range without that value has no valid start and is refused.
    if (kUnitGain < minimum || kUnitGain > maximum) {
        return Fail(STATUS_DRIVER_ERROR, L"Default intensifier gain is invalid (%I64d), range [%I64d, %I64d].",
                    static_cast<long long>(kUnitGain), static_cast<long long>(minimum), static_cast<long long>(maximum));
    }
    intensifierMinimum_ = minimum;
    intensifierMaximum_ = maximum;
    intensifierValue_ = kUnitGain;
    uint32_t decimals = 0;
    status = InfoRead(qinfIntensifierDecimals, &decimals);
    // At most nine decimals are kept, so the rounding step in Millionths is no finer than 1e-9.
    intensifierDecimals_ = static_cast<int>(std::min<uint32_t>(decimals, 9));
    return status;
}

Status CameraQImaging::TriggerDelayRead() {
    if (driver_->QCam_IsRangeTable(&stored_, qprmTriggerDelay) != qerrSuccess) return STATUS_NO_ERROR;
    uint32_t minimum = 0, maximum = 0;
    Status status = Vendor(driver_->QCam_GetParamMax(&stored_, qprmTriggerDelay, &maximum));
    if (status == STATUS_NO_ERROR) status = Vendor(driver_->QCam_GetParamMin(&stored_, qprmTriggerDelay, &minimum));
    if (status != STATUS_NO_ERROR) return status;
    // Equal limits pass here, unlike in the readers above: they mean a fixed delay. FrameTime does
    // not count it, and SettingsTransfer does not send it because it asks for a minimum below the
    // maximum.
    if (minimum > maximum) {
        return Fail(STATUS_DRIVER_ERROR, L"Trigger delay range is invalid [%d, %d].", static_cast<int>(minimum),
                    static_cast<int>(maximum));
    }
    triggerDelayMinimum_ = minimum * 1e-9;
    triggerDelayMaximum_ = maximum * 1e-9;
    triggerDelay_ = triggerDelayMinimum_;
    return STATUS_NO_ERROR;
}

// Fills one of two gain forms. The Rolera MGi has a list of single gains, chosen by index through
// the GainGroup methods; other models may have a range in millionths, set through the GainReal
// methods. GainGetType tells callers which one is in use.
Status CameraQImaging::NormalizedGainRead() {
    uint32_t model = 0;
    Status status = InfoRead(qinfCameraType, &model);
    if (status != STATUS_NO_ERROR) return status;
    if (model == QCAM_CAMERA_MODEL_ROLERA_MGI) {
        constexpr int kRoom = 50;
        uint32_t gains[kRoom] = {};
        int count = 0;
        if ((status = ListRead(qprmNormalizedGain, kRoom, gains, &count)) != STATUS_NO_ERROR) return status;
        // ListRead limits the count to the room, so a full table of 50 cannot be told from one
        // that was cut off. It is refused; 49 gains are the most that pass.
        if (count >= kRoom) {
            return Fail(STATUS_INTERNAL_ERROR, L"QImaging Rolera MGi camera has normalized gain count: %Id. File: %s, line: %Id.",
                        static_cast<intptr_t>(count), kUnit, static_cast<intptr_t>(__LINE__));
        }
        double values[kRoom] = {};
        // The codes are copied into doubles because GainValuesSet takes its list in that type.
        for (int i = 0; i < count; ++i) values[i] = gains[i];
        gainIndex_ = 0;
        return count > 0 ? GainValuesSet(values, count) : STATUS_NO_ERROR;
    }
    if (driver_->QCam_IsRangeTable(&stored_, qprmNormalizedGain) != qerrSuccess) return STATUS_NO_ERROR;
    uint32_t minimum = 0, maximum = 0;
    status = Vendor(driver_->QCam_GetParamMax(&stored_, qprmNormalizedGain, &maximum));
    if (status == STATUS_NO_ERROR) status = Vendor(driver_->QCam_GetParamMin(&stored_, qprmNormalizedGain, &minimum));
    if (status != STATUS_NO_ERROR) return status;
    // 1.0 is the starting value and must lie inside the range, ends included.
    if (minimum > kUnitGain || maximum < kUnitGain) {
        return Fail(STATUS_DRIVER_ERROR, L"Default normalized gain is invalid (%d), range [%d, %d].",
                    static_cast<int>(kUnitGain), static_cast<int>(minimum), static_cast<int>(maximum));
    }
    normalizedMinimum_ = minimum;
    normalizedMaximum_ = maximum;
    normalizedValue_ = static_cast<uint32_t>(kUnitGain);
    uint32_t decimals = 0;
    status = InfoRead(qinfNormGainDecimals, &decimals);
    normalizedDecimals_ = static_cast<int>(std::min<uint32_t>(decimals, 9));
    return status;
}

Status CameraQImaging::ShutterRead() {
    if (!HasList(qprmShutterState)) return STATUS_NO_ERROR;
    // Three places are enough for the codes 0 to 2. ShutterModeAvailable looks up its modes in
    // this list.
    return ModesRead(qprmShutterState, 3, shutters_, &shutterCount_, 0, 2, L"shutter");
}

Status CameraQImaging::SyncBRead() {
    syncB_ = Choice{};
    if (!HasList(qprmSyncb)) return STATUS_NO_ERROR;
    return ModesRead(qprmSyncb, 2, syncB_.codes, &syncB_.count, 0, 1, L"sync B");
}

// Two kinds of camera exist. With asymmetric binning x comes from the list and y is any factor up
// to the sensor height; otherwise one list serves both axes and the two factors must be equal. A
// camera with neither leaves the lists null and the counts 0.
Status CameraQImaging::BinningRead() {
    uint32_t asymmetric = 0;
    binningAsymmetric_ = driver_->QCam_GetInfo(handle_, qinfAsymmetricalBinning, &asymmetric) == qerrSuccess &&
                         asymmetric != 0;
    if (!binningAsymmetric_ && !HasList(qprmBinning)) return STATUS_NO_ERROR;
    // From here on each failure releases the lists before it returns, so no half-filled state
    // stays behind.
    binningXList_ = GuardedBuffer::AllocateArray<uint32_t>(kBinningListCapacity);
    if (binningXList_ == nullptr) return Refuse(STATUS_INSUFFICIENT_MEMORY, L"");
    int32_t count = kBinningListCapacity;
    if (driver_->QCam_GetParamSparseTable(&stored_, qprmBinning, binningXList_, &count) != qerrSuccess) {
        BinningRelease();
        return Vendor(qerrNotSupported);
    }
    // A count outside the room fails the opening here, where ListRead would cut it. The first
    // entry is used below as the starting factor, so the list may not be empty.
    if (count > kBinningListCapacity || count < 1) {
        BinningRelease();
        return Fail(STATUS_DRIVER_ERROR, L"Available x binning settings count is invalid (%d), range [0, %d].",
                    static_cast<int>(count), kBinningListCapacity);
    }
    binningXCount_ = count;
    if (binningAsymmetric_) {
        // y starts at 1 and has no list of its own; BinningYAvailable checks it against the sensor
        // height.
        binningX_ = static_cast<int>(binningXList_[0]);
        binningY_ = 1;
        return STATUS_NO_ERROR;
    }
    binningYList_ = GuardedBuffer::AllocateArray<uint32_t>(kBinningListCapacity);
    if (binningYList_ == nullptr) {
        BinningRelease();
        return Refuse(STATUS_INSUFFICIENT_MEMORY, L"");
    }
    // y gets a copy and not the same pointer, because BinningRelease frees each list separately.
    std::copy(binningXList_, binningXList_ + count, binningYList_);
    binningYCount_ = count;
    binningX_ = binningY_ = static_cast<int>(binningXList_[0]);
    return STATUS_NO_ERROR;
}

// Setting the pointers to null makes a second call harmless. Clear, CameraClose and the failure
// paths of BinningRead all rely on that.
void CameraQImaging::BinningRelease() {
    if (binningXList_ != nullptr) GuardedBuffer::Release(binningXList_);
    if (binningYList_ != nullptr) GuardedBuffer::Release(binningYList_);
    binningXList_ = binningYList_ = nullptr;
    binningXCount_ = binningYCount_ = 0;
}

Status CameraQImaging::TriggerRead() {
    triggerPulse_ = true;
    if (!HasList(qprmTriggerType)) return STATUS_NO_ERROR;
    return ModesRead(qprmTriggerType, 8, triggers_, &triggerCount_, 0, 7, L"trigger");
}

// Keeps just the 16-bit mono format out of up to 13, since the readouts copy two bytes per pixel.
// When the camera does not list it, the count stays 0, no format is sent, and Begin judges the
// frame by its size in bytes.
Status CameraQImaging::FormatRead() {
    uint32_t codes[13] = {};
    int count = 0;
    int32_t n = 13;
    if (driver_->QCam_GetParamSparseTable(&stored_, qprmImageFormat, codes, &n) != qerrSuccess) return STATUS_NO_ERROR;
    count = std::clamp<int32_t>(n, 0, 13);
    format_ = Choice{};
    for (int i = 0; i < count; ++i) {
        if (codes[i] == QCAM_FORMAT_MONO16) format_.codes[format_.count++] = codes[i];
    }
    return STATUS_NO_ERROR;
}

Status CameraQImaging::CameraModeRead() {
    cameraMode_ = Choice{};
    if (!HasList(qprmCameraMode)) return STATUS_NO_ERROR;
    return ModesRead(qprmCameraMode, 2, cameraMode_.codes, &cameraMode_.count, 0, 1, L"camera");
}

Status CameraQImaging::FanRead() {
    fan_ = Choice{};
    uint32_t control = 0;
    // A failed query and an answer of 0 both mean that the fan cannot be controlled. Its codes run
    // from 1 to 4, so 0 would be an unknown mode.
    if (driver_->QCam_GetInfo(handle_, qinfFanControl, &control) != qerrSuccess || control == 0) return STATUS_NO_ERROR;
    if (!HasList(qprmFan)) return STATUS_NO_ERROR;
    return ModesRead(qprmFan, 4, fan_.codes, &fan_.count, 1, 4, L"fan");
}

Status CameraQImaging::PortRead() {
    port_ = Choice{};
    if (!HasList(qprmReadoutPort)) return STATUS_NO_ERROR;
    Status status = ListRead(qprmReadoutPort, 2, port_.codes, &port_.count);
    uint32_t current = 0;
    if (status == STATUS_NO_ERROR) status = Vendor(driver_->QCam_GetParam(&stored_, qprmReadoutPort, &current));
    // Looks for the port the default settings use. With codes 0 and 1 and a current value of 1 the
    // index is 1; a value outside the list, or an empty list, gives index 0.
    const uint32_t* found = std::find(port_.codes, port_.codes + port_.count, current);
    port_.index = found != port_.codes + port_.count ? static_cast<int>(found - port_.codes) : 0;
    return status;
}

// Starts at the speed of the default settings, found as for the port. The chosen code is sent by
// SettingsTransfer and also sets the pixel rate in FrameTime.
Status CameraQImaging::SpeedRead() {
    speed_ = Choice{};
    if (!HasList(qprmReadoutSpeed)) return STATUS_NO_ERROR;
    Status status = ListRead(qprmReadoutSpeed, 5, speed_.codes, &speed_.count);
    uint32_t current = 0;
    if (status == STATUS_NO_ERROR) status = Vendor(driver_->QCam_GetParam(&stored_, qprmReadoutSpeed, &current));
    const uint32_t* found = std::find(speed_.codes, speed_.codes + speed_.count, current);
    speed_.index = found != speed_.codes + speed_.count ? static_cast<int>(found - speed_.codes) : 0;
    return status;
}

Status CameraQImaging::EMGainRead() {
    uint32_t em = 0;
    // Both the camera's answer and the range table must agree that there is an EM gain; otherwise
    // the limits stay equal and GainEMGetType reports none.
    if (driver_->QCam_GetInfo(handle_, qinfEMGain, &em) != qerrSuccess || em == 0) return STATUS_NO_ERROR;
    if (driver_->QCam_IsRangeTable(&stored_, qprmEMGain) != qerrSuccess) return STATUS_NO_ERROR;
    uint32_t minimum = 0, maximum = 0;
    if (driver_->QCam_GetParamMax(&stored_, qprmEMGain, &maximum) != qerrSuccess ||
        driver_->QCam_GetParamMin(&stored_, qprmEMGain, &minimum) != qerrSuccess) {
        emMinimum_ = emMaximum_ = 0;
        return Vendor(qerrNotSupported);
    }
    emMinimum_ = minimum;
    emMaximum_ = maximum;
    // The lowest gain is the start, so no EM gain above the minimum is sent until a caller asks
    // for one.
    emGain_ = minimum;
    return STATUS_NO_ERROR;
}

// Reads one shutter delay in whole microseconds and stores it in seconds: 1500 becomes 0.0015. The
// outputs are zeroed first, so an absent delay and a failed read both leave an empty range, which
// adds nothing to FrameTime and is not sent.
Status CameraQImaging::DelayRead(uint32_t infoKey, uint32_t key, const wchar_t* invalidText, double* minimum,
                                 double* maximum, double* value) {
    *minimum = *maximum = *value = 0.0;
    uint32_t offered = 0;
    if (driver_->QCam_GetInfo(handle_, infoKey, &offered) != qerrSuccess || offered == 0) return STATUS_NO_ERROR;
    uint32_t low = 0, high = 0;
    Status status = Vendor(driver_->QCam_GetParamMax(&stored_, key, &high));
    if (status == STATUS_NO_ERROR) status = Vendor(driver_->QCam_GetParamMin(&stored_, key, &low));
    if (status != STATUS_NO_ERROR) return status;
    if (low > high) return Fail(STATUS_DRIVER_ERROR, invalidText, static_cast<int>(low), static_cast<int>(high));
    *minimum = low * 1e-6;
    *maximum = high * 1e-6;
    *value = *minimum;
    return STATUS_NO_ERROR;
}

Status CameraQImaging::ClearingRead() {
    clearing_ = Choice{};
    if (!HasList(qprmClearingMode)) return STATUS_NO_ERROR;
    return ModesRead(qprmClearingMode, 4, clearing_.codes, &clearing_.count, 0, 1, L"clearing");
}

// ---------------------------------------------------------------- the camera model

Status CameraQImaging::SettingsApplyDefaults() { return Refuse(STATUS_INVALID_OPERATION, L""); }

Status CameraQImaging::TemperaturePowerOnCooling() {
    return Refuse(STATUS_INVALID_OPERATION, L"Power on cooling is not possible for the camera.");
}

Status CameraQImaging::TemperaturePowerOffCooling() {
    return Refuse(STATUS_INVALID_OPERATION, L"Power off cooling is not possible for the camera.");
}

// Without regulated cooling the set point stands in for a reading: locked is true and hardware
// false, so a caller that waits for the lock does not wait for ever. With regulation the lock
// comes from the camera, and a failed query counts as not locked.
Status CameraQImaging::TemperatureGet(double* temperature, bool* locked, bool* hardware) {
    *temperature = setPoint_;
    *locked = true;
    *hardware = false;
    uint32_t regulated = 0;
    if (driver_->QCam_GetInfo(handle_, qinfRegulatedCooling, &regulated) != qerrSuccess || regulated != 1) {
        return STATUS_NO_ERROR;
    }
    *hardware = true;
    uint32_t reached = 0;
    const Status status = InfoRead(qinfRegulatedCoolingLock, &reached);
    *locked = status == STATUS_NO_ERROR && reached != 0;
    return status;
}

// ROI corners are inclusive and in unbinned pixels: a sensor 1392 wide gives x from 0 to 1391.
Status CameraQImaging::ROIClear() {
    roiX1_ = roiY1_ = 0;
    roiX2_ = sensorWidth_ - 1;
    roiY2_ = sensorHeight_ - 1;
    return STATUS_NO_ERROR;
}

// A region of one pixel, with equal corners, is valid. The result is stored before the failure is
// reported, so callers may read it in both cases.
Status CameraQImaging::ROICheck(int x1, int y1, int x2, int y2, bool* valid) {
    *valid = !(x1 < 0 || x2 >= sensorWidth_ || x2 < x1 || y1 < 0 || y2 >= sensorHeight_ || y2 < y1);
    if (*valid) return STATUS_NO_ERROR;
    return Fail(STATUS_INVALID_PARAMETER, L"ROI (%d, %d) and (%d, %d) is outside of %d x %d.", x1, y1, x2, y2,
                sensorWidth_, sensorHeight_);
}

Status CameraQImaging::ROIGetCount(int* count) {
    *count = 1;
    return STATUS_NO_ERROR;
}

// The factor is tested for being positive before the cast, as a negative one would become a large
// unsigned value. With no list the count is 0, the search finds nothing and no factor is valid.
Status CameraQImaging::BinningXAvailable(int binning, bool* valid) {
    *valid = binning > 0 && std::find(binningXList_, binningXList_ + binningXCount_, static_cast<uint32_t>(binning)) !=
                                binningXList_ + binningXCount_;
    return STATUS_NO_ERROR;
}

Status CameraQImaging::BinningYAvailable(int binning, bool* valid) {
    // The list limits x alone on such cameras; y may take any factor that leaves at least one
    // binned row.
    if (binningAsymmetric_) {
        *valid = binning > 0 && binning <= sensorHeight_;
    } else {
        *valid = binning > 0 && std::find(binningYList_, binningYList_ + binningYCount_, static_cast<uint32_t>(binning)) !=
                                    binningYList_ + binningYCount_;
    }
    return STATUS_NO_ERROR;
}

// Symmetric cameras get a single factor in the transfer, so a pair such as 2 and 4 is refused even
// when both are in the list.
bool CameraQImaging::BinningAvailable(int x, int y) {
    bool xValid = false, yValid = false;
    BinningXAvailable(x, &xValid);
    BinningYAvailable(y, &yValid);
    return xValid && yValid && (binningAsymmetric_ || x == y);
}

// Stores the pair and leaves the ROI in unbinned pixels; SettingsTransfer does the division when
// it sends the two together.
Status CameraQImaging::BinningSet(int x, int y) {
    if (!BinningAvailable(x, y)) return Refuse(STATUS_INVALID_PARAMETER, L"");
    binningX_ = x;
    binningY_ = y;
    return STATUS_NO_ERROR;
}

// The depth is given as the largest pixel value, not as a bit count: 12 bits give 4095. From 31
// bits on the shift would overflow an int, so INT_MAX is given.
Status CameraQImaging::SensorGetParameters(int* width, int* height, int* pixelDepth) {
    uint32_t bits = 0;
    const Status status = InfoRead(qinfBitDepth, &bits);
    if (status != STATUS_NO_ERROR) return status;
    *width = sensorWidth_;
    *height = sensorHeight_;
    *pixelDepth = bits >= 31 ? INT_MAX : (1 << bits) - 1;
    return STATUS_NO_ERROR;
}

Status CameraQImaging::ExposureTimeSet(double seconds) {
    // The negated form refuses NaN as well, since each comparison with NaN is false.
    if (!(seconds >= exposureMinimum_ && seconds <= exposureMaximum_)) {
        return Fail(STATUS_INVALID_PARAMETER, L"Exposure %.6f is outside of range [%.6f, %.6f].", seconds,
                    exposureMinimum_, exposureMaximum_);
    }
    exposureTime_ = seconds;
    return STATUS_NO_ERROR;
}

// Modes 2 and 4 each stand for two trigger types of the library, and one of the pair is enough to
// offer the mode. Mode 0 needs no entry in the list.
bool CameraQImaging::TriggerModeAvailable(int mode) {
    const auto has = [this](uint32_t type) { return std::find(triggers_, triggers_ + triggerCount_, type) != triggers_ + triggerCount_; };
    switch (mode) {
        case 0: return true;
        case 2: return has(1) || has(2);
        case 4: return has(3) || has(4);
        default: return false;
    }
}

// Mode 0 needs a shutter list but no particular entry in it. Mode 3 looks for state 2 and mode 4
// for state 1; ShutterState uses the same pairs, so the two switches must change together.
bool CameraQImaging::ShutterModeAvailable(int mode) {
    if (shutterCount_ == 0) return false;
    const auto has = [this](uint32_t state) { return std::find(shutters_, shutters_ + shutterCount_, state) != shutters_ + shutterCount_; };
    switch (mode) {
        case 0: return true;
        case 3: return has(2);
        case 4: return has(1);
        default: return false;
    }
}

Status CameraQImaging::ShutterSet(int mode) {
    if (!ShutterModeAvailable(mode)) return Fail(STATUS_INVALID_PARAMETER, L"The shutter mode (%d) is invalid.", mode);
    if (mode != 0 && mode != 3 && mode != 4) return Fail(STATUS_INVALID_PARAMETER, L"Shutter mode %d is not supported.", mode);
    shutterMode_ = mode;
    return STATUS_NO_ERROR;
}

Status CameraQImaging::CameraServiceGet(wchar_t* text, size_t capacity) {
    if (text != nullptr && capacity > 0) text[0] = 0;
    return STATUS_NO_ERROR;
}

bool CameraQImaging::GainEMDisabled() { return false; }

// ---------------------------------------------------------------- the settings transfer

uint32_t CameraQImaging::TriggerType() const {
    // The mode picks the pair and triggerPulse_ the member: mode 2 gives type 1 with the flag set
    // and 2 without it.
    switch (triggerMode_) {
        case 2: return triggerPulse_ ? 1 : 2;
        case 4: return triggerPulse_ ? 3 : 4;
        default: return 0;
    }
}

int CameraQImaging::ShutterState() const {
    switch (shutterMode_) {
        case 0: return 0;
        case 3: return 2;
        case 4: return 1;
        // No library state belongs to this mode; SettingsTransfer sends no shutter state when it
        // sees a negative value.
        default: return -1;
    }
}

void CameraQImaging::TransferParam(QCamSettings& block, uint32_t key, uint32_t value) {
    // A refused value leaves its text; the transfer goes on.
    driver_->QCam_SetParam(&block, key, value);
}

// Writes the fields of this object into one settings block and sends it in a single call. Features
// the camera lacks are skipped by their empty list or equal limits. A refused single value does
// not stop the rest, except in the post-processing part, where a refusal ends the transfer before
// anything is sent.
Status CameraQImaging::SettingsTransfer() {
    // The changes go into a copy, so stored_ stays as the defaults were read and each transfer
    // starts from the same block.
    QCamSettings block = stored_;
    // 0.01 s is sent as 10000 microseconds. ExposureRead limited the maximum to what fits in this
    // key.
    TransferParam(block, qprmExposure, Units(exposureTime_, 1e6));
    if (adcMinimum_ < adcMaximum_) driver_->QCam_SetParamS32(&block, qprmS32AbsoluteOffset, adcOffset_);
    if (intensifierMinimum_ < intensifierMaximum_) driver_->QCam_SetParam64(&block, qprm64IntensifierGain, intensifierValue_);
    if (triggerDelayMinimum_ < triggerDelayMaximum_) TransferParam(block, qprmTriggerDelay, Units(triggerDelay_, 1e9));
    if (normalizedMinimum_ < normalizedMaximum_) TransferParam(block, qprmNormalizedGain, normalizedValue_);
    // The cooler was sent at once, from a copy: carried here too, or this block would undo it.
    if (coolerPresent_ && HasList(qprmCoolerActive)) TransferParam(block, qprmCoolerActive, coolerOn_ ? 1 : 0);
    if (speed_.count > 0) TransferParam(block, qprmReadoutSpeed, speed_.Code());
    if (ShutterState() >= 0 && shutterCount_ > 0) TransferParam(block, qprmShutterState, static_cast<uint32_t>(ShutterState()));
    if (syncB_.count > 0) TransferParam(block, qprmSyncb, syncB_.Code());
    // The factors divide the ROI below, so they are held at 1 or more even where no binning list
    // was read.
    const int bx = std::max(1, binningX_);
    const int by = std::max(1, binningY_);
    if (binningAsymmetric_) {
        TransferParam(block, qprmHorizontalBinning, static_cast<uint32_t>(bx));
        TransferParam(block, qprmVerticalBinning, static_cast<uint32_t>(by));
    } else {
        // One factor covers both axes; BinningAvailable has made sure that x and y are equal.
        TransferParam(block, qprmBinning, static_cast<uint32_t>(bx));
    }
    if (triggerCount_ > 0) TransferParam(block, qprmTriggerType, TriggerType());
    if (format_.count > 0) TransferParam(block, qprmImageFormat, format_.Code());
    // The library takes the ROI in binned pixels. Columns 100 to 499 with a factor of 4 are sent
    // as start 25 and width 100. Divisions are cut, so a width of 402 also gives 100 and the last
    // two columns are lost.
    TransferParam(block, qprmRoiX, static_cast<uint32_t>(roiX1_ / bx));
    TransferParam(block, qprmRoiY, static_cast<uint32_t>(roiY1_ / by));
    TransferParam(block, qprmRoiWidth, static_cast<uint32_t>((roiX2_ - roiX1_ + 1) / bx));
    TransferParam(block, qprmRoiHeight, static_cast<uint32_t>((roiY2_ - roiY1_ + 1) / by));
    if (cameraMode_.count > 0) {
        TransferParam(block, qprmCameraMode, cameraMode_.Code());
        if (cameraMode_.Code() == 1) {
            // In camera mode 1 the frames pass through the library's post-processing, which must
            // be on and give the same format as the camera. If either is refused, nothing is sent
            // and the camera keeps its earlier settings.
            if (Vendor(driver_->QCam_SetParam(&block, qprmDoPostProcessing, 1)) != STATUS_NO_ERROR) return STATUS_DEVICE_ERROR;
            if (format_.count > 0 &&
                Vendor(driver_->QCam_SetParam(&block, qprmPostProcessImageFormat, format_.Code())) != STATUS_NO_ERROR) {
                return STATUS_DEVICE_ERROR;
            }
        } else {
            TransferParam(block, qprmDoPostProcessing, 0);
        }
    }
    if (fan_.count > 0) TransferParam(block, qprmFan, fan_.Code());
    if (blackoutAvailable_) TransferParam(block, qprmBlackoutMode, blackoutOn_ ? 1 : 0);
    if (highSensitivityAvailable_) TransferParam(block, qprmHighSensitivityMode, highSensitivityOn_ ? 1 : 0);
    if (emMinimum_ < emMaximum_) TransferParam(block, qprmEMGain, emGain_);
    if (clearing_.count > 0) TransferParam(block, qprmClearingMode, clearing_.Code());
    if (openDelayMinimum_ < openDelayMaximum_) TransferParam(block, qprmOpenDelay, Units(openDelay_, 1e6));
    if (closeDelayMinimum_ < closeDelayMaximum_) TransferParam(block, qprmCloseDelay, Units(closeDelay_, 1e6));
    // Up to here the values were in the block alone; this call makes the camera use them.
    const Status sent = Vendor(driver_->QCam_SendSettingsToCam(handle_, &block));
    if (sent != STATUS_NO_ERROR) return sent;
    // The new ROI and binning change the image, so the size is read again before Begin plans its
    // buffers.
    return GeometryRefresh();
}

// Estimates the seconds one frame takes: both shutter delays, the readout and the exposure. At 20
// million pixels per second, 1392 by 1040 pixels take 0.072384 s; with an exposure of 0.01 s and
// no delays the sum is 0.082384 s.
double CameraQImaging::FrameTime() const {
    double rate = 20e6;
    // The rate falls with the code: 1 stands for 10 million pixels per second, 4 for 1 million. A
    // camera without a speed list, or a code not named here, gets 20 million.
    switch (speed_.count > 0 ? speed_.Code() : 0) {
        case 1: rate = 10e6; break;
        case 2: rate = 5e6; break;
        case 3: rate = 2.5e6; break;
        case 4: rate = 1e6; break;
        default: break;
    }
    // The width is made a double before the product, so a large image cannot overflow int.
    return closeDelay_ + openDelay_ + static_cast<double>(frameWidth_) * frameHeight_ / rate + exposureTime_;
}

// Chooses enough buffers to hold the frames that arrive within one service interval, from 4 to 50.
// With an interval of 1 s and 0.082384 s per frame that is 12.1, cut to 12.
int CameraQImaging::BufferGetDefaultCount() {
    const double frame = FrameTime();
    // No time per frame: as many buffers as the ring may have.
    const double frames = frame > 0.0 ? serviceInterval_ / frame : 50.0;
    // Tested before the cast, so that a huge quotient or NaN gives 50 and is not converted to int.
    if (!(frames < 50.0)) return 50;
    return std::max(4, static_cast<int>(frames));
}

// The time in which the default buffers fill up: 12 buffers at 0.082384 s give 0.988608 s.
Status CameraQImaging::CameraServiceIntervalGet(double* seconds) {
    *seconds = FrameTime() * BufferGetDefaultCount();
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- gains

double CameraQImaging::Millionths(uint64_t value, int decimals) const {
    // Turns millionths into a real value rounded to the given decimals, halves upwards. 1234567
    // with two decimals is 1.234567, or 123.4567 steps of 0.01, which round to 123 and give 1.23.
    // A negative number of decimals means no rounding.
    const double real = static_cast<double>(value) * 1e-6;
    if (decimals < 0) return real;
    const double unit = std::pow(10.0, -decimals);
    return std::floor(real / unit + 0.5) * unit;
}

// The limits are those callers are shown, rounded, and the tolerance is half of the last decimal:
// 0.005 for two decimals. That is the most rounding can move a limit.
CameraQImaging::Limits CameraQImaging::IntensifierLimits() const {
    return {Millionths(intensifierMinimum_, intensifierDecimals_), Millionths(intensifierMaximum_, intensifierDecimals_),
            0.5 * std::pow(10.0, -intensifierDecimals_)};
}

CameraQImaging::Limits CameraQImaging::NormalizedLimits() const {
    return {Millionths(normalizedMinimum_, normalizedDecimals_), Millionths(normalizedMaximum_, normalizedDecimals_),
            0.5 * std::pow(10.0, -normalizedDecimals_)};
}

// Brings a value that lies just outside the limits back onto them. With a minimum of 1.23 and a
// tolerance of 0.005, 1.227 becomes 1.23 while 1.22 is returned unchanged, so a value that is
// really out of range still shows as such.
double CameraQImaging::Snapped(double value, Limits limits) {
    const double exactMinimum = limits.minimum, exactMaximum = limits.maximum;
    if (value < exactMinimum && value >= exactMinimum - limits.tolerance) return exactMinimum;
    if (value > exactMaximum && value <= exactMaximum + limits.tolerance) return exactMaximum;
    return value;
}

// 4 reports a range of real values, 2 a list chosen by index and 0 no gain. The range is tested
// first and wins if both exist.
Status CameraQImaging::GainGetType(int* type) {
    *type = normalizedMinimum_ != normalizedMaximum_ ? 4 : (GainCount() > 0 ? 2 : 0);
    return STATUS_NO_ERROR;
}

// The plain gain calls pass straight on to the gain group, so both sets of calls read and change
// the same index.
Status CameraQImaging::GainGet(int index, wchar_t* name, size_t capacity) { return GainGroupGetLabel(index, name, capacity); }
Status CameraQImaging::GainSet(int index) { return GainGroupSet(index); }
Status CameraQImaging::GainGetCount(int* count) { return GainGroupGetCount(count); }

Status CameraQImaging::GainGroupGetCount(int* count) {
    *count = GainCount();
    return STATUS_NO_ERROR;
}

Status CameraQImaging::GainGroupGet(int* index) {
    *index = gainIndex_;
    return STATUS_NO_ERROR;
}

Status CameraQImaging::GainGroupSet(int index) {
    // With no gain list the count is 0 and each index is refused, so the list is not touched when
    // it is absent.
    if (index < 0 || index >= GainCount()) {
        return Fail(STATUS_INVALID_PARAMETER, L"Gain (%d) is outside of range [0, %d).", index, GainCount());
    }
    gainIndex_ = index;
    return STATUS_NO_ERROR;
}

Status CameraQImaging::GainGroupGetLabel(int index, wchar_t* text, size_t capacity) {
    if (index < 0 || index >= GainCount()) {
        return Fail(STATUS_INVALID_PARAMETER, L"Gain (%d) is outside of range [0, %d).", index, GainCount());
    }
    // The label is the gain cut to a whole number; the list was filled from integers, so nothing
    // is lost.
    platform::FormatWide(text, capacity, L"%d", static_cast<int>(GainValues()[index]));
    return STATUS_NO_ERROR;
}

Status CameraQImaging::GainGroupGetValue(int index, double* value) {
    if (index < 0 || index >= GainCount()) {
        return Fail(STATUS_INVALID_PARAMETER, L"Gain (%d) is outside of range [0, %d).", index, GainCount());
    }
    *value = GainValues()[index];
    return STATUS_NO_ERROR;
}

namespace {
constexpr const wchar_t* kTextAnalogGain = L"The analog gain cannot be controlled/not available on the camera.";
constexpr const wchar_t* kTextIntensifier = L"The intensifier gain cannot be controlled/not available on the camera.";
}  // namespace

Status CameraQImaging::GainRealSet(double value) {
    if (normalizedMinimum_ == normalizedMaximum_) return Refuse(STATUS_INVALID_OPERATION, kTextAnalogGain);
    // The value is compared as an integer in millionths, the form the camera gets: 1.5 becomes
    // 1500000. The comparison uses the exact limits, not the rounded ones that GainRealGetLimit
    // shows.
    const uint32_t integer = Units(value, 1e6);
    if (integer < normalizedMinimum_ || integer > normalizedMaximum_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Gain value (%d) is outside of range [%d, %d].", static_cast<int>(integer),
                    static_cast<int>(normalizedMinimum_), static_cast<int>(normalizedMaximum_));
    }
    normalizedValue_ = integer;
    return STATUS_NO_ERROR;
}

Status CameraQImaging::GainRealGet(double* value) {
    if (normalizedMinimum_ == normalizedMaximum_) return Refuse(STATUS_INVALID_OPERATION, kTextAnalogGain);
    *value = NormalizedReported();
    return STATUS_NO_ERROR;
}

// The limits are rounded to the decimals the camera reports, and the resolution is one step of the
// last decimal: 0.01 for two.
Status CameraQImaging::GainRealGetLimit(double* minimum, double* maximum, double* resolution) {
    if (normalizedMinimum_ == normalizedMaximum_) return Refuse(STATUS_INVALID_OPERATION, kTextAnalogGain);
    *minimum = Millionths(normalizedMinimum_, normalizedDecimals_);
    *maximum = Millionths(normalizedMaximum_, normalizedDecimals_);
    *resolution = normalizedDecimals_ >= 0 ? std::pow(10.0, -normalizedDecimals_) : 1.0;
    return STATUS_NO_ERROR;
}

Status CameraQImaging::IntensifierGetType(int* type) {
    *type = intensifierMinimum_ != intensifierMaximum_ ? 4 : 0;
    return STATUS_NO_ERROR;
}

Status CameraQImaging::IntensifierRealSet(double value) {
    if (intensifierMinimum_ == 0 && intensifierMaximum_ == 0) return Refuse(STATUS_INVALID_OPERATION, kTextIntensifier);
    const double units = value * 1e6;
    // The bound of 1.8e19 lies a little below the largest 64-bit value, so the cast below it is
    // defined; larger values are held at UINT64_MAX and NaN becomes 0.
    const uint64_t integer = !(units > 0.0) ? 0 : (units >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(units));
    if (integer < intensifierMinimum_ || integer > intensifierMaximum_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Intensifier gain value (%d) is outside of range [%d, %d].",
                    static_cast<int>(integer), static_cast<int>(intensifierMinimum_), static_cast<int>(intensifierMaximum_));
    }
    intensifierValue_ = integer;
    return STATUS_NO_ERROR;
}

Status CameraQImaging::IntensifierRealGet(double* value) {
    if (intensifierMinimum_ == 0 && intensifierMaximum_ == 0) return Refuse(STATUS_INVALID_OPERATION, kTextIntensifier);
    *value = IntensifierReported();
    return STATUS_NO_ERROR;
}

// Works as GainRealGetLimit does, with the decimals of the intensifier.
Status CameraQImaging::IntensifierRealGetLimit(double* minimum, double* maximum, double* resolution) {
    if (intensifierMinimum_ == intensifierMaximum_) return Refuse(STATUS_INVALID_OPERATION, kTextIntensifier);
    *minimum = Millionths(intensifierMinimum_, intensifierDecimals_);
    *maximum = Millionths(intensifierMaximum_, intensifierDecimals_);
    *resolution = intensifierDecimals_ >= 0 ? std::pow(10.0, -intensifierDecimals_) : 1.0;
    return STATUS_NO_ERROR;
}

Status CameraQImaging::GainEMGetType(int* type) {
    *type = emMaximum_ > emMinimum_ ? 3 : 0;
    return STATUS_NO_ERROR;
}

// Callers see the EM gain as steps counted from 1, whatever the camera's own minimum is. A range
// of 10 to 1000 has 991 steps. The set and label methods call this first, so a camera without EM
// gain refuses them with the same message.
Status CameraQImaging::GainEMRangeGetLimit(int* maximum) {
    if (emMaximum_ == emMinimum_) {
        return Refuse(STATUS_INVALID_OPERATION, L"The EM gain of range type is not available on the camera.");
    }
    if (emMaximum_ < emMinimum_) {
        return Fail(STATUS_DRIVER_ERROR, L"EM gain range is invalid [%d, %d].", static_cast<int>(emMinimum_),
                    static_cast<int>(emMaximum_));
    }
    *maximum = static_cast<int>(std::min<uint32_t>(emMaximum_ - emMinimum_ + 1, INT_MAX));
    return STATUS_NO_ERROR;
}

Status CameraQImaging::GainEMRangeSet(int value) {
    int count = 0;
    const Status status = GainEMRangeGetLimit(&count);
    if (status != STATUS_NO_ERROR) return status;
    if (value < 1 || value > count) return Fail(STATUS_INVALID_PARAMETER, L"Gain (%d) is outside of range [1, %d].", value, count);
    // Step 1 is the camera's minimum: with a minimum of 10, step 5 sets a gain of 14.
    emGain_ = emMinimum_ + static_cast<uint32_t>(value - 1);
    return STATUS_NO_ERROR;
}

// Reverses GainEMRangeSet: a gain of 14 with a minimum of 10 is step 5. Without an EM gain all
// fields are 0 and the answer is 1.
Status CameraQImaging::GainEMRangeGet(int* value) {
    *value = static_cast<int>(emGain_ - emMinimum_) + 1;
    return STATUS_NO_ERROR;
}

Status CameraQImaging::GainEMRangeGetLabel(int value, wchar_t* text, size_t capacity) {
    int count = 0;
    const Status status = GainEMRangeGetLimit(&count);
    if (status != STATUS_NO_ERROR) return status;
    if (value < 1 || value > count) return Fail(STATUS_INVALID_PARAMETER, L"Gain (%d) is outside of range [1, %d].", value, count);
    // The label shows the camera's own value and not the step, so step 5 of a range from 10 reads
    // 14.
    platform::FormatWide(text, capacity, L"%d", static_cast<int>(emMinimum_ + static_cast<uint32_t>(value - 1)));
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- acquisition

Status CameraQImaging::Begin(int kind, int frames) {
    Status status = RequireUnlocked();
    if (status != STATUS_NO_ERROR) return status;
    // A refused transfer leaves the camera on its earlier settings; the
    // driver's text says why, and the acquisition goes on with them.
    SettingsTransfer();
    // The 16-bit copy reads width x height pixels of two bytes from each slot.
    if (frameWidth_ <= 0 || frameHeight_ <= 0 ||
        static_cast<int64_t>(frameBytes_) < int64_t{frameWidth_} * frameHeight_ * 2) {
        return Fail(STATUS_DRIVER_ERROR, L"The image of %d x %d pixels in %d bytes is not one of 16-bit pixels.",
                    frameWidth_, frameHeight_, frameBytes_);
    }
    // A sequence gets a slot for each frame, but at least 4: one frame takes 4 slots and ten take
    // 10. Continuous and focus runs reuse their slots, so the service interval decides the number.
    const int slots = kind == ACQUISITION_SEQUENCE ? std::max(frames, 4) : BufferGetDefaultCount();
    int mirror = 0, rotation = 0;
    // Asks for the orientation at this point and hands it to the readout, which keeps it for the
    // whole acquisition.
    EffectiveOrientation(&mirror, &rotation);
    Readout* readout = nullptr;
    if (kind == ACQUISITION_SEQUENCE) {
        readout = new ReadoutQImagingSequence(driver_, rotation, mirror, frameWidth_, frameHeight_, frameBytes_, slots,
                                              handle_, frames);
    } else if (kind == ACQUISITION_FOCUS) {
        readout = new ReadoutQImagingLast(driver_, rotation, mirror, frameWidth_, frameHeight_, frameBytes_, slots, handle_);
    } else {
        readout = new ReadoutQImaging(driver_, rotation, mirror, frameWidth_, frameHeight_, frameBytes_, slots, handle_);
    }
    // Focus runs use the direct form; the others are set up by the transient count.
    return AcquisitionPrepare(kind, frames, readout,
                              kind == ACQUISITION_FOCUS ? AcquisitionForm::Direct : AcquisitionForm::ByTransientCount);
}

Status CameraQImaging::AcquisitionBeginSequence(int frames) {
    // Checked before Begin so that a bad count changes nothing on the camera.
    if (frames < 1) {
        return Fail(STATUS_INVALID_PARAMETER, L"Requested frame count (%d) should be greater than or equal to 1.", frames);
    }
    return Begin(ACQUISITION_SEQUENCE, frames);
}

// The frame count of 1 does not limit the run; the number of slots comes from
// BufferGetDefaultCount for this kind.
Status CameraQImaging::AcquisitionBeginContinuous() { return Begin(ACQUISITION_CONTINUOUS, 1); }

Status CameraQImaging::AcquisitionBeginFocus() { return Begin(ACQUISITION_FOCUS, 1); }

Status CameraQImaging::AcquisitionGetSize(int, int* bytes, int* x, int* y) {
    // A prepared readout knows its own size. Before that the answer comes from the last image size
    // read from the camera, turned as the orientation asks, at two bytes per pixel; settings
    // changed since the last transfer do not show in it yet.
    if (ReadoutGet() != nullptr) return CommonAcquisitionGetSize(bytes, x, y);
    *x = frameWidth_;
    *y = frameHeight_;
    OrientedSize(x, y);
    *bytes = *x * *y * 2;
    return STATUS_NO_ERROR;
}

Status CameraQImaging::AcquisitionBeginScripting(const wchar_t*) {
    return Refuse(STATUS_INVALID_OPERATION, L"The camera does not support acquisiton begin with script mode.");
}

Status CameraQImaging::AcquisitionStart() {
    // The base class starts the run; the state is marked running after that succeeds, so a failed
    // start does not look like a running acquisition.
    const Status status = Camera::AcquisitionStart();
    if (status != STATUS_NO_ERROR) return status;
    AcquisitionMarkRunning();
    return STATUS_NO_ERROR;
}

// Stop and abort both change just the state. The library goes on until AcquisitionEnd, which must
// follow to halt the stream and free the readout.
Status CameraQImaging::AcquisitionStop() {
    StateSet(CAMERA_STOPPED);
    return STATUS_NO_ERROR;
}

Status CameraQImaging::AcquisitionAbort() {
    StateSet(CAMERA_STOPPED);
    return STATUS_NO_ERROR;
}

Status CameraQImaging::AcquisitionEnd() {
    // The library gives every slot back and makes no further callback
    // before the readout and its memory go.
    driver_->QCam_Abort(handle_);
    // Streaming is switched off after the queued frames are aborted, and both come before
    // AcquisitionRelease because the library may write into the slots until then.
    driver_->QCam_SetStreaming(handle_, 0);
    Camera::AcquisitionEnd();
    AcquisitionRelease();
    return STATUS_NO_ERROR;
}

// The slot count and frame size go to the readout when Begin makes it, so the separate buffer
// calls have nothing to do and report success.
Status CameraQImaging::BufferAllocateSequence(int) { return STATUS_NO_ERROR; }
Status CameraQImaging::BufferAllocateContinuous() { return STATUS_NO_ERROR; }
Status CameraQImaging::BufferAllocateFocus() { return STATUS_NO_ERROR; }
Status CameraQImaging::BufferAllocateScripting() { return STATUS_NO_ERROR; }
Status CameraQImaging::BufferFree() { return STATUS_NO_ERROR; }

}  // namespace zyra
