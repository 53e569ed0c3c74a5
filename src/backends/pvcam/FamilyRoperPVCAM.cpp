/*
 * Fills in the PVCAM row of the camera catalogue, tying the driver classes, the camera class, the
 * recognised document elements and the attribute and trace tables together. The tracing slot makes
 * a DriverRoperPVCAMDebug where the plain slot makes a DriverRoperPVCAM.
 */
#include "backends/pvcam/FamilyRoperPVCAM.h"

#include "backends/pvcam/CameraRoperPVCAM.h"
#include "backends/pvcam/DriverRoperPVCAM.h"
#include "backends/pvcam/DriverRoperPVCAMDebug.h"
#include "backends/pvcam/PvcamSettings.h"
#include "backends/pvcam/TraceCallsRoperPVCAM.h"

namespace zyra {
namespace {

// The older Roper library's element is still recognised, and refused.
constexpr DocumentElement kElements[] = {{nullptr, CameraNaming::CameraId},
                                         {L"RoperScientificIncEasyDll", CameraNaming::Obsolete}};

}  // namespace

// elementCount is written by hand and must equal the number of rows in kElements, since the
// pointer alone carries no length.
extern const CameraFamily kFamilyRoperPVCAM = {
    .position = 10,
    .reportName = L"Photometrics",
    .key = kFamilyKeyRoperPVCAM,
    .vendor = 6,
    .matchesIndex = 9,
    .isFamily = &Driver::IsDriverRoperPVCAM,
    .createPlain = DriverNew<DriverRoperPVCAM>,
    .createTracing = DriverNew<DriverRoperPVCAMDebug>,
    .createThreaded = nullptr,
    .createCamera = CameraByIdentifierNew<CameraRoperPVCAM, DriverRoperPVCAM>,
    .elements = kElements,
    .elementCount = 2,
    .attributes = &kRoperPVCAMAttributes,
    .openStringRank = 0,
    .traceCalls = &kTraceCallsRoperPVCAM,
};

}  // namespace zyra
