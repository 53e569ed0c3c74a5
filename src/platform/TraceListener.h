#pragma once
// The listening end of a trace pipe (see TracePipe.h): the capture tool
// creates the pipe and takes the messages of every writer that connects.
//
// On Windows each writer has an instance of the pipe with one read posted,
// and one more instance waits for the next writer. Remote writers are
// refused, and a writer whose process runs as another user is sent away.
// Messages are kept up to 64 KiB: a longer one arrives cut to that, whatever
// the capacity. A listener that ends, even killed, leaves no pipe behind; one
// that still serves is detected and kept.
#include <cstddef>
#include <cstdint>

namespace zyra::platform {

class TraceListener {
public:
    // Writers served at once; more are refused while that many stay connected.
    static constexpr size_t kWritersMaximum = 64;

    enum class Result { Message, Timeout, Failed };

    TraceListener() = default;
    TraceListener(const TraceListener&) = delete;
    TraceListener& operator=(const TraceListener&) = delete;
    ~TraceListener();

    // Creates the pipe "\\.\pipe\<name>" (and its folder) and listens. A pipe
    // left behind by a listener that has ended is replaced; one that is still
    // served, or anything that is not a pipe of the user's, is left alone and
    // the call fails. False with the last system error set.
    bool Listen(const char* name);
    // Waits up to timeoutMs for the next message of any writer, taking new
    // writers meanwhile. On Message *bytes is the message's size; a message
    // longer than capacity arrives cut to capacity.
    Result Receive(void* buffer, size_t capacity, size_t* bytes, uint32_t timeoutMs);
    // Ends every connection and removes the pipe.
    void Close();

    bool Listening() const { return impl_ != nullptr; }
    size_t Writers() const;
    // The pipe's place in the file system; empty when not listening.
    const char* Path() const;

    struct Impl;

private:
    Impl* impl_ = nullptr;
};

}  // namespace zyra::platform
