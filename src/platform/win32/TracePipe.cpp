#include "platform/TracePipe.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>

#include "platform/win32/TraceNamedPipe.h"

namespace zyra::platform {

struct TracePipe::Impl {
    std::mutex mutex;
    HANDLE pipe = INVALID_HANDLE_VALUE;  // invalid once dropped
    HANDLE event = nullptr;              // manual reset: the end of a pending write
    uint32_t waitLimit = TracePipe::kWaitDefault;
};

namespace {

std::atomic<uint32_t> g_waitLimit{TracePipe::kWaitDefault};

// Opens the pipe for writing, shared with nobody. While every instance is
// busy it waits, at most the wait limit, for the listener to offer another.
// The listener may identify this process but never act as it.
HANDLE PipeOpen(const char* name, uint32_t waitLimit) {
    for (int attempt = 0;; ++attempt) {
        SetLastError(0);
        HANDLE pipe = CreateFileA(name, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        const DWORD error = GetLastError();
        if (pipe != INVALID_HANDLE_VALUE) {
            if (error == 0 || error == ERROR_PIPE_BUSY) return pipe;
            CloseHandle(pipe);
        } else if (error == ERROR_PIPE_BUSY && attempt == 0 && WaitNamedPipeA(name, waitLimit)) {
            continue;
        }
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
}

void Drop(TracePipe::Impl& impl) {
    if (impl.pipe != INVALID_HANDLE_VALUE) CloseHandle(impl.pipe);
    impl.pipe = INVALID_HANDLE_VALUE;
}

}  // namespace

// 0 would not wait at all and the largest value would wait for ever.
void TracePipeWaitLimitSet(uint32_t milliseconds) {
    g_waitLimit.store(std::clamp<uint32_t>(milliseconds, 1, INFINITE - 1));
}

TracePipe::~TracePipe() { Close(); }

bool TracePipe::Open(const char* name) {
    Close();
    if (!TracePipeNameValid(name)) return false;
    const uint32_t waitLimit = g_waitLimit.load();
    HANDLE pipe = PipeOpen(name, waitLimit);
    if (pipe == INVALID_HANDLE_VALUE) return false;
    ULONG server = 0;
    HANDLE event = nullptr;
    if (!GetNamedPipeServerProcessId(pipe, &server) || !TracePeerIsUser(server) ||
        (event = CreateEventW(nullptr, TRUE, FALSE, nullptr)) == nullptr) {
        const DWORD error = GetLastError();
        CloseHandle(pipe);
        SetLastError(error);
        return false;
    }
    impl_ = new (std::nothrow) Impl;
    if (impl_ == nullptr) {
        CloseHandle(event);
        CloseHandle(pipe);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    impl_->pipe = pipe;
    impl_->event = event;
    impl_->waitLimit = waitLimit;
    return true;
}

bool TracePipe::Write(const void* data, size_t bytes) {
    if (impl_ == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->pipe == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_BROKEN_PIPE);
        return false;
    }
    if (bytes > MAXDWORD) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // The listener's pipe holds no message of its own: a write is pending
    // until the listener takes it, and the wait for that is bounded.
    OVERLAPPED overlapped{};
    overlapped.hEvent = impl_->event;
    DWORD written = 0;
    BOOL done = WriteFile(impl_->pipe, data, static_cast<DWORD>(bytes), nullptr, &overlapped);
    DWORD error = done ? 0 : GetLastError();
    if (done || error == ERROR_IO_PENDING) {
        const bool late = !done && WaitForSingleObject(impl_->event, impl_->waitLimit) != WAIT_OBJECT_0;
        if (late) CancelIoEx(impl_->pipe, &overlapped);
        // Also waits for the cancellation, which must end before overlapped does.
        done = GetOverlappedResult(impl_->pipe, &overlapped, &written, TRUE);
        error = done ? 0 : late ? WAIT_TIMEOUT : GetLastError();
        ResetEvent(impl_->event);
    }
    if (done && written != bytes) error = ERROR_WRITE_FAULT;
    // What the listener has taken is flushed at once.
    if (error == 0 && !FlushFileBuffers(impl_->pipe)) error = GetLastError();
    if (error != 0) {
        Drop(*impl_);
        SetLastError(error);
        return false;
    }
    return true;
}

void TracePipe::Close() {
    if (impl_ == nullptr) return;
    Drop(*impl_);
    CloseHandle(impl_->event);
    delete impl_;
    impl_ = nullptr;
}

// A write returns once its message is taken: nothing is left to wait for.
bool TracePipe::WaitTaken() { return true; }

bool TracePipe::Connected() const {
    if (impl_ == nullptr) return false;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->pipe != INVALID_HANDLE_VALUE;
}

}  // namespace zyra::platform
