/*
 * Wraps the Win32 event calls behind the platform's own handle type, so that callers can create,
 * set, wait for, reset and close an event without using HANDLE.
 */
#include "platform/VendorEvent.h"

#include <windows.h>

#include "platform/Seams.h"

namespace zyra::platform {

VendorWait VendorEventWait(VendorEventHandle event, uint32_t timeoutMs) {
    if (ShouldFail(SystemCall::VendorEventWait)) return VendorWait::Failed;
    switch (WaitForSingleObject(static_cast<HANDLE>(event), timeoutMs)) {
        case WAIT_OBJECT_0:
            return VendorWait::Signalled;
        case WAIT_TIMEOUT:
            return VendorWait::TimedOut;
        // WAIT_FAILED, for one, ends here, as with an invalid handle.
        default:
            return VendorWait::Failed;
    }
}

bool VendorEventReset(VendorEventHandle event) { return ResetEvent(static_cast<HANDLE>(event)) != 0; }

// Manual reset: once set, the event stays signalled until VendorEventReset. Null when creation
// fails.
VendorEventHandle VendorEventCreate() { return CreateEventW(nullptr, TRUE, FALSE, nullptr); }

void VendorEventSet(VendorEventHandle event) {
    if (event != nullptr) SetEvent(static_cast<HANDLE>(event));
}

void VendorEventClose(VendorEventHandle event) {
    if (event != nullptr) CloseHandle(static_cast<HANDLE>(event));
}

}  // namespace zyra::platform
