/*
 * Describes the DVC camera library once, as lists and fixed layouts that the including code
 * expands or relies on. The error list becomes the enumeration here and the message texts in
 * DriverDVC.cpp, and the entry point list becomes the C prototypes below, its policy word choosing
 * each answer type. A caller fills a DvcCameraList, opens a camera by number and passes the handle
 * to the later calls. Frames come back the other way, as a DvcFrameRecord given to the registered
 * callback. The structures must match the library byte for byte, which the assertions at the end
 * check for C++ code.
 */
#pragma once
// The DVC camera library ("dvcAPI.dll") as ZYRA uses it: the entry points
// resolved by name, the camera list, the frame record the library hands its
// frame callback, and the error codes dvcGetLastErr answers. Both the DVC
// back-end and the simulated library include this header.
//
// Most entry points answer a success flag (0: failed, dvcGetLastErr tells
// why); dvcOpenCamera answers the camera handle (-1 when it fails); the
// getters answer their value.
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
// On 32-bit Windows the called function removes its arguments from the stack under this
// convention, so a prototype or callback declared without it would leave the stack unbalanced
// after the call. 64-bit Windows has a single ordinary convention, so the macro is empty there.
#define ZYRA_DVC_CALL __stdcall
#else
#define ZYRA_DVC_CALL
#endif

#ifndef ZYRA_DVC_API
#define ZYRA_DVC_API
#endif

// A fixed 32-bit width keeps argument sizes the same on every platform, which matters because the
// functions are resolved by name and no linker or loader compares their signatures.
typedef int32_t dvc_i32;
// A number and not a pointer, so it stays 32 bits wide in a 64-bit process. Only -1 marks a failed
// open, so 0 must not be treated as an invalid handle.
typedef int32_t dvc_handle;

// The codes of dvcGetLastErr: X(name, code), in increasing value.
#define ZYRA_DVC_CODES(X)    \
    X(DVC_ERR_NONE, 0)       \
    X(DVC_ERR_HANDLE, 1)     \
    X(DVC_ERR_NULL_PARAM, 2) \
    X(DVC_ERR_BUFFER_SIZE, 3) \
    X(DVC_ERR_EXCEPTION, 4)  \
    X(DVC_ERR_IOCTL_READ, 5) \
    X(DVC_ERR_ILLEGAL_PARAM, 6) \
    X(DVC_ERR_ALLOCATION, 7) \
    X(DVC_ERR_CREATE_FILE, 8) \
    X(DVC_ERR_WRITE_FILE, 9) \
    X(DVC_ERR_READ_FILE, 10) \
    X(DVC_ERR_ILLEGAL_SIZE, 11) \
    X(DVC_ERR_TIMEOUT, 12)   \
    X(DVC_ERR_SERIAL, 13)    \
    X(DVC_ERR_MODE, 14)      \
    X(DVC_ERR_BINNING, 15)   \
    X(DVC_ERR_SCANRATE, 16)  \
    X(DVC_ERR_EVENT, 17)     \
    X(DVC_ERR_THREAD, 18)    \
    X(DVC_ERR_START_STREAM, 19) \
    X(DVC_ERR_MODULE, 20)    \
    X(DVC_ERR_SUPPORTED, 21) \
    X(DVC_ERR_RESOURCE, 22)  \
    X(DVC_ERR_EPIX, 23)      \
    X(DVC_ERR_1394, 24)      \
    X(DVC_ERR_EDT, 25)       \
    X(DVC_ERR_FILTER, 26)    \
    X(DVC_ERR_INTENSIFIER, 27) \
    X(DVC_ERR_ROI, 28)       \
    X(DVC_ERR_TEMP, 29)

// Turns a row such as X(DVC_ERR_TIMEOUT, 12) into the enumerator DVC_ERR_TIMEOUT = 12. The macro
// is undefined right after use so that the list can be expanded again with another one.
#define ZYRA_DVC_CODE(name, code) name = code,
// The codes must run from 0 without gaps: DriverDVC.cpp builds an array of texts from the same
// list and uses the code as its index. A new code belongs at the end of the list, and the count
// check there has to follow it.
enum DvcErrorCode { ZYRA_DVC_CODES(ZYRA_DVC_CODE) };
#undef ZYRA_DVC_CODE

enum {
    // The number of rows in ZYRA_DVC_ENTRY_POINTS, which is not the highest call number. The
    // numbers go up to 58 but 56 is not used, which leaves 57. The rows are not sorted by number
    // either: dvcGetIntensifierGain, number 50, stands before 48 and 49, so a call number can't
    // serve as an index into the rows.
    DVC_ENTRY_POINT_COUNT = 57,
    // The capacity of the record array in DvcCameraList. Code that walks the list must stop here
    // even if the count says more.
    DVC_CAMERA_MAXIMUM = 64,
    // The distance from one record to the next: 12 bytes of integers and 260 bytes of name. Camera
    // 2 of the list therefore starts at byte 4 + 2 * 272 = 548.
    DVC_CAMERA_RECORD_SIZE = 272,
    // The camera's zero-terminated name within its record.
    DVC_CAMERA_NAME_OFFSET = 12,
    // The width of the whole field. A name may fill it to the last byte without a zero, so a
    // reader has to bound its search by this size, as DriverDVC::NameAt does.
    DVC_CAMERA_NAME_SIZE = 260,
};

// Parameter identifiers of dvcGetParmRange.
enum { DVC_PARM_SCAN_RATE = 3, DVC_PARM_INTENSIFIER_MODE = 6, DVC_PARM_INTENSIFIER_GAIN = 7 };

// Start modes of dvcStartSequenceEx: internal timing, one external trigger
// starts the run, one external trigger per frame.
enum { DVC_START_INTERNAL = 0, DVC_START_EXTERNAL_START = 1, DVC_START_EXTERNAL_FRAME = 2 };

// Three 4-byte integers followed by characters leave no room for padding, so the layout is the
// same in 32-bit and 64-bit builds. Adding, widening or moving a member breaks the library's view
// of every record after the first.
typedef struct DvcCameraRecord {
    int32_t serial;
    int32_t interfaceType;
    int32_t unit;
    // Bytes in a narrow encoding, converted to wide text before they are shown. The field starts
    // at byte 12 and ends the record at byte 272.
    char name[DVC_CAMERA_NAME_SIZE];
} DvcCameraRecord;

// What dvcGetListOfCameras fills.
typedef struct DvcCameraList {
    // Written by the library, so it is input to check and not a bound to rely on: DriverDVC clamps
    // it to 0 through 64 before it is used to index the records.
    int32_t count;
    // Always the full 64 records, however few cameras are connected. dvcGetListOfCameras receives
    // only a pointer and no size, so the caller has to provide the complete structure of 4 + 64 *
    // 272 = 17412 bytes.
    DvcCameraRecord cameras[DVC_CAMERA_MAXIMUM];
} DvcCameraList;

// One rectangle of dvcSetRoi; right and bottom are exclusive.
typedef struct DvcRect {
    // Because the far edges are exclusive, a width is right - left with nothing added: left 100
    // and right 740 select 640 columns, 100 through 739.
    int32_t left, top, right, bottom;
} DvcRect;

// The record the library hands the frame callback, once per frame, on its
// own thread. The pixels stay valid until the callback returns.
typedef struct DvcFrameRecord {
    // At offset 0 in both layouts; the members after it move with the pointer size.
    int32_t recordSize;
    // The first pointer shifts the rest of the record. In a 32-bit build it sits at offset 4 and
    // xDim at 8; in a 64-bit build 4 bytes of padding put it at 8 and xDim at 16. Code that needs
    // the image after the callback has returned must copy it.
    const void* pixels;
    int32_t xDim;
    int32_t yDim;
    int32_t bytesPerPixel;
    // Holds the place at offset 20 in the 32-bit layout, so the 8-byte stamp that follows starts
    // at 24. It must stay even though nothing here gives it a meaning.
    int32_t reserved1;
    uint64_t stamp;  // microseconds of the library's clock when the frame was read out
    void* context;   // what dvcSetCallback was given
    // Besides carrying its value, this member takes offset 36 in the 32-bit layout and so places
    // the first double at 40, a multiple of 8.
    int32_t imageBytes;
    double exposeMsec;
    double readMsec;
    int32_t binX;
    int32_t binY;
    int32_t streamIndex;
    // The last member, at offset 68 in the 32-bit layout. Since it starts at 1, code that wants a
    // zero-based frame index has to subtract one.
    int32_t frameNumber;  // within the run, 1 first
} DvcFrameRecord;

// A plain function pointer can't carry an object, so a receiver finds its own state through
// record->context. The function assigned here must be declared with ZYRA_DVC_CALL, or a 32-bit
// build would call it with the wrong convention. As it runs on the library's thread, state it
// shares with other threads needs synchronization.
typedef void(ZYRA_DVC_CALL* DvcFrameCallback)(const DvcFrameRecord* record);

// The entry points in the order the wrapper resolves them (drivers/EntryPoints.h):
// X(name, call number, trace record size, policy, (parameters), (arguments), (trace fields)).
// Policies: REPORTED (a 0 answer becomes the status text), PLAIN (the answer
// as it is), VALUE and REAL (a getter that answers its value: an integer or
// a double; the trace record's result word is then 1), OPENED (the handle,
// -1 reported). In the fields, `value` is the answer of the call, read after it.
// clang-format off
#define ZYRA_DVC_ENTRY_POINTS(X)                                                                              \
    X(dvcGetListOfCameras, 1, 17440, REPORTED, (DvcCameraList* list), (list), (DvcTraceCameraList{list}))     \
    X(dvcOpenCamera, 2, 40, OPENED, (dvc_i32 number), (number), (DvcTraceHigh{&value}, number, ::zyra::TraceReserved<4>)) \
    X(dvcCloseCamera, 3, 40, PLAIN, (dvc_handle handle), (handle), (DvcTraceHandle{handle}))                  \
    X(dvcResetCamera, 4, 40, REPORTED, (dvc_handle handle), (handle), (DvcTraceHandle{handle}))               \
    X(dvcGetCameraType, 5, 40, VALUE, (dvc_handle handle), (handle), (::zyra::TraceOut(&value), DvcTraceHandle{handle})) \
    X(dvcGetParmRange, 6, 56, REPORTED,                                                                       \
      (dvc_handle handle, dvc_i32 parameter, dvc_i32* minimum, dvc_i32* maximum, dvc_i32* interval, dvc_i32* current), \
      (handle, parameter, minimum, maximum, interval, current),                                               \
      (parameter, DvcTraceHandle{handle}, ::zyra::TraceOut(minimum), ::zyra::TraceOut(maximum),               \
       ::zyra::TraceOut(interval), ::zyra::TraceOut(current)))                                                \
    X(dvcGetFrameCount, 7, 40, VALUE, (dvc_handle handle), (handle), (::zyra::TraceOut(&value), DvcTraceHandle{handle})) \
    X(dvcGetFrameRate, 8, 48, REAL, (dvc_handle handle), (handle), (::zyra::TraceOut(&value), DvcTraceHandle{handle})) \
    X(dvcGetTimeToReadImage, 9, 48, REAL, (dvc_handle handle), (handle), (::zyra::TraceOut(&value), DvcTraceHandle{handle})) \
    X(dvcGetExposeMsec, 10, 48, REAL, (dvc_handle handle), (handle), (::zyra::TraceOut(&value), DvcTraceHandle{handle})) \
    X(dvcHasFilterWheel, 11, 40, REPORTED, (dvc_handle handle), (handle), (DvcTraceHandle{handle}))           \
    X(dvcSetFilterWheelPosition, 12, 48, REPORTED, (dvc_handle handle, dvc_i32 position, dvc_i32 wait),       \
      (handle, position, wait), (DvcTraceHandle{handle}, position, wait))                                     \
    X(dvcHasIntensifier, 13, 40, REPORTED, (dvc_handle handle), (handle), (DvcTraceHandle{handle}))           \
    X(dvcGetCCDWidth, 14, 40, VALUE, (dvc_handle handle), (handle), (::zyra::TraceOut(&value), DvcTraceHandle{handle})) \
    X(dvcGetCCDHeight, 15, 40, VALUE, (dvc_handle handle), (handle), (::zyra::TraceOut(&value), DvcTraceHandle{handle})) \
    X(dvcCanRoi, 16, 40, REPORTED, (dvc_handle handle), (handle), (DvcTraceHandle{handle}))                   \
    X(dvcGetLastErr, 17, 32, VALUE, (void), (), (::zyra::TraceOut(&value)))                                   \
    X(dvcGetNBits, 18, 40, VALUE, (dvc_handle handle), (handle), (::zyra::TraceOut(&value), DvcTraceHandle{handle})) \
    X(dvcSetCallback, 19, 56, REPORTED, (dvc_handle handle, DvcFrameCallback callback, void* context),        \
      (handle, callback, context),                                                                            \
      (DvcTraceHandle{handle}, DvcTraceAddress{context}, DvcTraceAddress{reinterpret_cast<const void*>(callback)})) \
    X(dvcSetHVBin, 20, 48, REPORTED, (dvc_handle handle, dvc_i32 horizontal, dvc_i32 vertical),              \
      (handle, horizontal, vertical), (DvcTraceHandle{handle}, horizontal, vertical))                         \
    X(dvcSetRoi, 21, 56, REPORTED, (dvc_handle handle, dvc_i32 count, const DvcRect* rectangles),             \
      (handle, count, rectangles), (count, DvcTraceHandle{handle}, DvcTraceRect{rectangles}))                 \
    X(dvcGetXDim, 22, 40, VALUE, (dvc_handle handle), (handle), (::zyra::TraceOut(&value), DvcTraceHandle{handle})) \
    X(dvcGetYDim, 23, 40, VALUE, (dvc_handle handle), (handle), (::zyra::TraceOut(&value), DvcTraceHandle{handle})) \
    X(dvcSetExposeMsec, 24, 56, REAL, (dvc_handle handle, double milliseconds), (handle, milliseconds),       \
      (DvcTraceHandle{handle}, milliseconds, ::zyra::TraceOut(&value)))                                       \
    X(dvcSetGain, 25, 40, REPORTED, (dvc_handle handle, dvc_i32 gain), (handle, gain), (gain, DvcTraceHandle{handle})) \
    X(dvcSetOffset, 26, 40, REPORTED, (dvc_handle handle, dvc_i32 offset), (handle, offset), (offset, DvcTraceHandle{handle})) \
    X(dvcSetScanRate, 27, 40, REPORTED, (dvc_handle handle, dvc_i32 rate), (handle, rate), (rate, DvcTraceHandle{handle})) \
    X(dvcSetIntensifierGain, 28, 40, REPORTED, (dvc_handle handle, dvc_i32 gain), (handle, gain),             \
      (gain, DvcTraceHandle{handle}))                                                                         \
    X(dvcStartSequenceEx, 29, 48, REPORTED, (dvc_handle handle, dvc_i32 frames, dvc_i32 mode),                \
      (handle, frames, mode), (DvcTraceHandle{handle}, frames, mode))                                         \
    X(dvcGetDriverBuffers, 30, 48, REPORTED, (dvc_handle handle, dvc_i32* first, dvc_i32* second),            \
      (handle, first, second), (DvcTraceHandle{handle}, ::zyra::TraceOut(first), ::zyra::TraceOut(second)))   \
    X(dvcStopSequence, 31, 40, REPORTED, (dvc_handle handle), (handle), (DvcTraceHandle{handle}))             \
    X(dvcGetImageBytes, 32, 40, VALUE, (dvc_handle handle), (handle), (::zyra::TraceOut(&value), DvcTraceHandle{handle})) \
    X(dvcGetStreamCount, 33, 40, VALUE, (dvc_handle handle), (handle), (::zyra::TraceOut(&value), DvcTraceHandle{handle})) \
    X(dvcReadDriverBuffer, 34, 64, REPORTED,                                                                  \
      (dvc_handle handle, dvc_i32 index, void* buffer, dvc_i32 bytes, dvc_i32 timeoutMs, dvc_i32 flags, dvc_i32* frame), \
      (handle, index, buffer, bytes, timeoutMs, flags, frame),                                                \
      (index, DvcTraceHandle{handle}, DvcTraceAddress{buffer}, bytes, timeoutMs, flags, ::zyra::TraceOut(frame))) \
    X(dvcReadImage, 35, 64, REPORTED,                                                                         \
      (dvc_handle handle, void* buffer, dvc_i32 bytes, dvc_i32 timeoutMs, dvc_i32 flags, dvc_i32* frame),     \
      (handle, buffer, bytes, timeoutMs, flags, frame),                                                       \
      (DvcTraceHandle{handle}, DvcTraceAddress{buffer}, bytes, timeoutMs, flags, ::zyra::TraceOut(frame)))    \
    X(dvcGetExposeMax, 36, 56, REPORTED,                                                                      \
      (dvc_handle handle, dvc_i32 scanRate, dvc_i32 binX, dvc_i32 binY, double* milliseconds),                \
      (handle, scanRate, binX, binY, milliseconds),                                                           \
      (scanRate, DvcTraceHandle{handle}, ::zyra::TraceOut(milliseconds), binX, binY))                         \
    X(dvcGetLineFrameTime, 37, 56, REPORTED, (dvc_handle handle, double* lineMsec, double* frameMsec),        \
      (handle, lineMsec, frameMsec), (DvcTraceHandle{handle}, ::zyra::TraceOut(lineMsec), ::zyra::TraceOut(frameMsec))) \
    X(dvcSetGaindB, 38, 48, REPORTED, (dvc_handle handle, double gain), (handle, gain), (DvcTraceHandle{handle}, gain)) \
    X(dvcGetGaindB, 39, 48, REPORTED, (dvc_handle handle, double* gain), (handle, gain),                      \
      (DvcTraceHandle{handle}, ::zyra::TraceOut(gain)))                                                       \
    X(dvcGetGaindBRange, 40, 64, REPORTED, (dvc_handle handle, double* minimum, double* maximum, double* interval), \
      (handle, minimum, maximum, interval),                                                                   \
      (DvcTraceHandle{handle}, ::zyra::TraceOut(minimum), ::zyra::TraceOut(maximum), ::zyra::TraceOut(interval))) \
    X(dvcSetOffsetFS, 41, 48, REPORTED, (dvc_handle handle, double offset), (handle, offset), (DvcTraceHandle{handle}, offset)) \
    X(dvcGetOffsetFS, 42, 48, REPORTED, (dvc_handle handle, double* offset), (handle, offset),                \
      (DvcTraceHandle{handle}, ::zyra::TraceOut(offset)))                                                     \
    X(dvcGetOffsetFSRange, 43, 64, REPORTED, (dvc_handle handle, double* minimum, double* maximum, double* interval), \
      (handle, minimum, maximum, interval),                                                                   \
      (DvcTraceHandle{handle}, ::zyra::TraceOut(minimum), ::zyra::TraceOut(maximum), ::zyra::TraceOut(interval))) \
    X(dvcSetPreAmp, 44, 48, REPORTED, (dvc_handle handle, dvc_i32 disable, dvc_i32 milliseconds),             \
      (handle, disable, milliseconds), (DvcTraceHandle{handle}, disable, milliseconds))                       \
    X(dvcGetPreAmp, 45, 48, REPORTED, (dvc_handle handle, dvc_i32* disable, dvc_i32* milliseconds),           \
      (handle, disable, milliseconds), (DvcTraceHandle{handle}, ::zyra::TraceOut(disable), ::zyra::TraceOut(milliseconds))) \
    X(dvcSetIntensifierMode, 46, 40, REPORTED, (dvc_handle handle, dvc_i32 mode), (handle, mode), (mode, DvcTraceHandle{handle})) \
    X(dvcGetIntensifierMode, 47, 40, REPORTED, (dvc_handle handle, dvc_i32* mode), (handle, mode),            \
      (::zyra::TraceOut(mode), DvcTraceHandle{handle}))                                                       \
    X(dvcGetIntensifierGain, 50, 40, REPORTED, (dvc_handle handle, dvc_i32* gain), (handle, gain),            \
      (::zyra::TraceOut(gain), DvcTraceHandle{handle}))                                                       \
    X(dvcSetIntensifierDelay, 48, 40, REPORTED, (dvc_handle handle, dvc_i32 delay), (handle, delay), (delay, DvcTraceHandle{handle})) \
    X(dvcGetIntensifierDelay, 49, 40, REPORTED, (dvc_handle handle, dvc_i32* delay), (handle, delay),         \
      (::zyra::TraceOut(delay), DvcTraceHandle{handle}))                                                      \
    X(dvcSetIntensifierDuration, 51, 40, REPORTED, (dvc_handle handle, dvc_i32 duration), (handle, duration), \
      (duration, DvcTraceHandle{handle}))                                                                     \
    X(dvcGetIntensifierDuration, 52, 40, REPORTED, (dvc_handle handle, dvc_i32* duration), (handle, duration), \
      (::zyra::TraceOut(duration), DvcTraceHandle{handle}))                                                   \
    X(dvcSetStrobe, 53, 40, REPORTED, (dvc_handle handle, dvc_i32 strobe), (handle, strobe), (strobe, DvcTraceHandle{handle})) \
    X(dvcGetStrobe, 54, 40, REPORTED, (dvc_handle handle, dvc_i32* strobe), (handle, strobe),                 \
      (::zyra::TraceOut(strobe), DvcTraceHandle{handle}))                                                     \
    X(dvcSetNonOverlappedExpose, 55, 40, REPORTED, (dvc_handle handle, dvc_i32 on), (handle, on), (on, DvcTraceHandle{handle})) \
    X(dvcGetExposeInterval, 57, 56, REPORTED,                                                                 \
      (dvc_handle handle, dvc_i32 scanRate, dvc_i32 binX, dvc_i32 binY, double* milliseconds),                \
      (handle, scanRate, binX, binY, milliseconds),                                                           \
      (scanRate, binX, binY, DvcTraceHandle{handle}, ::zyra::TraceOut(milliseconds)))                         \
    X(dvcGetScanRate, 58, 40, REPORTED, (dvc_handle handle, dvc_i32* rate), (handle, rate),                   \
      (::zyra::TraceOut(rate), DvcTraceHandle{handle}))
// clang-format on

// The answer type of each policy.
#define ZYRA_DVC_RESULT_REPORTED dvc_i32
// The same type as REPORTED; the two policies differ only in what happens to a 0. dvcCloseCamera
// is the one PLAIN row, so its 0 is handed on without becoming a status text.
#define ZYRA_DVC_RESULT_PLAIN dvc_i32
// A 0 from such a getter is an ordinary value and not a failure. dvcGetLastErr relies on this: it
// is called to explain a failed call, and treating its own 0 as another failure would ask for the
// error again.
#define ZYRA_DVC_RESULT_VALUE dvc_i32
// Kept apart from the integer answers because its failure value is -1 and not 0.
#define ZYRA_DVC_RESULT_OPENED dvc_handle
// The type must be exact, since a double is returned in a floating-point register and an integer
// is not; a wrong declaration would read an unrelated register. dvcSetExposeMsec uses this policy
// too: although it is a setter, it answers a double and no success flag.
#define ZYRA_DVC_RESULT_REAL double

#ifdef __cplusplus
extern "C" {
#endif

// Pastes the policy word onto ZYRA_DVC_RESULT_ to find the answer type. The dvcOpenCamera row,
// with policy OPENED, becomes "dvc_handle dvcOpenCamera(dvc_i32 number);" plus the export and
// calling convention macros. The trailing dots take in the arguments and trace fields and drop
// them, so the trace helpers named in the rows need not be declared here and C code can include
// the header as well.
#define ZYRA_DVC_DECLARE(name, call, size, policy, parameters, ...) \
    ZYRA_DVC_API ZYRA_DVC_RESULT_##policy ZYRA_DVC_CALL name parameters;
// Expands to one prototype per row, with C linkage so that C++ does not encode the parameter types
// in the names. A new row is declared automatically, but DVC_ENTRY_POINT_COUNT is a separate
// number and has to be raised by hand.
ZYRA_DVC_ENTRY_POINTS(ZYRA_DVC_DECLARE)
#undef ZYRA_DVC_DECLARE

#ifdef __cplusplus
}
// 3 * 4 + 260 = 272. A failure here means the compiler added padding or a member was changed, and
// every record after the first would be read from the wrong place.
static_assert(sizeof(DvcCameraRecord) == DVC_CAMERA_RECORD_SIZE, "a camera record is 272 bytes");
// Guards the order of the members, which the size check alone would miss if the name were moved to
// the front.
static_assert(offsetof(DvcCameraRecord, name) == DVC_CAMERA_NAME_OFFSET, "the name at offset 12");
// Proves that no padding separates the count from the first record: 4 + 64 * 272 = 17412 bytes.
static_assert(sizeof(DvcCameraList) == 4 + DVC_CAMERA_MAXIMUM * DVC_CAMERA_RECORD_SIZE, "a count and 64 records");
#if defined(_WIN32) && !defined(_WIN64)
// Checked only where pointers take 4 bytes, because the offsets differ in a 64-bit build. The
// chosen members lie on both sides of each pointer and of the 8-byte values, so a packing option
// or a changed member that moves the later part of the record stops the build.
static_assert(offsetof(DvcFrameRecord, pixels) == 4 && offsetof(DvcFrameRecord, xDim) == 8 &&
                  offsetof(DvcFrameRecord, yDim) == 12 && offsetof(DvcFrameRecord, stamp) == 24 &&
                  offsetof(DvcFrameRecord, context) == 32 && offsetof(DvcFrameRecord, frameNumber) == 68,
              "the frame record as the 32-bit library lays it out");
#endif
#endif
