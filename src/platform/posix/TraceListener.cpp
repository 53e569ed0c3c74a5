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
    TracePage* page = nullptr;  // passed with the writer's first message
    uint64_t taken = 0;
};

}  // namespace

struct TraceListener::Impl {
    int listening = -1;
    Writer writers[kWritersMaximum];
    size_t writerCount = 0;
    size_t next = 0;  // the writer served first next time, so none is starved
    // While records arrive the listener looks for the next one until then
    // before it sleeps, polling the sockets now and then.
    std::chrono::steady_clock::time_point spinUntil{};
    std::chrono::steady_clock::time_point pollNext{};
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
    // A missing file means the name is free already; lstat keeps a symbolic link from being
    // followed to its target.
    if (lstat(address.sun_path, &status) != 0) return errno == ENOENT ? true : Fail(errno);
    if (!S_ISSOCK(status.st_mode) || status.st_uid != TraceUser()) return Fail(EEXIST);
    int probe = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0) return Fail(errno);
    // The probe tells a served socket from an abandoned one. A connection, or EAGAIN from a full
    // queue, means a listener is there; ECONNREFUSED means the file has none.
    int connected = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Saved before close, which may change errno.
    int error = errno;
    close(probe);
    if (connected == 0 || error == EAGAIN) return Fail(EADDRINUSE);
    if (error != ECONNREFUSED) return Fail(error);
    if (unlink(address.sun_path) != 0 && errno != ENOENT) return Fail(errno);
    return true;
}

// Rounds up, so a last 0.4 ms is waited for as 1 ms instead of ending the wait early. A deadline
// already passed gives 0, which makes poll return at once.
int Remaining(Clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

void WriterRemove(TraceListener::Impl& impl, size_t index) {
    close(impl.writers[index].descriptor);
    TracePageUnmap(impl.writers[index].page);
    for (size_t i = index + 1; i < impl.writerCount; ++i) impl.writers[i - 1] = impl.writers[i];
    --impl.writerCount;
    if (impl.next >= impl.writerCount) impl.next = 0;
}

// Takes the page a new writer's first message passes. A writer that passes
// none, or one that is not a sound page, is refused: false, as for a writer
// gone. True too while nothing has come.
bool PageTake(Writer& writer) {
    char hello[8];
    iovec part{hello, sizeof hello};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)];
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t received = recvmsg(writer.descriptor, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    if (received < 0) return errno == EAGAIN || errno == EINTR;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
        const size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t k = 0; k < count; ++k) {
            int descriptor;
            std::memcpy(&descriptor, CMSG_DATA(header) + k * sizeof(int), sizeof(int));
            if (writer.page == nullptr) writer.page = TracePageMap(descriptor);
            close(descriptor);
        }
    }
    return writer.page != nullptr;
}

bool Pending(const Writer& writer, std::memory_order order) {
    return writer.page != nullptr && writer.page->sent.load(order) != writer.taken;
}

// Copies the message a writer has put in its page into buffer, cut to
// capacity; counts it taken before it is handed on, so the writer goes on
// meanwhile, and wakes the writer if it sleeps. Its size as put, at most
// what the page holds. False when no writer has one.
bool MessageTake(TraceListener::Impl& impl, void* buffer, size_t capacity, size_t* bytes) {
    const size_t count = impl.writerCount;
    for (size_t k = 0; k < count; ++k) {
        const size_t i = (impl.next + k) % count;
        Writer& writer = impl.writers[i];
        if (!Pending(writer, std::memory_order_acquire)) continue;
        const size_t size = std::min<size_t>(writer.page->size.load(std::memory_order_relaxed), kTraceMessageMaximum);
        std::memcpy(buffer, writer.page->message, std::min(size, capacity));
        writer.page->taken.store(++writer.taken, std::memory_order_seq_cst);
        // A writer it cannot wake sleeps to its time limit.
        (void)TraceWake(writer.descriptor, writer.page->writerAsleep);
        impl.next = (i + 1) % count;
        impl.spinUntil = Clock::now() + kTraceSpin;
        *bytes = size;
        return true;
    }
    return false;
}

// While messages arrive, looks for the next one before sleeping: in the
// writers' pages, and every few microseconds, however fast they come, with a
// poll that also finds new writers and writers gone. True when a page holds
// one; else what the poll answered, 0 when the time is up.
bool Spin(TraceListener::Impl& impl, pollfd* states, Clock::time_point deadline, int* ready) {
    constexpr auto kPollEvery = kTraceSpin / 10;
    const Clock::time_point end = std::min(impl.spinUntil, deadline);
    *ready = 0;
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
        if (now >= impl.pollNext) {
            impl.pollNext = now + kPollEvery;
            *ready = poll(states, impl.writerCount + 1, 0);
            if (*ready != 0) return false;
        }
        for (size_t i = 0; i < impl.writerCount; ++i) {
            if (Pending(impl.writers[i], std::memory_order_acquire)) return true;
        }
        TraceSpinPause();
    }
    return false;
}

// Says in every page that the listener sleeps, or no longer does. Before it
// sleeps: true when a page holds a message after all.
bool AsleepSay(TraceListener::Impl& impl, uint32_t asleep) {
    bool pending = false;
    for (size_t i = 0; i < impl.writerCount; ++i) {
        Writer& writer = impl.writers[i];
        if (writer.page == nullptr) continue;
        writer.page->listenerAsleep.store(asleep, std::memory_order_seq_cst);
        pending |= Pending(writer, std::memory_order_seq_cst);
    }
    return asleep != 0 && pending;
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
    // A file left under this name would make bind fail.
    unlink(making.sun_path);
    int listening = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (listening < 0) return Fail(errno);
    if (bind(listening, reinterpret_cast<const sockaddr*>(&making), sizeof making) != 0) {
        int error = errno;
        close(listening);
        return Fail(error);
    }
    struct stat status;
    // The mode is set before the public name exists. link fails with EEXIST if the name is taken,
    // where rename would replace it. lstat then records the file's identity for Close.
    bool ready = chmod(making.sun_path, 0600) == 0 && listen(listening, kBacklog) == 0 &&
                 link(making.sun_path, address.sun_path) == 0 && lstat(address.sun_path, &status) == 0;
    // Read before unlink can change errno. It has a meaning only when ready is false.
    int error = errno == EEXIST ? EADDRINUSE : errno;
    // The public name is a second link to the same socket file, so dropping this one leaves it
    // reachable.
    unlink(making.sun_path);
    if (ready) {
        impl_ = new (std::nothrow) Impl;
        if (impl_ == nullptr) error = ENOMEM;
    }
    // Covers both a failed setup and a failed allocation, since Close left impl_ null at the
    // start.
    if (impl_ == nullptr) {
        // When ready is false because the name was taken, the file there belongs to another
        // listener and has to stay.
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
        if (MessageTake(*impl_, buffer, capacity, bytes)) return Result::Message;
        pollfd states[1 + kWritersMaximum];
        const size_t count = impl_->writerCount;
        for (size_t i = 0; i < count; ++i) states[i] = {impl_->writers[i].descriptor, POLLIN, 0};
        states[count] = {impl_->listening, POLLIN, 0};
        int ready = 0;
        if (Spin(*impl_, states, deadline, &ready)) continue;
        const int left = Remaining(deadline);
        if (ready == 0 && left == 0) {
            ready = poll(states, count + 1, 0);
        } else if (ready == 0) {
            if (AsleepSay(*impl_, 1)) {
                AsleepSay(*impl_, 0);
                continue;
            }
            ready = poll(states, count + 1, left);
            AsleepSay(*impl_, 0);
        }
        if (ready < 0) {
            if (errno == EINTR) continue;
            LastErrorSet(static_cast<uint32_t>(errno));
            return Result::Failed;
        }
        if (ready == 0) return Result::Timeout;

        // A writer's socket brings its page, wake-ups, and its end, which
        // waits until its last message has been taken.
        bool removed = false;
        for (size_t k = 0; k < count && !removed; ++k) {
            const size_t i = (impl_->next + k) % count;
            Writer& writer = impl_->writers[i];
            if (states[i].revents == 0) continue;
            bool gone;
            if (writer.page == nullptr) {
                gone = !PageTake(writer);
            } else {
                gone = !TraceWakesDrain(writer.descriptor) && !Pending(writer, std::memory_order_acquire);
            }
            if (gone) {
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

// The pointer leads into the Impl and is valid until Close or the next Listen.
const char* TraceListener::Path() const { return impl_ != nullptr ? impl_->address.sun_path : ""; }

}  // namespace zyra::platform
