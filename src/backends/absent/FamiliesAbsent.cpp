// The catalogue rows of the families whose back-end this build does not
// contain. Their wrappers find the library path the real wrapper would load
// and fail with the family's load-failure text, so the catalogue, the report
// and the settings document treat them as a user without the driver sees
// them. A family's folder replaces its row here when its back-end arrives.
#include "backends/absent/DriverFamilyAbsent.h"
#include "camera/CameraFamily.h"
#include "drivers/TraceCalls.h"
#include "platform/Registry.h"

namespace zyra {
namespace {

constexpr DriverLibrary kLibraryRoperPVCAM{"Roper_Driver_Path", "Pvcam32.dll", "Pvcam32.dll",
                                                  L"Cannot load Photometrics PVCAM driver (%s)!", false};
// PVCAM's optional script library, from the same folder.
constexpr DriverLibrary kLibraryRoperPVCAMScript{"Roper_Driver_Path", "pv_icl32.dll", "pv_icl32.dll", nullptr,
                                                        false};
constexpr DriverLibrary kLibraryQImaging{"QImaging_Driver_Path", "QCamDriver.dll", "QCamDriver.dll",
                                                L"Cannot load QImaging driver (%s)!", true};
constexpr DriverLibrary kLibraryDVC{"DVC_Driver_Path", "dvcAPI.dll", "dvcAPI.dll",
                                           L"Cannot load DVC driver (%s)!", false};
constexpr DriverLibrary kLibraryHamamatsuDCAM{"Hamamatsu_Driver_Path", "dcamapi.dll", "dcamapi.dll",
                                                     L"Cannot load Hamamatsu DCAM driver (%s)!", false};
// The EDT text is "%s (%s)!" with "Cannot load EDT driver" and the path; the same text results.
constexpr DriverLibrary kLibraryEDTPCIDV{"EDT_PDV_Driver_Path", "pdvlib.dll", "pdvlib.dll",
                                                L"Cannot load EDT driver (%s)!", false};
constexpr DriverLibrary kLibrarySpectralPDCI{"SI_Driver_Path", "SpecInst.dll", "SpecInst_64.dll",
                                                    L"Cannot load Spectral Instruments driver (%s)!", true};
constexpr DriverLibrary kLibraryCookePCOSensicam{"CookePCO_Sensicam_Driver_Path", "senntcam.dll",
                                                        "senntcam.dll", L"Cannot load PCO Sensicam driver (%s)!",
                                                        false};
constexpr DriverLibrary kLibraryCookePCOCamera{"CookePCO_Camera_Driver_Path", "SC2_Cam.dll", "SC2_Cam.dll",
                                                      L"Cannot load PCO Sensicam driver (%s)!", false};
constexpr DriverLibrary kLibraryCookePCOPixelFly{"CookePCO_PixelFly_Driver_Path", "PCCAM.dll", "PCCAM.dll",
                                                        L"Cannot load Cooke/PCO PixelFly driver (%s)!", true};

// The wrappers that open the driver key with explicit rights.
constexpr uint32_t kExplicitRights = platform::kKeyQueryValue;

template <const DriverLibrary& library, uint32_t access = Driver::kDriverKeyLegacy>
Driver* WithLibrary(const ModuleResources* resources) {
    return new DriverFamilyAbsent(resources, &library, access, nullptr);
}

constexpr DocumentElement kByCameraId[] = {{nullptr, CameraNaming::CameraId}};
constexpr DocumentElement kJenoptik[] = {{L"Jenoptik", CameraNaming::Refused}};
// The older Roper library's element is still recognised, and refused.
constexpr DocumentElement kPhotometrics[] = {{nullptr, CameraNaming::CameraId},
                                             {L"RoperScientificIncEasyDll", CameraNaming::Obsolete}};
constexpr DocumentElement kSciMeasure[] = {{L"SciMeasure_RedShirtImaging", CameraNaming::CameraId}};
constexpr DocumentElement kSpectral[] = {{nullptr, CameraNaming::ControllerFiles},
                                         {L"SpectralInstrumentsPDCIG4", CameraNaming::BaudRate}};

constexpr ControllerDefaults kSpectralDefaults = {L"c:\\program files\\SI Image\\2239a.bin",
                                                L"c:\\program files\\SI Image\\600-206.set",
                                                L"c:\\program files\\SI Image\\SI850.str", 19200};

// The trace sources the families' wrappers will number their records with:
// the capture tool names them already.
constexpr TraceCallTable kTraceCookePCOSensicam{3, "CookePCOSensicam", {}};
constexpr TraceCallTable kTraceSpectralPDCI{4, "SpectralPDCI", {}};
constexpr TraceCallTable kTraceRoperPVCAM{5, "RoperPVCAM", {}};
constexpr TraceCallTable kTraceDVC{6, "DVC", {}};
constexpr TraceCallTable kTraceEDTPCIDV{7, "EDTPCIDV", {}};
constexpr TraceCallTable kTraceHamamatsuDCAM{8, "HamamatsuDCAM", {}};
constexpr TraceCallTable kTraceCookePCOCamera{9, "CookePCOCamera", {}};
constexpr TraceCallTable kTraceQImaging{11, "QImaging", {}};
constexpr TraceCallTable kTraceCookePCOPixelFly{12, "CookePCOPixelFly", {}};

constexpr CameraFamily Row(int position, const wchar_t* reportName, const wchar_t* key, int vendor, int matchesIndex,
                           bool (Driver::*isFamily)() const, Driver* (*createPlain)(const ModuleResources*),
                           const DocumentElement* elements, size_t elementCount, int openStringRank,
                           const TraceCallTable* traceCalls = nullptr) {
    CameraFamily row{position, reportName, key, vendor, matchesIndex, isFamily, createPlain, nullptr, nullptr, nullptr};
    row.elements = elements;
    row.elementCount = elementCount;
    row.openStringRank = openStringRank;
    row.traceCalls = traceCalls;
    return row;
}

}  // namespace

extern const CameraFamily kFamilyAVT = Row(1, L"AVT", nullptr, -1, -1, nullptr, nullptr, nullptr, 0, -1);
extern const CameraFamily kFamilyCookePCOSensicam =
    Row(2, L"PCO Sensicam", L"CookePCOSensicam", 2, 2, &Driver::IsDriverCookePCOSensicam,
        WithLibrary<kLibraryCookePCOSensicam>, kByCameraId, 1, 1, &kTraceCookePCOSensicam);
extern const CameraFamily kFamilyCookePCOCamera =
    Row(3, L"PCO Dot Camera", L"CookePCOCamera", 9, 3, &Driver::IsDriverCookePCOCamera,
        WithLibrary<kLibraryCookePCOCamera>, kByCameraId, 1, 2, &kTraceCookePCOCamera);
extern const CameraFamily kFamilyCookePCOPixelFly =
    Row(4, L"PCO PixelFly Camera", L"CookePCOPixelFly", 11, 13, &Driver::IsDriverCookePCOPixelFly,
        WithLibrary<kLibraryCookePCOPixelFly>, kByCameraId, 1, 3, &kTraceCookePCOPixelFly);
extern const CameraFamily kFamilyDVC = Row(6, L"DVC Company", L"DVCCompany", 3, 5, &Driver::IsDriverDVC,
                                           WithLibrary<kLibraryDVC>, kByCameraId, 1, 4, &kTraceDVC);
extern const CameraFamily kFamilyHamamatsuDCAM =
    Row(7, L"Hamamatsu", L"HamamatsuDCAM", 4, 7, &Driver::IsDriverHamamatsuDCAM,
        WithLibrary<kLibraryHamamatsuDCAM>, kByCameraId, 1, 5, &kTraceHamamatsuDCAM);
extern const CameraFamily kFamilyJenoptik = Row(8, L"Jenoptik", nullptr, -1, -1, nullptr, nullptr, kJenoptik, 1, -1);
extern const CameraFamily kFamilyQImaging = Row(9, L"QImaging", L"QImagingQCam", 5, 12, &Driver::IsDriverQImaging,
                                                WithLibrary<kLibraryQImaging>, kByCameraId, 1, 9, &kTraceQImaging);
extern const CameraFamily kFamilyRoperPVCAM =
    Row(10, L"Photometrics", L"RoperScientificIncPVCAM", 6, 9, &Driver::IsDriverRoperPVCAM,
        WithLibrary<kLibraryRoperPVCAM>, kPhotometrics, 2, 0, &kTraceRoperPVCAM);
// The Little Joe runs on the EDT grabber and loads its library.
extern const CameraFamily kFamilySciMeasure =
    Row(11, L"SciMeasure", L"SciMeasure/RedShirtImaging", 7, 10, &Driver::IsDriverSciMeasure,
        WithLibrary<kLibraryEDTPCIDV>, kSciMeasure, 1, 8, &kTraceEDTPCIDV);
extern const CameraFamily kFamilySpectralPDCI = [] {
    CameraFamily row = Row(12, L"Spectral Instruments", L"SpectralInstrumentsPDCI", 8, 11,
                           &Driver::IsDriverSpectralPDCI, WithLibrary<kLibrarySpectralPDCI, kExplicitRights>,
                           kSpectral, 2, 10, &kTraceSpectralPDCI);
    row.openStringRule = OpenStringRule::ControllerFiles;
    row.controllerDefaults = &kSpectralDefaults;
    return row;
}();

}  // namespace zyra
