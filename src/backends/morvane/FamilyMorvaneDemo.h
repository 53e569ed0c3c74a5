#pragma once
// The demonstration family's catalogue row.
#include "camera/CameraFamily.h"

namespace zyra {

// The camera's name, its settings element and the prefix the camera selector matches.
inline constexpr const wchar_t* kFamilyKeyMorvaneDemo = L"MorvaneCorporationDemonstration";

extern const CameraFamily kFamilyMorvaneDemo;

}  // namespace zyra
