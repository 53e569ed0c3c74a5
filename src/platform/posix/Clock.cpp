/*
 * Reads the monotonic clock and sleeps, letting a replaceable source stand in for TickCount and a
 * replaceable sink for SleepMilliseconds. MonotonicMicroseconds always reads the system's clock.
 */
#include "platform/Clock.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

namespace zyra::platform {
namespace {
std::atomic<TickSource> g_tickSource{nullptr};
std::atomic<SleepSink> g_sleepSink{nullptr};
}

uint32_t TickCount() {
    if (TickSource source = g_tickSource.load(std::memory_order_acquire)) return source();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // Wraps to 0 after about 49.7 days; unsigned differences between two counts stay right across
    // one wrap.
    return static_cast<uint32_t>(ms);
}

uint64_t MonotonicMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

uint32_t CurrentThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

void SleepMilliseconds(uint32_t milliseconds) {
    if (SleepSink sink = g_sleepSink.load(std::memory_order_acquire)) {
        sink(milliseconds);
        return;
    }
    timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // A signal can cut the sleep short; nanosleep then leaves the remaining time in ts, so the
    // loop sleeps only the rest.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

void TickSourceSet(TickSource source) { g_tickSource.store(source, std::memory_order_release); }

void SleepSinkSet(SleepSink sink) { g_sleepSink.store(sink, std::memory_order_release); }

}  // namespace zyra::platform
