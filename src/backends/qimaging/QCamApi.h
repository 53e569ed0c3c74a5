#pragma once
// The QImaging driver library ("QCamDriver.dll") as ZYRA uses it: the entry
// points resolved by name with their argument types, the codes they answer,
// the information and parameter keys read, and the records passed by value.
// Both the QImaging back-end and the simulated library include this header.
#include <stdint.h>

// The library is built with stdcall on 32-bit Windows; elsewhere the
// platform's one convention applies.
#if defined(_WIN32) && !defined(_WIN64)
#define ZYRA_QCAM_CALL __stdcall
#else
#define ZYRA_QCAM_CALL
#endif

// A library that defines the entry points sets this to export them.
#ifndef ZYRA_QCAM_API
#define ZYRA_QCAM_API
#endif

// Every entry point but the callback answers one of the codes below.
typedef uint32_t qcam_code;
// An open camera, as QCam_OpenCamera hands it out.
typedef uintptr_t qcam_handle;

// Return codes: X(name, code), in increasing value.
#define ZYRA_QCAM_CODES(X)       \
    X(qerrSuccess, 0)            \
    X(qerrNotSupported, 1)       \
    X(qerrInvalidValue, 2)       \
    X(qerrBadSettings, 3)        \
    X(qerrNoUserDriver, 4)       \
    X(qerrNoFirewireDriver, 5)   \
    X(qerrDriverConnection, 6)   \
    X(qerrDriverAlreadyLoaded, 7) \
    X(qerrDriverNotLoaded, 8)    \
    X(qerrInvalidHandle, 9)      \
    X(qerrUnknownCamera, 10)     \
    X(qerrInvalidCameraId, 11)   \
    X(qerrNoMoreConnections, 12) \
    X(qerrHardwareFault, 13)     \
    X(qerrFirewireFault, 14)     \
    X(qerrCameraFault, 15)       \
    X(qerrDriverFault, 16)       \
    X(qerrInvalidFrameIndex, 17) \
    X(qerrBufferTooSmall, 18)    \
    X(qerrOutOfMemory, 19)       \
    X(qerrOutOfSharedMemory, 20) \
    X(qerrBusy, 21)              \
    X(qerrQueueFull, 22)         \
    X(qerrCancelled, 23)         \
    X(qerrNotStreaming, 24)      \
    X(qerrLostSync, 25)          \
    X(qerrBlackFill, 26)         \
    X(qerrFirewireOverflow, 27)  \
    X(qerrUnplugged, 28)         \
    X(qerrAccessDenied, 29)      \
    X(qerrStreamFault, 30)       \
    X(qerrQCamUpdateNeeded, 31)  \
    X(qerrRoiTooSmall, 32)

#define ZYRA_QCAM_CODE(name, code) name = code,
enum QCamReturnCode { ZYRA_QCAM_CODES(ZYRA_QCAM_CODE) };
#undef ZYRA_QCAM_CODE

// Information keys (QCam_GetInfo).
enum QCamInfoKey {
    qinfCameraType = 0,
    qinfBitDepth = 5,
    qinfCooled = 6,
    qinfImageWidth = 8,
    qinfImageHeight = 9,
    qinfImageSize = 10,
    qinfCcdType = 11,
    qinfCcdWidth = 12,
    qinfCcdHeight = 13,
    qinfNormGainDecimals = 21,
    qinfIntensifierDecimals = 23,
    qinfRegulatedCooling = 25,
    qinfRegulatedCoolingLock = 26,
    qinfFanControl = 29,
    qinfHighSensitivityMode = 30,
    qinfBlackoutMode = 31,
    qinfAsymmetricalBinning = 33,
    qinfEMGain = 34,
    qinfOpenDelay = 35,
    qinfCloseDelay = 36,
};

// Parameter keys of the settings block; the family of calls that reaches
// each is given in the back-end's camera.
enum QCamParamKey {
    qprm64Exposure = 0,       // 64-bit, nanoseconds
    qprmS32AbsoluteOffset = 1,
    qprmExposure = 2,         // microseconds
    qprmBinning = 3,          // 32-bit; the 64-bit family's key 3 is the intensifier gain
    qprm64IntensifierGain = 3,
    qprmHorizontalBinning = 4,
    qprmVerticalBinning = 5,
    qprmReadoutSpeed = 6,
    qprmTriggerType = 7,
    qprmCoolerActive = 9,
    qprmImageFormat = 12,
    qprmRoiX = 13,
    qprmRoiY = 14,
    qprmRoiWidth = 15,
    qprmRoiHeight = 16,
    qprmShutterState = 18,
    qprmSyncb = 20,
    qprmTriggerDelay = 23,    // nanoseconds
    qprmCameraMode = 24,
    qprmNormalizedGain = 25,  // millionths
    qprmDoPostProcessing = 27,
    qprmPostProcessImageFormat = 32,
    qprmFan = 33,
    qprmBlackoutMode = 34,
    qprmHighSensitivityMode = 35,
    qprmReadoutPort = 36,
    qprmEMGain = 37,
    qprmOpenDelay = 38,       // microseconds
    qprmCloseDelay = 39,
    qprmClearingMode = 40,
    qprmKeyCount = 41,
};

enum {
    QCAM_CAMERA_MODEL_ROLERA_MGI = 17,
    QCAM_FORMAT_MONO8 = 2,
    QCAM_FORMAT_MONO16 = 3,
    // Callback flags: the frame is complete.
    QCAM_FRAME_DONE = 1,
    QCAM_SETTINGS_SIZE = 260,
    QCAM_FRAME_SIZE = 72,
    QCAM_CAMERA_LIST_ENTRY_SIZE = 56,
    QCAM_ENTRY_POINT_COUNT = 50,
};

// One listed camera; the identifier is what the open call takes.
typedef struct QCamCameraListEntry {
    uint32_t cameraId;
    uint32_t cameraType;
    uint32_t uniqueId;
    uint32_t isOpen;
    uint32_t reserved[10];
} QCamCameraListEntry;

// The settings block: the caller sets size; the library owns the rest, and
// holds every value there, so a block copied is a complete set of settings.
typedef struct QCamSettings {
    uint32_t size;
    uint32_t privateData[64];
} QCamSettings;

// A frame buffer as the library fills it; the caller sets buffer and
// bufferSize, the library the rest.
typedef struct QCamFrame {
    union {
        void* buffer;
        uint64_t bufferWide;  // the record is the same size in 32- and 64-bit builds
    };
    uint32_t bufferSize;
    uint32_t format;
    uint32_t width;
    uint32_t height;
    uint32_t size;
    uint32_t bits;
    uint32_t frameNumber;
    uint32_t bayerPattern;
    uint32_t errorCode;
    uint32_t timeStamp;
    uint32_t reserved[6];
} QCamFrame;

// Called by the library, on a thread of its own, when a queued frame or
// settings block is done: (user pointer, user datum, code, flags).
typedef void(ZYRA_QCAM_CALL* QCamAsyncCallback)(void* userPointer, uint32_t userData, qcam_code code,
                                                uint32_t flags);

// The entry points in the order the wrapper resolves them (drivers/EntryPoints.h):
// X(name, call number, trace record size, policy, (parameters), (arguments), (trace fields)).
// The policy gives the context of a failing code's status text: CHECKED the
// name, KEY with the key, KEY_VALUE with key and value, USER with the user
// datum, STREAMING only when switching on, RAW none. Handles and pointers
// are traced 64 bits wide (QCamTraceWide); the variable records are written
// by the tracing wrapper itself. The library's version and its camera list
// have numbers of their own (50, 51): a record names its call by its number
// alone, and 1 is the camera's open.
// clang-format off
#define ZYRA_QCAM_ENTRY_POINTS(X)                                                                                  \
    X(QCam_LoadDriver, 47, kTraceNotTraced, RAW, (void), (), ())                                                   \
    X(QCam_ReleaseDriver, 48, kTraceNotTraced, RAW, (void), (), ())                                                \
    X(QCam_LibVersion, 50, 40, CHECKED, (uint16_t* year, uint16_t* major, uint16_t* minor), (year, major, minor),    \
      (TraceOut(year), TraceOut(major), TraceOut(minor)))                                                          \
    X(QCam_ListCameras, 51, kTraceSizeAny, CHECKED, (QCamCameraListEntry* list, uint32_t* count), (list, count), ()) \
    X(QCam_OpenCamera, 1, 40, CHECKED, (uint32_t cameraId, qcam_handle* handle), (cameraId, handle),               \
      (cameraId, QCamTraceWideOut(handle)))                                                                        \
    X(QCam_CloseCamera, 2, 40, CHECKED, (qcam_handle handle), (handle), (QCamTraceWide(handle), TraceReserved<4>)) \
    X(QCam_GetSerialString, 3, 304, CHECKED, (qcam_handle handle, char* text, uint32_t capacity),                  \
      (handle, text, capacity), (QCamTraceWide(handle), QCamTraceText(text), capacity, TraceReserved<4>))          \
    X(QCam_GetInfo, 4, 48, KEY, (qcam_handle handle, uint32_t key, uint32_t* value), (handle, key, value),         \
      (QCamTraceWide(handle), key, TraceOut(value), TraceReserved<4>))                                             \
    X(QCam_ReadDefaultSettings, 5, 296, CHECKED, (qcam_handle handle, QCamSettings* settings), (handle, settings), \
      (QCamTraceWide(handle), QCamTraceSettings(settings)))                                                        \
    X(QCam_ReadSettingsFromCam, 6, 296, CHECKED, (qcam_handle handle, QCamSettings* settings), (handle, settings), \
      (QCamTraceWide(handle), QCamTraceSettings(settings)))                                                        \
    X(QCam_SendSettingsToCam, 7, 296, CHECKED, (qcam_handle handle, QCamSettings* settings), (handle, settings),   \
      (QCamTraceWide(handle), QCamTraceSettings(settings)))                                                        \
    X(QCam_PreflightSettings, 8, 296, CHECKED, (qcam_handle handle, QCamSettings* settings), (handle, settings),   \
      (QCamTraceWide(handle), QCamTraceSettings(settings)))                                                        \
    X(QCam_TranslateSettings, 9, 296, CHECKED, (qcam_handle handle, QCamSettings* settings), (handle, settings),   \
      (QCamTraceWide(handle), QCamTraceSettings(settings)))                                                        \
    X(QCam_GetParam, 10, 296, KEY, (const QCamSettings* settings, uint32_t key, uint32_t* value),                  \
      (settings, key, value), (QCamTraceSettings(settings), key, TraceOut(value)))                                 \
    X(QCam_GetParamS32, 11, 296, KEY, (const QCamSettings* settings, uint32_t key, int32_t* value),                \
      (settings, key, value), (QCamTraceSettings(settings), key, TraceOut(value)))                                 \
    X(QCam_GetParam64, 12, 304, KEY, (const QCamSettings* settings, uint32_t key, uint64_t* value),                \
      (settings, key, value), (QCamTraceSettings(settings), key, QCamTraceWideOut(value), TraceReserved<4>))       \
    X(QCam_SetParam, 13, 296, KEY_VALUE, (QCamSettings* settings, uint32_t key, uint32_t value),                   \
      (settings, key, value), (QCamTraceSettings(settings), key, value))                                           \
    X(QCam_SetParamS32, 14, 296, KEY_VALUE, (QCamSettings* settings, uint32_t key, int32_t value),                 \
      (settings, key, value), (QCamTraceSettings(settings), key, value))                                           \
    X(QCam_SetParam64, 15, 304, KEY_VALUE, (QCamSettings* settings, uint32_t key, uint64_t value),                 \
      (settings, key, value), (QCamTraceSettings(settings), key, QCamTraceWide(value), TraceReserved<4>))          \
    X(QCam_GetParamMin, 16, 296, KEY, (const QCamSettings* settings, uint32_t key, uint32_t* value),               \
      (settings, key, value), (QCamTraceSettings(settings), key, TraceOut(value)))                                 \
    X(QCam_GetParamS32Min, 17, 296, KEY, (const QCamSettings* settings, uint32_t key, int32_t* value),             \
      (settings, key, value), (QCamTraceSettings(settings), key, TraceOut(value)))                                 \
    X(QCam_GetParam64Min, 18, 304, KEY, (const QCamSettings* settings, uint32_t key, uint64_t* value),             \
      (settings, key, value), (QCamTraceSettings(settings), key, QCamTraceWideOut(value), TraceReserved<4>))       \
    X(QCam_GetParamMax, 19, 296, KEY, (const QCamSettings* settings, uint32_t key, uint32_t* value),               \
      (settings, key, value), (QCamTraceSettings(settings), key, TraceOut(value)))                                 \
    X(QCam_GetParamS32Max, 20, 296, KEY, (const QCamSettings* settings, uint32_t key, int32_t* value),             \
      (settings, key, value), (QCamTraceSettings(settings), key, TraceOut(value)))                                 \
    X(QCam_GetParam64Max, 21, 304, KEY, (const QCamSettings* settings, uint32_t key, uint64_t* value),             \
      (settings, key, value), (QCamTraceSettings(settings), key, QCamTraceWideOut(value), TraceReserved<4>))       \
    X(QCam_GetParamSparseTable, 22, kTraceSizeAny, KEY,                                                            \
      (const QCamSettings* settings, uint32_t key, uint32_t* table, int32_t* count), (settings, key, table, count), ()) \
    X(QCam_GetParamSparseTableS32, 23, kTraceSizeAny, KEY,                                                         \
      (const QCamSettings* settings, uint32_t key, int32_t* table, int32_t* count), (settings, key, table, count), ()) \
    X(QCam_GetParamSparseTable64, 24, kTraceSizeAny, KEY,                                                          \
      (const QCamSettings* settings, uint32_t key, uint64_t* table, int32_t* count), (settings, key, table, count), ()) \
    X(QCam_IsSparseTable, 25, 296, KEY, (const QCamSettings* settings, uint32_t key), (settings, key),             \
      (QCamTraceSettings(settings), key, TraceReserved<4>))                                                        \
    X(QCam_IsSparseTableS32, 26, 296, KEY, (const QCamSettings* settings, uint32_t key), (settings, key),          \
      (QCamTraceSettings(settings), key, TraceReserved<4>))                                                        \
    X(QCam_IsSparseTable64, 27, 296, KEY, (const QCamSettings* settings, uint32_t key), (settings, key),           \
      (QCamTraceSettings(settings), key, TraceReserved<4>))                                                        \
    X(QCam_IsRangeTable, 28, 296, KEY, (const QCamSettings* settings, uint32_t key), (settings, key),              \
      (QCamTraceSettings(settings), key, TraceReserved<4>))                                                        \
    X(QCam_IsRangeTableS32, 29, 296, KEY, (const QCamSettings* settings, uint32_t key), (settings, key),           \
      (QCamTraceSettings(settings), key, TraceReserved<4>))                                                        \
    X(QCam_IsRangeTable64, 30, 296, KEY, (const QCamSettings* settings, uint32_t key), (settings, key),            \
      (QCamTraceSettings(settings), key, TraceReserved<4>))                                                        \
    X(QCam_IsParamSupported, 31, 40, KEY, (qcam_handle handle, uint32_t key), (handle, key),                       \
      (QCamTraceWide(handle), key))                                                                                \
    X(QCam_IsParamS32Supported, 32, 40, KEY, (qcam_handle handle, uint32_t key), (handle, key),                    \
      (QCamTraceWide(handle), key))                                                                                \
    X(QCam_IsParam64Supported, 33, 40, KEY, (qcam_handle handle, uint32_t key), (handle, key),                     \
      (QCamTraceWide(handle), key))                                                                                \
    X(QCam_SetStreaming, 34, 40, STREAMING, (qcam_handle handle, uint32_t on), (handle, on),                       \
      (QCamTraceWide(handle), on))                                                                                 \
    X(QCam_Trigger, 35, 40, CHECKED, (qcam_handle handle), (handle), (QCamTraceWide(handle), TraceReserved<4>))    \
    X(QCam_Abort, 36, 40, CHECKED, (qcam_handle handle), (handle), (QCamTraceWide(handle), TraceReserved<4>))      \
    X(QCam_GrabFrame, 37, 120, CHECKED, (qcam_handle handle, QCamFrame* frame), (handle, frame),                   \
      (QCamTraceWide(handle), TraceAddress(frame), QCamTraceFrame(frame), TraceReserved<8>))                       \
    X(QCam_QueueFrame, 38, 144, USER,                                                                              \
      (qcam_handle handle, QCamFrame* frame, QCamAsyncCallback callback, uint32_t flags, void* userPointer,        \
       uint32_t userData),                                                                                         \
      (handle, frame, callback, flags, userPointer, userData),                                                     \
      (QCamTraceWide(handle), TraceAddress(frame), QCamTraceFrame(frame), QCamTraceWide(callback), flags,          \
       QCamTraceWide(userPointer), userData, TraceReserved<8>))                                                    \
    X(QCam_QueueSettings, 39, 320, CHECKED,                                                                        \
      (qcam_handle handle, QCamSettings* settings, QCamAsyncCallback callback, uint32_t flags, void* userPointer,  \
       uint32_t userData),                                                                                         \
      (handle, settings, callback, flags, userPointer, userData),                                                  \
      (QCamTraceWide(handle), QCamTraceSettings(settings), QCamTraceWide(callback), flags,                         \
       QCamTraceWide(userPointer), userData))                                                                      \
    X(QCam_Version, 40, 40, CHECKED, (uint16_t* major, uint16_t* minor), (major, minor),                           \
      (TraceOut(major), TraceOut(minor), TraceReserved<4>))                                                        \
    X(QCam_SetFrameBuffers, 41, 128, CHECKED, (qcam_handle handle, QCamFrame* frames, uint32_t count),             \
      (handle, frames, count), (QCamTraceWide(handle), TraceAddress(frames), QCamTraceFrame(frames), count,        \
                                TraceReserved<12>))                                                                 \
    X(QCam_GrabFrameNow, 42, 40, CHECKED, (qcam_handle handle, QCamFrame* frame), (handle, frame),                 \
      (QCamTraceWide(handle), TraceAddress(frame)))                                                                \
    X(QCam_GrabRawNow, 43, 40, CHECKED, (qcam_handle handle, QCamFrame* frame), (handle, frame),                   \
      (QCamTraceWide(handle), TraceAddress(frame)))                                                                \
    X(QCam_ProcessRaw, 44, 40, CHECKED, (QCamFrame* raw, QCamFrame* frame), (raw, frame),                          \
      (TraceAddress(raw), TraceAddress(frame), TraceReserved<4>))                                                  \
    X(QCam_AutoExpose, 45, 304, CHECKED,                                                                           \
      (qcam_handle handle, QCamSettings* settings, uint16_t left, uint16_t top, uint16_t width, uint16_t height),  \
      (handle, settings, left, top, width, height),                                                                \
      (QCamTraceWide(handle), QCamTraceSettings(settings), QCamTracePair(left, top), QCamTracePair(width, height))) \
    X(QCam_WhiteBalance, 46, 304, CHECKED,                                                                         \
      (qcam_handle handle, QCamSettings* settings, uint16_t left, uint16_t top, uint16_t width, uint16_t height),  \
      (handle, settings, left, top, width, height),                                                                \
      (QCamTraceWide(handle), QCamTraceSettings(settings), QCamTracePair(left, top), QCamTracePair(width, height)))
// clang-format on

#ifdef __cplusplus
extern "C" {
#endif

#define ZYRA_QCAM_DECLARE(name, call, size, policy, parameters, ...) \
    ZYRA_QCAM_API qcam_code ZYRA_QCAM_CALL name parameters;
ZYRA_QCAM_ENTRY_POINTS(ZYRA_QCAM_DECLARE)
#undef ZYRA_QCAM_DECLARE

#ifdef __cplusplus
}
static_assert(sizeof(QCamCameraListEntry) == QCAM_CAMERA_LIST_ENTRY_SIZE, "a list entry is 56 bytes");
static_assert(sizeof(QCamSettings) == QCAM_SETTINGS_SIZE, "a settings block is 260 bytes");
static_assert(sizeof(QCamFrame) == QCAM_FRAME_SIZE, "a frame record is 72 bytes");
#endif
