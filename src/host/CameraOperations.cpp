/*
 * Handlers for host operations that close, stop and end cameras or pass setting and status texts
 * between host and camera. The handlers given only the call look the camera up in HandleRegistry
 * themselves. Closing, aborting, stopping and ending answer 0 in every case, so a bad handle shows
 * up only in the trace. The setting handlers get a camera already translated and report refusals
 * through call.Fail with the step that failed; errors from reading or storing texts go back as
 * they are.
 */
#include "host/CameraOperations.h"

#include "camera/Camera.h"
#include "core/GuardedBuffer.h"
#include "core/HandleRegistry.h"
#include "host/OperationCall.h"
#include "platform/Text.h"

namespace zyra {

namespace {

// Counted in wchar_t elements, not bytes.
constexpr size_t kValueCapacity = 520;  // ZYRASettingGet's value
constexpr int kSettingGetUnwritten = 5000;  // what the value reads when the camera writes nothing

// The texts are filled by position in the calls below, so swapping two still compiles and only the
// trace would be wrong.
struct StopTraces {
    const char* done;
    const char* invalidHandle;
    const char* notRunning;
};

// Abort and stop do their work only on a running camera; anything else is
// already where the user wants it.
int32_t StopRunning(OperationCall& call, Status (Camera::*stop)(), const StopTraces& traces) {
    Camera* camera = HandleRegistry::Instance().TranslateCamera(call.Integer(0));
    // The null test has to come first, because the state check goes through the pointer.
    if (camera == nullptr) {
        call.Trace(traces.invalidHandle);
    } else if (camera->RequireRunning() != STATUS_NO_ERROR) {
        call.Trace(traces.notRunning);
    } else {
        (camera->*stop)();
        call.Trace(traces.done);
    }
    return xop::kErrorNone;
}

}  // namespace

int32_t CameraOperations::CameraClose(OperationCall& call) {
    HandleRegistry& registry = HandleRegistry::Instance();
    const int32_t handle = call.Integer(0);
    if (Camera* camera = registry.TranslateCamera(handle); camera != nullptr) {
        // Closing goes before the release, so the pointer obtained from the registry is not used
        // once its handle has been given up.
        camera->CameraClose();
        registry.ReleaseCamera(handle);
        call.Trace("ZYRACameraClose");
    } else {
        call.Trace("ZYRACameraClose (invalid handle)");
        registry.ReleaseCamera(handle);
    }
    return xop::kErrorNone;
}

int32_t CameraOperations::AcquisitionAbort(OperationCall& call) {
    return StopRunning(call, &Camera::AcquisitionAbort,
                       {"ZYRAAcquisitionAbort", "ZYRAAcquisitionAbort (invalid handle)",
                        "ZYRAAcquisitionAbort (already stopped)"});
}

int32_t CameraOperations::AcquisitionStop(OperationCall& call) {
    return StopRunning(call, &Camera::AcquisitionStop,
                       {"ZYRAAcquisitionStop", "ZYRAAcquisitionStop (invalid handle)",
                        "ZYRAAcquisitionStop (already stopped)"});
}

int32_t CameraOperations::AcquisitionEnd(OperationCall& call) {
    Camera* camera = HandleRegistry::Instance().TranslateCamera(call.Integer(0));
    if (camera == nullptr) {
        call.Trace("ZYRAAcquisitionEnd (invalid handle)");
        return xop::kErrorNone;
    }
    // A running acquisition is aborted first and the lock is tested only afterwards, so the test
    // sees the state the abort left behind.
    if (camera->RequireRunning() == STATUS_NO_ERROR) camera->AcquisitionAbort();
    if (camera->RequireLocked() == STATUS_NO_ERROR) {
        camera->AcquisitionEnd();
        call.Trace("ZYRAAcquisitionEnd");
    } else {
        call.Trace("ZYRAAcquisitionEnd (already ended)");
    }
    return xop::kErrorNone;
}

// The lookup is passed as a callable, so the handle is translated only if StoreStatusText runs it.
int32_t CameraOperations::GetStatusText(OperationCall& call) {
    // The text goes into the variable the status parameter names.
    const int32_t error =
        call.StoreStatusText(2, static_cast<Status>(call.Integer(1)), STATUS_XOP_INVALID_CAMERA_HANDLE,
                             [&call] { return HandleRegistry::Instance().TranslateCamera(call.Integer(0)); });
    if (error != xop::kErrorNone) return error;
    call.Trace("ZYRACameraGetStatusText");
    return xop::kErrorNone;
}

int32_t CameraOperations::SettingSet(OperationCall& call, Camera& camera) {
    wchar_t tag[OperationCall::kTextArgumentBytes + 1] = {};
    wchar_t value[OperationCall::kTextArgumentBytes + 1] = {};
    if (const int32_t error = call.TextArgument(1, tag); error != xop::kErrorNone) return error;
    if (const int32_t error = call.TextArgument(2, value); error != xop::kErrorNone) return error;
    if (tag[0] == 0 || value[0] == 0) return call.Fail(STATUS_XOP_INVALID_PARAMETER, OperationCall::kStepArgument);
    // Tested after the arguments, so an empty tag on a busy camera is reported as a bad parameter,
    // not as a busy camera.
    if (const Status status = camera.RequireIdle(); status != STATUS_NO_ERROR)
        return call.Fail(status, OperationCall::kStepCheck);
    if (const Status status = camera.SettingSet(tag, value); status != STATUS_NO_ERROR)
        return call.Fail(status, OperationCall::kStepCall);
    return call.Succeed();
}

int32_t CameraOperations::SettingGet(OperationCall& call, Camera& camera) {
    wchar_t tag[OperationCall::kTextArgumentBytes + 1] = {};
    if (const int32_t error = call.TextArgument(1, tag); error != xop::kErrorNone) return error;
    if (tag[0] == 0) return call.Fail(STATUS_XOP_INVALID_PARAMETER, OperationCall::kStepArgument);
    wchar_t value[kValueCapacity] = {};
    // A successful call that leaves the buffer alone thus stores the text 5000 instead of an empty
    // one.
    platform::FormatWide(value, kValueCapacity, L"%d", kSettingGetUnwritten);
    if (const Status status = camera.SettingGet(tag, value, kValueCapacity); status != STATUS_NO_ERROR)
        return call.Fail(status, OperationCall::kStepCall);
    if (const int32_t error = call.StoreText(2, value); error != xop::kErrorNone) return error;
    return call.Succeed();
}

int32_t CameraOperations::SettingsGet(OperationCall& call, Camera& camera) {
    wchar_t* document = nullptr;
    if (const Status status = camera.SettingsGet(&document); status != STATUS_NO_ERROR)
        return call.Fail(status, OperationCall::kStepCall);
    // The error is held back until the buffer is released, so a failed store does not leak it. A
    // null document is stored as an empty text.
    const int32_t error = call.StoreText(1, document != nullptr ? document : L"");
    if (document != nullptr) GuardedBuffer::Release(document);
    if (error != xop::kErrorNone) return error;
    return call.Succeed();
}

}  // namespace zyra
