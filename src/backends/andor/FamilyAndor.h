/*
 * Declares the Andor catalogue row together with the family key and the registry value and library
 * file names used to load the SDK.
 */
#pragma once
// The Andor family's catalogue row.
#include "camera/CameraFamily.h"
#include "drivers/DriverLibrary.h"

namespace zyra {

inline constexpr const wchar_t* kFamilyKeyAndor = L"AndorTechnology";

inline constexpr DriverLibrary kLibraryAndor{"Andor_Driver_Path", "Atmcd32d.dll", "Atmcd64d.dll",
                                             L"Cannot load Andor driver (%s)!", true};

extern const CameraFamily kFamilyAndor;

}  // namespace zyra
