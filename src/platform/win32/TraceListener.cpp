#include "platform/TraceListener.h"

#include <windows.h>

#include <cstring>
#include <new>

#include "platform/win32/TraceNamedPipe.h"

namespace zyra::platform {
namespace {

// The largest part of a message that is kept; the rest is read and dropped.
constexpr DWORD kMessageHeld = 65536;

// One instance of the pipe: waiting for a writer, or serving one with a read
// posted. It never moves while an operation runs on its OVERLAPPED.
struct Instance {
    HANDLE pipe = INVALID_HANDLE_VALUE;
    HANDLE event = nullptr;  // manual reset: the end of the operation in flight
    OVERLAPPED overlapped{};
    bool connected = false;  // else waiting for a writer
    bool pending = false;    // an operation runs, or has ended and is not yet taken
    unsigned char buffer[kMessageHeld];
};

// At most that many instances exist, every writer's and, while there is room,
// one waiting for the next: a wait watches them all.
static_assert(TraceListener::kWritersMaximum <= MAXIMUM_WAIT_OBJECTS);

bool Fail(DWORD error) {
    SetLastError(error);
    return false;
}

// Starts the next operation on instance, signalling its event at its end.
bool Started(Instance& instance, BOOL done) {
    const DWORD error = done ? 0 : GetLastError();
    if (done || error == ERROR_IO_PENDING || error == ERROR_MORE_DATA) {
        instance.pending = true;
        // Ended at once: signalled here too, whatever the system did.
        if (error != ERROR_IO_PENDING) SetEvent(instance.event);
        return true;
    }
    // A writer that came before the wait for it began.
    if (!instance.connected && error == ERROR_PIPE_CONNECTED) {
        instance.pending = false;
        SetEvent(instance.event);
        return true;
    }
    return Fail(error);
}

bool ReadPost(Instance& instance) {
    ResetEvent(instance.event);
    return Started(instance, ReadFile(instance.pipe, instance.buffer, kMessageHeld, nullptr, &instance.overlapped));
}

// Waits on instance for the next writer.
bool ConnectPost(Instance& instance) {
    instance.connected = false;
    ResetEvent(instance.event);
    BOOL done = ConnectNamedPipe(instance.pipe, &instance.overlapped);
    // A writer that has come and gone already leaves the instance to be freed.
    if (!done && GetLastError() == ERROR_NO_DATA) {
        DisconnectNamedPipe(instance.pipe);
        done = ConnectNamedPipe(instance.pipe, &instance.overlapped);
    }
    return Started(instance, done);
}

// Ends whatever runs on instance and releases it.
void InstanceDelete(Instance* instance) {
    if (instance->pending) {
        DWORD bytes = 0;
        CancelIoEx(instance->pipe, &instance->overlapped);
        GetOverlappedResult(instance->pipe, &instance->overlapped, &bytes, TRUE);
    }
    CloseHandle(instance->pipe);
    CloseHandle(instance->event);
    delete instance;
}

// The rest of a message that did not fit: read and dropped. Its length is
// added to size.
void MessageRestDrop(Instance& instance, size_t& size) {
    for (;;) {
        ResetEvent(instance.event);
        DWORD bytes = 0;
        BOOL done = ReadFile(instance.pipe, instance.buffer, kMessageHeld, nullptr, &instance.overlapped);
        if (done || GetLastError() == ERROR_IO_PENDING || GetLastError() == ERROR_MORE_DATA) {
            done = GetOverlappedResult(instance.pipe, &instance.overlapped, &bytes, TRUE);
        }
        size += bytes;
        if (done || GetLastError() != ERROR_MORE_DATA) return;
    }
}

}  // namespace

struct TraceListener::Impl {
    char name[MAX_PATH] = {};
    Instance* instances[kWritersMaximum] = {};
    size_t count = 0;    // instances in use, the first count of the array
    size_t writers = 0;  // of them connected
    size_t next = 0;     // the instance served first next time, so none is starved
};

namespace {

void InstanceRemove(TraceListener::Impl& impl, size_t index) {
    Instance* instance = impl.instances[index];
    if (instance->connected) --impl.writers;
    InstanceDelete(instance);
    for (size_t i = index + 1; i < impl.count; ++i) impl.instances[i - 1] = impl.instances[i];
    impl.instances[--impl.count] = nullptr;
    if (impl.next >= impl.count) impl.next = 0;
}

// Offers an instance to the next writer while fewer than the maximum are
// served. The pipe has no buffer, so a writer waits until a read takes its
// message; only local writers are let in.
bool ListeningEnsure(TraceListener::Impl& impl) {
    if (impl.count > impl.writers || impl.writers >= TraceListener::kWritersMaximum) return true;
    Instance* instance = new (std::nothrow) Instance;
    if (instance == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    // The first instance makes the pipe: one that exists is someone else's.
    const DWORD first = impl.count == 0 ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0;
    instance->pipe = CreateNamedPipeA(impl.name, PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | first,
                                      PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                      TraceListener::kWritersMaximum, 0, 0, 0, nullptr);
    if (instance->pipe == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        delete instance;
        return Fail(first != 0 && error == ERROR_ACCESS_DENIED ? ERROR_PIPE_BUSY : error);
    }
    instance->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    instance->overlapped.hEvent = instance->event;
    if (instance->event == nullptr || !ConnectPost(*instance)) {
        const DWORD error = GetLastError();
        instance->pending = false;
        InstanceDelete(instance);
        return Fail(error);
    }
    impl.instances[impl.count++] = instance;
    return true;
}

// A writer has come to instance index: served when it runs as the user,
// else sent away, and the instance waits for the next one.
void WriterTake(TraceListener::Impl& impl, size_t index) {
    Instance& instance = *impl.instances[index];
    DWORD bytes = 0;
    const bool came = !instance.pending || GetOverlappedResult(instance.pipe, &instance.overlapped, &bytes, FALSE);
    instance.pending = false;
    ULONG client = 0;
    if (!came || !GetNamedPipeClientProcessId(instance.pipe, &client) || !TracePeerIsUser(client)) {
        DisconnectNamedPipe(instance.pipe);
        if (!ConnectPost(instance)) InstanceRemove(impl, index);
        return;
    }
    instance.connected = true;
    ++impl.writers;
    if (!ReadPost(instance)) InstanceRemove(impl, index);
}

// The read of instance index has ended: its message goes to buffer, and the
// next read is posted at once so the writer is not kept waiting.
bool MessageTake(TraceListener::Impl& impl, size_t index, void* buffer, size_t capacity, size_t* bytes) {
    Instance& instance = *impl.instances[index];
    DWORD read = 0;
    const BOOL done = GetOverlappedResult(instance.pipe, &instance.overlapped, &read, FALSE);
    const DWORD error = done ? 0 : GetLastError();
    instance.pending = false;
    if (!done && error != ERROR_MORE_DATA) {
        InstanceRemove(impl, index);
        return false;
    }
    const size_t held = read < capacity ? read : capacity;
    if (held > 0) std::memcpy(buffer, instance.buffer, held);
    size_t size = read;
    if (!done) MessageRestDrop(instance, size);
    *bytes = size;
    impl.next = (index + 1) % impl.count;
    if (!ReadPost(instance)) InstanceRemove(impl, index);
    return true;
}

}  // namespace

TraceListener::~TraceListener() { Close(); }

bool TraceListener::Listen(const char* name) {
    Close();
    if (!TracePipeNameValid(name)) return false;
    if (std::strlen(name) >= sizeof impl_->name) return Fail(ERROR_INVALID_NAME);
    // Not every system refuses a first instance of a pipe that exists, so
    // any instance of it, free or busy, means a listener is there.
    SetLastError(0);
    if (WaitNamedPipeA(name, 1) || GetLastError() == ERROR_SEM_TIMEOUT) return Fail(ERROR_PIPE_BUSY);
    Impl* impl = new (std::nothrow) Impl;
    if (impl == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    std::strcpy(impl->name, name);
    if (!ListeningEnsure(*impl)) {
        const DWORD error = GetLastError();
        delete impl;
        return Fail(error);
    }
    impl_ = impl;
    return true;
}

TraceListener::Result TraceListener::Receive(void* buffer, size_t capacity, size_t* bytes, uint32_t timeoutMs) {
    if (impl_ == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return Result::Failed;
    }
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        // Without an instance to offer, the writers still connected are served.
        if (!ListeningEnsure(*impl_) && impl_->count == 0) return Result::Failed;
        HANDLE events[kWritersMaximum];
        const size_t count = impl_->count;
        for (size_t i = 0; i < count; ++i) events[i] = impl_->instances[i]->event;
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
        const DWORD woken = WaitForMultipleObjects(static_cast<DWORD>(count), events, FALSE, left);
        if (woken == WAIT_TIMEOUT) return Result::Timeout;
        if (woken == WAIT_FAILED) return Result::Failed;

        for (size_t k = 0; k < count; ++k) {
            const size_t i = (impl_->next + k) % count;
            if (WaitForSingleObject(events[i], 0) != WAIT_OBJECT_0) continue;
            if (!impl_->instances[i]->connected) {
                WriterTake(*impl_, i);
            } else if (MessageTake(*impl_, i, buffer, capacity, bytes)) {
                return Result::Message;
            }
            // The instances have changed: wait on them anew.
            break;
        }
    }
}

void TraceListener::Close() {
    if (impl_ == nullptr) return;
    while (impl_->count > 0) InstanceRemove(*impl_, impl_->count - 1);
    delete impl_;
    impl_ = nullptr;
}

size_t TraceListener::Writers() const { return impl_ != nullptr ? impl_->writers : 0; }

const char* TraceListener::Path() const { return impl_ != nullptr ? impl_->name : ""; }

}  // namespace zyra::platform
