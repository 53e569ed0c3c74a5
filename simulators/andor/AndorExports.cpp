// The library's exported names: the vendor entry points and the test
// control, all answered by one Simulator.
#if defined(_WIN32)
#define ZYRA_ANDOR_API __declspec(dllexport)
#else
// Default visibility keeps these names exported even when the rest of the library is built with
// hidden symbols.
#define ZYRA_ANDOR_API __attribute__((visibility("default")))
#endif
// AndorSimulatorControl.h defines this macro as empty unless it is already set, so the definition
// has to stay above that include, or the control functions would be declared without the export
// attribute.
#define ZYRA_SIM_ANDOR_API ZYRA_ANDOR_API

#include "AndorCallText.h"
#include "AndorDevice.h"
#include "AndorSimulatorControl.h"
#include "EntryPointExports.h"
#include "Simulator.h"
#include "backends/andor/AndorApi.h"

using zyra::simulators::CallText;
using zyra::simulators::andor::AndorDevice;
using zyra::simulators::andor::CapabilitiesAppend;
using zyra::simulators::andor::TracksAppend;

namespace {

// The names are stringized from the same rows that generate the exports below, so this table
// cannot drift from them.
constexpr const char* kEntryPoints[] = {
#define ZYRA_ANDOR_NAME(name, ...) #name,
    ZYRA_ANDOR_ENTRY_POINTS(ZYRA_ANDOR_NAME)
#undef ZYRA_ANDOR_NAME
};
// Stops the build when a row is added or removed without the count changing with it.
static_assert(sizeof kEntryPoints / sizeof kEntryPoints[0] == ANDOR_ENTRY_POINT_COUNT);

using Simulator = zyra::simulators::Simulator<AndorDevice, andor_code, DRV_SUCCESS>;

// The simulator is built on the first call from whichever export comes first, and the language
// makes that construction happen once even with several threads. Every export shares this one
// device, so its state carries over between calls.
Simulator& Sim() {
    static Simulator simulator(kEntryPoints);
    return simulator;
}

// Codes after which an entry point has still written its outputs: every
// temperature state but "not supported", which comes without a reading.
bool TemperatureReport(andor_code code) {
    // The range test relies on the vendor's temperature codes lying between these two values; the
    // unsupported code falls inside the range and has to be excluded by name.
    return code >= DRV_TEMPERATURE_OFF && code <= DRV_TEMPERATURE_DRIFT && code != DRV_TEMPERATURE_NOT_SUPPORTED;
}
// Used by GetImages, so that its two range outputs are logged as values rather than "&?" when
// there is no new data.
bool RangeReport(andor_code code) {
    return code == DRV_NO_NEW_DATA;
}

}  // namespace

// ---- entry points ----

// The rows with rules of their own, written below; every other row's export
// is generated from its prototype.
#define ZYRA_SIM_ANDOR_NOT_GENERATED_GetAcquiredData
#define ZYRA_SIM_ANDOR_NOT_GENERATED_GetTemperature
#define ZYRA_SIM_ANDOR_NOT_GENERATED_GetCapabilities
#define ZYRA_SIM_ANDOR_NOT_GENERATED_GetMostRecentImage
#define ZYRA_SIM_ANDOR_NOT_GENERATED_GetImages
#define ZYRA_SIM_ANDOR_NOT_GENERATED_SetRandomTracks
// The older build lacks this, the last name the wrapper resolves.
#ifdef ZYRA_SIM_ANDOR_WITHOUT_PREPARE_ACQUISITION
#define ZYRA_SIM_ANDOR_NOT_GENERATED_PrepareAcquisition
#endif

// Pastes the row's name onto the flag prefix. For SetRandomTracks the result is a macro defined as
// empty, so nothing is generated; for an unflagged row it stays a plain identifier and selects the
// generated export. The flags must therefore be defined before the rows are expanded.
#define ZYRA_SIM_ANDOR_EXPORT(name, call, size, policy, parameters, arguments, fields)              \
    ZYRA_SIM_EXPORT(ZYRA_SIM_ANDOR_NOT_GENERATED_##name, ZYRA_ANDOR_CALL, Sim(), AndorDevice, name, \
                    parameters, arguments)
ZYRA_ANDOR_ENTRY_POINTS(ZYRA_SIM_ANDOR_EXPORT)
#undef ZYRA_SIM_ANDOR_EXPORT

andor_code ZYRA_ANDOR_CALL GetAcquiredData(andor_i32* pixels, andor_u32 size) {
    // Going by type alone, the pixel pointer would pass for a single number output and the log
    // would show the first pixel. Buffer prints only "buffer" or "null", which is why the written
    // flag goes unused.
    return Sim().Call(
        "GetAcquiredData", [&](AndorDevice& d) { return d.GetAcquiredData(pixels, size); },
        [&](CallText& t, bool) { t.Buffer(pixels).In(size); });
}

// The temperature states count as readings.
andor_code ZYRA_ANDOR_CALL GetTemperature(andor_i32* degrees) {
    return Sim().Plain("GetTemperature", TemperatureReport, &AndorDevice::GetTemperature, degrees);
}

andor_code ZYRA_ANDOR_CALL GetCapabilities(AndorCapabilities* capabilities) {
    // A pointer to a record has no generic text form in CallText::Argument, so the row needs this
    // export of its own.
    return Sim().Call(
        "GetCapabilities", [&](AndorDevice& d) { return d.GetCapabilities(capabilities); },
        [&](CallText& t, bool w) { CapabilitiesAppend(t, capabilities, w); });
}

andor_code ZYRA_ANDOR_CALL GetMostRecentImage(andor_i32* pixels, andor_u32 size) {
    return Sim().Call(
        "GetMostRecentImage", [&](AndorDevice& d) { return d.GetMostRecentImage(pixels, size); },
        [&](CallText& t, bool) { t.Buffer(pixels).In(size); });
}

andor_code ZYRA_ANDOR_CALL GetImages(andor_i32 first, andor_i32 last, andor_i32* pixels, andor_u32 size,
                                     andor_i32* validFirst, andor_i32* validLast) {
    // The text lambda follows the parameter order, so the logged call reads like the caller's own.
    return Sim().Call(
        "GetImages",
        [&](AndorDevice& d) { return d.GetImages(first, last, pixels, size, validFirst, validLast); },
        [&](CallText& t, bool w) {
            t.In(first).In(last).Buffer(pixels).In(size).Out(validFirst, w).Out(validLast, w);
        },
        RangeReport);
}

andor_code ZYRA_ANDOR_CALL SetRandomTracks(andor_i32 count, const andor_i32* limits) {
    // The count is appended before TracksAppend receives the same text object, which keeps the
    // arguments in order.
    return Sim().Call(
        "SetRandomTracks", [&](AndorDevice& d) { return d.SetRandomTracks(count, limits); },
        [&](CallText& t, bool w) { TracksAppend(t.In(count), count, limits, w); });
}

// ---- test control ----

ZYRA_SIM_CONTROL_EXPORTS(ZyraSimAndor, uint32_t, Sim())

int32_t ZyraSimAndor_CameraSet(uint32_t cameraType, uint32_t cameraCount) {
    // Success is 0 here, whereas the two functions below answer 1 when the device accepted the
    // request.
    return Sim().Control([&](AndorDevice& d) { return d.CameraSet(cameraType, cameraCount); }) ? 0 : -1;
}

int32_t ZyraSimAndor_TriggerPulse(uint32_t widthMicroseconds) {
    return Sim().Control([&](AndorDevice& d) { return d.TriggerPulse(widthMicroseconds); }) ? 1 : 0;
}

int32_t ZyraSimAndor_AcquisitionFault(int32_t status) {
    return Sim().Control([&](AndorDevice& d) { return d.AcquisitionFault(status); }) ? 1 : 0;
}

void ZyraSimAndor_TemperatureDisturb(double celsius) {
    Sim().Control([&](AndorDevice& d) { d.TemperatureDisturb(celsius); });
}

void ZyraSimAndor_CircularBufferSet(int32_t images) {
    Sim().Control([&](AndorDevice& d) { d.CircularBufferSet(images); });
}
