#include "platform/TracePipe.h"

#include <poll.h>
#include <sched.h>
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

#include "platform/SystemError.h"
#include "platform/posix/TraceSocket.h"

namespace zyra::platform {

struct TracePipe::Impl {
    std::mutex mutex;
    int descriptor = -1;  // -1 once dropped
    uint32_t waitLimit = TracePipe::kWaitDefault;
    uint64_t untaken = 0;  // messages written that the listener has not answered
};

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<uint32_t> g_waitLimit{TracePipe::kWaitDefault};

constexpr unsigned kYieldRounds = 32;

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

bool SendTimeoutSet(int descriptor, uint32_t milliseconds) {
    timeval timeout{};
    timeout.tv_sec = static_cast<time_t>(milliseconds / 1000);
    timeout.tv_usec = static_cast<suseconds_t>(milliseconds % 1000) * 1000;
    return setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) == 0;
}

// Reads the listener's answers until every message written has one. A prompt
// listener answers within microseconds: a few rounds give it the processor
// first, then the thread sleeps in poll until an answer comes, the listener
// goes away or the deadline passes. Sleeping at once cost a wake-up per call,
// tens of microseconds on a loaded machine (bench/trace).
bool Taken(TracePipe::Impl& impl, Clock::time_point deadline) {
    for (unsigned round = 0; impl.untaken > 0 && round < kYieldRounds; ++round) {
        char answer[64];
        const ssize_t got = recv(impl.descriptor, answer, sizeof answer, MSG_DONTWAIT);
        if (got > 0) {
            --impl.untaken;  // one message, one answer
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            break;  // the wait below tells why
        } else {
            sched_yield();
        }
    }
    while (impl.untaken > 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd state{impl.descriptor, POLLIN, 0};
        const int ready = poll(&state, 1, static_cast<int>(std::max<decltype(left)>(left, 0)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return false;
        if (ready == 0) {
            errno = ETIMEDOUT;
            return false;
        }
        char answers[64];
        const ssize_t got = recv(impl.descriptor, answers, sizeof answers, MSG_DONTWAIT);
        if (got > 0) {
            --impl.untaken;  // one message, one answer
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            if (got == 0) errno = EPIPE;
            return false;
        }
    }
    return true;
}

void Drop(TracePipe::Impl& impl) {
    if (impl.descriptor >= 0) close(impl.descriptor);
    impl.descriptor = -1;
    impl.untaken = 0;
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
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->descriptor < 0) {
        LastErrorSet(EPIPE);
        return false;
    }
    if (!Taken(*impl_, Clock::now() + std::chrono::milliseconds(impl_->waitLimit))) {
        int error = errno != 0 ? errno : EPIPE;
        Drop(*impl_);
        LastErrorSet(static_cast<uint32_t>(error));
        return false;
    }
    ssize_t sent;
    do {
        sent = send(impl_->descriptor, data, bytes, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0 && errno == EMSGSIZE) {
        LastErrorSet(EMSGSIZE);
        return false;
    }
    if (sent != static_cast<ssize_t>(bytes)) {
        int error = errno != 0 ? errno : EPIPE;
        Drop(*impl_);
        LastErrorSet(static_cast<uint32_t>(error));
        return false;
    }
    ++impl_->untaken;
    return true;
}

bool TracePipe::WaitTaken() {
    if (impl_ == nullptr) return true;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->descriptor < 0 || impl_->untaken == 0) return true;
    if (!Taken(*impl_, Clock::now() + std::chrono::milliseconds(impl_->waitLimit))) {
        int error = errno != 0 ? errno : EPIPE;
        Drop(*impl_);
        LastErrorSet(static_cast<uint32_t>(error));
        return false;
    }
    return true;
}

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
