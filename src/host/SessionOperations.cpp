/*
 * Implements the operations that start from a session: opening and closing one, and the several
 * ways to open a camera through it. The camera openers differ in where the settings come from, but
 * they all end in CameraRegister, which gives the camera a handle and stores it in the caller's
 * variable. A camera that cannot be registered or whose handle cannot be stored is closed again,
 * so an open camera always has a handle the caller was given.
 */
#include "host/SessionOperations.h"

#include "camera/Camera.h"
#include "core/HandleRegistry.h"
#include "session/Session.h"
#include "host/HostLink.h"
#include "host/OperationCall.h"

namespace zyra {

int32_t SessionOperations::Open(OperationCall& call) {
    auto* session = new Session(xop::GetXOPModule(), xop::GetIgorClientHWND(), xop::GetIgorModule());
    if (session == nullptr) return xop::kErrorNoMemory;
    const int32_t handle = HandleRegistry::Instance().AddSession(session);
    // No handle was free. The session is dropped at once, but the 0 is still stored below, so the
    // caller's variable does not keep an older handle.
    if (handle == 0) {
        delete session;
        session = nullptr;
    }
    if (const int32_t error = call.StoreNumber(0, handle); error != xop::kErrorNone) {
        delete session;  // its handle goes with it
        return error;
    }
    // A full table is a failure, not a session: the handle 0 comes with a
    // status that says so.
    if (handle == 0) return call.Fail(STATUS_XOP_INSUFFICIENT_MEMORY, OperationCall::kStepRegister);
    return call.Succeed();
}

int32_t SessionOperations::Close(OperationCall& call) {
    HandleRegistry& registry = HandleRegistry::Instance();
    const int32_t handle = call.Integer(0);
    Session* session = registry.TranslateSession(handle);
    // The handle is withdrawn before the session is destroyed, so it never leads to a deleted
    // object. For an unknown handle the pointer is null and the delete does nothing.
    registry.ReleaseSession(handle);
    delete session;
    call.Trace("ZYRAClose");
    return xop::kErrorNone;
}

int32_t SessionOperations::GetStatusText(OperationCall& call) {
    // Parameter 1 is the code to explain and parameter 2 receives the text. The session lookup is
    // passed as a callable, which leaves it to StoreStatusText when to translate the handle.
    return call.StoreStatusText(2, static_cast<Status>(call.Integer(1)), STATUS_XOP_INVALID_SESSION_HANDLE,
                                [&call] { return HandleRegistry::Instance().TranslateSession(call.Integer(0)); });
}

int32_t SessionOperations::CameraOpen(OperationCall& call, Session& session) {
    wchar_t text[OperationCall::kTextArgumentBytes + 1] = {};
    if (const int32_t error = call.TextArgument(1, text); error != xop::kErrorNone) return error;
    Camera* camera = nullptr;
    const Status status = session.CameraOpenFromString(text, &camera);
    return OpenOutcome(call, status, camera, 2);
}

int32_t SessionOperations::SettingsOpenCamera(OperationCall& call, Session& session) {
    wchar_t* document = nullptr;
    if (const int32_t error = HostLink::StringVariableToWide(call.Parameters().Name(1), &document);
        error != xop::kErrorNone)
        return error;
    // No document: the default settings file.
    Camera* camera = nullptr;
    const Status status = session.CameraOpenFromDocument(document, &camera);
    // The converted text belongs to this function and is released before the outcome is examined,
    // so failed opens free it too.
    if (document != nullptr) xop::DisposePtr(document);
    return OpenOutcome(call, status, camera, 2);
}

int32_t SessionOperations::SettingsRestoreCamera(OperationCall& call, Session& session) {
    Camera* camera = nullptr;
    const Status status = session.CameraRestore(&camera);
    return OpenOutcome(call, status, camera, 1);
}

int32_t SessionOperations::DialogCameraSelector(OperationCall& call, Session& session) {
    int canceled = 0;
    Camera* camera = nullptr;
    const Status status = session.CameraSelect(&canceled, &camera);
    if (status != STATUS_NO_ERROR) return call.Fail(status, OperationCall::kStepCall);
    // After a cancel no camera is registered and the handle variable stays as it was. The caller
    // sees canceled set to 1 with a successful status.
    if (canceled == 0) {
        if (camera == nullptr) return call.Fail(STATUS_XOP_CANCELED, OperationCall::kStepNoCamera);
        int32_t answer = xop::kErrorNone;
        if (!CameraRegister(call, camera, 2, &answer)) return answer;
    }
    if (const int32_t error = call.StoreNumber(1, canceled != 0 ? 1 : 0); error != xop::kErrorNone) return error;
    return call.Succeed();
}

// Shared ending of the openers without a canceled output. Success without a camera is therefore
// reported as STATUS_XOP_CANCELED. The handle's parameter index varies: 1 for
// ZYRASettingsRestoreCamera, 2 for the other two.
int32_t SessionOperations::OpenOutcome(OperationCall& call, Status status, Camera* camera, size_t handleParameter) {
    if (status != STATUS_NO_ERROR) return call.Fail(status, OperationCall::kStepCall);
    if (camera == nullptr) return call.Fail(STATUS_XOP_CANCELED, OperationCall::kStepNoCamera);
    int32_t answer = xop::kErrorNone;
    if (!CameraRegister(call, camera, handleParameter, &answer)) return answer;
    return call.Succeed();
}

// Returns true once the caller's variable holds the handle. Only on false is answer written, and
// the caller must then return it unchanged.
bool SessionOperations::CameraRegister(OperationCall& call, Camera* camera, size_t handleParameter,
                                       int32_t* answer) {
    // A camera nobody holds a handle to must not stay open: it would block
    // the next open of its family.
    HandleRegistry& registry = HandleRegistry::Instance();
    const int32_t handle = registry.AddCamera(camera);
    if (handle == 0) {
        camera->CameraClose();
        *answer = call.Fail(STATUS_XOP_INSUFFICIENT_MEMORY, OperationCall::kStepRegister);
        return false;
    }
    if (const int32_t error = call.StoreNumber(handleParameter, handle); error != xop::kErrorNone) {
        // The handle is released first, so it no longer resolves while the camera closes.
        registry.ReleaseCamera(handle);
        camera->CameraClose();
        *answer = error;
        return false;
    }
    return true;
}

}  // namespace zyra
