#pragma once
// A camera served by PVCAM. PVCAM describes the camera as numbered
// parameters; the camera probes them at open, keeps the values the user
// chooses and applies them when an acquisition is locked. It owns the
// buffers PVCAM fills (a sequence's frames, the circular buffer of
// continuous and focus runs, a script's frames); the readouts copy frames
// out of them. A refused PVCAM call answers 14 with the wrapper's text; a
// parameter the camera lacks or cannot set answers 13.
#include <cstddef>
#include <cstdint>

#include "backends/FamilyCamera.h"
#include "backends/pvcam/PvcamApi.h"
#include "backends/pvcam/SettingsCameraRoperPVCAM.h"
#include "camera/Camera.h"

namespace zyra {

class ChoiceList;
class DriverRoperPVCAM;

class CameraRoperPVCAM : public FamilyCamera<DriverRoperPVCAM> {
public:
    static constexpr int kNameCapacity = 260;
    static constexpr int kPortNameCapacity = PVC_PORT_NAME_LENGTH;
    static constexpr int kPortCapacity = 16;
    static constexpr int kRegionGrowth = 30;
    static constexpr int kExposureResolutionCapacity = 8;
    static constexpr int kListSpeedEntries = 5000;
    static constexpr double kServiceInterval = 0.5;
    // Frames of the circular buffer, whatever the service interval asks for.
    static constexpr int kCircularFramesMinimum = 4;
    static constexpr int kCircularFramesMaximum = 1024;
    static constexpr const wchar_t* kTextNotAvailable = L"Not Available";

    // identifier: PVCAM's camera name; none or empty opens PVCAM's first camera.
    CameraRoperPVCAM(const ModuleResources* module, DriverRoperPVCAM* driver, const wchar_t* identifier);
    ~CameraRoperPVCAM() override;

    static int TagCount();
    static const wchar_t* TagName(int index);

    // --- Identity and life cycle -------------------------------------------------
    Status CameraOpen() override;
    void CameraClose() override;
    bool CameraMatches(int vendorIndex, const wchar_t* identifier) override;
    void CameraGetName(wchar_t* text, size_t capacity) override;
    Status DialogCamera(int* canceled) override;
    Status DriverMessageGet(wchar_t* text, size_t capacity) override;
    SettingsCamera* SettingsGetTable() override;
    bool GainEMDisabled() override { return emDisabled_; }
    Status CameraServiceGet(wchar_t* text, size_t capacity) override;

    // --- Settings ----------------------------------------------------------------------
    Status AttributeSet(int attribute, const wchar_t* value) override;
    Status SettingsGet(wchar_t** document) override;
    Status SettingsApplyDefaults() override;
    Status SettingSet(const wchar_t* tag, const wchar_t* value) override;
    Status SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) override;

    // --- Temperature -------------------------------------------------------------------
    Status TemperaturePowerOnCooling() override;
    Status TemperaturePowerOffCooling() override;
    Status TemperatureGet(double* temperature, bool* locked, bool* hardware) override;
    Status TemperatureSetSetpoint(double setPoint) override;

    // --- Geometry ----------------------------------------------------------------------
    Status ROIClear() override;
    Status ROISet(int x1, int y1, int x2, int y2) override;
    Status ROICheck(int x1, int y1, int x2, int y2, bool* valid) override;
    Status ROIGetCount(int* count) override;
    Status BinningXAvailable(int binning, bool* valid) override;
    Status BinningYAvailable(int binning, bool* valid) override;
    Status BinningSet(int x, int y) override;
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
    Status GainRealSet(double value) override;
    Status GainRealGet(double* value) override;
    Status GainRealGetLimit(double* minimum, double* maximum, double* resolution) override;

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
    Status AcquisitionEnd() override;
    Status AcquisitionGetFrames(int frames, int roi, uint16_t* destination, uint32_t* elapsed, int* copied) override;
    Status AcquisitionGetSize(int roi, int* bytes, int* x, int* y) override;
    Status AcquisitionFramesAvailable(int* frames) override;
    Status BufferAllocateSequence(int frames) override;
    Status BufferAllocateContinuous() override;
    Status BufferAllocateFocus() override;
    Status BufferAllocateScripting() override;
    Status BufferFree() override;
    int BufferGetDefaultCount() override;

    // Frames of the circular buffer for frames of that pixel time, size and
    // exposure: the service interval's, at least 4 and at most 1024.
    static int CircularFrames(double serviceInterval, double pixelTimeNs, int width, int height, double exposure);

    // --- What the settings dialog reads ----------------------------------------------------
    // Whether the camera offers the parameter for writing (access 2 or 4).
    bool Settable(pvc_u32 id) const;
    int PortCount() const { return portCount_; }
    int PortIndex() const { return portIndex_; }
    const wchar_t* PortName(int index) const;
    int SpeedIndex() const { return speedIndex_; }
    bool FrameTransferCapable() const { return frameTransfer_; }
    int ClockingMode() const { return user_.clockingMode; }
    int ClearMode() const { return user_.clearMode; }
    int ClearCycles() const { return user_.clearCycles; }
    int ShutterOpenDelay() const { return user_.openDelay; }
    int ShutterCloseDelay() const { return user_.closeDelay; }
    // Speed entries of the current port (maximum PARAM_SPDTAB_INDEX + 1).
    Status SpeedEntryCountGet(int* count);
    // Switches PVCAM to entry i and reads its bit depth, pixel time and port
    // value; the camera's stored entry stays. 3 above the last entry.
    Status SpeedEntryQuery(int i, int* bitDepth, int* pixelTime, int* portValue);
    // "%dMHz", "%dKHz" or "%dHz" of a pixel time in nanoseconds.
    static void RateText(int pixelTimeNs, wchar_t* text, size_t capacity);
    // Selects port p (speed entry 0, gains refreshed); nothing for the current one.
    Status ReadoutPortSelect(int port);
    Status SpeedEntrySelect(int entry);
    // PVCAM's chip name, narrow.
    Status ChipNameGet(char* name, size_t capacity);

private:
    struct Port {
        pvc_i32 value;
        wchar_t name[kPortNameCapacity + 1];
    };
    // The values applied at the next acquisition begin.
    struct UserValues {
        int clearMode = 1;
        int clearCycles = 1;
        int clockingMode = 0;
        int openDelay = 15;
        int closeDelay = 30;
        int antiBlooming = 1;
        int minimumBlockSize = 0;
        int minimumBlockCount = 0;
        int stripsPerClear = 0;
        int skipAtOnce = 0;
        int skipSerialCleaning = 0;
        int preMask = 0;
        int postMask = 0;
        int preScan = 0;
        int postScan = 0;
        int intensifierMode = 0;
        int intensifierGain = 0;
        int preAmpDelay = 0;
        int parallelShift = 0;
        int serialShift = 0;
        int triggerEdge = EDGE_TRIG_POS;
        int adcOffset = 0;
        int logicOutput = 0;
    };
    struct ScriptFrame {
        uint32_t width, height, offset;
    };

    // A refused PVCAM call: 14 with the wrapper's text in the detail message.
    Status Device(pvc_bool accepted);
    Status Get(pvc_u32 id, pvc_i16 attribute, int* value);
    Status Set(pvc_u32 id, int value);
    // 13 with a text naming the parameter.
    Status NotSettable(pvc_u32 id);
    pvc_i32 AccessOf(pvc_u32 id) const;
    bool Available(pvc_u32 id) const { return AccessOf(id) != 0; }

    Status OpenSteps();
    Status Probe();
    Status PortsProbe();
    Status SpeedRead();
    Status GainsRefresh();
    Status ClockingProbe();
    void IniKinetics();
    void ReleaseAll();

    // Tag rules.
    Status TagInteger(const wchar_t* text, int* value);
    Status TagReal(const wchar_t* text, double* value);
    Status TagWriteOnly(const wchar_t* input, wchar_t* value, size_t capacity);
    Status TagGet(int row, const wchar_t* input, wchar_t* value, size_t capacity);
    Status TagSet(int row, const wchar_t* text);
    Status ADCOffsetSet(int v);
    Status AntiBloomingSet(int v);
    Status AntiBloomingRestore(int v);
    Status SensorSizeStore(pvc_u32 id, int v);
    Status SensorSizeSend(pvc_u32 id, int v);
    Status AtLeastZero(pvc_u32 id, int v, int* store);
    Status WithinLimits(pvc_u32 id, int v, int* store);
    Status WithinFixed(pvc_u32 id, int v, int minimum, int maximum, int* store);
    Status ClearModeSet(int v);
    Status ClockingModeSet(int v, bool restoring);
    Status CustomChipSet(int v);
    Status CustomTimingSet(int v);
    Status CustomChipValue(pvc_u32 id, int v, int* store, bool requireOn = true);
    Status ShiftTimeSet(pvc_u32 id, int v, int* store);
    Status EdgeTriggerSet(int v);
    Status TriggerEdgeRestore(int v);
    Status EMMaximumSet(int v);
    Status LogicOutputSet(int v);
    Status SkipSerialCleaningSet(int v);
    Status SpectraSet();
    Status ParallelDistanceGet(int* value);
    Status SerialDistanceGet(int* value);
    Status SpeedEntryName(int index, wchar_t* value, size_t capacity);
    bool CustomChipOn(pvc_u32 id) const { return customChip_ != 0 && Settable(id); }
    bool CustomTimingOn(pvc_u32 id) const { return customTiming_ != 0 && Settable(id); }
    int ShutterWritten();
    double ExposureSeconds();
    bool AttributeWritten(int row, double* value);

    // Acquisition.
    Status BeginChecks();
    Status UserValuesApply();
    Status RegionsFit();
    Status ExposureValue(uint32_t maximum, uint32_t* value);
    bool KineticsApplies(int frames) const;
    Status ClockingApply(int mode);
    int16_t ExposureMode() const;
    Status BeginFailed(Status status);
    Status BufferAllocateFrames(size_t bytes);
    bool Circular() const;
    Status CircularStop();
    Status BeginCircular(int kind);
    Status FrameGeometry(int regionIndex);
    // A begin after its sequence was set up: buffers, readout, lock.
    Status BeginFinish(int kind, int frames, int bufferFrames);

    char cameraName_[kNameCapacity] = {};
    pvc_i16 hcam_ = -1;
    struct Access {
        pvc_u32 id;
        pvc_i32 access;
    };
    static constexpr int kParameterCount = 43;
    Access access_[kParameterCount] = {};

    int sensorWidth_ = 0, sensorHeight_ = 0, defaultWidth_ = 0, defaultHeight_ = 0;
    int speedIndex_ = 0, bitDepth_ = 16, pixelTime_ = 0;
    Port ports_[kPortCapacity] = {};
    int portCount_ = 0, portIndex_ = 0;
    int gainMaximum_ = 0;
    int emFactor_ = 1, emMaximum_ = 1;
    int customChip_ = 0, customTiming_ = 0;
    UserValues user_;
    int exposureResolutions_[kExposureResolutionCapacity] = {EXP_RES_ONE_MILLISEC};
    int exposureResolutionCount_ = 1;
    int shutterState_ = 1;
    bool shutterOpened_ = false;
    PvcamRegion* regions_ = nullptr;  // guarded buffer
    int regionCount_ = 0, regionCapacity_ = 0;
    bool regionsReplace_ = true;
    bool frameTransfer_ = false, kinetics_ = false, kineticsRun_ = false, emDisabled_ = false;

    // The acquisition's memory and counters.
    SettingsCameraRoperPVCAM settings_;
    uint8_t* buffer_ = nullptr;  // guarded buffer PVCAM fills
    size_t bufferBytes_ = 0;
    uint32_t streamBytes_ = 0;  // what the setup reported
    int exposureStride_ = 0;    // bytes between frames in the buffer
    bool sequenceInitialised_ = false;
    bool scriptInitialised_ = false;
    ScriptFrame* scriptFrames_ = nullptr;  // guarded buffer
    PvcamScriptFrame* scriptTable_ = nullptr;
    int scriptFrameCount_ = 0, scriptCopied_ = 0;
    int kineticsRows_ = 0;
};

}  // namespace zyra
