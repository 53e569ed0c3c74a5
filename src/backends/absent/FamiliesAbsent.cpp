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

constexpr DriverLibrary kLibrarySpectralPDCI{"SI_Driver_Path", "SpecInst.dll", "SpecInst_64.dll",
                                                    L"Cannot load Spectral Instruments driver (%s)!", true};

// The wrappers that open the driver key with explicit rights.
constexpr uint32_t kExplicitRights = platform::kKeyQueryValue;

template <const DriverLibrary& library, uint32_t access = Driver::kDriverKeyLegacy>
Driver* WithLibrary(const ModuleResources* resources) {
    return new DriverFamilyAbsent(resources, &library, access, nullptr);
}

constexpr DocumentElement kByCameraId[] = {{nullptr, CameraNaming::CameraId}};
constexpr DocumentElement kJenoptik[] = {{L"Jenoptik", CameraNaming::Refused}};
constexpr DocumentElement kSpectral[] = {{nullptr, CameraNaming::ControllerFiles},
                                         {L"SpectralInstrumentsPDCIG4", CameraNaming::BaudRate}};

constexpr ControllerDefaults kSpectralDefaults = {L"c:\\program files\\SI Image\\2239a.bin",
                                                L"c:\\program files\\SI Image\\600-206.set",
                                                L"c:\\program files\\SI Image\\SI850.str", 19200};

// The trace sources the families' wrappers will number their records with:
// the capture tool names them already.
constexpr TraceCallTable kTraceSpectralPDCI{4, "SpectralPDCI", {}};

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
extern const CameraFamily kFamilyJenoptik = Row(8, L"Jenoptik", nullptr, -1, -1, nullptr, nullptr, kJenoptik, 1, -1);
extern const CameraFamily kFamilySpectralPDCI = [] {
    CameraFamily row = Row(12, L"Spectral Instruments", L"SpectralInstrumentsPDCI", 8, 11,
                           &Driver::IsDriverSpectralPDCI, WithLibrary<kLibrarySpectralPDCI, kExplicitRights>,
                           kSpectral, 2, 10, &kTraceSpectralPDCI);
    row.openStringRule = OpenStringRule::ControllerFiles;
    row.controllerDefaults = &kSpectralDefaults;
    return row;
}();

}  // namespace zyra
