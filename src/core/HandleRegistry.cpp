/*
 * Hands out handles for cameras and sessions from two separate tables and writes a line to the
 * trace stream, if there is one, for each step. A translate call logs the entry into a function,
 * and TraceExit or TraceExitError logs the way out. The tables hold plain pointers: releasing a
 * handle forgets the object but does not delete it.
 */
#include "core/HandleRegistry.h"

#include <cstdarg>
#include <cstdlib>

#include "platform/FileOpen.h"

namespace zyra {

HandleRegistry& HandleRegistry::Instance() {
    static HandleRegistry registry;
    return registry;
}

HandleRegistry::HandleRegistry() {
    // An unset or empty variable, or a file that does not open, leaves tracing off.
    if (const char* path = std::getenv("ZYRA_HANDLE_TRACE"); path != nullptr && *path != 0) {
        trace_ = platform::FileOpen(path, "a");
        ownsTrace_ = trace_ != nullptr;
    }
}

HandleRegistry::~HandleRegistry() { Unload(); }

// May run more than once, as the destructor calls it again: empty tables clear without effect, and
// dropping ownership keeps the stream from being closed twice.
void HandleRegistry::Unload() {
    cameras_.Clear();
    sessions_.Clear();
    if (ownsTrace_) std::fclose(trace_);
    trace_ = nullptr;
    ownsTrace_ = false;
}

// Closes only a stream the registry opened itself; the new one stays the caller's to close. Null
// turns tracing off.
void HandleRegistry::TraceStreamSet(std::FILE* stream) {
    if (ownsTrace_) std::fclose(trace_);
    trace_ = stream;
    ownsTrace_ = false;
}

void HandleRegistry::Trace(const char* format, ...) {
    if (trace_ == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(trace_, format, args);
    va_end(args);
    // With a null argument fflush writes out all open output streams of the C runtime, not just
    // the trace.
    std::fflush(nullptr);
}

void HandleRegistry::ThreadCheck(int state, uint32_t ownerThread) {
    // Closed (0) and open-and-idle (1) cameras may be used from any thread.
    if (state == 0 || state == 1) return;
    const uint32_t caller = platform::CurrentThreadId();
    // A foreign thread is only reported; the camera is still handed out. TranslateCamera comes
    // here only while a trace stream is set.
    if (caller != ownerThread) {
        Trace("The current calling thread (%d) differs from the thread (%d) which started the acquisition.\n",
              static_cast<int>(caller), static_cast<int>(ownerThread));
    }
}

int32_t HandleRegistry::AddCamera(Camera* camera) {
    const int32_t handle = cameras_.Add(camera);
    // Also written when the table refused the object; the handle then reads 0.
    Trace("Added camera object (%p) as handle (%d).\n", static_cast<void*>(camera), handle);
    return handle;
}

void HandleRegistry::ReleaseCamera(int32_t handle) {
    cameras_.Release(handle);
    Trace("Released camera handle (%d).\n", handle);
}

int32_t HandleRegistry::AddSession(Session* session) {
    const int32_t handle = sessions_.Add(session);
    Trace("Added ZYRA object (%p) as handle (%d).\n", static_cast<void*>(session), handle);
    return handle;
}

void HandleRegistry::ReleaseSession(int32_t handle) {
    sessions_.Release(handle);
    Trace("Released ZYRA handle (%d).\n", handle);
}

Session* HandleRegistry::TranslateSession(int32_t handle) {
    auto* session = static_cast<Session*>(sessions_.Translate(handle));
    if (session == nullptr) {
        Trace("Translated ZYRA handle (%d) failed.\n", handle);
    } else {
        Trace("Entering ZYRA function.\n");
    }
    return session;
}

void HandleRegistry::TraceExit(const char* name) { Trace("Exiting function %s.\n", name); }

void HandleRegistry::TraceExitError(const char* name, Status code, int location) {
    Trace("Exiting function %s with error %d at line %d.\n", name, static_cast<int>(code), location);
}

}  // namespace zyra
