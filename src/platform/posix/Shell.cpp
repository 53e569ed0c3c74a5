/*
 * Finds a program to open a document with and launches it without waiting for it to finish. The
 * handler is ZYRA_OPEN_WITH when that is set, otherwise the first executable xdg-open on PATH, and
 * the text viewer search gives the same answer. ProgramStart forks twice, runs the program in the
 * grandchild and reads an errno value back through a pipe if the start failed.
 */
#include "platform/Shell.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/SystemError.h"

extern char** environ;

namespace zyra::platform {

bool DocumentHandlerFind(char* buffer, size_t capacity) {
    // ZYRA_OPEN_WITH lets a user (or a test) choose the handler.
    const char* chosen = std::getenv("ZYRA_OPEN_WITH");
    if (chosen != nullptr && chosen[0] != 0) {
        if (access(chosen, X_OK) != 0) {
            LastErrorSet(static_cast<uint32_t>(errno));
            return false;
        }
        // snprintf returns the length it needed, so a cut-off path gives false: with a capacity of
        // 8, seven characters fit and eight do not, as the terminator takes one place.
        return std::snprintf(buffer, capacity, "%s", chosen) < static_cast<int>(capacity);
    }
    const char* path = std::getenv("PATH");
    if (path == nullptr) path = "/usr/local/bin:/usr/bin:/bin";
    while (*path) {
        const char* end = std::strchr(path, ':');
        size_t length = end ? static_cast<size_t>(end - path) : std::strlen(path);
        // An empty PATH entry is skipped, not taken as the current directory as a shell would.
        if (length > 0) {
            int n = std::snprintf(buffer, capacity, "%.*s/xdg-open", static_cast<int>(length), path);
            if (n > 0 && static_cast<size_t>(n) < capacity && access(buffer, X_OK) == 0) return true;
        }
        // Steps over the colon too when there is one. For "/a:/b" the first step is 3 and the
        // second is 2, which lands on the terminator and ends the loop.
        path += length + (end ? 1 : 0);
    }
    if (capacity) buffer[0] = 0;
    LastErrorSet(ENOENT);
    return false;
}

bool TextViewerFind(char* buffer, size_t capacity) { return DocumentHandlerFind(buffer, capacity); }

bool ProgramStart(const char* program, const char* target) {
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(target), nullptr};
    // Started by a grandchild so the handler is never left as our zombie; the
    // close-on-exec pipe tells whether exec succeeded.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        LastErrorSet(static_cast<uint32_t>(errno));
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        LastErrorSet(static_cast<uint32_t>(errno));
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execve(program, argv, environ);
            int error = errno;
            ssize_t ignored = write(report[1], &error, sizeof error);
            (void)ignored;
            // _exit skips the exit handlers and stdio flushing, which would otherwise act on state
            // copied from the parent.
            _exit(127);
        }
        if (grandchild < 0) {
            int error = errno;
            ssize_t ignored = write(report[1], &error, sizeof error);
            (void)ignored;
        }
        _exit(0);
    }
    // The parent must drop its own write end, or the read below would never see end of file.
    close(report[1]);
    int status = 0;
    // The child exits straight after its fork, so this wait is short and does not depend on how
    // long the handler runs.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    // A successful exec closes the last write end and read returns 0. A whole int arrives only
    // when the second fork or execve failed.
    if (n == static_cast<ssize_t>(sizeof error)) {
        LastErrorSet(static_cast<uint32_t>(error));
        return false;
    }
    return true;
}

}  // namespace zyra::platform
