#pragma once
// The PVCAM family's catalogue row and its two libraries.
#include "camera/CameraFamily.h"
#include "drivers/DriverLibrary.h"

namespace zyra {

inline constexpr const wchar_t* kFamilyKeyRoperPVCAM = L"RoperScientificIncPVCAM";

inline constexpr DriverLibrary kLibraryRoperPVCAM{"Roper_Driver_Path", "Pvcam32.dll", "Pvcam32.dll",
                                                  L"Cannot load Photometrics PVCAM driver (%s)!", false};
// PVCAM's optional script library, from the same folder.
inline constexpr const char* kLibraryRoperPVCAMScript = "pv_icl32.dll";

extern const CameraFamily kFamilyRoperPVCAM;

}  // namespace zyra
