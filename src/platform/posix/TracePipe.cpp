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
#include <mutex>
#include <new>

#include "platform/SystemError.h"
#include "platform/posix/TraceSocket.h"

namespace zyra::platform {

struct TracePipe::Impl {
    std::mutex mutex;
    int descriptor = -1;  // -1 once dropped
    uint32_t waitLimit = TracePipe::kWaitDefault;
    TraceSignal* signal = nullptr;
    int signalDescriptor = -1;  // until it has gone with the first message
    uint64_t written = 0;       // messages sent
};

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<uint32_t> g_waitLimit{TracePipe::kWaitDefault};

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

// A listener that cannot count higher than what was written has taken it all.
bool AllTaken(const TracePipe::Impl& impl, std::memory_order order) {
    return impl.signal->taken.load(order) >= impl.written;
}

// Takes the answers that have come; each only woke the writer. False with
// errno set when the listener has gone.
bool AnswersDrain(int descriptor) {
    for (;;) {
        char answers[64];
        const ssize_t got = recv(descriptor, answers, sizeof answers, MSG_DONTWAIT);
        if (got > 0) continue;
        if (got < 0 && errno == EAGAIN) return true;
        if (got < 0 && errno == EINTR) continue;
        if (got == 0) errno = EPIPE;
        return false;
    }
}

// Waits until the listener has taken every message written. A listener that
// keeps up counts the last one within a few microseconds, so the writer
// first watches the shared count; then it says it sleeps and blocks in poll
// until an answer comes, the listener goes away or the deadline passes.
// Sleeping at once cost two wake-ups a call (bench/trace).
bool Taken(TracePipe::Impl& impl, Clock::time_point deadline) {
    if (AllTaken(impl, std::memory_order_acquire)) return true;
    const Clock::time_point spinEnd = Clock::now() + kTraceSpin;
    do {
        TraceSpinPause();
        if (AllTaken(impl, std::memory_order_acquire)) return true;
    } while (Clock::now() < spinEnd);
    for (;;) {
        // Answers left from earlier waits would end this one at once.
        if (!AnswersDrain(impl.descriptor)) return false;
        impl.signal->asleep.store(1, std::memory_order_seq_cst);
        if (AllTaken(impl, std::memory_order_seq_cst)) {
            impl.signal->asleep.store(0, std::memory_order_relaxed);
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

// Sends one message; the first carries the shared page.
ssize_t Send(TracePipe::Impl& impl, const void* data, size_t bytes) {
    const ssize_t sent = TraceMessageSend(impl.descriptor, data, bytes, impl.signalDescriptor);
    if (sent >= 0 && impl.signalDescriptor >= 0) {
        close(impl.signalDescriptor);
        impl.signalDescriptor = -1;
    }
    return sent;
}

void Drop(TracePipe::Impl& impl) {
    if (impl.descriptor >= 0) close(impl.descriptor);
    if (impl.signalDescriptor >= 0) close(impl.signalDescriptor);
    TraceSignalUnmap(impl.signal);
    impl.descriptor = -1;
    impl.signalDescriptor = -1;
    impl.signal = nullptr;
    impl.written = 0;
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
    int signalDescriptor = -1;
    TraceSignal* signal = TraceSignalCreate(&signalDescriptor);
    if (signal == nullptr) {
        close(descriptor);
        return false;
    }
    impl_ = new (std::nothrow) Impl;
    if (impl_ == nullptr) {
        close(signalDescriptor);
        TraceSignalUnmap(signal);
        close(descriptor);
        LastErrorSet(ENOMEM);
        return false;
    }
    impl_->descriptor = descriptor;
    impl_->waitLimit = waitLimit;
    impl_->signal = signal;
    impl_->signalDescriptor = signalDescriptor;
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
    const ssize_t sent = Send(*impl_, data, bytes);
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
    impl_->signal->sent.store(++impl_->written, std::memory_order_release);
    return true;
}

bool TracePipe::WaitTaken() {
    if (impl_ == nullptr) return true;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->descriptor < 0) return true;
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
