#pragma once
// The one interface through which the library reaches a camera: 111 virtual
// operations, the state every back-end shares, the embedded settings table
// and the five-state machine that decides which operation may run when.
//
// The base answers refuse with a fixed text (status 13) where a camera may
// lack a feature; pure operations are those every back-end must supply. The
// protected Common... helpers are the implementations most back-ends share,
// and the Acquisition... helpers run the readout and acquisition objects in
// the one pattern every back-end follows.
//
// Threads: the host thread runs every operation. The polling thread (started
// by StartPolling) calls ReadoutWaitFrame and writes the polling ring; the
// counters it shares with the host thread are atomic.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "camera/Device.h"
#include "camera/FrameCopyCrew.h"
#include "camera/RingStore.h"
#include "camera/SettingsCamera.h"
#include "core/Status.h"
#include "platform/Event.h"
#include "platform/Thread.h"

namespace zyra {

struct ModuleResources;
class Acquisition;
class Readout;

enum AcquisitionKind : int {
    ACQUISITION_SEQUENCE = 0,
    ACQUISITION_CONTINUOUS = 1,
    ACQUISITION_FOCUS = 2,
    ACQUISITION_SCRIPT = 3,
};

enum CameraState : int {
    CAMERA_CLOSED = 0,
    CAMERA_OPEN = 1,
    CAMERA_LOCKED = 2,
    CAMERA_RUNNING = 3,
    CAMERA_STOPPED = 4,
};

// Which acquisition object AcquisitionPrepare builds.
enum class AcquisitionForm {
    // Buffered when the transient buffer count is not 0, else direct.
    ByTransientCount,
    Direct,
    Buffered,
    // Polls count, reads convert straight from the readout: for a readout that
    // keeps every frame of the run until it is read. The capacity bounds the
    // frames polls may find unread, as a transient ring would (0: none).
    Deferred,
};

class Camera : public Device {
public:
    // affinityMask: processor mask for the thread that locks an acquisition
    // (ApplyThreadAffinity); 0 leaves affinity unchanged.
    Camera(const ModuleResources* module, uint32_t affinityMask);
    // Frees the gain values, stops a polling thread still running, deletes the
    // acquisition and readout objects; the archive goes with the Device part.
    ~Camera() override;

    // --- Identity and life cycle ---------------------------------------------

    // 0. Back-ends connect here and set CAMERA_OPEN.
    Status CameraOpen() override;
    // Contract: abort a running acquisition, end a locked one
    // (AcquisitionShutdown), release the device, state CAMERA_CLOSED.
    void CameraClose() override = 0;
    // 13 while running; otherwise releases the archive reference.
    Status ArchiveClose() override;
    // True when open, of that vendor index and with that identifier.
    virtual bool CameraMatches(int vendorIndex, const wchar_t* identifier) = 0;
    virtual void CameraGetName(wchar_t* text, size_t capacity) = 0;
    virtual bool CameraIsVendor(int vendor) = 0;
    virtual Status DialogCamera(int* canceled) = 0;
    virtual Status DialogImage(int* canceled) = 0;
    // The text of status 14.
    virtual Status DeviceErrorText(wchar_t* text, size_t capacity) = 0;
    // An empty text.
    virtual void ExtraTextGet(wchar_t* text, size_t capacity);
    // The settings table's detail message; explains codes 35 to 37.
    virtual Status DriverMessageGet(wchar_t* text, size_t capacity);
    // 0.
    virtual Status CameraRefresh();

    // --- Settings --------------------------------------------------------------

    virtual Status AttributeSet(int attribute, const wchar_t* value) = 0;
    // Out: a newly allocated document in a guarded buffer.
    virtual Status SettingsGet(wchar_t** document) = 0;
    virtual Status SettingsApplyDefaults() = 0;
    virtual Status SettingSet(const wchar_t* tag, const wchar_t* value) = 0;
    virtual Status SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) = 0;
    // The embedded table.
    virtual SettingsCamera* SettingsGetTable();

    // --- Temperature -----------------------------------------------------------

    virtual Status TemperaturePowerOnCooling() = 0;
    virtual Status TemperaturePowerOffCooling() = 0;
    virtual Status TemperatureGet(double* temperature, bool* locked, bool* hardware) = 0;
    virtual Status TemperatureSetSetpoint(double setPoint) = 0;
    virtual Status TemperatureGetSetpoint(double* setPoint, double* minimum, double* maximum, bool* range) = 0;

    // --- Geometry --------------------------------------------------------------

    virtual Status ROIClear() = 0;
    virtual Status ROISet(int x1, int y1, int x2, int y2) = 0;
    virtual Status ROICheck(int x1, int y1, int x2, int y2, bool* valid) = 0;
    virtual Status BinningXAvailable(int binning, bool* valid) = 0;
    virtual Status BinningYAvailable(int binning, bool* valid) = 0;
    virtual Status BinningSet(int x, int y) = 0;
    virtual Status ROIGetCount(int* count) = 0;
    // Pixel depth: the largest pixel value, 2^bits - 1.
    virtual Status SensorGetParameters(int* width, int* height, int* pixelDepth) = 0;
    virtual bool ROIIsSettable();
    virtual bool BinningIsSettable();
    virtual bool BinningAvailable(int x, int y);
    // SensorGetParameters' pixel depth.
    virtual Status SensorGetPixelDepth(int* pixelDepth);

    // --- Exposure --------------------------------------------------------------

    virtual Status ExposureTimeGet(double* seconds) = 0;
    virtual Status ExposureTimeSet(double seconds) = 0;
    virtual Status ExposureTimeGetRange(double* minimum, double* maximum, double* resolution) = 0;

    // --- Gains -------------------------------------------------------------------
    // The type operations answer 0 (none), 1 or 2 (discrete), 3 (integer
    // range) or 4 (real); the base answers 0 and every other typed operation
    // refuses with its family's text.

    virtual Status GainGet(int index, wchar_t* name, size_t capacity) = 0;
    virtual Status GainSet(int index) = 0;
    virtual Status GainGetCount(int* count) = 0;

    virtual Status GainGetType(int* type);
    virtual Status GainGroupSet(int index);
    virtual Status GainGroupGet(int* index);
    virtual Status GainGroupGetCount(int* count);
    virtual Status GainGroupGetLabel(int index, wchar_t* text, size_t capacity);
    virtual Status GainGroupGetValue(int index, double* value);
    virtual Status GainRangeSet(int value);
    virtual Status GainRangeGet(int* value);
    virtual Status GainRangeGetLimit(int* minimum, int* maximum);
    virtual Status GainRangeGetLabel(int value, wchar_t* text, size_t capacity);
    virtual Status GainRealSet(double value);
    virtual Status GainRealGet(double* value);
    virtual Status GainRealGetLimit(double* minimum, double* maximum, double* resolution);

    virtual Status GainEMGetType(int* type);
    virtual Status GainEMGroupSet(int index);
    virtual Status GainEMGroupGet(int* index);
    virtual Status GainEMGroupGetCount(int* count);
    virtual Status GainEMGroupGetLabel(int index, wchar_t* text, size_t capacity);
    virtual Status GainEMGroupGetValue(int index, double* value);
    virtual Status GainEMRangeSet(int value);
    virtual Status GainEMRangeGet(int* value);
    // The minimum is 1.
    virtual Status GainEMRangeGetLimit(int* maximum);
    virtual Status GainEMRangeGetLabel(int value, wchar_t* text, size_t capacity);

    virtual Status IntensifierGetType(int* type);
    virtual Status IntensifierRangeSet(int value);
    virtual Status IntensifierRangeGet(int* value);
    // The minimum is 1.
    virtual Status IntensifierRangeGetLimit(int* maximum);
    virtual Status IntensifierRangeGetLabel(int value, wchar_t* text, size_t capacity);
    virtual Status IntensifierRealSet(double value);
    virtual Status IntensifierRealGet(double* value);
    virtual Status IntensifierRealGetLimit(double* minimum, double* maximum, double* resolution);

    // True tells the image dialog not to offer EM gain.
    virtual bool GainEMDisabled();

    // --- Trigger, shutter and modes ---------------------------------------------
    // Trigger modes the image dialog knows: 0 none, 2 start exposure,
    // 3 start sequence, 4 start/stop exposure.

    virtual Status TriggerSet(int mode) = 0;
    virtual Status TriggerGet(int* mode) = 0;
    virtual bool TriggerModeAvailable(int mode) = 0;
    virtual Status ShutterSet(int mode) = 0;
    virtual Status ShutterGet(int* mode) = 0;
    virtual bool ShutterModeAvailable(int mode) = 0;
    virtual Status ModeGetCount(int* count);
    virtual Status ModeGet(int index, wchar_t* text, size_t capacity);
    virtual Status ModeGetCurrent(int* index);
    virtual Status ModeSet(int index);

    // --- Acquisition -----------------------------------------------------------

    virtual Status AcquisitionBeginSequence(int frames) = 0;
    virtual Status AcquisitionBeginContinuous() = 0;
    virtual Status AcquisitionBeginFocus() = 0;
    virtual Status AcquisitionBeginScripting(const wchar_t* script) = 0;
    // ArchiveClose, then 0.
    virtual Status AcquisitionEnd();
    // Frames available 0 and the acquisition's Restart; back-ends then start
    // the device and call AcquisitionMarkRunning.
    virtual Status AcquisitionStart();
    virtual Status AcquisitionStop() = 0;
    virtual Status AcquisitionAbort() = 0;
    // Frames packed one after another, each FrameBytes long; elapsed in
    // milliseconds since the start; copied <= frames.
    virtual Status AcquisitionGetFrames(int frames, int roi, uint16_t* destination, uint32_t* elapsed,
                                        int* copied) = 0;
    // One delivered frame, after orientation.
    virtual Status AcquisitionGetSize(int roi, int* bytes, int* x, int* y) = 0;
    virtual Status AcquisitionFramesAvailable(int* frames) = 0;
    // 13; CommonAcquisitionPoll is what back-ends with an acquisition object use.
    virtual Status AcquisitionPoll();
    virtual Status AcquisitionIntervalGet(double* seconds);
    virtual Status AcquisitionRead(int frames, uint16_t* destination, int* copied);
    virtual Status AcquisitionTimeAvailable(int* count);
    virtual Status AcquisitionTimeGet(int first, int count, double* times, int* copied);
    virtual Status BufferAllocateSequence(int frames) = 0;
    virtual Status BufferAllocateContinuous() = 0;
    virtual Status BufferAllocateFocus() = 0;
    virtual Status BufferAllocateScripting() = 0;
    virtual Status BufferFree() = 0;
    // 0; back-ends answer the service interval over one frame's time, at least 4.
    virtual int BufferGetDefaultCount();
    // Polling hook (polling thread): blocks until the driver has a new frame in
    // the polling source and answers its byte offset in the polling ring, or a
    // negative value to end the loop, leaving the polling status and the
    // device error code. The base answers 0.
    virtual int ReadoutWaitFrame();
    virtual Status FrameRateGet(double* rate);

    // --- Service ---------------------------------------------------------------

    // 3 for a value that is not above 0, which keeps the old interval.
    virtual Status CameraServiceIntervalSet(double seconds);
    virtual Status CameraServiceIntervalGet(double* seconds);
    virtual Status CameraServiceGet(wchar_t* text, size_t capacity) = 0;

    // --- State machine -----------------------------------------------------------
    // 0 when the operation may proceed, else the code of the state; a state
    // outside 0..4 is 32.

    Status RequireOpen();
    Status RequireIdle();
    Status RequireUnlocked();
    Status RequireLocked();
    Status RequireRunning();
    // Running: continuous and focus only; stopped: sequence and script only.
    Status RequireFramesReadable();

    int State() const { return state_; }
    uint32_t OwnerThread() const { return ownerThread_; }
    int AcquisitionKindGet() const { return acquisitionKind_; }

    // False, with the explanation in text, when an acquisition is locked,
    // running or stopped and the caller is not the thread that locked it.
    bool CheckCallingThread(char* text, size_t capacity) const;

    // --- Orientation -------------------------------------------------------------

    // The mirror flag (0, 1) and rotation (0..3) for the readout.
    void EffectiveOrientation(int* mirror, int* rotation) const;
    // Swaps x and y when the delivered frame is transposed.
    void OrientedSize(int* x, int* y) const;
    static bool Transposed(int rotation, int mirror);
    // Each answers RequireIdle's refusal: orientation is fixed while locked.
    Status RotateMirrorX();
    Status RotateMirrorY();
    Status RotateReset();
    Status RotateSet(int count);

    // --- Status text ---------------------------------------------------------------

    // The camera-level text of code, with the detail message folded in; the
    // detail message is empty afterwards. Always 0.
    Status GetStatusText(Status code, wchar_t* buffer, size_t capacity);

    // --- Plain reads ---------------------------------------------------------------

    int GainIndex() const { return gainIndex_; }
    // The binning fields (a back-end may keep binning in its settings table instead).
    int BinningX() const { return binningX_; }
    int BinningY() const { return binningY_; }
    int GainCount() const { return gainCount_; }
    const double* GainValues() const { return gainValues_; }
    int TransientBufferCount() const { return transientBufferCount_; }
    void TransientBufferCountSet(int count) { transientBufferCount_ = count; }
    int FramesAvailable() const { return framesAvailable_; }
    uint32_t StartTime() const { return startTime_; }
    uint32_t AffinityMask() const { return affinityMask_; }
    const ModuleResources* Module() const { return module_; }
    Acquisition* AcquisitionGet() const { return acquisition_; }
    Readout* ReadoutGet() const { return readout_; }

protected:
    void StateSet(int state) { state_ = state; }
    // CAMERA_LOCKED, with the calling thread as owner.
    void LockAcquisition();
    // Applies the affinity mask to the calling thread; a refusal is shown to
    // the user and never fails the acquisition. Always 0.
    Status ApplyThreadAffinity();

    // The gain values (a guarded copy); 2 when memory is short.
    Status GainValuesSet(const double* values, int count);
    void GainValuesRelease();

    // --- Common implementations of pure operations ------------------------------

    // Refusals answer 3; those of the set point, the ROI check and the
    // binning check empty the detail message, the others leave it as it is.
    Status CommonTemperatureSetSetpoint(double setPoint);
    Status CommonTemperatureGetSetpoint(double* setPoint, double* minimum, double* maximum, bool* range);
    // ROICheck, then the four values when it answers 0 and valid.
    Status CommonROISet(int x1, int y1, int x2, int y2);
    // 3 (detail emptied) for a negative start, an end before its start or,
    // where a sensor size above 0 is given, an end outside the sensor.
    Status CommonROICheck(int x1, int y1, int x2, int y2, int sensorWidth, int sensorHeight, bool* valid);
    // Both axes through BinningXAvailable and BinningYAvailable, then stored.
    Status CommonBinningSet(int x, int y);
    Status CommonExposureTimeGet(double* seconds);
    Status CommonExposureTimeSet(double seconds);
    Status CommonExposureTimeGetRange(double* minimum, double* maximum, double* resolution);
    // TriggerModeAvailable, then stored; else 3.
    Status CommonTriggerSet(int mode);
    Status CommonTriggerGet(int* mode);
    Status CommonShutterGet(int* mode);

    // --- The acquisition pattern ---------------------------------------------------

    // Frame width and height from the ROI and binning, frame bytes with the
    // driver's bytes per pixel; 3 when the binning leaves no pixel.
    Status FrameGeometryFromROI(int bytesPerPixel);
    // Takes ownership of readout (none: 2) and allocates it, builds and
    // allocates the acquisition object, records kind and frames, locks. On any
    // failure both objects are gone and the state is unchanged.
    // capacity: frames of the transient ring of the buffered form; 0 takes
    // the transient buffer count.
    Status AcquisitionPrepare(int kind, int frames, Readout* readout,
                              AcquisitionForm form = AcquisitionForm::ByTransientCount, int capacity = 0);
    // What back-ends answer for BufferGetDefaultCount: the service interval
    // over one frame's time, rounded, at least 4, and at most cap when cap > 0.
    int TransientCountForFrameTime(double frameSeconds, int cap = 0) const;
    // After the device started: start time and CAMERA_RUNNING.
    void AcquisitionMarkRunning();
    // The acquisition's Poll into the frames-available field.
    Status CommonAcquisitionPoll();
    // Output cleared, AcquisitionPoll, then the frames-available field.
    Status CommonAcquisitionFramesAvailable(int* frames);
    // Elapsed milliseconds since the start (wrapping), then the acquisition's Read.
    Status CommonAcquisitionGetFrames(int frames, uint16_t* destination, uint32_t* elapsed, int* copied);
    // The readout's delivered geometry after orientation.
    Status CommonAcquisitionGetSize(int* bytes, int* x, int* y);
    // The acquisition's Release, both objects deleted, CAMERA_OPEN.
    void AcquisitionRelease();
    // The acquisition part of CameraClose: abort when running, end when locked.
    void AcquisitionShutdown();

    // --- Polling thread ----------------------------------------------------------------

    // Ring of count × frame bytes, a stop event and the thread that moves each
    // frame from the polling source into the ring. 3 for a count below 1 or no
    // frame size, 2 when memory is short, 22 when the system refuses.
    Status StartPolling(int count);
    // Joins the thread and frees the ring; nothing when not polling.
    void StopPolling();
    bool Polling() const { return pollingStop_.Valid(); }
    // On the polling thread: whether StopPolling waits for it, so a hook that
    // waits long can give up early.
    bool PollingStopRequested() { return pollingStop_.Valid() && pollingStop_.Wait(0); }
    // The source must stay valid from StartPolling until StopPolling.
    void PollingSourceSet(const void* source) { pollingSource_ = source; }
    // Frames the polling thread has completed in the ring.
    uint64_t PollingWriteCount() const { return pollingWriteCount_.load(std::memory_order_acquire); }
    uint64_t PollingReadCount() const { return pollingReadCount_.load(std::memory_order_acquire); }
    // Copies up to `frames` completed frames, oldest first (two pieces when
    // the ring wraps): 3 without a ring, 31 when the thread lapped the ring.
    Status PollingCopy(int frames, void* destination, int* copied);
    Status PollingStatus() const { return pollingStatus_.load(std::memory_order_acquire); }
    void PollingStatusSet(Status status) { pollingStatus_.store(status, std::memory_order_release); }
    int PollingRingCount() const { return pollingRingCount_; }
    const unsigned char* PollingRing() const { return pollingRing_; }

    int DeviceErrorCode() const { return deviceErrorCode_.load(std::memory_order_acquire); }
    void DeviceErrorCodeSet(int code) { deviceErrorCode_.store(code, std::memory_order_release); }

    // --- Common fields (defaults as the constructor sets them) ---------------------

    int acquisitionKind_ = ACQUISITION_SEQUENCE;
    int framesRequested_ = 0;
    double setPoint_ = 0.0;
    double exposureTime_ = 0.01;
    double exposureMaximum_ = 65535.0;
    double exposureMinimum_ = 0.0;
    double exposureResolution_ = 0.001;
    int gainIndex_ = 0;
    int gainCount_ = 0;
    int binningX_ = 1;
    int binningY_ = 1;
    int triggerMode_ = 0;
    int shutterMode_ = 0;
    double setPointMaximum_ = 50.0;
    double setPointMinimum_ = -125.0;
    // Frames handed out since the start, for back-ends with their own memory.
    uint64_t framesDelivered_ = 0;
    double serviceInterval_ = 1.0;
    uint32_t startTime_ = 0;
    int pollingPriority_ = static_cast<int>(platform::ThreadPriority::AboveNormal);
    // One frame as the driver delivers it; pixels after binning, before orientation.
    int frameBytes_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    // Inclusive sensor coordinates.
    int roiX1_ = 0;
    int roiY1_ = 0;
    int roiX2_ = 0;
    int roiY2_ = 0;
    int framesAvailable_ = 0;
    int transientBufferCount_ = 0;

private:
    // status as it came, or, when it is 2 for a ring of frames no buffer can
    // hold, 2 with a detail that says so.
    Status RingTooLarge(Status status, int frames);
    static void PollingLoop(void* camera);
    Status StateCheck(const Status (&codes)[5], int line);

    int state_ = CAMERA_CLOSED;
    uint32_t ownerThread_ = 0;
    double* gainValues_ = nullptr;
    const ModuleResources* module_;

    // The rings of the last acquisition, kept for the next: the readout's
    // internal ring and the transient ring.
    RingStore internalRings_;
    RingStore transientRings_;
    // Started when an acquisition of large frames is prepared, kept after.
    FrameCopyCrew copyCrew_;

    int pollingRingCount_ = 0;
    platform::Event pollingStop_;
    platform::Thread pollingThread_;
    std::atomic<Status> pollingStatus_{STATUS_NO_ERROR};
    unsigned char* pollingRing_ = nullptr;
    const void* pollingSource_ = nullptr;
    size_t pollingFrameBytes_ = 0;
    std::atomic<uint64_t> pollingWriteCount_{0};
    std::atomic<uint64_t> pollingReadCount_{0};
    std::atomic<int> deviceErrorCode_{0};

    Acquisition* acquisition_ = nullptr;
    Readout* readout_ = nullptr;
    int rotation_ = 0;
    int mirror_ = 0;
    uint32_t affinityMask_;
    SettingsCamera settings_;
};

}  // namespace zyra
