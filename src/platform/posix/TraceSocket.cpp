/*
 * Holds what the trace writer and listener share. A pipe name becomes the path of a local socket,
 * over which the writer passes the descriptor of a page it has created and the listener maps it.
 * From then on messages travel in the page, and the socket carries only one-byte wake-ups and
 * shows when the other end has gone. Address, folder and page creation failures set the last
 * error; the wake, drain and send functions leave theirs in errno.
 */
#include "platform/posix/TraceSocket.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/SystemError.h"
#include "platform/TracePipe.h"

namespace zyra::platform {
namespace {

constexpr const char kPipePrefix[] = "\\\\.\\pipe\\";
constexpr size_t kPipeNameMaximum = 64;

std::atomic<TraceUserSource> g_userSource{nullptr};

bool Fail(int error) {
    LastErrorSet(static_cast<uint32_t>(error));
    return false;
}

// The part after the prefix, when it can name a file of its own.
const char* SocketName(const char* pipeName) {
    if (pipeName == nullptr || std::strncmp(pipeName, kPipePrefix, sizeof kPipePrefix - 1) != 0) return nullptr;
    const char* name = pipeName + sizeof kPipePrefix - 1;
    size_t length = std::strlen(name);
    // The name becomes a file name inside the socket folder, so separators and the two dot names,
    // which would lead elsewhere, are refused.
    if (length == 0 || length > kPipeNameMaximum || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 ||
        std::strpbrk(name, "/\\") != nullptr) {
        return nullptr;
    }
    return name;
}

}  // namespace

uint32_t TraceUser() {
    TraceUserSource source = g_userSource.load();
    return source != nullptr ? source() : static_cast<uint32_t>(geteuid());
}

void TraceUserSourceSet(TraceUserSource source) { g_userSource.store(source); }

// Accepts only a real folder of the user's with mode exactly 0700. lstat does not follow a
// symbolic link, so a link fails the folder test.
bool TraceFolderReady(const char* folder, bool create) {
    struct stat status;
    if (lstat(folder, &status) != 0) {
        if (errno != ENOENT || !create) return Fail(errno);
        if (mkdir(folder, 0700) == 0) {
            // The mask may have taken bits that the check below insists on.
            if (chmod(folder, 0700) != 0) return Fail(errno);
        } else if (errno != EEXIST) {
            // EEXIST means somebody else made it since the first look; it then has to pass the
            // same checks as an old one.
            return Fail(errno);
        }
        if (lstat(folder, &status) != 0) return Fail(errno);
    }
    if (!S_ISDIR(status.st_mode) || status.st_uid != TraceUser() || (status.st_mode & 07777) != 0700) {
        return Fail(EACCES);
    }
    return true;
}

bool TraceSocketAddress(const char* pipeName, bool create, sockaddr_un* address) {
    const char* name = SocketName(pipeName);
    if (name == nullptr) return Fail(EINVAL);
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    char folder[sizeof address->sun_path];
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    int n;
    if (runtime != nullptr && runtime[0] == '/') {
        n = std::snprintf(folder, sizeof folder, "%s", runtime);
    } else {
        n = std::snprintf(folder, sizeof folder, "/tmp/zyra-%u", static_cast<unsigned>(TraceUser()));
        // A name that was cut is not checked as a folder; the length test below refuses it.
        if (n > 0 && static_cast<size_t>(n) < sizeof folder && !TraceFolderReady(folder, create)) return false;
    }
    if (n < 0 || static_cast<size_t>(n) >= sizeof folder) return Fail(ENAMETOOLONG);
    n = std::snprintf(address->sun_path, sizeof address->sun_path, "%s/%s", folder, name);
    // A cut path would name a different socket, so it is an error.
    if (n < 0 || static_cast<size_t>(n) >= sizeof address->sun_path) return Fail(ENAMETOOLONG);
    return true;
}

// On success the caller owns both the mapping and the descriptor, and may close the descriptor
// once it has been passed on.
TracePage* TracePageCreate(int* descriptor) {
    const int made = memfd_create("zyra-trace", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (made < 0) {
        Fail(errno);
        return nullptr;
    }
    void* page = MAP_FAILED;
    // The size must be set before the seals forbid changing it. The last seal keeps others from
    // being added.
    if (ftruncate(made, kTracePageBytes) == 0 &&
        fcntl(made, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) == 0) {
        page = mmap(nullptr, kTracePageBytes, PROT_READ | PROT_WRITE, MAP_SHARED, made, 0);
    }
    if (page == MAP_FAILED) {
        // Saved because close may change errno.
        const int error = errno;
        close(made);
        Fail(error);
        return nullptr;
    }
    *descriptor = made;
    return new (page) TracePage{};
}

TracePage* TracePageMap(int descriptor) {
    struct stat status;
    const int seals = fcntl(descriptor, F_GET_SEALS);
    // Without the shrink seal the other end could cut the file, and touching the lost part of the
    // mapping would raise SIGBUS. The test for a negative result comes before the bit test, since
    // -1 has that bit set as well.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size != static_cast<off_t>(kTracePageBytes) || seals < 0 || (seals & F_SEAL_SHRINK) == 0) {
        return nullptr;
    }
    void* page = mmap(nullptr, kTracePageBytes, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    // The writer made the page's words: they are only used through atomics
    // here, and the message only copied out, its size bounded.
    return page != MAP_FAILED ? static_cast<TracePage*>(page) : nullptr;
}

void TracePageUnmap(TracePage* page) {
    if (page != nullptr) munmap(page, kTracePageBytes);
}

// The exchange lets one caller at most send for each time the word was set. True also when nobody
// slept; false means the send failed, with the reason in errno.
bool TraceWake(int socket, std::atomic<uint32_t>& asleep) {
    // Read first: the word stays in both ends' caches while nobody sleeps.
    if (asleep.load(std::memory_order_seq_cst) == 0 || asleep.exchange(0, std::memory_order_seq_cst) == 0) {
        return true;
    }
    const char wake = 1;
    // Sent only to an end that took the wake-ups before it slept: it fits.
    return send(socket, &wake, sizeof wake, MSG_DONTWAIT | MSG_NOSIGNAL) == 1 || errno == EAGAIN;
}

// True once the queue is empty and the other end is still there. An end that has closed reads as 0
// bytes, which sets no errno, so EPIPE is put there for the caller to report.
bool TraceWakesDrain(int socket) {
    for (;;) {
        char wakes[64];
        const ssize_t got = recv(socket, wakes, sizeof wakes, MSG_DONTWAIT);
        if (got > 0 || (got < 0 && errno == EINTR)) continue;
        if (got < 0 && errno == EAGAIN) return true;
        if (got == 0) errno = EPIPE;
        return false;
    }
}

// A negative descriptor sends the data alone. The kernel gives the receiver a descriptor of its
// own, so the sender keeps and closes this one.
ssize_t TraceMessageSend(int socket, const void* data, size_t bytes, int descriptor) {
    iovec part{const_cast<void*>(data), bytes};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    if (descriptor >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &descriptor, sizeof(int));
    }
    ssize_t sent;
    do {
        sent = sendmsg(socket, &message, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent;
}

}  // namespace zyra::platform
