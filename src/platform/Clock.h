#pragma once
// Millisecond tick counter (wraps at 2^32 like GetTickCount) and thread ids.
#include <cstdint>

namespace zyra::platform {

uint32_t TickCount();
// Microseconds of a steady clock from an arbitrary start, for short timed
// waits; the real clock always, not the tick source.
uint64_t MonotonicMicroseconds();
uint32_t CurrentThreadId();
// Sleeps the calling thread; the only blocking wait that is not on an event.
void SleepMilliseconds(uint32_t milliseconds);

// Test seam: when set, TickCount answers source() instead of the clock.
using TickSource = uint32_t (*)();
void TickSourceSet(TickSource source);
// Test seam: when set, SleepMilliseconds hands the wait to sink instead of
// sleeping (a simulated device then advances its own clock).
using SleepSink = void (*)(uint32_t milliseconds);
void SleepSinkSet(SleepSink sink);

}  // namespace zyra::platform
