#pragma once
// The Spectral Instruments interface library ("SpecInst.dll") as ZYRA uses
// it: a serial line to the camera controller and a DMA engine that moves the
// image into host memory. The 16 entry points are resolved by name; the
// back-end and the simulated library both include this header.
#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define ZYRA_SPECINST_CALL __stdcall
#else
#define ZYRA_SPECINST_CALL
#endif

#ifndef ZYRA_SPECINST_API
#define ZYRA_SPECINST_API
#endif

typedef int32_t specinst_i32;

// install_isr: 0, or 1 to 5 for the board resource that could not be had.
enum {
    SPECINST_OK = 0,
    SPECINST_ISR_NO_AMCC = 1,
    SPECINST_ISR_NO_UART = 2,
    SPECINST_ISR_NO_IRQ = 3,
    SPECINST_ISR_NOT_LOADED = 4,
    SPECINST_ISR_NO_DRIVER = 5,
};
// sendfile: 0, or why the firmware did not reach the controller.
enum {
    SPECINST_FILE_NOT_FOUND = 1,
    SPECINST_FILE_NO_COMMUNICATION = 2,
    SPECINST_FILE_RETRIES_FAILED = 3,
};
// check_frame_complete.
enum {
    SPECINST_FRAME_IN_PROGRESS = 0,
    SPECINST_FRAME_COMPLETE = 1,
    SPECINST_FRAME_FIFO_OVERFLOW = 2,
};
// The address, interrupt and flag the cameras hand to install_isr.
enum { SPECINST_ISR_ADDRESS = 0x80B6, SPECINST_ISR_UART = 0x10E8 };
enum { SPECINST_ENTRY_POINT_COUNT = 16, SPECINST_FILE_NAME_FIELD = 260 };

// The entry points in resolve order (drivers/EntryPoints.h rows). The four
// that are polled in busy loops are not traced; their call numbers are
// unused ones.
// clang-format off
#define ZYRA_SPECINST_ENTRY_POINTS(X)                                                                              \
    X(install_isr, 1, 40, RAW, (uint16_t address, uint16_t uart, uint16_t flag), (address, uart, flag),            \
      (address, uart, flag))                                                                                       \
    X(remove_isr, 2, 32, RAW, (void), (), (TraceReserved<4>))                                                      \
    X(init_dma, 3, 48, RAW, (specinst_i32 columns, specinst_i32 rows, void* buffer), (columns, rows, buffer),      \
      (columns, rows, TraceWide(buffer)))                                                                          \
    X(start_dma, 4, 32, RAW, (specinst_i32 flag), (flag), (flag))                                                  \
    X(end_dma, 5, 32, RAW, (void), (), (TraceReserved<4>))                                                         \
    X(init_com, 6, 48, RAW,                                                                                        \
      (specinst_i32 baud, specinst_i32 parity, specinst_i32 bits, specinst_i32 stop, specinst_i32 timeout),        \
      (baud, parity, bits, stop, timeout), (baud, parity, bits, stop, timeout))                                    \
    X(send_break, 21, 32, RAW, (specinst_i32 duration), (duration), (duration))                                    \
    X(send_char, 7, 32, RAW, (specinst_i32 character, specinst_i32 wait), (character, wait),                       \
      (SpecInstCharacterWord(character, wait)))                                                                    \
    X(get_char, 8, 32, RAW, (void), (), (TraceReserved<4>))                                                        \
    X(chars_avail, 9, kTraceNotTraced, RAW, (void), (), ())                                                        \
    X(clear_buff, 10, 32, RAW, (void), (), (TraceReserved<4>))                                                     \
    X(sendfile, 11, 292, RAW, (specinst_i32 blockSize, const char* file), (blockSize, file), (blockSize, file))    \
    X(check_frame_complete, 12, kTraceNotTraced, RAW, (void), (), ())                                              \
    X(init_dma_sync, 15, 576, RAW,                                                                                 \
      (specinst_i32 columns, specinst_i32 rows, void* buffer, specinst_i32 reserved1, specinst_i32 portMode,       \
       specinst_i32 reserved2, specinst_i32 reserved3),                                                            \
      (columns, rows, buffer, reserved1, portMode, reserved2, reserved3),                                          \
      (columns, rows, TraceWide(buffer), reserved1, portMode, reserved2, reserved3, TraceReserved<512>))          \
    X(get_readout_status, 13, kTraceNotTraced, RAW, (specinst_i32* status, specinst_i32* bytes), (status, bytes),  \
      ())                                                                                                          \
    X(reset_dsp, 14, kTraceNotTraced, RAW, (void), (), ())
// clang-format on

#ifdef __cplusplus
// send_char's record keeps the character in the low byte and the wait flag above it.
constexpr uint32_t SpecInstCharacterWord(specinst_i32 character, specinst_i32 wait) {
    return (static_cast<uint32_t>(character) & 0xFFu) | (static_cast<uint32_t>(wait) << 8);
}
extern "C" {
#endif

#define ZYRA_SPECINST_PROTOTYPE(name, call, size, policy, parameters, arguments, fields) \
    ZYRA_SPECINST_API specinst_i32 ZYRA_SPECINST_CALL name parameters;
ZYRA_SPECINST_ENTRY_POINTS(ZYRA_SPECINST_PROTOTYPE)
#undef ZYRA_SPECINST_PROTOTYPE

#ifdef __cplusplus
}
#endif
