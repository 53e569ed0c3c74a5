#pragma once
// Test control of the simulated Andor library ("Atmcd32d.dll"). These names
// sit beside the vendor entry points in the same library; the Andor wrapper
// never resolves them, a test finds them by name in the library it loaded.
//
// Time: the device has its own clock, in microseconds from the library's load
// or the last reset. It stands still until ZyraSimAndor_ClockAdvance moves it
// (or a step per call is set), so exposures, cycle times, cooling and the
// circular buffer play out without a test ever sleeping. In real-time mode it
// also runs with the system's steady clock, for interactive use.
//
// Every function is safe from any thread; one lock guards the device.
#include <stddef.h>
#include <stdint.h>

// The library sets this to export the functions.
#ifndef ZYRA_SIM_ANDOR_API
#define ZYRA_SIM_ANDOR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Power cycle: shut down, camera type 1 with one camera, clock at 0 and
// manual, no armed failures, call log and settings cleared.
ZYRA_SIM_ANDOR_API void ZyraSimAndor_Reset(void);
// The camera Initialize finds: an ANDOR_CAMERA_TYPE_* among 0, 1, 5 and 11,
// and how many are attached (0: Initialize answers DRV_ERROR_NOCAMERA).
// 0, or -1 for an unknown type or while initialised.
ZYRA_SIM_ANDOR_API int32_t ZyraSimAndor_CameraSet(uint32_t cameraType, uint32_t cameraCount);

// The next `count` calls of the entry point answer `code` and do nothing else
// (outputs untouched); count 0 disarms it. -1 for an unknown name.
ZYRA_SIM_ANDOR_API int32_t ZyraSimAndor_FailNext(const char* entryPoint, uint32_t code, uint32_t count);
ZYRA_SIM_ANDOR_API void ZyraSimAndor_FailNone(void);

// The call log: one record per entry-point call, oldest first, the newest
// 100000 kept. A record's text is "Name(arguments) = code", with " (injected)"
// after an armed failure; inputs as passed, outputs as "&value" once written
// ("&?" otherwise), "null" for a null pointer, pixel buffers as "buffer".
ZYRA_SIM_ANDOR_API size_t ZyraSimAndor_CallCount(void);
ZYRA_SIM_ANDOR_API size_t ZyraSimAndor_CallCountNamed(const char* entryPoint);
// Record `index`: its text (cut to capacity, zero-terminated), the calling
// thread's id (the platform's thread id) and the device time. Answers the
// text's full length, or -1 when there is no such record. Any output may be null.
ZYRA_SIM_ANDOR_API int32_t ZyraSimAndor_CallGet(size_t index, char* text, size_t capacity, uint32_t* threadId,
                                                uint64_t* timeMicroseconds);
// The whole log, one record per line, cut to capacity and zero-terminated;
// answers the length it needs without the terminator.
ZYRA_SIM_ANDOR_API size_t ZyraSimAndor_CallLogText(char* buffer, size_t capacity);
ZYRA_SIM_ANDOR_API void ZyraSimAndor_CallLogClear(void);

ZYRA_SIM_ANDOR_API void ZyraSimAndor_ClockAdvance(uint32_t milliseconds);
ZYRA_SIM_ANDOR_API uint64_t ZyraSimAndor_ClockMilliseconds(void);
ZYRA_SIM_ANDOR_API void ZyraSimAndor_ClockRealTime(int32_t on);
// Each entry-point call first moves the clock by this much (0: off), so a
// caller that polls sees time pass without a test driving it.
ZYRA_SIM_ANDOR_API void ZyraSimAndor_ClockStepPerCall(uint32_t milliseconds);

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
typedef void (*ZyraSimAndor_ResetProc)(void);
typedef int32_t (*ZyraSimAndor_CameraSetProc)(uint32_t, uint32_t);
typedef int32_t (*ZyraSimAndor_FailNextProc)(const char*, uint32_t, uint32_t);
typedef void (*ZyraSimAndor_FailNoneProc)(void);
typedef size_t (*ZyraSimAndor_CallCountProc)(void);
typedef size_t (*ZyraSimAndor_CallCountNamedProc)(const char*);
typedef int32_t (*ZyraSimAndor_CallGetProc)(size_t, char*, size_t, uint32_t*, uint64_t*);
typedef size_t (*ZyraSimAndor_CallLogTextProc)(char*, size_t);
typedef void (*ZyraSimAndor_CallLogClearProc)(void);
typedef void (*ZyraSimAndor_ClockAdvanceProc)(uint32_t);
typedef uint64_t (*ZyraSimAndor_ClockMillisecondsProc)(void);
typedef void (*ZyraSimAndor_ClockRealTimeProc)(int32_t);
typedef void (*ZyraSimAndor_ClockStepPerCallProc)(uint32_t);
typedef int32_t (*ZyraSimAndor_TriggerPulseProc)(uint32_t);
typedef int32_t (*ZyraSimAndor_AcquisitionFaultProc)(int32_t);
typedef void (*ZyraSimAndor_TemperatureDisturbProc)(double);
typedef void (*ZyraSimAndor_CircularBufferSetProc)(int32_t);

#ifdef __cplusplus
}
#endif
