#pragma once
// Events that a vendor library makes and hands out by handle, for a caller to
// wait on: on Windows an event HANDLE (manual reset); elsewhere the file
// descriptor, cast to the handle, of an eventfd that is readable while the
// event is set. A null handle is no event. The library's side (a simulated
// vendor library) makes, sets and closes them; the camera's side waits and
// resets.
#include <cstdint>

namespace zyra::platform {

using VendorEventHandle = void*;

enum class VendorWait {
    Signalled,
    TimedOut,
    // A handle that is not an event, or the system refused the wait.
    Failed,
};

// Waits at most timeoutMs (kWaitInfinite: no limit) for the event to be set;
// a set event stays set. The VendorEventWait seam answers Failed.
VendorWait VendorEventWait(VendorEventHandle event, uint32_t timeoutMs);
// Clears the event; false when the handle is not an event.
bool VendorEventReset(VendorEventHandle event);

// The library's side: a new manual-reset event, clear (null when refused),
// setting it, and closing it.
VendorEventHandle VendorEventCreate();
void VendorEventSet(VendorEventHandle event);
void VendorEventClose(VendorEventHandle event);

}  // namespace zyra::platform
