/*
 * Provides a camera without hardware whose acquisitions read from a TestReadout. CameraOpen
 * selects the whole sensor and marks the camera open. A begin call then derives the frame geometry
 * from the region, takes the current orientation and hands a new readout to AcquisitionPrepare;
 * start, poll and frame copies go on through the base class. Stop and abort only change the state,
 * and the readout is released in AcquisitionEnd. The small default sensor of 4 by 2 pixels keeps
 * expected frames short enough to write out in a test.
 */
#pragma once
// A camera over TestReadout that supplies the pure operations with the common
// implementations or the plainest answer, and leaves every other operation to
// the base, so tests reach the base answers through the real interface.
#include <cstdint>
#include <cwchar>

#include "TestReadout.h"
#include "camera/Camera.h"
#include "core/ModuleResources.h"
#include "platform/Text.h"

namespace zyra::test {

// Most answers are fixed, and the operations that need state pass to the Common functions of the
// base, so a test of those runs the shared code.
class TestCamera : public Camera {
public:
    // The base receives the address of the resources before this class's own members are built.
    // That works because resources_ is static and not a member of the object.
    explicit TestCamera(uint32_t affinityMask = 0, int sensorWidth = 4, int sensorHeight = 2)
        : Camera(&resources_, affinityMask), sensorWidth_(sensorWidth), sensorHeight_(sensorHeight) {}
    // Closing has to happen here: once this destructor has finished, virtual calls no longer reach
    // the overrides of this class.
    ~TestCamera() override { CameraClose(); }

    // --- Pure operations ---------------------------------------------------------
    Status CameraOpen() override {
        // Region coordinates are inclusive, so the default sensor gives (0, 0) to (3, 1). Without
        // this step a begin would work with whatever region was set before.
        ROIClear();
        StateSet(CAMERA_OPEN);
        return STATUS_NO_ERROR;
    }
    void CameraClose() override {
        // The acquisition and the polling are ended before the state changes, so the camera reads
        // as closed only after both calls have returned.
        AcquisitionShutdown();
        StopPolling();
        StateSet(CAMERA_CLOSED);
    }
    // Vendor 99 is this camera's own number, and the match also fails while the state is 0. The
    // second argument plays no part.
    bool CameraMatches(int vendorIndex, const wchar_t*) override { return State() != 0 && vendorIndex == 99; }
    void CameraGetName(wchar_t* text, size_t capacity) override { platform::CopyWide(text, capacity, L"Test"); }
    bool CameraIsVendor(int vendor) override { return vendor == 99; }
    // The comma operator stores the output first and then yields the status; the one-line answers
    // below use the same form.
    Status DialogCamera(int* canceled) override { return *canceled = 0, STATUS_NO_ERROR; }
    Status DialogImage(int* canceled) override { return *canceled = 0, STATUS_NO_ERROR; }
    Status DeviceErrorText(wchar_t* text, size_t capacity) override {
        platform::FormatWide(text, capacity, L"device error %Id", static_cast<intptr_t>(DeviceErrorCode()));
        return STATUS_NO_ERROR;
    }
    Status AttributeSet(int, const wchar_t*) override { return STATUS_NO_ERROR; }
    // The output is set to null even though the call refuses, so a caller never sees a stale
    // pointer.
    Status SettingsGet(wchar_t** document) override { return *document = nullptr, STATUS_INVALID_OPERATION; }
    Status SettingsApplyDefaults() override { return STATUS_INVALID_OPERATION; }
    Status SettingSet(const wchar_t*, const wchar_t*) override { return STATUS_NO_ERROR; }
    Status SettingGet(const wchar_t*, wchar_t* value, size_t capacity) override {
        platform::CopyWide(value, capacity, L"");
        return STATUS_NO_ERROR;
    }
    Status TemperaturePowerOnCooling() override { return STATUS_INVALID_OPERATION; }
    Status TemperaturePowerOffCooling() override { return STATUS_INVALID_OPERATION; }
    // The camera is at its set point at once and reports it as locked, so a test need not wait for
    // cooling.
    Status TemperatureGet(double* temperature, bool* locked, bool* hardware) override {
        *temperature = setPoint_;
        *locked = true;
        *hardware = false;
        return STATUS_NO_ERROR;
    }
    Status TemperatureSetSetpoint(double setPoint) override { return CommonTemperatureSetSetpoint(setPoint); }
    Status TemperatureGetSetpoint(double* setPoint, double* minimum, double* maximum, bool* range) override {
        return CommonTemperatureGetSetpoint(setPoint, minimum, maximum, range);
    }
    Status ROIClear() override {
        roiX1_ = roiY1_ = 0;
        roiX2_ = sensorWidth_ - 1;
        roiY2_ = sensorHeight_ - 1;
        return STATUS_NO_ERROR;
    }
    Status ROISet(int x1, int y1, int x2, int y2) override { return CommonROISet(x1, y1, x2, y2); }
    Status ROICheck(int x1, int y1, int x2, int y2, bool* valid) override {
        return CommonROICheck(x1, y1, x2, y2, sensorWidth_, sensorHeight_, valid);
    }
    Status BinningXAvailable(int binning, bool* valid) override { return *valid = binning > 0, STATUS_NO_ERROR; }
    Status BinningYAvailable(int binning, bool* valid) override { return *valid = binning > 0, STATUS_NO_ERROR; }
    Status BinningSet(int x, int y) override { return CommonBinningSet(x, y); }
    Status ROIGetCount(int* count) override { return *count = 1, STATUS_NO_ERROR; }
    Status SensorGetParameters(int* width, int* height, int* pixelDepth) override {
        *width = sensorWidth_;
        *height = sensorHeight_;
        *pixelDepth = 4095;
        return STATUS_NO_ERROR;
    }
    Status ExposureTimeGet(double* seconds) override { return CommonExposureTimeGet(seconds); }
    Status ExposureTimeSet(double seconds) override { return CommonExposureTimeSet(seconds); }
    Status ExposureTimeGetRange(double* minimum, double* maximum, double* resolution) override {
        return CommonExposureTimeGetRange(minimum, maximum, resolution);
    }
    Status GainGet(int, wchar_t* name, size_t capacity) override {
        platform::CopyWide(name, capacity, L"1");
        return STATUS_NO_ERROR;
    }
    Status GainSet(int index) override { return index == 0 ? STATUS_NO_ERROR : STATUS_INVALID_PARAMETER; }
    Status GainGetCount(int* count) override { return *count = 1, STATUS_NO_ERROR; }
    Status TriggerSet(int mode) override { return CommonTriggerSet(mode); }
    Status TriggerGet(int* mode) override { return CommonTriggerGet(mode); }
    // Mode 1 is left out between two available modes, which gives tests an unavailable mode inside
    // the range as well as beyond it.
    bool TriggerModeAvailable(int mode) override { return mode == 0 || mode == 2; }
    Status ShutterSet(int mode) override { return mode == 0 ? STATUS_NO_ERROR : STATUS_INVALID_PARAMETER; }
    Status ShutterGet(int* mode) override { return CommonShutterGet(mode); }
    bool ShutterModeAvailable(int mode) override { return mode == 0; }

    // A count of zero or less is refused before the geometry is computed or a readout is created,
    // so the earlier setup stays as it was.
    Status AcquisitionBeginSequence(int frames) override {
        if (frames <= 0) return STATUS_INVALID_PARAMETER;
        return Begin(ACQUISITION_SEQUENCE, frames);
    }
    Status AcquisitionBeginContinuous() override { return Begin(ACQUISITION_CONTINUOUS, 1); }
    // Focus names its form outright, while the other begins leave it to the default argument of
    // Begin.
    Status AcquisitionBeginFocus() override { return Begin(ACQUISITION_FOCUS, 1, AcquisitionForm::Direct); }
    Status AcquisitionBeginScripting(const wchar_t*) override { return STATUS_INVALID_OPERATION; }
    Status AcquisitionStart() override {
        const Status status = Camera::AcquisitionStart();
        // The running mark follows only a successful start; a refused start keeps the state the
        // base left behind.
        if (status == STATUS_NO_ERROR) AcquisitionMarkRunning();
        return status;
    }
    Status AcquisitionStop() override { return StateSet(CAMERA_STOPPED), STATUS_NO_ERROR; }
    Status AcquisitionAbort() override { return StateSet(CAMERA_STOPPED), STATUS_NO_ERROR; }
    Status AcquisitionEnd() override {
        // The base ends the acquisition first, while the readout still exists, and only then is it
        // released. The result is success whatever the base answers.
        Camera::AcquisitionEnd();
        AcquisitionRelease();
        return STATUS_NO_ERROR;
    }
    Status AcquisitionGetFrames(int frames, int, uint16_t* destination, uint32_t* elapsed, int* copied) override {
        return CommonAcquisitionGetFrames(frames, destination, elapsed, copied);
    }
    Status AcquisitionGetSize(int, int* bytes, int* x, int* y) override {
        return CommonAcquisitionGetSize(bytes, x, y);
    }
    Status AcquisitionFramesAvailable(int* frames) override { return CommonAcquisitionFramesAvailable(frames); }
    Status AcquisitionPoll() override { return CommonAcquisitionPoll(); }
    Status BufferAllocateSequence(int) override { return STATUS_NO_ERROR; }
    Status BufferAllocateContinuous() override { return STATUS_NO_ERROR; }
    Status BufferAllocateFocus() override { return STATUS_NO_ERROR; }
    Status BufferAllocateScripting() override { return STATUS_NO_ERROR; }
    Status BufferFree() override { return STATUS_NO_ERROR; }
    Status CameraServiceGet(wchar_t* text, size_t capacity) override {
        platform::CopyWide(text, capacity, L"");
        return STATUS_NO_ERROR;
    }

    // --- What tests reach directly --------------------------------------------------
    using Camera::ApplyThreadAffinity;
    using Camera::LockAcquisition;
    using Camera::StateSet;
    using Camera::TransientCountForFrameTime;
    // Sets the kind without a begin, so no readout is created and no frame geometry is computed.
    void KindSet(int kind) { acquisitionKind_ = kind; }
    void Fail13(const wchar_t* text) { Refuse(STATUS_INVALID_OPERATION, text); }
    // The cast is unchecked. It holds because Begin, the one place here that supplies a readout,
    // creates a TestReadout.
    TestReadout* Source() const { return static_cast<TestReadout*>(ReadoutGet()); }

    // Orientation for the next begin, through the operations a user calls.
    void Orient(int rotation, int mirror) {
        // Starting from the reset orientation makes the result independent of earlier Orient
        // calls.
        RotateReset();
        if (mirror) RotateMirrorX();  // (1, 1)
        // Mirroring has already turned the image by one step, so that step is taken off again. For
        // rotation 3 with a mirror the call passes 2, and for rotation 0 it passes -1.
        RotateSet(rotation - (mirror ? 1 : 0));
    }

protected:
    Status Begin(int kind, int frames, AcquisitionForm form = AcquisitionForm::ByTransientCount) {
        // The geometry comes first because the readout is built with frameWidth_ and frameHeight_.
        // On failure no readout has been created yet, so there is nothing to clean up.
        const Status status = FrameGeometryFromROI(2);
        if (status != STATUS_NO_ERROR) return status;
        int mirror = 0;
        int rotation = 0;
        EffectiveOrientation(&mirror, &rotation);
        // Begin keeps no pointer to the new readout; from here on it is reached through
        // ReadoutGet. For a 4 by 2 frame it is built with a frame size of 16 bytes.
        return AcquisitionPrepare(kind, frames, new TestReadout(rotation, mirror, frameWidth_, frameHeight_), form);
    }

private:
    // One object serves all cameras in the test program, so whatever a test changes in it is seen
    // by the next.
    static inline ModuleResources resources_{};
    int sensorWidth_;
    int sensorHeight_;
};

}  // namespace zyra::test
