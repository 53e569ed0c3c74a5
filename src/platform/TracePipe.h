#pragma once
// The writing end of the capture tool's named pipe "\\.\pipe\<name>": one
// message per record, written from any thread.
//
// On POSIX the pipe is a Unix-domain socket of type SOCK_SEQPACKET called
// <name>, in $XDG_RUNTIME_DIR or else in /tmp/zyra-<uid>, a folder used only
// while it is the user's own with mode 0700. A listener is used only when it
// runs as the same user. Windows waits on a pending write with an event; here
// a write waits with a time limit, so a listener that stops reading delays
// the writer once and is then dropped.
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
    // Writes one message, then waits until the listener has taken it, at most
    // the wait limit. A listener that has gone away or does not take it in
    // time drops the connection: that write and every later one fail, without
    // a signal. A message the pipe cannot carry fails alone.
    bool Write(const void* data, size_t bytes);
    void Close();
    // Open and not dropped.
    bool Connected() const;

    struct Impl;

private:
    Impl* impl_ = nullptr;
};

// The wait limit of writes on pipes opened from now on; tests shorten it.
void TracePipeWaitLimitSet(uint32_t milliseconds);

// Whether folder can hold pipes: a folder (not a link) of the user's own with
// mode 0700. create: a missing folder is made so. False with the last system
// error set.
bool TraceFolderReady(const char* folder, bool create);

// Test seam: when set, the user that folders and listeners must belong to is
// source() instead of the effective user.
using TraceUserSource = uint32_t (*)();
void TraceUserSourceSet(TraceUserSource source);

}  // namespace zyra::platform
