// The library's exported names: the DVC entry points and the test control,
// all answered by one Simulator.
#if defined(_WIN32)
#define ZYRA_DVC_API __declspec(dllexport)
#else
// Default visibility keeps these names in the dynamic symbol table even when the build hides
// symbols by default.
#define ZYRA_DVC_API __attribute__((visibility("default")))
#endif
// Set before the includes below, so that the headers can already use it where they declare
// exports.
#define ZYRA_SIM_DVC_API ZYRA_DVC_API

#include "DVCDevice.h"
#include "DVCSimulatorControl.h"
#include "EntryPointExports.h"
#include "Simulator.h"
#include "backends/dvc/DVCApi.h"

using zyra::simulators::CallText;
using zyra::simulators::dvc::DVCDevice;
using zyra::simulators::dvc::FrameStream;

namespace {

// Each name is the stringized first field of its ZYRA_DVC_ENTRY_POINTS row, so the table follows
// the order of that list and cannot drift from it in spelling.
constexpr const char* kEntryPoints[] = {
#define ZYRA_DVC_NAME(name, ...) #name,
    ZYRA_DVC_ENTRY_POINTS(ZYRA_DVC_NAME)
#undef ZYRA_DVC_NAME
};
// Stops the build when a row is added to or removed from the list without DVC_ENTRY_POINT_COUNT
// following.
static_assert(sizeof kEntryPoints / sizeof kEntryPoints[0] == DVC_ENTRY_POINT_COUNT);

using Simulator = zyra::simulators::Simulator<DVCDevice, dvc_i32, 1>;

// The simulator is built on the first call from any export, not at library load, and C++
// guarantees that concurrent first calls build it once. Entry points and test control share this
// one instance, so a setting made through the control functions acts on the device the entry
// points use.
Simulator& Sim() {
    static Simulator simulator(kEntryPoints);
    return simulator;
}

// A getter that answers a double: the value is shown in the log after the call.
template <typename Body>
double RealCall(const char* name, dvc_handle handle, Body body) {
    // Stays 0.0, and is returned as such, if Call answers without running the body.
    double value = 0.0;
    Sim().Call(
        name,
        [&](DVCDevice& d) {
            value = body(d);
            // Call carries an integer result, so the double leaves through the captured `value`
            // instead. The 1 is constant: Call sees it even when the device answered 0.0.
            return 1;
        },
        [&](CallText& t, bool written) {
            t.In(handle);
            if (written) t.Append("-> " + CallText::Number(value));
        });
    return value;
}

// Runs `body` on the stream of camera `number`, or answers `none`.
template <typename Result, typename Body>
Result OnStream(int32_t number, Result none, Body body) {
    // Only the lookup runs under Control; `body` runs after it has returned, so it may block
    // without holding up other calls. The stream still belongs to its camera, and the pointer is
    // only borrowed for this one call.
    FrameStream* stream = Sim().Control([&](DVCDevice& d) { return d.Stream(number); });
    return stream != nullptr ? body(*stream) : none;
}

}  // namespace

// ---- entry points ----

#define ZYRA_SIM_DVC_NOT_GENERATED_dvcGetListOfCameras
#define ZYRA_SIM_DVC_NOT_GENERATED_dvcGetFrameRate
#define ZYRA_SIM_DVC_NOT_GENERATED_dvcGetTimeToReadImage
#define ZYRA_SIM_DVC_NOT_GENERATED_dvcGetExposeMsec
#define ZYRA_SIM_DVC_NOT_GENERATED_dvcSetCallback
#define ZYRA_SIM_DVC_NOT_GENERATED_dvcSetRoi
#define ZYRA_SIM_DVC_NOT_GENERATED_dvcSetExposeMsec
#define ZYRA_SIM_DVC_NOT_GENERATED_dvcReadDriverBuffer
#define ZYRA_SIM_DVC_NOT_GENERATED_dvcReadImage
// The older build lacks the last entry point the wrapper resolves.
#ifdef ZYRA_SIM_DVC_WITHOUT_GET_SCAN_RATE
#define ZYRA_SIM_DVC_NOT_GENERATED_dvcGetScanRate
#endif

// The pasted marker expands to nothing for the names defined above and stays a plain identifier
// for the others, which is how ZYRA_SIM_EXPORT can tell them apart. A marked name needs a
// definition by hand below, or it is not exported at all, as with dvcGetScanRate in the older
// build; its name stays in kEntryPoints either way.
#define ZYRA_SIM_DVC_EXPORT(name, call, size, policy, parameters, arguments, fields) \
    ZYRA_SIM_EXPORT(ZYRA_SIM_DVC_NOT_GENERATED_##name, ZYRA_DVC_CALL, Sim(), DVCDevice, name, parameters, arguments)
ZYRA_DVC_ENTRY_POINTS(ZYRA_SIM_DVC_EXPORT)
#undef ZYRA_SIM_DVC_EXPORT

dvc_i32 ZYRA_DVC_CALL dvcGetListOfCameras(DvcCameraList* list) {
    return Sim().Call(
        "dvcGetListOfCameras", [&](DVCDevice& d) { return d.dvcGetListOfCameras(list); },
        [&](CallText& t, bool written) {
            if (list == nullptr) {
                t.Append("null");
            } else {
                // Only the count is logged, not the camera records; its address is formed after
                // the null check.
                t.Out(&list->count, written);
            }
        });
}

double ZYRA_DVC_CALL dvcGetFrameRate(dvc_handle handle) {
    return RealCall("dvcGetFrameRate", handle, [&](DVCDevice& d) { return d.dvcGetFrameRate(handle); });
}

double ZYRA_DVC_CALL dvcGetTimeToReadImage(dvc_handle handle) {
    return RealCall("dvcGetTimeToReadImage", handle, [&](DVCDevice& d) { return d.dvcGetTimeToReadImage(handle); });
}

double ZYRA_DVC_CALL dvcGetExposeMsec(dvc_handle handle) {
    return RealCall("dvcGetExposeMsec", handle, [&](DVCDevice& d) { return d.dvcGetExposeMsec(handle); });
}

// Takes the same route as RealCall, but is written out because the log also shows the requested
// time next to the value the device answered.
double ZYRA_DVC_CALL dvcSetExposeMsec(dvc_handle handle, double milliseconds) {
    double value = 0.0;
    Sim().Call(
        "dvcSetExposeMsec",
        [&](DVCDevice& d) {
            value = d.dvcSetExposeMsec(handle, milliseconds);
            return 1;
        },
        [&](CallText& t, bool written) {
            t.In(handle).In(milliseconds);
            if (written) t.Append("-> " + CallText::Number(value));
        });
    return value;
}

dvc_i32 ZYRA_DVC_CALL dvcSetCallback(dvc_handle handle, DvcFrameCallback callback, void* context) {
    return Sim().Call(
        "dvcSetCallback", [&](DVCDevice& d) { return d.dvcSetCallback(handle, callback, context); },
        [&](CallText& t, bool) {
            // Logs only whether each pointer is set, so the text does not depend on addresses that
            // change between runs.
            t.In(handle).Append(callback != nullptr ? "callback" : "null").Append(context != nullptr ? "context" : "null");
        });
}

dvc_i32 ZYRA_DVC_CALL dvcSetRoi(dvc_handle handle, dvc_i32 count, const DvcRect* rectangles) {
    return Sim().Call(
        "dvcSetRoi", [&](DVCDevice& d) { return d.dvcSetRoi(handle, count, rectangles); },
        [&](CallText& t, bool) {
            t.In(handle).In(count);
            if (rectangles == nullptr) {
                t.Append("null");
            } else {
                // Only the first rectangle is logged, whatever `count` says, so a pointer that is
                // not null must address at least one.
                t.In(rectangles->left).In(rectangles->top).In(rectangles->right).In(rectangles->bottom);
            }
        });
}

dvc_i32 ZYRA_DVC_CALL dvcReadDriverBuffer(dvc_handle handle, dvc_i32 index, void* buffer, dvc_i32 bytes,
                                          dvc_i32 timeoutMs, dvc_i32 flags, dvc_i32* frame) {
    // `frame` is an output, so the log gets `w` to know whether it was written; the other
    // arguments are logged as passed in.
    return Sim().Call(
        "dvcReadDriverBuffer",
        [&](DVCDevice& d) { return d.dvcReadDriverBuffer(handle, index, buffer, bytes, timeoutMs, flags, frame); },
        [&](CallText& t, bool w) { t.In(handle).In(index).Buffer(buffer).In(bytes).In(timeoutMs).In(flags).Out(frame, w); });
}

dvc_i32 ZYRA_DVC_CALL dvcReadImage(dvc_handle handle, void* buffer, dvc_i32 bytes, dvc_i32 timeoutMs, dvc_i32 flags,
                                   dvc_i32* frame) {
    return Sim().Call(
        "dvcReadImage", [&](DVCDevice& d) { return d.dvcReadImage(handle, buffer, bytes, timeoutMs, flags, frame); },
        [&](CallText& t, bool w) { t.In(handle).Buffer(buffer).In(bytes).In(timeoutMs).In(flags).Out(frame, w); });
}

// ---- test control ----

ZYRA_SIM_CONTROL_EXPORTS(ZyraSimDVC, int32_t, Sim())

int32_t ZyraSimDVC_CamerasSet(const int32_t* models, uint32_t count) {
    // Answers 0 for success and -1 for refusal, unlike the stream controls below, where 0 also
    // stands for a camera without a stream.
    return Sim().Control([&](DVCDevice& d) { return d.CamerasSet(models, count); }) ? 0 : -1;
}

int32_t ZyraSimDVC_NameUnterminated(int32_t index) {
    return Sim().Control([&](DVCDevice& d) { return d.NameUnterminatedSet(index); }) ? 0 : -1;
}

// The wait is made without the library's lock: the frame thread never takes it.
int32_t ZyraSimDVC_FramesDeliver(int32_t number, int32_t frames) {
    // Release runs first and its result tells WaitDelivered what to wait for, so the call returns
    // after the wait, not right after the release.
    return OnStream(number, 0, [&](FrameStream& s) { return s.WaitDelivered(s.Release(frames)); });
}

int32_t ZyraSimDVC_FramesWaitDue(int32_t number) {
    return OnStream(number, 0, [&](FrameStream& s) { return s.WaitDue(); });
}

void ZyraSimDVC_FreeRun(int32_t number, int32_t on) {
    // The comma expression gives the lambda an int to return, which both branches in OnStream
    // need; the 0 is then dropped. Any nonzero `on` counts as true.
    OnStream(number, 0, [&](FrameStream& s) { return s.FreeRunSet(on != 0), 0; });
}

int32_t ZyraSimDVC_TriggerPulse(int32_t number) {
    // 0 means either that the pulse was not accepted or that the number has no stream.
    return OnStream(number, 0, [&](FrameStream& s) { return s.TriggerPulse() ? 1 : 0; });
}

void ZyraSimDVC_FrameNumberGap(int32_t number, int32_t skip) {
    OnStream(number, 0, [&](FrameStream& s) { return s.NumberGapSet(skip), 0; });
}

void ZyraSimDVC_FrameSizeWrong(int32_t number) {
    OnStream(number, 0, [&](FrameStream& s) { return s.SizeWordWrongSet(), 0; });
}

int32_t ZyraSimDVC_CallbackLate(int32_t number) {
    // Goes through the device, not OnStream, because the registered callback and context are kept
    // with the camera and not fetched from its stream.
    return Sim().Control([&](DVCDevice& d) { return d.CallbackLate(number); }) ? 1 : 0;
}

int32_t ZyraSimDVC_FramesDelivered(int32_t number) {
    // A count of 0 does not tell a camera with no deliveries from a number without a stream.
    return OnStream(number, 0, [&](FrameStream& s) { return s.Delivered(); });
}
