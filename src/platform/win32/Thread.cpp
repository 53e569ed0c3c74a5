/*
 * Runs a procedure on its own thread and waits for its end. Start hands a heap-allocated Impl to
 * Trampoline, which calls the procedure from it, and Join waits before freeing that Impl.
 * PrioritySet and AffinitySet work only between the two, while started_ is true.
 */
#include "platform/Thread.h"

#include <windows.h>

#include <process.h>

#include <new>

#include "platform/Seams.h"

namespace zyra::platform {

struct Thread::Impl {
    HANDLE handle = nullptr;
    Procedure procedure = nullptr;
    void* argument = nullptr;
};

namespace {

// _beginthreadex, not CreateThread: the procedure uses the C runtime.
unsigned __stdcall Trampoline(void* raw) {
    auto* impl = static_cast<Thread::Impl*>(raw);
    impl->procedure(impl->argument);
    return 0;
}

bool AffinityOf(HANDLE thread, uint32_t mask) {
    if (ShouldFail(SystemCall::ThreadAffinity)) return false;
    // The call returns the previous mask, so 0 means failure.
    return SetThreadAffinityMask(thread, static_cast<DWORD_PTR>(mask)) != 0;
}

}  // namespace

Thread::~Thread() { Join(); }

bool Thread::Start(Procedure procedure, void* argument) {
    // A started thread must be joined before the next Start, even when its procedure has already
    // returned.
    if (started_) return false;
    if (ShouldFail(SystemCall::ThreadCreate)) return false;
    impl_ = new (std::nothrow) Impl;
    if (impl_ == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    impl_->procedure = procedure;
    impl_->argument = argument;
    uintptr_t handle = _beginthreadex(nullptr, 0, Trampoline, impl_, 0, nullptr);
    if (handle == 0) {
        // Read before the delete, which could change it.
        DWORD error = GetLastError();
        delete impl_;
        impl_ = nullptr;
        SetLastError(error ? error : ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    // The thread may already be running here. That is harmless to Trampoline, which reads only
    // procedure and argument, both set before the thread was made.
    impl_->handle = reinterpret_cast<HANDLE>(handle);
    started_ = true;
    return true;
}

void Thread::Join() {
    if (started_) {
        // Waits without limit, so the procedure must return by itself, and a thread must not join
        // itself.
        WaitForSingleObject(impl_->handle, INFINITE);
        CloseHandle(impl_->handle);
        started_ = false;
    }
    delete impl_;
    impl_ = nullptr;
}

bool Thread::PrioritySet(int priority) {
    if (ShouldFail(SystemCall::ThreadPriority)) return false;
    if (!started_) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // Values other than the two tested below give normal priority.
    int level = THREAD_PRIORITY_NORMAL;
    if (priority == static_cast<int>(ThreadPriority::AboveNormal)) level = THREAD_PRIORITY_ABOVE_NORMAL;
    if (priority == static_cast<int>(ThreadPriority::Highest)) level = THREAD_PRIORITY_HIGHEST;
    return SetThreadPriority(impl_->handle, level) != 0;
}

bool Thread::AffinitySet(uint32_t mask) {
    if (!started_) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return AffinityOf(impl_->handle, mask);
}

bool CurrentThreadAffinitySet(uint32_t mask) { return AffinityOf(GetCurrentThread(), mask); }

}  // namespace zyra::platform
