/*
 * Sends trace records to a listener over a local socket and holds the caller until each has been
 * read. Open connects and checks who is listening; Write sends one record and then polls through
 * Drained until the listener has taken it or the time is up. A failed exchange drops the
 * descriptor but keeps the Impl, so later writes fail quickly with EPIPE until Open is called
 * again. The Impl's mutex guards the descriptor between Write and Connected.
 */
#include "platform/TracePipe.h"

#include <linux/sockios.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <new>
#include <thread>

#include "platform/SystemError.h"
#include "platform/posix/TraceSocket.h"

namespace zyra::platform {

struct TracePipe::Impl {
    std::mutex mutex;
    int descriptor = -1;  // -1 once dropped
    uint32_t waitLimit = TracePipe::kWaitDefault;
};

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<uint32_t> g_waitLimit{TracePipe::kWaitDefault};

// A prompt listener takes a record within microseconds: yield first, then
// sleep in growing steps so a slow one does not cost a spinning core.
constexpr unsigned kYieldRounds = 32;
constexpr auto kSleepFirst = std::chrono::microseconds(20);
constexpr auto kSleepLongest = std::chrono::milliseconds(1);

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

// Waits until the listener has taken everything written: the bytes still
// charged to this end are those it has not read yet.
bool Drained(int descriptor, Clock::time_point deadline) {
    auto sleep = kSleepFirst;
    for (unsigned round = 0;; ++round) {
        int pending = 0;
        if (ioctl(descriptor, SIOCOUTQ, &pending) != 0) return false;
        // Tested before the hang-up, so a listener that read everything and then left still counts
        // as success.
        if (pending == 0) return true;
        // No events are requested, because poll reports POLLHUP and POLLERR regardless. The zero
        // timeout makes this a mere check.
        pollfd state{descriptor, 0, 0};
        if (poll(&state, 1, 0) > 0 && (state.revents & (POLLHUP | POLLERR)) != 0) {
            errno = EPIPE;
            return false;
        }
        if (Clock::now() >= deadline) {
            errno = ETIMEDOUT;
            return false;
        }
        if (round < kYieldRounds) {
            sched_yield();
        } else {
            std::this_thread::sleep_for(sleep);
            // The steps run 20, 40, 80, 160, 320 and 640 us, then stay at 1 ms.
            sleep = std::min<std::chrono::microseconds>(sleep * 2, kSleepLongest);
        }
    }
}

void Drop(TracePipe::Impl& impl) {
    if (impl.descriptor >= 0) close(impl.descriptor);
    impl.descriptor = -1;
}

}  // namespace

// A send timeout of 0 would mean no limit at all.
void TracePipeWaitLimitSet(uint32_t milliseconds) { g_waitLimit.store(std::max<uint32_t>(milliseconds, 1)); }

TracePipe::~TracePipe() { Close(); }

bool TracePipe::Open(const char* name) {
    Close();
    sockaddr_un address;
    if (!TraceSocketAddress(name, false, &address)) return false;
    // Read once, so the socket's timeout and the Impl's limit agree. A later TracePipeWaitLimitSet
    // affects only pipes opened after it.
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
        // Saved before close, which may change errno.
        int error = errno;
        close(descriptor);
        LastErrorSet(static_cast<uint32_t>(error));
        return false;
    }
    impl_ = new (std::nothrow) Impl;
    if (impl_ == nullptr) {
        close(descriptor);
        LastErrorSet(ENOMEM);
        return false;
    }
    impl_->descriptor = descriptor;
    impl_->waitLimit = waitLimit;
    return true;
}

bool TracePipe::Write(const void* data, size_t bytes) {
    if (impl_ == nullptr) {
        LastErrorSet(EBADF);
        return false;
    }
    // Held through the send and the wait, so records go out one at a time and the queue that
    // Drained watches holds no other thread's data. Connected waits as well while a write is under
    // way.
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->descriptor < 0) {
        LastErrorSet(EPIPE);
        return false;
    }
    // Taken before the send, so time spent sending counts against the wait for the listener.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(impl_->waitLimit);
    ssize_t sent;
    do {
        sent = send(impl_->descriptor, data, bytes, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    // The socket refused the record as too large and sent nothing, so the connection stays usable
    // for smaller ones.
    if (sent < 0 && errno == EMSGSIZE) {
        LastErrorSet(EMSGSIZE);
        return false;
    }
    if (sent != static_cast<ssize_t>(bytes) || !Drained(impl_->descriptor, deadline)) {
        int error = errno != 0 ? errno : EPIPE;
        // Whether the listener got the record is unknown at this point, so the connection is given
        // up rather than reused.
        Drop(*impl_);
        LastErrorSet(static_cast<uint32_t>(error));
        return false;
    }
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
