#pragma once
// Test control of the simulated Sensicam library ("senntcam.dll"): the
// control every simulated library has, under the prefix ZyraSimSensicam_
// (SimulatorControl.h says what each does and when the clock, running in
// real time at first, becomes the test's), and the boards below. Reset also
// brings back one board with a camera of CCD type 3 and camera type 2.
#include <stddef.h>
#include <stdint.h>

#include "SimulatorControl.h"

#ifndef ZYRA_SIM_SENSICAM_API
#define ZYRA_SIM_SENSICAM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

ZYRA_SIM_CONTROL_DECLARE(ZyraSimSensicam, ZYRA_SIM_SENSICAM_API, int32_t)

// Boards 0 to count - 1 (count 0 to 4), each with a camera of the CCD type
// and camera type given; the types are reported as set, known or not.
// 0, or -1 for a count out of range or while a board is initialised.
ZYRA_SIM_SENSICAM_API int32_t ZyraSimSensicam_BoardsSet(int32_t count, int32_t ccdType, int32_t cameraType);
// One board's camera; 0, or -1 for a board not present.
ZYRA_SIM_SENSICAM_API int32_t ZyraSimSensicam_BoardSet(int32_t board, int32_t ccdType, int32_t cameraType);

typedef int32_t (*ZyraSimSensicam_BoardsSetProc)(int32_t, int32_t, int32_t);
typedef int32_t (*ZyraSimSensicam_BoardSetProc)(int32_t, int32_t, int32_t);

#ifdef __cplusplus
}
#endif
