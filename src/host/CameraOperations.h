#pragma once
// The camera operations that close, stop or end, treat a bad handle their
// own way, or move texts; the others are mechanical rows of the table.
#include <cstdint>

namespace zyra {

class Camera;
class OperationCall;

class CameraOperations {
public:
    // No status parameter: these always answer 0 and only trace.
    static int32_t CameraClose(OperationCall& call);
    static int32_t AcquisitionAbort(OperationCall& call);
    static int32_t AcquisitionStop(OperationCall& call);
    static int32_t AcquisitionEnd(OperationCall& call);
    static int32_t GetStatusText(OperationCall& call);

    // The handle has translated (and for the last two the camera is idle).
    static int32_t SettingSet(OperationCall& call, Camera& camera);
    static int32_t SettingGet(OperationCall& call, Camera& camera);
    static int32_t SettingsGet(OperationCall& call, Camera& camera);
};

}  // namespace zyra
