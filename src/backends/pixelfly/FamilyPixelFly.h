/*
 * Declares the family's key text, the data for finding and loading its library, and the catalogue
 * row defined in the source file beside it.
 */
#pragma once
// The PCO PixelFly family's catalogue row.
#include "camera/CameraFamily.h"
#include "drivers/DriverLibrary.h"

namespace zyra {

inline constexpr const wchar_t* kFamilyKeyCookePCOPixelFly = L"CookePCOPixelFly";

inline constexpr DriverLibrary kLibraryCookePCOPixelFly{"CookePCO_PixelFly_Driver_Path", "PCCAM.dll", "PCCAM.dll",
                                                        L"Cannot load Cooke/PCO PixelFly driver (%s)!", true};

extern const CameraFamily kFamilyCookePCOPixelFly;

}  // namespace zyra
