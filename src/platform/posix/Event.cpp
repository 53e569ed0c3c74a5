/*
 * A flag that threads can wait for, built from a mutex and a condition variable. Create has to
 * succeed before Set, Reset or Wait, which work on the state it allocates, and Close must not run
 * while another thread still uses the event.
 */
#include "platform/Event.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

#include "platform/Seams.h"
#include "platform/SystemError.h"

namespace zyra::platform {

struct Event::Impl {
    std::mutex mutex;
    std::condition_variable changed;
    bool manualReset = true;
    bool set = false;
};

Event::~Event() { Close(); }

bool Event::Create(bool manualReset, bool initiallySet) {
    Close();
    if (ShouldFail(SystemCall::EventCreate)) return false;
    impl_ = new (std::nothrow) Impl;
    if (impl_ == nullptr) {
        LastErrorSet(ENOMEM);
        return false;
    }
    impl_->manualReset = manualReset;
    impl_->set = initiallySet;
    return true;
}

void Event::Close() {
    delete impl_;
    impl_ = nullptr;
}

void Event::Set() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->set = true;
    }
    // Every waiter wakes, for an automatic event too, but each rechecks the flag under the lock:
    // the first one through clears it in Wait and the others sleep on.
    impl_->changed.notify_all();
}

void Event::Reset() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->set = false;
}

bool Event::Wait(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    auto ready = [this] { return impl_->set; };
    bool signalled;
    if (timeoutMs == kWaitInfinite) {
        impl_->changed.wait(lock, ready);
        signalled = true;
    } else {
        signalled = impl_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    }
    if (signalled && !impl_->manualReset) impl_->set = false;
    return signalled;
}

}  // namespace zyra::platform
