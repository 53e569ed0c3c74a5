// A toy device behind the shared simulator: the call log and its ring,
// armed failures, which control calls hand the clock to the test, and a
// blocking call on the test's clock.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "Simulator.h"
#include "platform/Clock.h"

namespace zyra::simulators {
namespace {

constexpr int32_t kDone = 0, kBusy = 7, kRefused = 9;

// Keeps a pointer to the clock it is given, so a blocking call can move the time the test sees.
struct ToyDevice {
    explicit ToyDevice(SimulatedClock& clock) : clock(&clock) {}
    // Only value goes back; the clock pointer and nowUs stay.
    void Reset() { value = 0; }
    // Takes the device time as an absolute moment in microseconds, not as a step; Sleep adds its
    // wait to it.
    void Advance(int64_t now) { nowUs = now; }

    // A negative value is refused and the stored one stays.
    int32_t Set(int32_t v) { return v < 0 ? kRefused : (value = v, kDone); }
    int32_t Get(int32_t* out) { return out == nullptr ? kRefused : (*out = value, kDone); }
    // Writes its output and still answers a code other than success.
    int32_t Poll(int32_t* out) { return *out = value, kBusy; }
    int32_t Sleep(uint32_t milliseconds) {
        // Widened before the multiplication, since a 32-bit product would wrap from about 4.3
        // million milliseconds on.
        clock->PassUntil(nowUs + int64_t{milliseconds} * 1000);
        return kDone;
    }

    SimulatedClock* clock;
    int32_t value = 0;
    int64_t nowUs = 0;
};

// FailNext accepts only names from this list, so each call a test wants to fail has to be in it.
constexpr const char* kNames[] = {"Set", "Get", "Poll", "Sleep"};
using ToySimulator = Simulator<ToyDevice, int32_t, kDone>;

class SimulatorTest : public ::testing::Test {
  protected:
    // Puts the clock at zero in the test's hands, which makes the exact times below possible.
    void SetUp() override { sim_.Reset(); }

    // Plain needs no describing lambda; the record's text follows from the argument types.
    int32_t Set(int32_t value) { return sim_.Plain("Set", &ToyDevice::Set, value); }
    int32_t Get(int32_t* value) { return sim_.Plain("Get", &ToyDevice::Get, value); }
    // reports decides for which codes the outputs count as written, and its answer reaches the
    // describing lambda as w. With null only success counts.
    int32_t Poll(int32_t* value, ToySimulator::Reports reports) {
        return sim_.Call(
            "Poll", [&](ToyDevice& d) { return d.Poll(value); },
            [&](CallText& t, bool w) { t.Out(value, w); }, reports);
    }
    std::string Record(size_t index) {
        char text[128];
        // A negative answer means there is no such record, and text is then never read.
        return sim_.CallGet(index, text, sizeof text, nullptr, nullptr) < 0 ? "none" : text;
    }

    ToySimulator sim_{kNames};
};

TEST_F(SimulatorTest, RecordsEveryCallWithItsThreadAndDeviceTime) {
    // Five milliseconds, which the records carry as 5000 microseconds.
    sim_.ClockAdvance(5);
    int32_t value = -1;
    EXPECT_EQ(Set(12), kDone);
    EXPECT_EQ(Set(-1), kRefused);
    EXPECT_EQ(Get(&value), kDone);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(Get(nullptr), kRefused);
    // Poll does write 12, but kBusy isn't success, so the log shows &?. The next call accepts
    // kBusy through its predicate and shows &12.
    EXPECT_EQ(Poll(&value, nullptr), kBusy);
    EXPECT_EQ(Poll(&value, [](int32_t code) { return code == kBusy; }), kBusy);

    const std::string log =
        "Set(12) = 0\nSet(-1) = 9\nGet(&12) = 0\nGet(null) = 9\nPoll(&?) = 7\nPoll(&12) = 7\n";
    EXPECT_EQ(sim_.CallLogText(nullptr, 0), log.size());
    char all[256];
    sim_.CallLogText(all, sizeof all);
    EXPECT_EQ(all, log);
    EXPECT_EQ(sim_.CallCountNamed("Poll"), 2u);
    EXPECT_EQ(sim_.CallCountNamed("Po"), 0u) << "a name counts only whole";
    EXPECT_EQ(sim_.CallCountNamed(nullptr), 0u);

    uint32_t thread = 0;
    uint64_t time = 0;
    char cut[4];
    // "Set(12) = 0" has 11 characters, while cut has room for three and the terminator.
    EXPECT_EQ(sim_.CallGet(0, cut, sizeof cut, &thread, &time), 11)
        << "the full length, whatever the capacity";
    EXPECT_STREQ(cut, "Set");
    EXPECT_EQ(thread, platform::CurrentThreadId());
    EXPECT_EQ(time, 5000u);
    // Six calls were made, so 5 is the last index.
    EXPECT_EQ(sim_.CallGet(6, cut, sizeof cut, &thread, &time), -1);

    sim_.CallLogClear();
    EXPECT_EQ(sim_.CallCount(), 0u);
    EXPECT_EQ(Get(&value), kDone) << "clearing the log leaves the device alone";
    EXPECT_EQ(value, 12);
}

TEST_F(SimulatorTest, ArmedFailuresAnswerTheirCodeAndLeaveDeviceAndOutputsAlone) {
    EXPECT_EQ(sim_.FailNext("Unknown", kBusy, 1), -1);
    EXPECT_EQ(sim_.FailNext(nullptr, kBusy, 1), -1);
    // 42 and 43 are no codes of the device, so they can only be injected ones.
    ASSERT_EQ(sim_.FailNext("Set", 42, 2), 0);
    ASSERT_EQ(sim_.FailNext("Get", 43, 1), 0);

    int32_t value = -1;
    EXPECT_EQ(Set(5), 42);
    EXPECT_EQ(Get(&value), 43);
    EXPECT_EQ(value, -1);
    // The failed Get in between hasn't used up a Set failure; each name has its own count.
    EXPECT_EQ(Set(6), 42);
    EXPECT_EQ(Set(7), kDone) << "used up after two calls";
    EXPECT_EQ(Get(&value), kDone);
    // Only Set(7) reached the device; had an injected call run as well, a failure would still look
    // the same in its code alone.
    EXPECT_EQ(value, 7);
    EXPECT_EQ(Record(0), "Set(5) = 42 (injected)");
    EXPECT_EQ(Record(1), "Get(&?) = 43 (injected)");

    // Arming a name again replaces what was armed, so the 0 cancels all three failures.
    ASSERT_EQ(sim_.FailNext("Set", 42, 3), 0);
    ASSERT_EQ(sim_.FailNext("Set", 42, 0), 0);
    EXPECT_EQ(Set(8), kDone) << "count 0 disarms";
    ASSERT_EQ(sim_.FailNext("Set", 42, 3), 0);
    ASSERT_EQ(sim_.FailNext("Get", 42, 3), 0);
    sim_.FailNone();
    EXPECT_EQ(Set(9), kDone);
    EXPECT_EQ(Get(&value), kDone);

    ASSERT_EQ(sim_.FailNext("Set", 42, 3), 0);
    sim_.Reset();
    EXPECT_EQ(Set(1), kDone) << "a reset disarms too";
}

TEST_F(SimulatorTest, TheLogKeepsTheNewestRecordsBeyondItsCapacity) {
    // A recorder of its own with room for three, as five calls are enough to push out the oldest.
    // The loop number serves as both text and time, so a mix-up of records would show in either.
    CallRecorder recorder(3);
    for (int i = 1; i <= 5; ++i) recorder.Record("Call(" + std::to_string(i) + ") = 0", 1, i);
    ASSERT_EQ(recorder.Count(), 3u);
    // Index 0 is the oldest record still held: of five calls the first two are gone, and it is the
    // third.
    EXPECT_EQ(recorder.At(0)->text, "Call(3) = 0");
    EXPECT_EQ(recorder.At(0)->timeMicroseconds, 3);
    EXPECT_EQ(recorder.At(2)->text, "Call(5) = 0");
    EXPECT_EQ(recorder.At(3), nullptr);
    EXPECT_EQ(recorder.CountNamed("Call"), 3u);
    EXPECT_EQ(recorder.Text(), "Call(3) = 0\nCall(4) = 0\nCall(5) = 0\n");
}

// Whether the clock stands after a control call on a fresh simulator, whose
// clock runs in real time (real time switched on takes the clock and lets it run).
struct Handover {
    // Also the name of the generated test, so it has to be unique and made of letters, digits or
    // underscores.
    const char* call;
    std::function<void(ToySimulator&)> make;
    // True when the call must leave the clock stopped.
    bool stands;
};

class SimulatorHandoverTest : public ::testing::TestWithParam<Handover> {};

TEST_P(SimulatorHandoverTest, TheClockStandsAfterResetAndTheClockSettersOnly) {
    ToySimulator sim(kNames);
    // One limit for both waiting loops; a clock that fails to run ends in a failed expectation and
    // not in an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits past zero, so a clock that stands afterwards was stopped by the call and not idle from
    // the start.
    while (sim.ClockMilliseconds() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(sim.ClockMilliseconds(), 2u) << "a fresh library runs in real time";

    GetParam().make(sim);
    // Read after the call, since the call may itself change the time: Reset takes it back to 0.
    const uint64_t after = sim.ClockMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (GetParam().stands) {
        EXPECT_EQ(sim.ClockMilliseconds(), after) << "the clock is the test's and stands";
    } else {
        // Polls, because a busy machine gives no promise about how far the clock gets in one short
        // sleep.
        while (sim.ClockMilliseconds() == after && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_GT(sim.ClockMilliseconds(), after) << "the clock still runs";
    }
}

// The zero arguments are deliberate: ClockAdvance(0) and ClockStepPerCall(0) move nothing, so what
// shows is the takeover alone.
INSTANTIATE_TEST_SUITE_P(
    ControlCalls, SimulatorHandoverTest,
    ::testing::Values(Handover{"Reset", [](ToySimulator& s) { s.Reset(); }, true},
                      Handover{"ClockAdvance", [](ToySimulator& s) { s.ClockAdvance(0); }, true},
                      Handover{"ClockStepPerCall", [](ToySimulator& s) { s.ClockStepPerCall(0); }, true},
                      Handover{"ClockRealTimeOff", [](ToySimulator& s) { s.ClockRealTime(0); }, true},
                      Handover{"ClockRealTimeOn", [](ToySimulator& s) { s.ClockRealTime(1); }, false},
                      Handover{"ClockMilliseconds", [](ToySimulator& s) { s.ClockMilliseconds(); }, false},
                      Handover{"FailNext", [](ToySimulator& s) { s.FailNext("Set", 1, 1); }, false},
                      Handover{"CallLog", [](ToySimulator& s) { s.CallLogText(nullptr, 0); }, false},
                      Handover{"EntryPoint", [](ToySimulator& s) { s.Plain("Set", &ToyDevice::Set, 1); },
                               false}),
    [](const auto& info) { return std::string(info.param.call); });

TEST_F(SimulatorTest, ABlockingCallMovesTheTestsClockByItsWait) {
    sim_.ClockAdvance(10);
    // Starts at 10 ms and waits 250, so the clock jumps to 260 without a real delay.
    EXPECT_EQ(sim_.Plain("Sleep", &ToyDevice::Sleep, 250u), kDone);
    EXPECT_EQ(sim_.ClockMilliseconds(), 260u);
    // Counts from the next call on: Set takes the clock from 260 to 263 ms.
    sim_.ClockStepPerCall(3);
    EXPECT_EQ(Set(1), kDone);
    EXPECT_EQ(sim_.ClockMilliseconds(), 263u);
    uint64_t time = 0;
    // Sleep is record 0 and Set is record 1, as control calls aren't recorded. Outputs that aren't
    // wanted may be null.
    sim_.CallGet(1, nullptr, 0, nullptr, &time);
    EXPECT_EQ(time, 263000u) << "a call's record carries the time after its step";
}

}  // namespace
}  // namespace zyra::simulators
