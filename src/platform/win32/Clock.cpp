#include "platform/Clock.h"

#include <windows.h>

#include <atomic>

namespace zyra::platform {
namespace {
std::atomic<TickSource> g_tickSource{nullptr};
std::atomic<SleepSink> g_sleepSink{nullptr};
}  // namespace

uint32_t TickCount() {
    // Loaded once, so the pointer tested is the one called, even if TickSourceSet runs meanwhile.
    if (TickSource source = g_tickSource.load(std::memory_order_acquire)) return source();
    return GetTickCount();
}

uint64_t MonotonicMicroseconds() {
    static const int64_t frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return f.QuadPart > 0 ? f.QuadPart : 1;
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    // Whole seconds and the rest apart, so that the product cannot overflow.
    const int64_t seconds = now.QuadPart / frequency, rest = now.QuadPart % frequency;
    return static_cast<uint64_t>(seconds) * 1000000u + static_cast<uint64_t>(rest * 1000000 / frequency);
}

uint32_t CurrentThreadId() { return GetCurrentThreadId(); }

void SleepMilliseconds(uint32_t milliseconds) {
    if (SleepSink sink = g_sleepSink.load(std::memory_order_acquire)) {
        sink(milliseconds);
        return;
    }
    Sleep(milliseconds);
}

void TickSourceSet(TickSource source) { g_tickSource.store(source, std::memory_order_release); }

void SleepSinkSet(SleepSink sink) { g_sleepSink.store(sink, std::memory_order_release); }

}  // namespace zyra::platform
