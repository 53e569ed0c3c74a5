/*
 * Ties the demonstration driver and camera into the catalogue: the row names the factories that
 * build them and the values by which the family is matched.
 */
#include "backends/morvane/FamilyMorvaneDemo.h"

#include "backends/morvane/CameraMorvaneDemo.h"
#include "backends/morvane/DriverMorvaneDemo.h"

namespace zyra {
namespace {

Driver* Plain(const ModuleResources* resources) { return new DriverMorvaneDemo(resources); }

// The cast is unchecked, so the request must carry a driver of this family, such as one made by
// Plain. The camera keeps its own copy of the identifier.
Camera* Create(const CameraCreation& c) {
    return new CameraMorvaneDemo(c.resources, static_cast<DriverMorvaneDemo*>(c.driver), c.request->identifier);
}

constexpr DocumentElement kElements[] = {{nullptr, CameraNaming::AnyAttribute}};

}  // namespace

extern const CameraFamily kFamilyMorvaneDemo = {
    .position = 13,
    .reportName = L"Morvane Corporation",
    .key = kFamilyKeyMorvaneDemo,
    .vendor = 1,
    .matchesIndex = 0,
    .isFamily = &Driver::IsDriverMorvaneDemo,
    .createPlain = Plain,
    .createTracing = nullptr,
    .createThreaded = nullptr,
    .createCamera = Create,
    .elements = kElements,
    .elementCount = 1,
    // The demonstration camera has no settings to restore.
    .acquisitionAccepted = true,
    .openStringRank = 6,
};

}  // namespace zyra
