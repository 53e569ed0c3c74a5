#pragma once
// The simulated DCAM cameras behind the library's entry points: one member per
// entry point, answering a DCAM error code (DCAM_ERROR_NONE: success), which
// the exports turn into DCAM's boolean and the last error.
//
// Capture: dcam_precapture picks sequence or continuous, dcam_attachbuffer
// takes the caller's frame buffers, dcam_capture starts. Frames are written
// round-robin into the attached buffers as the device time passes them,
// inside the library's calls only (never after dcam_idle or
// dcam_releasebuffer). A sequence ends after one frame per buffer; continuous
// capture runs until dcam_idle. With the internal trigger frame n is done at
// start + n × (exposure + readout); with an external one each trigger pulse
// starts one frame.
//
// Frame content (w × h 16-bit pixels of the sub-array at its binning): pixel
// (i, j) of the n-th frame since dcam_capture (the first is 1) holds
// (7n + x + 3y) mod (data range + 1), (x, y) being the sensor position of
// the binned pixel's first column and row; pixel (0, 0) holds n mod 65536.
#include <cstdint>
#include <vector>

#include "DcamCameraModel.h"
#include "SimulatedClock.h"
#include "backends/hamamatsu/HamamatsuApi.h"

namespace zyra::simulators::hamamatsu {

// What a camera is doing, for tests: ZyraSimDcam_CameraState.
enum DcamCameraState : int32_t {
    kStateClosed = 0,
    // Open with no buffers attached.
    kStateReady = 1,
    kStateAttached = 2,
    kStateCapturing = 3,
};

class DcamDevice {
  public:
    explicit DcamDevice(SimulatedClock& clock);

    // Power cycle: two cameras, the full model first, nothing initialised.
    void Reset();
    // The cameras dcam_init finds, by model; false for an unknown model or while initialised.
    bool CamerasSet(const int32_t* models, uint32_t count);
    void Advance(int64_t nowMicroseconds);

    // Control: an external trigger pulse on camera `index`; false when no frame started.
    bool TriggerPulse(uint32_t index);
    int32_t CameraState(uint32_t index) const;
    // The last failure of a camera (none: of the library), recorded by the exports.
    void ErrorSet(HDCAM camera, int32_t code);

    int32_t dcam_init(void* instance, int32_t* count, void* reserved);
    int32_t dcam_uninit(void* instance, void* reserved);
    int32_t dcam_extended(HDCAM camera, uint32_t message, void* block, int32_t size);
    int32_t dcam_getmodelinfo(int32_t index, int32_t stringId, char* text, int32_t size);
    // The code, with its text written.
    int32_t dcam_getlasterror(HDCAM camera, char* text, int32_t size);
    int32_t dcam_open(HDCAM* camera, int32_t index, void* reserved);
    int32_t dcam_close(HDCAM camera);
    int32_t dcam_getcapability(HDCAM camera, uint32_t* capability, uint32_t kind);
    int32_t dcam_attachbuffer(HDCAM camera, void** frames, int32_t size);
    int32_t dcam_releasebuffer(HDCAM camera);
    int32_t dcam_getdataframebytes(HDCAM camera, int32_t* bytes);
    int32_t dcam_precapture(HDCAM camera, int32_t mode);
    int32_t dcam_freeframe(HDCAM camera);
    int32_t dcam_capture(HDCAM camera);
    int32_t dcam_idle(HDCAM camera);
    int32_t dcam_wait(HDCAM camera, int32_t* events, uint32_t timeout, void* event);
    int32_t dcam_gettransferinfo(HDCAM camera, int32_t* newest, int32_t* count);
    int32_t dcam_setbinning(HDCAM camera, int32_t binning);
    int32_t dcam_gettriggermode(HDCAM camera, int32_t* mode);
    int32_t dcam_gettriggerpolarity(HDCAM camera, int32_t* polarity);
    int32_t dcam_settriggermode(HDCAM camera, int32_t mode);
    int32_t dcam_settriggerpolarity(HDCAM camera, int32_t polarity);
    int32_t dcam_setexposuretime(HDCAM camera, double seconds);
    int32_t dcam_getdatarange(HDCAM camera, int32_t* maximum, int32_t* bits);
    int32_t dcam_getexposuretime(HDCAM camera, double* seconds);

    // The text dcam_getlasterror gives for a code.
    static const char* ErrorText(int32_t code);

  private:
    struct Unit {
        const DcamCameraModel* model = nullptr;
        bool open = false;
        int32_t binning = 1;
        // Binned pixels.
        int32_t left = 0, top = 0, width = 0, height = 0;
        double exposure = 0.0;
        int32_t triggerMode = DCAM_TRIGGER_INTERNAL;
        int32_t polarity = DCAM_POLARITY_POSITIVE;
        int32_t scanSpeed = 1;
        float gain = 0.0f, setPoint = 0.0f, lightMode = 0.0f, offset = 0.0f, sensitivity = 0.0f;
        uint32_t shutter = DCAM_SHUTTER_EXPOSURE;
        bool cooling = false;
        double temperature = 20.0;
        bool precaptured = false;
        int32_t captureMode = DCAM_CAPTURE_SEQUENCE;
        std::vector<void*> buffers;
        int32_t frameBytes = 0;
        bool capturing = false;
        // Frames transferred since dcam_capture.
        int64_t transferred = 0;
        // When the next frame is done; none (-1) while it waits for a trigger.
        int64_t nextFrameAt = -1;
        int32_t lastError = DCAM_ERROR_NONE;
    };

    // A camera of that model as it is before dcam_open.
    static Unit Fresh(const DcamCameraModel* model);
    // None for a handle that names no open camera.
    Unit* Find(HDCAM camera);
    static HDCAM HandleOf(size_t index);
    int64_t FramePeriod(const Unit& unit) const;
    double ReadoutSeconds(const Unit& unit) const;
    void SubarrayFull(Unit& unit) const;
    void UnitAdvance(Unit& unit, int64_t now);
    void FrameWrite(const Unit& unit, int64_t number) const;
    int32_t SubarrayUnits(const Unit& unit, int32_t binning, DcamSubarrayInquiry& inquiry) const;
    int32_t FeatureValue(Unit& unit, uint32_t message, DcamFeatureValue& block);
    int32_t FeatureInquiry(const Unit& unit, DcamFeatureInquiry& block) const;
    int32_t SubarraySet(Unit& unit, DcamSubarray& block);
    const DcamFeatureRange* Feature(const Unit& unit, int32_t feature) const;
    void CaptureEnd(Unit& unit);

    SimulatedClock& clock_;
    std::vector<Unit> units_;
    bool initialized_ = false;
    int32_t libraryError_ = DCAM_ERROR_NONE;
    int64_t now_ = 0;
};

}  // namespace zyra::simulators::hamamatsu
