/*
 * Describes the DVC cameras to the catalogue as one constant row, tying together the plain and
 * tracing wrappers, the camera creator, the attributes and the trace calls.
 */
#include "backends/dvc/FamilyDVC.h"

#include "backends/dvc/CameraDVC.h"
#include "backends/dvc/DVCSettings.h"
#include "backends/dvc/DriverDVC.h"
#include "backends/dvc/DriverDVCDebug.h"
#include "backends/dvc/TraceCallsDVC.h"

namespace zyra {
namespace {

constexpr DocumentElement kElements[] = {{nullptr, CameraNaming::CameraId}};

}  // namespace

// No threaded wrapper is offered, and elementCount must match the length of kElements.
extern const CameraFamily kFamilyDVC = {
    .position = 6,
    .reportName = L"DVC Company",
    .key = kFamilyKeyDVC,
    .vendor = 3,
    .matchesIndex = 5,
    .isFamily = &Driver::IsDriverDVC,
    .createPlain = DriverNew<DriverDVC>,
    .createTracing = DriverNew<DriverDVCDebug>,
    .createThreaded = nullptr,
    .createCamera = CameraByIdentifierNew<CameraDVC, DriverDVC>,
    .elements = kElements,
    .elementCount = 1,
    .attributes = &kDVCAttributes,
    .openStringRank = 4,
    .traceCalls = &kTraceCallsDVC,
};

}  // namespace zyra
