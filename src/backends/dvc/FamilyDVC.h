/*
 * Gives the family's key and its library's registry value, file name and load failure text, and
 * declares the catalogue row.
 */
#pragma once
// The DVC family's catalogue row.
#include "camera/CameraFamily.h"
#include "drivers/DriverLibrary.h"

namespace zyra {

inline constexpr const wchar_t* kFamilyKeyDVC = L"DVCCompany";

inline constexpr DriverLibrary kLibraryDVC{"DVC_Driver_Path", "dvcAPI.dll", "dvcAPI.dll",
                                           L"Cannot load DVC driver (%s)!", false};

extern const CameraFamily kFamilyDVC;

}  // namespace zyra
