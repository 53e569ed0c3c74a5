#pragma once
// Test control of the simulated PCO SC2 library ("SC2_Cam.dll"): the control
// every simulated library has, under the prefix ZyraSimSC2_ (reset, armed
// failures, the call log and the clock; SimulatorControl.h says what each
// does and when the clock, running in real time at first, becomes the
// test's), and the cameras' own below. Reset brings back one monochrome
// camera (number 0), nothing open. The call log records each call's thread.
#include <stddef.h>
#include <stdint.h>

#include "SimulatorControl.h"

#ifndef ZYRA_SIM_SC2_API
#define ZYRA_SIM_SC2_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

ZYRA_SIM_CONTROL_DECLARE(ZyraSimSC2, ZYRA_SIM_SC2_API, int32_t)

// The cameras attached, numbers 0 to count - 1, each with its description:
// 0 monochrome 1392 x 1040 (one ADC, 1 ms to 1 s), 1 dual ADC with ROI steps
// 32 x 8, free binning and every feature, 2 a colour sensor, 3 ROI steps 0
// and no features. 0, or -1 for a count above 64, an unknown model or while
// a camera is open.
ZYRA_SIM_SC2_API int32_t ZyraSimSC2_CamerasSet(uint32_t count, const int32_t* models);
// An external trigger edge now: each recording camera in an external
// trigger mode takes its next image one runtime later. 1 when one took it.
ZYRA_SIM_SC2_API int32_t ZyraSimSC2_Trigger(void);
// Images written since camera `number` started recording; -1: no such camera.
ZYRA_SIM_SC2_API int64_t ZyraSimSC2_ImagesWritten(uint32_t number);

// 1 while camera `number` records with no buffer queued: a test that moves
// the clock can let the thread that queues buffers catch up first.
ZYRA_SIM_SC2_API int32_t ZyraSimSC2_BufferAwaited(uint32_t number);

typedef int32_t (*ZyraSimSC2_BufferAwaitedProc)(uint32_t);
typedef int32_t (*ZyraSimSC2_CamerasSetProc)(uint32_t, const int32_t*);
typedef int32_t (*ZyraSimSC2_TriggerProc)(void);
typedef int64_t (*ZyraSimSC2_ImagesWrittenProc)(uint32_t);

#ifdef __cplusplus
}
#endif
