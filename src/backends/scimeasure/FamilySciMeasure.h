#pragma once
// The SciMeasure family's catalogue row; its cameras run on the EDT grabber
// and load the grabber's library.
#include "camera/CameraFamily.h"
#include "drivers/DriverLibrary.h"

namespace zyra {

inline constexpr const wchar_t* kFamilyKeySciMeasure = L"SciMeasure/RedShirtImaging";

// The EDT text is "%s (%s)!" with "Cannot load EDT driver" and the path; the same text results.
inline constexpr DriverLibrary kLibraryEDTPCIDV{"EDT_PDV_Driver_Path", "pdvlib.dll", "pdvlib.dll",
                                                L"Cannot load EDT driver (%s)!", false};

extern const CameraFamily kFamilySciMeasure;

}  // namespace zyra
