#pragma once
// The module's one registry of session and camera handles, with its optional
// trace stream. Not locked: only the host thread calls it.
#include <cstdint>
#include <cstdio>

#include "core/HandleTable.h"
#include "core/Status.h"
#include "platform/Clock.h"

namespace zyra {

class Camera;
class Session;

class HandleRegistry {
public:
    static constexpr int kSessionKind = 1;
    static constexpr int kCameraKind = 3;

    // The registry of the loaded module. When ZYRA_HANDLE_TRACE names a file at
    // first use, the trace is appended to it.
    static HandleRegistry& Instance();

    HandleRegistry();
    HandleRegistry(const HandleRegistry&) = delete;
    HandleRegistry& operator=(const HandleRegistry&) = delete;
    ~HandleRegistry();

    int32_t AddCamera(Camera* camera);
    void ReleaseCamera(int32_t handle);
    // C is Camera at every call site; a template so that this unit does not
    // depend on the camera model it hands out.
    template <class C = Camera>
    C* TranslateCamera(int32_t handle);

    int32_t AddSession(Session* session);
    void ReleaseSession(int32_t handle);
    Session* TranslateSession(int32_t handle);

    void TraceExit(const char* name);
    void TraceExitError(const char* name, Status code, int location);

    // The trace stream is not owned unless it came from ZYRA_HANDLE_TRACE.
    void TraceStreamSet(std::FILE* stream);
    std::FILE* TraceStream() const { return trace_; }

    // Module unload: clears both tables and closes an owned trace stream.
    void Unload();

    HandleTable& Cameras() { return cameras_; }
    HandleTable& Sessions() { return sessions_; }

private:
    void Trace(const char* format, ...);
    void ThreadCheck(int state, uint32_t ownerThread);

    std::FILE* trace_ = nullptr;
    bool ownsTrace_ = false;
    HandleTable cameras_{kCameraKind};
    HandleTable sessions_{kSessionKind};
};

template <class C>
C* HandleRegistry::TranslateCamera(int32_t handle) {
    C* camera = static_cast<C*>(cameras_.Translate(handle));
    if (camera == nullptr) {
        Trace("Translated camera handle (%d) failed.\n", handle);
        return nullptr;
    }
    Trace("Entering Camera function.\n");
    if (trace_ != nullptr) ThreadCheck(camera->State(), camera->OwnerThread());
    return camera;
}

}  // namespace zyra
