#pragma once
// A camera served by DCAM-API. Most properties are DCAM features read and
// written through dcam_extended parameter blocks; the geometry is a sub-array
// at a binning, fitted to the camera's position and size units; frames are
// captured by DCAM into buffers this camera allocates and attaches, and it
// learns of them by asking how many DCAM has transferred. Trigger, scan speed
// and cooling reach the camera when they are set; the other chosen values at
// each lock. A failing DCAM call answers 14, and dcam_getlasterror explains it.
// Everything runs on the caller's thread.
#include <cstddef>
#include <cstdint>

#include "backends/FamilyCamera.h"
#include "backends/hamamatsu/HamamatsuApi.h"
#include "camera/Camera.h"

namespace zyra {

class DriverHamamatsuDCAM;

class CameraHamamatsuDCAM : public FamilyCamera<DriverHamamatsuDCAM> {
public:
    static constexpr size_t kIdentifierCapacity = 260;
    static constexpr int kROICapacity = 30;
    static constexpr double kServiceInterval = 5.0;
    // Frames a continuous ring may hold at most, and the memory it may take.
    static constexpr int kRingFramesMaximum = 1000;
    static constexpr int64_t kRingBytesMaximum = int64_t{256} << 20;

    // identifier: the DCAM camera index as text; none opens camera 0.
    CameraHamamatsuDCAM(const ModuleResources* module, DriverHamamatsuDCAM* driver, const wchar_t* identifier);
    ~CameraHamamatsuDCAM() override;

    // The tag table (HamamatsuSettings.h), sorted for its binary search.
    static bool TagsSorted();
    static int TagCount();
    static const wchar_t* TagName(int index);

    // --- Identity and life cycle -------------------------------------------------
    Status CameraOpen() override;
    void CameraClose() override;
    bool CameraMatches(int vendorIndex, const wchar_t* identifier) override;
    void CameraGetName(wchar_t* text, size_t capacity) override;
    Status DialogCamera(int* canceled) override;
    Status DeviceErrorText(wchar_t* text, size_t capacity) override;

    // --- Settings ----------------------------------------------------------------
    Status AttributeSet(int attribute, const wchar_t* value) override;
    Status SettingsGet(wchar_t** document) override;
    Status SettingsApplyDefaults() override;
    Status SettingSet(const wchar_t* tag, const wchar_t* value) override;
    Status SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) override;

    // --- Temperature ---------------------------------------------------------------
    Status TemperaturePowerOnCooling() override;
    Status TemperaturePowerOffCooling() override;
    Status TemperatureGet(double* temperature, bool* locked, bool* hardware) override;
    Status TemperatureSetSetpoint(double setPoint) override;
    Status TemperatureGetSetpoint(double* setPoint, double* minimum, double* maximum, bool* range) override;

    // --- Geometry ------------------------------------------------------------------
    Status ROIClear() override;
    Status ROISet(int x1, int y1, int x2, int y2) override;
    Status ROICheck(int x1, int y1, int x2, int y2, bool* valid) override;
    Status BinningXAvailable(int binning, bool* available) override;
    Status BinningYAvailable(int binning, bool* available) override;
    Status BinningSet(int x, int y) override;
    Status ROIGetCount(int* count) override;
    Status SensorGetParameters(int* width, int* height, int* pixelDepth) override;
    bool ROIIsSettable() override;
    bool BinningIsSettable() override;
    bool BinningAvailable(int x, int y) override;

    // --- Exposure ------------------------------------------------------------------
    Status ExposureTimeGet(double* seconds) override;
    Status ExposureTimeSet(double seconds) override;
    Status ExposureTimeGetRange(double* minimum, double* maximum, double* resolution) override;

    // --- Gains ---------------------------------------------------------------------
    Status GainGet(int index, wchar_t* name, size_t capacity) override;
    Status GainSet(int index) override;
    Status GainGetCount(int* count) override;
    Status GainGetType(int* type) override;
    Status GainGroupSet(int index) override;
    Status GainGroupGet(int* index) override;
    Status GainGroupGetCount(int* count) override;
    Status GainGroupGetLabel(int index, wchar_t* text, size_t capacity) override;
    Status GainGroupGetValue(int index, double* value) override;
    Status GainEMGetType(int* type) override;
    Status GainEMRangeSet(int value) override;
    Status GainEMRangeGet(int* value) override;
    Status GainEMRangeGetLimit(int* maximum) override;
    Status GainEMRangeGetLabel(int value, wchar_t* text, size_t capacity) override;

    // --- Trigger, shutter, modes ---------------------------------------------------
    Status TriggerSet(int mode) override;
    Status TriggerGet(int* mode) override;
    bool TriggerModeAvailable(int mode) override;
    Status ShutterSet(int mode) override;
    Status ShutterGet(int* mode) override;
    bool ShutterModeAvailable(int mode) override;
    Status ModeGetCurrent(int* index) override;
    Status ModeSet(int index) override;

    // --- Acquisition ---------------------------------------------------------------
    Status AcquisitionBeginSequence(int frames) override;
    Status AcquisitionBeginContinuous() override;
    Status AcquisitionBeginFocus() override;
    Status AcquisitionBeginScripting(const wchar_t* script) override;
    Status AcquisitionEnd() override;
    Status AcquisitionStart() override;
    Status AcquisitionStop() override;
    Status AcquisitionAbort() override;
    Status AcquisitionGetFrames(int frames, int roi, uint16_t* destination, uint32_t* elapsed, int* copied) override;
    Status AcquisitionGetSize(int roi, int* bytes, int* x, int* y) override;
    Status AcquisitionFramesAvailable(int* frames) override;
    Status AcquisitionPoll() override;
    Status BufferAllocateSequence(int frames) override;
    Status BufferAllocateContinuous() override;
    Status BufferAllocateFocus() override;
    Status BufferAllocateScripting() override;
    Status BufferFree() override;
    int BufferGetDefaultCount() override;
    Status FrameRateGet(double* rate) override;

    // --- Service -------------------------------------------------------------------
    Status CameraServiceGet(wchar_t* text, size_t capacity) override;

    // --- The vendor values the dialog and the tags share ----------------------------
    // 13 when the camera lacks the feature, 3 outside its limits.
    Status LightModeSet(int mode);
    Status OffsetSet(int offset);
    // Written to the camera at once.
    Status ScanSpeedSet(int speed);
    Status TriggerPolaritySet(int polarity);
    // 13 when cooling cannot be switched.
    Status CoolingSwitch(bool on);
    // 13 without synchronous readout.
    Status SynchronousReadoutChoose(bool on);

    bool CoolingControllable() const { return coolingControllable_; }
    bool CoolingOn() const { return coolingOn_; }
    bool OffsetAvailable() const { return offsetAvailable_; }
    bool ScanModeAvailable() const { return scanModeAvailable_; }
    bool LightModeAvailable() const { return lightModeAvailable_; }
    bool ExternalTriggerAvailable() const { return externalTriggerAvailable_; }
    bool SynchronousReadoutAvailable() const { return synchronousReadoutAvailable_; }
    bool SynchronousReadoutChosen() const { return synchronousReadout_; }
    bool ShutterAvailable() const { return shutterAvailable_; }
    int Offset() const { return offset_; }
    int OffsetMinimum() const { return offsetMinimum_; }
    int OffsetMaximum() const { return offsetMaximum_; }
    int ScanMode() const { return scanMode_; }
    int ScanModeMaximum() const { return scanModeMaximum_; }
    int LightMode() const { return lightMode_; }
    int LightModeMinimum() const { return lightModeMinimum_; }
    int LightModeMaximum() const { return lightModeMaximum_; }
    int TriggerPolarity() const { return triggerPolarity_; }
    int Sensitivity() const { return sensitivity_; }
    uint32_t ShutterWord() const { return static_cast<uint32_t>(shutterMode_); }
    int FrameBufferCount() const { return bufferCount_; }
    const wchar_t* Identifier() const { return identifier_; }
    // The region as DCAM applies it, in sensor pixels; false without one.
    bool ROIApplied(int* x1, int* y1, int* x2, int* y2) const {
        if (roiList_ == nullptr || roiCount_ < 1) return false;
        *x1 = roiList_[0].x1, *y1 = roiList_[0].y1, *x2 = roiList_[0].x2, *y2 = roiList_[0].y2;
        return true;
    }

private:
    // The sub-array limits and units at a binning.
    struct Subarray {
        int horizontalMaximum, verticalMaximum;
        int horizontalPosition, verticalPosition;
        int horizontalSize, verticalSize;
    };
    struct ROI {
        int x1, y1, x2, y2;
    };
    struct Limits {
        double minimum, maximum, step;
    };

    // 14 for a failed DCAM call.
    static Status Dcam(dcam_bool succeeded) { return succeeded ? STATUS_NO_ERROR : STATUS_DEVICE_ERROR; }
    Status Internal(const wchar_t* what, long long value, int line);

    // --- DCAM parameter blocks
    Status FeatureInquiry(int feature, Limits* limits);
    Status FeatureRead(int feature, uint32_t headerFlags, float* value, uint32_t* featureFlags = nullptr);
    Status FeatureWrite(int feature, uint32_t headerFlags, uint32_t featureFlags, float value);
    Status SubarrayInquiry(int binning, Subarray* subarray);
    Status ReadoutTimeGet(double* seconds);

    // --- open
    Status OpenSteps();
    Status OpenOptional();
    Status GainListBuild();
    void IdentifierSetFromIndex(int index);
    static uint32_t ShutterWordFrom(float value, uint32_t featureFlags);

    // --- geometry
    Status ROIListEnsure();
    Status SubarrayApply();
    static void SubarrayFit(int& start, int& end, int maximum, int positionUnit, int sizeUnit);

    // --- trigger and lock
    Status TriggerApply();
    Status BeginLock(int kind, int frames);
    Status FeaturesSend();
    Status BuffersAllocate(int count);
    // Stops a capture still running and gives DCAM's buffers back before they are freed.
    void CaptureRelease();
    // The frames DCAM reports: newest index and count; false when none is announced yet.
    Status TransferInfo(int* newest, int* count, bool* any);
    // The frames of DCAM's count not yet delivered; 31 when a whole ring went by.
    Status Undelivered(int count, int* fresh);
    void FramesCopy(int first, int count, uint16_t* destination) const;

    // --- tags
    // The sub-array answers of the tags.
    enum SubarrayAnswer : int {
        kHorizontalIncrement,
        kHorizontalMaximum,
        kHorizontalWidthIncrement,
        kHorizontalWidthMinimum,
        kVerticalHeightIncrement,
        kVerticalHeightMinimum,
        kVerticalIncrement,
        kVerticalMaximum,
    };
    // A decimal integer: 15 when it does not fit 32 bits; a text without a
    // leading number reads as 0.
    Status TagInteger(const wchar_t* text, int* value);
    Status TagGet(int row, const wchar_t* input, wchar_t* value, size_t capacity);
    Status TagSet(int row, const wchar_t* text);
    Status TagReadOnly();
    Status TagUnreadable(const wchar_t* input, wchar_t* value, size_t capacity);
    // At the current binning; a direction without a sub-array may leave the value as it is.
    template <int Which>
    Status SubarrayTag(const wchar_t* input, wchar_t* value, size_t capacity);
    Status LightModeMaximumGet(int* value);
    Status LightModeMinimumGet(int* value);
    Status OffsetMaximumGet(int* value);
    Status OffsetMinimumGet(int* value);
    Status CoolingTagSet(int on);

    // --- document
    bool AttributeWritten(int row, double* value);
    Status ShutterAttributeSet(int word);
    Status SensitivityAttributeSet(int value);
    Status SynchronousReadAttributeSet(int value);
    Status TemperatureAttributeSet(double value);

    wchar_t identifier_[kIdentifierCapacity] = {};
    HDCAM handle_ = nullptr;
    ROI* roiList_ = nullptr;
    int roiCount_ = 0;
    int roiCapacity_ = 0;
    int sensorWidth_ = 0;
    int sensorHeight_ = 0;
    bool horizontalSubarray_ = false;
    bool verticalSubarray_ = false;
    void** buffers_ = nullptr;
    int bufferCount_ = 0;
    // Whether DCAM holds the buffers (attached and not yet released).
    bool buffersAttached_ = false;
    int offset_ = 0, offsetMinimum_ = 0, offsetMaximum_ = 0;
    int scanMode_ = 1, scanModeMaximum_ = 0;
    int sensitivity_ = 0, sensitivityMinimum_ = 0, sensitivityMaximum_ = 0;
    int triggerPolarity_ = 1;
    int lightMode_ = 0, lightModeMinimum_ = 0, lightModeMaximum_ = 0;
    bool synchronousReadout_ = true;
    bool coolingOn_ = false;
    bool coolingControllable_ = false;
    bool offsetAvailable_ = false;
    bool sensitivityAvailable_ = false;
    bool externalTriggerAvailable_ = false;
    bool lightModeAvailable_ = false;
    bool temperatureAvailable_ = false;
    bool shutterAvailable_ = false;
    bool scanModeAvailable_ = false;
    bool synchronousReadoutAvailable_ = false;
    const wchar_t* currentTag_ = L"";
};

}  // namespace zyra
