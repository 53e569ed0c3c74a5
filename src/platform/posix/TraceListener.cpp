#include "platform/TraceListener.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/SystemError.h"
#include "platform/posix/TraceSocket.h"

namespace zyra::platform {

namespace {

struct Writer {
    int descriptor = -1;
    TraceSignal* signal = nullptr;  // passed with the writer's first message
    uint64_t taken = 0;
};

}  // namespace

struct TraceListener::Impl {
    int listening = -1;
    Writer writers[kWritersMaximum];
    size_t writerCount = 0;
    size_t next = 0;  // the writer served first next time, so none is starved
    // While records arrive the listener looks for the next one until then
    // before it sleeps.
    std::chrono::steady_clock::time_point spinUntil{};
    sockaddr_un address{};
    // The socket file made by Listen: Close removes only that one.
    dev_t device = 0;
    ino_t inode = 0;
};

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBacklog = 16;

bool Fail(int error) {
    LastErrorSet(static_cast<uint32_t>(error));
    return false;
}

// Makes way for a new socket at address: a socket of the user's that nobody
// serves any more is removed; anything else stays and refuses.
bool StaleRemove(const sockaddr_un& address) {
    struct stat status;
    if (lstat(address.sun_path, &status) != 0) return errno == ENOENT ? true : Fail(errno);
    if (!S_ISSOCK(status.st_mode) || status.st_uid != TraceUser()) return Fail(EEXIST);
    int probe = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0) return Fail(errno);
    int connected = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    int error = errno;
    close(probe);
    if (connected == 0 || error == EAGAIN) return Fail(EADDRINUSE);
    if (error != ECONNREFUSED) return Fail(error);
    if (unlink(address.sun_path) != 0 && errno != ENOENT) return Fail(errno);
    return true;
}

int Remaining(Clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

void WriterRemove(TraceListener::Impl& impl, size_t index) {
    close(impl.writers[index].descriptor);
    TraceSignalUnmap(impl.writers[index].signal);
    for (size_t i = index + 1; i < impl.writerCount; ++i) impl.writers[i - 1] = impl.writers[i];
    --impl.writerCount;
    if (impl.next >= impl.writerCount) impl.next = 0;
}

// Receives one message of writer into buffer, with the descriptor its first
// message carries: its size as sent, 0 when the writer has gone, -1 with
// errno set when none has come. A writer whose first message brings no
// shared page, or a page that is not one, is refused as gone. Later
// messages are read without room for descriptors, so the system closes any
// they bring.
ssize_t MessageReceive(Writer& writer, void* buffer, size_t capacity) {
    if (writer.signal != nullptr) return recv(writer.descriptor, buffer, capacity, MSG_TRUNC | MSG_DONTWAIT);
    iovec part{buffer, capacity};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)];
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t received = recvmsg(writer.descriptor, &message, MSG_TRUNC | MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    if (received < 0) return received;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
        const size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t k = 0; k < count; ++k) {
            int descriptor;
            std::memcpy(&descriptor, CMSG_DATA(header) + k * sizeof(int), sizeof(int));
            if (writer.signal == nullptr) writer.signal = TraceSignalMap(descriptor);
            close(descriptor);
        }
    }
    return writer.signal != nullptr ? received : 0;
}

// Counts the message taken where the writer watches, and answers it when
// the writer has said it sleeps.
void MessageTaken(Writer& writer) {
    writer.signal->taken.store(++writer.taken, std::memory_order_seq_cst);
    if (writer.signal->asleep.exchange(0, std::memory_order_seq_cst) != 0) {
        // Sent only to a writer that has taken the answers before, so it fits.
        const char taken = 1;
        (void)send(writer.descriptor, &taken, sizeof taken, MSG_DONTWAIT | MSG_NOSIGNAL);
    }
}

// While records arrive, looks for the next one before sleeping: in the
// writers' pages, and every few microseconds with a poll that also finds new
// writers, first messages and writers gone. states are those of the poll
// after it; ready ones are marked. The number of them, 0 when the time is up.
int Spin(TraceListener::Impl& impl, pollfd* states, Clock::time_point deadline) {
    constexpr auto kPollEvery = kTraceSpin / 10;
    const Clock::time_point end = std::min(impl.spinUntil, deadline);
    Clock::time_point now = Clock::now();
    for (Clock::time_point pollNext = now + kPollEvery; now < end; now = Clock::now()) {
        if (now >= pollNext) {
            const int ready = poll(states, impl.writerCount + 1, 0);
            if (ready != 0) return ready;
            pollNext = now + kPollEvery;
        }
        int ready = 0;
        for (size_t i = 0; i < impl.writerCount; ++i) {
            const Writer& writer = impl.writers[i];
            if (writer.signal != nullptr && writer.signal->sent.load(std::memory_order_acquire) != writer.taken) {
                states[i].revents = POLLIN;
                ++ready;
            }
        }
        if (ready != 0) return ready;
        TraceSpinPause();
    }
    return 0;
}

}  // namespace

TraceListener::~TraceListener() { Close(); }

bool TraceListener::Listen(const char* name) {
    Close();
    sockaddr_un address;
    if (!TraceSocketAddress(name, true, &address) || !StaleRemove(address)) return false;
    // The socket is made ready under a name of this process's own and then
    // linked to its name, so a writer never finds it half made, and a
    // listener that started meanwhile is never replaced.
    sockaddr_un making = address;
    const int n = std::snprintf(making.sun_path, sizeof making.sun_path, "%s.%ld", address.sun_path,
                                static_cast<long>(getpid()));
    if (n < 0 || static_cast<size_t>(n) >= sizeof making.sun_path) return Fail(ENAMETOOLONG);
    unlink(making.sun_path);
    int listening = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (listening < 0) return Fail(errno);
    if (bind(listening, reinterpret_cast<const sockaddr*>(&making), sizeof making) != 0) {
        int error = errno;
        close(listening);
        return Fail(error);
    }
    struct stat status;
    bool ready = chmod(making.sun_path, 0600) == 0 && listen(listening, kBacklog) == 0 &&
                 link(making.sun_path, address.sun_path) == 0 && lstat(address.sun_path, &status) == 0;
    int error = errno == EEXIST ? EADDRINUSE : errno;
    unlink(making.sun_path);
    if (ready) {
        impl_ = new (std::nothrow) Impl;
        if (impl_ == nullptr) error = ENOMEM;
    }
    if (impl_ == nullptr) {
        if (ready) unlink(address.sun_path);
        close(listening);
        return Fail(error);
    }
    impl_->listening = listening;
    impl_->address = address;
    impl_->device = status.st_dev;
    impl_->inode = status.st_ino;
    return true;
}

TraceListener::Result TraceListener::Receive(void* buffer, size_t capacity, size_t* bytes, uint32_t timeoutMs) {
    if (impl_ == nullptr) {
        LastErrorSet(EBADF);
        return Result::Failed;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pollfd states[1 + kWritersMaximum];
        const size_t count = impl_->writerCount;
        for (size_t i = 0; i < count; ++i) states[i] = {impl_->writers[i].descriptor, POLLIN, 0};
        states[count] = {impl_->listening, POLLIN, 0};
        int ready = Spin(*impl_, states, deadline);
        if (ready == 0) ready = poll(states, count + 1, Remaining(deadline));
        if (ready < 0) {
            if (errno == EINTR) continue;
            LastErrorSet(static_cast<uint32_t>(errno));
            return Result::Failed;
        }
        if (ready == 0) return Result::Timeout;

        bool removed = false;
        for (size_t k = 0; k < count && !removed; ++k) {
            const size_t i = (impl_->next + k) % count;
            if (states[i].revents == 0) continue;
            const ssize_t received = MessageReceive(impl_->writers[i], buffer, capacity);
            if (received > 0) {
                // Counted before the message is handed on: the writer goes on meanwhile.
                MessageTaken(impl_->writers[i]);
                impl_->next = (i + 1) % count;
                impl_->spinUntil = Clock::now() + kTraceSpin;
                *bytes = static_cast<size_t>(received);
                return Result::Message;
            }
            if (received == 0 || (errno != EAGAIN && errno != EINTR)) {
                WriterRemove(*impl_, i);
                removed = true;
            }
        }
        if (removed) continue;
        if ((states[count].revents & POLLIN) != 0) {
            int writer = accept4(impl_->listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (writer >= 0 && impl_->writerCount < kWritersMaximum) {
                impl_->writers[impl_->writerCount++] = Writer{writer};
            } else if (writer >= 0) {
                close(writer);
            }
        }
    }
}

void TraceListener::Close() {
    if (impl_ == nullptr) return;
    while (impl_->writerCount > 0) WriterRemove(*impl_, impl_->writerCount - 1);
    close(impl_->listening);
    struct stat status;
    if (lstat(impl_->address.sun_path, &status) == 0 && status.st_dev == impl_->device && status.st_ino == impl_->inode) {
        unlink(impl_->address.sun_path);
    }
    delete impl_;
    impl_ = nullptr;
}

size_t TraceListener::Writers() const { return impl_ != nullptr ? impl_->writerCount : 0; }

const char* TraceListener::Path() const { return impl_ != nullptr ? impl_->address.sun_path : ""; }

}  // namespace zyra::platform
