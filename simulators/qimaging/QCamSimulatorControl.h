#pragma once
// Test control of the simulated QImaging library ("QCamDriver.dll"): the
// control every simulated library has, under the prefix ZyraSimQCam_ (reset,
// armed failures, the call log with thread ids, and the clock; see
// SimulatorControl.h), and the QImaging library's own below. Reset also
// releases the driver, closes every camera, stops the frame thread and
// attaches the default cameras again: a cooled 16-bit monochrome camera
// (identifier 100), a Rolera MGi (101), an EM camera with two ports (102)
// and a colour camera (103).
//
// On a test's clock, ClockAdvance (like every entry-point call) returns
// only once the frame callbacks then due have run on the library's thread,
// or one of them is held.
#include <stddef.h>
#include <stdint.h>

#include "SimulatorControl.h"

#ifndef ZYRA_SIM_QCAM_API
#define ZYRA_SIM_QCAM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

ZYRA_SIM_CONTROL_DECLARE(ZyraSimQCam, ZYRA_SIM_QCAM_API, uint32_t)

// The cameras attached, by model: 1 cooled monochrome, 2 Rolera MGi, 3 EM,
// 4 colour, 5 the cooled monochrome camera with 8-bit images only, 6 a
// monochrome camera without a cooler;
// identifiers 100, 101, ... in that order, at most 16. 0, or -1
// for an unknown model or while a camera is open.
ZYRA_SIM_QCAM_API int32_t ZyraSimQCam_CamerasSet(const uint32_t* models, uint32_t count);
// The next `count` frames complete with `code` and `flags` (instead of 0 and
// 1), their callback made twice when `twice` is not 0. A frame with code 0
// or 26 (black, all pixels 0) is filled; any other is not.
ZYRA_SIM_QCAM_API void ZyraSimQCam_FrameFault(uint32_t code, uint32_t flags, int32_t twice, uint32_t count);
// The next frame callback waits, its frame filled, until Release: QCam_Abort
// and every entry-point call that would wait for it block meanwhile, while
// ClockAdvance returns. Held answers 1 while one waits.
ZYRA_SIM_QCAM_API void ZyraSimQCam_CallbackHold(int32_t on);
ZYRA_SIM_QCAM_API int32_t ZyraSimQCam_CallbackHeld(void);
ZYRA_SIM_QCAM_API void ZyraSimQCam_CallbackRelease(void);
// The platform's id of the thread that made the last callback (0: none yet),
// and the frames completed since the library was loaded.
ZYRA_SIM_QCAM_API uint32_t ZyraSimQCam_CallbackThread(void);
ZYRA_SIM_QCAM_API uint64_t ZyraSimQCam_FramesCompleted(void);

typedef int32_t (*ZyraSimQCam_CamerasSetProc)(const uint32_t*, uint32_t);
typedef void (*ZyraSimQCam_FrameFaultProc)(uint32_t, uint32_t, int32_t, uint32_t);
typedef void (*ZyraSimQCam_CallbackHoldProc)(int32_t);
typedef int32_t (*ZyraSimQCam_CallbackHeldProc)(void);
typedef void (*ZyraSimQCam_CallbackReleaseProc)(void);
typedef uint32_t (*ZyraSimQCam_CallbackThreadProc)(void);
typedef uint64_t (*ZyraSimQCam_FramesCompletedProc)(void);

#ifdef __cplusplus
}
#endif
