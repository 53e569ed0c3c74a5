/*
 * Describes a C library by two row lists that are expanded wherever a table or a set of functions
 * is needed. The entry-point rows become prototypes here and wrapper operations, storage and trace
 * tables in the headers that include this one, so a call is added or changed in one place. The
 * code rows become the driver's text table, while the enums name the values that code compares or
 * passes. INITBOARD comes first in use, since the handle it writes is an argument of the other
 * calls.
 */
#pragma once
// The PixelFly board library as ZYRA uses it: the 19 entry points resolved by
// name, their argument types and the codes they answer. Both the PixelFly
// back-end and the simulated library include this header.
//
// A board is reached through the handle INITBOARD gives. Picture buffers are
// numbered by the library, which allocates them and maps them into the
// process; a buffer's status says where it stands.
#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
// On 32-bit Windows the called function removes its arguments from the stack, so caller and
// library must agree on this or the stack is corrupted. 64-bit Windows defines _WIN32 too, hence
// the second test; it has no separate __stdcall, and the macro is empty there.
#define ZYRA_PIXELFLY_CALL __stdcall
#else
#define ZYRA_PIXELFLY_CALL
#endif

#ifndef ZYRA_PIXELFLY_API
#define ZYRA_PIXELFLY_API
#endif

// A fixed 32-bit width keeps codes, sizes and output values the same in 32-bit and 64-bit builds.
// Output arguments are pointers to this type, so a variable of another width must not be passed in
// its place.
typedef int32_t pixelfly_i32;
// A 32-bit number, not a pointer: it must not be used to hold an address, for which
// pixelfly_address below is wide enough in either build.
typedef int32_t pixelfly_handle;
// An address in the calling process, as MAP_BUFFER and SETBUFFER_EVENT give them.
typedef uintptr_t pixelfly_address;

// The codes the library answers: 0 success, negative errors.
// clang-format off
#define ZYRA_PIXELFLY_CODES(X)                                               \
    X(-233, "read flash failed")                                            \
    X(-232, "wrong processor device")                                       \
    X(-231, "wrong processor size")                                         \
    X(-230, "wrong processor found")                                        \
    X(-229, "reserved (unused error code)")                                 \
    X(-228, "get processor failed")                                         \
    X(-170, "DMA is runnig, command not allowed")                           \
    X(-169, "PCI-Bus error in DMA")                                         \
    X(-168, "DMA buffersize to small")                                      \
    X(-167, "unlocking of pages failed")                                    \
    X(-166, "locking of pages failed")                                      \
    X(-165, "no dma buffer found")                                          \
    X(-164, "timeout in DMA")                                               \
    X(-158, "no interrupt connected to the board")                          \
    X(-157, "disable interrupts failed")                                    \
    X(-156, "enable interrupts failed")                                     \
    X(-149, "delete event failed")                                          \
    X(-148, "event not available")                                          \
    X(-140, "allocate internal memory PAGETAB failed")                      \
    X(-139, "allocate internal memory LUT failed")                          \
    X(-138, "memory commit failed")                                         \
    X(-137, "memory reserve failed")                                        \
    X(-136, "no memory left for picture buffer")                            \
    X(-135, "cannot allocate more picture buffer")                          \
    X(-134, "picture buffer cannot be freed")                               \
    X(-133, "picture buffer not found")                                     \
    X(-132, "picture buffer hold by another process")                       \
    X(-131, "picture buffer in use")                                        \
    X(-130, "picture buffer not prepared for transfer")                     \
    X(-121, "not enough IO-buffer space for return values")                 \
    X(-117, "board initialisation NVRAM failed")                            \
    X(-116, "board initialisation FPGA failed")                             \
    X(-113, "head is disconnected")                                         \
    X(-112, "wrong parameter sent")                                         \
    X(-111, "board is not idle")                                            \
    X(-110, "camera is busy")                                               \
    X(-108, "board has wrong configuration")                                \
    X(-107, "read configuratuion registers failed")                         \
    X(-106, "no board found")                                               \
    X(-105, "failed to init PCI")                                           \
    X(-104, "cannot match processhandle to a board")                        \
    X(-103, "wrong board type")                                             \
    X(-102, "Board is hold by an other process")                            \
    X(-101, "Timeout occured.")                                             \
    X(-14, "reserved (unused error code)")                                  \
    X(-13, "wrong driver function")                                         \
    X(-12, "Error in reading or writing data to board")                     \
    X(-11, "Device is hold by another process")                             \
    X(-10, "reserved (unused error code)")                                  \
    X(-9, "invalid camera mode")                                            \
    X(-8, "reserved (unused error code)")                                   \
    X(-7, "IO function failed")                                             \
    X(-6, "no or wrong driver installed")                                   \
    X(-5, "Wrong operating system")                                         \
    X(-4, "Cannot locate PCI card or card driver")                          \
    X(-3, "Function call with wrong parameter")                             \
    X(-2, "Timeout occured.")                                               \
    X(-1, "Initialization failed; no camera connected")
// clang-format on

enum {
    // The wrapper compares with this value alone, so a code other than 0 counts as a failure, a
    // positive one included.
    PIXELFLY_OK = 0,
    // The enum values are written out by hand and not taken from the rows above, so a changed
    // number must be changed in both places. This one has the text "Function call with wrong
    // parameter".
    PIXELFLY_WRONG_PARAMETER = -3,
    // A board in this state does not open, and the wrapper's count, which ends at the first board
    // that fails, stops there.
    PIXELFLY_BOARD_HELD = -102,
    // Its row reads "no board found". The wrapper's counting loop does not single it out: it ends
    // on this code as on other failures.
    PIXELFLY_NO_BOARD = -106,
    // Distinct from PIXELFLY_WRONG_PARAMETER: -3 and -112 have rows and texts of their own, so a
    // test for one does not catch the other.
    PIXELFLY_WRONG_PARAMETER_SENT = -112,
    // The buffer codes from here on lie between -130 and -135, but not without gaps: -132 has a
    // row above and no name here.
    PIXELFLY_BUFFER_NOT_PREPARED = -130,
    PIXELFLY_BUFFER_IN_USE = -131,
    // The buffer number is unknown to the library, whereas PIXELFLY_BUFFER_IN_USE speaks of a
    // buffer that exists.
    PIXELFLY_BUFFER_NOT_FOUND = -133,
    // FREE_BUFFER is a RAW operation, so a code such as this one reaches its caller without a
    // status text having been set.
    PIXELFLY_BUFFER_NOT_FREED = -134,
    // The text is "cannot allocate more picture buffer"; -136, lack of memory for a buffer, is a
    // separate row without a name here.
    PIXELFLY_NO_MORE_BUFFERS = -135,
};

// GETBOARDPAR's block and the fields the camera reads.
enum {
    // Also the size the trace record reserves for the block, through TraceBlock in the GETBOARDPAR
    // row. The offsets below must stay inside it: the last field read, a 32-bit word at 68, ends
    // at byte 71.
    PIXELFLY_BOARD_BLOCK_SIZE = 88,
    // Offsets count bytes, as GETBOARDPAR fills an unsigned char block. This word takes bytes 16
    // to 19, and bit 0 has to be masked out with 1 rather than the whole word compared.
    PIXELFLY_BOARD_MODE_OFFSET = 16,        // 32-bit word; bit 0: an image per TRIGGER_CAMERA
    // A single byte, unlike its neighbours: reading a 32-bit word here would take in bytes 49 to
    // 51 as well.
    PIXELFLY_BOARD_FEATURES_OFFSET = 48,    // byte; bit 0: double shutter
    // The whole word is compared with 16, not a bit of it: 15 falls in the class with vertical
    // binning 4 and 16 does not.
    PIXELFLY_BOARD_CCD_CLASS_OFFSET = 68,   // 32-bit word; below 16: vertical binning 4
};

// GETBUFFER_STATUS bits.
enum {
    // These are masks to be tested one at a time, since a status can carry several. A status of
    // 0x6 holds both this bit and PIXELFLY_BUFFER_QUEUED, so comparing it for equality with either
    // would fail.
    PIXELFLY_BUFFER_DONE = 0x2,
    PIXELFLY_BUFFER_QUEUED = 0x4,
    // Separate from the done bit: 0x4002 has both set, so a test for done alone does not show that
    // the picture is good.
    PIXELFLY_BUFFER_ERROR = 0x4000,
};

// SETMODE modes: asynchronous exposure (microseconds) and video (milliseconds),
// each started by the software trigger or by the trigger input.
enum {
    // Within each pair the lowest bit picks the trigger: 16 waits for the trigger input and 17,
    // which is 16 + 1, for the software trigger. The pairs at 32 and 48 follow the same pattern.
    PIXELFLY_MODE_ASYNC_HARDWARE = 16,
    PIXELFLY_MODE_ASYNC_SOFTWARE = 17,
    // The double-shutter pair. It is meant for a board whose feature byte has bit 0 set.
    PIXELFLY_MODE_DOUBLE_HARDWARE = 32,
    PIXELFLY_MODE_DOUBLE_SOFTWARE = 33,
    // 48 is 16 + 32, so the video modes contain the bits of both other pairs. Telling the kinds
    // apart takes a comparison of the whole value; a test of bit 16 alone would take video for
    // asynchronous.
    PIXELFLY_MODE_VIDEO_HARDWARE = 48,
    PIXELFLY_MODE_VIDEO_SOFTWARE = 49,
};

// Not computed from the rows: adding or removing an entry point below means changing this number
// too. The rows carry call numbers 1 to 19.
enum { PIXELFLY_ENTRY_POINT_COUNT = 19 };

// The entry points in resolve order (drivers/EntryPoints.h rows); the call
// number is that of the trace records. CHECKED operations turn a failing
// code into the status text; FREE_BUFFER and UNMAP_BUFFER answer it as it
// is (RAW). GETBOARDPAR's record ends in the parameter block as the call
// left it; the others end in reserved words to their sizes.
// clang-format off
#define ZYRA_PIXELFLY_ENTRY_POINTS(X)                                                                        \
    X(INITBOARD, 1, 40, CHECKED, (pixelfly_i32 board, pixelfly_handle* handle), (board, handle),             \
      (board, TraceOut(handle), TraceReserved<4>))                                                           \
    X(CLOSEBOARD, 2, 40, CHECKED, (pixelfly_handle handle), (handle), (handle, TraceReserved<8>))            \
    X(RESETBOARD, 3, 40, CHECKED, (pixelfly_handle handle), (handle), (handle, TraceReserved<8>))            \
    X(GETBOARDPAR, 4, TraceSizeGrowing(40), CHECKED,                                                        \
      (pixelfly_handle handle, unsigned char* block, pixelfly_i32 length), (handle, block, length),          \
      (handle, TraceReserved<4>, TraceBlock<PIXELFLY_BOARD_BLOCK_SIZE>(block, length)))                      \
    X(SETMODE, 5, 72, CHECKED,                                                                               \
      (pixelfly_handle handle, pixelfly_i32 mode, pixelfly_i32 level, pixelfly_i32 exposure,                 \
       pixelfly_i32 binX, pixelfly_i32 binY, pixelfly_i32 gain, pixelfly_i32 offset, pixelfly_i32 bits,       \
       pixelfly_i32 shift),                                                                                  \
      (handle, mode, level, exposure, binX, binY, gain, offset, bits, shift),                                \
      (handle, mode, level, exposure, binX, binY, gain, offset, bits, shift, TraceReserved<4>))              \
    X(TRIGGER_CAMERA, 6, 40, CHECKED, (pixelfly_handle handle), (handle), (handle, TraceReserved<8>))        \
    X(START_CAMERA, 7, 40, CHECKED, (pixelfly_handle handle), (handle), (handle, TraceReserved<8>))          \
    X(STOP_CAMERA, 8, 40, CHECKED, (pixelfly_handle handle), (handle), (handle, TraceReserved<8>))           \
    X(GETSIZES, 9, 56, CHECKED,                                                                              \
      (pixelfly_handle handle, pixelfly_i32* sensorWidth, pixelfly_i32* sensorHeight, pixelfly_i32* width,   \
       pixelfly_i32* height, pixelfly_i32* bits),                                                            \
      (handle, sensorWidth, sensorHeight, width, height, bits),                                              \
      (handle, TraceOut(sensorWidth), TraceOut(sensorHeight), TraceOut(width), TraceOut(height),             \
       TraceOut(bits), TraceReserved<4>))                                                                    \
    X(READTEMPERATURE, 10, 40, CHECKED, (pixelfly_handle handle, pixelfly_i32* celsius), (handle, celsius),  \
      (handle, TraceOut(celsius), TraceReserved<4>))                                                         \
    X(READVERSION, 11, 48, CHECKED, (pixelfly_handle handle, pixelfly_i32 part, pixelfly_i32* version),      \
      (handle, part, version), (handle, part, TraceOut(version), TraceReserved<8>))                          \
    X(GETBUFFER_STATUS, 12, 48, CHECKED,                                                                     \
      (pixelfly_handle handle, pixelfly_i32 buffer, pixelfly_i32 mode, pixelfly_i32* status,                 \
       pixelfly_i32 length),                                                                                 \
      (handle, buffer, mode, status, length), (handle, buffer, mode, TraceOut(status), length))              \
    X(ADD_BUFFER_TO_LIST, 13, 56, CHECKED,                                                                   \
      (pixelfly_handle handle, pixelfly_i32 buffer, pixelfly_i32 size, pixelfly_i32 offset,                  \
       pixelfly_i32 data),                                                                                   \
      (handle, buffer, size, offset, data), (handle, buffer, size, offset, data, TraceReserved<8>))          \
    X(ALLOCATE_BUFFER, 14, 48, CHECKED, (pixelfly_handle handle, pixelfly_i32* buffer, pixelfly_i32* size),  \
      (handle, buffer, size), (handle, TraceOut(buffer), TraceOut(size), TraceReserved<8>))                  \
    X(FREE_BUFFER, 15, 40, RAW, (pixelfly_handle handle, pixelfly_i32 buffer), (handle, buffer),             \
      (handle, buffer, TraceReserved<4>))                                                                    \
    X(REMOVE_BUFFER_FROM_LIST, 16, 40, CHECKED, (pixelfly_handle handle, pixelfly_i32 buffer),               \
      (handle, buffer), (handle, buffer, TraceReserved<4>))                                                  \
    X(MAP_BUFFER, 17, 56, CHECKED,                                                                           \
      (pixelfly_handle handle, pixelfly_i32 buffer, pixelfly_i32 size, pixelfly_i32 offset,                  \
       pixelfly_address* address),                                                                           \
      (handle, buffer, size, offset, address),                                                               \
      (handle, buffer, size, offset, TraceOut(address), TraceReserved<8>))                                   \
    X(UNMAP_BUFFER, 18, 40, RAW, (pixelfly_handle handle, pixelfly_i32 buffer), (handle, buffer),            \
      (handle, buffer, TraceReserved<4>))                                                                    \
    X(SETBUFFER_EVENT, 19, 48, CHECKED, (pixelfly_handle handle, pixelfly_i32 buffer, pixelfly_address* event), \
      (handle, buffer, event), (handle, buffer, TraceOut(event), TraceReserved<8>))
// clang-format on

#ifdef __cplusplus
extern "C" {
#endif

// Takes the name and the parameter list from a row and drops the other five columns. The list
// brings its own parentheses, so the CLOSEBOARD row becomes a function CLOSEBOARD(pixelfly_handle
// handle) returning pixelfly_i32. TraceOut and its kin stand in the dropped last column, so this
// header compiles without the trace headers.
#define ZYRA_PIXELFLY_PROTOTYPE(name, call, size, policy, parameters, arguments, fields) \
    ZYRA_PIXELFLY_API pixelfly_i32 ZYRA_PIXELFLY_CALL name parameters;
// Expanded inside extern "C", so that C++ does not decorate the names. The simulated library can
// thus define these functions under the plain names that are looked up at load time.
ZYRA_PIXELFLY_ENTRY_POINTS(ZYRA_PIXELFLY_PROTOTYPE)
#undef ZYRA_PIXELFLY_PROTOTYPE

#ifdef __cplusplus
}
#endif
