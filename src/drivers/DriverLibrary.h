#pragma once
// Where each camera family's vendor library is recorded and what it is called.
// The 64-bit names belong to a Windows 64-bit build; the POSIX build loads the
// 32-bit names, which the simulated vendor libraries carry.
namespace zyra {

struct DriverLibrary {
    const char* value;         // string value of the driver key naming the folder; none: no registry value
    const char* file;          // library file
    const char* file64;        // library file of a 64-bit Windows build
    const wchar_t* loadFailed; // status text when loading fails; %s: the path
    bool migrationFirst;       // Open starts with the path-value migration
};

inline constexpr DriverLibrary kLibraryAndor{"Andor_Driver_Path", "Atmcd32d.dll", "Atmcd64d.dll",
                                             L"Cannot load Andor driver (%s)!", true};
inline constexpr DriverLibrary kLibraryRoperPVCAM{"Roper_Driver_Path", "Pvcam32.dll", "Pvcam32.dll",
                                                  L"Cannot load Photometrics PVCAM driver (%s)!", false};
// PVCAM's optional script library, from the same folder.
inline constexpr DriverLibrary kLibraryRoperPVCAMScript{"Roper_Driver_Path", "pv_icl32.dll", "pv_icl32.dll", nullptr,
                                                        false};
inline constexpr DriverLibrary kLibraryQImaging{"QImaging_Driver_Path", "QCamDriver.dll", "QCamDriver.dll",
                                                L"Cannot load QImaging driver (%s)!", true};
inline constexpr DriverLibrary kLibraryDVC{"DVC_Driver_Path", "dvcAPI.dll", "dvcAPI.dll",
                                           L"Cannot load DVC driver (%s)!", false};
inline constexpr DriverLibrary kLibraryHamamatsuDCAM{"Hamamatsu_Driver_Path", "dcamapi.dll", "dcamapi.dll",
                                                     L"Cannot load Hamamatsu DCAM driver (%s)!", false};
// The EDT text is "%s (%s)!" with "Cannot load EDT driver" and the path; the same text results.
inline constexpr DriverLibrary kLibraryEDTPCIDV{"EDT_PDV_Driver_Path", "pdvlib.dll", "pdvlib.dll",
                                                L"Cannot load EDT driver (%s)!", false};
inline constexpr DriverLibrary kLibrarySpectralPDCI{"SI_Driver_Path", "SpecInst.dll", "SpecInst_64.dll",
                                                    L"Cannot load Spectral Instruments driver (%s)!", true};
inline constexpr DriverLibrary kLibraryCookePCOSensicam{"CookePCO_Sensicam_Driver_Path", "senntcam.dll",
                                                        "senntcam.dll", L"Cannot load PCO Sensicam driver (%s)!",
                                                        false};
inline constexpr DriverLibrary kLibraryCookePCOCamera{"CookePCO_Camera_Driver_Path", "SC2_Cam.dll", "SC2_Cam.dll",
                                                      L"Cannot load PCO Sensicam driver (%s)!", false};
inline constexpr DriverLibrary kLibraryCookePCOPixelFly{"CookePCO_PixelFly_Driver_Path", "PCCAM.dll", "PCCAM.dll",
                                                        L"Cannot load Cooke/PCO PixelFly driver (%s)!", true};

}  // namespace zyra
