/*
 * Declares the camera class that sits between the shared camera interface and the QImaging driver
 * library. Opening is split into many small read steps that fill the cached ranges, lists and
 * current values. The setters and the tag methods work on those cached values, and
 * SettingsTransfer carries them to the camera. The inline accessors give the dialog the same
 * cached values. State is shared throughout: the driver handle, the stored settings block and the
 * seven choice lists must have been read before a method that uses them can give a meaningful
 * answer.
 */
#pragma once
// One QImaging camera. It keeps the library's settings block as read at open
// and, for each of about twenty vendor settings, what the camera offers and
// the value chosen; all of them reach the camera in one transfer just before
// an acquisition is locked. Only the cooler and the readout port are sent
// the moment they are chosen. Frames arrive on the library's own thread
// (the readouts of ReadoutQImaging.h).
#include <cstddef>
#include <cstdint>

#include "backends/FamilyCamera.h"
#include "backends/qimaging/DriverQImaging.h"
#include "backends/qimaging/QCamApi.h"
#include "camera/SettingTags.h"

namespace zyra {

// The inherited members matter when reading the inline code: driver_ and triggerMode_ are used
// below but are not declared here, so they come from the base class.
class CameraQImaging : public FamilyCamera<DriverQImaging> {
public:
    // Size of identifier_ in wide characters, with the terminator included, so the longest
    // identifier that fits has 259 characters.
    static constexpr size_t kIdentifierCapacity = 260;
    static constexpr int kBinningListCapacity = 256;
    static constexpr int kFirstTagNumber = 11;
    static constexpr int kUnknownTagNumber = 6;

    // The chosen entry of a list the library offers.
    struct Choice {
        // Fixed room for the codes of one list. Whatever fills codes has to stop at 16 entries,
        // because the array cannot grow.
        static constexpr int kCapacity = 16;
        uint32_t codes[kCapacity] = {};
        int count = 0;
        // A position in codes, not a code itself. It has to stay from 0 to count - 1 whenever
        // count is above 0, since Code() uses it without a range check.
        int index = 0;
        // With codes {4, 7, 9}, count 3 and index 1 this gives 7. An empty list gives 0, which
        // could also be a real code, so test count when the difference matters.
        uint32_t Code() const { return count > 0 ? codes[index] : 0; }
    };
    // A real range and how far a written value may lie outside it.
    struct Limits {
        double minimum;
        double maximum;
        // Same unit as the two limits. With limits 0.5 to 20 and a tolerance of 0.01, a written
        // 20.004 counts as 20, while 20.02 is too far off to be taken as the limit.
        double tolerance;
    };

    CameraQImaging(const ModuleResources* module, DriverQImaging* driver, const wchar_t* identifier);
    ~CameraQImaging() override;

    // The tag table, for the tests.
    static int TagCount();
    static const wchar_t* TagName(int row);

    Status CameraOpen() override;
    void CameraClose() override;
    bool CameraMatches(int vendorIndex, const wchar_t* identifier) override;
    void CameraGetName(wchar_t* text, size_t capacity) override;
    Status DialogCamera(int* canceled) override;

    Status AttributeSet(int attribute, const wchar_t* value) override;
    Status SettingsGet(wchar_t** document) override;
    Status SettingsApplyDefaults() override;
    Status SettingSet(const wchar_t* tag, const wchar_t* value) override;
    Status SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) override;

    Status TemperaturePowerOnCooling() override;
    Status TemperaturePowerOffCooling() override;
    Status TemperatureGet(double* temperature, bool* locked, bool* hardware) override;

    Status ROIClear() override;
    Status ROICheck(int x1, int y1, int x2, int y2, bool* valid) override;
    Status BinningXAvailable(int binning, bool* valid) override;
    Status BinningYAvailable(int binning, bool* valid) override;
    bool BinningAvailable(int x, int y) override;
    Status BinningSet(int x, int y) override;
    Status ROIGetCount(int* count) override;
    Status SensorGetParameters(int* width, int* height, int* pixelDepth) override;
    Status ExposureTimeSet(double seconds) override;

    Status GainGet(int index, wchar_t* name, size_t capacity) override;
    Status GainSet(int index) override;
    Status GainGetCount(int* count) override;
    Status GainGetType(int* type) override;
    Status GainGroupSet(int index) override;
    Status GainGroupGet(int* index) override;
    Status GainGroupGetCount(int* count) override;
    Status GainGroupGetLabel(int index, wchar_t* text, size_t capacity) override;
    Status GainGroupGetValue(int index, double* value) override;
    Status GainRealSet(double value) override;
    Status GainRealGet(double* value) override;
    Status GainRealGetLimit(double* minimum, double* maximum, double* resolution) override;
    Status GainEMGetType(int* type) override;
    Status GainEMRangeSet(int value) override;
    Status GainEMRangeGet(int* value) override;
    Status GainEMRangeGetLimit(int* maximum) override;
    Status GainEMRangeGetLabel(int value, wchar_t* text, size_t capacity) override;
    Status IntensifierGetType(int* type) override;
    Status IntensifierRealSet(double value) override;
    Status IntensifierRealGet(double* value) override;
    Status IntensifierRealGetLimit(double* minimum, double* maximum, double* resolution) override;
    bool GainEMDisabled() override;

    bool TriggerModeAvailable(int mode) override;
    Status ShutterSet(int mode) override;
    bool ShutterModeAvailable(int mode) override;

    Status AcquisitionBeginSequence(int frames) override;
    Status AcquisitionBeginContinuous() override;
    Status AcquisitionBeginFocus() override;
    Status AcquisitionBeginScripting(const wchar_t* script) override;
    Status AcquisitionStart() override;
    Status AcquisitionStop() override;
    Status AcquisitionAbort() override;
    Status AcquisitionEnd() override;
    Status AcquisitionGetSize(int roi, int* bytes, int* x, int* y) override;
    Status BufferAllocateSequence(int frames) override;
    Status BufferAllocateContinuous() override;
    Status BufferAllocateFocus() override;
    Status BufferAllocateScripting() override;
    Status BufferFree() override;
    int BufferGetDefaultCount() override;
    Status CameraServiceIntervalGet(double* seconds) override;
    Status CameraServiceGet(wchar_t* text, size_t capacity) override;

    // --- The vendor settings (tags, document, dialog) ----------------------------

    Status AdcOffsetSet(int value);
    Status BlackoutSet(int on);
    Status HighSensitivitySet(int on);
    Status CoolerSet(int on);
    Status EMGainSet(int value);
    Status TriggerDelaySet(double seconds);
    Status OpenDelaySet(double seconds);
    Status CloseDelaySet(double seconds);
    Status TriggerPulseSet(int on);
    Status TriggerPulseGet(int* on);
    Status CameraModeSet(int index);
    Status ClearingModeSet(int index);
    Status FanModeSet(int index);
    Status ImageFormatSet(int index);
    Status ReadoutSpeedSet(int index);
    Status SyncBModeSet(int index);
    // Sent to the camera at once; the speed list is read again.
    Status ReadoutPortSet(int index);
    // Choice names; index 5000 answers the whole list.
    Status CameraModeName(int index, wchar_t* text, size_t capacity);
    Status ClearingModeName(int index, wchar_t* text, size_t capacity);
    Status FanModeName(int index, wchar_t* text, size_t capacity);
    Status ImageFormatName(int index, wchar_t* text, size_t capacity);
    Status ReadoutPortName(int index, wchar_t* text, size_t capacity);
    Status ReadoutSpeedName(int index, wchar_t* text, size_t capacity);
    Status SyncBModeName(int index, wchar_t* text, size_t capacity);

    // What the dialog reads.
    const Choice& CameraModeChoice() const { return cameraMode_; }
    // The choice accessors return references to the live members, not copies. After ReadoutPortSet
    // the speed list may hold other codes and another count, so a caller that showed the old
    // speeds has to read SpeedChoice and the speed names again.
    const Choice& ClearingChoice() const { return clearing_; }
    const Choice& FanChoice() const { return fan_; }
    const Choice& FormatChoice() const { return format_; }
    const Choice& PortChoice() const { return port_; }
    const Choice& SpeedChoice() const { return speed_; }
    const Choice& SyncBChoice() const { return syncB_; }
    // Only a range of 0 to 0, which is also the state before anything is read, means there is no
    // offset. A range of -5 to 0 counts as available. This test differs from the one for the
    // delays: a range of 7 to 7 would pass here but not there.
    bool AdcOffsetAvailable() const { return adcMinimum_ != 0 || adcMaximum_ != 0; }
    int AdcOffset() const { return adcOffset_; }
    int AdcOffsetMinimum() const { return adcMinimum_; }
    int AdcOffsetMaximum() const { return adcMaximum_; }
    // A delay counts as present only when its range has some width. Equal ends mean there is
    // nothing to choose, and the initial 0.0 to 0.0 therefore reads as unavailable until the range
    // is filled in.
    bool OpenDelayAvailable() const { return openDelayMinimum_ != openDelayMaximum_; }
    bool CloseDelayAvailable() const { return closeDelayMinimum_ != closeDelayMaximum_; }
    bool TriggerDelayAvailable() const { return triggerDelayMinimum_ != triggerDelayMaximum_; }
    double OpenDelay() const { return openDelay_; }
    double CloseDelay() const { return closeDelay_; }
    double TriggerDelay() const { return triggerDelay_; }
    // The tolerance is 0.0 for the three delays, so these limits are exact and leave no margin for
    // a value that was rounded on the way.
    Limits OpenDelayLimits() const { return {openDelayMinimum_, openDelayMaximum_, 0.0}; }
    Limits CloseDelayLimits() const { return {closeDelayMinimum_, closeDelayMaximum_, 0.0}; }
    Limits TriggerDelayLimits() const { return {triggerDelayMinimum_, triggerDelayMaximum_, 0.0}; }
    bool CoolerPresent() const { return coolerPresent_; }
    // Returns the remembered switch state without asking the camera. It is kept apart from
    // coolerPresent_, so a caller checks CoolerPresent first.
    bool CoolerOn() const { return coolerOn_; }
    bool BlackoutAvailable() const { return blackoutAvailable_; }
    bool BlackoutOn() const { return blackoutOn_; }
    bool HighSensitivityAvailable() const { return highSensitivityAvailable_; }
    bool HighSensitivityOn() const { return highSensitivityOn_; }
    // Returns the stored flag in every trigger mode. Check PulseReadable first where the answer is
    // to be shown or saved.
    bool TriggerPulse() const { return triggerPulse_; }
    // The pulse flag means something only for triggered exposures.
    bool PulseReadable() const { return triggerMode_ == 2 || triggerMode_ == 4; }

    // The settings transfer of an acquisition begin; public for the tests.
    Status SettingsTransfer();
    // Seconds one frame takes with the settings chosen.
    double FrameTime() const;
    // Hands out the current value only. A caller that keeps it does not notice when handle_
    // changes later.
    qcam_handle Handle() const { return handle_; }

private:
    // Tells the shared choice methods which of the seven lists they are working on. The kind and
    // the Choice are passed separately and must belong together: the compiler would accept kFan
    // along with speed_.
    enum ChoiceKind { kCameraMode, kClearing, kFan, kImageFormat, kReadoutPort, kReadoutSpeed, kSyncB };

    // --- Opening (CameraQImaging.cpp) ---
    Status OpenSteps();
    // Turns a library result code into the Status that the rest of the class returns, so a driver
    // call can be wrapped in place, as InfoRead does.
    Status Vendor(qcam_code code);
    // Asks about the stored settings block, not the camera, so stored_ must have been read first.
    // Every result other than success counts as "no list"; a failed query and a setting without a
    // list look the same to the caller.
    bool HasList(uint32_t key) { return driver_->QCam_IsSparseTable(&stored_, key) == qerrSuccess; }
    // A bare pointer carries no length, so room must not exceed the array behind codes: 16 for a
    // Choice, 3 for shutters_, 8 for triggers_.
    Status ListRead(uint32_t key, int room, uint32_t* codes, int* count);
    Status ModesRead(uint32_t key, int room, uint32_t* codes, int* count, uint32_t lowest, uint32_t highest,
                     const wchar_t* what);
    Status InfoRead(uint32_t key, uint32_t* value) { return Vendor(driver_->QCam_GetInfo(handle_, key, value)); }
    Status GeometryRefresh();
    Status ExposureRead();
    Status AdcOffsetRead();
    Status SensorRead();
    Status CoolerRead();
    Status SensitivityRead();
    Status DelaysRead();
    Status IntensifierRead();
    Status TriggerDelayRead();
    Status NormalizedGainRead();
    Status ShutterRead();
    Status SyncBRead();
    Status BinningRead();
    Status TriggerRead();
    Status FormatRead();
    Status CameraModeRead();
    Status FanRead();
    Status PortRead();
    Status SpeedRead();
    Status EMGainRead();
    Status DelayRead(uint32_t infoKey, uint32_t key, const wchar_t* invalidText, double* minimum, double* maximum,
                     double* value);
    Status ClearingRead();
    void BinningRelease();
    void Clear();

    // --- Settings ---
    Status ChoiceSet(ChoiceKind kind, Choice& choice, int index);
    Status ChoiceName(ChoiceKind kind, const Choice& choice, int index, wchar_t* text, size_t capacity);
    Status ChoiceNameOne(ChoiceKind kind, const Choice& choice, int index, wchar_t* text, size_t capacity);
    // The range, the destination and both messages come in as arguments, so nothing here is tied
    // to one particular delay. The separate messages keep "this camera has no such delay" apart
    // from "the value is outside the range".
    Status DelaySet(double seconds, double minimum, double maximum, double* value, const wchar_t* unavailable,
                    const wchar_t* outside);
    uint32_t TriggerType() const;
    int ShutterState() const;
    // The block is a parameter, which lets a caller write into a settings block other than
    // stored_.
    void TransferParam(QCamSettings& block, uint32_t key, uint32_t value);

    // --- Gains in millionths ---
    double Millionths(uint64_t value, int decimals) const;
    // The library's integer is in millionths, so 2500000 stands for a gain of 2.5. The number of
    // decimals is kept per gain, because the two gains can differ in it.
    double IntensifierReported() const { return Millionths(intensifierValue_, intensifierDecimals_); }
    double NormalizedReported() const { return Millionths(normalizedValue_, normalizedDecimals_); }
    Limits IntensifierLimits() const;
    Limits NormalizedLimits() const;
    // value, or the limit it lies within tolerance of: a limit the document
    // wrote rounded is taken back as the limit.
    static double Snapped(double value, Limits limits);

    // --- Acquisition ---
    Status Begin(int kind, int frames);

    // --- Tags (CameraQImagingTags.cpp) ---
    Status TagGet(int row, const wchar_t* input, wchar_t* value, size_t capacity);
    Status TagSet(int row, const wchar_t* text);
    Status TagUnserved(int row);
    Status TagInteger(const wchar_t* text, int* value);
    Status TagReal(const wchar_t* text, double* value);
    Status TagFixed(wchar_t* value, size_t capacity, int digits, double number);
    Status TriggerPulseRestore(int on);

    // --- Document (CameraQImagingDocument.cpp) ---
    bool AttributeWritten(int row, double* value);

    wchar_t identifier_[kIdentifierCapacity] = {};
    qcam_handle handle_ = 0;
    // Value-initialised, so its fields start at zero rather than undefined. HasList passes its
    // address to the driver.
    QCamSettings stored_{};
    int sensorWidth_ = 0;
    int sensorHeight_ = 0;

    int adcMinimum_ = 0, adcMaximum_ = 0, adcOffset_ = 0;
    // Held in 64 bits because 32 bits of millionths end at 4294967295, a gain of about 4295. The
    // normalized gain below uses 32 bits and is widened when passed to Millionths.
    uint64_t intensifierMinimum_ = 0, intensifierMaximum_ = 0, intensifierValue_ = 0;
    int intensifierDecimals_ = 0;
    double triggerDelayMinimum_ = 0.0, triggerDelayMaximum_ = 0.0, triggerDelay_ = 0.0;
    uint32_t normalizedMinimum_ = 0, normalizedMaximum_ = 0, normalizedValue_ = 0;
    int normalizedDecimals_ = 0;
    bool coolerPresent_ = false, coolerOn_ = false;
    // Only the first shutterCount_ entries mean anything. The zeros behind them are filler, not an
    // offered code 0; triggers_ and triggerCount_ follow the same rule.
    uint32_t shutters_[3] = {};
    int shutterCount_ = 0;
    uint32_t* binningXList_ = nullptr;  // guarded buffers
    uint32_t* binningYList_ = nullptr;
    int binningXCount_ = 0, binningYCount_ = 0;
    bool binningAsymmetric_ = false;
    uint32_t triggers_[8] = {};
    int triggerCount_ = 0;
    // The one flag here that starts as true.
    bool triggerPulse_ = true;
    bool blackoutAvailable_ = false, blackoutOn_ = false;
    bool highSensitivityAvailable_ = false, highSensitivityOn_ = false;
    // Unsigned, while EMGainSet takes an int. Check the sign before comparing: -1 converted to
    // uint32_t becomes 4294967295.
    uint32_t emMinimum_ = 0, emMaximum_ = 0, emGain_ = 0;
    double openDelayMinimum_ = 0.0, openDelayMaximum_ = 0.0, openDelay_ = 0.0;
    double closeDelayMinimum_ = 0.0, closeDelayMaximum_ = 0.0, closeDelay_ = 0.0;
    // speed_ depends on port_: its entries belong to the port now chosen, so an index into it does
    // not carry over when the port changes.
    Choice cameraMode_, clearing_, fan_, format_, port_, speed_, syncB_;
    // Points at text held elsewhere and copies nothing, so whatever is assigned here must outlive
    // its use.
    const wchar_t* currentTag_ = L"";
};

}  // namespace zyra
