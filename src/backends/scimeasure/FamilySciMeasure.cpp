/*
 * Fills one constant row that hands the camera catalogue everything it needs for this family:
 * factories for the plain and tracing drivers, the creation of a camera from its identifier, and
 * the settings-document element with its attributes.
 */
#include "backends/scimeasure/FamilySciMeasure.h"

#include "backends/scimeasure/CameraSciMeasureLittleJoe.h"
#include "backends/scimeasure/DriverSciMeasure.h"
#include "backends/scimeasure/SciMeasureSettings.h"
#include "backends/scimeasure/TraceCallsEDTPCIDV.h"

namespace zyra {
namespace {

constexpr DocumentElement kElements[] = {{L"SciMeasure_RedShirtImaging", CameraNaming::CameraId}};

}  // namespace

// The elementCount must match the length of kElements, since the array is passed on as a bare
// pointer.
extern const CameraFamily kFamilySciMeasure = {
    .position = 11,
    .reportName = L"SciMeasure",
    .key = kFamilyKeySciMeasure,
    .vendor = 7,
    .matchesIndex = 10,
    .isFamily = &Driver::IsDriverSciMeasure,
    .createPlain = DriverNew<DriverSciMeasure>,
    .createTracing = DriverNew<DriverSciMeasureDebug>,
    .createThreaded = nullptr,
    .createCamera = CameraByIdentifierNew<CameraSciMeasureLittleJoe, DriverSciMeasure>,
    .elements = kElements,
    .elementCount = 1,
    .attributes = &kSciMeasureAttributes,
    .openStringRank = 8,
    .traceCalls = &kTraceCallsEDTPCIDV,
};

}  // namespace zyra
