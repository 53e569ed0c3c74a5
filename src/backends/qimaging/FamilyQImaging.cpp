#include "backends/qimaging/FamilyQImaging.h"

#include "backends/qimaging/CameraQImaging.h"
#include "backends/qimaging/DriverQImaging.h"
#include "backends/qimaging/DriverQImagingDebug.h"
#include "backends/qimaging/QImagingSettings.h"
#include "backends/qimaging/TraceCallsQImaging.h"

namespace zyra {
namespace {

Driver* Plain(const ModuleResources* resources) { return new DriverQImaging(resources); }
Driver* Tracing(const ModuleResources* resources) { return new DriverQImagingDebug(resources); }

Camera* Create(const CameraCreation& c) {
    return new CameraQImaging(c.resources, static_cast<DriverQImaging*>(c.driver),
                              c.request != nullptr ? c.request->identifier : nullptr);
}

constexpr DocumentElement kElements[] = {{nullptr, CameraNaming::CameraId}};

}  // namespace

extern const CameraFamily kFamilyQImaging = {
    .position = 9,
    .reportName = L"QImaging",
    .key = kFamilyKeyQImaging,
    .vendor = 5,
    .matchesIndex = 12,
    .isFamily = &Driver::IsDriverQImaging,
    .createPlain = Plain,
    .createTracing = Tracing,
    .createThreaded = nullptr,
    .createCamera = Create,
    .elements = kElements,
    .elementCount = 1,
    .attributes = &kQImagingAttributes,
    .openStringRank = 9,
    .traceCalls = &kTraceCallsQImaging,
};

}  // namespace zyra
