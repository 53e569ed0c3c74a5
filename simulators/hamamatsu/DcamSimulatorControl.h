#pragma once
// Test control of the simulated DCAM-API library ("dcamapi.dll"): the control
// every simulated library has, under the prefix ZyraSimDcam_ (reset, armed
// failures, the call log and the clock; SimulatorControl.h says what each
// does and when the clock, running in real time at first, becomes the
// test's), and the DCAM cameras' own below. An armed failure's code is a
// DCAM error code: the entry point answers false and dcam_getlasterror
// reports that code with its text. The call log shows each call's code (0:
// success). Reset also uninitialises the library and brings back its first
// cameras: the full-featured model, then the minimal one.
#include <stddef.h>
#include <stdint.h>

#include "SimulatorControl.h"

// The library sets this to export the functions.
#ifndef ZYRA_SIM_DCAM_API
#define ZYRA_SIM_DCAM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

ZYRA_SIM_CONTROL_DECLARE(ZyraSimDcam, ZYRA_SIM_DCAM_API, int32_t)

// The cameras dcam_init finds, one model number a camera (DcamCameraModel.h:
// 0 full-featured and cooled, 1 minimal, 2 an edge trigger without polarity,
// 3 a 10-bit data range without a horizontal sub-array, its gain step 0); none: dcam_init finds no camera. 0, or -1 for an
// unknown model or while initialised.
ZYRA_SIM_DCAM_API int32_t ZyraSimDcam_CamerasSet(const int32_t* models, uint32_t count);
// An external trigger pulse on camera `index`: 1 when it started a frame.
ZYRA_SIM_DCAM_API int32_t ZyraSimDcam_TriggerPulse(uint32_t index);
// 0 closed, 1 open and ready, 2 buffers attached, 3 capturing.
ZYRA_SIM_DCAM_API int32_t ZyraSimDcam_CameraState(uint32_t index);

typedef int32_t (*ZyraSimDcam_CamerasSetProc)(const int32_t*, uint32_t);
typedef int32_t (*ZyraSimDcam_TriggerPulseProc)(uint32_t);
typedef int32_t (*ZyraSimDcam_CameraStateProc)(uint32_t);

#ifdef __cplusplus
}
#endif
