/*
 * Holds a camera's settings in memory: ranges, owned lists of permitted values and the current
 * choice for each quantity. The filling methods load what a camera offers; after that the setters
 * check a request against it and either store it or leave a detail message and an error status. A
 * null list or a pair of equal limits marks an absent capability, so a list's pointer, count and
 * current index have to change together. Gain has three forms, tried in the order real values,
 * labelled integers, range.
 */
#include "camera/SettingsCamera.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "core/GuardedBuffer.h"
#include "platform/Text.h"

namespace zyra {
namespace {

constexpr const wchar_t* kNoDocument = L"No settings information available for the camera.";
constexpr const wchar_t* kNoAttributes = L"Settings information cannot be set for the camera.";
constexpr const wchar_t* kNoTemperature = L"The temperature for the sensor cannot be controlled.";
constexpr const wchar_t* kNoCoolingOff = L"The temperature power off cooling is not supported.";
constexpr const wchar_t* kNoCoolingOn = L"The temperature power on cooling is not supported.";
constexpr const wchar_t* kNoIntensifier = L"The camera does not have an intensifier gain.";
constexpr const wchar_t* kNoSettings = L"No settings for the camera";
constexpr const wchar_t* kNoGainSet = L"The analog gain is not available or cannot be set.";
constexpr const wchar_t* kNoGainRange = L"The valid gain value for the camera is not within a range.";
constexpr const wchar_t* kNoGainGroup = L"The analog gain is not available or not a group type.";
constexpr const wchar_t* kNoBinning = L"Binning cannot be controlled on the camera.";
constexpr const wchar_t* kNoROI = L"The ROI cannot be controlled for the camera.";
constexpr const wchar_t* kNoSensorSize = L"Getting the sensor dimension is not supported yet for the camera.";
constexpr const wchar_t* kNoTrigger = L"The trigger mode cannot be controlled on the given camera.";
constexpr const wchar_t* kRoiXOrder = L"Invalid x coordinate for the ROI. x1 should be less than x2.";
constexpr const wchar_t* kRoiYOrder = L"Invalid y coordinate for the ROI. y1 should be less than y2.";

// Accepts a null output pointer, so a caller can ask for just the values it wants.
template <class T>
void Put(T* out, T value) {
    if (out != nullptr) *out = value;
}

// Run ahead of a refusal, so that the caller's buffer does not show old text. With a capacity of 0
// there is no room even for the terminator.
void EmptyText(wchar_t* text, size_t capacity) {
    if (text != nullptr && capacity > 0) text[0] = 0;
}

// Takes the pointer by reference and clears it, so a released list reads as absent and a second
// release does nothing.
template <class T>
void ReleaseList(T*& list) {
    if (list != nullptr) GuardedBuffer::Release(list);
    list = nullptr;
}

// A guarded copy of count entries; false only when memory is short. No
// entries (or no source) give no list.
template <class T>
bool CopyList(const T* source, int count, T** copy) {
    *copy = nullptr;
    if (count <= 0 || source == nullptr) return true;
    T* list = GuardedBuffer::AllocateArray<T>(static_cast<size_t>(count));
    if (list == nullptr) return false;
    // A byte copy, so T has to be trivially copyable. For pointer entries only the addresses would
    // be copied, so SetGainLabels duplicates its strings itself.
    std::memcpy(list, source, sizeof(T) * static_cast<size_t>(count));
    *copy = list;
    return true;
}

// Replaces an owned list by a copy of source; short of memory leaves it empty.
template <class T>
bool ReplaceList(T*& list, int& count, const T* source, int sourceCount) {
    T* copy = nullptr;
    // The copy is made before the old list is released, so source may point into the very list
    // being replaced.
    const bool copied = CopyList(source, sourceCount, &copy);
    ReleaseList(list);
    list = copy;
    // A negative or zero sourceCount yields no list, and count then becomes 0 rather than taking
    // that number over.
    count = copy != nullptr ? sourceCount : 0;
    return copied;
}

// Answers the first position of value, or -1. A null list counts as empty whatever count says.
int Find(const int* list, int count, int value) {
    for (int i = 0; list != nullptr && i < count; ++i) {
        if (list[i] == value) return i;
    }
    return -1;
}

// NaN is outside every range.
bool Within(double value, double minimum, double maximum) { return value >= minimum && value <= maximum; }

// 36 with the real in-range message when value lies outside [minimum, maximum].
Status CheckReal(Settings& table, const wchar_t* quantity, double value, double minimum, double maximum) {
    if (Within(value, minimum, maximum)) return STATUS_NO_ERROR;
    table.MessageInvalidRealRange(quantity, value, minimum, maximum);
    return STATUS_DRIVER_INVALID_PARAMETER;
}

// 36 with the integer in-range message when value lies outside [low, high].
Status CheckInteger(Settings& table, const wchar_t* quantity, int value, int low, int high) {
    if (value >= low && value <= high) return STATUS_NO_ERROR;
    table.MessageInvalidRange(quantity, value, low, high);
    return STATUS_DRIVER_INVALID_PARAMETER;
}

double Distance(double entry, double target) { return std::fabs(entry - target); }
// The subtraction is done in 64 bits: INT_MIN against INT_MAX gives a distance of 4294967295,
// which would overflow an int.
int64_t Distance(int entry, int64_t target) { return std::llabs(entry - target); }

// The entry nearest to target; the first of equally near entries wins.
template <class T, class U>
int NearestEntry(const T* list, int count, U target) {
    // Starts from entry 0, so the list must not be empty. For {1, 2, 4} and a target of 3, both 2
    // and 4 are 1 away, and the strict comparison keeps index 1. A NaN target fails all
    // comparisons and gives index 0.
    int best = 0;
    for (int i = 1; i < count; ++i) {
        if (Distance(list[i], target) < Distance(list[best], target)) best = i;
    }
    return best;
}

// x + 0.5 truncated, held inside the int range so that no value is undefined.
int RoundedInteger(double value) {
    const double shifted = value + 0.5;
    // The negated comparison is also true for NaN, which becomes INT_MIN here instead of reaching
    // the cast, where it would be undefined.
    if (!(shifted > static_cast<double>(INT_MIN))) return INT_MIN;
    if (!(shifted < static_cast<double>(INT_MAX))) return INT_MAX;
    return static_cast<int>(shifted);
}

// One axis of BinningSet: a list and no range needs membership, neither
// needs 1, a range needs [1, maximum]. index answers the list position.
Status CheckBinningAxis(Settings& table, int value, const int* list, int count, int maximum, const wchar_t* quantity,
                        int* index) {
    // With the list {1, 2, 4} and a maximum of 0, the value 2 answers index 1 and 3 is refused.
    // From a maximum of 2 upwards the list is not consulted, and index keeps what the caller put
    // there.
    if (maximum < 2 && list != nullptr) {
        const int at = Find(list, count, value);
        if (at < 0) {
            table.MessageInvalidValue(quantity, value);
            return STATUS_DRIVER_INVALID_PARAMETER;
        }
        *index = at;
        return STATUS_NO_ERROR;
    }
    if (maximum < 2 && value == 1) return STATUS_NO_ERROR;
    // Without a list and with a maximum below 2, a value other than 1 is refused here as well,
    // since nothing but 1 could lie in [1, maximum].
    return CheckInteger(table, quantity, value, 1, maximum);
}

// The base refusal of every handle operation.
Status UnknownHandle(Settings& table, int handle, wchar_t* text = nullptr, size_t capacity = 0) {
    // By default text is null and capacity 0, which EmptyText skips, so operations without a text
    // output can use the same helper.
    EmptyText(text, capacity);
    table.MessageUnknownHandle(handle);
    return STATUS_DRIVER_INVALID_PARAMETER;
}

// BinningXAvailable and BinningYAvailable.
bool BinningAxisAvailable(Settings& table, int value, const int* list, int count, int maximum,
                          const int* symmetric, int symmetricCount, const wchar_t* quantity) {
    // The descriptions are tried in a fixed order: the axis list, then the axis maximum, then the
    // symmetric list. The first one present decides, so a value that only the symmetric list holds
    // is refused when the axis has its own list. A false answer leaves its reason in the table's
    // message.
    if (list != nullptr) {
        if (Find(list, count, value) >= 0) return true;
    } else if (maximum > 1) {
        if (value >= 1 && value <= maximum) return true;
        table.MessageInvalidRange(quantity, value, 1, maximum);
        return false;
    } else if (symmetric == nullptr) {
        table.MessageSet(kNoBinning);
        return false;
    } else if (Find(symmetric, symmetricCount, value) >= 0) {
        return true;
    }
    table.MessageInvalidValue(quantity, value);
    return false;
}

}  // namespace

SettingsCamera::SettingsCamera() = default;

SettingsCamera::~SettingsCamera() {
    ReleaseGainLists();
    ReleaseList(binningList_);
    ReleaseList(binningXList_);
    ReleaseList(binningYList_);
    ReleaseList(triggerModes_);
    for (int& count : extensionCounts_) count = 0;
    // Slots that hold no list are null, and ReleaseList passes over them.
    for (int*& list : extensionLists_) ReleaseList(list);
}

void SettingsCamera::ReleaseGainLists() {
    if (gainLabels_ != nullptr) {
        // Each label is an allocation of its own, so the strings go before the array that points
        // to them, and gainCount_ has to keep its value until this loop is done.
        for (int i = 0; i < gainCount_; ++i) ReleaseList(gainLabels_[i]);
    }
    ReleaseList(gainLabels_);
    ReleaseList(gainIntegers_);
    ReleaseList(gainValues_);
    // Only the lists and the position in them are dropped; gainRequested_ and gainEffective_ keep
    // their values.
    gainCount_ = 0;
    gainIndex_ = 0;
}

// --- Virtual operations ------------------------------------------------------

Status SettingsCamera::DocumentGet(wchar_t** document) {
    // The output is set to null although the call is refused, so the caller is not left with an
    // uninitialised pointer.
    Put(document, static_cast<wchar_t*>(nullptr));
    return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoDocument);
}

Status SettingsCamera::AttributeApply(int, const wchar_t*) {
    return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoAttributes);
}

Status SettingsCamera::ExposureTimeSet(double seconds) {
    // NaN is refused like a value outside the limits. exposureSecondMinimum_ plays no part in this
    // check; it is only reported by ExposureGetRange.
    const Status status = CheckReal(*this, kQuantityExposureTime, seconds, exposureMinimum_, exposureMaximum_);
    if (status != STATUS_NO_ERROR) return status;
    exposure_ = seconds;
    return STATUS_NO_ERROR;
}

Status SettingsCamera::ExposureTimeGet(double* seconds) {
    Put(seconds, exposure_);
    return STATUS_NO_ERROR;
}

Status SettingsCamera::TemperatureGet(double* temperature, bool* locked, bool* hardware) {
    if (!temperatureControllable_) return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoTemperature);
    // This is the stored set point and not a measurement, and both flags are answered as false.
    Put(temperature, setPoint_);
    Put(locked, false);
    Put(hardware, false);
    return STATUS_NO_ERROR;
}

Status SettingsCamera::TemperaturePowerOffCooling() { return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoCoolingOff); }

Status SettingsCamera::TemperaturePowerOnCooling() { return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoCoolingOn); }

Status SettingsCamera::GainSet(double value) {
    if (gainValues_ != nullptr) {
        // A list accepts requests far outside its entries and settles on the nearest one. With
        // {1.0, 2.0, 4.0}, a request of 2.9 gives index 1 and a gain of 2.0 in effect, while
        // gainRequested_ keeps 2.9.
        const int best = NearestEntry(gainValues_, gainCount_, value);
        gainRequested_ = value;
        gainIndex_ = best;
        gainEffective_ = gainValues_[best];
        return STATUS_NO_ERROR;
    }
    if (gainIntegers_ != nullptr) {
        // The request is turned into an integer before the search. With entries {2, 5}, 3.5
        // becomes 4 and picks 5, while 3.4 becomes 3 and picks 2. gainRequested_ still keeps the
        // value as it was asked.
        const int best = NearestEntry(gainIntegers_, gainCount_, int64_t{RoundedInteger(value)});
        gainRequested_ = value;
        gainIndex_ = best;
        gainEffective_ = gainIntegers_[best];
        return STATUS_NO_ERROR;
    }
    // Reached only when neither list is held. Equal limits then mean that there is no range
    // either, so there is nothing to set.
    if (gainMinimum_ == gainMaximum_) return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoGainSet);
    const Status status = CheckReal(*this, kQuantityAnalogGain, value, gainMinimum_, gainMaximum_);
    if (status != STATUS_NO_ERROR) return status;
    // The range form has no entry to pick: what is asked is what is in effect.
    gainRequested_ = value;
    gainEffective_ = value;
    return STATUS_NO_ERROR;
}

Status SettingsCamera::GainGet(double* value) {
    // After a nearest-entry choice this can differ from the value that was passed to GainSet.
    Put(value, gainEffective_);
    return STATUS_NO_ERROR;
}

Status SettingsCamera::IntensifierSet(double value) {
    // Tested before the value, so that the message says the gain is missing and does not complain
    // about an empty range.
    if (intensifierMinimum_ == intensifierMaximum_) return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoIntensifier);
    const Status status =
        CheckReal(*this, kQuantityIntensifierGain, value, intensifierMinimum_, intensifierMaximum_);
    if (status != STATUS_NO_ERROR) return status;
    // Two copies are kept because two getters read them: IntensifierGetValue answers intensifier_
    // and IntensifierGet answers intensifierApplied_.
    intensifier_ = value;
    intensifierApplied_ = value;
    return STATUS_NO_ERROR;
}

Status SettingsCamera::IntensifierGet(double* value) {
    if (intensifierMinimum_ == intensifierMaximum_) return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoIntensifier);
    Put(value, intensifierApplied_);
    return STATUS_NO_ERROR;
}

Status SettingsCamera::BinningSet(int x, int y) {
    // An equal pair found in the symmetric list is taken at once, without looking at the axis
    // descriptions or moving their indexes. With {1, 2, 4}, (2, 2) sets index 1, while (2, 1) and
    // (3, 3) go on to the axis checks.
    if (x == y) {
        const int at = Find(binningList_, binningCount_, x);
        if (at >= 0) {
            binningIndex_ = at;
            binningX_ = binningY_ = x;
            return STATUS_NO_ERROR;
        }
    }
    // Both axes are checked before anything changes.
    int xIndex = binningXIndex_;
    // The local indexes start from the current ones because CheckBinningAxis writes an index only
    // when a list decides.
    int yIndex = binningYIndex_;
    Status status = CheckBinningAxis(*this, x, binningXList_, binningXCount_, binningMaximumX_,
                                     kQuantityBinningValueX, &xIndex);
    if (status != STATUS_NO_ERROR) return status;
    status = CheckBinningAxis(*this, y, binningYList_, binningYCount_, binningMaximumY_, kQuantityBinningValueY,
                              &yIndex);
    if (status != STATUS_NO_ERROR) return status;
    binningXIndex_ = xIndex;
    binningYIndex_ = yIndex;
    binningX_ = x;
    binningY_ = y;
    return STATUS_NO_ERROR;
}

Status SettingsCamera::ROISet(int x1, int y1, int x2, int y2) {
    // A sensor of at most one pixel on both axes leaves no area to choose. A line sensor of 2048
    // by 1 still passes this test.
    if (!roiSettable_ || (width_ <= 1 && height_ <= 1)) return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoROI);
    const int right = width_ - 1;
    const int bottom = height_ - 1;
    // Coordinates count from 0 and include both ends: on a sensor 640 pixels wide, x runs from 0
    // to 639.
    Status status = CheckInteger(*this, kQuantityRoiX1, x1, 0, right);
    if (status == STATUS_NO_ERROR) status = CheckInteger(*this, kQuantityRoiX2, x2, 0, right);
    if (status != STATUS_NO_ERROR) return status;
    // Equal coordinates pass and select a single column, and likewise a single row for y.
    if (x2 < x1) return Refuse(STATUS_DRIVER_INVALID_PARAMETER, kRoiXOrder);
    status = CheckInteger(*this, kQuantityRoiY1, y1, 0, bottom);
    if (status == STATUS_NO_ERROR) status = CheckInteger(*this, kQuantityRoiY2, y2, 0, bottom);
    if (status != STATUS_NO_ERROR) return status;
    if (y2 < y1) return Refuse(STATUS_DRIVER_INVALID_PARAMETER, kRoiYOrder);
    // Stored only after both axes have passed, so a refusal leaves the previous ROI whole.
    roiX1_ = x1;
    roiY1_ = y1;
    roiX2_ = x2;
    roiY2_ = y2;
    return STATUS_NO_ERROR;
}

// The name-and-handle interface: this table offers no actions and no settings.

int SettingsCamera::ActionGetCount() { return 0; }

Status SettingsCamera::ActionGetName(int, wchar_t* text, size_t capacity) {
    EmptyText(text, capacity);
    return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoSettings);
}

Status SettingsCamera::ActionGetHandle(const wchar_t* name, int*) {
    // The handle output is not written, so a caller has to go by the status.
    MessageUnknownName(name);
    return STATUS_DRIVER_INVALID_PARAMETER;
}

Status SettingsCamera::ActionRun(int handle, int) { return UnknownHandle(*this, handle); }

int SettingsCamera::SettingGetCount() { return 0; }

Status SettingsCamera::SettingGetName(int, wchar_t* text, size_t capacity) {
    EmptyText(text, capacity);
    return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoSettings);
}

Status SettingsCamera::SettingGetHandle(const wchar_t* name, int*) {
    MessageUnknownName(name);
    return STATUS_DRIVER_INVALID_PARAMETER;
}

Status SettingsCamera::SettingGetText(int handle, wchar_t* text, size_t capacity) {
    return UnknownHandle(*this, handle, text, capacity);
}

Status SettingsCamera::SettingGetUnit(int handle, wchar_t* text, size_t capacity) {
    return UnknownHandle(*this, handle, text, capacity);
}

Status SettingsCamera::SettingGetLabel(int handle, wchar_t* text, size_t capacity) {
    return UnknownHandle(*this, handle, text, capacity);
}

// Number outputs of the handle operations stay unwritten, here and below; only the operations with
// a text buffer clear it, through UnknownHandle.
Status SettingsCamera::SettingGetType(int handle, int*) { return UnknownHandle(*this, handle); }

Status SettingsCamera::SettingChoiceSet(int handle, int) { return UnknownHandle(*this, handle); }
Status SettingsCamera::SettingChoiceGet(int handle, int*) { return UnknownHandle(*this, handle); }
Status SettingsCamera::SettingChoiceGetValue(int handle, int, int*) { return UnknownHandle(*this, handle); }

Status SettingsCamera::SettingChoiceGetLabel(int handle, int, wchar_t* text, size_t capacity) {
    return UnknownHandle(*this, handle, text, capacity);
}

Status SettingsCamera::SettingChoiceGetCurrentValue(int handle, int*) { return UnknownHandle(*this, handle); }
Status SettingsCamera::SettingChoiceGetCount(int handle, int*) { return UnknownHandle(*this, handle); }
Status SettingsCamera::SettingIntegerSet(int handle, int) { return UnknownHandle(*this, handle); }
Status SettingsCamera::SettingIntegerGet(int handle, int*) { return UnknownHandle(*this, handle); }
Status SettingsCamera::SettingIntegerRead(int handle, int*) { return UnknownHandle(*this, handle); }
Status SettingsCamera::SettingIntegerGetLimit(int handle, int*, int*) { return UnknownHandle(*this, handle); }
Status SettingsCamera::SettingBooleanGet(int handle, bool*) { return UnknownHandle(*this, handle); }
Status SettingsCamera::SettingBooleanSet(int handle, int) { return UnknownHandle(*this, handle); }
Status SettingsCamera::SettingRealSet(int handle, double) { return UnknownHandle(*this, handle); }
Status SettingsCamera::SettingRealGet(int handle, double*) { return UnknownHandle(*this, handle); }
Status SettingsCamera::SettingRealRead(int handle, double*) { return UnknownHandle(*this, handle); }
Status SettingsCamera::SettingRealGetLimit(int handle, double*, double*) { return UnknownHandle(*this, handle); }

bool SettingsCamera::SettingsPresent() { return true; }

// --- Filling -------------------------------------------------------------------

void SettingsCamera::SetExposureRange(double exposure, double minimum, double secondMinimum, double maximum,
                                      double resolution) {
    // The values are stored unchecked. The caller has to pass a minimum no greater than the
    // maximum, or ExposureTimeSet refuses whatever it is given.
    exposure_ = exposure;
    exposureMinimum_ = minimum;
    exposureSecondMinimum_ = secondMinimum;
    exposureMaximum_ = maximum;
    exposureResolution_ = resolution;
}

void SettingsCamera::SetSensorSize(int width, int height) {
    width_ = width;
    height_ = height;
    // A new size resets the current and the default ROI to the full sensor: 640 by 480 gives (0,
    // 0) to (639, 479). A different default therefore has to be set with SetDefaultROI after this
    // call.
    roiX1_ = roiY1_ = 0;
    roiX2_ = width - 1;
    roiY2_ = height - 1;
    SetDefaultROI(0, 0, width - 1, height - 1);
}

void SettingsCamera::SetDefaultROI(int x1, int y1, int x2, int y2) {
    defaultX1_ = x1;
    defaultY1_ = y1;
    defaultX2_ = x2;
    defaultY2_ = y2;
}

void SettingsCamera::SetGainRange(double requested, double minimum, double maximum) {
    // The range matters to GainSet only while no gain list is held, since the lists are tried
    // first. Equal limits switch the range off.
    gainRequested_ = requested;
    gainMinimum_ = minimum;
    gainMaximum_ = maximum;
}

void SettingsCamera::SetIntensifierRange(double value, double minimum, double maximum) {
    // A starting value outside the range, NaN included, is replaced by the minimum.
    intensifier_ = Within(value, minimum, maximum) ? value : minimum;
    intensifierMinimum_ = minimum;
    intensifierMaximum_ = maximum;
}

Status SettingsCamera::SetSymmetricBinning(int count, const int* list) {
    // Reset first, because the old position could lie beyond the end of the new list.
    binningIndex_ = 0;
    if (!ReplaceList(binningList_, binningCount_, list, count)) return STATUS_OUT_OF_MEMORY;
    // The first entry becomes the current binning of both axes. Without entries the former values
    // stay.
    if (binningList_ != nullptr) binningX_ = binningY_ = binningList_[0];
    return STATUS_NO_ERROR;
}

Status SettingsCamera::SetAxisBinning(int count, const int* list, int currentY, int limit) {
    // The symmetric list is drawn from the X list by keeping the entries below limit in their
    // order. With {1, 2, 4, 8} and a limit of 5, qualifying is 3 and the symmetric list becomes
    // {1, 2, 4}, while the X list receives all four entries. The first pass counts so that the
    // array can be allocated at its exact size.
    int qualifying = 0;
    for (int i = 0; list != nullptr && i < count; ++i) {
        if (list[i] < limit) ++qualifying;
    }
    int* symmetric = nullptr;
    if (qualifying > 0) {
        symmetric = GuardedBuffer::AllocateArray<int>(static_cast<size_t>(qualifying));
        if (symmetric == nullptr) {
            // A null source makes ReplaceList release the list and zero its count, so no older
            // list remains beside the failed one.
            ReplaceList(binningXList_, binningXCount_, static_cast<const int*>(nullptr), 0);
            ReplaceList(binningList_, binningCount_, static_cast<const int*>(nullptr), 0);
            binningXIndex_ = binningIndex_ = 0;
            return STATUS_OUT_OF_MEMORY;
        }
        for (int i = 0, n = 0; i < count; ++i) {
            if (list[i] < limit) symmetric[n++] = list[i];
        }
    }
    // symmetric is already an owned array, so it is handed over without another copy. When nothing
    // qualified it is null and the count is 0, which reads as no symmetric binning.
    ReleaseList(binningList_);
    binningList_ = symmetric;
    binningCount_ = qualifying;
    binningIndex_ = 0;
    binningXIndex_ = 0;
    // On failure ReplaceList has already emptied the X list, and the symmetric list derived from
    // it is dropped to match.
    if (!ReplaceList(binningXList_, binningXCount_, list, count)) {
        ReleaseList(binningList_);
        binningCount_ = 0;
        return STATUS_OUT_OF_MEMORY;
    }
    if (binningXList_ != nullptr) binningX_ = binningXList_[0];
    binningY_ = currentY;
    // The limit doubles as the Y maximum, so from 2 upwards BinningSet checks y against [1,
    // limit].
    binningMaximumY_ = limit;
    return STATUS_NO_ERROR;
}

Status SettingsCamera::SetTriggerModes(const int* list, int count) {
    // Index 0 makes the first listed mode the one TriggerGet answers.
    triggerIndex_ = 0;
    if (!ReplaceList(triggerModes_, triggerCount_, list, count)) return STATUS_INSUFFICIENT_MEMORY;
    return STATUS_NO_ERROR;
}

Status SettingsCamera::SetGainValues(int count, const double* values) {
    // Both list forms share gainCount_ and gainIndex_, and real values win over integers wherever
    // both are tested, so the old form has to go before a new one is loaded.
    ReleaseGainLists();
    if (!ReplaceList(gainValues_, gainCount_, values, count)) return STATUS_OUT_OF_MEMORY;
    // Matches the index 0 that ReleaseGainLists has just set.
    if (gainValues_ != nullptr) gainEffective_ = gainValues_[0];
    return STATUS_NO_ERROR;
}

Status SettingsCamera::SetGainLabels(int count, const int* values, const wchar_t* const* labels) {
    ReleaseGainLists();
    if (count <= 0 || values == nullptr) return STATUS_NO_ERROR;
    // The copies are built in locals and handed to the members at the end, so a shortage of memory
    // leaves no gain list instead of a partial one.
    int* integers = nullptr;
    int copied = 0;
    if (!CopyList(values, count, &integers)) return STATUS_OUT_OF_MEMORY;
    auto** texts = GuardedBuffer::AllocateArray<wchar_t*>(static_cast<size_t>(count));
    bool whole = texts != nullptr;
    // copied counts the finished labels, and the cleanup below depends on it: if the third
    // allocation fails, copied is 2 and entries 0 and 1 are released, without reading the entries
    // that were not filled.
    for (; whole && copied < count; ++copied) {
        // A missing label becomes an owned empty string, so that each position holds a pointer for
        // GainGroupGetLabel to read.
        const wchar_t* label = labels != nullptr && labels[copied] != nullptr ? labels[copied] : L"";
        const size_t length = std::wcslen(label);
        texts[copied] = GuardedBuffer::AllocateArray<wchar_t>(length + 1);
        if (texts[copied] == nullptr) {
            whole = false;
            break;
        }
        std::memcpy(texts[copied], label, sizeof(wchar_t) * (length + 1));
    }
    if (!whole) {
        for (int i = 0; texts != nullptr && i < copied; ++i) ReleaseList(texts[i]);
        ReleaseList(texts);
        ReleaseList(integers);
        return STATUS_OUT_OF_MEMORY;
    }
    gainIntegers_ = integers;
    gainLabels_ = texts;
    gainCount_ = count;
    gainEffective_ = integers[0];
    return STATUS_NO_ERROR;
}

void SettingsCamera::SetTemperatureControl(bool controllable, double setPoint, double minimum, double maximum) {
    // The limits and the set point are stored even when controllable is false, but the temperature
    // getters then refuse before reading them.
    temperatureControllable_ = controllable;
    setPoint_ = setPoint;
    setPointMinimum_ = minimum;
    setPointMaximum_ = maximum;
}

Status SettingsCamera::SetBinningLists(int xCount, const int* xList, int yCount, const int* yList) {
    binningXIndex_ = binningYIndex_ = 0;
    // Both results are taken before they are tested, so the second list is replaced even when the
    // first copy fails and no axis keeps its old entries.
    const bool x = ReplaceList(binningXList_, binningXCount_, xList, xCount);
    const bool y = ReplaceList(binningYList_, binningYCount_, yList, yCount);
    if (x && y) return STATUS_NO_ERROR;
    // Half a pair of axes is no binning description: both go.
    ReleaseList(binningXList_);
    ReleaseList(binningYList_);
    binningXCount_ = binningYCount_ = 0;
    return STATUS_OUT_OF_MEMORY;
}

void SettingsCamera::SetBinningMaximum(int maximumX, int maximumY) {
    // A maximum below 2 means that the axis has no range and is described by a list or not at all.
    binningMaximumX_ = maximumX;
    binningMaximumY_ = maximumY;
}

// --- Queries and checks ----------------------------------------------------------

Status SettingsCamera::BinningGet(int* x, int* y) {
    Put(x, binningX_);
    Put(y, binningY_);
    return STATUS_NO_ERROR;
}

bool SettingsCamera::BinningXAvailable(int x) {
    // The symmetric list is the last resort for both axes, and each axis is judged alone. With
    // only the symmetric list {1, 2}, x = 2 and y = 1 are both available, yet BinningSet refuses
    // the pair (2, 1).
    return BinningAxisAvailable(*this, x, binningXList_, binningXCount_, binningMaximumX_, binningList_,
                                binningCount_, kQuantityBinningX);
}

bool SettingsCamera::BinningYAvailable(int y) {
    return BinningAxisAvailable(*this, y, binningYList_, binningYCount_, binningMaximumY_, binningList_,
                                binningCount_, kQuantityBinningY);
}

Status SettingsCamera::ExposureGetRange(double* minimum, double* secondMinimum, double* maximum,
                                        double* resolution) {
    Put(minimum, exposureMinimum_);
    Put(secondMinimum, exposureSecondMinimum_);
    Put(maximum, exposureMaximum_);
    Put(resolution, exposureResolution_);
    return STATUS_NO_ERROR;
}

Status SettingsCamera::GainGetRange(double* minimum, double* maximum) {
    // This looks at the limits alone, so a gain described only by a list is refused here and is
    // read through the group methods.
    if (gainMinimum_ == gainMaximum_) return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoGainRange);
    Put(minimum, gainMinimum_);
    Put(maximum, gainMaximum_);
    return STATUS_NO_ERROR;
}

Status SettingsCamera::GainGroupGetLabel(int index, wchar_t* text, size_t capacity) {
    // Emptied before the check, so that a refused index leaves an empty string.
    EmptyText(text, capacity);
    const Status status = GainGroupCheck(index);
    if (status != STATUS_NO_ERROR) return status;
    // Real values carry no stored labels, so the text is made from the number: 1.5 reads 1.500.
    // Otherwise the check has established the integer form, whose labels SetGainLabels stores
    // together with the values.
    if (gainValues_ != nullptr) {
        platform::FormatWide(text, capacity, L"%.3f", gainValues_[index]);
    } else {
        platform::CopyWide(text, capacity, gainLabels_[index]);
    }
    return STATUS_NO_ERROR;
}

Status SettingsCamera::GainGroupCheck(int index) {
    // Tested first, because without a list gainCount_ is 0 and the index message would show the
    // range [0, -1].
    if (gainValues_ == nullptr && gainIntegers_ == nullptr) {
        return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoGainGroup);
    }
    return CheckInteger(*this, kQuantityAnalogGainIndex, index, 0, gainCount_ - 1);
}

Status SettingsCamera::GainGroupSet(int index) {
    const Status status = GainGroupCheck(index);
    if (status != STATUS_NO_ERROR) return status;
    gainIndex_ = index;
    // The chosen entry is the gain in effect, as GainSet leaves it.
    gainEffective_ = gainValues_ != nullptr ? gainValues_[index] : gainIntegers_[index];
    return STATUS_NO_ERROR;
}

Status SettingsCamera::GainGroupGetCount(int* count) {
    // Succeeds without a gain list too, answering 0, so a caller can use the count to learn
    // whether there are entries to choose from.
    Put(count, gainCount_);
    return STATUS_NO_ERROR;
}

Status SettingsCamera::IntensifierGetRange(double* minimum, double* maximum) {
    if (intensifierMinimum_ == intensifierMaximum_) return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoIntensifier);
    Put(minimum, intensifierMinimum_);
    Put(maximum, intensifierMaximum_);
    return STATUS_NO_ERROR;
}

Status SettingsCamera::IntensifierGetValue(double* value) {
    if (intensifierMinimum_ == intensifierMaximum_) return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoIntensifier);
    Put(value, intensifier_);
    return STATUS_NO_ERROR;
}

Status SettingsCamera::ROIGet(int* x1, int* y1, int* x2, int* y2) {
    // roiSettable_ is not consulted, so an ROI that cannot be changed can still be read.
    if (width_ <= 1 && height_ <= 1) return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoROI);
    Put(x1, roiX1_);
    Put(y1, roiY1_);
    Put(x2, roiX2_);
    Put(y2, roiY2_);
    return STATUS_NO_ERROR;
}

Status SettingsCamera::SensorGetSize(int* width, int* height) {
    // The size counts as unknown only when both dimensions are 0.
    if (width_ == 0 && height_ == 0) return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoSensorSize);
    Put(width, width_);
    Put(height, height_);
    return STATUS_NO_ERROR;
}

Status SettingsCamera::TemperatureGetSetpoint(double* setPoint) {
    if (!temperatureControllable_) return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoTemperature);
    Put(setPoint, setPoint_);
    return STATUS_NO_ERROR;
}

Status SettingsCamera::TemperatureGetRange(double* minimum, double* maximum) {
    // Both outputs are zeroed before the check, so a refusal leaves 0.0 in them and not the
    // caller's former values.
    Put(minimum, 0.0);
    Put(maximum, 0.0);
    if (!temperatureControllable_) return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoTemperature);
    Put(minimum, setPointMinimum_);
    Put(maximum, setPointMaximum_);
    return STATUS_NO_ERROR;
}

Status SettingsCamera::TemperatureSetSetpoint(double setPoint) {
    if (!temperatureControllable_) return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoTemperature);
    const Status status = CheckReal(*this, kQuantityTemperature, setPoint, setPointMinimum_, setPointMaximum_);
    if (status != STATUS_NO_ERROR) return status;
    // Only the stored value changes here; the base TemperatureGet answers it from now on.
    setPoint_ = setPoint;
    return STATUS_NO_ERROR;
}

bool SettingsCamera::TriggerModeAvailable(int mode) {
    if (triggerModes_ == nullptr) {
        MessageSet(kNoTrigger);
        return false;
    }
    // The silent lookup comes first, so that the invalid-value message is written only for a mode
    // that is not listed.
    if (TriggerModeIsListed(mode)) return true;
    MessageInvalidValue(kQuantityTriggerMode, mode);
    return false;
}

// Unlike TriggerModeAvailable, this leaves the detail message untouched.
bool SettingsCamera::TriggerModeIsListed(int mode) const { return Find(triggerModes_, triggerCount_, mode) >= 0; }

Status SettingsCamera::TriggerGet(int* mode) {
    if (triggerModes_ == nullptr) return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoTrigger);
    // The index is within the list because SetTriggerModes resets it to 0 and both setters store
    // only positions they have checked.
    Put(mode, triggerModes_[triggerIndex_]);
    return STATUS_NO_ERROR;
}

Status SettingsCamera::TriggerGetIndex(int mode, int* index) {
    // Find treats a null list as empty, so this needs no test of its own for a missing list. When
    // the mode is refused, index is not written.
    const int at = Find(triggerModes_, triggerCount_, mode);
    if (at < 0) {
        MessageInvalidValue(kQuantityTriggerMode, mode);
        return STATUS_DRIVER_INVALID_PARAMETER;
    }
    Put(index, at);
    return STATUS_NO_ERROR;
}

Status SettingsCamera::TriggerSetIndex(int index) {
    if (triggerModes_ == nullptr) return Refuse(STATUS_DRIVER_INVALID_OPERATION, kNoTrigger);
    // The argument is a position and not a mode: with the modes {3, 7}, 1 selects mode 7, while 7
    // itself is refused.
    const Status status = CheckInteger(*this, kQuantityTriggerMode, index, 0, triggerCount_ - 1);
    if (status != STATUS_NO_ERROR) return status;
    triggerIndex_ = index;
    return STATUS_NO_ERROR;
}

Status SettingsCamera::TriggerSet(int mode) {
    // A missing list and an unlisted mode give the same status; only the message that
    // TriggerModeAvailable left tells them apart.
    if (!TriggerModeAvailable(mode)) return STATUS_DRIVER_INVALID_PARAMETER;
    // Cannot be -1, since the mode was found in this same list just before.
    triggerIndex_ = Find(triggerModes_, triggerCount_, mode);
    return STATUS_NO_ERROR;
}

void SettingsCamera::DefaultROIGet(int* x1, int* y1, int* x2, int* y2) const {
    // There is no refusal here: the stored corners are answered whatever the sensor size is.
    Put(x1, defaultX1_);
    Put(y1, defaultY1_);
    Put(x2, defaultX2_);
    Put(y2, defaultY2_);
}

// --- Back-end lists -----------------------------------------------------------------

Status SettingsCamera::SetExtensionList(int slot, int count, const int* list) {
    // Checked before slot indexes the arrays; the valid slots run from 0 to kExtensionLists - 1.
    if (slot < 0 || slot >= kExtensionLists) return STATUS_INTERNAL_ERROR;
    if (!ReplaceList(extensionLists_[slot], extensionCounts_[slot], list, count)) return STATUS_OUT_OF_MEMORY;
    return STATUS_NO_ERROR;
}

const int* SettingsCamera::ExtensionList(int slot) const {
    // The object keeps ownership, and the pointer goes stale as soon as SetExtensionList replaces
    // this slot.
    return slot >= 0 && slot < kExtensionLists ? extensionLists_[slot] : nullptr;
}

int SettingsCamera::ExtensionCount(int slot) const {
    // A slot out of range gives 0, to go with the null from ExtensionList, so a loop over the
    // count does not touch a missing list.
    return slot >= 0 && slot < kExtensionLists ? extensionCounts_[slot] : 0;
}

}  // namespace zyra
