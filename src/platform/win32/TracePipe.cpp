#include "platform/TracePipe.h"

#include <windows.h>

#include "platform/SystemError.h"

namespace zyra::platform {

struct TracePipe::Impl {};

void TracePipeWaitLimitSet(uint32_t) {}

bool TraceFolderReady(const char*, bool) { return true; }

void TraceUserSourceSet(TraceUserSource) {}

TracePipe::~TracePipe() { Close(); }

bool TracePipe::Open(const char*) {
    LastErrorSet(ERROR_CALL_NOT_IMPLEMENTED);
    return false;
}

bool TracePipe::Write(const void*, size_t) {
    LastErrorSet(ERROR_INVALID_HANDLE);
    return false;
}

void TracePipe::Close() {
    delete impl_;
    impl_ = nullptr;
}

bool TracePipe::Connected() const { return false; }

}  // namespace zyra::platform
