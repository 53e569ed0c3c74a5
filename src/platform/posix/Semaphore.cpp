/*
 * A counting semaphore with an upper limit, built from a mutex, a condition variable and a count.
 * Create allocates the shared Impl, Release raises the count and wakes a waiter, and Wait blocks
 * until the count is positive and then takes one. Release and Wait dereference impl_ directly, so
 * a successful Create must come first.
 */
#include "platform/Semaphore.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

#include "platform/Seams.h"
#include "platform/SystemError.h"

namespace zyra::platform {

struct Semaphore::Impl {
    std::mutex mutex;
    std::condition_variable available;
    uint32_t count = 0;
    uint32_t maximum = 1;
};

Semaphore::~Semaphore() { Close(); }

bool Semaphore::Create(uint32_t initialCount, uint32_t maximumCount) {
    // Closing first lets Create be called again without leaking the earlier Impl, and means that a
    // failure below leaves impl_ null.
    Close();
    if (ShouldFail(SystemCall::SemaphoreCreate)) return false;
    if (maximumCount == 0 || initialCount > maximumCount) {
        LastErrorSet(EINVAL);
        return false;
    }
    impl_ = new (std::nothrow) Impl;
    if (impl_ == nullptr) {
        LastErrorSet(ENOMEM);
        return false;
    }
    impl_->count = initialCount;
    impl_->maximum = maximumCount;
    return true;
}

void Semaphore::Close() {
    delete impl_;
    impl_ = nullptr;
}

bool Semaphore::Release() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // With a maximum of 1 and a count of 1, another release is refused and the count stays at
        // 1.
        if (impl_->count >= impl_->maximum) {
            LastErrorSet(EOVERFLOW);
            return false;
        }
        ++impl_->count;
    }
    impl_->available.notify_one();
    return true;
}

bool Semaphore::Wait(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    auto ready = [this] { return impl_->count > 0; };
    if (timeoutMs == kWaitInfinite) {
        impl_->available.wait(lock, ready);
    } else if (!impl_->available.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
        return false;
    }
    // The lock is still held from the check, so no other waiter can take the same unit.
    --impl_->count;
    return true;
}

}  // namespace zyra::platform
