// The library's exported names: the grabber's entry points and the test
// control, all answered by one Simulator.
#if defined(_WIN32)
#define ZYRA_EDT_API __declspec(dllexport)
#else
// Default visibility keeps these names in the dynamic symbol table even when the library is built
// with hidden visibility, so a loader can find them by name.
#define ZYRA_EDT_API __attribute__((visibility("default")))
#endif
// This has to stand before the include of EdtSimulatorControl.h: that header defines the macro as
// empty when it is not set, and the control functions would then be declared without the export
// attribute.
#define ZYRA_SIM_EDT_API ZYRA_EDT_API

#include <cstdio>
#include <string>

#include "EdtBoard.h"
#include "EdtSimulatorControl.h"
#include "Simulator.h"
#include "backends/scimeasure/EdtApi.h"

using zyra::simulators::CallText;
using zyra::simulators::SerialScript;
using zyra::simulators::edt::EdtBoard;
using zyra::simulators::edt::HeadKind;
using zyra::simulators::edt::HeadProgram;

namespace {

// The entry-point list is expanded with a macro that turns each name into a string and drops the
// other arguments, so the table follows the list without a second copy to maintain.
constexpr const char* kEntryPoints[] = {
#define ZYRA_EDT_NAME(name, ...) #name,
    ZYRA_EDT_ENTRY_POINTS(ZYRA_EDT_NAME)
#undef ZYRA_EDT_NAME
};
// A name added to or removed from the list without changing EDT_ENTRY_POINT_COUNT stops the build
// here.
static_assert(sizeof kEntryPoints / sizeof kEntryPoints[0] == EDT_ENTRY_POINT_COUNT);

using Simulator = zyra::simulators::Simulator<EdtBoard, int32_t, 0>;

// The simulator is built on the first call and not at load time, so it does not depend on the
// order in which other static objects are set up. All exports share this one board, so state set
// through the control functions is what the grabber calls see.
Simulator& Sim() {
    static Simulator simulator(kEntryPoints);
    return simulator;
}

// Every result counts as written: the log shows outputs whatever the call answered.
bool Always(int32_t) { return true; }

// Only the address is printed and the handle is never followed, so a closed or made-up handle can
// be logged too. Null gets its own word because the text of %p for null differs between C
// libraries. With 64-bit addresses the text is at most 4 + 18 characters, which fits the 32 bytes.
std::string Handle(const void* pdv) {
    if (pdv == nullptr) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "pdv@%p", pdv);
    return text;
}

// A call on a handle alone.
template <class Body>
int32_t OnHandle(const char* name, EdtDevice* pdv, Body body) {
    return Sim().Call(name, [&](EdtBoard& b) { return body(b); },
                      [&](CallText& t, bool) { t.Append(Handle(pdv)); });
}

// A call answering a pointer: the log shows whether it came; an armed
// failure answers none.
template <class Result, class Body, class Describe>
Result* Pointer(const char* name, Body body, Describe describe) {
    // It starts as null, so the caller gets null whenever Call answers without running the body.
    Result* result = nullptr;
    Sim().Call(
        name,
        [&](EdtBoard& b) {
            // The pointer leaves through the captured variable, since Call itself carries only an
            // int32_t; what Call sees is 0 for a pointer and -1 for none.
            result = body(b);
            return result != nullptr ? 0 : -1;
        },
        describe);
    return result;
}

}  // namespace

extern "C" {

EdtDevice* pdv_open(const char* device, int unit) {
    return Pointer<EdtDevice>("pdv_open", [&](EdtBoard& b) { return b.Open(device, unit); },
                              [&](CallText& t, bool) { t.Text(device).In(unit); });
}
int pdv_close(EdtDevice* pdv) {
    return OnHandle("pdv_close", pdv, [&](EdtBoard& b) { return b.Close(pdv); });
}
int pdv_start_image(EdtDevice* pdv) {
    // A single image is a run limited to one buffer. The 1 matters, as a count of 0 would run
    // until stopped.
    return Sim().Call("pdv_start_image", [&](EdtBoard& b) { return b.StartImages(pdv, 1); },
                      [&](CallText& t, bool) { t.Append(Handle(pdv)); });
}
int pdv_start_images(EdtDevice* pdv, int count) {
    return Sim().Call("pdv_start_images", [&](EdtBoard& b) { return b.StartImages(pdv, count); },
                      [&](CallText& t, bool) { t.Append(Handle(pdv)).In(count); });
}
unsigned char* pdv_wait_image(EdtDevice* pdv) {
    // The comma expression runs Idle for its handle check, throws its answer away and returns
    // null, so this call gives no image even on a good handle. Progress is read through
    // edt_done_count and the data through pdv_buffer_addresses.
    return Pointer<unsigned char>("pdv_wait_image", [&](EdtBoard& b) { return b.Idle(pdv), nullptr; },
                                  [&](CallText& t, bool) { t.Append(Handle(pdv)); });
}
unsigned char* pdv_wait_images(EdtDevice* pdv, int count) {
    // The count reaches only the log; the answer is null for each value of it.
    return Pointer<unsigned char>("pdv_wait_images", [&](EdtBoard& b) { return b.Idle(pdv), nullptr; },
                                  [&](CallText& t, bool) { t.Append(Handle(pdv)).In(count); });
}
unsigned char* pdv_wait_image_timed(EdtDevice* pdv, uint32_t* stamp) {
    // The stamp is only described in the log. The body does not fill it, so a caller must not read
    // a time from it.
    return Pointer<unsigned char>("pdv_wait_image_timed", [&](EdtBoard& b) { return b.Idle(pdv), nullptr; },
                                  [&](CallText& t, bool) { t.Append(Handle(pdv)).Buffer(stamp); });
}
unsigned char* pdv_alloc(int size) {
    // Null for every size, and the board is not touched, so edt_errno keeps its earlier value.
    return Pointer<unsigned char>("pdv_alloc", [&](EdtBoard&) { return nullptr; },
                                  [&](CallText& t, bool) { t.In(size); });
}
int pdv_free(void* memory) {
    // The memory meant here is a record from pdv_alloc_dependent, as pdv_alloc hands out none. The
    // log text still starts with "pdv@" because Handle is reused for the address.
    return Sim().Call("pdv_free", [&](EdtBoard& b) { return b.Free(memory); },
                      [&](CallText& t, bool) { t.Append(Handle(memory)); });
}
int pdv_set_buffers(EdtDevice* pdv, int count, unsigned char** addresses) {
    // Count and addresses do not reach the board; they are only logged.
    return Sim().Call("pdv_set_buffers", [&](EdtBoard& b) { return b.Refused(pdv); },
                      [&](CallText& t, bool) { t.Append(Handle(pdv)).In(count).Buffer(addresses); });
}
char* pdv_get_cameratype(EdtDevice* pdv) {
    // A writable static array, because the signature returns a plain char*. It outlives the call
    // and is shared by all units, so a caller that writes into it changes later answers.
    static char type[] = "SciMeasure Little Joe";
    // The text is given only if Idle accepts the handle; otherwise the caller gets null.
    return Pointer<char>("pdv_get_cameratype", [&](EdtBoard& b) { return b.Idle(pdv) == 0 ? type : nullptr; },
                         [&](CallText& t, bool) { t.Append(Handle(pdv)); });
}
char* pdv_get_camera_class(EdtDevice* pdv) {
    static char kind[] = "SciMeasure";
    return Pointer<char>("pdv_get_camera_class", [&](EdtBoard& b) { return b.Idle(pdv) == 0 ? kind : nullptr; },
                         [&](CallText& t, bool) { t.Append(Handle(pdv)); });
}

// The first argument becomes both the exported symbol and the name in the log, so the two cannot
// drift apart. The member has to take the handle alone and return an int.
#define ZYRA_SIM_EDT_GETTER(name, member) \
    int name(EdtDevice* pdv) { return OnHandle(#name, pdv, [&](EdtBoard& b) { return b.member(pdv); }); }
// Several names may share one member: pdv_get_allocated_size answers the same ImageSize as
// pdv_get_imagesize, and the limits of shutter, gain and offset all go to Idle. Defining
// ZYRA_SIM_EDT_WITHOUT_FLUSH_FIFO leaves out the definition of pdv_flush_fifo.
ZYRA_SIM_EDT_GETTER(pdv_get_width, Width)
ZYRA_SIM_EDT_GETTER(pdv_get_height, Height)
ZYRA_SIM_EDT_GETTER(pdv_get_depth, Depth)
ZYRA_SIM_EDT_GETTER(pdv_get_imagesize, ImageSize)
ZYRA_SIM_EDT_GETTER(pdv_timeouts, Idle)
ZYRA_SIM_EDT_GETTER(pdv_get_min_shutter, Idle)
ZYRA_SIM_EDT_GETTER(pdv_get_max_shutter, Idle)
ZYRA_SIM_EDT_GETTER(pdv_get_min_gain, Idle)
ZYRA_SIM_EDT_GETTER(pdv_get_max_gain, Idle)
ZYRA_SIM_EDT_GETTER(pdv_get_min_offset, Idle)
ZYRA_SIM_EDT_GETTER(pdv_get_max_offset, Idle)
ZYRA_SIM_EDT_GETTER(pdv_get_cam_width, CamWidth)
ZYRA_SIM_EDT_GETTER(pdv_get_cam_height, CamHeight)
ZYRA_SIM_EDT_GETTER(pdv_get_allocated_size, ImageSize)
ZYRA_SIM_EDT_GETTER(edt_device_id, DeviceId)
ZYRA_SIM_EDT_GETTER(edt_done_count, DoneCount)
ZYRA_SIM_EDT_GETTER(edt_do_timeout, DoTimeout)
#ifndef ZYRA_SIM_EDT_WITHOUT_FLUSH_FIFO
ZYRA_SIM_EDT_GETTER(pdv_flush_fifo, FlushFifo)
#endif
#undef ZYRA_SIM_EDT_GETTER

// Settings the Little Joe takes over its serial line instead: accepted and kept nowhere.
#define ZYRA_SIM_EDT_SETTER(name)                                                                     \
    int name(EdtDevice* pdv, int value) {                                                             \
        return Sim().Call(#name, [&](EdtBoard& b) { return b.Idle(pdv); },                            \
                          [&](CallText& t, bool) { t.Append(Handle(pdv)).In(value); });              \
    }
ZYRA_SIM_EDT_SETTER(pdv_set_exposure)
ZYRA_SIM_EDT_SETTER(pdv_set_gain)
ZYRA_SIM_EDT_SETTER(pdv_set_blacklevel)
ZYRA_SIM_EDT_SETTER(pdv_set_timeout)
ZYRA_SIM_EDT_SETTER(pdv_enable_roi)
#undef ZYRA_SIM_EDT_SETTER

int pdv_invert(EdtDevice* pdv, int on) {
    // Unlike the settings above, this one goes to a board member of its own, and tests can read
    // the state back as the grabber value "invert".
    return Sim().Call("pdv_invert", [&](EdtBoard& b) { return b.Invert(pdv, on); },
                      [&](CallText& t, bool) { t.Append(Handle(pdv)).In(on); });
}
int pdv_multibuf(EdtDevice* pdv, int count) {
    // The buffers get the image size, which comes from the record given to pdv_initcam, so the
    // order is open, initcam, multibuf and then start.
    return Sim().Call("pdv_multibuf", [&](EdtBoard& b) { return b.Multibuf(pdv, count); },
                      [&](CallText& t, bool) { t.Append(Handle(pdv)).In(count); });
}
int pdv_set_binning(EdtDevice* pdv, int x, int y) {
    // Both factors are only logged; the binning in force is part of the head's program.
    return Sim().Call("pdv_set_binning", [&](EdtBoard& b) { return b.Idle(pdv); },
                      [&](CallText& t, bool) { t.Append(Handle(pdv)).In(x).In(y); });
}
unsigned char** pdv_buffer_addresses(EdtDevice* pdv) {
    // The template argument is the element type: with unsigned char* as Result, the helper returns
    // unsigned char**, the table of ring addresses.
    return Pointer<unsigned char*>("pdv_buffer_addresses", [&](EdtBoard& b) { return b.BufferAddresses(pdv); },
                                   [&](CallText& t, bool) { t.Append(Handle(pdv)); });
}
int pdv_serial_command(EdtDevice* pdv, const char* command) {
    return Sim().Call("pdv_serial_command", [&](EdtBoard& b) { return b.SerialCommand(pdv, command); },
                      [&](CallText& t, bool) { t.Append(Handle(pdv)).Text(command); });
}
int pdv_serial_read(EdtDevice* pdv, char* buffer, int count) {
    // The answer is a number of bytes and not a status, so Always is passed to let any value count
    // as written.
    return Sim().Call("pdv_serial_read", [&](EdtBoard& b) { return b.SerialRead(pdv, buffer, count); },
                      [&](CallText& t, bool) { t.Append(Handle(pdv)).Buffer(buffer).In(count); }, Always);
}
int pdv_serial_wait(EdtDevice* pdv, int milliseconds, int count) {
    return Sim().Call("pdv_serial_wait", [&](EdtBoard& b) { return b.SerialWait(pdv, milliseconds, count); },
                      [&](CallText& t, bool) { t.Append(Handle(pdv)).In(milliseconds).In(count); }, Always);
}
int pdv_set_roi(EdtDevice* pdv, int x, int width, int y, int height) {
    return Sim().Call("pdv_set_roi", [&](EdtBoard& b) { return b.Idle(pdv); },
                      [&](CallText& t, bool) { t.Append(Handle(pdv)).In(x).In(width).In(y).In(height); });
}
EdtConfiguration* pdv_alloc_dependent(void) {
    // Each record has to go back through pdv_free, or it stays in the number that
    // ZyraSimEdt_ConfigurationsOutstanding reports.
    return Pointer<EdtConfiguration>("pdv_alloc_dependent", [&](EdtBoard& b) { return b.AllocDependent(); },
                                     [&](CallText&, bool) {});
}
// Fails for every file name: edt_errno becomes 2, the usual code for "no such file", and the
// answer is -1. The configuration and board records are left as they were.
int pdv_readcfg(const char* file, EdtConfiguration* configuration, EdtBoardInformation* board) {
    // The Little Joe is configured by its record alone; there is no file to read.
    return Sim().Call("pdv_readcfg", [&](EdtBoard& b) { return b.ErrnoSet(2), -1; },
                      [&](CallText& t, bool) { t.Text(file).Buffer(configuration).Buffer(board); });
}
int pdv_initcam(EdtDevice* pdv, EdtConfiguration* configuration, int unit, EdtBoardInformation* board,
                const char* file, const char* bitFolder, int flag) {
    // The flag is not handed to the board and appears only in the log.
    return Sim().Call(
        "pdv_initcam", [&](EdtBoard& b) { return b.InitCam(pdv, configuration, unit, board, file, bitFolder); },
        [&](CallText& t, bool) {
            t.Append(Handle(pdv)).Buffer(configuration).In(unit).Buffer(board).Text(file).Text(bitFolder).In(flag);
        });
}
int edt_perror(const char* text) {
    // Nothing is printed; the text goes to the log and edt_errno keeps its value.
    return Sim().Call("edt_perror", [&](EdtBoard&) { return 0; }, [&](CallText& t, bool) { t.Text(text); });
}
int edt_errno(void) {
    // Reading does not clear the value, so repeated calls answer the same number until a failure
    // or ZyraSimEdt_ErrnoSet changes it.
    return Sim().Call("edt_errno", [&](EdtBoard& b) { return b.Errno(); }, [&](CallText&, bool) {});
}
int edt_configure_ring_buffers(EdtDevice* pdv, int size, int count, int direction, unsigned char** addresses) {
    return Sim().Call("edt_configure_ring_buffers", [&](EdtBoard& b) { return b.Refused(pdv); },
                      [&](CallText& t, bool) {
                          t.Append(Handle(pdv)).In(size).In(count).In(direction).Buffer(addresses);
                      });
}
int edt_get_bufbytecount(EdtDevice* pdv, uint32_t* count) {
    return Sim().Call(
        "edt_get_bufbytecount",
        [&](EdtBoard& b) {
            // The count is zeroed before the handle is checked, so it reads 0 even when the call
            // then fails. A null pointer is skipped.
            if (count != nullptr) *count = 0;
            return b.Idle(pdv);
        },
        [&](CallText& t, bool w) { t.Append(Handle(pdv)).Out(count, w); });
}
int edt_check_for_buffers(EdtDevice* pdv, int count) {
    return Sim().Call("edt_check_for_buffers", [&](EdtBoard& b) { return b.CheckForBuffers(pdv, count); },
                      [&](CallText& t, bool) { t.Append(Handle(pdv)).In(count); }, Always);
}
int pdv_set_waitchar(EdtDevice* pdv, int enable, int character) {
    return Sim().Call("pdv_set_waitchar", [&](EdtBoard& b) { return b.SetWaitChar(pdv, enable, character); },
                      [&](CallText& t, bool) { t.Append(Handle(pdv)).In(enable).In(character); });
}

}  // extern "C"

// ---- test control ----

ZYRA_SIM_CONTROL_EXPORTS(ZyraSimEdt, int32_t, Sim())

int32_t ZyraSimEdt_UnitsSet(int32_t count) {
    // The board answers true for done, while the control functions answer 0 for done and -1 for
    // refused, so the sense is turned round here and in the next two functions.
    return Sim().Control([&](EdtBoard& b) { return b.UnitsSet(count); }) ? 0 : -1;
}
int32_t ZyraSimEdt_HeadSet(int32_t unit, int32_t kind) {
    // HeadKind has int as its fixed underlying type, so the cast is defined for any number; the
    // range check is left to the board.
    return Sim().Control([&](EdtBoard& b) { return b.HeadSet(unit, static_cast<HeadKind>(kind)); }) ? 0 : -1;
}
int32_t ZyraSimEdt_ProgramSet(int32_t unit, int32_t index, int32_t height, int32_t width, double rate, int32_t depth,
                              int32_t binningX, int32_t binningY, int32_t stripes, int32_t layers, int32_t layout) {
    // The values are taken by position, height before width as in HeadProgram. Most are plain
    // ints, so a swapped pair would still compile: 40 rows by 80 columns must arrive as {40, 80,
    // ...}.
    const HeadProgram program{height, width, rate, depth, binningX, binningY, stripes, layers, layout};
    return Sim().Control([&](EdtBoard& b) { return b.ProgramSet(unit, index, program); }) ? 0 : -1;
}
int32_t ZyraSimEdt_SerialAnswer(int32_t unit, const char* command, const char* reply, int32_t once) {
    // Null is refused, but an empty reply passes, because it stands for silence.
    if (command == nullptr || reply == nullptr) return -1;
    return Sim().Control([&](EdtBoard& b) {
        auto* head = b.HeadOf(unit);
        if (head == nullptr) return -1;
        if (once != 0) {
            head->Line().AnswerOnce(command, reply);
        } else {
            head->Line().Answer(command, reply);
        }
        return 0;
    });
}
int32_t ZyraSimEdt_SerialFault(int32_t unit, int32_t fault, uint32_t count) {
    // The range is checked before the cast, so only the four known faults reach the script. The
    // numbers must keep matching the order of SerialScript::Fault.
    if (fault < 0 || fault > 3) return -1;
    return Sim().Control([&](EdtBoard& b) {
        auto* head = b.HeadOf(unit);
        if (head == nullptr) return -1;
        head->Line().FaultNext(static_cast<SerialScript::Fault>(fault), count);
        return 0;
    });
}
void ZyraSimEdt_ErrnoSet(int32_t value) {
    // The error number belongs to the whole board and not to a unit, which is why no unit is asked
    // for.
    Sim().Control([&](EdtBoard& b) { b.ErrnoSet(value); });
}
int32_t ZyraSimEdt_HeadValue(int32_t unit, const char* name, int32_t index) {
    // Value takes a std::string, and building one from a null pointer is undefined, so null is
    // turned away first.
    if (name == nullptr) return -1;
    return Sim().Control([&](EdtBoard& b) {
        auto* head = b.HeadOf(unit);
        // A missing unit and an unknown name both give -1, so a test cannot tell them apart by the
        // answer.
        return head == nullptr ? -1 : head->Value(name, index);
    });
}
int32_t ZyraSimEdt_GrabberValue(int32_t unit, const char* name) {
    if (name == nullptr) return -1;
    return Sim().Control([&](EdtBoard& b) { return b.GrabberValue(unit, name); });
}
int32_t ZyraSimEdt_ConfigurationsOutstanding(void) {
    // The count covers the whole board, as records are handed out without a unit.
    return Sim().Control([&](EdtBoard& b) { return b.ConfigurationsOutstanding(); });
}
