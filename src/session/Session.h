#pragma once
// A session: what ZYRAOpen creates and ZYRAClose destroys. It keeps the
// camera catalogue, opens cameras (from a camera string, a settings document,
// the default settings file or the camera selector), owns the cameras it
// opened and the driver wrappers they use, writes the enumeration report and
// remembers the outcome of its last open. Used by the host thread only.
#include <cstddef>
#include <cstdint>

#include "session/FamilyCatalogue.h"
#include "core/ModuleObject.h"
#include "core/ModuleResources.h"
#include "core/Status.h"

namespace zyra {

class Camera;
class Driver;
class SessionDialogs;

class Session : public ModuleObject {
public:
    static constexpr size_t kDetailCapacity = 520;
    // Catalogue names and record names, terminator included.
    static constexpr size_t kNameCapacity = 260;
    static constexpr size_t kMessageCapacity = 520;
    static constexpr size_t kPathCapacity = 260;
    static constexpr int kFamilyCount = kCameraFamilyCount;

    // The controller files and baud rate of a camera string that leaves them
    // to the hardware selection dialog.
    struct ControllerSelection {
        wchar_t binFile[kPathCapacity];
        wchar_t setFile[kPathCapacity];
        wchar_t strFile[kPathCapacity];
        int baudRate;
    };

    static constexpr const char* kReportFile = "\\ZYRACameraEnumeration.txt";

    // One camera a family's driver named in the last refresh.
    struct CatalogueCamera : ModuleObject {
        wchar_t name[kNameCapacity];
        wchar_t message[kMessageCapacity];
    };
    struct CatalogueEntry {
        uint8_t available = 0;
        int cameraCount = 0;
        CatalogueCamera* cameras = nullptr;
        wchar_t driverText[kMessageCapacity] = {};
    };

    // module: this module's handle as the host gives it; hostModule: the host
    // program's. The session takes the dialogs installed with DialogsDefaultSet.
    Session(void* module, void* mainWindow, void* hostModule = nullptr);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    // The handles of its cameras (and of itself) stop translating first; then
    // every camera is closed and deleted, then every wrapper.
    ~Session();

    // --- Opening -------------------------------------------------------------------
    // Each stores its result as the last status. Out: the camera, or none.

    // Empty or none: CameraRestore.
    Status CameraOpenFromString(const wchar_t* text, Camera** camera);
    // Empty or none: CameraRestore. Success without a family named: no camera.
    Status CameraOpenFromDocument(const wchar_t* text, Camera** camera);
    // The default settings file.
    Status CameraRestore(Camera** camera);
    // The camera selector; 32 when it cannot be shown.
    Status CameraSelect(int* canceled, Camera** camera);
    // Opens a camera of the family at position: its wrapper (reused or made
    // ready), the duplicate check, the camera object and its CameraOpen.
    Status OpenFamily(int position, const CameraRequest& request, Camera** camera);

    // --- Catalogue -----------------------------------------------------------------

    // Refreshes the catalogue; count: the cameras named.
    Status CameraCount(int* count);
    // The index-th name of the last refresh, cut to capacity; 3 outside.
    Status CameraName(int index, wchar_t* buffer, size_t capacity);
    const CatalogueEntry& Catalogue(int position) const { return catalogue_[position]; }
    // The report of the last refresh, written to the application-data folder
    // and shown with the desktop's handler.
    void WriteEnumerationReport();
    // The report text: characters written (terminator excluded), cut to
    // capacity; with none, the length it needs.
    size_t EnumerationReportText(wchar_t* buffer, size_t capacity) const;

    // --- Status and tests ------------------------------------------------------------

    Status TestSet(int index, int value);
    // No side effect; always 0.
    Status GetStatusText(Status code, wchar_t* buffer, size_t capacity) const;
    Status LastStatus() const { return lastStatus_; }
    void LastStatusSet(Status status) { lastStatus_ = status; }
    const wchar_t* DetailMessage() const { return detail_; }
    // A document's setting the camera refused: the camera's own text for the
    // refusal, which the session's text for that code gives until the next
    // open, since the camera is gone by the time the user asks.
    void RefusalKeep(Status status, Camera& camera);

    // --- What the parser and the dialogs use -----------------------------------------

    // Cameras held, closed ones included, in the order they were opened.
    size_t CamerasHeld() const;
    Camera* CameraHeld(size_t index) const;
    // Closes, deletes and removes camera; then every wrapper no open camera uses.
    void CameraDiscard(Camera* camera);
    // Discards every camera opened after the first `held` ones except keep.
    void CamerasDiscardAfter(size_t held, const Camera* keep);

    const wchar_t* ChosenCamera() const { return chosenCamera_; }
    void ChosenCameraSet(const wchar_t* name);

    // Starts as the family rows give it.
    const ControllerSelection& ControllerDefaults() const { return controller_; }
    void ControllerDefaultsSet(const wchar_t* bin, const wchar_t* set, const wchar_t* str, int baudRate);
    // The hardware selection dialog over the defaults. 0 after OK; otherwise
    // the last status becomes 18 (cancelled) or 32 (cannot be shown), answered.
    Status ControllerSelect();

    const ModuleResources& Resources() const { return resources_; }
    size_t DriversHeld() const;

    // The dialogs this session shows; none: every dialog cannot be shown.
    void DialogsSet(SessionDialogs* dialogs) { dialogs_ = dialogs; }
    // The dialogs of sessions created from now on.
    static void DialogsDefaultSet(SessionDialogs* dialogs);

private:
    struct CameraNode : ModuleObject {
        Camera* camera;
        CameraNode* next;
    };
    struct DriverNode : ModuleObject {
        Driver* driver;
        DriverNode* next;
    };
    struct NameNode : ModuleObject {
        wchar_t name[kNameCapacity];
        NameNode* next;
    };

    // Parses a document (none: refused) with the result rule of the open paths.
    Status DocumentOpen(const wchar_t* text, Camera** camera);
    Status DocumentOpenBytes(const void* bytes, size_t size, Camera** camera);
    Status Finish(Status status) { return lastStatus_ = status; }

    // Step 1 of OpenFamily: the wrapper of the family, ready.
    Status DriverReady(const CameraFamily& family, Driver** driver);
    Driver* DriverFind(const CameraFamily& family) const;
    // Creates and opens one wrapper; none with the detail message on failure.
    Driver* DriverMake(Driver* created, bool* memoryShort);
    static void DriverDestroy(Driver* driver);
    void DriversUnusedRelease();

    void CatalogueClear();
    Status FamilyEnumerate(CatalogueEntry& entry, Driver& driver, int* named);
    Status FamilyProbe(const CameraFamily& family, int* named);
    Status NameAdd(const wchar_t* name);
    void NamesClear();

    // The application-data folder followed by the string-table pieces.
    static bool SettingsPath(char* path, size_t capacity, uint32_t firstPiece, uint32_t secondPiece);
    // Creates the report's folders as needed; false after telling the user.
    static bool ReportFolderCreate(const char* folder, const char* product);
    static void HandleRelease(const void* object, bool camera);

    CameraNode* cameras_ = nullptr;
    DriverNode* drivers_ = nullptr;
    ModuleResources resources_;
    Status lastStatus_ = STATUS_NO_ERROR;
    wchar_t detail_[kDetailCapacity] = {};
    Status refusal_ = STATUS_NO_ERROR;
    wchar_t refusalText_[kDetailCapacity] = {};
    int familyCount_ = kFamilyCount;
    NameNode* names_ = nullptr;
    int nameCount_ = 0;
    wchar_t chosenCamera_[kPathCapacity] = {};
    ControllerSelection controller_ = {};
    CatalogueEntry catalogue_[kFamilyCount];
    int testThreaded_ = 0;
    int testCameraValue_ = 0;
    int testThreadValue_ = 0;
    SessionDialogs* dialogs_;
};

}  // namespace zyra
