#pragma once
// The writing end of the capture tool's named pipe "\\.\pipe\<name>": one
// message per record, written from any thread.
//
// On POSIX the pipe is a Unix-domain socket of type SOCK_SEQPACKET called
// <name>, in $XDG_RUNTIME_DIR or else in /tmp/zyra-<uid>, a folder used only
// while it is the user's own with mode 0700. A listener is used only when it
// runs as the same user. A writer passes a page of shared memory with its
// first message; each message then goes through that page, one at a time,
// and the socket only wakes an end that sleeps. A writer waits until the
// listener has taken what it wrote before it writes again or runs what must
// follow (WaitTaken): it watches the listener's count for some microseconds,
// then sleeps in a blocking read until the listener wakes it. The wait has a
// time limit, so a listener that stops reading delays the writer once and
// is then dropped. Messages are up to 64 KiB.
//
// On Windows it is the system's named pipe, opened for identification only
// (the listener cannot act as the writer) and used only when the listener's
// process runs as the same user. The listener gives the pipe no buffer, so a
// write is pending until the listener takes the message; that wait is
// bounded, after which the write is cancelled (its message is lost) and the
// connection dropped, and the flush after a completed write finds nothing
// left to wait for. While every instance of the pipe is busy, Open waits for
// one at most the wait limit.
#include <cstddef>
#include <cstdint>

namespace zyra::platform {

class TracePipe {
public:
    // How long one write may wait for the listener to take its message.
    static constexpr uint32_t kWaitDefault = 5000;

    TracePipe() = default;
    TracePipe(const TracePipe&) = delete;
    TracePipe& operator=(const TracePipe&) = delete;
    ~TracePipe();

    // Opens an existing pipe for writing. False (last system error set) when
    // nothing listens there or the listener runs as another user.
    bool Open(const char* name);
    // Waits until the listener has taken every earlier message, then writes
    // this one; on Windows the write itself waits until it is taken. At most
    // the wait limit each. A listener that has gone away or does not take a
    // message in time drops the connection: that write and every later one
    // fail, without a signal. A message the pipe cannot carry fails alone.
    bool Write(const void* data, size_t bytes);
    // Waits until the listener has taken every message written, at most the
    // wait limit; true at once when there is none. Dropped as Write is.
    bool WaitTaken();
    void Close();
    // Open and not dropped.
    bool Connected() const;

    struct Impl;

private:
    Impl* impl_ = nullptr;
};

// The wait limit of writes on pipes opened from now on; tests shorten it.
void TracePipeWaitLimitSet(uint32_t milliseconds);

#if !defined(_WIN32)
// Whether folder can hold pipes: a folder (not a link) of the user's own with
// mode 0700. create: a missing folder is made so. False with the last system
// error set. Windows pipes live in no folder.
bool TraceFolderReady(const char* folder, bool create);
#endif

// Test seam: when set, the user that folders and listeners must belong to is
// source() instead of the effective user. On Windows a user is a SID: the
// other end then counts as the user's when its SID's last sub-authority (the
// user's relative id) is source().
using TraceUserSource = uint32_t (*)();
void TraceUserSourceSet(TraceUserSource source);

}  // namespace zyra::platform
