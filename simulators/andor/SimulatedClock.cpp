#include "SimulatedClock.h"

namespace zyra::simulators::andor {

int64_t SimulatedClock::NowMicroseconds() const {
    if (!realTime_) return manual_;
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Real::now() - realBase_);
    return manual_ + elapsed.count();
}

void SimulatedClock::Advance(int64_t microseconds) {
    if (microseconds > 0) manual_ += microseconds;
}

void SimulatedClock::RealTimeSet(bool on) {
    if (on == realTime_) return;
    // Fold the real time passed so far into the manual part, so the switch
    // itself neither jumps nor rewinds.
    manual_ = NowMicroseconds();
    realBase_ = Real::now();
    realTime_ = on;
}

void SimulatedClock::Reset() {
    *this = SimulatedClock();
}

}  // namespace zyra::simulators::andor
