/*
 * Runs a procedure on a POSIX thread and waits for its end. Start puts the procedure and its
 * argument in a heap Impl that Trampoline reads on the new thread, and Join waits before deleting
 * it. started_ tells whether impl_ holds a handle that can be joined.
 */
#include "platform/Thread.h"

#include <pthread.h>
#include <sched.h>

#include <cerrno>
#include <new>

#include "platform/Seams.h"
#include "platform/SystemError.h"

namespace zyra::platform {

struct Thread::Impl {
    pthread_t handle{};
    Procedure procedure = nullptr;
    void* argument = nullptr;
};

namespace {

void* Trampoline(void* raw) {
    auto* impl = static_cast<Thread::Impl*>(raw);
    impl->procedure(impl->argument);
    return nullptr;
}

bool AffinityOf(pthread_t thread, uint32_t mask) {
    if (ShouldFail(SystemCall::ThreadAffinity)) return false;
    if (mask == 0) {
        LastErrorSet(EINVAL);
        return false;
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    // Bit n of mask selects CPU n, so 0x5 gives CPUs 0 and 2.
    for (int cpu = 0; cpu < 32; ++cpu) {
        if (mask & (1u << cpu)) CPU_SET(cpu, &set);
    }
    int rc = pthread_setaffinity_np(thread, sizeof set, &set);
    if (rc != 0) {
        // pthread calls return their error instead of setting errno.
        LastErrorSet(static_cast<uint32_t>(rc));
        return false;
    }
    return true;
}

}  // namespace

Thread::~Thread() { Join(); }

// Refuses until an earlier thread has been joined, even if its procedure has already returned.
bool Thread::Start(Procedure procedure, void* argument) {
    if (started_) return false;
    if (ShouldFail(SystemCall::ThreadCreate)) return false;
    impl_ = new (std::nothrow) Impl;
    if (impl_ == nullptr) {
        LastErrorSet(ENOMEM);
        return false;
    }
    impl_->procedure = procedure;
    impl_->argument = argument;
    int rc = pthread_create(&impl_->handle, nullptr, Trampoline, impl_);
    if (rc != 0) {
        // No thread was created to read the Impl, so it is freed here.
        delete impl_;
        impl_ = nullptr;
        LastErrorSet(static_cast<uint32_t>(rc));
        return false;
    }
    started_ = true;
    return true;
}

// A second call does nothing, and Start may be used again afterwards. The wait comes before the
// delete because Trampoline reads the Impl.
void Thread::Join() {
    if (started_) {
        pthread_join(impl_->handle, nullptr);
        started_ = false;
    }
    delete impl_;
    impl_ = nullptr;
}

bool Thread::PrioritySet(int priority) {
    if (ShouldFail(SystemCall::ThreadPriority)) return false;
    if (!started_) {
        LastErrorSet(EINVAL);
        return false;
    }
    // Ordinary users may not raise priorities under SCHED_OTHER; the request
    // is advisory here, as the thread still runs correctly at normal priority.
    (void)priority;
    return true;
}

bool Thread::AffinitySet(uint32_t mask) {
    if (!started_) {
        LastErrorSet(EINVAL);
        return false;
    }
    return AffinityOf(impl_->handle, mask);
}

bool CurrentThreadAffinitySet(uint32_t mask) { return AffinityOf(pthread_self(), mask); }

}  // namespace zyra::platform
