#pragma once
// Test control of the simulated Andor library ("Atmcd32d.dll"): the control
// every simulated library has, under the prefix ZyraSimAndor_ (reset, armed
// failures, the call log and the clock; SimulatorControl.h says what each
// does and when the clock, running in real time at first, becomes the
// test's), and the Andor camera's own below. Reset also shuts the camera
// down and brings back camera type 1 with one camera and the settings of a
// fresh library.
#include <stddef.h>
#include <stdint.h>

#include "SimulatorControl.h"

// The library sets this to export the functions.
#ifndef ZYRA_SIM_ANDOR_API
#define ZYRA_SIM_ANDOR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

ZYRA_SIM_CONTROL_DECLARE(ZyraSimAndor, ZYRA_SIM_ANDOR_API, uint32_t)

// The camera Initialize finds: an ANDOR_CAMERA_TYPE_* among 0, 1, 5, 9 and 11,
// or the simulator's own type below, and how many are attached (0:
// Initialize answers DRV_ERROR_NOCAMERA).
// 0, or -1 for an unknown type or while initialised.
ZYRA_SIM_ANDOR_API int32_t ZyraSimAndor_CameraSet(uint32_t cameraType, uint32_t cameraCount);
// An EMCCD whose sensor has one output, the EM amplifier: two AD channels,
// two fan modes, no frame transfer.
#define ZYRA_SIM_ANDOR_TYPE_EM_ONE_AMPLIFIER 3u

// An external trigger edge now, held for `widthMicroseconds` (the exposure in
// external-exposure mode). 1 when the camera took it, 0 when it was ignored
// (no acquisition, internal trigger, still busy with the last scan).
ZYRA_SIM_ANDOR_API int32_t ZyraSimAndor_TriggerPulse(uint32_t widthMicroseconds);
// Ends the running acquisition at once; GetStatus then reports `status` (such
// as DRV_ACQ_DOWNFIFO_FULL) until the next PrepareAcquisition or
// StartAcquisition. 1 when an acquisition was running.
ZYRA_SIM_ANDOR_API int32_t ZyraSimAndor_AcquisitionFault(int32_t status);
// A heat load: the sensor jumps by `celsius`; a stabilised camera drifts.
ZYRA_SIM_ANDOR_API void ZyraSimAndor_TemperatureDisturb(double celsius);
// The circular buffer's size in images from the next start on; 0 sizes it
// from the frame size (64 MiB of 32-bit pixels, 2 to 16384 images).
ZYRA_SIM_ANDOR_API void ZyraSimAndor_CircularBufferSet(int32_t images);

// Pointer types for finding the functions by name.
typedef int32_t (*ZyraSimAndor_CameraSetProc)(uint32_t, uint32_t);
typedef int32_t (*ZyraSimAndor_TriggerPulseProc)(uint32_t);
typedef int32_t (*ZyraSimAndor_AcquisitionFaultProc)(int32_t);
typedef void (*ZyraSimAndor_TemperatureDisturbProc)(double);
typedef void (*ZyraSimAndor_CircularBufferSetProc)(int32_t);

#ifdef __cplusplus
}
#endif
