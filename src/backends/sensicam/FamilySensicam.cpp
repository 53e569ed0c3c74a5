#include "backends/sensicam/FamilySensicam.h"

#include "backends/sensicam/CameraCookePCOSensicam.h"
#include "backends/sensicam/DriverCookePCOSensicam.h"
#include "backends/sensicam/DriverCookePCOSensicamDebug.h"
#include "backends/sensicam/SensicamSettings.h"
#include "backends/sensicam/TraceCallsSensicam.h"

namespace zyra {
namespace {

Driver* Plain(const ModuleResources* resources) { return new DriverCookePCOSensicam(resources); }
Driver* Tracing(const ModuleResources* resources) { return new DriverCookePCOSensicamDebug(resources); }

Camera* Create(const CameraCreation& c) {
    return new CameraCookePCOSensicam(c.resources, static_cast<DriverCookePCOSensicam*>(c.driver),
                                      c.request != nullptr ? c.request->identifier : nullptr);
}

constexpr DocumentElement kElements[] = {{nullptr, CameraNaming::CameraId}};

}  // namespace

extern const CameraFamily kFamilyCookePCOSensicam = {
    .position = 2,
    .reportName = L"PCO Sensicam",
    .key = kFamilyKeyCookePCOSensicam,
    .vendor = 2,
    .matchesIndex = 2,
    .isFamily = &Driver::IsDriverCookePCOSensicam,
    .createPlain = Plain,
    .createTracing = Tracing,
    .createThreaded = nullptr,
    .createCamera = Create,
    .elements = kElements,
    .elementCount = 1,
    .attributes = &kSensicamAttributes,
    .openStringRank = 1,
    .traceCalls = &kTraceCallsSensicam,
};

}  // namespace zyra
