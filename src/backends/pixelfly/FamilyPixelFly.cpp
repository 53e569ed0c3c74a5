/*
 * Fills the constant table row through which the program finds this camera family and creates its
 * drivers and camera. The plain and the tracing driver have a creator each, while the threaded one
 * is null.
 */
#include "backends/pixelfly/FamilyPixelFly.h"

#include "backends/pixelfly/CameraCookePCOPixelFly.h"
#include "backends/pixelfly/DriverCookePCOPixelFly.h"
#include "backends/pixelfly/DriverCookePCOPixelFlyDebug.h"
#include "backends/pixelfly/PixelFlySettings.h"
#include "backends/pixelfly/TraceCallsPixelFly.h"

namespace zyra {
namespace {

// One row, which elementCount below states again as a number; the two must change together.
constexpr DocumentElement kElements[] = {{nullptr, CameraNaming::CameraId}};

}  // namespace

extern const CameraFamily kFamilyCookePCOPixelFly = {
    .position = 4,
    .reportName = L"PCO PixelFly Camera",
    .key = kFamilyKeyCookePCOPixelFly,
    .vendor = 11,
    .matchesIndex = 13,
    .isFamily = &Driver::IsDriverCookePCOPixelFly,
    .createPlain = DriverNew<DriverCookePCOPixelFly>,
    .createTracing = DriverNew<DriverCookePCOPixelFlyDebug>,
    .createThreaded = nullptr,
    .createCamera = CameraByIdentifierNew<CameraCookePCOPixelFly, DriverCookePCOPixelFly>,
    .elements = kElements,
    .elementCount = 1,
    .attributes = &kPixelFlyAttributes,
    .openStringRank = 3,
    .traceCalls = &kTraceCallsPixelFly,
};

}  // namespace zyra
