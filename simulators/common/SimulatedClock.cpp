#include "SimulatedClock.h"

#include <thread>

namespace zyra::simulators {

int64_t SimulatedClock::NowMicroseconds() const {
    if (!realTime_) return manual_;
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Real::now() - realBase_);
    return manual_ + elapsed.count();
}

void SimulatedClock::TakeOver() {
    if (takenOver_) return;
    RealTimeSet(false);
    takenOver_ = true;
}

void SimulatedClock::Reset() {
    *this = SimulatedClock();
    realTime_ = false;
    takenOver_ = true;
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

void SimulatedClock::PassUntil(int64_t microseconds) {
    int64_t now = NowMicroseconds();
    if (microseconds <= now) return;
    if (!realTime_) {
        manual_ += microseconds - now;
        return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds - now));
    // Sleeps may end early on some systems; the caller is promised the time.
    while (NowMicroseconds() < microseconds) std::this_thread::yield();
}

}  // namespace zyra::simulators
