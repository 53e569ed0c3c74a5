/*
 * Wraps a Win32 counting semaphore whose handle is held in impl_ from Create until Close or the
 * destructor.
 */
#include "platform/Semaphore.h"

#include <windows.h>

#include "platform/Seams.h"

namespace zyra::platform {

// impl_ holds the system's handle itself; Impl is never defined.

Semaphore::~Semaphore() { Close(); }

bool Semaphore::Create(uint32_t initialCount, uint32_t maximumCount) {
    // The old semaphore goes first, so a Create that fails leaves the object empty.
    Close();
    if (ShouldFail(SystemCall::SemaphoreCreate)) return false;
    // Both counts are passed on as signed LONG, where 0x80000000 would turn negative.
    if (maximumCount == 0 || initialCount > maximumCount || maximumCount > 0x7FFFFFFFu) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    HANDLE handle = CreateSemaphoreW(nullptr, static_cast<LONG>(initialCount), static_cast<LONG>(maximumCount), nullptr);
    impl_ = static_cast<Impl*>(handle);
    return handle != nullptr;
}

void Semaphore::Close() {
    if (impl_ != nullptr) CloseHandle(static_cast<HANDLE>(impl_));
    impl_ = nullptr;
}

bool Semaphore::Release() { return ReleaseSemaphore(static_cast<HANDLE>(impl_), 1, nullptr) != 0; }

bool Semaphore::Wait(uint32_t timeoutMs) {
    // A timeout and a failed wait both give false.
    return WaitForSingleObject(static_cast<HANDLE>(impl_), timeoutMs) == WAIT_OBJECT_0;
}

}  // namespace zyra::platform
