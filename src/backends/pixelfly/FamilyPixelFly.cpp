#include "backends/pixelfly/FamilyPixelFly.h"

#include "backends/pixelfly/CameraCookePCOPixelFly.h"
#include "backends/pixelfly/DriverCookePCOPixelFly.h"
#include "backends/pixelfly/DriverCookePCOPixelFlyDebug.h"
#include "backends/pixelfly/PixelFlySettings.h"
#include "backends/pixelfly/TraceCallsPixelFly.h"

namespace zyra {
namespace {

Driver* Plain(const ModuleResources* resources) { return new DriverCookePCOPixelFly(resources); }
Driver* Tracing(const ModuleResources* resources) { return new DriverCookePCOPixelFlyDebug(resources); }

Camera* Create(const CameraCreation& c) {
    return new CameraCookePCOPixelFly(c.resources, static_cast<DriverCookePCOPixelFly*>(c.driver),
                                      c.request != nullptr ? c.request->identifier : nullptr);
}

constexpr DocumentElement kElements[] = {{nullptr, CameraNaming::CameraId}};

}  // namespace

extern const CameraFamily kFamilyCookePCOPixelFly = {
    .position = 4,
    .reportName = L"PCO PixelFly Camera",
    .key = kFamilyKeyCookePCOPixelFly,
    .vendor = 11,
    .matchesIndex = 13,
    .isFamily = &Driver::IsDriverCookePCOPixelFly,
    .createPlain = Plain,
    .createTracing = Tracing,
    .createThreaded = nullptr,
    .createCamera = Create,
    .elements = kElements,
    .elementCount = 1,
    .attributes = &kPixelFlyAttributes,
    .openStringRank = 3,
    .traceCalls = &kTraceCallsPixelFly,
};

}  // namespace zyra
