#pragma once
// The session operations that open or close objects or move texts; the
// others are mechanical rows of the operation table.
#include <cstddef>
#include <cstdint>

#include "core/Status.h"

namespace zyra {

class Camera;
class OperationCall;
class Session;

class SessionOperations {
public:
    static int32_t Open(OperationCall& call);
    static int32_t Close(OperationCall& call);
    static int32_t GetStatusText(OperationCall& call);
    static int32_t CameraOpen(OperationCall& call, Session& session);
    static int32_t SettingsOpenCamera(OperationCall& call, Session& session);
    static int32_t SettingsRestoreCamera(OperationCall& call, Session& session);
    static int32_t DialogCameraSelector(OperationCall& call, Session& session);

private:
    // What every open path does with the session's answer: a refusal becomes
    // the status, an open without a camera 1006, a camera gets its handle.
    static int32_t OpenOutcome(OperationCall& call, Status status, Camera* camera, size_t handleParameter);
    // Registers camera and stores its handle; false with *answer when that
    // ended the call (the camera is then closed again).
    static bool CameraRegister(OperationCall& call, Camera* camera, size_t handleParameter, int32_t* answer);
};

}  // namespace zyra
