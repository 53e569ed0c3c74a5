/*
 * Declares the family's key, which also starts its camera names, and the library description that
 * the driver's Open uses to find and load the DLL.
 */
#pragma once
// The PCO SC2 camera family's catalogue row.
#include "camera/CameraFamily.h"
#include "drivers/DriverLibrary.h"

namespace zyra {

inline constexpr const wchar_t* kFamilyKeyCookePCOCamera = L"CookePCOCamera";

inline constexpr DriverLibrary kLibraryCookePCOCamera{"CookePCO_Camera_Driver_Path", "SC2_Cam.dll", "SC2_Cam.dll",
                                                      L"Cannot load PCO Sensicam driver (%s)!", false};

extern const CameraFamily kFamilyCookePCOCamera;

}  // namespace zyra
