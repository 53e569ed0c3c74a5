#pragma once
// The PCO Sensicam camera: programs the board with one SET_COC per
// acquisition and reads each 12-bit image into a frame buffer of its own,
// from which the host's frames are copied; no readout objects, no thread.
// The host thread polls the board through AcquisitionFramesAvailable. A
// failing library call answers 14 and keeps the library's code as the
// device error, whose text DeviceErrorText gives.
#include <cstddef>
#include <cstdint>

#include "backends/FamilyCamera.h"
#include "backends/sensicam/DriverCookePCOSensicam.h"

namespace zyra {

class CameraCookePCOSensicam : public FamilyCamera<DriverCookePCOSensicam> {
public:
    static constexpr int kEMGainCount = 9;
    static constexpr int kIdentifierCapacity = 260;
    static constexpr int kFirstTagNumber = 11;
    static constexpr int kCcdTypeEM = 32;

    CameraCookePCOSensicam(const ModuleResources* module, DriverCookePCOSensicam* driver, const wchar_t* identifier);
    ~CameraCookePCOSensicam() override;

    static int TagCount();
    static const wchar_t* TagName(int index);
    // The text of a library code, as DeviceErrorText gives it.
    static const wchar_t* DriverErrorText(int code);

    // --- Identity and life cycle
    Status CameraOpen() override;
    void CameraClose() override;
    // Open, of this family and on the same board.
    bool CameraMatches(int vendorIndex, const wchar_t* identifier) override;
    void CameraGetName(wchar_t* text, size_t capacity) override;
    Status DialogCamera(int* canceled) override;
    Status DeviceErrorText(wchar_t* text, size_t capacity) override;
    Status CameraServiceGet(wchar_t* text, size_t capacity) override;

    // --- Settings
    Status AttributeSet(int attribute, const wchar_t* value) override;
    Status SettingsGet(wchar_t** document) override;
    Status SettingsApplyDefaults() override;
    Status SettingSet(const wchar_t* tag, const wchar_t* value) override;
    Status SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) override;

    // --- Temperature
    Status TemperaturePowerOnCooling() override;
    Status TemperaturePowerOffCooling() override;
    Status TemperatureGet(double* temperature, bool* locked, bool* hardware) override;
    Status TemperatureSetSetpoint(double setPoint) override;

    // --- Geometry
    Status ROIClear() override;
    Status ROISet(int x1, int y1, int x2, int y2) override;
    Status ROICheck(int x1, int y1, int x2, int y2, bool* valid) override;
    Status ROIGetCount(int* count) override;
    Status BinningXAvailable(int binning, bool* valid) override;
    Status BinningYAvailable(int binning, bool* valid) override;
    Status BinningSet(int x, int y) override;
    Status SensorGetParameters(int* width, int* height, int* pixelDepth) override;

    // --- Exposure and gain
    Status ExposureTimeSet(double seconds) override;
    Status ExposureTimeGetRange(double* minimum, double* maximum, double* resolution) override;
    Status GainGetType(int* type) override;
    Status GainGroupGetCount(int* count) override;
    Status GainGroupGet(int* index) override;
    Status GainGroupSet(int index) override;
    Status GainGroupGetLabel(int index, wchar_t* text, size_t capacity) override;
    Status GainGroupGetValue(int index, double* value) override;
    Status GainGet(int index, wchar_t* name, size_t capacity) override;
    Status GainSet(int index) override;
    Status GainGetCount(int* count) override;

    // --- Trigger and shutter
    bool TriggerModeAvailable(int mode) override;
    Status TriggerSet(int mode) override;
    Status ShutterSet(int mode) override;
    Status ShutterGet(int* mode) override;
    bool ShutterModeAvailable(int mode) override;

    // --- Acquisition
    Status AcquisitionBeginSequence(int frames) override;
    Status AcquisitionBeginContinuous() override;
    Status AcquisitionBeginFocus() override;
    Status AcquisitionBeginScripting(const wchar_t* script) override;
    Status AcquisitionStart() override;
    Status AcquisitionStop() override;
    Status AcquisitionAbort() override;
    Status AcquisitionEnd() override;
    Status AcquisitionFramesAvailable(int* frames) override;
    Status AcquisitionGetFrames(int frames, int roi, uint16_t* destination, uint32_t* elapsed, int* copied) override;
    Status AcquisitionGetSize(int roi, int* bytes, int* x, int* y) override;
    Status AcquisitionPoll() override;
    Status BufferAllocateSequence(int frames) override;
    Status BufferAllocateContinuous() override;
    Status BufferAllocateFocus() override;
    Status BufferAllocateScripting() override;
    Status BufferFree() override;
    int BufferGetDefaultCount() override;

    // What the dialog and the tags read.
    bool EMCCD() const { return ccdType_ == kCcdTypeEM; }
    int CameraType() const { return cameraType_; }
    int CcdType() const { return ccdType_; }

private:
    // A library code: 0 passes, anything else is kept as the device error and answers 14.
    Status Library(sensicam_i32 code);
    Status Begin(int kind, int frames);
    // The table text SET_COC takes for the current settings; 32 when it cannot be formed.
    Status TableText(char* table, size_t capacity);
    void FrameBufferRelease();
    // One image from the board into `slot` of the frame buffer.
    Status ImageRead(int slot);
    Status ImageReady(bool* ready);

    // Tags and their handlers (CameraCookePCOSensicamSettings.cpp).
    Status TagGet(int row, const wchar_t* input, wchar_t* value, size_t capacity);
    Status TagSet(int row, const wchar_t* text);
    Status TagInteger(const wchar_t* text, int* value);
    Status TagReal(const wchar_t* text, double* value);
    Status ReadOnly(int row);
    Status DelayGet(const wchar_t* input, wchar_t* value, size_t capacity);
    Status DelaySet(const wchar_t* text);
    Status DelayValueSet(double seconds);
    Status EMGainGet(int* index);
    Status EMGainSet(int index);
    Status EMGainNameGet(const wchar_t* input, wchar_t* value, size_t capacity);
    int FrameModeCount() const { return triggerMode_ == 2 ? 0 : 2; }
    Status FrameModeGet(int* mode);
    Status FrameModeSet(int mode);
    Status FrameModeNameGet(const wchar_t* input, wchar_t* value, size_t capacity);
    int SignalOutputCount() const { return triggerMode_ == 0 ? 2 : 1; }
    Status SignalOutputSet(int output);
    Status SignalOutputNameGet(const wchar_t* input, wchar_t* value, size_t capacity);
    int TriggerEdgeCount() const { return triggerMode_ != 0 ? 2 : 0; }
    Status TriggerEdgeGet(int* edge);
    Status TriggerEdgeSet(int edge);
    Status TriggerEdgeNameGet(const wchar_t* input, wchar_t* value, size_t capacity);
    // A name list's answer: entry `index` of names, or all of them for the
    // list index; `count` entries are available (0: 13), `refusal` for an
    // index outside them.
    Status NameAnswer(const wchar_t* input, wchar_t* value, size_t capacity, const wchar_t* const* names, int count,
                      const wchar_t* refusal);
    Status BinningRestore(int binning, bool horizontal);
    bool AttributeWritten(int row, double* value);

    wchar_t identifier_[kIdentifierCapacity] = {};
    int board_ = 0;
    sensicam_i32 driverError_ = 0;

    uint16_t* frameBuffer_ = nullptr;
    int bufferFrames_ = 0;
    size_t frameSlotPixels_ = 0;
    uint64_t framesRead_ = 0;
    uint64_t framesPolled_ = 0;
    uint64_t framesHanded_ = 0;
    // Focus: the slot of the newest image not yet handed out, or -1.
    int focusSlot_ = -1;

    int cameraType_ = 0;
    int ccdType_ = 0;
    int sensorWidth_ = 0;
    int sensorHeight_ = 0;
    int imageWidth_ = 0;
    int imageHeight_ = 0;

    double delay_ = 0.0;
    int frameMode_ = 0;
    int emGain_ = 0;
    int signalOutput_ = 0;
    int triggerEdge_ = 0;
    int subMode_ = 0;
};

}  // namespace zyra
