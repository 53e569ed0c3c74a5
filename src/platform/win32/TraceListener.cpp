#include "platform/TraceListener.h"

#include <windows.h>

#include "platform/SystemError.h"

namespace zyra::platform {

struct TraceListener::Impl {};

TraceListener::~TraceListener() { Close(); }

bool TraceListener::Listen(const char*) {
    LastErrorSet(ERROR_CALL_NOT_IMPLEMENTED);
    return false;
}

TraceListener::Result TraceListener::Receive(void*, size_t, size_t*, uint32_t) {
    LastErrorSet(ERROR_INVALID_HANDLE);
    return Result::Failed;
}

void TraceListener::Close() {
    delete impl_;
    impl_ = nullptr;
}

size_t TraceListener::Writers() const { return 0; }

const char* TraceListener::Path() const { return ""; }

}  // namespace zyra::platform
