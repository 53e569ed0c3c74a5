/*
 * Describes the Andor family as one constant record: how its driver is recognised, how the plain,
 * tracing and threaded wrappers and the camera are built, and which attributes and trace calls go
 * with it.
 */
#include "backends/andor/FamilyAndor.h"

#include "backends/andor/AndorSettings.h"
#include "backends/andor/CameraAndor.h"
#include "backends/andor/DriverAndor.h"
#include "backends/andor/DriverAndorDebug.h"
#include "backends/andor/DriverAndorThread.h"
#include "backends/andor/TraceCallsAndor.h"

namespace zyra {
namespace {

Driver* Threaded(const ModuleResources* resources, uint32_t affinity) {
    return new DriverAndorThread(affinity, resources);
}

Camera* Create(const CameraCreation& c) {
    // The downcast is unchecked, so c.driver must really be a DriverAndor.
    return new CameraAndor(c.resources, static_cast<DriverAndor*>(c.driver), static_cast<uint32_t>(c.cameraValue));
}

constexpr DocumentElement kElements[] = {{nullptr, CameraNaming::CameraIdIgnored}};

}  // namespace

// A const at namespace scope has internal linkage by default; extern lets other units link to the
// record.
extern const CameraFamily kFamilyAndor = {
    .position = 0,
    .reportName = L"Andor Technology",
    .key = kFamilyKeyAndor,
    .vendor = 0,
    .matchesIndex = 1,
    .isFamily = &Driver::IsDriverAndor,
    .createPlain = DriverNew<DriverAndor>,
    .createTracing = DriverNew<DriverAndorDebug>,
    .createThreaded = Threaded,
    .createCamera = Create,
    .elements = kElements,
    .elementCount = 1,
    .attributes = &kAndorAttributes,
    .openStringRank = 7,
    .traceCalls = &kTraceCallsAndor,
};

}  // namespace zyra
