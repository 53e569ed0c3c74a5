/*
 * Presents a DVC camera's settings to the host and carries changes to the library. Fill runs
 * first: it takes the driver and handle the other methods use, reads the ranges and finds out
 * which features exist. Setters of the vendor settings check the value, call the library and
 * record the new state only when it accepts; the offset is the exception, stored by SettingRealSet
 * and sent by OffsetApply. Handles outside the table of eight go to SettingsCamera. The choices
 * share helpers that turn a handle and list index into a count, value or label.
 */
#include "backends/dvc/SettingsCameraDVC.h"

#include <cmath>
#include <cwchar>

#include "backends/dvc/DriverDVC.h"
#include "platform/Text.h"

namespace zyra {
namespace {

struct SettingRow {
    int handle;
    const wchar_t* name;
    const wchar_t* label;
};
// By name, index 0 to 7, handles 11 to 18.
constexpr SettingRow kSettings[SettingsCameraDVC::kSettingCount] = {
    {SettingsCameraDVC::kHandleFilterWheelPosition, L"FilterWheelPosition", L"Filter wheel position"},
    {SettingsCameraDVC::kHandleIntensifierMode, L"IntensifierMode", L"Intensifier mode"},
    {SettingsCameraDVC::kHandleOffset, L"Offset", L"Offset"},
    {SettingsCameraDVC::kHandleOverlappedExposure, L"OverlappedExposure", L"Overlapped exposure"},
    {SettingsCameraDVC::kHandlePreamplifierEnable, L"PreamplifierEnable", L"Enable preamplifier"},
    {SettingsCameraDVC::kHandlePreamplifierExposure, L"PreamplifierExposure", L"Preamplifier disable exposure"},
    {SettingsCameraDVC::kHandleScanRate, L"ScanRate", L"Scan rate"},
    {SettingsCameraDVC::kHandleStrobeState, L"StrobeState", L"Strobe state"},
};

// Answers null for a handle outside the table, which the callers take as the sign to ask
// SettingsCamera.
const SettingRow* RowOf(int handle) {
    for (const SettingRow& row : kSettings) {
        if (row.handle == handle) return &row;
    }
    return nullptr;
}

// By the library's mode of the choice.
constexpr const wchar_t* kIntensifierLabels[] = {
    L"Always Off",   L"50 nsec intervals",  L"25 \u00b5sec intervals", L"Always On",
    L"External TTL", L"On during exposing", L"50 nsec exposure",       L"25 \u00b5sec intervals",
};
// Indexed by the scan rate itself, since its list index and library value are the same number;
// ScanRateCount decides whether two or all four can be reached.
constexpr const wchar_t* kScanRateLabels[] = {L"20 MHz", L"40 MHz", L"2x20 MHz", L"2x40 MHz"};
constexpr const wchar_t* kStrobeLabels[] = {L"Low always", L"High always", L"Low exposure", L"High exposure"};

constexpr int kSymmetricBinning[] = {1, 2, 4};
constexpr int kAxisBinning[] = {1, 2, 3, 4};
constexpr int kTriggerModes[] = {0, 2, 4};

// Types 13 and 14 fall between the two ranges and get symmetric binning, so the test cannot be
// shortened to one range.
bool AxisBinningType(int type) { return (type >= 9 && type <= 12) || (type >= 15 && type <= 18); }

// A null or zero-sized buffer is skipped, so the text getters can be called for their status
// alone.
void Copy(wchar_t* text, size_t capacity, const wchar_t* value) {
    if (text != nullptr && capacity > 0) platform::CopyWide(text, capacity, value);
}

}  // namespace

// ---------------------------------------------------------------- the fill

Status SettingsCameraDVC::Fill(DriverDVC* driver, dvc_handle handle, const wchar_t* identifier) {
    // Handle and driver are stored before any step that can return early, so they are set even
    // when Fill fails.
    handle_ = handle;
    driver_ = driver;
    platform::CopyWide(identifier_, kIdentifierCapacity, identifier != nullptr ? identifier : L"");
    ccdType_ = driver->dvcGetCameraType(handle);

    Status status = Library(driver->dvcGetOffsetFSRange(handle, &offsetMinimum_, &offsetMaximum_, &offsetInterval_));
    if (status == STATUS_NO_ERROR) status = Library(driver->dvcGetOffsetFS(handle, &offset_));
    if (status != STATUS_NO_ERROR) return status;

    filterWheel_ = driver->dvcHasFilterWheel(handle) != 0;
    filterIndex_ = 1;
    // The assignment sits inside the condition so that the wheel is moved only where one exists;
    // without a wheel, status keeps its earlier success.
    if (filterWheel_ && (status = Library(driver->dvcSetFilterWheelPosition(handle, 0, 1))) != STATUS_NO_ERROR) {
        return status;
    }

    intensifier_ = driver->dvcHasIntensifier(handle) != 0;
    modeIndex_ = 0;
    if (intensifier_) {
        dvc_i32 minimum = 0, maximum = 0, interval = 0, current = 0;
        status = Library(driver->dvcGetParmRange(handle, DVC_PARM_INTENSIFIER_MODE, &minimum, &maximum, &interval,
                                                 &current));
        if (status != STATUS_NO_ERROR) return status;
        // The mode becomes an index into lists of kIntensifierChoices entries, so a value outside
        // them has to stop the fill.
        if (current < 0 || current >= kIntensifierChoices) {
            MessageInvalidValue(L"Intensifier mode", current);
            return STATUS_DRIVER_INTERNAL_ERROR;
        }
        modeIndex_ = current;
        status = Library(driver->dvcGetParmRange(handle, DVC_PARM_INTENSIFIER_GAIN, &minimum, &maximum, &interval,
                                                 &current));
        if (status != STATUS_NO_ERROR) return status;
        if (minimum < 0 || maximum < 0 || interval <= 0) {
            MessageFormat(L"Intensifier gain range [%d, %d] or interval [%d] is invalid.", minimum, maximum,
                          interval);
            return STATUS_DRIVER_INTERNAL_ERROR;
        }
        SetIntensifierRange(current, minimum, maximum);
    }

    const int height = driver->dvcGetCCDHeight(handle);
    const int width = driver->dvcGetCCDWidth(handle);
    SetSensorSize(width, height);
    SetROISettable(driver->dvcCanRoi(handle) != 0);

    double minimum = 0.0, maximum = 0.0, interval = 0.0, gain = 0.0;
    status = Library(driver->dvcGetGaindBRange(handle, &minimum, &maximum, &interval));
    if (status == STATUS_NO_ERROR) status = Library(driver->dvcGetGaindB(handle, &gain));
    if (status != STATUS_NO_ERROR) return status;
    if (minimum > maximum || interval <= 0.0) {
        MessageFormat(L"Analog gain range [%.3f, %.3f] or interval [%.3f] is invalid.", minimum, maximum, interval);
        return STATUS_DRIVER_INTERNAL_ERROR;
    }
    SetGainRange(minimum, minimum, maximum);
    gainInterval_ = interval;

    // One call gives both the range and the current rate; scanRateMaximum_ later decides how many
    // rates are offered.
    status = Library(driver->dvcGetParmRange(handle, DVC_PARM_SCAN_RATE, &scanRateMinimum_, &scanRateMaximum_,
                                             &scanRateInterval_, &scanRate_));
    if (status != STATUS_NO_ERROR) return status;

    double maximumMs = 0.0, lineMs = 0.0, frameMs = 0.0, intervalMs = 0.0;
    status = Library(driver->dvcGetExposeMax(handle, -1, -1, -1, &maximumMs));
    if (status == STATUS_NO_ERROR) status = Library(driver->dvcGetLineFrameTime(handle, &lineMs, &frameMs));
    if (status == STATUS_NO_ERROR) status = Library(driver->dvcGetExposeInterval(handle, -1, -1, -1, &intervalMs));
    if (status != STATUS_NO_ERROR) return status;
    // The library counts in milliseconds and the record in seconds: a line time of 0.05 ms gives a
    // minimum of 0.00005 s.
    const double exposureMinimum = lineMs * 0.001;
    const double exposureMaximum = maximumMs * 0.001;
    const double resolution = intervalMs * 0.001;
    if (exposureMinimum < 0.0 || exposureMaximum < 0.0 || resolution <= 0.0) {
        MessageFormat(L"Exposure range [%.3f, %.3f] or interval [%.3f] is invalid.", exposureMinimum, exposureMaximum,
                      resolution);
        return STATUS_DRIVER_INTERNAL_ERROR;
    }
    // The first value is 10 ms unless the minimum is longer: a minimum of 0.00005 s gives 0.01,
    // one of 0.02 s gives 0.02.
    SetExposureRange(exposureMinimum > 0.01 ? exposureMinimum : 0.01, exposureMinimum, exposureMinimum,
                     exposureMaximum, resolution);

    if ((status = SetTriggerModes(kTriggerModes, 3)) != STATUS_NO_ERROR) return status;

    // These four are starting values of the record; no library call here reads or sends them.
    strobeIndex_ = 0;
    preampExposure_ = 10.0;
    preampEnabled_ = true;
    overlapped_ = true;

    // Types outside 1 to 18 end the fill here, after the ranges are stored, so a failed Fill can
    // leave a partly filled object.
    if (ccdType_ < 1 || ccdType_ > 18) {
        MessageFormat(L"The camera is not supported (CCD type: %d).", ccdType_);
        return STATUS_DRIVER_INVALID_OPERATION;
    }
    // Type 10 gets factors 1 to 4 for each axis; type 13 gets 1, 2 and 4 for both together.
    status = AxisBinningType(ccdType_) ? SetAxisBinning(4, kAxisBinning, 1, height)
                                       : SetSymmetricBinning(3, kSymmetricBinning);
    if (status != STATUS_NO_ERROR) return status;
    SetBinningKept(true);
    return STATUS_NO_ERROR;
}

// Sends whatever offset_ holds; until this runs, a newly set offset exists only in the record.
Status SettingsCameraDVC::OffsetApply() { return Library(driver_->dvcSetOffsetFS(handle_, offset_)); }

// Names the base method outright, because the override would ask the library for its own time
// instead of the stored one. The cast is needed since that getter is not const.
double SettingsCameraDVC::ExposureStored() const {
    double seconds = 0.0;
    const_cast<SettingsCameraDVC*>(this)->SettingsCamera::ExposureTimeGet(&seconds);
    return seconds;
}

// ---------------------------------------------------------------- the common record, through the library

Status SettingsCameraDVC::ExposureTimeSet(double seconds) {
    // The base goes first, and a time it refuses does not reach the library; 0.25 s goes out as
    // 250 ms.
    const Status status = SettingsCamera::ExposureTimeSet(seconds);
    if (status != STATUS_NO_ERROR) return status;
    driver_->dvcSetExposeMsec(handle_, seconds * 1000.0);
    return STATUS_NO_ERROR;
}

Status SettingsCameraDVC::ExposureTimeGet(double* seconds) {
    // Reads the library's own time, so the answer may differ from the one ExposureStored gives.
    if (seconds != nullptr) *seconds = driver_->dvcGetExposeMsec(handle_) * 0.001;
    return STATUS_NO_ERROR;
}

Status SettingsCameraDVC::GainSet(double value) {
    const Status status = SettingsCamera::GainSet(value);
    if (status != STATUS_NO_ERROR) return status;
    return Library(driver_->dvcSetGaindB(handle_, value));
}

Status SettingsCameraDVC::GainGet(double* value) {
    double gain = 0.0;
    if (driver_->dvcGetGaindB(handle_, &gain) == 0) return STATUS_DEVICE_ERROR;
    if (value != nullptr) *value = gain;
    return STATUS_NO_ERROR;
}

Status SettingsCameraDVC::IntensifierSet(double value) {
    const Status status = SettingsCamera::IntensifierSet(value);
    if (status != STATUS_NO_ERROR) return status;
    // The library takes whole gains, so the cast drops a fraction: 12.9 is sent as 12.
    return Library(driver_->dvcSetIntensifierGain(handle_, static_cast<dvc_i32>(value)));
}

Status SettingsCameraDVC::IntensifierGet(double* value) {
    dvc_i32 gain = 0;
    if (driver_->dvcGetIntensifierGain(handle_, &gain) == 0) return STATUS_DEVICE_ERROR;
    if (value != nullptr) *value = gain;
    return STATUS_NO_ERROR;
}

Status SettingsCameraDVC::BinningSet(int x, int y) {
    const Status status = SettingsCamera::BinningSet(x, y);
    if (status != STATUS_NO_ERROR) return status;
    return Library(driver_->dvcSetHVBin(handle_, x, y));
}

Status SettingsCameraDVC::ROISet(int x1, int y1, int x2, int y2) {
    const Status status = SettingsCamera::ROISet(x1, y1, x2, y2);
    if (status != STATUS_NO_ERROR) return status;
    // The library's right and bottom edges lie one past the last pixel: columns 0 to 99 are sent
    // as 0 and 100.
    const DvcRect rectangle{x1, y1, x2 + 1, y2 + 1};
    // The second call runs only when the first answers 0, so a refused region gets one more try.
    if (driver_->dvcSetRoi(handle_, 1, &rectangle) != 0 || driver_->dvcSetRoi(handle_, 1, &rectangle) != 0) {
        SetDefaultROI(x1, y1, x2, y2);
        return STATUS_NO_ERROR;
    }
    // The library keeps its region: the default ROI says which.
    int bx = 1, by = 1;
    BinningGet(&bx, &by);
    // The library's dimensions are in binned pixels: with binning 2 and a width of 320, the region
    // ends at column 639. The method still succeeds, so the default ROI is where the caller learns
    // which region is in force.
    SetDefaultROI(0, 0, driver_->dvcGetXDim(handle_) * bx - 1, driver_->dvcGetYDim(handle_) * by - 1);
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- names and handles

int SettingsCameraDVC::SettingGetCount() { return kSettingCount; }

Status SettingsCameraDVC::SettingGetName(int index, wchar_t* text, size_t capacity) {
    // Emptied first, so a refused index leaves an empty string rather than old text.
    Copy(text, capacity, L"");
    if (index < 0 || index >= kSettingCount) {
        MessageInvalidRange(kQuantitySettingIndex, index, 0, kSettingCount - 1);
        return STATUS_DRIVER_INVALID_PARAMETER;
    }
    Copy(text, capacity, kSettings[index].name);
    return STATUS_NO_ERROR;
}

Status SettingsCameraDVC::SettingGetHandle(const wchar_t* name, int* handle) {
    for (const SettingRow& row : kSettings) {
        // Testing for null inside the loop lets a null name reach the same refusal as an unknown
        // one. The comparison is exact, including case.
        if (name != nullptr && std::wcscmp(name, row.name) == 0) {
            if (handle != nullptr) *handle = row.handle;
            return STATUS_NO_ERROR;
        }
    }
    MessageUnknownName(name != nullptr ? name : L"");
    return STATUS_DRIVER_INVALID_PARAMETER;
}

// Builds the text by the setting's kind: the current choice's label, 1 or 0 for a switch, or a
// formatted number. The two reals come from SettingRealRead, that is from the library, so an
// offset that is stored but not yet applied does not show here.
Status SettingsCameraDVC::SettingGetText(int handle, wchar_t* text, size_t capacity) {
    Copy(text, capacity, L"");
    if (ChoiceHandle(handle)) {
        int index = 0;
        const Status status = SettingChoiceGet(handle, &index);
        if (status != STATUS_NO_ERROR) return status;
        return SettingChoiceGetLabel(handle, index, text, capacity);
    }
    if (handle == kHandleOverlappedExposure || handle == kHandlePreamplifierEnable) {
        bool on = false;
        SettingBooleanGet(handle, &on);
        Copy(text, capacity, on ? L"1" : L"0");
        return STATUS_NO_ERROR;
    }
    if (handle == kHandleOffset || handle == kHandlePreamplifierExposure) {
        double value = 0.0;
        const Status status = SettingRealRead(handle, &value);
        if (status != STATUS_NO_ERROR) return status;
        if (text != nullptr && capacity > 0) {
            platform::FormatWide(text, capacity, handle == kHandleOffset ? L"%.3f" : L"%.6f", value);
        }
        return STATUS_NO_ERROR;
    }
    return SettingsCamera::SettingGetText(handle, text, capacity);
}

Status SettingsCameraDVC::SettingGetUnit(int handle, wchar_t* text, size_t capacity) {
    Copy(text, capacity, L"");
    // Only the handle's presence in the table matters here: the settings without a unit succeed
    // with an empty text.
    if (RowOf(handle) == nullptr) return SettingsCamera::SettingGetUnit(handle, text, capacity);
    if (handle == kHandlePreamplifierExposure) Copy(text, capacity, L"s");
    return STATUS_NO_ERROR;
}

Status SettingsCameraDVC::SettingGetLabel(int handle, wchar_t* text, size_t capacity) {
    const SettingRow* row = RowOf(handle);
    if (row == nullptr) return SettingsCamera::SettingGetLabel(handle, text, capacity);
    Copy(text, capacity, row->label);
    return STATUS_NO_ERROR;
}

// A wheel or intensifier the camera lacks is reported as type none, while its handle and name
// still exist. The scan rate stays a choice even where ScanRateCount is 0.
Status SettingsCameraDVC::SettingGetType(int handle, int* type) {
    int answer = SETTING_TYPE_NONE;
    switch (handle) {
        case kHandleFilterWheelPosition:
            answer = filterWheel_ ? SETTING_TYPE_CHOICE : SETTING_TYPE_NONE;
            break;
        case kHandleIntensifierMode:
            answer = intensifier_ ? SETTING_TYPE_CHOICE : SETTING_TYPE_NONE;
            break;
        case kHandleOffset:
        case kHandlePreamplifierExposure:
            answer = SETTING_TYPE_REAL;
            break;
        case kHandleOverlappedExposure:
        case kHandlePreamplifierEnable:
            answer = SETTING_TYPE_BOOLEAN;
            break;
        case kHandleScanRate:
        case kHandleStrobeState:
            answer = SETTING_TYPE_CHOICE;
            break;
        default:
            return SettingsCamera::SettingGetType(handle, type);
    }
    if (type != nullptr) *type = answer;
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- choices

bool SettingsCameraDVC::AxisBinning() const { return AxisBinningType(ccdType_); }

// Guards ChoiceCount, ChoiceValue, ChoiceLabel and ChoiceIndexCheck, whose default branches would
// treat a foreign handle as the strobe.
bool SettingsCameraDVC::ChoiceHandle(int handle) const {
    return handle == kHandleFilterWheelPosition || handle == kHandleIntensifierMode || handle == kHandleScanRate ||
           handle == kHandleStrobeState;
}

// Rates run from 0 to the library's maximum: 1 gives two entries, 3 gives four. Any other maximum,
// or a type below 9, gives none, and ChoiceIndexCheck then refuses every index.
int SettingsCameraDVC::ScanRateCount() const {
    if (ccdType_ < 9) return 0;
    if (scanRateMaximum_ == 1) return 2;
    if (scanRateMaximum_ == 3) return 4;
    return 0;
}

// A missing wheel or intensifier counts 0 choices, which makes ChoiceIndexCheck refuse every index
// without a separate test.
int SettingsCameraDVC::ChoiceCount(int handle) const {
    switch (handle) {
        case kHandleFilterWheelPosition:
            return filterWheel_ ? kFilterChoices : 0;
        case kHandleIntensifierMode:
            return intensifier_ ? kIntensifierChoices : 0;
        case kHandleScanRate:
            return ScanRateCount();
        default:
            return kStrobeChoices;
    }
}

// Reads the tables without a bounds check, so the index must have passed ChoiceIndexCheck or come
// from a recorded choice.
int SettingsCameraDVC::ChoiceValue(int handle, int index) const {
    switch (handle) {
        case kHandleFilterWheelPosition:
            return filterValues_[index];
        case kHandleIntensifierMode:
            return modeValues_[index];
        case kHandleScanRate:
            return index;
        default:
            return strobeValues_[index];
    }
}

// The result is either a constant label or the caller's scratch buffer, so it must be copied
// before that buffer goes. Only the numbered filter positions use the buffer.
const wchar_t* SettingsCameraDVC::ChoiceLabel(int handle, int index, wchar_t* scratch, size_t capacity) const {
    switch (handle) {
        case kHandleFilterWheelPosition:
            if (index == 0) return L"Reset";
            platform::FormatWide(scratch, capacity, L"Position %d", index);
            return scratch;
        case kHandleIntensifierMode:
            return kIntensifierLabels[modeValues_[index]];
        case kHandleScanRate:
            return kScanRateLabels[index];
        default:
            return kStrobeLabels[index];
    }
}

Status SettingsCameraDVC::ChoiceIndexCheck(int handle, int index) {
    const int count = ChoiceCount(handle);
    if (index >= 0 && index < count) return STATUS_NO_ERROR;
    switch (handle) {
        case kHandleFilterWheelPosition:
            MessageInvalidRange(L"Filter position", index, 0, count - 1);
            break;
        case kHandleIntensifierMode:
            MessageInvalidRange(L"Intensifier mode", index, 0, count - 1);
            break;
        case kHandleScanRate:
            MessageInvalidValue(L"Scan rate", index);
            break;
        default:
            MessageInvalidRange(L"Strobe state", index, 0, count - 1);
            break;
    }
    return STATUS_DRIVER_INVALID_PARAMETER;
}

// Checks the index, turns it into the library's value and sends it. The recorded index changes
// only if the library accepts, so after a refusal SettingChoiceGet still reports the earlier
// choice.
Status SettingsCameraDVC::SettingChoiceSet(int handle, int index) {
    if (!ChoiceHandle(handle)) return SettingsCamera::SettingChoiceSet(handle, index);
    Status status = ChoiceIndexCheck(handle, index);
    if (status != STATUS_NO_ERROR) return status;
    const int value = ChoiceValue(handle, index);
    switch (handle) {
        case kHandleFilterWheelPosition:
            if ((status = Library(driver_->dvcSetFilterWheelPosition(handle_, value, 1))) == STATUS_NO_ERROR) {
                filterIndex_ = index;
            }
            return status;
        case kHandleIntensifierMode:
            if ((status = Library(driver_->dvcSetIntensifierMode(handle_, value))) == STATUS_NO_ERROR) {
                modeIndex_ = index;
            }
            return status;
        case kHandleScanRate:
            if ((status = Library(driver_->dvcSetScanRate(handle_, index))) == STATUS_NO_ERROR) scanRate_ = index;
            return status;
        default:
            if ((status = Library(driver_->dvcSetStrobe(handle_, value))) == STATUS_NO_ERROR) strobeIndex_ = index;
            return status;
    }
}

// Answers from the record without a library call. A feature the camera lacks is refused with its
// own text, and the caller's index stays as it was.
Status SettingsCameraDVC::SettingChoiceGet(int handle, int* index) {
    int answer = 0;
    switch (handle) {
        case kHandleFilterWheelPosition:
            if (!filterWheel_) return Refuse(STATUS_DRIVER_INVALID_OPERATION, L"The camera does not have a filter wheel.");
            answer = filterIndex_;
            break;
        case kHandleIntensifierMode:
            if (!intensifier_) return Refuse(STATUS_DRIVER_INVALID_OPERATION, L"No intensifier mode is available.");
            answer = modeIndex_;
            break;
        case kHandleScanRate:
            if (ScanRateCount() == 0) {
                return Refuse(STATUS_DRIVER_INVALID_PARAMETER, L"Scan rate cannot be controlled on the camera.");
            }
            answer = scanRate_;
            break;
        case kHandleStrobeState:
            answer = strobeIndex_;
            break;
        default:
            return SettingsCamera::SettingChoiceGet(handle, index);
    }
    if (index != nullptr) *index = answer;
    return STATUS_NO_ERROR;
}

Status SettingsCameraDVC::SettingChoiceGetValue(int handle, int index, int* value) {
    if (!ChoiceHandle(handle)) return SettingsCamera::SettingChoiceGetValue(handle, index, value);
    const Status status = ChoiceIndexCheck(handle, index);
    if (status != STATUS_NO_ERROR) return status;
    if (value != nullptr) *value = ChoiceValue(handle, index);
    return STATUS_NO_ERROR;
}

Status SettingsCameraDVC::SettingChoiceGetLabel(int handle, int index, wchar_t* text, size_t capacity) {
    if (!ChoiceHandle(handle)) return SettingsCamera::SettingChoiceGetLabel(handle, index, text, capacity);
    Copy(text, capacity, L"");
    const Status status = ChoiceIndexCheck(handle, index);
    if (status != STATUS_NO_ERROR) return status;
    // Room for "Position " and any 32-bit number: 9 and at most 11 characters with the terminator
    // make 21.
    wchar_t scratch[32];
    Copy(text, capacity, ChoiceLabel(handle, index, scratch, 32));
    return STATUS_NO_ERROR;
}

Status SettingsCameraDVC::SettingChoiceGetCurrentValue(int handle, int* value) {
    if (!ChoiceHandle(handle)) return SettingsCamera::SettingChoiceGetCurrentValue(handle, value);
    int index = 0;
    const Status status = SettingChoiceGet(handle, &index);
    if (status != STATUS_NO_ERROR) return status;
    if (value != nullptr) *value = ChoiceValue(handle, index);
    return STATUS_NO_ERROR;
}

Status SettingsCameraDVC::SettingChoiceGetCount(int handle, int* count) {
    if (!ChoiceHandle(handle)) return SettingsCamera::SettingChoiceGetCount(handle, count);
    // A missing feature is no error here: the count is 0 and the call succeeds.
    if (count != nullptr) *count = ChoiceCount(handle);
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- switches and reals

Status SettingsCameraDVC::SettingBooleanGet(int handle, bool* value) {
    // Both switches answer with the last value the library accepted, or Fill's starting value; the
    // library is not asked.
    if (handle == kHandleOverlappedExposure) {
        if (value != nullptr) *value = overlapped_;
        return STATUS_NO_ERROR;
    }
    if (handle == kHandlePreamplifierEnable) {
        if (value != nullptr) *value = preampEnabled_;
        return STATUS_NO_ERROR;
    }
    return SettingsCamera::SettingBooleanGet(handle, value);
}

Status SettingsCameraDVC::SettingBooleanSet(int handle, int value) {
    if (handle == kHandleOverlappedExposure) {
        // The library's switch has the opposite sense: turning overlap on sends 0, turning it off
        // sends 1.
        const Status status = Library(driver_->dvcSetNonOverlappedExpose(handle_, value == 0 ? 1 : 0));
        if (status == STATUS_NO_ERROR) overlapped_ = value != 0;
        return status;
    }
    if (handle == kHandlePreamplifierEnable) return PreamplifierSet(value != 0, preampExposure_);
    return SettingsCamera::SettingBooleanSet(handle, value);
}

Status SettingsCameraDVC::PreamplifierSet(bool enabled, double seconds) {
    // Written as a negated test so that NaN, which fails both comparisons, is refused as well.
    if (!(seconds >= 0.0 && seconds <= kPreampExposureMaximum)) {
        MessageInvalidRealRange(L"Preamplifier disable exposure", seconds, 0.0, kPreampExposureMaximum);
        return STATUS_DRIVER_INVALID_PARAMETER;
    }
    // Whole milliseconds, cut rather than rounded: 0.0125 s becomes 12, while the record keeps
    // 0.0125.
    const auto milliseconds = static_cast<dvc_i32>(seconds * 1000.0);
    // The first value disables the preamplifier, so enabled is sent as 0.
    const Status status = Library(driver_->dvcSetPreAmp(handle_, enabled ? 0 : 1, milliseconds));
    if (status != STATUS_NO_ERROR) return status;
    // Both fields change together and only after acceptance, since each one is sent again when the
    // other is set.
    preampEnabled_ = enabled;
    preampExposure_ = seconds;
    return STATUS_NO_ERROR;
}

Status SettingsCameraDVC::SettingRealSet(int handle, double value) {
    if (handle == kHandleOffset) {
        if (!(value >= offsetMinimum_ && value <= offsetMaximum_)) {
            MessageInvalidRealRange(L"Offset", value, offsetMinimum_, offsetMaximum_);
            return STATUS_DRIVER_INVALID_PARAMETER;
        }
        offset_ = value;
        return STATUS_NO_ERROR;
    }
    if (handle == kHandlePreamplifierExposure) return PreamplifierSet(preampEnabled_, value);
    return SettingsCamera::SettingRealSet(handle, value);
}

// Answers the recorded value, while SettingRealRead asks the library for the same two settings.
// After 0.0125 s is set, this gives 0.0125 and the read gives 0.012, provided the library keeps
// the 12 ms it was sent.
Status SettingsCameraDVC::SettingRealGet(int handle, double* value) {
    if (handle == kHandleOffset || handle == kHandlePreamplifierExposure) {
        if (value != nullptr) *value = handle == kHandleOffset ? offset_ : preampExposure_;
        return STATUS_NO_ERROR;
    }
    return SettingsCamera::SettingRealGet(handle, value);
}

Status SettingsCameraDVC::SettingRealRead(int handle, double* value) {
    if (handle == kHandleOffset) {
        double offset = 0.0;
        if (driver_->dvcGetOffsetFS(handle_, &offset) == 0) return STATUS_DEVICE_ERROR;
        if (value != nullptr) *value = offset;
        return STATUS_NO_ERROR;
    }
    if (handle == kHandlePreamplifierExposure) {
        dvc_i32 disable = 0, milliseconds = 0;
        if (driver_->dvcGetPreAmp(handle_, &disable, &milliseconds) == 0) return STATUS_DEVICE_ERROR;
        if (value != nullptr) *value = milliseconds * 0.001;
        return STATUS_NO_ERROR;
    }
    return SettingsCamera::SettingRealRead(handle, value);
}

Status SettingsCameraDVC::SettingRealGetLimit(int handle, double* minimum, double* maximum) {
    if (handle == kHandleOffset || handle == kHandlePreamplifierExposure) {
        const bool offset = handle == kHandleOffset;
        // The offset's limits are those Fill read from the library; the exposure's are fixed, the
        // same ones PreamplifierSet checks.
        if (minimum != nullptr) *minimum = offset ? offsetMinimum_ : 0.0;
        if (maximum != nullptr) *maximum = offset ? offsetMaximum_ : kPreampExposureMaximum;
        return STATUS_NO_ERROR;
    }
    return SettingsCamera::SettingRealGetLimit(handle, minimum, maximum);
}

}  // namespace zyra
