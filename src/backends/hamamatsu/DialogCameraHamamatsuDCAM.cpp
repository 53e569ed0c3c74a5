#include "backends/hamamatsu/DialogCameraHamamatsuDCAM.h"

#include "backends/hamamatsu/CameraHamamatsuDCAM.h"

namespace zyra {

Status DialogCameraHamamatsuDCAM::Run(CameraHamamatsuDCAM&, int* canceled) {
    *canceled = 1;
    return STATUS_INVALID_OPERATION;
}

}  // namespace zyra
