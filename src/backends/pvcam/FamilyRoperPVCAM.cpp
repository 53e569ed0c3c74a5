#include "backends/pvcam/FamilyRoperPVCAM.h"

#include "backends/pvcam/CameraRoperPVCAM.h"
#include "backends/pvcam/DriverRoperPVCAM.h"
#include "backends/pvcam/DriverRoperPVCAMDebug.h"
#include "backends/pvcam/PvcamSettings.h"
#include "backends/pvcam/TraceCallsRoperPVCAM.h"

namespace zyra {
namespace {

Driver* Plain(const ModuleResources* resources) { return new DriverRoperPVCAM(resources); }
Driver* Tracing(const ModuleResources* resources) { return new DriverRoperPVCAMDebug(resources); }

Camera* Create(const CameraCreation& c) {
    return new CameraRoperPVCAM(c.resources, static_cast<DriverRoperPVCAM*>(c.driver),
                                c.request != nullptr ? c.request->identifier : nullptr);
}

// The older Roper library's element is still recognised, and refused.
constexpr DocumentElement kElements[] = {{nullptr, CameraNaming::CameraId},
                                         {L"RoperScientificIncEasyDll", CameraNaming::Obsolete}};

}  // namespace

extern const CameraFamily kFamilyRoperPVCAM = {
    .position = 10,
    .reportName = L"Photometrics",
    .key = kFamilyKeyRoperPVCAM,
    .vendor = 6,
    .matchesIndex = 9,
    .isFamily = &Driver::IsDriverRoperPVCAM,
    .createPlain = Plain,
    .createTracing = Tracing,
    .createThreaded = nullptr,
    .createCamera = Create,
    .elements = kElements,
    .elementCount = 2,
    .attributes = &kRoperPVCAMAttributes,
    .openStringRank = 0,
    .traceCalls = &kTraceCallsRoperPVCAM,
};

}  // namespace zyra
