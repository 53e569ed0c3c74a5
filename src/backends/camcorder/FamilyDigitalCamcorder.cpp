#include "backends/camcorder/FamilyDigitalCamcorder.h"

#include "backends/camcorder/DriverDigitalCamcorder.h"

namespace zyra {
namespace {

Driver* Plain(const ModuleResources* resources) { return new DriverDigitalCamcorder(resources); }

constexpr DocumentElement kElements[] = {{L"DigitalCamcorder", CameraNaming::Listed}};

}  // namespace

// No key and no camera factory: the open string has no camcorder key, so its
// cameras can be listed and named but not opened.
extern const CameraFamily kFamilyDigitalCamcorder = {
    .position = 5,
    .reportName = L"Digital camcorder",
    .key = nullptr,
    .vendor = -1,
    .matchesIndex = -1,
    .isFamily = &Driver::IsDriverDigitalCamcorder,
    .createPlain = Plain,
    .createTracing = nullptr,
    .createThreaded = nullptr,
    .createCamera = nullptr,
    .elements = kElements,
    .elementCount = 1,
    .openStringRank = -1,
};

}  // namespace zyra
