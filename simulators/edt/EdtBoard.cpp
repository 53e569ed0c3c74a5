/*
 * Simulates a frame grabber board whose units each pair a grabber with a camera head on a serial
 * line. Entry points turn a handle into its unit through UnitOf, and failures leave a code in
 * errno_. Serial commands reach Head::Reply, which reads and changes the head's programs and
 * registers. For images, InitCam takes the geometry from a record made by AllocDependent, Multibuf
 * allocates the ring and StartImages begins a run, in that order. Frames then appear only when
 * Advance is given a new time: it works out how many are due, has WriteFrames fill the ring and
 * updates the done count.
 */
#include "EdtBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "EdtPixelMapping.h"

namespace zyra::simulators::edt {
namespace {

constexpr int kErrorNoDevice = 19;   // no such unit
constexpr int kErrorBadHandle = 9;   // not a handle of this library
constexpr int kErrorInvalid = 22;    // an argument the board cannot take
constexpr int kErrorNoMemory = 12;
constexpr int kMaximumBuffers = 4096;
// The single ASCII ACK byte, the answer to setting commands that have no text reply of their own.
constexpr char kAcknowledge[] = "\x06";

constexpr SerialScript::Line kLine{SerialScript::ByteMicroseconds(38400), 2000};

// The geometry of each mode of the built-in head, and the layouts its
// programs cycle through.
constexpr HeadProgram kModes[8] = {
    {80, 80, 1000.0, 14, 1, 1, 2, 2, 0}, {80, 80, 500.0, 14, 1, 1, 2, 2, 0},
    {40, 40, 2000.0, 14, 2, 2, 2, 2, 0}, {64, 64, 200.0, 16, 1, 1, 2, 2, 0},
    {12, 80, 5000.0, 14, 1, 1, 2, 2, 0}, {64, 128, 100.0, 16, 1, 1, 2, 2, 0},
    {80, 80, 40.0, 14, 1, 1, 2, 2, 0},   {32, 32, 5.0, 16, 1, 1, 2, 2, 0},
};
constexpr int kLayouts[12] = {7, 6, 0, 1, 2, 3, 4, 5, 8, 9, 24, 25};

// The built-in program sets a head without programs of its own runs,
// chosen by its type: height, width, rate, depth, binning, stripes, layers, layout.
HeadProgram Set(int set, int entry) {
    struct Row { int w, h; double rate; int bin, depth; };
    static const Row kSets[5][8] = {
        {{80, 80, 1000, 1, 14}, {80, 80, 500, 1, 14}, {80, 80, 125, 1, 14}, {80, 80, 40, 1, 14},
         {40, 40, 2000, 2, 14}, {40, 40, 3000, 2, 14}, {26, 26, 5000, 3, 14}, {80, 80, 2000, 1, 14}},
        {{80, 80, 2000, 1, 14}, {80, 80, 1000, 1, 14}, {80, 80, 125, 1, 14}, {80, 80, 40, 1, 14},
         {40, 40, 3000, 2, 14}, {80, 80, 550, 1, 16}, {80, 80, 125, 1, 16}, {40, 40, 2250, 2, 16}},
        {{80, 80, 1000, 1, 14}, {80, 80, 500, 1, 14}, {80, 80, 125, 1, 14}, {80, 80, 40, 1, 14},
         {80, 12, 10000, 1, 14}, {40, 40, 3000, 2, 14}, {26, 26, 5000, 3, 14}, {80, 80, 2000, 1, 14}},
        {{80, 80, 1000, 1, 14}, {80, 80, 500, 1, 14}, {80, 80, 125, 1, 14}, {80, 80, 40, 1, 14},
         {80, 12, 10000, 1, 14}, {40, 40, 3000, 2, 14}, {26, 26, 5000, 3, 14}, {80, 80, 2000, 1, 14}},
        {{256, 256, 100, 1, 14}, {256, 256, 64, 1, 14}, {256, 256, 40, 1, 14}, {256, 256, 5, 1, 14},
         {256, 256, 138, 2, 14}, {84, 84, 276, 3, 14}, {64, 64, 368, 4, 14}, {256, 16, 1000, 1, 14}},
    };
    // Rows name width before height and binning before depth, while HeadProgram takes height first
    // and depth before binning. The row {80, 12, 10000, 1, 14} thus becomes height 12, width 80,
    // depth 14, binning 1. Entries past 7 repeat the eight rows.
    const Row& r = kSets[set][entry % 8];
    if (set == 4) return {r.h, r.w, r.rate, r.depth, r.bin, r.bin, 2, 1, 3};
    return {r.h, r.w, r.rate, r.depth, r.bin, r.bin, 2, 2, 7};
}

// Indexed by the kind's distance from TypeA, so the order must follow the HeadKind enumeration.
constexpr const char* kTypeTexts[] = {"CCD39 1.2 ", "CCD39 1.5c ", "CCD39 6.0 ", "CCD39 1.4s ", "CCD67 1.7 ",
                                      "CCD39 1.4x "};

// substr shortens the count to what is there, so a text shorter than the prefix simply compares
// unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// "#i:v" after the command's name.
bool IndexValue(std::string_view command, size_t at, int* index, int* value) {
    // The start is clamped because substr throws past the end, and the copy gives sscanf its
    // terminator. For "@DCI #1:40" with at 4, index becomes 1 and value 40.
    std::string rest(command.substr(std::min(at, command.size())));
    return std::sscanf(rest.c_str(), " #%d:%d", index, value) == 2;
}

}  // namespace

// ---------------------------------------------------------------- the head

Head::Head(SimulatedClock& clock) : line_(clock, kLine, SerialScript::EachWrite()) {
    // The responder keeps this pointer, so a Head must stay at its address; the board holds its
    // units by unique_ptr, which keeps them in place when the vector grows.
    line_.Respond([this](std::string_view command) { return Reply(command); });
    Reset(HeadKind::Current);
}

// Restores the programs and registers for the given kind. The serial line is not touched, so
// whatever it still holds stays there.
void Head::Reset(HeadKind kind) {
    kind_ = kind;
    for (int i = 0; i < 32; ++i) {
        if (kind == HeadKind::Current || kind == HeadKind::Old || kind == HeadKind::Silent) {
            // Modes repeat every 8 programs and layouts every 12, so the pairing varies: program
            // 13 takes mode 5 with layout 6, while program 5 has the same mode with layout 3.
            programs_[static_cast<size_t>(i)] = kModes[i % 8];
            programs_[static_cast<size_t>(i)].layout = kLayouts[i % 12];
        } else {
            // TypeUnknown has no set of its own and runs the first one, as TypeA does.
            const int set = kind == HeadKind::TypeUnknown ? 0 : static_cast<int>(kind) - static_cast<int>(HeadKind::TypeA);
            // The sets' order in the type table: A, B, C, D, E.
            programs_[static_cast<size_t>(i)] = Set(set, i);
        }
        userTexts_[static_cast<size_t>(i)].clear();
    }
    program_ = 0;
    accumulation_ = 0;
    gainGroup_ = 0;
    trigger_ = 0;
    sequence_ = 0;
    baud_ = 0;
    offsets_ = {496, 512, 300, 1023};
    clamps_ = {12, 34};
    samples_ = {56, 78};
}

// Reads a register by name for the test's side. The index matters only to offset, clamp and
// sample; an unknown name or an index out of range gives -1.
int Head::Value(const std::string& name, int index) const {
    auto at = [index](const std::vector<int>& values) {
        return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)] : -1;
    };
    if (name == "program") return program_;
    // The register holds one less than the count, so after "@REP 3" this answers 4.
    if (name == "accumulation") return accumulation_ + 1;
    if (name == "gainGroup") return gainGroup_;
    if (name == "trigger") return trigger_;
    if (name == "sequence") return sequence_;
    if (name == "baud") return baud_;
    if (name == "offset") return at(offsets_);
    if (name == "clamp") return at(clamps_);
    if (name == "sample") return at(samples_);
    return -1;
}

// Answers one command with the complete reply, line end included. Exact queries are compared
// first, then commands with arguments are parsed; one that matches nothing, or whose arguments do
// not parse, ends at "@ERR!". From here on, old covers the typed heads as well as HeadKind::Old.
std::string Head::Reply(std::string_view command) {
    if (kind_ == HeadKind::Silent) return {};
    const bool old = kind_ != HeadKind::Current;
    const bool typed = kind_ >= HeadKind::TypeA && kind_ <= HeadKind::TypeUnknown;
    char text[512];
    // Lists a register array by index. The offsets after a reset come out as "@OAC!
    // #0:$1F0;#1:$200;#2:$12C;#3:$3FF".
    auto entries = [&](const char* tag, const std::vector<int>& values, bool hex) {
        std::string reply = std::string("@") + tag + "! ";
        for (size_t i = 0; i < values.size(); ++i) {
            std::snprintf(text, sizeof text, hex ? "%s#%zu:$%X" : "%s#%zu:%d", i > 0 ? ";" : "", i, values[i]);
            reply += text;
        }
        return reply + "\r\n";
    };
    if (command == "@JOE?") return old ? (typed ? "@JOE! 1.2.0\r\n" : "@JOE! 2.5.1\r\n") : "@JOE! 3.1.0\r\n";
    if (command == "@CTF?") {
        const char* type = typed ? kTypeTexts[static_cast<int>(kind_) - static_cast<int>(HeadKind::TypeA)]
                                 : "CCD39 3.1 ";
        std::snprintf(text, sizeof text, "@CTF! '%s\r\n", type);
        return text;
    }
    if (StartsWith(command, "@USR?")) {
        // A typed head does not list its programs, which leaves a client the type text of "@CTF?"
        // to go by.
        if (typed) return "@USR! ?\r\n";
        int n = 0;
        if (std::sscanf(std::string(command).c_str(), "@USR? %d", &n) != 1 || n < 0 || n > 31) return "@ERR!\r\n";
        const HeadProgram& p = programs_[static_cast<size_t>(n)];
        // Program 0 of a freshly reset current head reads "@USR! 0; 'h80 w80 b1x1 d14 f1000.000000
        // s2 l2 g7'".
        std::snprintf(text, sizeof text, "@USR! %d; 'h%d w%d b%dx%d d%d f%f s%d l%d g%d'\r\n", n, p.height, p.width,
                      p.binningX, p.binningY, p.depth, p.rate, p.stripes, p.layers, p.layout);
        return text;
    }
    if (StartsWith(command, "@USR ")) {
        int n = 0;
        HeadProgram p{};
        char rest[300] = {};
        const std::string copy(command);
        if (std::sscanf(copy.c_str(), "@USR %d; %299[^\n]", &n, rest) >= 1 && n >= 0 && n <= 31) {
            // Takes the same form that "@USR?" gives out. The program is replaced only when all
            // nine fields parse, so a partial text cannot leave a half-filled geometry; it is
            // still kept as the user text. The acknowledgement comes either way, even for a
            // program number out of range.
            if (std::sscanf(rest, "'h%d w%d b%dx%d d%d f%lf s%d l%d g%d", &p.height, &p.width, &p.binningX,
                            &p.binningY, &p.depth, &p.rate, &p.stripes, &p.layers, &p.layout) == 9) {
                programs_[static_cast<size_t>(n)] = p;
            }
            userTexts_[static_cast<size_t>(n)] = rest;
        }
        return kAcknowledge;
    }
    if (StartsWith(command, "@RCL ")) {
        int n = 0;
        if (std::sscanf(std::string(command).c_str(), "@RCL %d", &n) == 1 && n >= 0 && n <= 31) {
            // An old head picks one of eight modes within its gain group: in group 2, "@RCL 13"
            // runs program 5 + 16 = 21. A current head runs the number itself. A number outside 0
            // to 31 changes nothing but gets the same answer.
            program_ = old ? (n % 8) + 8 * gainGroup_ : n;
        }
        return "@RCL!\r\n";
    }
    if (command == "@OAC?") return entries("OAC", offsets_, true);
    if (command == "@REP?") {
        // Four hexadecimal digits, although the setting command is decimal: "@REP 255" reads back
        // as 00FF.
        std::snprintf(text, sizeof text, "@REP! #0:%04X\r\n", static_cast<unsigned>(accumulation_));
        return text;
    }
    if (command == "@AAM?") {
        std::string reply = "@AAM!";
        // One index for each clamp, so two clamps give "@AAM! #0 #1".
        for (size_t i = 0; i < clamps_.size(); ++i) reply += " #" + std::to_string(i);
        return reply + "\r\n";
    }
    if (command == "@DCA?") return entries("DCA", clamps_, false);
    if (command == "@DSA?") return entries("DSA", samples_, false);
    if (command == "@TMP?") return "@TMP! #0:0; #1:128; #2:128; #3:0\r\n";
    int index = 0, value = 0;
    if (StartsWith(command, "@OIC") && IndexValue(command, 4, &index, &value)) {
        // Offsets are set in decimal and read back in hexadecimal: "@OIC #2:300" shows as $12C in
        // "@OAC?". An index out of range is acknowledged without effect.
        if (index >= 0 && static_cast<size_t>(index) < offsets_.size()) offsets_[static_cast<size_t>(index)] = value;
        return kAcknowledge;
    }
    if (StartsWith(command, "@DCI") && IndexValue(command, 4, &index, &value)) {
        if (index >= 0 && static_cast<size_t>(index) < clamps_.size()) clamps_[static_cast<size_t>(index)] = value;
        return "@DCI!\r\n";
    }
    if (StartsWith(command, "@DSI") && IndexValue(command, 4, &index, &value)) {
        if (index >= 0 && static_cast<size_t>(index) < samples_.size()) samples_[static_cast<size_t>(index)] = value;
        return "@DSI!\r\n";
    }
    const std::string copy(command);
    if (std::sscanf(copy.c_str(), "@AAM %d", &value) == 1) {
        if (old && value >= 0 && value <= 3) {
            // An old head runs its mode in the group it is given.
            gainGroup_ = value;
            // Keeps the mode and changes the group: program 5 moved to group 3 becomes 29. Groups
            // 0 to 3 keep the result within the 32 programs. A current head only acknowledges the
            // command.
            program_ = program_ % 8 + 8 * gainGroup_;
        }
        return kAcknowledge;
    }
    if (std::sscanf(copy.c_str(), "@TXC %d", &value) == 1) return trigger_ = value, kAcknowledge;
    if (std::sscanf(copy.c_str(), "@SEQ %d", &value) == 1) return sequence_ = value, kAcknowledge;
    if (std::sscanf(copy.c_str(), "@REP %d", &value) == 1) {
        // The range matches the four digits of the "@REP?" answer; a value outside it is
        // acknowledged but not stored.
        if (value >= 0 && value <= 65535) accumulation_ = value;
        return kAcknowledge;
    }
    // The setting is only recorded for Value; the line keeps the byte timing it was built with.
    if (std::sscanf(copy.c_str(), "@BAU %d", &value) == 1) return baud_ = value, kAcknowledge;
    return "@ERR!\r\n";
}

// ---------------------------------------------------------------- the board

EdtBoard::EdtBoard(SimulatedClock& clock) : clock_(&clock) { Reset(); }

// Deletes the handles and configuration records still outstanding, so pointers a caller kept are
// no longer valid, and goes back to a single fresh unit. The time last given to Advance is kept.
void EdtBoard::Reset() {
    for (auto& [handle, unit] : handles_) delete handle;
    handles_.clear();
    for (::EdtConfiguration* record : configurations_) delete record;
    configurations_.clear();
    units_.clear();
    units_.push_back(std::make_unique<Unit>(*clock_));
    errno_ = 0;
}

bool EdtBoard::UnitsSet(int count) {
    // Refused while a handle is open, since handles refer to units by number and would end up on a
    // different unit.
    if (count < 0 || count > 8 || !handles_.empty()) return false;
    units_.resize(0);
    // The units are new, so head kinds and programs set before this call are gone; choose the
    // count first.
    for (int i = 0; i < count; ++i) units_.push_back(std::make_unique<Unit>(*clock_));
    return true;
}

Head* EdtBoard::HeadOf(int unit) {
    return unit >= 0 && static_cast<size_t>(unit) < units_.size() ? &units_[static_cast<size_t>(unit)]->head : nullptr;
}

bool EdtBoard::HeadSet(int unit, HeadKind kind) {
    Head* head = HeadOf(unit);
    // The upper check relies on Silent being the last kind of the enumeration.
    if (head == nullptr || static_cast<int>(kind) < 0 || kind > HeadKind::Silent) return false;
    head->Reset(kind);
    return true;
}

bool EdtBoard::ProgramSet(int unit, int index, const HeadProgram& program) {
    Head* head = HeadOf(unit);
    if (head == nullptr || index < 0 || index > 31) return false;
    head->Program(index) = program;
    return true;
}

// Lets a test look at a unit without opening a handle. "initialised" is the number of accepted
// InitCam calls and "handles" counts the open handles on this unit; an unknown unit or name gives
// -1.
int EdtBoard::GrabberValue(int unit, const std::string& name) const {
    if (unit < 0 || static_cast<size_t>(unit) >= units_.size()) return -1;
    const Unit& u = *units_[static_cast<size_t>(unit)];
    if (name == "width") return u.width;
    if (name == "height") return u.height;
    if (name == "depth") return u.depth;
    if (name == "packed") return u.packed;
    if (name == "invert") return u.invert;
    if (name == "initialised") return u.initialised;
    if (name == "running") return u.running ? 1 : 0;
    if (name == "done") return u.done;
    if (name == "buffers") return static_cast<int>(u.buffers.size());
    if (name == "handles") {
        int count = 0;
        for (const auto& [handle, number] : handles_) count += number == unit ? 1 : 0;
        return count;
    }
    return -1;
}

// Returns -1 so that entry points answering an int can record the error and return in one step.
int EdtBoard::Fail(int error) {
    errno_ = error;
    return -1;
}

// The pointer serves only as a lookup key and is not dereferenced, so a closed or foreign handle
// gives an error instead of a bad read. The error is recorded here, and callers just return their
// failure value.
Unit* EdtBoard::UnitOf(::EdtDevice* pdv) {
    auto found = handles_.find(pdv);
    if (found == handles_.end() || static_cast<size_t>(found->second) >= units_.size()) {
        Fail(kErrorBadHandle);
        return nullptr;
    }
    return units_[static_cast<size_t>(found->second)].get();
}

// The size of one head frame as the grabber stores it: the geometry comes from the head's program,
// the sample size from the board's depth. An 80 by 80 program with 2-byte samples takes 12800
// bytes.
int EdtBoard::FrameBytes(const Unit& unit) const {
    const HeadProgram& p = unit.head.Current();
    return p.width * p.height * BytesPerSample(unit.depth);
}

// Brings each running unit up to the given time. The due count is worked out from the start of the
// run, so rounding does not build up over many small steps.
void EdtBoard::Advance(int64_t nowMicroseconds) {
    now_ = nowMicroseconds;
    for (auto& unit : units_) {
        if (!unit->running) continue;
        const HeadProgram& p = unit->head.Current();
        const int frameBytes = FrameBytes(*unit);
        const int imageBytes = unit->width * unit->height * BytesPerSample(unit->depth);
        // WriteFrames divides by the frame size and reads the first buffer, so a unit without a
        // usable rate, geometry or ring must be passed over here.
        if (p.rate <= 0.0 || frameBytes <= 0 || imageBytes <= 0 || unit->buffers.empty()) continue;
        // A buffer taller than the head's frame holds several: an 80 by 800 image with 80 by 80
        // frames holds 10. At 1000 frames a second, 25500 microseconds then make 25 frames due: 2
        // buffers done and 5 frames in the third.
        const int64_t perBuffer = std::max(1, imageBytes / frameBytes);
        int64_t due = static_cast<int64_t>(std::floor(static_cast<double>(nowMicroseconds - unit->startMicroseconds) *
                                                      p.rate / 1e6));
        // A limit of 0 runs until stopped. With a limit of 2 buffers of 10 frames, due stops at
        // 20, and the run ends below once both are done.
        if (unit->bufferLimit > 0) due = std::min(due, unit->bufferLimit * perBuffer);
        WriteFrames(*unit, due);
        unit->done = static_cast<int>(due / perBuffer);
        if (unit->bufferLimit > 0 && unit->done >= unit->bufferLimit) unit->running = false;
    }
}

void EdtBoard::WriteFrames(Unit& unit, int64_t upTo) {
    const HeadProgram& p = unit.head.Current();
    const int bytes = BytesPerSample(unit.depth);
    const size_t frameBytes = static_cast<size_t>(FrameBytes(unit));
    const size_t imageBytes = unit.buffers.front().size();
    const int64_t perBuffer = std::max<int64_t>(1, static_cast<int64_t>(imageBytes / frameBytes));
    const int64_t ring = static_cast<int64_t>(unit.buffers.size()) * perBuffer;
    // Frames older than one lap of the ring are overwritten before anyone could read them.
    const int64_t from = std::max(unit.framesWritten, upTo - ring);
    // Depth 14 gives 0x3FFF. Depths of 16 and more take a fixed mask, which also keeps the shift
    // within 32 bits.
    const uint32_t mask = p.depth >= 16 ? 0xFFFFu : ((1u << std::max(p.depth, 1)) - 1u);
    for (int64_t k = from; k < upTo; ++k) {
        // Frame 57, with 10 frames to a buffer and 4 buffers, goes to buffer 1 at slot 7.
        std::vector<unsigned char>& buffer = unit.buffers[static_cast<size_t>((k / perBuffer) % static_cast<int64_t>(unit.buffers.size()))];
        const size_t base = static_cast<size_t>(k % perBuffer) * frameBytes;
        const uint32_t n = static_cast<uint32_t>(k + 1);
        ForEachSample(p, [&](int64_t index, int x, int y) {
            const size_t at = base + static_cast<size_t>(index) * static_cast<size_t>(bytes);
            // A position the layout places outside this frame is dropped, so it cannot spill into
            // the next frame or past the end of the buffer.
            if (index < 0 || static_cast<size_t>(index) * static_cast<size_t>(bytes) >= frameBytes ||
                at + static_cast<size_t>(bytes) > imageBytes) {
                return;
            }
            // The third frame (n 3) at x 5, y 1 and width 80 holds 3 + 5 + 80 = 88. Numbering from
            // 1 makes the first frame's corner sample differ from a zeroed buffer.
            const uint32_t value = (n + static_cast<uint32_t>(x) + static_cast<uint32_t>(p.width) * static_cast<uint32_t>(y)) & mask;
            if (bytes == 2) {
                const uint16_t word = static_cast<uint16_t>(value);
                std::memcpy(&buffer[at], &word, 2);
            } else {
                buffer[at] = static_cast<unsigned char>(value);
            }
        });
    }
    // The count does not go back if an earlier time is given, so frames already written are not
    // written again.
    unit.framesWritten = std::max(unit.framesWritten, upTo);
}

::EdtDevice* EdtBoard::Open(const char* device, int unit) {
    if (device == nullptr || std::strcmp(device, "pdv") != 0 || unit < 0 ||
        static_cast<size_t>(unit) >= units_.size()) {
        Fail(kErrorNoDevice);
        return nullptr;
    }
    // Each call makes its own handle, but handles on one unit share its geometry, buffers, run and
    // serial line.
    auto* handle = new ::EdtDevice{unit};
    handles_[handle] = unit;
    return handle;
}

int EdtBoard::Close(::EdtDevice* pdv) {
    if (UnitOf(pdv) == nullptr) return -1;
    // Only the handle goes; the unit keeps its buffers, and a run in progress carries on.
    handles_.erase(pdv);
    delete pdv;
    return 0;
}

// For calls that have no effect here beyond checking the handle.
int EdtBoard::Idle(::EdtDevice* pdv) { return UnitOf(pdv) == nullptr ? -1 : 0; }

// For calls the board turns down: even a valid handle gets the invalid-argument error.
int EdtBoard::Refused(::EdtDevice* pdv) { return UnitOf(pdv) == nullptr ? -1 : Fail(kErrorInvalid); }

int EdtBoard::StartImages(::EdtDevice* pdv, int count) {
    Unit* u = UnitOf(pdv);
    if (u == nullptr) return -1;
    if (count < 0 || u->buffers.empty()) return Fail(kErrorInvalid);
    // A fresh run counts from the time of the last Advance and starts again at buffer 0. During a
    // run the counters continue and count is added to what is done: with 3 done, a count of 4
    // moves the limit to 7, and 0 removes it.
    if (!u->running) {
        u->running = true;
        u->startMicroseconds = now_;
        u->framesWritten = 0;
        u->done = 0;
        u->bufferLimit = count;
    } else {
        u->bufferLimit = count == 0 ? 0 : u->done + count;
    }
    return 0;
}

int EdtBoard::Width(::EdtDevice* pdv) {
    Unit* u = UnitOf(pdv);
    return u == nullptr ? -1 : u->width;
}
int EdtBoard::Height(::EdtDevice* pdv) {
    Unit* u = UnitOf(pdv);
    return u == nullptr ? -1 : u->height;
}
int EdtBoard::Depth(::EdtDevice* pdv) {
    Unit* u = UnitOf(pdv);
    return u == nullptr ? -1 : u->depth;
}
int EdtBoard::ImageSize(::EdtDevice* pdv) {
    Unit* u = UnitOf(pdv);
    return u == nullptr ? -1 : u->width * u->height * BytesPerSample(u->depth);
}
int EdtBoard::CamWidth(::EdtDevice* pdv) { return Width(pdv); }
int EdtBoard::CamHeight(::EdtDevice* pdv) { return Height(pdv); }

// The table and the buffers it points to last until the next Multibuf or InitCam on the unit, or a
// board Reset.
unsigned char** EdtBoard::BufferAddresses(::EdtDevice* pdv) {
    Unit* u = UnitOf(pdv);
    if (u == nullptr) return nullptr;
    if (u->addresses.empty()) {
        Fail(kErrorInvalid);
        return nullptr;
    }
    return u->addresses.data();
}

int EdtBoard::Multibuf(::EdtDevice* pdv, int count) {
    Unit* u = UnitOf(pdv);
    if (u == nullptr) return -1;
    const int size = ImageSize(pdv);
    // A running unit is refused because its ring is in use, and a size of 0 means no geometry has
    // been set yet.
    if (count < 1 || count > kMaximumBuffers || size <= 0 || u->running) return Fail(kErrorInvalid);
    u->buffers.assign(static_cast<size_t>(count), std::vector<unsigned char>(static_cast<size_t>(size), 0));
    u->addresses.clear();
    // Addresses are collected only after assign has put every buffer in its final place.
    for (auto& buffer : u->buffers) u->addresses.push_back(buffer.data());
    u->done = 0;
    u->framesWritten = 0;
    return 0;
}

int EdtBoard::Invert(::EdtDevice* pdv, int on) {
    Unit* u = UnitOf(pdv);
    if (u == nullptr) return -1;
    u->invert = on != 0;
    return 0;
}

::EdtConfiguration* EdtBoard::AllocDependent() {
    auto* record = new ::EdtConfiguration{};
    // The set of live records lets Free and InitCam recognise their own pointers and lets Reset
    // delete those never freed.
    configurations_.insert(record);
    return record;
}

int EdtBoard::Free(void* memory) {
    auto* record = static_cast<::EdtConfiguration*>(memory);
    if (memory == nullptr) return 0;
    // Erasing first means a foreign or already freed pointer is reported as an error and never
    // deleted. Null counts as success.
    if (configurations_.erase(record) == 0) return Fail(kErrorInvalid);
    delete record;
    return 0;
}

// Sets the unit's geometry from a configuration record. All checks come before the first change,
// so a rejected record leaves the unit and its run as they were. The file name must not be null,
// but nothing is read from it.
int EdtBoard::InitCam(::EdtDevice* pdv, ::EdtConfiguration* configuration, int, ::EdtBoardInformation* board,
                      const char* file, const char*) {
    Unit* u = UnitOf(pdv);
    if (u == nullptr) return -1;
    if (configuration == nullptr || configurations_.count(configuration) == 0 || file == nullptr) {
        return Fail(kErrorInvalid);
    }
    int32_t width = 0, height = 0, depth = 0, packed = 0;
    // Copied with memcpy because the fields lie at byte offsets in a plain byte array, where
    // alignment is not assured.
    std::memcpy(&width, configuration->bytes + EDT_CFG_WIDTH, 4);
    std::memcpy(&height, configuration->bytes + EDT_CFG_HEIGHT, 4);
    std::memcpy(&depth, configuration->bytes + EDT_CFG_DEPTH, 4);
    std::memcpy(&packed, configuration->bytes + EDT_CFG_PACKED, 4);
    // Besides the limits on each side, the area may not exceed 2^26 samples: 4096 by 16384 just
    // fits.
    if (width <= 0 || height <= 0 || width > 4096 || height > 65536 || depth < 1 || depth > 16 ||
        int64_t{width} * height > (int64_t{1} << 26)) {
        return Fail(kErrorInvalid);
    }
    if (u->running) u->running = false;
    // The old buffers have the old image size, so they are dropped, and Multibuf must run again
    // before StartImages succeeds.
    u->buffers.clear();
    u->addresses.clear();
    u->width = width;
    u->height = height;
    u->depth = depth;
    u->packed = packed;
    u->initialised += 1;
    if (board != nullptr) *board = ::EdtBoardInformation{{1, 0, 0, 0}};
    return 0;
}

int EdtBoard::DeviceId(::EdtDevice* pdv) { return UnitOf(pdv) == nullptr ? -1 : 0x14; }

int EdtBoard::DoneCount(::EdtDevice* pdv) {
    Unit* u = UnitOf(pdv);
    return u == nullptr ? -1 : u->done;
}

int EdtBoard::DoTimeout(::EdtDevice* pdv) {
    Unit* u = UnitOf(pdv);
    if (u == nullptr) return -1;
    // Ends the run but leaves the done count and the buffers, so finished images can still be
    // read.
    u->running = false;
    return 0;
}

// Does not wait: it compares with the count of the last Advance. A bad handle gives 0 like an
// unfinished buffer, though UnitOf still records the error.
int EdtBoard::CheckForBuffers(::EdtDevice* pdv, int count) {
    Unit* u = UnitOf(pdv);
    return u != nullptr && count >= 0 && u->done >= count ? 1 : 0;
}

int EdtBoard::SetWaitChar(::EdtDevice* pdv, int enable, int character) {
    Unit* u = UnitOf(pdv);
    if (u == nullptr) return -1;
    if (character < 0 || character > 255) return Fail(kErrorInvalid);
    // Stored per unit for later SerialWait calls; -1 stands for no character.
    u->waitCharacter = enable != 0 ? character : -1;
    return 0;
}

int EdtBoard::FlushFifo(::EdtDevice* pdv) {
    Unit* u = UnitOf(pdv);
    if (u == nullptr) return -1;
    u->running = false;
    return 0;
}

int EdtBoard::SerialCommand(::EdtDevice* pdv, const char* command) {
    Unit* u = UnitOf(pdv);
    if (u == nullptr) return -1;
    if (command == nullptr) return Fail(kErrorInvalid);
    u->head.Line().Write(command, std::strlen(command));
    return 0;
}

int EdtBoard::SerialWait(::EdtDevice* pdv, int milliseconds, int count) {
    Unit* u = UnitOf(pdv);
    if (u == nullptr) return -1;
    if (count < 0 || milliseconds < 0) return Fail(kErrorInvalid);
    // Milliseconds become microseconds in 64 bits, so a long timeout cannot overflow: 500 turns
    // into 500000.
    return static_cast<int>(u->head.Line().Wait(static_cast<size_t>(count), int64_t{milliseconds} * 1000,
                                                 u->waitCharacter));
}

int EdtBoard::SerialRead(::EdtDevice* pdv, char* buffer, int count) {
    Unit* u = UnitOf(pdv);
    if (u == nullptr) return -1;
    if (buffer == nullptr || count < 0) return Fail(kErrorInvalid);
    return static_cast<int>(u->head.Line().Read(buffer, static_cast<size_t>(count)));
}

}  // namespace zyra::simulators::edt
