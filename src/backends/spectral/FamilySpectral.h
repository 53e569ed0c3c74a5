#pragma once
// The Spectral Instruments family's catalogue row and library record.
#include "camera/CameraFamily.h"
#include "drivers/DriverLibrary.h"

namespace zyra {

inline constexpr const wchar_t* kFamilyKeySpectralPDCI = L"SpectralInstrumentsPDCI";

inline constexpr DriverLibrary kLibrarySpectralPDCI{"SI_Driver_Path", "SpecInst.dll", "SpecInst_64.dll",
                                                    L"Cannot load Spectral Instruments driver (%s)!", true};

extern const CameraFamily kFamilySpectralPDCI;

}  // namespace zyra
