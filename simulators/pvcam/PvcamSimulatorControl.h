#pragma once
// Test control of the simulated PVCAM libraries ("Pvcam32.dll", with the
// script library "pv_icl32.dll" beside it): the control every simulated
// library has, under the prefix ZyraSimPvcam_ (reset, armed failures, the
// call log and the clock; SimulatorControl.h says what each does and when
// the clock, running in real time at first, becomes the test's), and the
// PVCAM cameras' own below. Both libraries share one device and one log; a
// failure armed for a script name fails that script call.
//
// A call's log record ends in PVCAM's error code ("= 0" when accepted), and
// an armed failure makes the entry point answer false with the armed code
// as pl_error_code's answer. Reset uninitialises PVCAM and brings back the
// default camera list ("PVCAM-EM512", "PVCAM-HQ2", "PVCAM-ICCD") with the
// models' settings, and version 0x0300.
#include <stddef.h>
#include <stdint.h>

#include "SimulatorControl.h"

#ifndef ZYRA_SIM_PVCAM_API
#define ZYRA_SIM_PVCAM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

ZYRA_SIM_CONTROL_DECLARE(ZyraSimPvcam, ZYRA_SIM_PVCAM_API, int16_t)

// The attached cameras, model names separated by commas (the same model twice
// is two cameras, the second named "<model>-<position>"). The number of
// cameras, or -1 for an unknown name or while PVCAM is initialised.
ZYRA_SIM_PVCAM_API int32_t ZyraSimPvcam_CamerasSet(const char* models);
// The chip name pl_ccd_get_chip_name reports for camera `index` (0-based).
ZYRA_SIM_PVCAM_API int32_t ZyraSimPvcam_ChipNameSet(int32_t index, const char* chip);
// One attribute of a parameter of camera `index`: ATTR_CURRENT, ATTR_MIN,
// ATTR_MAX, ATTR_DEFAULT, ATTR_INCREMENT or ATTR_ACCESS; ATTR_AVAIL 0 takes
// the parameter away, 1 adds it (read-write, 0). 0, or -1.
ZYRA_SIM_PVCAM_API int32_t ZyraSimPvcam_ParameterSet(int32_t index, uint32_t id, int16_t attribute, int32_t value);
// The values of an enumerated parameter (named "Value <n>"). 0, or -1.
ZYRA_SIM_PVCAM_API int32_t ZyraSimPvcam_ParameterEnumerate(int32_t index, uint32_t id, const int32_t* values,
                                                           int32_t count);
// What pl_pvcam_get_ver reports.
ZYRA_SIM_PVCAM_API void ZyraSimPvcam_VersionSet(uint16_t version);
// The running acquisition fails: the status calls report READOUT_FAILED. 1
// when one was running.
ZYRA_SIM_PVCAM_API int32_t ZyraSimPvcam_ReadoutFault(void);

typedef int32_t (*ZyraSimPvcam_CamerasSetProc)(const char*);
typedef int32_t (*ZyraSimPvcam_ChipNameSetProc)(int32_t, const char*);
typedef int32_t (*ZyraSimPvcam_ParameterSetProc)(int32_t, uint32_t, int16_t, int32_t);
typedef int32_t (*ZyraSimPvcam_ParameterEnumerateProc)(int32_t, uint32_t, const int32_t*, int32_t);
typedef void (*ZyraSimPvcam_VersionSetProc)(uint16_t);
typedef int32_t (*ZyraSimPvcam_ReadoutFaultProc)(void);

#ifdef __cplusplus
}
#endif
