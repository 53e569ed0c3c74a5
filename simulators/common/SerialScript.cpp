/*
 * Plays a serial device from a script: bytes written are cut into commands, each command is looked
 * up for a reply, and every byte in both directions carries the time at which it arrives. Write
 * does all of this at once, so a reply is queued with future times before the clock gets there,
 * and the reading side counts a byte only when its time has come. Both directions share the clock,
 * and each remembers when its line falls free, which keeps its queue in time order.
 */
#include "SerialScript.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zyra::simulators {

// The terminator counts as part of the command, so scripted commands must include it: with ";" the
// bytes "AB;C" give length 3 and leave "C" waiting. 0 means the command is not whole yet.
SerialScript::Framer SerialScript::Terminated(std::string terminator) {
    return [terminator = std::move(terminator)](std::string_view received) -> size_t {
        size_t at = received.find(terminator);
        return at == std::string_view::npos ? 0 : at + terminator.size();
    };
}

SerialScript::Framer SerialScript::EachWrite() {
    return [](std::string_view received) { return received.size(); };
}

SerialScript::Framer SerialScript::Fixed(size_t length) {
    return [length](std::string_view received) -> size_t { return received.size() >= length ? length : 0; };
}

// Only the clock's address is kept, so the clock must outlive the script.
SerialScript::SerialScript(SimulatedClock& clock, Line line, Framer framer)
    : clock_(&clock), line_(line), framer_(std::move(framer)) {}

void SerialScript::Answer(std::string command, std::string reply) {
    answers_.insert_or_assign(std::move(command), std::move(reply));
}

// Replies to the same command queue up and are used in the order they were added, ahead of any
// standing answer.
void SerialScript::AnswerOnce(std::string command, std::string reply) {
    onceAnswers_[std::move(command)].push_back(std::move(reply));
}

void SerialScript::FaultNext(Fault fault, uint32_t count) {
    fault_ = fault;
    faultCount_ = count;
}

size_t SerialScript::Write(const void* bytes, size_t count) {
    const char* values = static_cast<const char*>(bytes);
    // A write made while earlier bytes are still going out queues behind them. At 100 microseconds
    // a byte, three bytes written at 0 arrive at 100, 200 and 300, and a fourth written at once
    // arrives at 400.
    int64_t start = std::max(clock_->NowMicroseconds(), hostSendsUntil_);
    for (size_t i = 0; i < count; ++i)
        toDevice_.push_back({values[i], start + static_cast<int64_t>(i + 1) * line_.byteMicroseconds});
    hostSendsUntil_ = start + static_cast<int64_t>(count) * line_.byteMicroseconds;
    Frame();
    return count;
}

// The device takes each command as soon as it is whole, and answers it at
// the time its last byte arrives.
void SerialScript::Frame() {
    while (!toDevice_.empty()) {
        std::string received;
        for (const Byte& byte : toDevice_) received += byte.value;
        size_t length = framer_(received);
        if (length == 0 || length > received.size()) return;
        // Read before the erase, which removes the byte that holds this time.
        int64_t arrived = toDevice_[length - 1].atMicroseconds;
        toDevice_.erase(toDevice_.begin(), toDevice_.begin() + static_cast<std::ptrdiff_t>(length));
        received.resize(length);
        Send(ReplyFor(received), arrived);
    }
}

std::string SerialScript::ReplyFor(const std::string& command) {
    if (auto once = onceAnswers_.find(command); once != onceAnswers_.end()) {
        std::string reply = std::move(once->second.front());
        once->second.pop_front();
        if (once->second.empty()) onceAnswers_.erase(once);
        return reply;
    }
    if (auto standing = answers_.find(command); standing != answers_.end()) return standing->second;
    return responder_ ? responder_(command) : std::string();
}

void SerialScript::Send(std::string reply, int64_t commandArrivedMicroseconds) {
    // A command without a reply uses up no armed fault.
    if (reply.empty()) return;
    int64_t late = 0;
    if (faultCount_ > 0) {
        if (faultCount_ != kAlways) --faultCount_;
        switch (fault_) {
            case Fault::Drop:
                return;
            case Fault::Garble:
                reply[0] = static_cast<char>(reply[0] ^ 0x80);
                break;
            case Fault::Truncate:
                // Half rounded down: five bytes become two, and a single byte becomes no reply.
                reply.resize(reply.size() / 2);
                break;
            case Fault::Late:
                late = kLateMicroseconds;
                break;
        }
    }
    // Replies never overlap: one due at 1500 starts at 1800 if the previous one occupies the line
    // until then.
    int64_t start = std::max(commandArrivedMicroseconds + line_.replyMicroseconds + late, deviceSendsUntil_);
    for (size_t i = 0; i < reply.size(); ++i)
        toHost_.push_back({reply[i], start + static_cast<int64_t>(i + 1) * line_.byteMicroseconds});
    deviceSendsUntil_ = start + static_cast<int64_t>(reply.size()) * line_.byteMicroseconds;
}

bool SerialScript::Drain(int64_t timeoutMicroseconds) {
    int64_t deadline = clock_->NowMicroseconds() + std::max<int64_t>(0, timeoutMicroseconds);
    bool drained = hostSendsUntil_ <= deadline;
    clock_->PassUntil(drained ? hostSendsUntil_ : deadline);
    return drained;
}

// The binary search relies on toHost_ being in time order.
size_t SerialScript::ArrivedBy(int64_t microseconds) const {
    auto end = std::partition_point(toHost_.begin(), toHost_.end(), [microseconds](const Byte& byte) {
        return byte.atMicroseconds <= microseconds;
    });
    return static_cast<size_t>(end - toHost_.begin());
}

size_t SerialScript::Available() const {
    return ArrivedBy(clock_->NowMicroseconds());
}

// Ends at the count-th byte or the first waitCharacter, whichever arrives first, otherwise at the
// deadline; bytes already here count too. For three bytes due at 100, 200 and 300 with the
// deadline at 250, it ends at 250 and returns 2. A negative waitCharacter matches no byte.
size_t SerialScript::Wait(size_t count, int64_t timeoutMicroseconds, int waitCharacter) {
    int64_t deadline = clock_->NowMicroseconds() + std::max<int64_t>(0, timeoutMicroseconds);
    // The moment the wait is over, when that comes before the deadline.
    int64_t until = deadline;
    if (count == 0) until = clock_->NowMicroseconds();
    for (size_t i = 0; i < toHost_.size() && toHost_[i].atMicroseconds <= deadline && count > 0; ++i) {
        if (i + 1 >= count || static_cast<unsigned char>(toHost_[i].value) == waitCharacter) {
            until = toHost_[i].atMicroseconds;
            break;
        }
    }
    clock_->PassUntil(until);
    return Available();
}

size_t SerialScript::Read(void* buffer, size_t capacity) {
    size_t count = std::min(capacity, Available());
    char* out = static_cast<char*>(buffer);
    for (size_t i = 0; i < count; ++i) out[i] = toHost_[i].value;
    toHost_.erase(toHost_.begin(), toHost_.begin() + static_cast<std::ptrdiff_t>(count));
    return count;
}

// Returns fewer bytes than capacity when the timeout comes first.
size_t SerialScript::Read(void* buffer, size_t capacity, int64_t timeoutMicroseconds) {
    Wait(capacity, timeoutMicroseconds);
    return Read(buffer, capacity);
}

// Drops only what has arrived; reply bytes still on their way turn up later.
void SerialScript::Clear() {
    toHost_.erase(toHost_.begin(), toHost_.begin() + static_cast<std::ptrdiff_t>(Available()));
}

}  // namespace zyra::simulators
