#include "backends/hamamatsu/FamilyHamamatsuDCAM.h"

#include "backends/hamamatsu/CameraHamamatsuDCAM.h"
#include "backends/hamamatsu/DriverHamamatsuDCAM.h"
#include "backends/hamamatsu/DriverHamamatsuDCAMDebug.h"
#include "backends/hamamatsu/HamamatsuSettings.h"
#include "backends/hamamatsu/TraceCallsHamamatsuDCAM.h"

namespace zyra {
namespace {

Driver* Plain(const ModuleResources* resources) { return new DriverHamamatsuDCAM(resources); }
Driver* Tracing(const ModuleResources* resources) { return new DriverHamamatsuDCAMDebug(resources); }

Camera* Create(const CameraCreation& c) {
    return new CameraHamamatsuDCAM(c.resources, static_cast<DriverHamamatsuDCAM*>(c.driver),
                                   c.request != nullptr ? c.request->identifier : nullptr);
}

constexpr DocumentElement kElements[] = {{nullptr, CameraNaming::CameraId}};

}  // namespace

extern const CameraFamily kFamilyHamamatsuDCAM = {
    .position = 7,
    .reportName = L"Hamamatsu",
    .key = kFamilyKeyHamamatsuDCAM,
    .vendor = 4,
    .matchesIndex = 7,
    .isFamily = &Driver::IsDriverHamamatsuDCAM,
    .createPlain = Plain,
    .createTracing = Tracing,
    .createThreaded = nullptr,
    .createCamera = Create,
    .elements = kElements,
    .elementCount = 1,
    .attributes = &kHamamatsuAttributes,
    .openStringRank = 5,
    .traceCalls = &kTraceCallsHamamatsuDCAM,
};

}  // namespace zyra
