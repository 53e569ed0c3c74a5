#pragma once
// Test seams: a test can make the next calls of a system facility fail with a
// chosen system error number, without a real resource running out. Production
// code only asks ShouldFail(); nothing here is ever armed outside tests.
#include <cstdint>

namespace zyra::platform {

enum class SystemCall : unsigned {
    MemoryAlloc,
    EventCreate,
    SemaphoreCreate,
    ThreadCreate,
    ThreadPriority,
    ThreadAffinity,
    StringLoad,
    FolderCreate,
    FileCreate,
    FileWrite,
    FileRename,
    RegistryOpen,
    RegistryRead,
    RegistryWrite,
    LibraryLoad,
    VendorEventWait,
    Count
};

// Arms call: after `skip` successful calls, the following `count` calls fail
// with system error `error`. count 0 disarms.
void FailCall(SystemCall call, uint32_t error, unsigned count = 1, unsigned skip = 0);
void FailNone();

// True when the call must fail now; then the last system error is already set.
bool ShouldFail(SystemCall call);

// Disarms every seam at scope exit, so a failing test does not leak its seam.
class SeamGuard {
public:
    SeamGuard() = default;
    SeamGuard(const SeamGuard&) = delete;
    SeamGuard& operator=(const SeamGuard&) = delete;
    ~SeamGuard() { FailNone(); }
};

}  // namespace zyra::platform
