/*
 * One table of entry points serves both sides of the library boundary. The wrapper expands its
 * rows into operations and pointer storage, and the tracing variant expands them again for its
 * records, while the prototypes at the end declare the same functions for code that implements or
 * names them. A row gives no result type, which stands only in the prototype, and its parameters
 * must agree with that prototype. The trace helpers in the rows are plain macro text until
 * expanded, so including this header does not require them.
 */
#pragma once
// The EDT PCI DV run-time library ("pdvlib.dll") as ZYRA uses it: the 52
// entry points resolved by name, their argument types and the records they
// take. Both the SciMeasure back-end and the simulated library include it.
//
// Return conventions: the handle calls answer a handle or null; calls that
// set something answer 0 on success and -1 on failure, after which edt_errno
// names the reason; the size queries answer their value; edt_done_count
// answers -1 on failure.
#include <stdint.h>

// The library is built with the C convention on every platform; its names
// are exported undecorated.
#if defined(_WIN32) && !defined(_WIN64)
#define ZYRA_EDT_CALL __cdecl
#else
#define ZYRA_EDT_CALL
#endif

#ifndef ZYRA_EDT_API
#define ZYRA_EDT_API
#endif

// One opened grabber unit; the library's own.
typedef struct EdtDevice EdtDevice;

// Both record sizes must stay multiples of four, because the pdv_readcfg row divides them by four
// to trace them as words: 3796 bytes make 949 words and 16 make 4.
enum {
    EDT_CONFIGURATION_SIZE = 3796,
    EDT_BOARD_INFORMATION_SIZE = 16,
    // This must equal the number of rows in the table. It is not the highest call number: the rows
    // use 1 to 49 and 52 to 54, which makes 52. The board identifier below has the same value but
    // is unrelated.
    EDT_ENTRY_POINT_COUNT = 52,
    // edt_device_id of the board that takes its sensor values in the record.
    EDT_BOARD_ID_DV_C_LINK = 52,
};

// The camera configuration record pdv_initcam takes: filled by the caller
// at fixed offsets (the camera back-end names them), zero elsewhere.
typedef struct EdtConfiguration {
    // A byte array has no padding and needs no alignment, so fields are placed by the EDT_CFG_
    // offsets rather than by members.
    unsigned char bytes[EDT_CONFIGURATION_SIZE];
} EdtConfiguration;

// Filled by pdv_initcam; the caller reads nothing from it.
typedef struct EdtBoardInformation {
    int32_t words[EDT_BOARD_INFORMATION_SIZE / 4];
} EdtBoardInformation;

// Byte offsets of the configuration record the library reads.
enum {
    // Each offset counts bytes from the start of the record and so indexes its array directly. The
    // largest, 3328, leaves 468 bytes before the end.
    EDT_CFG_WIDTH = 0,
    EDT_CFG_HEIGHT = 4,
    EDT_CFG_DEPTH = 8,
    EDT_CFG_EXTENDED_DEPTH = 16,
    EDT_CFG_PACKED = 172,
    // Text placed here has 128 bytes, its terminator included, before it runs into the bit file at
    // 594.
    EDT_CFG_CAMERA_NAME = 466,
    // The file name at 850 leaves 256 bytes for this text.
    EDT_CFG_BIT_FILE = 594,
    EDT_CFG_FILE_NAME = 850,
    EDT_CFG_SERIAL_BAUD = 3092,
    EDT_CFG_CAMERA_CLASS = 3328,
};

// The entry points in the order the wrapper resolves them (drivers/EntryPoints.h):
// X(name, call number, trace record size, policy, (parameters), (arguments), (trace fields)).
// Every operation answers the library's result unchanged (RAW); the two the
// wrapper resolves without using are not traced.
// clang-format off
#define ZYRA_EDT_ENTRY_POINTS(X)                                                                              \
    X(pdv_open, 1, 296, RAW, (const char* device, int unit), (device, unit), (device, unit, TraceReserved<4>)) \
    X(pdv_close, 2, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))                 \
    X(pdv_start_image, 3, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))           \
    X(pdv_start_images, 4, 40, RAW, (EdtDevice* pdv, int count), (pdv, count),                               \
      (TraceAddress(pdv), count, TraceReserved<4>))                                                           \
    X(pdv_wait_image, 5, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))            \
    X(pdv_wait_images, 6, 48, RAW, (EdtDevice* pdv, int count), (pdv, count),                                \
      (TraceAddress(pdv), count, TraceReserved<12>))                                                          \
    X(pdv_wait_image_timed, 53, kTraceNotTraced, RAW, (EdtDevice* pdv, uint32_t* stamp), (pdv, stamp), ())   \
    X(pdv_alloc, 7, 40, RAW, (int size), (size), (size, TraceReserved<8>))                                   \
    X(pdv_free, 8, 40, RAW, (void* memory), (memory), (TraceAddress(memory), TraceReserved<8>))              \
    X(pdv_set_buffers, 9, 48, RAW, (EdtDevice* pdv, int count, unsigned char** addresses),                   \
      (pdv, count, addresses), (TraceAddress(pdv), count, TraceAddress(addresses), TraceReserved<8>))        \
    X(pdv_get_cameratype, 10, 296, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<264>))    \
    X(pdv_get_camera_class, 54, kTraceNotTraced, RAW, (EdtDevice* pdv), (pdv), ())                           \
    X(pdv_get_width, 11, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))            \
    X(pdv_get_height, 12, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))           \
    X(pdv_get_depth, 13, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))            \
    X(pdv_get_imagesize, 14, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))        \
    X(pdv_set_exposure, 15, 40, RAW, (EdtDevice* pdv, int value), (pdv, value),                              \
      (TraceAddress(pdv), value, TraceReserved<4>))                                                           \
    X(pdv_set_gain, 16, 40, RAW, (EdtDevice* pdv, int value), (pdv, value),                                  \
      (TraceAddress(pdv), value, TraceReserved<4>))                                                           \
    X(pdv_set_blacklevel, 17, 40, RAW, (EdtDevice* pdv, int value), (pdv, value),                            \
      (TraceAddress(pdv), value, TraceReserved<4>))                                                           \
    X(pdv_set_binning, 18, 48, RAW, (EdtDevice* pdv, int x, int y), (pdv, x, y),                             \
      (TraceAddress(pdv), x, y, TraceReserved<8>))                                                            \
    X(pdv_buffer_addresses, 19, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))     \
    X(pdv_timeouts, 20, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))             \
    X(pdv_set_timeout, 21, 40, RAW, (EdtDevice* pdv, int milliseconds), (pdv, milliseconds),                 \
      (TraceAddress(pdv), milliseconds, TraceReserved<4>))                                                    \
    X(pdv_serial_command, 22, 304, RAW, (EdtDevice* pdv, const char* command), (pdv, command),               \
      (TraceAddress(pdv), command, TraceReserved<12>))                                                        \
    X(pdv_serial_read, 23, 304, RAW, (EdtDevice* pdv, char* buffer, int count), (pdv, buffer, count),        \
      (TraceAddress(pdv), buffer, count, TraceReserved<8>))                                                   \
    X(pdv_serial_wait, 24, 48, RAW, (EdtDevice* pdv, int milliseconds, int count),                           \
      (pdv, milliseconds, count), (TraceAddress(pdv), milliseconds, count, TraceReserved<8>))                \
    X(pdv_multibuf, 52, 40, RAW, (EdtDevice* pdv, int count), (pdv, count),                                  \
      (TraceAddress(pdv), count, TraceReserved<4>))                                                           \
    X(pdv_set_roi, 25, 56, RAW, (EdtDevice* pdv, int x, int width, int y, int height),                       \
      (pdv, x, width, y, height), (TraceAddress(pdv), x, width, y, height, TraceReserved<8>))                \
    X(pdv_enable_roi, 26, 40, RAW, (EdtDevice* pdv, int on), (pdv, on), (TraceAddress(pdv), on, TraceReserved<4>)) \
    X(pdv_get_min_shutter, 27, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))      \
    X(pdv_get_max_shutter, 28, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))      \
    X(pdv_get_min_gain, 29, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))         \
    X(pdv_get_max_gain, 30, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))         \
    X(pdv_get_min_offset, 31, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))       \
    X(pdv_get_max_offset, 32, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))       \
    X(pdv_get_cam_width, 33, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))        \
    X(pdv_get_cam_height, 34, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))       \
    X(pdv_invert, 35, 40, RAW, (EdtDevice* pdv, int on), (pdv, on), (TraceAddress(pdv), on, TraceReserved<4>)) \
    X(pdv_get_allocated_size, 36, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))   \
    X(pdv_alloc_dependent, 37, 40, RAW, (void), (), (TraceReserved<12>))                                     \
    X(pdv_readcfg, 38, 4104, RAW,                                                                             \
      (const char* file, EdtConfiguration* configuration, EdtBoardInformation* board),                       \
      (file, configuration, board),                                                                           \
      (file, TraceWords<EDT_CONFIGURATION_SIZE / 4>(configuration),                                           \
       TraceWords<EDT_BOARD_INFORMATION_SIZE / 4>(board), TraceReserved<4>))                                  \
    X(pdv_initcam, 39, 584, RAW,                                                                              \
      (EdtDevice* pdv, EdtConfiguration* configuration, int unit, EdtBoardInformation* board,                \
       const char* file, const char* bitFolder, int flag),                                                    \
      (pdv, configuration, unit, board, file, bitFolder, flag),                                               \
      (TraceAddress(pdv), TraceAddress(configuration), unit, TraceAddress(board), file, bitFolder, flag,     \
       TraceReserved<16>))                                                                                    \
    X(edt_device_id, 40, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))            \
    X(edt_done_count, 41, kTraceNotTraced, RAW, (EdtDevice* pdv), (pdv), ())                                 \
    X(edt_do_timeout, 42, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))           \
    X(edt_perror, 43, 292, RAW, (const char* text), (text), (text, TraceReserved<4>))                        \
    X(edt_errno, 44, 32, RAW, (void), (), (TraceReserved<4>))                                                \
    X(edt_configure_ring_buffers, 45, 56, RAW,                                                                \
      (EdtDevice* pdv, int size, int count, int direction, unsigned char** addresses),                       \
      (pdv, size, count, direction, addresses),                                                               \
      (TraceAddress(pdv), size, count, direction, TraceAddress(addresses), TraceReserved<8>))                \
    X(edt_get_bufbytecount, 46, 40, RAW, (EdtDevice* pdv, uint32_t* count), (pdv, count),                    \
      (TraceAddress(pdv), TraceOut(count), TraceReserved<4>))                                                 \
    X(edt_check_for_buffers, 47, kTraceNotTraced, RAW, (EdtDevice* pdv, int count), (pdv, count), ())        \
    X(pdv_set_waitchar, 48, 48, RAW, (EdtDevice* pdv, int enable, int character),                            \
      (pdv, enable, character), (TraceAddress(pdv), enable, character, TraceReserved<8>))                    \
    X(pdv_flush_fifo, 49, 40, RAW, (EdtDevice* pdv), (pdv), (TraceAddress(pdv), TraceReserved<8>))
// clang-format on

#ifdef __cplusplus
extern "C" {
#endif

// The result must be tested for null before use. A handle stays valid until pdv_close and is what
// the device calls below take first.
ZYRA_EDT_API EdtDevice* ZYRA_EDT_CALL pdv_open(const char* device, int unit);
// Ends the life of the handle, so no other call may use it afterwards.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_close(EdtDevice* pdv);
// Starts the acquisition without waiting for it; pdv_wait_image then delivers the picture.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_start_image(EdtDevice* pdv);
// A count of 0 asks for continuous acquisition, not for no image.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_start_images(EdtDevice* pdv, int count);
// Blocks until a started image is complete or the timeout passes. The address points into the ring
// of buffers, so the pixels must be used or copied before the ring comes round to that buffer
// again.
ZYRA_EDT_API unsigned char* ZYRA_EDT_CALL pdv_wait_image(EdtDevice* pdv);
// Waits until count images are in and answers the address of the last one.
ZYRA_EDT_API unsigned char* ZYRA_EDT_CALL pdv_wait_images(EdtDevice* pdv, int count);
// The stamp needs room for two values, seconds and then the fraction. Calls leave no trace record.
ZYRA_EDT_API unsigned char* ZYRA_EDT_CALL pdv_wait_image_timed(EdtDevice* pdv, uint32_t* stamp);
// Memory from here must go back through pdv_free, not through free or delete.
ZYRA_EDT_API unsigned char* ZYRA_EDT_CALL pdv_alloc(int size);
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_free(void* memory);
// The array holds count pointers. The buffers remain the caller's and must outlive the acquisition
// that fills them.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_set_buffers(EdtDevice* pdv, int count, unsigned char** addresses);
// The text belongs to the library, so the caller does not free it.
ZYRA_EDT_API char* ZYRA_EDT_CALL pdv_get_cameratype(EdtDevice* pdv);
ZYRA_EDT_API char* ZYRA_EDT_CALL pdv_get_camera_class(EdtDevice* pdv);
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_get_width(EdtDevice* pdv);
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_get_height(EdtDevice* pdv);
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_get_depth(EdtDevice* pdv);
// The size is in bytes, not pixels: 80 by 80 pixels of 14 bits take two bytes each, which makes
// 12800.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_get_imagesize(EdtDevice* pdv);
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_set_exposure(EdtDevice* pdv, int value);
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_set_gain(EdtDevice* pdv, int value);
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_set_blacklevel(EdtDevice* pdv, int value);
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_set_binning(EdtDevice* pdv, int x, int y);
// Answers the library's own table of ring buffer pointers, which is out of date once the buffers
// are configured anew.
ZYRA_EDT_API unsigned char** ZYRA_EDT_CALL pdv_buffer_addresses(EdtDevice* pdv);
// A running total, so a timeout shows as a difference between the values before and after a wait.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_timeouts(EdtDevice* pdv);
// A value of 0 makes the waits block without limit.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_set_timeout(EdtDevice* pdv, int milliseconds);
// Only sends the command. A reply is collected afterwards with pdv_serial_wait and then
// pdv_serial_read.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_serial_command(EdtDevice* pdv, const char* command);
// The count is the most bytes to read and must not exceed the room at buffer.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_serial_read(EdtDevice* pdv, char* buffer, int count);
// The time comes before the count. The answer is the number of bytes ready, which may be below
// count when the time runs out first.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_serial_wait(EdtDevice* pdv, int milliseconds, int count);
// Has the library allocate the ring itself, in contrast to pdv_set_buffers, and must come before
// the acquisition starts.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_multibuf(EdtDevice* pdv, int count);
// Each position is followed by its extent, so a region 40 wide and 20 high at column 8, row 4 is
// passed as 8, 40, 4, 20.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_set_roi(EdtDevice* pdv, int x, int width, int y, int height);
// Switches the region given to pdv_set_roi on or off, so setting a region and using it are
// separate steps.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_enable_roi(EdtDevice* pdv, int on);
// This and the five calls after it read the limits for exposure, gain and black level; the offset
// pair belongs to pdv_set_blacklevel.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_get_min_shutter(EdtDevice* pdv);
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_get_max_shutter(EdtDevice* pdv);
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_get_min_gain(EdtDevice* pdv);
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_get_max_gain(EdtDevice* pdv);
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_get_min_offset(EdtDevice* pdv);
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_get_max_offset(EdtDevice* pdv);
// The width of the camera's configured image, which a region of interest does not change, unlike
// pdv_get_width.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_get_cam_width(EdtDevice* pdv);
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_get_cam_height(EdtDevice* pdv);
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_invert(EdtDevice* pdv, int on);
// Counts padding as well, so it can be larger than pdv_get_imagesize; a buffer is sized by this
// value.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_get_allocated_size(EdtDevice* pdv);
// Takes no handle, so a configuration record can be had before a unit is open.
ZYRA_EDT_API EdtConfiguration* ZYRA_EDT_CALL pdv_alloc_dependent(void);
// Needs no device either: it reads a configuration file into the two records, which the caller
// provides.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_readcfg(const char* file, EdtConfiguration* configuration,
                                           EdtBoardInformation* board);
// The configuration must be complete before the call, while the board record is output. The unit
// number is passed in addition to the handle and must name the same board.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_initcam(EdtDevice* pdv, EdtConfiguration* configuration, int unit,
                                           EdtBoardInformation* board, const char* file, const char* bitFolder,
                                           int flag);
// The answer is compared with identifiers such as EDT_BOARD_ID_DV_C_LINK to tell board types
// apart.
ZYRA_EDT_API int ZYRA_EDT_CALL edt_device_id(EdtDevice* pdv);
// A running total, so new images are the difference of two readings: 10 and then 13 means three.
// The failure value must be ruled out before subtracting. Calls leave no trace record.
ZYRA_EDT_API int ZYRA_EDT_CALL edt_done_count(EdtDevice* pdv);
ZYRA_EDT_API int ZYRA_EDT_CALL edt_do_timeout(EdtDevice* pdv);
ZYRA_EDT_API int ZYRA_EDT_CALL edt_perror(const char* text);
// Must be read straight after the failing call, before another library call can replace the
// reason.
ZYRA_EDT_API int ZYRA_EDT_CALL edt_errno(void);
// The size is in bytes for each buffer. With a null address array the library allocates the ring;
// otherwise the array must hold count pointers.
ZYRA_EDT_API int ZYRA_EDT_CALL edt_configure_ring_buffers(EdtDevice* pdv, int size, int count, int direction,
                                                          unsigned char** addresses);
// The byte count comes back through the pointer, which is why the row traces it as an output.
ZYRA_EDT_API int ZYRA_EDT_CALL edt_get_bufbytecount(EdtDevice* pdv, uint32_t* count);
// Its row is marked as not traced, so a capture shows nothing of these calls.
ZYRA_EDT_API int ZYRA_EDT_CALL edt_check_for_buffers(EdtDevice* pdv, int count);
// Lets pdv_serial_wait end as soon as the given character arrives, instead of waiting for its full
// count or time.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_set_waitchar(EdtDevice* pdv, int enable, int character);
// Discards data still held in the board, so it belongs between acquisitions and not during one.
ZYRA_EDT_API int ZYRA_EDT_CALL pdv_flush_fifo(EdtDevice* pdv);

#ifdef __cplusplus
}
// Guards against padding that would shift the layout shared with the library. The test is left out
// for C, and its literal 16 must follow EDT_BOARD_INFORMATION_SIZE.
static_assert(sizeof(EdtConfiguration) == EDT_CONFIGURATION_SIZE && sizeof(EdtBoardInformation) == 16);
#endif
