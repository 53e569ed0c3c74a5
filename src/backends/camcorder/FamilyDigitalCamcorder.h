#pragma once
// The digital camcorder family's catalogue row: listed, never opened.
#include "camera/CameraFamily.h"

namespace zyra {

extern const CameraFamily kFamilyDigitalCamcorder;

}  // namespace zyra
