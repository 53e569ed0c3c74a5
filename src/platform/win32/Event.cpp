/*
 * Wraps a system event that threads set and wait on. Create must succeed before Set, Reset or
 * Wait, which pass impl_ straight to the system; it closes an earlier event first.
 */
#include "platform/Event.h"

#include <windows.h>

#include "platform/Seams.h"

namespace zyra::platform {

// impl_ holds the system's handle itself; Impl is never defined.

Event::~Event() { Close(); }

bool Event::Create(bool manualReset, bool initiallySet) {
    Close();
    if (ShouldFail(SystemCall::EventCreate)) return false;
    HANDLE handle = CreateEventW(nullptr, manualReset ? TRUE : FALSE, initiallySet ? TRUE : FALSE, nullptr);
    impl_ = static_cast<Impl*>(handle);
    return handle != nullptr;
}

void Event::Close() {
    if (impl_ != nullptr) CloseHandle(static_cast<HANDLE>(impl_));
    impl_ = nullptr;
}

void Event::Set() { SetEvent(static_cast<HANDLE>(impl_)); }

void Event::Reset() { ResetEvent(static_cast<HANDLE>(impl_)); }

bool Event::Wait(uint32_t timeoutMs) {
    // A timeout and a failed wait both give false; a timeout of 0 only polls.
    return WaitForSingleObject(static_cast<HANDLE>(impl_), timeoutMs) == WAIT_OBJECT_0;
}

}  // namespace zyra::platform
