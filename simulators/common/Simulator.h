#pragma once
// One simulated vendor library's state behind its exported names: the device,
// its clock, the call log and the armed failures, all behind one lock. Every
// entry-point call takes the lock, brings the device up to the clock, answers
// an armed failure or asks the device, and is recorded. The control functions
// of SimulatorControl.h forward to the members of the same names.
//
// Device needs Reset() (power cycle) and Advance(int64_t nowMicroseconds)
// (bring its state up to that time); it is built with the clock when it takes
// one (SimulatedClock&), for calls that block. Success is the vendor's code
// after which a call has written its outputs. A vendor whose calls answer a
// failure flag and keep the reason apart gives its Device
// InjectedAnswer(entryPoint, code): an armed failure then answers that and
// leaves `code` where the vendor keeps its last error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "CallRecorder.h"
#include "CallText.h"
#include "FailureInjection.h"
#include "SimulatedClock.h"
#include "platform/Clock.h"

namespace zyra::simulators {

// Copies `text` into the caller's buffer, cut to capacity and zero-terminated;
// answers the full length.
size_t TextCopy(std::string_view text, char* buffer, size_t capacity);

template <typename Device, typename Code, Code Success>
class Simulator {
  public:
    // Codes besides Success after which an entry point has still written its outputs.
    using Reports = bool (*)(Code);

    // The vendor's entry-point names, the ones failures may be armed for.
    explicit Simulator(std::span<const char* const> entryPoints) : entryPoints_(entryPoints) {}

    template <typename Body, typename Describe>
    Code Call(const char* name, Body body, Describe describe, Reports reports = nullptr) {
        std::lock_guard lock(mutex_);
        clock_.CallMade();
        int64_t now = clock_.NowMicroseconds();
        device_.Advance(now);
        std::optional<Code> injected = failures_.Take(name);
        Code code = injected ? InjectedAnswer(name, *injected) : body(device_);
        bool written = !injected && (code == Success || (reports != nullptr && reports(code)));
        CallText text(name);
        describe(text, written);
        recorder_.Record(text.Finish(code, injected.has_value()), platform::CurrentThreadId(), now);
        return code;
    }

    // A call whose arguments show their directions by their types
    // (CallText::Argument): numbers in, pointers to numbers out.
    template <typename... Parameters, typename... Arguments>
    Code Plain(const char* name, Code (Device::*call)(Parameters...), Arguments... arguments) {
        return Plain(name, nullptr, call, arguments...);
    }
    // The same for an entry point whose outputs also count after `reports`'s codes.
    template <typename... Parameters, typename... Arguments>
    Code Plain(const char* name, Reports reports, Code (Device::*call)(Parameters...),
               Arguments... arguments) {
        return Call(
            name, [&](Device& d) { return (d.*call)(arguments...); },
            [&]([[maybe_unused]] CallText& text, [[maybe_unused]] bool written) {
                (text.Argument(arguments, written), ...);
            },
            reports);
    }

    // A family's own control function: `body` gets the device, brought up to
    // the clock, under the lock. The clock stays with whoever has it.
    template <typename Body>
    auto Control(Body body) {
        return Locked(false, [&] { return body(device_); });
    }

    // ---- the control functions every simulated library exports ----

    void Reset() {
        std::lock_guard lock(mutex_);
        clock_.Reset();
        failures_.DisarmAll();
        recorder_.Clear();
        device_.Reset();
    }
    int32_t FailNext(const char* entryPoint, Code code, uint32_t count) {
        if (!Known(entryPoint)) return -1;
        Locked(false, [&] { failures_.Arm(entryPoint, code, count); });
        return 0;
    }
    void FailNone() {
        Locked(false, [&] { failures_.DisarmAll(); });
    }
    size_t CallCount() {
        return Locked(false, [&] { return recorder_.Count(); });
    }
    size_t CallCountNamed(const char* entryPoint) {
        if (entryPoint == nullptr) return 0;
        return Locked(false, [&] { return recorder_.CountNamed(entryPoint); });
    }
    int32_t CallGet(size_t index, char* text, size_t capacity, uint32_t* threadId,
                    uint64_t* timeMicroseconds) {
        return Locked(false, [&] {
            const CallRecord* record = recorder_.At(index);
            if (record == nullptr) return -1;
            if (threadId != nullptr) *threadId = record->threadId;
            if (timeMicroseconds != nullptr)
                *timeMicroseconds = static_cast<uint64_t>(record->timeMicroseconds);
            return static_cast<int32_t>(TextCopy(record->text, text, capacity));
        });
    }
    size_t CallLogText(char* buffer, size_t capacity) {
        return TextCopy(Locked(false, [&] { return recorder_.Text(); }), buffer, capacity);
    }
    void CallLogClear() {
        Locked(false, [&] { recorder_.Clear(); });
    }
    void ClockAdvance(uint32_t milliseconds) {
        Locked(true, [&] {
            clock_.Advance(int64_t{milliseconds} * 1000);
            device_.Advance(clock_.NowMicroseconds());
        });
    }
    uint64_t ClockMilliseconds() {
        return Locked(false, [&] { return static_cast<uint64_t>(clock_.NowMicroseconds() / 1000); });
    }
    void ClockRealTime(int32_t on) {
        Locked(true, [&] { clock_.RealTimeSet(on != 0); });
    }
    void ClockStepPerCall(uint32_t milliseconds) {
        Locked(true, [&] { clock_.StepPerCallSet(int64_t{milliseconds} * 1000); });
    }

  private:
    Code InjectedAnswer(const char* name, Code armed) {
        if constexpr (requires(Device& d) { d.InjectedAnswer(name, armed); })
            return device_.InjectedAnswer(name, armed);
        else
            return armed;
    }

    static Device DeviceMake(SimulatedClock& clock) {
        if constexpr (std::is_constructible_v<Device, SimulatedClock&>)
            return Device(clock);
        else
            return Device();
    }

    // Under the lock with the device up to the clock; `takeOver` first hands
    // the clock to the test.
    template <typename Body>
    auto Locked(bool takeOver, Body body) {
        std::lock_guard lock(mutex_);
        if (takeOver) clock_.TakeOver();
        device_.Advance(clock_.NowMicroseconds());
        return body();
    }

    bool Known(const char* name) const {
        return name != nullptr &&
               std::any_of(entryPoints_.begin(), entryPoints_.end(),
                           [name](const char* known) { return std::strcmp(known, name) == 0; });
    }

    std::mutex mutex_;
    SimulatedClock clock_;
    CallRecorder recorder_;
    FailureInjection<Code> failures_;
    Device device_ = DeviceMake(clock_);
    std::span<const char* const> entryPoints_;
};

}  // namespace zyra::simulators
