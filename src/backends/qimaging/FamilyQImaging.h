#pragma once
// The QImaging family's catalogue row.
#include "camera/CameraFamily.h"
#include "drivers/DriverLibrary.h"

namespace zyra {

inline constexpr const wchar_t* kFamilyKeyQImaging = L"QImagingQCam";

inline constexpr DriverLibrary kLibraryQImaging{"QImaging_Driver_Path", "QCamDriver.dll", "QCamDriver.dll",
                                                L"Cannot load QImaging driver (%s)!", true};

extern const CameraFamily kFamilyQImaging;

}  // namespace zyra
