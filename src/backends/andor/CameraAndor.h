#pragma once
// The Andor camera: keeps the configuration the SDK reports at open (AD
// channels, amplifiers, speeds, gains, EM gain, temperatures), validates
// every change against it, applies it through DriverAndor, and maps the
// common camera model onto an SDK acquisition: Image or Track readout, a
// kinetic series or fast kinetics, run-till-abort for continuous and focus.
// A refused SDK call answers 14 and the driver's text explains it.
#include <cstddef>
#include <cstdint>

#include "backends/andor/AndorApi.h"
#include "backends/andor/AndorConfiguration.h"
#include "backends/andor/SettingsCameraAndor.h"
#include "backends/FamilyCamera.h"
#include "camera/Camera.h"

namespace zyra {

class ChoiceList;
class DriverAndor;

class CameraAndor : public FamilyCamera<DriverAndor> {
public:
    // The threshold's upper limit is 65355, not 65535.
    static constexpr int kPhotonCountingLimit = 65355;
    static constexpr int kMCPGainMaximum = 255;
    static constexpr int kAccumulationMaximum = 1073741823;
    static constexpr int kTrackGrowth = 10;
    static constexpr uint32_t kSettleMilliseconds = 3000;

    // affinityMask: the session's test camera value.
    CameraAndor(const ModuleResources* module, DriverAndor* driver, uint32_t affinityMask);
    ~CameraAndor() override;

    // The tag table (AndorSettings.h), sorted for its binary search.
    static bool TagsSorted();
    static int TagCount();
    static const wchar_t* TagName(int index);

    // --- Identity and life cycle -------------------------------------------------
    Status CameraOpen() override;
    void CameraClose() override;
    Status DialogCamera(int* canceled) override;
    SettingsCamera* SettingsGetTable() override;

    // --- Settings ----------------------------------------------------------------------
    Status AttributeSet(int attribute, const wchar_t* value) override;
    Status SettingsGet(wchar_t** document) override;
    Status SettingsApplyDefaults() override;
    Status SettingSet(const wchar_t* tag, const wchar_t* value) override;
    // "Name" tags read their index from value on entry.
    Status SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) override;

    // --- Temperature -------------------------------------------------------------------
    Status TemperaturePowerOnCooling() override;
    Status TemperaturePowerOffCooling() override;
    Status TemperatureGet(double* temperature, bool* locked, bool* hardware) override;
    Status TemperatureSetSetpoint(double setPoint) override;
    Status TemperatureGetSetpoint(double* setPoint, double* minimum, double* maximum, bool* range) override;

    // --- Geometry ----------------------------------------------------------------------
    Status ROIClear() override;
    Status ROISet(int x1, int y1, int x2, int y2) override;
    Status ROICheck(int x1, int y1, int x2, int y2, bool* valid) override;
    Status BinningXAvailable(int binning, bool* valid) override;
    Status BinningYAvailable(int binning, bool* valid) override;
    Status BinningSet(int x, int y) override;
    Status ROIGetCount(int* count) override;
    Status SensorGetParameters(int* width, int* height, int* pixelDepth) override;

    // --- Exposure ----------------------------------------------------------------------
    Status ExposureTimeGet(double* seconds) override;
    Status ExposureTimeSet(double seconds) override;
    Status ExposureTimeGetRange(double* minimum, double* maximum, double* resolution) override;

    // --- Gains -------------------------------------------------------------------------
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
    Status IntensifierGetType(int* type) override;
    Status IntensifierRangeSet(int value) override;
    Status IntensifierRangeGet(int* value) override;
    Status IntensifierRangeGetLimit(int* maximum) override;
    Status IntensifierRangeGetLabel(int value, wchar_t* text, size_t capacity) override;

    // --- Trigger and shutter -------------------------------------------------------------
    Status TriggerSet(int mode) override;
    bool TriggerModeAvailable(int mode) override;
    Status ShutterSet(int mode) override;
    Status ShutterGet(int* mode) override;
    bool ShutterModeAvailable(int mode) override;

    // --- Acquisition ---------------------------------------------------------------------
    Status AcquisitionBeginSequence(int frames) override;
    Status AcquisitionBeginContinuous() override;
    Status AcquisitionBeginFocus() override;
    Status AcquisitionBeginScripting(const wchar_t* script) override;
    Status AcquisitionStart() override;
    Status AcquisitionStop() override;
    Status AcquisitionAbort() override;
    // Aborts an SDK acquisition still running, so the next begin finds it idle.
    Status AcquisitionEnd() override;
    Status AcquisitionGetSize(int roi, int* bytes, int* x, int* y) override;
    Status AcquisitionPoll() override;
    Status BufferAllocateSequence(int frames) override;
    Status BufferAllocateContinuous() override;
    Status BufferAllocateFocus() override;
    Status BufferAllocateScripting() override;
    Status BufferFree() override;

    // --- Service -------------------------------------------------------------------------
    Status CameraServiceIntervalGet(double* seconds) override;
    Status CameraServiceGet(wchar_t* text, size_t capacity) override;

    // Plain reads for the dialog and tests.
    const AndorCapabilities& Capabilities() const { return capabilities_; }
    bool FrameTransferAvailable() const { return frameTransferAvailable_; }
    // Whether ReadoutModeSet takes mode (0 Image, 1 Track).
    bool ReadoutModeAvailable(int mode) const;
    // The horizontal speeds of any channel and amplifier, not only the
    // current ones (the SDK's "not available" counting as none); 14 with the
    // driver's text when the SDK refuses.
    Status HorizontalSpeedCountAt(int channel, int amplifier, int* count);
    Status HorizontalSpeedAt(int channel, int amplifier, int index, double* speed);
    // The shutter's TTL level, kept for the next SetShutter without a call of its own.
    void ShutterTTLKeep(bool high) { shutterTtlHigh_ = high ? 1 : 0; }
    int ReadoutMode() const { return readoutMode_; }
    int FrameWidth() const { return frameWidth_; }
    int FrameHeight() const { return frameHeight_; }
    // max(0, bit depth + ⌈log2 accumulations⌉ − 15); 0 when the depth is unknown.
    int PixelShift();

private:
    // --- SDK helpers
    // 14 for any code but success.
    static Status Sdk(andor_code code) { return code == DRV_SUCCESS ? STATUS_NO_ERROR : STATUS_DEVICE_ERROR; }
    // Counts the SDK reports, DRV_NOT_AVAILABLE counting as none.
    static andor_code CountRead(andor_code code, andor_i32* count);
    Status SdkInitialize();
    Status OpenSteps();
    Status ConfigurationBuild();

    bool IsIxon() const { return capabilities_.cameraType == ANDOR_CAMERA_TYPE_IXON; }
    bool FixedTemperature() const;
    bool PhotonCapable() const;
    bool EMCapable() const { return (capabilities_.setFunctions & ANDOR_SETFUNCTION_EMCCDGAIN) != 0; }
    bool MCPCapable() const { return (capabilities_.setFunctions & ANDOR_SETFUNCTION_MCPGAIN) != 0; }
    bool ClampCapable() const { return (capabilities_.setFunctions & ANDOR_SETFUNCTION_BASELINECLAMP) != 0; }
    bool FanControl() const { return (capabilities_.features & ANDOR_FEATURES_FANCONTROL) != 0; }
    int FanModeCount() const;
    int EMModeCount() const;
    bool ReadMode(uint32_t bit) const { return (capabilities_.readModes & bit) != 0; }

    // --- Configuration changes
    Status ADChannelSelect(int channel);
    Status AmplifierSelect(int amplifier);
    Status HorizontalSpeedSelect(int speed);
    Status EMGainLimits(AndorConfiguration::Amplifier** amplifier);
    // Reads the limits where they change (open, amplifier, channel), so every
    // EM operation finds them; a camera without them keeps what it had.
    void EMGainLimitsRefresh();
    Status EMGainValueSet(int gain);
    Status EMGainModeSet(int mode);
    Status FanModeSet(int mode);
    Status TimingRefresh();
    Status CycleTimesAdjust();
    Status AccumulatedCycleTimeSet(double seconds);
    Status KineticCycleTimeSet(double seconds);
    Status KineticAdjust();
    Status AccumulationCountSet(int count);
    Status PhotonThresholdSet(int minimum, int maximum);
    Status PhotonCountingSet(int state);
    Status FrameTransferSet(bool on);
    // Without frame transfer: unavailable (13).
    Status FrameTransferSwitch(int on, const wchar_t* unavailable);
    Status ShutterApply(int ttl, int mode, int closing);
    Status ShutterClosingTimeSet(int milliseconds);
    Status ShutterTTLSet(int high);
    Status ImageOrientationDriverSet(int on);
    Status BaselineClampSet(int state);
    Status SkipCleaningSet(int state);
    Status VerticalSpeedSet(int index);
    Status VerticalClockVoltageSet(int index);
    Status MCPGainSet(int gain);
    Status FastKineticShiftSet(int index);
    Status WindowOffsetSet(int offset);

    // --- Gains: the available pre-amplifier gains at the current selection
    int GainsAvailable();
    // The SDK index of the position-th available gain, or -1.
    int GainSdkIndex(int position);
    // The position of that SDK index among the available gains, or -1.
    int GainPosition(int sdkIndex);
    // Stores the SDK index and its position as the camera's gain index.
    void PreAmpGainStore(int sdkIndex);
    AndorConfiguration::Gain* GainEntry(int sdkIndex);

    // --- Geometry (readout modes and tracks)
    Status ReadoutModeSet(int mode);
    Status ImageGeometry();
    Status TrackGeometry();
    Status GeometryApply();
    Status TrackAdd(const wchar_t* value);
    Status TrackClear();
    Status TrackGapSet(int gap);
    Status TrackModeRequired(const wchar_t* format);
    bool FastKineticsApplies(int frames) const;
    Status Begin(int kind, int frames);
    Status BeginChecks();
    void SettleWait();

    // --- Tags (CameraAndorTags.cpp): the rows' switches, the number parse
    // that refuses with the tag's name, and the handlers the rows name
    Status TagGet(int row, const wchar_t* input, wchar_t* value, size_t capacity);
    Status TagSet(int row, const wchar_t* text);
    Status TagInteger(const wchar_t* text, int* value);
    Status TagReal(const wchar_t* text, double* value);
    Status TagRefusal(const wchar_t* text);
    // 22 when the list did not fit.
    Status ListDone(const ChoiceList& list);
    Status ADChannelNameGet(int index, wchar_t* value, size_t capacity);
    Status AmplifierNameGet(int index, wchar_t* value, size_t capacity);
    Status AmplifierIsEMGet(int index, wchar_t* value, size_t capacity);
    Status BaselineClampGet(int* state);
    // The EM gain values between the limits last read; 0 without a range.
    int EMGainSteps();
    int EMGainValue();
    Status EMGainUpperGet(int* gain);
    Status EMGainLowerGet(int* gain);
    Status EMGainModeNameGet(int index, wchar_t* value, size_t capacity);
    Status FanModeGet(int* mode);
    Status FanModeNameGet(int index, wchar_t* value, size_t capacity);
    Status FastKineticShiftSpeedGet(const wchar_t* input, wchar_t* value, size_t capacity);
    Status FastKineticShiftSpeedAt(int index, wchar_t* value, size_t capacity);
    Status HorizontalSpeedCountGet(int* count);
    Status HorizontalSpeedNameGet(int index, wchar_t* value, size_t capacity);
    Status PhotonCountingGet(int* state);
    Status PreAmplifierGainNameGet(int index, wchar_t* value, size_t capacity);
    Status TrackGet(int index, wchar_t* value, size_t capacity);
    Status VerticalClockVoltageNameGet(int index, wchar_t* value, size_t capacity);
    Status VerticalSpeedCountGet(int* count);
    Status VerticalSpeedNameGet(int index, wchar_t* value, size_t capacity);

    // --- Settings document (CameraAndorDocument.cpp): whether a row is
    // written and its value, and the restores with rules of their own
    bool AttributeWritten(int row, double* value);
    int HorizontalBinning();
    int ShutterModeWritten();
    double ExposureSeconds();
    bool EMWritten() const;
    // The EM mode as the capability's bit number.
    int EMModeBit();
    Status FanModeRestore(int mode);
    Status EMGainModeRestore(int bit);
    Status EMGainRestore(int gain);
    Status PreAmplifierGainRestore(int sdkIndex);

    SettingsCameraAndor settings_;
    AndorCapabilities capabilities_{};
    AndorConfiguration configuration_;
    const wchar_t* currentTag_ = L"";

    int adCount_ = 0;
    int amplifierCount_ = 0;
    int preAmpGainCount_ = 0;
    int adChannel_ = 0;
    int horizontalSpeed_ = 0;
    int preAmpGain_ = 0;
    int amplifier_ = -1;
    int verticalSpeed_ = 0;
    bool verticalSpeedSettable_ = false;
    int verticalClockVoltage_ = 0;
    int verticalClockVoltageCount_ = 0;
    bool frameTransferAvailable_ = false;
    bool frameTransferOn_ = false;
    int shutterClosing_ = 0;
    int shutterTtlHigh_ = 1;
    int shutterSdkMode_ = ANDOR_SHUTTER_AUTO;
    int fanMode_ = 0;
    int baselineClamp_ = 0;
    int skipCleaning_ = 0;
    int readoutMode_ = 0;
    int* tracks_ = nullptr;  // guarded (start, end) pairs, 1-based and inclusive
    int trackCount_ = 0;
    int trackCapacity_ = 0;
    int trackGap_ = 0;
    int windowOffset_ = 0;
    int accumulations_ = 1;
    double accumulatedCycle_ = 0.0;
    double accumulatedCycleMinimum_ = 0.0;
    double kineticCycle_ = 0.0;
    double kineticCycleMinimum_ = 0.0;
    int fkShiftCount_ = 0;
    int fkShiftCurrent_ = 0;
    int photonCounting_ = 0;
    int photonMinimum_ = 1;
    int photonMaximum_ = kPhotonCountingLimit;
    int mcpGain_ = 0;
    // Whether a set point has gone to the SDK since open.
    bool setPointSent_ = false;
    // What TemperatureGet answers when the SDK gives no temperature.
    double temperatureLast_ = 0.0;
    bool settleBeforeStart_ = false;
    int sensorWidth_ = 0;
    int sensorHeight_ = 0;
};

}  // namespace zyra
