// The library's exported names: the interface board's entry points and the
// test control, all answered by one Simulator.
#if defined(_WIN32)
#define ZYRA_SPECINST_API __declspec(dllexport)
#else
// Keeps the names exported even when the library is compiled with hidden default visibility.
#define ZYRA_SPECINST_API __attribute__((visibility("default")))
#endif
// Has to stand before SpecInstSimulatorControl.h is included: that header defines an empty
// ZYRA_SIM_SPECINST_API when none exists, and the control functions would then be declared without
// the export attribute.
#define ZYRA_SIM_SPECINST_API ZYRA_SPECINST_API

#include "EntryPointExports.h"
#include "Simulator.h"
#include "SpecInstDevice.h"
#include "SpecInstSimulatorControl.h"
#include "backends/spectral/SpecInstApi.h"

using zyra::simulators::CallText;
using zyra::simulators::spectral::SpecInstDevice;

namespace {

// Each row of the entry point list becomes its name as a string, so the table keeps the order of
// the list and a new entry point needs no edit here.
constexpr const char* kEntryPoints[] = {
#define ZYRA_SPECINST_NAME(name, ...) #name,
    ZYRA_SPECINST_ENTRY_POINTS(ZYRA_SPECINST_NAME)
#undef ZYRA_SPECINST_NAME
};
// Stops the build when the list and the declared number of entry points no longer agree.
static_assert(sizeof kEntryPoints / sizeof kEntryPoints[0] == SPECINST_ENTRY_POINT_COUNT);

using Simulator = zyra::simulators::Simulator<SpecInstDevice, specinst_i32, SPECINST_OK>;

// Built at the first call of an export, which C++ makes safe against two threads arriving
// together. The entry points and the control functions share this one object, so a test's control
// call changes the device that the host is talking to.
Simulator& Sim() {
    static Simulator simulator(kEntryPoints);
    return simulator;
}

// get_char and chars_avail answer a character or a count, not a code.
bool Answers(specinst_i32 result) { return result > 0; }

}  // namespace

#define ZYRA_SIM_SPECINST_NOT_GENERATED_sendfile
#define ZYRA_SIM_SPECINST_NOT_GENERATED_get_char
#define ZYRA_SIM_SPECINST_NOT_GENERATED_init_dma
#define ZYRA_SIM_SPECINST_NOT_GENERATED_init_dma_sync
// The older build lacks the second name the wrapper resolves.
#ifdef ZYRA_SIM_SPECINST_WITHOUT_REMOVE_ISR
#define ZYRA_SIM_SPECINST_NOT_GENERATED_remove_isr
#endif

// Makes one exported function per row, bound to the SpecInstDevice member of the same name. The
// row's name is pasted onto ZYRA_SIM_SPECINST_NOT_GENERATED_, so the names defined above are
// marked as exceptions; four of them are written out by hand below.
#define ZYRA_SIM_SPECINST_EXPORT(name, call, size, policy, parameters, arguments, fields)                   \
    ZYRA_SIM_EXPORT(ZYRA_SIM_SPECINST_NOT_GENERATED_##name, ZYRA_SPECINST_CALL, Sim(), SpecInstDevice, name, \
                    parameters, arguments)
ZYRA_SPECINST_ENTRY_POINTS(ZYRA_SIM_SPECINST_EXPORT)
#undef ZYRA_SIM_SPECINST_EXPORT

specinst_i32 ZYRA_SPECINST_CALL sendfile(specinst_i32 blockSize, const char* file) {
    // The first lambda runs the call on the device, the second lists its arguments for the call
    // text.
    return Sim().Call(
        "sendfile", [&](SpecInstDevice& d) { return d.sendfile(blockSize, file); },
        [&](CallText& t, bool) { t.In(blockSize).Buffer(file); });
}

specinst_i32 ZYRA_SPECINST_CALL get_char() {
    // Answers replaces a comparison with a status code: a result above 0 counts as an answer,
    // while 0 or a negative one does not.
    return Sim().Call(
        "get_char", [&](SpecInstDevice& d) { return d.get_char(); }, [](CallText&, bool) {}, Answers);
}

specinst_i32 ZYRA_SPECINST_CALL init_dma(specinst_i32 columns, specinst_i32 rows, void* buffer) {
    return Sim().Call(
        "init_dma", [&](SpecInstDevice& d) { return d.init_dma(columns, rows, buffer); },
        [&](CallText& t, bool) { t.In(columns).In(rows).Buffer(buffer); });
}

specinst_i32 ZYRA_SPECINST_CALL init_dma_sync(specinst_i32 columns, specinst_i32 rows, void* buffer,
                                              specinst_i32 reserved1, specinst_i32 portMode, specinst_i32 reserved2,
                                              specinst_i32 reserved3) {
    return Sim().Call(
        "init_dma_sync",
        [&](SpecInstDevice& d) {
            return d.init_dma_sync(columns, rows, buffer, reserved1, portMode, reserved2, reserved3);
        },
        [&](CallText& t, bool) {
            t.In(columns).In(rows).Buffer(buffer).In(reserved1).In(portMode).In(reserved2).In(reserved3);
        });
}

// Expands to the control functions common to the simulated libraries, acting on the same simulator
// as the entry points.
ZYRA_SIM_CONTROL_EXPORTS(ZyraSimSpecInst, int32_t, Sim())

void ZyraSimSpecInst_ControllerBaudSet(uint32_t baud) {
    Sim().Control([&](SpecInstDevice& d) { d.ControllerBaudSet(baud); });
}
int32_t ZyraSimSpecInst_ModesSet(int32_t count) {
    // Tested before the device is touched, so a refused count leaves the existing modes alone. A
    // count of 0 returns -1, and kModesMaximum itself is accepted.
    if (count < 1 || count > SpecInstDevice::kModesMaximum) return -1;
    Sim().Control([&](SpecInstDevice& d) { d.ModesSet(count); });
    return 0;
}
int32_t ZyraSimSpecInst_WordSet(int32_t block, int32_t mode, int32_t index, uint32_t value) {
    // The device answers true or false; the C interface turns that into 0 for success and -1 for
    // failure.
    return Sim().Control([&](SpecInstDevice& d) { return d.WordSet(block, mode, index, value); }) ? 0 : -1;
}
int32_t ZyraSimSpecInst_WordGet(int32_t block, int32_t mode, int32_t index, uint32_t* value) {
    return Sim().Control([&](SpecInstDevice& d) { return d.WordGet(block, mode, index, value); }) ? 0 : -1;
}
void ZyraSimSpecInst_EchoWrongNext(uint32_t count) {
    Sim().Control([&](SpecInstDevice& d) { d.EchoWrongNext(count); });
}
void ZyraSimSpecInst_AcknowledgeNoNext(uint32_t count) {
    Sim().Control([&](SpecInstDevice& d) { d.AcknowledgeNoNext(count); });
}
void ZyraSimSpecInst_AcknowledgeDropNext(uint32_t count) {
    Sim().Control([&](SpecInstDevice& d) { d.AcknowledgeDropNext(count); });
}
void ZyraSimSpecInst_SilenceSet(int32_t on) {
    // The C interface passes an int, and each nonzero value switches the fault on.
    Sim().Control([&](SpecInstDevice& d) { d.SilenceSet(on != 0); });
}
void ZyraSimSpecInst_DmaStallSet(int32_t on) {
    Sim().Control([&](SpecInstDevice& d) { d.DmaStallSet(on != 0); });
}
void ZyraSimSpecInst_DmaOverflowSet(int32_t on) {
    Sim().Control([&](SpecInstDevice& d) { d.DmaOverflowSet(on != 0); });
}
void ZyraSimSpecInst_ReadoutStatusErrorSet(int32_t code) {
    Sim().Control([&](SpecInstDevice& d) { d.ReadoutStatusErrorSet(code); });
}
size_t ZyraSimSpecInst_ByteLogText(char* buffer, size_t capacity) {
    return zyra::simulators::TextCopy(Sim().Control([](SpecInstDevice& d) { return d.ByteLog(); }), buffer,
                                      capacity);
}
void ZyraSimSpecInst_ByteLogClear(void) {
    Sim().Control([](SpecInstDevice& d) { d.ByteLogClear(); });
}
