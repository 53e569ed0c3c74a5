#pragma once
// A simulated device's time in microseconds. It runs with the system's steady
// clock from its creation, so a library nobody drives behaves like the device
// in real time; once a test takes it over it stands where it is and moves
// only as the test says (or with the real clock again when the test asks for
// that). It never goes back but on Reset.
#include <chrono>
#include <cstdint>

namespace zyra::simulators {

class SimulatedClock {
  public:
    SimulatedClock() : realBase_(Real::now()) {}

    int64_t NowMicroseconds() const;
    // Hands the clock to a test: it stops where it stands. Only the first
    // call does anything.
    void TakeOver();
    bool TakenOver() const { return takenOver_; }
    // Back to 0 and stopped, taken over.
    void Reset();

    void Advance(int64_t microseconds);
    void RealTimeSet(bool on);
    bool RealTime() const { return realTime_; }
    // Every entry-point call moves the clock by this much first (0: none), so
    // a caller that polls sees time pass without a test driving it.
    void StepPerCallSet(int64_t microseconds) { stepPerCall_ = microseconds; }
    void CallMade() { Advance(stepPerCall_); }
    // A call that blocks until `microseconds` (a wait with a time-out): a
    // stopped clock jumps there, a running one is waited for.
    void PassUntil(int64_t microseconds);

  private:
    using Real = std::chrono::steady_clock;
    int64_t manual_ = 0;
    int64_t stepPerCall_ = 0;
    bool realTime_ = true;
    bool takenOver_ = false;
    Real::time_point realBase_;
};

}  // namespace zyra::simulators
