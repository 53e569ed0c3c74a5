#pragma once
// Test control of the simulated EDT library ("pdvlib.dll"): the control every
// simulated library has, under the prefix ZyraSimEdt_ (SimulatorControl.h),
// and the grabber's and head's own below. Reset brings back one unit with a
// current-firmware head.
#include <stddef.h>
#include <stdint.h>

#include "SimulatorControl.h"

#ifndef ZYRA_SIM_EDT_API
#define ZYRA_SIM_EDT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

ZYRA_SIM_CONTROL_DECLARE(ZyraSimEdt, ZYRA_SIM_EDT_API, int32_t)

// Grabber units installed (0 to 8); -1 while a unit is open.
ZYRA_SIM_EDT_API int32_t ZyraSimEdt_UnitsSet(int32_t count);
// The head on a unit: 0 current firmware (3.1.0, 32 programs of its own),
// 1 old firmware (2.5.1), 2 to 6 a head without programs of its own whose
// type text picks default set A, B, C, D or E, 7 one whose type no set has,
// 8 a head that answers nothing. 0, or -1 for no such unit or kind.
ZYRA_SIM_EDT_API int32_t ZyraSimEdt_HeadSet(int32_t unit, int32_t kind);
// User program `index` of a unit's head, as "@USR?" reports it.
ZYRA_SIM_EDT_API int32_t ZyraSimEdt_ProgramSet(int32_t unit, int32_t index, int32_t height, int32_t width,
                                               double rate, int32_t depth, int32_t binningX, int32_t binningY,
                                               int32_t stripes, int32_t layers, int32_t layout);
// Every arrival of `command` (once: only the next) is answered with `reply`
// instead of the head's own answer; an empty reply is silence.
ZYRA_SIM_EDT_API int32_t ZyraSimEdt_SerialAnswer(int32_t unit, const char* command, const char* reply, int32_t once);
// The next `count` replies are dropped (0), garbled (1), cut in half (2) or a
// second late (3); count 0 switches it off.
ZYRA_SIM_EDT_API int32_t ZyraSimEdt_SerialFault(int32_t unit, int32_t fault, uint32_t count);
// What edt_errno answers from now on (until another failure sets it).
ZYRA_SIM_EDT_API void ZyraSimEdt_ErrnoSet(int32_t value);
// The head's state: "program", "accumulation", "gainGroup", "trigger",
// "sequence", "baud", and the per-item "offset", "clamp", "sample"; -1 for
// an unknown name or item.
ZYRA_SIM_EDT_API int32_t ZyraSimEdt_HeadValue(int32_t unit, const char* name, int32_t index);
// The grabber's state: "width", "height", "depth", "packed", "invert",
// "initialised" (pdv_initcam calls), "running", "done", "buffers", "handles".
ZYRA_SIM_EDT_API int32_t ZyraSimEdt_GrabberValue(int32_t unit, const char* name);
// Configuration records handed out by pdv_alloc_dependent and not freed.
ZYRA_SIM_EDT_API int32_t ZyraSimEdt_ConfigurationsOutstanding(void);

typedef int32_t (*ZyraSimEdt_UnitsSetProc)(int32_t);
typedef int32_t (*ZyraSimEdt_HeadSetProc)(int32_t, int32_t);
typedef int32_t (*ZyraSimEdt_ProgramSetProc)(int32_t, int32_t, int32_t, int32_t, double, int32_t, int32_t, int32_t,
                                             int32_t, int32_t, int32_t);
typedef int32_t (*ZyraSimEdt_SerialAnswerProc)(int32_t, const char*, const char*, int32_t);
typedef int32_t (*ZyraSimEdt_SerialFaultProc)(int32_t, int32_t, uint32_t);
typedef void (*ZyraSimEdt_ErrnoSetProc)(int32_t);
typedef int32_t (*ZyraSimEdt_HeadValueProc)(int32_t, const char*, int32_t);
typedef int32_t (*ZyraSimEdt_GrabberValueProc)(int32_t, const char*);
typedef int32_t (*ZyraSimEdt_ConfigurationsOutstandingProc)(void);

#ifdef __cplusplus
}
#endif
