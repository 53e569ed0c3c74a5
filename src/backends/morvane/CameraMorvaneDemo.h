#pragma once
// The demonstration camera: a 1650 × 1650 sensor with 12-bit pixels that
// needs no hardware. Every frame is the same horizontal ramp; one new frame is
// there at each poll. Settings it does not have are accepted and ignored, so
// every host operation can be exercised on any machine.
#include <cstddef>
#include <cstdint>

#include "backends/FamilyCamera.h"
#include "backends/morvane/DriverMorvaneDemo.h"
#include "camera/Camera.h"

namespace zyra {

class DriverMorvaneDemo;

class CameraMorvaneDemo : public FamilyCamera<DriverMorvaneDemo> {
public:
    static constexpr int kSensorWidth = 1650;
    static constexpr int kSensorHeight = 1650;
    static constexpr int kPixelDepth = 4095;
    static constexpr int kGainCount = 2;
    static constexpr double kGains[kGainCount] = {1.0, 1000.0};
    // Characters of the identifier kept, terminator excluded.
    static constexpr size_t kIdentifierLength = 260;
    static constexpr const wchar_t* kClosedIdentifier = L"Not Available";

    // driver: the session's wrapper (not owned); identifier: none or up to
    // kIdentifierLength characters, the rest is cut.
    CameraMorvaneDemo(const ModuleResources* module, DriverMorvaneDemo* driver, const wchar_t* identifier);

    const wchar_t* Identifier() const { return identifier_; }

    // --- Identity and life cycle -------------------------------------------------
    // The gain table and the full-sensor ROI; 2 when memory is short.
    Status CameraOpen() override;
    void CameraClose() override;
    // Any open demonstration camera matches vendor index 0: one per session.
    Status DialogCamera(int* canceled) override;
    Status DeviceErrorText(wchar_t* text, size_t capacity) override;

    // --- Settings --------------------------------------------------------------------
    Status AttributeSet(int attribute, const wchar_t* value) override;
    // The vendor element with the Camera element and nothing else.
    Status SettingsGet(wchar_t** document) override;
    Status SettingsApplyDefaults() override;
    Status SettingSet(const wchar_t* tag, const wchar_t* value) override;
    // An empty value for any tag.
    Status SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) override;

    // --- Temperature -----------------------------------------------------------------
    Status TemperaturePowerOnCooling() override;
    Status TemperaturePowerOffCooling() override;
    // The set point, always locked, no hardware.
    Status TemperatureGet(double* temperature, bool* locked, bool* hardware) override;

    // --- Geometry ----------------------------------------------------------------------
    Status ROIClear() override;
    Status ROICheck(int x1, int y1, int x2, int y2, bool* valid) override;
    // Any binning above 0.
    Status BinningXAvailable(int binning, bool* valid) override;
    Status BinningYAvailable(int binning, bool* valid) override;
    Status ROIGetCount(int* count) override;
    Status SensorGetParameters(int* width, int* height, int* pixelDepth) override;

    // --- Exposure ----------------------------------------------------------------------

    // --- Gains ---------------------------------------------------------------------------
    // The gain value as an integer: "1" and "1000".
    Status GainGet(int index, wchar_t* name, size_t capacity) override;
    Status GainSet(int index) override;
    Status GainGetCount(int* count) override;

    // --- Trigger and shutter: mode 0 only ------------------------------------------------
    bool TriggerModeAvailable(int mode) override;
    Status ShutterSet(int mode) override;
    bool ShutterModeAvailable(int mode) override;

    // --- Acquisition ---------------------------------------------------------------------
    // Sequence and continuous through the transient buffer of one frame, so
    // every poll that brought a frame must be read before the next; focus
    // directly. A binning that leaves no pixel is refused with 3.
    Status AcquisitionBeginSequence(int frames) override;
    Status AcquisitionBeginContinuous() override;
    Status AcquisitionBeginFocus() override;
    Status AcquisitionBeginScripting(const wchar_t* script) override;
    Status AcquisitionStart() override;
    Status AcquisitionStop() override;
    Status AcquisitionAbort() override;
    Status AcquisitionEnd() override;
    // 0 whatever the acquisition delivered; copied tells how many frames.
    Status AcquisitionGetFrames(int frames, int roi, uint16_t* destination, uint32_t* elapsed, int* copied) override;
    Status BufferAllocateSequence(int frames) override;
    Status BufferAllocateContinuous() override;
    Status BufferAllocateFocus() override;
    Status BufferAllocateScripting() override;
    Status BufferFree() override;

    // --- Service -------------------------------------------------------------------------
    Status CameraServiceGet(wchar_t* text, size_t capacity) override;

private:
    Status Begin(int kind, int frames);

    wchar_t identifier_[kIdentifierLength + 1];
};

}  // namespace zyra
