#pragma once
// Test control of the simulated PixelFly library ("PCCAM.dll"): the control
// every simulated library has, under the prefix ZyraSimPixelFly_
// (SimulatorControl.h says what each does and when the clock, running in
// real time at first, becomes the test's), and the boards below. Reset also
// brings back one board with the 640 x 480 12-bit camera (model 0).
#include <stddef.h>
#include <stdint.h>

#include "SimulatorControl.h"

#ifndef ZYRA_SIM_PIXELFLY_API
#define ZYRA_SIM_PIXELFLY_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

ZYRA_SIM_CONTROL_DECLARE(ZyraSimPixelFly, ZYRA_SIM_PIXELFLY_API, int32_t)

// Boards 0 to count - 1 (0 to 4), each with a camera of the model given:
// 0, 640 x 480 pixels of 12 bits with the double shutter and vertical binning 4;
// 1, 1280 x 1024 pixels of 10 bits without either.
// 0, or -1 for a count or model out of range or while a board is open.
ZYRA_SIM_PIXELFLY_API int32_t ZyraSimPixelFly_BoardsSet(int32_t count, int32_t model);
// A pulse on the trigger input of the open board: one exposure in the modes
// started by the input. 1 when the camera took it.
ZYRA_SIM_PIXELFLY_API int32_t ZyraSimPixelFly_TriggerPulse(void);
// The next image the board completes carries the buffer's error bit.
ZYRA_SIM_PIXELFLY_API void ZyraSimPixelFly_ImageErrorNext(void);

typedef int32_t (*ZyraSimPixelFly_BoardsSetProc)(int32_t, int32_t);
typedef int32_t (*ZyraSimPixelFly_TriggerPulseProc)(void);
typedef void (*ZyraSimPixelFly_ImageErrorNextProc)(void);

#ifdef __cplusplus
}
#endif
