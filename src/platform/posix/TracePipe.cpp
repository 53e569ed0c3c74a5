#include "platform/TracePipe.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/SystemError.h"
#include "platform/posix/TraceSocket.h"

namespace zyra::platform {

struct TracePipe::Impl {
    std::mutex mutex;
    int descriptor = -1;  // -1 once dropped
    uint32_t waitLimit = TracePipe::kWaitDefault;
    TracePage* page = nullptr;
    uint64_t written = 0;  // messages put in the page
};

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<uint32_t> g_waitLimit{TracePipe::kWaitDefault};

// Fails with errno set in both cases, as Open reports errno. The credentials are those of the
// process that called listen.
bool PeerIsUser(int descriptor) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    if (credentials.uid != TraceUser()) {
        errno = EACCES;
        return false;
    }
    return true;
}

// Splits the time into whole seconds and the rest: 2500 ms becomes 2 s and 500000 us.
bool SendTimeoutSet(int descriptor, uint32_t milliseconds) {
    timeval timeout{};
    timeout.tv_sec = static_cast<time_t>(milliseconds / 1000);
    timeout.tv_usec = static_cast<suseconds_t>(milliseconds % 1000) * 1000;
    return setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) == 0;
}

// A listener that cannot count higher than what was written has taken it all.
bool AllTaken(const TracePipe::Impl& impl, std::memory_order order) {
    return impl.page->taken.load(order) >= impl.written;
}

// Waits until the listener has taken every message written. A listener that
// keeps up takes the last one within a microsecond or two, so the writer
// first watches its count; then it says it sleeps and blocks in poll until
// woken, the listener goes away or the deadline passes. Sleeping at once
// cost two wake-ups a call (bench/trace).
bool Taken(TracePipe::Impl& impl, Clock::time_point deadline) {
    if (AllTaken(impl, std::memory_order_acquire)) return true;
    const Clock::time_point spinEnd = Clock::now() + kTraceSpin;
    do {
        TraceSpinPause();
        if (AllTaken(impl, std::memory_order_acquire)) return true;
    } while (Clock::now() < spinEnd);
    for (;;) {
        // Wake-ups left from earlier waits would end this one at once.
        if (!TraceWakesDrain(impl.descriptor)) return false;
        impl.page->writerAsleep.store(1, std::memory_order_seq_cst);
        if (AllTaken(impl, std::memory_order_seq_cst)) {
            impl.page->writerAsleep.store(0, std::memory_order_relaxed);
            return true;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd state{impl.descriptor, POLLIN, 0};
        const int ready = poll(&state, 1, static_cast<int>(std::max<decltype(left)>(left, 0)));
        if (ready < 0 && errno != EINTR) return false;
        if (ready == 0) {
            errno = ETIMEDOUT;
            return false;
        }
    }
}

void Drop(TracePipe::Impl& impl) {
    if (impl.descriptor >= 0) close(impl.descriptor);
    TracePageUnmap(impl.page);
    impl.descriptor = -1;
    impl.page = nullptr;
    impl.written = 0;
}

bool Dropped(TracePipe::Impl& impl) {
    const int error = errno != 0 ? errno : EPIPE;
    Drop(impl);
    LastErrorSet(static_cast<uint32_t>(error));
    return false;
}

}  // namespace

// A send timeout of 0 would mean no limit at all.
void TracePipeWaitLimitSet(uint32_t milliseconds) { g_waitLimit.store(std::max<uint32_t>(milliseconds, 1)); }

TracePipe::~TracePipe() { Close(); }

bool TracePipe::Open(const char* name) {
    Close();
    sockaddr_un address;
    if (!TraceSocketAddress(name, false, &address)) return false;
    const uint32_t waitLimit = g_waitLimit.load();
    int descriptor = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        LastErrorSet(static_cast<uint32_t>(errno));
        return false;
    }
    // The send timeout bounds the connect as well, should the listener's queue be full.
    if (!SendTimeoutSet(descriptor, waitLimit) ||
        connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        !PeerIsUser(descriptor)) {
        int error = errno;
        close(descriptor);
        LastErrorSet(static_cast<uint32_t>(error));
        return false;
    }
    // The page goes first, alone: the listener knows the writer by it.
    int pageDescriptor = -1;
    TracePage* page = TracePageCreate(&pageDescriptor);
    if (page == nullptr) {
        close(descriptor);
        return false;
    }
    const char hello = 1;
    const bool passed = TraceMessageSend(descriptor, &hello, sizeof hello, pageDescriptor) == 1;
    const int error = errno;
    close(pageDescriptor);
    if (passed) impl_ = new (std::nothrow) Impl;
    if (impl_ == nullptr) {
        TracePageUnmap(page);
        close(descriptor);
        LastErrorSet(passed ? ENOMEM : static_cast<uint32_t>(error));
        return false;
    }
    impl_->descriptor = descriptor;
    impl_->waitLimit = waitLimit;
    impl_->page = page;
    return true;
}

bool TracePipe::Write(const void* data, size_t bytes) {
    if (impl_ == nullptr) {
        LastErrorSet(EBADF);
        return false;
    }
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->descriptor < 0) {
        LastErrorSet(EPIPE);
        return false;
    }
    if (!Taken(*impl_, Clock::now() + std::chrono::milliseconds(impl_->waitLimit))) return Dropped(*impl_);
    if (bytes > kTraceMessageMaximum) {
        LastErrorSet(EMSGSIZE);
        return false;
    }
    // The page is the writer's until the listener counts this message taken.
    TracePage& page = *impl_->page;
    if (bytes > 0) std::memcpy(page.message, data, bytes);
    page.size.store(static_cast<uint32_t>(bytes), std::memory_order_relaxed);
    page.sent.store(++impl_->written, std::memory_order_seq_cst);
    // The drain finds a listener gone, and runs while the listener copies.
    if (!TraceWake(impl_->descriptor, page.listenerAsleep) || !TraceWakesDrain(impl_->descriptor)) {
        // A listener that took the message before it went has had it: the
        // write succeeded, as a send does whatever the reader does next.
        const bool taken = page.taken.load(std::memory_order_acquire) >= impl_->written;
        Dropped(*impl_);
        return taken;
    }
    return true;
}

bool TracePipe::WaitTaken() {
    if (impl_ == nullptr) return true;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->descriptor < 0) return true;
    if (!Taken(*impl_, Clock::now() + std::chrono::milliseconds(impl_->waitLimit))) return Dropped(*impl_);
    return true;
}

// Takes no lock and destroys the mutex, so no Write or Connected may be running on another thread.
void TracePipe::Close() {
    if (impl_ == nullptr) return;
    Drop(*impl_);
    delete impl_;
    impl_ = nullptr;
}

bool TracePipe::Connected() const {
    if (impl_ == nullptr) return false;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->descriptor >= 0;
}

}  // namespace zyra::platform
