#include "platform/VendorEvent.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/Event.h"
#include "platform/Seams.h"
#include "platform/SystemError.h"

namespace zyra::platform {
namespace {

int Descriptor(VendorEventHandle event) { return static_cast<int>(reinterpret_cast<intptr_t>(event)); }

}  // namespace

VendorWait VendorEventWait(VendorEventHandle event, uint32_t timeoutMs) {
    if (ShouldFail(SystemCall::VendorEventWait)) return VendorWait::Failed;
    if (event == nullptr) {
        LastErrorSet(EBADF);
        return VendorWait::Failed;
    }
    pollfd watched{Descriptor(event), POLLIN, 0};
    // poll takes at most INT_MAX milliseconds; an infinite wait is -1.
    const int limit = timeoutMs == kWaitInfinite ? -1 : static_cast<int>(timeoutMs > 0x7FFFFFFFu ? 0x7FFFFFFFu : timeoutMs);
    for (;;) {
        const int ready = poll(&watched, 1, limit);
        if (ready > 0) {
            if ((watched.revents & (POLLERR | POLLNVAL)) != 0) {
                LastErrorSet(EBADF);
                return VendorWait::Failed;
            }
            return VendorWait::Signalled;
        }
        if (ready == 0) return VendorWait::TimedOut;
        // A signal cut the wait short: the rest of the time is not kept exactly.
        if (errno != EINTR) return VendorWait::Failed;
    }
}

bool VendorEventReset(VendorEventHandle event) {
    if (event == nullptr) return false;
    // The library makes it non-blocking: reading empties it, or finds it clear.
    eventfd_t value = 0;
    if (eventfd_read(Descriptor(event), &value) == 0) return true;
    return errno == EAGAIN;
}

VendorEventHandle VendorEventCreate() {
    const int descriptor = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Descriptor 0 would read as no event.
    if (descriptor <= 0) return nullptr;
    return reinterpret_cast<VendorEventHandle>(static_cast<intptr_t>(descriptor));
}

void VendorEventSet(VendorEventHandle event) {
    if (event != nullptr) eventfd_write(Descriptor(event), 1);
}

void VendorEventClose(VendorEventHandle event) {
    if (event != nullptr) close(Descriptor(event));
}

}  // namespace zyra::platform
