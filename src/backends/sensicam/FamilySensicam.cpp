/*
 * Describes the Sensicam family as one constant row of values and factory functions, from which
 * plain or tracing drivers and the cameras are made.
 */
#include "backends/sensicam/FamilySensicam.h"

#include "backends/sensicam/CameraCookePCOSensicam.h"
#include "backends/sensicam/DriverCookePCOSensicam.h"
#include "backends/sensicam/DriverCookePCOSensicamDebug.h"
#include "backends/sensicam/SensicamSettings.h"
#include "backends/sensicam/TraceCallsSensicam.h"

namespace zyra {
namespace {

// The number of rows here must match elementCount in the family row.
constexpr DocumentElement kElements[] = {{nullptr, CameraNaming::CameraId}};

}  // namespace

// Designated initialisers must keep the order in which CameraFamily declares its members.
extern const CameraFamily kFamilyCookePCOSensicam = {
    .position = 2,
    .reportName = L"PCO Sensicam",
    .key = kFamilyKeyCookePCOSensicam,
    .vendor = 2,
    .matchesIndex = 2,
    .isFamily = &Driver::IsDriverCookePCOSensicam,
    .createPlain = DriverNew<DriverCookePCOSensicam>,
    .createTracing = DriverNew<DriverCookePCOSensicamDebug>,
    .createThreaded = nullptr,
    .createCamera = CameraByIdentifierNew<CameraCookePCOSensicam, DriverCookePCOSensicam>,
    .elements = kElements,
    .elementCount = 1,
    .attributes = &kSensicamAttributes,
    .openStringRank = 1,
    .traceCalls = &kTraceCallsSensicam,
};

}  // namespace zyra
