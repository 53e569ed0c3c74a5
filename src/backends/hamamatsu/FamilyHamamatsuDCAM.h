#pragma once
// The Hamamatsu DCAM family's catalogue row.
#include "camera/CameraFamily.h"
#include "drivers/DriverLibrary.h"

namespace zyra {

inline constexpr const wchar_t* kFamilyKeyHamamatsuDCAM = L"HamamatsuDCAM";

inline constexpr DriverLibrary kLibraryHamamatsuDCAM{"Hamamatsu_Driver_Path", "dcamapi.dll", "dcamapi.dll",
                                                     L"Cannot load Hamamatsu DCAM driver (%s)!", false};

extern const CameraFamily kFamilyHamamatsuDCAM;

}  // namespace zyra
