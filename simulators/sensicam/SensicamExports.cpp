// The library's exported names: the Sensicam entry points and the test
// control, all answered by one Simulator.
#if defined(_WIN32)
#define ZYRA_SENSICAM_API __declspec(dllexport)
#else
#define ZYRA_SENSICAM_API __attribute__((visibility("default")))
#endif
// Has to be set before SensicamSimulatorControl.h is included, since that header falls back to an
// empty definition and its declarations would then lose the export attribute.
#define ZYRA_SIM_SENSICAM_API ZYRA_SENSICAM_API

#include "EntryPointExports.h"
#include "SensicamDevice.h"
#include "SensicamSimulatorControl.h"
#include "Simulator.h"
#include "backends/sensicam/SensicamApi.h"

using zyra::simulators::CallText;
using zyra::simulators::sensicam::SensicamDevice;

namespace {

// Turns the shared entry point list into strings, so names and generated exports come from one
// list and keep its order.
constexpr const char* kEntryPoints[] = {
#define ZYRA_SENSICAM_NAME(name, ...) #name,
    ZYRA_SENSICAM_ENTRY_POINTS(ZYRA_SENSICAM_NAME)
#undef ZYRA_SENSICAM_NAME
};
// Stops the build when the list and the API's own count of entry points differ.
static_assert(sizeof kEntryPoints / sizeof kEntryPoints[0] == SENSICAM_ENTRY_POINT_COUNT);

using Simulator = zyra::simulators::Simulator<SensicamDevice, sensicam_i32, SENSICAM_OK>;

Simulator& Sim() {
    // Built on the first call to any export, so it does not depend on the start-up order of static
    // objects. Every export below reaches this one instance and therefore the same device state.
    static Simulator simulator(kEntryPoints);
    return simulator;
}

}  // namespace

#define ZYRA_SIM_SENSICAM_NOT_GENERATED_GET_COC_SETTING
#define ZYRA_SIM_SENSICAM_NOT_GENERATED_READ_IMAGE_12BIT
// The older build lacks the last name the wrapper resolves.
#ifdef ZYRA_SIM_SENSICAM_WITHOUT_COCTIME
#define ZYRA_SIM_SENSICAM_NOT_GENERATED_GET_COCTIME
#endif

// Pastes the entry name onto the NOT_GENERATED prefix. The names defined with that prefix above
// are the ones written out by hand below or, for GET_COCTIME, left out of the older build. The
// size, policy and fields columns of the list are not used here.
#define ZYRA_SIM_SENSICAM_EXPORT(name, call, size, policy, parameters, arguments, fields)                   \
    ZYRA_SIM_EXPORT(ZYRA_SIM_SENSICAM_NOT_GENERATED_##name, ZYRA_SENSICAM_CALL, Sim(), SensicamDevice, name, \
                    parameters, arguments)
ZYRA_SENSICAM_ENTRY_POINTS(ZYRA_SIM_SENSICAM_EXPORT)
#undef ZYRA_SIM_SENSICAM_EXPORT

sensicam_i32 ZYRA_SENSICAM_CALL GET_COC_SETTING(sensicam_i32* mode, sensicam_i32* trigger, sensicam_i32* x1,
                                                sensicam_i32* x2, sensicam_i32* y1, sensicam_i32* y2,
                                                sensicam_i32* binX, sensicam_i32* binY, char* table,
                                                sensicam_i32 length) {
    return Sim().Call(
        "GET_COC_SETTING",
        [&](SensicamDevice& d) { return d.GET_COC_SETTING(mode, trigger, x1, x2, y1, y2, binX, binY, table, length); },
        [&](CallText& t, bool w) {
            t.Out(mode, w).Out(trigger, w).Out(x1, w).Out(x2, w).Out(y1, w).Out(y2, w).Out(binX, w).Out(binY, w);
            t.Buffer(table).In(length);
        });
}

// Written by hand so that the image is described as a buffer; no parameter goes through Out, so
// the callback ignores its flag.
sensicam_i32 ZYRA_SENSICAM_CALL READ_IMAGE_12BIT(sensicam_i32 mode, sensicam_i32 width, sensicam_i32 height,
                                                 uint16_t* image) {
    return Sim().Call(
        "READ_IMAGE_12BIT", [&](SensicamDevice& d) { return d.READ_IMAGE_12BIT(mode, width, height, image); },
        [&](CallText& t, bool) { t.In(mode).In(width).In(height).Buffer(image); });
}

ZYRA_SIM_CONTROL_EXPORTS(ZyraSimSensicam, int32_t, Sim())

int32_t ZyraSimSensicam_BoardsSet(int32_t count, int32_t ccdType, int32_t cameraType) {
    // The device answers with a bool, which becomes the 0 or -1 that the control header promises.
    return Sim().Control([&](SensicamDevice& d) { return d.BoardsSet(count, ccdType, cameraType); }) ? 0 : -1;
}

int32_t ZyraSimSensicam_BoardSet(int32_t board, int32_t ccdType, int32_t cameraType) {
    return Sim().Control([&](SensicamDevice& d) { return d.BoardSet(board, ccdType, cameraType); }) ? 0 : -1;
}
