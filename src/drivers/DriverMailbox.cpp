/*
 * Passes one call at a time from a caller's thread to a worker thread and waits until it has run.
 * Post fills the command, job and context fields and releases request_; Procedure wakes, runs the
 * job and releases done_, which lets Post return. Stop ends the thread through the same exchange,
 * so it must not overlap a Post.
 */
#include "drivers/DriverMailbox.h"

#include <cstring>

#include "platform/Event.h"
#include "platform/FileOpen.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

namespace zyra {
namespace {

constexpr size_t kSystemTextCapacity = 256;
constexpr size_t kPathCapacity = 1024;

// format with the system error and its text, or bare when the system has none.
void ErrorFormat(wchar_t* buffer, size_t capacity, const wchar_t* format, const wchar_t* bare, uint32_t error) {
    wchar_t text[kSystemTextCapacity];
    if (platform::SystemErrorText(error, text, kSystemTextCapacity)) {
        // %Id takes a pointer-sized integer in Windows formats, so the 32-bit code is widened to
        // match it.
        platform::FormatWide(buffer, capacity, format, static_cast<intptr_t>(error), text);
    } else {
        platform::FormatWide(buffer, capacity, bare, static_cast<intptr_t>(error));
    }
}

}  // namespace

bool DriverMailbox::Start(wchar_t* statusText, size_t capacity) {
    Stop();
    if (!request_.Create(0, 1)) {
        ErrorFormat(statusText, capacity, kTextSemaphoreFailed, kTextSemaphoreFailedBare, platform::LastErrorGet());
        return false;
    }
    if (!done_.Create(0, 1)) {
        // The text is made before Release, because closing handles can replace the last error.
        ErrorFormat(statusText, capacity, kTextSemaphoreFailed, kTextSemaphoreFailedBare, platform::LastErrorGet());
        Release();
        return false;
    }
    LogOpen();
    if (!thread_.Start(Procedure, this)) {
        ErrorFormat(statusText, capacity, kTextThreadFailed, kTextThreadFailedBare, platform::LastErrorGet());
        Release();
        return false;
    }
    // Set only once the thread exists; otherwise Post and Stop would wait for an answer that
    // nobody gives.
    running_ = true;
    if (affinityMask_ != 0 && !thread_.AffinitySet(affinityMask_)) {
        wchar_t message[2 * kSystemTextCapacity];
        ErrorFormat(message, sizeof message / sizeof message[0], kTextAffinityFailed, kTextAffinityFailedBare,
                    platform::LastErrorGet());
        platform::MessageBoxShow(message, kCaption, platform::kMessageBoxOk);
    }
    return true;
}

void DriverMailbox::Stop() {
    if (running_) {
        command_ = kCommandExit;
        request_.Release();
        done_.Wait(platform::kWaitInfinite);
        // The thread releases done_ shortly before it returns, so only Join shows that it has left
        // and that the semaphores may be closed.
        thread_.Join();
        running_ = false;
    }
    Release();
}

void DriverMailbox::Release() {
    request_.Close();
    done_.Close();
    if (log_ != nullptr) std::fclose(log_);
    log_ = nullptr;
}

// Nothing is written to it; it is kept open while the thread runs.
void DriverMailbox::LogOpen() {
    if (log_ != nullptr) return;
    char path[kPathCapacity];
    char piece[] = "\\logDriver.txt";
    platform::NativeSeparators(piece);
    // Holds back the 14 characters of the piece, leaving 1010 of the 1024 bytes for the folder, so
    // that the strcat fits.
    if (!platform::DocumentsFolder(path, sizeof path - std::strlen(piece))) return;
    std::strcat(path, piece);
    log_ = platform::FileOpen(path, "w+");
}

// A job must not Post to its own mailbox: the driver thread would wait for itself.
void DriverMailbox::Post(uint32_t command, Job job, void* context) {
    if (!running_ || command == kCommandExit) {
        job(context);
        return;
    }
    command_ = command;
    job_ = job;
    context_ = context;
    request_.Release();
    done_.Wait(platform::kWaitInfinite);
}

void DriverMailbox::Procedure(void* raw) {
    DriverMailbox* self = static_cast<DriverMailbox*>(raw);
    // The owner pins the thread too and reports a refusal; this one is not reported.
    if (self->affinityMask_ != 0) platform::CurrentThreadAffinitySet(self->affinityMask_);
    for (;;) {
        self->request_.Wait(platform::kWaitInfinite);
        if (self->command_ == kCommandExit) {
            self->done_.Release();
            return;
        }
        self->job_(self->context_);
        // The caller may return now, and context can point into its stack, so nothing touches the
        // job after this.
        self->done_.Release();
    }
}

}  // namespace zyra
