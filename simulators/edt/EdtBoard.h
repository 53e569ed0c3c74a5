#pragma once
// The simulated EDT grabber with a SciMeasure Little Joe head on each unit.
//
// Grabber: units opened by number; pdv_initcam takes the geometry from the
// configuration record (width, height, depth, packed); pdv_multibuf makes a
// ring of buffers of the image size; pdv_start_images runs the grabber for a
// number of buffers (0: until stopped), filling the ring frame by frame as
// the head sends them and wrapping as the board does; edt_done_count counts
// the buffers completed since the start. Frames the head sends are laid out
// per the current program's layout (EdtPixelMapping.h): pixel (x, y) of the
// n-th frame since the start (from 1) reads (n + x + W·y) mod 2^depth after a
// correct copy.
//
// Head: the serial line takes each pdv_serial_command as one command and
// answers it as the Little Joe does, at 38400 baud.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SerialScript.h"
#include "SimulatedClock.h"
#include "backends/scimeasure/EdtApi.h"

namespace zyra::simulators::edt {

struct HeadProgram {
    int height, width;
    double rate;
    int depth, binningX, binningY, stripes, layers, layout;
};

// What a head answers: its firmware, or only its type text.
enum class HeadKind : int {
    Current = 0,     // firmware 3.1.0, 32 programs
    Old = 1,         // firmware 2.5.1, the same programs
    TypeA = 2,       // refuses "@USR?": the type text of each default set
    TypeB = 3,
    TypeC = 4,
    TypeD = 5,
    TypeE = 6,
    TypeUnknown = 7, // refuses "@USR?" with a type no set has
    Silent = 8,      // answers nothing
};

class Head {
  public:
    Head(SimulatedClock& clock);
    void Reset(HeadKind kind);

    SerialScript& Line() { return line_; }
    const HeadProgram& Current() const { return programs_[static_cast<size_t>(program_)]; }
    HeadProgram& Program(int index) { return programs_[static_cast<size_t>(index & 31)]; }
    // A named value of the head's state for tests (-1 for an unknown name).
    int Value(const std::string& name, int index) const;
    int channels() const { return static_cast<int>(offsets_.size()); }

  private:
    std::string Reply(std::string_view command);

    SerialScript line_;
    HeadKind kind_ = HeadKind::Current;
    std::array<HeadProgram, 32> programs_{};
    std::array<std::string, 32> userTexts_{};
    int program_ = 0;
    int accumulation_ = 0;  // count - 1
    int gainGroup_ = 0;
    int trigger_ = 0;
    int sequence_ = 0;
    int baud_ = 0;
    std::vector<int> offsets_;
    std::vector<int> clamps_;
    std::vector<int> samples_;
};

struct Unit {
    explicit Unit(SimulatedClock& clock) : head(clock) {}
    Head head;
    // Grabber configuration.
    int width = 0, height = 0, depth = 0, packed = 0, invert = 0, initialised = 0;
    // Ring and run.
    std::vector<std::vector<unsigned char>> buffers;
    std::vector<unsigned char*> addresses;
    bool running = false;
    int64_t startMicroseconds = 0;
    int64_t framesWritten = 0;  // frames of this run already in the ring
    int64_t bufferLimit = 0;    // buffers the run stops after; 0: none
    int done = 0;
    int waitCharacter = -1;
};

class EdtBoard {
  public:
    explicit EdtBoard(SimulatedClock& clock);
    void Reset();
    void Advance(int64_t nowMicroseconds);

    // ---- control ----
    bool UnitsSet(int count);
    bool HeadSet(int unit, HeadKind kind);
    bool ProgramSet(int unit, int index, const HeadProgram& program);
    Head* HeadOf(int unit);
    void ErrnoSet(int value) { errno_ = value; }
    int GrabberValue(int unit, const std::string& name) const;
    // Configuration records handed out and not freed.
    int ConfigurationsOutstanding() const { return static_cast<int>(configurations_.size()); }

    // ---- entry points ----
    ::EdtDevice* Open(const char* device, int unit);
    int Close(::EdtDevice* pdv);
    int StartImages(::EdtDevice* pdv, int count);
    int Width(::EdtDevice* pdv);
    int Height(::EdtDevice* pdv);
    int Depth(::EdtDevice* pdv);
    int ImageSize(::EdtDevice* pdv);
    unsigned char** BufferAddresses(::EdtDevice* pdv);
    int SerialCommand(::EdtDevice* pdv, const char* command);
    int SerialRead(::EdtDevice* pdv, char* buffer, int count);
    int SerialWait(::EdtDevice* pdv, int milliseconds, int count);
    int Multibuf(::EdtDevice* pdv, int count);
    int CamWidth(::EdtDevice* pdv);
    int CamHeight(::EdtDevice* pdv);
    int Invert(::EdtDevice* pdv, int on);
    ::EdtConfiguration* AllocDependent();
    int Free(void* memory);
    int InitCam(::EdtDevice* pdv, ::EdtConfiguration* configuration, int unit, ::EdtBoardInformation* board,
                const char* file, const char* bitFolder);
    int DeviceId(::EdtDevice* pdv);
    int DoneCount(::EdtDevice* pdv);
    int DoTimeout(::EdtDevice* pdv);
    int Errno() const { return errno_; }
    int CheckForBuffers(::EdtDevice* pdv, int count);
    int SetWaitChar(::EdtDevice* pdv, int enable, int character);
    int FlushFifo(::EdtDevice* pdv);
    // Calls the back-end never makes: they check the handle and answer 0.
    int Idle(::EdtDevice* pdv);
    // Buffers the caller brings: this board keeps its own ring (pdv_multibuf) and refuses them.
    int Refused(::EdtDevice* pdv);

  private:
    // The unit of a handle this library gave out, or none (edt_errno set).
    Unit* UnitOf(::EdtDevice* pdv);
    int Fail(int error);
    void WriteFrames(Unit& unit, int64_t upTo);
    int FrameBytes(const Unit& unit) const;
    int BytesPerSample(int depth) const { return depth > 8 ? 2 : 1; }

    SimulatedClock* clock_;
    std::vector<std::unique_ptr<Unit>> units_;
    std::map<::EdtDevice*, int> handles_;
    std::set<::EdtConfiguration*> configurations_;
    int errno_ = 0;
    int64_t now_ = 0;
};

}  // namespace zyra::simulators::edt

// The library's handle: a unit number behind an address of its own.
struct EdtDevice {
    int unit;
};
