#pragma once
// The DVC camera's settings table: filled from the library when the camera
// opens, it validates every request, passes accepted values to the library,
// writes and restores the DVC part of the settings document, and offers
// eight settings by name and handle (filter wheel, intensifier mode, offset,
// overlapped exposure, preamplifier switch and disable exposure, scan rate,
// strobe). A library refusal answers 14 and leaves its explanation in the
// wrapper's status text; the table keeps what it had validated.
#include <cstddef>

#include "backends/dvc/DVCApi.h"
#include "camera/SettingsCamera.h"

namespace zyra {

class DriverDVC;

class SettingsCameraDVC : public SettingsCamera {
public:
    enum Handle : int {
        kHandleFilterWheelPosition = 11,
        kHandleIntensifierMode = 12,
        kHandleOffset = 13,
        kHandleOverlappedExposure = 14,
        kHandlePreamplifierEnable = 15,
        kHandlePreamplifierExposure = 16,
        kHandleScanRate = 17,
        kHandleStrobeState = 18,
    };
    static constexpr int kSettingCount = 8;
    static constexpr int kIdentifierCapacity = 260;
    static constexpr int kFilterChoices = 5;
    static constexpr int kIntensifierChoices = 8;
    static constexpr int kStrobeChoices = 4;
    static constexpr double kPreampExposureMaximum = 65535.0;

    // The 13-step fill from the library (0, 14 for a library refusal, 35 or
    // 37 with the table's message for what the camera cannot work with).
    Status Fill(DriverDVC* driver, dvc_handle handle, const wchar_t* identifier);
    // Sends the offset chosen through handle 13 (at each lock); 14 when refused.
    Status OffsetApply();
    // The exposure as stored (the library is not asked).
    double ExposureStored() const;
    const wchar_t* Identifier() const { return identifier_; }
    // The library's gain step, read at open.
    double GainInterval() const { return gainInterval_; }

    // --- SettingsCamera ----------------------------------------------------------
    Status DocumentGet(wchar_t** document) override;
    Status AttributeApply(int attribute, const wchar_t* value) override;
    Status ExposureTimeSet(double seconds) override;
    Status ExposureTimeGet(double* seconds) override;
    Status GainSet(double value) override;
    Status GainGet(double* value) override;
    Status IntensifierSet(double value) override;
    Status IntensifierGet(double* value) override;
    Status BinningSet(int x, int y) override;
    Status ROISet(int x1, int y1, int x2, int y2) override;
    int SettingGetCount() override;
    Status SettingGetName(int index, wchar_t* text, size_t capacity) override;
    Status SettingGetHandle(const wchar_t* name, int* handle) override;
    Status SettingGetText(int handle, wchar_t* text, size_t capacity) override;
    Status SettingGetUnit(int handle, wchar_t* text, size_t capacity) override;
    Status SettingGetLabel(int handle, wchar_t* text, size_t capacity) override;
    Status SettingGetType(int handle, int* type) override;
    Status SettingChoiceSet(int handle, int index) override;
    Status SettingChoiceGet(int handle, int* index) override;
    Status SettingChoiceGetValue(int handle, int index, int* value) override;
    Status SettingChoiceGetLabel(int handle, int index, wchar_t* text, size_t capacity) override;
    Status SettingChoiceGetCurrentValue(int handle, int* value) override;
    Status SettingChoiceGetCount(int handle, int* count) override;
    Status SettingBooleanGet(int handle, bool* value) override;
    Status SettingBooleanSet(int handle, int value) override;
    Status SettingRealSet(int handle, double value) override;
    Status SettingRealGet(int handle, double* value) override;
    Status SettingRealRead(int handle, double* value) override;
    Status SettingRealGetLimit(int handle, double* minimum, double* maximum) override;
    bool SettingsPresent() override { return true; }

private:
    // The row helpers of DVCSettings.h.
    bool AttributeWritten(int row, double* value);
    int BinningXCurrent();
    int BinningYCurrent();
    double GainRead();
    bool IntensifierRanged();
    double IntensifierStored();
    int TriggerCurrent();
    Status BinningRestoreX(int x);
    Status BinningRestoreY(int y);
    Status PreamplifierRestore(double seconds);

    Status Library(dvc_i32 result) const { return result != 0 ? STATUS_NO_ERROR : STATUS_DEVICE_ERROR; }
    bool ChoiceHandle(int handle) const;
    // Whether the CCD type bins each axis on its own (else only symmetrically).
    bool AxisBinning() const;
    int ScanRateCount() const;
    int ChoiceCount(int handle) const;
    // The library value of a choice (the index of a scan rate).
    int ChoiceValue(int handle, int index) const;
    const wchar_t* ChoiceLabel(int handle, int index, wchar_t* scratch, size_t capacity) const;
    Status ChoiceIndexCheck(int handle, int index);
    Status PreamplifierSet(bool enabled, double seconds);

    dvc_handle handle_ = 0;
    wchar_t identifier_[kIdentifierCapacity] = {};
    DriverDVC* driver_ = nullptr;
    int ccdType_ = 0;
    int scanRate_ = 0, scanRateMinimum_ = 0, scanRateMaximum_ = 0, scanRateInterval_ = 0;
    double offset_ = 0.0, offsetMinimum_ = 0.0, offsetMaximum_ = 0.0, offsetInterval_ = 0.0;
    bool filterWheel_ = false;
    int filterIndex_ = 1;
    int filterValues_[kFilterChoices] = {0, 1, 2, 3, 4};
    bool intensifier_ = false;
    int modeIndex_ = 0;
    int modeValues_[kIntensifierChoices] = {0, 1, 2, 3, 4, 5, 6, 7};
    int strobeIndex_ = 0;
    int strobeValues_[kStrobeChoices] = {0, 1, 2, 3};
    double preampExposure_ = 10.0;
    bool preampEnabled_ = true;
    bool overlapped_ = true;
    double gainInterval_ = 0.0;
};

}  // namespace zyra
