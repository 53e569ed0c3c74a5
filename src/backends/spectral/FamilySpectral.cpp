/*
 * Describes the camera family to the rest of the program as one constant row: how to create its
 * drivers and cameras, which document elements and attributes it has, and which dialog selects its
 * hardware. The camera factory chooses between the two camera classes by whether the request
 * carries controller files.
 */
#include "backends/spectral/FamilySpectral.h"

#include "backends/FamilyCamera.h"
#include "backends/spectral/CameraSpectralPDCI.h"
#include "backends/spectral/CameraSpectralPDCIG4.h"
#include "backends/spectral/DriverSpectralPDCI.h"
#include "backends/spectral/DialogCameraSpectralSelector.h"
#include "backends/spectral/DriverSpectralPDCIDebug.h"
#include "backends/spectral/TraceCallsSpectral.h"

namespace zyra {

extern const AttributeTable kSpectralG4Attributes;

namespace {

// Three controller files open the camera configured from them; a baud rate
// alone the G4, which holds its firmware itself.
Camera* SpectralCameraNew(const CameraCreation& creation) {
    // The cast is unchecked. It holds for drivers made by this row, since createPlain and
    // createTracing build DriverSpectralPDCI or a class derived from it.
    auto* driver = static_cast<DriverSpectralPDCI*>(creation.driver);
    const CameraRequest* request = creation.request;
    // Without a request the rate is 0 and the G4 camera is created.
    const int baudRate = request != nullptr ? request->baudRate : 0;
    if (request != nullptr && request->controllerFiles) {
        return new CameraSpectralPDCI(creation.resources, driver, request->binFile, request->setFile,
                                      request->strFile, baudRate);
    }
    return new CameraSpectralPDCIG4(creation.resources, driver, baudRate);
}

// One row for each camera class the factory can create. The count in elementCount below is written
// by hand and must change with this table.
constexpr DocumentElement kElements[] = {
    {nullptr, CameraNaming::ControllerFiles, &kSpectralPDCIAttributes},
    {L"SpectralInstrumentsPDCIG4", CameraNaming::BaudRate, &kSpectralG4Attributes},
};

constexpr ControllerDefaults kDefaults = {L"c:\\program files\\SI Image\\2239a.bin",
                                          L"c:\\program files\\SI Image\\600-206.set",
                                          L"c:\\program files\\SI Image\\SI850.str", 19200};

}  // namespace

// Built by a lambda so that the last three fields can be assigned after the designated
// initializers, while the finished row is still const.
extern const CameraFamily kFamilySpectralPDCI = [] {
    CameraFamily row{
        .position = 12,
        .reportName = L"Spectral Instruments",
        .key = kFamilyKeySpectralPDCI,
        .vendor = 8,
        .matchesIndex = 11,
        .isFamily = &Driver::IsDriverSpectralPDCI,
        .createPlain = DriverNew<DriverSpectralPDCI>,
        .createTracing = DriverNew<DriverSpectralPDCIDebug>,
        .createThreaded = nullptr,
        .createCamera = SpectralCameraNew,
        .elements = kElements,
        .elementCount = 2,
        .attributes = &kSpectralPDCIAttributes,
        .openStringRank = 10,
        .traceCalls = &kTraceCallsSpectralPDCI,
    };
    row.openStringRule = OpenStringRule::ControllerFiles;
    row.controllerDefaults = &kDefaults;
    row.controllerSelectorRun = DialogCameraSpectralSelector::Run;
    return row;
}();

}  // namespace zyra
