#pragma once
// The simulated DVC library behind its entry points: the camera list, the
// open cameras with their settings, and each camera's frame thread. Every
// entry point answers as the library does: a success flag (0 with the
// reason in dvcGetLastErr), the handle, or the value asked for.
//
// Cameras, by model number (DVCModels below): sensors of CCD types with
// symmetric binning (1, 2, 4) or per-axis binning (x 1 to 4, y up to the
// height), scan-rate maxima 1, 2 and 3, with and without filter wheel,
// intensifier and ROI, and models whose reports fail the camera's open-time
// checks. Fresh, the library lists models 0 and 1.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "DVCFrameStream.h"
#include "SimulatedClock.h"
#include "backends/dvc/DVCApi.h"

namespace zyra::simulators::dvc {

struct CameraModel {
    const char* name;
    int32_t ccdType;
    int32_t width, height, bits;
    int32_t scanRateMaximum;
    bool filterWheel, intensifier, roi;
    double lineMsec;  // one sensor row at the first scan rate
    double exposeMaxMsec, exposeIntervalMsec;
    double gainMinimum, gainMaximum, gainInterval;
    double offsetMinimum, offsetMaximum, offsetInterval;
    int32_t intensifierMode;
    int32_t intensifierGainMinimum, intensifierGainMaximum, intensifierGainInterval;
};

// None for an unknown model number.
const CameraModel* CameraModelFind(int32_t model);
inline constexpr int32_t kModelCount = 11;

class DVCDevice {
  public:
    explicit DVCDevice(SimulatedClock& clock);
    ~DVCDevice();

    void Reset();
    void Advance(int64_t nowMicroseconds);
    // What an armed failure answers: the failure value of the entry point,
    // with `code` as the last error.
    int32_t InjectedAnswer(const char* entryPoint, int32_t code);

    // ---- control ----
    // The list the library reports: model numbers, up to 64 records; a
    // larger count is reported as it is. False for an unknown model or
    // while a camera is open.
    bool CamerasSet(const int32_t* models, uint32_t count);
    // The name of list entry `index` fills its field with no terminator.
    bool NameUnterminatedSet(int32_t index);
    FrameStream* Stream(int32_t number);
    // Calls the callback and context last registered for the camera once
    // more, on a library thread, whatever the camera's state.
    bool CallbackLate(int32_t number);
    // The camera number of an open handle, or 0.
    int32_t NumberOf(dvc_handle handle) const;

    // ---- entry points ----
    dvc_i32 dvcGetListOfCameras(DvcCameraList* list);
    dvc_handle dvcOpenCamera(dvc_i32 number);
    dvc_i32 dvcCloseCamera(dvc_handle handle);
    dvc_i32 dvcResetCamera(dvc_handle handle);
    dvc_i32 dvcGetCameraType(dvc_handle handle);
    dvc_i32 dvcGetParmRange(dvc_handle handle, dvc_i32 parameter, dvc_i32* minimum, dvc_i32* maximum,
                            dvc_i32* interval, dvc_i32* current);
    dvc_i32 dvcGetFrameCount(dvc_handle handle);
    double dvcGetFrameRate(dvc_handle handle);
    double dvcGetTimeToReadImage(dvc_handle handle);
    double dvcGetExposeMsec(dvc_handle handle);
    dvc_i32 dvcHasFilterWheel(dvc_handle handle);
    dvc_i32 dvcSetFilterWheelPosition(dvc_handle handle, dvc_i32 position, dvc_i32 wait);
    dvc_i32 dvcHasIntensifier(dvc_handle handle);
    dvc_i32 dvcGetCCDWidth(dvc_handle handle);
    dvc_i32 dvcGetCCDHeight(dvc_handle handle);
    dvc_i32 dvcCanRoi(dvc_handle handle);
    dvc_i32 dvcGetLastErr();
    dvc_i32 dvcGetNBits(dvc_handle handle);
    dvc_i32 dvcSetCallback(dvc_handle handle, DvcFrameCallback callback, void* context);
    dvc_i32 dvcSetHVBin(dvc_handle handle, dvc_i32 horizontal, dvc_i32 vertical);
    dvc_i32 dvcSetRoi(dvc_handle handle, dvc_i32 count, const DvcRect* rectangles);
    dvc_i32 dvcGetXDim(dvc_handle handle);
    dvc_i32 dvcGetYDim(dvc_handle handle);
    double dvcSetExposeMsec(dvc_handle handle, double milliseconds);
    dvc_i32 dvcSetGain(dvc_handle handle, dvc_i32 gain);
    dvc_i32 dvcSetOffset(dvc_handle handle, dvc_i32 offset);
    dvc_i32 dvcSetScanRate(dvc_handle handle, dvc_i32 rate);
    dvc_i32 dvcSetIntensifierGain(dvc_handle handle, dvc_i32 gain);
    dvc_i32 dvcStartSequenceEx(dvc_handle handle, dvc_i32 frames, dvc_i32 mode);
    dvc_i32 dvcGetDriverBuffers(dvc_handle handle, dvc_i32* first, dvc_i32* second);
    dvc_i32 dvcStopSequence(dvc_handle handle);
    dvc_i32 dvcGetImageBytes(dvc_handle handle);
    dvc_i32 dvcGetStreamCount(dvc_handle handle);
    dvc_i32 dvcReadDriverBuffer(dvc_handle handle, dvc_i32 index, void* buffer, dvc_i32 bytes, dvc_i32 timeoutMs,
                                dvc_i32 flags, dvc_i32* frame);
    dvc_i32 dvcReadImage(dvc_handle handle, void* buffer, dvc_i32 bytes, dvc_i32 timeoutMs, dvc_i32 flags,
                         dvc_i32* frame);
    dvc_i32 dvcGetExposeMax(dvc_handle handle, dvc_i32 scanRate, dvc_i32 binX, dvc_i32 binY, double* milliseconds);
    dvc_i32 dvcGetLineFrameTime(dvc_handle handle, double* lineMsec, double* frameMsec);
    dvc_i32 dvcSetGaindB(dvc_handle handle, double gain);
    dvc_i32 dvcGetGaindB(dvc_handle handle, double* gain);
    dvc_i32 dvcGetGaindBRange(dvc_handle handle, double* minimum, double* maximum, double* interval);
    dvc_i32 dvcSetOffsetFS(dvc_handle handle, double offset);
    dvc_i32 dvcGetOffsetFS(dvc_handle handle, double* offset);
    dvc_i32 dvcGetOffsetFSRange(dvc_handle handle, double* minimum, double* maximum, double* interval);
    dvc_i32 dvcSetPreAmp(dvc_handle handle, dvc_i32 disable, dvc_i32 milliseconds);
    dvc_i32 dvcGetPreAmp(dvc_handle handle, dvc_i32* disable, dvc_i32* milliseconds);
    dvc_i32 dvcSetIntensifierMode(dvc_handle handle, dvc_i32 mode);
    dvc_i32 dvcGetIntensifierMode(dvc_handle handle, dvc_i32* mode);
    dvc_i32 dvcGetIntensifierGain(dvc_handle handle, dvc_i32* gain);
    dvc_i32 dvcSetIntensifierDelay(dvc_handle handle, dvc_i32 delay);
    dvc_i32 dvcGetIntensifierDelay(dvc_handle handle, dvc_i32* delay);
    dvc_i32 dvcSetIntensifierDuration(dvc_handle handle, dvc_i32 duration);
    dvc_i32 dvcGetIntensifierDuration(dvc_handle handle, dvc_i32* duration);
    dvc_i32 dvcSetStrobe(dvc_handle handle, dvc_i32 strobe);
    dvc_i32 dvcGetStrobe(dvc_handle handle, dvc_i32* strobe);
    dvc_i32 dvcSetNonOverlappedExpose(dvc_handle handle, dvc_i32 on);
    dvc_i32 dvcGetExposeInterval(dvc_handle handle, dvc_i32 scanRate, dvc_i32 binX, dvc_i32 binY,
                                 double* milliseconds);
    dvc_i32 dvcGetScanRate(dvc_handle handle, dvc_i32* rate);

  private:
    // What one open camera is set to; a reset brings back these values.
    struct Settings {
        double exposeMsec = 10.0;
        double gaindB = 0.0;
        double offsetFS = 0.0;
        int32_t gain = 0, offset = 0;
        int32_t scanRate = 0;
        int32_t binX = 1, binY = 1;
        DvcRect roi{0, 0, 0, 0};
        int32_t filter = 0;
        int32_t intensifierMode = 0, intensifierGain = 0, intensifierDelay = 0, intensifierDuration = 0;
        int32_t strobe = 0;
        int32_t preAmpDisable = 0, preAmpMsec = 10000;
        int32_t nonOverlapped = 0;
    };
    struct Camera {
        const CameraModel* model = nullptr;
        bool open = false;
        Settings settings;
        DvcFrameCallback callback = nullptr;
        void* context = nullptr;
        std::unique_ptr<FrameStream> stream = std::make_unique<FrameStream>();
    };

    // The open camera of a handle; none (last error DVC_ERR_HANDLE) otherwise.
    Camera* Find(dvc_handle handle);
    dvc_i32 Fail(int32_t code) {
        lastError_ = code;
        return 0;
    }
    Settings Defaults(const CameraModel& model) const;
    bool AxisBinning(const CameraModel& model) const;
    double ReadMsec(const Camera& camera) const;
    double LineMsec(const Camera& camera) const;
    int32_t XDim(const Camera& camera) const;
    int32_t YDim(const Camera& camera) const;
    bool Running(Camera& camera) { return camera.stream->Running(); }
    void StopAll();

    SimulatedClock& clock_;
    std::vector<int32_t> models_;
    uint32_t reportedCount_ = 0;
    int32_t unterminated_ = -1;
    std::array<Camera, DVC_CAMERA_MAXIMUM> cameras_;
    int32_t lastError_ = DVC_ERR_NONE;
    int64_t nowUs_ = 0;
    int32_t snaps_ = 0;
};

}  // namespace zyra::simulators::dvc
