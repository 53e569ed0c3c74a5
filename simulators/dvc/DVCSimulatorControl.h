#pragma once
// Test control of the simulated DVC library ("dvcAPI.dll"): the control every
// simulated library has, under the prefix ZyraSimDVC_ (reset, armed failures,
// the call log with each call's arguments and thread, and the clock;
// SimulatorControl.h says what each does and when the clock, running in real
// time at first, becomes the test's), and the DVC library's own below.
//
// An armed failure (FailNext) makes the entry point answer its failure value
// (0, or -1 for dvcOpenCamera) with the armed code as dvcGetLastErr's answer.
// Reset stops every run, closes every camera and lists models 0 and 1 again.
//
// Models (the number CamerasSet takes): 0 "DVC-1412m" CCD type 10, per-axis
// binning, scan rates to 3, filter wheel, ROI; 1 "DVC-1500i" type 5,
// symmetric binning, scan rates to 1, intensifier, ROI; 2 "DVC-340m" type 9,
// scan rates to 1, no ROI; 3 "DVC-2000i" type 12, scan rates to 2, wheel and
// intensifier; 4 "DVC-710m" type 8, scan rates to 3. Models 5 to 10 fail one
// of the camera's open-time checks each: an unsupported CCD type (25), an
// inverted gain range, an exposure interval of 0, an intensifier gain
// interval of 0, 18 bits per pixel, an intensifier mode of 9.
#include <stddef.h>
#include <stdint.h>

#include "SimulatorControl.h"

#ifndef ZYRA_SIM_DVC_API
#define ZYRA_SIM_DVC_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

ZYRA_SIM_CONTROL_DECLARE(ZyraSimDVC, ZYRA_SIM_DVC_API, int32_t)

// The cameras the list reports, by model; a count above 64 is reported as it
// is, with 64 records. 0, or -1 for an unknown model or while a camera is open.
ZYRA_SIM_DVC_API int32_t ZyraSimDVC_CamerasSet(const int32_t* models, uint32_t count);
// List entry `index` (0-based) gets a name that fills its field with no terminator.
ZYRA_SIM_DVC_API int32_t ZyraSimDVC_NameUnterminated(int32_t index);
// Camera `number` (1-based, as dvcOpenCamera takes it): hands its running
// sequence `frames` more frames, delivered on the library's thread, and
// returns once they are out (or the run ended): the frames delivered so far.
// The clock is not moved.
ZYRA_SIM_DVC_API int32_t ZyraSimDVC_FramesDeliver(int32_t number, int32_t frames);
// Camera `number`: returns once every frame its run owes by the device's
// clock (after ClockAdvance, say) has been delivered, or the run ended: the
// frames delivered so far.
ZYRA_SIM_DVC_API int32_t ZyraSimDVC_FramesWaitDue(int32_t number);
// Frames as fast as the callback takes them (1), or paced by the clock (0).
ZYRA_SIM_DVC_API void ZyraSimDVC_FreeRun(int32_t number, int32_t on);
// An external trigger: starts a run waiting for one, or releases one frame
// of a run triggered frame by frame. 1 when the run took it.
ZYRA_SIM_DVC_API int32_t ZyraSimDVC_TriggerPulse(int32_t number);
// Faults of the next frame: its number jumps `skip` further; its width word is one too large.
ZYRA_SIM_DVC_API void ZyraSimDVC_FrameNumberGap(int32_t number, int32_t skip);
ZYRA_SIM_DVC_API void ZyraSimDVC_FrameSizeWrong(int32_t number);
// A callback that comes late: the callback and context last registered for
// the camera are called once more, on a library thread, whether or not a
// run or even the registration is still there. 1 when one was called.
ZYRA_SIM_DVC_API int32_t ZyraSimDVC_CallbackLate(int32_t number);
// Frames the camera's current or last run delivered.
ZYRA_SIM_DVC_API int32_t ZyraSimDVC_FramesDelivered(int32_t number);

typedef int32_t (*ZyraSimDVC_CamerasSetProc)(const int32_t*, uint32_t);
typedef int32_t (*ZyraSimDVC_NameUnterminatedProc)(int32_t);
typedef int32_t (*ZyraSimDVC_FramesDeliverProc)(int32_t, int32_t);
typedef int32_t (*ZyraSimDVC_FramesWaitDueProc)(int32_t);
typedef void (*ZyraSimDVC_FreeRunProc)(int32_t, int32_t);
typedef int32_t (*ZyraSimDVC_TriggerPulseProc)(int32_t);
typedef void (*ZyraSimDVC_FrameNumberGapProc)(int32_t, int32_t);
typedef void (*ZyraSimDVC_FrameSizeWrongProc)(int32_t);
typedef int32_t (*ZyraSimDVC_CallbackLateProc)(int32_t);
typedef int32_t (*ZyraSimDVC_FramesDeliveredProc)(int32_t);

#ifdef __cplusplus
}
#endif
