#pragma once
// The PCO PixelFly camera: programs the board with one SETMODE per
// acquisition and lets the library fill picture buffers it allocates and
// maps into the process; the host thread finds completed buffers by their
// status and copies frames straight out of them. A failing library call
// answers 14; the wrapper's status text names the code and the entry point.
#include <cstddef>
#include <cstdint>

#include "backends/FamilyCamera.h"
#include "backends/pixelfly/DriverCookePCOPixelFly.h"

namespace zyra {

class CameraCookePCOPixelFly : public FamilyCamera<DriverCookePCOPixelFly> {
public:
    static constexpr int kIdentifierCapacity = 260;
    // The part of a frame's time that is not the exposure.
    static constexpr double kReadoutSeconds = 0.0448;

    CameraCookePCOPixelFly(const ModuleResources* module, DriverCookePCOPixelFly* driver, const wchar_t* identifier);
    ~CameraCookePCOPixelFly() override;

    static int TagCount();
    static const wchar_t* TagName(int index);

    // --- Identity and life cycle
    Status CameraOpen() override;
    void CameraClose() override;
    bool CameraMatches(int vendorIndex, const wchar_t* identifier) override;
    void CameraGetName(wchar_t* text, size_t capacity) override;
    Status DialogCamera(int* canceled) override;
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
    Status TemperatureGetSetpoint(double* setPoint, double* minimum, double* maximum, bool* range) override;

    // --- Geometry
    Status ROIClear() override;
    Status ROISet(int x1, int y1, int x2, int y2) override;
    Status ROICheck(int x1, int y1, int x2, int y2, bool* valid) override;
    Status ROIGetCount(int* count) override;
    bool ROIIsSettable() override;
    Status BinningXAvailable(int binning, bool* valid) override;
    Status BinningYAvailable(int binning, bool* valid) override;
    Status BinningSet(int x, int y) override;
    Status SensorGetParameters(int* width, int* height, int* pixelDepth) override;

    // --- Exposure and gain
    Status ExposureTimeSet(double seconds) override;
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
    Status FrameRateGet(double* rate) override;
    Status BufferAllocateSequence(int frames) override;
    Status BufferAllocateContinuous() override;
    Status BufferAllocateFocus() override;
    Status BufferAllocateScripting() override;
    Status BufferFree() override;
    int BufferGetDefaultCount() override;

    // What the dialog reads and sets.
    bool DoubleShutterAvailable() const { return doubleShutterAvailable_; }
    bool DoubleShutterOn() const { return doubleShutterOn_; }
    int ExposureMode() const { return exposureMode_; }
    Status DoubleShutterSet(int on);
    Status ExposureModeSet(int mode);

private:
    // A failing library call: the wrapper has the text; 14.
    static Status Library(pixelfly_i32 code) { return code == PIXELFLY_OK ? STATUS_NO_ERROR : STATUS_DEVICE_ERROR; }
    Status BoardParametersRead();
    Status Begin(int kind, int frames);
    Status BuffersAllocate(int count);
    // Queues a buffer again, with the software trigger the mode needs.
    Status Requeue(int slot, bool trigger);
    Status BufferStatus(int slot, pixelfly_i32* status);
    void CopyFrame(int slot, uint16_t* destination) const;

    Status TagGet(int row, const wchar_t* input, wchar_t* value, size_t capacity);
    Status TagSet(int row, const wchar_t* text);
    Status TagInteger(const wchar_t* text, int* value);
    Status TagReal(const wchar_t* text, double* value);
    Status DoubleShutterGet(int* on);
    bool AttributeWritten(int row, double* value);

    wchar_t identifier_[kIdentifierCapacity] = {};
    pixelfly_handle handle_ = 0;
    unsigned char boardParameters_[PIXELFLY_BOARD_BLOCK_SIZE] = {};
    int sensorWidth_ = 0;
    int sensorHeight_ = 0;
    int bitDepth_ = 12;
    int exposureMode_ = 0;
    bool doubleShutterAvailable_ = false;
    bool doubleShutterOn_ = false;
    bool verticalBinning4_ = false;

    int bufferCount_ = 0;
    pixelfly_i32* bufferNumbers_ = nullptr;
    pixelfly_address* bufferAddresses_ = nullptr;
    uint64_t polled_ = 0;
    uint64_t handedOut_ = 0;
    // Focus: a completed buffer with the error bit waits for the next good one.
    bool heldBack_ = false;
};

}  // namespace zyra
