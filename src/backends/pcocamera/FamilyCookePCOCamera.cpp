/*
 * Describes the PCO camera family to the rest of the program as one constant record. It ties the
 * family key to the plain and tracing drivers, the camera class, the attribute table and the trace
 * calls, so generic code can create them without naming their types.
 */
#include "backends/pcocamera/FamilyCookePCOCamera.h"

#include "backends/pcocamera/CameraCookePCOCamera.h"
#include "backends/pcocamera/CookePCOCameraSettings.h"
#include "backends/pcocamera/DriverCookePCOCamera.h"
#include "backends/pcocamera/DriverCookePCOCameraDebug.h"
#include "backends/pcocamera/TraceCallsCookePCOCamera.h"

namespace zyra {
namespace {

// elementCount in the record below has to be changed along with this array's length.
constexpr DocumentElement kElements[] = {{nullptr, CameraNaming::CameraId}};

}  // namespace

extern const CameraFamily kFamilyCookePCOCamera = {
    .position = 3,
    .reportName = L"PCO Dot Camera",
    .key = kFamilyKeyCookePCOCamera,
    .vendor = 9,
    .matchesIndex = 3,
    .isFamily = &Driver::IsDriverCookePCOCamera,
    .createPlain = DriverNew<DriverCookePCOCamera>,
    .createTracing = DriverNew<DriverCookePCOCameraDebug>,
    .createThreaded = nullptr,
    .createCamera = CameraByIdentifierNew<CameraCookePCOCamera, DriverCookePCOCamera>,
    .elements = kElements,
    .elementCount = 1,
    .attributes = &kCookePCOCameraAttributes,
    .openStringRank = 2,
    .traceCalls = &kTraceCallsCookePCOCamera,
};

}  // namespace zyra
