#include "backends/scimeasure/FamilySciMeasure.h"

#include "backends/scimeasure/CameraSciMeasureLittleJoe.h"
#include "backends/scimeasure/DriverSciMeasure.h"
#include "backends/scimeasure/SciMeasureSettings.h"
#include "backends/scimeasure/TraceCallsEDTPCIDV.h"

namespace zyra {
namespace {

Driver* Plain(const ModuleResources* resources) { return new DriverSciMeasure(resources); }
Driver* Tracing(const ModuleResources* resources) { return new DriverSciMeasureDebug(resources); }

Camera* Create(const CameraCreation& c) {
    return new CameraSciMeasureLittleJoe(c.resources, static_cast<DriverSciMeasure*>(c.driver),
                                         c.request != nullptr ? c.request->identifier : nullptr);
}

constexpr DocumentElement kElements[] = {{L"SciMeasure_RedShirtImaging", CameraNaming::CameraId}};

}  // namespace

extern const CameraFamily kFamilySciMeasure = {
    .position = 11,
    .reportName = L"SciMeasure",
    .key = kFamilyKeySciMeasure,
    .vendor = 7,
    .matchesIndex = 10,
    .isFamily = &Driver::IsDriverSciMeasure,
    .createPlain = Plain,
    .createTracing = Tracing,
    .createThreaded = nullptr,
    .createCamera = Create,
    .elements = kElements,
    .elementCount = 1,
    .attributes = &kSciMeasureAttributes,
    .openStringRank = 8,
    .traceCalls = &kTraceCallsEDTPCIDV,
};

}  // namespace zyra
