/*
 * Covers semaphores, events, threads and the clock, partly with real waits and partly with system
 * calls that are replaced or made to fail.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/Clock.h"
#include "platform/Event.h"
#include "platform/Seams.h"
#include "platform/Semaphore.h"
#include "platform/Thread.h"
#include "TestSystem.h"

using namespace zyra::platform;

namespace {

// A two-semaphore hand-over, the pattern the driver thread relies on.
struct PingPong {
    Semaphore request, done;
    std::atomic<int> served{0};
    int value = 0;  // ordered by the semaphores only
};

// Doubles the value once per request until a negative one tells it to end. The end is answered
// through done too, because the caller waits there before it joins the thread.
void Serve(void* raw) {
    auto* p = static_cast<PingPong*>(raw);
    for (;;) {
        p->request.Wait(kWaitInfinite);
        if (p->value < 0) {
            p->done.Release();
            return;
        }
        p->value *= 2;
        p->served.fetch_add(1);
        // Comes after the write to value: this release is what lets the other thread read the
        // result.
        p->done.Release();
    }
}

}  // namespace

TEST(Sync, SemaphoreHandOverOrdersSharedData) {
    PingPong p;
    // Both semaphores start empty, so the worker blocks until the first request and the caller
    // until the first answer.
    ASSERT_TRUE(p.request.Create(0, 1));
    ASSERT_TRUE(p.done.Create(0, 1));
    Thread thread;
    ASSERT_TRUE(thread.Start(Serve, &p));
    for (int i = 1; i <= 1000; ++i) {
        p.value = i;
        ASSERT_TRUE(p.request.Release());
        p.done.Wait(kWaitInfinite);
        ASSERT_EQ(p.value, 2 * i);
    }
    p.value = -1;
    p.request.Release();
    p.done.Wait(kWaitInfinite);
    thread.Join();
    EXPECT_EQ(p.served.load(), 1000);
    // The 1000 requests and the final one were each taken by one wait, so the count is back at
    // zero.
    EXPECT_FALSE(p.request.Wait(0));
}

TEST(Sync, SemaphoreRespectsMaximum) {
    Semaphore s;
    ASSERT_TRUE(s.Create(1, 1));
    // The count is already at its maximum of 1. The refused release leaves it there, so one wait
    // succeeds and the next finds nothing.
    EXPECT_FALSE(s.Release());
    EXPECT_TRUE(s.Wait(0));
    EXPECT_FALSE(s.Wait(0));
    EXPECT_FALSE(Semaphore().Create(2, 1));
}

TEST(Sync, EventManualAndAutoReset) {
    Event manual, automatic;
    ASSERT_TRUE(manual.Create(true, false));
    ASSERT_TRUE(automatic.Create(false, true));
    EXPECT_FALSE(manual.Wait(0));
    manual.Set();
    EXPECT_TRUE(manual.Wait(0));
    // A manual event stays set through any number of waits until Reset, while the automatic one
    // below is used up by its first wait.
    EXPECT_TRUE(manual.Wait(0));
    manual.Reset();
    EXPECT_FALSE(manual.Wait(1));
    EXPECT_TRUE(automatic.Wait(0));
    EXPECT_FALSE(automatic.Wait(0));
}

TEST(Sync, CreationFailuresThroughSeams) {
    SeamGuard guard;
    FailCall(SystemCall::EventCreate, 12);
    Event e;
    EXPECT_FALSE(e.Create(true, false));
    EXPECT_FALSE(e.Valid());
    FailCall(SystemCall::ThreadCreate, 11);
    Thread t;
    EXPECT_FALSE(t.Start([](void*) {}, nullptr));
    EXPECT_FALSE(t.Running());
}

TEST(Clock, TickSourceSeamAndAffinity) {
    TickSourceSet([]() -> uint32_t { return 0xFFFFFFF0u; });
    EXPECT_EQ(TickCount(), 0xFFFFFFF0u);
    TickSourceSet(nullptr);
    // Static because the sink is a lambda without captures, which cannot reach an ordinary local
    // variable.
    static uint32_t slept = 0;
    SleepSinkSet([](uint32_t ms) { slept += ms; });
    SleepMilliseconds(3000);
    SleepSinkSet(nullptr);
    EXPECT_EQ(slept, 3000u);
    uint32_t a = TickCount();
    // Longer than the coarsest system tick (about 16 ms on Windows).
    SleepMilliseconds(40);
    // The unsigned difference stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 it gives
    // 32.
    EXPECT_GE(static_cast<uint32_t>(TickCount() - a), 1u);
    EXPECT_NE(CurrentThreadId(), 0u);
    EXPECT_FALSE(CurrentThreadAffinitySet(0));
    // Windows refuses processors outside the process's own set.
    EXPECT_TRUE(CurrentThreadAffinitySet(zyra::test::ProcessAffinityMask()));
}
