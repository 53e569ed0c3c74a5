#pragma once
// The device end of a serial line, for simulated libraries whose camera head
// or controller takes text or byte commands: the host writes bytes, the line
// cuts them into commands, and each command is answered with a scripted reply
// or one the device computes, timed by the simulated clock. Bytes travel at
// the line's pace and a reply starts its latency after the command's last
// byte arrived. Faults can be switched on for coming replies. The owner's
// lock guards it, like the rest of its device.
//
// Reads and waits with a time-out block: on a stopped clock they move it to
// the moment they return, on a running one they sleep until then, holding
// the owner's lock, so other calls into the library wait their turn.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "SimulatedClock.h"

namespace zyra::simulators {

class SerialScript {
  public:
    struct Line {
        int64_t byteMicroseconds;   // one byte on the wire, each way
        int64_t replyMicroseconds;  // from a command's last byte to its reply's first
    };
    // A start bit, eight data bits and a stop bit per byte, rounded up.
    static constexpr int64_t ByteMicroseconds(uint32_t baud) { return (10'000'000 + baud - 1) / baud; }

    // The length of the first whole command at the front of the bytes received
    // and not yet taken; 0 while it is incomplete.
    using Framer = std::function<size_t(std::string_view received)>;
    // Commands that end with `terminator` (which stays part of the command).
    static Framer Terminated(std::string terminator);
    // Every write is one command, as where the host's library sends whole commands.
    static Framer EachWrite();
    // Commands of `length` bytes (1: every byte is a command of its own).
    static Framer Fixed(size_t length);

    // The reply to a command no script line answers; empty: silence.
    using Responder = std::function<std::string(std::string_view command)>;

    enum class Fault {
        Drop,      // no reply at all
        Garble,    // the first byte's top bit flipped
        Truncate,  // only the first half arrives
        Late,      // arrives a second after it would have
    };
    static constexpr int64_t kLateMicroseconds = 1'000'000;

    SerialScript(SimulatedClock& clock, Line line, Framer framer);

    // ---- the device's side ----
    // Every arrival of `command` is answered with `reply`.
    void Answer(std::string command, std::string reply);
    // The next arrival of `command` is answered with `reply` before any
    // standing answer; several queue in order.
    void AnswerOnce(std::string command, std::string reply);
    void Respond(Responder responder) { responder_ = std::move(responder); }
    // The next `count` replies suffer `fault`; count 0 switches it off.
    // Arming a fault replaces the one armed before.
    void FaultNext(Fault fault, uint32_t count);
    static constexpr uint32_t kAlways = UINT32_MAX;  // a count that does not run out

    // ---- the host's side ----
    // Sends at once; the bytes leave one after another behind those still
    // leaving. Answers `count`.
    size_t Write(const void* bytes, size_t count);
    // Waits until every byte written has left, at most `timeoutMicroseconds`;
    // false when some were still leaving.
    bool Drain(int64_t timeoutMicroseconds);
    // Bytes arrived and not yet read.
    size_t Available() const;
    // Waits until `count` bytes have arrived, or `waitCharacter` (0 to 255;
    // -1: none) among them, at most `timeoutMicroseconds`; answers the bytes
    // available then.
    size_t Wait(size_t count, int64_t timeoutMicroseconds, int waitCharacter = -1);
    // Takes up to `capacity` of the bytes available now.
    size_t Read(void* buffer, size_t capacity);
    // Waits for `capacity` bytes at most `timeoutMicroseconds`, then takes
    // what has arrived.
    size_t Read(void* buffer, size_t capacity, int64_t timeoutMicroseconds);
    // Drops the bytes arrived and not read; those still on their way arrive later.
    void Clear();

  private:
    struct Byte {
        char value;
        int64_t atMicroseconds;  // when it arrives at the far end
    };

    void Frame();
    std::string ReplyFor(const std::string& command);
    void Send(std::string reply, int64_t commandArrivedMicroseconds);
    size_t ArrivedBy(int64_t microseconds) const;

    SimulatedClock* clock_;
    Line line_;
    Framer framer_;
    Responder responder_;
    std::map<std::string, std::string, std::less<>> answers_;
    std::map<std::string, std::deque<std::string>, std::less<>> onceAnswers_;
    Fault fault_ = Fault::Drop;
    uint32_t faultCount_ = 0;

    std::vector<Byte> toDevice_;  // written, not yet taken as a command
    std::deque<Byte> toHost_;     // replies, arrived or on their way
    int64_t hostSendsUntil_ = 0;
    int64_t deviceSendsUntil_ = 0;
};

}  // namespace zyra::simulators
