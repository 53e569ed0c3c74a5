#include "platform/FileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/Seams.h"
#include "platform/SystemError.h"

namespace zyra::platform {
namespace {
bool Fail() {
    LastErrorSet(static_cast<uint32_t>(errno));
    return false;
}

// Whether the writer of that process id is gone.
bool ProcessGone(std::string_view id) {
    long pid = 0;
    for (char c : id) {
        if (c < '0' || c > '9' || pid > INT_MAX / 10) return false;
        pid = pid * 10 + (c - '0');
    }
    return pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// A write beyond the file size limit fails with EFBIG; the signal the system
// sends with it would end the process, so it is held back and taken here.
ssize_t WriteWithinLimit(int descriptor, const char* data, size_t bytes) {
    sigset_t limit;
    sigset_t previous;
    sigemptyset(&limit);
    sigaddset(&limit, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &limit, &previous);
    ssize_t written = ::write(descriptor, data, bytes);
    const int error = errno;
    if (written < 0 && error == EFBIG && !sigismember(&previous, SIGXFSZ)) {
        sigset_t pending;
        const struct timespec none = {0, 0};
        if (sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ)) sigtimedwait(&limit, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}
}  // namespace

FileWriter::~FileWriter() { Abort(); }

void FileWriter::TemporariesRemove(const char* target, bool deadOnly) {
    std::string_view path(target);
    const size_t cut = path.rfind('/');
    const std::string folder = cut == std::string_view::npos ? "." : (cut == 0 ? "/" : std::string(path.substr(0, cut)));
    const std::string base = std::string(cut == std::string_view::npos ? path : path.substr(cut + 1)) + ".";
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    while (dirent* entry = readdir(dir)) {
        std::string_view name(entry->d_name);
        // <target>.<process>.<serial>.tmp, as Create names them.
        if (name.size() <= base.size() + 4 || name.substr(0, base.size()) != base ||
            name.substr(name.size() - 4) != ".tmp") {
            continue;
        }
        std::string_view middle = name.substr(base.size(), name.size() - base.size() - 4);
        if (middle.find_first_not_of("0123456789.") != std::string_view::npos) continue;
        if (deadOnly && !ProcessGone(middle.substr(0, middle.find('.')))) continue;
        ::unlink((folder + "/" + std::string(name)).c_str());
    }
    closedir(dir);
}

bool FileWriter::Create(const char* path) {
    Abort();
    if (ShouldFail(SystemCall::FileCreate)) return false;
    // A target behind a link is replaced where it lives; the link stays.
    char resolved[PATH_MAX];
    struct stat link;
    if (lstat(path, &link) == 0 && S_ISLNK(link.st_mode) && realpath(path, resolved) != nullptr) path = resolved;
    int n = std::snprintf(target_, sizeof target_, "%s", path);
    if (n < 0 || static_cast<size_t>(n) >= sizeof target_) {
        target_[0] = 0;
        LastErrorSet(ENAMETOOLONG);
        return false;
    }
    // An existing file keeps its protection: one marked read-only is not
    // replaced, even by a user the system would let write it, and the new
    // content gets the old mode and owner before it holds a byte.
    struct stat old;
    const bool replaces = stat(target_, &old) == 0 && S_ISREG(old.st_mode);
    if (replaces && ((old.st_mode & 0222) == 0 || access(target_, W_OK) != 0)) {
        LastErrorSet(EACCES);
        return false;
    }
    TemporariesRemove(target_, true);
    // O_EXCL with a fresh name per attempt; the mode goes through the umask
    // like an ordinary create, unlike mkstemp's fixed 0600.
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::snprintf(temporary_, sizeof temporary_, "%s.%d.%u.tmp", target_, static_cast<int>(getpid()),
                      serial.fetch_add(1));
        descriptor_ = ::open(temporary_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ >= 0) break;
        if (errno != EEXIST) break;
    }
    if (descriptor_ < 0) {
        temporary_[0] = 0;
        return Fail();
    }
    if (replaces) {
        const int fd = static_cast<int>(descriptor_);
        // Only a privileged writer can give the file back to another owner;
        // anyone else's file stays theirs by the write check above.
        const bool owned = (old.st_uid == geteuid() && old.st_gid == getegid()) ||
                           fchown(fd, old.st_uid, old.st_gid) == 0 || errno == EPERM;
        if (!owned || fchmod(fd, old.st_mode & 07777) != 0) {
            // The reason, not what removing the temporary file left in errno.
            const int error = errno;
            Abort();
            errno = error;
            return Fail();
        }
    }
    return true;
}

bool FileWriter::Write(const void* data, size_t bytes) {
    if (descriptor_ < 0) {
        LastErrorSet(EBADF);
        return false;
    }
    const char* p = static_cast<const char*>(data);
    while (bytes > 0) {
        if (ShouldFail(SystemCall::FileWrite)) return false;
        ssize_t written = WriteWithinLimit(static_cast<int>(descriptor_), p, bytes);
        if (written < 0) {
            if (errno == EINTR) continue;
            return Fail();
        }
        p += written;
        bytes -= static_cast<size_t>(written);
    }
    return true;
}

bool FileWriter::Commit() {
    if (descriptor_ < 0) {
        LastErrorSet(EBADF);
        return false;
    }
    if (fsync(static_cast<int>(descriptor_)) != 0) return Fail();
    if (::close(static_cast<int>(descriptor_)) != 0) {
        descriptor_ = -1;
        return Fail();
    }
    descriptor_ = -1;
    if (ShouldFail(SystemCall::FileRename)) return false;
    if (std::rename(temporary_, target_) != 0) return Fail();
    temporary_[0] = 0;
    return true;
}

void FileWriter::Abort() {
    if (descriptor_ >= 0) ::close(static_cast<int>(descriptor_));
    descriptor_ = -1;
    if (temporary_[0] != 0) {
        int saved = errno;
        ::unlink(temporary_);
        errno = saved;
    }
    temporary_[0] = 0;
}

}  // namespace zyra::platform
