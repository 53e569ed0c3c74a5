#pragma once
// The device's time in microseconds. It moves only when a test advances it,
// or with the real clock once real time is switched on; it never goes back.
#include <chrono>
#include <cstdint>

namespace zyra::simulators::andor {

class SimulatedClock {
  public:
    int64_t NowMicroseconds() const;
    void Advance(int64_t microseconds);
    void RealTimeSet(bool on);
    bool RealTime() const { return realTime_; }
    // Every entry-point call moves the clock by this much first (0: none), so
    // a caller that polls sees time pass without a test driving it.
    void StepPerCallSet(int64_t microseconds) { stepPerCall_ = microseconds; }
    void CallMade() { Advance(stepPerCall_); }
    void Reset();

  private:
    using Real = std::chrono::steady_clock;
    int64_t manual_ = 0;
    int64_t stepPerCall_ = 0;
    bool realTime_ = false;
    Real::time_point realBase_{};
};

}  // namespace zyra::simulators::andor
