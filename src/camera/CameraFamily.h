#pragma once
// One camera family as the session sees it: a row that the family's own
// back-end folder defines. The session reads the rows in catalogue order; the
// catalogue, the open paths, the settings parser, the enumeration report and
// the family's cameras read their identity from them.
#include <cstddef>
#include <cstdint>

namespace zyra {

class Camera;
class Driver;
struct ModuleResources;
struct AttributeTable;
struct TraceCallTable;

// What picks one camera of a family: the identifier of the camera string or
// of the Camera element, and for families driven through a controller the
// controller files and baud rate (with files: the model driven by controller
// files; without: the model that needs none).
struct CameraRequest {
    const wchar_t* identifier = nullptr;
    bool controllerFiles = false;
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
    // The session's test camera value (a processor affinity for the families that take one).
    int cameraValue;
};

// How a settings document's Camera element names the camera to open.
enum class CameraNaming : uint8_t {
    // No attribute is accepted and nothing is opened.
    Refused,
    // Any attribute is accepted, but the family's cameras cannot be opened.
    Listed,
    // "CameraID" names the camera.
    CameraId,
    // "CameraID" is accepted; the family opens its one camera whatever it says.
    CameraIdIgnored,
    // Any attribute names the camera.
    AnyAttribute,
    // "BinFile", "SetFile" and "StrFile" with "BaudRate": the controller files.
    ControllerFiles,
    // "BaudRate" alone: the model without controller files.
    BaudRate,
    // An element of a library the family no longer uses: refused at its end.
    Obsolete,
};

// A vendor element of the settings document.
struct DocumentElement {
    // None: the family key.
    const wchar_t* name;
    CameraNaming naming;
    // The Acquisition attributes of this element where they differ from the
    // family's (a family with two camera models); none: the family's.
    const AttributeTable* attributes = nullptr;
};

// What the part of a camera string after the family key means.
enum class OpenStringRule : uint8_t {
    // The identifier of the camera.
    Identifier,
    // "bin,set,str,baud" or "baud"; nothing: the hardware selection dialog
    // over the session's controller defaults.
    ControllerFiles,
};

// The controller files and baud rate a session starts with, for the family
// whose open string can leave them to its hardware selection dialog.
struct ControllerDefaults {
    const wchar_t* binFile;
    const wchar_t* setFile;
    const wchar_t* strFile;
    int baudRate;
};

// What a family's hardware selection dialog shows and changes: the
// controller files (each a buffer of `capacity` characters) and the baud rate.
struct ControllerChoice {
    wchar_t* binFile;
    wchar_t* setFile;
    wchar_t* strFile;
    size_t capacity;
    int baudRate;
};

struct CameraFamily {
    // Catalogue order, 0 to 13.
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

    // The settings document's vendor elements of the family (none, one or two).
    const DocumentElement* elements = nullptr;
    size_t elementCount = 0;
    // The Acquisition attributes a document restores. A family without a
    // table accepts any and restores nothing when acquisitionAccepted, and
    // refuses them otherwise.
    const AttributeTable* attributes = nullptr;
    bool acquisitionAccepted = false;
    // Place in the fixed order the open string tries the keys in; -1: never tried.
    int openStringRank = -1;
    OpenStringRule openStringRule = OpenStringRule::Identifier;
    const ControllerDefaults* controllerDefaults = nullptr;
    // The family's hardware selection dialog over choice: 0 with the control
    // that closed it (OK after choice was changed), or the system's error
    // number when it cannot be shown. None: it cannot be shown.
    uint32_t (*controllerSelectorRun)(const ModuleResources* resources, ControllerChoice* choice,
                                      int* closingControl) = nullptr;
    // The driver calls the family's tracing wrapper numbers; none when untraced.
    const TraceCallTable* traceCalls = nullptr;
};

}  // namespace zyra
