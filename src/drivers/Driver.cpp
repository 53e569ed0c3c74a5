#include "drivers/Driver.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "core/GuardedBuffer.h"
#include "drivers/TraceRecord.h"
#include "platform/StringTable.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

namespace zyra {
namespace {

using namespace platform;

constexpr uint32_t kStringDriverKey = 1001;
constexpr const char* kMakerKey = "Software\\Morvane";
constexpr const char* kProductKey = "Software\\Morvane\\ZYRA";
constexpr const char* kDriverKey = "Software\\Morvane\\ZYRA\\Driver";
constexpr const char* kProductName = "ZYRA";
constexpr const char* kDriverName = "Driver";

// The key is set to null because the same members are closed before and after a migration and
// again in the destructor.
void KeyClose(RegistryKey& key) {
    RegistryKeyClose(key);
    key = nullptr;
}

// The name of the index-th subkey of key; false past the last one or on failure.
bool SubkeyName(RegistryKey key, uint32_t index, char (&name)[kRegistryKeyNameMax + 1]) {
    // The length goes in as the buffer's size and is passed by address, so it is set afresh for
    // every call.
    uint32_t length = sizeof name;
    return RegistryKeyEnumerate(key, index, name, &length) == 0;
}

}  // namespace

Driver::Driver(const ModuleResources* owner) : owner_(owner) { CopyWide(statusText_, kStatusTextCapacity, kTextNotAvailable); }

Driver::~Driver() {
    MigrationKeysClose();
    LibraryPathFree();
}


int Driver::CameraCountGet() { return cameraCount_; }

void Driver::MessageGet(wchar_t* buffer, int length) const {
    if (buffer == nullptr || length <= 0) return;
    size_t capacity = static_cast<size_t>(length) < kStatusTextCapacity ? static_cast<size_t>(length) : kStatusTextCapacity;
    CopyWide(buffer, capacity, statusText_);
}

void Driver::Reserved21(int, int, int16_t* value, int) {
    if (value != nullptr) *value = 0;
}

void Driver::ErrorMessageSet(int, const wchar_t*) { statusText_[0] = 0; }

void Driver::StatusTextSet(const wchar_t* text) { CopyWide(statusText_, kStatusTextCapacity, text ? text : L""); }

void Driver::StatusTextFormat(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    FormatWideV(statusText_, kStatusTextCapacity, format, args);
    va_end(args);
}

void Driver::LibraryPathFree() {
    if (libraryPath_ != nullptr) GuardedBuffer::Release(libraryPath_);
    libraryPath_ = nullptr;
}

bool Driver::CloseCommon(DynamicLibrary& library) {
    // The path is freed even when no library is loaded, so closing after a failed load still
    // cleans up. False then means there was nothing to unload.
    LibraryPathFree();
    if (!library.Loaded()) return false;
    return library.Unload();
}

bool Driver::LibraryPathFind(const char* valueName, const char* fileName, uint32_t access, char* directory,
                             size_t directoryCapacity) {
    if (directory != nullptr && directoryCapacity > 0) directory[0] = 0;
    // Dropping the earlier path first lets a wrapper be opened again without leaking it, and
    // leaves no stale path behind if this attempt fails.
    LibraryPathFree();
    char keyText[kPathCapacity];
    if (StringLoadAnsi(kStringDriverKey, keyText, sizeof keyText) == 0) {
        StatusTextSet(kTextResourcesMissing);
        return false;
    }
    // The legacy access asks for whatever rights the system grants and leaves out the 64-bit view
    // flag; explicit rights get the flag added.
    uint32_t rights = access == kDriverKeyLegacy ? kKeyMaximumAllowed : access | RegistryViewFlag();
    RegistryKey key = nullptr;
    const size_t nameLength = std::strlen(fileName);
    // A missing key is not a failure: the bare file name is kept, and finding the library is left
    // to the loader's own search.
    if (RegistryKeyOpen(RegistryLocalMachine(), keyText, rights, &key) != 0) {
        libraryPath_ = static_cast<char*>(GuardedBuffer::Allocate(kPathCapacity));
        if (libraryPath_ == nullptr) {
            StatusTextSet(kTextInsufficientMemory);
            return false;
        }
        std::snprintf(libraryPath_, kPathCapacity, "%s", fileName);
        return true;
    }

    // The read is offered what leaves room for '\', the file name and the zero.
    uint32_t size = 0;
    size_t capacity = kPathCapacity;
    uint32_t offered = kPathCapacity > nameLength + 2 ? static_cast<uint32_t>(kPathCapacity - nameLength - 2) : 0;
    // Asks for the size only. A value of 21 bytes with the file name "abc.dll" gives a capacity of
    // 30: 21 for the data, one for '\', 7 for the name and one for the zero. Without a size the
    // default buffer offers 260 - 7 - 2 = 251 bytes.
    if (RegistryValueQuery(key, valueName, nullptr, nullptr, &size) == 0) {
        capacity = size_t{size} + nameLength + 2;
        offered = size;
    }
    libraryPath_ = static_cast<char*>(GuardedBuffer::Allocate(capacity));
    if (libraryPath_ == nullptr) {
        RegistryKeyClose(key);
        StatusTextSet(kTextInsufficientMemoryExit);
        return false;
    }
    // Goes in as the room offered and comes back as the bytes stored. The zero written at that
    // index stays inside the buffer because the name's space was never offered.
    uint32_t read = offered;
    if (RegistryValueQuery(key, valueName, nullptr, libraryPath_, &read) != 0) {
        std::snprintf(libraryPath_, capacity, "%s", fileName);
    } else {
        // Any value type is taken as text; one without a terminator ends where it ends.
        libraryPath_[read] = 0;
        // The directory is handed out before the file name is appended, so the caller gets the
        // folder alone.
        if (directory != nullptr && directoryCapacity > 0) std::snprintf(directory, directoryCapacity, "%s", libraryPath_);
        // The length is measured again because read may count a stored terminator: "C:\cam" with
        // its zero reads as 7 bytes but is 6 long, and '\' has to replace that zero.
        size_t length = std::strlen(libraryPath_);
        std::snprintf(libraryPath_ + length, capacity - length, "\\%s", fileName);
    }
    RegistryKeyClose(key);
    return true;
}

bool Driver::LibraryLoad(DynamicLibrary& library, const wchar_t* failureFormat) {
    if (library.Load(libraryPath_)) return true;
    // A null format keeps the status text as it was, for callers that treat a failed load as no
    // error to report.
    if (failureFormat != nullptr) {
        wchar_t path[kPathCapacity];
        AnsiToWide(path, kPathCapacity, libraryPath_ ? libraryPath_ : "");
        StatusTextFormat(failureFormat, path);
        // The family's text names the library; the loader's says why it failed.
        wchar_t reason[kStatusTextCapacity];
        if (DynamicLibrary::LoadErrorText(reason, kStatusTextCapacity) > 0) StatusTextReasonAdd(reason);
    }
    return false;
}

void Driver::StatusTextReasonAdd(const wchar_t* reason) {
    const size_t length = std::wcslen(statusText_);
    // Writes over the old terminator within the room that is left: after 500 characters 20 remain,
    // which hold the space, 18 characters of the reason and the terminator.
    FormatWide(statusText_ + length, kStatusTextCapacity - length, L" %s", reason);
}

void Driver::RegistryUpdateFailed() {
    StatusTextSet(kTextRegistryUpdateFailed);
    // An older layout that is not there needs no reason; a registry the
    // system cannot read (a folder in its place, no right to it) gets one.
    RegistryKey probe = nullptr;
    // Opens the maker key once more only to learn the error number, which the migration itself
    // does not keep.
    const uint32_t error = RegistryKeyOpen(RegistryLocalMachine(), kMakerKey, kKeyRead | RegistryViewFlag(), &probe);
    if (error == 0) {
        RegistryKeyClose(probe);
        return;
    }
    wchar_t reason[kPathCapacity];
    if (!RegistryErrorIsNotFound(error) && SystemErrorText(error, reason, kPathCapacity)) StatusTextReasonAdd(reason);
}

bool Driver::EntryPointsFind(const DynamicLibrary& library, const wchar_t* missingFormat,
                             std::span<const char* const> names, EntryPoint* entries) {
    for (size_t i = 0; i < names.size(); ++i) {
        entries[i] = library.Find(names[i]);
        // Entries before the missing one stay filled and later ones are not touched, so the array
        // may be used only when the answer is true.
        if (entries[i] == nullptr) {
            EntryPointMissing(missingFormat, names[i]);
            return false;
        }
    }
    return true;
}

void Driver::EntryPointMissing(const wchar_t* format, const char* name) {
    wchar_t wide[kPathCapacity];
    AnsiToWide(wide, kPathCapacity, name ? name : "");
    StatusTextFormat(format ? format : kTextEntryPointMissing, wide);
}

// ---------------------------------------------------------------- trace connection

bool Driver::TraceConnect() { return tracePipe_.Open(kTracePipeName); }

void Driver::TraceSend(const void* record, uint32_t size) {
    // A record above the limit is dropped whole, never cut: 64000 bytes are sent, 64001 are not.
    if (size > traceRecordMaximum_) return;
    tracePipe_.Write(record, size);
}

void Driver::TraceWait() { tracePipe_.WaitTaken(); }

// The last record is taken before the pipe closes: when a tracing wrapper has
// closed, the capture tool holds every record it sent.
void Driver::TraceDisconnect() {
    tracePipe_.WaitTaken();
    tracePipe_.Close();
}

bool Driver::TraceConnected() const { return tracePipe_.Connected(); }

void Driver::TraceLibrarySend() {
    TraceLibraryRecord record;
    TraceLibraryRecordBuild(libraryPath_, record);
    TraceSend(&record, sizeof record);
}

// ---------------------------------------------------------------- path-value migration

bool Driver::PathValuesMigrate(PathValues values) {
    bool migrated = MigrationRun(values);
    // The keys are closed on success and failure alike, before the failure text is composed.
    MigrationKeysClose();
    if (!migrated) RegistryUpdateFailed();
    return migrated;
}

void Driver::MigrationKeysClose() {
    KeyClose(migrationProductKey_);
    KeyClose(migrationMakerKey_);
}

bool Driver::MigrationRun(PathValues values) {
    // Keys and results of an earlier run are cleared so that they cannot influence this one.
    MigrationKeysClose();
    migrationDisposition_ = 0;
    migrationCopied_ = false;
    if (RegistryKeyOpen(RegistryLocalMachine(), kMakerKey, kKeyRead | RegistryViewFlag(), &migrationMakerKey_) != 0) {
        return false;
    }
    char name[kRegistryKeyNameMax + 1];
    for (uint32_t index = 0; SubkeyName(migrationMakerKey_, index, name); ++index) {
        if (std::strcmp(name, kProductName) == 0) {
            // An existing driver key ends the search as a success with nothing copied. Without
            // one, "ZYRA" is itself searched for versions, like the other product names that
            // contain it.
            if (MigrationDriverKeyExists()) return true;
        } else if (std::strstr(name, kProductName) == nullptr) {
            return true;
        }
        if (MigrationFromProduct(name, values)) return true;
    }
    // Reached when the subkeys run out without a successful copy.
    return false;
}

// The destination parent, the product key "ZYRA", opened or created when first needed.
bool Driver::MigrationProductReady() {
    // Called only after a source key has been opened, so a search that finds no source creates no
    // product key. Later copies in the same run reuse the handle.
    if (migrationProductKey_ != nullptr) return true;
    return RegistryKeyCreate(RegistryLocalMachine(), kProductKey, kKeyAllAccess | RegistryViewFlag(),
                             &migrationProductKey_, nullptr) == 0;
}

bool Driver::MigrationDriverKeyExists() {
    RegistryKey driver = nullptr;
    if (RegistryKeyOpen(RegistryLocalMachine(), kDriverKey, kKeyRead | RegistryViewFlag(), &driver) != 0) return false;
    RegistryKeyClose(driver);
    return true;
}

// Looks for maker\product\<version>\Driver; the first successful copy ends it.
bool Driver::MigrationFromProduct(const char* product, PathValues values) {
    const uint32_t rights = kKeyRead | RegistryViewFlag();
    RegistryKey productKey = nullptr;
    if (RegistryKeyOpen(migrationMakerKey_, product, rights, &productKey) != 0) return false;
    bool copied = false;
    char version[kRegistryKeyNameMax + 1];
    // Setting copied ends both loops, and the handles are still closed below. A version that
    // cannot be opened is passed over.
    for (uint32_t v = 0; !copied && SubkeyName(productKey, v, version); ++v) {
        RegistryKey versionKey = nullptr;
        if (RegistryKeyOpen(productKey, version, rights, &versionKey) != 0) continue;
        char child[kRegistryKeyNameMax + 1];
        for (uint32_t c = 0; !copied && SubkeyName(versionKey, c, child); ++c) {
            if (std::strcmp(child, kDriverName) == 0) copied = MigrationCopy(versionKey, child, values);
        }
        RegistryKeyClose(versionKey);
    }
    RegistryKeyClose(productKey);
    return copied;
}

bool Driver::MigrationCopy(RegistryKey version, const char* driver, PathValues values) {
    const uint32_t view = RegistryViewFlag();
    RegistryKey source = nullptr;
    if (RegistryKeyOpen(version, driver, kKeyRead | view, &source) != 0) return false;
    RegistryKey target = nullptr;
    // The disposition records whether this call created the driver key or found it; the clean-up
    // at the end depends on it.
    if (!MigrationProductReady() ||
        RegistryKeyCreate(migrationProductKey_, kDriverName, kKeyAllAccess | view, &target, &migrationDisposition_) != 0) {
        RegistryKeyClose(source);
        return false;
    }
    migrationCopied_ = false;
    for (const char* value : values) {
        char data[kPathCapacity];
        uint32_t size = sizeof data;
        // A value that is missing or cannot be read into 260 bytes is skipped, and the others are
        // still copied.
        if (RegistryValueQuery(source, value, nullptr, data, &size) != 0) continue;
        // A value the driver key holds was set since, by the user or the
        // installer: an older product never overwrites it.
        uint32_t held = 0;
        if (RegistryValueQuery(target, value, nullptr, nullptr, &held) == 0) continue;
        // One stored value is enough for the whole copy to count as done.
        if (RegistryValueSet(target, value, kRegSz, data, size) == 0) migrationCopied_ = true;
    }
    RegistryKeyClose(target);
    RegistryKeyClose(source);
    // Removes the key only if this copy created it and stored nothing in it. Left in place, the
    // empty key would satisfy MigrationDriverKeyExists and end later migrations before they copied
    // anything.
    if (!migrationCopied_ && migrationDisposition_ == kRegCreatedNewKey) {
        RegistryKeyDelete(migrationProductKey_, kDriverName);
    }
    // False sends the caller on to the next version or product.
    return migrationCopied_;
}

}  // namespace zyra
