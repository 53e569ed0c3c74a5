#pragma once
// The fourteen camera families the session knows, one row each, in catalogue
// order. The catalogue, the open paths, the settings parser and the
// enumeration report all read these rows; nothing else lists the families.
#include <cstddef>
#include <cstdint>

namespace zyra {

class Camera;
class Driver;
struct ModuleResources;

enum CameraFamilyPosition : int {
    FAMILY_ANDOR = 0,
    FAMILY_AVT = 1,
    FAMILY_PCO_SENSICAM = 2,
    FAMILY_PCO_CAMERA = 3,
    FAMILY_PCO_PIXELFLY = 4,
    FAMILY_DIGITAL_CAMCORDER = 5,
    FAMILY_DVC = 6,
    FAMILY_HAMAMATSU = 7,
    FAMILY_JENOPTIK = 8,
    FAMILY_QIMAGING = 9,
    FAMILY_PHOTOMETRICS = 10,
    FAMILY_SCIMEASURE = 11,
    FAMILY_SPECTRAL = 12,
    FAMILY_MORVANE = 13,
};

constexpr int kCameraFamilyCount = 14;

// What picks one camera of a family: the identifier of the camera string or
// of the Camera element, and for Spectral Instruments the controller files
// and baud rate (with files: the model driven by controller files; without:
// the G4 model).
struct CameraRequest {
    const wchar_t* identifier = nullptr;
    bool spectralFiles = false;
    const wchar_t* binFile = nullptr;
    const wchar_t* setFile = nullptr;
    const wchar_t* strFile = nullptr;
    int baudRate = 0;
};

// Everything a family's camera is built from.
struct CameraCreation {
    const ModuleResources* resources;
    Driver* driver;
    const CameraRequest* request;
    // The session's test camera value (the affinity of Andor cameras).
    int cameraValue;
};

struct CameraFamily {
    int position;
    const wchar_t* reportName;
    // The family's name in camera strings; none for families that cannot be opened.
    const wchar_t* key;
    // The number CameraIsVendor answers true to, and the index passed to
    // CameraMatches; -1 for families without a camera class.
    int vendor;
    int matchesIndex;
    // The wrapper's family test; none for families without a wrapper ("Not supported.").
    bool (Driver::*isFamily)() const;
    // Wrapper factories. A family without a tracing or threaded variant has
    // none there and is opened with its plain wrapper.
    Driver* (*createPlain)(const ModuleResources* resources);
    Driver* (*createTracing)(const ModuleResources* resources);
    Driver* (*createThreaded)(const ModuleResources* resources, uint32_t affinity);
    // None for families whose cameras cannot be opened.
    Camera* (*createCamera)(const CameraCreation& creation);
};

// The row at position (0 to 13), none outside.
const CameraFamily* CameraFamilyAt(int position);

}  // namespace zyra
