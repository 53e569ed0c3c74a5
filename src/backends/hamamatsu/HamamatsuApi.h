#pragma once
// The DCAM-API library ("dcamapi.dll") as ZYRA uses it: the 25 entry points
// resolved by name, the parameter blocks of dcam_extended, the capability
// bits and the values passed. Both the Hamamatsu back-end and the simulated
// library include this header.
//
// Every entry point answers a boolean success (0: failed) except
// dcam_getlasterror, which answers the code of the last failure and writes
// its text. A camera handle is opaque and pointer-sized.
#include <stddef.h>
#include <stdint.h>

// The library is built with stdcall on 32-bit Windows, exporting bare names;
// elsewhere the platform's one convention applies.
#if defined(_WIN32) && !defined(_WIN64)
#define ZYRA_DCAM_CALL __stdcall
#else
#define ZYRA_DCAM_CALL
#endif

// A library that defines the entry points sets this to export them.
#ifndef ZYRA_DCAM_API
#define ZYRA_DCAM_API
#endif

typedef int32_t dcam_bool;
typedef struct DcamCamera* HDCAM;

// dcam_extended messages.
enum {
    DCAM_MESSAGE_SET = 0x201,
    DCAM_MESSAGE_GET = 0x202,
    // Set, then read back what the camera applied.
    DCAM_MESSAGE_SET_READ = 0x203,
};

// Parameter ids of the blocks.
enum : uint32_t {
    DCAM_ID_FEATURE_VALUE = 0xC00001E1,
    DCAM_ID_FEATURE_INQUIRY = 0x800001A1,
    DCAM_ID_SUBARRAY_INQUIRY = 0x800001A2,
    DCAM_ID_READOUT_TIME = 0x800001A3,
    DCAM_ID_SCAN_SPEED_INQUIRY = 0x800001A4,
    DCAM_ID_SUBARRAY = 0xC00001E2,
    DCAM_ID_SCAN_SPEED = 0xC00001E4,
};

// Feature ids.
enum {
    DCAM_FEATURE_GAIN = 2,
    DCAM_FEATURE_EXPOSURE_TIME = 14,
    // Three meanings, told apart by the flags: a value written with the
    // cooling flags switches cooling; one read with the header flags
    // DCAM_HEADER_TEMPERATURE is the sensor temperature; otherwise it is the
    // set point.
    DCAM_FEATURE_TEMPERATURE = 15,
    DCAM_FEATURE_SHUTTER = 16,
    DCAM_FEATURE_LIGHT_MODE = 17,
    DCAM_FEATURE_OFFSET = 18,
    DCAM_FEATURE_SENSITIVITY = 22,
};

// Header flags words of a feature value block.
enum {
    DCAM_HEADER_TEMPERATURE = 4,
    DCAM_HEADER_SHUTTER = 7,
};

// Feature flags words.
enum : uint32_t {
    DCAM_FEATURE_COOLING_ON = 0x01000000,
    DCAM_FEATURE_COOLING_OFF = 0x02000000,
    // The shutter words: open for each exposure, kept closed, kept open.
    DCAM_SHUTTER_EXPOSURE = 0x01000001,
    DCAM_SHUTTER_CLOSED = 0x01000002,
    DCAM_SHUTTER_OPEN = 0x02000000,
};

// Capability bits of dcam_getcapability, query kind DCAM_QUERY_CAPABILITY.
enum : uint32_t {
    DCAM_QUERY_CAPABILITY = 0,
    // Binning 2, 4, 8, 16 and 32: the bit's value is the factor.
    DCAM_CAPABILITY_BINNING_2 = 0x2,
    DCAM_CAPABILITY_BINNING_4 = 0x4,
    DCAM_CAPABILITY_BINNING_8 = 0x8,
    DCAM_CAPABILITY_BINNING_16 = 0x10,
    DCAM_CAPABILITY_BINNING_32 = 0x20,
    DCAM_CAPABILITY_TRIGGER_EDGE = 0x100,
    DCAM_CAPABILITY_TRIGGER_LEVEL = 0x200,
    DCAM_CAPABILITY_TRIGGER_EXTERNAL = 0x300,
    DCAM_CAPABILITY_POLARITY_NEGATIVE = 0x10000,
    DCAM_CAPABILITY_POLARITY_POSITIVE = 0x20000,
    DCAM_CAPABILITY_POLARITY = 0x30000,
    DCAM_CAPABILITY_SYNCHRONOUS_READOUT = 0x800000,
};

// dcam_settriggermode, dcam_settriggerpolarity, dcam_precapture, dcam_wait.
enum {
    DCAM_TRIGGER_INTERNAL = 1,
    DCAM_TRIGGER_EDGE = 2,
    DCAM_TRIGGER_LEVEL = 4,
    DCAM_TRIGGER_SYNCHRONOUS_READOUT = 1024,
    DCAM_POLARITY_NEGATIVE = 0,
    DCAM_POLARITY_POSITIVE = 1,
    DCAM_CAPTURE_SEQUENCE = 0,
    DCAM_CAPTURE_CONTINUOUS = 1,
    // dcam_wait's event: the sequence has been captured.
    DCAM_EVENT_CYCLE_END = 0x4,
};
enum : uint32_t { DCAM_WAIT_FOREVER = 0xFFFFFFFF };

// dcam_getmodelinfo's string id of the model name.
enum { DCAM_STRING_MODEL = 0x04000104 };

// The codes dcam_getlasterror answers, in increasing value: X(name, code).
#define ZYRA_DCAM_CODES(X)                   \
    X(DCAM_ERROR_NONE, 0)                    \
    X(DCAM_ERROR_BUSY, 0x80000101)           \
    X(DCAM_ERROR_NOT_READY, 0x80000102)      \
    X(DCAM_ERROR_NOT_BUSY, 0x80000103)       \
    X(DCAM_ERROR_TIMEOUT, 0x80000104)        \
    X(DCAM_ERROR_NO_MEMORY, 0x80000201)      \
    X(DCAM_ERROR_NO_CAMERA, 0x80000202)      \
    X(DCAM_ERROR_NOT_INITIALIZED, 0x80000203) \
    X(DCAM_ERROR_IN_USE, 0x80000204)         \
    X(DCAM_ERROR_NO_BUFFER, 0x80000205)      \
    X(DCAM_ERROR_DEVICE, 0x80000301)         \
    X(DCAM_ERROR_INVALID_HANDLE, 0x80000801) \
    X(DCAM_ERROR_INVALID_PARAMETER, 0x80000802) \
    X(DCAM_ERROR_INVALID_VALUE, 0x80000803)  \
    X(DCAM_ERROR_OUT_OF_RANGE, 0x80000804)   \
    X(DCAM_ERROR_UNKNOWN_MESSAGE, 0x80000805) \
    X(DCAM_ERROR_UNKNOWN_PARAMETER, 0x80000806) \
    X(DCAM_ERROR_UNKNOWN_STRING, 0x80000807) \
    X(DCAM_ERROR_NOT_SUPPORTED, 0x80000901)

#define ZYRA_DCAM_CODE(name, code) name = static_cast<int32_t>(code##u),
enum DcamErrorCode : int32_t { ZYRA_DCAM_CODES(ZYRA_DCAM_CODE) };
#undef ZYRA_DCAM_CODE

// ---------------------------------------------------------------- parameter blocks
// Each starts with the header; the caller zeroes the block, fills the header
// and the words it names, and passes the block's size.

typedef struct DcamParamHeader {
    int32_t size;
    uint32_t id;
    uint32_t flags;
    uint32_t filter;
} DcamParamHeader;

typedef struct DcamFeatureValue {
    DcamParamHeader header;
    int32_t feature;
    uint32_t featureFlags;
    float value;
} DcamFeatureValue;

typedef struct DcamFeatureInquiry {
    DcamParamHeader header;
    int32_t feature;
    // What the feature can do, as DCAM describes it.
    uint32_t capabilities;
    float minimum;
    float maximum;
    float step;
    float defaultValue;
    char units[16];
} DcamFeatureInquiry;

// Pixels at the binning given.
typedef struct DcamSubarrayInquiry {
    DcamParamHeader header;
    int32_t binning;
    int32_t horizontalMaximum;
    int32_t verticalMaximum;
    int32_t horizontalPositionUnit;
    int32_t verticalPositionUnit;
    int32_t horizontalSizeUnit;
    int32_t verticalSizeUnit;
} DcamSubarrayInquiry;

// Binned pixels.
typedef struct DcamSubarray {
    DcamParamHeader header;
    int32_t horizontalPosition;
    int32_t verticalPosition;
    int32_t width;
    int32_t height;
} DcamSubarray;

typedef struct DcamScanSpeedInquiry {
    DcamParamHeader header;
    int32_t maximum;
    int32_t reserved;
} DcamScanSpeedInquiry;

typedef struct DcamScanSpeed {
    DcamParamHeader header;
    int32_t speed;
    int32_t reserved;
} DcamScanSpeed;

typedef struct DcamReadoutTime {
    DcamParamHeader header;
    double seconds;
} DcamReadoutTime;

// The entry points in the order the wrapper resolves them (drivers/EntryPoints.h):
// X(name, call number, trace record size, policy, (parameters), (arguments), (trace fields)).
// Every operation hands its result back unchanged (RAW); the camera asks
// dcam_getlasterror why a call failed. Handles and addresses are traced in
// 64 bits.
// clang-format off
#define ZYRA_HAMAMATSU_ENTRY_POINTS(X)                                                                      \
    X(dcam_init, 1, 48, RAW, (void* instance, int32_t* count, void* reserved), (instance, count, reserved), \
      (TraceOut(count), TraceWide(instance), TraceWide(reserved)))                                          \
    X(dcam_uninit, 2, 48, RAW, (void* instance, void* reserved), (instance, reserved),                     \
      (TraceWide(instance), TraceWide(reserved)))                                                           \
    X(dcam_extended, 6, TraceSizeGrowing(56), RAW, (HDCAM camera, uint32_t message, void* block, int32_t size), \
      (camera, message, block, size),                                                                       \
      (TraceWide(camera), TraceWide(block), message, TraceBlock(block, size)))                              \
    X(dcam_getmodelinfo, 3, 48, RAW, (int32_t index, int32_t stringId, char* text, int32_t size),          \
      (index, stringId, text, size), (size, TraceWide(text), index, stringId))                              \
    X(dcam_getlasterror, 4, 48, RAW, (HDCAM camera, char* text, int32_t size), (camera, text, size),       \
      (size, TraceWide(camera), TraceWide(text)))                                                           \
    X(dcam_open, 5, 48, RAW, (HDCAM* camera, int32_t index, void* reserved), (camera, index, reserved),    \
      (index, TraceWide(reserved), TraceWideOut(camera)))                                                   \
    X(dcam_close, 9, 40, RAW, (HDCAM camera), (camera), (TraceWide(camera)))                               \
    X(dcam_getcapability, 7, 48, RAW, (HDCAM camera, uint32_t* capability, uint32_t kind),                 \
      (camera, capability, kind), (TraceWide(camera), TraceOut(capability), kind))                          \
    X(dcam_attachbuffer, 8, 48, RAW, (HDCAM camera, void** frames, int32_t size), (camera, frames, size),  \
      (size, TraceWide(frames != nullptr ? frames[0] : nullptr), TraceWide(camera)))                        \
    X(dcam_releasebuffer, 10, 40, RAW, (HDCAM camera), (camera), (TraceWide(camera)))                      \
    X(dcam_getdataframebytes, 11, 40, RAW, (HDCAM camera, int32_t* bytes), (camera, bytes),                \
      (TraceOut(bytes), TraceWide(camera)))                                                                 \
    X(dcam_precapture, 12, 40, RAW, (HDCAM camera, int32_t mode), (camera, mode), (mode, TraceWide(camera))) \
    X(dcam_freeframe, 13, 40, RAW, (HDCAM camera), (camera), (TraceWide(camera)))                          \
    X(dcam_capture, 14, 40, RAW, (HDCAM camera), (camera), (TraceWide(camera)))                            \
    X(dcam_idle, 15, 40, RAW, (HDCAM camera), (camera), (TraceWide(camera)))                               \
    X(dcam_wait, 16, 56, RAW, (HDCAM camera, int32_t* events, uint32_t timeout, void* event),              \
      (camera, events, timeout, event), (TraceWide(camera), TraceWide(event), TraceOut(events), timeout))   \
    X(dcam_gettransferinfo, 17, 48, RAW, (HDCAM camera, int32_t* newest, int32_t* count),                  \
      (camera, newest, count), (TraceWide(camera), TraceOut(newest), TraceOut(count)))                      \
    X(dcam_setbinning, 18, 40, RAW, (HDCAM camera, int32_t binning), (camera, binning),                    \
      (binning, TraceWide(camera)))                                                                         \
    X(dcam_gettriggermode, 19, 40, RAW, (HDCAM camera, int32_t* mode), (camera, mode),                     \
      (TraceOut(mode), TraceWide(camera)))                                                                  \
    X(dcam_gettriggerpolarity, 20, 40, RAW, (HDCAM camera, int32_t* polarity), (camera, polarity),         \
      (TraceOut(polarity), TraceWide(camera)))                                                              \
    X(dcam_settriggermode, 21, 40, RAW, (HDCAM camera, int32_t mode), (camera, mode),                      \
      (mode, TraceWide(camera)))                                                                            \
    X(dcam_settriggerpolarity, 22, 40, RAW, (HDCAM camera, int32_t polarity), (camera, polarity),          \
      (polarity, TraceWide(camera)))                                                                        \
    X(dcam_setexposuretime, 23, 48, RAW, (HDCAM camera, double seconds), (camera, seconds),                \
      (TraceWide(camera), seconds))                                                                         \
    X(dcam_getdatarange, 24, 48, RAW, (HDCAM camera, int32_t* maximum, int32_t* bits),                     \
      (camera, maximum, bits), (TraceWide(camera), TraceOut(maximum), TraceOut(bits)))                      \
    X(dcam_getexposuretime, 25, 48, RAW, (HDCAM camera, double* seconds), (camera, seconds),               \
      (TraceWide(camera), TraceOut(seconds)))
// clang-format on

enum { DCAM_ENTRY_POINT_COUNT = 25 };

#ifdef __cplusplus
extern "C" {
#endif

// One prototype per entry point: a boolean success, but dcam_getlasterror's code.
#define ZYRA_DCAM_CODE_RESULT_dcam_getlasterror
#define ZYRA_DCAM_RESULT(...) ZYRA_DCAM_RESULT_SECOND(__VA_OPT__(, ) dcam_bool, int32_t, ~)
#define ZYRA_DCAM_RESULT_SECOND(first, second, ...) second
#define ZYRA_DCAM_DECLARE(name, call, size, policy, parameters, ...) \
    ZYRA_DCAM_API ZYRA_DCAM_RESULT(ZYRA_DCAM_CODE_RESULT_##name) ZYRA_DCAM_CALL name parameters;
ZYRA_HAMAMATSU_ENTRY_POINTS(ZYRA_DCAM_DECLARE)

#ifdef __cplusplus
}

// The blocks as DCAM reads them: sizes and the offsets of every word named.
static_assert(sizeof(DcamParamHeader) == 16);
static_assert(sizeof(DcamFeatureValue) == 28 && offsetof(DcamFeatureValue, feature) == 16 &&
              offsetof(DcamFeatureValue, featureFlags) == 20 && offsetof(DcamFeatureValue, value) == 24);
static_assert(sizeof(DcamFeatureInquiry) == 56 && offsetof(DcamFeatureInquiry, feature) == 16 &&
              offsetof(DcamFeatureInquiry, minimum) == 24 && offsetof(DcamFeatureInquiry, maximum) == 28 &&
              offsetof(DcamFeatureInquiry, step) == 32);
static_assert(sizeof(DcamSubarrayInquiry) == 44 && offsetof(DcamSubarrayInquiry, binning) == 16 &&
              offsetof(DcamSubarrayInquiry, horizontalMaximum) == 20 &&
              offsetof(DcamSubarrayInquiry, verticalMaximum) == 24 &&
              offsetof(DcamSubarrayInquiry, horizontalPositionUnit) == 28 &&
              offsetof(DcamSubarrayInquiry, verticalPositionUnit) == 32 &&
              offsetof(DcamSubarrayInquiry, horizontalSizeUnit) == 36 &&
              offsetof(DcamSubarrayInquiry, verticalSizeUnit) == 40);
static_assert(sizeof(DcamSubarray) == 32 && offsetof(DcamSubarray, horizontalPosition) == 16 &&
              offsetof(DcamSubarray, verticalPosition) == 20 && offsetof(DcamSubarray, width) == 24 &&
              offsetof(DcamSubarray, height) == 28);
static_assert(sizeof(DcamScanSpeedInquiry) == 24 && offsetof(DcamScanSpeedInquiry, maximum) == 16);
static_assert(sizeof(DcamScanSpeed) == 24 && offsetof(DcamScanSpeed, speed) == 16);
static_assert(sizeof(DcamReadoutTime) == 24 && offsetof(DcamReadoutTime, seconds) == 16);
#endif
