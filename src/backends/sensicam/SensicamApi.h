#pragma once
// The Sensicam board library as ZYRA uses it: the 24 entry points resolved by
// name, their argument types and the codes they answer. Both the Sensicam
// back-end and the simulated library include this header.
#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define ZYRA_SENSICAM_CALL __stdcall
#else
#define ZYRA_SENSICAM_CALL
#endif

#ifndef ZYRA_SENSICAM_API
#define ZYRA_SENSICAM_API
#endif

typedef int32_t sensicam_i32;

// Codes every entry point answers: 0 success, negative errors, positive warnings.
enum {
    SENSICAM_OK = 0,
    SENSICAM_NO_CAMERA = -1,
    SENSICAM_TIMEOUT = -2,
    SENSICAM_INVALID_PARAMETER = -3,
    SENSICAM_NO_BOARD = -4,
    SENSICAM_INVALID_MODE = -9,
    SENSICAM_BOARD_HELD = -11,
    SENSICAM_NO_FUNCTION = -13,
    SENSICAM_TOO_MANY_VALUES = -21,
    SENSICAM_BUFFER_ERROR = -23,
    SENSICAM_READOUT_RUNNING = -24,
    SENSICAM_PICTURE_BUFFER_EMPTY = 100,
};

// GET_IMAGE_STATUS: set while no image waits to be read.
enum { SENSICAM_IMAGE_STATUS_NONE_READY = 0x2 };
// GET_STATUS's first value: the cooler holds the set point.
enum { SENSICAM_STATUS_TEMPERATURE_LOCKED = 0x20 };
// RUN_COC: one image, or images until STOP_COC.
enum { SENSICAM_RUN_CONTINUOUS = 0, SENSICAM_RUN_SINGLE = 4 };
// SET_COC's table holds at most this many characters (the tracing wrapper's limit).
enum { SENSICAM_TABLE_LIMIT = 520, SENSICAM_ENTRY_POINT_COUNT = 24 };

// The entry points in resolve order (drivers/EntryPoints.h rows): the call
// number is that of the trace records. Every operation answers the
// library's code unchanged (RAW); SET_COC's record ends in its table text,
// and its tracing operation is the tracing wrapper's own (TABLE). GET_COCTIME answers the
// time from the start of an exposure to the image's end of readout in seconds,
// for the table programmed last.
// clang-format off
#define ZYRA_SENSICAM_ENTRY_POINTS(X)                                                                        \
    X(SET_BOARD, 1, 32, RAW, (sensicam_i32 board), (board), (board))                                         \
    X(GET_BOARD, 2, 32, RAW, (sensicam_i32* board), (board), (TraceOut(board)))                              \
    X(SET_INIT, 3, 32, RAW, (sensicam_i32 mode), (mode), (mode))                                             \
    X(SET_COC, 4, TraceSizeGrowing(584), TABLE,                                                                                \
      (sensicam_i32 mode, sensicam_i32 trigger, sensicam_i32 x1, sensicam_i32 x2, sensicam_i32 y1,            \
       sensicam_i32 y2, sensicam_i32 binX, sensicam_i32 binY, const char* table),                            \
      (mode, trigger, x1, x2, y1, y2, binX, binY, table), ())                                                \
    X(RUN_COC, 5, 32, RAW, (sensicam_i32 mode), (mode), (mode))                                              \
    X(STOP_COC, 6, 32, RAW, (sensicam_i32 mode), (mode), (mode))                                             \
    X(GET_STATUS, 7, 40, RAW, (sensicam_i32* state, sensicam_i32* electronics, sensicam_i32* ccd),           \
      (state, electronics, ccd), (TraceOut(state), TraceOut(electronics), TraceOut(ccd)))                    \
    X(GET_CAMERA_CCD, 8, 36, RAW, (sensicam_i32 board, sensicam_i32* ccdType), (board, ccdType),             \
      (board, TraceOut(ccdType)))                                                                            \
    X(GET_CAMERA_TYP, 9, 36, RAW, (sensicam_i32 board, sensicam_i32* cameraType), (board, cameraType),       \
      (board, TraceOut(cameraType)))                                                                         \
    X(GET_CAMERA_ID, 10, 36, RAW, (sensicam_i32 board, sensicam_i32* id), (board, id), (board, TraceOut(id))) \
    X(GET_IMAGE_SIZE, 11, 36, RAW, (sensicam_i32* width, sensicam_i32* height), (width, height),             \
      (TraceOut(width), TraceOut(height)))                                                                   \
    X(GET_CCD_SIZE, 12, 32, RAW, (sensicam_i32* pixels), (pixels), (TraceOut(pixels)))                       \
    X(GET_IMAGE_STATUS, 13, 32, RAW, (sensicam_i32* status), (status), (TraceOut(status)))                   \
    X(GET_COC_SETTING, 14, 324, RAW,                                                                         \
      (sensicam_i32* mode, sensicam_i32* trigger, sensicam_i32* x1, sensicam_i32* x2, sensicam_i32* y1,       \
       sensicam_i32* y2, sensicam_i32* binX, sensicam_i32* binY, char* table, sensicam_i32 length),           \
      (mode, trigger, x1, x2, y1, y2, binX, binY, table, length),                                             \
      (TraceOut(mode), TraceOut(trigger), TraceOut(x1), TraceOut(x2), TraceOut(y1), TraceOut(y2),             \
       TraceOut(binX), TraceOut(binY), table, length))                                                       \
    X(READ_IMAGE_12BIT, 15, 44, RAW, (sensicam_i32 mode, sensicam_i32 width, sensicam_i32 height,            \
      uint16_t* image), (mode, width, height, image), (mode, width, height, TraceAddress(image)))            \
    X(ALLOC_RECORDER, 16, 36, RAW, (sensicam_i32* images, sensicam_i32 megabytes), (images, megabytes),      \
      (TraceOut(images), megabytes))                                                                         \
    X(FREE_RECORDER, 17, 28, RAW, (void), (), ())                                                            \
    X(SET_BUFFER_SIZE, 18, 32, RAW, (sensicam_i32 bytes), (bytes), (bytes))                                  \
    X(GET_BUFFER_ADDR, 19, 36, RAW, (sensicam_i32 image, sensicam_i32* offset), (image, offset),             \
      (image, TraceOut(offset)))                                                                             \
    X(RUN_DMA, 20, 32, RAW, (sensicam_i32 image), (image), (image))                                          \
    X(STOP_DMA, 21, 28, RAW, (void), (), ())                                                                 \
    X(GET_DMA_STATUS, 22, 32, RAW, (sensicam_i32* status), (status), (TraceOut(status)))                     \
    X(DMA_DONE, 23, 32, RAW, (sensicam_i32* done), (done), (TraceOut(done)))                                 \
    X(GET_COCTIME, 24, 40, RAW, (float* seconds), (seconds), (TraceOut(seconds)))
// clang-format on

#ifdef __cplusplus
extern "C" {
#endif

#define ZYRA_SENSICAM_PROTOTYPE(name, call, size, policy, parameters, arguments, fields) \
    ZYRA_SENSICAM_API sensicam_i32 ZYRA_SENSICAM_CALL name parameters;
ZYRA_SENSICAM_ENTRY_POINTS(ZYRA_SENSICAM_PROTOTYPE)
#undef ZYRA_SENSICAM_PROTOTYPE

#ifdef __cplusplus
}
#endif
