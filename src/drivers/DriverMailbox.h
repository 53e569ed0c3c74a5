#pragma once
// A one-request mailbox served by a dedicated driver thread, optionally pinned
// to a set of processors. The caller posts one call, releases the request
// semaphore and waits on the done semaphore; the two hand-overs order every
// access to the mailbox, so what the call writes is the caller's to read once
// Call returns. One call at a time: callers serialise themselves.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <type_traits>
#include <utility>

#include "platform/Semaphore.h"
#include "platform/Thread.h"

namespace zyra {

class DriverMailbox {
public:
    // Ends the thread; no call has this number.
    static constexpr uint32_t kCommandExit = 0;

    static constexpr const wchar_t* kTextSemaphoreFailed = L"ZYRA: failed to create synchronization object (%Id) - %s.";
    static constexpr const wchar_t* kTextSemaphoreFailedBare = L"ZYRA: failed to create synchronization object (%Id).";
    static constexpr const wchar_t* kTextThreadFailed = L"ZYRA: failed to create driver thread (%Id) - %s.";
    static constexpr const wchar_t* kTextThreadFailedBare = L"ZYRA: failed to create driver thread (%Id).";
    static constexpr const wchar_t* kTextAffinityFailed =
        L"ZYRA: a system error (%Id) occurred - %s Failed in setting thread affinity. ZYRA will continue.";
    static constexpr const wchar_t* kTextAffinityFailedBare =
        L"ZYRA: a system error (%Id) occurred and error when setting affinity. ZYRA will continue.";
    static constexpr const wchar_t* kCaption = L"ZYRA";
    static constexpr const char* kLogFileName = "logDriver.txt";

    // affinityMask 0: the thread runs wherever the system puts it.
    explicit DriverMailbox(uint32_t affinityMask) : affinityMask_(affinityMask) {}
    DriverMailbox(const DriverMailbox&) = delete;
    DriverMailbox& operator=(const DriverMailbox&) = delete;
    ~DriverMailbox() { Stop(); }

    // Creates both semaphores, opens the log file, starts the thread and pins
    // it. A refused affinity is shown to the user and the thread runs on. On
    // failure the status text (capacity characters) tells why and nothing is
    // left behind.
    bool Start(wchar_t* statusText, size_t capacity);
    // Sends the exit command to a running thread and waits for it to end, then
    // closes the semaphores and the log file. Once the thread has ended, a
    // second Stop sends nothing.
    void Stop();
    bool Running() const { return running_; }

    // Runs call (a function object answering the call's result) on the driver
    // thread under the command code and returns its result. Without a running
    // thread, or for the exit code, it runs on the caller's thread.
    template <class F>
    std::invoke_result_t<F&> Call(uint32_t command, F&& call) {
        using Result = std::invoke_result_t<F&>;
        using Callable = std::remove_reference_t<F>;
        if constexpr (std::is_void_v<Result>) {
            Post(command, [](void* context) { (*static_cast<Callable*>(context))(); }, &call);
        } else {
            struct Job {
                Callable* call;
                Result result;
            } job{&call, Result{}};
            Post(command, [](void* context) {
                Job* j = static_cast<Job*>(context);
                j->result = (*j->call)();
            }, &job);
            return job.result;
        }
    }

private:
    using Job = void (*)(void* context);

    void Post(uint32_t command, Job job, void* context);
    static void Procedure(void* self);
    void LogOpen();
    void Release();

    const uint32_t affinityMask_;
    platform::Semaphore request_;
    platform::Semaphore done_;
    platform::Thread thread_;
    std::FILE* log_ = nullptr;
    bool running_ = false;
    // The mailbox.
    uint32_t command_ = kCommandExit;
    Job job_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace zyra
