// The library's exported names: the vendor entry points and the test
// control, all answered by one Simulator. A pacing thread writes the images
// while the clock runs by itself, so a user's script gets frames; once a
// test has the clock, images come as it moves the clock.
#if defined(_WIN32)
#define ZYRA_SC2_API __declspec(dllexport)
#else
// Makes the symbols visible even when the library is built with hidden visibility as its default.
#define ZYRA_SC2_API __attribute__((visibility("default")))
#endif
// Defined above the includes so that a header using either export macro sees it.
#define ZYRA_SIM_SC2_API ZYRA_SC2_API

#include <atomic>
#include <cstdio>
#include <mutex>
#include <type_traits>

#include "CallText.h"
#include "Sc2Device.h"
#include "Sc2SimulatorControl.h"
#include "Simulator.h"
#include "backends/pcocamera/PcoCameraApi.h"
#include "platform/Event.h"
#include "platform/Thread.h"

using zyra::simulators::CallText;
using zyra::simulators::sc2::Sc2Device;

namespace {

// Built from the same list that generates the exported functions further down, so a row added
// there gets its name here without a second edit.
constexpr const char* kEntryPoints[] = {
#define ZYRA_SC2_NAME(name, ...) #name,
    ZYRA_SC2_ENTRY_POINTS(ZYRA_SC2_NAME)
#undef ZYRA_SC2_NAME
};
// Guards against the name table and the declared count drifting apart: a mismatch stops the build.
static_assert(sizeof kEntryPoints / sizeof kEntryPoints[0] == SC2_ENTRY_POINT_COUNT);

using Simulator = zyra::simulators::Simulator<Sc2Device, sc2_code, SC2_NOERROR>;

// The one simulator behind both the vendor calls and the test control. It is constructed on first
// use, and the language makes that first construction safe when several threads arrive together.
Simulator& Sim() {
    static Simulator simulator(kEntryPoints);
    return simulator;
}

// Shows each argument by its type: numbers as passed, number outputs once
// written, a handle as its value, records and buffers by kind.
struct Shown {
    // Held by reference, so a Shown must not outlive the text it appends to; the callers below use
    // it as a temporary.
    CallText& text;
    // False means the outputs hold nothing worth showing yet, so they are shown as placeholders or
    // left to CallText to mark.
    bool written;

    // The comma fold runs left to right, so the arguments appear in the order of the call.
    template <typename... Arguments>
    void operator()(Arguments... arguments) {
        (One(arguments), ...);
    }

    // Chosen at compile time from the static type alone, so a new parameter type in the entry
    // point list needs no change here if it fits one of these branches.
    template <typename T>
    void One(T value) {
        // Handles must be tested before the general pointer case: the target of void* is void,
        // which is neither a number nor a pointer, so a handle would otherwise be shown as
        // "record".
        if constexpr (std::is_arithmetic_v<T>) {
            text.In(value);
        } else if constexpr (std::is_same_v<T, void*>) {
            // Large enough for 64 bits: "0x", 16 hex digits and the terminator take 19 characters.
            char piece[24];
            std::snprintf(piece, sizeof piece, "%#llx",
                          static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(value)));
            text.Append(value != nullptr ? piece : "null");
        } else {
            using Target = std::remove_pointer_t<T>;
            if constexpr (std::is_arithmetic_v<Target>) {
                text.Out(value, written);
            } else if constexpr (std::is_pointer_v<Target>) {
                // A pointer to a pointer receives an address that differs from run to run, so only
                // its presence is shown, never its value.
                text.Append(value == nullptr ? "null" : written ? "&address" : "&?");
            } else {
                text.Append(value == nullptr ? "null" : "record");
            }
        }
    }
};

// Writes images while the clock runs by itself; sleeps while nothing is due.
class Pacer {
  public:
    ~Pacer() { Stop(); }

    // Starts the thread on first need, or again after a Stop, then signals it so that a sleeping
    // loop works out its wait anew. If the event or the thread cannot be created it returns
    // silently, and the next Wake tries again.
    void Wake() {
        std::lock_guard lock(mutex_);
        if (!thread_.Running()) {
            // Cleared before the start, since a flag left from an earlier Stop would end the new
            // loop at once.
            stop_.store(false);
            if (!wake_.Valid() && !wake_.Create(false, false)) return;
            if (!thread_.Start(&Pacer::Loop, this)) return;
        }
        wake_.Set();
    }
    // Outside the simulator's lock: the thread takes it.
    void Stop() {
        // Held through the join, so a concurrent Wake cannot start a second thread meanwhile. The
        // loop never takes this mutex, so the join does not wait on itself.
        std::lock_guard lock(mutex_);
        if (!thread_.Running()) return;
        // Set before the event, so the woken loop finds the flag when it tests its condition;
        // otherwise it could go back to sleep and the join would hang.
        stop_.store(true);
        wake_.Set();
        thread_.Join();
    }

  private:
    static void Loop(void* raw) {
        auto* pacer = static_cast<Pacer*>(raw);
        while (!pacer->stop_.load()) {
            // The loop's only contact with the device. The simulator's lock is released again
            // before the wait, so other calls can go on while the thread sleeps.
            const int64_t wait = Sim().Control([](Sc2Device& d) { return d.MicrosecondsToNextImage(); });
            uint32_t milliseconds = zyra::platform::kWaitInfinite;
            // Rounds past the due time so the thread does not wake just short of it: 2500
            // microseconds gives 3 ms, and 0 gives 1 ms rather than a busy loop. Long waits are
            // cut to 1000 ms and then worked out again. A negative wait keeps the infinite
            // timeout, which only Wake or Stop ends.
            if (wait >= 0) milliseconds = static_cast<uint32_t>(std::min<int64_t>(wait / 1000 + 1, 1000));
            pacer->wake_.Wait(milliseconds);
        }
    }

    std::mutex mutex_;
    std::atomic<bool> stop_{false};
    zyra::platform::Event wake_;
    zyra::platform::Thread thread_;
};

Pacer& Pace() {
    static Pacer pacer;
    return pacer;
}

}  // namespace

// ---- entry points ----

// The rows the device answers itself; every other row checks the handle and
// zeroes its outputs.
#define ZYRA_SIM_SC2_OWN(name) ZYRA_SIM_SC2_OWN_##name
#define ZYRA_SIM_SC2_OWN_PCO_OpenCamera
#define ZYRA_SIM_SC2_OWN_PCO_OpenCameraEx
#define ZYRA_SIM_SC2_OWN_PCO_GetGeneral
#define ZYRA_SIM_SC2_OWN_PCO_GetCameraType
#define ZYRA_SIM_SC2_OWN_PCO_GetTemperature
#define ZYRA_SIM_SC2_OWN_PCO_GetSensorStruct
#define ZYRA_SIM_SC2_OWN_PCO_GetCameraDescription
#define ZYRA_SIM_SC2_OWN_PCO_GetTimingStruct
#define ZYRA_SIM_SC2_OWN_PCO_GetRecordingStruct
#define ZYRA_SIM_SC2_OWN_PCO_GetStorageStruct
#define ZYRA_SIM_SC2_OWN_PCO_GetSensorFormat
#define ZYRA_SIM_SC2_OWN_PCO_SetSensorFormat
#define ZYRA_SIM_SC2_OWN_PCO_GetSizes
#define ZYRA_SIM_SC2_OWN_PCO_GetROI
#define ZYRA_SIM_SC2_OWN_PCO_SetROI
#define ZYRA_SIM_SC2_OWN_PCO_GetBinning
#define ZYRA_SIM_SC2_OWN_PCO_SetBinning
#define ZYRA_SIM_SC2_OWN_PCO_GetPixelRate
#define ZYRA_SIM_SC2_OWN_PCO_SetPixelRate
#define ZYRA_SIM_SC2_OWN_PCO_GetConversionFactor
#define ZYRA_SIM_SC2_OWN_PCO_SetConversionFactor
#define ZYRA_SIM_SC2_OWN_PCO_GetDoubleImageMode
#define ZYRA_SIM_SC2_OWN_PCO_SetDoubleImageMode
#define ZYRA_SIM_SC2_OWN_PCO_GetADCOperation
#define ZYRA_SIM_SC2_OWN_PCO_SetADCOperation
#define ZYRA_SIM_SC2_OWN_PCO_GetIRSensitivity
#define ZYRA_SIM_SC2_OWN_PCO_SetIRSensitivity
#define ZYRA_SIM_SC2_OWN_PCO_GetCoolingSetpointTemperature
#define ZYRA_SIM_SC2_OWN_PCO_SetCoolingSetpointTemperature
#define ZYRA_SIM_SC2_OWN_PCO_GetOffsetMode
#define ZYRA_SIM_SC2_OWN_PCO_SetOffsetMode
#define ZYRA_SIM_SC2_OWN_PCO_GetNoiseFilterMode
#define ZYRA_SIM_SC2_OWN_PCO_SetNoiseFilterMode
#define ZYRA_SIM_SC2_OWN_PCO_GetDelayExposureTime
#define ZYRA_SIM_SC2_OWN_PCO_SetDelayExposureTime
#define ZYRA_SIM_SC2_OWN_PCO_GetTriggerMode
#define ZYRA_SIM_SC2_OWN_PCO_SetTriggerMode
#define ZYRA_SIM_SC2_OWN_PCO_ForceTrigger
#define ZYRA_SIM_SC2_OWN_PCO_GetCOCRuntime
#define ZYRA_SIM_SC2_OWN_PCO_GetStorageMode
#define ZYRA_SIM_SC2_OWN_PCO_SetStorageMode
#define ZYRA_SIM_SC2_OWN_PCO_GetRecorderSubmode
#define ZYRA_SIM_SC2_OWN_PCO_SetRecorderSubmode
#define ZYRA_SIM_SC2_OWN_PCO_GetRecordingState
#define ZYRA_SIM_SC2_OWN_PCO_SetRecordingState
#define ZYRA_SIM_SC2_OWN_PCO_ArmCamera
#define ZYRA_SIM_SC2_OWN_PCO_GetAcquireMode
#define ZYRA_SIM_SC2_OWN_PCO_SetAcquireMode
#define ZYRA_SIM_SC2_OWN_PCO_ClearRamSegment
#define ZYRA_SIM_SC2_OWN_PCO_GetActiveRamSegment
#define ZYRA_SIM_SC2_OWN_PCO_SetActiveRamSegment
#define ZYRA_SIM_SC2_OWN_PCO_GetBitAlignment
#define ZYRA_SIM_SC2_OWN_PCO_SetBitAlignment
#define ZYRA_SIM_SC2_OWN_PCO_AllocateBuffer
#define ZYRA_SIM_SC2_OWN_PCO_FreeBuffer
#define ZYRA_SIM_SC2_OWN_PCO_AddBufferEx
#define ZYRA_SIM_SC2_OWN_PCO_GetBufferStatus
#define ZYRA_SIM_SC2_OWN_PCO_CancelImages
#define ZYRA_SIM_SC2_OWN_PCO_CheckDeviceAvailability
// Written by hand below: closing may stop the pacing thread.
#define ZYRA_SIM_SC2_HAND_PCO_CloseCamera
#define ZYRA_SIM_SC2_HAND_PCO_AddBufferEx

// A flag that expands to nothing picks the second choice.
#define ZYRA_SIM_SC2_SECOND(first, second, ...) second
// An empty flag leaves SECOND(no, yes, ~), which yields yes. An undefined flag stays behind as a
// name, so __VA_OPT__ adds a leading comma, the empty first argument shifts the rest along, and no
// is the result.
#define ZYRA_SIM_SC2_PICK(yes, no, ...) ZYRA_SIM_SC2_SECOND(__VA_OPT__(, ) no, yes, ~)

// The arguments come with their own parentheses, so placing them after the member name completes
// the call.
#define ZYRA_SIM_SC2_BODY_OWN(name, arguments) d.name arguments
#define ZYRA_SIM_SC2_BODY_OTHER(name, arguments) d.Other arguments
// Both lambdas capture by reference, which is enough as long as Call runs them before it returns.
// The second one only describes the arguments.
#define ZYRA_SIM_SC2_DEFINE(name, parameters, arguments, body)                           \
    sc2_code ZYRA_SC2_CALL name parameters {                                             \
        return Sim().Call(                                                               \
            #name, [&](Sc2Device& d) { return body(name, arguments); },                  \
            [&](CallText& t, bool w) { Shown{t, w} arguments; });                        \
    }
#define ZYRA_SIM_SC2_GENERATED(name, parameters, arguments)                                                 \
    ZYRA_SIM_SC2_DEFINE(name, parameters, arguments,                                                        \
                        ZYRA_SIM_SC2_PICK(ZYRA_SIM_SC2_BODY_OWN, ZYRA_SIM_SC2_BODY_OTHER, ZYRA_SIM_SC2_OWN(name)))
#define ZYRA_SIM_SC2_NONE(...)
// A row with a HAND flag expands to nothing here and must be defined by hand, or the export is
// missing. This test comes before the OWN flag, so PCO_AddBufferEx, which has both, is not
// generated.
#define ZYRA_SIM_SC2_EXPORT(name, call, size, policy, parameters, arguments, fields)              \
    ZYRA_SIM_SC2_PICK(ZYRA_SIM_SC2_NONE, ZYRA_SIM_SC2_GENERATED, ZYRA_SIM_SC2_HAND_##name)        \
    (name, parameters, arguments)
ZYRA_SC2_ENTRY_POINTS(ZYRA_SIM_SC2_EXPORT)

// The older build lacks PCO_CloseCamera.
#ifndef ZYRA_SIM_SC2_WITHOUT_CLOSE_CAMERA
sc2_code ZYRA_SC2_CALL PCO_CloseCamera(sc2_handle camera) {
    // Stays true if Call returns without running the device lambda, so the pacing thread is then
    // left alone.
    bool anyOpen = true;
    const sc2_code code = Sim().Call(
        "PCO_CloseCamera",
        [&](Sc2Device& d) {
            const sc2_code closed = d.PCO_CloseCamera(camera);
            anyOpen = d.AnyOpen();
            return closed;
        },
        [&](CallText& t, bool w) { Shown{t, w}(camera); });
    // Done after Call has returned: Stop joins a thread that may be waiting for the simulator's
    // lock. Closing one of two open cameras leaves the thread running.
    if (!anyOpen) Pace().Stop();
    return code;
}
#endif

sc2_code ZYRA_SC2_CALL PCO_AddBufferEx(sc2_handle camera, sc2_dword first, sc2_dword last, sc2_short number,
                                       sc2_word width, sc2_word height, sc2_word bits) {
    const sc2_code code = Sim().Call(
        "PCO_AddBufferEx",
        [&](Sc2Device& d) { return d.PCO_AddBufferEx(camera, first, last, number, width, height, bits); },
        [&](CallText& t, bool w) { Shown{t, w}(camera, first, last, number, width, height, bits); });
    // Only a clock that runs by itself needs the thread.
    if (code == SC2_NOERROR && Sim().Control([](Sc2Device& d) { return d.MicrosecondsToNextImage() >= 0; }))
        Pace().Wake();
    // The device's own code is returned whether or not the thread could be started.
    return code;
}

// ---- test control ----

extern "C" {

void ZyraSimSC2_Reset(void) {
    // Stopped first, so the thread is not pacing images across the reset. A later queued buffer or
    // trigger that leaves an image due starts it again.
    Pace().Stop();
    Sim().Reset();
}

#define ZYRA_SIM_SC2_CONTROL(simulator, Prefix, name, result, parameters, arguments) \
    ZYRA_SIM_SC2_PICK(ZYRA_SIM_SC2_NONE, ZYRA_SIM_CONTROL_DEFINITION, ZYRA_SIM_SC2_CONTROL_HAND_##name) \
    (simulator, Prefix, name, result, parameters, arguments)
#define ZYRA_SIM_SC2_CONTROL_HAND_Reset
// Reset is flagged as written by hand because the common definition knows nothing of the pacing
// thread.
ZYRA_SIM_CONTROL_FUNCTIONS(ZYRA_SIM_SC2_CONTROL, Sim(), ZyraSimSC2, int32_t)

int32_t ZyraSimSC2_CamerasSet(uint32_t count, const int32_t* models) {
    return Sim().Control([&](Sc2Device& d) { return d.CamerasSet(count, models); }) ? 0 : -1;
}

int32_t ZyraSimSC2_Trigger(void) {
    const bool taken = Sim().Control([](Sc2Device& d) { return d.Trigger(); });
    // An edge can make an image due while the thread sleeps without a time limit, so it has to be
    // woken here as well as when a buffer is queued.
    if (taken && Sim().Control([](Sc2Device& d) { return d.MicrosecondsToNextImage() >= 0; })) Pace().Wake();
    return taken ? 1 : 0;
}

int64_t ZyraSimSC2_ImagesWritten(uint32_t number) {
    return Sim().Control([&](Sc2Device& d) { return d.ImagesWritten(number); });
}

int32_t ZyraSimSC2_BufferAwaited(uint32_t number) {
    return Sim().Control([&](Sc2Device& d) { return d.BufferAwaited(number); }) ? 1 : 0;
}

}  // extern "C"
