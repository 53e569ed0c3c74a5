#pragma once
// The fourteen camera families in catalogue order. Each family's folder
// defines its own row; the build lists the rows here, in position order.
#include "camera/CameraFamily.h"

namespace zyra {

inline constexpr int kCameraFamilyCount = 14;

// The row at position (0 to 13), none outside.
const CameraFamily* CameraFamilyAt(int position);

}  // namespace zyra
