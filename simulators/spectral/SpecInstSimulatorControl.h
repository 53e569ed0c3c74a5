#pragma once
// Test control of the simulated Spectral Instruments library
// ("SpecInst.dll"): the control every simulated library has, under the
// prefix ZyraSimSpecInst_ (SimulatorControl.h says what each does and when
// the clock, running in real time at first, becomes the test's), and the
// controller below. Reset brings back the default controller: 19200 baud,
// two readout modes, one port without split, a 2048 x 2048 register,
// binning 1 x 1, 100 ms exposure.
#include <stddef.h>
#include <stdint.h>

#include "SimulatorControl.h"

#ifndef ZYRA_SIM_SPECINST_API
#define ZYRA_SIM_SPECINST_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

ZYRA_SIM_CONTROL_DECLARE(ZyraSimSpecInst, ZYRA_SIM_SPECINST_API, int32_t)

// X(name, result, parameters)
#define ZYRA_SIM_SPECINST_FUNCTIONS(X)                                                      \
    /* the controller's own baud rate; it is silent at any other */                         \
    X(ControllerBaudSet, void, (uint32_t baud))                                             \
    /* readout modes 0 to count - 1 exist (1 to 16) */                                      \
    X(ModesSet, int32_t, (int32_t count))                                                   \
    /* block 0 configuration, 1 readout and format (of a mode), 2 status words */           \
    X(WordSet, int32_t, (int32_t block, int32_t mode, int32_t index, uint32_t value))       \
    /* mode -1: the block as the host last wrote or selected it */                          \
    X(WordGet, int32_t, (int32_t block, int32_t mode, int32_t index, uint32_t* value))      \
    /* the next count echoes are the wrong letter */                                        \
    X(EchoWrongNext, void, (uint32_t count))                                                \
    /* the next count acknowledgements are "N" */                                           \
    X(AcknowledgeNoNext, void, (uint32_t count))                                            \
    /* the next count acknowledgements never come */                                        \
    X(AcknowledgeDropNext, void, (uint32_t count))                                          \
    /* the controller answers nothing */                                                    \
    X(SilenceSet, void, (int32_t on))                                                       \
    /* the readout stops half way */                                                        \
    X(DmaStallSet, void, (int32_t on))                                                      \
    /* the readout overflows the board's FIFO */                                            \
    X(DmaOverflowSet, void, (int32_t on))                                                   \
    /* get_readout_status answers code (0: none) */                                         \
    X(ReadoutStatusErrorSet, void, (int32_t code))                                          \
    /* the bytes both ways since reset, ">hh" sent to and "<hh" from the controller */      \
    X(ByteLogText, size_t, (char* buffer, size_t capacity))                                 \
    X(ByteLogClear, void, (void))

#define ZYRA_SIM_SPECINST_DECLARATION(name, result, parameters) \
    ZYRA_SIM_SPECINST_API result ZyraSimSpecInst_##name parameters;  \
    typedef result(*ZyraSimSpecInst_##name##Proc) parameters;
ZYRA_SIM_SPECINST_FUNCTIONS(ZYRA_SIM_SPECINST_DECLARATION)
#undef ZYRA_SIM_SPECINST_DECLARATION

#ifdef __cplusplus
}
#endif
