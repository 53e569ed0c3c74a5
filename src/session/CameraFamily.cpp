/*
 * Holds a constant table that ties each camera family to its names, vendor numbers and factories,
 * and hands out its rows by position. A caller takes a row, creates a driver with one of the row's
 * wrapper factories, then passes that driver to the row's camera factory inside a CameraCreation.
 * Andor and Morvane have both kinds of factory; the other driver factories build a
 * CameraFamilyDriverMissing, and AVT and Jenoptik have no factories. Factories return plain
 * pointers from new, so the receiver must take charge of the object.
 */
#include "session/CameraFamily.h"

#include "backends/andor/CameraAndor.h"
#include "backends/andor/DriverAndor.h"
#include "backends/andor/DriverAndorDebug.h"
#include "backends/andor/DriverAndorThread.h"
#include "backends/morvane/CameraMorvaneDemo.h"
#include "backends/morvane/DriverMorvaneDemo.h"
#include "session/CameraFamilyDriverMissing.h"
#include "drivers/DriverLibrary.h"
#include "platform/Registry.h"

namespace zyra {
namespace {

// The wrappers that open the driver key with explicit rights.
constexpr uint32_t kExplicitRights = platform::kKeyQueryValue;

// Families whose back-end is not part of this build.
template <const DriverLibrary& library, uint32_t access = Driver::kDriverKeyLegacy>
Driver* MissingWithLibrary(const ModuleResources* resources) {
    // The library and access are template arguments, not parameters, so that each instantiation
    // has the one-parameter signature createPlain expects.
    return new CameraFamilyDriverMissing(resources, &library, access, nullptr);
}

// The camcorder family lists devices through the system's capture framework,
// which this platform lacks: the filter graph cannot be created.
Driver* MissingCamcorder(const ModuleResources* resources) {
    return new CameraFamilyDriverMissing(resources, nullptr, Driver::kDriverKeyLegacy,
                                         L"Could not create the Filter Graph Builder.");
}

Driver* AndorDriver(const ModuleResources* resources) { return new DriverAndor(resources); }
Driver* AndorDriverTracing(const ModuleResources* resources) { return new DriverAndorDebug(resources); }
Driver* AndorDriverThreaded(const ModuleResources* resources, uint32_t affinity) {
    return new DriverAndorThread(affinity, resources);
}

Camera* AndorCamera(const CameraCreation& c) {
    // The cast is unchecked: c.driver must point to a DriverAndor, so a driver and a camera
    // factory must come from the same row.
    return new CameraAndor(c.resources, static_cast<DriverAndor*>(c.driver), static_cast<uint32_t>(c.cameraValue));
}

Driver* MorvaneDriver(const ModuleResources* resources) { return new DriverMorvaneDemo(resources); }

Camera* MorvaneCamera(const CameraCreation& c) {
    // c.request is read without a test and must not be null; as above, the driver has to be this
    // family's own.
    return new CameraMorvaneDemo(c.resources, static_cast<DriverMorvaneDemo*>(c.driver), c.request->identifier);
}

// Rows must stand in the order of the enum, since they are found by index. The two numbers after
// the key are independent of that order: Morvane is at position 13 but has vendor 1 and matches
// index 0.
constexpr CameraFamily kFamilies[kCameraFamilyCount] = {
    {FAMILY_ANDOR, L"Andor Technology", L"AndorTechnology", 0, 1, &Driver::IsDriverAndor,
     AndorDriver, AndorDriverTracing, AndorDriverThreaded, AndorCamera},
    {FAMILY_AVT, L"AVT", nullptr, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr},
    {FAMILY_PCO_SENSICAM, L"PCO Sensicam", L"CookePCOSensicam", 2, 2, &Driver::IsDriverCookePCOSensicam,
     MissingWithLibrary<kLibraryCookePCOSensicam>, nullptr, nullptr, nullptr},
    {FAMILY_PCO_CAMERA, L"PCO Dot Camera", L"CookePCOCamera", 9, 3, &Driver::IsDriverCookePCOCamera,
     MissingWithLibrary<kLibraryCookePCOCamera>, nullptr, nullptr, nullptr},
    {FAMILY_PCO_PIXELFLY, L"PCO PixelFly Camera", L"CookePCOPixelFly", 11, 13, &Driver::IsDriverCookePCOPixelFly,
     MissingWithLibrary<kLibraryCookePCOPixelFly>, nullptr, nullptr, nullptr},
    {FAMILY_DIGITAL_CAMCORDER, L"Digital camcorder", nullptr, -1, -1, &Driver::IsDriverDigitalCamcorder,
     MissingCamcorder, nullptr, nullptr, nullptr},
    {FAMILY_DVC, L"DVC Company", L"DVCCompany", 3, 5, &Driver::IsDriverDVC, MissingWithLibrary<kLibraryDVC>, nullptr,
     nullptr, nullptr},
    {FAMILY_HAMAMATSU, L"Hamamatsu", L"HamamatsuDCAM", 4, 7, &Driver::IsDriverHamamatsuDCAM,
     MissingWithLibrary<kLibraryHamamatsuDCAM>, nullptr, nullptr, nullptr},
    {FAMILY_JENOPTIK, L"Jenoptik", nullptr, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr},
    {FAMILY_QIMAGING, L"QImaging", L"QImagingQCam", 5, 12, &Driver::IsDriverQImaging,
     MissingWithLibrary<kLibraryQImaging>, nullptr, nullptr, nullptr},
    {FAMILY_PHOTOMETRICS, L"Photometrics", L"RoperScientificIncPVCAM", 6, 9, &Driver::IsDriverRoperPVCAM,
     MissingWithLibrary<kLibraryRoperPVCAM>, nullptr, nullptr, nullptr},
    // The Little Joe runs on the EDT grabber and loads its library.
    {FAMILY_SCIMEASURE, L"SciMeasure", L"SciMeasure/RedShirtImaging", 7, 10, &Driver::IsDriverSciMeasure,
     MissingWithLibrary<kLibraryEDTPCIDV>, nullptr, nullptr, nullptr},
    {FAMILY_SPECTRAL, L"Spectral Instruments", L"SpectralInstrumentsPDCI", 8, 11, &Driver::IsDriverSpectralPDCI,
     MissingWithLibrary<kLibrarySpectralPDCI, kExplicitRights>, nullptr, nullptr, nullptr},
    {FAMILY_MORVANE, L"Morvane Corporation", L"MorvaneCorporationDemonstration", 1, 0, &Driver::IsDriverMorvaneDemo,
     MorvaneDriver, nullptr, nullptr, MorvaneCamera},
};

constexpr bool PositionsInOrder() {
    for (int i = 0; i < kCameraFamilyCount; ++i) {
        // A forgotten last row is caught too: it would be zero-filled and hold position 0 where 13
        // is expected.
        if (kFamilies[i].position != i) return false;
    }
    return true;
}
static_assert(PositionsInOrder(), "rows in catalogue order");

}  // namespace

const CameraFamily* CameraFamilyAt(int position) {
    if (position < 0 || position >= kCameraFamilyCount) return nullptr;
    return &kFamilies[position];
}

}  // namespace zyra
