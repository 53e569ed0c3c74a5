// The library's exported names: the DCAM entry points and the test control,
// all answered by one Simulator. The device answers DCAM error codes; an
// entry point answers whether its call succeeded and leaves a failure's code
// for dcam_getlasterror.
#include <cstdio>

#if defined(_WIN32)
#define ZYRA_DCAM_API __declspec(dllexport)
#else
#define ZYRA_DCAM_API __attribute__((visibility("default")))
#endif
// Must be set before DcamSimulatorControl.h is included below: that header defines the macro as
// empty when it finds none, and the control functions would then be declared without the export
// attribute.
#define ZYRA_SIM_DCAM_API ZYRA_DCAM_API

#include "DcamDevice.h"
#include "DcamSimulatorControl.h"
#include "Simulator.h"
#include "backends/hamamatsu/HamamatsuApi.h"

using zyra::simulators::CallText;
using zyra::simulators::hamamatsu::DcamDevice;

namespace {

// The names are stringified from the same macro list that declares the entry points, and each
// entry's further macro arguments are dropped. Adding an entry point to the list extends this
// table with no edit here.
constexpr const char* kEntryPoints[] = {
#define ZYRA_DCAM_NAME(name, ...) #name,
    ZYRA_HAMAMATSU_ENTRY_POINTS(ZYRA_DCAM_NAME)
#undef ZYRA_DCAM_NAME
};
// Stops the build when the list and the count in HamamatsuApi.h drift apart.
static_assert(sizeof kEntryPoints / sizeof kEntryPoints[0] == DCAM_ENTRY_POINT_COUNT);

using Simulator = zyra::simulators::Simulator<DcamDevice, int32_t, DCAM_ERROR_NONE>;

// The one instance that entry points and test control share, so a camera set through
// ZyraSimDcam_CamerasSet is the one dcam_init finds. As a function-local static it is built at the
// first call, and the language makes that first construction thread-safe.
Simulator& Sim() {
    static Simulator simulator(kEntryPoints);
    return simulator;
}

// A handle or address, after `before` ("&" for an output).
CallText& Pointer(CallText& text, const volatile void* pointer, const char* before = "") {
    // A null address is written without `before`, so a null output reads "null" and not "&null".
    if (pointer == nullptr) return text.Append("null");
    // The longest text is "&0x" with 16 hex digits and the terminator, 20 characters, so 40 leaves
    // room. The cast gives %llX the width it expects on 32-bit and 64-bit builds alike.
    char piece[40];
    std::snprintf(piece, sizeof piece, "%s0x%llX", before,
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer)));
    return text.Append(piece);
}

// The call's code as DCAM's boolean; a failure becomes the camera's (or,
// without one, the library's) last error.
template <class Body, class Describe>
dcam_bool Answer(const char* name, HDCAM camera, Body body, Describe describe) {
    // `body` runs on the device and yields the DCAM code, while `describe` writes the arguments
    // for the call log. A code from an armed failure arrives here in the same way as one from the
    // device, so both take the failure path below.
    const int32_t code = Sim().Call(name, body, describe);
    if (code == DCAM_ERROR_NONE) return 1;
    // Recorded in a second step, because the code is known only once Call has returned. Success
    // skips this step and so leaves an earlier error in place for dcam_getlasterror.
    Sim().Control([&](DcamDevice& d) { d.ErrorSet(camera, code); });
    return 0;
}

// A camera's entry point whose other arguments show their direction by their types.
template <class... Parameters, class... Arguments>
dcam_bool OnCamera(const char* name, int32_t (DcamDevice::*call)(HDCAM, Parameters...), HDCAM camera,
                   Arguments... arguments) {
    // Parameters come from the member function and Arguments from the caller, deduced separately
    // so that the two packs need not match exactly in type. The arguments are copies, but a copied
    // pointer still leads to the caller's output.
    return Answer(
        name, camera, [&](DcamDevice& d) { return (d.*call)(camera, arguments...); },
        [&](CallText& t, [[maybe_unused]] bool written) {
            // The handle comes first, then the fold writes the remaining arguments from left to
            // right. For a call with the handle alone, such as dcam_close, the fold is empty and
            // `written` goes unused, hence the attribute.
            Pointer(t, camera);
            (t.Argument(arguments, written), ...);
        });
}

}  // namespace

// ---- entry points ----

dcam_bool ZYRA_DCAM_CALL dcam_init(void* instance, int32_t* count, void* reserved) {
    // No camera handle exists yet, so a failure is kept as the library's error, to be read with a
    // null handle.
    return Answer(
        "dcam_init", nullptr, [&](DcamDevice& d) { return d.dcam_init(instance, count, reserved); },
        [&](CallText& t, bool w) { Pointer(Pointer(t, instance).Out(count, w), reserved); });
}

dcam_bool ZYRA_DCAM_CALL dcam_uninit(void* instance, void* reserved) {
    return Answer(
        "dcam_uninit", nullptr, [&](DcamDevice& d) { return d.dcam_uninit(instance, reserved); },
        [&](CallText& t, bool) { Pointer(Pointer(t, instance), reserved); });
}

dcam_bool ZYRA_DCAM_CALL dcam_extended(HDCAM camera, uint32_t message, void* block, int32_t size) {
    return Answer(
        "dcam_extended", camera, [&](DcamDevice& d) { return d.dcam_extended(camera, message, block, size); },
        [&](CallText& t, bool) {
            char piece[40];
            std::snprintf(piece, sizeof piece, "0x%X", message);
            Pointer(t, camera).Append(piece);
            // The header is read only when the caller's size covers it. The cast keeps the
            // comparison signed: against a plain sizeof, a size of -1 would convert to a huge
            // unsigned value and pass.
            if (block != nullptr && size >= static_cast<int32_t>(sizeof(DcamParamHeader))) {
                // The parameter id tells apart calls that share one message number.
                std::snprintf(piece, sizeof piece, "{id 0x%X}", static_cast<const DcamParamHeader*>(block)->id);
                t.Append(piece);
            } else {
                t.Buffer(block);
            }
            t.In(size);
        });
}

dcam_bool ZYRA_DCAM_CALL dcam_getmodelinfo(int32_t index, int32_t stringId, char* text, int32_t size) {
    // The camera is named by index and not by handle, so a failure goes to the library's error.
    return Answer(
        "dcam_getmodelinfo", nullptr, [&](DcamDevice& d) { return d.dcam_getmodelinfo(index, stringId, text, size); },
        [&](CallText& t, bool) { t.In(index).In(stringId).Buffer(text).In(size); });
}

int32_t ZYRA_DCAM_CALL dcam_getlasterror(HDCAM camera, char* text, int32_t size) {
    // Bypasses Answer for two reasons: the result is the error code itself and not a boolean, and
    // recording a nonzero result as a new failure would disturb the very error being asked for.
    return Sim().Call(
        "dcam_getlasterror", [&](DcamDevice& d) { return d.dcam_getlasterror(camera, text, size); },
        [&](CallText& t, bool) { Pointer(t, camera).Buffer(text).In(size); });
}

dcam_bool ZYRA_DCAM_CALL dcam_open(HDCAM* camera, int32_t index, void* reserved) {
    // A failed open yields no handle to attach the error to, so the library keeps it.
    return Answer(
        "dcam_open", nullptr, [&](DcamDevice& d) { return d.dcam_open(camera, index, reserved); },
        [&](CallText& t, bool w) {
            if (camera == nullptr) {
                t.Append("null");
            } else if (w) {
                // The handle is read back only once the call has written it. Otherwise the
                // caller's variable may be uninitialised, and the log shows "&?" instead.
                Pointer(t, *camera, "&");
            } else {
                t.Append("&?");
            }
            Pointer(t.In(index), reserved);
        });
}

dcam_bool ZYRA_DCAM_CALL dcam_close(HDCAM camera) { return OnCamera("dcam_close", &DcamDevice::dcam_close, camera); }

dcam_bool ZYRA_DCAM_CALL dcam_getcapability(HDCAM camera, uint32_t* capability, uint32_t kind) {
    return OnCamera("dcam_getcapability", &DcamDevice::dcam_getcapability, camera, capability, kind);
}

dcam_bool ZYRA_DCAM_CALL dcam_attachbuffer(HDCAM camera, void** frames, int32_t size) {
    // Described by hand and not through OnCamera, since `frames` is an array the caller hands in,
    // while its pointer type alone would suggest an output.
    return Answer(
        "dcam_attachbuffer", camera, [&](DcamDevice& d) { return d.dcam_attachbuffer(camera, frames, size); },
        [&](CallText& t, bool) { Pointer(t, camera).Buffer(frames).In(size); });
}

dcam_bool ZYRA_DCAM_CALL dcam_releasebuffer(HDCAM camera) {
    return OnCamera("dcam_releasebuffer", &DcamDevice::dcam_releasebuffer, camera);
}

dcam_bool ZYRA_DCAM_CALL dcam_getdataframebytes(HDCAM camera, int32_t* bytes) {
    return OnCamera("dcam_getdataframebytes", &DcamDevice::dcam_getdataframebytes, camera, bytes);
}

dcam_bool ZYRA_DCAM_CALL dcam_precapture(HDCAM camera, int32_t mode) {
    return OnCamera("dcam_precapture", &DcamDevice::dcam_precapture, camera, mode);
}

dcam_bool ZYRA_DCAM_CALL dcam_freeframe(HDCAM camera) {
    return OnCamera("dcam_freeframe", &DcamDevice::dcam_freeframe, camera);
}

dcam_bool ZYRA_DCAM_CALL dcam_capture(HDCAM camera) {
    return OnCamera("dcam_capture", &DcamDevice::dcam_capture, camera);
}

dcam_bool ZYRA_DCAM_CALL dcam_idle(HDCAM camera) { return OnCamera("dcam_idle", &DcamDevice::dcam_idle, camera); }

dcam_bool ZYRA_DCAM_CALL dcam_wait(HDCAM camera, int32_t* events, uint32_t timeout, void* event) {
    // Described by hand because `event` is an opaque address to print, while `events` is a value
    // the call writes.
    return Answer(
        "dcam_wait", camera, [&](DcamDevice& d) { return d.dcam_wait(camera, events, timeout, event); },
        [&](CallText& t, bool w) { Pointer(Pointer(t, camera).Out(events, w).In(timeout), event); });
}

dcam_bool ZYRA_DCAM_CALL dcam_gettransferinfo(HDCAM camera, int32_t* newest, int32_t* count) {
    return OnCamera("dcam_gettransferinfo", &DcamDevice::dcam_gettransferinfo, camera, newest, count);
}

dcam_bool ZYRA_DCAM_CALL dcam_setbinning(HDCAM camera, int32_t binning) {
    return OnCamera("dcam_setbinning", &DcamDevice::dcam_setbinning, camera, binning);
}

dcam_bool ZYRA_DCAM_CALL dcam_gettriggermode(HDCAM camera, int32_t* mode) {
    return OnCamera("dcam_gettriggermode", &DcamDevice::dcam_gettriggermode, camera, mode);
}

dcam_bool ZYRA_DCAM_CALL dcam_gettriggerpolarity(HDCAM camera, int32_t* polarity) {
    return OnCamera("dcam_gettriggerpolarity", &DcamDevice::dcam_gettriggerpolarity, camera, polarity);
}

dcam_bool ZYRA_DCAM_CALL dcam_settriggermode(HDCAM camera, int32_t mode) {
    return OnCamera("dcam_settriggermode", &DcamDevice::dcam_settriggermode, camera, mode);
}

dcam_bool ZYRA_DCAM_CALL dcam_settriggerpolarity(HDCAM camera, int32_t polarity) {
    return OnCamera("dcam_settriggerpolarity", &DcamDevice::dcam_settriggerpolarity, camera, polarity);
}

dcam_bool ZYRA_DCAM_CALL dcam_setexposuretime(HDCAM camera, double seconds) {
    return OnCamera("dcam_setexposuretime", &DcamDevice::dcam_setexposuretime, camera, seconds);
}

dcam_bool ZYRA_DCAM_CALL dcam_getdatarange(HDCAM camera, int32_t* maximum, int32_t* bits) {
    return OnCamera("dcam_getdatarange", &DcamDevice::dcam_getdatarange, camera, maximum, bits);
}

// The build in the folder "missing" lacks this, the last name the wrapper resolves.
#ifndef ZYRA_SIM_DCAM_WITHOUT_GETEXPOSURETIME
dcam_bool ZYRA_DCAM_CALL dcam_getexposuretime(HDCAM camera, double* seconds) {
    return OnCamera("dcam_getexposuretime", &DcamDevice::dcam_getexposuretime, camera, seconds);
}
#endif

// ---- test control ----

ZYRA_SIM_CONTROL_EXPORTS(ZyraSimDcam, int32_t, Sim())

int32_t ZyraSimDcam_CamerasSet(const int32_t* models, uint32_t count) {
    // Answers 0 for success and -1 for a refusal, unlike ZyraSimDcam_TriggerPulse, where 1 reports
    // a started frame and 0 none.
    return Sim().Control([&](DcamDevice& d) { return d.CamerasSet(models, count); }) ? 0 : -1;
}

int32_t ZyraSimDcam_TriggerPulse(uint32_t index) {
    return Sim().Control([&](DcamDevice& d) { return d.TriggerPulse(index); }) ? 1 : 0;
}

int32_t ZyraSimDcam_CameraState(uint32_t index) {
    return Sim().Control([&](DcamDevice& d) { return d.CameraState(index); });
}
