#pragma once
// The Hamamatsu settings dialog, template 525: set point, cooling, offset,
// scan speed, light mode, synchronous readout, trigger polarity and shutter,
// checked against the camera's limits and applied through its setters on OK.
#include "core/Status.h"

namespace zyra {

class CameraHamamatsuDCAM;

class DialogCameraHamamatsuDCAM {
public:
    // Modal; canceled: 0 after OK, 1 otherwise. OK answers the shutter's status.
    static Status Run(CameraHamamatsuDCAM& camera, int* canceled);
};

}  // namespace zyra
