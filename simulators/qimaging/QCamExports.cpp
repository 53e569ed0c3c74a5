// The library's exported names: the vendor entry points and the test
// control, all answered by one Simulator.
#if defined(_WIN32)
#define ZYRA_QCAM_API __declspec(dllexport)
#else
#define ZYRA_QCAM_API __attribute__((visibility("default")))
#endif
#define ZYRA_SIM_QCAM_API ZYRA_QCAM_API

#include <type_traits>

#include "EntryPointExports.h"
#include "QCamDevice.h"
#include "QCamSimulatorControl.h"
#include "Simulator.h"
#include "backends/qimaging/QCamApi.h"

using zyra::simulators::CallText;
using zyra::simulators::qimaging::QCamDevice;
using zyra::simulators::qimaging::Stream;

namespace {

constexpr const char* kEntryPoints[] = {
#define ZYRA_QCAM_NAME(name, ...) #name,
    ZYRA_QCAM_ENTRY_POINTS(ZYRA_QCAM_NAME)
#undef ZYRA_QCAM_NAME
};
static_assert(sizeof kEntryPoints / sizeof kEntryPoints[0] == QCAM_ENTRY_POINT_COUNT);

using Simulator = zyra::simulators::Simulator<QCamDevice, qcam_code, qerrSuccess>;

Simulator& Sim() {
    static Simulator simulator(kEntryPoints);
    return simulator;
}

// An argument in the call log: numbers (handles among them) as passed,
// numbers written through a pointer as outputs, records, texts to fill and
// callbacks as buffers.
template <typename Value>
void Show(CallText& text, Value value, bool written) {
    if constexpr (std::is_arithmetic_v<Value> || std::is_enum_v<Value>) {
        text.In(value);
    } else if constexpr (std::is_pointer_v<Value> && std::is_arithmetic_v<std::remove_pointer_t<Value>> &&
                         !std::is_const_v<std::remove_pointer_t<Value>> &&
                         !std::is_same_v<std::remove_pointer_t<Value>, char>) {
        text.Out(value, written);
    } else {
        text.Append(value != nullptr ? "buffer" : "null");
    }
}

template <typename... Arguments>
void Describe([[maybe_unused]] CallText& text, [[maybe_unused]] bool written, Arguments... arguments) {
    (Show(text, arguments, written), ...);
}

}  // namespace

// ---- entry points ----

// The older build lacks the last name the wrapper resolves.
#ifdef ZYRA_SIM_QCAM_WITHOUT_WHITE_BALANCE
#define ZYRA_SIM_QCAM_LEFT_OUT_QCam_WhiteBalance
#endif
#define ZYRA_SIM_QCAM_CHOOSE(...) ZYRA_SIM_QCAM_SECOND(__VA_OPT__(, ) ZYRA_SIM_QCAM_DEFINE, ZYRA_SIM_QCAM_NONE, ~)
#define ZYRA_SIM_QCAM_SECOND(first, second, ...) second
#define ZYRA_SIM_QCAM_NONE(...)
#define ZYRA_SIM_QCAM_DEFINE(name, parameters, arguments)                                  \
    qcam_code ZYRA_QCAM_CALL name parameters {                                              \
        return Sim().Call(                                                                  \
            #name, [&](QCamDevice& d) { return d.name arguments; },                         \
            [&](CallText& t, bool w) { Describe(t, w ZYRA_SIM_EXPORT_ARGUMENTS arguments); }); \
    }
#define ZYRA_SIM_QCAM_EXPORT(name, call, size, policy, parameters, arguments, fields) \
    ZYRA_SIM_QCAM_CHOOSE(ZYRA_SIM_QCAM_LEFT_OUT_##name)(name, parameters, arguments)
ZYRA_QCAM_ENTRY_POINTS(ZYRA_SIM_QCAM_EXPORT)
#undef ZYRA_SIM_QCAM_EXPORT

// ---- test control ----

ZYRA_SIM_CONTROL_EXPORTS(ZyraSimQCam, uint32_t, Sim())

int32_t ZyraSimQCam_CamerasSet(const uint32_t* models, uint32_t count) {
    return Sim().Control([&](QCamDevice& d) { return d.CamerasSet(models, count); }) ? 0 : -1;
}

// These reach the frame thread without the simulator's lock, which a call
// waiting for a held callback keeps.
void ZyraSimQCam_FrameFault(uint32_t code, uint32_t flags, int32_t twice, uint32_t count) {
    Stream().FaultSet(code, flags, twice != 0, count);
}
void ZyraSimQCam_CallbackHold(int32_t on) { Stream().HoldNext(on != 0); }
int32_t ZyraSimQCam_CallbackHeld(void) { return Stream().Held() ? 1 : 0; }
void ZyraSimQCam_CallbackRelease(void) { Stream().Release(); }
uint32_t ZyraSimQCam_CallbackThread(void) { return Stream().CallbackThread(); }
uint64_t ZyraSimQCam_FramesCompleted(void) { return Stream().Completed(); }
