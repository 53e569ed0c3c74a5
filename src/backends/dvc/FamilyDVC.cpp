#include "backends/dvc/FamilyDVC.h"

#include "backends/dvc/CameraDVC.h"
#include "backends/dvc/DVCSettings.h"
#include "backends/dvc/DriverDVC.h"
#include "backends/dvc/DriverDVCDebug.h"
#include "backends/dvc/TraceCallsDVC.h"

namespace zyra {
namespace {

Driver* Plain(const ModuleResources* resources) { return new DriverDVC(resources); }
Driver* Tracing(const ModuleResources* resources) { return new DriverDVCDebug(resources); }

Camera* Create(const CameraCreation& c) {
    return new CameraDVC(c.resources, static_cast<DriverDVC*>(c.driver),
                         c.request != nullptr ? c.request->identifier : nullptr);
}

constexpr DocumentElement kElements[] = {{nullptr, CameraNaming::CameraId}};

}  // namespace

extern const CameraFamily kFamilyDVC = {
    .position = 6,
    .reportName = L"DVC Company",
    .key = kFamilyKeyDVC,
    .vendor = 3,
    .matchesIndex = 5,
    .isFamily = &Driver::IsDriverDVC,
    .createPlain = Plain,
    .createTracing = Tracing,
    .createThreaded = nullptr,
    .createCamera = Create,
    .elements = kElements,
    .elementCount = 1,
    .attributes = &kDVCAttributes,
    .openStringRank = 4,
    .traceCalls = &kTraceCallsDVC,
};

}  // namespace zyra
