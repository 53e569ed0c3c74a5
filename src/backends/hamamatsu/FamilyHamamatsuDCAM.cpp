#include "backends/hamamatsu/FamilyHamamatsuDCAM.h"

#include "backends/hamamatsu/CameraHamamatsuDCAM.h"
#include "backends/hamamatsu/DriverHamamatsuDCAM.h"
#include "backends/hamamatsu/DriverHamamatsuDCAMDebug.h"
#include "backends/hamamatsu/HamamatsuSettings.h"
#include "backends/hamamatsu/TraceCallsHamamatsuDCAM.h"

namespace zyra {
namespace {

constexpr DocumentElement kElements[] = {{nullptr, CameraNaming::CameraId}};

}  // namespace

extern const CameraFamily kFamilyHamamatsuDCAM = {
    .position = 7,
    .reportName = L"Hamamatsu",
    .key = kFamilyKeyHamamatsuDCAM,
    .vendor = 4,
    .matchesIndex = 7,
    .isFamily = &Driver::IsDriverHamamatsuDCAM,
    .createPlain = DriverNew<DriverHamamatsuDCAM>,
    .createTracing = DriverNew<DriverHamamatsuDCAMDebug>,
    .createThreaded = nullptr,
    .createCamera = CameraByIdentifierNew<CameraHamamatsuDCAM, DriverHamamatsuDCAM>,
    .elements = kElements,
    .elementCount = 1,
    .attributes = &kHamamatsuAttributes,
    .openStringRank = 5,
    .traceCalls = &kTraceCallsHamamatsuDCAM,
};

}  // namespace zyra
