#pragma once
// The Andor family's catalogue row.
#include "camera/CameraFamily.h"

namespace zyra {

inline constexpr const wchar_t* kFamilyKeyAndor = L"AndorTechnology";

extern const CameraFamily kFamilyAndor;

}  // namespace zyra
