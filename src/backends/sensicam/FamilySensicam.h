/*
 * Gives the rest of the program the Sensicam family's key, the data for loading its library and
 * the declaration of its catalogue row.
 */
#pragma once
// The PCO Sensicam family's catalogue row.
#include "camera/CameraFamily.h"
#include "drivers/DriverLibrary.h"

namespace zyra {

inline constexpr const wchar_t* kFamilyKeyCookePCOSensicam = L"CookePCOSensicam";

inline constexpr DriverLibrary kLibraryCookePCOSensicam{"CookePCO_Sensicam_Driver_Path", "senntcam.dll",
                                                        "senntcam.dll", L"Cannot load PCO Sensicam driver (%s)!",
                                                        false};

extern const CameraFamily kFamilyCookePCOSensicam;

}  // namespace zyra
