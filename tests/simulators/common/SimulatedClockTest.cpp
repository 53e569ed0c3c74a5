// The device clock: real time until a test takes it over, then only as told.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SimulatedClock.h"

namespace zyra::simulators {
namespace {

// Waits, with a deadline far beyond any scheduler's hiccup, for the clock to
// pass `microseconds`.
bool MovesPast(const SimulatedClock& clock, int64_t microseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (clock.NowMicroseconds() <= microseconds) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// True when the clock does not move while real time passes.
bool StandsStill(const SimulatedClock& clock) {
    const int64_t before = clock.NowMicroseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    return clock.NowMicroseconds() == before;
}

TEST(SimulatedClock, RunsInRealTimeUntilTakenOverThenStandsWhereItWas) {
    SimulatedClock clock;
    EXPECT_FALSE(clock.TakenOver());
    EXPECT_TRUE(clock.RealTime());
    ASSERT_TRUE(MovesPast(clock, 1000));

    clock.TakeOver();
    const int64_t taken = clock.NowMicroseconds();
    EXPECT_GT(taken, 1000) << "taking over neither rewinds nor jumps";
    EXPECT_TRUE(clock.TakenOver());
    EXPECT_TRUE(StandsStill(clock));

    clock.Advance(2500);
    EXPECT_EQ(clock.NowMicroseconds(), taken + 2500);
    clock.Advance(-100);
    EXPECT_EQ(clock.NowMicroseconds(), taken + 2500) << "never back";

    // Real time asked for after the takeover; a second takeover changes nothing.
    clock.RealTimeSet(true);
    clock.TakeOver();
    EXPECT_TRUE(clock.RealTime());
    ASSERT_TRUE(MovesPast(clock, taken + 3500));
    clock.RealTimeSet(false);
    EXPECT_TRUE(StandsStill(clock));
}

TEST(SimulatedClock, ResetStopsItAtZeroAsTheTestsClock) {
    SimulatedClock clock;
    clock.StepPerCallSet(40);
    clock.Reset();
    EXPECT_TRUE(clock.TakenOver());
    EXPECT_FALSE(clock.RealTime());
    EXPECT_EQ(clock.NowMicroseconds(), 0);
    clock.CallMade();
    EXPECT_EQ(clock.NowMicroseconds(), 0) << "the step per call is reset too";
    clock.StepPerCallSet(40);
    clock.CallMade();
    clock.CallMade();
    EXPECT_EQ(clock.NowMicroseconds(), 80);
}

TEST(SimulatedClock, ABlockingWaitJumpsAStoppedClockAndWaitsForARunningOne) {
    SimulatedClock clock;
    clock.Reset();
    clock.PassUntil(7000);
    EXPECT_EQ(clock.NowMicroseconds(), 7000);
    clock.PassUntil(3000);
    EXPECT_EQ(clock.NowMicroseconds(), 7000) << "a moment already past costs nothing";

    clock.RealTimeSet(true);
    const int64_t target = clock.NowMicroseconds() + 2000;
    clock.PassUntil(target);
    EXPECT_GE(clock.NowMicroseconds(), target);
}

}  // namespace
}  // namespace zyra::simulators
