#include "backends/pcocamera/FamilyCookePCOCamera.h"

#include "backends/pcocamera/CameraCookePCOCamera.h"
#include "backends/pcocamera/CookePCOCameraSettings.h"
#include "backends/pcocamera/DriverCookePCOCamera.h"
#include "backends/pcocamera/DriverCookePCOCameraDebug.h"
#include "backends/pcocamera/TraceCallsCookePCOCamera.h"

namespace zyra {
namespace {

Driver* Plain(const ModuleResources* resources) { return new DriverCookePCOCamera(resources); }
Driver* Tracing(const ModuleResources* resources) { return new DriverCookePCOCameraDebug(resources); }

Camera* Create(const CameraCreation& c) {
    return new CameraCookePCOCamera(c.resources, static_cast<DriverCookePCOCamera*>(c.driver),
                                    c.request != nullptr ? c.request->identifier : nullptr);
}

constexpr DocumentElement kElements[] = {{nullptr, CameraNaming::CameraId}};

}  // namespace

extern const CameraFamily kFamilyCookePCOCamera = {
    .position = 3,
    .reportName = L"PCO Dot Camera",
    .key = kFamilyKeyCookePCOCamera,
    .vendor = 9,
    .matchesIndex = 3,
    .isFamily = &Driver::IsDriverCookePCOCamera,
    .createPlain = Plain,
    .createTracing = Tracing,
    .createThreaded = nullptr,
    .createCamera = Create,
    .elements = kElements,
    .elementCount = 1,
    .attributes = &kCookePCOCameraAttributes,
    .openStringRank = 2,
    .traceCalls = &kTraceCallsCookePCOCamera,
};

}  // namespace zyra
