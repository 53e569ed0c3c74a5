#pragma once
// The camera-independent record of what a camera can do and what is chosen:
// exposure, temperature, analog and intensifier gain, binning, trigger modes,
// sensor size and region of interest. Back-ends fill it once at open and let
// it validate every request; refusals leave the table as it was and explain
// themselves in the table's detail message (codes 35 and 36, 38 or 2 when a
// list cannot be allocated). Owned lists live in guarded buffers.
//
// The name-and-handle interface (actions and typed settings) only refuses
// here; back-end tables that offer settings override it.
#include <cstddef>

#include "camera/Settings.h"
#include "core/Status.h"

namespace zyra {

class SettingsCamera : public Settings {
public:
    SettingsCamera();
    ~SettingsCamera() override;

    // --- Virtual operations, in slot order ---------------------------------

    // Out: a newly allocated document in a guarded buffer that the caller
    // releases; none on failure.
    virtual Status DocumentGet(wchar_t** document);
    virtual Status AttributeApply(int attribute, const wchar_t* value);
    virtual Status ExposureTimeSet(double seconds);
    virtual Status ExposureTimeGet(double* seconds);
    virtual Status TemperatureGet(double* temperature, bool* locked, bool* hardware);
    virtual Status TemperaturePowerOffCooling();
    virtual Status TemperaturePowerOnCooling();
    virtual Status GainSet(double value);
    virtual Status GainGet(double* value);
    virtual Status IntensifierSet(double value);
    virtual Status IntensifierGet(double* value);
    virtual Status BinningSet(int x, int y);
    virtual Status ROISet(int x1, int y1, int x2, int y2);
    virtual int ActionGetCount();
    virtual Status ActionGetName(int index, wchar_t* text, size_t capacity);
    virtual Status ActionGetHandle(const wchar_t* name, int* handle);
    virtual Status ActionRun(int handle, int argument);
    virtual int SettingGetCount();
    virtual Status SettingGetName(int index, wchar_t* text, size_t capacity);
    virtual Status SettingGetHandle(const wchar_t* name, int* handle);
    virtual Status SettingGetText(int handle, wchar_t* text, size_t capacity);
    virtual Status SettingGetUnit(int handle, wchar_t* text, size_t capacity);
    virtual Status SettingGetLabel(int handle, wchar_t* text, size_t capacity);
    virtual Status SettingGetType(int handle, int* type);
    virtual Status SettingChoiceSet(int handle, int index);
    virtual Status SettingChoiceGet(int handle, int* index);
    virtual Status SettingChoiceGetValue(int handle, int index, int* value);
    virtual Status SettingChoiceGetLabel(int handle, int index, wchar_t* text, size_t capacity);
    virtual Status SettingChoiceGetCurrentValue(int handle, int* value);
    virtual Status SettingChoiceGetCount(int handle, int* count);
    virtual Status SettingIntegerSet(int handle, int value);
    virtual Status SettingIntegerGet(int handle, int* value);
    virtual Status SettingIntegerRead(int handle, int* value);
    virtual Status SettingIntegerGetLimit(int handle, int* minimum, int* maximum);
    virtual Status SettingBooleanGet(int handle, bool* value);
    virtual Status SettingBooleanSet(int handle, int value);
    virtual Status SettingRealSet(int handle, double value);
    // The stored value.
    virtual Status SettingRealGet(int handle, double* value);
    // The value read back from the device.
    virtual Status SettingRealRead(int handle, double* value);
    virtual Status SettingRealGetLimit(int handle, double* minimum, double* maximum);
    virtual bool SettingsPresent();

    // --- Filling, used by back-ends at open ---------------------------------

    void SetExposureRange(double exposure, double minimum, double secondMinimum, double maximum, double resolution);
    // Also makes the whole sensor the ROI and the default ROI.
    void SetSensorSize(int width, int height);
    void SetDefaultROI(int x1, int y1, int x2, int y2);
    void SetGainRange(double requested, double minimum, double maximum);
    // A value outside [minimum, maximum] becomes the minimum.
    void SetIntensifierRange(double value, double minimum, double maximum);
    // Symmetric factors; current binning := first entry. 38 when short of memory.
    Status SetSymmetricBinning(int count, const int* list);
    // The list becomes the x list and, with the entries below limit, the
    // symmetric list; y runs in the range [1, limit]. 38 when short of memory.
    Status SetAxisBinning(int count, const int* list, int currentY, int limit);
    // Trigger modes, index 0. 2 when short of memory.
    Status SetTriggerModes(const int* list, int count);

    // Further filling for what the operations above do not reach.
    // Discrete gain as values (labels are the values, "%.3f"). 38 when short of memory.
    Status SetGainValues(int count, const double* values);
    // Discrete gain as labelled integers (a label may be none). 38 when short of memory.
    Status SetGainLabels(int count, const int* values, const wchar_t* const* labels);
    void SetTemperatureControl(bool controllable, double setPoint, double minimum, double maximum);
    // Per-axis lists (count 0 for none). 38 when short of memory.
    Status SetBinningLists(int xCount, const int* xList, int yCount, const int* yList);
    // Maxima of 2 or more select the range form of that axis.
    void SetBinningMaximum(int maximumX, int maximumY);
    void SetBinningKept(bool kept) { binningKept_ = kept; }
    void SetROISettable(bool settable) { roiSettable_ = settable; }

    // --- Queries and checks -------------------------------------------------

    Status BinningGet(int* x, int* y);
    bool BinningXAvailable(int x);
    bool BinningYAvailable(int y);
    Status ExposureGetRange(double* minimum, double* secondMinimum, double* maximum, double* resolution);
    Status GainGetRange(double* minimum, double* maximum);
    Status GainGroupGetLabel(int index, wchar_t* text, size_t capacity);
    Status GainGroupSet(int index);
    Status GainGroupGetCount(int* count);
    Status IntensifierGetRange(double* minimum, double* maximum);
    Status IntensifierGetValue(double* value);
    Status ROIGet(int* x1, int* y1, int* x2, int* y2);
    Status SensorGetSize(int* width, int* height);
    Status TemperatureGetSetpoint(double* setPoint);
    Status TemperatureGetRange(double* minimum, double* maximum);
    Status TemperatureSetSetpoint(double setPoint);
    bool TriggerModeAvailable(int mode);
    bool TriggerModeIsListed(int mode) const;
    Status TriggerGet(int* mode);
    Status TriggerGetIndex(int mode, int* index);
    Status TriggerSetIndex(int index);
    Status TriggerSet(int mode);

    // Plain reads of the record.
    bool BinningKept() const { return binningKept_; }
    bool ROISettable() const { return roiSettable_; }
    bool TemperatureControllable() const { return temperatureControllable_; }
    double GainRequested() const { return gainRequested_; }
    int GainGroupGetIndex() const { return gainIndex_; }
    void DefaultROIGet(int* x1, int* y1, int* x2, int* y2) const;
    int TriggerGetCount() const { return triggerCount_; }

protected:
    // Lists of back-end tables, owned and released with the table.
    static constexpr int kExtensionLists = 3;
    // 38 when short of memory; the list is then empty.
    Status SetExtensionList(int slot, int count, const int* list);
    const int* ExtensionList(int slot) const;
    int ExtensionCount(int slot) const;
    int extensionValues_[4] = {0, 0, 0, 0};

private:
    void ReleaseGainLists();
    // The refusals GainGroupSet and GainGroupGetLabel share.
    Status GainGroupCheck(int index);

    bool binningKept_ = false;
    int width_ = 0;
    int height_ = 0;

    double exposure_ = 0.01;
    double exposureMinimum_ = 0.0;
    double exposureSecondMinimum_ = 0.0;
    double exposureMaximum_ = 65535.0;
    double exposureResolution_ = 0.001;

    bool temperatureControllable_ = false;
    double setPoint_ = 0.0;
    double setPointMinimum_ = -125.0;
    double setPointMaximum_ = 50.0;

    double gainRequested_ = 0.0;
    double gainEffective_ = 1.0;
    double* gainValues_ = nullptr;
    int* gainIntegers_ = nullptr;
    wchar_t** gainLabels_ = nullptr;
    int gainCount_ = 0;
    int gainIndex_ = 0;
    double gainMinimum_ = 0.0;
    double gainMaximum_ = 0.0;

    double intensifier_ = 0.0;
    double intensifierMinimum_ = 0.0;
    double intensifierMaximum_ = 0.0;
    double intensifierApplied_ = 0.0;

    int binningX_ = 1;
    int binningY_ = 1;
    int* binningList_ = nullptr;
    int binningCount_ = 0;
    int binningIndex_ = 0;
    int* binningXList_ = nullptr;
    int binningXCount_ = 0;
    int binningXIndex_ = 0;
    int* binningYList_ = nullptr;
    int binningYCount_ = 0;
    int binningYIndex_ = 0;
    int binningMaximumX_ = 1;
    int binningMaximumY_ = 1;

    int* triggerModes_ = nullptr;
    int triggerCount_ = 0;
    int triggerIndex_ = 0;

    bool roiSettable_ = true;
    int roiY1_ = 0;
    int roiX1_ = 0;
    int roiY2_ = 0;
    int roiX2_ = 0;
    int defaultX1_ = 0;
    int defaultY1_ = 0;
    int defaultX2_ = 0;
    int defaultY2_ = 0;

    int* extensionLists_[kExtensionLists] = {nullptr, nullptr, nullptr};
    int extensionCounts_[kExtensionLists] = {0, 0, 0};
};

}  // namespace zyra
