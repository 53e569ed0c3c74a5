/*
 * Runs the opens of a session, its lists of cameras and driver wrappers, the catalogue refresh and
 * the report on disk. The text of a camera string, a document or the settings file goes to a
 * Parser built on the session, while OpenFamily turns a family and a request into an open camera
 * on the list. The open paths end in Finish, so lastStatus_ holds the outcome, and a status left
 * by a nested step wins over the general format error. Wrappers are shared between cameras and go
 * when their reference count is zero. CameraName and the report read only what the last
 * CameraCount stored, so a refresh has to come first.
 */
#include "session/Session.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "camera/Camera.h"
#include "session/Parser.h"
#include "camera/SettingsFile.h"
#include "core/GuardedBuffer.h"
#include "core/HandleRegistry.h"
#include "session/SessionDialogs.h"
#include "core/StatusText.h"
#include "drivers/Driver.h"
#include "platform/FileOpen.h"
#include "platform/FileWriter.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"
#include "platform/StringTable.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

namespace zyra {
namespace {

using namespace platform;

constexpr uint32_t kStringFolder = 1021;       // "\Morvane\ZYRA"
constexpr uint32_t kStringMakerFolder = 1023;  // "\Morvane"
constexpr const wchar_t* kCaption = L"ZYRA";
constexpr const wchar_t* kTextWorking = L"Working";
constexpr const wchar_t* kTextNotSupported = L"Not supported.";
constexpr const wchar_t* kTextProbeMemory =
    L"Cannot determine the availability of the driver due to insufficient memory.";
// SettingsFile::Paths is handed its two buffers without a capacity, so they take their size from
// SettingsFile itself.
constexpr size_t kFilePathCapacity = SettingsFile::kPathCapacity;
// 16 << 20 is 16,777,216 bytes; a file of exactly that size is still read.
constexpr long kSettingsFileMaximum = 16L << 20;

// Shared by all sessions and not owned. The constructor copies the pointer, so a later change
// reaches only sessions created after it.
SessionDialogs* defaultDialogs = nullptr;

// A message box of the report with the system error number.
void ReportFailure(const wchar_t* format, uint32_t error) {
    // The format must hold exactly one %d, since the error number is the only argument passed on.
    wchar_t text[Session::kMessageCapacity];
    FormatWide(text, Session::kMessageCapacity, format, static_cast<int>(error));
    MessageBoxShow(text, kCaption, kMessageBoxOk);
}

// Collects report text into a buffer, or only counts it.
class ReportText {
public:
    // Without a buffer the capacity becomes 0 whatever the caller passed, which turns Append into
    // a pure counter.
    ReportText(wchar_t* buffer, size_t capacity) : buffer_(buffer), capacity_(buffer ? capacity : 0) {
        if (capacity_ > 0) buffer_[0] = 0;
    }
    void Append(const wchar_t* text) {
        const size_t length = std::wcslen(text);
        // One place is kept for the terminator. With capacity 5, "abc" is copied whole (written_
        // 3), then "def" finds room for 1 and adds only "d" (written_ 4); after that 4 + 1 < 5
        // fails and further text is dropped.
        if (written_ + 1 < capacity_) {
            const size_t room = capacity_ - 1 - written_;
            const size_t n = length < room ? length : room;
            std::wmemcpy(buffer_ + written_, text, n);
            written_ += n;
            buffer_[written_] = 0;
        }
        // Counts the full length even when the copy was cut, so a counting pass gives the size
        // that a second pass needs.
        length_ += length;
    }
    size_t Result() const { return buffer_ ? written_ : length_; }

private:
    wchar_t* buffer_;
    size_t capacity_;
    size_t written_ = 0;
    size_t length_ = 0;
};

}  // namespace

Session::Session(void* module, void* mainWindow, void* hostModule) : dialogs_(defaultDialogs) {
    // Wrappers and cameras are created with the address of resources_, so it is filled here before
    // any of them exists and must stay in place as long as they live.
    resources_.hostModule = hostModule;
    resources_.module = module;
    resources_.mainWindow = mainWindow;
    resources_.wide = 1;
    // The first family row that carries controller defaults wins; rows after it are not looked at.
    for (int position = 0; position < kFamilyCount; ++position) {
        const zyra::ControllerDefaults* defaults = CameraFamilyAt(position)->controllerDefaults;
        if (defaults == nullptr) continue;
        ControllerDefaultsSet(defaults->binFile, defaults->setFile, defaults->strFile, defaults->baudRate);
        break;
    }
}

Session::~Session() {
    // Handles go before the objects they lead to. All camera handles are released in a pass of
    // their own, so none still translates while the cameras are closed one by one.
    HandleRelease(this, false);
    for (CameraNode* node = cameras_; node != nullptr; node = node->next) HandleRelease(node->camera, true);
    while (cameras_ != nullptr) {
        CameraNode* node = cameras_;
        cameras_ = node->next;
        node->camera->CameraClose();
        delete node->camera;
        delete node;
    }
    // Wrappers go after the cameras, because each camera was created with a pointer to its
    // wrapper.
    while (drivers_ != nullptr) {
        DriverNode* node = drivers_;
        drivers_ = node->next;
        DriverDestroy(node->driver);
        delete node;
    }
    CatalogueClear();
    NamesClear();
}

void Session::DialogsDefaultSet(SessionDialogs* dialogs) { defaultDialogs = dialogs; }

// Every handle of the module's registry that still leads to object.
void Session::HandleRelease(const void* object, bool camera) {
    HandleTable& table = camera ? HandleRegistry::Instance().Cameras() : HandleRegistry::Instance().Sessions();
    for (int32_t handle = table.First(); handle != 0;) {
        // The successor is fetched first, because the release below may take the current handle
        // out of the table being walked.
        const int32_t next = table.Next(handle);
        if (table.Translate(handle) == object) {
            if (camera) {
                HandleRegistry::Instance().ReleaseCamera(handle);
            } else {
                HandleRegistry::Instance().ReleaseSession(handle);
            }
        }
        handle = next;
    }
}

// ---------------------------------------------------------------- open paths

Status Session::CameraOpenFromString(const wchar_t* text, Camera** camera) {
    *camera = nullptr;
    // Cleared before parsing so that a status found afterwards can only come from a step of this
    // open.
    lastStatus_ = STATUS_NO_ERROR;
    refusal_ = STATUS_NO_ERROR;
    if (text == nullptr || text[0] == 0) return CameraRestore(camera);
    Parser parser(this, text);
    if (parser.OutOfMemory()) return Finish(STATUS_INSUFFICIENT_MEMORY);
    // A step that ended in Finish with an error has already stored the precise reason, for example
    // STATUS_ALREADY_OPEN from OpenFamily. STATUS_INVALID_FORMAT is reported only when nothing
    // more exact was left.
    if (!parser.OpenFromString()) return Finish(lastStatus_ != STATUS_NO_ERROR ? lastStatus_ : STATUS_INVALID_FORMAT);
    *camera = parser.CameraGet();
    return Finish(STATUS_NO_ERROR);
}

Status Session::CameraOpenFromDocument(const wchar_t* text, Camera** camera) {
    *camera = nullptr;
    if (text == nullptr || text[0] == 0) return CameraRestore(camera);
    return DocumentOpen(text, camera);
}

// CameraRestore calls this and not CameraOpenFromDocument: for an empty settings file the latter
// would go back to CameraRestore and never end. Here empty text simply goes to the parser.
Status Session::DocumentOpen(const wchar_t* text, Camera** camera) {
    *camera = nullptr;
    lastStatus_ = STATUS_NO_ERROR;
    refusal_ = STATUS_NO_ERROR;
    Parser parser(this, text);
    if (parser.OutOfMemory()) return Finish(STATUS_INSUFFICIENT_MEMORY);
    if (!parser.Parse()) return Finish(lastStatus_ != STATUS_NO_ERROR ? lastStatus_ : STATUS_INVALID_FORMAT);
    *camera = parser.CameraGet();
    return Finish(STATUS_NO_ERROR);
}

// Takes the raw bytes with their two closing zeros counted in size and leaves the encoding to the
// parser.
Status Session::DocumentOpenBytes(const void* bytes, size_t size, Camera** camera) {
    *camera = nullptr;
    lastStatus_ = STATUS_NO_ERROR;
    refusal_ = STATUS_NO_ERROR;
    Parser parser(this, bytes, size);
    if (!parser.Parse()) return Finish(lastStatus_ != STATUS_NO_ERROR ? lastStatus_ : STATUS_INVALID_FORMAT);
    *camera = parser.CameraGet();
    return Finish(STATUS_NO_ERROR);
}

// The file is read in binary mode: a file whose lines end in CR LF (as a
// Windows editor saves it) is read like one with LF alone, and a UTF-16 file
// is handed to the parser as it is.
Status Session::CameraRestore(Camera** camera) {
    *camera = nullptr;
    lastStatus_ = STATUS_NO_ERROR;
    char folder[kFilePathCapacity];
    char path[kFilePathCapacity];
    if (!SettingsFile::Paths(folder, path)) return Finish(STATUS_FILE_READ_FAILED);
    std::FILE* file = platform::FileOpen(path, "rb");
    if (file == nullptr) {
        // errno is stored as the system error, so the caller can ask for the reason behind the
        // general read failure.
        LastErrorSet(static_cast<uint32_t>(errno));
        return Finish(STATUS_FILE_READ_FAILED);
    }
    // Stays -1 when the seek fails, so one test below covers a failed seek and a failed ftell.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        LastErrorSet(static_cast<uint32_t>(errno));
        std::fclose(file);
        return Finish(STATUS_FILE_READ_FAILED);
    }
    // A folder answers the largest size; no settings document comes near the
    // limit. Reading a folder tells what it is, where "too large" would not.
    if (size > kSettingsFileMaximum) {
        uint32_t reason = EFBIG;
        // Cleared first, so a value found after the failed read belongs to that read. If the read
        // works or sets no number, the reason stays EFBIG.
        errno = 0;
        if (std::fseek(file, 0, SEEK_SET) == 0 && std::fgetc(file) == EOF && std::ferror(file) != 0 && errno != 0)
            reason = static_cast<uint32_t>(errno);
        std::fclose(file);
        LastErrorSet(reason);
        return Finish(STATUS_FILE_READ_FAILED);
    }
    const auto bytes = static_cast<size_t>(size);
    // Two zero bytes after the content end it in every encoding.
    auto* data = static_cast<char*>(GuardedBuffer::Allocate(bytes + 2));
    if (data == nullptr) {
        std::fclose(file);
        return Finish(STATUS_INSUFFICIENT_MEMORY);
    }
    // An empty file skips fread, leaves read equal to bytes and goes on as empty text.
    const size_t read = bytes == 0 ? 0 : std::fread(data, 1, bytes, file);
    // Saved at once, because fclose may change errno before the short read is reported.
    const int readError = errno;
    std::fclose(file);
    if (read != bytes) {
        LastErrorSet(static_cast<uint32_t>(readError));
        GuardedBuffer::Release(data);
        return Finish(STATUS_FILE_READ_FAILED);
    }
    data[bytes] = 0;
    data[bytes + 1] = 0;

    const auto* u = reinterpret_cast<const unsigned char*>(data);
    // Either byte order mark means UTF-16. So does a zero among the first two bytes, since an
    // ASCII character in UTF-16 has one zero byte: "<" is 3C 00 or 00 3C. A file of fewer than two
    // bytes is taken as byte text.
    const bool utf16 = bytes >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF) ||
                                      u[0] == 0 || u[1] == 0);
    Status status;
    if (utf16) {
        status = DocumentOpenBytes(data, bytes + 2, camera);
    } else {
        size_t kept = 0;
        // Drops the CR of each CR LF in place; kept never passes i, so nothing unread is
        // overwritten. "a", CR, LF, "b" shrinks from 4 bytes to 3, while a lone CR stays. At the
        // last byte, data[i + 1] is the zero added above.
        for (size_t i = 0; i < bytes; ++i) {
            if (data[i] == '\r' && data[i + 1] == '\n') continue;
            data[kept++] = data[i];
        }
        data[kept] = 0;
        // One wide character per byte is enough for UTF-8, which never yields more UTF-16 units
        // than it has bytes; the extra one is the terminator.
        wchar_t* text = GuardedBuffer::AllocateArray<wchar_t>(kept + 1);
        if (text == nullptr) {
            status = Finish(STATUS_INSUFFICIENT_MEMORY);
        } else {
            // A UTF-8 mark declares the encoding whatever the code page; the
            // parser then finds the document after the converted mark.
            const bool utf8 = kept >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF;
            (utf8 ? Utf8ToWide : AnsiToWide)(text, kept + 1, data);
            status = DocumentOpen(text, camera);
            GuardedBuffer::Release(text);
        }
    }
    GuardedBuffer::Release(data);
    return status;
}

Status Session::CameraSelect(int* canceled, Camera** camera) {
    *camera = nullptr;
    // Until the dialog reports a choice nothing was chosen.
    *canceled = 1;
    int closing = 0;
    if (dialogs_ == nullptr || dialogs_->CameraSelectorRun(*this, &closing) != 0) {
        return Finish(STATUS_INTERNAL_ERROR);
    }
    // Closing the dialog in another way is not an error: the status is STATUS_NO_ERROR, the camera
    // stays null and canceled stays 1.
    if (closing != SessionDialogs::kControlOk) return Finish(STATUS_NO_ERROR);
    *canceled = 0;
    // The choice is read from chosenCamera_, which ChosenCameraSet fills. If it is empty,
    // CameraOpenFromString restores the default settings file instead.
    return CameraOpenFromString(chosenCamera_, camera);
}

Status Session::ControllerSelect() {
    int closing = 0;
    if (dialogs_ == nullptr || dialogs_->ControllerSelectorRun(*this, &closing) != 0) {
        return Finish(STATUS_INTERNAL_ERROR);
    }
    // The failing exits store their status, so an open that stops here reports the cancellation
    // and not a format error. The OK path leaves lastStatus_ as it was.
    if (closing != SessionDialogs::kControlOk) return Finish(STATUS_CANCELED);
    return STATUS_NO_ERROR;
}

void Session::ChosenCameraSet(const wchar_t* name) { CopyWide(chosenCamera_, kPathCapacity, name ? name : L""); }

void Session::ControllerDefaultsSet(const wchar_t* bin, const wchar_t* set, const wchar_t* str, int baudRate) {
    CopyWide(controller_.binFile, kPathCapacity, bin ? bin : L"");
    CopyWide(controller_.setFile, kPathCapacity, set ? set : L"");
    CopyWide(controller_.strFile, kPathCapacity, str ? str : L"");
    controller_.baudRate = baudRate;
}

// ---------------------------------------------------------------- OpenFamily

Status Session::OpenFamily(int position, const CameraRequest& request, Camera** camera) {
    *camera = nullptr;
    const CameraFamily* family = CameraFamilyAt(position);
    // isFamily is tested here because DriverFind calls through it unchecked.
    if (family == nullptr || family->isFamily == nullptr) return Finish(STATUS_CAMERA_NOT_SUPPORTED);

    Driver* driver = nullptr;
    if (const Status status = DriverReady(*family, &driver); status != STATUS_NO_ERROR) return Finish(status);

    // Asks every held camera, through the family's matchesIndex, whether it already stands for
    // this identifier, so the same device is not opened twice.
    for (CameraNode* node = cameras_; node != nullptr; node = node->next) {
        if (node->camera->CameraMatches(family->matchesIndex, request.identifier)) return Finish(STATUS_ALREADY_OPEN);
    }
    if (family->createCamera == nullptr) return Finish(STATUS_CAMERA_NOT_SUPPORTED);

    // The list node first: nothing can fail once the camera is open.
    auto* node = new CameraNode{};
    if (node == nullptr) return Finish(STATUS_INSUFFICIENT_MEMORY);
    // creation is a local and the request belongs to the caller, so a camera must not keep a
    // pointer to either beyond this call.
    const CameraCreation creation{&resources_, driver, &request, testCameraValue_};
    Camera* created = family->createCamera(creation);
    if (created == nullptr) {
        delete node;
        return Finish(STATUS_INSUFFICIENT_MEMORY);
    }
    // The camera's own text has to be fetched before the camera is deleted. The caller gets the
    // general STATUS_OPEN_FAILED, and the detail message says what happened.
    if (const Status status = created->CameraOpen(); status != STATUS_NO_ERROR) {
        created->GetStatusText(status, detail_, kNameCapacity);
        delete created;
        delete node;
        return Finish(STATUS_OPEN_FAILED);
    }
    node->camera = created;
    node->next = nullptr;
    // Appended at the end, because CameraHeld and CamerasDiscardAfter rely on the list being in
    // the order of opening.
    CameraNode** tail = &cameras_;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = node;
    // Counted only once the camera is open. After a failed open a new wrapper stays listed with
    // its count unchanged, where a later open can reuse it or DriversUnusedRelease can remove it.
    driver->ReferenceIncrement();
    *camera = created;
    return Finish(STATUS_NO_ERROR);
}

Driver* Session::DriverFind(const CameraFamily& family) const {
    for (DriverNode* node = drivers_; node != nullptr; node = node->next) {
        // Each wrapper is asked through a member function pointer whether it belongs to the
        // family, so the nodes need no family field.
        if ((node->driver->*family.isFamily)()) return node->driver;
    }
    return nullptr;
}

// Takes ownership of created. Null means that the creation ran out of memory; a wrapper that does
// not open leaves its message in detail_ and is deleted.
Driver* Session::DriverMake(Driver* created, bool* memoryShort) {
    if (created == nullptr) {
        *memoryShort = true;
        return nullptr;
    }
    if (created->Open()) return created;
    created->MessageGet(detail_, static_cast<int>(kDetailCapacity));
    delete created;
    return nullptr;
}

Status Session::DriverReady(const CameraFamily& family, Driver** driver) {
    *driver = DriverFind(family);
    if (*driver != nullptr) return STATUS_NO_ERROR;
    // The plain wrapper marks a family as supported; without it the other two kinds are not tried.
    if (family.createPlain == nullptr) return STATUS_CAMERA_NOT_SUPPORTED;

    auto* node = new DriverNode{};
    if (node == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    bool memoryShort = false;
    Driver* ready = nullptr;
    // With the thread test set, only the threaded wrapper is tried, and its failure does not fall
    // back to the plain one.
    if (testThreaded_ != 0 && family.createThreaded != nullptr) {
        ready = DriverMake(family.createThreaded(&resources_, static_cast<uint32_t>(testThreadValue_)), &memoryShort);
    } else {
        // Tracing comes first and plain is the fallback when it does not open. After a memory
        // shortage the fallback is skipped, so that the shortage is what gets reported.
        if (family.createTracing != nullptr) ready = DriverMake(family.createTracing(&resources_), &memoryShort);
        if (ready == nullptr && !memoryShort) ready = DriverMake(family.createPlain(&resources_), &memoryShort);
    }
    if (ready == nullptr) {
        delete node;
        return memoryShort ? STATUS_INSUFFICIENT_MEMORY : STATUS_DRIVER_ACCESS_FAILED;
    }
    node->driver = ready;
    node->next = drivers_;
    drivers_ = node;
    *driver = ready;
    return STATUS_NO_ERROR;
}

void Session::DriverDestroy(Driver* driver) {
    driver->Close();
    delete driver;
}

// ---------------------------------------------------------------- held cameras

size_t Session::CamerasHeld() const {
    size_t count = 0;
    for (CameraNode* node = cameras_; node != nullptr; node = node->next) ++count;
    return count;
}

Camera* Session::CameraHeld(size_t index) const {
    CameraNode* node = cameras_;
    // An index at or past the end walks off the list and gives null, which CamerasDiscardAfter
    // uses as its stop.
    for (; node != nullptr && index > 0; node = node->next) --index;
    return node ? node->camera : nullptr;
}

size_t Session::DriversHeld() const {
    size_t count = 0;
    for (DriverNode* node = drivers_; node != nullptr; node = node->next) ++count;
    return count;
}

void Session::CameraDiscard(Camera* camera) {
    // A camera that is not on the list is left untouched, neither closed nor deleted.
    for (CameraNode** link = &cameras_; *link != nullptr; link = &(*link)->next) {
        CameraNode* node = *link;
        if (node->camera != camera) continue;
        *link = node->next;
        HandleRelease(camera, true);
        camera->CameraClose();
        delete camera;
        delete node;
        // Comes after the camera is deleted, so the sweep sees the reference counts as they stand
        // without it.
        DriversUnusedRelease();
        return;
    }
}

void Session::CamerasDiscardAfter(size_t held, const Camera* keep) {
    // Discarding moves the next camera into the same index, so held grows only past keep. With A,
    // B, C, held 1 and keep C: index 1 is B and goes, index 1 is then C and stays, index 2 is null
    // and ends the loop.
    for (Camera* camera; (camera = CameraHeld(held)) != nullptr;) {
        if (camera == keep) {
            ++held;
        } else {
            CameraDiscard(camera);
        }
    }
}

void Session::DriversUnusedRelease() {
    // After a removal the link already points to the following node, so it moves on only past
    // wrappers that are kept.
    for (DriverNode** link = &drivers_; *link != nullptr;) {
        DriverNode* node = *link;
        if (node->driver->ReferenceCount() != 0) {
            link = &node->next;
            continue;
        }
        *link = node->next;
        DriverDestroy(node->driver);
        delete node;
    }
}

// ---------------------------------------------------------------- catalogue

void Session::CatalogueClear() {
    for (CatalogueEntry& entry : catalogue_) {
        delete[] entry.cameras;
        entry.cameras = nullptr;
        entry.cameraCount = 0;
    }
}

void Session::NamesClear() {
    while (names_ != nullptr) {
        NameNode* node = names_;
        names_ = node->next;
        delete node;
    }
    nameCount_ = 0;
}

Status Session::NameAdd(const wchar_t* name) {
    auto* node = new NameNode;
    if (node == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    CopyWide(node->name, kNameCapacity, name);
    node->next = nullptr;
    // Appended at the end, so the indexes of CameraName follow the families by position and then
    // each driver's own order.
    NameNode** tail = &names_;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = node;
    ++nameCount_;
    return STATUS_NO_ERROR;
}

Status Session::CameraCount(int* count) {
    *count = 0;
    // The old names go first, so an index from before the refresh may mean another camera or none
    // afterwards.
    NamesClear();
    CatalogueClear();
    for (int position = 0; position < kFamilyCount; ++position) {
        const CameraFamily& family = *CameraFamilyAt(position);
        CatalogueEntry& entry = catalogue_[position];
        int named = 0;
        // A wrapper already in use is asked directly; only a family without one gets the temporary
        // wrapper of FamilyProbe. When either fails, count still includes the names added so far.
        if (Driver* driver = family.isFamily ? DriverFind(family) : nullptr; driver != nullptr) {
            entry.available = 1;
            CopyWide(entry.driverText, kMessageCapacity, kTextWorking);
            if (const Status status = FamilyEnumerate(entry, *driver, &named); status != STATUS_NO_ERROR) {
                *count += named;
                return status;
            }
        } else if (const Status status = FamilyProbe(family, &named); status != STATUS_NO_ERROR) {
            *count += named;
            return status;
        }
        *count += named;
    }
    return STATUS_NO_ERROR;
}

// A temporary plain wrapper, never the tracing one.
Status Session::FamilyProbe(const CameraFamily& family, int* named) {
    // CameraCount reads the same entry by its loop position, so a family's position field must
    // equal its place in the table.
    CatalogueEntry& entry = catalogue_[family.position];
    entry.available = 0;
    if (family.createPlain == nullptr) {
        CopyWide(entry.driverText, kMessageCapacity, kTextNotSupported);
        return STATUS_NO_ERROR;
    }
    Driver* driver = family.createPlain(&resources_);
    // A shortage here is only noted in the family's text and the refresh goes on, whereas one
    // inside FamilyEnumerate ends it.
    if (driver == nullptr) {
        CopyWide(entry.driverText, kMessageCapacity, kTextProbeMemory);
        return STATUS_NO_ERROR;
    }
    Status status = STATUS_NO_ERROR;
    const bool opened = driver->Open();
    // Taken whether or not the driver opened, so the report can give the reason for a failure too.
    driver->MessageGet(entry.driverText, static_cast<int>(kMessageCapacity));
    if (opened) {
        status = FamilyEnumerate(entry, *driver, named);
        entry.available = 1;
    }
    delete driver;
    return status;
}

Status Session::FamilyEnumerate(CatalogueEntry& entry, Driver& driver, int* named) {
    *named = 0;
    const int n = driver.CameraCountGet();
    if (n <= 0) {
        driver.MessageGet(entry.driverText, static_cast<int>(kMessageCapacity));
        return STATUS_NO_ERROR;
    }
    entry.cameras = new CatalogueCamera[static_cast<size_t>(n)];
    if (entry.cameras == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    // cameraCount is set to n before the records are filled. Zeroing them first keeps every name
    // and message a terminated string, even if the loop stops early.
    std::memset(static_cast<void*>(entry.cameras), 0, sizeof(CatalogueCamera) * static_cast<size_t>(n));
    entry.cameraCount = n;
    for (int i = 0; i < n; ++i) {
        CatalogueCamera& record = entry.cameras[i];
        if (driver.CameraNameGet(i, record.name, static_cast<int>(kNameCapacity))) {
            if (NameAdd(record.name) != STATUS_NO_ERROR) return STATUS_INSUFFICIENT_MEMORY;
            ++*named;
        } else {
            FormatWide(record.name, kNameCapacity, L"camera of index %d-", i);
        }
        driver.MessageGet(record.message, static_cast<int>(kMessageCapacity));
    }
    return STATUS_NO_ERROR;
}

Status Session::CameraName(int index, wchar_t* buffer, size_t capacity) {
    // nameCount_ matches the length of the list, so this check is what lets the walk below go
    // without a null test.
    if (index < 0 || index >= nameCount_) return STATUS_INVALID_PARAMETER;
    NameNode* node = names_;
    for (int i = 0; i < index; ++i) node = node->next;
    CopyWide(buffer, capacity, node->name);
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- status and tests

Status Session::TestSet(int index, int value) {
    switch (index) {
        case 0:
            testCameraValue_ = value;
            return STATUS_NO_ERROR;
        case 1:
            // Takes effect for wrappers made from now on; DriverReady goes on reusing one that is
            // already listed. No index switches it off again.
            testThreaded_ = 1;
            testThreadValue_ = value;
            return STATUS_NO_ERROR;
        default:
            FormatWide(detail_, kDetailCapacity, L"The index (%d) of test value is invalid. The valid range is [0, 1].",
                       index);
            return STATUS_INVALID_PARAMETER;
    }
}

Status Session::GetStatusText(Status code, wchar_t* buffer, size_t capacity) const {
    // STATUS_NO_ERROR is excluded because refusal_ rests at that value, and success would
    // otherwise be answered with the refusal text.
    if (code != STATUS_NO_ERROR && code == refusal_ && buffer != nullptr && capacity > 0) {
        platform::CopyWide(buffer, capacity, refusalText_);
        return STATUS_NO_ERROR;
    }
    SessionStatusText(code, buffer, capacity, detail_);
    return STATUS_NO_ERROR;
}

void Session::RefusalKeep(Status status, Camera& camera) {
    refusal_ = status;
    camera.GetStatusText(status, refusalText_, kDetailCapacity);
}

// ---------------------------------------------------------------- enumeration report

size_t Session::EnumerationReportText(wchar_t* buffer, size_t capacity) const {
    // The same walk serves for measuring and for writing, so both passes agree as long as no
    // refresh runs between them.
    ReportText text(buffer, capacity);
    for (int position = 0; position < kFamilyCount; ++position) {
        const CatalogueEntry& entry = catalogue_[position];
        text.Append(L"Vendor: ");
        text.Append(CameraFamilyAt(position)->reportName);
        text.Append(L"\r\n\tDriver - ");
        text.Append(entry.driverText);
        text.Append(L"\r\n");
        if (entry.cameraCount < 1 || entry.cameras == nullptr) {
            text.Append(L"\tCamera: No camera available\r\n");
        } else {
            for (int i = 0; i < entry.cameraCount; ++i) {
                text.Append(L"\tCamera: ");
                text.Append(entry.cameras[i].name);
                text.Append(L" ");
                text.Append(entry.cameras[i].message);
                text.Append(L"\r\n");
            }
        }
        text.Append(L"\r\n");
    }
    return text.Result();
}

// folder + product ("\Morvane\ZYRA"); when that cannot be made, folder +
// "\Morvane" first (an existing one is fine), then the product folder again.
bool Session::ReportFolderCreate(const char* folder, const char* product) {
    char path[kFilePathCapacity];
    std::snprintf(path, sizeof path, "%s%s", folder, product);
    if (FolderCreate(path)) return true;
    char maker[kPathCapacity];
    if (StringLoadAnsi(kStringMakerFolder, maker, sizeof maker) == 0) {
        ReportFailure(L"LoadStringA error: %d", LastErrorGet());
        return false;
    }
    // Works in place, which is why the string is first loaded into a local buffer.
    NativeSeparators(maker);
    char makerPath[kFilePathCapacity];
    std::snprintf(makerPath, sizeof makerPath, "%s%s", folder, maker);
    // The error number is tested straight after the first call fails. An existing maker folder
    // counts as success, and the product folder must then be created.
    if ((!FolderCreate(makerPath) && !ErrorIsAlreadyExists(LastErrorGet())) || !FolderCreate(path)) {
        ReportFailure(L"CreateDirectoryA error: %d", LastErrorGet());
        return false;
    }
    return true;
}

void Session::WriteEnumerationReport() {
    char folder[kPathCapacity];
    if (!AppDataFolder(folder, sizeof folder)) {
        ReportFailure(L"SHGetFolderPathA error: %d", LastErrorGet());
        return;
    }
    char product[kPathCapacity];
    if (StringLoadAnsi(kStringFolder, product, sizeof product) == 0) {
        ReportFailure(L"LoadStringA error: %d", LastErrorGet());
        return;
    }
    NativeSeparators(product);
    char name[kPathCapacity];
    std::snprintf(name, sizeof name, "%s", kReportFile);
    NativeSeparators(name);
    char path[kFilePathCapacity];
    // snprintf returns the length it wanted, so a result of at least the buffer size means the
    // path was cut; it is refused before a file is created under a wrong name.
    if (std::snprintf(path, sizeof path, "%s%s%s", folder, product, name) >= static_cast<int>(sizeof path)) {
        ReportFailure(L"CreateDirectoryA error: %d", ENAMETOOLONG);
        return;
    }

    FileWriter file;
    if (!file.Create(path)) {
        // Only a missing folder is worth a second attempt; any other error would come back after
        // the folders were made.
        if (!ErrorIsPathNotFound(LastErrorGet())) {
            ReportFailure(L"CreateDirectoryA error: %d", LastErrorGet());
            return;
        }
        if (!ReportFolderCreate(folder, product)) return;
        if (!file.Create(path)) {
            ReportFailure(L"CreateDirectoryA error: %d", LastErrorGet());
            return;
        }
    }

    // An empty report or a short memory leaves the old file and shows nothing.
    const size_t length = EnumerationReportText(nullptr, 0);
    if (length == 0) return;
    wchar_t* wide = GuardedBuffer::AllocateArray<wchar_t>(length + 1);
    if (wide == nullptr) return;
    EnumerationReportText(wide, length + 1);
    const size_t bytes = AnsiLength(wide);
    auto* text = static_cast<char*>(GuardedBuffer::Allocate(bytes + 1));
    if (text == nullptr) {
        GuardedBuffer::Release(wide);
        return;
    }
    const size_t converted = WideToAnsi(text, bytes + 1, wide);
    GuardedBuffer::Release(wide);
    // Commit runs only after a complete write; the exits before it leave the earlier report in
    // place.
    const bool written = file.Write(text, converted) && file.Commit();
    GuardedBuffer::Release(text);
    if (!written) {
        ReportFailure(L"WriteFile error: %d", LastErrorGet());
        return;
    }

    // The text viewer (notepad on Windows) opens it; without one the user is told where it is.
    char handler[kFilePathCapacity];
    if (TextViewerFind(handler, sizeof handler) && ProgramStart(handler, path)) return;
    wchar_t widePath[kFilePathCapacity];
    AnsiToWide(widePath, kFilePathCapacity, path);
    MessageBoxShow(widePath, kCaption, kMessageBoxOk);
}

}  // namespace zyra
