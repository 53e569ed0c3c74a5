// The library's exported names: the PixelFly entry points and the test
// control, all answered by one Simulator.
#if defined(_WIN32)
#define ZYRA_PIXELFLY_API __declspec(dllexport)
#else
#define ZYRA_PIXELFLY_API __attribute__((visibility("default")))
#endif
// Must come before the control header, which otherwise defines this macro as empty.
#define ZYRA_SIM_PIXELFLY_API ZYRA_PIXELFLY_API

#include "EntryPointExports.h"
#include "PixelFlyDevice.h"
#include "PixelFlySimulatorControl.h"
#include "Simulator.h"
#include "backends/pixelfly/PixelFlyApi.h"

using zyra::simulators::CallText;
using zyra::simulators::pixelfly::PixelFlyDevice;

namespace {

// Built from the entry point list itself, so names and order follow it without a second list to
// maintain.
constexpr const char* kEntryPoints[] = {
#define ZYRA_PIXELFLY_NAME(name, ...) #name,
    ZYRA_PIXELFLY_ENTRY_POINTS(ZYRA_PIXELFLY_NAME)
#undef ZYRA_PIXELFLY_NAME
};
// Stops the build when the list and its declared count disagree.
static_assert(sizeof kEntryPoints / sizeof kEntryPoints[0] == PIXELFLY_ENTRY_POINT_COUNT);

using Simulator = zyra::simulators::Simulator<PixelFlyDevice, pixelfly_i32, PIXELFLY_OK>;

// Created on the first call and shared by the entry points and the test control, so both act on
// the same device.
Simulator& Sim() {
    static Simulator simulator(kEntryPoints);
    return simulator;
}

}  // namespace

#define ZYRA_SIM_PIXELFLY_NOT_GENERATED_GETBOARDPAR
// The older build lacks the last name the wrapper resolves.
#ifdef ZYRA_SIM_PIXELFLY_WITHOUT_BUFFER_EVENT
#define ZYRA_SIM_PIXELFLY_NOT_GENERATED_SETBUFFER_EVENT
#endif

// The pasted marker is a defined, empty macro for names to be left out, such as GETBOARDPAR, which
// is written by hand below.
#define ZYRA_SIM_PIXELFLY_EXPORT(name, call, size, policy, parameters, arguments, fields)                   \
    ZYRA_SIM_EXPORT(ZYRA_SIM_PIXELFLY_NOT_GENERATED_##name, ZYRA_PIXELFLY_CALL, Sim(), PixelFlyDevice, name, \
                    parameters, arguments)
ZYRA_PIXELFLY_ENTRY_POINTS(ZYRA_SIM_PIXELFLY_EXPORT)
#undef ZYRA_SIM_PIXELFLY_EXPORT

pixelfly_i32 ZYRA_PIXELFLY_CALL GETBOARDPAR(pixelfly_handle handle, unsigned char* block, pixelfly_i32 length) {
    // The first function does the work on the device; the second describes the arguments for the
    // call log, with block as a buffer.
    return Sim().Call(
        "GETBOARDPAR", [&](PixelFlyDevice& d) { return d.GETBOARDPAR(handle, block, length); },
        [&](CallText& t, bool) { t.In(handle).Buffer(block).In(length); });
}

ZYRA_SIM_CONTROL_EXPORTS(ZyraSimPixelFly, int32_t, Sim())

int32_t ZyraSimPixelFly_BoardsSet(int32_t count, int32_t model) {
    // Turns the device's yes or no into the control's 0 or -1.
    return Sim().Control([&](PixelFlyDevice& d) { return d.BoardsSet(count, model); }) ? 0 : -1;
}

int32_t ZyraSimPixelFly_TriggerPulse(void) {
    return Sim().Control([](PixelFlyDevice& d) { return d.TriggerPulse(); }) ? 1 : 0;
}

void ZyraSimPixelFly_ImageErrorNext(void) {
    Sim().Control([](PixelFlyDevice& d) { d.ImageErrorNext(); });
}
