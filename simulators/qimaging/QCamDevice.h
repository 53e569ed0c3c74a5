#pragma once
// The simulated QImaging driver behind the library's entry points: the
// cameras attached, the driver's load count, each open camera's settings as
// last sent, and the frame thread of QCamStream. One member per entry point,
// answering the library's codes.
//
// The settings block's 256 bytes hold every value: a check word, the model,
// one word per 32-bit key 0 to 40 and two per 64-bit value, so a block the
// back-end copies is a complete set of settings.
#include <cstdint>
#include <vector>

#include "QCamCameraModel.h"
#include "QCamStream.h"
#include "SimulatedClock.h"
#include "backends/qimaging/QCamApi.h"

namespace zyra::simulators::qimaging {

class QCamDevice {
  public:
    static constexpr uint32_t kFirstIdentifier = 100;
    static constexpr qcam_handle kHandleBase = 0x5100;

    explicit QCamDevice(SimulatedClock& clock);

    // Power cycle: the default cameras, nothing loaded or open, no stream.
    void Reset();
    void Advance(int64_t nowMicroseconds);
    // The cameras attached, by model kind (QCamModelKind), identifiers from
    // kFirstIdentifier on; false for an unknown kind or while one is open.
    bool CamerasSet(const uint32_t* kinds, uint32_t count);

    qcam_code QCam_LoadDriver();
    qcam_code QCam_ReleaseDriver();
    qcam_code QCam_LibVersion(uint16_t* year, uint16_t* major, uint16_t* minor);
    qcam_code QCam_ListCameras(QCamCameraListEntry* list, uint32_t* count);
    qcam_code QCam_OpenCamera(uint32_t cameraId, qcam_handle* handle);
    qcam_code QCam_CloseCamera(qcam_handle handle);
    qcam_code QCam_GetSerialString(qcam_handle handle, char* text, uint32_t capacity);
    qcam_code QCam_GetInfo(qcam_handle handle, uint32_t key, uint32_t* value);
    qcam_code QCam_ReadDefaultSettings(qcam_handle handle, QCamSettings* settings);
    qcam_code QCam_ReadSettingsFromCam(qcam_handle handle, QCamSettings* settings);
    qcam_code QCam_SendSettingsToCam(qcam_handle handle, QCamSettings* settings);
    qcam_code QCam_PreflightSettings(qcam_handle handle, QCamSettings* settings);
    qcam_code QCam_TranslateSettings(qcam_handle handle, QCamSettings* settings);
    qcam_code QCam_GetParam(const QCamSettings* settings, uint32_t key, uint32_t* value);
    qcam_code QCam_GetParamS32(const QCamSettings* settings, uint32_t key, int32_t* value);
    qcam_code QCam_GetParam64(const QCamSettings* settings, uint32_t key, uint64_t* value);
    qcam_code QCam_SetParam(QCamSettings* settings, uint32_t key, uint32_t value);
    qcam_code QCam_SetParamS32(QCamSettings* settings, uint32_t key, int32_t value);
    qcam_code QCam_SetParam64(QCamSettings* settings, uint32_t key, uint64_t value);
    qcam_code QCam_GetParamMin(const QCamSettings* settings, uint32_t key, uint32_t* value);
    qcam_code QCam_GetParamS32Min(const QCamSettings* settings, uint32_t key, int32_t* value);
    qcam_code QCam_GetParam64Min(const QCamSettings* settings, uint32_t key, uint64_t* value);
    qcam_code QCam_GetParamMax(const QCamSettings* settings, uint32_t key, uint32_t* value);
    qcam_code QCam_GetParamS32Max(const QCamSettings* settings, uint32_t key, int32_t* value);
    qcam_code QCam_GetParam64Max(const QCamSettings* settings, uint32_t key, uint64_t* value);
    qcam_code QCam_GetParamSparseTable(const QCamSettings* settings, uint32_t key, uint32_t* table, int32_t* count);
    qcam_code QCam_GetParamSparseTableS32(const QCamSettings* settings, uint32_t key, int32_t* table, int32_t* count);
    qcam_code QCam_GetParamSparseTable64(const QCamSettings* settings, uint32_t key, uint64_t* table, int32_t* count);
    qcam_code QCam_IsSparseTable(const QCamSettings* settings, uint32_t key);
    qcam_code QCam_IsSparseTableS32(const QCamSettings* settings, uint32_t key);
    qcam_code QCam_IsSparseTable64(const QCamSettings* settings, uint32_t key);
    qcam_code QCam_IsRangeTable(const QCamSettings* settings, uint32_t key);
    qcam_code QCam_IsRangeTableS32(const QCamSettings* settings, uint32_t key);
    qcam_code QCam_IsRangeTable64(const QCamSettings* settings, uint32_t key);
    qcam_code QCam_IsParamSupported(qcam_handle handle, uint32_t key);
    qcam_code QCam_IsParamS32Supported(qcam_handle handle, uint32_t key);
    qcam_code QCam_IsParam64Supported(qcam_handle handle, uint32_t key);
    qcam_code QCam_SetStreaming(qcam_handle handle, uint32_t on);
    qcam_code QCam_Trigger(qcam_handle handle);
    qcam_code QCam_Abort(qcam_handle handle);
    qcam_code QCam_GrabFrame(qcam_handle handle, QCamFrame* frame);
    qcam_code QCam_QueueFrame(qcam_handle handle, QCamFrame* frame, QCamAsyncCallback callback, uint32_t flags,
                              void* userPointer, uint32_t userData);
    qcam_code QCam_QueueSettings(qcam_handle handle, QCamSettings* settings, QCamAsyncCallback callback,
                                 uint32_t flags, void* userPointer, uint32_t userData);
    qcam_code QCam_Version(uint16_t* major, uint16_t* minor);
    qcam_code QCam_SetFrameBuffers(qcam_handle handle, QCamFrame* frames, uint32_t count);
    qcam_code QCam_GrabFrameNow(qcam_handle handle, QCamFrame* frame);
    qcam_code QCam_GrabRawNow(qcam_handle handle, QCamFrame* frame);
    qcam_code QCam_ProcessRaw(QCamFrame* raw, QCamFrame* frame);
    qcam_code QCam_AutoExpose(qcam_handle handle, QCamSettings* settings, uint16_t left, uint16_t top, uint16_t width,
                              uint16_t height);
    qcam_code QCam_WhiteBalance(qcam_handle handle, QCamSettings* settings, uint16_t left, uint16_t top,
                                uint16_t width, uint16_t height);

  private:
    struct Attached {
        QCamCameraModel model;
        uint32_t identifier = 0;
        bool open = false;
        QCamSettings current{};
        QCamGeometry geometry;
        uint32_t grabbed = 0;
    };

    // The open camera of a handle, or none.
    Attached* Camera(qcam_handle handle);
    int Slot(qcam_handle handle) const;
    // The model a block was read for, or none for a block not of this library.
    const QCamCameraModel* ModelOf(const QCamSettings* settings) const;
    void Defaults(const Attached& camera, QCamSettings* settings) const;
    // qerrSuccess when every value of the block is one the camera takes.
    qcam_code Check(const QCamCameraModel& model, const QCamSettings& settings) const;
    // qerrSuccess when value is in the key's list or range (or it has none).
    qcam_code ValueCheck(const QCamCameraModel& model, const QCamSettings& settings, uint32_t key,
                         uint32_t value) const;
    QCamGeometry GeometryOf(const QCamCameraModel& model, const QCamSettings& settings) const;
    qcam_code Grab(qcam_handle handle, QCamFrame* frame);
    qcam_code Table(const QCamSettings* settings, uint32_t key, uint32_t* table, int32_t* count);

    SimulatedClock& clock_;
    std::vector<Attached> cameras_;
    uint32_t loads_ = 0;
};

}  // namespace zyra::simulators::qimaging
