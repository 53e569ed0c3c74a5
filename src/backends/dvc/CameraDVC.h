/*
 * Declares a camera that is opened, configured, run and closed through one library handle.
 * CameraOpen must succeed before the calls that use the handle, and CameraClose ends its validity.
 * An acquisition is begun in one of three kinds, then started, polled and stopped, and
 * AcquisitionEnd finishes it. The shutter, mode, frame rate, scripting and text-setting calls are
 * refused whatever the camera's state.
 */
#pragma once
// The DVC camera: keeps almost all of its state in its settings table,
// which the library fills at open and which validates and applies every
// change; the camera answers the common operations mostly by forwarding to
// it, and runs acquisitions with the DVC readouts, which the library feeds
// from its callback thread.
#include <cstddef>
#include <cstdint>

#include "backends/FamilyCamera.h"
#include "backends/dvc/DVCApi.h"
#include "backends/dvc/DriverDVC.h"
#include "backends/dvc/SettingsCameraDVC.h"

namespace zyra {

class CameraDVC : public FamilyCamera<DriverDVC> {
public:
    // Counted in wide characters, terminator included. Names from the library are read into
    // buffers of this same size before they are compared with identifier_.
    static constexpr int kIdentifierCapacity = 260;
    // Frame rings stay below this, whatever the frame time asks for.
    static constexpr size_t kRingBytesMaximum = size_t{256} << 20;

    // identifier: the DVC camera name (none or empty: the library's first camera).
    CameraDVC(const ModuleResources* module, DriverDVC* driver, const wchar_t* identifier);
    ~CameraDVC() override;

    // --- Identity and life cycle ---------------------------------------------------
    Status CameraOpen() override;
    // May be called repeatedly; the destructor calls it as well.
    void CameraClose() override;
    bool CameraMatches(int vendorIndex, const wchar_t* identifier) override;
    void CameraGetName(wchar_t* text, size_t capacity) override;
    Status DialogCamera(int* canceled) override;
    SettingsCamera* SettingsGetTable() override;
    Status CameraRefresh() override;

    // --- Settings --------------------------------------------------------------------
    Status AttributeSet(int attribute, const wchar_t* value) override;
    Status SettingsGet(wchar_t** document) override;
    Status SettingsApplyDefaults() override;
    Status SettingSet(const wchar_t* tag, const wchar_t* value) override;
    Status SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) override;

    // --- Temperature: never controllable ---------------------------------------------
    Status TemperaturePowerOnCooling() override;
    Status TemperaturePowerOffCooling() override;
    Status TemperatureGet(double* temperature, bool* locked, bool* hardware) override;
    Status TemperatureSetSetpoint(double setPoint) override;
    Status TemperatureGetSetpoint(double* setPoint, double* minimum, double* maximum, bool* range) override;

    // --- Geometry ----------------------------------------------------------------------
    Status ROIClear() override;
    Status ROISet(int x1, int y1, int x2, int y2) override;
    // valid must not be null. It is written in both cases, and a region that does not fit also
    // returns an invalid-parameter status with a message.
    Status ROICheck(int x1, int y1, int x2, int y2, bool* valid) override;
    // The answer is in valid; the status reports success even for a factor that is not available.
    // The same holds for the Y axis.
    Status BinningXAvailable(int binning, bool* valid) override;
    Status BinningYAvailable(int binning, bool* valid) override;
    Status BinningSet(int x, int y) override;
    Status ROIGetCount(int* count) override;
    Status SensorGetParameters(int* width, int* height, int* pixelDepth) override;
    bool ROIIsSettable() override { return true; }
    bool BinningIsSettable() override { return true; }
    bool BinningAvailable(int x, int y) override;

    // --- Exposure and gains --------------------------------------------------------------
    Status ExposureTimeGet(double* seconds) override;
    Status ExposureTimeSet(double seconds) override;
    Status ExposureTimeGetRange(double* minimum, double* maximum, double* resolution) override;
    Status GainGet(int index, wchar_t* name, size_t capacity) override;
    Status GainSet(int index) override;
    // Reports 0 whatever the table holds; the gain is offered as a real value through the GainReal
    // calls.
    Status GainGetCount(int* count) override;
    Status GainGetType(int* type) override;
    Status GainRealSet(double value) override;
    Status GainRealGet(double* value) override;
    // The resolution is the library's gain interval.
    Status GainRealGetLimit(double* minimum, double* maximum, double* resolution) override;
    Status IntensifierGetType(int* type) override;
    Status IntensifierRangeSet(int value) override;
    Status IntensifierRangeGet(int* value) override;
    Status IntensifierRangeGetLimit(int* maximum) override;
    Status IntensifierRangeGetLabel(int value, wchar_t* text, size_t capacity) override;

    // --- Trigger and shutter ---------------------------------------------------------------
    Status TriggerSet(int mode) override;
    Status TriggerGet(int* mode) override;
    bool TriggerModeAvailable(int mode) override;
    Status ShutterSet(int mode) override;
    Status ShutterGet(int* mode) override;
    bool ShutterModeAvailable(int mode) override;
    Status ModeGetCurrent(int* index) override;
    Status ModeSet(int index) override;
    Status FrameRateGet(double* rate) override;

    // --- Acquisition -------------------------------------------------------------------------
    Status AcquisitionBeginSequence(int frames) override;
    Status AcquisitionBeginContinuous() override;
    Status AcquisitionBeginFocus() override;
    Status AcquisitionBeginScripting(const wchar_t* script) override;
    Status AcquisitionEnd() override;
    Status AcquisitionStart() override;
    Status AcquisitionStop() override;
    Status AcquisitionAbort() override;
    Status AcquisitionPoll() override;
    // The buffer calls succeed without doing anything, because beginning an acquisition already
    // creates the readout with its ring or frame count.
    Status BufferAllocateSequence(int) override { return STATUS_NO_ERROR; }
    Status BufferAllocateContinuous() override { return STATUS_NO_ERROR; }
    Status BufferAllocateFocus() override { return STATUS_NO_ERROR; }
    Status BufferAllocateScripting() override { return STATUS_NO_ERROR; }
    Status BufferFree() override { return STATUS_NO_ERROR; }
    // Uses the frame size from the last CameraRefresh, so a result from before a binning change
    // may not fit the new frames.
    int BufferGetDefaultCount() override;
    Status CameraServiceGet(wchar_t* text, size_t capacity) override;

    // 0 before the first open. Closing does not reset the number, so check the state before using
    // it.
    dvc_handle Handle() const { return handle_; }
    // Points into this object, so the text changes when an open fills in the first camera's name
    // and when a close replaces it.
    const wchar_t* Identifier() const { return identifier_; }

private:
    // Shared by the three Begin calls that can succeed. frames is used for a sequence only; the
    // other kinds pass 0.
    Status Lock(int kind, int frames);

    wchar_t identifier_[kIdentifierCapacity] = {};
    // The library's failure value -1 is never stored here, as CameraOpen returns before the
    // assignment.
    dvc_handle handle_ = 0;
    // Held by value, so the pointer from SettingsGetTable lasts as long as the camera. CameraOpen
    // fills it.
    SettingsCameraDVC settings_;
};

}  // namespace zyra
