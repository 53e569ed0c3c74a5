#include "backends/qimaging/FamilyQImaging.h"

#include "backends/qimaging/CameraQImaging.h"
#include "backends/qimaging/DriverQImaging.h"
#include "backends/qimaging/DriverQImagingDebug.h"
#include "backends/qimaging/QImagingSettings.h"
#include "backends/qimaging/TraceCallsQImaging.h"

namespace zyra {
namespace {

constexpr DocumentElement kElements[] = {{nullptr, CameraNaming::CameraId}};

}  // namespace

extern const CameraFamily kFamilyQImaging = {
    .position = 9,
    .reportName = L"QImaging",
    .key = kFamilyKeyQImaging,
    .vendor = 5,
    .matchesIndex = 12,
    .isFamily = &Driver::IsDriverQImaging,
    .createPlain = DriverNew<DriverQImaging>,
    .createTracing = DriverNew<DriverQImagingDebug>,
    .createThreaded = nullptr,
    .createCamera = CameraByIdentifierNew<CameraQImaging, DriverQImaging>,
    .elements = kElements,
    .elementCount = 1,
    .attributes = &kQImagingAttributes,
    .openStringRank = 9,
    .traceCalls = &kTraceCallsQImaging,
};

}  // namespace zyra
